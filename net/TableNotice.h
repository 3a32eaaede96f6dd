// Notice lines of the link for the table chat ("没能成功连上游戏服务器！！" and the like). Until the
// chat pane installs its sink they go to the debug output.
#pragma once

#include <functional>

using TableNoticeSink = std::function<void(const char* text)>;
// Replaces the sink (nullptr restores the debug output); returns the previous one.
TableNoticeSink SetTableNoticeSink(TableNoticeSink sink);
void AddTableNotice(const char* text);
