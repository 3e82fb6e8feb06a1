// The main frame's MDI client: the background picture stretched over the
// whole client area, and none without a picture file; the client area over
// the side edges of the sunken frame.
#include <filesystem>

#include "GdiPlus.h"
#include "GoldenImage.h"
#include "ImageHelper.h"
#include "MDIClientEx.h"
#include "ViewFrameTestSupport.h"
#include "WindowPaint.h"

using namespace vftest;

namespace {

// Puts a two-coloured picture where the MDI client looks for its background, subclasses the desk's
// real client window and reads the painted pixels back. Red on the left and blue on the right show
// both that the picture is drawn and how far it is stretched. The picture has to be written before
// the CMDIClientEx object is made, and each test gives the window back before that object goes out
// of scope.
class MDIClient : public ViewFrameTest {
 protected:
  // A 40 x 20 picture: its left half red, its right half blue.
  void WritePicture() {
    std::filesystem::create_directories(InstallDir() / "image");
    Gdiplus::Bitmap picture(40, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        picture.SetPixel(x, y, x < 20 ? Gdiplus::Color(255, 220, 30, 30) : Gdiplus::Color(255, 30, 30, 220));
    CLSID jpeg{};
    // A failed ASSERT leaves just this helper, not the calling test.
    ASSERT_GE(GetEncoderClsid(u"image/jpeg", &jpeg), 0);
    const auto file = InstallDir() / "image" / "MainFrameBkGroud.jpg";
    ASSERT_EQ(picture.Save(reinterpret_cast<const WCHAR*>(file.u16string().c_str()), &jpeg), Gdiplus::Ok);
  }
  // Takes a point in the MDI client's coordinates and maps it to the desk, whose window the pixel
  // is read from. The mask drops the top byte, leaving the plain colour.
  COLORREF Pixel(int x, int y) {
    CPoint p(x, y);
    ::MapWindowPoints(m_pDesk->m_hWndMDIClient, m_pDesk->m_hWnd, &p, 1);
    return QtGetWindowPixel(m_pDesk->m_hWnd, p.x, p.y) & 0xFFFFFF;
  }
};

TEST_F(MDIClient, ThePictureFillsTheClient) {
  std::filesystem::remove(InstallDir() / "image" / "MainFrameBkGroud.jpg");  // the shipped one gone
  {
    CMDIClientEx none;
    EXPECT_FALSE(none.HasPicture()) << "no picture file";
  }
  WritePicture();
  CMDIClientEx client;
  ASSERT_TRUE(client.HasPicture());
  ASSERT_TRUE(client.SubclassWindow(m_pDesk->m_hWndMDIClient));
  // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN includes the MDI client, so
  // the pixels read below are fresh.
  m_pDesk->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  CRect rc;
  client.GetClientRect(&rc);
  ASSERT_GT(rc.Width(), 100);
  // stretched: the red half on the left, the blue half on the right
  for (const int x : {rc.Width() / 8, rc.Width() * 3 / 8}) {
    const COLORREF c = Pixel(x, rc.Height() / 2);
    EXPECT_GT(GetRValue(c), 150) << x;
    EXPECT_LT(GetBValue(c), 90) << x;
  }
  for (const int x : {rc.Width() * 5 / 8, rc.Width() * 7 / 8}) {
    const COLORREF c = Pixel(x, rc.Height() / 2);
    EXPECT_GT(GetBValue(c), 150) << x;
    EXPECT_LT(GetRValue(c), 90) << x;
  }
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(m_pDesk->m_hWnd, (out / "mdi_client_picture.png").u16string().c_str()));
  // The window belongs to the desk and outlives this local object, so it must be detached first.
  client.UnsubclassWindow();
}

TEST_F(MDIClient, TheClientCoversTheSideEdgesOfItsSunkenFrame) {
  WritePicture();
  CMDIClientEx client;
  ASSERT_TRUE(client.SubclassWindow(m_pDesk->m_hWndMDIClient));
  ASSERT_TRUE(client.GetExStyle() & WS_EX_CLIENTEDGE);
  // Nothing moves or resizes; SWP_FRAMECHANGED makes Windows ask for the client area again, now
  // through the subclass.
  client.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  m_pDesk->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  CRect window, inner;
  client.GetWindowRect(&window);
  client.GetClientRect(&inner);
  client.ClientToScreen(&inner);
  // With an edge of 2, a window from y = 100 to 700 has its client area from 102 to 698, while
  // left and right coincide with the window's.
  const int edge = ::GetSystemMetrics(SM_CYEDGE);
  EXPECT_EQ(inner.left, window.left);
  EXPECT_EQ(inner.right, window.right);
  EXPECT_EQ(inner.top, window.top + edge);
  EXPECT_EQ(inner.bottom, window.bottom - edge);
  // in the desk's window: the sunken top and bottom edges, the picture out to both sides
  CRect desk;
  m_pDesk->GetWindowRect(&desk);
  // From screen coordinates to ones relative to the desk window's corner, as the lambda below
  // expects.
  window.OffsetRect(-desk.left, -desk.top);
  auto at = [&](int x, int y) { return QtGetWindowPixel(m_pDesk->m_hWnd, x, y) & 0xFFFFFF; };
  const int midX = window.CenterPoint().x, midY = window.CenterPoint().y;
  EXPECT_EQ(at(midX, window.top), ::GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF);
  // The bottom of a rectangle is exclusive, so the last row is one less; the same holds for the
  // right edge below.
  EXPECT_EQ(at(midX, window.bottom - 1), ::GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF);
  const COLORREF left = at(window.left, midY), right = at(window.right - 1, midY);
  EXPECT_GT(GetRValue(left), 150) << "the picture's red half at the left edge";
  EXPECT_GT(GetBValue(right), 150) << "the picture's blue half at the right edge";
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(m_pDesk->m_hWnd, (out / "mdi_client_edges.png").u16string().c_str()));
  client.UnsubclassWindow();
  // Asked once more without the subclass, so that the window's own procedure sets the frame again.
  client.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace
