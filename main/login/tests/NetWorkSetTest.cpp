// The trade-server network settings: the TradeInfo servers read, ticked and
// saved, and a speed test whose probes go through the system's ping (here a
// stand-in program that answers by host) on the worker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CalchubHarness.h"
#include "Clock.h"
#include "DlgNetWorkSet.h"
#include "GridCtrl.h"
#include "PathFactory.h"
#include "TempInstall.h"

using calchubtest::CCalchubHarness;

namespace {

class NetWorkSet : public qtest::TempInstallTest {
 protected:
  void WriteTradeInfo(const std::string& servers) {
    ASSERT_TRUE(
        qtest::WriteFile(qtstr::ToUtf8(CPathFactory::GetServerInfoPath()),
                         "<XMLDATA><QuoteInfo/><TradeInfo RunMode=\"1\">" + servers + "</TradeInfo></XMLDATA>"));
  }
  // One server, "Held", whose probe (the stand-in ping) notes Started() and answers `answer` only
  // once Release() exists (or after 8 s).
  void HoldProbes(const std::string& answer) {
    const auto ping = InstallDir() / "slowping";
    ASSERT_TRUE(qtest::WriteFile(ping, "#!/bin/sh\n: > '" + Started().string() +
                                           "'\n"
                                           "n=0; while [ ! -f '" +
                                           Release().string() +
                                           "' ] && [ $n -lt 160 ]; do sleep 0.05; n=$((n+1)); done\n"
                                           "echo '" +
                                           answer + "'\n"));
    std::filesystem::permissions(ping, std::filesystem::perms::owner_all);
    ::setenv("QTERM_PING_PROGRAM", ping.c_str(), 1);
    WriteTradeInfo("<Server Name=\"Held\" IP=\"held.invalid\"/>");
  }
  std::filesystem::path Started() const { return InstallDir() / "probe-started"; }
  std::filesystem::path Release() const { return InstallDir() / "probe-release"; }
};

TEST_F(NetWorkSet, TheLaterSelectedServerIsTickedAndSavingWritesOnlyIt) {
  WriteTradeInfo(
      "<Server Name=\"Kilo\" IP=\"10.0.0.1\" Port=\"7001\" selected=\"1\"/><Server Name=\"no ip\"/>"
      "<Server Name=\"Lima\" IP=\"10.0.0.2\" Port=\"7002\" selected=\"1\"/><Server Name=\"Mike\" IP=\"10.0.0.3\"/>");
  CDlgNetWorkSet dlg;
  ASSERT_TRUE(dlg.Create(IDD_NET_WORK_SET, nullptr));
  ASSERT_EQ(dlg.m_aServers.size(), 3u);
  EXPECT_EQ(dlg.m_iChosenRow, 2);
  EXPECT_EQ(dlg.GetSelectedServer(), 1);
  EXPECT_EQ(dlg.m_iRunMode, 1);
  EXPECT_EQ(dlg.GetGrid()->GetItemText(1, 1), CString(u"Kilo(7001)"));
  EXPECT_EQ(dlg.GetGrid()->GetItemText(3, 1), CString(u"Mike(0)"));
  dlg.ChooseRow(3);
  dlg.SendMessage(WM_COMMAND, 1540, 0);  // OK saves
  CDlgNetWorkSet again;
  ASSERT_TRUE(again.LoadTradeServers());
  EXPECT_EQ(again.m_iChosenRow, 3);
  EXPECT_EQ(again.m_aServers[0].bSelected, 0);
  EXPECT_EQ(again.m_aServers[1].bSelected, 0);
  EXPECT_EQ(again.m_aServers[2].bSelected, 1);
  dlg.DestroyWindow();
  // none selected: nothing ticked, and the first server is the answer
  WriteTradeInfo("<Server Name=\"Kilo\" IP=\"10.0.0.1\"/>");
  CDlgNetWorkSet none;
  ASSERT_TRUE(none.LoadTradeServers());
  EXPECT_EQ(none.m_iChosenRow, 0);
  EXPECT_EQ(none.GetSelectedServer(), 0);
}

TEST_F(NetWorkSet, TheSpeedTestFillsEveryRowOnTheUiThread) {
  // hosts that cannot be echoed here go to the stand-in ping, which answers by host
  const auto ping = InstallDir() / "fakeping";
  ASSERT_TRUE(qtest::WriteFile(ping,
                               "#!/bin/sh\nfor a; do h=$a; done\n"
                               "case $h in\n"
                               "  fast.invalid) echo 'rtt min/avg/max/mdev = 30/49.0/60/1 ms';;\n"
                               "  slow.invalid) echo 'rtt min/avg/max/mdev = 140/150.2/160/1 ms';;\n"
                               "  lost.invalid) echo '1 packets transmitted, 0 received, 100% packet loss';;\n"
                               "  *) echo 'ping: unknown host';;\n"
                               "esac\n"));
  std::filesystem::permissions(ping, std::filesystem::perms::owner_all);
  ::setenv("QTERM_PING_PROGRAM", ping.c_str(), 1);
  WriteTradeInfo(
      "<Server Name=\"Fast\" IP=\"fast.invalid\"/><Server Name=\"Slow\" IP=\"slow.invalid\"/>"
      "<Server Name=\"Lost\" IP=\"lost.invalid\"/><Server Name=\"Bad\" IP=\"bad;name\"/>");
  CDlgNetWorkSet dlg;
  ASSERT_TRUE(dlg.Create(IDD_NET_WORK_SET, nullptr));
  dlg.SendMessage(WM_COMMAND, 1314, 0);
  EXPECT_FALSE(dlg.GetDlgItem(1314)->IsWindowEnabled());
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !dlg.IsTesting(); }, 60000));
  EXPECT_TRUE(dlg.GetDlgItem(1314)->IsWindowEnabled());
  CGridCtrl* g = dlg.GetGrid();
  EXPECT_EQ(g->GetItemText(1, 3), CString(u"49 ms"));
  EXPECT_EQ(g->GetItemText(1, 4), CString(u"较快"));
  EXPECT_EQ(g->GetItemText(2, 4), CString(u"较慢"));
  EXPECT_EQ(g->GetItemText(3, 3), CString(u""));
  EXPECT_EQ(g->GetItemText(3, 4), CString(u"链接超时"));
  EXPECT_EQ(g->GetItemText(4, 4), CString(u"链接失败"));
  ::unsetenv("QTERM_PING_PROGRAM");
  dlg.DestroyWindow();
}

