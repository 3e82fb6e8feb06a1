/*
 * Reorders the figures of big-order records into buy and sell groups, keeps them per day, and
 * turns the result for the chosen period into JSON text. A record goes through TakeDay or TakeDays
 * into the day list, and Recompute then derives the current figures and tells the caller whether
 * they changed. BuildCapitalFlowJson keeps no state: it reads share counts at 0-3 (buy) and 4-7
 * (sell), and money at 8-11 (buy) and 12-15 (sell).
 */
#include "CapitalFlowData.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Language.h"
#include "TextCoding.h"

namespace {

// Where each value comes from in the big-order record's figures.
constexpr int kFromRecord[20] = {0, 2, 4, 6, 1, 3, 5, 7, 10, 12, 14, 16, 11, 13, 15, 17, 18, 19, 20, 21};

std::string ZeroDecimals(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
  return text;
}

std::string Unit(const char16_t* pszUnit, float fDivisor) {
  CString text;
  text.Format(u"%s%s", fDivisor == 10000.f ? u"万" : u"", pszUnit);
  return qtstr::ToUtf8(LgConvertTS(text));
}

}  // namespace

T_CapitalFlowStat::T_CapitalFlowStat(const T_TickEx& Record) {
  // The table is indexed by target: value 4 here is the record's value 1. The record's values 8
  // and 9 are not taken.
  for (int i = 0; i < 20; ++i) m_afValues[i] = Record.m_afValues[kFromRecord[i]];
}

bool T_CapitalFlowStat::operator==(const T_CapitalFlowStat& o) const {
  // The last four values are left out, so a change in them alone does not count as news.
  return std::equal(m_afValues, m_afValues + 16, o.m_afValues);
}

void T_CapitalFlowStat::Add(const T_CapitalFlowStat& o) {
  for (int i = 0; i < 16; ++i) m_afValues[i] += o.m_afValues[i];
}

bool CCapitalFlowFigures::TakeDay(const T_TickEx& Record, int iPeriod) {
  // Replaces only the first day; further days from an earlier TakeDays stay and still count in the
  // five-day sum.
  if (m_aDays.empty())
    m_aDays.emplace_back(Record);
  else
    m_aDays[0] = T_CapitalFlowStat(Record);
  return Recompute(iPeriod);
}

bool CCapitalFlowFigures::TakeDays(const std::vector<T_TickEx>& aRecords, int iPeriod) {
  m_aDays.clear();
  for (const T_TickEx& r : aRecords) m_aDays.emplace_back(r);
  return Recompute(iPeriod);
}

bool CCapitalFlowFigures::Recompute(int iPeriod) {
  T_CapitalFlowStat result;
  if (!m_aDays.empty()) {
    if (iPeriod == 1)
      for (const T_CapitalFlowStat& d : m_aDays) result.Add(d);
    else
      result = m_aDays[0];
  }
  // the first answer is news even when nothing has traded: the page learns it is none
  if (m_bTaken && result == m_Current) return false;
  m_bTaken = true;
  m_Current = result;
  return true;
}

void CCapitalFlowFigures::Clear() {
  m_Current = T_CapitalFlowStat();
  m_aDays.clear();
  // With the flag down, the next answer is reported even if it equals the figures just cleared.
  m_bTaken = false;
}

std::string BuildCapitalFlowJson(const T_CapitalFlowStat& Stat, int iPeriod, bool bChinese) {
  const float* v = Stat.m_afValues;
  Json::Value root(Json::objectValue);
  root["Period"] = iPeriod == 0 ? "一日" : "五日";

  // nothing traded yet is 0 and 0: the page draws no share of an empty whole
  const float B = v[0] + v[1] + v[2] + v[3], S = v[4] + v[5] + v[6] + v[7];
  const float uc = S >= 10000.f ? 10000.f : 1.f;
  Json::Value comparison(Json::objectValue);
  comparison["BuyAmount"] = ZeroDecimals(B / uc);
  comparison["SellAmount"] = ZeroDecimals(S / uc);
  comparison["type"] = Unit(u"股", uc);
  root["TradeComparison"].append(comparison);

  static const char* const kDetails[2][4] = {{"超大单（机构）", "大单（大户）", "中单（中户）", "小单（小户）"},
                                             {"超大單（機構）", "大單(大戶）", "中單（中戶）", "小單(小戶）"}};
  static const char* const kNet[2][4] = {{"超大单", "大单", "中单", "小单"}, {"超大單", "大單", "中單", "小單"}};
  const int lang = bChinese ? 0 : 1;
  float M = 1.f;
  // One divisor serves all four rows and both sides, so they stay comparable. Starting at 1 keeps
  // it 1 when all is zero; with a largest value of 25000 it is 10000, and 4000 then shows as "0".
  for (int i = 0; i < 8; ++i) M = std::max(M, v[i]);
  const float ud = M >= 10000.f ? 10000.f : 1.f;
  for (int k = 0; k < 4; ++k) {
    Json::Value d(Json::objectValue);
    d["name"] = kDetails[lang][k];
    d["buy"] = ZeroDecimals(v[k] / ud);
    d["sell"] = ZeroDecimals(v[4 + k] / ud);
    d["type"] = Unit(u"股", ud);
    root["TransactionDetails"].append(d);
  }
  float P = 0.f, N = 0.f;
  for (int k = 0; k < 4; ++k) {
    const float net = v[8 + k] - v[12 + k];
    P = std::max(P, net);
    N = std::min(N, net);
  }
  // The largest net by size, whatever its sign. Nets of 30000 and -50000 with two zeros give 50000
  // and a divisor of 10000: the values become 3 and 5, both with max 105, and only the first has
  // PositiveNumber 1.
  const float A = std::max(P, -N);
  const float un = A >= 10000.f ? 10000.f : 1.f;
  for (int k = 0; k < 4; ++k) {
    const float net = v[8 + k] - v[12 + k];
    Json::Value d(Json::objectValue);
    d["name"] = kNet[lang][k];
    d["value"] = static_cast<Json::Int64>(std::fabs(net / un));
    d["max"] = static_cast<Json::Int64>(A / un + 100.f);
    d["PositiveNumber"] = static_cast<Json::Int64>(net / un) > 0 ? 1 : 0;
    d["type"] = Unit(u"元", un);
    root["TradePureValue"].append(d);
  }
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["emitUTF8"] = true;
  return Json::writeString(w, root);
}
