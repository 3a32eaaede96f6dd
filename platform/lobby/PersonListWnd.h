// The person list's widget: a header with the column titles, then one row per person with the head
// picture (from the head image list, by the record's head picture number) before the first column.
// Players come first, by seat, then everybody else in the order they came; a click on a column title
// sorts by that column instead (again: the other way round). A click selects a row (event 1), a
// double click fires events 2 and 4, a right click selects the row and opens the menu, whose item
// fires event 4. The wheel and the bar at the right scroll.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/lobby/LobbyControlObject.h"
#include "platform/lobby/LobbyControls.h"
#include "platform/lobby/PersonRecordView.h"
#include "platform/lobby/RowScroller.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"

class CPersonListWnd : public CWnd {
 public:
  static constexpr int kHeaderHeight = 20;
  static constexpr int kRowHeight = 20;
  static constexpr UINT kTalkCommand = 100;
  static constexpr const char* kTalkText = "对他说话";

  explicit CPersonListWnd(FireEvent fire) : m_fire(std::move(fire)) {}
  ~CPersonListWnd() override;

  struct Colors {
    COLORREF back = RGB(255, 255, 255), self = RGB(255, 100, 0), accent = RGB(255, 100, 0),
             altAccent = RGB(0, 100, 255), selectBack = RGB(68, 192, 238), selectText = 0, text = 0;
  };
  Colors& GetColors() { return m_colors; }
  void SetImageLists(HIMAGELIST heads, HIMAGELIST states);
  void AddPerson(void* record);
  void RemovePerson(void* record);
  void RemoveAll();
  void SetMySelf(void* record);
  void AddColumn(const ColumnInfo& column);
  void ResetColumns();
  // Keeps a copy of a person's avatar record.
  void SetAvatar(std::uint32_t id, const void* data, size_t size);
  size_t AvatarCount() const { return m_avatars.size(); }
  void Redraw();

  // What is shown, in row order, for the owner's checks.
  std::vector<void*> Rows() const;
  void* Selected() const { return m_pSelected; }
  const CRowScroller& Scroller() const { return m_scroll; }
  // The text of a cell: the column's field of the person.
  static CString CellText(const PersonView& person, int field);

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

 private:
  struct Entry {
    void* record = nullptr;
    PersonView view;
    int arrival = 0;
  };
  struct Column {
    CString title;
    int field = 0;
    int width = 60;
  };
  void Sort();
  void Changed();
  RECT RowsArea() const;
  int RowAt(POINT p) const;  // -1 for none
  void Select(int row, bool notify);
  void FireRecord(DISPID id, void* record);

  FireEvent m_fire;
  std::vector<Entry> m_entries;
  std::vector<Column> m_columns;
  Colors m_colors;
  HIMAGELIST m_hHeads = nullptr;
  void* m_pSelf = nullptr;
  void* m_pSelected = nullptr;
  int m_nArrivals = 0;
  int m_nSortColumn = -1;  // -1: players first, then by arrival
  bool m_bSortDown = false;
  CRowScroller m_scroll;
  HFONT m_hFont = nullptr;
  std::map<std::uint32_t, std::vector<unsigned char>> m_avatars;
};
