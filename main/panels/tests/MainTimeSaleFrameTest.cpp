// The main-force monitor in the running terminal over the loopback quote
// server: the large trades it answers for the whole market, the 200/150
// limits and duplicates, the tabs' blocks and the floating window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "BlockConfig.h"
#include "CalchubHarness.h"
#include "DlgMainTimeSale.h"
#include "FaceScheme.h"
#include "IoViewMainTimeSale.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "LoggedInFrameTestSupport.h"
#include "MachineZone.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "ScreenText.h"
#include "ScreenTextWindow.h"
#include "WindowInput.h"
#include "WindowPaint.h"
#include "tinyxml.h"

namespace maintimesale {

using T = CIoViewMainTimeSale::T_MainTimeSale;

// Runs the monitor in a live main frame and checks it against the simulated market's large trades,
// against trades handed straight to OnPluginResp, and against block and language tables changed by
// the test. Open creates the view by command and returns it with a fixed size; tests that need the
// server's trades then pump until enough rows have arrived. The floating window and the block
// configuration are reached through static accessors and outlive a view, so TearDown removes them
// after each test.
class MainTimeSale : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
    // 36000 seconds is ten hours, so the market is run to 10:00 of its day before a view is
    // opened.
    m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // the morning's large trades are there
  }
  void TearDown() override {
    // The floating window goes first, while the frame it was opened from still exists.
    if (CDlgMainTimeSale* d = CDlgMainTimeSale::GetMainTimeSale()) d->DestroyWindow();
    LoggedInFrameTest::TearDown();
    // Blocks added by one test would otherwise still be found by the next.
    CBlockConfig::Instance()->Clear();
  }
  // Sends the menu command and then searches the page's pane for the view it made. Returns null if
  // the page or the view is missing, so callers assert the result.
  CIoViewMainTimeSale* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33370, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewMainTimeSale*>(m.GetView(i))) {
        m.SetCurTab(i);
        // A fixed size keeps the tab rectangles and the number of drawn rows independent of the
        // frame's layout.
        v->MoveWindow(0, 0, 520, 400);
        mftest::Pump();
        return v;
      }
    return nullptr;
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
  // The i-th A share of the first exchange (market 1), as the market lists them.
  static constexpr int kShares = 1;
  CString ShareCode(size_t i) const { return qtstr::FromUtf8(m_pQuotes->Market().MerchsOf(kShares).at(i)->code); }
};

// Covers the path from the server's trades to the grid, then the click that opens the floating
// window. Several trades may share a time, so the order check only forbids going back.
TEST_F(MainTimeSale, TheServersLargeTradesAreListedOldestFirst) {
  ASSERT_EQ(FindIoViewTypeInfoById(33370)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewMainTimeSale));
  CIoViewMainTimeSale* v = Open();
  ASSERT_NE(v, nullptr) << "command 33370 made no monitor";
  ASSERT_EQ(v->GetTabs().GetSize(), 5);
  ASSERT_TRUE(PumpUntil([&] { return v->GetGrid().GetRowCount() >= 6; })) << "no trades arrived";
  int last = 0;
  for (const T* t : v->GetTrades()) {
    EXPECT_GE(t->m_iTime, last);
    last = t->m_iTime;
  }
  const CString kind = v->GetGrid().GetItemText(0, 2);
  EXPECT_TRUE(kind == u"A" || kind == u"B");
  EXPECT_GT(v->GetGrid().GetColumnWidth(3), 0);
  EXPECT_FALSE(v->GetGrid().GetItemText(0, 3).IsEmpty());
  // The colour follows the side shown in the same cell: the rise colour for A, the fall colour for
  // B.
  EXPECT_EQ(v->GetGrid().GetItemFgColour(0, 2), v->GetIoViewColor(kind == u"A" ? ESCRise : ESCFall));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("main_time_sale").u16string().c_str()));

  // the floating tab opens the window, whose monitor has no floating tab
  const CRect tab = v->GetTabs()[4].m_Rect;
  // The mouse input takes screen coordinates, so the middle of the tab is converted from the
  // view's client area. The press and the release together make the click.
  CPoint pt = tab.CenterPoint();
  v->ClientToScreen(&pt);
  ASSERT_TRUE(QtInjectMouse(v->m_hWnd, WM_LBUTTONDOWN, pt));
  ASSERT_TRUE(QtInjectMouse(v->m_hWnd, WM_LBUTTONUP, pt));
  mftest::Pump();
  CDlgMainTimeSale* d = CDlgMainTimeSale::GetMainTimeSale();
  ASSERT_NE(d, nullptr);
  auto* floating = dynamic_cast<CIoViewMainTimeSale*>(d->GetView());
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsFloating());
  EXPECT_EQ(floating->GetTabs().GetSize(), 4);
  // Clicking the floating tab opens the window without becoming the current tab.
  EXPECT_EQ(v->GetCurTab(), 0);
}

