/*
 * Checks the comparison, the PNG round trip and the rewriting of references on small generated
 * pictures in a temporary folder. The update switch is process-wide environment state, so tests
 * that compare clear it first; left on, a mismatch would rewrite the reference and pass.
 */
#include "GoldenImage.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qtest;

namespace {

// Squares of four pixels in red, with green rising by 8 per column and blue by 8 per row, so
// neighbouring pixels differ. Green wraps to 0 at column 32.
RgbaImage Checker(int w, int h) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.At(x, y);
      uint8_t v = ((x / 4 + y / 4) % 2) ? 220 : 30;
      p[0] = v;
      p[1] = uint8_t(x * 8);
      p[2] = uint8_t(y * 8);
      p[3] = 255;
    }
  return img;
}

}  // namespace

TEST(GoldenImage, MatchingReferencePassesAndAChangedOneFailsWithASideBySideFile) {
  unsetenv("QTERM_UPDATE_GOLDEN");
  TempDir dir;
  RgbaImage img = Checker(16, 12);
  ASSERT_TRUE(WritePng(dir / "actual.png", img));
  ASSERT_TRUE(WritePng(dir / "right.png", img));

  EXPECT_TRUE(MatchesReferenceFile(dir / "actual.png", dir / "right.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "actual.png.diff.png"));

  // A deliberately changed reference: three pixels off by 40.
  RgbaImage changed = img;
  // Green in these columns is 0, 8 and 16, so adding 40 does not wrap and the difference is
  // exactly 40.
  for (int x = 0; x < 3; ++x) changed.At(x, 5)[1] = uint8_t(changed.At(x, 5)[1] + 40);
  ASSERT_TRUE(WritePng(dir / "wrong.png", changed));
  auto r = MatchesReferenceFile(dir / "actual.png", dir / "wrong.png");
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("3 pixels"), std::string::npos) << r.message();

  RgbaImage diff;
  ASSERT_TRUE(ReadPng(dir / "actual.png.diff.png", &diff));
  EXPECT_EQ(diff.width, 16 + 4 + 16);
  EXPECT_EQ(diff.height, 12);
  // One of the three changed pixels, looked up in the left part, where the marks are painted.
  const uint8_t* marked = diff.At(1, 5);
  EXPECT_EQ(marked[0], 255);
  EXPECT_EQ(marked[1], 0);
  EXPECT_EQ(marked[2], 255);

  // Within tolerance, by channel or by count, it passes again.
  EXPECT_TRUE(MatchesReferenceFile(dir / "actual.png", dir / "wrong.png", {40, 0}));
  EXPECT_TRUE(MatchesReferenceFile(dir / "actual.png", dir / "wrong.png", {0, 3}));
  // Each limit is one short: three pixels exceed 39, and only two may.
  EXPECT_FALSE(MatchesReferenceFile(dir / "actual.png", dir / "wrong.png", {39, 2}));
}

TEST(GoldenImage, APictureReadsBackPixelForPixelTranslucentOnesTooAndAnUnwritablePlaceIsRefused) {
  TempDir dir;
  // every alpha, the colour channels apart (a writer that premultiplied or dropped alpha shows here)
  RgbaImage img = Checker(64, 9);
  // The picture has 64 * 9 = 576 pixels, so the count passes through all 256 alpha values.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.At(x, y)[3] = uint8_t((y * img.width + x) % 256);
  ASSERT_TRUE(WritePng(dir / "translucent.png", img));
  RgbaImage back;
  std::string error;
  ASSERT_TRUE(ReadPng(dir / "translucent.png", &back, &error)) << error;
  EXPECT_EQ(back.width, img.width);
  EXPECT_EQ(back.height, img.height);
  EXPECT_TRUE(back.pixels == img.pixels);
  // a place that is a file, not a folder: refused, nothing left behind
  ASSERT_TRUE(WritePng(dir / "plain", img));
  // The parent is a regular file, so neither the folder nor the part file can be made.
  EXPECT_FALSE(WritePng(dir / "plain" / "inside.png", img));
  EXPECT_FALSE(std::filesystem::exists(dir / "plain" / "inside.png"));
}

TEST(GoldenImage, SizeMismatchAndMissingReferenceFailAndTheSwitchRewritesTheReference) {
  TempDir dir;
  ASSERT_TRUE(WritePng(dir / "actual.png", Checker(16, 12)));
  ASSERT_TRUE(WritePng(dir / "small.png", Checker(8, 12)));
  unsetenv("QTERM_UPDATE_GOLDEN");
  EXPECT_FALSE(MatchesReferenceFile(dir / "actual.png", dir / "small.png"));
  EXPECT_FALSE(MatchesReferenceFile(dir / "actual.png", dir / "none.png"));
  EXPECT_FALSE(MatchesReferenceFile(dir / "not-there.png", dir / "small.png"));

  setenv("QTERM_UPDATE_GOLDEN", "1", 1);
  // Neither the reference nor its folder exists yet; the rewrite makes both.
  EXPECT_TRUE(MatchesReferenceFile(dir / "actual.png", dir / "refs" / "new.png"));
  // Must be off before the next checks: they show that the written reference really matches and
  // that the smaller one still fails.
  unsetenv("QTERM_UPDATE_GOLDEN");
  EXPECT_TRUE(MatchesReferenceFile(dir / "actual.png", dir / "refs" / "new.png"));
  EXPECT_TRUE(MatchesReferenceFile(dir / "actual.png", dir / "small.png") == false);
}

TEST(GoldenImage, ReferencesLiveUnderTheSourceTree) {
  EXPECT_EQ(GoldenPath("platform_ui/gallery"), SourceDir() / "testing" / "golden" / "platform_ui" / "gallery.png");
}
