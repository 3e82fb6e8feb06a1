// The starry view's saved element, its tab captions and attribute menu, the
// export into a user block, and its stars over the real data centre's block.
#include <algorithm>
#include <filesystem>

#include "BlockConfig.h"
#include "BlockManager.h"
#include "HotKey.h"
#include "NewMenu.h"
#include "IoViewStarry.h"
#include "MessageBoxFront.h"
#include "Merch.h"
#include "StarryTestSupport.h"

namespace {

using starrytest::StarryTest;

// Every test starts with a ready view of 1000 by 600 and with block 8101 known to the
// configuration. Tests that need stars call ShowFinanceBlock first.
class StarryState : public StarryTest {
 protected:
  void SetUp() override {
    StarryTest::SetUp();
    StartQuotes();
    // The tests select the block by its id, so the configuration must have it before the view is
    // made and used.
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [] { return CBlockConfig::Instance()->FindBlock(8101) != nullptr; }, 30000));
    m_pView = MakeView<CIoViewStarry>(1000, 600);
    ASSERT_NE(m_pView, nullptr);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pView->IsReady(); }, 20000));
  }
  void TearDown() override {
    // The export test installs its own answer function. Removing it here keeps it out of later
    // tests, even when an assertion ended that test early.
    SetMessageBoxFront(nullptr);
    StarryTest::TearDown();
  }
  // Parses the text as UTF-8, since block names are Chinese, and returns the view's verdict on the
  // root element. The document lives only for this call.
  bool Read(const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return m_pView->FromXml(doc.RootElement());
  }
  // Shows block 8101 ("金融") and waits until its merchs are placed.
  void ShowFinanceBlock() {
    ASSERT_TRUE(m_pView->SelectBlock(8101));
    const size_t n = static_cast<size_t>(m_pView->GetBlock().m_aMerchs.GetSize());
    // The tests index into this block and need stars both inside and outside a rectangle, so a
    // nearly empty block would prove nothing.
    ASSERT_GT(n, 10u);
    // the one-second placing tick comes with the moved clock
    ASSERT_TRUE(starrytest::PumpWhileAdvancing([&] { return m_pView->GetStarRects().size() >= n; }, 200))
        << m_pView->GetStarRects().size() << " of " << n;
  }
  CIoViewStarry* m_pView = nullptr;
};

TEST_F(StarryState, TheDefaultElementReadsBackAsANewViewsState) {
  const std::string xml = qtstr::ToUtf8(m_pView->GetDefaultXml());
  ASSERT_TRUE(Read(xml));
  // The axis pair 77 and 6 belongs to the first pair tab, which is why the current tab is 0 below.
  // Block id 0 with an empty name stands for no block selected.
  EXPECT_EQ(m_pView->GetAxis().m_iXAxis, 77);
  EXPECT_EQ(m_pView->GetAxis().m_iYAxis, 6);
  EXPECT_EQ(m_pView->GetRadius(), 5);
  EXPECT_EQ(m_pView->GetCoordinate(), 0);
  EXPECT_EQ(m_pView->GetBlockId(), 0);
  EXPECT_TRUE(m_pView->GetBlock().m_StrName.IsEmpty());
  EXPECT_EQ(m_pView->GetPairTabs().GetCurtab(), 0);
}

TEST_F(StarryState, SavedValuesAreReadWithinTheirRanges) {
  struct Case {
    const char* attrs;
    // The radius is held within 2 to 5, so 9 becomes 5 and 0 becomes 2. The pair tab follows from
    // both axes: X 77 with Y 15 is tab 3, though 77 with 6 is tab 0. The order of the cases
    // matters: the second sets mode 0, which the refused modes -1 and 7 must then leave in place.
    int radius, coordinate, pairTab;
  } cases[] = {
      {R"(RADIUS="9" COORDINATE="1" XAXIS="84" YAXIS="6")", 5, 1, 1},
      {R"(RADIUS="0" COORDINATE="0" XAXIS="26" YAXIS="88")", 2, 0, 5},
      // a negative or too large mode places no star: the mode stays as it was
      {R"(RADIUS="3" COORDINATE="-1" XAXIS="17" YAXIS="15")", 3, 0, 2},
      {R"(RADIUS="4" COORDINATE="7" XAXIS="77" YAXIS="15")", 4, 0, 3},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(std::string(R"(<IoView IoViewType="IoViewStarry" )") + c.attrs + " />")) << c.attrs;
    EXPECT_EQ(m_pView->GetRadius(), c.radius) << c.attrs;
    EXPECT_EQ(m_pView->GetCoordinate(), c.coordinate) << c.attrs;
    EXPECT_EQ(m_pView->GetPairTabs().GetCurtab(), c.pairTab) << c.attrs;
  }
  // Both the element's name and its view type must match: the first text has the wrong type, the
  // second the right type under the wrong name.
  EXPECT_FALSE(Read(R"(<IoView IoViewType="IoViewKLine" RADIUS="3" />)"));
  EXPECT_FALSE(Read(R"(<Other IoViewType="IoViewStarry" />)"));
}

