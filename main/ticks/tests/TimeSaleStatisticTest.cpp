// The big-order statistics view against the real data centre and the loopback
// quote server with period figures and the big-order block collection: the
// first block sorted by the server, header clicks, the local code sort, the
// block report of the latest price, the rows' figures and the block menu.
#include <algorithm>

#include "BlockConfig.h"
#include "CommonDialogs.h"
#include "MessageBoxFront.h"
#include "XlsxBook.h"
#include "Clock.h"
#include "CalchubHarness.h"
#include "FloatFormat.h"
#include "GoldenImage.h"
#include "IoViewTimeSaleStatistic.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "NewMenu.h"
#include "TextCoding.h"
#include "TicksTestSupport.h"

using namespace tickstest;

namespace {

class TimeSaleStatistic : public TicksTest {
 protected:
  CIoViewTimeSaleStatistic* ShowSorted(int w, int h) {
    StartQuotes();
    m_pServer->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // the morning traded so far
    auto* v = MakeView<CIoViewTimeSaleStatistic>(w, h);
    if (!v) return nullptr;
    // the first block of collection 76, ranked by the extra-large net amount, largest first
    if (!calchubtest::CCalchubHarness::PumpUntil(
            [&] { return v->GetTab().m_iBlockId == 7601 && IsOrderedBy(v, 119, true) && HasFigures(v, 1); }, 30000))
      return nullptr;
    return v;
  }
  size_t Sim(CMerch* m) {
    return m_pServer->Market().Find(static_cast<uint16_t>(m->m_iMarketId), qtstr::ToUtf8(m->m_StrMerchCode))->index;
  }
  float Net(CMerch* m, int days) {
    return m_pServer->OrderFlowFigure(Sim(m), days, 10) - m_pServer->OrderFlowFigure(Sim(m), days, 11);
  }
  // The shown merchs follow the server's ranking (the extra-large net amount here).
  bool IsOrderedBy(CIoViewTimeSaleStatistic* v, int field, bool descending) {
    const CArray<CMerch*>& shown = v->GetTab().m_aShownMerchs;
    if (shown.GetSize() != 40 || v->GetTab().m_iSortState != (descending ? 2 : 1)) return false;
    if (v->GetSortRequest().m_iSortType != field) return false;
    for (INT_PTR i = 1; i < shown.GetSize(); ++i) {
      const float a = Net(shown[i - 1], v->GetPeriodDays()), b = Net(shown[i], v->GetPeriodDays());
      if (descending ? a < b : a > b) return false;
    }
    return true;
  }
  bool HasFigures(CIoViewTimeSaleStatistic* v, int row) {
    CMerch* m = v->MerchAtRow(row);
    return m && v->GetFigures().Get(m).m_iMarketId == m->m_iMarketId;
  }
  void ClickHeader(CIoViewTimeSaleStatistic* v, int col) {
    CCellID cell(0, col);
    v->OnFixedRowClick(&cell);
  }
};

TEST_F(TimeSaleStatistic, TheFirstBlockIsRankedByTheExtraLargeNetAmountAndItsRowsShowTheirFigures) {
  CIoViewTimeSaleStatistic* v = ShowSorted(1400, 600);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetTab().m_iSortColumn, 3);
  EXPECT_EQ(v->GetSortRequest().m_iCount, -1) << "the whole market is ranked";
  EXPECT_EQ(v->GetSortRequest().m_bDescending, 1);
  CMerch* first = v->MerchAtRow(1);
  ASSERT_NE(first, nullptr);
  auto f = [&](int k) { return m_pServer->OrderFlowFigure(Sim(first), 1, k); };
  struct {
    int col;
    float value;
  } cases[] = {
      {3, (f(10) - f(11)) / 10000.f}, {4, (f(0) - f(1)) / 10000.f}, {5, f(0) / 10000.f},  {9, f(3) / 10000.f},
      {12, f(8) / 10000.f},           {14, f(18) / 10000.f},        {17, f(21)},          {18, f(23) * 100.f},
  };
  for (const auto& c : cases) {
    CString want = Float2String(c.value, 2, 0, 1, 0);
    if (want == u"-") want = u" -";
    EXPECT_EQ(v->GetCellText(1, c.col), want) << c.col;
  }
  EXPECT_EQ(v->GetCellText(1, 0), first->m_StrMerchCode);
  EXPECT_EQ(v->GetCellText(0, 3), CString(u"超大单\n净额\n(万元)"));
  // the latest price arrives for the rows in sight
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetCellText(1, 2) != u" -"; }, 30000));
  ASSERT_TRUE(SavePicture("ticks_time_sale_statistic"));
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "ticks_time_sale_statistic.png", "term_ticks/time-sale-statistic",
                                   {16, 600}));

  // the same header again: smallest first
  ClickHeader(v, 3);
  EXPECT_EQ(v->GetSortRequest().m_bDescending, 0);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return IsOrderedBy(v, 119, false); }, 30000));
}