// Each drawn row, read from the screen, is one of the market's large trades of that share at its
// price and side, its size in the share's market lots: a Hong Kong share's (a lot of 1) in shares.
TEST_F(MainTimeSale, EachRowShowsALargeTradeWithItsSizeInItsMarketsLots) {
  CIoViewMainTimeSale* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return v->GetGrid().GetRowCount() >= 6; })) << "no trades arrived";
  const peers::QuoteMarket& market = m_pQuotes->Market();
  // Must exist before the repaint, since the rows are read back from the text drawn while it
  // records.
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->GetGrid().m_hWnd);
  int rows = 0, inShares = 0;
  for (const auto& line : shown.Lines()) {
    if (line.size() < 4) continue;
    const std::string name = line[1]->text, side = line[2]->text, cell = line[3]->text;
    const size_t slash = cell.find('/');
    // Only a line with a slash in its fourth text and A or B as its side counts as a trade row;
    // headings and other text are passed over.
    if (slash == std::string::npos || (side != "A" && side != "B")) continue;
    ++rows;
    const peers::SimMerch* merch = nullptr;
    for (const peers::SimMerch& m : market.Merchs())
      if (m.name == name && !merch) merch = &m;
    ASSERT_NE(merch, nullptr) << "no share named " << name;
    // The lower bound of 1 prevents a division by zero for a market whose unit is 0.
    const unsigned lot = std::max<unsigned>(1, market.FindMarket(merch->market)->volumeUnit);
    inShares += lot == 1;
    const std::string price = cell.substr(0, slash), size = cell.substr(slash + 1);
    bool found = false;
    // One trade has to match in price, size and side at once. For example, a volume of 50000 must
    // read as 500 with a lot of 100, but as 50000 with a lot of 1. Side B goes with direction 1,
    // and side A with any other.
    for (const peers::SimTick& t : market.LargeTrades(merch->index))
      found = found || (qtest::FigureAgrees(price, t.price) && qtest::FigureAgrees(size, t.volume / lot) &&
                        (side == "B") == (t.direction == 1));
    EXPECT_TRUE(found) << name << " " << side << " " << cell << ": no large trade of it at that price and side with "
                       << size << " lots of " << lot;
  }
  // Without the counts the test would pass when no row could be read at all.
  EXPECT_GE(rows, 6) << "rows read from the screen";
  EXPECT_GT(inShares, 0) << "no Hong Kong share's row read";
}

// On a machine far west of the market, each drawn row still reads the market's minute of a large
// trade of that share at that price: the time is the exchange's, not the machine's.
TEST_F(MainTimeSale, EachRowShowsTheMarketsMinuteWhateverTheMachinesZone) {
  // Set before the view is opened, so both receiving and drawing the trades happen in the foreign
  // zone.
  qtest::MachineZone zone(qtest::MachineZone::kFarWest);
  CIoViewMainTimeSale* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return v->GetGrid().GetRowCount() >= 6; })) << "no trades arrived";
  const peers::QuoteMarket& market = m_pQuotes->Market();
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->GetGrid().m_hWnd);
  int rows = 0;
  for (const auto& line : shown.Lines()) {
    if (line.size() < 4) continue;
    const std::string when = line[0]->text, name = line[1]->text, cell = line[3]->text;
    const size_t slash = cell.find('/');
    // A row's time must have the form hh:mm, five characters with the colon at index 2.
    if (slash == std::string::npos || when.size() != 5 || when[2] != ':') continue;
    ++rows;
    bool found = false;
    for (const peers::SimMerch& m : market.Merchs()) {
      if (m.name != name) continue;
      for (const peers::SimTick& t : market.LargeTrades(m.index)) {
        // The remainder is the second of the day, and dividing by 60 gives the minute: 36000
        // becomes 600, printed as 10:00. No zone conversion takes part.
        const int minute = static_cast<int>(t.time % 86400) / 60;  // the trade's time holds the market's fields
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
        // The minute and the price must belong to the same trade; a match spread over two trades
        // does not count.
        found = found || (when == text && qtest::FigureAgrees(cell.substr(0, slash), t.price));
      }
    }
    EXPECT_TRUE(found) << when << " " << name << " " << cell << ": no large trade of it at that market minute";
  }
  EXPECT_GE(rows, 6) << "rows read from the screen";
}

