// A sample window drawn the way the terminal's panels draw: a frame with a
// caption, a child with text and lines, a child with a gradient, and an XOR
// cross-hair over all of it. The test saves the window as
// "sample_window.png" in its working folder for a person to look at.
#include "AfxWin.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CTextPanel : public CWnd {
 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(255, 255, 255));
    CPen grid(PS_SOLID, 1, RGB(0, 0, 192));
    CPen* old = dc.SelectObject(&grid);
    for (int y = 30; y < r.bottom; y += 20) {
      dc.MoveTo(4, y);
      dc.LineTo(r.right - 4, y);
    }
    dc.SelectObject(old);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CRect t(6, 8, r.right - 6, 28);
    dc.DrawText(u"松禾银行 600000  10.25 ▲0.32", -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc.SelectObject(oldFont);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTextPanel, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class CGradientPanel : public CWnd {
 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    TRIVERTEX v[2] = {{r.left, r.top, 0xFF00, 0x2000, 0x2000, 0}, {r.right, r.bottom, 0x1000, 0x3000, 0xFF00, 0}};
    GRADIENT_RECT g{0, 1};
    dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_V);
    dc.Draw3dRect(&r, RGB(255, 255, 255), RGB(64, 64, 64));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGradientPanel, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CrossHair(CWnd& frame, CPoint at) {
  // over the children too: a DC that does not clip them
  HDC hdc = ::GetDCEx(frame.m_hWnd, nullptr, DCX_CACHE);
  CDC* dc = CDC::FromHandle(hdc);
  CRect r;
  frame.GetClientRect(&r);
  int oldRop = dc->SetROP2(R2_NOTXORPEN);
  dc->MoveTo(at.x, r.top);
  dc->LineTo(at.x, r.bottom);
  dc->MoveTo(r.left, at.y);
  dc->LineTo(r.right, at.y);
  dc->SetROP2(oldRop);
  ::ReleaseDC(frame.m_hWnd, hdc);
}

COLORREF ClientPixel(CWnd& w, int x, int y) {
  CPoint p(x, y);
  w.ClientToScreen(&p);
  CRect wr;
  w.GetWindowRect(&wr);
  return QtGetWindowPixel(w.m_hWnd, p.x - wr.left, p.y - wr.top);
}

void PumpAll() {
  MSG m;
  for (int i = 0; i < 100; ++i) {
    QtProcessPendingEvents();
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) break;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

}  // namespace

TEST(SampleWindow, TwoChildrenCaptionTextLinesGradientAndCrossHairSavedAsPng) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1), nullptr);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, cls, u"行情 Sample Window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 60,
                             60, 480, 320, nullptr, nullptr));
  CTextPanel text;
  CGradientPanel gradient;
  ASSERT_TRUE(text.Create(cls, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 270, 250), &frame, 1));
  ASSERT_TRUE(gradient.Create(cls, u"", WS_CHILD | WS_VISIBLE, CRect(290, 10, 450, 250), &frame, 2));
  frame.UpdateWindow();
  PumpAll();

  // the caption shows the active colours, the children their paint
  EXPECT_EQ(QtGetWindowPixel(frame.m_hWnd, 5, 10), GetSysColor(COLOR_ACTIVECAPTION));
  COLORREF top = ClientPixel(gradient, 80, 1), bottom = ClientPixel(gradient, 80, 238);
  EXPECT_GT(GetRValue(top), 200);
  EXPECT_GT(GetBValue(bottom), 200);
  EXPECT_EQ(ClientPixel(text, 100, 30), RGB(0, 0, 192));  // a grid line
  int ink = 0;
  for (int y = 8; y < 28; ++y)
    for (int x = 6; x < 200; ++x)
      if (ClientPixel(text, x, y) == RGB(0, 0, 0)) ++ink;
  EXPECT_GT(ink, 40);  // the CJK text drew glyphs

  // the cross-hair inverts what it crosses, and drawing it again restores it
  CPoint at(330, 120);
  CPoint inGradient(330 - 290, 60);
  COLORREF before = ClientPixel(gradient, inGradient.x, inGradient.y);
  CrossHair(frame, at);
  COLORREF crossed = ClientPixel(gradient, inGradient.x, inGradient.y);
  EXPECT_EQ(crossed, (~before) & 0xFFFFFF);
  auto file = std::filesystem::current_path() / "sample_window.png";
  EXPECT_TRUE(QtSaveWindowImage(frame.m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(std::filesystem::exists(file));
  CrossHair(frame, at);
  EXPECT_EQ(ClientPixel(gradient, inGradient.x, inGradient.y), before);
  frame.DestroyWindow();
}
