/*
 * Drives the patcher's dialog from its command line to its last page against an update server the
 * fixture starts, in a temporary installation folder. A test first publishes what the server
 * offers and writes the files the patcher will find, then calls Run, which creates the dialog
 * modelessly, and then PumpUntil, which feeds it messages until a page shows or m_bQuit is set.
 * The dialog lives in the test's own thread, so it makes no progress unless the test pumps.
 * Program folder, command line, message box script and offer delay are shared by the whole
 * process, so TearDown resets them after each test.
 */
#include "PatcherDlg.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "Clock.h"
#include "GoldenImage.h"
#include "Installation.h"
#include "WindowPaint.h"
#include "MessageBox.h"
#include "TempInstall.h"
#include "TestWaits.h"
#include "UiPump.h"
#include "UpdateCommon.h"
#include "UpdateServerPeer.h"

namespace {

class PatcherDlgTest : public qtest::TempInstallTest {
 protected:
  // The base class makes the folder first. The server must run before Prepare, which writes its
  // address and key into the installation. With the offer delay at 0 the tests don't wait for the
  // offer page.
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    ASSERT_TRUE(m_server.Start());
    Prepare(InstallDir());
    CpatcherDlg::s_nOfferDelayMs = 0;
  }
  // An installation folder for one patcher run (each holds its own lock).
  void Prepare(const std::filesystem::path& dir) {
    // Also makes dir the program folder of the process, so the next Run works there and not in the
    // folder prepared before.
    SetProgramFolderForTest(qtstr::FromUtf8(dir.string()));
    // The patcher checks the list's signature, so it needs the public key of the server that signs
    // here.
    qtest::WriteFile(dir / "patcher.d/UpdateKey.pem", m_server.PublicKeyPem());
    qtest::WriteFile(dir / "patcher.d/UpdateAddr.xml",
                     "<XMLDATA><UpdateCfg><AppTitle>汇智终端</AppTitle></UpdateCfg><UPGRADEADDR><URL>" +
                         m_server.ListUrl() + "</URL></UPGRADEADDR></XMLDATA>");
  }
  // Runs even when SetUp or Run failed halfway, so neither the dialog nor its window is taken for
  // granted. The dialog goes before the server stops, and the base class comes last, because the
  // dialog works in its folder.
  void TearDown() override {
    if (m_dlg) {
      if (m_dlg->GetSafeHwnd()) m_dlg->DestroyWindow();
      m_dlg.reset();
    }
    m_server.Stop();
    SetProgramFolderForTest(CString());
    SetOwnCommandLine(0, nullptr);
    QtClearMessageBoxScript();
    QtClearMessageBoxLog();
    // A static member outlives the dialog, so the 0 from SetUp would otherwise stay in force for
    // later code in this process.
    CpatcherDlg::s_nOfferDelayMs = 200;
    qtest::TempInstallTest::TearDown();
  }
  // Takes args by value because argv needs writable characters. The program path is inserted as
  // argument 0 before any pointer is taken: an insertion afterwards would move the strings and
  // leave argv dangling. A failed assertion here ends only Run, not the calling test.
  void Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    args.insert(args.begin(), (InstallDir() / "patcher").string());
    for (std::string& a : args) argv.push_back(a.data());
    SetOwnCommandLine(static_cast<int>(argv.size()), argv.data());
    m_dlg = std::make_unique<CpatcherDlg>();
    ASSERT_TRUE(m_dlg->CreateModeless());
  }
  // Returns the condition's value after the last pump, so one that comes true just at the limit
  // still counts. The condition is evaluated many times and must have no side effects.
  template <class Pred>
  bool PumpUntil(Pred pred) {
    // the limit on the real clock: a test may speed the layer's clock up
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
    while (!pred() && std::chrono::steady_clock::now() < end) {
      qtest::PumpMessages(20);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
  }
  // Text beyond 511 characters is cut off. The zeroed buffer gives an empty string when the
  // control does not exist.
  CString Text(CWnd& page, int id) {
    char16_t buf[512] = {};
    ::GetDlgItemTextW(page.GetSafeHwnd(), id, buf, 512);
    return CString(buf);
  }
  peers::UpdateServerPeer m_server;
  std::unique_ptr<CpatcherDlg> m_dlg;
};

