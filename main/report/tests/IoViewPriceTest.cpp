/*
 * Tests the price panel with merchs built by hand and against a simulated quote server. The first
 * fixture sets up a temporary installation, a face scheme and a harness for each test; the second
 * adds a running server and a logged-in connection. Tests with hand-made merchs set quote fields,
 * call the panel's data methods directly and read its grid cells. Tests on the server request
 * data, pump messages until it has arrived, repaint and read the window back as text. Settings
 * live in singletons that outlast a test, so the fixture puts them back to known values at both
 * ends.
 */
#include "IoViewPrice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <cmath>
#include <map>
#include <memory>

#include "CalchubHarness.h"
#include "Clock.h"
#include "EtcXmlConfig.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "GoldenImage.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MarketIOCTimeInfo.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MmiReqQuote.h"
#include "QuoteServer.h"
#include "ScreenTextWindow.h"
#include "TextRecord.h"
#include "Truth.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "TextCoding.h"
#include "UiPump.h"
#include "ViewFrameHost.h"

namespace {

void PricePump(int rounds = 200) { qtest::PumpMessages(rounds); }

CString Text(CGridCellBase* c) { return c ? CString(c->GetText()) : CString(u"<none>"); }
CString Cell(CIoViewPrice& p, int r, int c) { return Text(p.GetGrid().GetCell(r, c)); }

// A merch of a market of its own, with the report type, code and a quote.
struct T_Merch {
  // The report type is stored as the market type, from which the panel picks its layout. Market 9
  // is the id that the tests use for the ladder and exchange settings. There is no quote until
  // Quote() is called, so a panel can also be tested without one.
  explicit T_Merch(int iReportType, const char16_t* pszCode = u"C0001", int iMarketId = 9) {
    m.market.m_MarketInfo.m_iMarketType = iReportType;
    m.market.m_MarketInfo.m_iMarketId = iMarketId;
    m.merch.m_iMarketId = iMarketId;
    m.merch.m_StrMerchCode = pszCode;
    m.merch.m_StrMerchName = u"青禾科技";
    m.merch.m_iSaveDec = 2;
    m.merch.m_pMarket = &m.market;
  }
  // Creates the quote on first use and returns the same one afterwards, so a test can fill its
  // fields over several calls.
  CRealtimePrice& Quote() {
    if (!m.merch.m_pRealtimePrice) m.merch.m_pRealtimePrice = new CRealtimePrice;
    return *m.merch.m_pRealtimePrice;
  }
  calchubtest::T_LooseMerch m;
};

class PriceTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    std::filesystem::create_directories(InstallDir() / "config");
    qtclock::Reset();
    SetLanguageType(true);
    m_pApp = std::make_unique<CWinApp>(u"看盘测试");
    CSkinManager::Purge();
    CSkinManager::Ins().Initialize();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);  // an earlier test may have removed it
    m_pScheme = std::make_unique<CFaceScheme>();
    m_pScheme->Contruct(u"ivo");
    unsigned long colors[ESCCount];
    for (int i = 0; i < ESCCount; ++i) colors[i] = m_pScheme->GetSysColor(E_SysColor(i));
    m_pScheme->SetNowUseColors(colors);
    m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
    CEtcXmlConfig::Instance().SetUserName(u"lin.mo");
    // Both settings and the ladder list decide which layout the panel builds. Tests change them,
    // so they get fixed values here as well as in TearDown.
    SetEtc(u"IoViewPrice", u"ShowFutureCnTick", u"1");
    SetEtc(u"BuySellPriceExchange", u"Market", u"");
    CSysConfig::Instance()->m_aBuySellLevels.clear();
    CSysConfig::Instance()->m_iBuySellType = 1;
  }
  // Windows go first, while the harness, scheme and application they use still exist. The pump
  // then delivers the messages that their end has left, before those objects are released.
  void TearDown() override {
    if (m_pPanel && ::IsWindow(m_pPanel->m_hWnd)) m_pPanel->DestroyWindow();
    m_pPanel.reset();
    if (::IsWindow(m_Top.m_hWnd)) m_Top.DestroyWindow();
    PricePump();
    SetEtc(u"IoViewPrice", u"ShowFutureCnTick", u"1");
    SetEtc(u"BuySellPriceExchange", u"Market", u"");
    CSysConfig::Instance()->m_aBuySellLevels.clear();
    m_pHarness.reset();
    m_pScheme.reset();
    CFaceScheme::SetIoViewObjects(0, nullptr);
    CSkinManager::Purge();
    m_pApp.reset();
    SetLanguageType(false);  // the default unit words again
    qtclock::Reset();
    TempInstallTest::TearDown();
  }
  static void SetEtc(const char16_t* s, const char16_t* k, const char16_t* v) {
    CEtcXmlConfig::Instance().WriteEtcConfig(s, k, v);
  }
  // Entries add up in the shared list, so a test that tries several depths for one market clears
  // the list before each.
  static void Ladder(int iMarketId, int iLevels) {
    CSysConfig::Instance()->m_aBuySellLevels.push_back({iMarketId, iLevels});
  }

  // Makes a new panel in a parent window that is created once per test. The sizes reach the parent
  // only at that first creation; a test that wants a narrower parent later has to move m_Top
  // itself. The returned reference is good until the next call, which replaces the panel, and
  // tests that call it again destroy the old window first.
  CIoViewPrice& Panel(int w = 300, int h = 560) {
    if (!m_Top.m_hWnd) {
      const LPCTSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EXPECT_TRUE(m_Top.CreateEx(0, cls, u"panel", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr));
    }
    m_pPanel = std::make_unique<CIoViewPrice>();
    m_pPanel->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    EXPECT_TRUE(m_pPanel->Create(WS_CHILD | WS_VISIBLE, &m_Top, &rc, 4100));
    PricePump();
    return *m_pPanel;
  }
  // A labels' column as one text: "卖一|买一|..." from row r0 on.
  static CString Labels(CIoViewPrice& p, int r0, int r1, int col = 0) {
    CString s;
    for (int r = r0; r <= r1; ++r) s += (r > r0 ? u"|" : u"") + Cell(p, r, col);
    return s;
  }
  // Every value cell marked, to see afterwards which ones a push wrote.
  static void MarkValues(CIoViewPrice& p) {
    // Values stand in the odd columns and labels in the even ones, hence the step of 2. The
    // two-column index layout has only column 1 to mark.
    for (int r = 0; r < p.GetGrid().GetRowCount(); ++r)
      for (int c = 1; c < p.GetGrid().GetColumnCount(); c += 2)
        if (CGridCellBase* cell = p.GetGrid().GetCell(r, c)) cell->SetText(u"#");
  }
  // Lists each value cell that no longer reads "#", row by row as pairs of row and column; a cell
  // rewritten with an empty text counts too. iLastRow cuts the scan short for layouts whose lowest
  // rows are written on every call, and a negative value scans the whole grid.
  static std::vector<std::pair<int, int>> Rewritten(CIoViewPrice& p, int iLastRow = -1) {
    std::vector<std::pair<int, int>> out;
    const int last = iLastRow < 0 ? p.GetGrid().GetRowCount() - 1 : iLastRow;
    for (int r = 0; r <= last; ++r)
      for (int c = 1; c < p.GetGrid().GetColumnCount(); c += 2)
        if (Cell(p, r, c) != u"#") out.emplace_back(r, c);
    return out;
  }

  std::unique_ptr<CWinApp> m_pApp;
  std::unique_ptr<CFaceScheme> m_pScheme;
  std::unique_ptr<calchubtest::CCalchubHarness> m_pHarness;
  CWnd m_Top;
  std::unique_ptr<CIoViewPrice> m_pPanel;
};

TEST_F(PriceTest, TheRegistryRowCreatesThePanel) {
  const T_IoViewObject* row = FindIoViewTypeInfoByXmlName(u"IoViewPrice");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_nID, 33354);
  EXPECT_EQ(row->m_pRuntimeClass, RUNTIME_CLASS(CIoViewPrice));
  // The object is made from the runtime class alone and has no window yet, so the smart pointer
  // can delete it directly.
  std::unique_ptr<CObject> o(row->m_pRuntimeClass->CreateObject());
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CIoViewBase)));
}

