// What the views attend against the loopback quote server: the ready views'
// attended merchs and calchub's own lists make the push registrations, which
// follow them at each commit; pushes are merged into the merchs (partial
// quotes, ticks) and reach only the views attending them, on the UI thread;
// after a fail-over the views' data comes back without their asking.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "AbsDataManager.h"
#include "CalchubHarness.h"
#include "Clock.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "FileSystem.h"
#include "Market.h"
#include "MmiReqExtend.h"
#include "MmiRespIndex.h"
#include "MmiReqQuote.h"
#include "QuoteServer.h"
#include "PathFactory.h"
#include "QuoteSessionTest.h"
#include "TempInstall.h"
#include "TestWaits.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;
using calchubtest::QuoteServerEntry;
using qtstr::FromUtf8;

namespace {


// A view as the view base answers the data centre: its attended entries,
// whether it is ready for requests, and what reached it (with the thread).
class CAttendingView : public CIoViewListner {
 public:
  struct T_Heard {
    int iKind;
    CMerch* pMerch;
    int iParam;
    DWORD dwThread;
  };
  std::vector<CSmartAttendMerch> entries;
  bool ready = true;
  bool push = false;
  int tag = -1;
  std::vector<T_Heard> heard;
  std::vector<std::pair<int, std::vector<CMerch*>>> reports;  // market, merchs
  std::function<void()> onPrice;

  void Attend(CMerch* m, DWORD kinds) { entries.push_back({m, kinds, 0}); }
  size_t Count(int kind, CMerch* m = nullptr) const {
    return std::count_if(heard.begin(), heard.end(),
                         [&](const T_Heard& h) { return h.iKind == kind && (!m || h.pMerch == m); });
  }
  std::set<CMerch*> MerchsHeard(int kind) const {
    std::set<CMerch*> out;
    for (const T_Heard& h : heard)
      if (h.iKind == kind) out.insert(h.pMerch);
    return out;
  }
  std::set<CMerch*> Attended() const {
    std::set<CMerch*> out;
    for (const CSmartAttendMerch& e : entries) out.insert(e.m_pMerch);
    return out;
  }

  void GetSmartAttendMerchs(CArray<CSmartAttendMerch, CSmartAttendMerch&>& aOut) override {
    for (CSmartAttendMerch e : entries) aOut.Add(e);
  }
  bool IsAttendMerchData(CMerch* m, DWORD kinds) override {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const CSmartAttendMerch& e) { return e.m_pMerch == m && (e.m_uiDataKinds & kinds); });
  }
  bool IsAttendMerchPush(CMerch* m) override { return push && Attended().count(m); }
  bool IsReadyForRequest() override { return ready; }
  int GetListenerTag() override { return tag; }
  void OnVDataReportUpdate(int iMarketId, int, BOOL, int, int, const CArray<CMerch*, CMerch*>& aMerchs) override {
    reports.emplace_back(iMarketId, std::vector<CMerch*>(aMerchs.begin(), aMerchs.end()));
  }
  void OnVDataRealtimePriceUpdate(CMerch* m) override {
    Note(EDNKRealtimePrice, m, 0);
    if (onPrice) onPrice();
  }
  void OnVDataRealtimePricePush(CMerch* m, const T_QuotePushFlag* f) override {
    Note(EDNKRealtimePricePush, m, f && !f->IsEmpty());
  }
  void OnVDataMerchKLineUpdate(CMerch* m, int flag) override { Note(EDNKMerchKLine, m, flag); }
  void OnVDataMerchTimeSalesUpdate(CMerch* m, int pushed) override { Note(EDNKMerchTimeSales, m, pushed); }
  void OnVDataSpreatTableUpdate(int market) override { Note(EDNKSpreadTable, nullptr, market); }

 private:
  void Note(int kind, CMerch* m, int param) { heard.push_back({kind, m, param, GetCurrentThreadId()}); }
};

