/*
 * Runs the composer dialog, in which the user edits an action's message, chooses a receiver and
 * previews or sends the result. Its shape, pictures and hit areas come from g_ActionSkin, and its
 * buttons are painted bitmaps tested against skin rectangles. Painted buttons and button commands
 * both end in OnPreview or OnSend, which share BuildAction: a preview goes to the manager's
 * OnActionMessage, a sent action to its SendAction. A receiver chosen in the menu travels as a
 * command ID through m_MenuMap into m_nReceiverId, which BuildAction copies into the record.
 */
#include "shows/ActionWord.h"

#include <cstdlib>
#include <vector>

#include "looks/DrawRoutines.h"
#include "platform/base/WideChar.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/Menu.h"
#include "platform/ui/MessageBox.h"
#include "shows/ActionManager.h"
#include "shows/BaseTool.h"
#include "shows/ShowSkins.h"

namespace {

void RegisterWordTemplate() {
  // Every composer calls this from its constructor; the lookup makes all calls after the first do
  // nothing.
  if (controls::FindDialogTemplate(IDD_ACTIONWORD)) return;
  using controls::DialogItem;
  controls::DialogTemplate t;
  t.id = IDD_ACTIONWORD;
  t.style = WS_POPUP | DS_SETFONT | DS_CENTER;
  t.cx = 253;
  t.cy = 133;
  t.face = "宋体";
  t.pointSize = 10;
  t.items = {
      DialogItem(controls::kComboBoxClass, "", IDC_ACTIONRECEIVERS, 100, 4, 60, 60, CBS_DROPDOWNLIST, 0, true),
      DialogItem(controls::kStaticClass, "接收者：", IDC_ACTIONRECEIVER, 96, 22, 100, 10, SS_LEFT),
      DialogItem(controls::kStaticClass, "在动画中要显示的留言：", IDC_ACTIONWORDLEN, 96, 34, 150, 10, SS_LEFT),
      DialogItem(controls::kButtonClass, "预览", IDC_ACTIONPREVIEW, 10, 110, 40, 14, BS_PUSHBUTTON, 0, true),
      DialogItem(controls::kButtonClass, "发送", IDC_ACTIONSEND, 60, 110, 40, 14, BS_PUSHBUTTON, 0, true),
      DialogItem(controls::kEditClass, "", IDC_ACTIONWORD, 96, 44, 148, 58,
                 ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP),
      DialogItem(controls::kButtonClass, "保密", IDC_ACTIONPRIVATE, 200, 110, 40, 12, BS_AUTOCHECKBOX, 0, true),
  };
  controls::RegisterDialogTemplate(t);
}

// The right and bottom edges are excluded, so a point on the border of two touching rectangles
// belongs to one of them only.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The left (normal) or right (hover) half of a two-state button bitmap at the rectangle.
void DrawButton(HDC dc, HBITMAP bitmap, const RECT& r, bool hot) {
  if (!bitmap) return;
  // The two states lie side by side: in a bitmap 80 pixels wide the hover picture starts at x 40.
  const SIZE size = ::GetBitmapSize(bitmap);
  MemoryDC mem(dc, bitmap);
  ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem.Get(), hot ? size.cx / 2 : 0, 0, SRCCOPY);
}

// GDI+ text in the composer's font and colour; vertical for the action's name.
void DrawSkinText(HDC dc, const CString& text, const RECT& r, bool vertical) {
  if (text.IsEmpty()) return;
  Gdiplus::Graphics g(dc);
  // GDI+ takes UTF-16, so the face name and the text are converted from CP936 into local strings
  // that outlive the calls using their pointers.
  const std::u16string face = Cp936ToUtf16("宋体");
  Gdiplus::Font font(reinterpret_cast<const WCHAR*>(face.c_str()), 10);
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, 10, 10, 120));
  Gdiplus::StringFormat format(vertical ? Gdiplus::StringFormatFlagsDirectionVertical : 0);
  format.SetAlignment(vertical ? Gdiplus::StringAlignmentNear : Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentNear);
  const std::u16string wide = Cp936ToUtf16(static_cast<const char*>(text));
  g.DrawString(reinterpret_cast<const WCHAR*>(wide.c_str()), static_cast<INT>(wide.size()), &font,
               Gdiplus::RectF(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                              static_cast<float>(r.bottom - r.top)),
               &format, &brush);
}

}  // namespace

