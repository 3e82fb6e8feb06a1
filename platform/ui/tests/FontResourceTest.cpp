// Font files added for the process: a real font file copied into a temporary
// folder becomes a family that fonts can be made of, and goes again when it is
// removed; a missing or unreadable file adds nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "Gdi.h"
#include "TempInstall.h"

namespace {

// Whether the face name is one that the layer enumerates.
bool Enumerated(const char16_t* face) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  bool found = false;
  HDC dc = CreateCompatibleDC(nullptr);
  EnumFontFamiliesExW(
      dc, &lf,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM p) -> int {
        *reinterpret_cast<bool*>(p) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  DeleteDC(dc);
  return found;
}

TEST(FontResource, AddsAFontFileAndRemovesItAgain) {
  qtest::TempDir dir;
  const auto font = dir / "fonts/ledger_mono.ttf";
  std::filesystem::create_directories(font.parent_path());
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", font);
  ASSERT_TRUE(qtest::WriteFile(dir / "fonts/broken.ttf", "not a font"));

  EXPECT_EQ(AddFontResourceW((dir / "fonts/missing.ttf").u16string().c_str()), 0);
  EXPECT_EQ(AddFontResourceW((dir / "fonts/broken.ttf").u16string().c_str()), 0);
  EXPECT_FALSE(RemoveFontResourceW((dir / "fonts/broken.ttf").u16string().c_str()));

  ASSERT_EQ(AddFontResourceW(font.u16string().c_str()), 1);
  EXPECT_TRUE(Enumerated(u"DejaVu Sans Mono"));
  EXPECT_TRUE(RemoveFontResourceW(font.u16string().c_str()));
  EXPECT_FALSE(RemoveFontResourceW(font.u16string().c_str()));  // only once per addition
}

}  // namespace
