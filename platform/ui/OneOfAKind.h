// One notice or request of a kind at a time. A peer that sends one bad frame or request after
// another must not stack a box per frame: while a notice of a kind is showing, another of the same
// kind is not opened.
//
//   COneOfAKind once("bad header");
//   if (once) MessageBox(...);        // a modal notice: the kind is taken for this scope
//
//   COneOfAKind once("undo request");
//   if (!once) return;
//   dialog->Create(...);
//   once.KeepWhile(dialog->m_hWnd);   // a modeless one: taken until its window is destroyed
#pragma once

#include <string>

#include "platform/ui/WinUser.h"

class COneOfAKind {
 public:
  // Takes the kind, unless a notice of it is showing already.
  explicit COneOfAKind(std::string kind);
  ~COneOfAKind();
  COneOfAKind(const COneOfAKind&) = delete;
  COneOfAKind& operator=(const COneOfAKind&) = delete;

  // True when this one took the kind: the notice may be shown.
  explicit operator bool() const { return m_bTaken; }
  // Keeps the kind taken for as long as `window` exists, after this object is gone.
  void KeepWhile(HWND window);
  static bool IsShowing(const std::string& kind);

 private:
  std::string m_kind;
  bool m_bTaken = false;
};
