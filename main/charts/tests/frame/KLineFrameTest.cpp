// The K-line view in the running terminal: the real main frame and view
// registry, the data centre logged in to the loopback quote server, the
// K-line page opened by the frame's view command, F8 through the frame's key
// path and a period command relayed by the frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "CalchubHarness.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "PathFactory.h"
#include "StringHelper.h"
#include "GoldenImage.h"
#include "IndexParam.h"
#include "InstalledLanguages.h"
#include "Language.h"
#include "IoViewDetail.h"
#include "IoViewDuoGuTongLie.h"
#include "IoViewKLine.h"
#include "IoViewTrend.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "ViewTables.h"
#include "WinApp.h"
#include "MPIChildFrame.h"
#include "MainFrameTestSupport.h"
#include "../MenuChoice.h"
#include "PgfManager.h"
#include "SelfDrawCurve.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "NodeSequence.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace klineframe {

class KLineFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_pLanguage = std::make_unique<qtest::ProgramStartLanguage>();
    // the program's own view registry, where the charts library put the view
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    SetWeightMode(2);
    // the shipped formulas as the installation's system store
    const std::filesystem::path index = qtstr::ToUtf8(CPathFactory::GetSysIndexFileFullName());
    std::filesystem::create_directories(index.parent_path());
    std::filesystem::copy_file(qtest::SourceDir() / "maker/formulakit/data/sys_index.xml", index,
                               std::filesystem::copy_options::overwrite_existing);
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    m_pQuotes = std::make_unique<peers::QuoteServer>();
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    m_pQuotes.reset();
    CFormulaLib::DelInstance();
    m_pLanguage.reset();
  }
  CIoViewKLine* ActiveKLine() { return dynamic_cast<CIoViewKLine*>(m_pFrame->GetPageActiveIoView(nullptr)); }
  // Pumps until the page's active K-line (k, once found) shows more than
  // `shown` bars of at least `full`.
  bool WaitForKLine(CIoViewKLine*& k, int shown = 20, int full = 0) {
    const bool ok = calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          if (!k) k = ActiveKLine();
          T_MerchNodeUserData* p = k ? k->GetMainNode() : nullptr;
          return p && p->m_aKLinesFull.GetSize() >= full && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > shown;
        },
        20000);
    if (!ok)
      ADD_FAILURE() << "view " << (k != nullptr) << " node " << (k && k->GetMainNode()) << " raw "
                    << (k && k->GetMainNode() ? k->GetMainNode()->m_aKLinesFull.GetSize() : -1) << " sent "
                    << (k ? k->m_aSentLog.size() : 0);
    return ok;
  }
  // The K-line page of an A share of the first exchange opened by the frame's
  // view command, its view once it shows its bars (nullptr if it does not).
  CIoViewKLine* ShowKLinePage(const char16_t* code = u"600010", int shown = 20, int full = 0) {
    if (!m_pFrame->ShowMerchPage(33352, code, kAShares)) {
      ADD_FAILURE() << "no page for " << qtstr::ToUtf8(code);
      return nullptr;
    }
    CIoViewKLine* k = nullptr;
    return WaitForKLine(k, shown, full) ? k : nullptr;
  }
  static constexpr int kAShares = 1;  // the market of the first exchange's A shares
  std::unique_ptr<qtest::ProgramStartLanguage> m_pLanguage;  // the language the program starts in
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

TEST_F(KLineFrame, TheKLinePageOfTheQuotePeerShowsSixHundredBarsAndF8StepsThePeriod) {
  ASSERT_EQ(FindIoViewTypeInfoById(33352)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewKLine));
  CIoViewKLine* k = ShowKLinePage(u"600010", 0, 600);
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  EXPECT_EQ(p->m_pMerchNode->m_StrMerchCode, CString(u"600010"));
  EXPECT_EQ(p->m_aKLinesFull.GetSize(), 600);
  EXPECT_EQ(p->m_pKLinesShow->GetSize(), 200);
  k->RedrawAll();
  k->UpdateWindow();
  mftest::Pump();
  EXPECT_GT(k->m_pRegionMain->GetAxisYDivides().GetSize(), 2);
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("kline_frame_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, shot.u16string().c_str()));

  // F8 through the frame's key path: day -> user minutes -> 1 minute
  MSG m{};
  m.hwnd = k->m_hWnd;
  m.message = WM_KEYDOWN;
  m.wParam = VK_F8;
  AfxPreTranslateMessage(&m);
  mftest::Pump();
  EXPECT_EQ(static_cast<int>(k->GetKLineInterval()), 6);
  AfxPreTranslateMessage(&m);
  mftest::Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIMinute);

  // a period command of the frame reaches the view: the week chart
  m_pFrame->SendMessage(WM_COMMAND, 32798, 0);
  mftest::Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIWeek);
  EXPECT_EQ(CIoViewKLine::s_iLastPeriodMinutes, 10080);
}

}  // namespace klineframe