BOOL CSolidBkEdit::OnEraseBkgnd(CDC* dc) {
  if (!dc || !g_ActionSkin.m_hbmComposerBack) return CEdit::OnEraseBkgnd(dc);
  // The part of the background that lies under the edit, so that the text stands on the picture.
  RECT client;
  GetClientRect(&client);
  // Mapped to the parent, this is the edit's corner on the dialog, and so the place in the
  // background to copy from: an edit at 150,70 copies from 150,70.
  POINT origin{0, 0};
  ::MapWindowPoints(GetSafeHwnd(), ::GetParent(GetSafeHwnd()), &origin, 1);
  MemoryDC mem(dc->GetSafeHdc(), g_ActionSkin.m_hbmComposerBack);
  ::BitBlt(dc->GetSafeHdc(), 0, 0, client.right, client.bottom, mem.Get(), origin.x, origin.y, SRCCOPY);
  return TRUE;
}

BOOL CSolidBkEdit::OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) {
  // Scrolling moves the pixels already drawn, background picture included, so the whole edit is
  // repainted to put the picture back in place.
  if (message == WM_VSCROLL) Invalidate();
  return FALSE;
}

CDialogActionWord::CDialogActionWord(ActionItem* item, CActionManager* manager, std::int32_t target, CWnd* parent)
    : CDialog(IDD_ACTIONWORD, parent), m_pItem(item), m_pManager(manager), m_strReceiverName("大家") {
  RegisterWordTemplate();
  CBaseTool* tool = manager ? manager->GetTool() : nullptr;
  if (target != 0 && tool) {
    // The receiver's ID and name are set together, and only for a person the tool knows; otherwise
    // the name stays "大家".
    if (const PersonRecord* person = tool->GetPerson(target)) {
      m_nReceiverId = target;
      m_strReceiverName = CString(person->nickname);
    }
  }
  m_hFont = ::CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
}

CDialogActionWord::~CDialogActionWord() {
  if (m_hFont) ::DeleteObject(m_hFont);
}

void CDialogActionWord::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_ACTIONWORD, m_Edit); }

BOOL CDialogActionWord::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_Edit to its control; the uses of m_Edit
  // below depend on it.
  CDialog::OnInitDialog();
  // The manager's bytes serve as the test: a preview it could not read or found too large shows
  // the default picture here as well.
  if (m_pItem && !m_pItem->m_Preview.empty())
    m_Preview.Load(m_pItem->m_strPreviewPath);
  else
    m_Preview.Load(g_ActionSkin.m_strDefaultPreview);

  // The window is as large as its background and has the shape of the mask: every run of pixels of
  // a row that is not black.
  if (HBITMAP mask = g_ActionSkin.m_hbmComposerMask) {
    const SIZE size = ::GetBitmapSize(mask);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    // Centring uses the window's current size, so it has to follow the resize.
    CenterWindow();
    MemoryDC mem(nullptr, mask);
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < size.cy; ++y) {
      int start = -1;
      // The loop goes one column past the row, where nothing counts as inside, so a run reaching
      // the right edge is closed too. In a row of 5 with only pixel 0 black, the run starts at 1
      // and closes at 5.
      for (int x = 0; x <= size.cx; ++x) {
        const bool inside = x < size.cx && ::GetPixel(mem.Get(), x, y) != RGB(0, 0, 0);
        if (inside && start < 0) start = x;
        if (!inside && start >= 0) {
          HRGN run = ::CreateRectRgn(start, y, x, y + 1);
          ::CombineRgn(shape, shape, run, RGN_OR);
          ::DeleteObject(run);
          // Ready for another run, as a row may have several separated by black.
          start = -1;
        }
      }
    }
    // The window takes ownership of the region, so it must not be deleted here.
    SetWindowRgn(shape, TRUE);
  }

  CBaseTool* tool = m_pManager ? m_pManager->GetTool() : nullptr;
  if (CWnd* combo = GetDlgItem(IDC_ACTIONRECEIVERS)) {
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("大家"));
    if (tool)
      for (const auto& [id, person] : tool->GetPersonMap())
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(person->nickname));
    combo->SendMessage(CB_SETCURSEL, 0);
  }
  SetDlgItemText(IDC_ACTIONRECEIVER, m_strReceiverName);
  // An item with no room for a message, or no item at all, disables the edit.
  const int limit = m_pItem ? m_pItem->m_nTipMaxLen : 0;
  if (limit <= 0) m_Edit.EnableWindow(FALSE);
  CString length;
  // The limit is in bytes and the label shows double-byte characters: a limit of 40 shows 20.
  length.Format("%d", limit / 2);
  SetDlgItemText(IDC_ACTIONWORDLEN, length);
  // Moves a control from its template position to its place on the skin; an ID without a control
  // is passed over.
  auto place = [this](int id, const RECT& r) {
    if (CWnd* w = GetDlgItem(id)) w->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  };
  place(IDC_ACTIONWORDLEN, g_ActionSkin.m_rcMessageLength);
  place(IDC_ACTIONRECEIVER, g_ActionSkin.m_rcReceiver);
  place(IDC_ACTIONWORD, g_ActionSkin.m_rcMessage);
  // A copy, so filling in the nickname leaves the catalogue's tip with its "%s" for the next
  // composer.
  CString tip = m_pItem ? m_pItem->m_strDefaultTip : CString();
  const PersonRecord* me = tool ? tool->GetMySelf() : nullptr;
  tip.Replace("%s", me ? me->nickname : "");
  m_Edit.SetWindowText(tip);
  m_Edit.SetFocus();
  // FALSE keeps the dialog manager from moving the focus away from the edit, which has just
  // received it.
  return FALSE;
}

