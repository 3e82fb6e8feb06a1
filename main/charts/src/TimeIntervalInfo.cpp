/*
 * Translates an interval code into a base interval, a K-line type and a multiple of that base. The
 * user's minutes count only for code 6 and the days only for code 7.
 */
#include "TimeIntervalInfo.h"

extern "C" unsigned long GetTimeIntervalInfo(long lUserMinutes, long lUserDays, int eInterval, int* peBaseInterval,
                                             int* peKLineTypeBase, long* plMultiple) {
  int base = 1, type = 0;
  long multiple = 1;
  bool ok = true;
  switch (eInterval) {
    case 0: base = 0, type = 0, multiple = 1; break;
    case 1: base = 1, type = 1, multiple = 1; break;
    case 2: base = 2, type = 2, multiple = 1; break;
    case 3: base = 2, type = 2, multiple = 3; break;
    case 4: base = 2, type = 2, multiple = 6; break;
    case 5: base = 5, type = 3, multiple = 1; break;
    // The coarsest base that divides evenly wins, so 60 is tested before 5: 120 gives base 5 times
    // 2, 45 gives base 2 times 9, and 7 gives base 0 times 7.
    case 6:
      if (lUserMinutes <= 0)
        ok = false;
      else if (lUserMinutes % 60 == 0)
        base = 5, type = 3, multiple = lUserMinutes / 60;
      else if (lUserMinutes % 5 == 0)
        base = 2, type = 2, multiple = lUserMinutes / 5;
      else
        base = 0, type = 0, multiple = lUserMinutes;
      break;
    case 7:
      if (lUserDays <= 0)
        ok = false;
      else
        base = 1, type = 1, multiple = lUserDays;
      break;
    case 8: base = 1, type = 1, multiple = 6; break;
    case 9: base = 9, type = 4, multiple = 1; break;
    case 10: base = 9, type = 4, multiple = 3; break;
    case 11: base = 9, type = 4, multiple = 12; break;
    default: ok = false; break;
  }
  if (!ok) base = 1, multiple = 1;
  if (peBaseInterval) *peBaseInterval = base;
  if (plMultiple) *plMultiple = multiple;
  // On failure the type is left unwritten, while base and multiple both become 1.
  if (ok && peKLineTypeBase) *peKLineTypeBase = type;
  return ok ? 1 : 0;
}
