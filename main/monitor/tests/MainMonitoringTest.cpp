// Immediate monitoring in the running frame: the view of command 33422 hosts
// the main-force panel, the panel refuses to start without a range or a
// value, pushed main-force hits from the loopback quote server reach its list
// with their alerts, the element keeps outside names from breaking it, and
// command 2321 places the floating window on the frame.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CalchubHarness.h"
#include "DlgMainMontiorInfo.h"
#include "DlgSelectPlate.h"
#include "GoldenImage.h"
#include "IoViewMainMonitoring.h"
#include "MessageBoxFront.h"
#include "Language.h"
#include "MachineZone.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MonitorFrameTest.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "WindowInput.h"
#include "WindowPicture.h"
#include "QuoteServer.h"
#include "ScreenText.h"
#include "ScreenTextWindow.h"
#include "SelectionInstall.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;

std::vector<CString> g_sounds;
std::vector<CString> g_boxes;
int RecordBox(const CString& StrText, const CString&, UINT, int) {
  g_boxes.push_back(StrText);
  return IDOK;
}
std::vector<CString> g_lines;
void RecordSound(const CString& StrFile) { g_sounds.push_back(StrFile); }
void RecordLine(CMerch* pMerch, const T_MMRecord&, float, float, const CString& StrTitle) {
  g_lines.push_back(pMerch->m_StrMerchCode + u" " + StrTitle);
}

class MainMonitoring : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    g_sounds.clear();
    g_lines.clear();
    SetMainMonitorAlerts({&RecordSound, &RecordLine});
    ASSERT_TRUE(StartFrame());
    m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // the morning's large trades are there
    g_boxes.clear();
    SetMessageBoxFront(RecordBox);
  }
  void TearDown() override {
    SetMainMonitorAlerts({});
    MonitorFrameTest::TearDown();
  }
  CIoViewMainMonitoring* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33422, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewMainMonitoring*>(m.GetView(i))) return v;
    return nullptr;
  }
  static CString LastBox() { return g_boxes.empty() ? CString() : g_boxes.back(); }
  int MarketOf(CMerch* m) { return m->m_pMarket ? m->m_pMarket->m_MarketInfo.m_iMarketId : m->m_iMarketId; }
  // Starts the panel on the merch's market: buys and sells of any size, the sound as given.
  void StartOnMarketOf(CDlgMainMontiorInfo* panel, CMerch* m, int sound) {
    panel->m_iRangeKind = 0;
    panel->m_iRangeId = MarketOf(m);
    panel->m_iDirectionIndex = 2;  // buys and sells
    panel->m_StrThreshold = u"0";
    panel->m_iSound = sound;
    panel->WriteControls();
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdStart, BN_CLICKED), 0);
  }
  std::filesystem::path Save(CWnd* w, const char* name) {
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump();
    const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(QtSaveWindowImage(w->m_hWnd, (out / name).u16string().c_str()));
    return out / name;
  }
};

