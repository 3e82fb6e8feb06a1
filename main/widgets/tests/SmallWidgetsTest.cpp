// The small widgets on real windows: the upper-case edit procedure, the
// progress bar's bands and text, the check button's states and clicks, the
// tab button and the trade cell's colours, arrow and lines.
#include "CustomProgress.h"
#include "DlgCheckBtn.h"
#include "GridCellTrade.h"
#include "GridViewLook.h"
#include "GridCtrl.h"
#include "SkinManager.h"
#include "TabNcButton.h"
#include "UpperCaseEdit.h"
#include "WidgetsTestSupport.h"

namespace {

using wgtest::CHost;

// Checks small widgets by their state and by exact pixel colours. The edit, progress bar and check
// buttons live as child windows of a CHost: a test changes them, redraws where needed, pumps
// messages so that the paint is done, and reads the window through Pixel. The tab button and the
// trade cells draw straight into a MemCanvas, which can be read as soon as the drawing call is
// over. Both readers drop the top byte, so their results compare equal to RGB values.
COLORREF Pixel(HWND h, int x, int y) { return QtGetWindowPixel(h, x, y) & 0xFFFFFF; }

struct MemCanvas {
  CClientDC screen{nullptr};
  CDC dc;
  CBitmap bm;
  CBitmap* old = nullptr;
  MemCanvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
    dc.CreateCompatibleDC(&screen);
    // Made for the screen DC: a new memory DC holds a one-pixel monochrome bitmap, and one made to
    // match it would have no colours.
    bm.CreateCompatibleBitmap(&screen, w, h);
    old = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
  // The bitmap has to leave the DC before the members are destroyed, since GDI does not delete a
  // selected bitmap.
  ~MemCanvas() { dc.SelectObject(old); }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y) & 0xFFFFFF; }
  // Counts pixels of exactly this colour; right and bottom are excluded. The rectangle must lie
  // inside the bitmap, because GetPixel gives CLR_INVALID outside it and the mask turns that into
  // white.
  int Count(COLORREF c, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
    return n;
  }
};

TEST(UpperCaseEdit, TypedLettersBecomeCapitalsAndWideCharactersStayWhole) {
  CHost host;
  ASSERT_TRUE(host.Make());
  HWND edit =
      CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, host.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_TRUE(edit);
  InstallUpperCaseEditProc(edit);
  // One WM_CHAR per UTF-16 unit, as typing sends them; digits, brackets, the capital X and the
  // Chinese characters pass unchanged.
  for (char16_t c : std::u16string(u"ma(5)X中文")) SendMessageW(edit, WM_CHAR, c, 1);
  EXPECT_EQ(CString(u"MA(5)X中文"), wgtest::Text(edit));
  SetWindowTextW(edit, u"ma");  // only typing is changed
  EXPECT_EQ(CString(u"ma"), wgtest::Text(edit));
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnOldUpperCaseEditProc));
}

TEST(CustomProgress, BandsUpToThePositionAndThePercentage) {
  CHost host;
  ASSERT_TRUE(host.Make());
  CCustomProgress bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 208, 20), &host, 100));
  struct Case {
    int pos;
    const char16_t* text;
  } cases[] = {{0, u""}, {50, u"50%"}, {100, u"100%"}, {101, u""}};
  for (const Case& c : cases) {
    bar.SetPos(c.pos);
    wgtest::Pump();
    EXPECT_EQ(CString(c.text), bar.GetShownText()) << c.pos;
  }
  bar.SetRange(0, 3);
  bar.SetPos(1);
  EXPECT_EQ(CString(u"33%"), bar.GetShownText());
  bar.SetRange(0, 100);
  // 208 pixels make 104 bands of 2, so half is 52 bands and the fill reaches x = 104.
  bar.SetPos(50);
  bar.RedrawWindow();
  wgtest::Pump();
  // band 52 (104..106) is drawn whole, band 53 is background; band 0 has the start colour
  EXPECT_EQ(RGB(60, 190, 250), Pixel(bar.m_hWnd, 0, 2));
  EXPECT_NE(RGB(26, 130, 240), Pixel(bar.m_hWnd, 105, 2));
  EXPECT_EQ(RGB(26, 130, 240), Pixel(bar.m_hWnd, 107, 2));
  EXPECT_EQ(RGB(26, 130, 240), Pixel(bar.m_hWnd, 200, 2));
  bar.SetPos(0);
  wgtest::Pump();
  EXPECT_EQ(RGB(26, 130, 240), Pixel(bar.m_hWnd, 5, 2));
  bar.SetProgressText(u"Reading blocks");
  // In percent mode position 80 would colour x = 5, so the background there shows that the text
  // has replaced the bar.
  bar.SetPos(80);
  wgtest::Pump();
  EXPECT_EQ(CString(u"Reading blocks"), bar.GetShownText());
  EXPECT_EQ(RGB(26, 130, 240), Pixel(bar.m_hWnd, 5, 2));  // no bar in text mode
}

