// The warrant-underlying report over the real data centre logged in to the
// loopback quote server: the first window request, server-side sorting,
// paging and the list bar, the cells, the menu and its user-block removal,
// grid lines and the page element.
#include <tinyxml.h>

#include "BlockManager.h"
#include "CalchubHarness.h"
#include "GoldenImage.h"
#include "DerivativesTestSupport.h"
#include "FloatFormat.h"
#include "IoViewMainWarrantsReport.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "ScreenTextWindow.h"
#include "TextCoding.h"

using namespace derivtest;

namespace {

// The fields of a window request as the server received them.
struct T_Window {
  int list, desc, sort, start, count;
};
T_Window Parse(const peers::QuoteRequest& r) {
  const auto* b = reinterpret_cast<const uint8_t*>(r.body.data());
  auto u32 = [&](size_t at) { return static_cast<int>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
  return {b[0] | b[1] << 8, b[2], b[3], u32(4), u32(8)};
}

class MainWarrants : public DerivativesTest {
 protected:
  CIoViewMainWarrantsReport* Open(int w, int h) {
    CIoViewMainWarrantsReport* v = MakeView<CIoViewMainWarrantsReport>(w, h);
    if (!v) return nullptr;
    Pump();
    return v;
  }
  // Waits for the window of `first` to be answered and shown: its first row is the server's merch at `first`.
  bool Shown(CIoViewMainWarrantsReport* v, int first, int rows) {
    return calchubtest::CCalchubHarness::PumpUntil([&] {
      const std::vector<const peers::SimMerch*> all =
          m_pServer->Market().Ranked(2002, v->GetRequest().m_eSortField, v->GetRequest().m_bDescending != 0);
      auto* m = v->GetGrid().GetRowCount() > 1 ? reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(1, 0)) : nullptr;
      return v->GetPage().m_iTotal > 0 && v->GetPage().m_iFirst == first && v->GetGrid().GetRowCount() == rows + 1 &&
             m && first < static_cast<int>(all.size()) && qtstr::ToUtf8(m->m_StrMerchCode) == all[first]->code;
    }, 30000);
  }
  T_Window LastRequest() { return Parse(m_pServer->RequestsOf(59).back()); }
  int ColumnOfKind(CIoViewMainWarrantsReport* v, int kind) {
    for (int c = 0; c < v->GetGrid().GetColumnCount(); ++c)
      if (CReportScheme::Instance()->GetReportHeaderEType(v->GetGrid().GetItemText(0, c)) == kind) return c;
    return -1;
  }
};

TEST_F(MainWarrants, TheFirstRequestAsksFiftyRowsInTheServersOrderAndFillsTheGrid) {
  StartQuotes();
  CIoViewMainWarrantsReport* v = Open(1000, 600);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Shown(v, 0, 40));
  const std::vector<peers::QuoteRequest> asked = m_pServer->RequestsOf(59);
  ASSERT_FALSE(asked.empty());
  const T_Window w = Parse(asked.front());
  EXPECT_EQ(w.list, 2002);
  EXPECT_EQ(w.sort, 72);
  EXPECT_EQ(w.desc, 0);
  EXPECT_EQ(w.start, 0);
  EXPECT_EQ(w.count, 50);
  EXPECT_EQ(v->GetPage().m_iTotal, 40);
  // the rows are the server's window, in its order, and the first row is selected
  const std::vector<const peers::SimMerch*> all = m_pServer->Market().Ranked(2002, 72, false);
  for (int r = 1; r <= 40; ++r) {
    auto* m = reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(r, 0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(qtstr::ToUtf8(m->m_StrMerchCode), all[r - 1]->code) << r;
  }
  EXPECT_EQ(v->GetGrid().GetSelectedCellRange().GetMinRow(), 1);
  // the cells: row number, code and name left-aligned, quotes once they arrive
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    auto* m = reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(1, 0));
    v->UpdateTableContent(true, nullptr, false, true);
    return m->m_pRealtimePrice && !v->GetGrid().GetItemText(1, ColumnOfKind(v, 6)).IsEmpty();
  }, 30000));
  EXPECT_EQ(v->GetGrid().GetItemText(1, ColumnOfKind(v, 0)), CString(u"1"));
  EXPECT_EQ(v->GetGrid().GetItemText(1, ColumnOfKind(v, 1)), qtstr::FromUtf8(all[0]->code));
  EXPECT_EQ(v->GetGrid().GetItemTextFormat(1, ColumnOfKind(v, 2)), 0x824u);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    const CCellRange shown = v->GetGrid().GetVisibleNonFixedCellRange();  // the rows kept live
    for (int r = shown.GetMinRow(); shown.IsValid() && r <= shown.GetMaxRow(); ++r)
      if (!reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(r, 0))->m_pRealtimePrice) return false;
    return shown.IsValid() != FALSE;
  }, 30000));
  v->UpdateTableContent(true, nullptr, false, true);
  ASSERT_TRUE(SavePicture("main_warrants_report"));
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "main_warrants_report.png", "term_derivatives/main-warrants-report", {8, 200}));
  // a burst of pushes of the first row's merch (a busy market): each rewrites the row at once, and the
  // row is drawn at the grid's next tick of due cells, not once a push
  auto* first = reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(1, 0));
  for (int i = 0; i < 40; ++i) v->OnVDataRealtimePriceUpdate(first);
  EXPECT_TRUE(v->GetGrid().GetDirtyCells().count(CCellID(1, ColumnOfKind(v, 6)))) << "the row was drawn at once";
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return !v->GetGrid().GetDirtyCells().count(CCellID(1, ColumnOfKind(v, 6))); }, 10000))
      << "the row was not drawn at the next tick";
}

