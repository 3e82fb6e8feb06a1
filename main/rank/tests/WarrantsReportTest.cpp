// The warrants report in the running frame: its view command opens it, the
// keyboard spirit names an underlying, the loopback quote server's links fill
// it with the underlying's warrants and certificates, the kind buttons filter
// them, the cells carry the warrant figures, the header sorts locally, and the
// navigation wraps in an unsorted list.
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "CalchubHarness.h"
#include "GoldenImage.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "WindowInput.h"
#include "WindowPicture.h"
#include "FinanceData.h"
#include "Clock.h"
#include "HotKey.h"
#include "IoViewTypes.h"
#include "IoViewWarrantsReport.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;

class WarrantsReport : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_server));
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
  }
  CIoViewWarrantsReport* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33383, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewWarrantsReport*>(m.GetView(i))) return v;
    return nullptr;
  }
  void Picture(CWnd* w, const char* name) {
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump();
    const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(QtSaveWindowImage(w->m_hWnd, (out / name).u16string().c_str()));
  }
  // Chooses a merch in the view's keyboard spirit.
  void Choose(CIoViewWarrantsReport* v, int iMarket, const char* code) {
    auto* entry = new CHotKey();
    entry->m_StrKey = qtstr::FromUtf8(code);
    entry->m_iParam1 = iMarket;
    v->SendMessage(WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(entry), 0);
  }
  static int KindOfName(const std::string& name) {
    const std::string last = name.substr(name.size() - std::string("购").size());
    return last == "购" ? 1 : last == "沽" ? 2 : last == "牛" ? 4 : last == "熊" ? 8 : 0;
  }
  int SimKind(CMerch* m) {
    for (const peers::SimMerch* s : m_server.Market().MerchsOf(static_cast<uint16_t>(m->m_iMarketId)))
      if (qtstr::FromUtf8(s->code) == m->m_StrMerchCode) return KindOfName(s->name);
    return -1;
  }
  int Column(CIoViewWarrantsReport* v, int id) {
    for (INT_PTR i = 0; i < v->GetColumns().GetSize(); ++i)
      if (v->GetColumns()[i].m_eReportHeader == id) return static_cast<int>(i);
    return -1;
  }
  int m_iLanguage = -1;
  peers::QuoteServer m_server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
};