TEST_F(MainMonitoring, ThePanelRefusesToStartWithoutARangeOrAValue) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr) << "command 33422 made no immediate-monitoring view";
  CDlgMainMontiorInfo* panel = v->GetPanel();
  ASSERT_TRUE(v->HasPanelWindow());
  v->ActivateIoView(CString());
  mftest::Pump();
  ASSERT_TRUE(v->IsActiveIoView());
  CMerch* first = Share(0);
  ASSERT_NE(first, nullptr);
  struct Case {
    int kind, id;
    const char16_t* threshold;
    const char16_t* box;
  };
  const Case cases[] = {
      {0, -1, u"0", u"当前组合内没有商品!"},        // nothing chosen
      {1, -2, u"0", u"当前组合内没有商品!"},        // a user block that does not exist
      {0, 9999, u"0", u"请选择一个市场或者板块!"},  // a market without merchs
      {0, MarketOf(first), u"", u"请输入一个数值!"},  // merchs but no value
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    panel->m_iRangeKind = c.kind;
    panel->m_iRangeId = c.id;
    panel->m_StrRangeName = u"无此板块";
    panel->m_aRangeMerchs.RemoveAll();
    panel->m_StrThreshold = c.threshold;
    panel->WriteControls();
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdStart, BN_CLICKED), 0);
    EXPECT_EQ(LastBox(), LgConvertTS(c.box)) << c.id;
    EXPECT_FALSE(panel->m_bRunning) << c.id;
  }
  // the range chosen in the plate choice, and the value "0": it starts, and the button says so
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* plate = dynamic_cast<CDlgSelectPlate*>(&d);
    if (!plate) return IDCANCEL;
    plate->m_iResultTab = 0;
    plate->m_iResultId = MarketOf(first);
    plate->m_StrResultName = u"东湾测试";
    plate->m_aResultMerchs.RemoveAll();
    plate->m_aResultMerchs.Add(first);
    return IDOK;
  });
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdSelectRange, BN_CLICKED), 0);
  SetSelectionDialogRunner({});
  EXPECT_EQ(panel->m_iRangeId, MarketOf(first));
  ASSERT_EQ(panel->m_aRangeMerchs.GetSize(), 1);
  CString shown;
  panel->GetDlgItemText(CDlgMainMontiorInfo::kIdRangeName, shown);
  EXPECT_EQ(shown, LgConvertTS(u"东湾测试"));
  panel->m_StrThreshold = u"0";
  panel->WriteControls();
  g_boxes.clear();
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdStart, BN_CLICKED), 0);
  EXPECT_TRUE(panel->m_bRunning);
  EXPECT_TRUE(g_boxes.empty());
  CString caption;
  panel->GetDlgItemText(CDlgMainMontiorInfo::kIdStart, caption);
  EXPECT_EQ(caption, CString(u"取消监控"));
  EXPECT_FALSE(panel->GetDlgItem(CDlgMainMontiorInfo::kIdThreshold)->IsWindowEnabled());

  // a default element read back: its panel has no range and says so once
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdStart, BN_CLICKED), 0);
  panel->m_iRangeId = -1;
  panel->m_aRangeMerchs.RemoveAll();
  const CString def = v->GetDefaultXml();
  EXPECT_LT(def.Find(u"MM_Data"), 0);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(def).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  g_boxes.clear();
  EXPECT_TRUE(v->FromXml(doc.RootElement()));
  EXPECT_EQ(LastBox(), LgConvertTS(u"当前组合内没有商品!"));
  doc.RootElement()->SetAttribute("IoViewType", "IoViewOther");
  EXPECT_FALSE(v->FromXml(doc.RootElement())) << "another view's element";
}

TEST_F(MainMonitoring, StartingListsTheHitsTheServerHoldsWithoutAnAlert) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  CDlgMainMontiorInfo* panel = v->GetPanel();
  panel->m_iRangeKind = 0;
  // the Hong Kong main board
  panel->m_iRangeId = m_pQuotes->Market().GetLayout() == peers::QuoteMarket::Layout::Exchange ? 2002 : 3000;
  panel->m_iDirectionIndex = 0;
  panel->m_StrThreshold = u"100";
  panel->m_iSound = 1;
  panel->WriteControls();
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdStart, BN_CLICKED), 0);
  ASSERT_TRUE(panel->m_bRunning);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !panel->m_aListRows.empty(); }, 30000))
      << "the server's hits of the day stayed out of the list; asked " << m_pQuotes->RequestCount(1004)
      << " stored " << panel->m_setRecords.size() << " merchs " << panel->m_aRangeMerchs.GetSize();
  for (const auto& row : panel->m_aListRows) EXPECT_EQ(row.m_StrDir, CString(u"A")) << "buys only";
  EXPECT_EQ(panel->GetGrid().GetItemText(1, 1), panel->m_aListRows.front().m_StrCode);
  EXPECT_TRUE(g_sounds.empty()) << "no alert for hits that were there before";
}