// The quote's volume ratio, turnover and P/E in their columns, as the quote
// report and the price panel show them, in the view's third font as every
// figure of the quote report is.
TEST_F(MainWarrants, TheRatioColumnsShowTheQuotesFiguresInTheReportsFont) {
  // the morning's trading: volumes, hence volume ratios and turnover
  StartQuotes([](peers::QuoteServer& s) { s.Market().RunTo(peers::QuoteMarket::kToday + 36000); });
  CIoViewMainWarrantsReport* v = Open(1600, 600);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Shown(v, 0, 40));
  const int ratio = ColumnOfKind(v, 17), turnover = ColumnOfKind(v, 26), pe = ColumnOfKind(v, 27);
  ASSERT_TRUE(ratio >= 0 && turnover >= 0 && pe >= 0) << "the list lacks 量比, 换手率% or 市盈率";
  auto merch = [&](int r) { return reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(r, 0)); };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        v->UpdateTableContent(true, nullptr, false, true);
        for (int r = 1; r <= 5; ++r)
          if (!merch(r)->m_pRealtimePrice || merch(r)->m_pRealtimePrice->m_fVolumeTotal == 0.f) return false;
        return true;
      },
      30000));
  // what the rows draw under 量比, 换手率% and 市盈率: each share's figures as the market quotes them
  qtest::TextRecording recording;
  ASSERT_TRUE(SavePicture("main_warrants_ratios"));
  const qtest::ScreenText drawn = qtest::ReadScreenText(v->m_hWnd);
  const std::optional<qtest::T_ScreenGrid> grid = drawn.Grid({"代码", "量比", "换手率%", "市盈率"});
  ASSERT_TRUE(grid) << drawn.Dump();
  ASSERT_GE(grid->rows.size(), 5u) << drawn.Dump();
  for (size_t r = 0; r < 5; ++r) {
    const std::string code = grid->Cell(r, "代码");
    SCOPED_TRACE(code);
    EXPECT_EQ(code, qtstr::ToUtf8(merch(int(r) + 1)->m_StrMerchCode));
    const size_t i = SimIndex(2002, code);
    ASSERT_NE(i, SIZE_MAX);
    const peers::SimQuote q = m_pServer->Market().Quote(i);
    const struct {
      const char* header;
      double truth;
    } figures[] = {{"量比", q.volumeRatio}, {"换手率%", q.turnover}, {"市盈率", q.pe}};
    for (const auto& f : figures)
      EXPECT_TRUE(qtest::FigureAgrees(grid->Cell(r, f.header), f.truth))
          << f.header << " " << grid->Cell(r, f.header) << " against " << f.truth;
  }
  for (int r = 1; r <= 5; ++r) {
    const LOGFONT* third = v->GetIoViewFont(2);
    const LOGFONT* shown = v->GetGrid().GetItemFont(r, ColumnOfKind(v, 6));
    ASSERT_TRUE(third && shown);
    EXPECT_EQ(shown->lfHeight, third->lfHeight);
    EXPECT_EQ(shown->lfWeight, third->lfWeight);
    EXPECT_EQ(shown->lfOutPrecision, third->lfOutPrecision);
    EXPECT_EQ(std::u16string(shown->lfFaceName), std::u16string(third->lfFaceName));
  }
}

