// Clipboard text of the selection, pasting separated text, and reordering
// columns by dragging a header.
#include "Clipboard.h"
#include "GridDropTarget.h"
#include "GridTestSupport.h"
#include "TextCoding.h"
#include "WindowInput.h"

#include <cstring>

using namespace gtest_grid;

namespace {

std::string ClipboardBytes() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    if (p) out.assign(p, GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void PutClipboardText(const std::string& bytes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
  std::memcpy(GlobalLock(h), bytes.c_str(), bytes.size() + 1);
  GlobalUnlock(h);
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

void MakeEditable(CGridCtrl& g) {
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) g.SetItemState(r, c, g.GetItemState(r, c) & ~GVIS_READONLY);
}

TEST(GridClipboardTest, CopyingASelectionGivesTabsAndLineBreaks) {
  Hosted<CGridCtrl> h(4, 4, 1, 1);
  const char16_t* texts[] = {u"a", u"b", u"c", u"d", u"e", u"松"};
  for (int i = 0; i < 6; ++i) h.grid.SetItemText(1 + i / 3, 1 + i % 3, texts[i]);
  h.grid.SetSelectedRange(1, 1, 2, 3);
  h.grid.OnEditCopy();
  const std::string expected = "a\tb\tc\r\nd\te\t" + _Unicode2MultiChar(u"松") + std::string(1, '\0');
  EXPECT_EQ(expected, ClipboardBytes());
  // two cells apart: the range between them with empty fields
  h.grid.SetSelectedRange(-1, -1, -1, -1);
  h.grid.SetItemState(1, 1, h.grid.GetItemState(1, 1) | GVIS_SELECTED);
  h.grid.SetItemState(2, 3, h.grid.GetItemState(2, 3) | GVIS_SELECTED);
  h.grid.OnEditCopy();
  EXPECT_EQ(std::string("a\t\t\r\n\t\t") + _Unicode2MultiChar(u"松") + std::string(1, '\0'), ClipboardBytes());
}

TEST(GridClipboardTest, PastingSeparatedText) {
  Hosted<CGridCtrl> h(5, 4, 1, 1);
  MakeEditable(h.grid);
  PutClipboardText("1,2\n3\t4");
  h.grid.SetFocusCellRC(2, 1);
  h.grid.OnEditPaste();
  // clang-format off
  struct { int r, c; const char16_t* text; } cells[] = {{2, 1, u"1"}, {2, 2, u"2"}, {3, 1, u"3"}, {3, 2, u"4"}};
  // clang-format on
  for (const auto& c : cells) EXPECT_EQ(CString(c.text), h.grid.GetItemText(c.r, c.c)) << c.r << "," << c.c;
  EXPECT_EQ(CCellRange(2, 1, 3, 2), h.grid.GetSelectedCellRange());
  // a hidden column is skipped
  h.grid.SetColumnWidth(2, 0);
  PutClipboardText("x\ty");
  h.grid.SetSelectedRange(-1, -1, -1, -1);
  h.grid.SetFocusCellRC(4, 1);
  h.grid.OnEditPaste();
  EXPECT_EQ(CString(u"y"), h.grid.GetItemText(4, 3));
  // not editable: cut leaves the clipboard as it was
  h.grid.SetEditable(FALSE);
  h.grid.SetSelectedRange(2, 1, 2, 1);
  h.grid.OnEditCut();
  EXPECT_EQ(std::string("x\ty") + std::string(1, '\0'), ClipboardBytes());
  EXPECT_EQ(CString(u"1"), h.grid.GetItemText(2, 1));
}

TEST(GridClipboardTest, DraggingAHeaderReordersColumns) {
  Hosted<CGridCtrl> h(4, 5, 1, 0);
  h.grid.SetHeaderDragMovesColumns(TRUE);
  Pump();
  CPoint from(3 * 60 + 30, 10), to(1 * 60 + 30, 10);
  h.grid.ClientToScreen(&from);
  h.grid.ClientToScreen(&to);
  QtInjectMouse(h.host, WM_MOUSEMOVE, from);
  QtInjectMouse(h.host, WM_LBUTTONDOWN, from);
  QtInjectMouse(h.host, WM_MOUSEMOVE, CPoint(from.x - 5, from.y));
  QtInjectMouse(h.host, WM_MOUSEMOVE, to);
  QtInjectMouse(h.host, WM_LBUTTONUP, to);
  Pump();
  EXPECT_EQ((std::vector<int>{0, 3, 1, 2, 4}), h.grid.GetColumnOrder());
  EXPECT_EQ(-1, h.grid.GetDraggedColumn());
}

// Drags from cell (row, col) to row toRow of the same column with the mouse.
void DragCell(Hosted<CGridCtrl>& h, int row, int col, int toRow) {
  CPoint from(col * 60 + 30, row * 20 + 10), to(col * 60 + 30, toRow * 20 + 10);
  h.grid.ClientToScreen(&from);
  h.grid.ClientToScreen(&to);
  QtInjectMouse(h.host, WM_MOUSEMOVE, from);
  QtInjectMouse(h.host, WM_LBUTTONDOWN, from);
  QtInjectMouse(h.host, WM_MOUSEMOVE, CPoint(from.x, from.y + 6));
  QtInjectMouse(h.host, WM_MOUSEMOVE, to);
  QtInjectMouse(h.host, WM_LBUTTONUP, to);
  Pump();
}

TEST(GridClipboardTest, DraggingSelectedCellsInsideTheGridLosesNothing) {
  // a plain editable grid: rows can move only with a row order, which it has not
  Hosted<CGridCtrl> h(6, 3, 1, 0);
  MakeEditable(h.grid);
  h.grid.SetDragAndDrop(TRUE);
  const char16_t* texts[] = {u"甲", u"乙", u"丙", u"丁", u"戊", u"己"};
  for (int r = 1; r <= 2; ++r)
    for (int c = 0; c < 3; ++c) h.grid.SetItemText(r, c, texts[(r - 1) * 3 + c]);
  Pump();
  h.grid.SetSelectedRange(1, 0, 1, 2);
  DragCell(h, 1, 1, 4);
  for (int r = 1; r <= 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(h.grid.GetItemText(r, c), CString(texts[(r - 1) * 3 + c])) << r << "," << c;

  // with a row order the row moves, and its cells go with it
  h.grid.ResetRowOrder();
  h.grid.SetSelectedRange(1, 0, 1, 2);
  DragCell(h, 1, 2, 4);  // another column: no double click
  EXPECT_EQ(h.grid.GetRowOrder(), (std::vector<int>{0, 2, 3, 4, 1, 5}));
  for (int r = 1; r <= 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(h.grid.GetItemText(r, c), CString(texts[(r - 1) * 3 + c])) << r << "," << c;
}

TEST(GridClipboardTest, DropTargetServesOnlyItsGrid) {
  Hosted<CGridCtrl> h(4, 4, 1, 1);
  CGridDropTarget target;
  EXPECT_FALSE(target.Register(nullptr));
  ASSERT_TRUE(target.Register(&h.grid) || COleDropTarget::FromWindow(h.grid.GetSafeHwnd()));
  EXPECT_EQ(DROPEFFECT_NONE, target.OnDragScroll(&h.host, MK_CONTROL, CPoint()));
  COleDataObject data;
  EXPECT_EQ(DROPEFFECT_NONE, target.OnDragOver(&h.host, &data, 0, CPoint()));
}

}  // namespace
