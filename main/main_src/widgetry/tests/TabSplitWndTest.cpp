// The tab-split window in a frame that makes its pages from XML: the ids of
// the pages after loading, the group ids, the XML written back, deleting a
// page that is not the visible one, and deleting the last page.
#include "SplitterTestSupport.h"
#include "TabSplitWnd.h"
#include "TextCoding.h"
#include "WidgetTestSupport.h"

#include <string>
#include <vector>

using namespace wtest;

namespace {

// A text handed over in a message answer (freed by the receiver).
LRESULT NewText(const CString& Str) {
  // GetLength() leaves out the terminating zero, so the buffer and the copy both take one unit
  // more: a two-letter text needs three units.
  auto* text = new char16_t[Str.GetLength() + 1];
  std::char_traits<char16_t>::copy(text, Str.GetString(), Str.GetLength() + 1);
  return reinterpret_cast<LRESULT>(text);
}

// A terminal view: it says so (0x708) and gives its XML (0x70B).
class CPageView : public CView {
  DECLARE_DYNCREATE(CPageView)

 public:
  // The frame sets this before it creates the view's window, so that the first paint and the first
  // XML answer already carry the name.
  CString m_StrName;
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(250, 250, 240));
    pDC->DrawText(m_StrName, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == UM_TSW_ISVIEW) return 1;
    if (m == UM_TSW_VIEWXML) {
      CString xml;
      // The name is put in unescaped, so views in these tests need names that are free of quotes,
      // ampersands and angle brackets.
      xml.Format(u"<QintorView Name=\"%s\" />\n", m_StrName.GetString());
      return NewText(xml);
    }
    return CView::WindowProc(m, w, l);
  }
};
IMPLEMENT_DYNCREATE(CPageView, CView)

// The child frame (it makes the views of "QintorView" elements) and, bound
// as the main frame, the answers to 0x702 and 0x703.
class CPageFrame : public CFrameWnd {
 public:
  // Filled by OnCreateClient while the frame's window is being created, so it can be used only
  // after Create has succeeded.
  CTabSplitWnd* m_pTabs = nullptr;
  std::vector<WPARAM> lastPages;
  UINT m_nNextViewId = 100;
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
    m_pTabs = new CTabSplitWnd;
    // The empty tabs are made only if the static splitter exists. A false result here makes the
    // frame's creation fail, which Make() then reports.
    return m_pTabs->CreateStatic(this, 2, 1) && m_pTabs->CreateEmptyTabs();
  }

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case UM_TSW_IDENTIFY:
        return 1;
      case UM_TSW_VIEWFROMXML: {
        auto* rec = reinterpret_cast<T_XmlChildCreate*>(w);
        auto* view = new CPageView;
        // Attribute() gives null for a missing Name. Such a view gets an empty name instead of a
        // null pointer going into the conversion.
        view->m_StrName = _A2W(rec->pElement->Attribute("Name") ? rec->pElement->Attribute("Name") : "");
        CCreateContext ctx;
        // Only the page that is created under kPageId starts visible. With Current="2" that is C,
        // while A and B are created hidden.
        DWORD style = WS_CHILD | (rec->iId == static_cast<int>(CTabSplitWnd::kPageId) ? WS_VISIBLE : 0);
        // The BOOL goes back as the answer, nonzero for success. There is no delete for the view
        // because a CView deletes itself when its window goes.
        return view->Create(nullptr, nullptr, style, CRect(0, 0, 10, 10), rec->pParent, rec->iId, &ctx);
      }
      case UM_TSW_SPLITFROMXML: {
        auto* rec = reinterpret_cast<T_XmlChildCreate*>(w);
        return LoadSplitter(rec->pElement, rec->pParent, static_cast<UINT>(rec->iId), m_nNextViewId) != nullptr;
      }
      case UM_TSW_GETVIEW:
        // A zero wParam asks for the active view. Otherwise wParam is a CWnd pointer, and it is
        // answered only if the permanent object of its handle is a CView; a splitter or the frame
        // itself gives 0.
        if (!w) return reinterpret_cast<LRESULT>(GetActiveView());
        if (auto* v = dynamic_cast<CView*>(CWnd::FromHandlePermanent(reinterpret_cast<CWnd*>(w)->m_hWnd)))
          return reinterpret_cast<LRESULT>(v);
        return 0;
      case UM_TSW_RENAME:
        // The quote, the less-than sign and the ampersand are each expected back as an entity in
        // the written XML.
        return NewText(u"新\"名<&");
      case UM_TSW_LASTPAGE:
        lastPages.push_back(w);
        return 0;
      default:
        return CFrameWnd::WindowProc(m, w, l);
    }
  }
};

