// The derivative views in the running frame: the view commands open them in
// the active page with the registry's classes over the data centre logged in
// to the loopback quote server; the keyboard spirit chooses the options
// chain, and a row of the warrant-underlying report drives the page's
// warrants view.
#include "BarsLinks.h"
#include "CalchubHarness.h"
#include "HotKey.h"
#include "IoViewMainWarrantsReport.h"
#include "IoViewOptionsReport.h"
#include "IoViewTypes.h"
#include "IoViewWarrantsReport.h"
#include "KeyBoardDlg.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "OptionMerch.h"
#include "QuoteServer.h"
#include "TextCoding.h"
#include "UiPump.h"
#include "WindowPicture.h"
#include "GoldenImage.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "WindowInput.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace {

class DerivativesFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;  // simplified captions
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    m_server.Market().AddOptionMarkets();
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_server));
  }
  template <class T>
  T* Find(CQintorView* pane) {
    CIoViewManager& m = pane->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<T*>(m.GetView(i))) return v;
    return nullptr;
  }
  void Picture(CWnd* w, const char* name) { ASSERT_TRUE(qtest::SaveWindowPicture(w->m_hWnd, w->m_hWnd, name)); }

  void TearDown() override {
    MainFrameTest::TearDown();
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
  }
  int m_iLanguage = -1;
  peers::QuoteServer m_server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
};

TEST_F(DerivativesFrame, TheOptionsCommandOpensTheTQuoteAndTheSpiritChoosesItsChain) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CQintorView* pane = PaneOf(page);
  ASSERT_NE(pane, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33382, 0);
  mftest::Pump();
  auto* v = Find<CIoViewOptionsReport>(pane);
  ASSERT_NE(v, nullptr) << "command 33382 made no options report";
  EXPECT_EQ(v->GetChainGrid().GetRowCount(), 2 + 150) << "a new view has no chain yet";
  // an April option chosen in the keyboard spirit: its class and month
  const peers::SimMerch* april = nullptr;
  for (const peers::SimMerch* m : m_server.Market().MerchsOf(2008))
    if (m->expiry == 20240429 && !april) april = m;
  ASSERT_NE(april, nullptr);
  auto* entry = new CHotKey();
  entry->m_StrKey = qtstr::FromUtf8(april->code);
  entry->m_iParam1 = 2008;
  v->PostMessage(WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(entry), 0);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetLoadedCode() == u"HSIJ4"; }, 30000));
  EXPECT_EQ(v->GetCodeText(), CString(u"HSIJ4"));
  EXPECT_EQ(v->GetUnderlyingText(0, 7), CString(u"总成交量/额")) << "the class HSI, as at start-up";
  ASSERT_EQ(v->GetLines().GetSize(), 8);
  for (INT_PTR i = 0; i < v->GetLines().GetSize(); ++i)
    EXPECT_EQ(GetMerchExpiryDate(*v->GetLines()[i].m_pMerchCall), 20240429);
  ASSERT_NE(v->GetFutures(), nullptr);
  EXPECT_EQ(v->GetFutures()->m_StrMerchCode, CString(u"HSIJ"));
  // the month spin's arrows step the chain to May, which has no options, and back
  CWnd& spin = v->GetSpin();
  CRect rc;
  spin.GetClientRect(&rc);
  ASSERT_GT(rc.Height(), 4);
  auto click = [&](int y) {
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.Width() / 2, y));
    spin.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.Width() / 2, y));
    mftest::Pump(30);
  };
  click(rc.Height() - 2);  // the lower arrow: the position grows in the default range, a month forward
  EXPECT_EQ(v->GetCodeText(), CString(u"HSIK4"));
  EXPECT_EQ(v->GetLines().GetSize(), 0);
  ASSERT_NE(v->GetUnderlying(), nullptr) << "the index of the class";
  EXPECT_EQ(v->GetUnderlying()->m_StrMerchCode, CString(u"HSI"));
  click(2);
  click(2);
  EXPECT_EQ(v->GetCodeText(), CString(u"HSIH4"));
  ASSERT_EQ(v->GetLines().GetSize(), 9);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetUnderlying() && v->GetUnderlying()->m_pRealtimePrice; }, 30000));
  Picture(m_pFrame, "options_frame.png");
  // the sign-on granted the analysis: the user picks the analysis mode in its box
  CComboBoxCheck& mode = v->GetModeBox();
  ASSERT_TRUE(mode.IsWindowEnabled()) << "no analysis right from the sign-on";
  mode.SetCurSel(1);
  v->SendMessage(WM_COMMAND, MAKEWPARAM(CIoViewOptionsReport::kModeId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(mode.m_hWnd));
  mftest::Pump();
  ASSERT_EQ(v->GetMode(), 1);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !v->FillOptionCell(0, 14).m_StrText.IsEmpty(); }, 30000))
      << "no Greeks";
  Picture(m_pFrame, "options_frame_analysis.png");
}

