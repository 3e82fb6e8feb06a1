// The keyboard spirit's short cuts and indicators in the running terminal:
// the real frame with the program's view libraries, the shipped pages and
// formulas, the data centre logged in to the loopback quote server. Each case
// types its text on the frame, presses Enter and finds what the entry names.
#include <filesystem>

#include "BarsTestSupport.h"
#include "DlgNotePad.h"
#include "DlgWebF10.h"
#include "DlgReportRank.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "IoViewKLine.h"
#include "IoViewPrice.h"
#include "IoViewReport.h"
#include "IoViewTypes.h"
#include "IoViewUserBlockManager.h"
#include "KeyBoardDlg.h"
#include "MPIChildFrame.h"
#include "Market.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "StringHelper.h"

using namespace barstest;
using mftest::Pump;

namespace {

class SpiritRoads : public BarsFrameTest {
 protected:
  void SetUp() override {
    BarsFrameTest::SetUp();
    // the program's own view registry, where the view libraries put their views
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    CPgfManager::DestroyInstance();
    // the exchange market the running terminal's servers serve
    m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
    // the signed-in user's pages, as the program's start opens them
    ASSERT_NE(m_pFrame->StartUserPages(m_pFrame->GetCenterManager()->GetUserName()), nullptr);
    Pump();
    m_pFrame->BuildKeySpiritEntries();
    m_pFrame->SetFocus();
  }
  void TearDown() override {
    BarsFrameTest::TearDown();
    CPgfManager::DestroyInstance();
    CFormulaLib::DelInstance();
  }
  // Types the text on the frame as key presses; the spirit opens on the first.
  CKeyBoardDlg* Type(const CString& StrText) {
    for (int i = 0; i < StrText.GetLength(); ++i) Key(static_cast<UINT>(StrText[i]));
    return dynamic_cast<CKeyBoardDlg*>(m_pFrame->GetKeySpiritDlg());
  }
  void Key(UINT k) {
    HWND to = ::GetFocus() ? ::GetFocus() : m_pFrame->m_hWnd;
    if (CWnd* dlg = m_pFrame->GetKeySpiritDlg()) to = static_cast<CKeyBoardDlg*>(dlg)->GetEdit().m_hWnd;
    ::PostMessageW(to, WM_KEYDOWN, k, 1);
    Pump();
  }
  // Types the text, checks the entry with that key comes first, presses Enter.
  void Choose(const CString& StrText) {
    CKeyBoardDlg* dlg = Type(StrText);
    ASSERT_NE(dlg, nullptr);
    ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
    EXPECT_EQ(dlg->GetShownEntries()[0].m_StrKey, StrText) << U8(dlg->GetShownEntries()[0].m_StrName);
    Key(VK_RETURN);
    Pump();
  }
  CString ActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    return f ? f->GetPgfName() : CString();
  }
  // A shown window of the class: a top-level one or one inside a top-level window (a docked bar's).
  template <class T>
  static T* ShownWindow(HWND hParent = nullptr) {
    for (HWND h = ::GetWindow(hParent ? hParent : ::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(h)) continue;
      if (auto* w = dynamic_cast<T*>(CWnd::FromHandlePermanent(h))) return w;
      if (T* inner = ShownWindow<T>(h)) return inner;
    }
    return nullptr;
  }
  template <class T>
  T* ViewOnActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; f && i < views.GetSize(); ++i)
      if (auto* v = dynamic_cast<T*>(views[i]); v && v->GetParentChildFrame() == f) return v;
    return nullptr;
  }
};

TEST_F(SpiritRoads, ZeroSixOpensTheWatchListPage) {
  Choose(u"06");
  EXPECT_EQ(ActivePage(), CString(u"自选股"));
  EXPECT_NE(ViewOnActivePage<CIoViewUserBlockManager>(), nullptr);
}

TEST_F(SpiritRoads, SixtyOneShowsTheShanghaiAShareMarketInTheReport) {
  Choose(u"61");
  auto* report = ViewOnActivePage<CIoViewReport>();
  ASSERT_NE(report, nullptr) << U8(ActivePage());
  T_BlockDesc* block = report->GetCurrentTabBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->m_eType, T_BlockDesc::EBTMarket);
  EXPECT_EQ(block->m_iMarketId, 1);
  ASSERT_NE(block->m_pMarket, nullptr);
  EXPECT_GT(block->m_pMarket->m_MerchsPtr.GetSize(), 0);
}

