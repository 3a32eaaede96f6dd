// The chat control's widget: coloured lines, wrapped and scrolled (own lines marked with a stripe
// and a tint), link lines whose link opens a web address, action lines whose click fires event 7,
// and the input line under them, where Enter fires event 1 with the typed text. A right click on
// the lines opens the templates, whose choice fires event 4 with the template's key.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/lobby/ChatRecords.h"
#include "platform/lobby/LobbyControlObject.h"
#include "platform/lobby/RowScroller.h"
#include "platform/mfc/Wnd.h"

class CChatCtrlWnd : public CWnd {
 public:
  static constexpr int kInputId = 1001;
  static constexpr int kInputHeight = 22;
  static constexpr int kRowHeight = 18;
  static constexpr size_t kMaxLines = 1000;  // older lines are dropped
  // The templates offered: key and text.
  struct Template {
    const char* key;
    const char* text;
  };
  static constexpr Template kTemplates[] = {{"hello", "你好"}, {"advice", "请多指教"}, {"bye", "再见"}};

  explicit CChatCtrlWnd(FireEvent fire) : m_fire(std::move(fire)) {}
  ~CChatCtrlWnd() override;

  void AddLine(const ChatInfo& info, bool own, const CString& text);
  void AddLinkLine(const ChatInfo& info, const CString& link, const CString& text);
  void AddActionLine(const ChatActionLine& line);
  // 1 shows the input line.
  void SetStyle(long style);
  void SetBackColor(COLORREF color);
  void InsertInputText(const CString& text);

  // What is shown, for the owner's checks.
  size_t LineCount() const { return m_lines.size(); }
  CString LineText(size_t i) const;
  bool LineIsOwn(size_t i) const { return i < m_lines.size() && m_lines[i].own; }
  const CRowScroller& Scroller() const { return m_scroll; }
  HWND InputWindow() const { return m_hInput; }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;

 private:
  enum class Kind { Text, Link, Action };
  struct Segment {
    CString text;
    COLORREF color = 0;
    bool underline = false;
    bool clickable = false;
  };
  struct Line {
    Kind kind = Kind::Text;
    ChatInfo info;
    bool own = false;
    std::vector<Segment> segments;
    CString link;
    ChatActionLine action;
  };
  struct Piece {
    int segment = 0;
    int from = 0, to = 0;  // bytes of the segment's text
    int x = 0, width = 0;
  };
  struct Row {
    size_t line = 0;
    std::vector<Piece> pieces;
  };

  void Append(Line line);
  RECT LinesArea() const;
  void Relayout();
  void LayoutLine(size_t index, HDC dc, int width);
  HFONT FontOf(const ChatInfo& info, bool underline);
  void SendInput();
  void ClickAt(POINT p);
  static LRESULT CALLBACK InputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  FireEvent m_fire;
  std::vector<Line> m_lines;
  std::vector<Row> m_rows;
  CRowScroller m_scroll;
  COLORREF m_crBack = RGB(255, 255, 255);
  bool m_bInput = false;
  HWND m_hInput = nullptr;
  WNDPROC m_pfnInput = nullptr;
  HFONT m_hInputFont = nullptr;
  std::map<std::tuple<std::string, int, bool, bool>, HFONT> m_fonts;
};
