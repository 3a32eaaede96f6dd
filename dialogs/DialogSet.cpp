/*
 * Copies the settings globals into the controls on opening and back again on OK, then writes the
 * settings file. The board and the main window are touched only when their own setting changed.
 * The record folder takes a separate path: its button stores and saves at once, so a later Cancel
 * does not undo it.
 */
#include "dialogs/DialogSet.h"

#include "model/GlobalState.h"
#include "platform/base/HostPath.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/ModulePath.h"
#include "res/ResourceIds.h"
#include "table/Settings.h"

namespace {

// A control that is missing from the dialog reads as unchecked.
bool IsChecked(const CWnd& dialog, int id) {
  const HWND item = ::GetDlgItem(dialog.GetSafeHwnd(), id);
  return item && ::SendMessage(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void SetChecked(const CWnd& dialog, int id, bool checked) {
  if (const HWND item = ::GetDlgItem(dialog.GetSafeHwnd(), id))
    ::SendMessage(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

CDialogSet::CDialogSet(CWnd* parent) : CDialog(IDD_DIALOG_SET, parent) {}

void CDialogSet::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TABLEBACK, m_TableBack);
}

BOOL CDialogSet::OnInitDialog() {
  CDialog::OnInitDialog();
  const int items = m_TableBack.GetCount();
  // An index outside the list falls back to the first entry; an empty list gets no selection.
  if (g_nTableBack >= 0 && g_nTableBack < items)
    m_TableBack.SetCurSel(g_nTableBack);
  else if (items > 0)
    m_TableBack.SetCurSel(0);

  // Relies on the three radio ids being consecutive in the order auto, ask, none: type 2 checks
  // IDC_SAVEAUTO + 1. Any other type checks none.
  if (g_nSaveType >= 1 && g_nSaveType <= 3) SetChecked(*this, IDC_SAVEAUTO + g_nSaveType - 1, true);
  SetChecked(*this, IDC_SETONTOP, g_bShowOnTop != 0);
  SetChecked(*this, IDC_SETSOUND, g_bSound != 0);

  // Splits seconds into minutes and a remainder: a basicTime of 630 shows as 10 and 30.
  const struct {
    int id, value;
  } times[] = {{IDC_TOTALMINUTES, m_limits.basicTime / 60},
               {IDC_TOTALSECONDS, m_limits.basicTime % 60},
               {IDC_PERIODMINUTES, m_limits.periodLength / 60},
               {IDC_PERIODSECONDS, m_limits.periodLength % 60},
               {IDC_PERIODCOUNT, m_limits.periodCount}};
  for (const auto& t : times) {
    CString text;
    text.Format("%d", t.value);
    if (CWnd* item = GetDlgItem(t.id)) item->SetWindowText(text);
  }
  return TRUE;
}

void CDialogSet::OnOK() {
  const int back = m_TableBack.GetCurSel();
  // GetCurSel returns -1 when nothing is selected, which is stored as the first background.
  const SHORT chosen = static_cast<SHORT>(back < 0 ? 0 : back);
  if (chosen != g_nTableBack) {
    g_nTableBack = chosen;
    // The handle was passed in when the dialog was set up, so it is tested again in case that
    // window has since gone.
    if (m_hBoardWnd && ::IsWindow(m_hBoardWnd)) ::InvalidateRect(m_hBoardWnd, nullptr, TRUE);
  }

  // With no radio button checked, g_nSaveType keeps its old value.
  if (IsChecked(*this, IDC_SAVEAUTO))
    g_nSaveType = 1;
  else if (IsChecked(*this, IDC_SAVEASK))
    g_nSaveType = 2;
  else if (IsChecked(*this, IDC_SAVENONE))
    g_nSaveType = 3;

  g_bSound = IsChecked(*this, IDC_SETSOUND) ? 1 : 0;

  const BYTE onTop = IsChecked(*this, IDC_SETONTOP) ? 1 : 0;
  if (onTop != g_bShowOnTop) {
    g_bShowOnTop = onTop;
    if (CWnd* frame = AfxGetMainWnd()) {
      RECT r{};
      // SetWindowPos is given the present rectangle, so only the stacking order changes.
      frame->GetWindowRect(&r);
      ::SetWindowPos(frame->GetSafeHwnd(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top,
                     r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
    }
  }
  // The settings are saved whether or not a main frame exists, so the choices outlive this run.
  SaveSettings();
  EndDialog(IDOK);
}

BOOL CDialogSet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SAVEFOLDER && HIWORD(wParam) == BN_CLICKED) {
    BrowseSaveFolder();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDialogSet::BrowseSaveFolder() {
  BROWSEINFO info;
  CWnd* main = AfxGetMainWnd();
  info.hwndOwner = main ? main->GetSafeHwnd() : GetSafeHwnd();
  info.lpszTitle = "棋谱保存位置";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  info.strInitialFolder = g_strManualPath.IsEmpty() ? GetModuleFolder() : g_strManualPath;
  CString folder;
  // Cancelling the chooser leaves the old folder in place. The empty test also keeps the
  // last-character index below in range.
  if (!SHBrowseForFolder(info, &folder) || folder.IsEmpty()) return;
  // The settings file is read back line by line: a '[' would start a section there.
  if (folder.Find('[') >= 0) {
    AfxMessageBox("这个文件夹的名字不能用来保存棋谱，请另选一个文件夹。", MB_OK | MB_ICONWARNING);
    return;
  }
  if (!IsPathSeparator(folder[folder.GetLength() - 1])) folder += "\\";
  g_strManualPath = folder;
  SaveSettings();
}
