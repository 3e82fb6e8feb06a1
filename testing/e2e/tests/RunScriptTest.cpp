// scripts/run as a user runs it without a display: the loopback servers and
// quoteterm offscreen for 20 s, pictures of the window with the live quote
// report, and nothing left behind; a second run in the same home keeps the
// user record, and "重新登录" (on a display) restarts the terminal there with
// the run's servers kept.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "GoldenImage.h"
#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {


// "name=127.0.0.1:port" lines of the run's server list.
std::vector<int> ServerPorts(const std::string& text) {
  std::vector<int> ports;
  size_t at = 0;
  while ((at = text.find("127.0.0.1:", at)) != std::string::npos) {
    at += 10;
    ports.push_back(std::atoi(text.c_str() + at));
  }
  return ports;
}

bool Listening(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Processes whose program lies in the folder.
std::vector<std::string> ProcessesIn(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    std::error_code ec2;
    const fs::path exe = fs::read_symlink(e.path() / "exe", ec2);
    if (!ec2 && exe.string().rfind(folder.string(), 0) == 0) found.push_back(e.path().filename().string());
  }
  return found;
}

// The report's area of a picture of the default page: below the menu and
// tool bars, the upper half of the window.
struct T_Area {
  int top, bottom, left, right;
};
T_Area ReportArea(const qtest::RgbaImage& image) { return {60, image.height * 45 / 100, 10, image.width - 30}; }

// Pixels drawn in the rising and falling colours (red and green figures).
int FigurePixels(const qtest::RgbaImage& image) {
  const T_Area a = ReportArea(image);
  int n = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) {
      const uint8_t* p = image.At(x, y);
      const bool red = p[0] > 170 && p[1] < 110 && p[2] < 110;
      const bool green = p[1] > 150 && p[0] < 110 && p[2] < 140;
      n += red || green;
    }
  return n;
}

int ChangedPixels(const qtest::RgbaImage& a, const qtest::RgbaImage& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  const T_Area r = ReportArea(a);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
  return n;
}