TEST(DlgCheckBtn, StatesClicksAndTheGroup) {
  CHost host;
  ASSERT_TRUE(host.Make());
  auto make = [&](int id, int y) {
    HWND h = CreateWindowExW(0, u"BUTTON", u"Show volume", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, y, 160, 20,
                             host.m_hWnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    auto* b = new CDlgCheckBtn;
    EXPECT_TRUE(b->SubclassWindow(h));
    return b;
  };
  CDlgCheckBtn* a = make(201, 10);
  CDlgCheckBtn* b = make(202, 40);
  // The button was made as BS_AUTOCHECKBOX; subclassing must turn its type into BS_OWNERDRAW, so
  // Windows neither draws nor toggles it.
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), a->GetStyle() & 0x1F);
  // The press is at (5, 5) inside the button; up says where the mouse is let go, which decides
  // whether it counts as a click.
  auto click = [&](CDlgCheckBtn* btn, CPoint up) {
    btn->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    btn->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
  };
  click(a, CPoint(5, 5));
  EXPECT_EQ(1, a->GetCheck());
  EXPECT_EQ(BST_CHECKED, a->SendMessage(BM_GETCHECK));
  ASSERT_EQ(1u, host.commands.size());
  EXPECT_EQ(std::make_pair(201, 0), host.commands[0]);
  click(a, CPoint(500, 5));  // released outside: nothing
  EXPECT_EQ(1, a->GetCheck());
  EXPECT_EQ(1u, host.commands.size());
  a->SendMessage(BM_SETCHECK, 2);
  click(a, CPoint(5, 5));  // a foreign state stays, the parent still hears of it
  EXPECT_EQ(2, a->GetCheck());
  EXPECT_EQ(2u, host.commands.size());

  // the drawn tick, and the disabled look
  a->SetCheck(1);
  a->RedrawWindow();
  wgtest::Pump();
  EXPECT_GT(wgtest::Text(a->m_hWnd).GetLength(), 0);
  // A 13 pixel square centred in the button's height of 20: (20 - 13) / 2 gives top 3.
  CRect square(0, 3, 13, 16);
  int green = 0;
  for (int y = square.top; y < square.bottom; ++y)
    for (int x = square.left; x < square.right; ++x) green += Pixel(a->m_hWnd, x, y) == RGB(33, 161, 33);
  EXPECT_GT(green, 10);
  EXPECT_EQ(RGB(127, 127, 127), Pixel(a->m_hWnd, 0, 3));
  a->EnableWindow(FALSE);
  a->RedrawWindow();
  wgtest::Pump();
  EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF, Pixel(a->m_hWnd, 0, 3));
  // The check is still 1, but a disabled button shows no green tick inside its border.
  EXPECT_EQ(0, [&] {
    int n = 0;
    for (int y = 4; y < 15; ++y)
      for (int x = 1; x < 12; ++x) n += Pixel(a->m_hWnd, x, y) == RGB(33, 161, 33);
    return n;
  }());

  CCheckBtnGroup group;
  group.Add(a);
  // Added twice, kept once: the count below is 2, not 3.
  group.Add(a);
  group.Add(b);
  EXPECT_EQ(2u, group.GetCount());
  a->SendMessage(BM_SETCHECK, 1);
  b->SendMessage(BM_SETCHECK, 1);
  group.UncheckOthers(b);
  EXPECT_EQ(0, a->GetCheck());
  EXPECT_EQ(1, b->GetCheck());
  group.UncheckAll();
  EXPECT_EQ(0, b->GetCheck());
  group.Remove(a);
  EXPECT_EQ(1u, group.GetCount());
}

