/*
 * Runs template-based dialogs and moves values between their controls and C++ members. UpdateData
 * builds a CDataExchange and calls DoDataExchange, whose DDX_ calls copy in the direction of
 * m_bSaveAndValidate and whose DDV_ calls check what was just read. Each DDX_ helper records its
 * control, so a failure can focus it before an exception unwinds to UpdateData. DoModal creates
 * the window, runs the loop and tears down, while EndDialog only records the result and ends the
 * loop. Handlers may delete the dialog object meanwhile, so members are used after such calls only
 * once a CWndGuard has been tested.
 */
#include "platform/mfc/Dialog.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/controls/Controls.h"
#include "platform/controls/DialogKeys.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/MessageBox.h"

namespace {

// Thrown by CDataExchange::Fail; caught by UpdateData only.
struct DataExchangeFailed {};

// Shown before Fail, so the focus is set after the message box has closed.
void ShowExchangeMessage(CDataExchange* dx, const CString& text) {
  HWND owner = dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr;
  ::MessageBox(owner, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

CString ControlText(CDataExchange* dx, int id) {
  HWND h = dx->PrepareEditCtrl(id);
  return CString(GetWindowTextString(h));
}

void SetControlText(CDataExchange* dx, int id, const CString& text) {
  HWND h = dx->PrepareEditCtrl(id);
  // Rewriting equal text would still send change notifications and disturb the caret, so it is
  // skipped.
  if (GetWindowTextString(h) != static_cast<const char*>(text)) SetWindowText(h, text);
}

// A whole signed number with optional spaces around it; false for anything else or an overflow.
bool ParseInteger(const CString& text, long long lo, long long hi, long long* out) {
  const char* s = text;
  while (*s == ' ' || *s == '\t') ++s;
  // Empty or blank text is not read as zero.
  if (!*s) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (end == s || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // Anything left over fails the whole text: "12 " passes, while "12a" and "0x10" do not, the
  // latter because base 10 stops at the x.
  if (*end) return false;
  // The bounds come from the member's type: 40000 is refused for a short, and -1 for a UINT.
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseReal(const CString& text, double* out) {
  const char* s = text;
  while (*s == ' ' || *s == '\t') ++s;
  if (!*s) return false;
  char* end = nullptr;
  double v = std::strtod(s, &end);
  // Overflow such as "1e400" gives infinity and is caught here, as are typed "inf" and "nan".
  if (end == s || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  *out = v;
  return true;
}

// Shared by the int, UINT and short overloads; long long can hold the full range of each. When the
// text does not convert, Fail throws before the assignment, so value keeps its old content.
template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value) {
  if (dx->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseInteger(ControlText(dx, id), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &v)) {
      ShowExchangeMessage(dx, "请输入一个整数。");
      dx->Fail();
    }
    value = static_cast<T>(v);
  } else {
    CString s;
    s.Format("%lld", static_cast<long long>(value));
    SetControlText(dx, id, s);
  }
}

template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value) {
  if (dx->m_bSaveAndValidate) {
    double v = 0;
    // The second test matters for float: 1e39 is a finite double but lies above the float maximum
    // of about 3.4e38.
    if (!ParseReal(ControlText(dx, id), &v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
      ShowExchangeMessage(dx, "请输入一个数字。");
      dx->Fail();
    }
    value = static_cast<T>(v);
  } else {
    CString s;
    // digits10 is 6 for float and 15 for double, so a float 0.1 shows as 0.1 and not with the
    // noise digits of its double form.
    s.Format("%.*g", std::numeric_limits<T>::digits10, static_cast<double>(value));
    SetControlText(dx, id, s);
  }
}

// Both bounds are allowed values. The DDX_ call has already stored the value, so the member keeps
// the out-of-range number after a failure.
void IntegerRange(CDataExchange* dx, long long value, long long min, long long max) {
  if (!dx->m_bSaveAndValidate || (value >= min && value <= max)) return;
  CString s;
  s.Format("请输入一个 %lld 到 %lld 之间的整数。", min, max);
  ShowExchangeMessage(dx, s);
  dx->Fail();
}

// A NaN fails both comparisons and is refused. The message shows bounds to six digits, so 1234567
// appears as 1.23457e+06.
void RealRange(CDataExchange* dx, double value, double min, double max) {
  if (!dx->m_bSaveAndValidate || (value >= min && value <= max)) return;
  CString s;
  s.Format("请输入一个 %g 到 %g 之间的数字。", min, max);
  ShowExchangeMessage(dx, s);
  dx->Fail();
}

}  // namespace

// ---- CDataExchange ----

HWND CDataExchange::PrepareCtrl(int id) {
  HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  m_hWndLastControl = h;
  // Cleared for each control, so a failure on a button or list never sends it an edit message.
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Must follow PrepareCtrl, which resets the flag.
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  // The message box ran its own message loop, so the control may be gone by now. Selecting all the
  // text lets the user type straight over it.
  if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw DataExchangeFailed{};
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, short& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value); }

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bSaveAndValidate)
    value = ControlText(dx, id);
  else
    SetControlText(dx, id, value);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  else
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Walks the siblings from id in z-order. For a button, a label and a second button, the second
// button has index 1, since the label is skipped without being counted.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  // Stays -1 when no button is checked.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // WS_GROUP marks the start of the next group. The first button usually carries it too, hence
    // the exemption.
    if (h != first && (::GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
    char cls[16] = {};
    ::GetClassName(h, cls, sizeof cls);
    if (std::string(cls) != controls::kButtonClass) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

// -1 stands for no selection in both directions: it is what CB_GETCURSEL returns then, and setting
// it clears the selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
  else
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Reads the selected list entry, not text typed into the edit part. Writing selects the first
// entry that begins with value, ignoring case, and leaves the selection alone when none does.
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    int sel = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    if (sel < 0) {
      value = "";
      return;
    }
    // The reported length leaves out the terminating null, which CB_GETLBTEXT writes as well.
    std::string buf(static_cast<std::size_t>(::SendMessage(h, CB_GETLBTEXTLEN, sel, 0)) + 1, '\0');
    ::SendMessage(h, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(buf.data()));
    value = CString(buf.c_str());
  } else {
    ::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // DoDataExchange runs on every UpdateData, so later passes must leave a bound control alone.
  if (control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  control.SubclassWindow(h);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) { IntegerRange(dx, value, min, max); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max) { IntegerRange(dx, value, min, max); }
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max) { IntegerRange(dx, value, min, max); }
void DDV_MinMaxFloat(CDataExchange* dx, float const& value, float min, float max) {
  RealRange(dx, value, min, max);
}
void DDV_MinMaxDouble(CDataExchange* dx, double const& value, double min, double max) {
  RealRange(dx, value, min, max);
}

void DDV_MaxChars(CDataExchange* dx, CString const& value, int count) {
  if (!dx->m_bSaveAndValidate || value.GetLength() <= count) return;
  CString s;
  s.Format("请输入不超过 %d 个字符。", count);
  ShowExchangeMessage(dx, s);
  dx->Fail();
}

// ---- CDialog ----

BOOL CDialog::CreateFromTemplate(UINT templateId, HWND owner, bool modal) {
  const controls::DialogTemplate* t = controls::FindDialogTemplate(static_cast<int>(templateId));
  if (!t || m_hWnd) return FALSE;
  m_nIDHelp = templateId;
  m_bModal = modal;
  // Reset before the window is made, because OnInitDialog runs during creation and may already
  // call EndDialog.
  m_bEnded = false;
  HWND h = controls::CreateDialogFromTemplate(*t, owner, 0, [this] { AfxHookWindowCreate(this); });
  return h != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  // A null parent keeps the one given to the constructor.
  if (parent) m_pParentWnd = parent;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  return CreateFromTemplate(templateId, owner, false);
}

INT_PTR CDialog::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent && parent->m_hWnd ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : nullptr;
  if (owner && !::IsWindow(owner)) owner = nullptr;
  // Only an owner that was enabled is enabled again, so a nested dialog does not free a window
  // that an outer one has disabled.
  bool reenable = owner && ::IsWindowEnabled(owner);
  if (reenable) ::EnableWindow(owner, FALSE);
  auto restoreOwner = [&] {
    if (reenable && ::IsWindow(owner)) {
      ::EnableWindow(owner, TRUE);
      if (::IsWindowVisible(owner)) ::SetActiveWindow(owner);
    }
  };

  // Tells whether this object still exists; the locals owner and reenable stay usable even when it
  // does not.
  CWndGuard alive(this);
  if (!CreateFromTemplate(m_nIDHelp, owner, true)) {
    if (alive && m_hWnd) DestroyWindow();
    restoreOwner();
    return -1;
  }
  if (!alive) {
    restoreOwner();
    return -1;
  }
  int result = m_nEndResult;
  // If OnInitDialog has already ended the dialog, it is never shown and no loop runs.
  if (!m_bEnded) {
    ShowWindow(SW_SHOWNORMAL);
    result = RunModalLoop();
    if (!alive) {
      restoreOwner();
      return -1;
    }
    // A result from EndDialog wins over whatever the loop returned.
    if (m_bEnded) result = m_nEndResult;
  }
  // The owner comes back before the dialog goes, so that the activation returns to it.
  restoreOwner();
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (alive) DestroyWindow();
  }
  if (alive) m_bModal = false;
  return result;
}

