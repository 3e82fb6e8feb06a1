#include "ImageHelper.h"

#include "Clock.h"
#include "Controls.h"
#include "GdiPlus.h"
#include "Menu.h"
#include "Resources.h"
#include "TempInstall.h"
#include "WindowInput.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Gdiplus;

namespace {

const Color KFrames[4] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255), Color(255, 255, 0)};

class ImageHelperTest : public qtest::TempInstallTest {};

// A strip of four 16-pixel frames, saved as PNG and registered as a picture
// resource, then frame 2 drawn into a 16 x 16 target.
TEST_F(ImageHelperTest, AFrameOfAStripFromAResourcePicture) {
  {
    Bitmap strip(64, 16);
    Graphics g(&strip);
    for (int i = 0; i < 4; ++i) {
      SolidBrush brush(KFrames[i]);
      g.FillRectangle(&brush, 16 * i, 0, 16, 16);
    }
    ASSERT_EQ(strip.Save(u"strip.png"), Ok);
  }
  const std::string png = qtest::ReadFile("strip.png");
  ASSERT_FALSE(png.empty());
  ASSERT_TRUE(QtRegisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(4301), png.data(), (DWORD)png.size()));

  Image* image = reinterpret_cast<Image*>(0x1);
  EXPECT_EQ(ImageFromIDResource(nullptr, 4302, u"PNG", image), 0u);  // missing: not written
  EXPECT_EQ(image, reinterpret_cast<Image*>(0x1));
  ASSERT_EQ(ImageFromIDResource(nullptr, 4301, u"PNG", image), 1u);
  std::unique_ptr<Image> owned(image);
  EXPECT_EQ(image->GetWidth(), 64u);

  struct Case {
    long count, index;
    unsigned long asFrame;
    bool drawn;
    int frame;  // the colour expected at the centre
  };
  for (const Case c : {Case{4, 2, 1, true, 2}, Case{4, 0, 1, true, 0}, Case{4, 4, 1, false, 0},
                       Case{0, 0, 1, false, 0}, Case{4, 3, 0, true, 0}}) {
    Bitmap target(16, 16);
    Graphics g(&target);
    DrawImage(g, image, Rect(0, 0, 16, 16), c.count, c.index, c.asFrame);
    Color centre;
    target.GetPixel(8, 8, &centre);
    if (!c.drawn) {
      EXPECT_EQ(centre.GetAlpha(), 0) << c.index;
      continue;
    }
    EXPECT_EQ(centre.GetValue(), KFrames[c.frame].GetValue()) << c.count << " " << c.index;
  }

  // from a source point, kept 1:1
  Bitmap target(16, 16);
  Graphics g(&target);
  DrawImage2(g, image, Rect(0, 0, 16, 16), 48, 0, 1);
  Color c;
  target.GetPixel(8, 8, &c);
  EXPECT_EQ(c.GetValue(), KFrames[3].GetValue());

  Image* none = nullptr;
  EXPECT_EQ(ImageFromByte(reinterpret_cast<const BYTE*>("not an image"), 12, none), 0u);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(ImageFromByte(nullptr, 10, none), 0u);
}

TEST(ImageHelperSmallTest, RectanglesSoundsAndAddresses) {
  RECT r{10, 20, 0, 5};
  RectValidate(r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 20);

  std::vector<CString> played;
  SetWaveSoundPlayer([&](const CString& f) { played.push_back(f); });
  PlaysWaveSound(u"./sound/");
  PlaysWaveSound(u"");
  SetWaveSoundPlayer(nullptr);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0], CString(u"./sound/open.wav"));
  EXPECT_EQ(played[1], CString(u"open.wav"));

  std::string mac = "unchanged";
  if (GetMacByGetAdaptersAddr(mac)) {
    ASSERT_EQ(mac.size(), 17u);
    EXPECT_NE(mac, "00-00-00-00-00-00");
    for (size_t i = 2; i < 17; i += 3) EXPECT_EQ(mac[i], '-');
  } else {
    EXPECT_EQ(mac, "unchanged");
  }
  EXPECT_EQ(IsShiftPressed() | IsCtrlPressed() | IsAltPressed(), 0u);
}

TEST(ImageHelperSmallTest, EncodersByExactMimeTypeAndBitmapsFromImages) {
  UINT count = 0, size = 0;
  ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  ASSERT_EQ(GetImageEncoders(count, size, codecs), Ok);
  for (const char16_t* mime : {u"image/png", u"image/bmp"}) {
    CLSID clsid{};
    const long index = GetEncoderClsid(mime, &clsid);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, (long)count);
    EXPECT_EQ(std::u16string(codecs[index].MimeType), mime);
    EXPECT_EQ(std::memcmp(&clsid, &codecs[index].Clsid, sizeof clsid), 0);
  }
  const CLSID untouched = {0x1234, 5, 6, {7, 8, 9, 10, 11, 12, 13, 14}};
  for (const char16_t* mime : {u"image/PNG", u"image/png ", u"", u"text/plain"}) {
    CLSID clsid = untouched;
    EXPECT_EQ(GetEncoderClsid(mime, &clsid), -1);
    EXPECT_EQ(std::memcmp(&clsid, &untouched, sizeof clsid), 0);
  }
  CLSID clsid{};
  EXPECT_EQ(GetEncoderClsid(nullptr, &clsid), -1);
  EXPECT_EQ(GetEncoderClsid(u"image/png", nullptr), -1);

  // The bitmap made through a BMP in memory shows the image's pixels.
  Bitmap source(12, 5);
  {
    Graphics g(&source);
    SolidBrush left(Color(255, 40, 90, 160)), right(Color(255, 250, 200, 10));
    g.FillRectangle(&left, 0, 0, 6, 5);
    g.FillRectangle(&right, 6, 0, 6, 5);
  }
  std::unique_ptr<Bitmap> copy(BitmapFromImage(&source));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetWidth(), 12u);
  EXPECT_EQ(copy->GetHeight(), 5u);
  Color c;
  copy->GetPixel(2, 2, &c);
  EXPECT_EQ(c.GetValue(), Color(255, 40, 90, 160).GetValue());
  copy->GetPixel(11, 4, &c);
  EXPECT_EQ(c.GetValue(), Color(255, 250, 200, 10).GetValue());
  EXPECT_EQ(BitmapFromImage(nullptr), nullptr);
  Bitmap nothing(0, 0);
  EXPECT_EQ(BitmapFromImage(&nothing), nullptr);
}

