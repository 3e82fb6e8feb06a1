// The page frame on real windows: splits of every type and the trees they
// give, closing a pane, the F9 state through the splitter's messages, the
// page element read and written, and the template's shared menus.
#include "ViewFrameTestSupport.h"

using namespace vftest;

namespace {

class ChildFrame : public ViewFrameTest {};

TEST_F(ChildFrame, SplitTypesGiveTheirTreesAndIds) {
  struct T_Case {
    int type;
    const char* tree;  // after splitting the single pane of the page
    int newPane;       // where the new pane went
  };
  const T_Case cases[] = {
      {1, "S#59648(V#1,V#0)", 0}, {2, "S#59648(V#0,V#1)", 1},      {3, "S#59648(V#1,V#0)", 0},
      {4, "S#59648(V#0,V#1)", 1}, {0, "T#59648[V#59664 V#2]", -1},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.type);
    CMPIChildFrame* f = OpenPage();
    ASSERT_NE(f, nullptr);
    CQintorView* first = PaneWithViews(f, {u"甲"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Tree(f, true), "V#59648");
    ASSERT_EQ(first->SplitView(c.type, 0.5), 1);
    Pump();
    EXPECT_EQ(Tree(f, true), c.tree);
    if (c.newPane >= 0) {
      auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->GetPaneView(static_cast<UINT>(1 - c.newPane)), first);
      EXPECT_EQ(s->BeVSplit(), c.type <= 2);
    } else {
      // the former layout is tab 1, the new pane tab 2, tab 1 shown
      auto* t = DYNAMIC_DOWNCAST(CTabSplitWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->GetTabWnd().GetCount(), 2);
      EXPECT_EQ(t->GetDlgItem(CTabSplitWnd::kPageId), first);
      EXPECT_NE(DYNAMIC_DOWNCAST(CQintorView, t->GetDlgItem(2)), nullptr);
      EXPECT_EQ(t->GetGroupIDOf(0), f->GetGroupId());
      EXPECT_EQ(t->GetGroupIDOf(1), 7);
      // the new pane links in its tab's group; the shown page keeps the frame's
      auto* inserted = DYNAMIC_DOWNCAST(CQintorView, t->GetDlgItem(2));
      ASSERT_NE(inserted, nullptr);
      ASSERT_NE(f->GetGroupId(), 7);
      EXPECT_EQ(inserted->GetManager().GetGroupId(), 7);
      EXPECT_EQ(first->GetManager().GetGroupId(), f->GetGroupId());
      EXPECT_EQ(t->GetGroupID(), f->GetGroupId());
      // inserting again on the page with tabs: the third tab's own group, not the shown one's
      ASSERT_EQ(first->SplitView(0, 0.5), 1);
      Pump();
      ASSERT_EQ(t->GetTabWnd().GetCount(), 3);
      EXPECT_EQ(t->GetGroupIDOf(2), 7);
      auto* third = DYNAMIC_DOWNCAST(CQintorView, t->GetActiveChildView(2));
      ASSERT_NE(third, nullptr);
      EXPECT_EQ(third->GetManager().GetGroupId(), 7);
    }
  }
}

TEST_F(ChildFrame, APaneInsideASplitterNestsAndClosingLeavesTheOtherInItsPlace) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* first = PaneWithViews(f, {u"甲"});
  ASSERT_EQ(first->SplitView(2, 0.5), 1);
  auto* top = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  auto* right = DYNAMIC_DOWNCAST(CQintorView, top->GetPaneView(1));
  ASSERT_NE(right, nullptr);
  ASSERT_EQ(right->SplitView(4, 0.5), 1);
  Pump();
  EXPECT_EQ(Tree(f), "S(V,S(V,V))");
  auto* nested = DYNAMIC_DOWNCAST(CBiSplitterWnd, top->GetPaneView(1));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->GetPaneView(0), right);

  // the lower pane of the nested splitter closes: the upper takes its place
  CWnd* lower = nested->GetPaneView(1);
  EXPECT_EQ(f->CloseSplitView(lower), 1);
  Pump();
  EXPECT_EQ(Tree(f), "S(V,V)");
  EXPECT_EQ(top->GetPaneView(1), right);
  // a pane directly in the frame's splitter: the other becomes the frame's
  // child with the splitter's id
  EXPECT_EQ(f->SendMessage(UM_CF_CLOSEVIEW, reinterpret_cast<WPARAM>(right), 0), 1);
  Pump();
  EXPECT_EQ(Tree(f, true), "V#59648");
  EXPECT_EQ(f->GetDlgItem(AFX_IDW_PANE_FIRST), first);
  // not a view, or no grandparent: nothing
  EXPECT_EQ(f->CloseSplitView(f), 0);
  EXPECT_EQ(Tree(f, true), "V#59648");
}

