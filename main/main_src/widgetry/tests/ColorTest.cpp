// Colour conversions, names and text forms, and the ramps and sequences of
// the colour steps.
#include "Color.h"
#include "ColorStep.h"

#include <gtest/gtest.h>

namespace {

int R(unsigned long c) { return static_cast<int>(c & 0xFF); }

}  // namespace

TEST(Color, HueLuminanceAndSaturationRoundTrip) {
  CColor red(RGB(255, 0, 0));
  EXPECT_FLOAT_EQ(red.GetHue(), 360.0f);
  EXPECT_FLOAT_EQ(red.GetSaturation(), 1.0f);
  EXPECT_FLOAT_EQ(red.GetLuminance(), 0.5f);
  CColor back;
  back.SetHLS(360.0f, 0.5f, 1.0f);
  EXPECT_EQ(static_cast<unsigned long>(back), RGB(255, 0, 0));

  CColor grey(RGB(90, 90, 90));
  EXPECT_EQ(grey.GetSaturation(), 0.0f);
  EXPECT_EQ(grey.GetHue(), 0.0f);
  EXPECT_NEAR(grey.GetLuminance(), 180.0f / 510.0f, 1e-6);

  // with two equal maxima the later test wins: blue over green over red
  EXPECT_FLOAT_EQ(CColor(RGB(255, 255, 0)).GetHue(), 60.0f);
  EXPECT_FLOAT_EQ(CColor(RGB(0, 255, 255)).GetHue(), 180.0f);
  EXPECT_FLOAT_EQ(CColor(RGB(255, 0, 255)).GetHue(), 300.0f);

  // changes on one side are seen on the other
  CColor c(RGB(10, 20, 30));
  c.SetLuminance(0.0f);
  EXPECT_EQ(c.GetRed(), 0);
  c.SetRGB(0, 0, 255);
  EXPECT_FLOAT_EQ(c.GetHue(), 240.0f);
  c.SetHue(120.0f);
  EXPECT_EQ(static_cast<unsigned long>(c), RGB(0, 255, 0));
  c.SetGreen(0x1FF);  // low byte only
  EXPECT_EQ(c.GetGreen(), 0xFF);
}

TEST(Color, NamesAndHexadecimalText) {
  EXPECT_EQ(CColor(0x00FFFF00).GetName(), CString(u"cyan"));
  EXPECT_EQ(CColor(0x00FF00FF).GetName(), CString(u"magenta"));
  EXPECT_EQ(CColor(RGB(1, 2, 3)).GetName(), CString(u"#010203"));
  EXPECT_EQ(CColor(0x8BBC8F).GetName(), CString(u"darkseagreen"));
  EXPECT_EQ(CColor(RGB(100, 149, 237)).GetName(), CString(u"cornflower"));
  EXPECT_EQ(CColor::GetNumNames(), 140);
  EXPECT_EQ(CString(CColor::GetNameFromIndex(139)), CString(u"yellowgreen"));
  EXPECT_EQ(CString(CColor::GetNameFromIndex(-1)), CString(u"aliceblue"));
  EXPECT_EQ(static_cast<unsigned long>(CColor::GetColorFromIndex(140)), 0xFFF8F0ul);
  for (int i = 0; i < 139; ++i)
    EXPECT_LT(CString(CColor::GetNameFromIndex(i)).Compare(CColor::GetNameFromIndex(i + 1)), 0) << i;

  CColor c;
  EXPECT_TRUE(c.SetString(u"1A2B3C"));
  EXPECT_EQ(c.GetRed(), 0x1A);
  EXPECT_EQ(c.GetGreen(), 0x2B);
  EXPECT_EQ(c.GetBlue(), 0x3C);
  EXPECT_EQ(c.GetString(), CString(u"1A2B3C"));
  EXPECT_FALSE(c.SetString(u"1A2B"));
  EXPECT_EQ(static_cast<unsigned long>(c), 0ul);
  EXPECT_FALSE(c.SetString(nullptr));
  EXPECT_FALSE(c.SetString(u"zz"));
  EXPECT_EQ(static_cast<unsigned long>(CColor::FromString(u"ff8000")), RGB(255, 128, 0));
}