TEST_F(MainWarrants, HeaderClicksCycleTheServersSortAndTheArrow) {
  StartQuotes();
  CIoViewMainWarrantsReport* v = Open(1000, 600);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Shown(v, 0, 40));
  const int last = ColumnOfKind(v, 6);  // 最新: sort field 3
  ASSERT_GE(last, 0);
  struct Step {
    int col, state, field, desc, arrowCol;
    bool arrowAscending;
  } steps[] = {{last, 2, 3, 1, last, false}, {last, 1, 3, 0, last, true}, {last, 0, 72, 0, -1, true}};
  for (const Step& s : steps) {
    const int before = m_pServer->RequestCount(59);
    v->ClickHeader(s.col);
    EXPECT_EQ(v->GetPage().m_iSortState, s.state);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(59) > before; }, 30000));
    const T_Window w = LastRequest();
    EXPECT_EQ(w.sort, s.field) << s.state;
    EXPECT_EQ(w.desc, s.desc) << s.state;
    EXPECT_EQ(w.start, 0);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
      const std::vector<const peers::SimMerch*> want = m_pServer->Market().Ranked(2002, s.field, s.desc != 0);
      auto* m = reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(1, 0));
      return m && qtstr::ToUtf8(m->m_StrMerchCode) == want[0]->code && v->GetGrid().GetSortColumn() == s.arrowCol;
    }, 30000)) << s.state;
    if (s.arrowCol >= 0) { EXPECT_EQ(v->GetGrid().GetSortAscending() != FALSE, s.arrowAscending); }
  }
  // a column without a sort field changes nothing; the name column goes back to the default order at once
  v->ClickHeader(last);
  ASSERT_EQ(v->GetPage().m_iSortState, 2);
  const int industry = ColumnOfKind(v, 125);
  ASSERT_GE(industry, 0);
  const int before = m_pServer->RequestCount(59);
  v->ClickHeader(industry);
  EXPECT_EQ(v->GetPage().m_iSortState, 2);
  EXPECT_EQ(v->GetRequest().m_eSortField, 3);
  v->ClickHeader(ColumnOfKind(v, 2));
  EXPECT_EQ(v->GetPage().m_iSortState, 0);
  EXPECT_EQ(v->GetRequest().m_eSortField, 72);
  EXPECT_EQ(v->GetRequest().m_bDescending, 0);
  EXPECT_EQ(v->GetPage().m_iSortColumn, -1);
  Pump();
  EXPECT_EQ(LastRequest().sort, 72);
  EXPECT_GT(m_pServer->RequestCount(59), before);
}