// Rows and labels of the layouts: the row count, where the ladder stands and
// where the body begins.
TEST_F(PriceTest, LayoutsTakeTheirRowsByKindDepthExchangeAndCode) {
  // rt is the market type and depth the number of levels set for market 9. In the futures layout
  // each further level adds an ask row and a bid row: depth 1 gives 14 rows and depth 5 gives 14 +
  // 4 x 2 = 22. Switching the tick statistics off takes four rows away, 14 to 10. The code BCK
  // gets 17 rows whatever its type and depth here, while bck in small letters gets the ordinary
  // futures layout.
  struct Case {
    int rt;
    const char16_t* code;
    int depth;  // 0: no ladder
    bool exchanged, tick;
    int rows;
    int first, last;  // label rows to read
    const char16_t* labels;
  };
  // clang-format off
  const Case kCases[] = {
    {0, u"IF01", 1, false, true, 14, 1, 3, u"卖一|买一|最新"},
    {0, u"IF01", 1, true, true, 14, 1, 3, u"买一|卖一|最新"},
    {0, u"IF01", 1, false, false, 10, 1, 3, u"卖一|买一|最新"},
    {0, u"IF01", 5, false, true, 22, 1, 11, u"卖五|卖四|卖三|卖二|卖一|买一|买二|买三|买四|买五|最新"},
    {0, u"IF01", 5, true, true, 22, 1, 11, u"买五|买四|买三|买二|买一|卖一|卖二|卖三|卖四|卖五|最新"},
    {0, u"IF01", 0, false, true, 14, 1, 3, u"卖出|买入|最新"},
    {0, u"IF01", 0, true, true, 14, 1, 3, u"买入|卖出|最新"},
    {2, u"CP01", 2, false, true, 8, 0, 4, u"卖二|卖一|买一|买二|最新"},
    {2, u"CP01", 2, true, true, 8, 0, 4, u"卖二|卖一|买一|买二|最新"},
    {2, u"CP01", 0, false, true, 4, 0, 0, u"最新"},
    {5, u"CB01", 0, false, true, 5, 0, 1, u"卖出|最新"},
    {5, u"CB01", 5, true, true, 14, 0, 0, u"买五"},
    {0, u"BCK", 5, true, true, 17, 0, 10, u"卖五|卖四|卖三|卖二|卖一|买一|买二|买三|买四|买五|最新"},
    {9, u"BCK", 0, false, true, 17, 10, 10, u"最新"},
    {0, u"bck", 0, false, true, 14, 10, 10, u"增仓"},
    {4, u"600001", 0, false, true, 19, 18, 18, u"收益"},
    {1, u"600001", 0, false, true, 19, 18, 18, u"收益㈠"},
    {3, u"IX01", 0, false, true, 11, 9, 10, u"上涨家数|下跌家数"},
    {6, u"W01", 0, false, true, 21, 18, 19, u"|到期日"},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "rt " << c.rt << " depth " << c.depth << " x " << c.exchanged);
    CSysConfig::Instance()->m_aBuySellLevels.clear();
    // Depth 0 leaves the market out of the list altogether, which differs from a ladder of one
    // level: the labels then read 卖出 and 买入 without a number.
    if (c.depth) Ladder(9, c.depth);
    SetEtc(u"BuySellPriceExchange", u"Market", c.exchanged ? u"9" : u"");
    SetEtc(u"IoViewPrice", u"ShowFutureCnTick", c.tick ? u"1" : u"0");
    T_Merch m(c.rt, c.code);
    CIoViewPrice& p = Panel();
    p.OnVDataMerchChanged(9, c.code, &m.m.merch);
    EXPECT_EQ(p.GetGrid().GetRowCount(), c.rows);
    // Among these cases only the index layout, type 3, has two columns: one for the labels and one
    // for the values.
    EXPECT_EQ(p.GetGrid().GetColumnCount(), c.rt == 3 ? 2 : 4);
    EXPECT_EQ(Labels(p, c.first, c.last), CString(c.labels));
    // The merch belongs to this turn of the loop, so the panel's window goes while the merch is
    // still alive.
    p.DestroyWindow();
  }
}

// A new panel already has the 19 rows of the stock layout before a merch is set. Type 12 has no
// layout: the grid shrinks to no rows and columns instead of keeping the old ones, and CreateTable
// reports this with false.
TEST_F(PriceTest, WithoutAMerchTheStockLayoutAndAnUnknownTypeBuildsNothing) {
  CIoViewPrice& p = Panel();
  EXPECT_EQ(p.GetGrid().GetRowCount(), 19);
  EXPECT_EQ(Labels(p, 0, 1), CString(u"委比|卖五"));
  EXPECT_EQ(Cell(p, 0, 2), CString(u"委差"));
  T_Merch odd(12);
  p.OnVDataMerchChanged(9, u"C0001", &odd.m.merch);
  EXPECT_EQ(p.GetGrid().GetRowCount(), 0);
  EXPECT_EQ(p.GetGrid().GetColumnCount(), 0);
  int flag = 0;
  EXPECT_FALSE(p.CreateTable(&flag));
}

TEST_F(PriceTest, FourColumnsShareTheWidthAroundTheCharacterWidth) {
  CIoViewPrice& p = Panel(300, 560);
  float cw = 0;
  p.GetPreferredSize(&cw);
  // the face's character width decides the split; the rule with 12 gives 69/81/69/81
  const int W = 300, h = W / 2;
  // Each half of the width is shared by a label and a value. The label gets half of that half less
  // half a character: 150 / 2 - 12 / 2 = 69 for a character width of 12, and the value gets the
  // other 81 pixels.
  const int c0 = static_cast<int>(h / 2.0 - cw / 2.0), c2 = static_cast<int>((W - h) / 2.0 - cw / 2.0);
  EXPECT_EQ(p.GetGrid().GetColumnWidth(0), c0);
  EXPECT_EQ(p.GetGrid().GetColumnWidth(1), h - c0);
  EXPECT_EQ(p.GetGrid().GetColumnWidth(2), c2);
  EXPECT_EQ(p.GetGrid().GetColumnWidth(3), h - c2);
  // The first part works with whatever character width the loaded face has. This part sets a face
  // with a known width of 12, so the expected columns can be plain numbers.
  LOGFONTW lf = *p.GetIoViewFont(0);
  lf.lfHeight = -12;
  // Three units are copied: the two characters of the face name and the closing zero.
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"宋体", 3);
  p.m_aIoViewFont[0] = lf;
  p.GetPreferredSize(&cw);
  ASSERT_FLOAT_EQ(cw, 12.f);
  p.RecalcLayout();
  EXPECT_EQ(p.GetGrid().GetColumnWidth(0), 69);
  EXPECT_EQ(p.GetGrid().GetColumnWidth(1), 81);
  EXPECT_EQ(p.GetGrid().GetColumnWidth(2), 69);
  EXPECT_EQ(p.GetGrid().GetColumnWidth(3), 81);
}

TEST_F(PriceTest, AmountsParseAndDifferFromTheNumbers) {
  CIoViewPrice& p = Panel();
  // The result is the third argument less the first, 12000 - 32000 = -20000. A second argument of
  // 0 gives "-", and a third argument as large as 3e38 gives an empty text.
  EXPECT_EQ(p.FormatAmountDiff(32000, 1, 12000), CString(u"-20000"));
  EXPECT_EQ(p.FormatAmountDiff(32000, 0, 12000), CString(u"-"));
  EXPECT_EQ(p.FormatAmountDiff(32000, 3e38f, 12000), CString());
  // 123456 shows as 12万 and 63456 as 6.3万; the difference comes from the numbers
  EXPECT_EQ(p.FormatAmountDiff(123456, 5, 63456), CString(u"-60000"));
  // The unit sign scales the number: 万 stands for ten thousand, so -3.2万 has the size 32000, and 亿
  // for a hundred million. The minus sign is dropped in the result.
  EXPECT_FLOAT_EQ(ParseUnitAmount(u"-3.2万"), 32000.f);
  EXPECT_FLOAT_EQ(ParseUnitAmount(u"1.5亿"), 1.5e8f);
  EXPECT_FLOAT_EQ(ParseUnitAmount(u"12"), 12.f);
}

TEST_F(PriceTest, SettingsOfTheExchangeAndTheLadder) {
  EXPECT_FALSE(IsBuySellPriceExchangeMarket(1000));
  SetEtc(u"BuySellPriceExchange", u"Market", u"1000");
  EXPECT_TRUE(IsBuySellPriceExchangeMarket(1000));
  EXPECT_FALSE(IsBuySellPriceExchangeMarket(0));
  EXPECT_FALSE(IsBuySellPriceExchangeMerch(nullptr));
  // Nine levels are asked for and five are given, so the number is capped. Market 0 has no entry
  // and answers 1.
  Ladder(2000, 9);
  EXPECT_TRUE(CIoViewPrice::IsShowBuySellMarket(2000));
  EXPECT_EQ(CIoViewPrice::GetShowBuySellLevels(2000), 5);
  EXPECT_EQ(CIoViewPrice::GetShowBuySellLevels(0), 1);
  // The code is compared with case respected, so the small-letter spelling does not count as a
  // fixed five-level code.
  EXPECT_TRUE(CIoViewPrice::IsFixedFiveLevelCode(u"BRBW"));
  EXPECT_FALSE(CIoViewPrice::IsFixedFiveLevelCode(u"brbw"));
}

// A push carries one bit for each field that has changed, and the panel is expected to write only
// the cells that depend on those fields. The quote itself stays the same between the pushes, so
// the marks are the only evidence of a write.
TEST_F(PriceTest, AStockPushRewritesOnlyThePushedFigures) {
  T_Merch m(1, u"600010");
  CRealtimePrice& q = m.Quote();
  q.m_fPriceNew = 10.5f, q.m_fPricePrevClose = 10.f, q.m_fVolumeTotal = 123456, q.m_fVolumeExtra1 = 50000,
  q.m_fVolumeExtra2 = 63456;
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"600010", &m.m.merch);
  EXPECT_EQ(Cell(p, 14, 1), CString(u"12万"));
  EXPECT_EQ(Cell(p, 15, 3), CString(u"-60000"));
  const CString title = Text(p.GetFieldCell(EPFLatest));
  struct Case {
    int bit;
    std::vector<std::pair<int, int>> cells;
  };
  // Bit 10, the total volume, must write two cells, because the figure in row 15 is worked out
  // from it: 63456 - 123456 = -60000. The other three bits each touch one cell.
  const Case kCases[] = {{10, {{14, 1}, {15, 3}}}, {23, {{18, 3}}}, {15, {{14, 3}}}, {2, {{11, 3}}}};
  for (const Case& c : kCases) {
    MarkValues(p);
    T_QuotePushFlag f;
    f.SetBit(c.bit);
    p.OnVDataRealtimePricePush(&m.m.merch, &f);
    EXPECT_EQ(Rewritten(p), c.cells) << "bit " << c.bit;
  }
  MarkValues(p);
  // Without a flag object no field is named as changed, so not a single cell may be written.
  p.OnVDataRealtimePricePush(&m.m.merch, nullptr);
  EXPECT_TRUE(Rewritten(p).empty());
  (void)title;
}

TEST_F(PriceTest, AFuturesPushOfTheOpenRewritesTheOpenOnly) {
  T_Merch m(0, u"IF01");
  CRealtimePrice& q = m.Quote();
  q.m_fPriceNew = 3001.f, q.m_fPricePrevSettle = 3000.f, q.m_fPriceOpen = 2999.f;
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"IF01", &m.m.merch);
  ASSERT_EQ(p.GetGrid().GetRowCount(), 14);
  MarkValues(p);
  // The new open lies above the previous settlement of 3000, so the cell text carries a plus in
  // front: +3005.00. The label beside it must stay as it was.
  q.m_fPriceOpen = 3005.f;
  T_QuotePushFlag f;
  f.SetBit(2);
  p.OnVDataRealtimePricePush(&m.m.merch, &f);
  // the rows above the tick statistics (which every call rewrites)
  EXPECT_EQ(Rewritten(p, 9), (std::vector<std::pair<int, int>>{{5, 3}}));
  EXPECT_EQ(Cell(p, 5, 3), CString(u"+3005.00"));
  EXPECT_EQ(Cell(p, 5, 2), CString(u"开盘"));
}

