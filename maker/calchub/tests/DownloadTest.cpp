// The offline download against the loopback quote server: today's quotes and
// a span of K-lines written to the offline store, each merch reported to the
// receiver, the newest local day kept across sessions, and the failures a
// download can meet.
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "AbsDataManager.h"
#include "CalchubHarness.h"
#include "Clock.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "TestWaits.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;
using calchubtest::QuoteServerEntry;
using qtstr::FromUtf8;

namespace {


class CDownloadEvents : public COffLineDataNotify {
 public:
  void OnOffLineDataProgress(CMerch* pMerch, int iType) override {
    Add((pMerch ? qtstr::ToUtf8(pMerch->m_StrMerchCode) : std::string("-")) + " " + std::to_string(iType));
  }
  void OnOffLineDataFinished() override { Add("finished"); }
  void OnOffLineDataError(const CString& StrText) override { Add("error " + qtstr::ToUtf8(StrText)); }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
  }
  bool Has(const std::string& e) {
    const auto v = Events();
    return std::find(v.begin(), v.end(), e) != v.end();
  }
  void Clear() {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.clear();
  }

 private:
  void Add(std::string e) {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.push_back(std::move(e));
  }
  std::mutex m_lock;
  std::vector<std::string> m_events;
};

class DownloadTest : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    qtclock::Reset();
    TempInstallTest::TearDown();
  }
  void LogIn(CAbsCenterManager& c, peers::QuoteServer& s, CFrameStandIn& frame) {
    CArray<_ServerInfo, _ServerInfo&> list;
    _ServerInfo e = QuoteServerEntry(s.Port());
    list.Add(e);
    c.SetMainWnd(frame.Handle());
    c.SetQuoteServers(list);
    c.SetQuoteLogin(u"he.wen", u"pw-5521", u"channel-3");
    c.BeginQuoteConnect();
    ASSERT_TRUE(c.ConnectQuoteServers(CProxyInfo()));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return frame.Count(kMsgMarketsReady) == 1; }, kWait));
  }
  std::vector<CMerch*> Stocks(CAbsCenterManager& c, peers::QuoteServer& s, size_t n) {
    std::vector<CMerch*> out;
    for (const peers::SimMerch* m : s.Market().MerchsOf(1000)) {
      CMerch* merch = nullptr;
      if (c.GetMerchManager().FindMerch(FromUtf8(m->code), 1000, merch)) out.push_back(merch);
      if (out.size() == n) break;
    }
    return out;
  }
};

TEST_F(DownloadTest, TodaysQuotesThenASpanOfDayBarsReachTheStoreMerchByMerch) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  const int64_t spanBegin = peers::QuoteMarket::kToday - 20 * 86400, spanEnd = peers::QuoteMarket::kToday - 86400;
  int64_t newest = 0;
  {
    CCalchubHarness h;
    CAbsCenterManager& c = h.Center();
    CFrameStandIn frame(c);
    LogIn(c, server, frame);
    CDownloadEvents events;
    c.SetOffLineDownloading(false);
    c.SetOffLineDataNotify(&events);
    EXPECT_EQ(c.GetLocalOffLineTime(1).GetTime(), 0);  // nothing downloaded yet
    EXPECT_FALSE(c.IsLocalDataComplete(1));
    const std::vector<CMerch*> merchs = Stocks(c, server, 6);
    ASSERT_EQ(merchs.size(), 6u);

    T_OffLineDownloadReq today;
    today.m_iType = T_OffLineDownloadReq::kRealtime;
    today.m_aMerchs = merchs;
    today.m_aMerchs.push_back(nullptr);     // skipped
    today.m_aMerchs.push_back(merchs[0]);  // asked for once
    c.SetOffLineDownloading(true);
    ASSERT_TRUE(c.DownloadOffLineRealtime(&today));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return events.Has("finished"); }, kWait));
    std::vector<std::string> got = events.Events();
    ASSERT_EQ(got.size(), merchs.size() + 1);
    EXPECT_EQ(got.back(), "finished");
    for (CMerch* m : merchs) {
      EXPECT_TRUE(events.Has(qtstr::ToUtf8(m->m_StrMerchCode) + " 16"));
      ASSERT_NE(m->m_pRealtimePrice, nullptr);
      // the store takes queued prices on its writer's next pass
      CRealtimePrice stored;
      EXPECT_TRUE(CCalchubHarness::PumpUntil([&] {
        return c.GetFirstObject()->ReadOfflineRealtimePrice(1000, m->m_StrMerchCode, stored) &&
               stored.m_fPriceNew == m->m_pRealtimePrice->m_fPriceNew;
      }, kWait)) << qtstr::ToUtf8(m->m_StrMerchCode);
    }
    EXPECT_EQ(server.RequestCount(207), static_cast<int>(merchs.size()) + 1);  // + the clock's quote

    events.Clear();
    struct CRefreshView : CIoViewListner {
      std::set<CMerch*> refreshed;
      std::vector<DWORD> threads;
      void OnVDataMerchRefresh(CMerch* m) override {
        refreshed.insert(m);
        threads.push_back(GetCurrentThreadId());
      }
    } view;
    c.AddViewListener(&view);
    T_OffLineDownloadReq bars;
    bars.m_iType = T_OffLineDownloadReq::kKLine;
    bars.m_aMerchs = merchs;
    bars.m_TimeBegin = CGmtTime(spanBegin);
    bars.m_TimeEnd = CGmtTime(spanEnd);
    bars.m_iPeriod = 1;
    ASSERT_TRUE(c.DownloadOffLineKLine(&bars));
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return events.Has("finished"); }, kWait));
    got = events.Events();
    ASSERT_EQ(got.size(), merchs.size() + 1);
    for (size_t i = 0; i < merchs.size(); ++i) {
      const peers::SimMerch* sim = server.Market().Find(1000, qtstr::ToUtf8(merchs[i]->m_StrMerchCode));
      const auto want = server.Market().DayBarsBetween(sim->index, spanBegin, spanEnd + 86399);
      ASSERT_FALSE(want.empty());
      CArray<CKLine, CKLine> stored;
      ASSERT_TRUE(c.GetFirstObject()->ReadOfflineKLines(1000, merchs[i]->m_StrMerchCode, 1, 2, 0, -1, stored));
      ASSERT_EQ(stored.GetSize(), static_cast<INT_PTR>(want.size())) << sim->code;
      EXPECT_EQ(stored[0].m_fPriceClose, want.front().close) << sim->code;
      EXPECT_EQ(stored[stored.GetSize() - 1].m_fPriceClose, want.back().close) << sim->code;
      newest = std::max<int64_t>(newest, stored[stored.GetSize() - 1].m_TimeCurrent.GetTime());
    }
    EXPECT_EQ(c.GetLocalOffLineTime(1).GetTime(), newest);
    EXPECT_EQ(c.GetLocalOffLineTime(0).GetTime(), 0);
    // each merch whose stored bars changed is told to the views
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.refreshed.size() == merchs.size(); }, kWait));
    EXPECT_EQ(view.refreshed, std::set<CMerch*>(merchs.begin(), merchs.end()));
    for (DWORD t : view.threads) EXPECT_EQ(t, h.UiThread());
    c.RemoveViewListener(&view);
    // the day bars up to the last closed trading day are complete while today trades (09:30),
    // no longer once today has closed; no minute bars were kept
    EXPECT_TRUE(c.IsLocalDataComplete(1));
    EXPECT_FALSE(c.IsLocalDataComplete(0));
    qtclock::Advance(6ull * 3600 * 1000);
    EXPECT_FALSE(c.IsLocalDataComplete(1));
    qtclock::Reset();
  }
  // the newest local day is known to the next session, before any connection
  CCalchubHarness h;
  EXPECT_EQ(h.Center().GetLocalOffLineTime(1).GetTime(), newest);
}

