/*
 * Runs the HTML debug log, the elapsed-time tracer and one F10 parsing call, and checks the
 * results by reading back what they wrote. The fixture points the shared log object at a temporary
 * install folder, so messages land in Debug.html there. Page() returns that file converted from
 * code page 936 to UTF-8, which lets the assertions search for ordinary literals. The log and the
 * clock outlive a single test, so teardown closes the file and resets both.
 */
#include "DebugMessage.h"

#include "Clock.h"
#include "MerchF10.h"
#include "TempInstall.h"
#include "TextCoding.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class DebugMessageTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    log = CDebugMessage::Inistance();
    log->SetFolder(CString(_Utf8ToUnicode((InstallDir().string() + "/").c_str()).c_str()));
  }
  void TearDown() override {
    // Close the page before the base class tears the installation down, so that no open file in
    // that folder carries over into the next test.
    log->ReleaseDebugFile();
    log->SetFolder(CString());
    qtclock::Reset();
    qtest::TempInstallTest::TearDown();
  }
  std::string Page() {
    const std::string gbk = qtest::ReadFile(InstallDir() / "Debug.html");
    return _UnicodeToUtf8(_MultiChar2Unicode(gbk.c_str(), 936).c_str());
  }
  CDebugMessage* log = nullptr;
};

TEST_F(DebugMessageTest, LinesAreStampedEscapedAndClosed) {
  log->ReleaseDebugFile();  // nothing started: nothing written
  EXPECT_FALSE(fs::exists(InstallDir() / "Debug.html"));

  // The first message opens the file; no separate start call is needed.
  log->InfoMessage(u"first <b>bold</b> & \"quoted\"");
  log->DebugTrace(u"second %d", 2);
  EXPECT_EQ(log->IsFileOpen(), 1);
  std::string page = Page();
  EXPECT_EQ(page.find("<html><body>"), 0u);
  EXPECT_NE(page.find("调试信息输出文件"), std::string::npos);
  EXPECT_NE(page.find("提示信息: first &lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;<br>"), std::string::npos);
  EXPECT_EQ(page.find("<b>bold"), std::string::npos);
  EXPECT_LT(page.find("first"), page.find("second 2"));

  log->ReleaseDebugFile();
  EXPECT_EQ(log->IsFileOpen(), 0);
  page = Page();
  EXPECT_NE(page.find("调试信息输出结束"), std::string::npos);
  // "</html>" is 7 characters long, so a match at size() - 7 means nothing follows the closing
  // tag.
  EXPECT_EQ(page.rfind("</html>"), page.size() - 7);

  log->InfoMessage(u"third");  // a fresh file
  page = Page();
  EXPECT_EQ(page.find("first"), std::string::npos);
  EXPECT_NE(page.find("third"), std::string::npos);
}

TEST_F(DebugMessageTest, AFileThatCannotOpenLeavesTheLogClosed) {
  log->SetFolder(u"./missing-folder/");
  log->InfoMessage(u"lost");
  EXPECT_EQ(log->IsFileOpen(), 0);
  fs::create_directory("missing-folder");
  // A failed open is not remembered: the next message tries again and succeeds once the folder
  // exists. "lost" is not queued by this test's expectations, only the open state is checked.
  log->InfoMessage(u"kept");
  EXPECT_EQ(log->IsFileOpen(), 1);
}

TEST_F(DebugMessageTest, ElapsedTimesFollowTheClock) {
  qtclock::SetSpeed(1e-6);  // only Advance moves the clock
  {
    // The tracer lives in its own block because the total line is written when it is destroyed;
    // Page() must be read after that. The flags fall at 50 and 150 ms and the end at 250 ms,
    // giving steps of 50 and 100.
    CTestTimeObj t(u"Load");
    qtclock::Advance(50);
    t.AddTimeFlag(u"first");
    qtclock::Advance(100);
    t.AddTimeFlag(u"second");
    qtclock::Advance(100);
  }
  const std::string page = Page();
  EXPECT_NE(page.find("first时间流逝：50ms   相对上一个时间戳：50ms"), std::string::npos);
  EXPECT_NE(page.find("second时间流逝：150ms   相对上一个时间戳：100ms"), std::string::npos);
  EXPECT_NE(page.find("Load耗时：250ms"), std::string::npos);
}

TEST(MerchF10, ParseF10StringLeavesThePagesAsTheyAre) {
  CMerchF10 f10;
  CMerchF10Node page;
  page.m_StrF10Title = u"公司概况";
  page.m_StrF10Content = u"松禾实业";
  f10.Add(page);
  f10.ParseF10String(u"标题\x01内容\x01");
  ASSERT_EQ(f10.GetSize(), 1);
  EXPECT_EQ(f10[0].m_StrF10Title, CString(u"公司概况"));
  EXPECT_EQ(f10[0].m_StrF10Content, CString(u"松禾实业"));
}

}  // namespace