// On a machine far west of the market, each drawn hit still reads the market's minute of a large
// trade of that code at that price: the time is the exchange's, not the machine's.
TEST_F(MainMonitoring, EachHitShowsTheMarketsMinuteWhateverTheMachinesZone) {
  qtest::MachineZone zone(qtest::MachineZone::kFarWest);
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  CDlgMainMontiorInfo* panel = v->GetPanel();
  std::vector<CMerch*> merchs = Shares(1);
  ASSERT_FALSE(merchs.empty());
  StartOnMarketOf(panel, merchs[0], 0);
  ASSERT_TRUE(panel->m_bRunning);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return panel->IsListReady() && !panel->m_aListRows.empty(); }, 30000))
      << "the server's hits of the day stayed out of the list";
  const peers::QuoteMarket& market = m_pQuotes->Market();
  qtest::TextRecording recording;
  panel->GetGrid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(panel->GetGrid().m_hWnd);
  int rows = 0;
  for (const auto& line : shown.Lines()) {
    if (line.size() < 4) continue;
    const std::string when = line[0]->text, code = line[1]->text, price = line[3]->text;
    if (when.size() != 5 || when[2] != ':') continue;
    ++rows;
    bool found = false;
    for (const peers::SimMerch& m : market.Merchs()) {
      if (m.code != code) continue;
      for (const peers::SimTick& t : market.LargeTrades(m.index)) {
        const int minute = static_cast<int>(t.time % 86400) / 60;  // the trade's time holds the market's fields
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
        found = found || (when == text && qtest::FigureAgrees(price, t.price));
      }
    }
    EXPECT_TRUE(found) << when << " " << code << " " << price << ": no large trade of it at that market minute";
  }
  EXPECT_GE(rows, 3) << "rows read from the screen";
}

