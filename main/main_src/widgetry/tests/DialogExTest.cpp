// The skinned dialog: its own frame geometry, hit-test codes, hover and
// pressed glyphs, the system commands its glyphs post, the title it holds,
// and the colours it gives its controls.
#include "DIBSectionLite.h"
#include "DialogEx.h"
#include "SkinManager.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"
#include "PictureSupport.h"

#include <vector>

using namespace wtest;

namespace {

// Creates real dialog windows from templates registered in memory and reads their behaviour back
// through getters, messages and pixels. The fixture registers the templates once for the suite;
// each test then makes its own CTestDialog and pumps messages before it looks at anything. The
// dialog's rectangles are relative to the window's corner, while hit tests and injected mouse
// events need screen points, so Screen() stands between the two. CTestDialog records system
// commands on their way in and counts close requests, which lets a test see the result of a click
// while the window still exists.
constexpr UINT kTemplate = 31001, kToolTemplate = 31002, kPlainTemplate = 31003;

// The tests compute their expectations from the window's measured size, not from the 200 x 120
// given here. The one static, id 1001, is the control whose colours are asked for later.
void RegisterTemplate(UINT id, DWORD style, DWORD exStyle, const char16_t* caption) {
  QtDialogTemplate t = DialogTemplate(style, 200, 120, caption);
  t.exStyle = exStyle;
  t.x = 10;
  t.y = 10;
  t.items.push_back(StaticItem(1001, u"代码", 10, 10, 60, 10));
  RegisterDialog(id, t);
}

class CTestDialog : public CDialogEx {
 public:
  using CDialogEx::CDialogEx;
  using CDialogEx::ResetSkin;
  int closes = 0;
  std::vector<WPARAM> commands;
  // Only counts: the base version is not called, so the window is left for the destructor to
  // destroy.
  void OnClickClose() override { ++closes; }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // Windows uses the low four bits of the command internally, so they are masked before
    // comparing: 0xF012 becomes 0xF010, SC_MOVE. Recording comes before the base call, so a
    // command that the base handles itself is still seen.
    if (m == WM_SYSCOMMAND) commands.push_back(w & 0xFFF0);
    return CDialogEx::WindowProc(m, w, l);
  }
  ~CTestDialog() override {
    // Destroying the window here, while the derived part is alive, keeps messages sent during
    // destruction going to this WindowProc and its vector. The check covers a dialog that was
    // never created or is already gone.
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
};

class DialogEx : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterTemplate(kTemplate, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE, 0,
                     u"模板标题");
    RegisterTemplate(kToolTemplate, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_VISIBLE, WS_EX_TOOLWINDOW,
                     u"工具");
    RegisterTemplate(kPlainTemplate, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, u"提示");
  }
  // Adds the window's corner, not the client's, because the caption and borders lie outside the
  // client area. With the window at (100, 50), the point (60, 15) becomes (160, 65).
  static CPoint Screen(const CWnd& w, CPoint inWindow) {
    CRect r;
    w.GetWindowRect(&r);
    return CPoint(r.left + inWindow.x, r.top + inWindow.y);
  }
  static LRESULT HitAt(CWnd& w, CPoint inWindow) {
    const CPoint p = Screen(w, inWindow);
    // WM_NCHITTEST carries a screen point in its LPARAM. Sending it directly asks for the code
    // without moving the mouse or changing the hover state.
    return w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  }
};

}  // namespace