TEST_F(WarrantsReport, TheSpiritsStockListsItsWarrantsWithTheirFiguresKindsSortAndWrap) {
  CIoViewWarrantsReport* v = Open();
  ASSERT_NE(v, nullptr) << "command 33383 made no warrants report";
  EXPECT_EQ(v->GetKindFilter(), 15);
  EXPECT_TRUE(v->GetKindButtons()[63018].GetCheck());

  // a Hong Kong share chosen in the spirit: it is the underlying, its links the list
  Choose(v, 2002, "00003");
  CMerch* stock = v->GetCurrentListMerch();
  ASSERT_NE(stock, nullptr);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetList().m_aReceived.GetSize() == 5; }, 30000));
  EXPECT_EQ(v->GetUnderlyingMerch(), stock);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 6);
  EXPECT_EQ(v->GetSearchEdit().GetTipText(), CUtilTool::GetInistance().GetMerchNameUseLanguage(*stock));
  std::set<int> kinds;
  for (CMerch* w : v->GetList().m_aReceived) {
    EXPECT_EQ(v->GetWarrantKind(w), SimKind(w)) << qtstr::ToUtf8(w->m_StrMerchName);
    kinds.insert(v->GetWarrantKind(w));
  }
  EXPECT_GE(kinds.size(), 3u) << "calls, puts and certificates";
  // the figures come with the quotes and the finance files of the visible rows
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    for (CMerch* w : v->GetList().m_aReceived)
      if (!w->m_pRealtimePrice || !w->m_pFinanceDataNew || CIoViewWarrantsReport::ConversionRatio(*w->m_pFinanceDataNew) == 0)
        return false;
    return stock->m_pRealtimePrice != nullptr;
  }, 30000)) << "no quotes or finance for the warrants";

  // the unsorted list wraps at its ends
  const CArray<CMerch*>& got = v->GetList().m_aReceived;
  EXPECT_EQ(v->FindNextMerch(got[4], FALSE), got[0]);
  EXPECT_EQ(v->FindNextMerch(got[0], TRUE), got[4]);
  EXPECT_EQ(v->FindNextMerch(got[1], FALSE), got[2]);

  // the kind filter rebuilds the list from the held links
  v->SendMessage(WM_COMMAND, 63020, 0);
  for (CMerch* w : v->GetList().m_aReceived) EXPECT_EQ(v->GetWarrantKind(w), 2);
  EXPECT_TRUE(v->GetKindButtons()[63020].GetCheck());
  EXPECT_FALSE(v->GetKindButtons()[63018].GetCheck());
  v->SetKindFilter(63018);
  ASSERT_EQ(v->GetList().m_aReceived.GetSize(), 5);

  Picture(m_pFrame, "warrants_report_frame.png");
  Picture(v, "warrants_report.png");

  // a header click sorts locally: state 2 ascending, then 1 descending; code restores the order
  const int latest = Column(v, 6);
  ASSERT_GE(latest, 0);
  CCellID head(0, latest);
  v->OnFixedRowClick(&head);
  EXPECT_EQ(v->GetList().m_iSortState, 2);
  EXPECT_TRUE(v->GetGrid().GetSortAscending());
  auto latestOf = [&](int r) { return v->RowMerch(r)->m_pRealtimePrice->m_fPriceNew; };
  for (int r = 2; r < v->GetGrid().GetRowCount(); ++r) EXPECT_LE(latestOf(r - 1), latestOf(r));
  v->OnFixedRowClick(&head);
  EXPECT_EQ(v->GetList().m_iSortState, 1);
  for (int r = 2; r < v->GetGrid().GetRowCount(); ++r) EXPECT_GE(latestOf(r - 1), latestOf(r));
  EXPECT_FALSE(CIoViewWarrantsReport::CompareRows(1, 1)) << "a strict order";
  CCellID code(0, Column(v, 1));
  v->OnFixedRowClick(&code);
  EXPECT_EQ(v->GetGrid().GetSortColumn(), -1);
  EXPECT_EQ(v->GetList().m_iSortState, 1) << "the view still counts as sorted";
  for (int r = 1; r < v->GetGrid().GetRowCount(); ++r) EXPECT_EQ(v->RowMerch(r), got[r - 1]);

  // a wrong element type is refused
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewReport\" MerchCode=\"00001\" MakretId=\"2002\"/>");
  EXPECT_FALSE(v->FromXml(doc.RootElement()));
  EXPECT_GE(v->ToXml().Find(u"IoViewType=\"IoViewWarrantsReport\""), 0);
}

