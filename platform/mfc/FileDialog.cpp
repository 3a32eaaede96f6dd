/*
 * Runs the file dialog and, in a second mode, the folder chooser. The constructor registers the
 * dialog's template and splits the filter string; OnInitDialog picks the first folder, and
 * ShowFolder fills m_entries and the list from it. List items carry indexes into m_entries, which
 * OnNotify uses to find what was clicked. Names from the edit and from double clicks both go
 * through Choose, which opens a folder, reports a problem or sets m_strPath and ends the dialog.
 */
#include "platform/mfc/FileDialog.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/HostPath.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/FileApi.h"

namespace {

constexpr UINT IDD_FILE_DIALOG = 0x7F02;

// The OK button has no text here because OnInitDialog sets it to suit the mode: open, save or
// choose a folder.
controls::DialogTemplate Template() {
  using namespace controls;
  DialogTemplate t;
  t.id = IDD_FILE_DIALOG;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 240;
  t.cy = 170;
  t.face = "宋体";
  t.pointSize = 9;
  t.items = {
      {kStaticClass, "", IDC_FILE_FOLDER, 6, 6, 228, 10, SS_LEFT | SS_NOPREFIX},
      {kTreeViewClass, "", IDC_FILE_LIST, 6, 18, 228, 100, WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS},
      {kStaticClass, "文件名：", -1, 6, 126, 40, 10, SS_LEFT},
      {kEditClass, "", IDC_FILE_NAME, 50, 124, 130, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
      {kStaticClass, "文件类型：", -1, 6, 144, 40, 10, SS_LEFT},
      {kComboBoxClass, "", IDC_FILE_TYPE, 50, 142, 130, 60, CBS_DROPDOWNLIST | WS_TABSTOP},
      {kButtonClass, "", IDOK, 186, 123, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {kButtonClass, "取消", IDCANCEL, 186, 141, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
  };
  return t;
}

void RegisterTemplateOnce() {
  // The initializer of a function's static runs once, so later dialogs do not register the
  // template again.
  static const bool registered = (controls::RegisterDialogTemplate(Template()), true);
  (void)registered;
}

void SetItemText(const CWnd& dialog, int id, const CString& text) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->SetWindowText(text);
}

CString ItemText(const CWnd& dialog, int id) {
  CString text;
  if (CWnd* item = dialog.GetDlgItem(id)) item->GetWindowText(text);
  return text;
}

// Gives a path the form the rest of the dialog relies on: forward slashes and no slash at the end,
// except for the root itself. "\data\maps\" becomes "/data/maps".
CString Folded(CString path) {
  path.Replace('\\', '/');
  while (path.GetLength() > 1 && path[path.GetLength() - 1] == '/') path = path.Left(path.GetLength() - 1);
  return path;
}

CString Join(const CString& folder, const CString& name) {
  if (!name.IsEmpty() && (name[0] == '/' || name[0] == '\\')) return Folded(name);
  // The root gets its own case so that the result is "/name" and not "//name".
  return Folded(folder == "/" ? "/" + name : folder + "/" + name);
}

bool IsFolder(const CString& path) { return GetFileAttributes(path) == FILE_ATTRIBUTE_DIRECTORY; }

bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
  for (const std::string& p : patterns)
    if (p == "*.*" || p == "*" || ::fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  return patterns.empty();
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : CDialog(IDD_FILE_DIALOG, parent), m_bOpen(openFileDialog), m_strDefExt(defaultExt), m_strFileName(fileName) {
  RegisterTemplateOnce();
  m_ofn.Flags = flags;
  // "text|patterns|text|patterns||"
  CString rest(filter);
  while (!rest.IsEmpty()) {
    const int bar = rest.Find('|');
    // Stops at an empty text as well as at a missing bar. For "Text|*.a|All|*.*||" the rest after
    // the second pair is "|", so bar is 0 and two filters are kept.
    if (bar <= 0) break;
    Filter f;
    f.text = rest.Left(bar);
    rest = rest.Mid(bar + 1);
    const int end = rest.Find('|');
    CString patterns = end < 0 ? rest : rest.Left(end);
    rest = end < 0 ? CString() : rest.Mid(end + 1);
    // Cuts the patterns at semicolons: "*.a;*.b" gives "*.a" from position 0 and "*.b" from
    // position 4. Empty pieces are dropped.
    for (int at = 0; at <= patterns.GetLength();) {
      const int semi = patterns.Find(';', at);
      const CString p = patterns.Mid(at, (semi < 0 ? patterns.GetLength() : semi) - at);
      if (!p.IsEmpty()) f.patterns.push_back(CString(p).Trim().str());
      if (semi < 0) break;
      at = semi + 1;
    }
    m_filters.push_back(f);
  }
}

INT_PTR CFileDialog::DoModal() {
  // Clears the result of an earlier run, so that after Cancel no old path is reported.
  m_strPath.Empty();
  return CDialog::DoModal();
}

CString CFileDialog::GetFileName() const {
  const int sep = ReverseFindPathSeparator(m_strPath);
  return sep < 0 ? m_strPath : m_strPath.Mid(sep + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  // Only the part after the last dot counts: "a.tar.gz" gives "gz", and a name without a dot gives
  // an empty string.
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

void CFileDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Binds the two controls to their items; this must have happened before OnInitDialog fills
  // m_types and ShowFolder fills m_list.
  DDX_Control(dx, IDC_FILE_LIST, m_list);
  DDX_Control(dx, IDC_FILE_TYPE, m_types);
}

BOOL CFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_bFolders ? m_strTitle : CString(m_bOpen ? "打开" : "另存为"));
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(m_bFolders ? "确定" : m_bOpen ? "打开" : "保存");
  for (const Filter& f : m_filters) m_types.AddString(f.text);
  m_types.SetCurSel(0);
  // The folder shown first: the one given, else the default name's own, else the current one.
  CString name = m_strFileName;
  CString folder = m_ofn.strInitialDir;
  const int sep = ReverseFindPathSeparator(name);
  if (sep >= 0) {
    // A folder given in m_ofn wins over the default name's own. With none given, "/maps/a.txt"
    // starts in "/maps/"; in both cases the edit shows just "a.txt".
    if (folder.IsEmpty()) folder = name.Left(sep + 1);
    name = name.Mid(sep + 1);
  }
  if (folder.IsEmpty() || !IsFolder(folder)) folder = GetCurrentDirectoryString();
  SetItemText(*this, IDC_FILE_NAME, name);
  // Folded removes a final slash, which matters later: the ".." step in Choose cuts at the last
  // separator, and from "/maps/" that would only remove the slash.
  ShowFolder(Folded(folder));
  return TRUE;
}

void CFileDialog::ShowFolder(const CString& folder) {
  m_strFolder = folder;
  SetItemText(*this, IDC_FILE_FOLDER, folder);
  m_entries.clear();
  std::vector<Entry> folders, files;
  std::error_code ec;
  const std::vector<std::string> none;
  // With no filter at this index the empty list is used, and Matches then accepts each file.
  const auto& patterns = m_nFilter < static_cast<int>(m_filters.size()) ? m_filters[static_cast<size_t>(m_nFilter)].patterns : none;
  // Passing ec keeps a folder that cannot be opened from throwing; the loop then finds nothing.
  for (const auto& e : std::filesystem::directory_iterator(ToHostPath(folder.str()), ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind;
    if (e.is_directory(kind)) folders.push_back({FromHostPath(name), true});
    else if (!m_bFolders && Matches(patterns, name)) files.push_back({FromHostPath(name), false});
  }
  const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // Goes in after the sorting so that it stays at the top; the root has no folder above it.
  if (folder != "/") m_entries.push_back({"..", true});
  m_entries.insert(m_entries.end(), folders.begin(), folders.end());
  m_entries.insert(m_entries.end(), files.begin(), files.end());
  m_list.DeleteAllItems();
  DWORD_PTR i = 0;
  for (const Entry& e : m_entries) {
    const HTREEITEM item = m_list.InsertItem(e.folder && e.name != ".." ? "[" + e.name + "]" : e.name);
    // The item data is the index into m_entries, so that vector must not be reordered or changed
    // without refilling the list.
    m_list.SetItemData(item, i++);
  }
}

void CFileDialog::Choose(const CString& typed) {
  if (typed.IsEmpty() && m_bFolders) {
    // The slash is added to all but the root, which already ends in one.
    m_strPath = m_strFolder == "/" ? m_strFolder : m_strFolder + "/";
    EndDialog(IDOK);
    return;
  }
  if (typed.IsEmpty()) return;
  if (typed == "..") {
    const int sep = ReverseFindPathSeparator(m_strFolder);
    // From "/maps/old" the cut at 5 leaves "/maps"; from "/maps" the separator is at 0, which
    // would leave nothing, so the root is shown.
    ShowFolder(sep <= 0 ? CString("/") : m_strFolder.Left(sep));
    return;
  }
  CString path = Join(m_strFolder, typed);
  // Tested before the default extension is added, so that typing a folder's name opens the folder.
  if (IsFolder(path)) {
    ShowFolder(path);
    SetItemText(*this, IDC_FILE_NAME, "");
    return;
  }
  if (m_bFolders) {
    AfxMessageBox(path + "\n找不到文件夹。", MB_OK | MB_ICONWARNING);
    return;
  }
  // The dot is looked for in the last part alone: with "txt" as the default extension, "/v1.2/map"
  // still becomes "/v1.2/map.txt".
  const CString name = path.Mid(ReverseFindPathSeparator(path) + 1);
  if (!m_strDefExt.IsEmpty() && name.Find('.') < 0) path += "." + m_strDefExt;
  // Comes after the extension step, so the path checked is the one the caller will get.
  if (m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) && GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
    AfxMessageBox(path + "\n找不到文件。请检查文件名是否正确，然后重试。", MB_OK | MB_ICONWARNING);
    return;
  }
  m_strPath = path;
  if (!(m_ofn.Flags & OFN_NOCHANGEDIR)) SetCurrentDirectory(path.Left(ReverseFindPathSeparator(path)));
  EndDialog(IDOK);
}

void CFileDialog::OnOK() {
  Choose(ItemText(*this, IDC_FILE_NAME));
}

BOOL CFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FILE_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
    // GetCurSel gives a negative value when nothing is selected; the first filter is used then.
    // The combo box was filled in the order of m_filters, so its index fits both.
    m_nFilter = std::max(0, m_types.GetCurSel());
    ShowFolder(m_strFolder);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CFileDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT*) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!hdr || hdr->idFrom != IDC_FILE_LIST) return FALSE;
  const HTREEITEM item = m_list.GetSelectedItem();
  if (!item) return TRUE;
  const DWORD_PTR i = m_list.GetItemData(item);
  if (i >= m_entries.size()) return TRUE;
  // A copy is needed: Choose may call ShowFolder, which clears m_entries while the name passed to
  // it is still in use.
  const Entry entry = m_entries[i];
  // Selecting a folder leaves the edit alone, so a name typed for saving survives browsing.
  if (hdr->code == TVN_SELCHANGED && !entry.folder) SetItemText(*this, IDC_FILE_NAME, entry.name);
  if (hdr->code == NM_DBLCLK) Choose(entry.name);
  return TRUE;
}

bool SHBrowseForFolder(const BROWSEINFO& info, CString* folder) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "文件夹|*||",
                     CWnd::FromHandle(info.hwndOwner));
  // The mode, title and first folder must be set before DoModal, since OnInitDialog reads them.
  dialog.m_bFolders = true;
  dialog.m_strTitle = info.lpszTitle;
  dialog.m_ofn.strInitialDir = info.strInitialFolder;
  if (dialog.DoModal() != IDOK) return false;
  if (folder) *folder = dialog.GetPathName();
  return true;
}
