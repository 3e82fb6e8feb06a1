// The view manager in a real page: registry lookups through it, its element
// written and read back, the command message, Tab, pane expansion and the top
// button bar.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "GoldenImage.h"
#include "IoViewKept.h"
#include "IoViewTypeLookup.h"
#include "NewMenu.h"
#include "ViewFrameTestSupport.h"
#include "WindowInput.h"
#include "WindowPicture.h"

using namespace vftest;

namespace {

std::string R(const CRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class CTrendPlace : public CPlaceView {
  DECLARE_DYNCREATE(CTrendPlace)
};
class CKLinePlace : public CPlaceView {
  DECLARE_DYNCREATE(CKLinePlace)
};
class CNewsPlace : public CPlaceView {
  DECLARE_DYNCREATE(CNewsPlace)
};
class CWidePlace : public CPlaceView {  // expands in a vertically split splitter
  DECLARE_DYNCREATE(CWidePlace)
};
class CTallPlace : public CPlaceView {  // expands in a horizontally split one
  DECLARE_DYNCREATE(CTallPlace)
};
class CAlwaysPlace : public CPlaceView {  // always expands
  DECLARE_DYNCREATE(CAlwaysPlace)
};
class CBrokenPlace : public CPlaceView {  // refuses its element
  DECLARE_DYNCREATE(CBrokenPlace)

 public:
  bool FromXml(TiXmlElement*) override { return false; }
};
// Not in the table; derives from a listed class.
class CTrendPlaceEx : public CTrendPlace {
  DECLARE_DYNCREATE(CTrendPlaceEx)
};
IMPLEMENT_DYNCREATE(CTrendPlace, CPlaceView)
IMPLEMENT_DYNCREATE(CKLinePlace, CPlaceView)
IMPLEMENT_DYNCREATE(CNewsPlace, CPlaceView)
IMPLEMENT_DYNCREATE(CWidePlace, CPlaceView)
IMPLEMENT_DYNCREATE(CTallPlace, CPlaceView)
IMPLEMENT_DYNCREATE(CAlwaysPlace, CPlaceView)
IMPLEMENT_DYNCREATE(CBrokenPlace, CPlaceView)
IMPLEMENT_DYNCREATE(CTrendPlaceEx, CTrendPlace)

#define ROW(id, expand, name, shortName, xml, cls) \
  T_IoViewObject(id, expand, 0, name, name, name, shortName, u"", xml, 1, RUNTIME_CLASS(cls), 0, -1)
// clang-format off
const T_IoViewObject kTable[] = {
  ROW(33351, 0, u"走势", u"分", u"IoViewTrend", CTrendPlace),
  ROW(33352, 0, u"K线", u"K", u"IoViewKLine", CKLinePlace),
  ROW(33356, 0, u"资讯", u"讯", u"IoViewNews", CNewsPlace),
  ROW(33413, 0, u"网页", u"网", u"IoViewNews", CNewsPlace),
  ROW(33360, 1, u"宽图", u"宽", u"IoViewWide", CWidePlace),
  ROW(33361, 2, u"高图", u"高", u"IoViewTall", CTallPlace),
  ROW(33362, 3, u"全图", u"全", u"IoViewAlways", CAlwaysPlace),
  ROW(33363, 0, u"坏图", u"坏", u"IoViewBroken", CBrokenPlace),
};
// clang-format on
#undef ROW

// The host of these tests also records what the top bar asks of it.
class ViewManager : public ViewFrameTest {
 protected:
  void SetUp() override {
    ViewFrameTest::SetUp();
    SetIoViewTypeTable(static_cast<int>(std::size(kTable)), kTable);
  }
  CMPIChildFrame* m_pFrame = nullptr;
  CQintorView* m_pPane = nullptr;
  CIoViewManager& Manager() { return m_pPane->GetManager(); }
  void MakePane() {
    m_pFrame = OpenPage();
    ASSERT_NE(m_pFrame, nullptr);
    m_pPane = PaneWithViews(m_pFrame, {});
    ASSERT_NE(m_pPane, nullptr);
  }
  BOOL Load(const char* xml) {
    TiXmlDocument d;
    d.Parse(xml);
    const BOOL ok = Manager().FromXml(d.RootElement());
    Pump();
    return ok;
  }
  static std::string Types(CIoViewManager& m) {
    std::string s;
    for (int i = 0; i < m.GetIoViewCount(); ++i) s += (i ? "," : "") + qtstr::ToUtf8(m.GetIoView(i)->GetXmlTypeName());
    return s;
  }
  static std::string Tabs(CIoViewManager& m) {
    std::string s;
    for (int i = 0; i < m.GetTabCount(); ++i) s += (i ? "," : "") + qtstr::ToUtf8(m.GetTabWnd().GetTabsTitle(i));
    return s;
  }
};

const char* const kThree =
    "<IoViewManager ViewTab=\"top\" CurView=\"1\" AutoHide=\"0\" GroupId=\"3\" TabFixWidth=\"60\" TabFixHeight=\"24\""
    " TabSpaceWidth=\"2\" bIsHasTopBarByLayout=\"1\" bIsHasBottomBarByLayout=\"0\">"
    "<IoView IoViewType=\"IoViewTrend\" TABNAME=\"甲&amp;&quot;&lt;\"/>"
    "<IoView IoViewType=\"IoViewKLine\"/>"
    "<IoView IoViewType=\"IoViewNews\" TABNAME=\"丙\" TABTRADNAME=\"丙丙\"/>"
    "</IoViewManager>";

TEST_F(ViewManager, LookupsThroughTheOneTable) {
  EXPECT_EQ(FindIoViewTypeInfoById(33389), &kTable[0]);
  EXPECT_TRUE(GetIoViewXmlTypeNameById(33389).IsEmpty());
  EXPECT_EQ(GetIoViewXmlTypeNameById(33351), CString(u"IoViewTrend"));
  EXPECT_EQ(FindIoViewTypeInfoByXmlName(u"IoViewNews")->m_nID, 33356);
  EXPECT_EQ(FindIoViewTypeInfoByXmlName(u"ioviewtrend"), nullptr);
  CNewsPlace news;
  EXPECT_EQ(GetIoViewTypeInfo(&news)->m_nID, 33356);
  CTrendPlaceEx derived;
  EXPECT_EQ(GetIoViewTypeInfo(&derived), &kTable[0]);
  EXPECT_TRUE(GetIoViewMenuText(&derived).IsEmpty());
  EXPECT_EQ(GetIoViewTypeInfo(nullptr), nullptr);
  EXPECT_EQ(FindIoViewTypeInfoByClass(nullptr), nullptr);

  MakePane();
  ASSERT_TRUE(Load(kThree));
  // the alias of the trend finds the trend view of the manager
  EXPECT_EQ(Manager().FindIoViewById(33389), Manager().GetIoView(0));
  EXPECT_EQ(Manager().FindIoViewById(33352), Manager().GetIoView(1));
  EXPECT_EQ(Manager().FindIoViewById(33360), nullptr);
  EXPECT_EQ(Manager().FindIoViewById(30000), nullptr);
}

TEST_F(ViewManager, ElementRoundTripKeepsSettingsAndViews) {
  MakePane();
  ASSERT_TRUE(Load(kThree));
  CIoViewManager& m = Manager();
  EXPECT_EQ(Types(m), "IoViewTrend,IoViewKLine,IoViewNews");
  EXPECT_EQ(Tabs(m), "甲&\"<,K线,丙");
  EXPECT_EQ(m.GetIoView(2)->m_StrTabShowTradName, CString(u"丙丙"));
  EXPECT_EQ(m.GetCurTab(), 1);
  EXPECT_EQ(m.GetTabPosition(), 3);
  EXPECT_EQ(m.GetGroupId(), 3);
  EXPECT_TRUE(m.GetIoView(1)->IsWindowVisible());
  EXPECT_FALSE(m.GetIoView(0)->IsWindowVisible());
  EXPECT_EQ(m.GetActiveIoView(), m.GetIoView(1));
  // the top tab bar takes the tab height; the views start below it
  EXPECT_EQ(m.GetTabBarRect().Height(), 24);
  EXPECT_EQ(m.GetViewRect().top, m.GetTabBarRect().bottom + 1);

  const CString text = m.ToXml();
  TiXmlDocument d;
  d.Parse(qtstr::ToUtf8(text).c_str());
  ASSERT_NE(d.RootElement(), nullptr) << qtstr::ToUtf8(text);
  // a second pane reads it back
  CQintorView* first = m_pPane;
  ASSERT_EQ(first->SplitView(2, 0.5), 1);
  Pump();
  auto* split = DYNAMIC_DOWNCAST(CBiSplitterWnd, m_pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(split, nullptr);
  m_pPane = DYNAMIC_DOWNCAST(CQintorView, split->GetPaneView(1));
  ASSERT_NE(m_pPane, nullptr);
  ASSERT_TRUE(Manager().FromXml(d.RootElement()));
  Pump();
  CIoViewManager& n = Manager();
  EXPECT_EQ(Types(n), "IoViewTrend,IoViewKLine,IoViewNews");
  EXPECT_EQ(Tabs(n), "甲&\"<,K线,丙");
  EXPECT_EQ(n.GetCurTab(), 1);
  EXPECT_EQ(n.GetTabPosition(), 3);
  EXPECT_EQ(n.GetGroupId(), 3);
  EXPECT_EQ(n.ToXml(), text);
}

TEST_F(ViewManager, LoadingRules) {
  MakePane();
  CIoViewManager& m = Manager();
  // CurView outside the tabs selects the first; no ViewTab means no tab bar
  ASSERT_TRUE(
      Load("<IoViewManager CurView=\"7\" TabTextSize=\"30\"><IoView IoViewType=\"IoViewTrend\"/>"
           "<IoView IoViewType=\"IoViewKLine\"/><IoView IoViewType=\"IoViewNews\"/></IoViewManager>"));
  EXPECT_EQ(m.GetCurTab(), 0);
  EXPECT_EQ(m.GetTabPosition(), 0);
  EXPECT_FALSE(m.GetTabWnd().IsWindowVisible());
  EXPECT_EQ(m.GetActiveIoView(), m.GetIoView(0));

  // an unknown type is kept as read in a tab of its own; the page loses no view
  EXPECT_TRUE(
      Load("<IoViewManager ViewTab=\"left\"><IoView IoViewType=\"IoViewKLine\"/>"
           "<IoView IoViewType=\"IoViewNoSuch\"/><IoView IoViewType=\"IoViewTrend\"/></IoViewManager>"));
  EXPECT_EQ(Types(m), "IoViewKLine,,IoViewTrend");
  EXPECT_EQ(m.GetTabCount(), 3);
  EXPECT_NE(DYNAMIC_DOWNCAST(CIoViewKept, m.GetIoView(1)), nullptr);

  // a view refusing its element is destroyed, not left as a hidden child
  ASSERT_TRUE(Load("<IoViewManager><IoView IoViewType=\"IoViewTrend\"/></IoViewManager>"));
  const int children = [&] {
    int n = 0;
    for (HWND h = ::GetWindow(m.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  }();
  EXPECT_FALSE(
      Load("<IoViewManager><IoView IoViewType=\"IoViewTrend\"/><IoView IoViewType=\"IoViewBroken\"/>"
           "</IoViewManager>"));
  EXPECT_EQ(Types(m), "IoViewTrend");
  int now = 0;
  for (HWND h = ::GetWindow(m.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++now;
  EXPECT_EQ(now, children);

  EXPECT_FALSE(m.FromXml(nullptr));
  TiXmlElement wrong("IoViewManagerX");
  EXPECT_FALSE(m.FromXml(&wrong));

  const CString def = CIoViewManager::GetDefaultXml(3, true, nullptr);
  TiXmlDocument d;
  d.Parse(qtstr::ToUtf8(def).c_str());
  ASSERT_NE(d.RootElement(), nullptr);
  EXPECT_STREQ(d.RootElement()->Attribute("GroupId"), "3");
  EXPECT_EQ(d.RootElement()->FirstChildElement(), nullptr);
  // with a view: the default trend view's element
  TiXmlDocument withView;
  withView.Parse(qtstr::ToUtf8(CIoViewManager::GetDefaultXml(2, false, nullptr)).c_str());
  ASSERT_NE(withView.RootElement()->FirstChildElement("IoView"), nullptr);
  EXPECT_STREQ(withView.RootElement()->FirstChildElement("IoView")->Attribute("IoViewType"), "IoViewTrend");
}

TEST_F(ViewManager, LayoutByTabPosition) {
  MakePane();
  CIoViewManager& m = Manager();
  CRect client;
  m.GetClientRect(&client);
  CRect inner = client;
  inner.DeflateRect(2, 2);
  // one view with auto-hide: no tab bar, the view takes the pane less the margin
  ASSERT_TRUE(
      Load("<IoViewManager ViewTab=\"top\" AutoHide=\"1\"><IoView IoViewType=\"IoViewTrend\"/></IoViewManager>"));
  EXPECT_FALSE(m.GetTabWnd().IsWindowVisible());
  EXPECT_EQ(R(m.GetViewRect()), R(inner));
  CRect view;
  m.GetIoView(0)->GetWindowRect(&view);
  m.ScreenToClient(&view);
  EXPECT_EQ(R(view), R(inner));

  const char* const kTwo =
      "<IoViewManager ViewTab=\"%s\"><IoView IoViewType=\"IoViewTrend\"/>"
      "<IoView IoViewType=\"IoViewKLine\"/></IoViewManager>";
  for (const char* side : {"left", "right", "top", "bottom"}) {
    char xml[256];
    std::snprintf(xml, sizeof xml, kTwo, side);
    ASSERT_TRUE(Load(xml));
    SCOPED_TRACE(side);
    EXPECT_TRUE(m.GetTabWnd().IsWindowVisible());
    const CRect& t = m.GetTabBarRect();
    const CRect& v = m.GetViewRect();
    CRect placed;
    m.GetTabWnd().GetWindowRect(&placed);
    m.ScreenToClient(&placed);
    EXPECT_EQ(R(placed), R(t));
    switch (side[0]) {
      case 'l':
        EXPECT_EQ(t.Width(), CIoViewManager::kSideTabWidth);
        EXPECT_EQ(v.left, t.right);
        break;
      case 'r':
        EXPECT_EQ(t.Width(), CIoViewManager::kSideTabWidth);
        EXPECT_EQ(v.right, t.left);
        break;
      case 't':
        EXPECT_EQ(t.Height(), 22);
        EXPECT_EQ(v.top, t.bottom + 1);
        break;
      default:
        EXPECT_EQ(t.Height(), 22);
        EXPECT_EQ(t.top, v.bottom + 3);
        break;
    }
  }
  // the tab bar is the manager's child 39321
  EXPECT_EQ(m.GetTabWnd().GetDlgCtrlID(), int(CIoViewManager::kTabBarId));
  m.SetTabPosition(0);
  EXPECT_FALSE(m.GetTabWnd().IsWindowVisible());
  EXPECT_EQ(R(m.GetViewRect()), R(inner));
}

TEST_F(ViewManager, CommandMessageClosesAndSelects) {
  MakePane();
  CIoViewManager& m = Manager();
  ASSERT_TRUE(
      Load("<IoViewManager ViewTab=\"bottom\" CurView=\"1\"><IoView IoViewType=\"IoViewTrend\" TABNAME=\"a\"/>"
           "<IoView IoViewType=\"IoViewKLine\" TABNAME=\"b\"/><IoView IoViewType=\"IoViewNews\" TABNAME=\"c\"/>"
           "<IoView IoViewType=\"IoViewTrend\" TABNAME=\"d\"/></IoViewManager>"));
  ASSERT_EQ(m.GetCurTab(), 1);
  struct Step {
    WPARAM cmd;
    int cur;
    const char* tabs;
  };
  // clang-format off
  const Step kSteps[] = {
    {WPARAM(-2), 2, "a,b,c,d"},
    {WPARAM(-2), 3, "a,b,c,d"},
    {WPARAM(-2), 0, "a,b,c,d"},   // wraps to the first
    {WPARAM(-1), 3, "a,b,c,d"},   // and back to the last
    {WPARAM(-1), 2, "a,b,c,d"},
    {WPARAM(-4), 2, "a,b,d"},     // closing c selects the last remaining tab
  };
  // clang-format on
  for (const Step& s : kSteps) {
    m.SendMessage(UM_VIEWMANAGER_COMMAND, s.cmd, 0);
    Pump();
    EXPECT_EQ(m.GetCurTab(), s.cur) << int(s.cmd);
    EXPECT_EQ(Tabs(m), s.tabs) << int(s.cmd);
    EXPECT_EQ(m.GetTabCount(), m.GetIoViewCount());
    EXPECT_EQ(m.GetActiveIoView(), m.GetIoView(s.cur));
    EXPECT_TRUE(m.GetIoView(s.cur)->IsWindowVisible());
  }
  m.SetCurTab(0);
  m.SendMessage(UM_VIEWMANAGER_COMMAND, WPARAM(-4), 0);  // a not the last: still the last remaining
  Pump();
  EXPECT_EQ(Tabs(m), "b,d");
  EXPECT_EQ(m.GetCurTab(), 1);
  // a view number selects its view; an unknown one does nothing
  m.SendMessage(UM_VIEWMANAGER_COMMAND, WPARAM(m.GetIoView(0)->GetViewNumber()), 0);
  EXPECT_EQ(m.GetCurTab(), 0);
  m.SendMessage(UM_VIEWMANAGER_COMMAND, WPARAM(99999), 0);
  EXPECT_EQ(m.GetCurTab(), 0);
  // emptied as the main frame does: -4 while views remain
  m_pDesk->m_pLastActive = nullptr;
  while (m.GetIoViewCount() > 0) m.SendMessage(UM_VIEWMANAGER_COMMAND, WPARAM(-4), 0);
  Pump();
  EXPECT_EQ(m.GetTabCount(), 0);
  EXPECT_EQ(m_pDesk->m_pLastActive, static_cast<CView*>(m_pPane));
  // nothing left: the commands do nothing
  for (WPARAM c : {WPARAM(-4), WPARAM(-1), WPARAM(-2)}) m.SendMessage(UM_VIEWMANAGER_COMMAND, c, 0);
  EXPECT_EQ(m.GetIoViewCount(), 0);
}

TEST_F(ViewManager, TabKeyAndCtrlTab) {
  MakePane();
  CIoViewManager& m = Manager();
  ASSERT_TRUE(
      Load("<IoViewManager ViewTab=\"top\"><IoView IoViewType=\"IoViewTrend\"/>"
           "<IoView IoViewType=\"IoViewKLine\"/></IoViewManager>"));
  ASSERT_EQ(m.GetCurTab(), 0);
  EXPECT_TRUE(m.TestKeyDown(VK_TAB, 1, 0));
  EXPECT_EQ(m.GetCurTab(), 1);
  EXPECT_TRUE(m.TestKeyDown(VK_TAB, 1, 0));
  EXPECT_EQ(m.GetCurTab(), 0);  // wraps
  // with Ctrl held the manager lets Tab pass
  ASSERT_TRUE(QtInjectKey(m.m_hWnd, VK_CONTROL, TRUE));
  Pump();
  EXPECT_FALSE(m.TestKeyDown(VK_TAB, 1, 0));
  EXPECT_EQ(m.GetCurTab(), 0);
  ASSERT_TRUE(QtInjectKey(m.m_hWnd, VK_CONTROL, FALSE));
  Pump();
  // other keys go to the views, which let them pass here
  EXPECT_FALSE(m.TestKeyDown('Q', 1, 0));
  m.SwitchTab(-2);
  m.SwitchTab(2);
  EXPECT_EQ(m.GetCurTab(), 0);
}

TEST_F(ViewManager, GroupsAndUseOrder) {
  MakePane();
  CIoViewManager& m = Manager();
  ASSERT_TRUE(Load("<IoViewManager GroupId=\"4\"><IoView IoViewType=\"IoViewTrend\"/></IoViewManager>"));
  m.SetGroupId(4);
  EXPECT_EQ(m.GetGroupId(), 4);
  m.UnlinkGroup();
  EXPECT_EQ(m.GetGroupId(), 0);
  m.RelinkGroup();
  EXPECT_EQ(m.GetGroupId(), 4);
  m.ClearGroup();
  m.RestoreGroup();
  EXPECT_EQ(m.GetGroupId(), 4);

  // MRU adds past the limit of three drop the first non-K-line view, with its tab
  m.DeleteAllIoViews();
  for (CRuntimeClass* c : {RUNTIME_CLASS(CKLinePlace), RUNTIME_CLASS(CTrendPlace), RUNTIME_CLASS(CNewsPlace),
                           RUNTIME_CLASS(CTrendPlace)}) {
    auto* v = static_cast<CIoViewBase*>(c->CreateObject());
    v->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, 0, 0);
    ASSERT_TRUE(v->Create(0x40000100, &m, &rc, CIoViewManager::kViewId));
    m.AddTab(u"t", u"", u"");
    m.AddIoView(v);
  }
  EXPECT_EQ(Types(m), "IoViewKLine,IoViewNews,IoViewTrend");
  EXPECT_EQ(m.GetTabCount(), 3);
  EXPECT_EQ(m.GetIoView(2)->GetUseOrder(), 0);
  EXPECT_EQ(m.GetIoView(1)->GetUseOrder(), 1);
  EXPECT_EQ(m.GetIoView(0)->GetUseOrder(), 2);
  m.SetCurTab(1);
  m.SelectTab(0);
  EXPECT_EQ(m.GetCurTab(), 0);
  EXPECT_EQ(m.GetIoView(0)->GetUseOrder(), 0);
  EXPECT_EQ(m.GetIoView(2)->GetUseOrder(), 1);
  EXPECT_EQ(m.GetIoView(1)->GetUseOrder(), 2);
}

TEST_F(ViewManager, ExpandModesFollowTheSplit) {
  for (int split : {2, 4}) {
    SCOPED_TRACE(split);
    CMPIChildFrame* f = OpenPage();
    ASSERT_NE(f, nullptr);
    CQintorView* pane = PaneWithViews(f, {});
    ASSERT_EQ(pane->SplitView(split, 0.5), 1);
    Pump();
    auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(s, nullptr);
    m_pPane = DYNAMIC_DOWNCAST(CQintorView, s->GetPaneView(0));
    ASSERT_NE(m_pPane, nullptr);
    const bool vsplit = s->BeVSplit();
    for (int mode = 0; mode <= 3; ++mode) {
      static const char* const kTypes[4] = {"IoViewTrend", "IoViewWide", "IoViewTall", "IoViewAlways"};
      // a type without expansion first shows the other pane again
      ASSERT_TRUE(Load("<IoViewManager><IoView IoViewType=\"IoViewTrend\"/></IoViewManager>"));
      EXPECT_FALSE(Manager().IsExpanded());
      EXPECT_TRUE(s->IsPaneVisible(1));
      const std::string xml =
          std::string("<IoViewManager><IoView IoViewType=\"") + kTypes[mode] + "\"/></IoViewManager>";
      ASSERT_TRUE(Load(xml.c_str()));
      const bool expands = mode == 3 || (mode == 1 && vsplit) || (mode == 2 && !vsplit);
      EXPECT_EQ(Manager().IsExpanded() != 0, expands) << mode;
      EXPECT_EQ(s->IsPaneVisible(1) != 0, !expands) << mode;
    }
    f->DestroyWindow();
    Pump();
  }
}

TEST_F(ViewManager, ClosingTheViewThatExpandedItsPaneShowsTheOtherPaneAgain) {
  CMPIChildFrame* f = OpenPage();
  ASSERT_NE(f, nullptr);
  CQintorView* pane = PaneWithViews(f, {});
  ASSERT_EQ(pane->SplitView(2, 0.5), 1);
  Pump();
  auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(s, nullptr);
  m_pPane = DYNAMIC_DOWNCAST(CQintorView, s->GetPaneView(0));
  ASSERT_NE(m_pPane, nullptr);
  ASSERT_TRUE(
      Load("<IoViewManager CurView=\"1\"><IoView IoViewType=\"IoViewTrend\"/>"
           "<IoView IoViewType=\"IoViewAlways\"/></IoViewManager>"));
  ASSERT_TRUE(Manager().IsExpanded());
  ASSERT_FALSE(s->IsPaneVisible(1));
  Manager().SendMessage(UM_VIEWMANAGER_COMMAND, WPARAM(-4), 0);
  Pump();
  EXPECT_EQ(Types(Manager()), "IoViewTrend");
  EXPECT_FALSE(Manager().IsExpanded());
  EXPECT_TRUE(s->IsPaneVisible(1));
  f->DestroyWindow();
  Pump();
}

// ---- the top bar ----

const char* const kBar =
    "<IoViewManager ViewTab=\"none\"><IoView IoViewType=\"IoViewTrend\" TABNAME=\"走势\"/>"
    "<IoView IoViewType=\"IoViewKLine\" TABNAME=\"K线\"/>"
    "<ManagerTopBtn ManagerBarHight=\"30\" tabbarbtnWidth=\"0\" ManagerBarType=\"5\">"
    "<tabbar name=\"页&amp;面\" trad_name=\"頁面\" btnType=\"2\" pgfname=\"测试页\" isSelected=\"1\" "
    "textInset=\"3,4,5,6\"/>"
    "<other/>"
    "<tabbar name=\"命令\" btnType=\"4\" Alignment=\"middle\"/>"
    "<tabbar name=\"中\" btnType=\"4\" commandId=\"7\" Alignment=\"Center\"/>"
    "<tabbar name=\"K线\" btnType=\"5\" Alignment=\"RIGHT\" ShrinkSize=\"2\"/>"
    "<tabbar name=\"空\" btnType=\"0\"/>"
    "</ManagerTopBtn></IoViewManager>";

TEST_F(ViewManager, TopBarReadLaidOutAndWritten) {
  MakePane();
  CIoViewManager& m = Manager();
  ASSERT_TRUE(Load(kBar));
  T_ManagerTopBar& bar = m.GetTopBar();
  ASSERT_EQ(bar.m_mapBtnInfo.size(), 5u);
  EXPECT_EQ(bar.m_iBarHeight, 30);
  EXPECT_EQ(bar.m_iBarType, 5);
  // ids count the "tabbar" elements only
  EXPECT_EQ(bar.m_mapBtnInfo.at(33002).m_StrName, CString(u"中"));
  EXPECT_EQ(bar.m_mapBtnInfo.at(33000).m_StrName, CString(u"页&面"));
  EXPECT_EQ(bar.m_mapBtnInfo.at(33000).m_RectTextInset, CRect(3, 4, 5, 6));
  EXPECT_EQ(bar.m_mapBtnInfo.at(33001).m_iAlignment, 1);  // "middle" stays left
  EXPECT_EQ(bar.m_mapBtnInfo.at(33002).m_iAlignment, 3);
  EXPECT_EQ(bar.m_mapBtnInfo.at(33003).m_iAlignment, 2);
  EXPECT_EQ(bar.m_mapCenter.count(33002), 1u);
  EXPECT_EQ(bar.m_mapRight.count(33003), 1u);
  EXPECT_EQ(bar.m_mapLeft.size(), 3u);
  EXPECT_EQ(bar.m_mapLeft.at(33004).m_bSeparator, 0);  // type 0: no separator
  EXPECT_EQ(bar.m_mapLeft.at(33000).m_bSeparator, 1);
  EXPECT_EQ(m.GetCheckedTopButton(), 33000);
  EXPECT_TRUE(m.FindTopButton(33000)->GetCheck());
  // the bar sits above the views, which start one pixel below it
  EXPECT_EQ(m.GetTopBarRect().Height(), 30);
  EXPECT_EQ(m.GetViewRect().top, m.GetTopBarRect().bottom + 1);
  const CRect right = m.FindTopButton(33003)->GetRect();
  EXPECT_EQ(right.right, m.GetTopBarRect().right - 2);
  EXPECT_EQ(right.Width(), CIoViewManager::kRightBtnWidth - 4);
  const CRect centre = m.FindTopButton(33002)->GetRect();
  EXPECT_GE(centre.left, m.FindTopButton(33004)->GetRect().right);
  EXPECT_LE(centre.right, right.left);
  EXPECT_EQ(m.HitTestTopButton(centre.CenterPoint()), 33002);
  EXPECT_EQ(m.HitTestTopButton(CPoint(-5, -5)), -1);

  // written back with every attribute but commandId and textInset
  TiXmlDocument d;
  d.Parse(qtstr::ToUtf8(m.ToXml()).c_str());
  TiXmlElement* top = d.RootElement()->FirstChildElement("ManagerTopBtn");
  ASSERT_NE(top, nullptr);
  EXPECT_STREQ(top->Attribute("ManagerBarType"), "5");
  TiXmlElement* first = top->FirstChildElement("tabbar");
  EXPECT_STREQ(first->Attribute("name"), "页&面");
  EXPECT_STREQ(first->Attribute("pgfname"), "测试页");
  EXPECT_STREQ(first->Attribute("Alignment"), "left");
  EXPECT_STREQ(first->Attribute("textSize"), "10.5");
  EXPECT_EQ(first->Attribute("textInset"), nullptr);
  EXPECT_STREQ(first->NextSiblingElement()->NextSiblingElement()->Attribute("Alignment"), "center");
  EXPECT_EQ(first->NextSiblingElement()->NextSiblingElement()->Attribute("commandId"), nullptr);
}

TEST_F(ViewManager, TopBarCommands) {
  CDeskFrame* desk = m_pDesk;
  MakePane();
  CIoViewManager& m = Manager();
  ASSERT_TRUE(Load(kBar));
  MSG msg;
  // the button selected by the layout was checked, which carried out its command
  ASSERT_EQ(desk->pages.size(), 1u);
  EXPECT_EQ(desk->pages[0], CString(u"测试页"));

  // type 2 opens the page, checks its button and is not passed on
  m.CheckTopButton(33002);
  EXPECT_FALSE(m.FindTopButton(33000)->GetCheck());
  EXPECT_EQ(m.SendMessage(WM_COMMAND, 33000, 0), 1);
  ASSERT_EQ(desk->pages.size(), 2u);
  EXPECT_TRUE(m.FindTopButton(33000)->GetCheck());
  EXPECT_FALSE(m.FindTopButton(33002)->GetCheck());

  // type 4 without commandId posts nothing; with one, 63001 + it to the first view
  HWND first = m.GetIoView(0)->m_hWnd;
  EXPECT_EQ(m.SendMessage(WM_COMMAND, 33001, 0), 1);
  EXPECT_FALSE(PeekMessageW(&msg, first, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.SendMessage(WM_COMMAND, 33002, 0), 1);
  ASSERT_TRUE(PeekMessageW(&msg, first, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 63008u);

  // type 5 shows the view whose tab title is the button's name
  m.SendMessage(WM_COMMAND, 33003, 0);
  EXPECT_TRUE(m.GetIoView(1)->IsWindowVisible());
  EXPECT_FALSE(m.GetIoView(0)->IsWindowVisible());

  // a click on the type-0 button does nothing at all
  const CRect none = m.FindTopButton(33004)->GetRect();
  m.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(none.CenterPoint().x, none.CenterPoint().y));
  m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(none.CenterPoint().x, none.CenterPoint().y));
  Pump();
  EXPECT_EQ(m.GetCheckedTopButton(), 33000);

  // without the frame's tool bar no button command is carried out
  desk->m_bToolBar = false;
  EXPECT_EQ(m.SendMessage(WM_COMMAND, 33000, 0), 0);
  EXPECT_EQ(desk->pages.size(), 2u);
}

}  // namespace

namespace {

// A pane as a person sees it: a top button bar over two views with their tabs at the bottom.
TEST_F(ViewManager, APaneWithItsBarsAsSeen) {
  MakePane();
  ASSERT_TRUE(
      Load("<IoViewManager ViewTab=\"bottom\" CurView=\"0\"><IoView IoViewType=\"IoViewTrend\" TABNAME=\"走势 Trend\"/>"
           "<IoView IoViewType=\"IoViewKLine\" TABNAME=\"K线 Bars\"/>"
           "<ManagerTopBtn ManagerBarHight=\"28\"><tabbar name=\"K线 Bars\" btnType=\"5\" isSelected=\"1\"/>"
           "<tabbar name=\"走势 Trend\" btnType=\"5\"/><tabbar name=\"更多\" btnType=\"4\" Alignment=\"right\"/>"
           "</ManagerTopBtn></IoViewManager>"));
  m_pDesk->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(m_pDesk->m_hWnd, (out / "manager_bars.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "manager_bars.png", "term_viewframe/manager-bars", {16, 200}));
  EXPECT_TRUE(Manager().GetTabWnd().IsWindowVisible());
  EXPECT_GT(Manager().GetViewRect().top, Manager().GetTopBarRect().bottom);
  // the selected button shows the view of its name
  EXPECT_TRUE(Manager().GetIoView(1)->IsWindowVisible());
  EXPECT_FALSE(Manager().GetIoView(0)->IsWindowVisible());
}

// The menus of a pane, drawn in the skin's menu style: the menu of an empty
// pane (a right click on it, which its empty manager fills) with its
// 分割窗口, and the manager's menu of the
// view types to add (its command -3). Each open window has the skin's menu
// ground and its texts.
TEST_F(ViewManager, ThePanesMenusDrawInTheSkinsColours) {
  // the skin's menu colours, as the program sets them
  CNewMenu::SetMenuDrawMode(2);
  void (*const setters[])(COLORREF) = {&CNewMenu::SetMenuBkColor,         &CNewMenu::SetMenuBitmapBkColor,
                                       &CNewMenu::SetMenuItemSelColor,    &CNewMenu::SetMenuBorderColor,
                                       &CNewMenu::SetMenuItemNorTextColor, &CNewMenu::SetMenuItemSelTextColor,
                                       &CNewMenu::SetMenuItemDisableTextColor};
  for (int i = 0; i < 7; ++i) {
    unsigned long clr = 0;
    ASSERT_TRUE(CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(25 + i), clr));
    setters[i](static_cast<COLORREF>(clr));
  }
  MakePane();
  ASSERT_TRUE(m_pPane->IsEmpty());
  auto rightClickPane = [&] {
    CRect rc;
    m_pPane->GetWindowRect(&rc);
    qtest::RightClickAt(m_pPane->m_hWnd, rc.CenterPoint());
  };
  auto addViewMenu = [&] { Manager().SendMessage(UM_VIEWMANAGER_COMMAND, WPARAM(-3), 0); };
  struct Case {
    const char* name;
    std::function<void()> open;
    UINT sub;  // a command of the pop-up opened as well (0: none)
    int rows;  // rows of pixels with text in the last window, at least
  };
  const Case cases[] = {
      {"pane-empty-menu", rightClickPane, 0, 40},
      {"pane-empty-menu-split", rightClickPane, 34008, 40},
      {"pane-add-view-menu", addViewMenu, 0, 60},
  };
  for (const Case& c : cases) {
    const auto files = c.sub ? qtest::SaveOpenMenuPictures(c.open, c.name, qtest::MenuHolding{c.sub})
                             : qtest::SaveOpenMenuPictures(c.open, c.name);
    ASSERT_EQ(files.size(), c.sub ? 2u : 1u) << c.name;
    for (const auto& f : files) EXPECT_TRUE(qtest::MenuPictureOnGround(f, CNewMenu::m_clrMenuBk)) << c.name;
    EXPECT_TRUE(qtest::MenuPictureOnGround(files.back(), CNewMenu::m_clrMenuBk, c.rows)) << c.name;
  }
}

}  // namespace
