// The view container: the layout of a cell's views by gaps and fractions, its
// element read from and written to a page, and the following of linked
// containers of one group.
#include <gtest/gtest.h>

#include "IoViewContainer.h"
#include "IoViewKept.h"
#include "ViewFrameTestSupport.h"

namespace {

using namespace vftest;
using vframe::CIoViewContainer;

// Pages name a view's kind by the IoViewType string, so each row ties such a string to the class
// made for it. A string with no row here, such as IoViewNotThere, still loads, but as a
// CIoViewKept.
const T_IoViewObject kTypes[] = {
    T_IoViewObject(33352, 0, 0, u"占位视图", u"佔位視圖", u"占位视图", u"ZW", u"", u"IoViewPlace", 1,
                   RUNTIME_CLASS(CPlaceView), 1, -1),
    T_IoViewObject(33353, 0, 1, u"占位报价", u"佔位報價", u"占位报价", u"ZB", u"", u"IoViewPlaceReport", 1,
                   RUNTIME_CLASS(CPlaceReport), 1, -1),
    T_IoViewObject(33417, 0, 0, u"视图容器", u"視圖容器", u"视图容器", u"容", u"", u"IoViewViewContainer", 0,
                   RUNTIME_CLASS(CIoViewContainer), 0, -1),
};

// Each tuple is horizontal gap, vertical gap, fraction, in that order; the rectangles are left for
// LayoutUnits to fill in.
std::vector<CIoViewContainer::T_CellUnit> Units(std::vector<std::tuple<int, int, float>> specs) {
  std::vector<CIoViewContainer::T_CellUnit> out;
  for (auto [h, v, p] : specs) {
    CIoViewContainer::T_CellUnit u;
    u.iHSpace = h, u.iVSpace = v, u.fPercent = p;
    out.push_back(u);
  }
  return out;
}

TEST(ContainerLayout, TheLastUnitTakesWhatTheFractionsLeave) {
  auto u = Units({{0, 0, 0.3f}, {0, 0, 0.3f}, {0, 0, 0.4f}});
  // 0.3 of 1001 is 300.3, cut to 300 for the first two units. The third ends at the cell's right
  // edge, so it gets 401 rather than the 400 its own 0.4 would give, and no pixel column stays
  // uncovered.
  CIoViewContainer::T_Cell::LayoutUnits(true, CRect(0, 20, 1001, 320), u);
  EXPECT_EQ(u[0].rc.Width(), 300);
  EXPECT_EQ(u[1].rc.Width(), 300);
  EXPECT_EQ(u[2].rc.Width(), 401);
  EXPECT_EQ(u[2].rc.right, 1001);
  EXPECT_EQ(u[1].rc.top, 20);
  EXPECT_EQ(u[1].rc.bottom, 320);

  auto g = Units({{2, 0, 0.5f}, {2, 0, 0.5f}});
  // Gaps come off before the fractions apply: 200 less 2 and 2 leaves 196, and half of that is 98.
  // The first unit runs from 2 to 100, the second starts after its own gap at 102 and ends at 200.
  CIoViewContainer::T_Cell::LayoutUnits(true, CRect(0, 0, 200, 50), g);
  EXPECT_EQ(g[0].rc, CRect(2, 0, 100, 50));
  EXPECT_EQ(g[1].rc, CRect(102, 0, 200, 50));

  // stacked: gaps before each view, the width is the free width itself
  auto s = Units({{4, 10, 0.25f}, {0, 6, 0.75f}});
  // Of the height 400 the gaps 10 and 6 leave 384. A quarter is 96, so the first view runs from 34
  // to 130; the second starts 6 lower at 136 and takes the rest down to 424. Across, the gaps 4
  // and 0 are taken from 300 for both views, which gives 296 even to the one whose own gap is 0.
  CIoViewContainer::T_Cell::LayoutUnits(false, CRect(0, 24, 300, 424), s);
  EXPECT_EQ(s[0].rc, CRect(0, 34, 296, 130));
  EXPECT_EQ(s[1].rc, CRect(0, 136, 296, 424));
}

// Opens real pages from XML text and finds the containers in their window trees, so that reading,
// layout and linking are tested together. The view types have to be registered before a page is
// read, which is why SetUp does it.
class Container : public ViewFrameTest {
 protected:
  void SetUp() override {
    ViewFrameTest::SetUp();
    // The count must match the rows of kTypes.
    CFaceScheme::SetIoViewObjects(3, kTypes);
  }
  void TearDown() override {
    // Both hooks are static and so outlive a test. The menu hook may hold a reference to a local
    // of the test that set it, so it must not stay in place for the next one.
    CIoViewContainer::SetRightCheck(nullptr);
    CIoViewContainer::SetLockerMenu(nullptr);
    ViewFrameTest::TearDown();
  }
  // A page whose panes hold the given container elements, side by side.
  std::vector<CIoViewContainer*> PageWith(const std::vector<std::string>& aElements) {
    std::string layout;
    for (size_t i = 0; i < aElements.size(); ++i) {
      const std::string pane =
          "<QintorView><IoViewManager GroupId=\"1\">" + aElements[i] + "</IoViewManager></QintorView>";
      // The layout so far becomes the left pane of a new splitter, so three elements nest as
      // ((0,1),2).
      layout = i == 0 ? pane : "<DualSplitWnd isH=\"0\" Scale=\"50\">" + layout + pane + "</DualSplitWnd>";
    }
    TiXmlDocument d;
    d.Parse(("<ChildFrame name=\"容器页\" GroupId=\"1\" showCmd=\"3\">" + layout + "</ChildFrame>").c_str());
    CMPIChildFrame* f = OpenPage();
    std::vector<CIoViewContainer*> out;
    // A page that fails to load gives an empty list; callers must check the size before they index
    // it.
    if (!f || f->FromXml(d.RootElement()) != 1) return out;
    Pump();
    Collect(f->m_hWnd, out);
    return out;
  }
  // Walks the child windows depth first, in sibling z-order. That need not be the order of the
  // elements in the page, so a test with several containers has to tell them apart by content.
  static void Collect(HWND h, std::vector<CIoViewContainer*>& out) {
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      // Handles without a permanent CWnd give null here, and the downcast passes null on, so
      // foreign windows are skipped while their children are still searched.
      if (auto* v = DYNAMIC_DOWNCAST(CIoViewContainer, CWnd::FromHandlePermanent(c))) out.push_back(v);
      Collect(c, out);
    }
  }
};

