// The one box that names the refused files: what is refused before the
// log-in waits for its box, what a store refuses while a box is up comes in
// the next box after it closes, never in a second box over the first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AfxWin.h"
#include "DamagedConfig.h"
#include "MessageBoxFront.h"
#include "RefusedFile.h"
#include "TempInstall.h"
#include "TextCoding.h"
#include "UiPump.h"

namespace fs = std::filesystem;

namespace {

struct T_RefusalBox {
  std::string text;
  int depth;
};
std::vector<T_RefusalBox> g_refusalBoxes;
int g_refusalDepth = 0;
fs::path g_refusedInBox;  // a file a store refuses while the first box is up

int Record(const CString& text, const CString&, UINT, int) {
  ++g_refusalDepth;
  g_refusalBoxes.push_back({qtstr::ToUtf8(text), g_refusalDepth});
  if (g_refusalBoxes.size() == 1 && !g_refusedInBox.empty()) {
    // as a store read from the box's own message loop does
    KeepRefusedFile(g_refusedInBox, ".bad", KeepRefused::Copy);
    TellRefusedFilesSoon();
    TellDamagedUserFiles({});
  }
  --g_refusalDepth;
  return IDOK;
}

// The message loop run until the boxes number n (a zero timer is due after the
// timer minimum), with a generous limit; then a little more.
void PumpUntilBoxes(size_t n) {
  for (int i = 0; i < 2000 && g_refusalBoxes.size() < n; ++i) {
    qtest::PumpMessages(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 10; ++i) {
    qtest::PumpMessages(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class RefusalBox : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeRefusedFiles();  // whatever an earlier test of the process refused
    g_refusalBoxes.clear();
    g_refusalDepth = 0;
    g_refusedInBox.clear();
    SetMessageBoxFront(Record);
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    HoldRefusedFileTelling(true);
    PumpUntilBoxes(0);
    TakeRefusedFiles();
    HoldRefusedFileTelling(false);
  }
  fs::path Damaged(const std::string& name) {
    const fs::path p = m_dir / name;
    EXPECT_TRUE(qtest::WriteFile(p, "<?xml version=\"1.0\"?>\n<XMLDATA><cut"));
    return p;
  }
  qtest::TempDir m_dir;
};

TEST_F(RefusalBox, FilesRefusedBeforeTheLogInWaitForItsOneBox) {
  HoldRefusedFileTelling(true);
  testing::internal::CaptureStderr();
  const std::vector<T_DamagedConfig> start = KeepDamagedConfigFiles({Damaged("sys_config.xml").string()});
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(start.size(), 1u);
  const fs::path chips = KeepRefusedFile(Damaged("chouMaParam.xml"), ".bad", KeepRefused::Copy);
  ASSERT_FALSE(chips.empty());
  TellRefusedFilesSoon();
  PumpUntilBoxes(0);
  EXPECT_TRUE(g_refusalBoxes.empty()) << g_refusalBoxes[0].text;

  // the log-in's box: its own files and those noted before, each with its copy
  HoldRefusedFileTelling(false);
  T_DamagedConfig alarms{(m_dir / "alarms.xml").string(), (m_dir / "alarms.xml.damaged-x").string(), "unread"};
  TellDamagedUserFiles({alarms});
  ASSERT_EQ(g_refusalBoxes.size(), 1u);
  const std::string& said = g_refusalBoxes[0].text;
  for (const fs::path& kept : {fs::path(start[0].m_StrKept), chips, fs::path(alarms.m_StrKept)})
    EXPECT_NE(said.find(fs::absolute(kept).lexically_normal().string()), std::string::npos) << said;
  for (const char* name : {"sys_config.xml", "chouMaParam.xml", "alarms.xml"})
    EXPECT_NE(said.find(name), std::string::npos) << name;
  // told once
  TellDamagedUserFiles({});
  PumpUntilBoxes(0);
  EXPECT_EQ(g_refusalBoxes.size(), 1u);
}

TEST_F(RefusalBox, AFileRefusedWhileTheBoxIsUpComesInTheNextBoxAfterIt) {
  HoldRefusedFileTelling(false);
  g_refusedInBox = Damaged("grid_head.xml");
  KeepRefusedFile(Damaged("custom_blocks.xml"), ".bad", KeepRefused::Copy);
  TellRefusedFilesSoon();
  PumpUntilBoxes(2);
  ASSERT_EQ(g_refusalBoxes.size(), 2u);
  for (const T_RefusalBox& b : g_refusalBoxes) EXPECT_EQ(b.depth, 1) << b.text;
  EXPECT_NE(g_refusalBoxes[0].text.find("custom_blocks.xml"), std::string::npos);
  EXPECT_EQ(g_refusalBoxes[0].text.find("grid_head.xml"), std::string::npos);
  EXPECT_NE(g_refusalBoxes[1].text.find("grid_head.xml"), std::string::npos);
  EXPECT_EQ(g_refusalBoxes[1].text.find("custom_blocks.xml"), std::string::npos);
  // a store asking again and again before the loop runs: one box
  g_refusalBoxes.clear();
  g_refusedInBox.clear();
  KeepRefusedFile(Damaged("user_index.xml"), ".broken", KeepRefused::Move);
  for (int i = 0; i < 3; ++i) TellRefusedFilesSoon();
  PumpUntilBoxes(1);
  ASSERT_EQ(g_refusalBoxes.size(), 1u);
  EXPECT_NE(g_refusalBoxes[0].text.find("user_index.xml.broken-"), std::string::npos);
}

}  // namespace
