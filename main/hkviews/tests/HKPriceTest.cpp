// The latest-quote panel over the loopback quote server: its captions and
// value cells, the title strip, the expand button and the container message,
// the zero-divisor and merch-change cells, and the saved element.
#include <tinyxml.h>

#include <vector>

#include "GridQuoteCells.h"
#include "HKTestSupport.h"
#include "IoViewHKPrice.h"
#include "Merch.h"
#include "QintorView.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "ScreenTextWindow.h"
#include "FloatFormat.h"
#include "TextCoding.h"

namespace {

// A window two levels above a panel that keeps the container messages it gets.
class CSplitHost : public CWnd {
 public:
  // Holds the WPARAMs in order of arrival, so the fold test can compare the whole history and not
  // just the last state.
  std::vector<WPARAM> m_aStates;

 protected:
  afx_msg LRESULT OnSplit(WPARAM w, LPARAM) {
    m_aStates.push_back(w);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSplitHost, CWnd)
ON_MESSAGE(CIoViewHKPrice::kContainerSplitMessage, OnSplit)
END_MESSAGE_MAP()

CString Shown(CGridCtrl& g, int r, int c) {
  const CString t = g.GetItemText(r, c);
  // A symbol cell keeps raw text and turns it into what is drawn by its sign flags, so the stored
  // text can differ from the picture. Other cells are returned as stored. The null says that the
  // colour is not wanted.
  if (auto* s = dynamic_cast<CGridCellSymbol*>(g.GetCell(r, c))) return CGridCellSymbol::ShownText(t, s->GetSignFlags(), nullptr);
  return t;
}

class HKPrice : public hktest::HKFrame {
 protected:
  // Opens the panel by its command, waits until 00001 is its merch, then asks for the data and
  // polls until quote, volume, title and cell (5,1) are all there. Returns null on any timeout, so
  // callers must check before using it.
  CIoViewHKPrice* Opened() {
    auto* v = OpenByCommand<CIoViewHKPrice>(33366);
    if (!v) return nullptr;
    CMerch* m = Merch(u"00001");
    if (!Until([&] { return v->GetCurrentMerch() == m; })) return nullptr;
    v->RequestViewData();
    // The quote alone is not enough: the tests read the title and the cells as soon as this
    // returns.
    const bool ok = Until([&] {
          return m->m_pRealtimePrice && v->GetGrid().GetItemText(0, 5) != u"" && v->GetTitleValue() != u"" &&
                 v->GetGrid().GetItemText(5, 1) != u"";
        });
    // Prints each awaited value, so a timeout tells which one stayed empty.
    if (!ok)
      ADD_FAILURE() << "price " << (m->m_pRealtimePrice != nullptr) << " vol [" << _UnicodeToUtf8(v->GetGrid().GetItemText(0, 5).GetString())
                    << "] title [" << _UnicodeToUtf8(v->GetTitleValue().GetString()) << "] week ["
                    << _UnicodeToUtf8(v->GetGrid().GetItemText(5, 1).GetString()) << "]";
    return ok ? v : nullptr;
  }
  // A panel two windows below a host that records message 4010.
  CIoViewHKPrice* Hosted() {
    const LPCTSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The host is the top window and the middle one its child, which makes the host the panel's
    // grandparent, where the container message is expected.
    EXPECT_TRUE(m_Host.CreateEx(0, cls, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 420, 400, nullptr, nullptr));
    EXPECT_TRUE(m_Middle.CreateEx(0, cls, u"", WS_CHILD | WS_VISIBLE, 0, 0, 420, 400, m_Host.m_hWnd, nullptr));
    m_pHosted = std::make_unique<CIoViewHKPrice>();
    // Set before Create, so the centre is already there for whatever the panel does while its
    // window is made.
    m_pHosted->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, 420, 400);
    EXPECT_TRUE(m_pHosted->Create(WS_CHILD | WS_VISIBLE, &m_Middle, &rc, 4100));
    mftest::Pump();
    return m_pHosted.get();
  }
  // Goes from the inside out: the panel's window while its object still lives, then the object,
  // then the host, which takes the middle window with it. The base fixture comes last because the
  // panel was given the harness's centre. Tests that use only Opened() have no host or hosted
  // panel, and the checks skip both.
  void TearDown() override {
    if (m_pHosted && m_pHosted->GetSafeHwnd()) m_pHosted->DestroyWindow();
    m_pHosted.reset();
    if (m_Host.GetSafeHwnd()) m_Host.DestroyWindow();
    mftest::Pump();
    HKFrame::TearDown();
  }
  // Takes client coordinates of the panel. Both messages are sent and handled before the call
  // returns; the pump then lets posted work run.
  void Click(CIoViewHKPrice* v, CPoint pt) {
    v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    mftest::Pump(20);
  }