// The one space list serves for both gap directions, and percent needs an entry for each gap. The
// name goes into the XML as it stands, so the caller escapes it, as in 甲&amp;乙.
std::string Cell(int id, const char* name, const char* virt, const char* bind, const char* views,
                 const char* percent = "0.3,0.3,0.4", const char* space = "0,0,0") {
  return std::string("<Cell hor=\"1\" layoutid=\"") + std::to_string(id) + "\" simple_name=\"" + name +
         "\" trad_name=\"" + name + "\" vspace=\"" + space + "\" hspace=\"" + space + "\" percent=\"" + percent +
         "\" virtualWnd=\"" + virt + "\" bindVirtualWnd=\"" + bind + "\">" + views + "</Cell>";
}
const char* const kThreeViews =
    "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"一\"/><IoView IoViewType=\"IoViewPlace\" TABNAME=\"二\"/>"
    "<IoView IoViewType=\"IoViewPlaceReport\" TABNAME=\"三\"/>";
const char* const kOneView = "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"单\"/>";

// The default strip height of 20 is what the tests subtract from the container's height to get
// that of its views.
std::string ContainerXml(const std::string& body, const char* group = "", int tabHeight = 20) {
  return std::string("<IoView IoViewType=\"IoViewViewContainer\" tabheight=\"") + std::to_string(tabHeight) +
         "\" showtab=\"1\" bindViewContainerGroup=\"" + group + "\">" + body + "</IoView>";
}