TEST(TabNcButton, SelectedTabLinesAndHiddenTab) {
  MemCanvas c(120, 40, RGB(255, 255, 255));
  CTabNcButton tab;
  CRect rc(10, 10, 90, 30);
  tab.SetRect(&rc);
  tab.SetTextBkgColor(RGB(10, 10, 10), RGB(20, 20, 20), RGB(200, 30, 30));
  tab.SetTextFrameColor(RGB(0, 200, 0), RGB(0, 0, 0), RGB(0, 0, 0));
  tab.SetCheckLine(1);
  tab.SetRightLine(1);
  tab.SetCheck(TRUE);
  {
    // The Graphics lives in its own block so that its drawing is finished before the pixels are
    // read.
    Gdiplus::Graphics g(c.dc.GetSafeHdc());
    tab.DrawButton(&g);
  }
  EXPECT_EQ(RGB(200, 30, 30), c.At(40, 25));  // pressed colour while selected
  EXPECT_EQ(RGB(0, 200, 0), c.At(40, 10));    // the top line
  EXPECT_EQ(RGB(0, 200, 0), c.At(89, 25));    // the right line
  MemCanvas hidden(120, 40, RGB(255, 255, 255));
  tab.SetVisiable(FALSE);
  {
    Gdiplus::Graphics g(hidden.dc.GetSafeHdc());
    tab.DrawButton(&g);
  }
  // No colour given to the tab is white, so 4800 white pixels mean that nothing was drawn.
  EXPECT_EQ(120 * 40, hidden.Count(RGB(255, 255, 255), CRect(0, 0, 120, 40)));
}

class GridCellTradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Make(500, 300));
    ASSERT_TRUE(grid.Create(CRect(0, 0, 480, 280), &host, 300));
    // Set before the rows and columns, so the cells are created as CGridCellTrade and the cast in
    // Cell succeeds.
    grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellTrade));
    grid.SetRowCount(3);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.GetDefaultCell(FALSE, FALSE)->SetBackClr(RGB(0, 0, 0));
    grid.GetDefaultCell(FALSE, FALSE)->SetTextClr(RGB(230, 230, 230));
    grid.GetDefaultCell(TRUE, FALSE)->SetBackClr(RGB(20, 20, 60));
    grid.GetDefaultCell(TRUE, FALSE)->SetTextClr(RGB(200, 200, 0));
  }
  CGridCellTrade* Cell(int r, int c) {
    auto* cell = dynamic_cast<CGridCellTrade*>(grid.GetCell(r, c));
    EXPECT_TRUE(cell);
    return cell;
  }
  CHost host;
  // Declared after host, so it is destroyed first, while its parent window still exists.
  CGridCtrl grid;
};