std::vector<fs::path> Pictures(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".png" && e.path().filename().string().rfind("shot-", 0) == 0)
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RunScript, RunsTheTerminalAgainstTheLoopbackServersAndLeavesNothing) {
  qtest::TempDir dir;
  const fs::path home = dir / "home", shots = dir / "shots", log = dir / "run.log";
  const fs::path build = qtest::ProgramDir().parent_path();
  // (held to the end: ending it would end what the run left behind before it is looked for)
  qtest::ChildProgram run({"/bin/bash", (qtest::SourceDir() / "scripts/run").string(), "--for", "20", "--shots",
                           shots.string(), "--home", home.string(), "--step-ms", "300", "--at", "10:00"},
                          {"QTERM_NO_BUILD=1", "QTERM_BUILD_DIR=" + build.string(), "QTERM_SHOT_SECONDS=4",
                           "QTERM_TRACE=1", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_DATA_HOME=" + (dir / "data").string(),
                           "HOME=" + (dir / "user").string(), "XDG_CACHE_HOME=" + (dir / "user/.cache").string()},
                          log, qtest::ChildProgram::Output::StdoutAndStderr);
  const int status = run.Wait();
  const std::string output = qtest::ReadFile(log), trace = qtest::ReadFile(home / "quoteterm.log");
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("servers: quote 127.0.0.1:"), std::string::npos) << output;
  // the engines' running notes go to the log, not the console
  EXPECT_EQ(output.find("心跳包"), std::string::npos) << output;
  EXPECT_EQ(output.find("m_hSocket"), std::string::npos) << output;

  // logged in as the demo guest, synchronised, the main frame up
  EXPECT_NE(trace.find("main frame shown"), std::string::npos) << trace;

  // the user's default page opened in it
  EXPECT_NE(trace.find("session pages: \"行情\" opened"), std::string::npos) << trace;

  // its quote report opened a tab of the simulated market with rows
  const size_t opened = trace.find("report: tab ");
  ASSERT_NE(opened, std::string::npos) << trace;
  const size_t with = trace.find(" opened with ", opened);
  ASSERT_NE(with, std::string::npos) << trace;
  EXPECT_GT(std::atoi(trace.c_str() + with + 13), 10) << trace.substr(opened, 80);

  // the last picture shows the main window with the report's figures, and
  // they changed since the first picture that showed them (the market's live
  // steps move a price by a tick now and then: the run's whole span lets
  // enough of them show)
  const std::vector<fs::path> pictures = Pictures(shots);
  ASSERT_GE(pictures.size(), 3u) << output << trace;
  qtest::RgbaImage before, last;
  ASSERT_TRUE(qtest::ReadPng(pictures.back(), &last));
  EXPECT_GT(last.height, 200);
  EXPECT_GT(FigurePixels(last), 500) << pictures.back();
  size_t first = 0;
  for (; first + 1 < pictures.size(); ++first)
    if (qtest::ReadPng(pictures[first], &before) && FigurePixels(before) > 500) break;
  ASSERT_LT(first + 1, pictures.size()) << "only the last picture shows figures";
  EXPECT_GT(ChangedPixels(before, last), 200) << pictures[first] << " " << pictures.back();

  // the demo password only in its 0600 file; the key of remembered passwords in the user's data folder
  const std::string password = qtest::ReadFile(home / "config/guest.txt");
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(fs::status(home / "config/guest.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  for (const char* file : {"config/sys_config.xml", "config/user_info.xml"})
    EXPECT_EQ(qtest::ReadFile(home / file).find(password), std::string::npos) << file;
  EXPECT_FALSE(fs::exists(home / "config/protect.key"));
  EXPECT_TRUE(fs::exists(dir / "data/quoteterm/protect.key"));

  // everything it started has gone: no program of the installation, no server port open
  EXPECT_TRUE(ProcessesIn(home).empty());
  const std::vector<int> ports = ServerPorts(qtest::ReadFile(home / "config/loopback_servers.txt"));
  ASSERT_EQ(ports.size(), 7u);  // quote, news, message centre, sign-on, trade, web site, update server
  // the installation names the trade server for real and simulated trading
  const std::string serverInfo = qtest::ReadFile(home / "config/server_info.xml");
  const std::string tradePort = "Port=\"" + std::to_string(ports[4]) + "\"";
  for (const char* kind : {"<TradeInfo>", "<STradeInfo>"}) {
    const size_t at = serverInfo.find(kind);
    ASSERT_NE(at, std::string::npos) << kind << serverInfo;
    EXPECT_LT(serverInfo.find(tradePort, at), serverInfo.find("</", at)) << kind << serverInfo;
  }
  for (int port : ports) EXPECT_FALSE(Listening(port)) << port;
}

// scripts/run started in the background for a test (offscreen, no build).
std::unique_ptr<qtest::ChildProgram> StartRun(const std::vector<std::string>& options, const fs::path& log) {
  std::vector<std::string> args{"/bin/bash", (qtest::SourceDir() / "scripts/run").string()};
  args.insert(args.end(), options.begin(), options.end());
  // a user of its own beside the log (no key or cache shared with a test beside it)
  std::vector<std::string> env = e2e::RealDisplay::UserEnvironmentIn(log.parent_path() / "user");
  env.insert(env.end(), {"QTERM_NO_BUILD=1", "QTERM_BUILD_DIR=" + qtest::ProgramDir().parent_path().string(),
                         "QTERM_TRACE=1", "DISPLAY=", "WAYLAND_DISPLAY="});
  return std::make_unique<qtest::ChildProgram>(args, env, log, qtest::ChildProgram::Output::StdoutAndStderr);
}

bool WaitForFile(const fs::path& file, const std::string& text, qtest::ChildProgram& run) {
  for (int i = 0; i < 1200; ++i) {
    if (qtest::ReadFile(file).find(text) != std::string::npos) return true;
    if (run.Exited()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Mistakes in the command line or the home are said plainly, with the usage
// where the command line was wrong, and nothing is started.
TEST(RunScript, BadArgumentsAndHomesGetAClearMessage) {
  qtest::TempDir dir;
  ASSERT_TRUE(qtest::WriteFile(dir / "a-file", "x"));
  struct T_Case {
    std::vector<std::string> options;
    int status;
    std::string said;
  };
  // clang-format off
  const T_Case cases[] = {
      {{"--home"}, 2, "--home needs a value"},
      {{"--shots"}, 2, "--shots needs a value"},
      {{"--for", "ten"}, 2, "not a whole number"},
      {{"--step-ms", "0"}, 2, "--step-ms must be more than 0"},
      {{"--at", "25:00"}, 2, "--at takes a time of day as HH:MM"},
      {{"--colour"}, 2, "unknown option --colour"},
      {{"--home", (dir / "a-file").string()}, 1, "is not a folder"},
      {{"--home", (dir / "no/such/home").string()}, 1, "does not exist"},
  };
  // clang-format on
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.options[0] + (c.options.size() > 1 ? " " + c.options[1] : ""));
    const fs::path log = dir / "run.log";
    auto run = StartRun(c.options, log);
    EXPECT_EQ(run->Wait(), c.status);
    const std::string out = qtest::ReadFile(log);
    EXPECT_EQ(out.rfind("scripts/run: ", 0), 0u) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(c.status == 2, out.find("usage: scripts/run") != std::string::npos) << out;
    for (const char* raw : {"unbound variable", "Permission denied", "No such file", "line "})
      EXPECT_EQ(out.find(raw), std::string::npos) << out;
    EXPECT_EQ(out.find("servers:"), std::string::npos) << out;
  }
}

// A second run in a home in use is refused before it changes anything: the
// running one keeps its server list and its log.
TEST(RunScript, RefusesASecondRunInAHomeInUse) {
  qtest::TempDir dir;
  const fs::path home = dir / "home";
  auto first = StartRun({"--home", home.string(), "--for", "240", "--step-ms", "300", "--at", "10:00"}, dir / "first.log");
  ASSERT_TRUE(WaitForFile(home / "quoteterm.log", "main frame shown", *first)) << qtest::ReadFile(dir / "first.log");
  const std::string servers = qtest::ReadFile(home / "config/server_info.xml");
  const auto logSize = fs::file_size(home / "quoteterm.log");

  auto second = StartRun({"--home", home.string(), "--for", "30"}, dir / "second.log");
  EXPECT_EQ(second->Wait(), 1);
  const std::string out = qtest::ReadFile(dir / "second.log");
  EXPECT_NE(out.find("is in use by another quoteterm"), std::string::npos) << out;
  EXPECT_EQ(out.find("servers:"), std::string::npos) << out;
  EXPECT_EQ(qtest::ReadFile(home / "config/server_info.xml"), servers);
  EXPECT_GE(fs::file_size(home / "quoteterm.log"), logSize);
  EXPECT_FALSE(first->Exited());

  // stopped (a TERM every half second), the first takes everything with it
  first->Terminate();
  EXPECT_TRUE(ProcessesIn(home).empty());
}

// Start-up trouble a user meets is reported where they look: a cut-off
// configuration file is kept and the run still logs in from the defaults; a
// crash says where its report was written.
TEST(RunScript, DamagedConfigurationIsKeptAndACrashNamesItsReport) {
  qtest::TempDir dir;
  const fs::path home = dir / "home", log = dir / "run.log";
  const std::string cut = "<?xml version=\"1.0\"?>\n<XMLDATA><APP appname=\"quoteterm\"/><CustomCfg defuser=";
  ASSERT_TRUE(qtest::WriteFile(home / "config/sys_config.xml", cut));
  ASSERT_TRUE(qtest::WriteFile(home / "config/user_info.xml", "<?xml version=\"1.0\"?>\n<XMLDATA><UserInfo><Us"));
  auto run = StartRun({"--home", home.string(), "--for", "240", "--step-ms", "300", "--at", "10:00"}, log);
  ASSERT_TRUE(WaitForFile(home / "quoteterm.log", "main frame shown", *run)) << qtest::ReadFile(log);
  const std::string out = qtest::ReadFile(log);
  for (const char* name : {"sys_config", "user_info"}) {
    SCOPED_TRACE(name);
    std::smatch m;
    const std::regex said(std::string("scripts/run: config/") + name +
                          R"(\.xml was damaged; kept as (config/[a-z_]+\.xml\.damaged-[0-9-]+), writing the defaults)");
    ASSERT_TRUE(std::regex_search(out, m, said)) << out;
    EXPECT_TRUE(fs::exists(home / m[1].str())) << m[1];
    if (std::string(name) == "sys_config") { EXPECT_EQ(qtest::ReadFile(home / m[1].str()), cut); }
  }
  EXPECT_EQ(qtest::ReadFile(home / "config/sys_config.xml").find("defuser=\"demo.guest\"") != std::string::npos, true);

  // a crash: the handler writes its report, the run says where
  std::vector<std::string> programs = ProcessesIn(home);
  ASSERT_EQ(programs.size(), 1u);
  ASSERT_EQ(::kill(std::atoi(programs[0].c_str()), SIGSEGV), 0);
  EXPECT_EQ(run->Wait(), 128 + SIGSEGV);
  const std::string end = qtest::ReadFile(log);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(end, m, std::regex(R"(scripts/run: quoteterm crashed \(SIGSEGV\); crash report: (\S+\.dmp);)")))
      << end;
  const std::string report = m[1].str();
  EXPECT_EQ(report.rfind((home / "dump/").string(), 0), 0u) << report;
  EXPECT_NE(qtest::ReadFile(report).find("quoteterm crash\nsignal 11 SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(qtest::ReadFile(home / "quoteterm.log").find("crash report written to " + report), std::string::npos);
  EXPECT_EQ(end.find("Segmentation fault"), std::string::npos) << end;
}

// A restart in the same home keeps the user record the terminal wrote (its
// remembered users are scrambled at rest): the run does not take it for a
// damaged file, and the demo guest logs in by itself again.
TEST(RunScript, ASecondRunInTheSameHomeKeepsTheUserRecord) {
  qtest::TempDir dir;
  const fs::path home = dir / "home";
  std::string record;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first run" : "second run");
    const fs::path log = dir / ("run" + std::to_string(pass) + ".log");
    auto run = StartRun({"--home", home.string(), "--for", "240", "--step-ms", "300", "--at", "10:00"}, log);
    ASSERT_TRUE(WaitForFile(home / "quoteterm.log", "main frame shown", *run)) << qtest::ReadFile(log);
    const std::string out = qtest::ReadFile(log);
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
    EXPECT_EQ(qtest::ReadFile(home / "quoteterm.log").find("cannot be read"), std::string::npos);
    if (pass == 1) {
      EXPECT_EQ(qtest::ReadFile(home / "config/user_info.xml"), record);
    }
    run->Terminate();
    record = qtest::ReadFile(home / "config/user_info.xml");
    // the terminal's own form: scrambled, not the run's plain default
    EXPECT_EQ(record.find("demo.guest"), std::string::npos);
    EXPECT_FALSE(record.empty());
  }
  for (const auto& e : fs::directory_iterator(home / "config"))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

// "重新登录" in the exit question: the terminal starts itself anew in the same
// home and ends; the run keeps its servers for the new one, which connects,
// and stops them with it.
TEST(RunScript, LoggingInAgainRestartsTheTerminalWithTheServersKept) {
  qtest::TempDir dir;
  e2e::RealDisplay display(dir / "x");
  std::string why;
  ASSERT_TRUE(display.Start(&why)) << why;
  const fs::path home = dir / "home";
  e2e::TerminalRun run(display, home, dir / "run.log");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  const int first = run.ProgramPid();
  ASSERT_NE(first, 0);
  const std::vector<int> ports = ServerPorts(qtest::ReadFile(home / "config/loopback_servers.txt"));
  ASSERT_EQ(ports.size(), 7u);  // quote, news, message centre, sign-on, trade, web site, update server
  unsigned long w = 0;
  ASSERT_TRUE(e2e::WaitUntil([&] { return (w = display.MainWindow("quoteterm")) != 0; }, 60));

  // the close box (the maximised frame's borders lie beyond the screen), then the question's first button
  auto closeBox = [&] {
    e2e::T_Geometry g;
    display.Geometry(w, &g);
    if (g.x <= 0 && g.y <= 0) g = e2e::T_Geometry{g.x - 4, g.y - 4, g.width + 8, g.height + 5};
    display.Click(g.x + g.width - 26, g.y + 21);
  };
  auto questionBox = [&] {
    unsigned long box = 0;
    for (unsigned long id : display.VisibleWindows("quoteterm")) {
      e2e::T_Geometry g;
      if (id != w && display.Geometry(id, &g) && g.width > 100 && g.height > 60) box = id;
    }
    return box;
  };
  auto restarted = [&] {
    const int now = run.ProgramPid();
    return now != 0 && now != first;
  };
  closeBox();
  for (int round = 0; round < 6 && !restarted(); ++round) {
    unsigned long box = 0;
    // on a loaded machine a click can come before the window takes input: it is clicked again
    if (!e2e::WaitUntil([&] { return (box = questionBox()) != 0 || restarted(); }, 30)) {
      closeBox();
      continue;
    }
    if (restarted()) break;
    e2e::T_Geometry g;
    e2e::T_Geometry last{};
    e2e::WaitUntil(
        [&] {
          display.Geometry(box, &g);
          const bool still = g.x == last.x && g.y == last.y && g.width == last.width;
          last = g;
          return still;
        },
        10);
    // 重新登录, the first of the three buttons centred in the bottom band (92 wide, 20 apart)
    display.Click(g.x + g.width / 2 - 112, g.y + g.height * 82 / 100);
    e2e::WaitUntil([&] { return restarted() || questionBox() == 0; }, 30);
  }
  ASSERT_TRUE(e2e::WaitUntil(restarted, 60)) << run.Output() << run.Trace();
  EXPECT_FALSE(run.Exited()) << run.Output();
  EXPECT_TRUE(e2e::WaitUntil([&] { return run.Output().find("quoteterm restarted itself") != std::string::npos; }, 30))
      << run.Output();
  // the servers stayed, and the new terminal reaches them: logged in again, or asking for the user
  for (int port : ports) EXPECT_TRUE(Listening(port)) << port;
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        const std::string t = run.Trace();
        return count(t, "main frame shown") >= 2 || count(t, "log-in dialog shown") >= 1;
      },
      120))
      << run.Trace();
  EXPECT_FALSE(run.Exited()) << run.Output();
  for (int port : ports) EXPECT_TRUE(Listening(port)) << port;

  // ended, the run takes the restarted terminal and the servers with it
  run.Terminate();
  EXPECT_TRUE(ProcessesIn(home).empty());
  for (int port : ports) EXPECT_FALSE(Listening(port)) << port;
}

}  // namespace