TEST_F(WarrantsReport, CellsCarryTheWarrantFiguresAndAnUnderlyingMoveRenewsEveryRow) {
  CIoViewWarrantsReport* v = Open();
  ASSERT_NE(v, nullptr);
  Choose(v, 2002, "00006");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    if (v->GetList().m_aReceived.GetSize() != 5 || !v->GetUnderlyingMerch() || !v->GetUnderlyingMerch()->m_pRealtimePrice)
      return false;
    for (CMerch* w : v->GetList().m_aReceived)
      if (!w->m_pRealtimePrice || !w->m_pFinanceDataNew) return false;
    return true;
  }, 30000));
  CMerch* u = v->GetUnderlyingMerch();
  // the visible rows' quotes are on their way when the request returns, not once
  // the UI thread is back in its loop (no pumping while the server is watched)
  // (the same batch from the view's own fill may still wait for its answer on a
  // loaded machine, and the centre sends no second one while it does: then the
  // loop takes the answers in and the view asks again)
  bool sent = false;
  for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
    if (attempt > 0) CCalchubHarness::PumpUntil([] { return false; }, 3000);
    const int asked = m_server.RequestCount(207);
    v->RequestVisibleData();
    for (int i = 0; i < 1000 && !sent; ++i) {
      sent = m_server.RequestCount(207) > asked;
      if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  EXPECT_TRUE(sent) << "the batch of the visible rows waited for the loop";
  CMerch* call = nullptr;
  CMerch* put = nullptr;
  for (CMerch* w : v->GetList().m_aReceived) {
    if (v->GetWarrantKind(w) == 1 && !call) call = w;
    if (v->GetWarrantKind(w) == 2 && !put) put = w;
  }
  ASSERT_NE(call, nullptr);
  // no pumping from here on: the quotes stay as the test sets them
  CFinanceDataNew& f = *call->m_pFinanceDataNew;
  const float ratio = CIoViewWarrantsReport::ConversionRatio(f);
  ASSERT_GT(ratio, 0);
  T_WarrantCell c;
  v->BuildCell(call, 62, c);
  EXPECT_EQ(c.strText, ratio == 10.f ? CString(u"10.00") : CString(u"100.00"));
  v->BuildCell(call, 118, c);
  EXPECT_EQ(c.strText, ratio == 10.f ? CString(u"1 / 10.00") : CString(u"1 / 100.00"));
  EXPECT_FLOAT_EQ(c.m_fSortValue, 1.f / ratio);
  v->BuildCell(call, 46, c);
  EXPECT_EQ(c.strText.GetLength(), 10);
  EXPECT_EQ(c.strText.Left(3), CString(u"202"));

  CRealtimePrice& uq = *u->m_pRealtimePrice;
  CRealtimePrice& wq = *call->m_pRealtimePrice;
  uq.m_fPricePrevClose = 10.f;
  uq.m_fPriceNew = 11.f;  // the underlying rose by 1
  wq.m_fPricePrevClose = 0.5f;
  wq.m_fPriceNew = 0.6f;
  const float h = 0.1f / (1.f / ratio);
  EXPECT_NEAR(v->CalcHedgeRatio(call, 0.5f, wq, f), h, 1e-4);
  v->BuildCell(call, 58, c);
  EXPECT_EQ(c.strText.Left(2), CString(u"++")) << "a call shows its \"+\"";
  EXPECT_EQ(c.crFgClr, 0xff000000u);
  EXPECT_NEAR(v->CalcGearing(call, 0.5f, wq, f), 11.f / (0.6f * ratio), 1e-4);
  wq.m_fPriceNew = 0.5f;  // unchanged: the bid's move counts
  wq.m_astBuyLevels[0].m_fPrice = 0.45f;
  EXPECT_NEAR(v->CalcHedgeRatio(call, 0.5f, wq, f), 0.05f * ratio, 1e-4);
  wq.m_fPriceNew = 0.f;  // no trade: the gearing takes the bid, the change the bid's move without "+"
  EXPECT_NEAR(v->CalcGearing(call, 0.5f, wq, f), 11.f / (0.45f * ratio), 1e-3);
  v->BuildCell(call, 14, c);
  EXPECT_EQ(c.strText.Left(1), CString(u"-"));
  if (put) {
    CRealtimePrice& pq = *put->m_pRealtimePrice;
    pq.m_fPricePrevClose = 0.5f;
    pq.m_fPriceNew = 0.6f;  // a put that rose with the underlying
    EXPECT_LT(v->CalcHedgeRatio(put, 0.5f, pq, *put->m_pFinanceDataNew), 0.f);
    v->BuildCell(put, 58, c);
    EXPECT_EQ(c.strText.Left(2), CString(u"--")) << "shown as \"-x\" in the fall colour";
  }
  uq.m_fPriceNew = 10.f;  // no underlying move: no hedge ratio, no gearing shown as "-"
  v->BuildCell(call, 58, c);
  EXPECT_TRUE(c.strText.IsEmpty());

  // an update of the underlying renews the hedge ratio of every visible row
  const int col = Column(v, 58);
  ASSERT_GE(col, 0);
  T_WarrantCell stale;
  stale.strText = u"stale";
  for (CMerch* w : v->GetList().m_aReceived) v->StoreCell(w, 58, stale);
  uq.m_fPriceNew = 10.5f;
  v->RefreshMerchRow(u);
  const CCellRange range = v->GetGrid().GetVisibleNonFixedCellRange();
  ASSERT_TRUE(range.IsValid());
  int renewed = 0;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r)
    if (CMerch* w = v->RowMerch(r)) {
      const T_WarrantCell* cell = v->LookupCell(w, 58);
      if (col >= range.GetMinCol() && col <= range.GetMaxCol()) {
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->strText, CString(u"stale")) << "row " << r;
        ++renewed;
      }
    }
  EXPECT_GT(renewed, 1);
}