void CDialogActionWord::SetDlgItemText(int id, const char* text) {
  if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

// Shared by painting and mouse movement: the given point alone decides which button is drawn in
// its hover state.
void CDialogActionWord::DrawButtons(HDC dc, POINT mouse) {
  const CActionSkin& s = g_ActionSkin;
  DrawButton(dc, s.m_hbmPreviewButton, s.m_rcPreviewButton, Inside(s.m_rcPreviewButton, mouse));
  DrawButton(dc, s.m_hbmSendButton, s.m_rcSendButton, Inside(s.m_rcSendButton, mouse));
  DrawButton(dc, s.m_hbmCloseButton, s.m_rcCloseButton, Inside(s.m_rcCloseButton, mouse));
  DrawButton(dc, s.m_hbmListButton, s.m_rcReceiverList, Inside(s.m_rcReceiverList, mouse));
}

void CDialogActionWord::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  const CActionSkin& s = g_ActionSkin;
  // The background goes first, because the texts, the preview and the buttons are drawn over it.
  if (s.m_hbmComposerBack) {
    const SIZE size = ::GetBitmapSize(s.m_hbmComposerBack);
    MemoryDC mem(dc, s.m_hbmComposerBack);
    ::BitBlt(dc, 0, 0, size.cx, size.cy, mem.Get(), 0, 0, SRCCOPY);
  }
  if (m_pItem) {
    DrawSkinText(dc, m_pItem->m_strPriceTip, s.m_rcPriceTip, false);
    DrawSkinText(dc, m_pItem->m_strName, s.m_rcActionName, true);
  }
  m_Preview.DrawAt(dc, s.m_rcPreview.left, s.m_rcPreview.top);
  // This point lies outside any rectangle with non-negative coordinates, so the buttons are
  // painted in their normal state.
  DrawButtons(dc, POINT{-1, -1});
  ::EndPaint(GetSafeHwnd(), &ps);
}

void CDialogActionWord::OnLButtonDown(UINT flags, CPoint point) {
  const CActionSkin& s = g_ActionSkin;
  // The receiver list opens on the press; the other three buttons act on the release, in
  // OnLButtonUp.
  if (Inside(s.m_rcReceiverList, point)) {
    ShowReceiverMenu();
    return;
  }
  if (Inside(s.m_rcPreviewButton, point) || Inside(s.m_rcSendButton, point) || Inside(s.m_rcCloseButton, point)) {
    CDialog::OnLButtonDown(flags, point);
    return;
  }
  // A press anywhere else is passed on as one on the caption, which lets the user drag a window
  // that has no title bar.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CDialogActionWord::OnLButtonUp(UINT flags, CPoint point) {
  const CActionSkin& s = g_ActionSkin;
  if (Inside(s.m_rcPreviewButton, point))
    OnPreview();
  else if (Inside(s.m_rcSendButton, point))
    OnSend();
  else if (Inside(s.m_rcCloseButton, point))
    OnCancel();
  else
    CDialog::OnLButtonUp(flags, point);
}