class AttendRoad : public calchubtest::QuoteSessionTest {
 protected:
  static CMerch* Merch(CAbsCenterManager& c, const peers::SimMerch& m) {
    CMerch* merch = nullptr;
    return c.GetMerchManager().FindMerch(FromUtf8(m.code), m.market, merch) ? merch : nullptr;
  }
  static void AskPrice(CAbsCenterManager& c, CMerch* m) {
    CMmiReqRealtimePrice r;
    r.m_iMarketId = m->m_iMarketId;
    r.m_StrMerchCode = m->m_StrMerchCode;
    EXPECT_TRUE(c.RequestViewData(&r));
  }
  // Steps the market until each merch wanted has traded; the merchs that traded.
  static std::set<size_t> StepUntilTraded(peers::QuoteServer& server, const std::set<size_t>& wanted) {
    std::set<size_t> traded;
    for (int i = 0; i < 2000 && !std::includes(traded.begin(), traded.end(), wanted.begin(), wanted.end()); ++i)
      for (size_t m : server.StepMarket()) traded.insert(m);
    return traded;
  }
  static std::set<size_t> Indices(std::initializer_list<const peers::SimMerch*> merchs) {
    std::set<size_t> out;
    for (const peers::SimMerch* m : merchs) out.insert(m->index);
    return out;
  }
};

TEST_F(AttendRoad, TheReadyViewsAndOwnListsMakeTheRegistrationsAtEachCommit) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const auto sh = server.Market().MerchsOf(0);
  CAttendingView shown, hidden;
  shown.Attend(Merch(c, *sh[0]), EDKFRealtimePrice | EDKFKLine);
  shown.Attend(Merch(c, *sh[1]), EDKFTimeSales);
  shown.Attend(Merch(c, *sh[2]), EDKFLevel2);
  hidden.ready = false;
  hidden.Attend(Merch(c, *sh[3]), EDKFRealtimePrice);
  c.AddViewListener(&shown);
  c.AddViewListener(&hidden);
  CSmartAttendMerch ticker{Merch(c, *sh[4]), EDKFRealtimePrice, 0};
  c.AddSmartAttendMerch(ticker, 4);

  AskPrice(c, Merch(c, *sh[0]));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return server.PriceRegistrations(0) == Indices({sh[0], sh[4]});
      },
      kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.TickRegistrations(0) == Indices({sh[1]}); }, kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.Level2Registrations(0) == Indices({sh[2]}); }, kWait));
  EXPECT_EQ(server.RequestCount(202), 1);  // one set per kind

  // the hidden view is shown and asks: it is registered and fed from then on
  hidden.ready = true;
  AskPrice(c, Merch(c, *sh[3]));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return server.PriceRegistrations(0) == Indices({sh[0], sh[3], sh[4]});
      },
      kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return hidden.Count(EDNKRealtimePrice, Merch(c, *sh[3])) >= 1; }));
  StepUntilTraded(server, Indices({sh[3]}));
  const size_t before = hidden.Count(EDNKRealtimePrice);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return hidden.Count(EDNKRealtimePrice) > before; }, kWait));

  // a view that stops attending a merch, and an own list removed: cancelled at the next commit
  shown.entries.erase(shown.entries.begin());
  c.RemoveSmartAttendMerchs(4);
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.PriceRegistrations(0) == Indices({sh[3]}); }, kWait));
  EXPECT_EQ(server.RequestCount(205), 1);
  EXPECT_EQ(server.TickRegistrations(0), Indices({sh[1]}));
  c.RemoveViewListener(&shown);
  c.RemoveViewListener(&hidden);
}

TEST_F(AttendRoad, AnEntryThatNarrowsItsKindsKeepsTheRestWhicheverWayTheServerCancels) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const auto sh = server.Market().MerchsOf(0);
  CAttendingView view;
  view.Attend(Merch(c, *sh[1]), EDKFRealtimePrice | EDKFTimeSales);
  c.AddViewListener(&view);
  int cancels = 0;
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "the server drops the whole merch" : "the server drops the named kinds");
    server.SetCancelWholeMerch(whole);
    view.entries[0].m_uiDataKinds = EDKFRealtimePrice | EDKFTimeSales;
    c.CommitRequests();
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.TickRegistrations(0) == Indices({sh[1]}); }, kWait));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.PriceRegistrations(0) == Indices({sh[1]}); }, kWait));

    view.entries[0].m_uiDataKinds = EDKFRealtimePrice;  // the ticks leave
    c.CommitRequests();
    ++cancels;
    ASSERT_TRUE(CCalchubHarness::PumpUntil(
        [&] { return server.RequestCount(205) == cancels && server.TickRegistrations(0).empty(); }, kWait));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.PriceRegistrations(0) == Indices({sh[1]}); }, kWait));
  }
  c.RemoveViewListener(&view);
}