TEST_F(SpiritRoads, EightyOneShowsTheComprehensiveRankingOfTheShanghaiAShares) {
  Choose(u"81");
  CDlgReportRank* rank = ShownWindow<CDlgReportRank>();
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->m_iBlockId, 2003);
}

TEST_F(SpiritRoads, EighteenShowsTheInvestmentDiary) {
  Choose(u"18");
  EXPECT_NE(ShownWindow<CDlgNotePad>(), nullptr);
}

// The indicator goes onto the K-line nearest the active view: the start page's own
// when it holds one, else the K-line page's.
TEST_F(SpiritRoads, AnIndicatorNameGoesOntoTheKLine) {
  const CString StrStart = ActivePage();
  const bool bStartHasKLine = m_pFrame->FindIoViewByCmd(33352, nullptr, false, false, -1) != nullptr;
  Choose(u"KDJ");
  auto* k = dynamic_cast<CIoViewKLine*>(m_pFrame->GetActiveIoView());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(ActivePage(), bStartHasKLine ? StrStart : CString(u"K线分析"));
  EXPECT_TRUE(k->IsWindowVisible());
  EXPECT_TRUE(k->IsIndexShown(u"KDJ"));
}

// A code chosen in the spirit on the report + K-line page: every view of the page's group
// shows it, the quote panel beside the chart too.
TEST_F(SpiritRoads, ACodeChosenOnTheQuotePageReachesEveryViewOfItsGroup) {
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  Pump();
  auto* k = ViewOnActivePage<CIoViewKLine>();
  auto* panel = ViewOnActivePage<CIoViewPrice>();
  ASSERT_NE(k, nullptr);
  ASSERT_NE(panel, nullptr);
  k->ActivateIoView(CString());
  k->SetFocus();
  Pump();
  Choose(u"600015");
  EXPECT_EQ(ActivePage(), CString(u"行情"));
  auto code = [](CMerch* m) { return m ? m->m_StrMerchCode : CString(u"-"); };
  EXPECT_EQ(code(k->GetIoViewMerch()), CString(u"600015"));
  // the chart's bars (and its data box) are the chosen merch's
  T_MerchNodeUserData* node = k->GetMainNode();
  EXPECT_EQ(code(node ? node->m_pMerchNode : nullptr), CString(u"600015"));
  EXPECT_EQ(code(panel->GetIoViewMerch()), CString(u"600015"));
}

// A code typed on the watch list opens its chart; back on the list, F10 shows the merch of
// the active view: the list's highlighted row, not the stock charted before.
TEST_F(SpiritRoads, OnTheWatchListACodeOpensItsChartAndFTenTheHighlightedRow) {
  Key(VK_F6);
  ASSERT_EQ(ActivePage(), CString(u"自选股"));
  // the code typed on the watch list opens its chart
  Choose(u"600005");
  EXPECT_EQ(ActivePage(), CString(u"K线分析"));
  auto* k = ViewOnActivePage<CIoViewKLine>();
  ASSERT_NE(k, nullptr);
  ASSERT_NE(k->GetIoViewMerch(), nullptr);
  EXPECT_EQ(k->GetIoViewMerch()->m_StrMerchCode, CString(u"600005"));
  Key(VK_F6);
  ASSERT_EQ(ActivePage(), CString(u"自选股"));
  auto* list = ViewOnActivePage<CIoViewUserBlockManager>();
  ASSERT_NE(list, nullptr);
  CMerch* row = list->GetReport().GetSelectedMerch();
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->m_StrMerchCode, CString(u"600005"));
  Key(VK_F10);
  CDlgWebF10* f10 = CDlgWebF10::GetShared();
  ASSERT_NE(f10, nullptr);
  EXPECT_TRUE(f10->IsWindowVisible());
  ASSERT_NE(f10->GetMerch(), nullptr);
  EXPECT_EQ(f10->GetMerch()->m_StrMerchCode, row->m_StrMerchCode);
  CDlgWebF10::DestroyShared();
}

}  // namespace