TEST_F(PriceTest, AFuturesLadderIsWrittenBySide) {
  Ladder(9, 3);
  T_Merch m(0, u"IF01");
  CRealtimePrice& q = m.Quote();
  q.m_fPriceNew = 3001.f, q.m_fPricePrevSettle = 3000.f;
  // Index 0 is the best level on each side: the asks run 3002, 3003, 3004 and the bids 3000, 2999,
  // 2998. The grid lists the asks from the highest price down, so ask level 3 stands in row 1 and
  // bid level 3 in row 6.
  for (int k = 0; k < 3; ++k) q.m_astSellLevels[k].m_fPrice = 3002.f + k, q.m_astBuyLevels[k].m_fPrice = 3000.f - k;
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"IF01", &m.m.merch);
  EXPECT_EQ(Cell(p, 1, 1), CString(u"+3004.00"));  // ask level 3 first
  EXPECT_EQ(Cell(p, 6, 1), CString(u"-2998.00"));  // bid level 3 last
  MarkValues(p);
  T_QuotePushFlag f;
  f.SetBit(ERPBSellVolumeFirst + 1);  // the volume of ask level 2: the whole ask side
  f.SetBit(ERPBPriceNew);
  p.OnVDataRealtimePricePush(&m.m.merch, &f);
  // the ratio and difference row (an ask volume), the ask side, the latest price with its change rows
  const std::vector<std::pair<int, int>> kWritten = {{0, 1}, {0, 3}, {1, 1}, {1, 3}, {2, 1}, {2, 3},
                                                      {3, 1}, {3, 3}, {7, 1}, {8, 1}, {9, 1}};
  // Rows 4 to 6, the bid side, must still carry their marks. Three levels make 18 rows, of which
  // the last four are the tick statistics, so the scan ends at row 13.
  EXPECT_EQ(Rewritten(p, 13), kWritten);
}

// The layout follows the market type found at the time of a push, not only the one found when the
// merch was set. After such a change it is not enough to write the pushed fields, as the other
// cells of the new grid would stay empty.
TEST_F(PriceTest, APushThatFindsANewReportTypeFillsTheNewLayoutWhole) {
  T_Merch m(1, u"600011");
  m.Quote().m_fPriceNew = 9.9f, m.Quote().m_fPricePrevClose = 10.f, m.Quote().m_fPriceHigh = 10.2f;
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"600011", &m.m.merch);
  ASSERT_EQ(p.GetGrid().GetRowCount(), 19);
  m.m.market.m_MarketInfo.m_iMarketType = 0;  // the market turns out to be futures
  T_QuotePushFlag f;
  f.SetBit(10);
  p.OnVDataRealtimePricePush(&m.m.merch, &f);
  EXPECT_EQ(p.m_iTableReportType, 0);
  ASSERT_EQ(p.GetGrid().GetRowCount(), 14);
  EXPECT_EQ(Cell(p, 3, 0), CString(u"最新"));
  EXPECT_EQ(Cell(p, 6, 3), CString(u"+10.20"));  // the high, which the push did not name
}

// This merch has the futures type, but its code gives it the 17-row layout, which has no rows for
// tick statistics. Written at their futures positions, they would overwrite other figures, so the
// update must leave this grid alone.
TEST_F(PriceTest, TickStatisticsStayInTheFuturesLayout) {
  T_Merch m(0, u"BCK");
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"BCK", &m.m.merch);
  ASSERT_EQ(p.GetGrid().GetRowCount(), 17);
  MarkValues(p);
  p.m_StrTickNature = u"多开";
  p.m_fLongOpen = 12;
  p.UpdateFutureTickStatRows(true);
  EXPECT_TRUE(Rewritten(p).empty());
}

TEST_F(PriceTest, IndexRowsAndTheCompactRightLabel) {
  T_Merch idx(3, u"IX01");
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"IX01", &idx.m.merch);
  // The two counts get their signs from their meaning, not from their value: both are passed as
  // positive numbers, and the falling count is written with a minus.
  p.SetRiseFallCounts(812, 9120);
  EXPECT_EQ(Cell(p, 9, 1), CString(u"+812"));
  EXPECT_EQ(Cell(p, 10, 1), CString(u"-9120"));
  int colour = 0;
  CGridCellSymbol::ShownText(Cell(p, 10, 1), 0, &colour);
  EXPECT_EQ(colour, 8);
  p.DestroyWindow();
  {
    // a falling index shows its change and change rate with the minus sign
    T_Merch down(3, u"IX02");
    CRealtimePrice& q = down.Quote();
    // The change is 3600 - 3641 = -41, and -41 / 3641 is -1.126 percent, which is shown as -1.13%.
    q.m_fPriceNew = 3600.f, q.m_fPricePrevClose = 3641.f;
    CIoViewPrice& f = Panel();
    f.OnVDataMerchChanged(9, u"IX02", &down.m.merch);
    auto shown = [&](E_PriceField e) {
      // The cell keeps its sign as a mark that can be drawn as colour instead of text. ShownText
      // gives the text as drawn, so the check covers the cell's sign flags as well as its content.
      auto* cell = dynamic_cast<CGridCellSymbol*>(f.GetFieldCell(e));
      return cell ? CGridCellSymbol::ShownText(cell->GetText(), cell->GetSignFlags(), nullptr) : CString();
    };
    EXPECT_EQ(shown(EPFIndexChange), CString(u"-41.00"));
    EXPECT_EQ(shown(EPFIndexChangeRate), CString(u"-1.13%"));
    f.DestroyWindow();
  }
  for (int type : {1, 2}) {
    // The setting picks the label of the previous price: 1 gives 昨结 and 2 gives 昨收. The loop ends
    // on 2, and the next SetUp puts 1 back.
    CSysConfig::Instance()->m_iBuySellType = type;
    T_Merch c(2, u"CP01");
    CIoViewPrice& q = Panel();
    q.OnVDataMerchChanged(9, u"CP01", &c.m.merch);
    EXPECT_EQ(Cell(q, 1, 2), CString(type == 2 ? u"昨收" : u"昨结"));
    q.DestroyWindow();
  }
}

TEST_F(PriceTest, TheEarningsLabelFollowsTheQuarter) {
  struct Case {
    int rt;
    float quarter;
    const char16_t* label;
  };
  // The extended value 10 holds the quarter, counted from 0: 0 gives the mark ㈠ and 2 gives ㈢. A
  // value that is no quarter, such as 7, leaves the whole label empty. Type 4 shows the label
  // without a mark whatever the value is.
  for (const Case& c : {Case{1, 2, u"收益㈢"}, Case{1, 0, u"收益㈠"}, Case{1, 7, u""}, Case{4, 2, u"收益"}}) {
    T_Merch m(c.rt, u"600020");
    m.Quote().m_afExtValues[10] = c.quarter;
    CIoViewPrice& p = Panel();
    p.OnVDataMerchChanged(9, u"600020", &m.m.merch);
    EXPECT_EQ(Cell(p, 18, 0), CString(c.label)) << c.rt << " " << c.quarter;
    p.DestroyWindow();
  }
}

TEST_F(PriceTest, FiguresOfTheWarrantAndZeroBooks) {
  T_Merch w(6, u"580001");
  w.Quote().m_fPriceNew = 1.25f, w.Quote().m_fPricePrevClose = 1.2f;
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"580001", &w.m.merch);
  // no limit price reaches the panel: both limits read "-"
  EXPECT_EQ(Cell(p, 16, 1), CString(u"-"));
  EXPECT_EQ(Cell(p, 16, 3), CString(u"-"));
  EXPECT_EQ(Cell(p, 18, 1), CString());
  EXPECT_EQ(Cell(p, 0, 1), CString(u" -"));  // a zero ratio, drawn "-"
  p.DestroyWindow();
  T_Merch s(1, u"600030");
  CIoViewPrice& p2 = Panel();
  p2.OnVDataMerchChanged(9, u"600030", &s.m.merch);
  EXPECT_EQ(Cell(p2, 0, 1), CString(u" -%"));
  // A zero price is stored as a blank and a dash. The blank takes the place of the sign mark, and
  // ShownText drops it for drawing, as the last check shows.
  EXPECT_EQ(Cell(p2, 11, 1), CString(u" -"));
  EXPECT_EQ(Cell(p2, 12, 1), CString(u" -"));
  EXPECT_EQ(CGridCellSymbol::ShownText(Cell(p2, 12, 1), 4, nullptr), CString(u"-"));
}

TEST_F(PriceTest, TheOpeningAuctionWindow) {
  T_Merch m(1, u"600040");
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"600040", &m.m.merch);
  // The session starts 3600 seconds into the day. The window runs from 4500 to 5130 with both ends
  // included, that is from 900 to 1530 seconds after the start, and the cases test each edge and
  // the second beyond it.
  const int64_t day = 1709510400;                         // a Monday, midnight GMT
  // The panel has no trading day information here, so a moment that lies inside the window later
  // on is still refused.
  EXPECT_FALSE(p.IsInOpenAuction(CGmtTime(day + 4500)));  // no trading day yet
  CMarketIOCTimeInfo info;
  info.m_TimeInit = CMsTime(CGmtTime(day + 3600));
  info.m_TimeClose = CMsTime(CGmtTime(day + 25200), 999);
  p.m_TrendTradingDayInfo.Set(&m.m.merch, info);
  struct Case {
    int64_t at;
    bool in;
  };
  for (Case c : {Case{4499, false}, Case{4500, true}, Case{5130, true}, Case{5131, false}})
    EXPECT_EQ(p.IsInOpenAuction(CGmtTime(day + c.at)), c.in) << c.at;
}