TEST_F(MainMonitoring, PushedHitsReachTheListWithASoundAndAnAlarmLineEach) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  CDlgMainMontiorInfo* panel = v->GetPanel();
  std::vector<CMerch*> merchs = Shares(3);
  ASSERT_EQ(merchs.size(), 3u);
  const int market = MarketOf(merchs[0]);
  panel->m_iRangeKind = 0;
  panel->m_iRangeId = market;
  panel->m_iDirectionIndex = 0;  // buys only
  panel->m_StrThreshold = u"100";
  panel->m_iSound = 1;
  panel->m_iTipWnd = 1;
  panel->WriteControls();
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdStart, BN_CLICKED), 0);
  ASSERT_TRUE(panel->m_bRunning);
  ASSERT_TRUE(panel->IsListReady());
  // the full answer of the start lists the server's hits of the day, without alerts
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !panel->m_aListRows.empty(); }, 30000));
  const size_t held = panel->m_aListRows.size();
  EXPECT_TRUE(g_sounds.empty());
  // the three shares' quotes asked with the start have come, so the pushed rows show their change
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return std::all_of(merchs.begin(), merchs.end(), [](CMerch* m) {
          return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPricePrevClose != 0.f;
        });
      },
      30000))
      << "the range's quotes never came";

  // one pushed message: three buys above the value and one sell
  peers::QuoteBody body;
  // hits of the market's 10:00 (its fields read as UTC), so that the list's picture holds still
  const uint32_t now = peers::QuoteMarket::kToday + 36000;
  // each at 2 % above its previous close, in cents
  std::vector<float> prices;
  for (CMerch* m : merchs) {
    const peers::SimMerch* sim = m_pQuotes->Market().Find(static_cast<uint16_t>(market), qtstr::ToUtf8(m->m_StrMerchCode));
    ASSERT_NE(sim, nullptr);
    prices.push_back(std::round(m_pQuotes->Market().Quote(sim->index).prevClose * 102.f) / 100.f);
  }
  for (size_t i = 0; i < 3; ++i) {
    body.U16(static_cast<uint16_t>(market)).Field(qtstr::ToUtf8(merchs[i]->m_StrMerchCode), 10);
    const uint16_t n = i == 0 ? 2 : 1;
    body.U16(n);
    body.U32(now + static_cast<uint32_t>(i)).F32(prices[i]).F32(500.f + static_cast<float>(i)).U8('A');
    if (n == 2) body.U32(now + 9).F32(prices[i]).F32(900.f).U8('B');
  }
  m_pQuotes->Push(peers::QuoteServer::Packet(1013, 0, 2, body.Str()));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return panel->m_aListRows.size() >= held + 3; }, 30000))
      << "the pushed hits did not reach the list";
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(panel->m_aListRows.size(), held + 3);
  EXPECT_EQ(g_sounds.size(), 3u);
  ASSERT_EQ(g_lines.size(), 3u);
  EXPECT_EQ(g_lines[0], merchs[0]->m_StrMerchCode + u" 主力监控");
  EXPECT_EQ(g_sounds[0], CString(CDlgMainMontiorInfo::kAlarmSound));
  // the newest on top, directly under the header
  EXPECT_EQ(panel->m_aListRows.front().m_StrCode, merchs[2]->m_StrMerchCode);
  EXPECT_EQ(panel->GetGrid().GetItemText(1, 1), merchs[2]->m_StrMerchCode);
  // the price in the share's own decimals, the shares whole
  ASSERT_EQ(merchs[2]->m_iSaveDec, 2);
  CString price;
  price.Format(u"%.2f", prices[2]);
  EXPECT_EQ(panel->GetGrid().GetItemText(1, 3), price);
  // its change against the previous close, the quote having come before the push
  const double prev = m_pQuotes->Market().Quote(m_pQuotes->Market().Find(static_cast<uint16_t>(market), qtstr::ToUtf8(merchs[2]->m_StrMerchCode))->index).prevClose;
  EXPECT_TRUE(qtest::FigureAgrees(qtstr::ToUtf8(panel->GetGrid().GetItemText(1, 4)), prices[2] - prev))
      << qtstr::ToUtf8(panel->GetGrid().GetItemText(1, 4)) << " against " << prices[2] - prev;
  EXPECT_EQ(panel->GetGrid().GetItemText(1, 6), CString(u"A"));
  EXPECT_EQ(panel->GetGrid().GetItemText(1, 7), CString(u"502"));
  // changing the item renames column 7 at once
  panel->SendDlgItemMessage(CDlgMainMontiorInfo::kIdItem, CB_SETCURSEL, 1, 0);
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdItem, CBN_SELCHANGE), 0);
  EXPECT_EQ(panel->GetGrid().GetItemText(0, 7), CString(u"成交额"));

  v->MoveWindow(0, 0, 760, 320);
  EXPECT_TRUE(qtest::MatchesGolden(Save(v, "main_monitoring_hits.png"), "term_monitor/main-monitoring-hits", {16, 200}));

  // the element: outside names cannot add attributes; the rows come back grey
  panel->m_StrRangeName = u"x\" injected=\"1";
  const CString xml = v->ToXml();
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr) << qtstr::ToUtf8(xml);
  EXPECT_EQ(doc.RootElement()->Attribute("injected"), nullptr);
  ASSERT_NE(doc.RootElement()->FirstChildElement("MM_Data"), nullptr);
  // a stop cancels the push of the range's merchs
  const int cancels = m_pQuotes->RequestCount(1020);
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::kIdStart, BN_CLICKED), 0);
  EXPECT_FALSE(panel->m_bRunning);
  EXPECT_TRUE(CCalchubHarness::PumpUntil([&] { return m_pQuotes->RequestCount(1020) > cancels; }, 30000));
  const CString def = v->GetDefaultXml();
  EXPECT_GE(def.Find(u"MakretId=\"-1\""), 0);
  EXPECT_LT(def.Find(u"MM_Data"), 0);
}

