// Refused files kept for the user: every refusal keeps its own copy, a copy
// leaves the file, a move takes it, and a taken name is never written over.
#include "RefusedFile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TempInstall.h"

namespace {

// The copies kept beside a file: name -> content.
std::map<std::string, std::string> KeptCopies(const std::filesystem::path& file, const std::string& suffix) {
  std::map<std::string, std::string> out;
  const std::string prefix = file.filename().string() + suffix + "-";
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(prefix, 0) == 0)
      out[e.path().filename().string()] = qtest::ReadFile(e.path());
  return out;
}

TEST(RefusedFiles, EachRefusalKeepsItsOwnCopyAndNoneIsWrittenOver) {
  qtest::TempDir dir;
  const std::filesystem::path file = dir / "custom_blocks.xml";
  for (KeepRefused how : {KeepRefused::Copy, KeepRefused::Move}) {
    const bool move = how == KeepRefused::Move;
    const std::string suffix = move ? ".broken" : ".bad";
    std::set<std::string> kept;
    for (const char* text : {"<XMLDATA><first", "<XMLDATA><second", "<XMLDATA><third"}) {
      ASSERT_TRUE(qtest::WriteFile(file, text));
      const std::filesystem::path copy = KeepRefusedFile(file, suffix, how);
      ASSERT_FALSE(copy.empty()) << text;
      EXPECT_EQ(copy.parent_path(), file.parent_path());
      EXPECT_EQ(qtest::ReadFile(copy), text);
      EXPECT_EQ(std::filesystem::exists(file), !move) << "a copy leaves the file, a move takes it";
      kept.insert(copy.filename().string());
    }
    const auto copies = KeptCopies(file, suffix);
    ASSERT_EQ(copies.size(), 3u) << suffix;
    std::set<std::string> texts;
    for (const auto& [name, text] : copies) {
      EXPECT_TRUE(kept.count(name)) << name;
      texts.insert(text);
    }
    EXPECT_EQ(texts, (std::set<std::string>{"<XMLDATA><first", "<XMLDATA><second", "<XMLDATA><third"}));
  }
  // a file refused again unchanged (each start until the store writes anew) keeps no second copy
  ASSERT_TRUE(qtest::WriteFile(file, "<XMLDATA><second"));
  const std::filesystem::path again = KeepRefusedFile(file, ".bad", KeepRefused::Copy);
  EXPECT_EQ(qtest::ReadFile(again), "<XMLDATA><second");
  EXPECT_EQ(KeptCopies(file, ".bad").size(), 3u);
  // a missing file keeps nothing
  std::filesystem::remove(file);
  EXPECT_TRUE(KeepRefusedFile(file, ".bad", KeepRefused::Copy).empty());
  EXPECT_TRUE(KeepRefusedFile(file, ".bad", KeepRefused::Move).empty());
}

}  // namespace
