// The minute-trend view's test fixture: the real data centre logged in to
// the loopback quote server (its day run to a chosen time), a trend view in
// its own window offscreen, and the merch shown with its minute bars.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "ChartTestSupport.h"
#include "IoViewTrend.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MmiReqQuote.h"
#include "QuoteMarket.h"
#include "StringHelper.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace trendtest {

using namespace chtest;

inline constexpr uint32_t kOpen = peers::QuoteMarket::kToday + 34200;  // 09:30 of the simulated day

inline CString Hm(uint32_t t) {
  CString s;
  s.Format(u"%02d:%02d", int(t / 3600 % 24), int(t / 60 % 60));
  return s;
}

class TrendTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    m_Server.SetResponder([this](const peers::QuoteRequest& r, std::vector<std::string>&) {
      if (r.command == 152 && r.body.size() >= 29) {
        uint16_t period = 0;
        uint32_t count = 0;
        std::memcpy(&period, r.body.data(), 2);
        std::memcpy(&count, r.body.data() + 25, 4);
        std::lock_guard<std::mutex> g(m_Lock);
        m_aKLineRequests.emplace_back(period, count);
      }
      return false;  // the server answers as usual
    });
    ASSERT_TRUE(m_Server.Start());
  }
  void TearDown() override {
    DestroyChart();
    ChartTest::TearDown();
  }
  // A trend view of w x h pixels in its own window (created before the log-in
  // when asked, so that the workspace element can be read first).
  CIoViewTrend* MakeTrend(int w, int h, TiXmlElement* pElement = nullptr) {
    m_pHost = std::make_unique<CChartHost>();
    if (!m_pHost->Make(w, h)) return nullptr;
    auto* v = new CIoViewTrend;
    m_pHost->m_pView = v;
    v->SetCenterManager(&m_pHarness->Center());
    if (pElement && !v->FromXml(pElement)) return nullptr;
    const CRect rc(0, 0, w, h);
    if (!v->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001)) return nullptr;
    v->MoveWindow(0, 0, w, h);
    Pump();
    return v;
  }
  // An A share of the first exchange.
  CMerch* Stock(int i = 1) { return Merch(1, m_Server.Market().MerchsOf(1)[size_t(i)]->code); }
  // Logs in to the server whose day has run to `t` and waits until the data
  // centre's server time is there.
  void LogInAt(peers::QuoteServer& server, uint32_t t) {
    server.Market().RunTo(t);
    LogIn(server);
    SyncServerTime(server, t);
  }
  // A data centre of its own logged in to `server` at `t` (a case that starts the market at
  // several moments); EndOwnLogIn gives the fixture its own back.
  void LogInAfreshAt(peers::QuoteServer& server, uint32_t t) {
    m_pFrame.reset();
    m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
    m_pFrame = std::make_unique<calchubtest::CFrameStandIn>(m_pHarness->Center());
    qtclock::SetSpeed(0.0001);
    LogInAt(server, t);
  }
  void EndOwnLogIn() {
    DestroyChart();
    m_pFrame.reset();
    m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
    m_pFrame = std::make_unique<calchubtest::CFrameStandIn>(m_pHarness->Center());
  }
  void SyncServerTime(peers::QuoteServer& server, uint32_t t) {
    CMmiReqRealtimePrice req;
    req.m_iMarketId = 0;
    req.m_StrMerchCode = qtstr::FromUtf8(server.Market().MerchsOf(0)[0]->code);
    m_pHarness->Center().RequestData(&req, -1, 0);
    ASSERT_TRUE(WaitFor([&] { return m_pHarness->Center().GetServerTime().GetTime() >= t; }));
  }
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return f();
        },
        20000);
  }
  // The general index's (000001) trend at 10:30, 900 x 600, its first 30 minutes answered; null
  // (with the failure said) when it could not be shown.
  CIoViewTrend* GeneralIndexTrendAt1030() {
    LogInAt(m_Server, peers::QuoteMarket::kToday + 37800);
    CIoViewTrend* v = MakeTrend(900, 600);
    CMerch* index = Merch(0, "000001");
    if (!v || !index || !ShowMerch(v, index, 30)) {
      ADD_FAILURE() << "the general index's trend not shown: view " << (v != nullptr) << " merch " << (index != nullptr);
      return nullptr;
    }
    return v;
  }
  // The merch set and its minute bars of the shown days answered.
  bool ShowMerch(CIoViewTrend* v, CMerch* m, size_t minBars = 1) {
    v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    v->RefreshOrMarkPending();  // what the frame does after a merch change
    const bool ok = WaitFor([&] {
      T_MerchNodeUserData* p = v->GetMainNode();
      if (p && p->m_aKLinesCompare.GetSize() < INT_PTR(minBars)) v->OnVDataMerchKLineUpdate(m, 0);
      return p && p->m_aKLinesCompare.GetSize() >= INT_PTR(minBars) && m->m_pRealtimePrice;
    });
    if (!ok) {
      T_MerchNodeUserData* p = v->GetMainNode();
      long index = -1;
      CMerchKLineNode* node = nullptr;
      m->FindMerchKLineNode(EKTBMinute, index, node);
      ADD_FAILURE() << "node " << (p != nullptr) << " day " << (p && p->m_TrendTradingDayInfo.IsInit()) << " raw "
                    << (p ? p->m_aKLinesFull.GetSize() : -1) << " minutes " << (node ? node->m_KLines.GetSize() : -1)
                    << " server " << v->GetServerTimeNow().GetTime() << " days " << v->GetTrendDayList().GetSize()
                    << " open " << (p ? p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_time.GetTime() : 0)
                    << " last "
                    << (node && node->m_KLines.GetSize()
                            ? node->m_KLines[node->m_KLines.GetSize() - 1].m_TimeCurrent.GetTime()
                            : 0);
    }
    return ok;
  }
  // The view drawn and its window saved for a person to look at, as
  // test-pictures/<name>_<pid>.png beside the programs.
  void SaveShot(CIoViewTrend* v, const std::string& name) {
    v->RedrawAll();
    v->UpdateWindow();
    Pump();
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    const auto shot = dir / (name + "_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  }
  std::vector<std::pair<uint16_t, uint32_t>> DayBarRequests() {
    std::lock_guard<std::mutex> g(m_Lock);
    std::vector<std::pair<uint16_t, uint32_t>> out;
    for (const auto& r : m_aKLineRequests)
      if (r.first == 10) out.push_back(r);
    return out;
  }

  std::mutex m_Lock;
  std::vector<std::pair<uint16_t, uint32_t>> m_aKLineRequests;
  // last, so that it stops first: its connections' threads call the responder, which records
  // into the two above
  peers::QuoteServer m_Server;
};


}  // namespace trendtest
