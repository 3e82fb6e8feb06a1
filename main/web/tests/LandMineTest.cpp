// The note pad's landmine list: the day filter, which takes the market's day
// of the shown time (a chart time: the exchange's clock read as GMT) and
// compares the titles' update times (the news server's keys, on the same
// clock) with its bounds, and the text of a line in both modes, whatever the
// machine's zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Language.h"
#include "NotePadLandMine.h"

namespace {

class LandMineZone : public ::testing::Test {
 protected:
  void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) m_saved = tz, m_had = true;
  }
  void TearDown() override {
    if (m_had)
      setenv("TZ", m_saved.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void Add(T_LandMineTitleMap& map, const char16_t* when, const char16_t* text) {
    CLandMineTitle t;
    t.m_StrUpdateTime = when;
    t.m_StrContent = text;
    t.m_iConLen = 120;
    map.emplace(CString(when), t);
  }
  static CString Texts(const CArray<CLandMineTitle, const CLandMineTitle&>& a) {
    CString s;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) s += a[i].m_StrContent;
    return s;
  }
  std::string m_saved;
  bool m_had = false;
};

TEST_F(LandMineZone, TheDayFilterTakesTheMarketsDayWhateverTheMachinesZone) {
  T_LandMineTitleMap map;
  Add(map, u"2026-03-09 23:59:59", u"a");
  Add(map, u"2026-03-10 00:00:00", u"b");
  Add(map, u"2026-03-10 13:05:00", u"c");
  Add(map, u"2026-03-10 23:59:59", u"d");
  Add(map, u"2026-03-11 00:00:00", u"e");
  Add(map, u"", u"f");
  CArray<CLandMineTitle, const CLandMineTitle&> titles;
  const CGmtTime marker(2026, 3, 10, 10, 31, 0);  // a trend's minute: 10:31 on the exchange's clock
  for (const char* zone : {"UTC0", "CST-8", "EST5", "NZST-12"}) {
    SCOPED_TRACE(zone);
    UseZone(zone);
    BuildLandMineArray(map, 0, marker, titles);
    EXPECT_EQ(Texts(titles), CString(u"dcb"));  // newest first
    BuildLandMineArray(map, 1, marker, titles);
    EXPECT_EQ(Texts(titles), CString(u"edcbaf"));
  }
}

TEST_F(LandMineZone, LinesShowTheExchangesDateOrTime) {
  struct Case {
    const char16_t* when;
    int32_t all;
    const char16_t* line;
  };
  // clang-format off
  const std::vector<Case> cases = {
    {u"2026-03-09 16:05:09", 1, u"2026-03-09  业绩预告 (120B)"},
    {u"2026-03-09 16:05:09", 0, u"16:05:09  业绩预告 (120B)"},
    {u"2026-03-09 23:30:00", 1, u"2026-03-09  业绩预告 (120B)"},
    {u"2026-03-09",          0, u"00:00:00  业绩预告 (120B)"},
    {u"昨日 收盘后",          1, u"昨日  业绩预告 (120B)"},
    {u"昨日 收盘后",          0, u"收盘后  业绩预告 (120B)"},
    {u"近期",                 0, u"近期  业绩预告 (120B)"},
  };
  // clang-format on
  for (const char* zone : {"CST-8", "EST5"}) {
    UseZone(zone);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zone) + " " + qtstr::ToUtf8(CString(c.when)));
      CLandMineTitle t;
      t.m_StrUpdateTime = c.when;
      t.m_StrContent = u"业绩预告";
      t.m_iConLen = 120;
      EXPECT_EQ(GetLandMineLineText(t, c.all), LgConvertTS(c.line));  // in the interface's script
    }
  }
}

}  // namespace
