// CTreeCtrl: the framework's wrapper of the tree view control (platform/controls/TreeView.h), for
// flat lists of items with item data. Bind it to a dialog item with DDX_Control, or create it.
#pragma once

#include <string>

#include "platform/controls/TreeView.h"
#include "platform/mfc/Wnd.h"

// Turns typed calls into tree view messages sent to the control's window and casts the replies
// back. It keeps no items of its own, so the control holds all state and the window must exist
// before any other call. Item handles come from InsertItem or the GetNextItem family and are
// passed back to read, change, select or delete an item. Text and item data travel in a TVITEM
// whose mask says which fields count.
class CTreeCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(controls::kTreeViewClass, "", style, rect, parent, id);
  }
  // By default the item goes to the end of the top level. Only the text is marked in the mask, so
  // item data has to be set afterwards with SetItemData. The const_cast is needed because the same
  // structure also serves for reading text.
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCT is;
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT;
    is.item.pszText = const_cast<LPSTR>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
  }
  BOOL DeleteItem(HTREEITEM item) {
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
  }
  // TVI_ROOT stands for the invisible root above all items, so deleting it empties the tree.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  // The root and caret lookups start from no item, hence the null handle; the sibling and visible
  // ones are relative to the item given.
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
  BOOL SelectItem(HTREEITEM item) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
  }
  BOOL EnsureVisible(HTREEITEM item) {
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
  }
  DWORD_PTR GetItemData(HTREEITEM item) const {
    TVITEM it;
    it.mask = TVIF_HANDLE | TVIF_PARAM;
    it.hItem = item;
    SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    return static_cast<DWORD_PTR>(it.lParam);
  }
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEM it;
    it.mask = TVIF_HANDLE | TVIF_PARAM;
    it.hItem = item;
    it.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
  }
  CString GetItemText(HTREEITEM item) const {
    // Zeroed so that the result is empty if the control writes nothing. Longer text is cut to fit
    // the 1024 bytes, terminator included.
    char buffer[1024] = {};
    TVITEM it;
    it.mask = TVIF_HANDLE | TVIF_TEXT;
    it.hItem = item;
    it.pszText = buffer;
    it.cchTextMax = sizeof buffer;
    SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    return CString(buffer);
  }
};