// hold is the figure after the tick. The nature of a tick depends on its change, so the functions
// tested here also take the hold before the tick as a second argument.
CTick MakeTick(float hold, float volume, int direction, float price = 100.f, int64_t t = 1709544600) {
  CTick k;
  k.m_TimeCurrent = CMsTime(CGmtTime(t));
  k.m_fHold = hold;
  k.m_fVolume = volume;
  k.m_eTradeDirection = direction;
  k.m_fPriceNew = price;
  return k;
}

TEST_F(PriceTest, TheNatureOfATick) {
  // d is the change of the hold from 100 and v the volume of the tick. The outcome turns on how
  // they compare: d equal to v gives 6 and d equal to -v gives 7 for each side listed, and a
  // change larger than the volume (12 of 10) gives 8, which has no text. In between, the sign of d
  // and the side of the deal decide together.
  struct Case {
    float d, v;
    int side;
    int code;
  };
  // clang-format off
  const Case kCases[] = {
    {0, 10, ETDBuy, 2}, {0, 10, ETDSell, 5}, {0, 10, ETDNone, 8},
    {10, 10, ETDBuy, 6}, {10, 10, ETDSell, 6}, {10, 10, ETDNone, 6},
    {-10, 10, ETDBuy, 7}, {-10, 10, ETDNone, 7}, {12, 10, ETDBuy, 8},
    {4, 10, ETDBuy, 0}, {4, 10, ETDSell, 3}, {4, 10, ETDNone, 8},
    {-4, 10, ETDBuy, 4}, {-4, 10, ETDSell, 1},
  };
  // clang-format on
  for (const Case& c : kCases)
    EXPECT_EQ(CIoViewPrice::GetTickNature(MakeTick(100 + c.d, c.v, c.side), 100), c.code)
        << c.d << " " << c.v << " " << c.side;
  EXPECT_EQ(GetTickNatureText(2), CString(u"多换"));
  EXPECT_EQ(GetTickNatureText(6), CString(u"双开"));
  EXPECT_EQ(GetTickNatureText(7), CString(u"双平"));
  EXPECT_TRUE(GetTickNatureText(8).IsEmpty());

  // a deal without a side is placed by its price against the previous reference
  T_Merch m(0, u"IF01");
  m.Quote().m_fPricePrevSettle = 100.f;
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(9, u"IF01", &m.m.merch);
  CMarketIOCTimeInfo info;
  p.m_TrendTradingDayInfo.Set(&m.m.merch, info);
  ASSERT_TRUE(p.m_TrendTradingDayInfo.RecalcPrice(&m.m.merch));
  p.ResetFutureTickStats();
  // The price 101 is above the reference of 100, so the deal counts as bought. With the hold
  // unchanged its 10 lots are split evenly, 5 as opening and 5 as closing.
  EXPECT_TRUE(p.AddFutureTick(MakeTick(100, 10, ETDNone, 101), 100));  // up, no change: 多换
  EXPECT_EQ(p.m_fLongOpen, 5);
  EXPECT_EQ(p.m_fLongClose, 5);
  EXPECT_TRUE(p.AddFutureTick(MakeTick(104, 10, ETDNone, 99), 100));  // down, opening: 空开
  // The hold rose by 4 with a volume of 10, so (10 + 4) / 2 = 7 lots opened and (10 - 4) / 2 = 3
  // closed. The price 99 lies below the reference, which puts both parts on the short side.
  EXPECT_EQ(p.m_fShortOpen, 7);
  EXPECT_EQ(p.m_fShortClose, 3);
}

TEST_F(PriceTest, ASavedElementIsCheckedBeforeItIsApplied) {
  CIoViewPrice& p = Panel();
  const LONG height = p.GetIoViewFont(0)->lfHeight;
  TiXmlDocument d;
  // This element lacks the type attribute but carries a font height. That the panel's height is
  // unchanged afterwards shows that the type is checked before any font is read.
  d.Parse("<IoView MerchCode=\"600000\" MakretId=\"0\" NormalFontName=\"宋体\" NormalFontHeight=\"-40\"/>");
  EXPECT_FALSE(p.FromXml(d.RootElement()));
  EXPECT_EQ(p.GetIoViewFont(0)->lfHeight, height);
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewTrend\" MerchCode=\"600000\" MakretId=\"0\"/>");
  EXPECT_FALSE(p.FromXml(other.RootElement()));
  EXPECT_FALSE(p.FromXml(nullptr));
  TiXmlDocument def;
  def.Parse(qtstr::ToUtf8(p.GetDefaultXml()).c_str());
  ASSERT_NE(def.RootElement(), nullptr);
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), "IoViewPrice");
  // The default element names no merch and has the market id -1. It still has to pass the panel's
  // own check.
  EXPECT_STREQ(def.RootElement()->Attribute("MakretId"), "-1");
  EXPECT_TRUE(p.FromXml(def.RootElement()));
}

// ---- menu, mark tip, frozen ----

// A host whose view types are two invented rows.
class CMenuHostStandIn : public CViewFrameHost {
 public:
  // Appends the same two rows whatever bSplitLocked says, so the test knows the exact content of
  // the insert menu.
  void AppendViewTypeMenu(CMenu* pMenu, bool bSplitLocked) override {
    pMenu->AppendMenu(MF_STRING, 33354, u"买卖盘");
    pMenu->AppendMenu(MF_STRING, 33355, u"分时走势");
  }
};

// Searches by position, because an item that opens a submenu is found here by its text. The result
// is null when no item has the text, and also when the item with that text opens no submenu.
CMenu* SubMenu(CMenu& m, const CString& text) {
  for (int i = 0; i < static_cast<int>(m.GetMenuItemCount()); ++i) {
    CString s;
    m.GetMenuString(static_cast<UINT>(i), s, MF_BYPOSITION);
    if (s == text) return m.GetSubMenu(i);
  }
  return nullptr;
}

TEST_F(PriceTest, TheMenuListsTheViewTypesToInsertAndTheMarkCommands) {
  CMenuHostStandIn host;
  CViewFrameHost::Set(&host);
  CIoViewPrice& p = Panel();
  CMenu menu;
  p.BuildContextMenu(menu);
  // The host is a local object, so it is taken out of the registry before the first ASSERT, which
  // would leave the test at once and keep a dangling pointer there.
  CViewFrameHost::Set(nullptr);
  CMenu* insert = SubMenu(menu, LgTranslateText(u"IoViewPrice_4346_0", u"插入内容"));
  ASSERT_NE(insert, nullptr);
  ASSERT_EQ(insert->GetMenuItemCount(), 2);
  EXPECT_EQ(insert->GetMenuItemID(0), 33354u);
  CMenu* mark = SubMenu(menu, u"标记当前商品");
  ASSERT_NE(mark, nullptr);
  ASSERT_EQ(mark->GetMenuItemCount(), 9);
  EXPECT_EQ(mark->GetMenuItemID(0), 46012u);
  EXPECT_EQ(mark->GetMenuItemID(8), 46020u);
  // GetMenuState answers (UINT)-1 for a command found neither in the menu nor in its submenus, so
  // the commands may stand at any depth.
  for (UINT id : {34015u, 35146u, 34013u, 34003u, 34012u, 46001u, 32779u})
    EXPECT_NE(menu.GetMenuState(id, MF_BYCOMMAND), static_cast<UINT>(-1)) << id;
  EXPECT_NE(SubMenu(menu, u"分割窗口"), nullptr);
}

// Both kinds of mark get the same tip text here. When the panel shows none for the numbered mark,
// the reason is thus the mark type and not an empty text.
bool TextMark(CMerch* pMerch, T_MarkData& Mark) {
  Mark.m_iMarkType = pMerch->m_StrMerchCode == u"C0001" ? 0 : 3;
  Mark.m_StrTip = u"松柏记事";
  return true;
}

TEST_F(PriceTest, TheMarkTipShowsTheTextMarkOnly) {
  T_Merch text(1, u"C0001"), numbered(1, u"C0002");
  text.m.merch.m_StrMerchName = u"松柏林业";
  CIoViewPrice& p = Panel();
  CString title, body;
  EXPECT_FALSE(p.GetMarkTipTexts(&text.m.merch, title, body)) << "no mark store";
  // The lookup is shared by all views, not owned by this panel, which is why the test sets it back
  // to null at its end.
  CIoViewBase::SetMarkLookup(&TextMark);
  EXPECT_TRUE(p.GetMarkTipTexts(&text.m.merch, title, body));
  EXPECT_EQ(body, u"松柏记事");
  EXPECT_EQ(title, u"松柏林业(C0001)  CTRL+Q修改标记文本");
  EXPECT_FALSE(p.GetMarkTipTexts(&numbered.m.merch, title, body)) << "a numbered mark has no tip";
  CIoViewBase::SetMarkLookup(nullptr);
}

// A derived class may name an inherited protected member through itself. The pointer formed that
// way has the type of the class that declares the member, so it can be applied to a plain panel
// without a cast.
struct CRedrawPeek : CIoViewPrice {
  // through a member pointer: the panel is no CRedrawPeek
  static bool Locked(CIoViewPrice& p) { return p.*(&CRedrawPeek::m_bLockRedraw) != 0; }
};

TEST_F(PriceTest, AFrozenPanelOnlyLocksItsRedrawingUntilItThaws) {
  CIoViewPrice& p = Panel();
  p.SetFrozen(true);
  p.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PricePump();
  EXPECT_TRUE(CRedrawPeek::Locked(p));
  p.SetFrozen(false);
  p.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PricePump();
  EXPECT_FALSE(CRedrawPeek::Locked(p));
  EXPECT_FALSE(p.IsFrozen());
}

// ---- against the simulated market ----

