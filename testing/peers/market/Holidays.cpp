// The markets' holidays.
#include "market/Holidays.h"

#include "market/SimCommon.h"

namespace peers {
using namespace sim;

const std::vector<SimHoliday>& HolidayTable() {
  // clang-format off
  static const std::vector<SimHoliday> kHolidays = {
      {1, 1, 1, "东湾", "元旦"},         {1, 1, 1, "南港", "元旦"},
      {1, 1, 1, "西岭", "新年"},         {1, 20, 1, "西岭", "先贤纪念日"},
      {2, 10, 7, "东湾", "春节"},        {2, 10, 3, "南港", "农历新年"},
      {2, 17, 1, "西岭", "总统日"},      {3, 20, 1, "北辰", "春分日"},
      {4, 4, 3, "东湾", "清明节"},       {4, 18, 4, "南港", "复活节"},
      {4, 18, 1, "北海", "耶稣受难日"},      {5, 1, 5, "东湾", "劳动节"},
      {5, 5, 1, "北辰", "儿童节"},           {5, 26, 1, "西岭", "阵亡将士纪念日"},
      {6, 2, 3, "东湾", "端午节"},       {7, 1, 1, "南港", "回归纪念日"},
      {7, 4, 1, "西岭", "独立日"},       {8, 11, 1, "北辰", "山之日"},
      {9, 1, 1, "西岭", "劳动节"},       {10, 1, 7, "东湾", "国庆节"},
      {10, 1, 1, "南港", "国庆日"},          {10, 13, 1, "北辰", "体育日"},
      {11, 27, 1, "西岭", "感恩节"},     {12, 25, 1, "南港", "圣诞节"},
      {12, 25, 1, "西岭", "圣诞节"},     {12, 25, 2, "北海", "圣诞节"},
      {12, 31, 1, "北辰", "年末休市"},
  };
  // clang-format on
  return kHolidays;
}

const std::vector<SimExchange>& ExchangeTable() {
  static const std::vector<SimExchange> kExchanges = {
      {"东湾", "东湾证券交易所"}, {"东湾", "南岸证券交易所"}, {"东湾", "东湾期货交易所"}, {"南港", "南港交易所"},
      {"西岭", "西岭证券交易所"}, {"北辰", "北辰交易所"},       {"北海", "北海交易所"},
  };
  return kExchanges;
}

bool IsHoliday(const std::string& region, uint32_t day) {
  if (region.empty()) return false;
  const int year = static_cast<int>(DateOf(day) / 10000);
  for (const SimHoliday& h : HolidayTable()) {
    if (region != h.region) continue;
    // (a holiday late in a year may run into the next)
    for (int y : {year - 1, year}) {
      const uint32_t first = static_cast<uint32_t>(DaysOf(y, static_cast<unsigned>(h.month), static_cast<unsigned>(h.day)) * kDay);
      if (day >= first && day < first + static_cast<uint32_t>(h.days) * kDay) return true;
    }
  }
  return false;
}

}  // namespace peers