// The horizontal bar shows exactly when the columns are wider than the grid:
// a last column cut by a single pixel is cut (a cell's rectangle holds its last
// pixel column).
TEST_F(TimeSaleStatistic, TheHorizontalBarShowsWhenALastColumnIsCutEvenByOnePixel) {
  CIoViewTimeSaleStatistic* v = ShowSorted(900, 400);
  ASSERT_NE(v, nullptr);
  CGridCtrlNormalSys& grid = v->GetGrid();
  int columns = 0;
  for (int c = 0; c < grid.GetColumnCount(); ++c) columns += grid.GetColumnWidth(c);
  CRect view, gc;
  v->GetClientRect(&view);
  grid.GetClientRect(&gc);
  const int beside = view.Width() - gc.Width();  // what the grid's client leaves of the view's width
  for (int width = columns - 3; width <= columns + 3; ++width) {
    SCOPED_TRACE("grid " + std::to_string(width) + " px for " + std::to_string(columns) + " px of columns");
    m_pHost->MoveWindow(0, 0, width + beside, 400);
    Pump();
    grid.GetClientRect(&gc);
    ASSERT_EQ(gc.Width(), width);
    EXPECT_EQ(v->UpdateHScrollBar(), columns > width ? 1 : 0);
  }
}

TEST_F(TimeSaleStatistic, TheCodeHeaderRestoresTheBlockOrderAndTheGridSortsByCode) {
  CIoViewTimeSaleStatistic* v = ShowSorted(1400, 600);
  ASSERT_NE(v, nullptr);
  ClickHeader(v, 0);
  EXPECT_EQ(v->GetTab().m_iSortState, 0);
  EXPECT_EQ(v->GetTab().m_iSortColumn, -1);
  EXPECT_EQ(v->GetSortRequest().m_iSortType, 135);
  const CArray<CMerch*>& block = v->GetTab().m_aBlockMerchs;
  ASSERT_EQ(block.GetSize(), 40);
  for (INT_PTR i = 0; i < block.GetSize(); ++i) EXPECT_EQ(v->GetTab().m_aShownMerchs[i], block[i]) << i;
  // the grid's own sort by code: the two clicks give both directions, whole
  std::vector<CString> codes;
  auto gridCodes = [&] {
    std::vector<CString> out;
    for (int r = 1; r <= 40; ++r) out.push_back(v->GetCellText(r, 0));
    return out;
  };
  std::vector<CString> up = gridCodes();
  ClickHeader(v, 0);
  std::vector<CString> down = gridCodes();
  std::vector<CString> sorted = up;
  std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  std::vector<CString> reversed(sorted.rbegin(), sorted.rend());
  EXPECT_TRUE((up == sorted && down == reversed) || (up == reversed && down == sorted));
  // the name column sorts too, and other ids compare equal (a strict ordering)
  ClickHeader(v, 1);
  EXPECT_FALSE(CIoViewTimeSaleStatistic::CompareCodeOrName(1, 1));
}

