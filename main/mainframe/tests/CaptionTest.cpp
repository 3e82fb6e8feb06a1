// The frame's own caption bar and border, the caption menus, the menu
// commands with their check marks, faces by range, skin and font switching,
// starting with the system, the trade program and saved K-line charts.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "DlgPullDown.h"
#include "EtcXmlConfig.h"
#include "FeatureNameTable.h"
#include "FloatFormat.h"
#include "GuiTabWnd.h"
#include "GoldenImage.h"
#include "InstalledLanguages.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "PageNavigator.h"
#include "QuoteServer.h"
#include "ScreenTextWindow.h"
#include "SelectionHooks.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "UiPump.h"

namespace mftest {
// Adds nothing to CTestView but a runtime class of its own. The face test needs that to open a
// view that is not a CIoViewReport and yet must change together with one under range 1.
class CIoViewSort20 : public CTestView {
  DECLARE_DYNCREATE(CIoViewSort20)
};
IMPLEMENT_DYNCREATE(CIoViewSort20, CTestView)
}  // namespace mftest

using namespace mftest;
namespace fs = std::filesystem;

namespace {

// Texts of the message boxes raised so far, oldest first. SetUp empties it, and a test that counts
// boxes per step clears it again before that step.
std::vector<CString> g_captionBoxes;
// Takes the place of the message box, so a test never waits for a person. The title and flags are
// dropped, and the answer is IDNO, which declines any yes/no question put through it.
int RecordCaptionBox(const CString& StrText, const CString&, UINT, int) {
  g_captionBoxes.push_back(StrText);
  return IDNO;
}

// Fixture for the tests that need a frame. The quote menus live in the CSysConfig singleton and
// outlast a test, so they are copied before the test body and put back after it; a test may
// replace or clear them freely.
class Caption : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_savedMenus = CSysConfig::Instance()->m_aQuoteMenus;
    g_captionBoxes.clear();
    SetMessageBoxFront(RecordCaptionBox);
  }
  // Puts the menus back whatever the test did to them. GoogleTest runs this after a failed ASSERT
  // as well, so one failing test does not hand its menus to the next.
  void TearDown() override {
    CSysConfig::Instance()->m_aQuoteMenus = m_savedMenus;
    MainFrameTest::TearDown();
  }
  // Turns a point measured from the window's own top left corner, which is how the caption's
  // rectangles are kept, into a screen point, which is what the WM_NC mouse messages carry. With
  // the window at (10, 20), the point (5, 6) becomes (15, 26).
  CPoint ScreenOf(CPoint ptWindow) {
    CRect wr;
    m_pFrame->GetWindowRect(&wr);
    return CPoint(wr.left + ptWindow.x, wr.top + ptWindow.y);
  }
  // Packs x into the low word and y into the high word, the layout of a mouse message's lParam.
  // Each part has 16 bits.
  LPARAM At(CPoint ptScreen) { return MAKELPARAM(ptScreen.x, ptScreen.y); }
  // A K-line view on a new page named as the K-line analysis page, showing `merch` as 600517 of market 7001.
  CTestView* KLinePageShowing(calchubtest::T_LooseMerch& merch) {
    // Returns null when the page or the view could not be made, so callers assert on the result
    // before they use it.
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    // The page gets its name from command 33352 rather than from a literal, so it matches what
    // CPageNavigator gives for that command.
    page->SetPgfName(CPageNavigator::SysPageNameOfCommand(33352));
    CTestView* kline = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewKLine));
    if (!kline) return nullptr;
    merch.merch.m_StrMerchCode = u"600517";
    merch.merch.m_iMarketId = 7001;
    // The view is handed a pointer to the caller's merch. The caller owns it and declares it in
    // the test body, so that it stays alive while the view is in use.
    kline->OnVDataMerchChanged(7001, u"600517", &merch.merch);
    return kline;
  }
  // A click on a caption button where the caption painted it.
  void ClickCaption(UINT nId) {
    // Paints first, because the click below goes to the rectangle the button has after painting.
    // After a resize or a rebuilt menu an older rectangle could lie elsewhere.
    m_pFrame->DrawCaption();
    CNCButton* b = m_pFrame->FindCaptionButton(nId);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks.
    ASSERT_NE(b, nullptr) << nId;
    const CPoint at = ScreenOf(b->GetRect().CenterPoint());
    // Move, press and release go to the same point, in the order a mouse would give them.
    m_pFrame->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(at));
    m_pFrame->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, At(at));
    m_pFrame->SendMessage(WM_NCLBUTTONUP, HTCAPTION, At(at));
    qtest::PumpMessages(20);
  }
  // Looks the sub-menu up by the caption of the item that opens it. A null result stays null
  // through the cast, so callers check it before reading its buttons.
  CDlgPullDown* SubMenu(const char16_t* pszCaption) {
    return static_cast<CDlgPullDown*>(m_pFrame->FindSubMenu(pszCaption, true));
  }
  // Reads the mark from the buttons that belong to this one pull-down, so an item of another open
  // menu cannot answer for it. The pointer must not be null.
  bool Checked(CDlgPullDown* pSub, UINT nId) {
    std::vector<CNCButton*> buttons = CMainFrame::PullDownButtonsOf(pSub);
    return m_pFrame->FindMenuButton(buttons, nId).GetCheck() != FALSE;
  }
  // Opens the menu of a group below an anchor of no size at (100, 60), without a click on a
  // caption button. A second call with the same arguments closes the menu, which the check-mark
  // test relies on.
  void ShowMenu(int iGroup, int iIndex) {
    CMainFrame::T_CaptionMenu m;
    m.m_iGroup = iGroup;
    m.m_iPullDownIndex = iIndex;
    m.m_rcScreen = CRect(100, 60, 100, 60);
    m.m_bSimplified = true;
    m_pFrame->ShowCaptionMenu(m);
  }
  // Makes a configured menu whose simplified and traditional names are equal, so a test reads the
  // same text in either language. With iSubs 2 and the name 乙 it gets two sub-items, both called
  // 乙子; with 0 it has no sub-menu.
  static T_QuoteMenu Entry(const char16_t* pszName, int iSubs) {
    T_QuoteMenu e;
    e.m_StrSimpleName = e.m_StrTraditionalName = pszName;
    e.m_StrPgfName = pszName;
    for (int i = 0; i < iSubs; ++i) {
      T_QuoteMenuItem s;
      s.m_StrSimpleName = s.m_StrTraditionalName = CString(pszName) + CString(u"子");
      s.m_iMarketType = 1;
      e.m_aItems.push_back(s);
    }
    return e;
  }
  // Copy of the configured menus as they were before the test, written back by TearDown.
  std::vector<T_QuoteMenu> m_savedMenus;
};

// The close button lies inside the caption rectangle, so one point satisfies both tests. Getting
// code 20 there instead of 2 shows that the buttons are asked first; in the other order no system
// button could be clicked.
TEST_F(Caption, HitTestClassifiesButtonsBeforeTheCaption) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->DrawCaption();
  const CRect close = m_pFrame->GetSystemButtonRect(20);
  ASSERT_FALSE(close.IsRectEmpty());
  EXPECT_TRUE(m_pFrame->GetCaptionRect().PtInRect(close.CenterPoint()));  // inside the caption as well
  // One point in window coordinates, the frame's own code for it, and the answer Windows gets to
  // WM_NCHITTEST.
  struct Case {
    CPoint pt;
    int code;
    LRESULT hit;
  };
  CRect client;
  m_pFrame->GetClientRect(&client);
  // The three system buttons share the one answer 30 and differ only by their codes 20, 9 and 8. A
  // point 3 right and 2 down from the caption's corner is bare caption, and one 200 below the
  // caption is client area with code 0.
  const Case cases[] = {
      {close.CenterPoint(), 20, 30},
      {m_pFrame->GetSystemButtonRect(9).CenterPoint(), 9, 30},
      {m_pFrame->GetSystemButtonRect(8).CenterPoint(), 8, 30},
      {CPoint(m_pFrame->GetCaptionRect().left + 3, m_pFrame->GetCaptionRect().top + 2), 2, HTCAPTION},
      {CPoint(m_pFrame->GetBorderWidth() + 200, m_pFrame->GetBorderWidth() + CMainFrame::kCaptionHeight + 200), 0,
       HTCLIENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_pFrame->CaptionHitTest(ScreenOf(c.pt)), c.code) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(m_pFrame->SendMessage(WM_NCHITTEST, 0, At(ScreenOf(c.pt))), c.hit) << c.code;
  }
  // a menu button is found by point, and the tool tips follow the frame's state
  CNCButton* quote = m_pFrame->FindCaptionButton(2001);
  ASSERT_NE(quote, nullptr);
  // This lookup takes a point in window coordinates, while the tool tip lookup below takes a
  // screen point, hence ScreenOf in one and not in the other.
  EXPECT_EQ(m_pFrame->CaptionButtonFromPoint(quote->GetRect().CenterPoint()), 2001);
  CString tip;
  CRect rc;
  EXPECT_EQ(m_pFrame->CaptionToolHitTest(ScreenOf(close.CenterPoint()), tip, rc), 20);
  EXPECT_EQ(tip, CString(u"退出程序"));
  m_pFrame->ShowWindow(SW_MAXIMIZE);
  Pump();
  // The maximised window has another width, so the caption is drawn again before button 9's
  // rectangle is read. Its tip must then offer to restore the window.
  m_pFrame->DrawCaption();
  EXPECT_EQ(m_pFrame->CaptionToolHitTest(ScreenOf(m_pFrame->GetSystemButtonRect(9).CenterPoint()), tip, rc), 9);
  EXPECT_EQ(tip, CString(u"向下还原"));
}

