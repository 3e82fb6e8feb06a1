// The project's fonts configuration admits only the font files of the packages
// scripts/setup installs: a font that appears anywhere else (another package, a
// user's folder) changes no picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {

// The font files fontconfig lists under a configuration.
std::vector<std::string> ListedFiles(const fs::path& conf) {
  std::vector<std::string> out;
  const std::string cmd = "FONTCONFIG_FILE='" + conf.string() + "' fc-list : file 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char line[4096];
  while (fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ':' || s.back() == ' ')) s.pop_back();
    if (!s.empty()) out.push_back(s);
  }
  pclose(p);
  return out;
}

TEST(FontsConf, OnlyThePinnedFontFilesAreAdmitted) {
  const char* conf = std::getenv("FONTCONFIG_FILE");
  ASSERT_NE(conf, nullptr);
  const std::string text = qtest::ReadFile(conf);
  ASSERT_NE(text.find("<dir>"), std::string::npos);
  // the same configuration with one more folder holding a copy of an admitted font
  qtest::TempDir dir;
  const fs::path extra = dir / "more-fonts";
  fs::create_directories(extra);
  const fs::path original = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(fs::exists(original));
  fs::copy_file(original, extra / "ExtraSans.ttf");
  std::string widened = text;
  widened.insert(widened.find("<dir>"), "<dir>" + extra.string() + "</dir>\n  ");
  const size_t cache = widened.find("<cachedir>");
  ASSERT_NE(cache, std::string::npos);
  widened.replace(cache, widened.find("</cachedir>") - cache, "<cachedir>" + (dir / "cache").string());
  ASSERT_TRUE(qtest::WriteFile(dir / "fonts.conf", widened));

  const std::vector<std::string> listed = ListedFiles(dir / "fonts.conf");
  ASSERT_FALSE(listed.empty());
  bool zenhei = false;
  for (const std::string& f : listed) {
    EXPECT_EQ(f.find("ExtraSans"), std::string::npos) << f;
    EXPECT_EQ(f.rfind("/usr/share/fonts/truetype/", 0), 0u) << f;
    zenhei = zenhei || f.find("wqy-zenhei.ttc") != std::string::npos;
  }
  EXPECT_TRUE(zenhei);
}

}  // namespace