TEST_F(TimeSaleStatistic, TheLatestPriceSortsThroughTheBlockReportAndAPeriodButtonAsksItsPeriod) {
  CIoViewTimeSaleStatistic* v = ShowSorted(1400, 600);
  ASSERT_NE(v, nullptr);
  const int ranked = m_pServer->RequestCount(1025), reports = m_pServer->RequestCount(154);
  ClickHeader(v, 2);
  EXPECT_EQ(v->GetBlockReportRequest().m_iMarketId, 7601);
  EXPECT_EQ(v->GetBlockReportRequest().m_eSortField, 3);
  EXPECT_EQ(v->GetBlockReportRequest().m_iCount, 40);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(154) > reports; }, 30000));
  EXPECT_EQ(m_pServer->RequestCount(1025), ranked) << "no ranking request for the latest price";
  // the answer's order (the server's first forty of the block's members by price), then the
  // block's merchs it did not rank in block order
  std::vector<std::string> want, rest;
  for (const auto& block : m_pServer->LogicBlocks())
    if (block.id == 7601)
      for (const auto* m : m_pServer->Market().Ranked(block.members, 3, true))
        if (want.size() < 40) want.push_back(m->code);
  for (CMerch* m : v->GetTab().m_aBlockMerchs)
    if (std::find(want.begin(), want.end(), qtstr::ToUtf8(m->m_StrMerchCode)) == want.end())
      rest.push_back(qtstr::ToUtf8(m->m_StrMerchCode));
  want.insert(want.end(), rest.begin(), rest.end());
  ASSERT_EQ(want.size(), 40u);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        for (size_t i = 0; i < want.size(); ++i)
          if (qtstr::ToUtf8(v->GetTab().m_aShownMerchs[static_cast<INT_PTR>(i)]->m_StrMerchCode) != want[i])
            return false;
        return true;
      },
      30000));

  // back to a figure column, then "3日": the ranking of three days and the push registration of three days
  ClickHeader(v, 5);
  CNCButton* three = v->GetButton(CIoViewTimeSaleStatistic::kFirstPeriodId + 1);
  ASSERT_NE(three, nullptr);
  const CPoint at = three->GetRect().CenterPoint();
  const int pushes = m_pServer->RequestCount(1026);
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump(50);
  EXPECT_TRUE(three->GetCheck());
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        const auto asked = m_pServer->RequestsOf(1025);
        return v->GetPeriodDays() == 3 && !asked.empty() && static_cast<uint8_t>(asked.back().body.back()) == 3;
      },
      30000));
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(1026) > pushes; }, 30000));
  // the export button checks nothing
  CNCButton* exportButton = v->GetButton(CIoViewTimeSaleStatistic::kExportId);
  ASSERT_NE(exportButton, nullptr);
  const CPoint e = exportButton->GetRect().CenterPoint();
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(e.x, e.y));
  EXPECT_TRUE(three->GetCheck());
  EXPECT_FALSE(exportButton->GetCheck());
}

TEST_F(TimeSaleStatistic, ScrollNoticesWithinFiftyMillisecondsAskOnceAndOnlyANewFirstRowAsks) {
  CIoViewTimeSaleStatistic* v = ShowSorted(1400, 400);
  ASSERT_NE(v, nullptr);
  const HWND bar = v->GetDlgItem(CIoViewTimeSaleStatistic::kVScrollId)->m_hWnd;
  auto notices = [&](int n) {
    for (int i = 0; i < n; ++i) {
      v->SendMessage(CXScrollBar::kMsgChanged, reinterpret_cast<WPARAM>(bar), 0);
      qtclock::Advance(10);
      Pump(5);
    }
    qtclock::Advance(60);
    Pump(50);
  };
  // the same first row: nothing is asked
  int asked = v->GetVisibleRequestCount();
  notices(3);
  EXPECT_EQ(v->GetVisibleRequestCount(), asked);
  // a new first row: three notices, one request
  // (the scroll notices itself; on a slow machine its timer may run out
  // before the three notices come: one request either way)
  asked = v->GetVisibleRequestCount();
  v->GetGrid().EnsureVisible(35, 0);
  Pump(20);
  notices(3);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetVisibleRequestCount() > asked; }, 30000));
  Pump(50);
  EXPECT_EQ(v->GetVisibleRequestCount(), asked + 1);
  EXPECT_GE(v->GetTab().m_iWindowStart, 0);
  // a taller view asks for its new rows; a shorter one asks nothing
  asked = v->GetVisibleRequestCount();
  m_pHost->MoveWindow(0, 0, 1400, 560);
  Pump();
  EXPECT_GT(v->GetVisibleRequestCount(), asked);
  asked = v->GetVisibleRequestCount();
  m_pHost->MoveWindow(0, 0, 1400, 300);
  Pump();
  EXPECT_EQ(v->GetVisibleRequestCount(), asked);
}