// Inserted on a page, the report lists the warrants of the page's share; a
// later change of the page's merch leaves the list; an Eastbay share chosen in
// the spirit lists the calls and puts written over it.
TEST_F(WarrantsReport, ThePagesShareListsItsWarrantsAndAnEastbayShareItsCallsAndPuts) {
  CMerch* page = nullptr;
  ASSERT_TRUE(m_pFrame->GetGroupFirstMerch(1, &page) && page);
  CIoViewWarrantsReport* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetCurrentListMerch(), page);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetList().m_aReceived.GetSize() > 0; }, 30000))
      << "no warrants of the page's " << qtstr::ToUtf8(page->m_StrMerchCode);
  EXPECT_EQ(v->GetUnderlyingMerch(), page);

  const std::vector<const peers::SimMerch*> warrants = m_server.Market().MerchsOf(6);
  ASSERT_FALSE(warrants.empty()) << "the market has no Eastbay warrants";
  const std::string code = warrants.front()->underlying;
  std::set<std::string> written;
  for (const peers::SimMerch* w : warrants)
    if (w->underlying == code) written.insert(w->code);
  ASSERT_EQ(written.size(), 6u);
  CMerch* share = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(code), 1, share) && share);
  const INT_PTR before = v->GetList().m_aReceived.GetSize();
  v->OnVDataMerchChanged(share->m_iMarketId, share->m_StrMerchCode, share);
  mftest::Pump();
  EXPECT_EQ(v->GetCurrentListMerch(), page);
  EXPECT_EQ(v->GetList().m_aReceived.GetSize(), before);

  Choose(v, 1, code.c_str());
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    return v->GetCurrentListMerch() == share && v->GetList().m_aReceived.GetSize() == 6;
  }, 30000)) << v->GetList().m_aReceived.GetSize() << " listed";
  EXPECT_EQ(v->GetUnderlyingMerch(), share);
  std::set<std::string> listed;
  std::set<int> kinds;
  for (CMerch* w : v->GetList().m_aReceived) {
    listed.insert(qtstr::ToUtf8(w->m_StrMerchCode));
    kinds.insert(v->GetWarrantKind(w));
  }
  EXPECT_EQ(listed, written);
  EXPECT_EQ(kinds, (std::set<int>{1, 2})) << "calls and puts";
  EXPECT_EQ(v->GetGrid().GetRowCount(), 7);
  v->SendMessage(WM_COMMAND, 63020, 0);
  EXPECT_EQ(v->GetList().m_aReceived.GetSize(), 3) << "three puts";
  v->SendMessage(WM_COMMAND, 63018, 0);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    for (CMerch* w : v->GetList().m_aReceived)
      if (!w->m_pRealtimePrice || w->m_pRealtimePrice->m_fPriceNew <= 0) return false;
    return true;
  }, 30000)) << "no quotes for the warrants";
}