  CSplitHost m_Host;
  CWnd m_Middle;
  std::unique_ptr<CIoViewHKPrice> m_pHosted;
};

// Calls only static functions, so no panel has to be opened or filled.
TEST_F(HKPrice, FiguresOfTheCellsAsShown) {
  // Both samples come to the argument plus 8.
  EXPECT_EQ(CIoViewHKPrice::RowHeightFor(12), 20);
  EXPECT_EQ(CIoViewHKPrice::RowHeightFor(24), 32);
  const struct {
    CString text;
    DWORD flags;
    const char16_t* shown;
    int colour;  // 6 rise, 7 unchanged, 8 fall
  } cases[] = {
      {CIoViewHKPrice::AmplitudeText(12.5f, 11.5f, 12.f), 4, u"8.33%", 6},
      // no previous close: no amplitude, no division by zero
      {CIoViewHKPrice::AmplitudeText(12.5f, 11.5f, 0.f), 4, u"-", 7},
      {CIoViewHKPrice::BidAskRatioText(300.f, 100.f), 4, u"50.00%", 6},
      {CIoViewHKPrice::BidAskRatioText(100.f, 300.f), 4, u"-50.00%", 8},
      {CIoViewHKPrice::BidAskRatioText(0.f, 0.f), 4, u"-%", 7},
  };
  // The amplitude is the high less the low over the previous close: (12.5 - 11.5) / 12 = 8.33%.
  // The bid-ask ratio is the difference over the sum: (300 - 100) / (300 + 100) = 50%, and the
  // same with a minus when the sides are swapped. With both sides zero there is no sum to divide
  // by, and a dash stands before the percent sign.
  for (const auto& c : cases) {
    int colour = 0;
    EXPECT_EQ(CGridCellSymbol::ShownText(c.text, c.flags, &colour), CString(c.shown)) << _UnicodeToUtf8(c.text.GetString());
    EXPECT_EQ(colour, c.colour) << _UnicodeToUtf8(c.text.GetString());
  }
  // a zero earnings or net assets per share shows a dash, not the price
  EXPECT_EQ(CIoViewHKPrice::PerShareRatioText(12.3f, 0.f, 2, 0), u"-");
  // The price over the per-share figure: 12.3 / 1.23 = 10.00.
  EXPECT_EQ(CIoViewHKPrice::PerShareRatioText(12.3f, 1.23f, 2, 0), u"10.00");
  CRealtimePrice p;
  // A quote without a price yet gives an empty title, not a row of zeros.
  EXPECT_EQ(CIoViewHKPrice::TitleValueText(&p, 2), u"");
  p.m_fPriceNew = 12.1f, p.m_fPricePrevClose = 12.1f;
  EXPECT_EQ(CIoViewHKPrice::TitleValueText(&p, 2), u"12.10|0.00|0.00%");
  p.m_fPricePrevClose = 12.5f;
  // Price, change and percent are joined by bars: 12.1 - 12.5 = -0.40, and -0.40 / 12.5 = -3.20%.
  EXPECT_EQ(CIoViewHKPrice::TitleValueText(&p, 2), u"12.10|-0.40|-3.20%");
}

TEST_F(HKPrice, TheViewCommandOpensItOnTheServersQuote) {
  CIoViewHKPrice* v = Opened();
  ASSERT_NE(v, nullptr);
  CGridCtrl& g = v->GetGrid();
  const struct {
    int row, col;
    const char16_t* text;
  } captions[] = {{0, 0, u"最高价"}, {2, 0, u"振幅"}, {8, 0, u"今年最低"}, {0, 2, u"开盘价"},
                  {8, 2, u"股息率"}, {0, 4, u"成交量"}, {6, 4, u"每手"},     {7, 4, u""}};
  for (const auto& c : captions) EXPECT_EQ(g.GetItemText(c.row, c.col), CString(c.text)) << c.row << "," << c.col;
  EXPECT_EQ(g.GetItemText(8, 3), u"-");
  EXPECT_EQ(g.GetItemText(7, 5), u"");
  // Opened() does not wait for this cell, so it gets a wait of its own, past both the empty text
  // and the dash.
  ASSERT_TRUE(Until([&] { return g.GetItemText(2, 5) != u"-" && g.GetItemText(2, 5) != u""; }));
  // Greater than zero, so that some text must stand before the bar; Find gives -1 when there is
  // none.
  EXPECT_TRUE(v->GetTitleValue().Find(u"|") > 0);
  // what the panel draws, against the market's quote and the earnings per share it files
  qtest::TextRecording recording;
  // The recording has to exist before this repaint, since the text is read from what is drawn. The
  // flags include the child windows, and with them the grid, and paint at once.
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump(20);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
  const peers::SimMerch* filed = m_server.Market().Find(2002, "00001");
  ASSERT_NE(filed, nullptr);
  const peers::SimQuote quote = m_server.Market().Quote(filed->index);
  const float eps = m_server.Market().Finance(filed->index).slots.at(14);
  EXPECT_NE(shown.FindContaining("(00001)"), nullptr) << shown.Dump();
  const std::optional<std::string> prevClose = shown.RightOf("昨收价");
  ASSERT_TRUE(prevClose) << shown.Dump();
  EXPECT_TRUE(qtest::FigureAgrees(*prevClose, quote.prevClose)) << *prevClose << " against " << quote.prevClose;
  const std::optional<std::string> pe = shown.RightOf("市盈率(静)");
  ASSERT_TRUE(pe) << shown.Dump();
  const std::optional<double> peShown = qtest::ParseFigure(*pe);
  ASSERT_TRUE(peShown) << *pe;
  // Allows 5% either way, as the panel shows a rounded figure: for a ratio of 10 anything from 9.5
  // to 10.5 passes.
  EXPECT_NEAR(*peShown, quote.last / eps, quote.last / eps * 0.05);
  SavePicture(v, "hk_price_panel.png");
}

TEST_F(HKPrice, AfterAnHourOfTradingTheVolumeRatioIsTheQuotes) {
  // The market is moved on before the panel opens, so the quote it asks for is already the later
  // one.
  m_server.Market().RunTo(peers::QuoteMarket::kToday + 37800);
  CIoViewHKPrice* v = Opened();
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(u"00001");
  ASSERT_TRUE(Until([&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fQuoteValue2 > 0.f; }))
      << "the quote carries no volume ratio";
  const float ratio = m->m_pRealtimePrice->m_fQuoteValue2;
  EXPECT_NEAR(ratio, m_server.Market().Quote(SimIndex("00001")).volumeRatio, 1e-4f);
  // Refills the cells from the quote the merch holds now, so the comparison below does not depend
  // on when the last update was drawn.
  v->OnVDataRealtimePriceUpdate(m);
  EXPECT_EQ(Shown(v->GetGrid(), 4, 1), CGridCellSymbol::ShownText(Float2SymbolString(ratio, 1.f, 2, 1, 1, 0, 0), 0, nullptr));
  // Without this, a dash on both sides would satisfy the comparison above.
  EXPECT_NE(Shown(v->GetGrid(), 4, 1), CString(u"-"));
}

TEST_F(HKPrice, TheButtonFoldsTheGridAndTellsTheContainer) {
  CIoViewHKPrice* v = Hosted();
  ASSERT_NE(v, nullptr);
  // Asked from the panel, since the row height follows the font; the heights below are multiples
  // of it.
  const int h = v->GetRowHeight();
  ASSERT_GT(h, 0);
  CRect grid;
  v->GetGrid().GetWindowRect(&grid);
  EXPECT_EQ(grid.Height(), 3 * h);
  // Three rows folded, nine unfolded, plus 64 px outside the grid. With rows of 20 px that is 124
  // and 244.
  EXPECT_EQ(v->m_iPreferredHeight, 3 * h + 64);
  const CPoint centre = v->GetButtonRect().CenterPoint();
  // pressed outside and released on the button: nothing
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  mftest::Pump(20);
  // A click counts only when the press also began on the button.
  EXPECT_FALSE(v->IsExpanded());
  Click(v, centre);
  ASSERT_TRUE(Until([&] { return m_Host.m_aStates.size() == 1; }));
  EXPECT_TRUE(v->IsExpanded());
  v->GetGrid().GetWindowRect(&grid);
  EXPECT_EQ(grid.Height(), 9 * h);
  EXPECT_EQ(v->m_iPreferredHeight, 9 * h + 64);
  // The rectangle is asked for again because the layout has changed since the first click.
  Click(v, v->GetButtonRect().CenterPoint());
  ASSERT_TRUE(Until([&] { return m_Host.m_aStates.size() == 2; }));
  // 1 for unfolded, then 0 for folded. Comparing the whole list also shows that the half click at
  // the start sent nothing.
  EXPECT_EQ(m_Host.m_aStates, (std::vector<WPARAM>{1, 0}));
  EXPECT_EQ(v->m_iPreferredHeight, 3 * h + 64);
}

TEST_F(HKPrice, InALockedPaneItsHeightIsFixed) {
  CIoViewHKPrice* v = Opened();
  ASSERT_NE(v, nullptr);
  CQintorView* pane = v->GetParentQintorView();
  ASSERT_NE(pane, nullptr);
  // Presets a limit of 5000 and lets the panel change it, so a 5000 that comes back means the
  // panel set no maximum of its own.
  auto track = [&] {
    MINMAXINFO mmi{};
    mmi.ptMaxTrackSize = CPoint(5000, 5000);
    v->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
  };
  EXPECT_EQ(track().ptMaxTrackSize.y, 5000);
  pane->OnCmdMsg(46001, CN_COMMAND, nullptr, nullptr);
  ASSERT_TRUE(pane->IsFixedSize());
  const CSize min = v->CalcMinSize();
  const MINMAXINFO locked = track();
  // The smallest and largest heights are equal, which leaves no room to drag: a minimum of 124
  // gives 129 for both.
  EXPECT_EQ(locked.ptMinTrackSize, CPoint(min.cx, min.cy + 5));
  EXPECT_EQ(locked.ptMaxTrackSize.y, min.cy + 5);
  pane->OnCmdMsg(46001, CN_COMMAND, nullptr, nullptr);
}

TEST_F(HKPrice, AMerchChangeLeavesNoFiguresOfThePreviousMerch) {
  CIoViewHKPrice* v = Opened();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->GetGrid().GetItemText(5, 1), u"");
  CMerch* other = Merch(u"00005");
  ASSERT_NE(other, nullptr);
  // The other share must have no quote yet, or the panel could rightly fill its cells at once and
  // the checks for empty cells would mean nothing.
  ASSERT_EQ(other->m_pRealtimePrice, nullptr);
  // Called directly and with no pump before the checks, so no answer from the server can fill the
  // cells in between.
  v->OnVDataMerchChanged(other->m_iMarketId, other->m_StrMerchCode, other);
  EXPECT_EQ(v->GetGrid().GetItemText(5, 1), u"");
  EXPECT_EQ(v->GetGrid().GetItemText(6, 1), u"");
  EXPECT_TRUE(v->GetTitleMain().Find(u"(00005)") > 0);
  EXPECT_EQ(v->GetTitleValue(), u"");
  v->RequestViewData();
  EXPECT_TRUE(Until([&] { return v->GetGrid().GetItemText(5, 1) != u"" && v->GetTitleValue() != u""; }));
}

