// The caption-painted dialog base on a real offscreen window: the drawn
// caption and close glyph, Enter and Escape kept from closing it, the close
// glyph's hot colour and click, a maximised window ignoring its frame.
#include <gtest/gtest.h>

#include "CalchubHarness.h"
#include "DialogClr.h"
#include "GoldenImage.h"
#include "TempInstall.h"
#include "WinApp.h"
#include "WindowInput.h"
#include "WindowPaint.h"

using calchubtest::CCalchubHarness;

namespace {

constexpr UINT kTemplate = 7133;

class CDlgBook : public CDialogClr {
 public:
  CDlgBook() : CDialogClr(kTemplate, nullptr) {}
  int m_closes = 0;

 protected:
  void OnOK() override {}
  void OnCancel() override {
    ++m_closes;
    DestroyWindow();
  }
};

// Messages through the application's filter, as the program's loop does.
void ClrPump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!AfxPreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
}

qtest::RgbaImage Picture(HWND h, const std::filesystem::path& png) {
  EXPECT_TRUE(QtSaveWindowImage(h, png.u16string().c_str()));
  qtest::RgbaImage img;
  EXPECT_TRUE(qtest::ReadPng(png, &img));
  return img;
}

bool Near(const uint8_t* px, COLORREF c, int tol = 2) {
  return std::abs(px[0] - GetRValue(c)) <= tol && std::abs(px[1] - GetGValue(c)) <= tol &&
         std::abs(px[2] - GetBValue(c)) <= tol;
}

// Whether any pixel of the rectangle has the colour.
bool AnyIn(const qtest::RgbaImage& img, const CRect& rc, COLORREF c) {
  for (int y = rc.top; y < rc.bottom && y < img.height; ++y)
    for (int x = rc.left; x < rc.right && x < img.width; ++x)
      if (Near(img.At(x, y), c, 8)) return true;
  return false;
}

class DialogClr : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    m_pictures = std::filesystem::current_path();
    qtest::TempInstallTest::SetUp();
  }
  std::filesystem::path m_pictures;
};

TEST_F(DialogClr, PaintsItsCaptionAndKeepsEnterAndEscapeFromClosing) {
  CDlgBook dlg;
  ASSERT_TRUE(dlg.Create(kTemplate, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ClrPump();
  const auto png = m_pictures / "dialog_clr.png";
  qtest::RgbaImage img = Picture(dlg.m_hWnd, png);
  CRect w;
  dlg.GetWindowRect(&w);
  ASSERT_EQ(img.width, w.Width());
  // the band starts in skin colour 3, the client is light, the close glyph is drawn in skin colour 5
  EXPECT_TRUE(Near(img.At(w.Width() / 2, 0), dlg.GetCaptionTopColor()));
  CRect client;
  dlg.GetClientRect(&client);
  dlg.ClientToScreen(&client);
  client.OffsetRect(-w.left, -w.top);
  EXPECT_TRUE(Near(img.At(client.left + 4, client.bottom - 4), CDialogClr::kClientColor));
  EXPECT_TRUE(AnyIn(img, dlg.GetCloseRect(), dlg.GetCloseColor()));
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_login/dialog-clr", {24, 300}));

  // active and inactive: the same caption
  dlg.SendMessage(WM_NCACTIVATE, FALSE, 0);
  ClrPump();
  qtest::RgbaImage inactive = Picture(dlg.m_hWnd, m_pictures / "dialog_clr_inactive.png");
  EXPECT_FALSE(dlg.IsActiveCaption());
  EXPECT_TRUE(Near(inactive.At(w.Width() / 2, 0), dlg.GetCaptionTopColor()));
  for (int y = 0; y < CDialogClr::CaptionBandHeight(); ++y) {
    const uint8_t* p = img.At(w.Width() / 2, y);
    EXPECT_TRUE(Near(inactive.At(w.Width() / 2, y), RGB(p[0], p[1], p[2]), 0)) << "row " << y;
  }
  dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);

  // Enter and Escape typed into the edit leave the dialog open
  dlg.GetDlgItem(1001)->SetFocus();
  for (UINT vk : {VK_RETURN, VK_ESCAPE}) {
    ASSERT_TRUE(QtInjectKey(dlg.m_hWnd, vk, TRUE));
    ASSERT_TRUE(QtInjectKey(dlg.m_hWnd, vk, FALSE));
    ClrPump();
  }
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_EQ(dlg.m_closes, 0);
  dlg.DestroyWindow();
}

TEST_F(DialogClr, TheCloseGlyphTurnsDarkRedAndClosesAMaximisedWindowIgnoresItsFrame) {
  CDlgBook dlg;
  ASSERT_TRUE(dlg.Create(kTemplate, nullptr));
  dlg.ShowWindow(SW_SHOW);
  ClrPump();
  CRect w;
  dlg.GetWindowRect(&w);
  const CRect close = dlg.GetCloseRect();
  const CPoint onClose(w.left + close.CenterPoint().x, w.top + close.CenterPoint().y);
  const CPoint onCaption(w.left + w.Width() / 2, w.top + 8);
  EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onClose.x, onClose.y)), HTCLOSE);
  EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onCaption.x, onCaption.y)), HTCAPTION);

  ASSERT_TRUE(QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, onClose));
  ClrPump();
  EXPECT_TRUE(dlg.IsCloseHot());
  qtest::RgbaImage hot = Picture(dlg.m_hWnd, m_pictures / "dialog_clr_close_hot.png");
  EXPECT_TRUE(AnyIn(hot, close, CDialogClr::kCloseHotColor));
  ASSERT_TRUE(QtInjectMouse(dlg.m_hWnd, WM_MOUSEMOVE, onCaption));
  ClrPump();
  EXPECT_FALSE(dlg.IsCloseHot());
  qtest::RgbaImage normal = Picture(dlg.m_hWnd, m_pictures / "dialog_clr_close_normal.png");
  EXPECT_FALSE(AnyIn(normal, close, CDialogClr::kCloseHotColor));
  EXPECT_TRUE(AnyIn(normal, close, dlg.GetCloseColor()));

  // maximised: a press on the caption starts no move and changes nothing
  dlg.ShowWindow(SW_MAXIMIZE);
  ClrPump();
  CRect zoomed;
  dlg.GetWindowRect(&zoomed);
  const CPoint caption(zoomed.left + zoomed.Width() / 2, zoomed.top + 8);
  dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(caption.x, caption.y));
  ClrPump();
  CRect after;
  dlg.GetWindowRect(&after);
  EXPECT_EQ(after, zoomed);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));

  // a click on the close glyph sends WM_CLOSE, which ends the dialog as Cancel
  const CRect closeNow = dlg.GetCloseRect();
  const CPoint onCloseNow(zoomed.left + closeNow.CenterPoint().x, zoomed.top + closeNow.CenterPoint().y);
  dlg.SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(onCloseNow.x, onCloseNow.y));
  ClrPump();
  EXPECT_EQ(dlg.m_closes, 1);
  EXPECT_FALSE(::IsWindow(dlg.m_hWnd));
}

}  // namespace