TEST_F(AttendRoad, AMarketsGeneralFiguresAreKeptWithItsBigIndexAndToldWithIt) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  CMarket* sh = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMarket(0, sh));
  CMerchInfo info;
  info.m_iMarketId = 0;
  info.m_StrMerchCode = u"000001";
  info.m_StrMerchName = u"东湾综指";
  sh->AddMerch(info);
  CMerch* index = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(u"000001", 0, index));
  struct CGeneralView : calchubtest::CEveryMerchListener {
    std::vector<CMerch*> heard;
    void OnVDataGeneralNormalUpdate(CMerch* m) override { heard.push_back(m); }
  } view;
  c.AddViewListener(&view);

  server.Market().RunTo(peers::QuoteMarket::kToday + 34200 + 90);  // a minute closed and one under way
  CMmiReqGeneralNormal req;
  req.m_iMarketId = 0;
  ASSERT_TRUE(c.RequestViewData(&req));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !view.heard.empty(); }, kWait));
  EXPECT_EQ(view.heard, std::vector<CMerch*>{index});
  CArray<T_GeneralNormal, const T_GeneralNormal&> figures;
  c.GetGeneralNormals(index, figures);
  ASSERT_EQ(figures.GetSize(), 2);
  const int32_t last = figures[1].m_iTime;
  EXPECT_EQ(figures[0].m_iTime, last - 60);

  // a push: the minute it repeats is replaced, a later one appended
  peers::QuoteBody b;
  b.U16(0).U16(2).U16(48);
  for (const int32_t t : {last, last + 60}) {
    b.U32(static_cast<uint32_t>(t));
    for (int v = 0; v < 5; ++v) b.F32(50.f + v);
    for (int v = 0; v < 4; ++v) b.U16(7);
    for (int v = 0; v < 4; ++v) b.F32(0.f);
  }
  server.Push(peers::QuoteServer::Packet(2004, 0, 2, b.Str()));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.heard.size() == 2; }, kWait));
  EXPECT_EQ(view.heard[1], index);
  c.GetGeneralNormals(index, figures);
  ASSERT_EQ(figures.GetSize(), 3);
  EXPECT_EQ(figures[1].m_iTime, last);
  EXPECT_EQ(figures[1].m_afValues1[0], 50.f);
  EXPECT_EQ(figures[2].m_iTime, last + 60);
  CMerch* other = Merch(c, *server.Market().MerchsOf(0)[0]);
  c.GetGeneralNormals(other, figures);
  EXPECT_TRUE(figures.IsEmpty());
  c.RemoveViewListener(&view);
}

TEST_F(AttendRoad, TheVcmWatchListIsTheUsersOrderedByCodeAndKeptAcrossSessions) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  const auto sh = server.Market().MerchsOf(0);
  {
    CAbsCenterManager& c = Center();
    CVcmAttendMap watched;
    c.GetVcmAttendMerchs(watched);
    EXPECT_TRUE(watched.empty());  // the system merchs are not in this tree
    for (size_t i : {3u, 1u, 2u}) c.AddVcmAttendMerch(Merch(c, *sh[i]));
    c.AddVcmAttendMerch(Merch(c, *sh[1]));  // once
    c.AddVcmAttendMerch(nullptr);
    c.SetVcmAttendMerchState(Merch(c, *sh[2]), 0);
    c.RemoveVcmAttendMerch(Merch(c, *sh[3]));
    c.SaveVcmAttendMerchs();
  }
  // the next session of the user reads it back
  frame.reset();
  harness.reset();
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  CVcmAttendMap watched;
  c.GetVcmAttendMerchs(watched);
  std::vector<std::pair<CString, int>> got;
  for (const auto& [m, state] : watched) got.emplace_back(m->m_StrMerchCode, state);
  const std::vector<std::pair<CString, int>> want = {{FromUtf8(sh[1]->code), 1}, {FromUtf8(sh[2]->code), 0}};
  EXPECT_EQ(got, want);
  // the system merchs stay in the file though this tree lacks them
  const std::string bytes =
      qtest::ReadFile(qtsys::NativePath(CPathFactory::GetVcmMerchPath(c.GetUserName()).GetString()));
  EXPECT_NE(bytes.find("code=\"HSICC\""), std::string::npos);
  EXPECT_NE(bytes.find("code=\"HHICC\""), std::string::npos);
}

