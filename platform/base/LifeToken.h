// A token that dies with the object holding it, for code that must learn whether that object still
// exists after a call that can destroy it (a modal loop dispatches messages, timers and socket
// events, any of which may close a window and delete what it owns).
//
//   class CLink { CLifeToken m_life; ... };
//   auto alive = m_life.Watch();
//   AskTheUser();                 // a modal loop
//   if (alive.expired()) return;  // the link went meanwhile: touch nothing of it
#pragma once

#include <memory>

class CLifeToken {
 public:
  CLifeToken() = default;
  // A copy is another object's token: it does not share this one's life.
  CLifeToken(const CLifeToken&) {}
  CLifeToken& operator=(const CLifeToken&) { return *this; }

  std::weak_ptr<const void> Watch() const {
    if (!m_life) m_life = std::make_shared<char>(0);
    return m_life;
  }

 private:
  mutable std::shared_ptr<const void> m_life;
};
