// The strategy-trade answer of a K-line chart: JsonCpp reads the text, a
// record needs all six members, its time is the market's clock, and only
// trades more than five days before the server's day are kept.
#include "KLineStrategyRecords.h"

#include <json/json.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "TextCoding.h"

namespace {

CString Utf16Of(const Json::Value& v) {
  CString s;
  if (v.isString()) Utf8ToUnicode(v.asString().c_str(), s);
  return s;
}

void Throw(const char* what) { throw std::runtime_error(std::string("GetFiveAgoStrategyRecords:: ") + what); }

}  // namespace

bool CKLineStrategyRecords::ReadTimeText(const std::string& StrText, int64_t& iTime) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // the blanks of the pattern match any run of blanks; what is missing stays 0
  std::sscanf(StrText.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // the fields are the exchange's clock, kept as GMT (never the machine's zone)
  iTime = static_cast<int64_t>(timegm(&t));
  return true;
}

int64_t CKLineStrategyRecords::DayStart(int64_t iTime) {
  const int64_t r = iTime % 86400;
  return iTime - (r < 0 ? r + 86400 : r);
}

bool CKLineStrategyRecords::Parse(const std::string& StrJson, int64_t iNow, CStrategyRecordMap& Out,
                                  std::string* pError) {
  Out.clear();
  try {
    if (StrJson.size() > kMaxTextBytes) Throw("json too long");
    Json::CharReaderBuilder b;
    b["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    Json::Value root;
    std::string errs;
    if (!reader->parse(StrJson.data(), StrJson.data() + StrJson.size(), &root, &errs)) return true;
    if (!root.isObject() || !root.isMember("code") || !root.isMember("message") || !root.isMember("result"))
      Throw("json no have standard key");
    if (!root["code"].isIntegral() || root["code"].asLargestInt() != 0) Throw("json code is no equal 0");
    const Json::Value& result = root["result"];
    if (!result.isObject() || !result.isMember("trade_record")) Throw("json no have trade_record key");
    const Json::Value& list = result["trade_record"];
    if (!list.isNull() && !list.isArray()) Throw("json trade_record key is not array");
    if (list.size() > kMaxRecords) Throw("json too many records");
    // the server's day
    const int64_t today = DayStart(iNow);
    for (const Json::Value& e : list) {
      if (!e.isObject()) continue;
      bool all = true;
      for (const char* k : {"market_id", "code", "strategy_name", "price", "director", "time"}) all = all && e.isMember(k);
      if (!all) continue;
      T_StrategyTradeRecord r;
      r.iMarketId = e["market_id"].isInt() ? e["market_id"].asInt() : 0;
      r.StrMerchCode = Utf16Of(e["code"]);
      r.StrStrategyName = Utf16Of(e["strategy_name"]);
      // any number is a price (an integer one as well)
      r.fPrice = e["price"].isNumeric() ? static_cast<float>(e["price"].asDouble()) : 0.f;
      const CString dir = Utf16Of(e["director"]);
      r.iDirection = (dir == u"S" || dir == u"s") ? 0 : 1;
      const std::string time = e["time"].isString() ? e["time"].asString() : std::string();
      if (!ReadTimeText(time, r.iTime)) Throw("json time is out of range");
      const int64_t days = (today - DayStart(r.iTime)) / 86400;
      if (days > 5) Out.emplace(r.iTime, r);
    }
    return true;
  } catch (const std::exception& e) {
    Out.clear();
    if (pError) *pError = e.what();
    return false;
  }
}