// The day's hits are listed when the server's answer comes, before the range's quotes asked with it:
// those rows show " -" for 涨跌 and 涨幅 only until the quotes have come and the market's next hit is
// pushed; then every row, read from the screen, shows its change against the market's previous close.
TEST_F(MainMonitoring, HitsListedBeforeTheirSharesQuotesShowTheirChangesOnceTheQuotesCome) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  CDlgMainMontiorInfo* panel = v->GetPanel();
  std::vector<CMerch*> merchs = Shares(1);
  ASSERT_FALSE(merchs.empty());
  const int market = MarketOf(merchs[0]);
  StartOnMarketOf(panel, merchs[0], 0);
  ASSERT_TRUE(panel->m_bRunning);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return panel->IsListReady() && !panel->m_aListRows.empty(); }, 30000));
  // the rows on the screen: code, price and change
  struct T_Shown {
    std::string code, price, change, percent;
  };
  auto shown = [&] {
    qtest::TextRecording recording;
    panel->GetGrid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    std::vector<T_Shown> out;
    if (const auto grid = qtest::ReadScreenText(panel->GetGrid().m_hWnd).Grid({"代码", "最新价格", "涨跌", "涨幅"}))
      for (size_t r = 0; r < grid->rows.size(); ++r)
        out.push_back({grid->Cell(r, "代码"), grid->Cell(r, "最新价格"), grid->Cell(r, "涨跌"), grid->Cell(r, "涨幅")});
    return out;
  };
  const std::vector<T_Shown> before = shown();
  ASSERT_FALSE(before.empty()) << "no row on the screen";
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const T_Shown& r) { return !qtest::ParseFigure(r.change); }))
      << "every row showed its change at once";
  // the range's quotes come, then the market trades on until a hit is pushed
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        for (const T_Shown& r : before) {
          CMerch* m = nullptr;
          if (!m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(r.code), market, m) || !m ||
              !m->m_pRealtimePrice || m->m_pRealtimePrice->m_fPricePrevClose == 0.f)
            return false;
        }
        return true;
      },
      30000))
      << "the range's quotes never came";
  const int alerts = panel->GetAlertCount();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        m_pQuotes->StepMarket();
        return panel->GetAlertCount() > alerts;
      },
      60000))
      << "no hit pushed";
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  for (const T_Shown& r : shown()) {
    const peers::SimMerch* sim = m_pQuotes->Market().Find(static_cast<uint16_t>(market), r.code);
    const auto price = qtest::ParseFigure(r.price);
    ASSERT_TRUE(sim && price) << r.code << " " << r.price;
    const double prev = m_pQuotes->Market().Quote(sim->index).prevClose, change = *price - prev;
    EXPECT_TRUE(qtest::FigureAgrees(r.change, change) && qtest::FigureAgrees(r.percent, change / prev * 100))
        << r.code << " at " << r.price << ": 涨跌/涨幅 shown " << r.change << " / " << r.percent
        << ", the market's change " << change;
  }
}