TEST_F(HKPrice, TheSavedElementEscapesItsTextsAndRefusesAnotherType) {
  CIoViewHKPrice* v = Opened();
  ASSERT_NE(v, nullptr);
  // A quote mark, angle brackets and an ampersand would each break or alter an attribute if
  // written unescaped; the parsed value must come back equal.
  v->m_StrTabShowName = u"港\"<盘>&";
  const std::string xml = _UnicodeToUtf8(v->ToXml().GetString());
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_FALSE(doc.Error()) << xml;
  TiXmlElement* e = doc.RootElement();
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewHKPrice");
  EXPECT_STREQ(e->Attribute("TABNAME"), "港\"<盘>&");
  EXPECT_STREQ(e->Attribute("MerchCode"), "00001");
  EXPECT_STREQ(e->Attribute("MakretId"), "2002");

  CMerch* other = Merch(u"00005");
  // The code is changed before the element of the wrong type is offered, so a refusal that had
  // still applied part of it would show as a changed merch.
  e->SetAttribute("MerchCode", "00005");
  e->SetAttribute("IoViewType", "IoViewPrice");
  EXPECT_FALSE(v->FromXml(e));
  EXPECT_EQ(v->GetCurrentMerch(), Merch(u"00001"));
  e->SetAttribute("IoViewType", "IoViewHKPrice");
  EXPECT_TRUE(v->FromXml(e));
  EXPECT_EQ(v->GetCurrentMerch(), other);

  TiXmlDocument def;
  def.Parse(_UnicodeToUtf8(v->GetDefaultXml().GetString()).c_str());
  ASSERT_NE(def.RootElement(), nullptr);
  // The default element names no market, although the panel is showing 00005 at this point.
  EXPECT_STREQ(def.RootElement()->Attribute("MakretId"), "-1");
}

}  // namespace