// Besides three good pages this holds things the loader must cope with: an Align that is not kept,
// an element between the items that is not a tab, and a group id of 20. Current counts from zero,
// so 2 means C.
const char* kThreePages =
    "<TabSplitWnd Align=\"x\" Style=\"32770\" Current=\"2\">"
    "<TabItem Name=\"自选\" GroupId=\"3\"><QintorView Name=\"A\"/></TabItem>"
    "<Other/>"
    "<TabItem Name=\"板块\" GroupId=\"20\"><QintorView Name=\"B\"/></TabItem>"
    "<TabItem Name=\"期货\" GroupId=\"7\"><QintorView Name=\"C\"/></TabItem>"
    "</TabSplitWnd>";

struct TabSplitFixture : ::testing::Test {
  CPageFrame* frame = new CPageFrame;
  CTabSplitWnd* tabs = nullptr;
  void SetUp() override { Make(); }
  void Make() {
    ASSERT_TRUE(frame->Create(nullptr, u"页面", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(30, 30, 530, 380)));
    // The pointer is taken after Create because OnCreateClient makes the tab window in there.
    // Binding comes before any load, so that the frame is in place to answer the messages that
    // make views.
    tabs = frame->m_pTabs;
    CTabSplitWnd::BindMainFram(frame);
    frame->RecalcLayout();
  }
  // A fresh frame for the next load.
  void Remake() {
    // A frame window deletes itself when its window is destroyed, so the old pointer is replaced
    // and not deleted. Make() then binds the new frame in place of the old one.
    frame->DestroyWindow();
    Pump();
    frame = new CPageFrame;
    Make();
  }
  void TearDown() override {
    // The binding is static and outlives a single test, so it is cleared before the frame behind
    // it goes.
    CTabSplitWnd::BindMainFram(nullptr);
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    Pump();
  }
  void Load(const char* xml) {
    TiXmlDocument doc;
    doc.Parse(xml);
    // The document lives only as long as this call, so the pages must be complete when FromXml
    // returns. A failed ASSERT leaves this helper only, and the test that called it runs on.
    ASSERT_EQ(tabs->FromXml(doc.RootElement()), 1u);
    frame->RecalcLayout();
    Pump();
  }
  CString NameOf(CWnd* w) {
    auto* v = dynamic_cast<CPageView*>(w);
    // The question mark stands for a missing window as well as for one that is not a CPageView, so
    // a wrong id shows up as a failed comparison and not as a crash.
    return v ? v->m_StrName : CString(u"?");
  }
  CString NameAt(UINT id) { return NameOf(tabs->GetDlgItem(static_cast<int>(id))); }
};