TEST_F(Container, CellsAreReadLaidOutAndWrittenBack) {
  const std::string body =
      "<Tab>" + Cell(0, "甲&amp;乙", "va", "", kThreeViews) + Cell(1, "丙", "vb", "", kOneView, "1.0", "0") +
      // a cell whose fractions are fewer than its gaps is dropped, and so is the rest
      Cell(2, "坏", "vc", "", kOneView, "0.5", "0,0") + Cell(3, "丁", "vd", "", kOneView, "1.0", "0") +
      "</Tab><Locker>" + Cell(7, "藏", "vl", "", kOneView, "1.0", "0") + "</Locker>";
  // Cell 2 has one fraction for two gaps, so it ends the reading of the Tab section and cell 3 is
  // lost with it. The Locker section is still read, which leaves layout ids 0, 1 and 7 at indexes
  // 0, 1 and 2.
  auto cs = PageWith({ContainerXml(body)});
  ASSERT_EQ(cs.size(), 1u);
  CIoViewContainer* c = cs[0];
  ASSERT_EQ(c->GetCellCount(), 3);
  EXPECT_EQ(c->GetCell(0).StrSimpleName, CString(u"甲&乙"));
  EXPECT_TRUE(c->GetCell(2).bLocker);
  ASSERT_EQ(c->GetTabStrip().GetCount(), 3);  // two cells and "更多▼"
  EXPECT_EQ(c->GetTabStrip().GetTabsValue(2), CString(u"255"));
  EXPECT_EQ(c->GetTabStrip().GetTabsTitle(2), CString(u"更多▼"));

  // the first cell shows at the current id 0 once sized
  c->MoveWindow(0, 0, 1001, 320);
  Pump();
  CRect r0, r2;
  c->GetCell(0).aViews[0]->GetWindowRect(&r0);
  c->GetCell(0).aViews[2]->GetWindowRect(&r2);
  EXPECT_EQ(r0.Width(), 300);
  EXPECT_EQ(r2.Width(), 401);
  EXPECT_EQ(r0.Height(), 300);  // below the strip of 20
  EXPECT_TRUE(c->GetCell(0).aViews[1]->IsWindowVisible());
  EXPECT_FALSE(c->GetCell(1).aViews[0]->IsWindowVisible());
  EXPECT_EQ(c->GetCurrentCellFirstView(), c->GetCell(0).aViews[0]);

  // ShowCell takes a layout id while GetCell takes an index; the two agree for 0 and 1 only, as id
  // 7 sits at index 2.
  ASSERT_TRUE(c->ShowCell(1));
  EXPECT_EQ(c->GetCurrentLayoutId(), 1);
  EXPECT_EQ(c->GetTabStrip().GetCurtab(), 1);
  EXPECT_FALSE(c->GetCell(0).aViews[1]->IsWindowVisible());
  EXPECT_TRUE(c->GetCell(1).aViews[0]->IsWindowVisible());
  ASSERT_TRUE(c->ShowCell(7));  // a locker cell: the "更多▼" tab
  EXPECT_EQ(c->GetTabStrip().GetCurtab(), 2);
  EXPECT_TRUE(c->ShowCell(99));  // no tab: nothing changes
  EXPECT_EQ(c->GetCurrentLayoutId(), 7);
  EXPECT_TRUE(c->HasTabNamed(u"vb"));
  // The name compared is the cell's virtualWnd, case and all. An empty name matches nothing, so a
  // cell with an empty bindVirtualWnd leads to no other.
  EXPECT_FALSE(c->HasTabNamed(u"VB"));
  EXPECT_FALSE(c->HasTabNamed(u""));

  // written and read again: the same cells
  const CString xml = c->ToXml();
  auto again = PageWith({qtstr::ToUtf8(xml)});
  ASSERT_EQ(again.size(), 1u);
  ASSERT_EQ(again[0]->GetCellCount(), 3);
  EXPECT_EQ(again[0]->GetCell(0).StrSimpleName, CString(u"甲&乙"));
  EXPECT_EQ(again[0]->GetCell(0).aViews.GetSize(), 3);
  EXPECT_EQ(again[0]->GetCell(0).aViews[2]->m_StrTabShowName, CString(u"三"));
  EXPECT_FLOAT_EQ(again[0]->GetCell(0).aPercent[1], 0.3f);
  EXPECT_TRUE(again[0]->GetCell(2).bLocker);
  // Comparing the two written texts also covers attributes not checked one by one above.
  EXPECT_EQ(qtstr::ToUtf8(again[0]->ToXml()), qtstr::ToUtf8(xml));
}

TEST_F(Container, OnlyLockerCellsGiveOneMoreTabAndItsMenuShowsTheChoice) {
  const std::string body = "<Locker>" + Cell(5, "五", "v5", "", kOneView, "1.0", "0") +
                           Cell(6, "六", "v6", "", kOneView, "1.0", "0") + "</Locker>";
  auto cs = PageWith({ContainerXml(body)});
  ASSERT_EQ(cs.size(), 1u);
  CIoViewContainer* c = cs[0];
  ASSERT_EQ(c->GetTabStrip().GetCount(), 1);
  int offered = 0;
  // The hook stands in for the popup menu: it gets the locker cells and returns the layout id
  // chosen, here 6 from the second cell.
  CIoViewContainer::SetLockerMenu([&](CIoViewContainer*, const CArray<const CIoViewContainer::T_Cell*>& cells, CPoint) {
    offered = static_cast<int>(cells.GetSize());
    return cells[1]->iLayoutId;
  });
  // The point lies inside the strip of 20, on its only tab, so the press opens the menu instead of
  // choosing a cell directly.
  EXPECT_EQ(c->OnLButtonDown2(CPoint(3, 3), 0), 1u);
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(c->GetCurrentLayoutId(), 6);
}