int AnswerOk(const CString&, const CString&, UINT, int) { return IDOK; }

TEST_F(TimeSaleStatistic, TheExportButtonWritesTheGridToAWorkbook) {
  CIoViewTimeSaleStatistic* v = ShowSorted(1400, 600);
  ASSERT_NE(v, nullptr);
  SetMessageBoxFront(&AnswerOk);
  const auto path = InstallDir() / "大单统计.xlsx";
  QtCommonDialogAnswer answer;
  answer.names.push_back(path.u16string());
  QtScriptCommonDialog(QtCommonDialogKind::Save, answer);
  CNCButton* e = v->GetButton(CIoViewTimeSaleStatistic::kExportId);
  ASSERT_NE(e, nullptr);
  const CPoint at = e->GetRect().CenterPoint();
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return std::filesystem::exists(path); }, 30000));
  SetMessageBoxFront(nullptr);
  xlsx::Book book;
  std::string error;
  ASSERT_EQ(xlsx::ReadXlsxFile(path.string(), &book, &error), xlsx::ReadResult::Ok) << error;
  ASSERT_FALSE(book.sheets.empty());
  // the name row, then the header and the rows in sight in the shown order
  const xlsx::Cell* head = book.sheets[0].Find(2, 1);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->text, u"代码");
  const xlsx::Cell* first = book.sheets[0].Find(3, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, std::u16string(v->MerchAtRow(1)->m_StrMerchCode.GetString()));
}

TEST_F(TimeSaleStatistic, TheBlockMenuListsCollection76AndAChoiceLoadsThatBlock) {
  CIoViewTimeSaleStatistic* v = ShowSorted(1400, 600);
  ASSERT_NE(v, nullptr);
  CNewMenu menu;
  CArray<int, int> ids;
  ASSERT_TRUE(v->BuildBlockMenu(menu, ids));
  // the market's blocks of collection 76, in their order
  std::vector<int> served;
  for (const auto& block : m_pServer->LogicBlocks())
    if (block.id / 100 == 76) served.push_back(block.id);
  ASSERT_EQ(ids.GetSize(), static_cast<INT_PTR>(served.size()));
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) EXPECT_EQ(ids[i], served[static_cast<size_t>(i)]);
  EXPECT_EQ(menu.GetMenuItemCount(), static_cast<UINT>(served.size()));
  EXPECT_EQ(menu.GetMenuState(1, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(CBlockConfig::Instance()->GetBlockName(ids[1]), CString(u"东湾其他"));
  v->LoadBlock(ids[1]);
  EXPECT_EQ(v->GetTab().m_iBlockId, 7602);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 21);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return v->GetTab().m_aShownMerchs.GetSize() == 20 && v->GetTab().m_iSortState == 2; }, 30000));
  // a block that does not exist changes nothing
  v->LoadBlock(999999);
  EXPECT_EQ(v->GetTab().m_iBlockId, 7602);
}

}  // namespace

namespace {

TEST(TimeSaleStatisticMenu, TheMenuPointKeepsNegativeCoordinates) {
  const CPoint cases[] = {{120, 340}, {-200, 15}, {30, -1}, {-1920, -1080}, {0, 0}};
  for (const CPoint& p : cases)
    EXPECT_EQ(CIoViewTimeSaleStatistic::UnpackMenuPoint(CIoViewTimeSaleStatistic::PackMenuPoint(p)), p)
        << p.x << "," << p.y;
}

}  // namespace