#include "IoViewKLine.h"
#include "IoViewPrice.h"

namespace {

class HKPage : public hktest::HKFrame {};

// The shipped 港股K线 page names no merch: its price panel shows the K-line's
// and both follow a Hong Kong merch given to the page.
TEST_F(HKPage, TheHongKongKLinePagesPricePanelShowsTheKLinesMerch) {
  ASSERT_NE(m_pFrame->StartUserPages(m_pHarness->Center().GetUserName()), nullptr);
  mftest::Pump(20);
  CMPIChildFrame* page = m_pFrame->OpenPage(u"港股K线");
  ASSERT_NE(page, nullptr);
  CIoViewKLine* k = nullptr;
  CIoViewPrice* p = nullptr;
  // The views are looked up anew at each poll, as they may not exist yet. The frame lists the
  // views of all its pages, hence the test on the parent.
  ASSERT_TRUE(Until([&] {
    for (CIoViewBase* v : m_pFrame->GetIoViews()) {
      if (v->GetParentChildFrame() != page) continue;
      if (auto* kv = dynamic_cast<CIoViewKLine*>(v)) k = kv;
      if (auto* pv = dynamic_cast<CIoViewPrice*>(v)) p = pv;
    }
    return k && p && k->GetCurrentMerch();
  }));
  // The wait above asks only for the K-line's merch; the panel must already have the same one by
  // then.
  EXPECT_EQ(p->GetCurrentMerch(), k->GetCurrentMerch()) << "the panel beside the K-line is empty";
  CMerch* hk = Merch(u"00001");
  ASSERT_NE(hk, nullptr);
  // Reports the change as coming from the K-line, so the panel can get the merch only by following
  // it.
  m_pFrame->OnViewMerchChanged(k, hk, nullptr);
  ASSERT_TRUE(Until([&] { return p->GetCurrentMerch() == hk && hk->m_pRealtimePrice; }));
  SavePicture(page, "hk_kline_page.png");
}

}  // namespace