TEST_F(MainWarrants, PagesMoveTheWindowWithinTheListAndStopAtItsEnds) {
  StartQuotes();
  CIoViewMainWarrantsReport* v = Open(900, 300);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Shown(v, 0, 40));
  const int rpp = v->GetRowsPerPage();
  ASSERT_GT(rpp, 2);
  ASSERT_LT(rpp, 20);
  EXPECT_TRUE(v->GetListBar().IsWindowVisible()) << "more merchs than fit";
  // up at the top does nothing
  v->ScrollPage(+1);
  EXPECT_EQ(v->GetPage().m_iFirst, 0);
  // down: the next page is asked and shown
  v->ScrollPage(-1);
  const int first = v->GetPage().m_iFirst;
  EXPECT_GT(first, 0);
  EXPECT_LE(v->GetPage().m_iLast, 39);
  ASSERT_TRUE(Shown(v, first, v->GetPage().m_iLast - first + 1));
  {
    const std::vector<peers::QuoteRequest> asked = m_pServer->RequestsOf(59);
    std::string starts;
    bool seen = false;
    for (const auto& r : asked) starts += std::to_string(Parse(r).start) + " ", seen = seen || Parse(r).start == first;
    EXPECT_TRUE(seen) << starts;
  }
  // up again: the page before ends where this one began, and the top is reached in a few pages
  v->ScrollPage(+1);
  EXPECT_LT(v->GetPage().m_iFirst, first);
  EXPECT_EQ(v->GetPage().m_iLast, first - 1);
  for (int i = 0; i < 3 && v->GetPage().m_iFirst > 0; ++i) {
    ASSERT_TRUE(Shown(v, v->GetPage().m_iFirst, v->GetPage().m_iLast - v->GetPage().m_iFirst + 1));
    v->ScrollPage(+1);
  }
  EXPECT_EQ(v->GetPage().m_iFirst, 0);
  ASSERT_TRUE(Shown(v, 0, v->GetPage().m_iLast + 1));
  // the list thumb at its end: only the last merch
  int lo = 0, hi = 0;
  v->GetListBar().GetScrolRange(lo, hi);
  v->OnListScroll(SB_THUMBTRACK, hi);
  EXPECT_EQ(v->GetPage().m_iFirst, 39);
  EXPECT_EQ(v->GetPage().m_iLast, 39);
  ASSERT_TRUE(Shown(v, 39, 1));
  EXPECT_EQ(LastRequest().count, 1);
  // down at the list's end does nothing
  v->OnDownEdge();
  EXPECT_EQ(v->GetPage().m_iFirst, 39);
  v->ScrollPage(-1);
  EXPECT_EQ(v->GetPage().m_iFirst, 39);
  // a wheel notch pages; the thumb to the start shows the list's start
  v->OnListScroll(SB_THUMBTRACK, lo);
  ASSERT_TRUE(Shown(v, 0, v->GetPage().m_iLast + 1));
  MSG wheel{v->GetGrid().m_hWnd, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16), 0, 0, {}};
  EXPECT_TRUE(v->PreTranslateMessage(&wheel));
  EXPECT_GT(v->GetPage().m_iFirst, 0);
}

TEST_F(MainWarrants, AFewMerchsFitWithoutTheListBarAndAnAnswerSmallerThanItsMerchsIsIgnored) {
  StartQuotes([](peers::QuoteServer& s) {
    // a list of three
    s.SetResponder([&s](const peers::QuoteRequest& r, std::vector<std::string>& out) {
      if (r.command != 59) return false;
      peers::QuoteBody b;
      const std::vector<const peers::SimMerch*> all = s.Market().MerchsOf(2002);
      b.U32(2002).U32(3);
      for (int i = 0; i < 3; ++i) b.U16(all[i]->market).Field(all[i]->code, 16);
      b.U32(3);
      out.push_back(peers::QuoteServer::Packet(59, r.serial, 1, b.Str()));
      return true;
    });
  });
  CIoViewMainWarrantsReport* v = Open(900, 500);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Shown(v, 0, 3));
  EXPECT_FALSE(v->GetListBar().IsWindowVisible());
  CRect rc;
  v->GetClientRect(&rc);
  EXPECT_EQ(v->GetGridRect().Width(), rc.Width()) << "the grid takes the whole width";
  // a total below the answer's size leaves the rows as they are
  CArray<CMerch*, CMerch*> two;
  two.Add(v->GetPage().m_aMerchs[0]);
  two.Add(v->GetPage().m_aMerchs[1]);
  v->OnVDataLinkMainMerchUpdate(1, two);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 4);
  EXPECT_EQ(v->GetPage().m_iTotal, 3);
}