TEST_F(ChildFrame, F9StateFollowsTheSplitterAndNamesTheMaximisedPane) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* first = PaneWithViews(f, {u"甲"});
  ASSERT_EQ(first->SplitView(2, 0.5), 1);
  Pump();
  auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  auto* second = DYNAMIC_DOWNCAST(CQintorView, s->GetPaneView(1));
  EXPECT_EQ(f->SendMessage(UM_CF_F9STATE), 0);
  EXPECT_EQ(f->GetF9MaxView(), nullptr);
  // the main frame's toggle drives the splitter, which tells the frame 0x70E
  ASSERT_TRUE(m_pDesk->SetF9MaxView(second));
  Pump();
  EXPECT_EQ(f->SendMessage(UM_CF_F9STATE), 1);
  EXPECT_EQ(f->GetF9MaxView(), second);
  EXPECT_TRUE(second->IsF9MaxView());
  EXPECT_FALSE(first->IsF9MaxView());
  // Escape in the maximised pane's view restores
  CPlaceView* v = static_cast<CPlaceView*>(second->GetManager().GetView(0));
  if (!v) v = AddView(second, u"乙");
  MSG esc{v->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1};
  EXPECT_TRUE(v->PreTranslateMessage(&esc));
  Pump();
  EXPECT_EQ(f->SendMessage(UM_CF_F9STATE), 0);
  EXPECT_EQ(f->GetF9MaxView(), nullptr);
  // the message itself: set, asked, set again unchanged
  EXPECT_EQ(f->SendMessage(UM_CF_SETF9, 1), 1);
  EXPECT_EQ(f->SendMessage(UM_CF_F9STATE), 1);
  EXPECT_EQ(f->SendMessage(UM_CF_SETF9, 0), 1);
  EXPECT_EQ(f->SendMessage(UM_CF_F9STATE), 0);
}

TEST_F(ChildFrame, ThePageElementRoundTripsAndKeepsWhatItCanLoad) {
  // three pane elements: two are loaded; a splitter with one pane is dropped;
  // a group beyond 16 is held to the range
  const char* page =
      "<ChildFrame name=\"其他\" GroupId=\"23\" zindex=\"0\" flag=\"0\" showCmd=\"3\" lockSplit=\"1\" "
      "lockGroupId=\"0\">"
      "<DualSplitWnd isH=\"0\" Scale=\"40\">"
      "<QintorView><IoViewManager GroupId=\"2\">"
      "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"&quot;&amp;&lt;甲\" MerchCode=\"600001\" MakretId=\"0\"/>"
      "</IoViewManager></QintorView>"
      "<DualSplitWnd isH=\"1\"><QintorView><IoViewManager/></QintorView></DualSplitWnd>"
      "<QintorView><IoViewManager/></QintorView>"
      "</DualSplitWnd></ChildFrame>";
  TiXmlDocument d;
  d.Parse(page);
  CMPIChildFrame* f = OpenPage();
  EXPECT_EQ(f->FromXml(d.RootElement()), 0);  // the one-pane splitter fails its branch
  CMPIChildFrame* g = OpenPage();
  const char* good =
      "<ChildFrame name=\"其他\" GroupId=\"23\" showCmd=\"3\" lockSplit=\"1\" lockGroupId=\"0\">"
      "<DualSplitWnd isH=\"0\" Scale=\"40\">"
      "<QintorView><IoViewManager GroupId=\"2\">"
      "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"&quot;&amp;&lt;甲\" MerchCode=\"600001\" MakretId=\"0\"/>"
      "</IoViewManager></QintorView>"
      "<QintorView><IoViewManager/></QintorView>"
      "<QintorView><IoViewManager/></QintorView>"
      "</DualSplitWnd></ChildFrame>";
  TiXmlDocument dg;
  dg.Parse(good);
  ASSERT_EQ(g->FromXml(dg.RootElement()), 1);
  Pump();
  EXPECT_EQ(Tree(g), "S(V,V)");
  EXPECT_EQ(g->GetGroupId(), 16);
  EXPECT_TRUE(g->IsLockSplit());
  EXPECT_FALSE(g->GetLockGroupId());
  CString title;
  g->GetWindowText(title);
  EXPECT_TRUE(title.IsEmpty());

  const CString once = g->ToXml(4, nullptr);
  TiXmlDocument back;
  back.Parse(qtstr::ToUtf8(once).c_str());
  ASSERT_NE(back.RootElement(), nullptr) << qtstr::ToUtf8(once);
  EXPECT_STREQ(back.RootElement()->Attribute("zindex"), "4");
  EXPECT_STREQ(back.RootElement()->Attribute("GroupId"), "16");
  CMPIChildFrame* h = OpenPage();
  ASSERT_EQ(h->FromXml(back.RootElement()), 1);
  Pump();
  EXPECT_EQ(Tree(h), "S(V,V)");
  auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, h->GetDlgItem(AFX_IDW_PANE_FIRST));
  auto* left = DYNAMIC_DOWNCAST(CQintorView, s->GetPaneView(0));
  ASSERT_EQ(left->GetManager().GetViewCount(), 1);
  EXPECT_EQ(left->GetManager().GetView(0)->m_StrTabShowName, CString(u"\"&<甲"));
  // written again, the same text
  EXPECT_EQ(qtstr::ToUtf8(h->ToXml(4, nullptr)), qtstr::ToUtf8(once));

  // splitters nested past any page's depth are refused
  std::string deep = "<ChildFrame>";
  for (int i = 0; i < 40; ++i) deep += "<DualSplitWnd><QintorView><IoViewManager/></QintorView>";
  deep += "<QintorView><IoViewManager/></QintorView>";
  for (int i = 0; i < 40; ++i) deep += "</DualSplitWnd>";
  deep += "</ChildFrame>";
  TiXmlDocument dd;
  dd.Parse(deep.c_str());
  ASSERT_NE(dd.RootElement(), nullptr);
  EXPECT_EQ(OpenPage()->FromXml(dd.RootElement()), 0);
}

