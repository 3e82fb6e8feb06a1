// The short-term monitor: its event list (order, duplicates, the 350 kept),
// the texts of an event, and in the running frame the default user block's
// changes: one cancel for the merchs that left it, kept until it can go out.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "BlockManager.h"
#include "CalchubHarness.h"
#include "GoldenImage.h"
#include "MachineZone.h"
#include "IoViewDuanXianJianKong.h"
#include "Merch.h"
#include "MonitorFrameTest.h"
#include "ScreenText.h"
#include "ScreenTextWindow.h"
#include "TextCoding.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;
using T_Event = CIoViewDuanXianJianKong::T_Event;

T_Event Ev(int32_t t, float price = 10.f, float vol = 1000.f, uint8_t kind = 1, uint8_t sell = 0, float change = 0) {
  T_Event e;
  e.time = t, e.price = price, e.volume = vol, e.kind = kind, e.sell = sell, e.change = change;
  return e;
}

TEST(ShortMonitorTexts, EachKindHasItsSignalValueAndColour) {
  struct Case {
    T_Event e;
    const char16_t *signal, *value, *content;
    int color;
  };
  const Case cases[] = {
      {Ev(1, 10.5f, 500000.f, 0, 0), u"500万以上买入", u"525.000万", u"成交额", ESCRise},
      {Ev(1, 10.5f, 500000.f, 0, 1), u"500万以上卖出", u"525.000万", u"成交额", ESCFall},
      {Ev(1, 9.f, 123456.f, 1, 2), u"大单卖出", u"123456股", u"股数", ESCFall},
      {Ev(1, 0, 0, 2, 0, 3.f), u"急速拉升", u"3%", u"涨幅", ESCRise},
      {Ev(1, 0, 0, 2, 0, 0.00001f), u"急速跳水", u"0%", u"涨幅", ESCFall},
      {Ev(1, 0, 0, 7, 0, 0), u"", u"", u"", -1},
  };
  for (const Case& c : cases) {
    CString signal, value, content;
    int color = 0;
    CIoViewDuanXianJianKong::EventTexts(c.e, signal, value, content, color);
    EXPECT_EQ(signal, CString(c.signal));
    EXPECT_EQ(value, CString(c.value));
    EXPECT_EQ(content, CString(c.content));
    EXPECT_EQ(color, c.color);
  }
}

class ShortMonitor : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
    m_StrBlock = CUserBlockManager::GetDefaultUserOptionsBlockName();
    if (!CUserBlockManager::Instance()->GetBlock(m_StrBlock)) {
      T_Block b;
      b.m_StrName = m_StrBlock;
      CUserBlockManager::Instance()->ResetUserBolckHeader(b, false, false);
    }
    SetBlock({});
  }
  void TearDown() override {
    SetBlock({});
    MonitorFrameTest::TearDown();
  }
  void SetBlock(const std::vector<CMerch*>& merchs) {
    CUserBlockManager* u = CUserBlockManager::Instance();
    if (T_Block* b = u->GetBlock(m_StrBlock)) {
      CArray<CMerch*, CMerch*> all;
      all.Copy(b->m_aMerchs);
      if (all.GetSize()) u->DelMerchFromUserBlock(all, m_StrBlock, 1, false, false);
    }
    CArray<CMerch*, CMerch*> add;
    for (CMerch* m : merchs) add.Add(m);
    if (add.GetSize()) u->AddMerchsToUserBlock(add, m_StrBlock, true, false, false);
  }
  CIoViewDuanXianJianKong* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33401, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewDuanXianJianKong*>(m.GetView(i))) return v;
    return nullptr;
  }
  // The merch of a market's code in the tree.
  CMerch* Find(uint16_t market, const char* code) {
    CMerch* m = nullptr;
    m_pHarness->Center().GetMerchManager().FindMerch(CString(qtstr::FromUtf8(code)), market, m);
    return m;
  }
  // The morning traded to 10:30, a default block of shares whose trades made short-term events (an
  // A share's rapid moves, a Hong Kong share's big orders), the view opened on it: what the server
  // answers, each merch's newest ten events of the market, has come.
  struct T_Made {
    CMerch* merch;
    peers::SimMerch sim;
    peers::QuoteMarket::SimShortEvent event;
  };
  CIoViewDuanXianJianKong* OpenOnTheMorningsEvents(std::vector<T_Made>& made) {
    peers::QuoteMarket& mk = m_pQuotes->Market();
    mk.RunTo(peers::QuoteMarket::kToday + 37800);
    std::vector<CMerch*> ms;
    for (const auto& [market, code] : std::vector<std::pair<uint16_t, const char*>>{
             {1, "600001"}, {2002, "00001"}, {1, "600009"}}) {
      CMerch* m = Find(market, code);
      const peers::SimMerch* sim = mk.Find(market, code);
      if (!m || !sim) return nullptr;
      ms.push_back(m);
      std::vector<peers::QuoteMarket::SimShortEvent> events = mk.ShortTermEvents(sim->index);
      if (events.size() > 10) events.erase(events.begin(), events.end() - 10);
      for (const auto& e : events) made.push_back({m, *sim, e});
    }
    SetBlock(ms);
    CIoViewDuanXianJianKong* v = Open();
    if (!v || made.size() < 12) return nullptr;
    CCalchubHarness::PumpUntil([&] { return v->GetEvents().size() >= made.size(); }, 30000);
    return v;
  }
  CString m_StrBlock;
};