namespace klineframe {

TEST_F(KLineFrame, TheBarsRunTheirCommandsALineOpensItsMenuAndThePageKeepsTheElement) {
  CIoViewKLine* k = ShowKLinePage();
  ASSERT_NE(k, nullptr);
  // the shipped page gives the view its bars
  EXPECT_EQ(k->m_mapBtnGeneral.size(), 15u);
  if (CIoViewChart::FindFormula(u"MA")) { EXPECT_GT(k->m_mapBottomBtn.size(), 5u); }
  k->RedrawAll();
  k->UpdateWindow();
  mftest::Pump();
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("kline_frame_bars_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, shot.u16string().c_str()));

  // a click on "周线" of the top bar
  const CPoint week = k->m_mapBtnGeneral[32798].GetRect().CenterPoint();
  k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(week.x, week.y));
  k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(week.x, week.y));
  mftest::Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIWeek);
  ASSERT_TRUE(WaitForKLine(k));

  // a right click on a user line opens the line's menu
  T_MerchNodeUserData* p = k->GetMainNode();
  CNodeData a, b;
  ASSERT_TRUE(p->m_pKLinesShow->GetAt(5, a));
  ASSERT_TRUE(p->m_pKLinesShow->GetAt(15, b));
  CSelfDrawNode n;
  n.m_eType = ESDTLine;
  n.m_iTime1 = a.m_iID, n.m_fPrice1 = a.m_fClose;
  n.m_iTime2 = b.m_iID, n.m_fPrice2 = b.m_fClose;
  n.m_pMerch = p->m_pMerchNode;
  auto* line = new CSelfDrawCurve(k->m_pRegionMain, n);
  k->m_pRegionMain->AddSelfDrawCurve(line);
  k->RedrawAll();
  k->UpdateWindow();
  mftest::Pump();
  CPoint at;
  ASSERT_TRUE(line->GetAnchorPoint(1, at));
  const std::vector<UINT> seen = mftest::MenuIdsShown(k, [&] {
    k->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    k->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    mftest::Pump();
  });
  EXPECT_EQ(k->GetSelectedDrawing(), line);
  // colour, coordinates, the segment's extension and copy, delete
  for (UINT id : {33478u, 33479u, 33481u, 33482u, 33480u})
    EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id;

  // the page saved and opened again keeps the chart's element
  T_LimitMerch l;
  l.m_StrName = u"青\"岚<&";
  l.m_iMarketId = p->m_pMerchNode->m_iMarketId;
  l.m_StrMerchCode = p->m_pMerchNode->m_StrMerchCode;
  k->m_aLimitMerchs = {l};
  CMPIChildFrame* f = k->GetParentChildFrame();
  ASSERT_NE(f, nullptr);
  const CString page = f->GetPgfName();
  ASSERT_FALSE(page.IsEmpty());
  ASSERT_TRUE(CPgfManager::Instance()->SavePgf(page, f));
  CPgfManager::Instance()->ClosePgfFrames(page, false);
  mftest::Pump();
  ASSERT_NE(CPgfManager::Instance()->OpenPgf(page, 1, 0, CString(), 1), nullptr);
  mftest::Pump();
  CIoViewKLine* again = ActiveKLine();
  if (!again) again = dynamic_cast<CIoViewKLine*>(m_pFrame->FindIoViewByCmd(33352, nullptr, false, true, -1));
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->m_aLimitMerchs.size(), 1u);
  EXPECT_EQ(again->m_aLimitMerchs[0].m_StrName, CString(u"青\"岚<&"));
  EXPECT_EQ(again->m_mapBtnGeneral.size(), 15u);
}

}  // namespace klineframe

