// CListCtrl: the framework's wrapper of the list view control (platform/controls/ListView.h), in
// report or list view, with columns, sub-item texts, item data, the selection and the selection
// mark. Bind it to a dialog item with DDX_Control, or create it.
#pragma once

#include "platform/controls/ListView.h"
#include "platform/mfc/Wnd.h"

// Holds no state of its own: each method packs its arguments into a list view message and the
// control does the work. The window must therefore exist before any method except Create is used.
class CListCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(controls::kListViewClass, "", style, rect, parent, id);
  }
  // The last parameter is accepted for callers' sake and ignored.
  int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int = -1) {
    LVCOLUMN c;
    // A negative width leaves LVCF_WIDTH out of the mask, so the control is not told to use c.cx.
    // With the default of -1 the mask is LVCF_TEXT | LVCF_FMT.
    c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0);
    c.fmt = format;
    c.cx = width;
    // The structure serves both reading and writing, so its text pointer is not const; the cast is
    // needed even though text is only passed in.
    c.pszText = const_cast<LPSTR>(heading);
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c)));
  }
  BOOL DeleteColumn(int col) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col))); }
  int GetColumnWidth(int col) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col))); }
  BOOL SetColumnWidth(int col, int width) {
    // The width travels in the low 16 bits of lParam.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), MAKELPARAM(width, 0)));
  }
  int InsertItem(int item, LPCTSTR text) {
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.pszText = const_cast<LPSTR>(text);
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
  }
  BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  // The row goes in wParam and the column in the structure, unlike SetItemData, which puts the row
  // in iItem and selects the field by mask.
  BOOL SetItemText(int item, int subItem, LPCTSTR text) {
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
  }
  CString GetItemText(int item, int subItem) const {
    // Holds up to 1023 characters and the terminating zero. It starts zeroed, so if the control
    // writes nothing the result is an empty string.
    char buffer[1024] = {};
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = buffer;
    it.cchTextMax = sizeof buffer;
    SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return CString(buffer);
  }
  BOOL SetItemData(int item, DWORD_PTR data) {
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = item;
    it.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
  }
  DWORD_PTR GetItemData(int item) const {
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = item;
    SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    return static_cast<DWORD_PTR>(it.lParam);
  }
  // Only the bits set in mask are to change; state gives their new values. To deselect a row, pass
  // state 0 with LVIS_SELECTED as the mask.
  BOOL SetItemState(int item, UINT state, UINT mask) {
    LVITEM it;
    it.state = state;
    it.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
  }
  UINT GetItemState(int item, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
  }
  // The search starts after item, so -1 starts from the top. To walk the selection, pass
  // LVNI_SELECTED and feed each result back in until -1 comes back.
  int GetNextItem(int item, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), MAKELPARAM(flags, 0)));
  }
  int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
  int SetSelectionMark(int item) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, item)); }
  // The second argument is ignored and does not reach the control.
  BOOL EnsureVisible(int item, BOOL = FALSE) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item)));
  }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  DWORD SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
  }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
};
