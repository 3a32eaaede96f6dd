/*
 * Shows a picture in a borderless popup that lives as long as the mouse stays over it. ShowAt
 * creates the window, moves it to the given rectangle, starts the picture and takes the mouse
 * capture. Leaving the client area, losing the capture, OK and Cancel then all lead to Close. The
 * picture is either borrowed from the caller or made in OnInitDialog and owned here.
 */
#include "shows/DialogAvct.h"

#include "platform/controls/DialogTemplate.h"
#include "platform/ui/Input.h"

namespace {

// Registers the template once, from the constructor, so that Create can find it. The size given
// here is replaced in ShowAt.
void RegisterAvctTemplate() {
  if (controls::FindDialogTemplate(IDD_AVCT)) return;
  controls::DialogTemplate t;
  t.id = IDD_AVCT;
  t.style = WS_POPUP;
  t.cx = 89;
  t.cy = 77;
  controls::RegisterDialogTemplate(t);
}

}  // namespace

CDialogAvct::CDialogAvct(CPictureEx* picture, const RECT& screen, const char* fileName, CWnd* parent)
    : CDialog(IDD_AVCT, parent), m_pPicture(picture), m_rcScreen(screen), m_strFile(fileName ? fileName : "") {
  RegisterAvctTemplate();
}

CDialogAvct::~CDialogAvct() {
  if (m_pPicture) m_pPicture->Stop();  // its timer draws into this window
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDialogAvct::ShowAt(CWnd* parent) {
  if (!Create(IDD_AVCT, parent)) return FALSE;
  SetWindowPos(nullptr, m_rcScreen.left, m_rcScreen.top, m_rcScreen.right - m_rcScreen.left,
               m_rcScreen.bottom - m_rcScreen.top, SWP_NOZORDER);
  ShowWindow(SW_SHOWNORMAL);
  RECT client;
  GetClientRect(&client);
  // Create has run OnInitDialog by now, so a picture made there is already in m_pPicture.
  if (m_pPicture) m_pPicture->Draw(GetSafeHwnd(), client);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  ::SetCapture(GetSafeHwnd());
  return TRUE;
}

BOOL CDialogAvct::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pPicture) {
    m_pOwnPicture = std::make_unique<CPictureEx>();
    m_pOwnPicture->Load(m_strFile);
    m_pPicture = m_pOwnPicture.get();
  }
  return TRUE;
}

// Until Draw has prepared the picture's memory image, Paint draws nothing and the window stays
// white.
void CDialogAvct::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  GetClientRect(&client);
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  if (m_pPicture) m_pPicture->Paint(dc, client);
  ::EndPaint(GetSafeHwnd(), &ps);
}

// The capture also delivers moves outside the window, possibly with negative coordinates. Right
// and bottom are exclusive: in a client area 100 wide, x = 99 stays and x = 100 closes.
void CDialogAvct::OnMouseMove(UINT flags, CPoint point) {
  RECT client;
  GetClientRect(&client);
  if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom) {
    Close(IDOK);
    return;
  }
  CDialog::OnMouseMove(flags, point);
}

void CDialogAvct::OnCaptureChanged(CWnd* wnd) {
  CDialog::OnCaptureChanged(wnd);
  Close(IDOK);
}

void CDialogAvct::OnOK() { Close(IDOK); }

void CDialogAvct::OnCancel() { Close(IDCANCEL); }

void CDialogAvct::Close(int result) {
  if (m_bClosing || !GetSafeHwnd()) return;
  m_bClosing = true;  // releasing the capture comes back as a lost capture
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  // Stop ends the frame timer but unloads nothing, so a borrowed picture remains loaded for its
  // owner.
  if (m_pPicture) m_pPicture->Stop();
  EndDialog(result);
  m_bClosing = false;
}