class PriceMarketTest : public PriceTest {
 protected:
  // The server has to run before the login can reach it. A failed ASSERT in SetUp keeps the test
  // body from running, so the tests can rely on a working connection.
  void SetUp() override {
    PriceTest::SetUp();
    m_pServer = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed,
                                                     peers::QuoteMarket::Layout::Exchange, StartAt());
    ASSERT_TRUE(m_pServer->Start());
    m_pFrame = std::make_unique<calchubtest::CFrameStandIn>(m_pHarness->Center());
    ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_pHarness->Center(), {m_pServer.get()}, *m_pFrame));
  }
  // The panel goes first and the frame next. The server is stopped before the base class releases
  // the harness, and the server object is freed only after the harness is gone. The null test
  // covers a SetUp that ended before the server was made.
  void TearDown() override {
    if (m_pPanel && ::IsWindow(m_pPanel->m_hWnd)) m_pPanel->DestroyWindow();
    m_pPanel.reset();
    m_pFrame.reset();
    if (m_pServer) m_pServer->Stop();
    PriceTest::TearDown();
    m_pServer.reset();
  }
  // Virtual so that a derived fixture can start the market at another time of day. It is called
  // from SetUp and not from a constructor, so the override takes effect.
  virtual peers::QuoteMarket::Moment StartAt() const { return peers::QuoteMarket::kTestMoment; }
  CMerch* Find(int iMarket, const std::string& code) {
    CMerch* p = nullptr;
    return m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(code), iMarket, p) ? p : nullptr;
  }
  // The code of the market's n-th merch.
  std::string Code(uint16_t market, size_t n) {
    // n counts from 0, so Code(kShares, 3) is the fourth share. A market with fewer merchs gives
    // an empty code.
    const std::vector<const peers::SimMerch*> all = m_pServer->Market().MerchsOf(market);
    return n < all.size() ? all[n]->code : std::string();
  }
  static constexpr uint16_t kShares = 1;       // the first exchange's A shares
  static constexpr uint16_t kOtherShares = 1001;  // the second exchange's
  static constexpr uint16_t kFutures = 4001;   // commodity futures (domestic)
  // Window messages are delivered before each look at the condition, so that conditions on the
  // panel's own state can come true as well as those on received data.
  static bool PumpUntil(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil([&] {
      PricePump(5);
      return f();
    });
  }
  // Steps the market until the merch has traded at least n times.
  void Trade(const char* code, uint16_t market, size_t n) {
    // The limit of 5000 steps keeps the loop finite for a merch that hardly trades. An ASSERT in a
    // helper leaves only the helper, so the calling test goes on after a failure here.
    const peers::SimMerch* m = m_pServer->Market().Find(market, code);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 5000 && m_pServer->Market().Ticks(m->index).size() < n; ++i) m_pServer->StepMarket();
  }
  // The market's fourth share, traded 12 times, in a panel of iWidth x iHeight once its quote
  // (and with bFinance its finance) has arrived; m_iShare is its place in the market.
  CIoViewPrice* ShowTradedShare(int iWidth, int iHeight, bool bFinance) {
    const std::string code = Code(kShares, 3);
    Trade(code.c_str(), kShares, 12);
    CMerch* m = Find(kShares, code);
    if (!m) return nullptr;
    CIoViewPrice& p = Panel(iWidth, iHeight);
    p.OnVDataMerchChanged(kShares, m->m_StrMerchCode, m);
    p.RequestViewData();
    m_iShare = m_pServer->Market().Find(kShares, code)->index;
    // The quote is read once before the wait. Its total volume serves as the sign that this state
    // of the market has reached the client.
    const peers::SimQuote q = m_pServer->Market().Quote(m_iShare);
    if (!PumpUntil([&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fVolumeTotal == q.volumeTotal; }))
      return nullptr;
    if (bFinance && !PumpUntil([&] { return m->m_pFinanceDataNew != nullptr; })) return nullptr;
    // The panel is told directly once the data is there, so its cells do not depend on when the
    // regular notification arrives.
    p.OnVDataRealtimePriceUpdate(m);
    return &p;
  }
  // The picture is written before it is compared, so it is there to look at when the comparison
  // fails. The full redraw with all children makes sure that it shows the current cells.
  void Save(const char* name) {
    PricePump();
    m_pPanel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PricePump();
    const auto file = std::filesystem::current_path() / (std::string("term_report_") + name + ".png");
    ASSERT_TRUE(QtSaveWindowImage(m_Top.m_hWnd, file.u16string().c_str()));
    if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))  // a copy to look at
      std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(qtest::MatchesGolden(file, std::string("term_report/") + name, {16, 120}));
  }

  std::unique_ptr<peers::QuoteServer> m_pServer;
  std::unique_ptr<calchubtest::CFrameStandIn> m_pFrame;
  size_t m_iShare = 0;
};

TEST_F(PriceMarketTest, AStockPanelFromTheSimulatedMarket) {
  // The recording is opened before the panel exists, so no text that the panel draws is missed.
  qtest::TextRecording recording;
  CIoViewPrice* panel = ShowTradedShare(300, 540, true);
  ASSERT_NE(panel, nullptr);
  const peers::SimQuote q = m_pServer->Market().Quote(m_iShare);
  EXPECT_EQ(panel->GetGrid().GetRowCount(), 19);
  Save("price-stock");
  // as the panel draws them, read from its window: the last price's mark against the previous
  // close drawn as its colour
  const qtest::ScreenText shown = qtest::ReadScreenText(m_Top.m_hWnd);
  const qtest::T_ScreenItem* last = shown.ItemRightOf("现价");
  ASSERT_NE(last, nullptr) << shown.Dump();
  // The first character of this text is the mark for above, below or equal. The panel shows it as
  // a colour, so the drawn text is compared from the second character on and the mark picks the
  // expected colour.
  const CString marked = Float2SymbolString(q.last, q.prevClose, 2, 0, 1);
  EXPECT_EQ(last->text, qtstr::ToUtf8(marked.Mid(1))) << shown.Dump();
  EXPECT_EQ(last->color, panel->GetIoViewColor(marked[0] == u'+' ? ESCRise : marked[0] == u'-' ? ESCFall : ESCKeep));
  EXPECT_EQ(shown.RightOf("总量").value_or(""), qtstr::ToUtf8(Float2String(q.volumeTotal, 0, 1, 1))) << shown.Dump();
}

// What the panel shows, read from its window as a user reads it, against the market's own
// record; a figure drawn wrong on purpose is caught.
namespace {
// Takes the true figures from the market's own record and not from the client, so an error made
// while receiving or storing a quote is noticed too. Each label that is missing or disagrees gives
// one line; an empty result means that all six figures agree.
std::vector<std::string> PanelDifferences(const qtest::ScreenText& shown, const peers::QuoteMarket& market,
                                          size_t merch) {
  const truth::Panel p = truth::PanelOf(market, merch);
  const std::pair<const char*, double> figures[] = {{"现价", p.last}, {"涨跌", p.change}, {"涨幅", p.changePercent},
                                                    {"今开", p.open}, {"最高", p.high},   {"最低", p.low}};
  std::vector<std::string> out;
  for (const auto& [label, value] : figures) {
    const auto text = shown.RightOf(label);
    if (!text || !qtest::FigureAgrees(*text, value))
      out.push_back(std::string(label) + " " + text.value_or("(none)") + " against " + std::to_string(value));
  }
  return out;
}
}  // namespace

TEST_F(PriceMarketTest, ThePanelShowsTheMarketsFiguresAndAWrongOneIsSeen) {
  qtest::TextRecording recording;
  ASSERT_NE(ShowTradedShare(300, 540, false), nullptr);
  // The index is kept for both comparisons, which must look at the same share before and after the
  // wrong figure is drawn.
  const size_t index = m_iShare;
  m_Top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PricePump();
  const qtest::ScreenText shown = qtest::ReadScreenText(m_Top.m_hWnd);
  EXPECT_EQ(PanelDifferences(shown, m_pServer->Market(), index), std::vector<std::string>{}) << shown.Dump();
  // the last price drawn over with another figure, as a view drawing a stale one would
  const auto last = shown.RightOf("现价");
  ASSERT_TRUE(last);
  // Finds the recorded text that equals the last price, blacks out its box and writes another
  // figure in the same place, without the panel taking part. The two checks that follow prove that
  // the comparison can fail: one that accepts everything would have passed the first half of this
  // test as well.
  for (const QtDrawnText& t : QtDrawnTexts(m_Top.m_hWnd, true)) {
    if (qtstr::ToUtf8(t.text.c_str()) != *last) continue;
    HDC dc = ::GetDC(t.hwnd);
    POINT at{t.screen.left, t.screen.top};
    ::ScreenToClient(t.hwnd, &at);
    // The recorded position is in screen coordinates, while drawing needs those of the window.
    // Only the corner is converted; width and height stay the same.
    RECT box{at.x, at.y, at.x + (t.screen.right - t.screen.left), at.y + (t.screen.bottom - t.screen.top)};
    ::FillRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOutW(dc, at.x, at.y, u"99.99", 5);
    ::ReleaseDC(t.hwnd, dc);
    break;
  }
  const qtest::ScreenText wrong = qtest::ReadScreenText(m_Top.m_hWnd);
  EXPECT_EQ(wrong.RightOf("现价").value_or(""), "99.99") << wrong.Dump();
  EXPECT_FALSE(PanelDifferences(wrong, m_pServer->Market(), index).empty());
}

