// A call on one of the lobby's controls: a missing control raises E_POINTER and a failing call the
// COM error of the interface; either is caught here and costs only that call.
#pragma once

#include "platform/base/Debug.h"
#include "platform/com/ComError.h"

template <class Itf, class F>
void CallLobbyControl(Itf* control, const IID& iid, const char* what, F&& call) {
  try {
    call(InterfaceOrThrow(control, iid));
  } catch (const _com_error& e) {
    DebugPrintf("%s: %s\n", what, e.ErrorMessage().c_str());
  }
}