TEST_F(MainWarrants, TheMenuOffersRemovalForAnyUserBlockAndRemovesFromTheBlocksThatHoldIt) {
  StartQuotes();
  CIoViewMainWarrantsReport* v = Open(1000, 600);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Shown(v, 0, 40));
  CMerch* m = v->GetSelectedMerch();
  ASSERT_NE(m, nullptr);
  auto texts = [&] {
    CMenu menu;
    std::vector<CString> out;
    if (!v->BuildContextMenu(menu)) return out;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
      CString t;
      menu.GetMenuString(i, t, MF_BYPOSITION);
      out.push_back(t);
    }
    menu.DestroyMenu();
    return out;
  };
  auto has = [&](const std::vector<CString>& v, const char16_t* t) { return std::find(v.begin(), v.end(), CString(t)) != v.end(); };
  EXPECT_TRUE(has(texts(), u"加入到自选 ALT+Z"));
  EXPECT_TRUE(has(texts(), u"显示网格线"));
  // in a user block that is not the self-selected one
  CUserBlockManager* u = CUserBlockManager::Instance();
  T_Block b;
  b.m_StrName = u"港股观察";
  u->ResetUserBolckHeader(b, false, false);
  ASSERT_EQ(u->AddMerchToUserBlock(m, b.m_StrName, 1, false, false), 1);
  EXPECT_TRUE(has(texts(), u"删除自选股"));
  v->SendMessage(WM_COMMAND, 33533, 0);
  EXPECT_FALSE(u->HaveMerchInBlock(m, b.m_StrName)) << "removed from the block that held it";
  EXPECT_TRUE(has(texts(), u"加入到自选 ALT+Z"));
  u->DelUserBlock(b.m_StrName, 1, false, false);
  // grid lines: shown, then the menu offers to hide them; saved in the element
  v->SendMessage(WM_COMMAND, 33532, 0);
  EXPECT_EQ(v->IsShowGridLines(), 1);
  EXPECT_EQ(v->GetGrid().GetGridLines(), 3);
  EXPECT_TRUE(has(texts(), u"隐藏网格线"));
  EXPECT_NE(v->ToXml().Find(u"SHOWGRIDLINE=\"1\""), -1);
}

TEST_F(MainWarrants, ThePageElementIsEscapedAndReadBackAndOtherTypesAreRefused) {
  StartQuotes();
  CIoViewMainWarrantsReport* v = Open(1000, 600);
  ASSERT_NE(v, nullptr);
  v->m_StrTabShowName = u"港\"<认股>";
  const CString xml = v->ToXml();
  EXPECT_EQ(xml.Find(u"<IoView IoViewType=\"IoViewMainWarrantsReport\" BindViewID=\"\" SHOWGRIDVERTSCROOL=\"1\" "
                     u"autoSizeCol=\"1\" SHOWGRIDLINE=\"0\" TABNAME=\""),
            0);
  EXPECT_NE(xml.Find(u"TABNAME=\"港&quot;&lt;认股&gt;\""), -1) << qtstr::ToUtf8(xml);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr) << "the element parses";
  EXPECT_EQ(std::string(doc.RootElement()->Attribute("TABNAME")), "港\"<认股>");

  CIoViewMainWarrantsReport* w = Open(1000, 600);
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\" SHOWGRIDLINE=\"1\"/>");
  EXPECT_FALSE(w->FromXml(other.RootElement()));
  EXPECT_EQ(w->IsShowGridLines(), 0);
  TiXmlDocument page;
  page.Parse("<IoView IoViewType=\"IoViewMainWarrantsReport\" SHOWGRIDVERTSCROOL=\"0\" SHOWGRIDLINE=\"1\" "
             "MerchCode=\"00005\" MakretId=\"2002\"/>");
  ASSERT_TRUE(w->FromXml(page.RootElement()));
  EXPECT_EQ(w->IsShowGridLines(), 1);
  EXPECT_EQ(w->IsShowListBar(), 0);
  ASSERT_NE(w->GetCurrentMerch(), nullptr);
  w->MoveWindow(0, 0, 999, 600);
  CRect rc;
  w->GetClientRect(&rc);
  EXPECT_EQ(w->GetGridRect().Width(), rc.Width()) << "without the list bar the grid fills the width";
}

TEST_F(MainWarrants, EnterOpensAHongKongMerchsPageWithItsOwnCommand) {
  StartQuotes();
  struct Case {
    int market;
    const char* code;
    int command;
  } cases[] = {{2002, "00005", 33389}, {2018, "02800", 33389}, {1, "600000", 33351}, {2009, "HSIH", 33351}};
  for (const Case& c : cases) {
    CMerch* m = Merch(c.market, c.code);
    ASSERT_NE(m, nullptr) << c.code;
    EXPECT_EQ(CIoViewMainWarrantsReport::PageCommandOf(m), c.command) << c.code;
  }
}

}  // namespace