void CDialogActionWord::OnMouseMove(UINT, CPoint point) {
  const CActionSkin& s = g_ActionSkin;
  bool changed = false;
  // A rectangle counts as changed when the mouse has entered or left it since the last move. Going
  // straight from one button to another changes both, and movement within one button draws
  // nothing.
  for (const RECT* r : {&s.m_rcPreviewButton, &s.m_rcSendButton, &s.m_rcCloseButton, &s.m_rcReceiverList})
    changed |= Inside(*r, point) != Inside(*r, m_ptLast);
  if (changed)
    if (HDC dc = ::GetDC(GetSafeHwnd())) {
      // Painted directly, without invalidating, so the background is not drawn again for a hover
      // change.
      DrawButtons(dc, point);
      ::ReleaseDC(GetSafeHwnd(), dc);
    }
  m_ptLast = point;
}

HBRUSH CDialogActionWord::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (!dc) return CDialog::OnCtlColor(dc, wnd, ctlColor);
  switch (ctlColor) {
    // The hollow brush and transparent text leave visible the picture that CSolidBkEdit copied
    // while erasing. Stock brushes are shared and need no deletion.
    case CTLCOLOR_EDIT:
      ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
      ::SetTextColor(dc->GetSafeHdc(), RGB(0, 0, 0));
      return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    case CTLCOLOR_DLG:
      ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
      return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // Besides the labels, a disabled edit asks for its colours this way, so the composer of an
    // item without a message comes here.
    case CTLCOLOR_STATIC:
      ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
      ::SetTextColor(dc->GetSafeHdc(), RGB(0, 0, 0));
      return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    default:
      return CDialog::OnCtlColor(dc, wnd, ctlColor);
  }
}

// "大家", a separator and every person's nickname, below the list button; the choice comes back as
// a command.
void CDialogActionWord::ShowReceiverMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, ID_RECEIVER_ALL, "大家");
  menu.AppendMenu(MF_SEPARATOR);
  // The IDs are dealt out anew for each menu, so entries of the previous one must not remain.
  m_MenuMap.clear();
  UINT command = ID_RECEIVER_ALL + 1;
  if (CBaseTool* tool = m_pManager ? m_pManager->GetTool() : nullptr)
    for (const auto& [id, person] : tool->GetPersonMap()) {
      // OnCommand accepts receivers only up to this ID, so people beyond it get no entry.
      if (command > ID_RECEIVER_LAST) break;
      menu.AppendMenu(MF_STRING, command, person->nickname);
      m_MenuMap[command++] = person;
    }
  POINT at{g_ActionSkin.m_rcReceiverList.left, g_ActionSkin.m_rcReceiverList.bottom};
  ClientToScreen(&at);
  // The chosen command can arrive after this call has returned and the local menu is gone;
  // m_MenuMap is a member so that it can still be resolved.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
}

void CDialogActionWord::ChooseReceiver(UINT command) {
  if (command == ID_RECEIVER_ALL) {
    m_nReceiverId = 0;
    m_strReceiverName = "大家";
  } else {
    const auto it = m_MenuMap.find(command);
    // An ID that was not dealt out leaves the present receiver unchanged.
    if (it == m_MenuMap.end()) return;
    // The person may have left the table while the menu was open: only one still listed counts.
    CBaseTool* tool = m_pManager ? m_pManager->GetTool() : nullptr;
    // The remembered pointer is only compared, not followed; the record is read through the
    // pointer found in the current person map.
    const PersonRecord* person = nullptr;
    if (tool)
      for (const auto& [id, listed] : tool->GetPersonMap())
        if (listed == it->second) person = listed;
    if (!person) return;
    m_nReceiverId = static_cast<std::int32_t>(person->id);
    m_strReceiverName = CString(person->nickname);
  }
  if (CWnd* label = GetDlgItem(IDC_ACTIONRECEIVER)) {
    label->SetWindowText(m_strReceiverName);
    RECT r;
    // The label has no background of its own, so the old name would show through the new one. Its
    // screen rectangle is converted to dialog coordinates and repainted with the picture.
    label->GetWindowRect(&r);
    ScreenToClient(&r);
    InvalidateRect(&r);
  }
}