namespace {

// The menu's 港股K线 opened over a mainland share's K-line: the page shows a
// Hong Kong share (the group's default), not the mainland share, in its
// K-line and its panel; a Hong Kong share shown there stays on it.
TEST_F(HKPage, TheHongKongKLinePageOpenedOverAMainlandShareShowsAHongKongShare) {
  ASSERT_NE(m_pFrame->StartUserPages(m_pHarness->Center().GetUserName()), nullptr);
  mftest::Pump(20);
  CMPIChildFrame* mainland = m_pFrame->OpenPage(u"K线分析");
  ASSERT_NE(mainland, nullptr);
  CMerch* a = Merch(u"600000", 1);
  ASSERT_NE(a, nullptr);
  // Clears both pointers first, so that none from another page survives a lookup. The result
  // speaks for the K-line only; a caller that needs the panel must test p itself.
  auto viewsOf = [&](CMPIChildFrame* page, CIoViewKLine*& k, CIoViewPrice*& p) {
    k = nullptr;
    p = nullptr;
    for (CIoViewBase* v : m_pFrame->GetIoViews()) {
      if (v->GetParentChildFrame() != page) continue;
      if (auto* kv = dynamic_cast<CIoViewKLine*>(v)) k = kv;
      if (auto* pv = dynamic_cast<CIoViewPrice*>(v)) p = pv;
    }
    return k != nullptr;
  };
  CIoViewKLine* k = nullptr;
  CIoViewPrice* p = nullptr;
  ASSERT_TRUE(Until([&] { return viewsOf(mainland, k, p); }));
  m_pFrame->OnViewMerchChanged(k, a, nullptr);
  ASSERT_TRUE(Until([&] { return k->GetCurrentMerch() == a; }));
  // Makes the mainland K-line the active view, so that its share is the frame's current one when
  // the Hong Kong page opens. The assertion below confirms this starting point.
  k->ActivateIoView(u"");
  mftest::Pump(10);
  ASSERT_EQ(m_pFrame->GetActiveIoView()->GetIoViewMerch(), a);

  CMPIChildFrame* page = m_pFrame->OpenPage(u"港股K线");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until([&] { return viewsOf(page, k, p) && p && k->GetCurrentMerch() && p->GetCurrentMerch(); }));
  CMerch* shown = k->GetCurrentMerch();
  // Checks the group and not a fixed code, so the test does not depend on which share is the
  // default.
  EXPECT_TRUE(CReportScheme::IsHKMerch(shown)) << qtstr::ToUtf8(shown->m_StrMerchCode);
  EXPECT_EQ(p->GetCurrentMerch(), shown);
  SavePicture(page, "hk_kline_page_over_mainland.png");
  // a Hong Kong share given to the page is kept when the menu opens it again
  CMerch* other = Merch(u"00005");
  ASSERT_NE(other, nullptr);
  m_pFrame->OnViewMerchChanged(k, other, nullptr);
  ASSERT_TRUE(Until([&] { return k->GetCurrentMerch() == other; }));
  // Leaves the page and comes back. Getting the same frames again shows that both pages were
  // reused, so k still belongs to the Hong Kong page.
  ASSERT_EQ(m_pFrame->OpenPage(u"K线分析"), mainland);
  ASSERT_EQ(m_pFrame->OpenPage(u"港股K线"), page);
  mftest::Pump(10);
  EXPECT_EQ(k->GetCurrentMerch(), other);
}

}  // namespace