TEST_F(DownloadTest, ADownloadThatCannotRunOrLosesItsServerSaysSoAndACancelledOneIsSilent) {
  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  ASSERT_TRUE(server.Start());
  CDownloadEvents events;
  {
    // no connection: refused with a reason; nothing to ask for: refused without one
    CCalchubHarness h;
    CAbsCenterManager& c = h.Center();
    c.SetOffLineDataNotify(&events);
    calchubtest::T_LooseMerch loose;
    T_OffLineDownloadReq req;
    req.m_iType = T_OffLineDownloadReq::kKLine;
    req.m_aMerchs = {&loose.merch};
    req.m_iPeriod = 1;
    EXPECT_FALSE(c.DownloadOffLineKLine(&req));
    EXPECT_EQ(events.Events(), std::vector<std::string>{"error 未连接行情服务器, 无法下载"});
    events.Clear();
    T_OffLineDownloadReq empty;
    EXPECT_FALSE(c.DownloadOffLineRealtime(&empty));
    EXPECT_FALSE(c.DownloadOffLineRealtime(nullptr));
    req.m_TimeBegin = CGmtTime(int64_t{2000000});  // after the end
    req.m_TimeEnd = CGmtTime(int64_t{1000000});
    EXPECT_FALSE(c.DownloadOffLineKLine(&req));
    EXPECT_TRUE(events.Events().empty());
  }

  CCalchubHarness h;
  CAbsCenterManager& c = h.Center();
  CFrameStandIn frame(c);
  LogIn(c, server, frame);
  c.SetOffLineDataNotify(&events);
  const std::vector<CMerch*> merchs = Stocks(c, server, 3);
  T_OffLineDownloadReq req;
  req.m_iType = T_OffLineDownloadReq::kKLine;
  req.m_aMerchs = merchs;
  req.m_TimeBegin = CGmtTime(int64_t{peers::QuoteMarket::kToday} - 10 * 86400);
  req.m_TimeEnd = CGmtTime(int64_t{peers::QuoteMarket::kToday} - 86400);
  req.m_iPeriod = 1;

  // cancelled: the answers that still come are nobody's
  ASSERT_TRUE(c.DownloadOffLineKLine(&req));
  c.CancelOffLineDownload();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == 3; }, kWait));
  CCalchubHarness::PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(events.Events().empty());

  // the server goes while the bars are asked for
  server.IgnoreCommand(152);
  ASSERT_TRUE(c.DownloadOffLineKLine(&req));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == 6; }, kWait));
  server.Stop();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !events.Events().empty(); }, kWait));
  EXPECT_EQ(events.Events(), std::vector<std::string>{"error 网络连接中断, 下载失败"});
}

}  // namespace
