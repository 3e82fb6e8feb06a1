// The small parts of the framework: the resizable dialog's control flags,
// the context-menu trimming of a locked page, the wrap view seen through to
// its pane, and the price title's colours by the sign of the change.
#include <algorithm>

#include "ResizingDialog.h"
#include "SkinManager.h"
#include "StaticSD.h"
#include "ViewFrameTestSupport.h"
#include "WrapView.h"

using namespace vftest;

namespace {

// Adds nothing to the base fixture but the suite name.
class SmallParts : public ViewFrameTest {};

// Holds one control for each behaviour under test: stretching, moving and staying put.
class CMonitorDlg : public CResizingDialog {
 public:
  CMonitorDlg() : CResizingDialog(IDD_TEST_MONITOR, nullptr) {}
  BOOL OnInitDialog() override {
    CResizingDialog::OnInitDialog();
    AddControl(IDC_TEST_LIST, 12);  // stretches both ways
    AddControl(IDC_TEST_CLOSE, 3);  // follows the bottom-right corner
    AddControl(IDC_TEST_NOTE, 0);   // registers nothing
    // FALSE tells Windows not to set the default focus itself.
    return FALSE;
  }
  // Gives the rectangle in client coordinates, so that values from before and after a resize
  // compare without the dialog's place on the screen.
  CRect Of(int id) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  }
};

TEST_F(SmallParts, ResizingMovesAndStretchesByTheControlsFlags) {
  CMonitorDlg d;
  ASSERT_TRUE(d.Create(IDD_TEST_MONITOR, nullptr));
  Pump();
  EXPECT_EQ(d.GetControlCount(), 2);
  // An entry packs the flags into the high word and the control id into the low one; 1814 is the
  // id of the list.
  EXPECT_EQ(d.GetControlEntry(0), (12u << 16) | 1814u);
  CResizingDialog probe(IDD_TEST_MONITOR);
  // Only the low 16 bits of an id are kept, so 0x12345 is stored as 0x2345. No window is needed to
  // register a control.
  probe.AddControl(0x12345, 5);
  EXPECT_EQ(probe.GetControlEntry(0), (5u << 16) | 0x2345u);
  const CRect list = d.Of(IDC_TEST_LIST), close = d.Of(IDC_TEST_CLOSE), note = d.Of(IDC_TEST_NOTE);
  CRect w;
  d.GetWindowRect(&w);
  // The dialog grows by 60 by 40. Flags 12 turn all of that into size, flags 3 turn it into an
  // offset, and the unregistered note takes none of it.
  d.SetWindowPos(nullptr, 0, 0, w.Width() + 60, w.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  const CRect list2 = d.Of(IDC_TEST_LIST), close2 = d.Of(IDC_TEST_CLOSE), note2 = d.Of(IDC_TEST_NOTE);
  EXPECT_EQ(list2.TopLeft(), list.TopLeft());
  EXPECT_EQ(list2.Width(), list.Width() + 60);
  EXPECT_EQ(list2.Height(), list.Height() + 40);
  EXPECT_EQ(close2.Size(), close.Size());
  EXPECT_EQ(close2.TopLeft(), close.TopLeft() + CPoint(60, 40));
  EXPECT_EQ(note2, note);
  // never smaller than created
  MINMAXINFO mmi{};
  // Asked after the growth but compared with the width from before it, so the minimum has to be
  // the created size and not the current one.
  d.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, w.Width());
  d.DestroyWindow();
  Pump();
}

// The returned number counts removed separators too. The first call takes one of eight items; the
// second takes 32779, 200, 34012 and one of the two separators, four of seven, which leaves three.
TEST_F(SmallParts, ALockedPageLosesItsLayoutItemsAndNoTwoSeparatorsMeet) {
  CMPIChildFrame* f = OpenPage();
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 100, u"打开");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 32779, u"版面布局");
  menu.AppendMenu(MF_STRING, 200, u"分割窗口");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 34012, u"关闭窗口");
  menu.AppendMenu(MF_STRING, 300, u"隐藏我");
  menu.AppendMenu(MF_STRING, 400, u"属性");
  EXPECT_EQ(f->AdjustViewContextMenu(&menu, {u"隐藏我"}), 1);  // unlocked: only the hidden text
  f->SetLockSplit(TRUE);
  EXPECT_EQ(f->AdjustViewContextMenu(&menu, {}), 4);
  // GetMenuItemID() gives 0 for a separator, hence the 0 in the expected list.
  std::vector<UINT> ids;
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) ids.push_back(menu.GetMenuItemID(i));
  EXPECT_EQ(ids, (std::vector<UINT>{100, 0, 400}));
}

TEST_F(SmallParts, AWrapViewIsSeenThroughToThePaneAndItsView) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  CWnd* wrap = f->CreateWrapView(4321);
  ASSERT_NE(wrap, nullptr);
  // The two SetParent() calls build the nesting pane manager, wrap view, hosted view. The lookups
  // below must then work down to the hosted view and up to the pane.
  wrap->SetParent(&pane->GetManager());
  CPlaceView* hosted = AddView(pane, u"乙");
  hosted->SetParent(wrap);
  EXPECT_EQ(static_cast<CWrapView*>(wrap)->GetHostedWnd(), hosted);
  // The wrap view itself is made active, so finding the pane means climbing out of it.
  f->SetActiveView(static_cast<CView*>(wrap));
  EXPECT_EQ(f->GetActiveQintorView(), pane);
  EXPECT_EQ(hosted->GetParentQintorView(), pane);
}