// Needs no frame, as the function is static. Six characters pass whole, and from the seventh on
// the name is cut to its first six plus three dots: abcdefg becomes abcdef... A Chinese character
// counts as one, so the seven of the last case lose just the final one.
TEST_F(Caption, UserNamesAreCutAfterSixCharacters) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {{u"", u""},
                                                               {u"顾小北", u"顾小北"},
                                                               {u"abcdef", u"abcdef"},
                                                               {u"abcdefg", u"abcdef..."},
                                                               {u"林间晓月清风客", u"林间晓月清风..."}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CMainFrame::CutCaptionUserName(in), CString(out));
}

TEST_F(Caption, TitleTextCopyAndSizeLimits) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->SetWindowText(u"0123456789");
  // Filled with x so that a missing terminator would show: the text read back below would then run
  // on past the four copied characters.
  char16_t buffer[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  // The size in wParam counts the terminator. With 5, four characters and the null are written and
  // 4 is returned, although the title has ten.
  EXPECT_EQ(m_pFrame->SendMessage(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 4);
  EXPECT_EQ(std::u16string(buffer), u"0123");
  // No buffer, or a size of zero, copies nothing and answers 0.
  EXPECT_EQ(m_pFrame->SendMessage(WM_GETTEXT, 5, 0), 0);
  EXPECT_EQ(m_pFrame->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(m_pFrame->SendMessage(WM_GETTEXTLENGTH, 0, 0), 10);

  // Zeroed beforehand, so the sizes checked can only come from the frame's handler.
  MINMAXINFO mmi{};
  m_pFrame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, 1366);
  EXPECT_EQ(mmi.ptMinTrackSize.y, 768);

  // hovering highlights one button at a time; leaving clears them
  m_pFrame->DrawCaption();
  const CRect close = m_pFrame->GetSystemButtonRect(20), minimise = m_pFrame->GetSystemButtonRect(8);
  // The wParam is the hit code the buttons answer with, 30. Moving straight from close to
  // minimise, with no leave message between, must still take the highlight off close.
  m_pFrame->SendMessage(WM_NCMOUSEMOVE, 30, At(ScreenOf(close.CenterPoint())));
  EXPECT_TRUE(m_pFrame->FindSystemButton(CMainFrame::kCloseButtonId)->IsHover());
  m_pFrame->SendMessage(WM_NCMOUSEMOVE, 30, At(ScreenOf(minimise.CenterPoint())));
  EXPECT_FALSE(m_pFrame->FindSystemButton(CMainFrame::kCloseButtonId)->IsHover());
  EXPECT_TRUE(m_pFrame->FindSystemButton(CMainFrame::kMinButtonId)->IsHover());
  m_pFrame->SendMessage(WM_NCMOUSELEAVE, 0, 0);
  EXPECT_TRUE(m_pFrame->FindSystemButton(CMainFrame::kMinButtonId)->IsNormal());

  // the own maximise button and a double click on the caption toggle the zoom
  const CRect max = m_pFrame->GetSystemButtonRect(9);
  // The press and the release both fall on the button, which makes it a click. The zoom is checked
  // only after the messages have been pumped.
  m_pFrame->SendMessage(WM_NCLBUTTONDOWN, 30, At(ScreenOf(max.CenterPoint())));
  m_pFrame->SendMessage(WM_NCLBUTTONUP, 30, At(ScreenOf(max.CenterPoint())));
  Pump();
  EXPECT_TRUE(m_pFrame->IsZoomed());
  m_pFrame->DrawCaption();
  // A point 2 pixels in from the caption's corner has no button on it, so the double click counts
  // as one on the caption. It is worked out after the redraw, since zooming changed the layout.
  const CPoint free(m_pFrame->GetCaptionRect().left + 2, m_pFrame->GetCaptionRect().top + 2);
  m_pFrame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, At(ScreenOf(free)));
  Pump();
  EXPECT_FALSE(m_pFrame->IsZoomed());
}

TEST_F(Caption, ConfiguredMenusTakeTheirIdsInOrderAndStayInRange) {
  ASSERT_TRUE(CreateFrame());
  // Top entries are numbered from 2100 by position, and sub-items from 2200 on in one run across
  // the entries. Here 甲 has no subs, 乙 takes 2200 and 2201 in group 10, and 丙 takes 2202 in group
  // 11. Groups go only to entries that have sub-items, so 丙 gets 11 although it is the third
  // entry.
  CSysConfig::Instance()->m_aQuoteMenus = {Entry(u"甲", 0), Entry(u"乙", 2), Entry(u"丙", 1)};
  m_pFrame->BuildCaptionMenus();
  const auto* g1 = m_pFrame->GetMenuGroup(1);
  ASSERT_NE(g1, nullptr);
  ASSERT_EQ(g1->size(), 3u);
  EXPECT_EQ((*g1)[0].m_iCommandId, 2100);
  EXPECT_EQ((*g1)[2].m_iCommandId, 2102);
  EXPECT_TRUE((*g1)[1].m_bHasSubMenu);
  const auto* g10 = m_pFrame->GetMenuGroup(10);
  const auto* g11 = m_pFrame->GetMenuGroup(11);
  ASSERT_TRUE(g10 && g11);
  ASSERT_EQ(g10->size(), 2u);
  EXPECT_EQ((*g10)[0].m_iCommandId, 2200);
  EXPECT_EQ((*g10)[1].m_iCommandId, 2201);
  ASSERT_EQ(g11->size(), 1u);
  EXPECT_EQ((*g11)[0].m_iCommandId, 2202);
  // Zero means that the item opens no sub-menu. The last of these four lines asks for 2525, an
  // item of a fixed menu, whose group 39 does not depend on the configuration.
  EXPECT_EQ(m_pFrame->GetSubMenuGroup(2100), 0);
  EXPECT_EQ(m_pFrame->GetSubMenuGroup(2101), 10);
  EXPECT_EQ(m_pFrame->GetSubMenuGroup(2102), 11);
  EXPECT_EQ(m_pFrame->GetSubMenuGroup(2525), 39);
  T_QuoteMenuItem sub;
  EXPECT_TRUE(m_pFrame->GetConfigSubMenuEntry(2202, sub));
  EXPECT_EQ(sub.m_StrSimpleName, CString(u"丙子"));
  // 2299 was given to no sub-item, so the lookup reports failure instead of a neighbouring entry.
  EXPECT_FALSE(m_pFrame->GetConfigSubMenuEntry(2299, sub));
  CMainFrame::T_MenuItem item;
  ASSERT_TRUE(m_pFrame->GetMenuItem(2301, item));
  EXPECT_EQ(item.m_StrRightCode, CString(u"JDPH"));
  ASSERT_TRUE(m_pFrame->GetMenuItem(2330, item));  // group 3 is built though no button opens it

  // more entries than ids: the ones past the range get none
  std::vector<T_QuoteMenu> many;
  // Each of the 130 entries has one sub-item, which overruns both ranges at once. Without the
  // limits, top entries would run into the sub-item ids from 2200, and sub-items into the fixed
  // ids from 2300.
  for (int i = 0; i < 130; ++i) many.push_back(Entry(u"丁", 1));
  CSysConfig::Instance()->m_aQuoteMenus = many;
  m_pFrame->BuildCaptionMenus();
  // Ids 2100 to 2199 make 100 entries; the other 30 are left out of the menu.
  EXPECT_EQ(m_pFrame->GetMenuGroup(1)->size(), 100u);
  EXPECT_EQ(m_pFrame->GetMenuGroup(1)->back().m_iCommandId, 2199);
  int subs = 0;
  // Building writes the ids into the configured entries themselves, so they are read from the
  // CSysConfig list. An id of 0 marks a sub-item that got none.
  for (const T_QuoteMenu& e : CSysConfig::Instance()->m_aQuoteMenus)
    for (const T_QuoteMenuItem& s : e.m_aItems)
      if (s.m_iCmdId != 0) {
        EXPECT_LE(s.m_iCmdId, 2298);
        ++subs;
      }
  // 2200 to 2298 inclusive is 99 ids, so 2299 stays unused.
  EXPECT_EQ(subs, 99);
}

