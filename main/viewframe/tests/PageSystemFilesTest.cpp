// The system pages and the default workspace that ship with the program, as
// installed into the program folder: every page opens, and the default page
// shows a quote report, a chart pane and a quote panel.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "PgfManager.h"
#include "ViewFrameTestSupport.h"

namespace {

using namespace vftest;

// One class per type: a view finds its registry row by its class.
#define SHIPPED_VIEW(n)                   \
  class CShipped##n : public CPlaceView { \
    DECLARE_DYNCREATE(CShipped##n)        \
  };                                      \
  IMPLEMENT_DYNCREATE(CShipped##n, CPlaceView)
// The digit is pasted into the class name, so this line defines CShipped0. All ten must stand
// before kClasses, which takes their runtime classes.
SHIPPED_VIEW(0)
SHIPPED_VIEW(1)
SHIPPED_VIEW(2)
SHIPPED_VIEW(3)
SHIPPED_VIEW(4)
SHIPPED_VIEW(5)
SHIPPED_VIEW(6)
SHIPPED_VIEW(7)
SHIPPED_VIEW(8)
SHIPPED_VIEW(9)
CRuntimeClass* const kClasses[] = {RUNTIME_CLASS(CShipped0), RUNTIME_CLASS(CShipped1), RUNTIME_CLASS(CShipped2),
                                   RUNTIME_CLASS(CShipped3), RUNTIME_CLASS(CShipped4), RUNTIME_CLASS(CShipped5),
                                   RUNTIME_CLASS(CShipped6), RUNTIME_CLASS(CShipped7), RUNTIME_CLASS(CShipped8),
                                   RUNTIME_CLASS(CShipped9)};

// The shipped pages' view types, drawn by the tests' own view.
const char16_t* const kXmlNames[] = {
    u"IoViewReport", u"IoViewPrice",     u"IoViewKLine",          u"IoViewTrend",          u"IoViewTick",
    u"IoViewNews",   u"IoViewPhaseSort", u"IoViewKLineArbitrage", u"IoViewTrendArbitrage", u"IoViewReportArbitrage"};
// kXmlNames, kNames and kClasses are parallel: MakeTypes() reads them at one index, so index 2
// ties IoViewKLine, Ｋ线分析 and CShipped2 together. The full-width Ｋ returns in the expected tab
// text.
const char16_t* const kNames[] = {u"报价列表", u"买卖盘",   u"Ｋ线分析",  u"分时走势",   u"闪电图",
                                  u"新闻资讯", u"阶段排行", u"套利K线图", u"套利分时图", u"套利报价表"};
std::vector<T_IoViewObject> MakeTypes() {
  std::vector<T_IoViewObject> v;
  for (int i = 0; i < 10; ++i)
    v.emplace_back(33351 + i, 0, i == 0, kNames[i], kNames[i], kNames[i], u"", u"", kXmlNames[i], 1, kClasses[i], 0,
                   -1);
  return v;
}

class PageSystemFiles : public ViewFrameTest {
 protected:
  // The base registers its own two view types, so it must run first, or it would replace the ten
  // rows set here.
  void SetUp() override {
    ViewFrameTest::SetUp();
    m_types = MakeTypes();
    // The rows live in a member so that they outlast the whole test; the base TearDown()
    // unregisters them before the fixture is destroyed.
    CFaceScheme::SetIoViewObjects(static_cast<int>(m_types.size()), m_types.data());
    CPgfManager::DestroyInstance();
  }
  void TearDown() override {
    // The manager goes before the desk and the template, because its frame factory reaches the
    // template through this fixture.
    CPgfManager::DestroyInstance();
    ViewFrameTest::TearDown();
  }
  std::vector<T_IoViewObject> m_types;
};

// Walks the child windows depth first in z-order and writes each pane as a bracketed list of its
// tab names: two tabs give "[Ｋ线分析,分时走势]", a pane without views gives "[]".
std::string Tabs(CWnd* w) {
  std::string out;
  // A window with no permanent object yields null and is passed over together with its children.
  for (HWND c = ::GetWindow(w->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    CWnd* p = CWnd::FromHandlePermanent(c);
    if (auto* q = DYNAMIC_DOWNCAST(CQintorView, p)) {
      out += "[";
      for (int i = 0; i < q->GetManager().GetViewCount(); ++i)
        out += (i ? "," : "") + qtstr::ToUtf8(q->GetManager().GetView(i)->m_StrTabShowName);
      out += "]";
    } else if (p) {
      out += Tabs(p);
    }
  }
  return out;
}

TEST_F(PageSystemFiles, EverySystemPageOpensAndTheDefaultPageShowsReportChartAndPanel) {
  CPgfManager* m = CPgfManager::Instance();
  m->SetFrameFactory(
      [this, m](const CString& name, int) { return m->BuildChildFrame(m_pTemplate, IDR_TEST_PAGE, name, nullptr); });
  m->SetUser(u"lin.mo");
  for (int i = 0; i < 13; ++i) {
    T_PgfFileInfo info;
    ASSERT_TRUE(m->QuerySysPgf(PgfSysPageName(i), &info)) << i;
    EXPECT_EQ(info.bSystem, 1);
    CMPIChildFrame* f = m->OpenPgf(info.strName, 0, 0, u"", 0);
    ASSERT_NE(f, nullptr) << i;
    Pump();
    // A non-empty text proves that the page has a pane, and the absence of "[]" that no pane came
    // up without a view.
    EXPECT_FALSE(Tabs(f).empty()) << i;
    EXPECT_EQ(Tabs(f).find("[]"), std::string::npos) << qtstr::ToUtf8(info.strName) << Tabs(f);
  }
  EXPECT_EQ(m->GetDefaultPgf().strName, CString(u"行情"));
  CMPIChildFrame* f = m->OpenPgf(m->GetDefaultPgf().strName, 1, 0, u"", 0);
  ASSERT_NE(f, nullptr);
  Pump();
  EXPECT_EQ(Tree(f), "S(V,S(V,V))");
  EXPECT_EQ(Tabs(f), "[报价列表][Ｋ线分析,分时走势][买卖盘]");
  // RDW_UPDATENOW paints before the call returns, so the picture doesn't catch a stale window.
  m_pDesk->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  const auto file = out / "default_page.png";
  ASSERT_TRUE(QtSaveWindowImage(m_pDesk->m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_viewframe/default-page", {16, 200}));

  // the default workspace reads as a workspace of no extra frames
  TiXmlDocument wsp;
  ASSERT_TRUE(wsp.LoadFile((InstallDir() / "workspace" / "default.wsp").string().c_str()));
  ASSERT_NE(wsp.RootElement(), nullptr);
  EXPECT_STREQ(wsp.RootElement()->Attribute("data"), "WorkSpace");
  EXPECT_STREQ(wsp.RootElement()->FirstChildElement()->Value(), "MainFrame");
}

}  // namespace