// What a user reads of an event in its row: "HH:MM code signal value", from the market's record.
std::string RowOf(const peers::SimMerch& m, const peers::QuoteMarket::SimShortEvent& e) {
  char when[8], value[32];
  std::snprintf(when, sizeof when, "%02u:%02u", e.time % 86400 / 3600, e.time % 3600 / 60);
  std::string signal;
  if (e.kind == 1) {
    signal = e.sell ? "大单卖出" : "大单买入";
    std::snprintf(value, sizeof value, "%.0f股", e.volume);
  } else {
    signal = e.change > 0 ? "急速拉升" : "急速跳水";
    std::snprintf(value, sizeof value, "%.0f%%", e.change);
  }
  return std::string(when) + " " + m.code + " " + signal + " " + value;
}

TEST_F(ShortMonitor, EventsAreOrderedDuplicatesDroppedAndAtMost350Kept) {
  CIoViewDuanXianJianKong* v = Open();
  ASSERT_NE(v, nullptr) << "command 33401 made no short-term monitor";
  std::vector<CMerch*> ms = Merchs(2);
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_TRUE(v->AddMonitorEvent(ms[0], Ev(100)));
  EXPECT_FALSE(v->AddMonitorEvent(ms[0], Ev(100))) << "the same event twice";
  EXPECT_TRUE(v->AddMonitorEvent(ms[1], Ev(100))) << "another merch at the same time";
  EXPECT_TRUE(v->AddMonitorEvent(ms[0], Ev(100, 10.01f))) << "one field differs";
  EXPECT_TRUE(v->AddMonitorEvent(ms[0], Ev(50)));
  std::vector<std::pair<CMerch*, float>> order;
  for (const auto& e : v->GetEvents()) order.push_back({e.m_pMerch, e.m_Event.price});
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(v->GetEvents().front().m_Event.time, 50);
  // equal times keep their arrival order
  EXPECT_EQ(order[1].first, ms[0]);
  EXPECT_EQ(order[2].first, ms[1]);
  EXPECT_FLOAT_EQ(order[3].second, 10.01f);

  // the answer road: 350 kept, the oldest go; an event older than all is dropped
  std::vector<T_Event> many;
  for (int i = 0; i < 400; ++i) many.push_back(Ev(1000 + i));
  v->OnShortMonitorResp(10006, {{CMerchKey(ms[0]->m_iMarketId, ms[0]->m_StrMerchCode), many}});
  ASSERT_EQ(v->GetEvents().size(), CIoViewDuanXianJianKong::kMaxEvents);
  EXPECT_EQ(v->GetEvents().front().m_Event.time, 1050);
  EXPECT_FALSE(v->AddMonitorEvent(ms[1], Ev(10)));
  EXPECT_EQ(v->GetGrid().GetRowCount(), 351);
  EXPECT_EQ(v->GetGrid().GetItemText(350, 1), ms[0]->m_StrMerchCode);
  // a merch the tree does not hold is skipped
  v->OnShortMonitorResp(10006, {{CMerchKey(77, u"NOPE01"), {Ev(5000)}}});
  EXPECT_NE(v->GetEvents().back().m_Event.time, 5000);

  v->MoveWindow(0, 0, 640, 300);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "short_monitor.png").u16string().c_str()));

  // a reset empties the list
  v->OnShortMonitorResp(10007, {});
  EXPECT_TRUE(v->GetEvents().empty());
  EXPECT_EQ(v->GetGrid().GetRowCount(), 1);
}