// A push that reaches the panel's stock before the answer to its quote request (the answer held
// back, as a slow server's is) draws no figure worked out against a previous close of 0; once the
// answer is in, the panel draws the market's figures, the pushed ones newer than the answer kept.
TEST_F(PriceMarketTest, APushBeforeTheQuoteAnswerDrawsNoFigureAgainstAZeroClose) {
  qtest::TextRecording recording;
  const std::string code = Code(kShares, 3);
  Trade(code.c_str(), kShares, 12);
  const peers::SimMerch* sim = m_pServer->Market().Find(kShares, code);
  CMerch* m = Find(kShares, code);
  ASSERT_TRUE(sim && m);
  // The answers have to be held back before the request goes out, or the first one could slip
  // through.
  calchubtest::CHeldQuoteAnswers held(*m_pServer, code);
  CIoViewPrice& p = Panel(300, 540);
  p.OnVDataMerchChanged(kShares, m->m_StrMerchCode, m);
  p.RequestViewData();
  // Two things must be true before the market moves on: the answer is waiting at the server, and
  // the server has registered this share for pushes. Without the registration the trades that
  // follow would send nothing to the panel.
  ASSERT_TRUE(PumpUntil([&] { return held.Held() > 0 && m_pServer->PriceRegistrations(0).count(sim->index) == 1; }));
  // the market trades on: its pushes come before the answer
  const size_t ticks = m_pServer->Market().Ticks(sim->index).size();
  for (int i = 0; i < 5000 && m_pServer->Market().Ticks(sim->index).size() == ticks; ++i) m_pServer->StepMarket();
  ASSERT_GT(m_pServer->Market().Ticks(sim->index).size(), ticks);
  // a quote asked after those pushes is answered after them, on the same connection
  CMerch* other = Find(kShares, Code(kShares, 4));
  ASSERT_NE(other, nullptr);
  CMmiReqRealtimePrice ask;
  ask.m_iMarketId = kShares;
  ask.m_StrMerchCode = other->m_StrMerchCode;
  m_pHarness->Center().RequestViewData(&ask);
  m_pHarness->Center().CommitRequests();
  // Once this other quote is here, the earlier pushes have reached the client too, while the first
  // answer is still held. A wait of fixed length could not show that.
  ASSERT_TRUE(PumpUntil([&] { return other->m_pRealtimePrice != nullptr; }));
  m_Top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PricePump();
  {
    // every figure drawn is the market's: none is a change over 0, or a zero open
    const qtest::ScreenText shown = qtest::ReadScreenText(m_Top.m_hWnd);
    const truth::Panel t = truth::PanelOf(m_pServer->Market(), sim->index);
    const std::pair<const char*, double> figures[] = {{"现价", t.last}, {"涨跌", t.change}, {"涨幅", t.changePercent},
                                                      {"今开", t.open}, {"最高", t.high},   {"最低", t.low}};
    for (const auto& [label, value] : figures) {
      const auto text = shown.RightOf(label);
      // A blank field or a dash is accepted at this point, as the panel may not know the figure
      // yet. A number that is drawn, however, has to be the market's.
      if (text && qtest::ParseFigure(*text)) {
        EXPECT_TRUE(qtest::FigureAgrees(*text, value)) << label << " " << *text << " against " << value << "\n"
                                                       << shown.Dump();
      }
    }
  }
  // the answer comes at last
  held.Release();
  std::vector<std::string> differences;
  // The panel is redrawn and compared again until no difference is left. The list lives outside
  // the condition, so that a timeout can print the last differences seen.
  EXPECT_TRUE(PumpUntil([&] {
    m_Top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PricePump(5);
    differences = PanelDifferences(qtest::ReadScreenText(m_Top.m_hWnd), m_pServer->Market(), sim->index);
    return differences.empty();
  })) << ::testing::PrintToString(differences);
}

// Before the open the panel shows the book the market has: none before the call auction (every
// level and 委比/委差 "-" or blank), during it the indicative price on both first levels.
class PriceBeforeOpenTest : public PriceMarketTest, public testing::WithParamInterface<uint32_t> {
 protected:
  // The parameter is the start time in seconds since midnight.
  peers::QuoteMarket::Moment StartAt() const override { return {peers::QuoteMarket::kToday, GetParam()}; }
};

TEST_P(PriceBeforeOpenTest, TheLevelsAreTheAuctionsOrNone) {
  qtest::TextRecording recording;
  const std::string code = Code(kShares, 3);
  CMerch* m = Find(kShares, code);
  ASSERT_NE(m, nullptr);
  CIoViewPrice& p = Panel(300, 540);
  p.OnVDataMerchChanged(kShares, m->m_StrMerchCode, m);
  p.RequestViewData();
  const size_t index = m_pServer->Market().Find(kShares, code)->index;
  const peers::SimQuote q = m_pServer->Market().Quote(index);
  // The wait looks at the previous close, a figure that the quote has before the day's first
  // trade.
  ASSERT_TRUE(PumpUntil([&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPricePrevClose == q.prevClose; }));
  p.OnVDataRealtimePriceUpdate(m);
  m_Top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PricePump();
  const qtest::ScreenText shown = qtest::ReadScreenText(m_Top.m_hWnd);
  const std::vector<peers::SimAuction> auction = m_pServer->Market().OpeningAuction(index);
  // 9:15 is second 33300. The two moments tested lie on either side of it: 9:00 is 32400 and 9:20
  // is 33600. The ASSERT below makes sure that the simulated market sees the boundary in the same
  // way.
  const bool auctioning = GetParam() >= 9 * 3600 + 15 * 60;
  ASSERT_EQ(q.bid[0].price > 0, auctioning);
  static const char* const kAsks[] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
  static const char* const kBids[] = {"买一", "买二", "买三", "买四", "买五"};
  for (int k = 0; k < 5; ++k)
    for (const char* label : {kAsks[k], kBids[k]}) {
      const std::optional<std::string> text = shown.RightOf(label);
      const std::optional<double> figure = text ? qtest::ParseFigure(*text) : std::nullopt;
      if (k == 0 && auctioning) {
        ASSERT_TRUE(figure) << label << "\n" << shown.Dump();
        // The last entry of the auction record is the price in force at this moment, and both
        // first levels must show it.
        EXPECT_TRUE(qtest::FigureAgrees(*text, auction.back().price)) << label << " " << *text;
      } else {
        // A missing item, a text that is no number and a zero all pass. Any other figure would be
        // a level that the market does not have; this covers levels two to five during the auction
        // as well.
        EXPECT_FALSE(figure && *figure != 0) << label << " " << text.value_or("") << "\n" << shown.Dump();
      }
    }
  // no book: no ratio and no difference; the auction's even sides: none either way
  for (const char* label : {"委比", "委差"}) {
    const std::optional<std::string> text = shown.RightOf(label);
    const std::optional<double> figure = text ? qtest::ParseFigure(*text) : std::nullopt;
    EXPECT_FALSE(figure && *figure != 0) << label << " " << text.value_or("") << "\n" << shown.Dump();
  }
  if (!auctioning) Save("price-before-auction");
}

INSTANTIATE_TEST_SUITE_P(Moments, PriceBeforeOpenTest, testing::Values(9 * 3600u, 9 * 3600u + 20 * 60u),
                         [](const testing::TestParamInfo<uint32_t>& i) {
                           // The name becomes part of the test's name, so a failure tells which
                           // moment it belongs to.
                           return i.param < 9 * 3600 + 15 * 60 ? std::string("At0900") : std::string("At0920");
                         });

// A Hong Kong share's panel (of the main board, the growth board or a fund), a Hong Kong warrant's
// and a commodity future's (layouts of their own)
// as a user reads them: the share's turnover as served and its book difference, a book ratio and
// difference below zero with their minus (drawn without it, a falling book read as a rising one),
// the future's volumes at the ask and the bid and its average price as its trades give them; the
// rows only a warrant has (limits, leverage, premium, expiry, ratio, strike) on the warrant's panel,
// not on the share's (a growth-board share's and a fund's took the warrant's, its rows empty).
TEST_F(PriceMarketTest, TheHongKongAndFuturesPanelsShowTheirTurnoverAndBookFiguresSigned) {
  qtest::TextRecording recording;
  peers::QuoteMarket& market = m_pServer->Market();
  struct T_Case {
    uint16_t market;
    std::vector<const char*> labels;  // of 委比, 委差, 换手: those the layout shows
    bool warrantRows;
  };
  const T_Case kCases[] = {{2002, {"委比", "委差", "换手"}, false},
                           {2003, {"委比", "委差", "换手"}, false},
                           {2018, {"委比", "委差", "换手"}, false},
                           {2004, {"委比"}, true},
                           {kFutures, {"委比", "委差", "外盘", "内盘", "均价"}, false}};
  const char* const kWarrantRows[] = {"涨停", "跌停", "杠杆", "溢价", "到期日", "行权比", "行权价"};
  for (const T_Case& c : kCases) {
    SCOPED_TRACE(c.market);
    Trade(Code(c.market, 0).c_str(), c.market, 12);
    // a merch whose five best bids hold less than its five best asks
    const peers::SimMerch* merch = nullptr;
    // The minus sign can only be tested on a merch whose ratio is negative, so the market is
    // stepped up to 400 times until one turns up.
    for (int step = 0; step < 400 && !merch; ++step) {
      for (const peers::SimMerch* m : market.MerchsOf(c.market)) {
        const truth::Panel t = truth::PanelOf(market, m->index);
        // A ratio below -1 keeps clear of values that would round to zero. Turnover must be above
        // zero only for the shares, because the warrant and futures cases do not compare it.
        if (t.traded && market.Listed(*m) && t.bidAskRatio < -1 && (c.warrantRows || c.market == kFutures || t.turnover > 0)) merch = m;
        if (merch) break;
      }
      if (!merch) m_pServer->StepMarket();
    }
    ASSERT_NE(merch, nullptr);
    CMerch* m = Find(c.market, merch->code);
    ASSERT_NE(m, nullptr);
    CIoViewPrice& p = Panel(300, 540);
    p.OnVDataMerchChanged(c.market, m->m_StrMerchCode, m);
    p.RequestViewData();
    const peers::SimQuote q = market.Quote(merch->index);
    ASSERT_TRUE(PumpUntil([&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fVolumeTotal == q.volumeTotal; }));
    p.OnVDataRealtimePriceUpdate(m);
    m_Top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PricePump();
    const qtest::ScreenText shown = qtest::ReadScreenText(m_Top.m_hWnd);
    const truth::Panel t = truth::PanelOf(market, merch->index);
    // (a commodity future's prices are whole units: its panel writes the average truncated, 9496.64 as 9496)
    const double average = c.market == kFutures ? std::trunc(t.average) : t.average;
    // The labels of all layouts share this table, and each case reads only those it lists.
    const std::map<std::string, double> truths = {{"委比", t.bidAskRatio}, {"委差", t.bidAskDiff}, {"换手", t.turnover},
                                                  {"外盘", t.outer},       {"内盘", t.inner},      {"均价", average}};
    for (const char* label : c.labels) {
      const auto text = shown.RightOf(label);
      ASSERT_TRUE(text) << label << "\n" << shown.Dump();
      EXPECT_TRUE(qtest::FigureAgrees(*text, truths.at(label))) << label << " " << *text << " against " << truths.at(label);
    }
    // Works in both directions: these rows must be present on the warrant's panel and absent from
    // the others.
    for (const char* label : kWarrantRows)
      EXPECT_EQ(shown.Find(label) != nullptr, c.warrantRows) << label << "\n" << shown.Dump();
    // The window is destroyed before the next market's turn, so that turn reads only the texts of
    // its own panel.
    p.DestroyWindow();
  }
}