namespace klineframe {

// The indicator commands of the K-line page through the frame's view: a new
// sub-region with its default indicator, the main-chart toggle, the expert
// trade, and a fourth main-chart overlay refused.
TEST_F(KLineFrame, TheKLinePagesIndicatorCommandsPlaceAndRefuseIndicators) {
  CIoViewKLine* k = ShowKLinePage(u"600012");
  ASSERT_NE(k, nullptr);
  const int subs = k->GetSubRegionCount();
  k->SendMessage(CIoViewChart::kMsgTitleButton, static_cast<WPARAM>(-5), 0);
  mftest::Pump();
  ASSERT_EQ(k->GetSubRegionCount(), subs + 1);
  EXPECT_GT(k->m_SubRegions[subs].m_pSubRegionMain->GetCurveNum(), 0);
  k->SendMessage(WM_COMMAND, 34428, 0);
  ASSERT_NE(k->m_pExpertTrade, nullptr);
  k->ClearRegionIndexes(k->m_pRegionMain, false, true);
  for (const char16_t* name : {u"MA", u"BOLL", u"三线出击"}) EXPECT_TRUE(k->ToggleMainOverlayIndex(name));
  EXPECT_FALSE(k->ToggleMainOverlayIndex(u"短线操盘"));
  EXPECT_EQ(k->CountIndexes(CString(), k->m_pRegionMain, false), 3);
  // the region's context menu opens over the main region
  const CPoint at = k->m_pRegionMain->GetRectCurves().CenterPoint();
  const std::vector<UINT> seen = mftest::MenuIdsShown(k, [&] {
    k->OnRegionMenu(k->m_pRegionMain, nullptr, 0.f, nullptr, at.x, at.y);
    mftest::Pump();
  });
  for (UINT id : {32781u, 32782u, 32815u, 32819u, 46051u})
    EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id;

  k->RedrawAll();
  k->UpdateWindow();
  mftest::Pump();
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("kline_frame_indicators_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, shot.u16string().c_str()));
}

// The multi-stock view opened by its command in the running frame, with a
// K-line grid from the main tool bar's layout.
TEST_F(KLineFrame, TheMultiStockViewOpensByItsCommandAndShowsItsGrid) {
  ASSERT_EQ(FindIoViewTypeInfoById(33398)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewDuoGuTongLie));
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33398, u"600020", kAShares));
  CIoViewDuoGuTongLie* v = nullptr;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        v = dynamic_cast<CIoViewDuoGuTongLie*>(m_pFrame->FindIoViewByCmd(33398, nullptr, false, true, -1));
        return v != nullptr;
      },
      20000));
  v->SetSubViewLayout(0, 2, 2);
  ASSERT_EQ(v->GetCells().size(), 4u);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        for (CIoViewKLine* c : v->m_aKLines)
          if (!c->GetMainNode() || c->GetMainNode()->m_aKLinesShow.GetSize() == 0) return false;
        return true;
      },
      20000));
  EXPECT_EQ(v->GetCells()[0]->m_pMerchXml->m_StrMerchCode, CString(u"600020"));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("duogu_frame_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, shot.u16string().c_str()));

  // Enter on a week K-line cell: the K-line page opens with the cell's period
  CIoViewKLine* cell = v->m_aKLines[0];
  cell->ChangeInterval(ENTIWeek);
  ASSERT_EQ(cell->GetKLineInterval(), ENTIWeek);
  v->ActivateCell(0);
  v->OpenActiveCell();
  EXPECT_EQ(v->m_iLastOpenCommand, 33352);
  CIoViewKLine* page = nullptr;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        page = ActiveKLine();
        return page && page != cell && page->GetMainNode();
      },
      20000));
  EXPECT_EQ(page->GetKLineInterval(), ENTIWeek);
}

TEST_F(KLineFrame, TheIndicatorDetailViewOpensByItsCommandAndTakesTheFramesPeriodCommands) {
  ASSERT_EQ(FindIoViewTypeInfoById(33357)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewDetail));
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33357, u"600030", kAShares));
  CIoViewDetail* v = nullptr;
  auto ready = [&] {
    mftest::Pump(5);
    v = dynamic_cast<CIoViewDetail*>(m_pFrame->FindIoViewByCmd(33357, nullptr, false, true, -1));
    if (!v) return false;
    for (const T_DetailPeriodSlot& s : v->m_aSlots)
      if (s.m_aKLines.GetSize() == 0 || s.m_aNodes.GetSize() != s.m_aKLines.GetSize()) return false;
    return true;
  };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(ready, 20000)) << (v != nullptr);
  EXPECT_EQ(v->m_pMerchXml->m_StrMerchCode, CString(u"600030"));
  EXPECT_GT(v->m_Grid.GetRowCount(), 0);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("detail_frame_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, shot.u16string().c_str()));
  // the frame's period command goes to the active detail view: 15 minutes for the current slot
  m_pFrame->SendMessage(WM_COMMAND, 32793, 0);
  mftest::Pump();
  EXPECT_EQ(v->m_aSlots[0].m_ePeriod, 3);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(ready, 20000));
}

}  // namespace klineframe