TEST_F(PatcherDlgTest, CommandLineModes) {
  struct Case {
    std::vector<std::string> args;
    bool manual;
    const char16_t* loader;
    bool afterSelfpatch;
  };
  // Without arguments, or with "qintor" alone, the run is manual. A loader argument or BackMode
  // makes it automatic, and only the former sets a loader name. Keys match in either case:
  // "loader=" and "Loader=" both work, and "SELFPATCH" is the word selfpatch appends in lower
  // case.
  const Case cases[] = {
      {{}, true, u"", false},
      {{"qintor"}, true, u"", false},
      {{"loader=loader.exe"}, false, u"loader.exe", false},
      {{"BackMode"}, false, u"", false},
      {{"Loader=loader", "SELFPATCH"}, false, u"loader", true},
  };
  m_server.Publish();
  int n = 0;
  for (const Case& c : cases) {
    // A new folder for each case, run1 to run5, since the lock of a finished run would make the
    // next one in the same folder quit at once.
    Prepare(InstallDir() / ("run" + std::to_string(++n)));
    Run(c.args);
    EXPECT_EQ(m_dlg->m_bManual, c.manual);
    EXPECT_EQ(m_dlg->m_StrLoaderName, c.loader);
    EXPECT_EQ(m_dlg->m_bAfterSelfpatch, c.afterSelfpatch);
    EXPECT_TRUE(m_dlg->m_bTrayIcon);
    EXPECT_EQ(m_dlg->m_StrTrayTip, u"汇智终端 - 自动升级");
    // The list is empty, so no offer can come up. Quitting and showing the result page are both
    // accepted as the end of a run.
    PumpUntil([&] { return m_dlg->m_bQuit || m_dlg->m_pageResult.IsWindowVisible(); });
    m_dlg->DestroyWindow();
    m_dlg.reset();
  }
  // a second patcher of one installation ends at once
  Run({});
  // Nothing was prepared since the last case, so this run shares the folder run5 with it and finds
  // the lock taken.
  EXPECT_TRUE(m_dlg->m_bQuit);
}

// A damaged address file: the window and the tray tip keep the program's name.
TEST_F(PatcherDlgTest, ADamagedAddressFileKeepsTheProgramsNameInTheCaption) {
  // Replaces the good file from SetUp with one that breaks off inside the title. It has to happen
  // before Run, as the caption is checked right after the dialog is created.
  qtest::WriteFile(InstallDir() / "patcher.d/UpdateAddr.xml", "<XMLDATA><UpdateCfg><AppTitle>汇智");
  Run({});
  char16_t caption[128] = {};
  ::GetWindowTextW(m_dlg->GetSafeHwnd(), caption, 128);
  EXPECT_EQ(CString(caption), u"quoteterm - 自动升级");
  EXPECT_EQ(m_dlg->m_StrTrayTip, u"quoteterm - 自动升级");
  PumpUntil([&] { return m_dlg->m_bQuit || m_dlg->m_pageResult.IsWindowVisible(); });
}

TEST_F(PatcherDlgTest, ManualRunWithoutUpdatesSaysSoAndCountsDown) {
  m_server.Publish();  // no files at all
  // Normal speed while the button is read; at a high speed the count would be far below 10 by
  // then.
  qtclock::SetSpeed(1);
  Run({});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageResult.IsWindowVisible(); }));
  EXPECT_EQ(Text(m_dlg->m_pageResult, 1000), u"你所用的程序已是最新版本.");
  // 10 seconds from the start; on a loaded machine a tick may have passed already
  const CString button = Text(m_dlg->m_pageResult, 1);
  EXPECT_TRUE(button == u"确定(10)" || button == u"确定(9)") << button;
  // the countdown on the layer's clock: fast here
  qtclock::SetSpeed(200);
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bQuit; }));
  qtclock::Reset();
  // Finding nothing to update is a success for whoever started the patcher.
  EXPECT_EQ(m_dlg->m_nExitCode, 0);
}