TEST(ColorStep, BoundedRampsRestartOrRunBack) {
  CColorStep saw(RGB(0, 0, 0), RGB(255, 255, 255), 4, false);
  const int expect[] = {0, 63, 127, 191, 255, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(R(saw.GetColor(i)), expect[i]) << i;
  CColorStep tri(RGB(0, 0, 0), RGB(255, 255, 255), 4, true);
  EXPECT_EQ(R(tri.GetColor(5)), 255);
  EXPECT_EQ(R(tri.GetColor(9)), 0);
  EXPECT_EQ(tri.GetColor(2), RGB(127, 127, 127));

  // the current step walks through NextColor
  EXPECT_EQ(R(saw.NextColor()), 0);
  EXPECT_EQ(R(saw.NextColor()), 63);
  EXPECT_EQ(R(saw.GetColor()), 127);
  saw.ResetStep();
  EXPECT_EQ(R(saw.GetColor()), 0);

  // the default is white to black in 256 steps
  CColorStep def;
  EXPECT_EQ(def.GetColor(0), RGB(255, 255, 255));
  EXPECT_EQ(def.GetColor(256), RGB(0, 0, 0));

  // scaled ramps: a third of the start colour, or ten times the end one
  CColorStep down, up;
  down.InitColorRange(RGB(90, 30, 200), 1.0f / 3.0f, 2, false);
  EXPECT_EQ(down.GetColor(2), RGB(30, 10, 66));
  up.InitColorRange(10.0f, RGB(0x00, 0x40, 0x80), 2, true);
  EXPECT_EQ(up.GetColor(0), RGB(0, 255, 255));
  EXPECT_EQ(up.GetColor(2), RGB(0x00, 0x40, 0x80));
}

TEST(ColorStep, UnboundedSequencesWrapOrFold) {
  CColorStep wrap(RGB(250, 0, 0), 2.0f, 0.0f, 0.0f, false);
  CColorStep fold(RGB(250, 0, 0), 2.0f, 0.0f, 0.0f, true);
  EXPECT_EQ(wrap.GetStepCount(), CColorStep::kUnbounded);
  EXPECT_EQ(R(wrap.GetColor(3)), 0);
  EXPECT_EQ(R(fold.GetColor(3)), 255);
  EXPECT_EQ(R(fold.GetColor(5)), 251);
  CColorStep neg(RGB(5, 0, 0), -2.0f, 0.0f, 0.0f, true);
  EXPECT_EQ(R(neg.GetColor(4)), 3);  // |5 - 8| = 3

  // odd counts are taken without dividing by zero
  CColorStep zero(RGB(0, 0, 0), RGB(255, 255, 255), 0, false);
  EXPECT_EQ(zero.GetStepCount(), CColorStep::kUnbounded);
  (void)zero.GetColor(3);
  CColorStep minusOne(RGB(10, 20, 30), RGB(255, 255, 255), -1, false);
  EXPECT_EQ(minusOne.GetColor(7), RGB(10, 20, 30));
}

TEST(ColorRayStep, UsesTheWholeDistanceFromTheCentre) {
  CColorRayStep ray(RGB(0, 0, 0), RGB(100, 100, 100), 10, CPoint(20, 30), false);
  CColorStep step(RGB(0, 0, 0), RGB(100, 100, 100), 10, false);
  EXPECT_EQ(ray.GetColor(23, 34), step.GetColor(5));
  EXPECT_EQ(ray.GetColor(CPoint(20, 30)), step.GetColor(0));
  EXPECT_EQ(ray.GetColor(21, 31), step.GetColor(1));  // 1.41 truncated
  CColorRayStep def;
  EXPECT_EQ(def.GetColor(0, 0), RGB(255, 255, 255));
}
