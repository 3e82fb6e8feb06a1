// The market-trend judgement view: which line of the formula's output wins,
// the index it judges, its picture's place, its workspace element and a
// judgement by the shipped formula over the loopback quote server's day bars.
#include <tinyxml.h>

#include <cfloat>
#include <filesystem>

#include "ChartTestSupport.h"
#include "GoldenImage.h"
#include "IndexOutArray.h"
#include "IoViewTrendAnalysis.h"
#include "IoViewTypeLookup.h"
#include "Merch.h"
#include "StringHelper.h"
#include "WindowPaint.h"

using namespace chtest;

namespace {

// Output lines of the given values (FLT_MAX: no value).
void Lines(T_IndexOutArray& out, const std::vector<std::vector<float>>& lines) {
  // The count comes straight from the case, so the index array needs room for the longest one,
  // which has five lines.
  out.iIndexNum = int32_t(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    T_IndexOut& o = out.index[i];
    // The slot's earlier buffer is released first, because the pointer is overwritten just below
    // and the buffer would leak.
    delete[] o.pPoint;
    o.iPointNum = int32_t(lines[i].size());
    // One float more than iPointNum is allocated and left unset, so a reader has to stop at
    // iPointNum.
    o.pPoint = new float[lines[i].size() + 1];
    std::copy(lines[i].begin(), lines[i].end(), o.pPoint);
  }
}

TEST(TrendAnalysisJudgement, TheLineWithTheLatestValidValueWinsAndNoValidValueShowsNoPicture) {
  constexpr float N = FLT_MAX;
  struct Case {
    std::vector<std::vector<float>> lines;
    int winner;
  };
  const Case cases[] = {
      {{{1, N, N}, {N, 1, N}, {N, N, 1}, {N, N, N}}, 2},      // the range line holds the last value
      {{{1, 1, N}, {1, 1, N}, {N, N, N}, {N, N, N}}, 0},      // a tie goes to the earlier line
      {{{N, N, N}, {1e-8f, 0, N}, {N, N, N}, {N, N, N}}, -1},  // nothing valid: no judgement
      {{{1, N}, {N, N}, {N, N}, {N, 1}, {1, 1, 1, 1, 1}}, 3},  // the fifth line is not read
      {{{1, N}, {N, N}, {N, N}, {N, N}}, 0},                   // a value at the first point counts
  };
  for (const Case& c : cases) {
    T_IndexOutArray out;
    Lines(out, c.lines);
    EXPECT_EQ(CIoViewTrendAnalysis::PickWinningLine(out), c.winner) << c.lines.size();
  }
}

TEST(TrendAnalysisJudgement, IndexKeysCompareMarketAndCodeWithoutCase) {
  struct Case {
    int market;
    const char16_t* code;
    bool listed;
  };
  // The same code is listed under one market and not under the other: 399006 is found with 1000
  // but not with 0, so a lookup needs both parts.
  for (const Case& c : {Case{0, u"000001", true}, Case{1000, u"399006", true}, Case{0, u"399006", false},
                        Case{1000, u"399300", true}, Case{1000, u"399301", false}}) {
    // The name is arbitrary, so a match shows that equality leaves it out.
    const T_TrendIndexKey k{c.market, u"任意名", c.code};
    const auto& t = CIoViewTrendAnalysis::IndexTable();
    EXPECT_EQ(std::find(t.begin(), t.end(), k) != t.end(), c.listed) << c.market;
  }
  // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
  EXPECT_TRUE((T_TrendIndexKey{5, u"甲", u"ix0001"} == T_TrendIndexKey{5, u"乙", u"IX0001"}));
}

class TrendAnalysisView : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(m_Server.Start());
  }
  // Returns null when either window can't be created, so a test has to check the result before
  // using the view.
  CIoViewTrendAnalysis* Make(int w, int h) {
    m_pHost2 = std::make_unique<CWnd>();
    if (!m_pHost2->CreateEx(0, AfxRegisterWndClass(0), u"大势研判测试", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                            nullptr))
      return nullptr;
    auto* v = new CIoViewTrendAnalysis;
    // Stored before Create runs, so that TearDown deletes the view even when its window could not
    // be made.
    m_pView = v;
    v->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    if (!v->Create(WS_CHILD | WS_VISIBLE, m_pHost2.get(), &rc, 1002)) return nullptr;
    Pump();
    return v;
  }
  // Teardown runs from the inside out: the child window, its object, the host window, then the
  // base class, whose harness owns the centre the view was given.
  void TearDown() override {
    if (m_pView && ::IsWindow(m_pView->m_hWnd)) m_pView->DestroyWindow();
    delete m_pView;
    m_pView = nullptr;
    if (m_pHost2 && ::IsWindow(m_pHost2->m_hWnd)) m_pHost2->DestroyWindow();
    m_pHost2.reset();
    ChartTest::TearDown();
  }
  peers::QuoteServer m_Server;
  std::unique_ptr<CWnd> m_pHost2;
  CIoViewTrendAnalysis* m_pView = nullptr;
};

