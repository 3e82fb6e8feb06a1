// Golden-image checks for window and chart tests: a saved PNG is compared with
// a reference kept in the source tree, within a per-channel tolerance and a
// count of pixels allowed to differ.
//
// References live under testing/golden/ of the source tree. With
// QTERM_UPDATE_GOLDEN=1 in the environment a check rewrites its reference
// from the actual image and passes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qtest {

// An 8-bit RGBA picture, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

// The colour most pixels of the picture have (RGB in the low bytes, red lowest,
// as a COLORREF), 0 for an empty picture.
uint32_t MostCommonColour(const RgbaImage& image);
// Two such colours differ by at most `channel` in each of red, green and blue.
bool ColoursNear(uint32_t a, uint32_t b, int channel);

// PNG files of any colour type and depth are read as RGBA; false on failure.
bool ReadPng(const std::filesystem::path& file, RgbaImage* out, std::string* error = nullptr);
bool WritePng(const std::filesystem::path& file, const RgbaImage& image);

struct GoldenTolerance {
  int channel = 0;           // largest difference allowed in any channel
  size_t differing = 0;      // pixels allowed beyond that difference
};

// The reference file of a name ("platform_ui/controls-gallery" ->
// <source>/testing/golden/platform_ui/controls-gallery.png).
std::filesystem::path GoldenPath(const std::string& name);

// Compares the PNG `actual` with the reference of `name`. On a mismatch it
// writes <actual>.diff.png beside the actual file: actual on the left,
// reference on the right, differing pixels marked in magenta between them.
::testing::AssertionResult MatchesGolden(const std::filesystem::path& actual, const std::string& name,
                                         GoldenTolerance tolerance = {});
// The same against an explicit reference file.
::testing::AssertionResult MatchesReferenceFile(const std::filesystem::path& actual,
                                                const std::filesystem::path& reference,
                                                GoldenTolerance tolerance = {});

}  // namespace qtest