namespace klineframe {

namespace {

// The indicators of a region of a chart, by name.
std::vector<std::string> IndexNamesIn(CIoViewChart* v, CChartRegion* r) {
  std::vector<std::string> names;
  T_MerchNodeUserData* p = v->GetMainNode();
  for (INT_PTR i = 0; p && i < p->aIndexs.GetSize(); ++i)
    if (p->aIndexs[i] && p->aIndexs[i]->pRegion == r) names.push_back(qtstr::ToUtf8(p->aIndexs[i]->GetName()));
  return names;
}

}  // namespace

// Every shipped page with a K-line as a user first opens it: MA over the
// candles, the volume and MACD below, each with values (only K线分析 had them).
TEST_F(KLineFrame, TheShippedKLinePagesShowMaVolumeAndMacd) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);  // a user's pages, the shipped ones among them
  for (const char16_t* page : {u"K线分析", u"行情", u"港股K线", u"大盘报价"}) {
    SCOPED_TRACE(qtstr::ToUtf8(page));
    CMPIChildFrame* f = m_pFrame->OpenPage(page);
    ASSERT_NE(f, nullptr);
    mftest::Pump();
    CIoViewKLine* k = nullptr;
    for (CIoViewKLine* v : CIoViewKLine::LiveKLineViews())
      if (v->GetParentChildFrame() == f) k = v;
    ASSERT_NE(k, nullptr);
    CMerch* m = nullptr;
    ASSERT_TRUE(m_pFrame->GetCenterManager()->GetMerchManager().FindMerch(u"600010", kAShares, m));
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->RequestViewData();
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
      mftest::Pump(5);
      return k->GetMainNode() && k->GetMainNode()->m_aKLinesCompare.GetSize() > 0;
    }));
    mftest::Pump();
    const std::vector<std::string> main = IndexNamesIn(k, k->m_pRegionMain);
    EXPECT_NE(std::find(main.begin(), main.end(), "MA"), main.end());
    ASSERT_EQ(k->GetSubRegionCount(), 2);
    EXPECT_EQ(IndexNamesIn(k, k->m_SubRegions[0].m_pSubRegionMain), std::vector<std::string>{"VOL"});
    EXPECT_EQ(IndexNamesIn(k, k->m_SubRegions[1].m_pSubRegionMain), std::vector<std::string>{"MACD"});
    for (INT_PTR s = 0; s < k->GetSubRegionCount(); ++s)
      EXPECT_GT(k->m_SubRegions[s].m_pSubRegionMain->GetCurveNum(), 0) << s;
  }
}

}  // namespace klineframe

namespace klineframe {
namespace {

// A picture of the first pop-up menu the frame's menu loop shows, with the
// places of its first three items.
struct T_MenuShot {
  WNDPROC old = nullptr;
  std::filesystem::path file;
  int rows[3][2] = {};
  bool taken = false;
};
T_MenuShot* g_pMenuShot = nullptr;

LRESULT CALLBACK ShootMenu(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ENTERIDLE && w == MSGF_MENU && g_pMenuShot && !g_pMenuShot->taken) {
    HWND menuWnd = reinterpret_cast<HWND>(l);
    ::RedrawWindow(menuWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    g_pMenuShot->taken = QtSaveWindowImage(menuWnd, g_pMenuShot->file.u16string().c_str());
    RECT top{};
    ::GetWindowRect(menuWnd, &top);
    HMENU menu = reinterpret_cast<HMENU>(::GetWindowLongPtrW(menuWnd, 0));
    for (int i = 0; i < 3; ++i) {
      RECT rc{};
      ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &rc);
      g_pMenuShot->rows[i][0] = rc.top - top.top;
      g_pMenuShot->rows[i][1] = rc.bottom - top.top;
    }
    ::EndMenu();
    return 0;
  }
  return ::CallWindowProcW(g_pMenuShot->old, h, m, w, l);
}

}  // namespace

// The 复权 button's menu, owned by the frame, checks the mode in force.
TEST_F(KLineFrame, TheWeightMenuChecksTheModeInForce) {
  CIoViewKLine* k = ShowKLinePage();
  ASSERT_NE(k, nullptr);
  ASSERT_FALSE(k->m_mapBtnKLine[17].GetRect().IsRectEmpty());
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const CPoint at = k->m_mapBtnKLine[17].GetRect().CenterPoint();
  auto click = [&] {
    k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    mftest::Pump();
  };
  // the mode chosen as a user does (a click on 复权, a click on the item in the
  // frame's menu), then the menu opened again and its picture taken
  auto open = [&](int mode, T_MenuShot& shot, qtest::RgbaImage& img) {
    if (!chtest::ChooseMenuItem(m_pFrame->m_hWnd, static_cast<UINT>(34807 + mode), click)) return false;
    mftest::Pump();
    shot.file = dir / ("weight_menu_" + std::to_string(mode) + "_" + std::to_string(::getpid()) + ".png");
    g_pMenuShot = &shot;
    shot.old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_pFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShootMenu)));
    click();
    ::SetWindowLongPtrW(m_pFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(shot.old));
    g_pMenuShot = nullptr;
    return shot.taken && qtest::ReadPng(shot.file, &img);
  };
  T_MenuShot shots[3];
  qtest::RgbaImage pictures[3];
  for (int mode = 0; mode < 3; ++mode) {
    ASSERT_TRUE(open(mode, shots[mode], pictures[mode])) << mode;
    EXPECT_EQ(GetWeightMode(), mode);
  }
  // pixels of item i's check column (left of its text) that differ between two modes' menus
  auto differ = [&](int a, int b, int i) {
    int n = 0;
    const qtest::RgbaImage &x = pictures[a], &y = pictures[b];
    for (int py = shots[a].rows[i][0]; py < shots[a].rows[i][1] && py < x.height && py < y.height; ++py)
      for (int px = 0; px < 26 && px < x.width && px < y.width; ++px)
        n += std::memcmp(x.At(px, py), y.At(px, py), 3) != 0;
    return n;
  };
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      for (int i = 0; i < 3; ++i)
        if (i == a || i == b)
          EXPECT_GT(differ(a, b, i), 20) << "modes " << a << "," << b << " item " << i;
        else
          EXPECT_EQ(differ(a, b, i), 0) << "modes " << a << "," << b << " item " << i;
  SetWeightMode(2);
}

}  // namespace klineframe