TEST_F(AttendRoad, PushesReachOnlyTheViewsAttendingThemOnTheUiThread) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const auto sz = server.Market().MerchsOf(1000);
  CAttendingView first, second, none;
  first.push = true;
  for (size_t i = 0; i < 3; ++i) first.Attend(Merch(c, *sz[i]), EDKFRealtimePush | EDKFRealtimeTick);
  for (size_t i = 3; i < 6; ++i) second.Attend(Merch(c, *sz[i]), EDKFRealtimePrice);
  for (CAttendingView* v : {&first, &second, &none}) c.AddViewListener(v);
  AskPrice(c, Merch(c, *sz[0]));
  c.CommitRequests();
  const std::set<size_t> all = Indices({sz[0], sz[1], sz[2], sz[3], sz[4], sz[5]});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.PriceRegistrations(0) == all; }, kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.TickRegistrations(0).size() == 3; }, kWait));

  const std::set<size_t> traded = StepUntilTraded(server, all);
  ASSERT_TRUE(std::includes(traded.begin(), traded.end(), all.begin(), all.end()));
  // every push of the last step merged: the merchs show the market's last trade and quote
  auto merged = [&](size_t i) {  // the first three with their ticks
    CMerch* m = Merch(c, *sz[i]);
    const std::vector<peers::SimTick> ticks = server.Market().Ticks(sz[i]->index);
    return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPriceNew == server.Market().Quote(sz[i]->index).last &&
           (i >= 3 || (m->m_pRealtimeTick && !ticks.empty() && m->m_pRealtimeTick->m_fPriceNew == ticks.back().price));
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        for (size_t i = 0; i < 6; ++i)
          if (!merged(i)) return false;
        return first.MerchsHeard(EDNKRealtimePrice).size() == 3 && second.MerchsHeard(EDNKRealtimePrice).size() == 3 &&
               first.MerchsHeard(EDNKMerchTimeSales).size() == 3;
      },
      kWait));
  // a merch pushed before its whole quote came hears of the whole one it asked for; the pushes
  // after it are told as pushes
  const std::set<size_t> attended = Indices({sz[0], sz[1], sz[2]});
  const std::set<size_t> again = StepUntilTraded(server, attended);
  ASSERT_TRUE(std::includes(again.begin(), again.end(), attended.begin(), attended.end()));
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        for (size_t i = 0; i < 6; ++i)
          if (!merged(i)) return false;
        return first.MerchsHeard(EDNKRealtimePricePush).size() == 3;
      },
      kWait));
  EXPECT_EQ(first.MerchsHeard(EDNKRealtimePrice), first.Attended());
  EXPECT_EQ(second.MerchsHeard(EDNKRealtimePrice), second.Attended());
  EXPECT_TRUE(none.heard.empty());
  // the push notice with its flags goes to the view that takes pushes only
  EXPECT_EQ(first.MerchsHeard(EDNKRealtimePricePush), first.Attended());
  EXPECT_EQ(second.Count(EDNKRealtimePricePush), 0u);
  for (const auto& h2 : first.heard)
    if (h2.iKind == EDNKRealtimePricePush) { EXPECT_EQ(h2.iParam, 1); }
  for (CAttendingView* v : {&first, &second})
    for (const auto& heard : v->heard) EXPECT_EQ(heard.dwThread, UiThread());

  // a pushed tick is merged into the merch's last tick and its time and sales
  EXPECT_EQ(first.MerchsHeard(EDNKMerchTimeSales), first.Attended());
  for (size_t i = 0; i < 3; ++i) {
    CMerch* m = Merch(c, *sz[i]);
    const std::vector<peers::SimTick> ticks = server.Market().Ticks(sz[i]->index);
    ASSERT_FALSE(ticks.empty());
    ASSERT_NE(m->m_pRealtimeTick, nullptr);
    ASSERT_NE(m->m_pMerchTimeSales, nullptr);
    ASSERT_GT(m->m_pMerchTimeSales->m_Ticks.GetSize(), 0);
    const CTick& last = m->m_pMerchTimeSales->m_Ticks[m->m_pMerchTimeSales->m_Ticks.GetSize() - 1];
    EXPECT_EQ(last, *m->m_pRealtimeTick);
    EXPECT_FLOAT_EQ(last.m_fPriceNew, ticks.back().price) << i;
    // and the partial quotes that came first have their prices
    ASSERT_NE(m->m_pRealtimePrice, nullptr);
    EXPECT_FLOAT_EQ(m->m_pRealtimePrice->m_fPriceNew, server.Market().Quote(sz[i]->index).last) << i;
    // the pushed ticks are kept for offline use too
    CArray<CTick> stored;
    ASSERT_TRUE(c.GetDataManager()->ReadOfflineTicks(m->m_iMarketId, m->m_StrMerchCode, stored)) << i;
    EXPECT_EQ(stored[stored.GetSize() - 1], last) << i;
  }
  for (CAttendingView* v : {&first, &second, &none}) c.RemoveViewListener(v);
}

