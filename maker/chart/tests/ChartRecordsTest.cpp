// Merch nodes, trading-day information, period texts, user-drawing records,
// the memory DC and the view interface's fonts.
#include "AxisNode.h"
#include "Breed.h"
#include "IIoViewBase.h"
#include "LocalDateCursor.h"
#include "Market.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "RealtimePrice.h"
#include "SelfDrawCurve.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace {

// High and low lie one unit beyond the body, so Bar(1000, 10, 10.5) has a high of 11.5 and a low
// of 9.
CKLine Bar(int64_t t, float open, float close) {
  CKLine k;
  k.m_TimeCurrent = CGmtTime(t);
  k.m_fPriceOpen = open;
  k.m_fPriceClose = close;
  k.m_fPriceHigh = std::max(open, close) + 1.f;
  k.m_fPriceLow = std::min(open, close) - 1.f;
  k.m_fVolume = 100.f;
  return k;
}

// Counts the notifications and ignores the node passed in, so a test can tell a repeated notice
// from a single one.
struct Listener : CUpdateShowDataChangeListener {
  int calls = 0;
  void OnShowDataChanged(T_MerchNodeUserData*) override { ++calls; }
};

}  // namespace

TEST(MerchNode, UpdateShowDataShowsAWindowOfTheCombinedBarsAndRefusesOneOutsideThem) {
  T_MerchNodeUserData node;
  CNodeSequence seq;
  node.m_pKLinesShow = &seq;
  for (int i = 0; i < 10; ++i) node.m_aKLinesCompare.Add(Bar(1000 + i * 60, 10.f + i, 10.5f + i));
  Listener l;
  node.m_pUpdateShowDataListener = &l;

  // Bars 2 to 6 of the ten are shown. The first has time 1000 + 2 * 60 = 1120, which the node
  // carries as its id, and the last closes at 10.5 + 6 = 16.5.
  ASSERT_TRUE(node.UpdateShowData(2, 5));
  EXPECT_EQ(node.m_iShowPosInFullList, 2);
  EXPECT_EQ(node.m_iShowCountInFullList, 5);
  ASSERT_EQ(node.m_aKLinesShow.GetSize(), 5);
  ASSERT_EQ(seq.GetSize(), 5);
  EXPECT_EQ(seq.GetNodes()[0].m_iID, 1120u);
  EXPECT_FLOAT_EQ(seq.GetNodes()[4].m_fClose, 16.5f);
  EXPECT_EQ(seq.GetNodes()[0].m_clrNode, CHART_CLR_RISE);
  EXPECT_EQ(l.calls, 1);  // the listener's other spelling is reached
  ASSERT_TRUE(node.UpdateShowData(2, 5));
  EXPECT_EQ(l.calls, 1);  // same times: not told again

  // With ten bars, a window needs first >= 0, count >= 0 and first + count <= 10. {8, 3} would
  // need a bar 10, and {11, 0} starts past the end although it asks for no bars.
  struct Case {
    int first, count;
  } bad[] = {{-1, 3}, {8, 3}, {11, 0}, {0, 11}, {3, -1}};
  for (const Case& c : bad) {
    EXPECT_FALSE(node.UpdateShowData(c.first, c.count)) << c.first << "," << c.count;
    // A refused request leaves the window of the last accepted one standing, both the recorded
    // position and the nodes.
    EXPECT_EQ(node.m_iShowPosInFullList, 2);
    EXPECT_EQ(seq.GetSize(), 5);
  }
  EXPECT_TRUE(node.UpdateShowData(10, 0));  // an empty window at the end
  EXPECT_EQ(seq.GetSize(), 0);
}