TEST_F(StarryState, TabAndBlockNamesWithQuotesAndAnglesStayTextInTheElement) {
  ShowFinanceBlock();
  // Written without escaping, the inner quote would end the attribute and the angle brackets would
  // start a child element. The parse and the child check below would then fail.
  m_pView->m_StrTabShowName = u"星\"空<x a=\"1\"/>";
  const std::string xml = qtstr::ToUtf8(m_pView->ToXml());
  TiXmlDocument doc;
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_FALSE(doc.Error()) << xml;
  TiXmlElement* e = doc.RootElement();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->FirstChildElement(), nullptr) << "nothing injected";
  EXPECT_EQ(qtstr::FromUtf8(e->Attribute("TABNAME")), m_pView->m_StrTabShowName);
  EXPECT_EQ(qtstr::FromUtf8(e->Attribute("BLOCKNAME")), CString(u"金融"));
  EXPECT_STREQ(e->Attribute("BLOCKID"), "8101");
  // a block found by its name when the id is gone
  ASSERT_TRUE(Read(R"(<IoView IoViewType="IoViewStarry" BLOCKID="99999" BLOCKNAME="金融" />)"));
  // No block has the id 99999, so the name decides, and the view holds the id of the block found,
  // not the saved one.
  EXPECT_EQ(m_pView->GetBlockId(), 8101);
}

TEST_F(StarryState, CollectionTabsDropTheBlockSuffixOnlyFromLongerNames) {
  struct Case {
    // The suffix 板块 goes only when something remains before it. The name 板块 alone stays whole, as
    // its tab would otherwise have no caption.
    const char16_t *name, *tab;
  } cases[] = {{u"行业板块", u"行业"}, {u"板块", u"板块"}, {u"概念", u"概念"}};
  for (const Case& c : cases) EXPECT_EQ(CIoViewStarry::CollectionTabName(c.name), CString(c.tab));
  const CGuiTabWnd& tabs = m_pView->GetBlockTabs();
  bool industry = false;
  // The bar's caption is the shortened name with ▲ appended, so the comparison includes the arrow.
  for (int i = 0; i < tabs.GetCount(); ++i) industry = industry || tabs.GetTabsTitle(i) == u"行业▲";
  EXPECT_TRUE(industry) << "the collection 行业板块 is the tab 行业▲";
}

TEST_F(StarryState, TheAttributeMenuSetsTheUserPair) {
  CMenu menu;
  ASSERT_TRUE(m_pView->BuildAxisMenu(menu, m_pView->GetUserAxis()));
  ASSERT_EQ(menu.GetMenuItemCount(), 2);
  // The menu holds one submenu for each axis, X at position 0 and Y at position 1.
  CMenu* ys = menu.GetSubMenu(1);
  ASSERT_NE(ys, nullptr);
  EXPECT_EQ(ys->GetMenuItemCount(), 23);
  // "设定Y轴", the fourth listed name
  const UINT fourth = ys->GetMenuItemID(3);
  // A reference into the view, so the choices applied below change the view's own user pair.
  T_XYAxisType& pair = m_pView->UserAxis();
  // The result tells which axis was set: 1 for X, 2 for Y, and 0 for an id that is no choice.
  EXPECT_EQ(CIoViewStarry::ApplyAxisChoice(static_cast<int>(fourth), pair), 2);
  EXPECT_EQ(pair.m_iYAxis, 15);
  EXPECT_EQ(CIoViewStarry::ApplyAxisChoice(12, pair), 1);
  EXPECT_EQ(pair.m_iXAxis, 77);
  EXPECT_EQ(CIoViewStarry::ApplyAxisChoice(0, pair), 0);
}