TEST_F(TabSplitFixture, LoadingThreePagesWithTheThirdCurrent) {
  Load(kThreePages);
  EXPECT_EQ(tabs->GetTabWnd().GetCount(), 3);
  EXPECT_EQ(tabs->GetTabWnd().GetStyleDispl(), 32770u);
  // The current page has kPageId, and a hidden page has its zero-based index plus one: A at index
  // 0 has id 1, B at index 1 has id 2.
  EXPECT_EQ(NameAt(CTabSplitWnd::kPageId), CString(u"C"));
  EXPECT_EQ(NameAt(1), CString(u"A"));
  EXPECT_EQ(NameAt(2), CString(u"B"));
  EXPECT_TRUE(tabs->GetDlgItem(CTabSplitWnd::kPageId)->IsWindowVisible());
  EXPECT_FALSE(tabs->GetDlgItem(1)->IsWindowVisible());
  EXPECT_FALSE(tabs->GetDlgItem(2)->IsWindowVisible());
  EXPECT_EQ(tabs->GetGroupID(), 7);
  // a group out of 0..16 is not taken
  EXPECT_EQ(tabs->GetGroupIDOf(1), 0);
  // The refused group 20 still takes a place, as 0. The list is 3, 0, 7 and stays in step with the
  // three tabs.
  EXPECT_EQ(tabs->GetGroupCount(), 3);
  // the page of a hidden view, of the visible one, of something else
  EXPECT_EQ(tabs->GetIoViewPage(tabs->GetDlgItem(2)), 2);
  // Page numbers count from one here: C at index 2 is page 3, although its window id is kPageId.
  EXPECT_EQ(tabs->GetIoViewPage(tabs->GetDlgItem(CTabSplitWnd::kPageId)), 3);
  EXPECT_EQ(tabs->GetIoViewPage(frame), -1);
  EXPECT_EQ(tabs->GetIoViewPage(nullptr), -1);
  // the visible page sits above the tab bar
  CRect page, bar;
  tabs->GetDlgItem(CTabSplitWnd::kPageId)->GetWindowRect(&page);
  tabs->GetTabWnd().GetWindowRect(&bar);
  EXPECT_EQ(page.bottom, bar.top);
  EXPECT_GT(bar.Height(), 0);

  // the XML written back
  tabs->OnTabMenu(CTabSplitWnd::ID_TAB_RENAME);  // a title that needs escaping
  const std::u16string xml(tabs->ToXml().GetString());
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins. The Align value "x" comes back empty.
  EXPECT_EQ(xml.rfind(u"<TabSplitWnd  Align=\"\" Style=\"32770\"  Current=\"2\" >\n ", 0), 0u);
  EXPECT_NE(xml.find(u"<TabItem  Name=\"自选\"  GroupId =\"3\" >\n<QintorView Name=\"A\" />\n</TabItem> \n"),
            std::u16string::npos);
  EXPECT_NE(xml.find(u"Name=\"新&quot;名&lt;&amp;\""), std::u16string::npos);
  // The closing tag has 14 characters; with the blank and the line feed that makes 16.
  EXPECT_EQ(xml.substr(xml.size() - 16), u"</TabSplitWnd> \n");
  // and read again
  TiXmlDocument doc;
  doc.Parse(_UnicodeToUtf8(xml.c_str()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  int n = 0;
  for (TiXmlElement* e = doc.RootElement()->FirstChildElement("TabItem"); e; e = e->NextSiblingElement("TabItem")) ++n;
  EXPECT_EQ(n, 3);
}

TEST_F(TabSplitFixture, BadElementsAndGroupsAreRefused) {
  TiXmlDocument other, empty;
  other.Parse("<SomethingElse/>");
  EXPECT_EQ(tabs->FromXml(other.RootElement()), 0u);
  EXPECT_EQ(tabs->FromXml(nullptr), 0u);
  empty.Parse("<TabSplitWnd><TabItem Name=\"x\"><Unknown/></TabItem></TabSplitWnd>");
  // No view comes from the unknown element, so the load answers 0. The item's group has been
  // recorded all the same, which is the 1 in the count below.
  EXPECT_EQ(tabs->FromXml(empty.RootElement()), 0u);
  for (long id : {17L, -1L, 16L, 0L}) tabs->AddGroupID(id);
  EXPECT_EQ(tabs->GetGroupCount(), 1 + 2);  // the item read above, then 16 and 0
}

TEST_F(TabSplitFixture, DeletingAPageThatIsNotVisibleKeepsTheVisibleOne) {
  Load(kThreePages);
  // Window ids are given out anew after a deletion, so the handles are taken first; they alone
  // tell which window survived.
  HWND visible = tabs->GetDlgItem(CTabSplitWnd::kPageId)->m_hWnd;
  HWND first = tabs->GetDlgItem(1)->m_hWnd;
  tabs->DelTab(0);
  EXPECT_TRUE(::IsWindow(visible));
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_EQ(tabs->GetDlgItem(CTabSplitWnd::kPageId)->m_hWnd, visible);
  EXPECT_EQ(NameAt(1), CString(u"B"));  // the page after it moved down
  EXPECT_EQ(tabs->GetTabWnd().GetCount(), 2);
  EXPECT_EQ(tabs->GetTabWnd().GetCurtab(), 1);
  // The groups move down with their pages: 3, 0, 7 becomes 0, 7.
  EXPECT_EQ(tabs->GetGroupIDOf(0), 0);
  EXPECT_EQ(tabs->GetGroupIDOf(1), 7);

  // deleting the visible page shows the first
  tabs->DelTab(1);
  EXPECT_FALSE(::IsWindow(visible));
  EXPECT_EQ(NameAt(CTabSplitWnd::kPageId), CString(u"B"));
  EXPECT_TRUE(tabs->GetDlgItem(CTabSplitWnd::kPageId)->IsWindowVisible());
  EXPECT_EQ(tabs->GetTabWnd().GetCurtab(), 0);
  EXPECT_EQ(tabs->GetGroupCount(), 1);
}

TEST_F(TabSplitFixture, AClickInATabsCloseZoneDeletesThePageWithItsGroup) {
  Load(kThreePages);
  // The picture and the pixel probe below read what has been painted, so the whole frame is
  // painted at once here.
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_TRUE(QtSaveWindowImage(frame->m_hWnd, PictureFile("tab_split.png").u16string().c_str()));
  CGuiTabWnd& bar = tabs->GetTabWnd();
  CRect r;
  ASSERT_TRUE(bar.GetTabRect(r, 1));
  // the tabs show their picture, not black
  EXPECT_EQ(Pixel(bar.m_hWnd, r.left + 20, r.top + 10), RGB(0x3A, 0x3E, 0x46));
  // Three pixels in from the right edge lies in the close zone of B's tab. The injected mouse
  // events take screen points and go in through the top-level window.
  CPoint p(r.right - 3, r.CenterPoint().y);
  bar.ClientToScreen(&p);
  QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, p);
  QtInjectMouse(frame->m_hWnd, WM_LBUTTONDOWN, p);
  QtInjectMouse(frame->m_hWnd, WM_LBUTTONUP, p);
  Pump();
  // the page, its window, its group and its tab went together
  EXPECT_EQ(bar.GetCount(), 2);
  EXPECT_EQ(tabs->GetGroupCount(), 2);
  EXPECT_EQ(tabs->GetGroupIDOf(1), 7);
  EXPECT_EQ(NameAt(CTabSplitWnd::kPageId), CString(u"C"));
  EXPECT_EQ(NameAt(1), CString(u"A"));
  EXPECT_EQ(tabs->GetDlgItem(3), nullptr);
}

TEST_F(TabSplitFixture, DeletingTheLastPageHandsItsWindowToTheFrame) {
  Load("<TabSplitWnd><TabItem Name=\"唯一\" GroupId=\"5\"><QintorView Name=\"Z\"/></TabItem></TabSplitWnd>");
  // Deleting the last page destroys the tab window, so its handle and the page's are copied while
  // they can still be asked for.
  HWND split = tabs->m_hWnd;
  CWnd* page = tabs->GetDlgItem(CTabSplitWnd::kPageId);
  ASSERT_NE(page, nullptr);
  HWND hPage = page->m_hWnd;
  tabs->OnTabMenu(CTabSplitWnd::ID_TAB_DELETE);
  // The window behind this pointer has just gone, so the frame must not keep it.
  frame->m_pTabs = nullptr;
  EXPECT_EQ(frame->lastPages, (std::vector<WPARAM>{5}));
  EXPECT_FALSE(::IsWindow(split));
  ASSERT_TRUE(::IsWindow(hPage));
  EXPECT_EQ(::GetParent(hPage), frame->m_hWnd);
  // This is the id under which a frame window looks for its main pane, so the page now fills the
  // place the tab window had.
  EXPECT_EQ(::GetDlgCtrlID(hPage), AFX_IDW_PANE_FIRST);
}

}  // namespace