// After the close no hit comes to list the day's hits again: rows listed before their shares' quotes
// show their changes once the quotes have come, with the market not traded on.
TEST_F(MainMonitoring, HitsListedBeforeTheirSharesQuotesShowTheirChangesWhenTheQuotesComeWithoutAnotherHit) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  CDlgMainMontiorInfo* panel = v->GetPanel();
  std::vector<CMerch*> merchs = Shares(1);
  ASSERT_FALSE(merchs.empty());
  const int market = MarketOf(merchs[0]);
  StartOnMarketOf(panel, merchs[0], 0);
  ASSERT_TRUE(panel->m_bRunning);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return panel->IsListReady() && !panel->m_aListRows.empty(); }, 30000));
  auto lacking = [&] {
    return std::count_if(panel->m_aListRows.begin(), panel->m_aListRows.end(),
                         [](const T_MMdataXml& r) { return !qtest::ParseFigure(qtstr::ToUtf8(r.m_StrRise)); });
  };
  ASSERT_GT(lacking(), 0) << "every row showed its change at once";
  // a hit pushed now goes on top, where it stays while the rows get their changes: a hit older than
  // every one stored comes last in the store's order
  T_MMRecord pushed = *std::prev(panel->m_setRecords.end());
  pushed.m_iTime -= 60;
  ASSERT_TRUE(panel->AddRecord(pushed.m_pMerch, pushed, true));
  const T_MMdataXml top = panel->m_aListRows.front();
  const int alerts = panel->GetAlertCount();
  EXPECT_TRUE(CCalchubHarness::PumpUntil([&] { return lacking() == 0; }, 30000))
      << lacking() << " rows still without their change";
  EXPECT_EQ(panel->m_aListRows.front().m_StrTime + panel->m_aListRows.front().m_StrCode, top.m_StrTime + top.m_StrCode)
      << "the pushed hit left the top";
  EXPECT_EQ(panel->GetGrid().GetItemText(1, 0) + panel->GetGrid().GetItemText(1, 1), top.m_StrTime + top.m_StrCode);
  EXPECT_EQ(panel->GetAlertCount(), alerts) << "a hit came";
  for (const T_MMdataXml& r : panel->m_aListRows) {
    const peers::SimMerch* sim = m_pQuotes->Market().Find(static_cast<uint16_t>(market), qtstr::ToUtf8(r.m_StrCode));
    const auto price = qtest::ParseFigure(qtstr::ToUtf8(r.m_StrNew));
    ASSERT_TRUE(sim && price) << qtstr::ToUtf8(r.m_StrCode);
    const double change = *price - m_pQuotes->Market().Quote(sim->index).prevClose;
    EXPECT_TRUE(qtest::FigureAgrees(qtstr::ToUtf8(r.m_StrRise), change))
        << qtstr::ToUtf8(r.m_StrCode) << " 涨跌 " << qtstr::ToUtf8(r.m_StrRise) << ", the market's " << change;
  }
}

// The market's own large trades as it trades on: each pushed hit reaches the
// list with its sound, in a range the user chose with the sound on.
TEST_F(MainMonitoring, TheMarketsOwnPushedHitsPlayTheSound) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  CDlgMainMontiorInfo* panel = v->GetPanel();
  std::vector<CMerch*> merchs = Shares(1);
  ASSERT_FALSE(merchs.empty());
  StartOnMarketOf(panel, merchs[0], 1);
  ASSERT_TRUE(panel->m_bRunning);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return panel->IsListReady() && !panel->m_aListRows.empty(); }, 30000));
  EXPECT_TRUE(g_sounds.empty());
  const CString top = panel->GetGrid().GetItemText(1, 0) + panel->GetGrid().GetItemText(1, 1);
  // the server pushes a large trade of a step as it happens to the merchs of the market registered
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        m_pQuotes->StepMarket();
        return panel->GetAlertCount() > 0;
      },
      60000))
      << "no large trade of the market reached the list; registrations " << m_pQuotes->RequestCount(1013);
  CCalchubHarness::PumpUntil([] { return false; }, 200);
  EXPECT_FALSE(g_sounds.empty()) << "a pushed hit played no sound";
  for (const CString& s : g_sounds) EXPECT_EQ(s, CString(CDlgMainMontiorInfo::kAlarmSound));
  // the newest hit on top of the list
  EXPECT_NE(panel->GetGrid().GetItemText(1, 0) + panel->GetGrid().GetItemText(1, 1), top);
  EXPECT_EQ(panel->GetGrid().GetItemText(1, 1), panel->m_aListRows.front().m_StrCode);
  EXPECT_EQ(static_cast<int>(g_sounds.size()), panel->GetAlertCount());
}

