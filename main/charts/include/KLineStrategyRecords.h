// The strategy trades a K-line chart marks: the answer text (JSON) read into
// records by trade time, keeping only trades more than five of the market's
// days old. The times are the market's (the exchange's clock read as GMT, as
// every market time), whatever the machine's zone.
// Any thread; no state.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "AfxString.h"

struct T_StrategyTradeRecord {
  CString StrStrategyName;
  int64_t iTime = 0;    // seconds: the exchange's clock read as GMT
  int iDirection = 1;   // 0 sell ("S"), 1 buy
  float fPrice = 0.f;
  int iMarketId = 0;
  CString StrMerchCode;
};

using CStrategyRecordMap = std::multimap<int64_t, T_StrategyTradeRecord>;

class CKLineStrategyRecords {
 public:
  // At most this much text and this many records are read.
  static constexpr size_t kMaxTextBytes = size_t(4) << 20;
  static constexpr size_t kMaxRecords = 20000;

  // Reads the answer against the server time `iNow` (seconds). A text that is
  // no JSON gives an empty map and true; a malformed answer or a bad time
  // gives false with the reason, and the map empty.
  static bool Parse(const std::string& StrJson, int64_t iNow, CStrategyRecordMap& Out, std::string* pError);
  // The market time of "y-m-d h:m:s" (blanks: any run; numbers missing
  // count as 0); false when a field is out of range.
  static bool ReadTimeText(const std::string& StrText, int64_t& iTime);
  // The start of the market's day that holds the time.
  static int64_t DayStart(int64_t iTime);
};