namespace klineframe {

// The K-line page saved and opened again (as at a restart) shows the bars it
// was saved with, not a handful of wide ones.
TEST_F(KLineFrame, TheReopenedKLinePageShowsTheBarsItWasSavedWith) {
  CIoViewKLine* k = ShowKLinePage(u"600010", 0, 600);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->ZoomOut());
  mftest::Pump();
  const int shown = k->GetMainNode()->m_pKLinesShow->GetSize();
  CMPIChildFrame* f = k->GetParentChildFrame();
  ASSERT_NE(f, nullptr);
  const CString page = f->GetPgfName();
  ASSERT_TRUE(CPgfManager::Instance()->SavePgf(page, f));
  CPgfManager::Instance()->ClosePgfFrames(page, false);
  mftest::Pump();
  ASSERT_NE(CPgfManager::Instance()->OpenPgf(page, 1, 0, CString(), 1), nullptr);
  CIoViewKLine* again = nullptr;
  ASSERT_TRUE(WaitForKLine(again, 0, 600));
  mftest::Pump();
  EXPECT_EQ(again->GetMainNode()->m_pKLinesShow->GetSize(), shown);
}

}  // namespace klineframe

namespace klineframe {

// Pictures of the shipped K-line page (MA over the bars, VOL and MACD below)
// on the day, week and 15-minute periods and under 后复权.
TEST_F(KLineFrame, PicturesOfTheKLinePageOnItsPeriodsAndAdjusted) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"K线分析"), nullptr);
  mftest::Pump();
  CIoViewKLine* k = ShowKLinePage();
  ASSERT_NE(k, nullptr);
  auto bars = [&] {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          if (!k) k = ActiveKLine();
          T_MerchNodeUserData* p = k ? k->GetMainNode() : nullptr;
          return p && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 20 && !p->aIndexs.IsEmpty();
        },
        20000);
  };
  ASSERT_TRUE(bars());
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  // the gap between the two newest bars shown once the period's bars came
  auto gap = [&] {
    const CArray<CKLine>& a = k->GetMainNode()->m_aKLinesShow;
    const INT_PTR n = a.GetSize();
    return n < 2 ? int64_t(0) : a[n - 1].m_TimeCurrent.GetTime() - a[n - 2].m_TimeCurrent.GetTime();
  };
  const struct {
    UINT command;
    const char* name;
    int64_t gapLo, gapHi;
  } shots[] = {{32791, "kline-page-day", 86400, 4 * 86400},
               {32798, "kline-page-week", 5 * 86400, 15 * 86400},
               {32793, "kline-page-15min", 900, 900},
               {34808, "kline-page-backward", 86400, 4 * 86400}};
  for (const auto& s : shots) {
    SCOPED_TRACE(s.name);
    if (s.command == 34808) k->SendMessage(WM_COMMAND, 32791, 0);  // the day bars, adjusted
    k->SendMessage(WM_COMMAND, s.command, 0);
    // the period's bars came, and no later answer (older bars, the newest again) changes them
    INT_PTR held = -1;
    int still = 0;
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          const INT_PTR n = k->GetMainNode() ? k->GetMainNode()->m_aKLinesFull.GetSize() : -1;
          still = n == held ? still + 1 : 0;
          held = n;
          return bars() && gap() >= s.gapLo && gap() <= s.gapHi && still >= 3;
        },
        20000))
        << gap();
    mftest::Pump();
    mftest::Pump();
    // drawn and measured with no pumping in between: a late answer cannot move
    // the bars between the picture and the figures it is checked against
    k->RedrawAll();
    k->UpdateWindow();
    const CRect c = k->m_pRegionMain->GetRectCurves();
    const CArray<CKLine>& a = k->GetMainNode()->m_aKLinesCompare;
    const CKLine& raw = k->GetMainNode()->m_aKLinesFull[k->GetMainNode()->m_aKLinesFull.GetSize() - 1];
    const float quote = k->m_pMerchXml->m_pRealtimePrice->m_fPriceNew;
    int want = 0;
    ASSERT_TRUE(k->m_pRegionMain->GetDependentCurve()->PriceYToRegionY(
        quote * a[a.GetSize() - 1].m_fPriceClose / raw.m_fPriceClose, want, true));
    const int wantY = k->m_pRegionMain->RegionYToClient(want);
    const auto shot = dir / (std::string(s.name) + "_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(QtSaveWindowImage(k->m_hWnd, shot.u16string().c_str()));
    EXPECT_TRUE(qtest::MatchesGolden(shot, std::string("term_charts/") + s.name, {16, 3000}));
    // the words of the language the program starts in: the volume's unit 万 on its axis and the
    // tabs' formula names simplified (their traditional forms are a few pixels of a large picture)
    {
      ASSERT_GE(k->m_SubRegions.GetSize(), 1);
      CString words;
      for (const CString& t : k->m_SubRegions[0].m_pSubRegionMain->GetTitleTexts()) words += t + u" ";
      const CArray<CAxisDivide>& marks = k->m_SubRegions[0].m_pSubRegionMain->GetAxisYDivides();
      for (INT_PTR i = 0; i < marks.GetSize(); ++i) words += marks[i].m_DivideText1.m_StrText + u" ";
      for (const auto& [id, tab] : k->m_mapBottomBtn) words += tab.GetCaption() + u" ";
      EXPECT_NE(words.Find(u"万"), -1) << qtstr::ToUtf8(words);
      EXPECT_NE(words.Find(u"狙击手"), -1) << qtstr::ToUtf8(words);
      EXPECT_EQ(words.Find(u"萬"), -1) << qtstr::ToUtf8(words);
    }
    // the latest-price line goes through the newest bar's close, adjusted or not
    qtest::RgbaImage img;
    ASSERT_TRUE(qtest::ReadPng(shot, &img));
    int best = -1, most = 0;
    for (int y = c.top; y < c.bottom && y < img.height; ++y) {
      int n = 0;
      for (int x = c.left; x < c.right && x < img.width; ++x) {
        const uint8_t* px = img.At(x, y);
        n += px[0] == 0x30 && px[1] == 0x99 && px[2] == 0xFD;  // the line's dashes
      }
      if (n > most) most = n, best = y;
    }
    EXPECT_GT(most, c.Width() / 4);
    EXPECT_NEAR(best, wantY, 2) << "quote " << quote;
  }
  SetWeightMode(2);
}

}  // namespace klineframe

