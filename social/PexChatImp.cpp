#include "social/PexChatImp.h"

#include "platform/base/Debug.h"

HRESULT CPexChatImp::StandInControl::AddLine(ChatInfo* info, long ownLine, const char* text) {
  if (FAILED(result)) return result;
  Line line;
  if (info) line.info = *info;
  line.text = text ? text : "";
  line.own = ownLine != 0;
  lines.push_back(line);
  DebugPrintf("chat: %s\n", static_cast<const char*>(line.text));
  return 0;
}

HRESULT CPexChatImp::StandInControl::AddActionLine(ChatActionLine* line, long) {
  if (FAILED(result)) return result;
  if (line) actionLines.push_back(*line);
  return 0;
}

void CPexChatImp::AddReceivedLine(ChatInfo* info, const char* text) { m_Control.AddLine(info, 0, text); }

void CPexChatImp::AddLine(ChatInfo* info, const char* text) { m_Control.AddLine(info, 0, text); }
