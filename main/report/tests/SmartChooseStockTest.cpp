// The smart stock-picking view: two selection reports bound to its data
// centre, without tab bars, splitting its height; its element holds only its
// type, tab names and face.
#include <tinyxml.h>

#include "IoViewSmartChooseStock.h"
#include "IoViewTypes.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

// The fixture owns the view itself, unlike MakeReport, which hands its report to the host.
class SmartChooseStock : public ReportTest {
 protected:
  // The view's window is destroyed while its object is still alive, then the object goes, then the
  // parent window. The selection manager is reset before the base class takes the terminal down.
  void TearDown() override {
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->DestroyWindow();
    m_pView.reset();
    m_pHost.reset();
    Pump();
    CStockSelectManager::Instance().Reset();
    ReportTest::TearDown();
  }
  // The host is 50 pixels larger each way, so the view is a child with room around it.
  CIoViewSmartChooseStock* Make(int w, int h) {
    m_pHost = std::make_unique<qtest::CViewHost>(m_names.window);
    if (!m_pHost->Make(w + 50, h + 50)) return nullptr;
    m_pView = std::make_unique<CIoViewSmartChooseStock>();
    m_pView->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001)) return nullptr;
    Pump();
    return m_pView.get();
  }
  // The window's rectangle in its parent's client coordinates, so the expected values do not
  // depend on where the host stands on the screen.
  static CRect Place(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    w.GetParent()->ScreenToClient(&r);
    return r;
  }
  std::unique_ptr<CIoViewSmartChooseStock> m_pView;
};

TEST_F(SmartChooseStock, TheRegistryRowMakesTheViewOfTwoBoundSelectionReports) {
  const T_IoViewObject* row = FindIoViewTypeInfoById(33404);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_pRuntimeClass, RUNTIME_CLASS(CIoViewSmartChooseStock));
  CIoViewSmartChooseStock* v = Make(400, 101);
  ASSERT_NE(v, nullptr);
  int selecting = 0;
  const auto* listeners = m_pHarness->Center().GetViewListeners();
  // The flag is added up over all listeners, so the expected 2 leaves no room for a third
  // selection view.
  for (INT_PTR i = 0; i < listeners->GetSize(); ++i) selecting += listeners->GetAt(i)->IsStockSelectView();
  EXPECT_EQ(2, selecting) << "both reports hear the data centre and the frame's results";
  for (CIoViewReportSelect* r : {&v->GetUpper(), &v->GetLower()}) {
    EXPECT_EQ(0, r->m_bShowTab);
    EXPECT_EQ(v->GetIoViewColor(0), r->GetIoViewColor(0));
    int tab = -1;
    bool current = false;
    // Each report holds its selection tab although its tab bar is hidden.
    EXPECT_TRUE(r->FindSelectTab(tab, current));
  }
  EXPECT_EQ(CIoViewSmartChooseStock::kIdUpper, v->GetUpper().GetDlgCtrlID());
  EXPECT_EQ(CIoViewSmartChooseStock::kIdLower, v->GetLower().GetDlgCtrlID());
}

TEST_F(SmartChooseStock, TheReportsSplitTheHeightAroundOneRow) {
  CIoViewSmartChooseStock* v = Make(400, 101);
  ASSERT_NE(v, nullptr);
  struct Case {
    int h, upper, lower;
  };
  // The upper report gets h / 2 and the lower one the rest less a one-pixel gap: 101 gives 50 and
  // 101 - 50 - 1 = 50, while 100 gives 50 and 49.
  for (const Case& c : {Case{101, 50, 50}, Case{100, 50, 49}}) {
    v->MoveWindow(0, 0, 400, c.h);
    Pump(20);
    EXPECT_EQ(CRect(0, 0, 400, c.upper), Place(v->GetUpper())) << c.h;
    EXPECT_EQ(CRect(0, c.upper + 1, 400, c.upper + 1 + c.lower), Place(v->GetLower())) << c.h;
  }
  // no height: the reports stay where they were
  v->MoveWindow(0, 0, 400, 0);
  Pump(20);
  // The upper report still has the 50 pixels from the height of 100.
  EXPECT_EQ(CRect(0, 0, 400, 50), Place(v->GetUpper()));
}

TEST_F(SmartChooseStock, TheElementHoldsTheTypeTabNamesAndFaceOnly) {
  CIoViewSmartChooseStock* v = Make(400, 200);
  ASSERT_NE(v, nullptr);
  // An exact comparison, so the two spaces and the line breaks count too.
  EXPECT_EQ(CString(u"<IoView IoViewType=\"IoViewSmartChooseStock\"  >\n</IoView>\n"), v->GetDefaultXml());
  v->m_StrTabShowName = u"选股甲";
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(v->ToXml()).c_str());
  TiXmlElement* e = doc.RootElement();
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ("IoViewSmartChooseStock", e->Attribute("IoViewType"));
  EXPECT_STREQ("选股甲", e->Attribute("TABNAME"));
  // The two reports inside leave no child elements in the saved view.
  EXPECT_EQ(nullptr, e->FirstChildElement());
  EXPECT_TRUE(v->FromXml(e));
  // Another view's type, a missing type and a null element are each refused.
  TiXmlElement other("IoView");
  other.SetAttribute("IoViewType", "IoViewReport");
  EXPECT_FALSE(v->FromXml(&other));
  TiXmlElement unnamed("IoView");
  EXPECT_FALSE(v->FromXml(&unnamed));
  EXPECT_FALSE(v->FromXml(nullptr));
}

}  // namespace