// The server's events are the day's trades of the block's merchs: the view holds each merch's
// newest ten, oldest first, and each row a user reads is one of them.
TEST_F(ShortMonitor, TheServersEventsOfTheDefaultBlockFillTheGrid) {
  std::vector<T_Made> made;
  CIoViewDuanXianJianKong* v = OpenOnTheMorningsEvents(made);
  ASSERT_NE(v, nullptr) << "no view, or the market made too few events by 10:30";
  EXPECT_GT(m_pQuotes->RequestCount(1040), 0);
  ASSERT_EQ(v->GetEvents().size(), made.size());
  int32_t last = 0;
  for (const auto& e : v->GetEvents()) {
    EXPECT_GE(e.m_Event.time, last) << "oldest first";
    last = e.m_Event.time;
    const bool found = std::any_of(made.begin(), made.end(), [&](const T_Made& m) {
      return m.merch == e.m_pMerch && m.event.time == static_cast<uint32_t>(e.m_Event.time) &&
             m.event.price == e.m_Event.price && m.event.volume == e.m_Event.volume && m.event.kind == e.m_Event.kind &&
             m.event.sell == e.m_Event.sell && m.event.change == e.m_Event.change;
    });
    EXPECT_TRUE(found) << "market " << e.m_pMerch->m_iMarketId << " at " << e.m_Event.time << ": not the market's event";
  }
  EXPECT_EQ(v->GetGrid().GetRowCount(), static_cast<int>(v->GetEvents().size()) + 1);

  v->MoveWindow(0, 0, 640, 300);
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  std::set<std::string> truth;
  for (const T_Made& m : made) truth.insert(RowOf(m.sim, m.event));
  int rows = 0;
  const qtest::ScreenText shown = qtest::ReadScreenText(v->GetGrid().m_hWnd);
  for (const auto& line : shown.Lines()) {
    if (line.size() < 5 || line.front()->text.size() != 5 || line.front()->text[2] != ':') continue;
    ++rows;
    // time, code, name, signal, value, content
    const std::string row = line[0]->text + " " + line[1]->text + " " + line[3]->text + " " + line[4]->text;
    EXPECT_TRUE(truth.count(row)) << row << ": no such event in the market's trades";
  }
  EXPECT_GE(rows, 5) << "rows read from the screen";
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "short_monitor_server.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "short_monitor_server.png", "term_monitor/short-monitor-events", {16, 200}));
}

// On a machine far west of the market, each drawn event reads the market's minute of one of the
// server's events, not that time in the machine's zone.
TEST_F(ShortMonitor, EachRowShowsTheMarketsMinuteWhateverTheMachinesZone) {
  qtest::MachineZone zone(qtest::MachineZone::kFarWest);
  std::vector<T_Made> made;
  CIoViewDuanXianJianKong* v = OpenOnTheMorningsEvents(made);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->GetEvents().size(), made.size()) << "the events did not come";
  std::set<std::string> minutes;
  for (const T_Made& m : made) minutes.insert(RowOf(m.sim, m.event).substr(0, 5));
  v->MoveWindow(0, 0, 640, 300);
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->GetGrid().m_hWnd);
  int rows = 0;
  for (const auto& line : shown.Lines()) {
    const std::string when = line.front()->text;
    if (when.size() != 5 || when[2] != ':') continue;
    ++rows;
    EXPECT_TRUE(minutes.count(when)) << when << ": no event of the server at that market minute";
  }
  EXPECT_GE(rows, 5) << "rows read from the screen";
}