// Every caption of a pull-down is drawn whole, and that of an item with a sub-menu ends before
// the arrow at the item's right ("Norlet TV CHANNEL" of 资讯 ran into it).
TEST_F(Caption, APullDownIsAsWideAsItsLongestCaption) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->BuildCaptionMenus();
  // Declared before the loop so that it is alive while each menu is drawn and its text is read
  // back.
  qtest::TextRecording recording;
  for (int group : {2, 4, 5}) {
    SCOPED_TRACE(group);
    ShowMenu(group, group);
    auto* pull = static_cast<CDlgPullDown*>(m_pFrame->GetCaptionPullDown());
    ASSERT_NE(pull, nullptr);
    ASSERT_TRUE(pull->IsWindowVisible());
    // Forces a complete paint of the menu and its child windows now, so that the texts read below
    // are those of this menu.
    pull->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    qtest::PumpMessages(20);
    const qtest::ScreenText shown = qtest::ReadScreenText(pull->m_hWnd);
    if (group == 4) {  // 资讯, for a person to look at
      // The picture goes into a folder beside the program's own folder, made if it does not exist.
      const fs::path pictures = qtest::ProgramDir().parent_path() / "test-pictures";
      fs::create_directories(pictures);
      EXPECT_TRUE(QtSaveWindowImage(pull->m_hWnd, (pictures / "term_mainframe_news_pull_down.png").u16string().c_str()));
    }
    for (CNCButton* b : m_pFrame->GetPullDownButtons()) {
      // The frame's list also holds the buttons of sub-menus. Their rectangles belong to another
      // window and cannot be compared with what was read from this one.
      if (b->GetParentWnd() != pull) continue;
      const std::string caption = qtstr::ToUtf8(b->GetCaption());
      const qtest::T_ScreenItem* drawn = shown.Find(caption);
      ASSERT_NE(drawn, nullptr) << caption << " among\n" << shown.Dump();
      EXPECT_EQ(drawn->text, caption);
      // The text may reach the button's right edge, or must stop 24 pixels short of it where the
      // item opens a sub-menu. A button ending at 180 thus leaves room up to 156.
      const int room = b->GetRect().right - (m_pFrame->GetSubMenuGroup(static_cast<int>(b->GetControlId())) ? 24 : 0);
      EXPECT_LE(drawn->right, room) << caption;
    }
    // Closes this menu so that the next round starts with none open.
    m_pFrame->HideCaptionMenus();
  }
}

TEST_F(Caption, CheckMarksFollowSkinLanguageAutoLoginAndConnection) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->BuildCaptionMenus();
  ShowMenu(5, 3);
  auto* pull = static_cast<CDlgPullDown*>(m_pFrame->GetCaptionPullDown());
  ASSERT_NE(pull, nullptr);
  EXPECT_TRUE(pull->IsWindowVisible());
  CDlgPullDown* skin = SubMenu(u"皮肤");
  ASSERT_NE(skin, nullptr);
  // The marks are compared in pairs: exactly one of two opposite items may carry one. Looking only
  // at the marked item would miss an old mark left on the other.
  EXPECT_TRUE(Checked(skin, 2523));
  EXPECT_FALSE(Checked(skin, 2524));
  CDlgPullDown* language = SubMenu(u"语言设置");
  ASSERT_NE(language, nullptr);
  // The expected mark follows the language in force, so the test holds whichever of the two the
  // run started in.
  const bool chinese = CLanguage::GetInistance().IsChinese() != 0;
  EXPECT_EQ(Checked(language, 2521), chinese);
  EXPECT_EQ(Checked(language, 2520), !chinese);
  // Item 2506 changes its wording with the connection: it offers to disconnect here and to
  // reconnect after the flags are changed below.
  EXPECT_EQ(m_pFrame->FindMenuButton(m_pFrame->GetPullDownButtons(), 2506).GetCaption(), CString(u"断开连线"));
  CDlgPullDown* autoLogin = SubMenu(u"自动连线");
  ASSERT_NE(autoLogin, nullptr);
  EXPECT_TRUE(Checked(autoLogin, 2505));
  // a second click closes the menu
  ShowMenu(5, 3);
  EXPECT_FALSE(pull->IsWindowVisible());

  m_pFrame->SendMessage(WM_COMMAND, 2504, 0);
  EXPECT_EQ(m_pDoc->m_bAutoLogin, 1);
  // 2504 sets the flag rather than toggling it, so sending it twice must leave 1. Its partner
  // 2505, sent at the end of the test, sets 0.
  m_pFrame->SendMessage(WM_COMMAND, 2504, 0);  // on stays on
  EXPECT_EQ(m_pDoc->m_bAutoLogin, 1);
  // The flags, the skin and the automatic log-in are all changed while the menu is closed. The
  // next opening must therefore read them afresh.
  m_pFrame->SetConnectFlags(1, 0, 1);
  m_pFrame->SendMessage(WM_COMMAND, 2524, 0);  // the light skin
  EXPECT_EQ(CSkinManager::Ins().GetSkinType(), ESTWhite);
  ShowMenu(5, 3);
  // Looked up again after the reopening instead of reusing the earlier pointer, as the items are
  // read for the menu now shown.
  skin = SubMenu(u"皮肤");
  ASSERT_NE(skin, nullptr);
  EXPECT_TRUE(Checked(skin, 2524));
  EXPECT_FALSE(Checked(skin, 2523));
  EXPECT_TRUE(Checked(SubMenu(u"自动连线"), 2504));
  EXPECT_EQ(m_pFrame->FindMenuButton(m_pFrame->GetPullDownButtons(), 2506).GetCaption(), CString(u"重新连线"));
  ShowMenu(5, 3);
  m_pFrame->SendMessage(WM_COMMAND, 2505, 0);
  EXPECT_EQ(m_pDoc->m_bAutoLogin, 0);
}

TEST_F(Caption, AClickOnEachMenuButtonOpensItsOwnMenuWhicheverWasOpen) {
  CSysConfig::Instance()->m_aQuoteMenus = {Entry(u"行情", 0), Entry(u"报价列表", 0)};
  ASSERT_TRUE(CreateFrame());
  m_pFrame->BuildCaptionMenus();
  // True when a pull-down is visible and holds the given item. The lookup returns a reference, not
  // a pointer, so the id of the button it found is compared to tell a match.
  auto shows = [&](UINT nFirstItem) {
    auto* pull = static_cast<CDlgPullDown*>(m_pFrame->GetCaptionPullDown());
    if (!pull || !pull->IsWindowVisible()) return false;
    return m_pFrame->FindMenuButton(m_pFrame->GetPullDownButtons(), nFirstItem).GetControlId() == nFirstItem;
  };
  struct Case {
    UINT button, firstItem;
  };
  // Goes from button to button without closing anything in between, which tests the switch from
  // one open menu to another. 2001 comes first and last, so it is also reached from a different
  // open menu.
  const Case cases[] = {{2001, 2100}, {2005, 2501}, {2002, 2300}, {2004, 2401}, {2006, 2551}, {2001, 2100}};
  for (const Case& c : cases) {
    ClickCaption(c.button);
    EXPECT_TRUE(shows(c.firstItem)) << c.button;
  }
  ClickCaption(2001);  // the open menu's own button closes it
  EXPECT_FALSE(m_pFrame->GetCaptionPullDown()->IsWindowVisible());
  // an empty menu shows nothing, and the next button still opens its menu
  CSysConfig::Instance()->m_aQuoteMenus.clear();
  // The frame keeps menus it has built, so clearing the configuration shows only after a rebuild.
  m_pFrame->BuildCaptionMenus();
  ClickCaption(2001);
  EXPECT_FALSE(m_pFrame->GetCaptionPullDown()->IsWindowVisible());
  ClickCaption(2005);
  EXPECT_TRUE(shows(2501));
}

// Escape with a caption menu open (the menu shows without taking the keys,
// so the frame sees them) closes the menu, and does nothing else.
TEST_F(Caption, EscapeClosesAnOpenMenuAndOnlyThat) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->BuildCaptionMenus();
  CTestView* view = AddView(PaneOf(OpenPage(1)), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(view, nullptr);
  ClickCaption(2005);
  ASSERT_TRUE(m_pFrame->GetCaptionPullDown()->IsWindowVisible());
  // the key as the application sees it, the view having the focus
  MSG m{};
  m.hwnd = view->m_hWnd;
  m.message = WM_KEYDOWN;
  m.wParam = VK_ESCAPE;
  // The message is built by hand and given to the application's filter directly. A true result
  // says the key was used up here and would not go on to the view.
  EXPECT_TRUE(m_pApp->PreTranslateMessage(&m));
  qtest::PumpMessages(20);
  EXPECT_FALSE(m_pFrame->GetCaptionPullDown()->IsWindowVisible());
  EXPECT_TRUE(g_captionBoxes.empty());  // not the back command too
  // the next click opens the menu again
  ClickCaption(2005);
  // Opening again on the first click shows that Escape also ended the frame's own idea of an open
  // menu. Otherwise this click would count as the closing one.
  EXPECT_TRUE(m_pFrame->GetCaptionPullDown()->IsWindowVisible());
}

