// A picture of each skin's scheme colours and one-state colours, saved for a
// person to look at; the swatches are checked at their centres.
#include "FaceScheme.h"
#include "GdiPlus.h"
#include "SkinManager.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kCell = 40, kCols = 11;

HBITMAP Swatches(const COLORREF* colors, int count, const LOGFONTW& font, void** bits) {
  const int rows = (count + kCols - 1) / kCols;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = kCols * kCell;
  bi.bmiHeader.biHeight = -rows * kCell;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  CFont f;
  LOGFONTW lf = font;
  lf.lfHeight = -10;
  f.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&f);
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < count; ++i) {
    const CRect r((i % kCols) * kCell, (i / kCols) * kCell, (i % kCols + 1) * kCell, (i / kCols + 1) * kCell);
    dc.FillSolidRect(&r, colors[i]);
    const COLORREF c = colors[i];
    dc.SetTextColor((GetRValue(c) + GetGValue(c) + GetBValue(c)) > 384 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    CString n;
    n.Format(u"%d", i);
    CRect t = r;
    t.DeflateRect(2, 2);
    dc.DrawText(n, &t, DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  dc.SelectObject(oldFont);
  SelectObject(dc, old);
  return bm;
}

COLORREF At(void* bits, int width, int x, int y) {
  const DWORD v = static_cast<DWORD*>(bits)[size_t(y) * width + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

class SkinSample : public qtest::TempInstallTest {};

}  // namespace

TEST_F(SkinSample, EachSkinsColoursAreDrawnAsSwatchesAndSaved) {
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  for (E_SkinType skin : {ESTBlack, ESTWhite}) {
    CSkinManager::Purge();
    if (skin == ESTBlack) CSkinManager::Ins().Initialize();  // no file: black
    ASSERT_EQ(CSkinManager::Ins().GetSkinType(), skin);
    CFaceScheme scheme;
    scheme.Contruct(u"ava");
    COLORREF colors[ESCCount + 54];
    for (int i = 0; i < ESCCount; ++i) colors[i] = scheme.GetSysColor(E_SysColor(i));
    for (int i = 0; i < 54; ++i) {
      unsigned long c = 0;
      ASSERT_TRUE(CSkinManager::Ins().GetOneColor(i, c));
      colors[ESCCount + i] = COLORREF(c);
    }
    void* bits = nullptr;
    HBITMAP bm = Swatches(colors, ESCCount + 54, *scheme.GetSysFont(ESFNormal), &bits);
    ASSERT_NE(bm, nullptr);
    for (int i : {0, 15, 65, ESCCount + 24})
      EXPECT_EQ(At(bits, kCols * kCell, (i % kCols) * kCell + 30, (i / kCols) * kCell + 30), colors[i]) << i;
    Gdiplus::Bitmap picture(bm, nullptr);
    const auto file = out / (skin == ESTBlack ? "skin_colors_black.png" : "skin_colors_white.png");
    EXPECT_EQ(picture.Save(file.u16string().c_str()), Gdiplus::Ok);
    EXPECT_TRUE(std::filesystem::exists(file));
    DeleteObject(bm);
  }
  CSkinManager::Purge();
}