TEST_F(GridCellTradeTest, SelectionFlashAndHeaderColours) {
  CGridCellTrade* cell = Cell(1, 0);
  ASSERT_TRUE(cell);
  cell->SetText(u"Cedar Hill");
  cell->SetTextClr(RGB(255, 60, 60));
  MemCanvas c(200, 40);
  cell->SetState(GVIS_SELECTED);
  ASSERT_TRUE(cell->Draw(&c.dc, 1, 0, CRect(0, 0, 120, 24)));
  EXPECT_EQ(RGB(44, 44, 52), c.At(118, 2));
  EXPECT_GT(c.Count(RGB(255, 60, 60), CRect(0, 0, 120, 24)), 5);  // keeps its own text colour

  unsigned long skin = 0;
  CSkinManager::Ins().GetOneColor(CGridCellTrade::kFlashSkinColor, skin);
  cell->SetState(GVIS_FLASHING);
  cell->SetFlashCount(2);
  cell->Draw(&c.dc, 1, 0, CRect(0, 0, 120, 24));
  EXPECT_EQ(static_cast<COLORREF>(skin) & 0xFFFFFF, c.At(118, 2));
  // light text on the light flash is drawn darker, far enough from it to read
  EXPECT_EQ(c.Count(RGB(255, 60, 60), CRect(0, 0, 120, 24)), 0);
  int readable = 0;
  // The flash background has no luma distance from itself, so just the text can reach the margin.
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 24; ++y)
      if (std::abs(GridLuma(c.At(x, y)) - GridLuma(static_cast<COLORREF>(skin))) >= kGridReadableMargin) ++readable;
  EXPECT_GT(readable, 5);
  // Flash count 2 paints the flash colour, count 1 the normal background, black from SetUp.
  cell->SetFlashCount(1);
  cell->Draw(&c.dc, 1, 0, CRect(0, 0, 120, 24));
  EXPECT_EQ(RGB(0, 0, 0), c.At(118, 2));
  // A background equal to the flash colour would hide the change between the two, so the cell
  // paints grey 127 instead.
  cell->SetBackClr(static_cast<COLORREF>(skin));
  cell->Draw(&c.dc, 1, 0, CRect(0, 0, 120, 24));
  EXPECT_EQ(RGB(127, 127, 127), c.At(118, 2));

  CGridCellTrade* head = Cell(0, 1);
  head->SetText(u"Price");
  head->SetState(head->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
  MemCanvas h(200, 40);
  head->Draw(&h.dc, 0, 1, CRect(0, 0, 120, 24));
  EXPECT_EQ(RGB(20, 20, 60), h.At(118, 2));
  EXPECT_EQ(false, cell->Draw(nullptr, 1, 0, CRect(0, 0, 10, 10)));
  EXPECT_EQ(false, cell->Draw(&c.dc, 1, 0, CRect(0, 0, 0, 10)));
}

TEST_F(GridCellTradeTest, SortArrowBesideTheTextAndTheBottomLine) {
  grid.SetSortColumn(1);
  CGridCellTrade* head = Cell(0, 1);
  head->SetText(u"Price");
  head->SetState(head->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
  // The columns holding at least one red pixel, in rising order: front is the arrow's left edge,
  // back its right.
  auto redX = [](MemCanvas& c) {
    std::vector<int> xs;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 24; ++y)
        if (c.At(x, y) == RGB(255, 0, 0)) {
          xs.push_back(x);
          break;
        }
    return xs;
  };
  head->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  MemCanvas right(200, 40);
  head->Draw(&right.dc, 0, 1, CRect(0, 0, 160, 24));
  const auto r = redX(right);
  ASSERT_FALSE(r.empty());
  // Right-aligned text begins at 160 - w; the arrow has to end there, with 2 pixels of leeway.
  const int w = head->GetTextExtent(u"Price", &right.dc).cx;
  EXPECT_LT(r.back(), 160 - w + 2);  // left of right-aligned text
  head->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  MemCanvas left(200, 40);
  head->Draw(&left.dc, 0, 1, CRect(0, 0, 160, 24));
  const auto l = redX(left);
  ASSERT_FALSE(l.empty());
  EXPECT_GT(l.front(), 10);  // right of left-aligned text
  MemCanvas narrow(200, 40);
  head->Draw(&narrow.dc, 0, 1, CRect(0, 0, 8, 24));
  EXPECT_TRUE(redX(narrow).empty());

  CGridCellTrade* cell = Cell(2, 0);
  cell->SetText(u"Order 7");
  cell->SetDrawBottomLine(1);
  MemCanvas c(200, 40);
  cell->Draw(&c.dc, 2, 0, CRect(0, 0, 120, 24));
  // The area reaches past the 120 by 24 cell so that a line on its lower edge is counted too.
  EXPECT_GT(c.Count(CGridCellTrade::kLineColor, CRect(0, 0, 130, 30)), 50);
  EXPECT_LE(cell->GetTextExtent(u"A rather long order text for Cedar Hill").cx, grid.GetDefCellWidth());
}

}  // namespace
