// How long a test waits for what a loaded machine may be slow to bring about
// (milliseconds); a passing test never waits it out.
#pragma once

#include <cstdint>

inline constexpr uint32_t kWait = 30000;