TEST_F(MainMonitoring, Command2321PlacesTheWindowAndShowsTheSameOneAgain) {
  CWnd* w = nullptr;
  // 900 x 450 on a small frame and on a large one, then centred on the frame
  for (const CSize size : {CSize(1600, 1000), CSize(1280, 720)}) {
    m_pFrame->ShowWindow(SW_RESTORE);
    m_pFrame->MoveWindow(0, 0, size.cx, size.cy);
    mftest::Pump();
    m_pFrame->SendMessage(WM_COMMAND, 2321, 0);
    mftest::Pump();
    w = m_pFrame->GetImmediateMonitoringDlg();
    ASSERT_NE(w, nullptr) << "command 2321 made no window";
    EXPECT_TRUE(w->IsWindowVisible());
    CRect rc, frame;
    w->GetWindowRect(&rc);
    m_pFrame->GetWindowRect(&frame);
    EXPECT_EQ(rc.Width(), 900) << size.cx;
    EXPECT_EQ(rc.Height(), 450) << size.cx;
    // kept inside the work area
    RECT area;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const CRect centre = m_pFrame->IsWindowVisible() ? frame : CRect(area);
    const int x = std::max<int>(area.left, std::min<int>(centre.CenterPoint().x - 450, area.right - 900));
    const int y = std::max<int>(area.top, std::min<int>(centre.CenterPoint().y - 225, area.bottom - 450));
    EXPECT_EQ(rc.TopLeft(), CPoint(x, y)) << size.cx;
  }
  auto* dlg = dynamic_cast<CDlgImmediateMonitoring*>(w);
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->GetView(), nullptr);
  ASSERT_TRUE(dlg->GetView()->HasPanelWindow());
  CString title;
  w->GetWindowText(title);
  EXPECT_EQ(title, CString(u"即时监察"));
  // opened with nothing chosen it watches the first A-share market: the day's hits so far are listed
  CDlgMainMontiorInfo* panel = dlg->GetView()->GetPanel();
  EXPECT_TRUE(panel->m_bRunning);
  EXPECT_EQ(panel->m_iRangeKind, 0);
  EXPECT_GT(panel->m_aRangeMerchs.GetSize(), 0);
  EXPECT_TRUE(CCalchubHarness::PumpUntil([&] { return !panel->m_aListRows.empty(); }, 30000)) << "no hits listed";
  dlg->GetView()->GetPanel()->m_StrThreshold = u"12.5";
  Save(w, "immediate_monitoring.png");
  w->ShowWindow(SW_HIDE);
  m_pFrame->SendMessage(WM_COMMAND, 2321, 0);
  mftest::Pump();
  EXPECT_EQ(m_pFrame->GetImmediateMonitoringDlg(), w);
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(dlg->GetView()->GetPanel()->m_StrThreshold, CString(u"12.5"));
}

// Where the window is when it is first shown: a window manager maps it there
// and may keep it there, so it is centred on the frame by then, not moved after.
HWND g_watched = nullptr;
std::vector<CRect> g_shownAt;
LRESULT CALLBACK RecordShown(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && m && m->message == WM_WINDOWPOSCHANGED) {
    const auto* wp = reinterpret_cast<const WINDOWPOS*>(m->lParam);
    CWnd* w = CWnd::FromHandlePermanent(m->hwnd);
    if (wp && (wp->flags & SWP_SHOWWINDOW) && w && dynamic_cast<CDlgImmediateMonitoring*>(w))
      g_shownAt.emplace_back(wp->x, wp->y, wp->x + wp->cx, wp->y + wp->cy);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MainMonitoring, Command2321ShowsTheWindowWhereItIsCentred) {
  m_pFrame->ShowWindow(SW_RESTORE);
  m_pFrame->MoveWindow(0, 0, 1600, 1000);
  mftest::Pump();
  g_shownAt.clear();
  HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &RecordShown, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 2321, 0);
  mftest::Pump();
  ::UnhookWindowsHookEx(hook);
  CWnd* w = m_pFrame->GetImmediateMonitoringDlg();
  ASSERT_NE(w, nullptr);
  CRect now;
  w->GetWindowRect(&now);
  ASSERT_FALSE(g_shownAt.empty()) << "the window was not shown";
  EXPECT_EQ(g_shownAt.front(), now) << "shown at " << g_shownAt.front().left << "," << g_shownAt.front().top
                                    << " and moved to " << now.left << "," << now.top << " after";
}

