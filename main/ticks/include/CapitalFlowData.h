// The figures of the capital-flow page: twenty values of a merch's big-order
// record, the day list of one- and five-day figures, and the JSON object the
// page function "getCapitalInflowData" takes. The JSON text is UTF-8 (a page
// reads nothing else).
//
// Threads: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "MmiRespPlugIn.h"

struct T_CapitalFlowStat {
  T_CapitalFlowStat() = default;
  explicit T_CapitalFlowStat(const T_TickEx& Record);
  // Equal when the by-size values 0-15 are.
  bool operator==(const T_CapitalFlowStat& o) const;
  bool operator!=(const T_CapitalFlowStat& o) const { return !(*this == o); }
  // Adds the by-size values 0-15.
  void Add(const T_CapitalFlowStat& o);

  // 0-3 buy volumes, 4-7 sell volumes, 8-11 buy amounts, 12-15 sell amounts
  // (extra-large, large, medium, small); 16 total buy amount, 17 total sell
  // amount, 18 amount per trade, 19 shares per trade.
  float m_afValues[20] = {};
};

class CCapitalFlowFigures {
 public:
  // Day 0 becomes the record (added to an empty list); true when the shown figures changed (the
  // first record taken always changes them).
  bool TakeDay(const T_TickEx& Record, int iPeriod);
  // The list of days replaces the held one; true when the shown figures changed.
  bool TakeDays(const std::vector<T_TickEx>& aRecords, int iPeriod);
  // Recomputes for a period (0 one day, 1 five days); true when the shown figures changed.
  bool Recompute(int iPeriod);
  // Back to nothing held (a change of merch).
  void Clear();
  const T_CapitalFlowStat& GetCurrent() const { return m_Current; }
  const std::vector<T_CapitalFlowStat>& GetDays() const { return m_aDays; }

 private:
  T_CapitalFlowStat m_Current;
  std::vector<T_CapitalFlowStat> m_aDays;
  bool m_bTaken = false;  // a record taken since the start or the last Clear
};

// The page data of the figures for a period (0 one day, else five days), in
// simplified (bChinese) or traditional names.
std::string BuildCapitalFlowJson(const T_CapitalFlowStat& Stat, int iPeriod, bool bChinese);
