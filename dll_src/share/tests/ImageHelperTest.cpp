#include "ImageHelper.h"

#include "GdiPlus.h"
#include "Resources.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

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

}  // namespace
