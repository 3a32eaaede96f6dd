// CFileDialog: the open and save-as file dialogs, drawn by this layer as a dialog of its own: the
// folder being shown, a list of its subfolders ("[name]", ".." for the folder above) and of its files
// that match the chosen filter, the file name edit, the filter list, OK and Cancel. The filter is the
// framework's string "Text|*.a;*.b|All|*.*||". A double click opens a folder or takes a file; a
// name typed in may be relative to the folder shown or absolute, and gets the default extension when
// it has none. OFN_FILEMUSTEXIST is honoured by the open dialog only. OK makes the chosen file's
// folder the current directory, unless OFN_NOCHANGEDIR is given.
#pragma once

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/TreeCtrl.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Ids of the dialog's items, for tests and callers that look at them.
constexpr int IDC_FILE_FOLDER = 1091;
constexpr int IDC_FILE_LIST = 1120;
constexpr int IDC_FILE_NAME = 1152;
constexpr int IDC_FILE_TYPE = 1136;

struct OPENFILENAME {
  DWORD Flags = 0;
  CString strInitialDir;  // lpstrInitialDir: the folder shown first (CP936; empty: the current one)
};

// The folder chooser in place of SHBrowseForFolder: the same dialog, listing folders only, titled
// with lpszTitle and starting in strInitialFolder (the current folder when that is no folder). OK
// opens a folder named in the edit, or, with the edit empty, takes the folder shown.
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  CString lpszTitle;
  UINT ulFlags = 0;
  CString strInitialFolder;
};
// True, with the chosen folder (CP936, ending in its separator), after OK; false after Cancel.
bool SHBrowseForFolder(const BROWSEINFO& info, CString* folder);

class CFileDialog : public CDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  // The chosen file's full path (CP936, slashes), after OK.
  CString GetPathName() const { return m_strPath; }
  CString GetFileName() const;
  CString GetFileExt() const;
  // The folder the list shows.
  const CString& GetFolder() const { return m_strFolder; }

  OPENFILENAME m_ofn;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend bool SHBrowseForFolder(const BROWSEINFO& info, CString* folder);
  struct Filter {
    CString text;
    std::vector<std::string> patterns;
  };
  struct Entry {
    CString name;
    bool folder;
  };
  void ShowFolder(const CString& folder);
  // Takes a name from the edit or the list: a folder is opened; a file ends the dialog (false when
  // the file may not be taken).
  void Choose(const CString& name);

  BOOL m_bOpen;
  CString m_strDefExt;
  CString m_strFileName;
  std::vector<Filter> m_filters;
  int m_nFilter = 0;
  CString m_strFolder;
  CString m_strPath;
  std::vector<Entry> m_entries;
  CTreeCtrl m_list;
  CComboBox m_types;
  // The folder chooser's mode: folders only, and OK takes a folder.
  bool m_bFolders = false;
  CString m_strTitle;
};