// The bars' notices ask for the visible rows only after a scroll: a notice that
// moved no row (a range set, a layout) asks the server for nothing.
TEST_F(WarrantsReport, ABarsNoticeWithoutAScrollAsksForNothing) {
  CIoViewWarrantsReport* v = Open();
  ASSERT_NE(v, nullptr);
  Choose(v, 2002, "00006");
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    if (v->GetList().m_aReceived.GetSize() != 5) return false;
    for (CMerch* w : v->GetList().m_aReceived)
      if (!w->m_pRealtimePrice || !w->m_pFinanceDataNew) return false;
    return true;
  }, 30000));
  // every request sent so far has arrived once a later one has (one connection, in order)
  int barrier = 0;
  auto delivered = [&] {
    const std::vector<const peers::SimMerch*> merchs = m_server.Market().MerchsOf(2002);
    if (barrier >= static_cast<int>(merchs.size())) return false;
    CMmiReqMerchKLine req;
    req.m_iMarketId = 2002;
    req.m_StrMerchCode = qtstr::FromUtf8(merchs[static_cast<size_t>(barrier++)]->code);
    req.m_eKLineType = EKTBMinute;
    req.m_eReqTimeType = ERTYCountBefore;
    CAbsCenterManager& center = m_pHarness->Center();
    req.m_TimeSpecify = center.GetServerTime();
    req.m_iCount = 1;
    const int before = m_server.RequestCount(152);
    center.RequestData(&req);
    center.CommitRequests();
    return CCalchubHarness::PumpUntil([&] { return m_server.RequestCount(152) > before; }, 30000);
  };
  qtclock::Advance(100);  // the notices of the fill
  mftest::Pump();
  ASSERT_TRUE(delivered());
  const int quotes = m_server.RequestCount(207), files = m_server.RequestCount(53);
  for (int notice = 0; notice < 4; ++notice) {
    v->OnVScrolled();
    qtclock::Advance(100);
    mftest::Pump();
  }
  ASSERT_TRUE(delivered());
  EXPECT_EQ(m_server.RequestCount(207), quotes);
  EXPECT_EQ(m_server.RequestCount(53), files);
}

// The report's menu, opened by a right click on its grid, and its sub-menus
// 显示种类 and 插入内容: every open menu window has the skin's menu ground and
// its items' texts drawn.
TEST_F(WarrantsReport, ItsMenuOpenedByARightClickDrawsInTheSkinsColours) {
  CIoViewWarrantsReport* v = Open();
  ASSERT_NE(v, nullptr);
  ApplySkinMenuColors();
  int clicks = 0;
  auto rightClick = [&] {
    v->ActivateIoView(CString());
    mftest::Pump();
    CRect rc;
    v->GetGrid().GetWindowRect(&rc);
    // one click after another in one place would be a double click
    const POINT at{rc.left + 40, rc.top + (clicks++ % 2 ? 50 : 30)};
    QtInjectMouse(v->GetGrid().m_hWnd, WM_MOUSEMOVE, at);
    QtInjectMouse(v->GetGrid().m_hWnd, WM_RBUTTONDOWN, at);
    QtInjectMouse(v->GetGrid().m_hWnd, WM_RBUTTONUP, at);
    mftest::Pump(20);
  };
  struct Case {
    const char* name;
    int subItem;               // 显示种类, 插入内容
    std::vector<size_t> rows;  // texts of each window
  };
  const Case cases[] = {{"warrants-menu", -1, {14}}, {"warrants-menu-kinds", 0, {14, 5}},
                        {"warrants-menu-insert", 2, {14, 20}}};
  for (const Case& c : cases) {
    const auto files = qtest::SaveOpenMenuPictures(rightClick, c.name, c.subItem);
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, c.rows, c.name);
  }
}

}  // namespace