TEST_F(MainMonitoring, TheMenusOfferTheLayoutOrTheViewGroupAndTheStyle) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  auto texts = [](CMenu& m) {
    std::vector<CString> out;
    for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
      CString s;
      m.GetMenuString(i, s, MF_BYPOSITION);
      if (!s.IsEmpty()) out.push_back(s);
    }
    return out;
  };
  CMenu panel;
  ASSERT_TRUE(CDlgMainMontiorInfo::BuildContextMenu(panel));
  EXPECT_EQ(texts(panel), (std::vector<CString>{u"版面布局", u"风格设置(&O)\tAlt+O"}));
  EXPECT_EQ(panel.GetMenuItemID(1), 32780u);
  CMenu view;
  ASSERT_TRUE(v->BuildContextMenu(view));
  const std::vector<CString> got = texts(view);
  // the view group replaces the layout; the page's items (insert, close the content or the window) after
  EXPECT_EQ(got, (std::vector<CString>{u"风格设置(&O)\tAlt+O", u"视图分组", u"插入内容", u"关闭内容", u"关闭窗口"}));
  CMenu* groups = nullptr;
  for (UINT i = 0; i < view.GetMenuItemCount(); ++i) {
    CString s;
    view.GetMenuString(i, s, MF_BYPOSITION);
    if (s == u"视图分组") groups = view.GetSubMenu(static_cast<int>(i));
  }
  ASSERT_NE(groups, nullptr);
  EXPECT_TRUE(groups->GetMenuState(63023 + v->GetOwnerManager()->GetGroupId(), MF_BYCOMMAND) & MF_CHECKED);
}

// The view's menu, opened by a right click on its panel, and its 视图分组:
// each open menu window has the skin's menu ground and its texts drawn.
TEST_F(MainMonitoring, ItsMenuOpenedByARightClickOnThePanelDrawsInTheSkinsColours) {
  CIoViewMainMonitoring* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->GetPanel(), nullptr);
  int groups = -1;
  {
    CMenu view;
    ASSERT_TRUE(v->BuildContextMenu(view));
    for (UINT i = 0; i < view.GetMenuItemCount(); ++i) {
      CString s;
      view.GetMenuString(i, s, MF_BYPOSITION);
      if (s == u"视图分组") groups = static_cast<int>(i);
    }
    view.DestroyMenu();
  }
  ASSERT_GE(groups, 0);
  ApplySkinMenuColors();
  int clicks = 0;
  auto rightClick = [&] {
    v->ActivateIoView(CString());
    mftest::Pump();
    CRect rc;
    v->GetPanel()->GetWindowRect(&rc);
    // one click after another in one place would be a double click
    const POINT at{rc.CenterPoint().x, rc.CenterPoint().y + (clicks++ % 2 ? 10 : 0)};
    const HWND under = ::WindowFromPoint(at);
    ASSERT_TRUE(under == v->GetPanel()->m_hWnd || ::IsChild(v->GetPanel()->m_hWnd, under));
    QtInjectMouse(under, WM_MOUSEMOVE, at);
    QtInjectMouse(under, WM_RBUTTONDOWN, at);
    QtInjectMouse(under, WM_RBUTTONUP, at);
    mftest::Pump(20);
  };
  const struct {
    const char* name;
    int subItem;
    std::vector<size_t> rows;  // texts of each window
  } cases[] = {{"main-monitoring-menu", -1, {5}}, {"main-monitoring-menu-groups", groups, {5, 3}}};
  for (const auto& c : cases) {
    const auto files = qtest::SaveOpenMenuPictures(rightClick, c.name, c.subItem);
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, c.rows, c.name);
  }
}

}  // namespace