// Feeds the view made-up trades whose times are known exactly, so the limits can be checked to the
// item.
TEST_F(MainTimeSale, TwoHundredTradesAreKeptOneHundredFiftyShownAndDuplicatesDropped) {
  CIoViewMainTimeSale* v = Open();
  ASSERT_NE(v, nullptr);
  mftest::Pump();
  CMerch* a = v->FindMerchByKey(kShares, ShareCode(0));
  CMerch* b = v->FindMerchByKey(kShares, ShareCode(1));
  ASSERT_TRUE(a && b);
  // Builds one response with n trades of one merch and hands it to the view without the server.
  // The times run upwards from 2000000000 + from. The other figures are constant, so two items
  // differ only in time and merch.
  auto push = [&](CMerch* m, int from, int n) {
    CMmiRespMainMonitor r;
    r.m_eCommTypePlugIn = ECTPIPushMainMonitor;
    T_MainMonitorData d;
    d.m_MerchKey = CMerchKey(m->m_iMarketId, m->m_StrMerchCode);
    for (int i = 0; i < n; ++i) {
      T_MainMonitorItem item;
      item.m_iValue1 = 2000000000 + from + i;
      item.m_fValue2 = 10.f;
      item.m_fValue3 = 500.f;
      item.m_ucValue4 = 'A';
      d.m_aItems.push_back(item);
    }
    r.m_aMonitorData.push_back(d);
    v->OnPluginResp(r, true);
  };
  // The offsets run from 100 to 349. Keeping the newest 200 leaves 150 to 349, which is why the
  // front is expected at 150; the grid shows 150 of them.
  push(a, 100, 250);
  EXPECT_EQ(v->GetTrades().size(), 200u);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 150);
  EXPECT_EQ(v->GetTrades().front()->m_iTime, 2000000000 + 150) << "the oldest went";
  const size_t before = v->GetTrades().size();
  // A full list must refuse this trade instead of dropping a newer one to make room.
  push(a, 0, 1);  // older than every trade of a full list
  EXPECT_EQ(v->GetTrades().size(), before);
  EXPECT_NE(v->GetTrades().front()->m_iTime, 2000000000);
  push(a, 349, 1);  // the newest again: a duplicate
  EXPECT_EQ(v->GetTrades().back()->m_iTime, 2000000000 + 349);
  int same = 0;
  // Counts the trades at that time; a sum of 1 shows that the repeated one was not added.
  for (const T* t : v->GetTrades()) same += t->m_iTime == 2000000000 + 349;
  EXPECT_EQ(same, 1);
  // Time alone does not make a duplicate: the second merch brings the count to 2.
  push(b, 349, 1);  // the same time of another merch is kept
  same = 0;
  for (const T* t : v->GetTrades()) same += t->m_iTime == 2000000000 + 349;
  EXPECT_EQ(same, 2);
  EXPECT_LE(v->GetGrid().GetRowCount(), 150);
}

// The tab's caption is made equal to the name of a different block, so a lookup by caption gives
// 9501 and a lookup by the block's own name gives 9502.
TEST_F(MainTimeSale, TheConnectTabLooksUpTheConnectBlockNotItsOwnCaption) {
  CBlockConfig* config = CBlockConfig::Instance();
  // The blocks can stay empty, since only their names and ids matter here.
  CArray<CMerch*, CMerch*> none;
  ASSERT_TRUE(config->AddCollection(950, u"港股分类"));
  ASSERT_TRUE(config->AddBlock(950, 9501, u"港股主板", CBlockInfo::EBTNormal, none));
  ASSERT_TRUE(config->AddBlock(950, 9502, u"港股通", CBlockInfo::EBTNormal, none));
  CIoViewMainTimeSale* v = Open();
  ASSERT_NE(v, nullptr);
  // a language table that translates the tab's caption key
  CLanguage& lg = CLanguage::GetInistance();
  // The language object is shared by the whole process, so its file name is kept here and put back
  // after the lookup.
  const CString file = lg.m_StrLanguageFile;
  if (file.IsEmpty()) lg.m_StrLanguageFile = u"test-language.xml";
  lg.m_mapString[u"IoViewMainTimeSale_345_0"] = u"港股主板";
  // Called while the changed caption is in force, so the tab's block is looked up again under it;
  // the table is put back straight afterwards.
  config->Done();
  lg.m_mapString.erase(u"IoViewMainTimeSale_345_0");
  lg.m_StrLanguageFile = file;
  EXPECT_EQ(v->GetTabs()[1].m_iBlockId, 9502) << "the block of the caption was taken";
  EXPECT_EQ(v->GetTabs()[1].m_StrText, CString(u"港股主板"));

  // the page element: CurTab 4 (the floating tab) keeps the tab; no type is refused
  v->SetCurTab(2);
  EXPECT_GE(v->ToXml().Find(u"CurTab=\"2\""), 0);
  TiXmlDocument d;
  d.Parse("<IoView IoViewType=\"IoViewMainTimeSale\" CurTab=\"4\"/>");
  // The element is accepted as a whole although its CurTab is not applied.
  ASSERT_TRUE(v->FromXml(d.RootElement()));
  EXPECT_EQ(v->GetCurTab(), 2);
  TiXmlDocument bad;
  bad.Parse("<IoView CurTab=\"1\"/>");
  // Without a view type the element is refused, and its CurTab of 1 must leave no trace.
  EXPECT_FALSE(v->FromXml(bad.RootElement()));
  EXPECT_EQ(v->GetCurTab(), 2);
}

}  // namespace maintimesale