TEST_F(DerivativesFrame, AnUnderlyingChosenInTheReportShowsItsWarrantsInThePage) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CQintorView* pane = PaneOf(page);
  ASSERT_NE(pane, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33383, 0);
  mftest::Pump();
  m_pFrame->SendMessage(WM_COMMAND, 33387, 0);
  mftest::Pump();
  auto* report = Find<CIoViewMainWarrantsReport>(pane);
  auto* warrants = Find<CIoViewWarrantsReport>(pane);
  ASSERT_NE(report, nullptr) << "command 33387 made no warrant-underlying report";
  ASSERT_NE(warrants, nullptr) << "command 33383 made no warrants view";
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return report->GetGrid().GetRowCount() > 3; }, 30000));
  report->OnRowSelected(3);
  auto* chosen = reinterpret_cast<CMerch*>(report->GetGrid().GetItemData(3, 0));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(warrants->GetCurrentListMerch(), chosen);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    CArray<CMerch*> w;
    warrants->GetWarrants(w);
    return w.GetSize() == 5;
  }, 30000)) << "three warrants and two bull or bear certificates";
  CArray<CMerch*> w;
  warrants->GetWarrants(w);
  for (INT_PTR i = 0; i < w.GetSize(); ++i) EXPECT_TRUE(w[i]->m_iMarketId == 2004 || w[i]->m_iMarketId == 2007);
  Picture(m_pFrame, "main_warrants_frame.png");
}

TEST_F(DerivativesFrame, AHongKongCodeTypedInTheWarrantsSearchListsThatSharesWarrants) {
  InstallBarsLinks();
  // the spirit's entries, as the logged-in terminal builds them
  m_pFrame->GetHotKeys().RemoveAll();
  m_pHarness->Center().BuildMerchHotKeys(m_pFrame->GetHotKeys());
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33383, 0);
  mftest::Pump();
  auto* warrants = Find<CIoViewWarrantsReport>(PaneOf(page));
  ASSERT_NE(warrants, nullptr);
  // the user clicks into the search box and types the code, then Enter
  CSpecialCEdit& edit = warrants->GetSearchEdit();
  CRect rc;
  edit.GetClientRect(&rc);
  edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
  edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
  mftest::Pump();
  for (UINT k : {UINT{'0'}, UINT{'0'}, UINT{'0'}, UINT{'0'}, UINT{'3'}, UINT{VK_RETURN}}) {
    HWND to = ::GetFocus() ? ::GetFocus() : edit.m_hWnd;
    if (auto* dlg = dynamic_cast<CKeyBoardDlg*>(m_pFrame->GetKeySpiritDlg())) to = dlg->GetEdit().m_hWnd;
    ::PostMessageW(to, WM_KEYDOWN, k, 1);
    mftest::Pump();
  }
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return warrants->GetCurrentListMerch() != nullptr; }, 30000))
      << "the spirit chose nothing";
  CMerch* stock = warrants->GetCurrentListMerch();
  EXPECT_EQ(stock->m_StrMerchCode, CString(u"00003"));
  EXPECT_EQ(stock->m_iMarketId, 2002) << "the Hong Kong share, not the A-share of that code";
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    CArray<CMerch*> w;
    warrants->GetWarrants(w);
    return w.GetSize() > 0;
  }, 30000)) << "the share's warrants";
  EXPECT_EQ(warrants->GetUnderlyingMerch(), stock);
}

}  // namespace

namespace {

// The position of the first pop-up item of a menu the view builds, -1 for none.
template <class View>
int FirstPopupOf(View* v) {
  CMenu menu;
  if (!v->BuildContextMenu(menu)) return -1;
  int at = -1;
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()) && at < 0; ++i)
    if (::GetSubMenu(menu.m_hMenu, i)) at = i;
  menu.DestroyMenu();
  return at;
}

// A right click on a grid, as a user gives it, 60 px in and 30 or 50 px down
// (one click after another in one place would be a double click).
void RightClick(CWnd& grid) {
  static int clicks = 0;
  CRect rc;
  grid.GetWindowRect(&rc);
  const POINT at{rc.left + 60, rc.top + (clicks++ % 2 ? 50 : 30)};
  QtInjectMouse(grid.m_hWnd, WM_MOUSEMOVE, at);
  QtInjectMouse(grid.m_hWnd, WM_RBUTTONDOWN, at);
  QtInjectMouse(grid.m_hWnd, WM_RBUTTONUP, at);
  mftest::Pump(20);
}

// The menus of the warrant-underlying report and the options chain, opened by
// a right click on their grids, and their 插入内容: every open menu window has
// the skin's menu ground and its items' texts drawn.
TEST_F(DerivativesFrame, TheReportsMenusOpenedByARightClickDrawInTheSkinsColours) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CQintorView* pane = PaneOf(page);
  ASSERT_NE(pane, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33387, 0);
  mftest::Pump();
  m_pFrame->SendMessage(WM_COMMAND, 33382, 0);
  mftest::Pump();
  auto* report = Find<CIoViewMainWarrantsReport>(pane);
  auto* options = Find<CIoViewOptionsReport>(pane);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return report->GetGrid().GetRowCount() > 3; }, 30000));
  ApplySkinMenuColors();
  auto onReport = [&] {
    report->ActivateIoView(CString());
    mftest::Pump();
    RightClick(report->GetGrid());
  };
  auto onOptions = [&] {
    options->ActivateIoView(CString());
    mftest::Pump();
    RightClick(options->GetChainGrid());
  };
  // with a sub-menu opened: the options chain opens its menu as the button
  // goes down, and its loop takes the button's release
  struct Case {
    const char* name;
    std::function<void()> open;
    int subItem;
    std::vector<size_t> rows;  // texts of each window
  };
  const Case cases[] = {{"main-warrants-menu", onReport, -1, {20}},
                        {"main-warrants-menu-insert", onReport, FirstPopupOf(report), {20, 20}},
                        {"options-menu-insert", onOptions, FirstPopupOf(options), {12, 20}}};
  for (const Case& c : cases) {
    ASSERT_GE(c.subItem, -1) << c.name;
    const auto files = qtest::SaveOpenMenuPictures(c.open, c.name, c.subItem);
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, c.rows, c.name);
  }
}

}  // namespace
