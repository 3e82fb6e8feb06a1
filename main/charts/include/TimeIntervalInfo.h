// The mapping of a K-line period onto the stored base period it is merged
// from: the program's exported function "GetTimeIntervalInfo" (C linkage, so
// other modules find it by name), the first entry of its export table.
//
//   interval  base  type  multiple      interval  base  type  multiple
//   0 1 min   0     0     1             6 user m  5/2/0 3/2/0 m/60, m/5, m
//   1 day     1     1     1             7 user d  1     1     d
//   2 5 min   2     2     1             8 week    1     1     6
//   3 15 min  2     2     3             9 month   9     4     1
//   4 30 min  2     2     6             10 quarter 9    4     3
//   5 60 min  5     3     1             11 year   9     4     12
//
// Result 1 with the three outputs written; 0 for any other interval (12 and
// 13 included) and for user periods of 0 or less, with the base interval 1,
// the multiple 1 and the base type untouched.
#pragma once

extern "C" {
// (user minutes, user days, interval, out base interval, out base type, out multiple)
unsigned long GetTimeIntervalInfo(long lUserMinutes, long lUserDays, int eInterval, int* peBaseInterval,
                                  int* peKLineTypeBase, long* plMultiple);
}

// The exported function's type, for callers that look it up by name.
typedef unsigned long (*PFN_GetTimeIntervalInfo)(long, long, int, int*, int*, long*);