TEST_F(PatcherDlgTest, OfferShowsTheVersionAndTheChanges) {
  m_server.AddFile({"data\\a.dat", "alpha", "", 1});
  m_server.AddDesc("修正了行情显示");
  m_server.Publish();
  // The installed version comes from this file and not from the server, so it must be there before
  // the dialog fills the offer page.
  qtest::WriteFile(InstallDir() / "patcher.d/AppVersion.xml", "<XMLDATA><Version>6.1.0.2</Version></XMLDATA>");
  Run({});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageOffer.IsWindowVisible(); }));
  EXPECT_EQ(Text(m_dlg->m_pageOffer, 1006), u"当前版本: 6.1.0.2");
  // Each change is a line of its own, closed with a line break, the last one too.
  EXPECT_EQ(Text(m_dlg->m_pageOffer, 1008), u"升级内容:\r\n修正了行情显示\r\n");
  EXPECT_EQ(m_dlg->m_aMain.size(), 1u);
}

TEST_F(PatcherDlgTest, AcceptedUpdateIsAppliedAndRecorded) {
  // The two entries differ in their last field: the one with 1 is copied by the patcher itself,
  // the one with 0 is only listed for the loader.
  m_server.AddFile({"data\\a.dat", "alpha", "", 1});
  m_server.AddFile({"skin\\l.png", "loader's", "", 0});
  m_server.AddSyncDir("skin");
  m_server.Publish();
  Run({});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageOffer.IsWindowVisible(); }));
  // Calls the handler directly in place of a click on the button.
  m_dlg->m_pageOffer.OnOK();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageResult.IsWindowVisible(); }));
  EXPECT_EQ(Text(m_dlg->m_pageResult, 1000), u"更新已经完成, 下次启动客户端将会生效.");
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "data/a.dat"), "alpha");
  // The patcher's own list is removed once it is applied; a list left behind would mean unfinished
  // work. The loader's two lists stay, as the loader has yet to use them.
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "patcher.d/UpdateCoverFileList.xml"));
  // the loader's file waits for the loader
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "skin/l.png"));
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "patcher.d/LoaderCoverFileList.xml"));
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "patcher.d/LoaderSyncDirFileList.xml"));
  // Looks for the raw element text, so a change of the element's name or of the time's format
  // fails here too.
  EXPECT_NE(
      qtest::ReadFile(InstallDir() / "patcher.d/UpdateCfg.xml").find("<UpdateTime>2026-12-01 08:00:00</UpdateTime>"),
      std::string::npos);
}

TEST_F(PatcherDlgTest, ForgedListEndsOnTheErrorPage) {
  m_server.AddFile({"data\\a.dat", "alpha", "", 1});
  m_server.Publish();
  // Comes after Publish, so the forged list is what the patcher gets although a valid one was
  // published.
  m_server.ServeForgedList("<XMLDATA><UPGRADE UpdateTime=\"x\" URL=\"http://127.0.0.1:1/\"/></XMLDATA>");
  Run({});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageResult.IsWindowVisible(); }));
  EXPECT_EQ(Text(m_dlg->m_pageResult, 1000), u"更新列表签名错误, 请检查网络或重新安装本程序.");
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "data/a.dat"));
}

