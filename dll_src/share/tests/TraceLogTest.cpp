#include "LogFunctionTime.h"
#include "TraceLog.h"
#include "XLTraceFile.h"

#include "MessageWindow.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class TraceLogTest : public qtest::TempInstallTest {
 protected:
  // each case starts without a log of an earlier case's folder
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    CTraceLog::Del();
  }
  void TearDown() override {
    CTraceLog::Del();
    qtest::TempInstallTest::TearDown();
  }
  void WriteTraceIni(HWND h) {
    ASSERT_TRUE(qtest::WriteFile("trace.ini", "[TRACE2]\r\nHWND=" + std::to_string(reinterpret_cast<uintptr_t>(h)) +
                                                  "\r\n"));
  }
};

// One process-wide log: every case starts from a closed one.
TEST_F(TraceLogTest, NothingWithoutTheMarker) {
  MessageWindow sink;
  WriteTraceIni(sink.hwnd());
  CTraceLog::Ptr()->TraceLog(u"x=%d", 5);
  CTraceLog::DllLog(u"x=%d", 5);
  sink.Pump();
  EXPECT_TRUE(sink.received.empty());
  EXPECT_FALSE(fs::exists("LogTest"));
  EXPECT_FALSE(CTraceLog::Ptr()->IsLogOn());
}

TEST_F(TraceLogTest, DllLogReachesAWindowOfThisProcess) {
  ASSERT_TRUE(qtest::WriteFile("vempebug", ""));
  MessageWindow sink;
  WriteTraceIni(sink.hwnd());
  CTraceLog::DllLog(u"x=%d %s", 5, CString(u"行情"));
  sink.Pump();
  ASSERT_EQ(sink.received.size(), 1u);
  EXPECT_EQ(sink.received[0].message, 0x999u);
  EXPECT_EQ(sink.received[0].wParam, 0u);
  WCHAR* text = reinterpret_cast<WCHAR*>(sink.received[0].lParam);
  EXPECT_EQ(CString(text), CString(u"x=5 行情"));
  delete[] text;

  // Long messages are cut to 511 characters.
  sink.received.clear();
  CTraceLog::DllLog(u"%s", CString(u'a', 2000));
  sink.Pump();
  ASSERT_EQ(sink.received.size(), 1u);
  text = reinterpret_cast<WCHAR*>(sink.received[0].lParam);
  EXPECT_EQ(CString(text).GetLength(), 511);
  delete[] text;
  sink.received.clear();

  // A handle that names no window gets nothing (and nothing is leaked).
  HWND gone;
  {
    MessageWindow other;
    gone = other.hwnd();
  }
  WriteTraceIni(gone);
  CTraceLog::DllLog(u"lost");
  ASSERT_TRUE(qtest::WriteFile("trace.ini", "[TRACE2]\r\nHWND=12345678\r\n"));
  CTraceLog::DllLog(u"lost");
  fs::remove("trace.ini");
  CTraceLog::DllLog(u"lost");
  sink.Pump();
  EXPECT_TRUE(sink.received.empty());
  EXPECT_FALSE(fs::exists("LogTest"));  // DllLog writes no file
}

TEST_F(TraceLogTest, TraceLogWritesTimeStampedLinesIntoTheLogFolder) {
  ASSERT_TRUE(qtest::WriteFile("vempebug", ""));
  CTraceLog* log = CTraceLog::Ptr();
  EXPECT_EQ(log, CTraceLog::Ptr());
  log->TraceLog(u"connect %s:%d", CString(u"127.0.0.1"), 8000);
  log->TraceLog(u"万");
  std::string file;
  for (auto& e : fs::directory_iterator("LogTest")) file = e.path().string();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(fs::path(file).filename().string().rfind("Login_", 0), 0u);
  std::string text = qtest::ReadFile(file);
  EXPECT_NE(text.find(": connect 127.0.0.1:8000\r\n"), std::string::npos);
  EXPECT_NE(text.find(": \xCD\xF2\r\n"), std::string::npos);  // the ANSI code page
  EXPECT_EQ(text[4], '-');
  CTraceLog::Del();

  WriteDebugInfo(u"调试");
  WriteDebugInfo(u"two");
  EXPECT_EQ(qtest::ReadFile("LogTest/Debug.txt"), "\xE8\xB0\x83\xE8\xAF\x95\r\ntwo\r\n");
}

TEST_F(TraceLogTest, XLTraceFile) {
  XLTraceFile f(u"xl.txt", true);
  ASSERT_TRUE(f.IsFileOK());
  SYSTEMTIME t1 = {2024, 3, 5, 1, 9, 30, 0, 100};
  SYSTEMTIME t2 = t1;
  t2.wMilliseconds = 350;
  f.TraceWithTimestamp(u"Init", 1, &t1);
  f.TraceWithTimestamp(u"Init", 1, &t2);
  f.TraceWithTimestamp(u"plain", 0, &t1);
  f.Trace(u"%d-%s", 7, CString(u"汉"));
  f.FlushXLTraceFile();
  std::string padded = "Init" + std::string(46, ' ');
  EXPECT_EQ(qtest::ReadFile("xl.txt"), padded + "\t\t2024-03-01 09:30:00.100  \t\t\t+0ms\r\n" + padded +
                                           "\t\t2024-03-01 09:30:00.350  \t\t\t+250ms\r\n" + "plain" +
                                           std::string(45, ' ') + "\t\t2024-03-01 09:30:00.100\r\n7-\xE6\xB1\x89");

  // Above 4,000,000 bytes the file is emptied before the next write.
  f.Trace0(CString(u'z', 4000001).GetString());
  f.Trace0(u"next");
  f.FlushXLTraceFile();
  EXPECT_EQ(qtest::ReadFile("xl.txt"), "next");

  XLTraceFile& named = XLTraceFile::GetXLTraceFile(u"named.txt");
  named.Trace0(u"a");
  EXPECT_EQ(&named, &XLTraceFile::GetXLTraceFile(u"named.txt"));
  XLTraceFile::GetXLTraceFile(u"other.txt").Trace0(u"b");
  named.FlushXLTraceFile();
  EXPECT_EQ(qtest::ReadFile("named.txt"), "a");
  EXPECT_EQ(qtest::ReadFile("other.txt"), "b");
  named.CloseXLTraceFile();
  EXPECT_FALSE(named.IsFileOK());
  named.Trace0(u"ignored");
}

TEST_F(TraceLogTest, FunctionTimerTracesOnce) {
  CLogFunctionTime t(u"load");
  t.Trace();
  EXPECT_EQ(t.m_bTraced, 1);
  DWORD end = t.m_dwEnd;
  t.Trace();
  EXPECT_EQ(t.m_dwEnd, end);
  _StartTime(3);
  EXPECT_GE(_EndTime(3), 0.0);
  _StartTime(5000);  // outside the slots: ignored
  EXPECT_EQ(_EndTime(5000), 0.0);
}

}  // namespace