TEST(ImageHelperSmallTest, LongMenusBreakIntoColumns) {
  struct Case {
    int items, perColumn;
    std::vector<int> breaks;
  } cases[] = {
      {40, 15, {15, 30}}, {40, 0, {15, 30}},  {40, -3, {15, 30}}, {30, 15, {15}},
      {14, 15, {}},       {7, 2, {2, 4, 6}},  {0, 15, {}},
  };
  for (const Case& c : cases) {
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < c.items; ++i) {
      CString text;
      text.Format(u"代码 %d", i);
      AppendMenuW(menu, (i == 3 ? MF_OWNERDRAW : MF_STRING) | (i == 4 ? MF_CHECKED : 0), 100 + i,
                  i == 3 ? reinterpret_cast<LPCWSTR>(0x77) : text.GetString());
    }
    MultiColumnMenu(menu, c.perColumn);
    std::vector<int> got;
    for (int i = 0; i < c.items; ++i)
      if (GetMenuState(menu, (UINT)i, MF_BYPOSITION) & MF_MENUBARBREAK) got.push_back(i);
    EXPECT_EQ(got, c.breaks) << c.items << " by " << c.perColumn;
    if (c.items > 4) {
      EXPECT_TRUE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_OWNERDRAW) << "the item keeps its type";
      EXPECT_TRUE(GetMenuState(menu, 4, MF_BYPOSITION) & MF_CHECKED) << "and its state";
      EXPECT_EQ(GetMenuItemID(menu, 2), 102u);
    }
    DestroyMenu(menu);
  }
  MultiColumnMenu(nullptr, 15);  // no menu: nothing happens
}

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

void PumpAll() {
  MSG m;
  for (int round = 0; round < 200; ++round) {
    QtProcessPendingEvents();
    bool any = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (!any && !QtFeedInput()) return;
  }
}

BOOL CALLBACK FindTip(HWND h, LPARAM found) {
  WCHAR name[64] = {};
  GetClassNameW(h, name, 64);
  if (std::u16string(name) == TOOLTIPS_CLASS) *reinterpret_cast<std::vector<HWND>*>(found) = {h};
  return TRUE;
}

}  // namespace

TEST(ImageHelperSmallTest, AToolTipOverAWindowShowsItsTextAndGoesWithIt) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = u"ImageHelperTipOwner";
  RegisterClassW(&wc);
  struct Case {
    bool whole;
    RECT rect;
  } cases[] = {{true, {}}, {false, {10, 10, 60, 40}}};
  for (const Case& c : cases) {
    HWND owner = CreateWindowExW(0, wc.lpszClassName, u"行情", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    PumpAll();
    static const char16_t text[] = u"东方示例 提示";
    CreateToolTips(owner, text, c.whole ? nullptr : &c.rect);
    std::vector<HWND> tips;
    EnumThreadWindows(GetCurrentThreadId(), FindTip, reinterpret_cast<LPARAM>(&tips));
    ASSERT_EQ(tips.size(), 1u);
    HWND tip = tips[0];
    EXPECT_EQ(GetWindow(tip, GW_OWNER), owner);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_NOPREFIX);
    ASSERT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    WCHAR got[80] = {};
    info.lpszText = got;
    ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.hwnd, owner);
    EXPECT_TRUE(info.uFlags & TTF_SUBCLASS);
    RECT want = c.rect;
    if (c.whole) GetClientRect(owner, &want);
    EXPECT_TRUE(EqualRect(&info.rect, &want));
    EXPECT_EQ(std::u16string(got), text);

    // The pointer resting inside the tool shows the tip after the delay.
    POINT at{25, 25};
    ClientToScreen(owner, &at);
    QtInjectMouse(owner, WM_MOUSEMOVE, at);
    PumpAll();
    for (int i = 0; i < 50 && !IsWindowVisible(tip); ++i) {
      qtclock::Advance(200);
      PumpAll();
    }
    EXPECT_TRUE(IsWindowVisible(tip));

    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(tip)) << "the tip goes with its owner";
  }
  CreateToolTips(nullptr, u"x", nullptr);  // no window: nothing made
  std::vector<HWND> tips;
  EnumThreadWindows(GetCurrentThreadId(), FindTip, reinterpret_cast<LPARAM>(&tips));
  EXPECT_TRUE(tips.empty());
}

}  // namespace
