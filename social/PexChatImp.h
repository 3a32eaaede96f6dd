// The chat pane's room element, which hosts the lobby's chat control. Until the control is hosted,
// the adapter keeps the lines it is given (and writes each to the debug output), and its control
// stand-in takes the magic-action lines.
#pragma once

#include <vector>

#include "looks/VRoomImp.h"
#include "platform/base/CString.h"
#include "social/ChatInfo.h"

// The calls the system makes on the lobby's chat control; each returns the control's HRESULT.
class ChatControl {
 public:
  virtual ~ChatControl() = default;
  virtual HRESULT AddLine(ChatInfo* info, long ownLine, const char* text) = 0;
  virtual HRESULT AddActionLine(ChatActionLine* line, long reserved) = 0;
};

class CPexChatImp : public CVRoomImp {
 public:
  CPexChatImp() = default;
  ~CPexChatImp() override = default;

  void Initialize() override {}
  void Refresh() override {}
  BOOL Create(CWnd* parent, CWnd* owner) override {
    m_pParent = parent;
    m_pOwner = owner;
    return TRUE;
  }
  void MoveTo(int, int, int, int) override {}

  // A line from somebody else (or a notice).
  void AddReceivedLine(ChatInfo* info, const char* text);
  void AddLine(ChatInfo* info, const char* text);
  ChatControl* GetControl() { return &m_Control; }

  struct Line {
    ChatInfo info;
    CString text;
    bool own = false;
  };
  const std::vector<Line>& Lines() const { return m_Control.lines; }
  const std::vector<ChatActionLine>& ActionLines() const { return m_Control.actionLines; }
  // Makes the control's calls fail with hr (S_OK again for success).
  void SetControlResult(HRESULT hr) { m_Control.result = hr; }

 private:
  struct StandInControl : ChatControl {
    HRESULT AddLine(ChatInfo* info, long ownLine, const char* text) override;
    HRESULT AddActionLine(ChatActionLine* line, long reserved) override;
    std::vector<Line> lines;
    std::vector<ChatActionLine> actionLines;
    HRESULT result = 0;
  };

  [[maybe_unused]] CWnd* m_pParent = nullptr;
  [[maybe_unused]] CWnd* m_pOwner = nullptr;
  StandInControl m_Control;
};