TEST_F(StarryState, TheStarsOfABlockAreDrawnAndAStarOutsideTheZoomIsGone) {
  ShowFinanceBlock();
  ASSERT_TRUE(SavePicture("starry_block"));
  // Taken before the zoom, as the rectangles are placed anew for the new bounds.
  const size_t all = m_pView->GetStarRects().size();
  // zoom into the left half of the plot: the stars outside it are no longer placed
  const CRect p = m_pView->GetPlotRect();
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  m_pView->GetBounds(x0, x1, y0, y1);
  m_pView->SetBounds(x0, (x0 + x1) / 2, y0, y1, true);
  size_t outside = 0;
  for (CMerch* m : m_pView->GetBlock().m_aMerchs) {
    double x = 0;
    // A merch without a position counts as 0, and its x is not looked at. One exactly on the
    // middle is not outside, because the new upper bound belongs to the zoom.
    outside += m_pView->GetMerchXY(m, &x, nullptr) && x > (x0 + x1) / 2 ? 1 : 0;
  }
  // Without a star beyond the middle, the count below would match even if the zoom removed
  // nothing.
  ASSERT_GT(outside, 0u);
  EXPECT_EQ(m_pView->GetStarRects().size(), all - outside);
  for (const auto& [m, rc] : m_pView->GetStarRects()) EXPECT_LE(rc.CenterPoint().x, p.right);
  ASSERT_TRUE(SavePicture("starry_block_zoomed"));
}

TEST_F(StarryState, TheMenuGreysWhatCannotBeDoneAndAReloadKeepsTheCollectionsOfCreation) {
  ShowFinanceBlock();
  // Builds a fresh menu on every call, so the flags show the view's state at that moment and not
  // at the first call.
  auto state = [&](UINT id) {
    CNewMenu menu;
    m_pView->BuildContextMenu(menu);
    return menu.GetMenuState(id, MF_BYCOMMAND);
  };
  EXPECT_TRUE(state(33601) & MF_GRAYED) << "nothing to unzoom";
  EXPECT_TRUE(state(33606) & MF_GRAYED) << "the stars are at their largest";
  EXPECT_FALSE(state(33607) & MF_GRAYED);
  EXPECT_FALSE(state(33603) & MF_GRAYED) << "stars to export";
  EXPECT_TRUE(state(33604) & MF_CHECKED);
  // Four calls take the radius from its largest, 5, to 2. It stops there, and the command for
  // smaller stars turns grey.
  m_pView->ChangeStarSize(false);
  m_pView->ChangeStarSize(false);
  m_pView->ChangeStarSize(false);
  m_pView->ChangeStarSize(false);
  EXPECT_EQ(m_pView->GetRadius(), 2);
  EXPECT_TRUE(state(33607) & MF_GRAYED);
  // a reload of the block configuration offers the same collections as creation did
  std::vector<int> before(m_pView->GetCollectionIds().GetData(),
                          m_pView->GetCollectionIds().GetData() + m_pView->GetCollectionIds().GetSize());
  // The ids held in before are a copy, so the comparison stays valid even if the reload refills
  // the view's own array.
  m_pView->OnBlockConfigReloaded(1);
  std::vector<int> after(m_pView->GetCollectionIds().GetData(),
                         m_pView->GetCollectionIds().GetData() + m_pView->GetCollectionIds().GetSize());
  EXPECT_EQ(after, before);
  // One tab stands for each collection, so a reload must not append tabs to those already there.
  EXPECT_EQ(m_pView->GetBlockTabs().GetCount(), static_cast<int>(before.size()));
  EXPECT_EQ(m_pView->GetBlockId(), 8101);
}

TEST_F(StarryState, AKeyboardSpiritMerchIsLocatedAndOtherEntriesGoToTheFrame) {
  ShowFinanceBlock();
  CMerch* plotted = m_pView->GetStarRects().begin()->first;
  // The entry passes to the view with the call, so the test neither deletes it nor uses it
  // afterwards. Each call below gets a new one.
  auto* entry = new CHotKey;
  entry->m_eHotKeyType = EHKTMerch;
  entry->m_StrKey = plotted->m_StrMerchCode;
  // The code is given together with the market id, and both are taken from the plotted merch.
  entry->m_iParam1 = plotted->m_iMarketId;
  // 1 means the view took the entry as a merch, 0 that it was of another kind.
  EXPECT_EQ(m_pView->OnKeySpiritResult(reinterpret_cast<WPARAM>(entry), 0), 1);
  EXPECT_EQ(m_pView->GetCurrentStar(), plotted);
  EXPECT_GE(m_pView->LocateMerchInList(plotted), 0);
  // a merch that is not plotted is found but not emphasised
  CMerch* other = Merch(1, m_pServer->Market().MerchsOf(1).back()->code);
  // The case needs a merch without a star, so this is checked first and not assumed.
  ASSERT_EQ(m_pView->GetStarRects().count(other), 0u);
  entry = new CHotKey;
  entry->m_eHotKeyType = EHKTMerch;
  entry->m_StrKey = other->m_StrMerchCode;
  entry->m_iParam1 = other->m_iMarketId;
  EXPECT_EQ(m_pView->OnKeySpiritResult(reinterpret_cast<WPARAM>(entry), 0), 1);
  // The star located before stays current, as a merch without a star has nothing to emphasise.
  EXPECT_EQ(m_pView->GetCurrentStar(), plotted);
  // without a frame to take it, another kind of entry is freed here (the sanitizer build checks)
  entry = new CHotKey;
  entry->m_eHotKeyType = EHKTIndex;
  EXPECT_EQ(m_pView->OnKeySpiritResult(reinterpret_cast<WPARAM>(entry), 0), 0);
}

