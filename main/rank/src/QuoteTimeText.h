// The time of a quote as the rank views' cells show it.
#pragma once

#include <cstdint>
#include <ctime>

#include "AfxString.h"

namespace rank {

// Month/day hour:minute in local time; "-" without a time.
inline CString QuoteTimeText(int64_t iSeconds) {
  CString t = u"-";
  if (iSeconds == 0) return t;
  const time_t tt = static_cast<time_t>(iSeconds);
  tm local{};
  localtime_r(&tt, &local);
  t.Format(u"%02d/%02d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  return t;
}

}  // namespace rank