TEST_F(DialogEx, ItsFrameIsThirtyPixelsOfCaptionAndFourOfBorder) {
  CTestDialog dlg(kTemplate, nullptr, 0);
  ASSERT_TRUE(dlg.Create(kTemplate));
  Pump();
  // The template asks for both styles, yet they must be gone from the live window: the caption and
  // its glyphs are the dialog's own.
  EXPECT_EQ(dlg.GetStyle() & (WS_CAPTION | WS_SYSMENU), 0u);
  CRect w, c;
  dlg.GetWindowRect(&w);
  dlg.GetClientRect(&c);
  // Four pixels go on the left and four on the right; in height, 30 go to the caption and 4 to the
  // bottom. A 300 x 200 window has a 292 x 166 client area.
  EXPECT_EQ(c.Width(), w.Width() - 8);
  EXPECT_EQ(c.Height(), w.Height() - 34);
  EXPECT_EQ(dlg.GetCaptionRect(), CRect(0, 0, w.Width(), 30));
  // The glyphs are 18 pixels square and laid out from the right without gaps. In a window 300
  // wide, close spans 277 to 295, maximise 259 to 277 and minimise 241 to 259.
  EXPECT_EQ(dlg.GetCloseRect(), CRect(w.Width() - 23, 6, w.Width() - 5, 24));
  EXPECT_EQ(dlg.GetMaxRect(), CRect(w.Width() - 41, 6, w.Width() - 23, 24));
  EXPECT_EQ(dlg.GetMinRect(), CRect(w.Width() - 59, 6, w.Width() - 41, 24));

  // the white skin's frame colour on the borders, its gradient in the caption
  unsigned long frame = 0, top = 0;
  CSkinManager::Ins().GetOneColor(10, frame);
  CSkinManager::Ins().GetOneColor(2, top);
  // (window coordinates)
  EXPECT_EQ(Pixel(dlg.m_hWnd, 1, 60), frame & 0xFFFFFF);
  EXPECT_EQ(Pixel(dlg.m_hWnd, w.Width() - 2, 60), frame & 0xFFFFFF);
  EXPECT_EQ(Pixel(dlg.m_hWnd, 60, 2), frame & 0xFFFFFF);
  EXPECT_EQ(Pixel(dlg.m_hWnd, 40, w.Height() - 2), frame & 0xFFFFFF);
  // Row 5 is just below the four-pixel border, where the caption still shows the gradient's first
  // colour; row 2 above belongs to the border.
  EXPECT_EQ(Pixel(dlg.m_hWnd, 60, 5), top & 0xFFFFFF);
  EXPECT_EQ(Pixel(dlg.m_hWnd, 60, w.Height() / 2), RGB(255, 255, 255));  // skin flag 0: white client
  EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, PictureFile("widgetry_dialog.png").u16string().c_str()));
}

TEST_F(DialogEx, HitTestCodesCoverCornersBordersGlyphsAndCaption) {
  CTestDialog dlg(kTemplate, nullptr, 0);
  ASSERT_TRUE(dlg.Create(kTemplate));
  Pump();
  CRect w;
  dlg.GetWindowRect(&w);
  const int W = w.Width(), H = w.Height();
  struct {
    CPoint p;
    LRESULT code;
  } cases[] = {
      {{1, 1}, HTTOPLEFT},
      {{W - 2, 2}, HTTOPRIGHT},
      {{2, H - 2}, HTBOTTOMLEFT},
      {{W - 1, H - 1}, HTBOTTOMRIGHT},
      {{W / 2, 1}, HTTOP},
      {{1, H / 2}, HTLEFT},
      {{W - 2, H / 2}, HTRIGHT},
      {{W / 2, H - 2}, HTBOTTOM},
      {dlg.GetCloseRect().CenterPoint(), HTCLOSE},
      {dlg.GetMaxRect().CenterPoint(), HTMAXBUTTON},
      {dlg.GetMinRect().CenterPoint(), HTMINBUTTON},
      {{60, 15}, HTCAPTION},
      {{W / 2, H / 2}, HTCLIENT},
  };
  // The point is printed on a mismatch, since the loop would otherwise not tell which row of the
  // table failed.
  for (const auto& k : cases) EXPECT_EQ(HitAt(dlg, k.p), k.code) << k.p.x << "," << k.p.y;
  // the right edge of a glyph belongs to the next one, its top edge to it
  const CRect close = dlg.GetCloseRect();
  // Rectangles exclude their right edge, so neighbouring glyphs never share a pixel: with close
  // starting at x = 277, 277 answers close and 276 maximise.
  EXPECT_EQ(HitAt(dlg, CPoint(close.left, close.top)), HTCLOSE);
  EXPECT_EQ(HitAt(dlg, CPoint(close.left - 1, close.top)), HTMAXBUTTON);
}

TEST_F(DialogEx, ToolWindowsAndDialogsWithoutBoxesShowTheCloseGlyphOnly) {
  CTestDialog tool(kToolTemplate, nullptr, 0);
  ASSERT_TRUE(tool.Create(kToolTemplate));
  CTestDialog plain(kPlainTemplate, nullptr, 0);
  ASSERT_TRUE(plain.Create(kPlainTemplate));
  Pump();
  CRect w;
  tool.GetWindowRect(&w);
  EXPECT_EQ(tool.GetCloseRect(), CRect(w.Width() - 20, 7, w.Width() - 5, 22));  // 15-pixel buttons
  // This template does have WS_MAXIMIZEBOX; the tool window style overrides it. An empty rectangle
  // stands for a glyph that is not shown.
  EXPECT_TRUE(tool.GetMaxRect().IsRectEmpty());
  EXPECT_TRUE(tool.GetMinRect().IsRectEmpty());
  EXPECT_TRUE(plain.GetMaxRect().IsRectEmpty());
  EXPECT_TRUE(plain.GetMinRect().IsRectEmpty());
  plain.GetWindowRect(&w);
  // A maximise glyph would span 41 to 23 pixels from the right edge, so 35 falls inside it.
  // Without the glyph the spot must act as caption.
  EXPECT_EQ(HitAt(plain, CPoint(w.Width() - 35, 15)), HTCAPTION);  // where a maximise glyph would be
}