TEST_F(TabSplitFixture, APageHoldingASplitterIsWrittenWithItsTreeAndReadBack) {
  const char* split =
      "<TabSplitWnd Style=\"32769\" Current=\"1\">"
      "<TabItem Name=\"单页\" GroupId=\"1\"><QintorView Name=\"A\"/></TabItem>"
      "<TabItem Name=\"分屏\" GroupId=\"2\"><DualSplitWnd isH=\"0\" Scale=\"30\">"
      "<QintorView Name=\"Left\"/><QintorView Name=\"Right\"/></DualSplitWnd></TabItem>"
      "</TabSplitWnd>";
  // the page split in two is written both while shown and while hidden
  for (int shown : {1, 0}) {
    SCOPED_TRACE(shown);
    Load(split);
    // The page and the tab bar are switched by separate calls and have to agree. In the first pass
    // the split page stays in front; in the second, page A hides it.
    tabs->SetPage(shown);
    tabs->GetTabWnd().SetCurtab(shown, true);
    const std::u16string xml(tabs->ToXml().GetString());
    const size_t at = xml.find(u"<DualSplitWnd isH=\"0\" Scale=\"");
    ASSERT_NE(at, std::u16string::npos) << _UnicodeToUtf8(xml.c_str());
    // The text searched for has 29 characters, so reading starts at the first digit of the scale,
    // and stod stops at the closing quote. The result may be off by 1 from the 30 that was loaded.
    EXPECT_NEAR(std::stod(_UnicodeToUtf8(xml.substr(at + 29).c_str())), 30, 1);
    EXPECT_NE(xml.find(u"<QintorView Name=\"Right\" />"), std::u16string::npos);
    // the written layout loads again into a fresh frame
    CPageFrame* again = new CPageFrame;
    ASSERT_TRUE(again->Create(nullptr, u"页面", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 540, 390)));
    TiXmlDocument doc;
    doc.Parse(_UnicodeToUtf8(xml.c_str()).c_str());
    EXPECT_EQ(again->m_pTabs->FromXml(doc.RootElement()), 1u);
    EXPECT_EQ(again->m_pTabs->GetTabWnd().GetCount(), 2);
    again->DestroyWindow();
    Pump();
    // The next pass needs a tab window without pages, since this one still holds the two just
    // loaded.
    Remake();
  }
}

TEST_F(TabSplitFixture, ACurrentPageOutsideThePagesSelectsTheFirst) {
  // Valid indices are 0 to 2, so 3 is the first one past the end. 2147483647 is the largest 32-bit
  // int, where adding one to get a page number would overflow.
  for (const char* current : {"999999", "-1", "3", "2147483647"}) {
    SCOPED_TRACE(current);
    std::string xml = kThreePages;
    // Current="2" is 11 characters long, so exactly that attribute is swapped and the pages stay
    // as they were.
    xml.replace(xml.find("Current=\"2\""), 11, std::string("Current=\"") + current + "\"");
    Load(xml.c_str());
    EXPECT_EQ(tabs->GetTabWnd().GetCurtab(), 0);
    EXPECT_EQ(NameAt(CTabSplitWnd::kPageId), CString(u"A"));
    // deleting a page afterwards keeps a visible page with its tab
    tabs->DelTab(tabs->GetTabWnd().GetCurtab());
    EXPECT_EQ(tabs->GetTabWnd().GetCount(), 2);
    ASSERT_NE(tabs->GetDlgItem(CTabSplitWnd::kPageId), nullptr);
    EXPECT_NE(tabs->ToXml().Find(u"Name=\"B\""), -1);
    Remake();
  }
}