TEST_F(TrendAnalysisView, AStockIsJudgedByTheDefaultIndexWhosePictureSitsInTheMiddle) {
  LogIn(m_Server);
  CIoViewTrendAnalysis* v = Make(300, 500);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_aIndexs.size(), 4u);
  // the simulated market's first index stands for the Shanghai composite
  CMerch* index = Merch(5, m_Server.Market().MerchsOf(5)[0]->code);
  // The default index is replaced before the stock is shown, since the change of merch is what
  // leads to the judged index checked below.
  v->m_iDefaultMarketId = index->m_iMarketId;
  v->m_StrDefaultCode = index->m_StrMerchCode;
  CMerch* stock = Merch(0, m_Server.Market().MerchsOf(0)[1]->code);
  v->OnVDataMerchChanged(stock->m_iMarketId, stock->m_StrMerchCode, stock);
  EXPECT_EQ(v->GetJudgedMerch(), index);
  // the judged index is attended, so its bars' updates reach the view
  bool attended = false;
  for (INT_PTR i = 0; i < v->GetAttendMerchs().GetSize(); ++i) attended |= v->GetAttendMerchs()[i].m_pMerch == index;
  EXPECT_TRUE(attended);
  // The judgement is not expected at once: messages are pumped until one has been counted, or the
  // limit of 20000 is reached.
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return v->m_iJudgements > 0;
      },
      20000));
  EXPECT_NE(v->GetPicture(), CIoViewTrendAnalysis::EPNone);
  // a window taller than wide: a centred square, the picture 5 pixels above its middle
  const CRect& r = v->GetImageRect();
  EXPECT_EQ(r.Width(), 160);
  EXPECT_EQ(r.left, (300 - 160) / 2);
  // With whole-number division this is 5 + 97 + 65 = 167. The 300-pixel square starts at 102 and
  // has its middle at 252, while the picture's middle is 167 + 80 = 247.
  EXPECT_EQ(r.top, 5 + (500 - 5 - 300) / 2 + (300 - 160 - 10) / 2);
  const auto file = std::filesystem::current_path() / "term_charts_trend_analysis.png";
  // Painting is finished before the capture, so the saved image shows the judgement.
  v->RedrawWindow();
  Pump();
  ASSERT_TRUE(QtSaveWindowImage(m_pHost2->m_hWnd, file.u16string().c_str()));
  // The extra copy is made only when the variable is set, and overwriting lets a repeated run
  // succeed.
  if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_charts/trend-analysis", {16, 300}));
}

TEST_F(TrendAnalysisView, TheElementKeepsTheMerchAndAnotherTypeIsRefused) {
  LogIn(m_Server);
  CIoViewTrendAnalysis* v = Make(200, 200);
  ASSERT_NE(v, nullptr);
  CMerch* stock = Merch(0, m_Server.Market().MerchsOf(0)[2]->code);
  v->OnVDataMerchChanged(stock->m_iMarketId, stock->m_StrMerchCode, stock);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(v->ToXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  // The element belongs to doc, which therefore has to live until FromXml has read it below.
  TiXmlElement* e = doc.FirstChildElement("IoView");
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewTrendAnalysis");
  EXPECT_EQ(qtstr::FromUtf8(e->Attribute("MerchCode")), stock->m_StrMerchCode);
  // Attribute names are matched exactly, so this spelling has to stay the same as the one ToXml
  // writes.
  EXPECT_STREQ(e->Attribute("MakretId"), "0");
  TiXmlDocument def;
  def.Parse(qtstr::ToUtf8(v->GetDefaultXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(def.FirstChildElement("IoView"), nullptr);
  // The default element carries market -1 even though the view is showing a stock at this point.
  EXPECT_STREQ(def.FirstChildElement("IoView")->Attribute("MakretId"), "-1");
  TiXmlElement other("IoView");
  other.SetAttribute("IoViewType", "IoViewTrend");
  // Only the type differs from what the view accepts, and that alone has to make FromXml return
  // false.
  EXPECT_FALSE(v->FromXml(&other));
  CIoViewTrendAnalysis* w = m_pView;
  EXPECT_TRUE(w->FromXml(e));
  EXPECT_EQ(w->GetCurrentMerch(), stock);
  EXPECT_EQ(FindIoViewTypeInfoById(33396)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewTrendAnalysis));
}

}  // namespace
