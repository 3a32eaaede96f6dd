/*
 * Holds a process-wide table of taken kinds, each kept alive by guard objects, by windows, or by
 * both. Nothing listens for window destruction: every query first drops the dead handles, so a
 * kind is freed lazily.
 */
#include "platform/ui/OneOfAKind.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/ui/Window.h"

namespace {

struct Showing {
  int holders = 0;
  std::vector<HWND> windows;
};

std::map<std::string, Showing>& Kinds() {
  static std::map<std::string, Showing> kinds;
  return kinds;
}

}  // namespace

bool COneOfAKind::IsShowing(const std::string& kind) {
  auto it = Kinds().find(kind);
  if (it == Kinds().end()) return false;
  auto& windows = it->second.windows;
  windows.erase(std::remove_if(windows.begin(), windows.end(), [](HWND h) { return !::IsWindow(h); }),
                windows.end());
  // Both claims must be gone: with holders at 0 but one live window, the kind stays taken.
  if (it->second.holders == 0 && windows.empty()) {
    Kinds().erase(it);
    return false;
  }
  return true;
}

COneOfAKind::COneOfAKind(std::string kind) : m_kind(std::move(kind)) {
  if (IsShowing(m_kind)) return;
  ++Kinds()[m_kind].holders;
  m_bTaken = true;
}

COneOfAKind::~COneOfAKind() {
  if (!m_bTaken) return;
  auto it = Kinds().find(m_kind);
  // Must come before IsShowing, which erases an entry only at zero holders.
  if (it != Kinds().end() && it->second.holders > 0) --it->second.holders;
  IsShowing(m_kind);  // forgets the kind when nothing shows it any more
}

void COneOfAKind::KeepWhile(HWND window) {
  if (m_bTaken && window && ::IsWindow(window)) Kinds()[m_kind].windows.push_back(window);
}