// The installation as scripts/run lays it out names the update server and
// its key: the manual update ("在线升级") reaches it, and the offer shows the
// installed version.
TEST_F(PatcherDlgTest, TheLaidOutInstallationReachesTheUpdateServer) {
  // Removes what SetUp wrote, so that only WriteServerFiles can supply the address and the key.
  for (const char* f : {"patcher.d/UpdateAddr.xml", "patcher.d/UpdateKey.pem"}) std::filesystem::remove(InstallDir() / f);
  qinstall::T_Servers servers;
  servers.update = m_server.ListUrl();
  servers.updateKey = m_server.PublicKeyPem();
  // An empty string is success; otherwise the text is the error, which the assertion prints.
  ASSERT_EQ(qinstall::WriteServerFiles(InstallDir(), servers), "");
  const std::string version = qtest::ReadFile(InstallDir() / "patcher.d/AppVersion.xml");
  // This test writes no version file, so the version is the installation's own. Only its leading
  // "1." is fixed, which lets later 1.x versions pass.
  ASSERT_NE(version.find("<Version>1."), std::string::npos) << version;
  m_server.AddFile({"data\\a.dat", "alpha", "", 1});
  m_server.Publish();
  Run({"Qintor"});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageOffer.IsWindowVisible(); }));
  const std::string shown = qtstr::ToUtf8(Text(m_dlg->m_pageOffer, 1006));
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(shown.rfind("当前版本: 1.", 0), 0u) << shown;
}

// A forced update whose file fails its check: the box says the update was
// refused (not the network), the installed terminal starts through the
// loader, and the result page comes up restored.
TEST_F(PatcherDlgTest, AForcedUpdateThatFailsItsCheckStartsTheInstalledTerminal) {
  // The last field, true, makes the file fail its check after the download.
  m_server.AddFile({"data\\a.dat", "tampered", "", 1, 0, 0, true});
  m_server.SetForceUpdate(true);
  m_server.Publish();
  // This loader appends its arguments to started.txt beside it, one line for each start, so the
  // file tells both how often it was started and with what.
  qtest::WriteFile(InstallDir() / "loader", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n");
  ::chmod((InstallDir() / "loader").c_str(), 0755);
  // the loader waits while the list is read, then ends as it was told
  const int lock = ::open((InstallDir() / kLoaderLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A flock belongs to the open file and not to the process, so the dialog finds the lock taken
  // even though the test holds it in the same process. O_CLOEXEC keeps the started loader from
  // inheriting the descriptor, which would hold the lock on after the close below.
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  // The answer must be scripted before Run: the box is modal and comes up while the test is
  // pumping.
  QtScriptMessageBox(IDOK, u"校验错误");
  Run({"Loader=loader"});
  // The lock may be released only after the patcher has begun the forced update. Released earlier,
  // the loader would count as gone and the update would merely be offered.
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bForcedInProgress; }));
  ::close(lock);
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageResult.IsWindowVisible(); }));
  EXPECT_NE(Text(m_dlg->m_pageResult, 1000).Find(u"已启动当前安装的版本"), -1)
      << qtstr::ToUtf8(Text(m_dlg->m_pageResult, 1000));
  EXPECT_FALSE(m_dlg->IsIconic()) << "the result page is shown, not left minimised";
  ASSERT_FALSE(QtMessageBoxLog().empty());
  const std::string box = qtstr::ToUtf8(CString(QtMessageBoxLog().back().text.c_str()));
  EXPECT_NE(box.find("更新已被拒绝"), std::string::npos) << box;
  EXPECT_EQ(box.find("请检查网络"), std::string::npos) << box;
  // The loader is a separate process, so its file can appear some time after the result page.
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(InstallDir() / "started.txt"); }));
  // A single line: one start, with "patcher" as the only argument.
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "started.txt"), "patcher\n");
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "data/a.dat"));
}