TEST_F(Caption, ASubMenuItemClickedReachesTheFrameAndClosesTheMenus) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->BuildCaptionMenus();
  ShowMenu(5, 3);
  auto* pull = static_cast<CDlgPullDown*>(m_pFrame->GetCaptionPullDown());
  CDlgPullDown* skin = SubMenu(u"皮肤");
  ASSERT_NE(skin, nullptr);
  ASSERT_TRUE(pull->IsWindowVisible());
  // the sub-menu's buttons belong to the sub-menu, the frame's list points at them
  CNCButton& light = skin->FindButton(2524);
  ASSERT_EQ(light.GetControlId(), 2524u);
  EXPECT_EQ(m_pFrame->FindMenuButton(m_pFrame->GetPullDownButtons(), 2507).GetControlId(), 2507u);
  // The button's rectangle is in the sub-menu's client coordinates, as are the points of
  // WM_LBUTTONDOWN and WM_LBUTTONUP, so no conversion to the screen is needed.
  const CPoint at = light.GetRect().CenterPoint();
  skin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  skin->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  // Gives the command time to get from the sub-menu to the frame before the skin and the windows
  // are checked.
  qtest::PumpMessages(20);
  EXPECT_EQ(CSkinManager::Ins().GetSkinType(), ESTWhite);
  EXPECT_FALSE(pull->IsWindowVisible());
  EXPECT_FALSE(skin->IsWindowVisible());
  // The skin manager is a singleton that outlasts the test, so the skin is switched back.
  m_pFrame->SendMessage(WM_COMMAND, 2523, 0);
}

// The scheme's normal font height each view holds.
LONG Height(CIoViewBase* v) { return v->GetNormalFontNode()->lfHeight; }

TEST_F(Caption, FaceChangesReachTheViewsOfTheRange) {
  ASSERT_TRUE(CreateFrame());
  // Two pages, opened with different numbers, each holding a report-group view and a K-line view.
  // Any range can then be recognised by which of the four views it reaches.
  CMPIChildFrame* one = OpenPage(1);
  CMPIChildFrame* two = OpenPage(2);
  ASSERT_TRUE(one && two);
  CTestView* report1 = AddView(PaneOf(one), RUNTIME_CLASS(CIoViewReport));
  CTestView* kline1 = AddView(PaneOf(one), RUNTIME_CLASS(CIoViewKLine));
  CTestView* sort2 = AddView(PaneOf(two), RUNTIME_CLASS(CIoViewSort20));
  CTestView* kline2 = AddView(PaneOf(two), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_TRUE(report1 && kline1 && sort2 && kline2);
  std::vector<CTestView*> all = {report1, kline1, sort2, kline2};
  CFaceScheme* scheme = CFaceScheme::Instance();
  CFontNode fonts[ESFCount];
  // Kept unchanged through the test as the face to return to before each case and at the end.
  scheme->GetNowUseFonts(fonts);
  const LONG base = fonts[0].m_stLogfont.lfHeight;
  struct Case {
    int range;
    CTestView* given;
    std::vector<CTestView*> changed;
  };
  // Range 0 reaches the given view alone, and range 1 its kind on both pages. Ranges 2 and 4 reach
  // both views of the given view's page here. The first list item is the view sent with the
  // message, the second the views expected to change.
  const Case cases[] = {
      {0, kline1, {kline1}},         {1, sort2, {report1, sort2}},  // the report group changes together
      {1, kline2, {kline1, kline2}}, {2, kline2, {sort2, kline2}}, {4, report1, {report1, kline1}},
  };
  int height = base - 3;
  for (const Case& c : cases) {
    // Brings the four views back to the starting face, so a change made by the case before cannot
    // pass for one made by this case.
    for (CTestView* v : all) {
      scheme->SetNowUseFonts(fonts);
      v->SkinNotifyUpdate(ESFUFont);
    }
    CFontNode changed[ESFCount];
    std::copy(std::begin(fonts), std::end(fonts), changed);
    // The height drops by one per case, from base - 4 to base - 8. A view still holding an earlier
    // case's height therefore never matches.
    changed[0].m_stLogfont.lfHeight = --height;
    scheme->SetNowUseFonts(changed);
    // The range for this one change and the stored range are separate. The message uses the first
    // and then sets it back to the second, which is why the stored one is given as 0 here.
    scheme->m_iFaceEffectRange = c.range;
    scheme->m_iFaceEffectRangeSave = 0;
    m_pFrame->SendMessage(0x606, reinterpret_cast<WPARAM>(c.given), 0);
    for (CTestView* v : all) {
      // Compares in both directions: a listed view must have the new height, and an unlisted one
      // must not.
      const bool expect = std::find(c.changed.begin(), c.changed.end(), v) != c.changed.end();
      EXPECT_EQ(Height(v) == height, expect)
          << "range " << c.range << " view " << v->GetRuntimeClass()->m_lpszClassName;
    }
    EXPECT_EQ(scheme->m_iFaceEffectRange, 0);  // back to the stored range
  }
  // range 1 on a report-group view stores the face of every class of the group, open or not
  {
    CFontNode changed[ESFCount];
    std::copy(std::begin(fonts), std::end(fonts), changed);
    changed[0].m_stLogfont.lfHeight = base - 30;
    scheme->SetNowUseFonts(changed);
    scheme->m_iFaceEffectRange = 1;
    m_pFrame->SendMessage(0x606, reinterpret_cast<WPARAM>(sort2), 0);
    // the classes of the rows (a view library that loads puts its own there)
    for (const char16_t* name : {u"IoViewBlockReport", u"IoViewPhaseSort", u"IoViewAddUserBlock", u"IoViewAHReport"}) {
      CRuntimeClass* c = nullptr;
      // Runs through the whole table without stopping, so if a name occurred twice the last row
      // would count.
      for (const T_IoViewObject& row : g_aIoViewTypes)
        if (row.m_StrXmlName == CString(name)) c = row.m_pRuntimeClass;
      ASSERT_NE(c, nullptr) << qtstr::ToUtf8(CString(name));
      T_IoViewTypeFaceObject face;
      // Asks the scheme's store by class, not a view, because no view of these classes is open in
      // this test.
      ASSERT_TRUE(scheme->GetIoViewTypeFaceObject(c, face)) << qtstr::ToUtf8(CString(name));
      EXPECT_EQ(face.m_aFonts[0].m_stLogfont.lfHeight, base - 30) << qtstr::ToUtf8(CString(name));
    }
  }
  // range 2 for a view without a link group changes none, not even the view
  CMPIChildFrame* none = OpenPage(0);
  CTestView* lone = AddView(PaneOf(none), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(lone, nullptr);
  scheme->SetNowUseFonts(fonts);
  lone->SkinNotifyUpdate(ESFUFont);
  CFontNode changed[ESFCount];
  std::copy(std::begin(fonts), std::end(fonts), changed);
  changed[0].m_stLogfont.lfHeight = base - 40;
  scheme->SetNowUseFonts(changed);
  scheme->m_iFaceEffectRange = 2;
  m_pFrame->SendMessage(0x606, reinterpret_cast<WPARAM>(lone), 0);
  EXPECT_NE(Height(lone), base - 40);
  // The scheme is a singleton, so the fonts it began with are put back for the tests that follow.
  scheme->SetNowUseFonts(fonts);
}

TEST_F(Caption, FontCommandsStopAtTheLimitAndBoldToggles) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(view, nullptr);
  // The font commands carry no view and act on the active one, so the new view has to be active
  // for the checks to mean anything.
  ASSERT_EQ(m_pFrame->GetActiveIoView(), view);
  CFaceScheme* scheme = CFaceScheme::Instance();
  std::vector<int> heights;
  CFaceScheme::GetAllCanUseFontHeight(heights);
  int largest = 0;
  // Finds the limit by asking the scheme: a height that the step up returns unchanged is the
  // largest. This follows the table of heights instead of fixing a number here.
  for (int h : heights)
    if (CFaceScheme::GetFontHeight(1, h) == h) largest = h;
  ASSERT_NE(largest, 0);
  CFontNode fonts[ESFCount];
  scheme->GetNowUseFonts(fonts);
  CFontNode top[ESFCount];
  std::copy(std::begin(fonts), std::end(fonts), top);
  for (CFontNode& f : top) f.m_stLogfont.lfHeight = largest;
  // The largest height is put into the scheme just long enough for the view to take it, then the
  // scheme gets its old fonts back. View and scheme now differ, so the command below shows whether
  // it starts from the view's own height.
  scheme->SetNowUseFonts(top);
  view->SkinNotifyUpdate(ESFUFont);
  scheme->SetNowUseFonts(fonts);
  m_pFrame->SendMessage(WM_COMMAND, 2526, 0);  // larger: already at the limit
  CFontNode after[ESFCount];
  scheme->GetNowUseFonts(after);
  // A step refused at the limit must not touch the scheme's fonts either.
  EXPECT_EQ(after[0].m_stLogfont.lfHeight, fonts[0].m_stLogfont.lfHeight);
  EXPECT_EQ(Height(view), largest);
  m_pFrame->SendMessage(WM_COMMAND, 2527, 0);  // smaller works
  EXPECT_EQ(Height(view), CFaceScheme::GetFontHeight(0, largest));

  // Starts from a known state, since the command toggles: the first gives weight 800, the second
  // goes back to 400.
  scheme->m_bFontBold = 0;
  m_pFrame->SendMessage(WM_COMMAND, 2528, 0);
  EXPECT_EQ(scheme->m_bFontBold, 1);
  EXPECT_EQ(view->GetNormalFontNode()->lfWeight, 800);
  m_pFrame->SendMessage(WM_COMMAND, 2528, 0);
  EXPECT_EQ(scheme->m_bFontBold, 0);
  EXPECT_EQ(view->GetNormalFontNode()->lfWeight, 400);
  scheme->GetNowUseFonts(after);
  // Index 2 keeps its own weight of 700, so switching bold off must not flatten it to 400 along
  // with the normal font.
  EXPECT_EQ(after[2].m_stLogfont.lfWeight, 700);  // the big font
}

TEST_F(Caption, ASkinSwitchKeepsEachSkinsOwnViewFace) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport));
  ASSERT_NE(view, nullptr);
  CFaceScheme* scheme = CFaceScheme::Instance();
  unsigned long colors[ESCCount], own[ESCCount];
  scheme->GetNowUseColors(colors);
  std::copy(std::begin(colors), std::end(colors), own);
  own[0] = RGB(12, 34, 56);
  // Gives the view a colour of its own: the scheme holds it while the view updates, then takes its
  // old colours back. From here on only the view has RGB(12, 34, 56).
  scheme->SetNowUseColors(own);
  view->SkinNotifyUpdate(ESFUColor);
  scheme->SetNowUseColors(colors);
  ASSERT_EQ(view->GetIoViewColor(0), RGB(12, 34, 56));
  // The two calls go together here and below: one changes the skin, the other applies it to the
  // frame.
  m_pFrame->ChangeSkin(1);
  m_pFrame->ApplySkinToCaption();
  EXPECT_NE(view->GetIoViewColor(0), RGB(12, 34, 56));
  m_pFrame->ChangeSkin(0);
  m_pFrame->ApplySkinToCaption();
  // The view's own colour was put aside with skin 0 and returns with it. Had the switch simply
  // overwritten the view's colours, this would be the scheme's default.
  EXPECT_EQ(view->GetIoViewColor(0), RGB(12, 34, 56));
}