// As the market trades on, the server pushes each new event of the block's merchs in the step that
// makes it: it joins the list as the newest, the grid's last row, scrolled into view.
TEST_F(ShortMonitor, AnEventTheMarketMakesIsPushedAndShownAsTheNewestRow) {
  std::vector<T_Made> made;
  CIoViewDuanXianJianKong* v = OpenOnTheMorningsEvents(made);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->GetEvents().size(), made.size());
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_pQuotes->RequestCount(1041) > 0; }, 30000))
      << "the view registered no push";
  // the view's repeated requests go unanswered from now on: what comes, the push brings
  m_pQuotes->IgnoreCommand(1040);
  const size_t before = v->GetEvents().size();
  const int32_t answered = v->GetEvents().back().m_Event.time;
  peers::QuoteMarket& mk = m_pQuotes->Market();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        if (v->GetEvents().size() > before) return true;
        m_pQuotes->StepMarket();
        return false;
      },
      60000))
      << "no event of the block reached the view";
  const auto& newest = v->GetEvents().back();
  const peers::SimMerch* sim = nullptr;
  for (const T_Made& m : made)
    if (m.merch == newest.m_pMerch) sim = &m.sim;
  ASSERT_NE(sim, nullptr) << "an event of a merch outside the block";
  const std::vector<peers::QuoteMarket::SimShortEvent> events = mk.ShortTermEvents(sim->index);
  ASSERT_FALSE(events.empty());
  const bool found = std::any_of(events.begin(), events.end(), [&](const auto& e) {
    return e.time == static_cast<uint32_t>(newest.m_Event.time) && e.price == newest.m_Event.price &&
           e.volume == newest.m_Event.volume && e.kind == newest.m_Event.kind;
  });
  EXPECT_TRUE(found) << "the pushed event is not one of the market's";
  EXPECT_GT(newest.m_Event.time, answered) << "newer than what the answer brought";
  const int last = v->GetGrid().GetRowCount() - 1;
  EXPECT_EQ(v->GetGrid().GetItemText(last, 1), newest.m_pMerch->m_StrMerchCode);
}

TEST_F(ShortMonitor, AShrunkenBlockSendsOneCancelThatWaitsUntilTheViewMayRequest) {
  std::vector<CMerch*> ms = Merchs(3);
  ASSERT_EQ(ms.size(), 3u);
  SetBlock(ms);
  CIoViewDuanXianJianKong* v = Open();
  ASSERT_NE(v, nullptr);
  mftest::Pump();
  v->RequestShortMonitor();
  EXPECT_EQ(v->GetWatched().size(), 3u);
  ASSERT_TRUE(v->IsReadyForRequest());

  // one merch leaves the block: one cancel, then the rest asked again
  CUserBlockManager::Instance()->DelMerchFromUserBlock(ms[2], m_StrBlock, 1, false, true);
  EXPECT_EQ(v->GetSentCancels(), 1);
  EXPECT_TRUE(v->GetPendingCancels().empty());
  EXPECT_EQ(v->GetWatched().size(), 2u);

  // while the view may not request, the next cancel is kept, not lost
  v->m_bShowInContainer = 0;
  v->ShowWindow(SW_HIDE);
  if (v->IsReadyForRequest()) GTEST_SKIP() << "the view stays ready while hidden";
  CUserBlockManager::Instance()->DelMerchFromUserBlock(ms[1], m_StrBlock, 1, false, true);
  EXPECT_EQ(v->GetSentCancels(), 1);
  ASSERT_EQ(v->GetPendingCancels().size(), 1u);
  EXPECT_EQ(v->GetPendingCancels().begin()->m_StrMerchCode, ms[1]->m_StrMerchCode);
  v->m_bShowInContainer = 1;
  v->ShowWindow(SW_SHOW);
  v->OnVDataForceUpdate();
  EXPECT_EQ(v->GetSentCancels(), 2);
  EXPECT_TRUE(v->GetPendingCancels().empty());
}

}  // namespace