// A push that reaches a merch before its whole quote is shown to no view (a quote of its fields
// alone has the previous close and the open 0): the terminal asks for the whole quote, once, and
// the views hear of the merch when it is in, with the fields pushed after it was made as pushed.
TEST_F(AttendRoad, APushBeforeTheWholeQuoteWaitsForItAndTheViewsHearOnlyTheWholeOne) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const peers::SimMerch& m = *server.Market().MerchsOf(1000)[7];
  const peers::SimMerch& other = *server.Market().MerchsOf(1000)[8];
  CMerch* merch = Merch(c, m);
  ASSERT_EQ(merch->m_pRealtimePrice, nullptr);
  // the answer to the merch's quote request is held back, as a slow server's would be
  calchubtest::CHeldQuoteAnswers held(server, m.code);
  auto askedNow = [&] { return held.Asked(); };
  CAttendingView view;
  view.Attend(merch, EDKFRealtimePush);
  view.push = true;
  std::vector<float> closesSeen;  // the previous close of the merch's quote at each notice
  view.onPrice = [&] { closesSeen.push_back(merch->m_pRealtimePrice ? merch->m_pRealtimePrice->m_fPricePrevClose : 0.f); };
  c.AddViewListener(&view);
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.PriceRegistrations(0).count(m.index) == 1; }, kWait));
  EXPECT_EQ(askedNow(), 0);

  StepUntilTraded(server, {m.index});
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return askedNow() == 1; }, kWait));
  // more pushes while it is on its way: it is not asked again
  StepUntilTraded(server, {m.index});
  // a quote asked after those pushes is answered after them, on the same connection
  AskPrice(c, Merch(c, other));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return Merch(c, other)->m_pRealtimePrice != nullptr; }, kWait));
  EXPECT_EQ(askedNow(), 1);
  EXPECT_EQ(view.Count(EDNKRealtimePrice, merch), 0u);
  EXPECT_EQ(view.Count(EDNKRealtimePricePush, merch), 0u);
  EXPECT_EQ(merch->m_pRealtimePrice, nullptr);
  CRealtimePrice stored;
  EXPECT_FALSE(c.GetFirstObject()->ReadOfflineRealtimePrice(m.market, FromUtf8(m.code), stored));

  // the held answer, made before the pushes since, comes at last
  ASSERT_GT(held.Held(), 0u);
  held.Release();
  const float close = server.Market().Quote(m.index).prevClose;
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        CRealtimePrice p;
        return view.Count(EDNKRealtimePrice, merch) >= 1 &&
               c.GetFirstObject()->ReadOfflineRealtimePrice(m.market, FromUtf8(m.code), p) &&
               p.m_fPricePrevClose == close;
      },
      kWait));
  EXPECT_EQ(view.Count(EDNKRealtimePrice, merch), 1u);
  EXPECT_EQ(closesSeen, std::vector<float>(closesSeen.size(), close));
  const peers::SimQuote q = server.Market().Quote(m.index);
  ASSERT_NE(merch->m_pRealtimePrice, nullptr);
  const CRealtimePrice& shown = *merch->m_pRealtimePrice;
  EXPECT_FLOAT_EQ(shown.m_fPricePrevClose, q.prevClose);
  EXPECT_FLOAT_EQ(shown.m_fPriceOpen, q.open);
  EXPECT_FLOAT_EQ(shown.m_fPriceNew, q.last);
  EXPECT_FLOAT_EQ(shown.m_fPriceHigh, q.high);
  EXPECT_FLOAT_EQ(shown.m_fPriceLow, q.low);
  EXPECT_FLOAT_EQ(shown.m_fVolumeTotal, q.volumeTotal);
  EXPECT_EQ(askedNow(), 1);
  c.RemoveViewListener(&view);
}