TEST_F(Caption, AutoPageTurnTimeAcceptsFourToSixty) {
  ASSERT_TRUE(CreateFrame());
  CEtcXmlConfig::Instance().SetUserName(u"mfr");
  CString answer;
  // Replaces the input dialog. It returns true, as if the entry had been confirmed, and gives
  // whatever answer holds at that moment, since the variable is captured by reference.
  m_pFrame->SetInputAsker([&](const CString&, const CString& StrPrompt, CString& StrValue) {
    EXPECT_EQ(StrPrompt, CString(u"请输入自动翻页时间[4-60秒]"));
    StrValue = answer;
    return true;
  });
  // The order matters, as a refused entry leaves the value stored before it. After 4, the entry 3
  // still reads 4; after 60, both 61 and abc still read 60.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"4", u"4"}, {u"3", u"4"}, {u"60", u"60"}, {u"61", u"60"}, {u"abc", u"60"}};
  for (const auto& [typed, stored] : cases) {
    g_captionBoxes.clear();
    answer = typed;
    m_pFrame->SendMessage(WM_COMMAND, 46023, 0);
    CString value;
    CEtcXmlConfig::Instance().ReadEtcConfig(u"IoViewReport", u"autoPagePeriod", nullptr, value);
    EXPECT_EQ(value, CString(stored)) << std::string(qtstr::ToUtf8(CString(typed)));
    // An accepted entry raises no box and a refused one raises exactly one. Typed and stored are
    // equal in just the accepted cases.
    EXPECT_EQ(g_captionBoxes.size(), CString(typed) == CString(stored) ? 0u : 1u);
  }
}

TEST_F(Caption, AStartWithTheSystemEntryAppearsAndGoes) {
  ASSERT_TRUE(CreateFrame());
  // The entry is written below the test's own install folder, so the autostart folder of whoever
  // runs the test is left alone.
  const fs::path config = InstallDir() / "xdg-config";
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied, because setenv may invalidate the text getenv pointed to. Afterwards the pointer
  // serves only to tell whether the variable was set at all.
  const std::string saved = before ? before : "";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Asked for after the variable was changed, since the path is built from it.
  const fs::path entry(qtstr::ToUtf8(CMainFrame::GetAutoStartEntryPath()));
  EXPECT_EQ(entry.parent_path(), config / "autostart");
  m_pDoc->m_bMenuFlag = 0;
  m_pFrame->SendMessage(WM_COMMAND, 46035, 0);
  EXPECT_EQ(m_pDoc->m_bMenuFlag, 1);
  ASSERT_TRUE(fs::exists(entry));
  std::ifstream in(entry);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Desktop Entry]"), std::string::npos);
  // The command must be a quoted absolute path: quoted so that a blank in the path does not split
  // it, absolute because the session starts it from a folder of its own.
  EXPECT_NE(text.find("Exec=\"/"), std::string::npos);
  // Cleared by hand, so that the 1 below can only come from CheckAutoStart finding the entry on
  // disk.
  m_pDoc->m_bMenuFlag = 0;
  m_pFrame->CheckAutoStart();
  EXPECT_EQ(m_pDoc->m_bMenuFlag, 1);
  // The same command toggles: with the flag at 1 it clears the flag and deletes the entry.
  m_pFrame->SendMessage(WM_COMMAND, 46035, 0);
  EXPECT_EQ(m_pDoc->m_bMenuFlag, 0);
  EXPECT_FALSE(fs::exists(entry));
  // A variable that was not set is removed again rather than set to an empty text.
  if (before)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Caption, TheFirstLogInSwitchesStartingWithTheSystemOnAndLaterOnesReadItBack) {
  const fs::path config = InstallDir() / "xdg-config";
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = before ? before : "";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const fs::path entry(qtstr::ToUtf8(CMainFrame::GetAutoStartEntryPath()));
  CSysConfig* sys = CSysConfig::Instance();
  // Saved because the cases overwrite it in a singleton; it is put back after the loop.
  const int32_t first = sys->m_bStartWithSystem;
  // The first-log-in flag and the state of the entry before a frame is made, then the entry and
  // the menu flag expected after it.
  struct Case {
    int32_t firstLogin;
    bool entryBefore;
    bool entryAfter;
    int32_t flag;
  };
  // The cases depend on their order. The first creates the entry, and the second needs it there,
  // as the loop removes entries but makes none. The third shows that a later log-in does not
  // create an entry the user has removed.
  const Case cases[] = {{1, false, true, 1}, {0, true, true, 1}, {0, false, false, 0}};
  for (const Case& c : cases) {
    std::error_code ec;
    // The error code form does not throw, so an entry that is already absent is no problem.
    if (!c.entryBefore) fs::remove(entry, ec);
    sys->m_bStartWithSystem = c.firstLogin;
    m_pDoc->m_bMenuFlag = 0;
    { CMainFrame frame; }
    EXPECT_EQ(fs::exists(entry), c.entryAfter) << c.firstLogin << c.entryBefore;
    EXPECT_EQ(m_pDoc->m_bMenuFlag, c.flag) << c.firstLogin << c.entryBefore;
  }
  sys->m_bStartWithSystem = first;
  if (before)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Caption, ALanguageSwitchRewritesTheViewTypeTexts) {
  // the program's own registry, as the running terminal has it
  const int count = GetIoViewTypeCount();
  const T_IoViewObject* table = GetIoViewTypeTable();
  SetIoViewTypeTable(KIoViewTypeCount, g_aIoViewTypes);
  // the frame made after lists the language commands in its menu
  qtest::InstalledLanguages languages(qtest::InstalledLanguages::Commands::ListedByTheFrame);
  CLanguage& l = CLanguage::GetInistance();
  ASSERT_TRUE(CreateFrame());
  // Builds a fresh insert menu for each question, so the text comes from the registry as it is now
  // and not from a menu made before the switch.
  auto insertText = [&](UINT nId) {
    CMenu menu;
    menu.CreatePopupMenu();
    m_pFrame->AppendViewTypeMenu(&menu, false);
    CString s;
    menu.GetMenuString(nId, s, MF_BYCOMMAND);
    menu.DestroyMenu();
    return s;
  };
  auto registryText = [](int iId) {
    const T_IoViewObject* row = FindIoViewTypeInfoById(iId);
    // An unknown id gives an empty text, which fails the comparison instead of reading through a
    // null row.
    return row ? row->m_StrMenuText : CString();
  };
  m_pFrame->SendMessage(WM_COMMAND, 2520, 0);
  EXPECT_FALSE(l.IsChinese());
  EXPECT_EQ(insertText(33351), CString(u"分時走勢"));
  EXPECT_EQ(registryText(33364), CString(u"國際期貨"));
  // Switching back checks the other direction and leaves the program in simplified Chinese.
  m_pFrame->SendMessage(WM_COMMAND, 2521, 0);
  EXPECT_TRUE(l.IsChinese());
  EXPECT_EQ(insertText(33351), CString(u"分时走势"));
  EXPECT_EQ(registryText(33364), CString(u"国际期货"));
  SetIoViewTypeTable(count, table);
}