void CDialog::EndDialog(int result) {
  m_bEnded = true;
  m_nEndResult = result;
  // Ending the loop does not destroy the window; DoModal does that once the loop has returned.
  if (m_bModal) {
    EndModalLoop(result);
  } else if (m_hWnd) {
    controls::EndDialog(m_hWnd, result);
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// Catches only the exchange's own exception; others pass through to the caller.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const DataExchangeFailed&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  CWndGuard alive(this);
  if (!UpdateData(TRUE)) return;
  // The exchange can show a message box or run overridden code, so the dialog may have been
  // deleted.
  if (!alive) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDOK:
        OnOK();
        return TRUE;
      case IDCANCEL:
        OnCancel();
        return TRUE;
      default:
        break;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    BOOL r = OnInitDialog();
    // For WM_INITDIALOG, TRUE asks the system to set the default focus; an override that sets its
    // own focus returns FALSE.
    if (result) *result = r;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// Moves from the control that has the focus now; the last argument picks the direction, true
// meaning backwards.
void CDialog::NextDlgCtrl() const {
  controls::FocusControl(controls::NextTabStop(m_hWnd, ::GetFocus(), false));
}

void CDialog::PrevDlgCtrl() const {
  controls::FocusControl(controls::NextTabStop(m_hWnd, ::GetFocus(), true));
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) controls::FocusControl(control->m_hWnd);
}

void CDialog::MapDialogRect(LPRECT rc) const { controls::MapDialogRect(m_hWnd, rc); }
