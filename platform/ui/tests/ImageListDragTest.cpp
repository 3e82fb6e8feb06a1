// Drag images over a real window: drawn at the hot spot, over child
// windows, moved, hidden and shown again, and the covered pixels put back
// each time.
#include "AfxWin.h"
#include "ControlTestSupport.h"
#include "GdiTestSupport.h"
#include "ImageList.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(200, 30, 40);

// An 8 x 8 image: the key colour around a 4 x 4 square of ink at (2, 2).
HBITMAP DragPicture() {
  gditest::Canvas c(8, 8, kKey);
  HBRUSH b = CreateSolidBrush(kInk);
  RECT r{2, 2, 6, 6};
  FillRect(c.dc(), &r, b);
  DeleteObject(b);
  HBITMAP copy = CreateBitmap(8, 8, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  BitBlt(dc, 0, 0, 8, 8, c.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  return copy;
}

struct DragImages : ::testing::Test {
  wintest::WindowGuard guard;
  HWND top = nullptr;
  HWND child = nullptr;
  CImageList list;
  void SetUp() override {
    top = guard(wintest::MakeTop(50, 50, 320, 240));
    child = ctltest::MakeControl(top, u"Static", u"示例科技", SS_LEFT, 5, 100, 60, 120, 40);
    wintest::Pump();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    wintest::Pump();
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR32 | ILC_MASK, 0, 1));
    CBitmap bm;
    bm.Attach(DragPicture());
    ASSERT_EQ(list.Add(&bm, kKey), 0);
  }
  void TearDown() override { CImageList::EndDrag(); }
  COLORREF At(int x, int y) { return QtGetWindowPixel(top, x, y); }
  // the window's pixels in a rectangle (window coordinates)
  std::vector<COLORREF> Pixels(RECT r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(At(x, y));
    return out;
  }
  static std::vector<COLORREF> Part(const std::vector<COLORREF>& whole, RECT r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(whole[static_cast<size_t>(y * 320 + x)]);
    return out;
  }
  // the ink of an image whose hot spot (3, 3) is at (x, y)
  bool InkAt(int x, int y) { return At(x - 3 + 2, y - 3 + 2) == kInk && At(x - 3 + 5, y - 3 + 5) == kInk; }
};

}  // namespace

TEST_F(DragImages, DrawnAtTheHotSpotMovedHiddenAndTheCoveredPixelsPutBack) {
  RECT area{0, 0, 320, 240};
  std::vector<COLORREF> before = Pixels(area);
  EXPECT_FALSE(CImageList::DragEnter(CWnd::FromHandle(top), CPoint(40, 40))) << "no drag begun";

  ASSERT_TRUE(list.BeginDrag(0, CPoint(3, 3)));
  ASSERT_TRUE(CImageList::DragEnter(CWnd::FromHandle(top), CPoint(40, 50)));
  EXPECT_TRUE(InkAt(40, 50));
  EXPECT_EQ(At(37, 47), before[47 * 320 + 37]) << "the key colour leaves the window showing";
  CPoint at, hot;
  CImageList* drag = CImageList::GetDragImage(&at, &hot);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->GetImageCount(), 1);
  EXPECT_EQ(at, CPoint(40, 50));
  EXPECT_EQ(hot, CPoint(3, 3));

  // moving puts back what was under the old place; the image goes over the child
  RECT childRect;
  GetWindowRect(child, &childRect);
  RECT wr;
  GetWindowRect(top, &wr);
  int cx = childRect.left - wr.left + 20, cy = childRect.top - wr.top + 10;
  ASSERT_TRUE(CImageList::DragMove(CPoint(cx, cy)));
  EXPECT_FALSE(InkAt(40, 50));
  EXPECT_TRUE(InkAt(cx, cy));
  EXPECT_EQ(Pixels(RECT{36, 46, 46, 56}), Part(before, RECT{36, 46, 46, 56}));

  // hidden, it does not follow the moves; shown again, it is where the last move was
  ASSERT_TRUE(CImageList::DragShowNolock(FALSE));
  EXPECT_FALSE(InkAt(cx, cy));
  ASSERT_TRUE(CImageList::DragMove(CPoint(200, 180)));
  EXPECT_FALSE(InkAt(200, 180));
  ASSERT_TRUE(CImageList::DragShowNolock(TRUE));
  EXPECT_TRUE(InkAt(200, 180));

  // leaving and ending leave the window as it was
  ASSERT_TRUE(CImageList::DragLeave(CWnd::FromHandle(top)));
  EXPECT_EQ(Pixels(area), before);
  CImageList::EndDrag();
  EXPECT_EQ(CImageList::GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_FALSE(CImageList::DragMove(CPoint(10, 10)));
  EXPECT_FALSE(CImageList::DragShowNolock(TRUE));
  EXPECT_EQ(Pixels(area), before);
  CWnd::DeleteTempMap();
}

TEST_F(DragImages, BeginDragCopiesTheImageAndRefusesOneThatDoesNotExist) {
  EXPECT_FALSE(ImageList_BeginDrag(list.GetSafeHandle(), 1, 0, 0));
  EXPECT_FALSE(ImageList_BeginDrag(nullptr, 0, 0, 0));
  ASSERT_TRUE(ImageList_BeginDrag(list.GetSafeHandle(), 0, 0, 0));
  // the list may change or go while the drag runs
  list.DeleteImageList();
  ASSERT_TRUE(ImageList_DragEnter(top, 60, 60));
  EXPECT_EQ(At(62, 62), kInk);
  // a drag begun anew ends the old one and puts its pixels back
  CImageList other;
  ASSERT_TRUE(other.Create(8, 8, ILC_COLOR32 | ILC_MASK, 0, 1));
  CBitmap bm;
  bm.Attach(DragPicture());
  other.Add(&bm, kKey);
  ASSERT_TRUE(other.BeginDrag(0, CPoint(0, 0)));
  EXPECT_NE(At(62, 62), kInk);
  // a lock window that went away leaves nothing to draw on
  HWND gone = wintest::MakeTop(10, 10, 100, 100);
  ASSERT_TRUE(ImageList_DragEnter(gone, 20, 20));
  DestroyWindow(gone);
  EXPECT_TRUE(ImageList_DragMove(30, 30));
  EXPECT_TRUE(ImageList_DragLeave(gone));
  ImageList_EndDrag();
}