TEST_F(StarryState, ADragDefinesTheZoomAClickInsideAppliesItAndEscapeUndoesIt) {
  ShowFinanceBlock();
  const CRect p = m_pView->GetPlotRect();
  // The button flag is left out for the release, since the button is no longer down when that
  // message arrives.
  auto mouse = [&](UINT msg, int x, int y) { m_pView->SendMessage(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y)); };
  // a press left of the plot starts at its edge
  mouse(WM_LBUTTONDOWN, p.left - 30, p.top + 5);
  // Only x is moved to the plot's edge; y lay within the plot and stays at 5 pixels below its top.
  EXPECT_EQ(m_pView->GetZoomStart(), CPoint(p.left, p.top + 5));
  mouse(WM_LBUTTONUP, p.CenterPoint().x, p.bottom - 5);
  CRect zoom;
  ASSERT_TRUE(m_pView->GetZoomRect(zoom));
  size_t inside = 0;
  // A star belongs to the rectangle by its centre, not by touching it. The selection and the list
  // must both hold exactly these stars.
  for (const auto& [m, rc] : m_pView->GetStarRects()) inside += zoom.PtInRect(rc.CenterPoint()) ? 1 : 0;
  EXPECT_EQ(m_pView->GetSelectionList().size(), inside);
  ASSERT_EQ(m_pView->GetListGrid().GetRowCount(), static_cast<int>(inside));
  ASSERT_GT(inside, 0u);
  EXPECT_FALSE(CString(m_pView->GetListGrid().GetItemText(0, 1)).IsEmpty()) << "the list shows prices";
  // a click inside applies it
  mouse(WM_LBUTTONDOWN, zoom.CenterPoint().x, zoom.CenterPoint().y);
  // The press alone applies the zoom, with no release sent. The rectangle is used up by it, so
  // GetZoomRect then has none to give.
  EXPECT_TRUE(m_pView->IsZoomed());
  EXPECT_FALSE(m_pView->GetZoomRect(zoom));
  ASSERT_TRUE(SavePicture("starry_zoomed_by_mouse"));
  // The key is handed straight to PreTranslateMessage, where the view handles Escape before normal
  // dispatch.
  MSG esc{m_pView->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1};
  EXPECT_TRUE(m_pView->PreTranslateMessage(&esc));
  EXPECT_FALSE(m_pView->IsZoomed());
  // With the zoom undone, every merch of the block has its star again, not only those of the
  // rectangle.
  EXPECT_EQ(m_pView->GetStarRects().size(), static_cast<size_t>(m_pView->GetBlock().m_aMerchs.GetSize()));
  // a rectangle of two pixels is dropped
  mouse(WM_LBUTTONDOWN, p.left + 50, p.top + 50);
  // The drag is 2 pixels wide but 40 high, so being too narrow in one direction is enough to drop
  // it.
  mouse(WM_LBUTTONUP, p.left + 52, p.top + 90);
  EXPECT_FALSE(m_pView->GetZoomRect(zoom));
}

TEST_F(StarryState, HoveringAStarShowsItsMerchInThePanelAndMakesItTheViewsMerch) {
  ShowFinanceBlock();
  // the last star that no other covers at its centre
  CMerch* merch = nullptr;
  // Stars may overlap, and the hit test names one merch for a point. Only a star that is hit at
  // its own centre gives a sure expectation for the hover.
  CRect rc;
  for (const auto& [m, r] : m_pView->GetStarRects())
    if (m_pView->HitTestStar(r.CenterPoint()) == m) merch = m, rc = r;
  ASSERT_NE(merch, nullptr);
  m_pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
  EXPECT_EQ(m_pView->HitTestStar(rc.CenterPoint()), merch);
  EXPECT_EQ(m_pView->GetIoViewMerch(), merch);
  // Row 4 of the info grid holds the name and row 5 the code, each with its value in column 1.
  EXPECT_EQ(CString(m_pView->GetInfoGrid().GetItemText(4, 1)), merch->m_StrMerchName);
  EXPECT_EQ(CString(m_pView->GetInfoGrid().GetItemText(5, 1)), merch->m_StrMerchCode);
  EXPECT_FALSE(CString(m_pView->GetInfoGrid().GetItemText(8, 1)).IsEmpty());
  ASSERT_TRUE(SavePicture("starry_hover"));
  // leaving the window removes the cursor
  m_pView->SendMessage(WM_MOUSELEAVE, 0, 0);
  // After the leave message the cursor position is gone, and a point of (-1, -1) must not hit any
  // star.
  EXPECT_EQ(m_pView->HitTestStar(CPoint(-1, -1)), nullptr);
}