TEST_F(SmallParts, ThePriceTitleColoursTheValuesBySign) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  CPlaceView* v = static_cast<CPlaceView*>(pane->GetManager().GetView(0));
  // Index 6 is expected for a rise, 7 for no change and 8 for a fall. Three distinct colours keep
  // a wrong choice from passing.
  v->m_aIoViewColor[6] = RGB(250, 0, 0);
  v->m_aIoViewColor[7] = RGB(0, 0, 250);
  v->m_aIoViewColor[8] = RGB(0, 250, 0);
  CStaticSD title;
  ASSERT_TRUE(title.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 48), v, 77));
  const struct {
    const char16_t* value;
    COLORREF clr;
  } cases[] = {{u"12.30|+0.20|+1.65%", RGB(250, 0, 0)},
               {u"12.30|-0.20|-1.60%", RGB(0, 250, 0)},
               {u"12.10|0.00|0.00%", RGB(0, 0, 250)}};
  for (const auto& c : cases) {
    // The value text is price, change and percentage, parted by bars; the sign of the change
    // decides the colour.
    title.SetTexts(u"星河电子(300117)", c.value);
    Pump();
    CRect r;
    title.GetWindowRect(&r);
    CRect top;
    m_pDesk->GetWindowRect(&top);
    int hits = 0;
    // Only the right half is searched, where the values are expected. Screen positions become
    // window positions by subtracting the desk's corner, and the mask drops the top byte before
    // the exact comparison.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left + r.Width() / 2; x < r.right; ++x)
        hits += (QtGetWindowPixel(m_pDesk->m_hWnd, x - top.left, y - top.top) & 0xFFFFFF) == c.clr;
    EXPECT_GT(hits, 20) << qtstr::ToUtf8(c.value);
  }
}

TEST_F(SmallParts, TheNameAndCodeOfANarrowPriceTitleShrinkBeforeThePrice) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  CPlaceView* v = static_cast<CPlaceView*>(pane->GetManager().GetView(0));
  v->m_aIoViewColor[1] = RGB(0, 0, 250);  // the code
  v->m_aIoViewColor[6] = RGB(250, 0, 0);  // the price (no change given: the rise colour)
  unsigned long name = 0;
  CSkinManager::Ins().GetOneColor(34, name);
  CRect top;
  m_pDesk->GetWindowRect(&top);
  // the columns holding the name or code and those holding the price
  auto columns = [&](CStaticSD& t, int& nameRight, int& codePixels, int& priceLeft) {
    CRect r;
    t.GetWindowRect(&r);
    // The start values mark "nothing found". Without a price pixel priceLeft stays 1048576 and
    // fails the width check below; without a name pixel nameRight stays -1 and still counts as
    // left of the price.
    nameRight = -1, codePixels = 0, priceLeft = 1 << 20;
    for (int y = r.top; y < r.bottom - 2; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = QtGetWindowPixel(m_pDesk->m_hWnd, x - top.left, y - top.top) & 0xFFFFFF;
        if (c == (name & 0xFFFFFF) || c == RGB(0, 0, 250)) nameRight = std::max(nameRight, x - r.left);
        if (c == RGB(0, 0, 250)) ++codePixels;
        if (c == RGB(250, 0, 0)) priceLeft = std::min(priceLeft, x - r.left);
      }
  };
  // The widths stand for ample, tight and very narrow room. At 90 only two things are required:
  // the price is drawn, and the name or code doesn't reach it.
  const int widths[] = {420, 200, 90};
  CStaticSD titles[3];
  for (int i = 0; i < 3; ++i) {
    // Rows are 60 apart and titles 52 high, so no title covers pixels of the next.
    ASSERT_TRUE(titles[i].Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, i * 60, widths[i], i * 60 + 52), v, 78 + i));
    titles[i].SetTexts(u"星河电子(300117)", u"12.30");
  }
  Pump();
  for (int i = 0; i < 3; ++i) {
    const int width = widths[i];
    int nameRight = 0, code = 0, priceLeft = 0;
    columns(titles[i], nameRight, code, priceLeft);
    ASSERT_LT(priceLeft, width) << width << ": the price is drawn";
    EXPECT_LT(nameRight, priceLeft) << width;
    if (width == 420) { EXPECT_GT(code, 20) << "room for the code"; }
    if (width == 200) {
      EXPECT_GT(code, 20) << "the code stays, smaller with the name";
      EXPECT_GT(nameRight, 60) << "the whole name, smaller";
    }
  }
  // The picture is only saved, not compared with a reference.
  EXPECT_TRUE(QtSaveWindowImage(m_pDesk->m_hWnd, u"narrow_titles.png"));
}

}  // namespace