namespace klineframe {

// Waits until a K-line not among `before` shows in page `f` with bars that
// `enough` takes; `*k` is that view (or the last one seen).
bool NewKLineOfPage(CMPIChildFrame* f, const std::set<CIoViewKLine*>& before, CIoViewKLine** k,
                    const std::function<bool(T_MerchNodeUserData*)>& enough) {
  *k = nullptr;
  return calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        for (CIoViewKLine* v : CIoViewKLine::LiveKLineViews())
          if (!before.count(v) && v->GetParentChildFrame() == f) *k = v;
        T_MerchNodeUserData* n = *k ? (*k)->GetMainNode() : nullptr;
        return n && enough(n);
      },
      20000);
}

// Pages of the user's whose K-line names its stock only in the page file (their link group holds
// no merch): opened, the K-line shows that stock's bars, alone on its page and in a container's
// cell, whose views the page's showing keeps shown.
TEST_F(KLineFrame, APageWhoseKLineNamesItsStockInThePageFileShowsThatStocksBars) {
  const auto priv = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2);
  std::filesystem::create_directories(priv);
  auto page = [](const char* name, const char* group, const std::string& views) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
                       "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"ChildFrame\"><ChildFrame name=\"") +
           name + "\" GroupId=\"" + group + "\" showCmd=\"3\"><QintorView><IoViewManager GroupId=\"" + group + "\">" +
           views + "</IoViewManager></QintorView></ChildFrame></XMLDATA>";
  };
  const struct {
    const char* name;
    const char* group;
    const char* code;
    std::string views;
  } pages[] = {
      {"岚桥走势", "4", "600020", "<IoView IoViewType=\"IoViewKLine\" MerchCode=\"600020\" MakretId=\"1\" />"},
      {"岚桥双格", "5", "600031",
       "<IoView IoViewType=\"IoViewViewContainer\" tabheight=\"22\" showtab=\"1\"><Tab>"
       "<Cell hor=\"1\" layoutid=\"0\" simple_name=\"个股K线\" vspace=\"0,0\" hspace=\"0,0\" percent=\"0.75,0.25\">"
       "<IoView IoViewType=\"IoViewKLine\" MerchCode=\"600031\" MakretId=\"1\" />"
       "<IoView IoViewType=\"IoViewPrice\" MerchCode=\"600031\" MakretId=\"1\" /></Cell>"
       "<Cell hor=\"1\" layoutid=\"1\" simple_name=\"个股分时\" vspace=\"0\" hspace=\"0\" percent=\"1.0\">"
       "<IoView IoViewType=\"IoViewTrend\" MerchCode=\"600031\" MakretId=\"1\" /></Cell></Tab></IoView>"},
  };
  for (const auto& p : pages) ASSERT_TRUE(qtest::WriteFile(priv / (std::string(p.name) + ".pgf"), page(p.name, p.group, p.views)));
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  mftest::Pump();
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    const std::set<CIoViewKLine*> before = CIoViewKLine::LiveKLineViews();
    CMPIChildFrame* f = m_pFrame->OpenPage(qtstr::FromUtf8(p.name));
    ASSERT_NE(f, nullptr);
    CIoViewKLine* k = nullptr;
    const bool shown = NewKLineOfPage(f, before, &k, [](T_MerchNodeUserData* n) {
      return n->m_aKLinesFull.GetSize() > 20 && n->m_pKLinesShow && n->m_pKLinesShow->GetSize() > 20;
    });
    ASSERT_TRUE(shown) << "view " << (k != nullptr) << " sent " << (k ? k->m_aSentLog.size() : 0);
    EXPECT_EQ(k->GetMainNode()->m_pMerchNode->m_StrMerchCode, qtstr::FromUtf8(p.code));
    EXPECT_EQ(k->GetMainNode()->m_pMerchNode->m_iMarketId, kAShares);
    CPgfManager::Instance()->ClosePgfFrames(qtstr::FromUtf8(p.name), false);
    mftest::Pump();
  }
}

}  // namespace klineframe