TEST_F(Caption, TradeProgramFailuresAreReportedAndClearTheSetting) {
  ASSERT_TRUE(CreateFrame());
  CEtcXmlConfig::Instance().SetUserName(u"mfr");
  int dialogs = 0;
  // Counts the openings in place of showing the settings dialog. The total must still be 1 at the
  // end, so neither failure below may open it.
  m_pFrame->SetTradeSettingDialog([&] { ++dialogs; });
  m_pFrame->ClearTradeProgramPath();
  m_pFrame->StartTradeProgram();  // none chosen: the settings dialog opens
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(g_captionBoxes.empty());

  const fs::path gone = InstallDir() / "trade" / "蓝鲸交易";
  // Writes a path to a file that does not exist yet, as if the program had been removed after it
  // was chosen.
  CEtcXmlConfig::Instance().WriteEtcConfig(u"TBWnd", u"trade", qtstr::FromUtf8(gone.string()));
  m_pFrame->StartTradeProgram();  // a program that is gone
  ASSERT_EQ(g_captionBoxes.size(), 1u);
  EXPECT_EQ(g_captionBoxes[0], CString(u"交易程序已不存在！"));
  CString value;
  // The setting counts as cleared if it is either absent or empty. Only a value that can be read
  // and holds text fails.
  EXPECT_FALSE(CEtcXmlConfig::Instance().ReadEtcConfig(u"TBWnd", u"trade", nullptr, value) && !value.IsEmpty());

  // a file that cannot be run: the error carries the system's code
  fs::create_directories(gone.parent_path());
  std::ofstream(gone) << "no program here\n";
  // Sets the execute bit too, so the start fails on the file's contents and not on its
  // permissions. This takes the path after the existence check, where the system call itself
  // reports the error.
  fs::permissions(gone, fs::perms::owner_all);
  CEtcXmlConfig::Instance().WriteEtcConfig(u"TBWnd", u"trade", qtstr::FromUtf8(gone.string()));
  g_captionBoxes.clear();
  m_pFrame->StartTradeProgram();
  ASSERT_EQ(g_captionBoxes.size(), 1u);
  EXPECT_NE(g_captionBoxes[0].Find(u"交易程序"), -1);
  EXPECT_NE(g_captionBoxes[0].Find(u"("), -1);
  EXPECT_FALSE(CEtcXmlConfig::Instance().ReadEtcConfig(u"TBWnd", u"trade", nullptr, value) && !value.IsEmpty());
  EXPECT_EQ(dialogs, 1);
}

TEST_F(Caption, SavedKLineChartsRoundTrip) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* kline = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewKLine));
  ASSERT_NE(kline, nullptr);
  ASSERT_EQ(m_pFrame->GetActiveIoView(), kline);
  EXPECT_FALSE(m_pFrame->ExportKLineChart(u"../逃逸"));  // a name is one file name
  // A name with a dot in it, which must come back whole from the listing.
  ASSERT_TRUE(m_pFrame->ExportKLineChart(u"周线.复盘"));
  std::map<CString, CString> charts;
  // Maps each chart's shown name to the full path of its file. The path is used below to read the
  // file and to find the folder.
  ASSERT_TRUE(m_pFrame->ListKLineChartFiles(charts));
  ASSERT_EQ(charts.size(), 1u);
  ASSERT_EQ(charts.begin()->first, CString(u"周线.复盘"));  // two dots: only the last extension goes
  std::ifstream in(fs::path(qtstr::ToUtf8(charts.begin()->second)), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A search backwards that may start only at position 0 is a test for how the text begins.
  EXPECT_EQ(text.rfind("<IoView", 0), 0u);  // plain XML, no declaration

  // saving under the same name and answering no keeps the old file
  int asked = 0;
  m_pFrame->SetOverwriteQuestion([&](const CString&) {
    ++asked;
    return false;
  });
  EXPECT_FALSE(m_pFrame->ExportKLineChart(u"周线.复盘"));
  EXPECT_EQ(asked, 1);

  // opening builds the view in the K-line page's manager again
  const int before = kline->GetOwnerManager()->GetViewCount();
  EXPECT_TRUE(m_pFrame->OpenKLineChartFile(u"周线.复盘"));
  Pump();
  CIoViewBase* opened = m_pFrame->GetActiveIoView();
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->IsKindOf(RUNTIME_CLASS(CIoViewKLine)));
  EXPECT_EQ(opened->GetOwnerManager()->GetViewCount(), before);  // it replaced the old one
  EXPECT_FALSE(m_pFrame->OpenKLineChartFile(u"没有这个"));
  // a chart nested deeper than any reader takes opens nothing (and never reaches TinyXML's recursion)
  const fs::path deepFile = fs::path(qtstr::ToUtf8(charts.begin()->second)).parent_path() / "深层.cht";
  std::string deep = "<IoView>";
  // The quoted value contains a slash and a closing bracket, which a depth count that ignores
  // quotes would take for the end of the element. Each of the 100000 elements is in fact left
  // open, one inside the other.
  for (int i = 0; i < 100000; ++i) deep += "<a b=\"/>\">";
  // By the rules of XML the leading instruction runs to the last two characters and so contains
  // the whole nest. A reader that ends it at the first closing bracket meets the nest itself
  // instead, and both readings must be survived.
  std::ofstream(deepFile, std::ios::binary) << "<?x >" << deep << "?>";
  m_pFrame->OpenKLineChartFile(u"深层");
  Pump();
  // The view opened before is still the active one, so the refused file replaced nothing.
  EXPECT_EQ(m_pFrame->GetActiveIoView(), opened);
  fs::remove(deepFile);
  EXPECT_TRUE(m_pFrame->DeleteKLineChartFile(u"周线.复盘"));
  m_pFrame->ListKLineChartFiles(charts);
  // The map still held the earlier chart, so an empty result also shows that the listing clears
  // what it is given.
  EXPECT_TRUE(charts.empty());
  EXPECT_FALSE(m_pFrame->DeleteKLineChartFile(u"周线.复盘"));
}

// The caption bar as a person sees it, in both skins.
TEST_F(Caption, CaptionBarInBothSkins) {
  // Without configured menus the picture does not depend on the quote menus of the installation.
  CSysConfig::Instance()->m_aQuoteMenus.clear();
  ASSERT_TRUE(CreateFrame());
  m_pFrame->KillTimer(1000190);  // the clock would change the picture
  m_pFrame->SetClockText(u"09:30:00");
  // A fixed size, equal to the smallest the frame allows, so the picture always has the same
  // measurements.
  m_pFrame->SetWindowPos(nullptr, 0, 0, 1366, 768, SWP_NOZORDER);
  Pump();
  const auto out = fs::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  fs::create_directories(out);
  for (int skin : {0, 1}) {
    m_pFrame->ChangeSkin(skin);
    m_pFrame->ApplySkinToCaption();
    // RDW_FRAME is needed because the caption is part of the non-client area, which an ordinary
    // invalidation leaves out.
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    m_pFrame->DrawCaption();
    const char* name = skin == 0 ? "caption_black" : "caption_white";
    const fs::path file = out / (std::string(name) + ".png");
    ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, file.u16string().c_str()));
    EXPECT_TRUE(qtest::MatchesGolden(file, std::string("term_mainframe/") + name, {16, 200}));
  }
}

}  // namespace