TEST_F(StarryState, TheStarsOfUserBlockMembersBlinkAndFollowTheUserBlock) {
  ShowFinanceBlock();
  CUserBlockManager* users = CUserBlockManager::Instance();
  T_Block mine;
  mine.m_StrName = u"闪烁测试";
  // The user block exists for this test only and is deleted at its end, so the shared manager does
  // not carry it into other tests.
  ASSERT_TRUE(users->ResetUserBolckHeader(mine, false, false));
  CMerch* member = m_pView->GetBlock().m_aMerchs[2];
  ASSERT_EQ(users->AddMerchToUserBlock(member, mine.m_StrName, 1, false, false), 1);
  // The view keeps its own collection of user block members. The test refreshes it by hand after
  // adding the merch and again after deleting the block.
  m_pView->UpdateUserBlockMerchs();
  // A count of exactly 1 also shows that the member is not collected twice.
  ASSERT_EQ(std::count(m_pView->GetUserBlockMerchs().begin(), m_pView->GetUserBlockMerchs().end(), member), 1);
  // The same command switches the blinking on and off again.
  m_pView->OnStarryCommand(33602);
  EXPECT_TRUE(m_pView->IsBlinking());
  ASSERT_TRUE(SavePicture("starry_blink"));
  m_pView->OnStarryCommand(33602);
  EXPECT_FALSE(m_pView->IsBlinking());
  users->DelUserBlock(mine.m_StrName, 1, false, false);
  m_pView->UpdateUserBlockMerchs();
  EXPECT_EQ(std::count(m_pView->GetUserBlockMerchs().begin(), m_pView->GetUserBlockMerchs().end(), member), 0);
}

// AnswerBox is installed as a plain function and cannot capture a test's variables, so its answer
// and its call count live here. The test resets both before each export.
int g_iAnswer = IDYES;
int g_iAsked = 0;
// Stands in for the message box: it shows no window and returns the prepared answer at once, so
// the export does not wait for a user.
int AnswerBox(const CString&, const CString&, UINT, int) {
  ++g_iAsked;
  return g_iAnswer;
}

TEST_F(StarryState, TheExportReplacesTheUserBlocksMerchsAfterAsking) {
  ShowFinanceBlock();
  SetMessageBoxFront(&AnswerBox);
  CUserBlockManager* users = CUserBlockManager::Instance();
  T_Block target;
  target.m_StrName = u"测试导出";
  ASSERT_TRUE(users->ResetUserBolckHeader(target, false, false));
  // A merch of market 1, put in as the old content. Its absence after the export shows that the
  // block was replaced and not added to.
  CMerch* other = Merch(1, m_pServer->Market().MerchsOf(1).back()->code);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(users->AddMerchToUserBlock(other, target.m_StrName, 1, false, false), 1);
  // no: the block stays as it was
  g_iAnswer = IDNO, g_iAsked = 0;
  EXPECT_FALSE(m_pView->ExportToUserBlock(target.m_StrName));
  // Exactly one question is asked, and refusing it leaves the block with its single merch.
  EXPECT_EQ(g_iAsked, 1);
  EXPECT_EQ(users->GetBlock(target.m_StrName)->m_aMerchs.GetSize(), 1);
  // yes: the block holds the plotted merchs only
  g_iAnswer = IDYES, g_iAsked = 0;
  EXPECT_TRUE(m_pView->ExportToUserBlock(target.m_StrName));
  const T_Block* b = users->GetBlock(target.m_StrName);
  ASSERT_NE(b, nullptr);
  // The count comes from the placed stars, not from the block's merchs, so the export takes what
  // is plotted.
  EXPECT_EQ(static_cast<size_t>(b->m_aMerchs.GetSize()), m_pView->GetStarRects().size());
  for (CMerch* m : b->m_aMerchs) EXPECT_NE(m, other);
  users->DelUserBlock(target.m_StrName, 1, false, false);
}

}  // namespace