// The server makes an answer and sends a push on different threads, so a minute answer made before
// a trade can arrive after the trade's push: the minute in progress keeps the pushed trade.
TEST_F(AttendRoad, AMinuteAnswerOvertakenByAPushKeepsThePushedTrade) {
  for (int i = 0; i < 100; ++i) server.StepMarket();  // a few minutes of the day traded
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const peers::SimMerch& m = *server.Market().MerchsOf(0)[1];
  CMerch* merch = Merch(c, m);
  CAttendingView chart;
  chart.Attend(merch, EDKFKLine | EDKFRealtimePrice);
  c.AddViewListener(&chart);
  CMmiReqMerchKLine minutes;
  minutes.m_iMarketId = m.market;
  minutes.m_StrMerchCode = FromUtf8(m.code);
  minutes.m_eKLineType = EKTBMinute;
  minutes.m_eReqTimeType = ERTYTimeRange;
  minutes.m_TimeStart = CGmtTime(peers::QuoteMarket::kToday);
  minutes.m_TimeEnd = CGmtTime(peers::QuoteMarket::kToday + 86399);
  AskPrice(c, merch);
  EXPECT_TRUE(c.RequestViewData(&minutes));
  c.CommitRequests();
  auto bars = [&]() -> const CArray<CKLine>* {
    long at = 0;
    CMerchKLineNode* node = nullptr;
    return merch->FindMerchKLineNode(EKTBMinute, at, node) && node ? &node->m_KLines : nullptr;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return bars() && bars()->GetSize() > 0 && merch->m_pRealtimePrice &&
               merch->m_pRealtimePrice->m_fPricePrevClose > 0.f && server.PriceRegistrations(0).count(m.index);
      },
      kWait));

  // the next minute answer is made now and held back until the trade's push is in
  std::atomic<int> stage{1};
  server.SetResponder([&](const peers::QuoteRequest& r, std::vector<std::string>& packets) {
    if (r.command != 152 || stage.load() != 1) return false;
    packets = server.Respond(r);
    stage = 2;
    for (int i = 0; i < 120000 && stage.load() != 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  });
  EXPECT_TRUE(c.RequestViewData(&minutes));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return stage.load() == 2; }, kWait));
  ASSERT_EQ(StepUntilTraded(server, {m.index}).count(m.index), 1u);
  const float last = server.Market().Quote(m.index).last;
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return bars()->GetSize() > 0 && (*bars())[bars()->GetSize() - 1].m_fPriceClose == last; }, kWait));
  std::vector<CKLine> pushed(bars()->begin(), bars()->end());
  const size_t heard = chart.Count(EDNKMerchKLine, merch);
  stage = 3;
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return chart.Count(EDNKMerchKLine, merch) > heard; }, kWait));
  server.SetResponder(nullptr);
  ASSERT_EQ(bars()->GetSize(), static_cast<INT_PTR>(pushed.size()));
  const CKLine& newest = (*bars())[bars()->GetSize() - 1];
  EXPECT_EQ(newest.m_fPriceClose, last);
  EXPECT_EQ(newest.m_fVolume, pushed.back().m_fVolume);
  for (size_t i = 0; i < pushed.size(); ++i) EXPECT_EQ((*bars())[static_cast<INT_PTR>(i)], pushed[i]) << i;
  c.RemoveViewListener(&chart);
}

TEST_F(AttendRoad, AfterAFailOverEveryViewsDataComesBackUnasked) {
  peers::QuoteServer first{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small},
      second{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(c, {&first, &second}, frame));
  const auto stocks = first.Market().MerchsOf(0);
  CAttendingView chart, quote;
  chart.Attend(Merch(c, *stocks[0]), EDKFKLine | EDKFRealtimePush);
  quote.Attend(Merch(c, *stocks[1]), EDKFRealtimePrice);
  c.AddViewListener(&chart);
  c.AddViewListener(&quote);
  CMmiReqMerchKLine bars;
  bars.m_iMarketId = stocks[0]->market;
  bars.m_StrMerchCode = FromUtf8(stocks[0]->code);
  bars.m_eKLineType = EKTBDay;
  bars.m_eReqTimeType = ERTYTimeRange;
  bars.m_TimeStart = CGmtTime(peers::QuoteMarket::kToday - 30 * 86400);
  bars.m_TimeEnd = CGmtTime(peers::QuoteMarket::kToday);
  EXPECT_TRUE(c.RequestViewData(&bars));
  AskPrice(c, Merch(c, *stocks[1]));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return chart.Count(EDNKMerchKLine) == 1 && quote.Count(EDNKRealtimePrice) >= 1; }, kWait));
  const size_t quotesBefore = quote.Count(EDNKRealtimePrice);

  first.Stop();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return chart.Count(EDNKMerchKLine) == 2 && quote.Count(EDNKRealtimePrice) > quotesBefore; }, kWait));
  EXPECT_EQ(second.RequestCount(152), 1);
  EXPECT_EQ(second.PriceRegistrations(0), Indices({stocks[0], stocks[1]}));
  EXPECT_EQ(second.RequestCount(50), 0);  // no second synchronisation
  c.RemoveViewListener(&chart);
  c.RemoveViewListener(&quote);
}