// A Hong Kong index's panel is an index's, as a user reads it: its latest, open, previous close,
// high and low beside their labels as the market has them, and no book or warrant row (the market
// served its index market as warrants', whose layout it took: an empty ladder, 杠杆, 行权价).
TEST_F(PriceMarketTest, AHongKongIndexShowsTheIndexPanel) {
  qtest::TextRecording recording;
  peers::QuoteMarket& market = m_pServer->Market();
  const peers::SimMerch* hsi = market.Find(2006, "HSI");
  ASSERT_NE(hsi, nullptr);
  CMerch* m = Find(2006, hsi->code);
  ASSERT_NE(m, nullptr);
  CIoViewPrice& p = Panel(300, 540);
  p.OnVDataMerchChanged(2006, m->m_StrMerchCode, m);
  p.RequestViewData();
  const peers::SimQuote q = market.Quote(hsi->index);
  ASSERT_TRUE(PumpUntil([&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fVolumeTotal == q.volumeTotal; }));
  p.OnVDataRealtimePriceUpdate(m);
  m_Top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PricePump();
  const qtest::ScreenText shown = qtest::ReadScreenText(m_Top.m_hWnd);
  const std::pair<const char*, double> figures[] = {
      {"最新指数", q.last}, {"今日开盘", q.open}, {"昨日收盘", q.prevClose}, {"最高指数", q.high}, {"最低指数", q.low}};
  for (const auto& [label, truth] : figures) {
    const auto text = shown.RightOf(label);
    // The index layout has labels of its own, different from a share's, so finding each of them
    // already shows that the right layout was chosen.
    ASSERT_TRUE(text) << label << "\n" << shown.Dump();
    EXPECT_TRUE(qtest::FigureAgrees(*text, truth)) << label << " " << *text << " against " << truth;
  }
  for (const char* label : {"卖一", "买一", "委比", "杠杆", "行权价"})
    EXPECT_EQ(shown.Find(label), nullptr) << label << "\n" << shown.Dump();
}

// The default page gives the panel a narrow, short pane: every figure keeps
// its sign, every label its text and every row its place.
TEST_F(PriceMarketTest, ANarrowShortPaneShowsTheWholePanel) {
  CIoViewPrice* shown = ShowTradedShare(215, 400, true);
  ASSERT_NE(shown, nullptr);
  CIoViewPrice& p = *shown;
  CGridCtrl& g = p.GetGrid();
  CRect client, grid;
  p.GetClientRect(&client);
  g.GetWindowRect(&grid);
  // GetWindowRect answers in screen coordinates; the grid is converted so that its bottom edge can
  // be compared with the panel's client area.
  p.ScreenToClient(&grid);
  EXPECT_LE(grid.bottom, client.bottom);
  int width = 0;
  for (int c = 0; c < g.GetColumnCount(); ++c) width += g.GetColumnWidth(c);
  EXPECT_LE(width, client.Width()) << "no column runs past the pane";
  int height = 0;
  for (int r = 0; r < g.GetRowCount(); ++r) height += g.GetRowHeight(r);
  EXPECT_LE(height, grid.Height()) << "every row inside the pane";
  // each text fits its column
  CClientDC dc(&g);
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      CGridCellBase* cell = g.GetCell(r, c);
      if (!cell || CString(cell->GetText()).Trim().IsEmpty()) continue;
      CFont* font = cell->GetFontObject();
      // Each text is measured in its cell's own font, as cells may differ. The former font is
      // selected again afterwards, so the device context does not hold on to the cell's font.
      CFont* old = font ? dc.SelectObject(font) : nullptr;
      const int text = dc.GetTextExtent(CString(cell->GetText()).Trim()).cx;
      if (old) dc.SelectObject(old);
      const CRect pad = cell->GetTextPadding();
      // The text, the padding on both sides and 2 more pixels must fit: a text of 40 pixels with 3
      // on each side needs a column of at least 48.
      EXPECT_LE(text + pad.left + pad.right + 2, g.GetColumnWidth(c))
          << r << "," << c << " " << qtstr::ToUtf8(CString(cell->GetText()));
    }
  Save("price-narrow");
}

TEST_F(PriceMarketTest, AFuturePanelCountsTheDaysTicks) {
  const std::string code = Code(kFutures, 1);
  Trade(code.c_str(), kFutures, 30);
  CMerch* m = Find(kFutures, code);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(CIoViewPrice::IsFutureCnMerch(m));
  // The number of ticks in the market's record is the target for the wait below: the day's
  // statistics are complete only when the panel holds as many.
  const size_t ticks = m_pServer->Market().Ticks(m_pServer->Market().Find(kFutures, code)->index).size();
  CIoViewPrice& p = Panel(300, 470);
  p.OnVDataMerchChanged(kFutures, m->m_StrMerchCode, m);
  p.RequestViewData();
  // The previous hold is awaited too, because the nature of the first tick depends on the hold
  // before it.
  ASSERT_TRUE(PumpUntil([&] {
    return m->m_pRealtimePrice && p.m_aFutureTicks.GetSize() == static_cast<INT_PTR>(ticks) &&
           p.m_TrendTradingDayInfo.GetPrevHold() > 0;
  }));
  p.OnVDataRealtimePriceUpdate(m);
  ASSERT_EQ(p.GetGrid().GetRowCount(), 14);
  // every lot of the day lands on exactly two of the four sides
  const double all = p.m_fLongOpen + p.m_fLongClose + p.m_fShortOpen + p.m_fShortClose;
  double volume = 0;
  for (INT_PTR i = 0; i < p.m_aFutureTicks.GetSize(); ++i) volume += p.m_aFutureTicks[i].m_fVolume;
  EXPECT_DOUBLE_EQ(all, volume);
  const CTick& last = p.m_aFutureTicks[p.m_aFutureTicks.GetSize() - 1];
  // a trade at an unchanged price has no side (and, with the hold unchanged, no nature)
  if (last.m_eTradeDirection != ETDNone) {
    EXPECT_FALSE(p.m_StrTickNature.IsEmpty());
  }
  // The colour follows only the side of the last deal, so it can be checked even when the deal has
  // no nature text.
  EXPECT_EQ(p.m_iTickNatureColor, last.m_eTradeDirection == ETDBuy    ? ESCRise
                                  : last.m_eTradeDirection == ETDSell ? ESCFall
                                                                      : ESCKeep);
  EXPECT_EQ(Cell(p, 10, 3), p.m_StrTickNature);
  Save("price-future");
}

TEST_F(PriceMarketTest, ASavedPanelComesBackOnItsMerch) {
  CMerch* m = Find(kOtherShares, Code(kOtherShares, 6));
  ASSERT_NE(m, nullptr);
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(kOtherShares, m->m_StrMerchCode, m);
  // The saved text is all that the second panel gets. It has to find its merch again from the code
  // and the market id alone, and the pointer comparison below shows that it is the same object and
  // not a copy.
  const std::string saved = qtstr::ToUtf8(p.ToXml());
  p.DestroyWindow();
  TiXmlDocument d;
  d.Parse(saved.c_str());
  ASSERT_NE(d.RootElement(), nullptr);
  EXPECT_STREQ(d.RootElement()->Attribute("MakretId"), std::to_string(kOtherShares).c_str());
  CIoViewPrice& back = Panel();
  ASSERT_TRUE(back.FromXml(d.RootElement()));
  EXPECT_EQ(back.GetIoViewMerch(), m);
  EXPECT_EQ(back.GetGrid().GetRowCount(), 19);
}

TEST_F(PriceMarketTest, CountedTicksAreFoundAgainOrTheDayIsCountedAgain) {
  CMerch* m = Find(kFutures, Code(kFutures, 2));
  ASSERT_NE(m, nullptr);
  CIoViewPrice& p = Panel();
  p.OnVDataMerchChanged(kFutures, m->m_StrMerchCode, m);
  CMsTime start, end;
  ASSERT_TRUE(p.GetTradingDayBounds(m, start, end));
  // Makes n ticks one second apart, beginning a minute after the trading day starts. Each tick
  // depends only on its index, so a shorter day equals the beginning of a longer one, and a
  // counted list can be found again there.
  auto day = [&](int n) {
    CArray<CTick> a;
    for (int i = 0; i < n; ++i)
      a.Add(MakeTick(20000 + static_cast<float>(i % 3), 2, i % 2 ? ETDBuy : ETDSell, 3000,
                     start.m_time.GetTime() + 60 + i));
    return a;
  };
  if (!m->m_pMerchTimeSales) m->m_pMerchTimeSales = new CMerchTimeSales;
  struct Case {
    int counted, now;
    bool kept;  // the counted volumes stay and only the new ticks add
  };
  // The four sums are set to 1000 each, so the total tells which way was taken. With 100 ticks
  // counted and 105 now, the count goes on: 4000 + 5 x 2 = 4010. With 10 counted of 12 it starts
  // again and gives 12 x 2 = 24. With 100 of 100 nothing is added and 4000 remains.
  for (Case c : {Case{100, 105, true}, Case{10, 12, false}, Case{100, 100, true}}) {
    const CArray<CTick> counted = day(c.counted);
    p.m_aFutureTicks.Copy(counted);
    p.m_fLongOpen = p.m_fLongClose = p.m_fShortOpen = p.m_fShortClose = 1000;
    m->m_pMerchTimeSales->m_Ticks.Copy(day(c.now));
    ASSERT_TRUE(p.CalcFutureTickStats());
    const double sum = p.m_fLongOpen + p.m_fLongClose + p.m_fShortOpen + p.m_fShortClose;
    // each tick adds its volume (2) once over the four sides
    EXPECT_DOUBLE_EQ(sum, c.kept ? 4000 + 2.0 * (c.now - c.counted) : 2.0 * c.now) << c.counted << "+" << c.now;
    EXPECT_EQ(p.m_aFutureTicks.GetSize(), c.now);
    // the last deal's nature in the colour of its side: odd ticks are bought, even ones sold
    EXPECT_EQ(p.m_iTickNatureColor, (c.now - 1) % 2 ? ESCRise : ESCFall);
  }
  // a counted tick that differs in one field is not the same tick: the day is counted again
  m->m_pMerchTimeSales->m_Ticks.Copy(day(101));
  p.ResetFutureTickStats();
  ASSERT_TRUE(p.CalcFutureTickStats());
  // A full count of the 101 ticks after a reset gives the figure that the later recount must
  // reach.
  const double fresh = p.m_fLongOpen;
  CArray<CTick> changed = day(100);
  // Only the amount of the very first tick is changed. The sum set to 1000 below has to vanish,
  // which shows that the comparison covers this field and reaches back to the start of the list.
  changed[0].m_fAmount = 1;
  p.m_aFutureTicks.Copy(changed);
  p.m_fLongOpen = 1000;
  ASSERT_TRUE(p.CalcFutureTickStats());
  EXPECT_DOUBLE_EQ(p.m_fLongOpen, fresh);
  m->m_pMerchTimeSales->m_Ticks.RemoveAll();
}

}  // namespace

