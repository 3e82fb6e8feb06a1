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
  const char* name;
};

// The exchanges of each region (a market's is SimMarket::exchange): each closes on its region's
// holidays, and the holidays page names each.
struct SimExchange {
  const char* region;
  const char* name;
};
const std::vector<SimExchange>& ExchangeTable();

// every region's holidays, in the order of the year
const std::vector<SimHoliday>& HolidayTable();

// whether a day (its midnight) falls in one of a region's holidays
bool IsHoliday(const std::string& region, uint32_t day);

}  // namespace peers