TEST_F(ChildFrame, ASplitterShareReadFromAFileKeepsBothPanesInsideTheSplitter) {
  // 1e30 would put a pane at INT_MIN; a share out of 0..100 is held to it
  for (const char* scale : {"1e30", "-1e30", "nan", "inf", "250"}) {
    const std::string page = std::string("<ChildFrame name=\"份\" showCmd=\"3\"><DualSplitWnd isH=\"1\" Scale=\"") +
                             scale +
                             "\"><QintorView><IoViewManager/></QintorView><QintorView><IoViewManager/></QintorView>"
                             "</DualSplitWnd></ChildFrame>";
    TiXmlDocument d;
    d.Parse(page.c_str());
    CMPIChildFrame* f = OpenPage();
    ASSERT_EQ(f->FromXml(d.RootElement()), 1) << scale;
    Pump();
    auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(s, nullptr) << scale;
    CRect client;
    s->GetClientRect(&client);
    ASSERT_GT(client.Width(), 0) << scale;
    for (UINT i = 0; i < 2; ++i) {
      CWnd* pane = s->GetPaneView(i);
      ASSERT_NE(pane, nullptr) << scale;
      CRect r;
      pane->GetWindowRect(&r);
      s->ScreenToClient(&r);
      EXPECT_GE(r.left, client.left) << scale << " " << i;
      EXPECT_LE(r.right, client.right) << scale << " " << i;
      EXPECT_GE(r.top, client.top) << scale << " " << i;
      EXPECT_LE(r.bottom, client.bottom) << scale << " " << i;
    }
  }
}

TEST_F(ChildFrame, TheTemplateMakesHiddenFramesAndLoadsEachMenuOnce) {
  EXPECT_EQ(m_pTemplate->OpenDocumentFile(u"/nowhere/at/all.pgf"), m_pDoc);
  CMPIChildFrame* a = m_pTemplate->OpenChildFrame(IDR_TEST_PAGE);
  CMPIChildFrame* b = m_pTemplate->OpenChildFrame(IDR_TEST_PAGE);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(a->IsWindowVisible());
  EXPECT_EQ(m_pTemplate->GetLoadedMenuCount(), 1);
  EXPECT_EQ(a->m_hMenuShared, b->m_hMenuShared);
  EXPECT_EQ(CMPIChildFrame::GetLastMade(), b);
  b->DestroyWindow();
  Pump();
  EXPECT_EQ(CMPIChildFrame::GetLastMade(), nullptr);
  // the new-page element takes its group from the last frame made, else 1
  TiXmlDocument d;
  d.Parse(qtstr::ToUtf8(CMPIChildFrame::MakeNewChildFrameXml(1, 0, 0)).c_str());
  ASSERT_NE(d.RootElement(), nullptr);
  EXPECT_STREQ(d.RootElement()->Attribute("GroupId"), "1");
  // the cascade would leave the desk's client area: the page takes 800 x 600 at the corner
  EXPECT_STREQ(d.RootElement()->Attribute("NormalPosition.left"), "0");
  EXPECT_STREQ(d.RootElement()->Attribute("NormalPosition.bottom"), "600");
}

