// The layout dialog of a page pane: ticking a view replaces the pane's views
// by that one, clearing it empties the pane, the dialog follows the pane
// activated last, and Enter, Esc and the pane's end close it.
#include <gtest/gtest.h>

#include "AdjustViewLayoutDlg.h"
#include "IoViewTypeLookup.h"
#include "Language.h"
#include "ViewFrameTestSupport.h"
#include "WindowPaint.h"

namespace {

using namespace vftest;

// A report that records the tab classes it is switched to.
class CTabClassReport : public CPlaceReport {
  DECLARE_DYNCREATE(CTabClassReport)

 public:
  std::vector<int> classes;
  bool SelectTabClass(int iClassId) override {
    classes.push_back(iClassId);
    return true;
  }
};
IMPLEMENT_DYNCREATE(CTabClassReport, CPlaceReport)

class LayoutDialog : public ViewFrameTest {
 protected:
  void SetUp() override {
    ViewFrameTest::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;
    m_pDesk->m_fnCreateView = [this](int id, CIoViewManager* m) -> CIoViewBase* {
      const T_IoViewObject* row = FindIoViewTypeInfoById(id);
      if (!row || !m) return nullptr;
      CQintorView* pane = DYNAMIC_DOWNCAST(CQintorView, m->GetParent());
      return pane ? AddView(pane, row->m_StrMenuText, row->m_pRuntimeClass) : nullptr;
    };
  }
  void TearDown() override {
    if (CAdjustViewLayoutDlg* d = CAdjustViewLayoutDlg::GetShown()) d->DestroyWindow();
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    ViewFrameTest::TearDown();
  }
  static int Item(CAdjustViewLayoutDlg& d, const char16_t* text) {
    for (int i = 0; i < d.GetList().GetItemCount(); ++i)
      if (d.GetList().GetItemText(i, 0) == text) return i;
    return -1;
  }
  static std::vector<CString> Ticked(CAdjustViewLayoutDlg& d) {
    std::vector<CString> out;
    for (int i = 0; i < d.GetList().GetItemCount(); ++i)
      if (d.GetList().GetCheck(i)) out.push_back(d.GetList().GetItemText(i, 0));
    return out;
  }
  CString TabButton(CAdjustViewLayoutDlg& d) {
    CString s;
    d.GetDlgItemText(CAdjustViewLayoutDlg::IDC_TABS, s);
    return s;
  }
  int m_iLanguage = -1;
};

TEST_F(LayoutDialog, TickingReplacesThePanesViewsAndClearingEmptiesIt) {
  CMPIChildFrame* f = OpenPage();
  ASSERT_NE(f, nullptr);
  CQintorView* pane = PaneWithViews(f, {u"占位视图"});
  ASSERT_NE(pane, nullptr);
  Pump();
  pane->SendMessage(WM_COMMAND, 32779, 0);
  CAdjustViewLayoutDlg* d = CAdjustViewLayoutDlg::GetShown();
  ASSERT_NE(d, nullptr);
  pane->SendMessage(WM_COMMAND, 32779, 0);  // one dialog at a time
  EXPECT_EQ(CAdjustViewLayoutDlg::GetShown(), d);
  EXPECT_EQ(d->GetTarget(), pane);
  // only the offered registry rows are listed, the pane's view ticked
  EXPECT_EQ(d->GetList().GetItemCount(), 2);
  EXPECT_EQ(Ticked(*d), (std::vector<CString>{u"占位视图"}));
  EXPECT_EQ(TabButton(*d), CString(u"显示标签"));
  Pump();
  EXPECT_TRUE(QtSaveWindowImage(d->m_hWnd, u"layout_dialog.png"));
  // ticking the second replaces the pane's views by that one
  d->GetList().SetCheck(Item(*d, u"占位报价"), TRUE);
  Pump();
  CIoViewManager& m = pane->GetManager();
  ASSERT_EQ(m.GetIoViewCount(), 1);
  EXPECT_NE(DYNAMIC_DOWNCAST(CPlaceReport, m.GetIoView(0)), nullptr);
  EXPECT_EQ(Ticked(*d), (std::vector<CString>{u"占位报价"}));
  // clearing the only ticked view empties the pane
  d->GetList().SetCheck(Item(*d, u"占位报价"), FALSE);
  Pump();
  EXPECT_EQ(m.GetIoViewCount(), 0);
  EXPECT_TRUE(Ticked(*d).empty());
  // the link group and the tab strip
  d->GetCombo().SetCurSel(5);
  d->SendMessage(WM_COMMAND, MAKEWPARAM(CAdjustViewLayoutDlg::IDC_GROUP, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(d->GetCombo().m_hWnd));
  EXPECT_EQ(m.GetGroupId(), 5);
  const int mode = m.GetTabPosition();
  d->SendMessage(WM_COMMAND, CAdjustViewLayoutDlg::IDC_TABS, 0);
  if (mode == 0) {
    EXPECT_EQ(m.GetTabPosition(), 4);
    EXPECT_EQ(TabButton(*d), CString(u"隐藏标签"));
  }
  // Esc closes the dialog instead of ending a modal loop
  d->SendMessage(WM_COMMAND, IDCANCEL, 0);
  Pump();
  EXPECT_EQ(CAdjustViewLayoutDlg::GetShown(), nullptr);
}

TEST_F(LayoutDialog, TheDialogFollowsTheActivatedPaneAndClosesWithIt) {
  CMPIChildFrame* f = OpenPage();
  ASSERT_NE(f, nullptr);
  CQintorView* first = PaneWithViews(f, {u"占位视图"});
  ASSERT_NE(first, nullptr);
  first->GetManager().SetGroupId(2);
  ASSERT_EQ(first->SplitView(4, 0.5), 1);
  Pump();
  CQintorView* second = nullptr;
  for (CQintorView* p : m_pDesk->panes)
    if (p != first && p->GetChildFrame() == f) second = p;
  ASSERT_NE(second, nullptr);
  second->GetManager().SetGroupId(9);
  f->SetActiveView(first);
  Pump();
  first->SendMessage(WM_COMMAND, 32779, 0);
  CAdjustViewLayoutDlg* d = CAdjustViewLayoutDlg::GetShown();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(static_cast<int>(d->GetCombo().GetItemData(d->GetCombo().GetCurSel())), 2);
  f->SetActiveView(second);
  Pump();
  EXPECT_EQ(d->GetTarget(), second);
  EXPECT_EQ(static_cast<int>(d->GetCombo().GetItemData(d->GetCombo().GetCurSel())), 9);
  EXPECT_TRUE(Ticked(*d).empty());
  // the pane's end closes the dialog
  f->SendMessage(WM_CLOSE);
  Pump();
  EXPECT_EQ(CAdjustViewLayoutDlg::GetShown(), nullptr);
}

TEST_F(LayoutDialog, AQuoteReportMadeHereStartsOnTabClassEight) {
  // the quote report's own row (33358) beside a plain view; the registry
  // keeps the table until the fixture's end
  static const T_IoViewObject types[] = {
      T_IoViewObject(33352, 0, 0, u"占位视图", u"佔位視圖", u"占位视图", u"ZW", u"", u"IoViewPlace", 1,
                     RUNTIME_CLASS(CPlaceView), 1, -1),
      T_IoViewObject(33358, 0, 1, u"报价列表", u"報價列表", u"报价列表", u"BJ", u"", u"IoViewPlaceTabReport", 1,
                     RUNTIME_CLASS(CTabClassReport), 1, -1),
  };
  CFaceScheme::SetIoViewObjects(2, types);
  CMPIChildFrame* f = OpenPage();
  ASSERT_NE(f, nullptr);
  CQintorView* pane = PaneWithViews(f, {u"占位视图"});
  ASSERT_NE(pane, nullptr);
  Pump();
  pane->SendMessage(WM_COMMAND, 32779, 0);
  CAdjustViewLayoutDlg* d = CAdjustViewLayoutDlg::GetShown();
  ASSERT_NE(d, nullptr);
  d->GetList().SetCheck(Item(*d, u"报价列表"), TRUE);
  Pump();
  CIoViewManager& m = pane->GetManager();
  ASSERT_EQ(m.GetIoViewCount(), 1);
  auto* report = DYNAMIC_DOWNCAST(CTabClassReport, m.GetIoView(0));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->classes, std::vector<int>{8});
}

}  // namespace
