// The smaller cell kinds and the grid's messages to its owner: the image
// button's picture and modes, check boxes, complex items, the press in
// column 0, the tip-text request, and the normal grids' private cell and
// spans.
#include "GridCellCheck.h"
#include "GridCellImage.h"
#include "GridCtrlNormal.h"
#include "GridCtrlSys.h"
#include "GridQuoteCells.h"
#include "GridLookSupport.h"
#include "GridTestSupport.h"
#include "WindowInput.h"

using namespace gtest_grid;

namespace {

Gdiplus::Image* Picture(int w, int h) { return new Gdiplus::Bitmap(w, h); }

TEST(GridCellKindsTest, ImageButtonTakesASecondPicture) {
  CGridCellImage cell;
  Gdiplus::Image* first = Picture(16, 32);
  cell.SetImageButtonPicture(first, 2, 1);
  EXPECT_EQ(first, cell.GetButton().GetImage());
  Gdiplus::Image* second = Picture(20, 40);
  cell.SetImageButtonPicture(second, 2, 2);
  EXPECT_EQ(second, cell.GetPicture());
  EXPECT_EQ(second, cell.GetButton().GetImage());
  EXPECT_EQ(2, cell.GetMode());
  cell.SetImageButtonPicture(nullptr, 1, 1);
  EXPECT_EQ(nullptr, cell.GetButton().GetImage()) << "the button keeps no freed picture";
  cell.OnClickDown(CPoint());
  EXPECT_EQ(0, cell.GetMode()) << "one-shot";
  cell.SetTipText(u"加入到自选");
  EXPECT_EQ(CString(u"加入到自选"), CString(cell.GetText()));
}

TEST(GridCellKindsTest, CheckBoxTogglesOnlyInsideItsSquare) {
  Hosted<CGridCtrl> h(4, 3, 1, 1);
  h.grid.SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck2));
  auto* check = static_cast<CGridCellCheck2*>(h.grid.GetCell(2, 1));
  check->SetState(check->GetState() & ~GVIS_READONLY);
  h.grid.Invalidate();
  h.grid.UpdateWindow();
  const CRect box = check->GetCheckPlacement();
  ASSERT_FALSE(box.IsRectEmpty());
  CRect cell;
  h.grid.GetCellRect(2, 1, &cell);
  check->OnClick(CPoint(cell.Width() - 3, cell.Height() / 2));
  EXPECT_FALSE(check->GetCheck());
  check->OnClick(box.CenterPoint() - cell.TopLeft());
  EXPECT_TRUE(check->GetCheck());
  check->SetState(check->GetState() | GVIS_READONLY);
  check->OnClick(box.CenterPoint() - cell.TopLeft());
  EXPECT_TRUE(check->GetCheck()) << "read-only";
}

TEST(GridCellKindsTest, ComplexItemsAnswerClicks) {
  Hosted<CGridCtrl> h(3, 4, 1, 0, CRect(0, 0, 320, 80));
  h.grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellComplex));
  auto* cell = static_cast<CGridCellComplex*>(h.grid.GetCell(1, 0));
  EXPECT_FALSE(cell->DeleteAllItems());
  for (int id : {8801, 8802, 8803}) {
    CComplexItem item;
    CString text;
    text.Format(u"%d", id);
    item.SetText(text);
    item.SetId(id);
    cell->AddItem(item);
  }
  cell->SetItemSlots(3);
  h.grid.MergeCells(1, 0, 1, 3);
  h.grid.Invalidate();
  h.grid.UpdateWindow();
  const CRect second = (*std::next(cell->GetItems().begin()))->GetRect();
  ASSERT_FALSE(second.IsRectEmpty());
  EXPECT_TRUE(cell->OnClickItemAt(second.CenterPoint().x, second.CenterPoint().y));
  EXPECT_EQ(8802, cell->GetData());
  EXPECT_FALSE(cell->OnClickItemAt(second.right + 1, second.CenterPoint().y));
  EXPECT_TRUE(cell->DeleteAllItems());
}

TEST(GridCellKindsTest, PressInColumnZeroGoesOnlyToTheWindowThatAsked) {
  // clang-format off
  struct { bool registered; int messages; } cases[] = {{false, 0}, {true, 1}};
  // clang-format on
  for (const auto& c : cases) {
    Hosted<CGridCtrl> h(4, 3, 1, 0);
    if (c.registered) h.grid.SetColumn0PressTarget(h.host.GetSafeHwnd());
    CPoint p(20, 50);
    h.grid.ClientToScreen(&p);
    QtInjectMouse(h.host, WM_MOUSEMOVE, p);
    QtInjectMouse(h.host, WM_LBUTTONDOWN, p);
    QtInjectMouse(h.host, WM_LBUTTONUP, p);
    Pump();
    int n = 0;
    for (const auto& m : h.host.posted) n += m.first == WM_GRID_COLUMN0_PRESS;
    EXPECT_EQ(c.messages, n) << c.registered;
    for (const auto& m : h.host.posted) EXPECT_NE(static_cast<UINT>(WM_USER + 1), m.first);
  }
}

