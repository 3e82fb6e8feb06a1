// Date arithmetic the month calendar and the date-time picker share, on
// SYSTEMTIME values, and the calendar's private link to the picker that
// dropped it. Private to platform/ui.
#pragma once

#include "MonthCalCtrl.h"

#include <cstdint>
#include <string>

namespace qtui::cal {

// A date whose fields are all in range (1601-30827, real day of the month,
// time fields in range).
bool Valid(const SYSTEMTIME& st);
int DaysIn(int year, int month);
// Days since 1601-01-01 of the date part (Valid dates only).
int64_t DayNumber(const SYSTEMTIME& st);
// The date of a day number with the time fields of `time`, the weekday set.
SYSTEMTIME FromDayNumber(int64_t day, const SYSTEMTIME& time);
// Sets wDayOfWeek (0 Sunday) from the date.
void SetWeekday(SYSTEMTIME& st);
// Compares the dates (time fields ignored) or dates and times.
int CompareDate(const SYSTEMTIME& a, const SYSTEMTIME& b);
int CompareDateTime(const SYSTEMTIME& a, const SYSTEMTIME& b);
// The same day and time `months` months on, the day cut to the month's end.
SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months);
// Today in local time, at midnight.
SYSTEMTIME Today();

// A range with GDTR_MIN/GDTR_MAX flags; Clamp keeps a value inside it,
// comparing dates and times (`dateOnly` compares dates).
struct Range {
  DWORD flags = 0;
  SYSTEMTIME lo{}, hi{};
  bool Contains(const SYSTEMTIME& st, bool dateOnly) const;
  SYSTEMTIME Clamp(const SYSTEMTIME& st, bool dateOnly) const;
};

// Reads the GDTR_ flags and two-date array of a range message; false for a
// date that is not valid or a minimum after the maximum.
bool ReadRange(DWORD flags, const SYSTEMTIME* st, Range* out);
// The calendar's colour by MCSC_ index before one is set.
COLORREF DefaultColour(int index);

// A number in decimal, with a leading zero below 10 when width is 2.
std::u16string Number(int v, int width);
// Chinese month and weekday (0 Sunday) names: "三月"; form 0 "三", 1 "周三",
// 2 "星期三".
std::u16string MonthName(int month);
std::u16string WeekdayName(int weekday, int form);

}  // namespace qtui::cal
