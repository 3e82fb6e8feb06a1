// The shell's opening goes to the opener the test puts in: what it is handed
// and how its answer comes back from both calls.
#include "Shell.h"

#include "AfxWin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One record for each call the opener receives, copied into CStrings so the values outlive the
// call.
struct T_Call {
  CString verb, file, params;
  int show;
};

class ShellTest : public ::testing::Test {
 protected:
  std::vector<T_Call> calls;
  // What the opener reports back; a test sets it to false to play a failed launch.
  bool answer = true;
  void SetUp() override {
    // The lambda holds this fixture's address, so it must be uninstalled before calls and answer
    // are destroyed.
    QtSetShellOpener([this](const CString& v, const CString& f, const CString& p, int s) {
      calls.push_back({v, f, p, s});
      return answer;
    });
  }
  void TearDown() override { QtSetShellOpener({}); }
};

}  // namespace

TEST_F(ShellTest, TheOpenerGetsTheVerbTargetAndShowCommand) {
  HINSTANCE r = ShellExecuteW(nullptr, u"open", u"https://example.invalid/news", u"-x", nullptr, SW_SHOWMAXIMIZED);
  EXPECT_GT(reinterpret_cast<INT_PTR>(r), 32);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].verb, CString(u"open"));
  EXPECT_EQ(calls[0].file, CString(u"https://example.invalid/news"));
  EXPECT_EQ(calls[0].params, CString(u"-x"));
  EXPECT_EQ(calls[0].show, SW_SHOWMAXIMIZED);

  ShellExecuteW(nullptr, nullptr, u"report.txt", nullptr, nullptr, SW_SHOW);  // no verb: "open"
  EXPECT_EQ(calls.back().verb, CString(u"open"));

  answer = false;
  // The opener still runs and is recorded here; its false turns into a result of 32 or less.
  r = ShellExecuteW(nullptr, u"open", u"x", nullptr, nullptr, SW_SHOW);
  EXPECT_LE(reinterpret_cast<INT_PTR>(r), 32);
  r = ShellExecuteW(nullptr, u"open", u"", nullptr, nullptr, SW_SHOW);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(r), SE_ERR_FNF);
  // The three are the news address, report.txt and x.
  EXPECT_EQ(calls.size(), 3u);  // an empty target never reaches the opener
}

TEST_F(ShellTest, TheExtendedCallReportsThroughItsRecord) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.lpVerb = u"open";
  info.lpFile = u"http://example.invalid/";
  info.nShow = SW_SHOWMAXIMIZED;
  EXPECT_TRUE(ShellExecuteExW(&info));
  EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  answer = false;
  // The same record is used again, so hInstApp has to be overwritten: above 32 before, 32 or less
  // now.
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_LE(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  info.cbSize = 3;
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_FALSE(ShellExecuteExW(nullptr));
  // The wrong cbSize and the null record both fail before the opener is asked, so only the first
  // two calls count.
  EXPECT_EQ(calls.size(), 2u);
}