TEST_F(AttendRoad, PriceNoticesOfOneMerchAreCoalescedAndARemovedViewIsNotCalled) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  c.SetMainWnd(nullptr);  // the data centre's own window carries the notices, as the frame would
  const peers::SimMerch& m = *server.Market().MerchsOf(0)[5];
  CMerch* merch = Merch(c, m);
  auto* remover = new CAttendingView();
  auto* removed = new CAttendingView();
  for (CAttendingView* v : {remover, removed}) {
    v->Attend(merch, EDKFRealtimePrice);
    c.AddViewListener(v);
  }
  remover->onPrice = [&] {
    c.RemoveViewListener(removed);
    delete removed;  // a call after this is a use after free
    removed = nullptr;
  };
  CRealtimePrice price;
  price.m_iMarketId = m.market;
  price.m_StrMerchCode = FromUtf8(m.code);
  for (int i = 1; i <= 5; ++i) {
    price.m_fPriceNew = 10.f + i;
    c.UpdateRealtimePrice(price);
  }
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(remover->Count(EDNKRealtimePrice, merch), 1u);  // five updates, one notice
  EXPECT_EQ(removed, nullptr);
  EXPECT_FLOAT_EQ(merch->m_pRealtimePrice->m_fPriceNew, 15.f);
  c.RemoveViewListener(remover);
  delete remover;
}

// Notices of many merchs queued before the loop runs go in batches of up to
// eleven: each merch is told once, in the order of its prices.
TEST_F(AttendRoad, PriceNoticesQueuedTogetherReachAViewOnceEachInOrder) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  c.SetMainWnd(nullptr);
  CCalchubHarness::PumpUntil([] { return false; }, 200);  // the log-in's own notices first
  const auto listed = server.Market().MerchsOf(0);
  ASSERT_GE(listed.size(), 25u);
  CAttendingView view;
  std::vector<CMerch*> order;
  for (size_t i = 0; i < 25; ++i) {
    CMerch* merch = Merch(c, *listed[i]);
    ASSERT_NE(merch, nullptr);
    order.push_back(merch);
    view.Attend(merch, EDKFRealtimePrice);
  }
  c.AddViewListener(&view);
  for (CMerch* merch : order) {
    CRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrMerchCode = merch->m_StrMerchCode;
    price.m_fPriceNew = 12.f;
    c.UpdateRealtimePrice(price);
  }
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  std::vector<CMerch*> told;
  for (const CAttendingView::T_Heard& h : view.heard)
    if (h.iKind == EDNKRealtimePrice) told.push_back(h.pMerch);
  // the server's answers to the view's attention may come after them
  ASSERT_GE(told.size(), order.size());
  told.resize(order.size());
  EXPECT_EQ(told, order);
  c.RemoveViewListener(&view);
}

// The spread table the server gives a market answers the views' price steps.
TEST_F(AttendRoad, ASpreadTableGivesThePriceStepOnEitherSide) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  EXPECT_EQ(c.GetSpreadPriceStep(3000, u"HKSP", 5.f, 1), 0.f);  // none known yet
  CAttendingView view;
  c.AddViewListener(&view);
  CMmiReqSpreatTable ask;
  ask.m_iMarketId = 3000;
  EXPECT_TRUE(c.RequestViewData(&ask));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.Count(EDNKSpreadTable) == 1; }, kWait));
  EXPECT_EQ(view.heard[0].iParam, 3000);
  struct Case {
    const char16_t* table;
    float price;
    int side;
    float step;
  } cases[] = {
      {u"HKSP", 0.5f, 1, 0.001f}, {u"HKSP", 1.f, 1, 0.005f}, {u"HKSP", 1.f, 0, 0.001f},
      {u"HKSP", 20.f, 0, 0.01f},  {u"", 20.f, 1, 0.01f},     {u"OTHER", 20.f, 1, 0.f},
  };
  for (const Case& k : cases)
    EXPECT_FLOAT_EQ(c.GetSpreadPriceStep(3000, k.table, k.price, k.side), k.step) << k.price << " side " << k.side;
  EXPECT_EQ(c.GetSpreadPriceStep(1000, u"HKSP", 20.f, 1), 0.f);
  c.RemoveViewListener(&view);
}