namespace {

// A share whose book holds a six-digit size, with its market index.
struct BigBook {
  std::string code;
  size_t index = 0;
};

}  // namespace

// Narrowed beside a left view, the panel's six-digit sizes are shortened in 万 as its other
// figures are, never cut: every size drawn is whole inside its cell and agrees with the book.
TEST_F(PriceMarketTest, SizesTooWideForANarrowedPanelAreShortenedNotCut) {
  constexpr uint16_t kHongKong = 2002;  // the main board: lots of up to 2000 shares
  const peers::QuoteMarket& market = m_pServer->Market();
  BigBook big;
  for (const peers::SimMerch* w : market.MerchsOf(kHongKong)) {
    const peers::SimQuote q = market.Quote(w->index);
    // Ten sizes are looked at for each share, five on either side, and the first share with one of
    // 100000 or more is taken.
    for (int k = 0; k < 5 && big.code.empty(); ++k)
      if (q.ask[k].volume >= 100000 || q.bid[k].volume >= 100000) big = {w->code, w->index};
    if (!big.code.empty()) break;
  }
  ASSERT_FALSE(big.code.empty()) << "the market has a share with a six-digit size";
  CMerch* m = Find(kHongKong, big.code);
  ASSERT_NE(m, nullptr);
  const peers::SimQuote q = market.Quote(big.index);
  // At 300 pixels all sizes must be whole, and at 140 some must be shortened. At 200 either is
  // accepted, as long as the figures are right and not cut.
  for (const int width : {300, 200, 140}) {
    SCOPED_TRACE(width);
    qtest::TextRecording recording;
    if (m_pPanel && ::IsWindow(m_pPanel->m_hWnd)) m_pPanel->DestroyWindow();
    // From the second turn on the parent exists already and Panel() does not resize it, so it is
    // moved here.
    if (m_Top.m_hWnd) m_Top.MoveWindow(0, 0, width, 540);
    CIoViewPrice& p = Panel(width, 540);
    p.OnVDataMerchChanged(kHongKong, m->m_StrMerchCode, m);
    p.RequestViewData();
    ASSERT_TRUE(PumpUntil([&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fVolumeTotal == q.volumeTotal; }));
    p.OnVDataRealtimePriceUpdate(m);
    m_Top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PricePump();
    const qtest::ScreenText shown = qtest::ReadScreenText(m_Top.m_hWnd);
    CGridCtrl& g = p.GetGrid();
    CRect grid;
    g.GetWindowRect(&grid);
    int sizes = 0, shortened = 0;
    static const char* const kNames[] = {"一", "二", "三", "四", "五"};
    for (int k = 0; k < 5; ++k)
      for (const bool ask : {true, false}) {
        const std::string label = std::string(ask ? "卖" : "买") + kNames[k];
        const qtest::T_ScreenItem* at = shown.Find(label);
        if (!at) continue;
        // the row's last item is the size, its first after the label the price
        const qtest::T_ScreenItem* size = nullptr;
        const qtest::T_ScreenItem* price = nullptr;
        // Items whose centres lie within 3 pixels of the label's centre count as the same row. Of
        // those to the right of the label the leftmost is the price and the rightmost the size.
        for (const qtest::T_ScreenItem& item : shown.Items())
          if (std::abs(item.CentreY() - at->CentreY()) <= 3 && item.left > at->right) {
            if (!size || item.left > size->left) size = &item;
            if (!price || item.left < price->left) price = &item;
          }
        ASSERT_NE(size, nullptr) << label << shown.Dump();
        // The same item for both would mean that only one of the two figures was drawn.
        ASSERT_NE(price, size) << label << shown.Dump();
        const double truthPrice = (ask ? q.ask[k] : q.bid[k]).price;
        EXPECT_TRUE(qtest::FigureAgrees(price->text, truthPrice))
            << label << " " << price->text << " against " << truthPrice;
        const double truth = (ask ? q.ask[k] : q.bid[k]).volume;
        EXPECT_TRUE(qtest::FigureAgrees(size->text, truth)) << label << " " << size->text << " against " << truth;
        // whole inside the size column
        CRect cell;
        int row = -1;
        // GetCellRect is relative to the grid and the recorded items are in screen coordinates, so
        // the grid's top is added. The row sought is the one whose size cell contains the height
        // of the item's centre.
        for (int r = 0; r < g.GetRowCount() && row < 0; ++r)
          if (g.GetCellRect(r, 3, &cell) && grid.top + cell.top <= size->CentreY() &&
              size->CentreY() < grid.top + cell.bottom)
            row = r;
        ASSERT_GE(row, 0) << label;
        CGridCellBase* sizeCell = g.GetCell(row, 3);
        ASSERT_NE(sizeCell, nullptr);
        CClientDC dc(&g);
        CFont* old = dc.SelectObject(sizeCell->GetFontObject());
        // The width is measured anew from the font instead of taken from the recorded box. With a
        // right edge at 290, a width of 60 and a cell that starts at 240, the text would begin at
        // 230 and so be cut.
        const int extent = dc.GetTextExtent(qtstr::FromUtf8(size->text)).cx;
        dc.SelectObject(old);
        // drawn right-aligned to the item's right edge: its first figure starts inside the cell
        EXPECT_GE(size->right - extent, grid.left + cell.left) << label << " \"" << size->text << "\" is cut";
        // and so is the price in its column
        CRect priceCell;
        ASSERT_TRUE(g.GetCellRect(row, 1, &priceCell));
        CGridCellBase* priceItem = g.GetCell(row, 1);
        ASSERT_NE(priceItem, nullptr);
        old = dc.SelectObject(priceItem->GetFontObject());
        const int priceExtent = dc.GetTextExtent(qtstr::FromUtf8(price->text)).cx;
        dc.SelectObject(old);
        EXPECT_GE(price->right - priceExtent, grid.left + priceCell.left)
            << label << " \"" << price->text << "\" is cut";
        ++sizes;
        // A character other than a digit, such as 万 or a decimal point, marks a shortened size;
        // the comparison adds 1 to the count when one is found.
        shortened += size->text.find_first_not_of("0123456789") != std::string::npos;
      }
    // A label that is not found is skipped in the loop, so this count makes sure that all five
    // asks and five bids were really checked.
    EXPECT_EQ(sizes, 10) << shown.Dump();
    if (width == 300) {
      EXPECT_EQ(shortened, 0) << "room for every figure whole" << shown.Dump();
    }
    if (width == 140) {
      EXPECT_GT(shortened, 0) << shown.Dump();
    }
    if (width == 140) {
      PricePump();
      const auto file = std::filesystem::current_path() / "term_report_price-narrowed-sizes.png";
      ASSERT_TRUE(QtSaveWindowImage(m_Top.m_hWnd, file.u16string().c_str()));
      // The picture is only saved for viewing; this test compares it with no golden image.
      if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
        std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
  }
  // the narrow panel given room again writes its sizes whole, and shortens them when narrowed again
  auto sizesText = [&] {
    // Rows 1 to 10 hold the ladder below the ratio row, and column 3 holds the sizes.
    std::string s;
    for (int r = 1; r <= 10; ++r) s += qtstr::ToUtf8(Cell(*m_pPanel, r, 3)) + " ";
    return s;
  };
  // The loop above ended at a width of 140, so the sizes are in their short form at this point.
  const std::string narrow = sizesText();
  std::string whole;
  // Built in the order of the grid: ask level five at the top down to level one, then the bids
  // from one to five.
  for (int k = 4; k >= 0; --k) whole += qtstr::ToUtf8(Float2String(q.ask[k].volume, 0)) + " ";
  for (int k = 0; k < 5; ++k) whole += qtstr::ToUtf8(Float2String(q.bid[k].volume, 0)) + " ";
  m_Top.MoveWindow(0, 0, 300, 540);
  m_pPanel->MoveWindow(0, 0, 300, 540);
  PricePump();
  // The panel was only resized and got no new quote, so the resize itself has to write the sizes
  // again, starting from the full numbers and not from the shortened texts.
  EXPECT_EQ(sizesText(), whole);
  m_Top.MoveWindow(0, 0, 140, 540);
  m_pPanel->MoveWindow(0, 0, 140, 540);
  PricePump();
  // Narrowing again must give exactly the earlier texts, so the short form depends on the width
  // alone and not on the steps that led to it.
  EXPECT_EQ(sizesText(), narrow);
}