TEST_F(DialogEx, PressingMaximiseAndReleasingOverCloseClosesTheDialog) {
  CTestDialog dlg(kTemplate, nullptr, 0);
  ASSERT_TRUE(dlg.Create(kTemplate));
  Pump();
  const CPoint max = Screen(dlg, dlg.GetMaxRect().CenterPoint());
  const CPoint close = Screen(dlg, dlg.GetCloseRect().CenterPoint());
  QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, max);
  Pump();
  EXPECT_EQ(dlg.GetButtonState(), 1);
  QtInjectMouse(dlg.m_hWnd, WM_LBUTTONDOWN, max);
  Pump();
  // The state was 1 while hovering over maximise and becomes 4 while it is pressed. The press
  // alone must not post a command.
  EXPECT_EQ(dlg.GetButtonState(), 4);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, close);
  QtInjectMouse(dlg.m_hWnd, WM_LBUTTONUP, close);
  Pump();
  // Comparing the whole vector also proves that no maximise command was posted: the glyph under
  // the release decides, not the one pressed.
  EXPECT_EQ(dlg.commands, std::vector<WPARAM>{SC_CLOSE});
  EXPECT_EQ(dlg.closes, 1);
}

TEST_F(DialogEx, HoveringAGlyphLightsItAndLeavingTheFrameRestoresIt) {
  CTestDialog dlg(kTemplate, nullptr, 0);
  ASSERT_TRUE(dlg.Create(kTemplate));
  Pump();
  const CRect close = dlg.GetCloseRect();
  // A COLORREF is laid out as 0x00BBGGRR, so 0x00007F is red at 127. The lambda counts afresh on
  // each call.
  auto redInClose = [&] { return CountColour(dlg.m_hWnd, close, 0x00007F); };
  EXPECT_EQ(redInClose(), 0);
  QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, Screen(dlg, close.CenterPoint()));
  Pump();
  EXPECT_EQ(dlg.GetButtonState(), 3);
  EXPECT_GT(redInClose(), 5);  // the hot close glyph is dark red
  CRect w;
  dlg.GetWindowRect(&w);
  // The middle of the window is client area, so this move takes the mouse out of the frame
  // altogether, not just to another part of the caption.
  QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, CPoint(w.left + w.Width() / 2, w.top + w.Height() / 2));
  Pump();
  EXPECT_EQ(dlg.GetButtonState(), 0);
  EXPECT_EQ(redInClose(), 0);

  // a press on the caption away from the glyphs moves the window
  const CPoint grab(w.left + 60, w.top + 15);
  QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, grab);
  QtInjectMouse(dlg.m_hWnd, WM_LBUTTONDOWN, grab);
  QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, CPoint(grab.x + 30, grab.y + 20));
  QtInjectMouse(dlg.m_hWnd, WM_LBUTTONUP, CPoint(grab.x + 30, grab.y + 20));
  Pump();
  CRect moved;
  dlg.GetWindowRect(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(w.left + 30, w.top + 20));
}

TEST_F(DialogEx, ATitleSetThroughTheTextMessageIsHeldAndSurvivesASkinReset) {
  CTestDialog dlg(kTemplate, nullptr, 0);
  ASSERT_TRUE(dlg.Create(kTemplate));
  Pump();
  dlg.SetWindowText(u"星辰科技 设置");
  CString s;
  dlg.GetWindowText(s);
  EXPECT_EQ(s, CString(u"星辰科技 设置"));
  // Four characters, a space and two more make 7; the terminator is not counted.
  EXPECT_EQ(dlg.GetWindowTextLength(), 7);
  char16_t system[32] = {};
  ::DefWindowProcW(dlg.m_hWnd, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(system));
  // Calling DefWindowProcW directly bypasses the dialog's own handling and reads the text the
  // system holds, which shows that the dialog keeps its title separately.
  EXPECT_EQ(CString(system), CString(u"模板标题"));  // the system's copy keeps the template's caption
  char16_t small[4] = {u'?', u'?', u'?', u'?'};
  // The size includes the terminator, so room for 3 gives two characters and a zero, and the
  // answer is 2.
  EXPECT_EQ(dlg.SendMessage(WM_GETTEXT, 3, reinterpret_cast<LPARAM>(small)), 2);
  EXPECT_EQ(CString(small), CString(u"星辰"));
  // With a size of 0 there is no room even for a terminator, and nothing is counted as copied.
  EXPECT_EQ(dlg.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(small)), 0);
  dlg.ResetSkin(0);
  dlg.GetWindowText(s);
  EXPECT_EQ(s, CString(u"星辰科技 设置"));
  dlg.SendMessage(WM_SETTEXT, 0, 0);  // no text: an empty title
  dlg.GetWindowText(s);
  EXPECT_TRUE(s.IsEmpty());
}

