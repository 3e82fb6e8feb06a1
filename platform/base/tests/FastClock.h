// The replaceable clock a thousand times faster for the life of the object,
// reset after.
#pragma once

#include "Clock.h"

struct FastClock {
  FastClock() { qtclock::SetSpeed(1000.0); }
  ~FastClock() { qtclock::Reset(); }
};