TEST_F(Container, LinkedContainersFollowEachOtherAndALoopEnds) {
  // a and b name each other's cells in both directions; c is of another group
  const std::string a = ContainerXml("<Tab>" + Cell(0, "甲", "a0", "b0", kOneView, "1.0", "0") +
                                         Cell(1, "乙", "a1", "b1", kOneView, "1.0", "0") + "</Tab>",
                                     "组");
  const std::string b = ContainerXml("<Tab>" + Cell(0, "甲", "b0", "a0", kOneView, "1.0", "0") +
                                         Cell(1, "乙", "b1", "a1", kOneView, "1.0", "0") + "</Tab>",
                                     "组");
  const std::string c = ContainerXml("<Tab>" + Cell(0, "甲", "b0", "", kOneView, "1.0", "0") +
                                         Cell(1, "乙", "b1", "", kOneView, "1.0", "0") + "</Tab>",
                                     "另组");
  auto cs = PageWith({a, b, c});
  ASSERT_EQ(cs.size(), 3u);
  CIoViewContainer* pa = nullptr;
  CIoViewContainer* pb = nullptr;
  CIoViewContainer* pc = nullptr;
  // The group name singles out the third container, which shares the names b0 and b1 with the
  // second; a0 then separates the other two.
  for (CIoViewContainer* x : cs) {
    if (*x->GetGroupName() == u"另组")
      pc = x;
    else if (x->HasTabNamed(u"a0"))
      pa = x;
    else
      pb = x;
  }
  ASSERT_TRUE(pa && pb && pc);
  // Cell a1 binds b1, so the second container moves to its cell 1. That cell binds a1 in turn,
  // which is already shown, and the chain stops. The third also has a b1 but stays at 0 because
  // its group differs.
  ASSERT_TRUE(pa->ShowCell(1));
  EXPECT_EQ(pa->GetCurrentLayoutId(), 1);
  EXPECT_EQ(pb->GetCurrentLayoutId(), 1);
  EXPECT_EQ(pc->GetCurrentLayoutId(), 0);
  ASSERT_TRUE(pb->ShowCell(0));
  EXPECT_EQ(pa->GetCurrentLayoutId(), 0);

  // a refused right keeps the cell (the container is visible)
  CIoViewContainer::SetRightCheck([](const CString& code) { return code != u"Y"; });
  EXPECT_FALSE(pa->ShowCell(1));
  EXPECT_EQ(pa->GetCurrentLayoutId(), 0);
}

}  // namespace

namespace {

TEST_F(Container, FractionsFromTheFileAreHeldToTheCell) {
  // 1e30 and nan would place the panes at INT_MIN
  const std::string body = "<Tab>" + Cell(0, "甲", "va", "", kThreeViews, "1e30,nan,-5") + "</Tab>";
  auto cs = PageWith({ContainerXml(body)});
  ASSERT_EQ(cs.size(), 1u);
  CIoViewContainer* c = cs[0];
  ASSERT_EQ(c->GetCellCount(), 1);
  // Each value is held to 0..1 by itself, with nan read as 0, and the three are not rescaled
  // against each other. At a width of 600 the first view can take everything and the others shrink
  // to nothing, still inside the client area.
  EXPECT_FLOAT_EQ(c->GetCell(0).aPercent[0], 1.0f);
  EXPECT_FLOAT_EQ(c->GetCell(0).aPercent[1], 0.0f);
  EXPECT_FLOAT_EQ(c->GetCell(0).aPercent[2], 0.0f);
  c->MoveWindow(0, 0, 600, 320);
  Pump();
  CRect client;
  c->GetClientRect(&client);
  for (int i = 0; i < 3; ++i) {
    CRect r;
    c->GetCell(0).aViews[i]->GetWindowRect(&r);
    c->ScreenToClient(&r);
    EXPECT_GE(r.left, client.left) << i;
    EXPECT_LE(r.right, client.right) << i;
  }
}

TEST_F(Container, ViewsOfUnknownTypesAreKeptAsRead) {
  const char* views =
      "<IoView IoViewType=\"IoViewPlace\" TABNAME=\"一\"/>"
      "<IoView IoViewType=\"IoViewNotThere\" TABNAME=\"外\" Odd=\"&lt;1&gt;\"><Sub k=\"v\"/></IoView>";
  const std::string body = "<Tab>" + Cell(0, "甲", "va", "", views, "0.5,0.5", "0,0") + "</Tab>";
  auto cs = PageWith({ContainerXml(body)});
  ASSERT_EQ(cs.size(), 1u);
  ASSERT_EQ(cs[0]->GetCellCount(), 1);
  ASSERT_EQ(cs[0]->GetCell(0).aViews.GetSize(), 2);
  // The unknown view keeps its place in the cell, so fractions and gaps still line up with the
  // views by index.
  auto* kept = DYNAMIC_DOWNCAST(CIoViewKept, cs[0]->GetCell(0).aViews[1]);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->m_StrTabShowName, CString(u"外"));
  std::string xml = qtstr::ToUtf8(cs[0]->ToXml());
  // The writer breaks lines between elements, so these go before the search. The expected text has
  // the written form of the empty Sub element, with a space before the slash, and Odd must come
  // out escaped again.
  std::erase(xml, '\n');
  EXPECT_NE(xml.find("<IoView IoViewType=\"IoViewNotThere\" TABNAME=\"外\" Odd=\"&lt;1&gt;\"><Sub k=\"v\" /></IoView>"),
            std::string::npos)
      << xml;
}

}  // namespace
