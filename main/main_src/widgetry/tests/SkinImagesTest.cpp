// The skins' image files the build draws beside the programs: every path of
// the skin manager's table is there, in both skins, and reads as a picture.
#include <filesystem>

#include "GdiPlus.h"
#include "SkinManager.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"

namespace {

TEST(SkinImages, EveryPathOfTheTableIsAPictureInBothSkins) {
  const std::filesystem::path bin = qtest::ProgramDir();
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  int checked = 0;
  for (int id = 0; id <= 526; ++id) {
    if (id == 83) id = 497;
    CString path;
    ASSERT_EQ(CSkinManager::Ins().GetImagePath(id, path, CString()), 1u) << id;
    std::u16string rel(path.GetString());
    rel.erase(0, 2);  // "./"
    std::vector<std::u16string> files{rel};
    if (size_t at = rel.find(u"SkinWhite/"); at != std::u16string::npos)
      files.push_back(std::u16string(rel).replace(at, 10, u"SkinBlack/"));
    for (const std::u16string& f : files) {
      const std::filesystem::path file = bin / std::filesystem::path(f);
      Gdiplus::Image image(reinterpret_cast<const WCHAR*>(file.u16string().c_str()));
      EXPECT_EQ(image.GetLastStatus(), Gdiplus::Ok) << file;
      EXPECT_GT(image.GetWidth(), 0u) << file;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 223);  // 110 in each skin and the 3 common ones
  // the splitter's strip buttons hold their three states stacked
  Gdiplus::Image right(reinterpret_cast<const WCHAR*>((bin / "image/SkinBlack/SpliterRight.png").u16string().c_str()));
  EXPECT_EQ(right.GetHeight() % 3, 0u);
}

}  // namespace