class CTipCB : public CGridCtrlCB {
 public:
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return TRUE; }
  int32_t OnGetCellTipText(int nRow, int nCol, TCHAR* pBuffer, int nCapacity) override {
    const CString tip(u"Harbour Mills, row tip text longer than the buffer");
    lstrcpynW(pBuffer, tip, nCapacity);
    row = nRow;
    col = nCol;
    return 0;
  }
  int row = -1, col = -1;
};

TEST(GridCellKindsTest, TipTextRequestKnowsTheBufferSize) {
  Hosted<CGridCtrl> h(3, 3, 1, 0);
  CTipCB cb;
  h.grid.SetCallBack(&cb);
  TCHAR buffer[8];
  T_GridTipRequest request{};
  request.hdr.hwndFrom = h.grid.GetSafeHwnd();
  request.hdr.idFrom = GRID_INPLACE_EDIT_ID;
  request.hdr.code = static_cast<UINT>(GVN_TIPTEXT);
  request.row = 2, request.col = 1;
  request.buffer = buffer;
  request.capacity = 8;
  h.grid.SendMessage(WM_NOTIFY, GRID_INPLACE_EDIT_ID, reinterpret_cast<LPARAM>(&request));
  EXPECT_EQ(2, cb.row);
  EXPECT_EQ(1, cb.col);
  EXPECT_EQ(CString(u"Harbour"), CString(buffer));
}

TEST(GridCellKindsTest, NormalGridCopiesIntoItsPrivateCellAndKeepsSpans) {
  Hosted<CGridCtrlNormalSys> h(0, 0, 0, 0);
  h.grid.SetVirtualMode(TRUE);
  ASSERT_TRUE(h.grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys)));
  h.grid.SetColumnCount(4);
  h.grid.SetRowCount(3);
  h.host.fill = [](T_GridItem& item) { item.strText.Format(u"v%d", item.row * 10 + item.col); };
  CGridCellBase* a = h.grid.GetCell(1, 1);
  ASSERT_TRUE(a->IsKindOf(RUNTIME_CLASS(CGridCellNormalSys)));
  CGridCellBase* b = h.grid.GetCell(2, 3);
  EXPECT_EQ(a, b);
  EXPECT_EQ(CString(u"v23"), CString(b->GetText()));
  h.grid.SetCellSpan(1, 1, 3);
  h.grid.SetCellSpan(1, 1, 2);
  ASSERT_EQ(1u, h.grid.GetSpans().size());
  EXPECT_EQ(2, h.grid.GetSpans().begin()->second);
  h.grid.SetCellSpan(1, 1, 1);
  EXPECT_TRUE(h.grid.GetSpans().empty());
  EXPECT_FALSE(h.grid.SetDefaultCellType(RUNTIME_CLASS(CGridCtrl)));
}

// The two-line buy cell measures its text in the larger semibold font it
// draws with; the other painted cells in the cell's own font; without a
// window to borrow a device context from nothing is measured.
TEST(GridCellKindsTest, TheSelBuyCellMeasuresInItsLargerFont) {
  LookScope scope;
  Hosted<CGridCtrlSys> h(3, 3, 1, 0);
  h.grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellSelBuy));
  h.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellTick));
  auto* buy = static_cast<CGridCellSelBuy*>(h.grid.GetCell(1, 0));
  auto* tick = static_cast<CGridCellTick*>(h.grid.GetCell(1, 1));
  ASSERT_NE(buy->GetFont(), nullptr);
  const CString text(u"买一 12.48");
  CClientDC dc(&h.grid);
  LOGFONTW lf = *buy->GetFont();
  lf.lfHeight = static_cast<LONG>(lf.lfHeight * 1.4);
  lf.lfWeight = 600;
  CFont larger;
  ASSERT_TRUE(larger.CreateFontIndirect(&lf));
  CFont* old = dc.SelectObject(&larger);
  const CSize expected = dc.GetTextExtent(text);
  dc.SelectObject(buy->GetFontObject());
  const CSize plain = dc.GetTextExtent(text);
  dc.SelectObject(old);
  EXPECT_EQ(expected, buy->MeasureText(text, &dc));
  EXPECT_EQ(expected, buy->MeasureText(text, nullptr)) << "the grid's device context";
  EXPECT_EQ(plain, tick->MeasureText(text, &dc));
  EXPECT_GT(expected.cx, plain.cx);
  EXPECT_GT(expected.cy, plain.cy);
  CGridCellSelBuy loose;
  EXPECT_EQ(CSize(0, 0), loose.MeasureText(text, nullptr));
}

}  // namespace