namespace klineframe {

// F3 shows the composite index's trend, which asks for its last days' bars only; the 大盘报价
// page then opened has its K-line follow the link group to the index, and it shows the index's
// whole day history, not the few bars the trend left in the data centre.
TEST_F(KLineFrame, AKLineFollowingTheGroupToTheIndexAfterItsTrendShowsTheIndexsDayHistory) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);  // the shipped pages among the user's
  mftest::Pump();
  m_pFrame->ShowMerchByCode(0, u"000001", 33351);
  CMerch* index = nullptr;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        CIoViewBase* v = m_pFrame->GetPageActiveIoView(nullptr);
        index = v ? v->GetCurrentMerch() : nullptr;
        long at = -1;
        CMerchKLineNode* days = nullptr;
        return index && index->m_StrMerchCode == CString(u"000001") && index->FindMerchKLineNode(EKTBDay, at, days) &&
               days && days->m_KLines.GetSize() > 0;
      },
      20000));

  const std::set<CIoViewKLine*> before = CIoViewKLine::LiveKLineViews();
  CMPIChildFrame* f = m_pFrame->OpenPage(u"大盘报价");
  ASSERT_NE(f, nullptr);
  CIoViewKLine* k = nullptr;
  const bool shown = NewKLineOfPage(f, before, &k, [&](T_MerchNodeUserData* n) {
    return n->m_pMerchNode == index && n->m_aKLinesFull.GetSize() >= 300 && n->m_pKLinesShow &&
           n->m_pKLinesShow->GetSize() > 100;
  });
  T_MerchNodeUserData* n = k ? k->GetMainNode() : nullptr;
  ASSERT_TRUE(shown) << "view " << (k != nullptr) << " merch "
                     << (n && n->m_pMerchNode ? qtstr::ToUtf8(n->m_pMerchNode->m_StrMerchCode) : "-") << " raw "
                     << (n ? n->m_aKLinesFull.GetSize() : -1) << " sent " << (k ? k->m_aSentLog.size() : 0);
}

}  // namespace klineframe

