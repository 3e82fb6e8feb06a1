// The multimedia timer service behind CXTimer: timers that call back on one
// service thread, once or at a period, on the layer's clock (so tests can run
// them fast). Internal to the library.
#pragma once

#include "WinDef.h"

#include <cstdint>

namespace sharetimer {

using Callback = void (*)(UINT timerId, DWORD_PTR user);

struct Caps {
  UINT periodMin;
  UINT periodMax;
};
Caps GetCaps();

// A timer firing after delayMs and then, when periodic, every delayMs. Returns
// its id (never 0), or 0 for a delay outside the capabilities.
UINT SetEvent(UINT delayMs, UINT resolutionMs, Callback callback, DWORD_PTR user, bool periodic);
// Stops a timer. When it returns, the callback of that timer is not running
// (unless it is called from that callback) and will not run again. false for
// an unknown id.
bool KillEvent(UINT timerId);

}  // namespace sharetimer