TEST_F(DialogEx, ControlsGetTheBackgroundBrushAndStaticsBlueText) {
  // The last argument is 1 here, unlike in the other tests: the client background then comes from
  // the skin instead of being white.
  CTestDialog dlg(kTemplate, nullptr, 1);
  ASSERT_TRUE(dlg.Create(kTemplate));
  Pump();
  unsigned long skinBack = 0;
  ASSERT_TRUE(CSkinManager::Ins().GetOneColor(9, skinBack));
  EXPECT_EQ(dlg.GetBkgndColor(), skinBack);
  CWnd* label = dlg.GetDlgItem(1001);
  ASSERT_NE(label, nullptr);
  // The handler sets the text colour and background mode on the DC passed with the message, so the
  // same DC must stay alive until both are read back below.
  CClientDC dc(label);
  const HBRUSH b = reinterpret_cast<HBRUSH>(dlg.SendMessage(
      WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(label->m_hWnd)));
  LOGBRUSH lb{};
  // The brush's colour can only be learned through its LOGBRUSH. The handle came from the dialog,
  // and the test does not delete it.
  ASSERT_TRUE(::GetObjectW(b, sizeof(lb), &lb));
  EXPECT_EQ(lb.lbColor, skinBack);
  // In COLORREF order the high byte is blue, so this is pure blue.
  EXPECT_EQ(dc.GetTextColor(), 0xFF0000u);
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  // The window passed is still the static; the message alone decides that the white brush for
  // edits comes back.
  const HBRUSH e = reinterpret_cast<HBRUSH>(dlg.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                            reinterpret_cast<LPARAM>(label->m_hWnd)));
  ASSERT_TRUE(::GetObjectW(e, sizeof(lb), &lb));
  EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
  // an unknown timer id does nothing
  dlg.SendMessage(WM_TIMER, 7, 0);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
}

TEST_F(DialogEx, TheImagePathDrawsTheFrameOfTheButtonsState) {
  // a strip of 12 frames of 13 x 13, each its own colour, as the library's
  // button picture
  CDIBSectionLite strip;
  strip.Create(CDialogEx::kButtonImageFrames * 13, 13, 24);
  for (int f = 0; f < CDialogEx::kButtonImageFrames; ++f)
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) strip.SetPixelColor(f * 13 + x, y, RGB(10 + f * 20, 200 - f * 10, 50));
  qtest::TempDir dir;
  const auto file = dir / "strip.bmp";
  ASSERT_TRUE(strip.Save(file.u16string().c_str()));
  const std::string bytes = qtest::ReadFile(file);
  ProgramPngIds taken{{CDialogEx::kButtonImageId}};
  ASSERT_TRUE(QtRegisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(CDialogEx::kButtonImageId), bytes.data(),
                                 static_cast<DWORD>(bytes.size())));
  CTestDialog dlg(kPlainTemplate, nullptr, 0);
  ASSERT_TRUE(dlg.Create(kPlainTemplate));
  Pump();
  auto drawn = [&] {
    CWindowDC dc(&dlg);
    {
      // The inner scope ends the Graphics before the pixel is read and before its DC is released,
      // so no drawing is left pending. A window DC is needed because the glyphs lie outside the
      // client area.
      Gdiplus::Graphics g(dc.GetSafeHdc());
      dlg.DrawSCButtons(dc, &g);
    }
    const CPoint c = dlg.GetCloseRect().CenterPoint();
    return Pixel(dlg.m_hWnd, c.x, c.y);
  };
  // Frame 3 is close at rest, (70, 170, 50), and frame 7 is close when hot, (150, 130, 50).
  // Distinct colours per frame let one pixel identify the frame drawn.
  EXPECT_EQ(drawn(), RGB(10 + 3 * 20, 200 - 3 * 10, 50));  // close
  QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, Screen(dlg, dlg.GetCloseRect().CenterPoint()));
  Pump();
  ASSERT_EQ(dlg.GetButtonState(), 3);
  EXPECT_EQ(drawn(), RGB(10 + 7 * 20, 200 - 7 * 10, 50));  // close, hot
}