namespace klineframe {

// The language of the installation's setup file in force for one test, the
// program's start-up language again at its end.
class KLineFrameLanguage : public KLineFrame {
 protected:
  void SetUp() override {
    KLineFrame::SetUp();
    m_pLanguages = std::make_unique<qtest::InstalledLanguages>();
  }
  void TearDown() override {
    if (!CLanguage::GetInistance().IsChinese() && m_pFrame) m_pFrame->SendMessage(WM_COMMAND, 2521, 0);
    m_pLanguages.reset();
    KLineFrame::TearDown();
  }
  std::unique_ptr<qtest::InstalledLanguages> m_pLanguages;
};

// The language commands rewrite the K-line's own texts: the title's period,
// the data window's captions and the indicator button's tip, in traditional
// characters under 繁体 and simplified again after switching back.
TEST_F(KLineFrameLanguage, TheLanguageCommandsRewriteTheKLinesCaptions) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"K线分析"), nullptr);
  CIoViewKLine* k = nullptr;
  ASSERT_TRUE(WaitForKLine(k));
  auto captions = [&] {
    // Left puts the cross on the newest bar, which shows the data window
    if (!k->m_pRegionMain->IsActiveCross()) {
      MSG m{};
      m.hwnd = k->m_hWnd;
      m.message = WM_KEYDOWN;
      m.wParam = VK_LEFT;
      AfxPreTranslateMessage(&m);
    }
    mftest::Pump();
    std::vector<std::string> out;
    CGridCtrlSys& g = k->GetDataWindow();
    EXPECT_TRUE(g.IsWindowVisible());
    for (int r = 0; r < 6 && r < g.GetRowCount(); ++r) out.push_back(qtstr::ToUtf8(g.GetItemText(r, 0)));
    out.push_back(qtstr::ToUtf8(k->GetMainNode()->m_pKLinesShow->GetName()));
    out.push_back(qtstr::ToUtf8(k->GetExtraItem(0)->m_StrCaption));
    return out;
  };
  const std::vector<std::string> simplified = {" 时间",   " 数值",   " 开盘价",  " 最高价",
                                               " 最低价", " 收盘价", "东湾综指  日线 ", "选择指标"};
  const std::vector<std::string> traditional = {" 時間",   " 數值",   " 開盤價",  " 最高價",
                                                " 最低價", " 收盤價", "东湾综指  日線 ", "選擇指標"};
  EXPECT_EQ(captions(), simplified);
  m_pFrame->SendMessage(WM_COMMAND, 2520, 0);
  mftest::Pump();
  ASSERT_FALSE(CLanguage::GetInistance().IsChinese());
  EXPECT_EQ(captions(), traditional);
  k->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(QtSaveWindowImage(k->m_hWnd, (dir / ("kline_traditional_" + std::to_string(::getpid()) + ".png"))
                                               .u16string()
                                               .c_str()));
  m_pFrame->SendMessage(WM_COMMAND, 2521, 0);
  mftest::Pump();
  EXPECT_EQ(captions(), simplified);
}

}  // namespace klineframe

namespace klineframe {

// The K-line a click on the 分时走势 page's period bar opens beside the trend
// shows the shipped K-line page's indicators: MA over the candles, VOL and
// MACD below, each with values.
TEST_F(KLineFrame, TheKLineOfTheTrendPagesPeriodBarShowsMaVolumeAndMacd) {
  ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  CMPIChildFrame* f = m_pFrame->OpenPage(u"分时走势");
  ASSERT_NE(f, nullptr);
  mftest::Pump();
  auto* t = dynamic_cast<CIoViewTrend*>(m_pFrame->GetPageActiveIoView(nullptr));
  ASSERT_NE(t, nullptr);
  CMerch* m = nullptr;
  ASSERT_TRUE(m_pFrame->GetCenterManager()->GetMerchManager().FindMerch(u"600010", kAShares, m));
  m_pFrame->OnViewMerchChanged(t, m, nullptr);  // the page's group goes to the stock
  mftest::Pump();
  ASSERT_EQ(t->GetCurrentMerch(), m);
  ASSERT_TRUE(t->m_mapBtnGeneral.count(32791));
  const CPoint day = t->m_mapBtnGeneral[32791].GetRect().CenterPoint();
  t->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(day.x, day.y));
  t->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(day.x, day.y));
  mftest::Pump();
  CIoViewKLine* k = nullptr;
  for (CIoViewKLine* v : CIoViewKLine::LiveKLineViews())
    if (v->GetParentChildFrame() == f) k = v;
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    mftest::Pump(5);
    return k->GetMainNode() && k->GetMainNode()->m_aKLinesCompare.GetSize() > 0;
  }));
  mftest::Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIDay);
  EXPECT_EQ(k->GetMainNode()->m_pMerchNode, m);
  const std::vector<std::string> main = IndexNamesIn(k, k->m_pRegionMain);
  EXPECT_NE(std::find(main.begin(), main.end(), "MA"), main.end());
  ASSERT_EQ(k->GetSubRegionCount(), 2);
  EXPECT_EQ(IndexNamesIn(k, k->m_SubRegions[0].m_pSubRegionMain), std::vector<std::string>{"VOL"});
  EXPECT_EQ(IndexNamesIn(k, k->m_SubRegions[1].m_pSubRegionMain), std::vector<std::string>{"MACD"});
  for (INT_PTR s = 0; s < k->GetSubRegionCount(); ++s)
    EXPECT_GT(k->m_SubRegions[s].m_pSubRegionMain->GetCurveNum(), 0) << s;
  k->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(QtSaveWindowImage(
      m_pFrame->m_hWnd, (dir / ("kline_from_trend_" + std::to_string(::getpid()) + ".png")).u16string().c_str()));
}

}  // namespace klineframe
