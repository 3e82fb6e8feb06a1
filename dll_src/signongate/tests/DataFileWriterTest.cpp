// Writing received files into folders that may not exist yet, in real
// temporary folders.
#include "DataFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempInstall.h"

namespace {

namespace fs = std::filesystem;
using auth::MakeDirectories;
using auth::WriteDataFile;

class DataFileWriter : public qtest::TempInstallTest {};

TEST_F(DataFileWriter, FoldersAboveTheFileAreMadeWithEitherSeparator) {
  // clang-format off
  struct Case { const char* path; const char* file; const char* folder; } cases[] = {
    {"CONFIG\\toolbar_config.xml", "config/toolbar_config.xml", "config"},    // the installation's folder, whatever the case
    {"a\\b\\c.txt", "a/b/c.txt", "a/b"},
    {"d/e/f.txt", "d/e/f.txt", "d/e"},
    {"g/h\\", nullptr, "g/h"},  // a path ending in a separator makes its last folder too
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    EXPECT_TRUE(MakeDirectories(k.path));
    EXPECT_TRUE(fs::is_directory(k.folder));
    if (!k.file) continue;
    EXPECT_FALSE(fs::exists(k.file));  // the last component is the file's
    ASSERT_TRUE(WriteDataFile(k.path, "xyz", 3, false));
    EXPECT_EQ(qtest::ReadFile(k.file), "xyz");
    EXPECT_TRUE(MakeDirectories(k.path));  // an existing file: at once
  }
  EXPECT_FALSE(MakeDirectories(std::string(512, 'p').c_str()));
  EXPECT_FALSE(MakeDirectories(nullptr));
}

TEST_F(DataFileWriter, ReplaceAndAppendModes) {
  ASSERT_TRUE(WriteDataFile("out/data.bin", "first", 5, false));
  ASSERT_TRUE(WriteDataFile("out/data.bin", "second", 6, false));
  EXPECT_EQ(qtest::ReadFile("out/data.bin"), "second");
  ASSERT_TRUE(WriteDataFile("out/data.bin", "+more", 5, true));
  EXPECT_EQ(qtest::ReadFile("out/data.bin"), "second+more");
  // a target that cannot be written: reported, nothing left beside it
  fs::create_directories("out/busy.bin/inside");
  EXPECT_FALSE(WriteDataFile("out/busy.bin", "x", 1, false));
  EXPECT_FALSE(WriteDataFile("out/busy.bin", "x", 1, true));
  EXPECT_TRUE(fs::is_directory("out/busy.bin/inside"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator("out")) entries += e.path().filename() == "data.bin" ? 0 : 1;
  EXPECT_EQ(entries, 1);  // busy.bin only: no temporary file stays
  // a folder that cannot be made (a file stands in its place)
  EXPECT_FALSE(MakeDirectories("out/data.bin/sub/x.txt"));
  EXPECT_FALSE(WriteDataFile("out/data.bin/sub/x.txt", "x", 1, false));
}

}  // namespace