namespace {

// The K-line view's indicators as its library would keep them.
struct FakeIndicators : CMainFrame::IKLineIndicatorPort {
  // Names by view, in the order shown. Asking for a view not yet known adds an empty list for it,
  // so no separate set-up is needed.
  std::map<CIoViewBase*, std::vector<CString>> shown;
  std::vector<CString> GetIndicatorNames(CIoViewBase* k) override { return shown[k]; }
  // Replaces the name in place, so the other indicators keep their positions. A name that is not
  // shown changes nothing.
  void ChangeIndex(CIoViewBase* k, const CString& StrOld, const CString& StrNew) override {
    for (CString& n : shown[k])
      if (n == StrOld) n = StrNew;
  }
  void AddIndicator(CIoViewBase* k, const CString& StrName) override { shown[k].push_back(StrName); }
};

TEST_F(Caption, AnIndicatorItemReplacesAShownIndicatorAndAddsItBack) {
  ASSERT_TRUE(CreateFrame());
  calchubtest::T_LooseMerch merch;
  CTestView* kline = KLinePageShowing(merch);
  ASSERT_NE(kline, nullptr);
  FakeIndicators port;
  // The frame class keeps this pointer to a local object, so it is set back to null before the
  // test ends.
  CMainFrame::SetKLineIndicatorPort(&port);
  std::map<UINT, CString> savedNames;
  CFeatureNameTable::Instance().GetMenuNames(savedNames);
  // Only 35107 has a name now. That is what makes 35108, sent last, an item without one.
  CFeatureNameTable::Instance().SetMenuNames({{35107, u"KDJ"}});

  m_pFrame->SendMessage(WM_COMMAND, 35107, 0);  // not shown: added
  EXPECT_EQ(port.shown[kline], std::vector<CString>{u"KDJ"});
  // KDJ is shown, so it gives way to MACD and does not just disappear. On the third command KDJ is
  // no longer in the list, so it is added behind MACD.
  m_pFrame->SendMessage(WM_COMMAND, 35107, 0);  // shown: replaced (not a main-chart indicator)
  EXPECT_EQ(port.shown[kline], std::vector<CString>{u"MACD"});
  m_pFrame->SendMessage(WM_COMMAND, 35107, 0);  // and back again
  EXPECT_EQ(port.shown[kline], (std::vector<CString>{u"MACD", u"KDJ"}));
  m_pFrame->SendMessage(WM_COMMAND, 35108, 0);  // an item without a name does nothing
  EXPECT_EQ(port.shown[kline].size(), 2u);

  CFeatureNameTable::Instance().SetMenuNames(savedNames);
  CMainFrame::SetKLineIndicatorPort(nullptr);
}

// The feature menu as it comes up: every indicator and selection item is
// enabled; an indicator carries the check mark while the active K-line page
// shows it, a selection item while the selection has one of its types.
TEST_F(Caption, TheFeatureMenuChecksTheShownIndicatorsAndTheChosenSelection) {
  ASSERT_TRUE(CreateFrame());
  calchubtest::T_LooseMerch merch;
  CTestView* kline = KLinePageShowing(merch);
  ASSERT_NE(kline, nullptr);
  FakeIndicators port;
  port.shown[kline] = {u"KDJ"};
  CMainFrame::SetKLineIndicatorPort(&port);
  // the selection stands in for the selection library: its types and the items' types
  static DWORD s_selection = 0x10;
  const T_SelectionHooks saved = GetSelectionHooks();
  T_SelectionHooks hooks = saved;
  // Item 35126 answers to bit 0x10, any other item to bit 0x8. A selection of 0x10 thus marks
  // 35126 alone, while 0x8 marks 35125 and 35140.
  hooks.pfnSelectionItemChecked = [](UINT nId) { return (s_selection & (nId == 35126 ? 0x10u : 0x8u)) != 0; };
  SetSelectionHooks(hooks);
  std::map<UINT, CString> savedNames;
  CFeatureNameTable::Instance().GetMenuNames(savedNames);

  CNewMenu& main = m_pFrame->GetMainMenu();
  HMENU feature = ::CreatePopupMenu();
  // The items start greyed and checked, the opposite of much of what is expected. An item that the
  // frame failed to update as the menu opens would therefore be noticed.
  for (auto [id, text] : {std::pair<UINT, const char16_t*>{35107, u"KDJ"}, {35108, u"RSI"}, {35125, u"低价股"},
                          {35126, u"小盘股"}, {35140, u"新股"}})
    ::AppendMenuW(feature, MF_STRING | MF_GRAYED | MF_CHECKED, id, text);
  main.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(feature), u"特色(&T)");
  m_pFrame->SendMessage(0x62B, 0, 0);  // the menu's names go to the feature-name table

  // clang-format off
  struct { const char* when; std::function<void()> change; std::map<UINT, bool> checked; } cases[] = {
      {"KDJ shown, small caps chosen", [] {},
       {{35107, true}, {35108, false}, {35125, false}, {35126, true}, {35140, false}}},
      {"RSI added, low prices chosen", [&] { port.shown[kline].push_back(u"RSI"); s_selection = 0x8; },
       {{35107, true}, {35108, true}, {35125, true}, {35126, false}, {35140, true}}},
      {"another page active", [&] { ASSERT_NE(OpenPage(1), nullptr); s_selection = 0; },
       {{35107, false}, {35108, false}, {35125, false}, {35126, false}, {35140, false}}},
  };
  // clang-format on
  for (auto& c : cases) {
    SCOPED_TRACE(c.when);
    // The changes build on each other: KDJ stays shown when RSI is added, and the new page of the
    // last case takes over as the active one.
    c.change();
    const std::map<UINT, UINT> states = ItemStatesWhileOpen(m_pFrame, feature);
    // Guards the lookups below, which throw for an id that is not there.
    ASSERT_EQ(states.size(), c.checked.size());
    for (auto [id, checked] : c.checked) {
      EXPECT_EQ((states.at(id) & MF_CHECKED) != 0, checked) << id;
      EXPECT_EQ(states.at(id) & MF_GRAYED, 0u) << id;
    }
  }

  // RemoveMenu takes the pop-up out without destroying it, so it can be destroyed once by its own
  // handle in the next step.
  main.RemoveMenu(main.GetMenuItemCount() - 1, MF_BYPOSITION);
  ::DestroyMenu(feature);
  CFeatureNameTable::Instance().SetMenuNames(savedNames);
  SetSelectionHooks(saved);
  // A static keeps its value when the test is repeated in the same process, so it is set back to
  // its starting value.
  s_selection = 0x10;
  CMainFrame::SetKLineIndicatorPort(nullptr);
}

}  // namespace

// The frame's description of its windows for tests driving the program from
// outside: the registry's types, the menus, the caption buttons on the screen,
// the shown pull-down with its items where they are.
TEST_F(Caption, TheWindowTreeNamesTypesMenusButtonsAndTheShownPullDown) {
  CSysConfig::Instance()->m_aQuoteMenus = {Entry(u"行情", 0), Entry(u"报价列表", 0)};
  ASSERT_TRUE(CreateFrame());
  m_pFrame->BuildCaptionMenus();
  ClickCaption(2001);
  const std::string tree = m_pFrame->DescribeWindowTree();
  EXPECT_NE(tree.find("type 33351 "), std::string::npos) << tree;
  EXPECT_NE(tree.find("type 33422 "), std::string::npos) << tree;
  // The fields are the group, the command, the group of the sub-menu it opens, and the text. 报价列表
  // was made without sub-items, hence the 0; 大利市 opens group 32.
  EXPECT_NE(tree.find("menu 1 2101 0 报价列表\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("menu 2 2310 32 大利市\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" 行情\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" CMainFrame "), std::string::npos) << tree;
  EXPECT_NE(tree.find(" CDlgPullDown "), std::string::npos) << tree;
  // the item's place is the pull-down's, on the screen
  CRect pull;
  m_pFrame->GetCaptionPullDown()->GetWindowRect(&pull);
  // Takes the first item line and skips its five leading characters. The fields then read in
  // order: window handle, command and the four edges.
  const size_t at = tree.find("item ");
  ASSERT_NE(at, std::string::npos) << tree;
  std::istringstream item(tree.substr(at + 5));
  unsigned long hwnd = 0;
  int id = 0, left = 0, top = 0, right = 0, bottom = 0;
  item >> hwnd >> id >> left >> top >> right >> bottom;
  EXPECT_EQ(id, 2100);
  // The middle of the item is used, so a border or a rounding at the edges does not matter.
  EXPECT_TRUE(pull.PtInRect(CPoint((left + right) / 2, (top + bottom) / 2))) << tree;
}

// A view's own tab strip (a ranking's boards) is written as "strip" lines after its view, the
// current tab marked, and read apart from a container's "tab" lines.
TEST_F(Caption, TheWindowTreeWritesAViewsOwnTabStripWithItsCurrentTab) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(view, nullptr);
  CRect client;
  view->GetClientRect(&client);
  CGuiTabWnd strip;
  ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, client.Width(), 24), view, 4711));
  for (const char16_t* t : {u"甲板", u"乙板", u"丙板"}) strip.Addtab(t, t, t, t, u"0");
  strip.SetCurtab(1, true);
  mftest::Pump(5);
  const std::string tree = m_pFrame->DescribeWindowTree();
  // Reading starts in the middle of the view's line, whose remainder is dropped before the loop.
  // The loop then stops at the next view line, so strips of other views are not counted.
  const size_t at = tree.find(" CTestView ");
  ASSERT_NE(at, std::string::npos) << tree;
  std::vector<std::string> strips;
  std::istringstream lines(tree.substr(at));
  std::string line;
  std::getline(lines, line);  // the view's own line
  while (std::getline(lines, line) && line.rfind("view ", 0) != 0)
    if (line.rfind("strip ", 0) == 0) strips.push_back(line);
  ASSERT_EQ(strips.size(), 3u) << tree;
  const std::vector<std::string> texts = {"甲板", "乙板", "丙板"};
  for (size_t i = 0; i < strips.size(); ++i) {
    // Skips the word and its blank, six characters. The fields are index, current mark, four edges
    // and text.
    std::istringstream in(strips[i].substr(6));
    int index = -1, current = -1, left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
    in >> index >> current >> left >> top >> right >> bottom >> text;
    EXPECT_EQ(index, int(i)) << strips[i];
    EXPECT_EQ(current, i == 1 ? 1 : 0) << strips[i];
    EXPECT_EQ(text, texts[i]) << strips[i];
    EXPECT_GT(right, left) << strips[i];
  }
  EXPECT_EQ(tree.find("\ntab "), std::string::npos) << "a view's own strip read as a container's cells\n" << tree;
  // The strip is a local object with a window, which is closed here before the object goes out of
  // scope.
  strip.DestroyWindow();
}