// A report page reaches the views with the merchs of the tree; the prices two
// views ask in one batch go in one request; a view whose tag leaves out a
// kind is not told of it.
TEST_F(AttendRoad, ReportPagesPricesOfABatchAndListenerTags) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const auto sh = server.Market().MerchsOf(0);
  CAttendingView report, quote, untagged;
  quote.Attend(Merch(c, *sh[1]), EDKFRealtimePrice);
  untagged.Attend(Merch(c, *sh[1]), EDKFRealtimePrice);
  untagged.tag = EDKFKLine;  // bars only
  for (CAttendingView* v : {&report, &quote, &untagged}) c.AddViewListener(v);
  const int pricesBefore = server.RequestCount(207);
  CMmiReqReport page;
  page.m_iMarketId = 0;
  page.m_eSortField = 3;
  page.m_bDescending = TRUE;
  page.m_iStartPos = 2;
  page.m_iCount = 5;
  EXPECT_TRUE(c.RequestViewData(&page));
  AskPrice(c, Merch(c, *sh[0]));
  AskPrice(c, Merch(c, *sh[1]));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return report.reports.size() == 1 && quote.Count(EDNKRealtimePrice, Merch(c, *sh[1])) == 1; }, kWait));
  const std::vector<const peers::SimMerch*> ranked = server.Market().Ranked(0, 3, true);
  std::vector<CMerch*> want;
  for (size_t i = 2; i < 7 && i < ranked.size(); ++i) want.push_back(Merch(c, *ranked[i]));
  EXPECT_EQ(report.reports[0], std::make_pair(0, want));
  EXPECT_EQ(server.RequestCount(207), pricesBefore + 1);
  EXPECT_EQ(server.RequestsOf(207).back().body.size(), 2u * 18u);
  EXPECT_EQ(untagged.Count(EDNKRealtimePrice), 0u);
  for (CAttendingView* v : {&report, &quote, &untagged}) c.RemoveViewListener(v);
}

}  // namespace

namespace {

// A listener listing no entries, only the markets it attends; it counts what it is asked.
class CMarketView : public CIoViewListner {
 public:
  int market = -1;
  std::set<int> askedMarkets;
  std::set<int> heardMarkets;
  int GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) override {
    aOut.RemoveAll();
    T_AttendMerchKey k;
    k.m_iMarketId = market;
    k.m_uiDataKinds = EDKFRealtimePrice;
    aOut.Add(k);
    return 1;
  }
  bool IsAttendMerchData(CMerch* m, DWORD) override {
    askedMarkets.insert(m->m_iMarketId);
    return true;
  }
  void OnVDataRealtimePriceUpdate(CMerch* m) override { heardMarkets.insert(m->m_iMarketId); }
};

class CQuoteView : public CAttendingView {
 public:
  bool IsQuoteView() override { return true; }
};

TEST_F(AttendRoad, AQuoteViewsEntriesWantThePricePushAndAListenerOfMarketsHearsOnlyThem) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  CAbsCenterManager& c = Center();
  const auto sh = server.Market().MerchsOf(0);
  const auto sz = server.Market().MerchsOf(1000);
  CQuoteView quote;
  CAttendingView plain;
  quote.Attend(Merch(c, *sh[0]), EDKFLevel2);
  plain.Attend(Merch(c, *sh[1]), EDKFLevel2);
  CMarketView markets;
  markets.market = 1000;
  c.AddViewListener(&quote);
  c.AddViewListener(&plain);
  c.AddViewListener(&markets);
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.PriceRegistrations(0) == Indices({sh[0]}); }, kWait));
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return server.Level2Registrations(0) == Indices({sh[0], sh[1]});
      },
      kWait));

  AskPrice(c, Merch(c, *sh[2]));
  AskPrice(c, Merch(c, *sz[0]));
  c.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return markets.heardMarkets.count(1000) == 1; }, kWait));
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(markets.heardMarkets, std::set<int>{1000});
  EXPECT_EQ(markets.askedMarkets, std::set<int>{1000});  // never asked about a merch of another market
  c.RemoveViewListener(&quote);
  c.RemoveViewListener(&plain);
  c.RemoveViewListener(&markets);
}

}  // namespace
