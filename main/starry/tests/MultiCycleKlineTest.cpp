// The multi-period K-line view: its grid of cells, the periods of four and
// six sub-charts over the real data centre, the bounded counts of its
// element, and the wheel's direction.
#include "StarryTestSupport.h"

#include "HotKey.h"
#include "IoViewKLine.h"
#include "IoViewMultiCycleKline.h"
#include "Merch.h"

namespace {

using starrytest::StarryTest;

TEST(MultiCycleKlineLayout, TwoRowsOfThreeIn300By200GiveCellsOf97) {
  const std::vector<CRect> cells = CIoViewMultiCycleKline::CellRects(CRect(0, 0, 300, 200), 2, 3);
  ASSERT_EQ(cells.size(), 6u);
  const int xs[] = {1, 100, 199}, ys[] = {1, 100};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cells[size_t(r * 3 + c)], CRect(xs[c], ys[r], xs[c] + 97, ys[r] + 97));
  EXPECT_TRUE(CIoViewMultiCycleKline::CellRects(CRect(0, 0, 300, 200), 0, 3).empty());
}

TEST(MultiCycleKlineLayout, FourAndSixSubChartsHaveTheirPeriodsAndOtherCountsNone) {
  EXPECT_EQ(CIoViewMultiCycleKline::PeriodsFor(4), (std::vector<int>{2, 4, 1, 8}));
  EXPECT_EQ(CIoViewMultiCycleKline::PeriodsFor(6), (std::vector<int>{0, 2, 3, 4, 5, 1}));
  EXPECT_TRUE(CIoViewMultiCycleKline::PeriodsFor(3).empty());
  EXPECT_TRUE(CIoViewMultiCycleKline::PeriodsFor(5).empty());
}

class MultiCycleKline : public StarryTest {
 protected:
  void SetUp() override {
    StarryTest::SetUp();
    StartQuotes();
    m_pView = MakeView<CIoViewMultiCycleKline>(900, 600);
    ASSERT_NE(m_pView, nullptr);
    m_pCode = m_pServer->Market().MerchsOf(1)[1]->code;  // an A share
  }
  bool Read(int rows, int cols) {
    const std::string xml = "<IoView IoViewType=\"IoViewMultiCycleKline\" RowCount=\"" + std::to_string(rows) +
                            "\" ColumnCount=\"" + std::to_string(cols) + "\" MerchCode=\"" + m_pCode +
                            "\"  MakretId=\"1\" />";
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return m_pView->FromXml(doc.RootElement());
  }
  std::vector<int> Periods() {
    std::vector<int> out;
    for (CIoViewKLine* k : m_pView->GetSubCharts()) out.push_back(CIoViewMultiCycleKline::PeriodOf(k));
    return out;
  }
  CIoViewMultiCycleKline* m_pView = nullptr;
  std::string m_pCode;
};

TEST_F(MultiCycleKline, TheElementBuildsTheSubChartsWithTheirPeriods) {
  struct Case {
    int rows, cols;
    std::vector<int> periods;
  } cases[] = {{2, 2, {2, 4, 1, 8}}, {2, 3, {0, 2, 3, 4, 5, 1}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(c.rows, c.cols));
    ASSERT_EQ(m_pView->GetSubCharts().size(), c.periods.size());
    EXPECT_EQ(Periods(), c.periods) << c.rows << "x" << c.cols;
    for (size_t i = 0; i < c.periods.size(); ++i)
      EXPECT_EQ(m_pView->GetSubCharts()[i]->GetDlgCtrlID(), static_cast<int>(1280 + i));
  }
  ASSERT_TRUE(SavePicture("multicycle_2x3"));
  // counts from a file are kept within bounds
  ASSERT_TRUE(Read(100, 100));
  EXPECT_EQ(m_pView->GetSubCharts().size(), 16u);
  ASSERT_TRUE(Read(-1, 3));
  EXPECT_TRUE(m_pView->GetSubCharts().empty());
}

TEST_F(MultiCycleKline, TheWheelFollowsItsDirection) {
  ASSERT_TRUE(Read(2, 2));
  CMerch* start = m_pView->GetSubCharts()[0]->m_pMerchXml;
  ASSERT_NE(start, nullptr);
  CMerch* before = m_pView->FindNextMerch(start, 1);
  CMerch* after = m_pView->FindNextMerch(start, 0);
  ASSERT_TRUE(before && after && before != after);
  MSG up{m_pView->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0};
  m_pView->PreTranslateMessage(&up);
  EXPECT_EQ(m_pView->GetSubCharts()[0]->m_pMerchXml, before);
  MSG down{m_pView->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0};
  m_pView->PreTranslateMessage(&down);
  EXPECT_EQ(m_pView->GetSubCharts()[0]->m_pMerchXml, start);
}

TEST_F(MultiCycleKline, TheKeyboardSpiritsMerchMovesTheActiveSubChartAndOtherKindsAreNotKept) {
  ASSERT_TRUE(Read(2, 2));
  const std::string code = m_pServer->Market().MerchsOf(1)[2]->code;
  auto* entry = new CHotKey;
  entry->m_eHotKeyType = EHKTMerch;
  entry->m_StrKey = qtstr::FromUtf8(code);
  entry->m_iParam1 = 1;
  EXPECT_EQ(m_pView->OnKeySpiritResult(reinterpret_cast<WPARAM>(entry), 0), 1);
  EXPECT_EQ(m_pView->GetActiveSubView()->m_pMerchXml, Merch(1, code));
  // a shortcut entry with no frame to take it is freed here (the sanitizer build checks)
  entry = new CHotKey;
  entry->m_eHotKeyType = EHKTShortCut;
  EXPECT_EQ(m_pView->OnKeySpiritResult(reinterpret_cast<WPARAM>(entry), 0), 0);
  EXPECT_EQ(m_pView->OnKeySpiritResult(0, 0), 0);
}

}  // namespace