// The loader's fallback has started the terminal and ended: a forced update
// found afterwards starts nothing a second time and replaces nothing under
// the running terminal; it is offered.
TEST_F(PatcherDlgTest, AForcedUpdateFoundAfterTheLoaderHasGoneStartsNoSecondTerminal) {
  m_server.AddFile({"data\\a.dat", "forced", "", 1});
  m_server.SetForceUpdate(true);
  m_server.Publish();
  qtest::WriteFile(InstallDir() / "loader", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n");
  ::chmod((InstallDir() / "loader").c_str(), 0755);
  // Same command line as in the test before, but nobody holds the loader's lock, and that alone
  // turns the forced update into an offer.
  Run({"Loader=loader"});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageOffer.IsWindowVisible(); }));
  EXPECT_FALSE(m_dlg->m_bForcedInProgress);
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "data/a.dat"));
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "started.txt"));
}

// The loader's fallback fired while the patcher read the list: the loader
// still holds its lock, but the start is its own. The forced update is then
// offered, not applied under the terminal that loader starts; and a start
// the patcher has claimed is no longer the fallback's.
TEST_F(PatcherDlgTest, AForcedUpdateLosesTheStartToTheLoadersFallbackThatCameFirst) {
  m_server.AddFile({"data\\a.dat", "forced", "", 1});
  m_server.SetForceUpdate(true);
  m_server.Publish();
  qtest::WriteFile(InstallDir() / "loader", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n");
  ::chmod((InstallDir() / "loader").c_str(), 0755);
  const int lock = ::open((InstallDir() / kLoaderLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  // The lock is held throughout this run, so the claim below is the only thing that can make the
  // patcher step back.
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  // A claim holds until it is reset, so one left by an earlier test would make the next line fail.
  ResetTerminalStartClaim();
  ASSERT_TRUE(ClaimTerminalStart("loader"));
  Run({"Loader=loader"});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageOffer.IsWindowVisible(); }));
  EXPECT_FALSE(m_dlg->m_bForcedInProgress);
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "data/a.dat"));
  ::close(lock);

  ResetTerminalStartClaim();
  EXPECT_TRUE(ClaimTerminalStart("patcher"));
  EXPECT_FALSE(ClaimTerminalStart("loader")) << "claimed once";
  // Leaves the start unclaimed for the tests that follow.
  ResetTerminalStartClaim();
}

}  // namespace