// The same window shown again writes the shown bars and nodes from the first
// compared bar told changed since; whatever else changed them is written whole.
// Each step: the nodes tell which may differ, and are the shown bars' nodes.
TEST(MerchNode, UpdateShowDataWritesTheSameWindowFromTheFirstBarToldChanged) {
  T_MerchNodeUserData node;
  CNodeSequence seq;
  node.m_pKLinesShow = &seq;
  for (int i = 0; i < 10; ++i) node.m_aKLinesCompare.Add(Bar(1000 + i * 60, 10.f + i, 10.5f + i));
  // The bars above were added straight to the array, so they are reported as changed from index 0
  // before the first window is built.
  node.m_CompareChanges.Changed(0);
  ASSERT_TRUE(node.UpdateShowData(5, 5));
  // The steps share one node and one sequence and each builds on the state left by the one before,
  // so their order matters: the added bar 10 is what makes the later windows 5+6 and 6+5 possible.
  const struct {
    const char* what;
    void (*change)(T_MerchNodeUserData&, CNodeSequence&);
    int first, count;  // the window shown after it
    // Counted within the window, not in the compared bars: compared bar 9 in a window starting at
    // 5 is node 4. A value equal to count means that no node was written.
    int written;       // the first node told written
  } steps[] = {
      {"nothing", [](T_MerchNodeUserData&, CNodeSequence&) {}, 5, 5, 5},
      {"the newest bar moved",
       [](T_MerchNodeUserData& n, CNodeSequence&) {
         n.m_aKLinesCompare[9].m_fPriceClose = 30.f;
         n.m_CompareChanges.Changed(9);
       },
       5, 5, 4},
      {"a bar added",
       [](T_MerchNodeUserData& n, CNodeSequence&) {
         // Time 1600 continues the 60-second spacing as bar 10. The window grows by one, and only
         // its new node, 10 - 5 = 5, has to be written.
         n.m_aKLinesCompare.Add(Bar(1600, 20.f, 19.f));
         n.m_CompareChanges.Changed(10);
       },
       5, 6, 5},
      {"an older bar moved",
       [](T_MerchNodeUserData& n, CNodeSequence&) {
         // Bar 6 is node 1 of the window, so node 0 is left alone and writing may start at node 1.
         n.m_aKLinesCompare[6].m_fPriceOpen = 2.f;
         n.m_CompareChanges.Changed(6);
       },
       5, 6, 1},
      {"the window moved on", [](T_MerchNodeUserData&, CNodeSequence&) {}, 6, 5, 0},
      {"the nodes written by another", [](T_MerchNodeUserData&, CNodeSequence& s) { s.GetNodes()[0].m_fClose = 99.f; },
       6, 5, 0},
      {"the compared bars replaced",
       [](T_MerchNodeUserData& n, CNodeSequence&) {
         // The new bars have the same count and the same times as the old ones, and the window
         // stays the same too. Only the prices differ, so the full rewrite has to come from
         // SetCompare itself.
         CArray<CKLine> bars;
         for (int i = 0; i < 11; ++i) bars.Add(Bar(1000 + i * 60, 40.f - i, 40.5f - i));
         n.SetCompare(bars);
       },
       6, 5, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const uint64_t before = seq.GetChanges();
    step.change(node, seq);
    // Taken after the change, because a step may touch the sequence itself. What FirstChangedSince
    // reports from here on is the work of UpdateShowData alone.
    const uint64_t seen = seq.GetChanges();
    ASSERT_TRUE(node.UpdateShowData(step.first, step.count));
    EXPECT_EQ(seq.FirstChangedSince(seen), step.written);
    if (step.written == step.count) {
      // Reached by the first step only, where 5 nodes are shown and 5 is expected. The counter
      // must not move at all there.
      EXPECT_EQ(seq.GetChanges(), before);
    }  // nothing written, nothing told
    ASSERT_EQ(node.m_aKLinesShow.GetSize(), step.count);
    // Converts all the shown bars afresh as the reference. A node that the partial write wrongly
    // skipped then differs from its counterpart.
    CArray<CNodeData> made;
    KLine2NodeData(node.m_aKLinesShow, made);
    ASSERT_EQ(seq.GetSize(), step.count);
    for (int i = 0; i < step.count; ++i) {
      EXPECT_EQ(std::memcmp(&node.m_aKLinesShow[i], &node.m_aKLinesCompare[step.first + i], sizeof(CKLine)), 0) << i;
      // Reads through the const overload, since a step above writes through the non-const one and
      // expects a full rewrite after it.
      EXPECT_EQ(std::memcmp(&made[i], &std::as_const(seq).GetNodes()[i], sizeof(CNodeData)), 0) << i;
    }
  }
}

TEST(TrendTradingDay, TheReferencePriceIsZeroUntilTheMerchHasOne) {
  CBreed breed;
  CMarket market(breed);
  CMerch merch(market);
  CTrendTradingDayInfo info;
  EXPECT_FALSE(info.RecalcPrice(&merch));  // not set
  CMarketIOCTimeInfo day;
  day.m_TimeInit = CMsTime(CGmtTime(1700000000));
  // Setting the day makes the info initialised but supplies no prices. Both recalculations go on
  // returning false, with values of zero, until the merch is given a realtime price below.
  info.Set(&merch, day);
  EXPECT_TRUE(info.IsInit());
  EXPECT_FLOAT_EQ(info.GetPrevReferPrice(), 0.f);
  EXPECT_FALSE(info.RecalcPrice(&merch));
  EXPECT_FALSE(info.RecalcHold(&merch));
  EXPECT_FLOAT_EQ(info.GetPrevReferPrice(), 0.f);
  EXPECT_FLOAT_EQ(info.GetPrevHold(), 0.f);

  merch.m_pRealtimePrice = new CRealtimePrice();
  merch.m_pRealtimePrice->m_fPricePrevClose = 12.34f;
  merch.m_pRealtimePrice->m_fHoldPrev = 5600.f;
  ASSERT_TRUE(info.RecalcPrice(&merch));
  EXPECT_FLOAT_EQ(info.GetPrevReferPrice(), 12.34f);
  ASSERT_TRUE(info.RecalcHold(&merch));
  EXPECT_FLOAT_EQ(info.GetPrevHold(), 5600.f);

  // The merch still has its realtime price here, yet the value returns to zero, so RecalcPrice has
  // to be called again after every Set.
  info.Set(&merch, day);  // a new day forgets them
  EXPECT_FLOAT_EQ(info.GetPrevReferPrice(), 0.f);
}

TEST(ChartTexts, EveryPeriodHasItsText) {
  struct Case {
    E_NodeTimeInterval period;
    // The minutes count only for ENTIMinuteUser and the days only for ENTIDayUser. A user period
    // of 0 minutes reads as one minute.
    long minutes, days;
    const char16_t* text;
  } cases[] = {
      {ENTIMinute, 0, 0, u"1分钟"},     {ENTIDay, 0, 0, u"日线"},        {ENTI5Min, 0, 0, u"5分钟"},
      {ENTI15Min, 0, 0, u"15分钟"},     {ENTI30Min, 0, 0, u"30分钟"},    {ENTI60Min, 0, 0, u"60分钟"},
      {ENTIMinuteUser, 7, 0, u"7分钟"}, {ENTIMinuteUser, 0, 0, u"1分钟"}, {ENTIDayUser, 0, 15, u"15日"},
      {ENTIWeek, 0, 0, u"周线"},        {ENTIMonth, 0, 0, u"月线"},      {ENTIQuarter, 0, 0, u"季线"},
      {ENTIYear, 0, 0, u"年线"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeInterval2String(c.period, c.minutes, c.days), CString(c.text)) << c.period;
  EXPECT_EQ(TimeInterval2String(static_cast<E_NodeTimeInterval>(40)), CString(u"分时"));
}

TEST(SelfDraw, NodesRoundTripThroughXmlAndBadElementsAreRefused) {
  CSelfDrawNode node;
  node.m_eType = ESDTGoldSection;
  node.m_iTime1 = 1700000000;
  node.m_fPrice1 = 12.345f;
  node.m_iTime2 = 1700003600;
  node.m_fPrice2 = 13.5f;
  node.m_iTime3 = 1700007200;
  node.m_fPrice3 = 12.75f;
  node.m_bChanged = 1;
  node.m_siLineStyle = 1;
  node.m_siLineThick = 3;
  node.m_sClrDefault = RGB(10, 20, 30);
  // Holds markup characters and non-ASCII text, so the round trip also covers escaping and
  // encoding.
  node.m_StrText = u"支撑 <a&b>";
  TiXmlElement e("SelfDraw");
  node._ToXml(&e);
  // The element is printed and parsed again instead of being read back directly, so the values
  // pass through real XML text.
  TiXmlPrinter printer;
  e.Accept(&printer);
  TiXmlDocument doc;
  doc.Parse(printer.CStr());
  CSelfDrawNode back;
  ASSERT_TRUE(back._FromXml(doc.RootElement()));
  EXPECT_EQ(back.m_eType, ESDTGoldSection);
  EXPECT_EQ(back.m_iTime2, 1700003600u);
  EXPECT_EQ(back.m_iTime3, 1700007200u);  // the extra anchor is stored; the edit mark is not
  EXPECT_FLOAT_EQ(back.m_fPrice3, 12.75f);
  EXPECT_EQ(back.m_bChanged, 0);
  EXPECT_FLOAT_EQ(back.m_fPrice1, 12.345f);
  EXPECT_EQ(back.m_siLineThick, 3);
  EXPECT_EQ(back.m_sClrDefault, RGB(10, 20, 30));
  EXPECT_EQ(back.m_StrText, node.m_StrText);

  const char* bad[] = {
      "<S time1='1' price1='2'/>",                     // no type
      "<S type='27' time1='1' price1='2'/>",           // no such tool
      "<S type='0' time1='-1' price1='2'/>",           // negative time
      "<S type='0' time1='1' price1='x'/>",            // not a number
      "<S type='0' time1='1' price1='2' thick='4'/>",  // too thick
      "<S type='0' time1='1' price1='inf'/>",
      "<S type='2' time1='1' price1='2' time3='-5' price3='1'/>",  // negative extra time
      "<S type='2' time1='1' price1='2' time3='5' price3='nan'/>",
  };
  for (const char* xml : bad) {
    TiXmlDocument d;
    d.Parse(xml);
    // Starts as a filled node, so the type check below can show whether a refused element
    // overwrote it.
    CSelfDrawNode n = back;
    EXPECT_FALSE(n._FromXml(d.RootElement())) << xml;
    EXPECT_EQ(n.m_eType, ESDTGoldSection) << xml;
  }
  // a drawing stored without an extra anchor reads with none; writing one without it adds none
  TiXmlDocument two;
  two.Parse("<S type='0' time1='10' price1='2' time2='20' price2='3'/>");
  // Starts with the extra anchor of the round trip, 1700007200 at 12.75. The zeros below therefore
  // show that reading clears an anchor the element lacks.
  CSelfDrawNode plain = back;
  ASSERT_TRUE(plain._FromXml(two.RootElement()));
  EXPECT_EQ(plain.m_iTime3, 0u);
  EXPECT_EQ(plain.m_fPrice3, 0.f);
  TiXmlElement out("SelfDraw");
  plain._ToXml(&out);
  EXPECT_EQ(out.Attribute("time3"), nullptr);
}

namespace {

// Drops the top byte so that the result compares with RGB(), which leaves it zero. A failed read,
// CLR_INVALID, turns into white, a colour that no check here expects.
COLORREF PixelOf(CDC& dc, int x, int y) { return dc.GetPixel(x, y) & 0xFFFFFF; }

}  // namespace

TEST(MemDCEx, DrawsIntoMemoryAndSwapsOntoTheTargetOnlyThen) {
  CDC target;
  ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
  CBitmap bm;
  ASSERT_TRUE(bm.CreateBitmap(60, 40, 1, 32, nullptr));
  CBitmap* old = target.SelectObject(&bm);
  target.FillSolidRect(0, 0, 60, 40, RGB(0, 0, 0));
  target.SetPixel(30, 30, RGB(0, 0, 255));
  {
    // Drawing uses the target's coordinates, not ones relative to the rectangle. Right and bottom
    // are exclusive, so column 49 is the last one inside.
    CMemDCEx mem(&target, CRect(10, 5, 50, 35));
    ASSERT_TRUE(mem.IsValid());
    EXPECT_EQ(PixelOf(mem, 30, 30), RGB(0, 0, 255));  // starts from the target
    mem._DrawLine(CPoint(10, 10), CPoint(49, 10), RGB(255, 0, 0));
    // Sets every second pixel beginning with the first: 10 is green, 11 stays black, 12 is green.
    mem._DrawDotLine(CPoint(10, 20), CPoint(19, 20), RGB(0, 255, 0));
    // Draws an outline only. With exclusive edges at 30 its far corner is pixel (29, 29), and (25,
    // 27) inside keeps its colour.
    mem._DrawRect(CRect(20, 25, 30, 30), RGB(255, 255, 0));
    EXPECT_EQ(PixelOf(target, 20, 10), RGB(0, 0, 0));  // nothing on the target yet
    mem.Swap();
  }
  EXPECT_EQ(PixelOf(target, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(target, 49, 10), RGB(255, 0, 0));  // the last pixel too
  EXPECT_EQ(PixelOf(target, 50, 10), RGB(0, 0, 0));    // outside the rectangle
  EXPECT_EQ(PixelOf(target, 10, 20), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(target, 11, 20), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(target, 12, 20), RGB(0, 255, 0));
  EXPECT_EQ(PixelOf(target, 20, 25), RGB(255, 255, 0));
  EXPECT_EQ(PixelOf(target, 29, 29), RGB(255, 255, 0));
  EXPECT_EQ(PixelOf(target, 25, 27), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(target, 30, 30), RGB(0, 0, 255));
  // The bitmap is destroyed before the DC, being declared after it, and GDI does not delete a
  // bitmap that is still selected.
  target.SelectObject(old);

  // Without a target the object is invalid, and drawing and swapping must still return without
  // harm.
  CMemDCEx none(nullptr, CRect(0, 0, 10, 10));
  EXPECT_FALSE(none.IsValid());
  none._DrawLine(CPoint(0, 0), CPoint(5, 5), 0);
  none.Swap();
}

TEST(IoViewBase, FontIndexesOutsideTheFourGiveFontZeroAndObjectsFollowTheFont) {
  IIoViewBase view;
  view.m_aIoViewFont[0].lfHeight = -12;
  view.m_aIoViewFont[2].lfHeight = -16;
  EXPECT_EQ(view.GetIoViewFont(7), &view.m_aIoViewFont[0]);
  EXPECT_EQ(view.GetIoViewFont(-1), &view.m_aIoViewFont[0]);
  EXPECT_EQ(view.GetIoViewFont(2)->lfHeight, -16);
  view.m_aIoViewColor[3] = RGB(1, 2, 3);
  EXPECT_EQ(view.GetIoViewColor(3), RGB(1, 2, 3));
  EXPECT_EQ(view.GetIoViewColor(66), view.m_aIoViewColor[0]);
  CFont* f = view.GetIoViewFontObject(2);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(view.GetIoViewFontObject(2), f);
  // The height is edited in place and nothing tells the view. The next request has to notice the
  // difference itself instead of handing out the font made for -16.
  view.m_aIoViewFont[2].lfHeight = -20;
  CFont* g = view.GetIoViewFontObject(2);
  ASSERT_NE(g, nullptr);
  LOGFONT lf{};
  g->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -20);
}

// The axis's dates, converted once a day, are the C library's dates of every
// time, in a zone of one offset and in one whose clocks change (at 02:00, and
// at midnight, where a date is met twice), for minute bars over days and the
// days around the changes.
TEST(LocalDateCursor, GivesEveryTimesLocalDateAcrossDaysAndClockChanges) {
  const char* was = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned. Afterwards that pointer only
  // tells whether TZ was set.
  const std::string saved = was ? was : "";
  // POSIX offsets count westward, so XST-8 is eight hours ahead of GMT. In the third zone summer
  // time ends at midnight and the clock returns to 23:00, so the day just finished comes back for
  // an hour.
  for (const char* zone : {"XST-8", "XST5XDT,M3.2.0/2,M11.1.0/2", "XST3XDT,M10.1.0/0,M2.3.0/0"}) {
    setenv("TZ", zone, 1);
    // localtime_r is not required to look at TZ itself, so the new zone is loaded here. The cursor
    // is made afresh for each zone, so no date converted under the previous one can be reused.
    tzset();
    CLocalDateCursor cursor;
    // minute bars from 2026-01-01 over the year, with a step of 7 minutes and
    // some gaps back in time (a cursor may be asked out of order)
    for (int64_t t = 1767225600 - 86400 * 2; t < 1767225600 + int64_t(86400) * 366; t += 7 * 60 + (t % 5)) {
      // When the minute number divides by 97 the cursor is asked about a time three days back, and
      // the following call jumps forward again. Both directions are thus tried all through the
      // year.
      const int64_t at = (t / 60) % 97 == 0 ? t - 86400 * 3 : t;
      const time_t tt = time_t(at);
      struct tm lt;
      ASSERT_TRUE(localtime_r(&tt, &lt));
      const CLocalDateCursor::T_Date d = cursor.At(at);
      ASSERT_EQ(d.iYear, lt.tm_year + 1900) << zone << " " << at;
      ASSERT_EQ(d.iMonth, lt.tm_mon + 1) << zone << " " << at;
      ASSERT_EQ(d.iDay, lt.tm_mday) << zone << " " << at;
    }
  }
  // The environment belongs to the whole process, so TZ goes back to its former value, or to being
  // unset if it had none.
  if (was)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}