namespace {

// What the replacement window procedure needs: the procedure it covers, the frame to describe, and
// the place for the result.
struct T_TreeWhileOpen {
  WNDPROC old = nullptr;
  CMainFrame* frame = nullptr;
  std::string tree;
};
// A window procedure has no parameter for data of its own, so it finds its record here. It is set
// before the procedure is installed and cleared after the old one is back.
T_TreeWhileOpen* g_pTreeWhileOpen = nullptr;

// The tree as the menu loop's first idle finds it, then the menu closed.
LRESULT CALLBACK DescribeAtMenuIdle(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Acts only while the tree is still empty, so just the first idle of the menu loop is used.
  // EndMenu is what lets TrackPopupMenu return, as nobody is there to close the menu.
  if (m == WM_ENTERIDLE && w == MSGF_MENU && g_pTreeWhileOpen->tree.empty()) {
    g_pTreeWhileOpen->tree = g_pTreeWhileOpen->frame->DescribeWindowTree();
    EndMenu();
    return 0;
  }
  return CallWindowProcW(g_pTreeWhileOpen->old, h, m, w, l);
}

}  // namespace

// An open pop-up menu is listed item by item: command, whether it opens a
// pop-up, place on the screen and text (an owner-drawn item's from its record).
TEST_F(Caption, TheWindowTreeListsTheItemsOfAnOpenPopUpMenu) {
  ASSERT_TRUE(CreateFrame());
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(u"区间统计", MF_OWNERDRAW, 46051);
  CMenu insert;
  insert.CreatePopupMenu();
  insert.AppendMenu(MF_STRING, 33368, u"星空图");
  // Detach gives the handle up to the outer menu, so the local CMenu does not destroy it as well;
  // destroying the outer menu takes the pop-up with it.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), u"插入内容");
  menu.AppendMenu(MF_STRING, 34013, u"关闭内容\tDel");
  T_TreeWhileOpen open;
  open.frame = m_pFrame;
  g_pTreeWhileOpen = &open;
  open.old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_pFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DescribeAtMenuIdle)));
  // Runs the menu's own message loop and returns only when the menu has closed. The tree is filled
  // in by then.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, 300, 200, m_pFrame);
  SetWindowLongPtrW(m_pFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(open.old));
  g_pTreeWhileOpen = nullptr;
  const std::string& tree = open.tree;
  // #32768 is the system's window class for menus, so the open menu itself is among the windows
  // described.
  ASSERT_NE(tree.find(" #32768 "), std::string::npos) << tree;
  std::vector<std::string> items;
  // Cuts out each piece from the word popup to the end of its line, one piece per menu item.
  for (size_t at = tree.find("popup "); at != std::string::npos; at = tree.find("popup ", at + 1))
    items.push_back(tree.substr(at, tree.find('\n', at) - at));
  ASSERT_EQ(items.size(), 3u) << tree;
  // Skips the six leading characters, passes over the window handle and position, and fills in
  // command, sub-menu mark and rectangle. The rest of the line is the text, which is read whole
  // since it may contain blanks, less the one blank before it.
  auto fields = [](const std::string& line, int* id, int* sub, CRect* r) {
    std::istringstream in(line.substr(6));
    unsigned long hwnd = 0;
    int pos = 0;
    in >> hwnd >> pos >> *id >> *sub >> r->left >> r->top >> r->right >> r->bottom;
    std::string text;
    std::getline(in, text);
    return text.empty() ? text : text.substr(1);
  };
  int id = 0, sub = 0;
  CRect r;
  EXPECT_EQ(fields(items[0], &id, &sub, &r), "区间统计");
  EXPECT_EQ(id, 46051);
  EXPECT_EQ(sub, 0);
  // the menu opens at the point asked, its first item at its top
  EXPECT_GE(r.left, 300);
  EXPECT_GE(r.top, 200);
  // An upper bound as well: a place measured from anything but the screen, or a different item's
  // row, would fall outside 200 to 229.
  EXPECT_LT(r.top, 230);
  EXPECT_EQ(fields(items[1], &id, &sub, &r), "插入内容");
  // An item that opens a pop-up has no command of its own and is listed with 0 and the mark 1.
  EXPECT_EQ(id, 0);
  EXPECT_EQ(sub, 1);
  // the text before the tab, as the item shows its label
  EXPECT_EQ(fields(items[2], &id, &sub, &r), "关闭内容");
  EXPECT_EQ(id, 34013);
  menu.DestroyMenu();
}

// Without a data centre (the offline frame) the caption clock is still the
// market's (zone +8), not the machine's zone (UTC here).
TEST(CaptionClock, OfflineShowsTheMarketsZone) {
  const char* tz = std::getenv("TZ");
  const std::string oldTz = tz ? tz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // Read before the clock text, so the text can be a little later than this moment but not
  // earlier.
  const time_t before = time(nullptr);
  const CString text = CMainFrame::MarketClockText(nullptr);
  // The zone is put back before the first ASSERT, so a failure cannot leave the process in UTC.
  if (tz) ::setenv("TZ", oldTz.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  int h = -1, m = -1, s = -1;
  ASSERT_EQ(std::sscanf(qtstr::ToUtf8(text).c_str(), "%d:%d:%d", &h, &m, &s), 3);
  const int shown = h * 3600 + m * 60 + s;
  // Seconds since midnight in the market's zone. At 20:00 UTC, 72000 seconds into the day, adding
  // 28800 gives 100800, and the remainder 14400 is 04:00 of the next day.
  const int market = static_cast<int>((before + 8 * 3600) % 86400);
  // With the market at 86399 and the text at 1 the plain difference is negative, but adding a day
  // and taking the remainder gives the true 2 seconds.
  const int ahead = (shown - market + 86400) % 86400;  // read a moment after, across midnight too
  EXPECT_LE(ahead, 5) << qtstr::ToUtf8(text);
}

// The caption's clock reads the data centre's time (the market's moment, hours
// from the machine's clock) from the frame's first picture on: the machine's
// time shown until the first tick made the clock jump.
TEST_F(Caption, TheClockShowsTheServersTimeFromTheFirstPicture) {
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  ASSERT_TRUE(CreateLoggedInFrame(quotes));
  const int64_t server = m_pHarness->Center().GetServerTime().GetTime();
  // Without this check a centre that had no time yet would make the comparison below meaningless.
  ASSERT_GE(server, static_cast<int64_t>(peers::QuoteMarket::kToday)) << "no server time after the log-in";
  int h = -1, m = -1, s = -1;
  ASSERT_EQ(std::sscanf(qtstr::ToUtf8(m_pFrame->GetClockText()).c_str(), "%d:%d:%d", &h, &m, &s), 3);
  const time_t t = static_cast<time_t>(server);
  struct tm lt {};
  gmtime_r(&t, &lt);  // the server time holds the market's fields
  // formatted at the frame's creation, a moment before
  const int behind = (lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec) - (h * 3600 + m * 60 + s);
  // The text was made first, so the server's time may be ahead of it by a few seconds but not
  // behind. A clock taken from the machine would differ by far more than the five seconds allowed,
  // unless the two happened to agree.
  EXPECT_GE(behind, 0) << qtstr::ToUtf8(m_pFrame->GetClockText());
  EXPECT_LE(behind, 5) << qtstr::ToUtf8(m_pFrame->GetClockText());
}

// The machine may keep any zone: logged in, the clock still shows the market's time, the fields
// of the server time, not that time read in the machine's zone.
TEST_F(Caption, TheClockShowsTheMarketsTimeWhateverTheMachinesZone) {
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  ASSERT_TRUE(CreateLoggedInFrame(quotes));
  CAbsCenterManager& center = m_pHarness->Center();
  // In this notation the sign is reversed: QQT-5 lies five hours east of UTC and WWT+7 seven hours
  // west. The zones lie on both sides of UTC, so a shift in either direction is caught.
  for (const char* zone : {"QQT-5", "WWT+7", "UTC"}) {
    SCOPED_TRACE(zone);
    const char* tz = std::getenv("TZ");
    const std::string oldTz = tz ? tz : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
    // Taken before the text is made, so the text can only be equal or slightly ahead.
    const int64_t server = center.GetServerTime().GetTime();
    const CString text = CMainFrame::MarketClockText(&center);
    if (tz) ::setenv("TZ", oldTz.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();
    int h = -1, m = -1, s = -1;
    ASSERT_EQ(std::sscanf(qtstr::ToUtf8(text).c_str(), "%d:%d:%d", &h, &m, &s), 3);
    // The server time already holds the market's fields, so its remainder by one day is the
    // market's time of day without any shift: 34200 means 09:30:00. Adding eight hours here, as
    // the offline test does, would count the zone twice.
    const int market = static_cast<int>(server % 86400);
    const int ahead = (h * 3600 + m * 60 + s - market + 86400) % 86400;  // read a moment after
    EXPECT_LE(ahead, 5) << qtstr::ToUtf8(text);
  }
}
