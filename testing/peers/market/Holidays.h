// The markets' holidays: one table of the days each region's exchanges stand closed, which the
// market's calendar and the holidays page both read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace peers {

struct SimHoliday {
  int month, day, days;  // its first day (every year's), and the calendar days it lasts
  const char* region;    // a market closes on the holidays of its region (SimMarket::region)
  const char* market;  // its exchange, as the holidays page names it
  const char* name;
};

// every region's holidays, in the order of the year
const std::vector<SimHoliday>& HolidayTable();

// whether a day (its midnight) falls in one of a region's holidays
bool IsHoliday(const std::string& region, uint32_t day);

}  // namespace peers