TEST_F(NetWorkSet, TheWatchNeverWaitsForAProbeAndKeepsItsRow) {
  // a probe that runs past the watch's first look: the stand-in answers only when released
  ASSERT_NO_FATAL_FAILURE(HoldProbes("1 packets transmitted, 0 received, 100% packet loss"));
  const auto started = Started(), release = Release();
  CDlgNetWorkSet dlg;
  ASSERT_TRUE(dlg.Create(IDD_NET_WORK_SET, nullptr));
  dlg.SendMessage(WM_COMMAND, 1314, 0);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return std::filesystem::exists(started); }, 60000));
  // well past the 5 seconds a watch once gave the test, the probe still runs
  qtclock::Advance(6000);
  CCalchubHarness::PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(dlg.IsTesting());
  EXPECT_FALSE(dlg.GetDlgItem(1314)->IsWindowEnabled());
  ASSERT_TRUE(qtest::WriteFile(release, ""));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !dlg.IsTesting(); }, 60000));
  // the timed-out probe's row is shown, not thrown away
  EXPECT_EQ(dlg.GetGrid()->GetItemText(1, 3), CString(u""));
  EXPECT_EQ(dlg.GetGrid()->GetItemText(1, 4), CString(u"链接超时"));
  EXPECT_TRUE(dlg.GetDlgItem(1314)->IsWindowEnabled());
  ::unsetenv("QTERM_PING_PROGRAM");
  dlg.DestroyWindow();
}

TEST_F(NetWorkSet, ADialogClosedDuringAProbeLeavesItsWorkerNothingOfIt) {
  ASSERT_NO_FATAL_FAILURE(HoldProbes("rtt min/avg/max/mdev = 3/4.0/5/1 ms"));
  const auto started = Started(), release = Release();
  {
    CDlgNetWorkSet dlg;
    ASSERT_TRUE(dlg.Create(IDD_NET_WORK_SET, nullptr));
    dlg.SendMessage(WM_COMMAND, 1314, 0);
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return std::filesystem::exists(started); }, 60000));
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.IsTesting());  // told to stop, not waited for
  }
  // the dialog is gone; the probe ends now and its row finds no window
  ASSERT_TRUE(qtest::WriteFile(release, ""));
  CCalchubHarness::PumpUntil([] { return false; }, 500);
  ::unsetenv("QTERM_PING_PROGRAM");
}

}  // namespace