TEST_F(ChildFrame, GroupIdsOutsideTheRangeAreRefusedAndTheTitleCopyIsBounded) {
  CMPIChildFrame* f = OpenPage();
  for (int bad : {-1, 17, 99}) {
    f->SetGroupId(bad);
    EXPECT_EQ(f->GetGroupId(), 1) << bad;
  }
  f->SendMessage(UM_CF_SETGROUP, 0);
  EXPECT_EQ(f->GetGroupId(), 0);
  f->SetWindowText(u"自选页");
  char16_t one[1] = {u'x'};
  EXPECT_EQ(f->SendMessage(WM_GETTEXT, 1, reinterpret_cast<LPARAM>(one)), 0);
  EXPECT_EQ(one[0], 0);
  char16_t three[3] = {};
  EXPECT_EQ(f->SendMessage(WM_GETTEXT, 3, reinterpret_cast<LPARAM>(three)), 2);
  EXPECT_EQ(CString(three), CString(u"自选"));
  EXPECT_EQ(f->SendMessage(WM_GETTEXTLENGTH), 3);
}

}  // namespace

namespace {

// A pane class whose views cannot be made.
class CNoPane : public CObject {
  DECLARE_DYNCREATE(CNoPane)
};
IMPLEMENT_DYNCREATE(CNoPane, CObject)

TEST_F(ChildFrame, ASplitThatCannotMakeItsPaneLeavesTheLayoutAsItWas) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* first = PaneWithViews(f, {u"甲"});
  ASSERT_EQ(first->SplitView(2, 0.5), 1);
  Pump();
  auto* top = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  auto* right = DYNAMIC_DOWNCAST(CQintorView, top->GetPaneView(1));
  const std::string before = Tree(f, true);
  for (int type : {0, 1, 2, 3, 4}) {
    for (CView* v : {static_cast<CView*>(first), static_cast<CView*>(right)})
      EXPECT_EQ(f->SplitView(v, RUNTIME_CLASS(CNoPane), type, f->GetCreateContext(), 0.5), 0) << type;
    Pump();
    EXPECT_EQ(Tree(f, true), before) << type;
  }
  EXPECT_EQ(top->GetPaneView(0), first);
  EXPECT_EQ(top->GetPaneView(1), right);
}

TEST_F(ChildFrame, AMerchDraggedBetweenPanesReachesEveryViewAndNoMerchChangesNothing) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* from = PaneWithViews(f, {u"甲"});
  ASSERT_EQ(from->SplitView(2, 0.5), 1);
  Pump();
  auto* top = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  auto* to = DYNAMIC_DOWNCAST(CQintorView, top->GetPaneView(1));
  CPlaceView* a = AddView(to, u"乙");
  CPlaceView* b = AddView(to, u"丙");
  // the source shows no merch: the target keeps its views and their merchs
  EXPECT_EQ(to->DropMerch(from), 0);
  EXPECT_EQ(to->GetManager().GetViewCount(), 2);
  calchubtest::T_LooseMerch m;
  m.merch.m_iMarketId = 1000;
  m.merch.m_StrMerchCode = u"300117";
  auto* src = static_cast<CPlaceView*>(from->GetManager().GetView(0));
  src->m_pMerchXml = &m.merch;
  EXPECT_EQ(to->DropMerch(to), 0);  // onto itself: nothing
  EXPECT_EQ(a->m_pMerchXml, nullptr);
  to->DropMerch(from);
  EXPECT_EQ(a->m_pMerchXml, &m.merch);
  EXPECT_EQ(b->m_pMerchXml, &m.merch);
  EXPECT_EQ(a->m_iForceUpdates, 1);
}

}  // namespace