BOOL CDialogActionWord::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Menu choices come as commands within this range, so control IDs must stay outside it.
  if (id >= static_cast<int>(ID_RECEIVER_ALL) && id <= static_cast<int>(ID_RECEIVER_LAST)) {
    ChooseReceiver(static_cast<UINT>(id));
    return TRUE;
  }
  if (id == IDC_ACTIONPREVIEW && code == BN_CLICKED) {
    OnPreview();
    return TRUE;
  }
  if (id == IDC_ACTIONSEND && code == BN_CLICKED) {
    OnSend();
    return TRUE;
  }
  // The text is drawn transparently, so a change or scroll needs a full repaint to clear the old
  // glyphs. The command still goes on to the base class.
  if (id == IDC_ACTIONWORD && (code == EN_CHANGE || code == EN_VSCROLL)) m_Edit.Invalidate();
  return CDialog::OnCommand(wParam, lParam);
}

// Fills the record from the edit, the item and the chosen receiver. On false the record is
// untouched and the user has already been told why.
bool CDialogActionWord::BuildAction(ActionMessage& action) {
  CString text;
  m_Edit.GetWindowText(text);
  // A negative limit counts as 0, which keeps the buffer at one zero byte and the text empty.
  const int limit = m_pItem ? std::max(0, m_pItem->m_nTipMaxLen) : 0;
  // At most the limit's bytes, whole characters only; the field's own bound applies on top.
  std::vector<char> kept(static_cast<size_t>(limit) + 1, '\0');
  {
    int i = 0;
    const char* t = text;
    while (t[i]) {
      const int n = IsDBCSLeadByte936(static_cast<unsigned char>(t[i])) && t[i + 1] ? 2 : 1;
      // With a limit of 5 and three double-byte characters, the third would need bytes 5 and 6, so
      // 4 bytes are kept. The buffer's zero filling ends the text.
      if (i + n > limit) break;
      for (int k = 0; k < n; ++k) kept[static_cast<size_t>(i + k)] = t[i + k];
      i += n;
    }
  }
  // Only the shortened text is searched, so a bar beyond the limit does not stop the action.
  if (HasBarCharacter(kept.data())) {
    CWndGuard alive(this);
    ::MessageBox(GetSafeHwnd(), "注意：输入的内容不能有字符“|”，请用其他字符代替！", "", MB_OK);
    // The dialog may have been destroyed while the box was open, so no member is used after it.
    return false;
  }
  action.m_nSerial = static_cast<std::uint16_t>(std::rand());
  CBaseTool* tool = m_pManager ? m_pManager->GetTool() : nullptr;
  action.m_nSenderId = tool ? static_cast<std::uint32_t>(tool->CheckMySelf()) : 0;
  action.m_nReceiverId = static_cast<std::uint32_t>(m_nReceiverId);
  action.m_nTypeIndex = m_pItem ? static_cast<std::uint32_t>(m_pItem->m_nTypeIndex) : 0;
  action.m_nItemId = m_pItem ? static_cast<std::uint32_t>(m_pItem->m_nId) : 0;
  // The field's bound can be tighter than the item's: a limit of 255 lets 255 bytes through above,
  // of which at most 199 are stored.
  SetActionText(action, kept.data());
  return true;
}

void CDialogActionWord::OnPreview() {
  CWndGuard alive(this);
  ActionMessage action;
  // A refused text or a dialog destroyed in the meantime ends here, before m_pManager is read.
  if (!BuildAction(action) || !alive) return;
  // The record lives on this stack only for the call; the manager keeps a copy, so a preview is
  // stored like an action that arrived.
  if (m_pManager) m_pManager->OnActionMessage(&action);
}

void CDialogActionWord::OnSend() {
  CWndGuard alive(this);
  ActionMessage action;
  if (!BuildAction(action) || !alive) return;
  // Taken into a local before the dialog ends, so that sending needs no member of a composer that
  // may be gone by then.
  CActionManager* manager = m_pManager;
  EndDialog(IDOK);
  if (manager) manager->SendAction(&action);
}