namespace {

// The pictures go beside the program's folder and not into the temporary installation, so they can
// still be looked at after the test.
std::filesystem::path PatcherPictureFile(const char* name) {
  const std::filesystem::path dir = qtest::ProgramDir().parent_path() / "pictures" / "update";
  std::filesystem::create_directories(dir);
  return dir / name;
}

// One dialog serves all three pictures. The offer is reached by a real run; the result and
// download pages are then set up by direct calls, without an update taking place.
TEST_F(PatcherDlgTest, PicturesOfTheOfferAndResultPages) {
  m_server.AddFile({"data\\a.dat", "alpha", "", 1});
  m_server.AddDesc("新增沪深港通资金流向");
  m_server.AddDesc("修正分时图成交量显示");
  m_server.Publish();
  qtest::WriteFile(InstallDir() / "patcher.d/AppVersion.xml", "<XMLDATA><Version>6.1.0.2</Version></XMLDATA>");
  Run({});
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageOffer.IsWindowVisible(); }));
  // The page is visible but may not be painted yet; pumping lets the paint messages through before
  // the picture is taken.
  qtest::PumpMessages(20);
  const auto offer = PatcherPictureFile("patcher_offer.png");
  ASSERT_TRUE(QtSaveWindowImage(m_dlg->GetSafeHwnd(), offer.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(offer, "update_patcher/offer", {24, 300}));
  m_dlg->ShowResult(u"你所用的程序已是最新版本.", u"没有更新", 10);
  qtest::PumpMessages(20);
  const auto result = PatcherPictureFile("patcher_result.png");
  ASSERT_TRUE(QtSaveWindowImage(m_dlg->GetSafeHwnd(), result.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(result, "update_patcher/result", {24, 300}));
  m_dlg->ShowPage(&m_dlg->m_pageDownload);
  // The first of three files, 100 long with 40 received, so the picture shows progress partly
  // done.
  m_dlg->m_pageDownload.SetTotal(3);
  m_dlg->m_pageDownload.OnFileStart(100);
  m_dlg->m_pageDownload.OnProgress(100, 40);
  qtest::PumpMessages(20);
  const auto download = PatcherPictureFile("patcher_download.png");
  ASSERT_TRUE(QtSaveWindowImage(m_dlg->GetSafeHwnd(), download.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(download, "update_patcher/download", {24, 300}));
}

}  // namespace

namespace {

// The reminder dialog's answer, given from a thread timer while it runs modally.
const char16_t* g_ptTipDays = nullptr;
int g_ptTipButton = IDOK;
// OnCancel does not return while the reminder dialog is open, so the test cannot answer it
// directly. A timer without a window is served by the modal loop itself. The command is posted, so
// the dialog closes after this callback has returned.
void CALLBACK PtAnswerTipDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND active = ::GetActiveWindow();
  // A tick that comes before the dialog is up finds no days field and leaves the timer running for
  // the next try. Once the field is there the timer is stopped, so the dialog is answered once.
  if (!active || !::GetDlgItem(active, 1004)) return;
  ::KillTimer(nullptr, id);
  if (g_ptTipDays) ::SetDlgItemTextW(active, 1004, g_ptTipDays);
  ::PostMessageW(active, WM_COMMAND, g_ptTipButton, 0);
}

TEST_F(PatcherDlgTest, DeclineStoresTheReminderTime) {
  struct Case {
    const char16_t* days;
    int button;
    int64_t offset;  // expected TipTime - now, -1: 0 expected
  };
  // Seven days give now + 604800 seconds, an empty field counts as zero days and gives now, and
  // cancelling the reminder leaves the stored 0 alone.
  const Case cases[] = {{u"7", IDOK, 7 * 86400}, {u"", IDOK, 0}, {u"30", IDCANCEL, -1}};
  m_server.AddFile({"data\\a.dat", "alpha", "", 1});
  m_server.Publish();
  int n = 0;
  for (const Case& c : cases) {
    Prepare(InstallDir() / ("decline" + std::to_string(++n)));
    qtest::WriteFile(InstallDir() / ("decline" + std::to_string(n)) / "patcher.d/UpdateCfg.xml",
                     "<XMLDATA><UpdateTime>earlier</UpdateTime><TipTime>0</TipTime></XMLDATA>");
    Run({});
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_pageOffer.IsWindowVisible(); }));
    g_ptTipDays = c.days;
    g_ptTipButton = c.button;
    ::SetTimer(nullptr, 0, 20, PtAnswerTipDialog);
    // Taken before OnCancel, which stores the time before it returns. With before = 1000 and after
    // = 1002, seven days must give a value from 605800 to 605802.
    const int64_t before = std::time(nullptr);
    m_dlg->m_pageOffer.OnCancel();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bQuit; }));
    const int64_t after = std::time(nullptr);
    T_UpdateConfig cfg;
    // Reads from the program folder that Prepare set for this case.
    LoadUpdateConfig(cfg, nullptr, u"");
    // Declining must not record the offered update as installed.
    EXPECT_EQ(cfg.m_StrUpdateTime, u"earlier");
    if (c.offset < 0) {
      EXPECT_EQ(cfg.m_nTipTime, 0);
    } else {
      EXPECT_GE(cfg.m_nTipTime, before + c.offset);
      EXPECT_LE(cfg.m_nTipTime, after + c.offset);
    }
    EXPECT_FALSE(std::filesystem::exists(InstallDir() / ("decline" + std::to_string(n)) / "data/a.dat"));
    m_dlg->DestroyWindow();
    m_dlg.reset();
  }
}

}  // namespace
