/*
 * Brings up a private X screen, runs the terminal program on it, and lets a test send it input and
 * judge what it draws. Input and questions about windows go out as shell commands to xdotool and
 * xprop, while pixels are read straight from the file in which Xvfb keeps its screen. The display
 * must have started before a terminal run is made, because the run takes over the display's name.
 * Progress is followed by polling with one shared wait function, which looks at window properties,
 * command output or the program's trace log. The pixel functions after the fixture work on
 * pictures already taken and need no display.
 */
#include "RealDisplay.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "TempInstall.h"

namespace fs = std::filesystem;

namespace e2e {

// Looks at the condition until it holds or the time is up. The limit is checked only after a look
// has failed, so the call can last well beyond it: with a limit of 10 seconds and looks of 15
// seconds each, it looks, sleeps 15 seconds, looks once more and gives up after about 45.
bool WaitUntil(const std::function<bool()>& condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (int looks = 1;; ++looks) {
    const auto look = std::chrono::steady_clock::now();
    if (condition()) return true;
    const auto now = std::chrono::steady_clock::now();
    // a first look that took the whole limit (a judge of many figures on a slow machine) is
    // followed by one more, after the view had as long again to settle
    if (now > end && looks > 1) return false;
    // a costly look waits as long as it took, so that the looks take half a core at most
    std::this_thread::sleep_for(std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(100), now - look));
  }
}

namespace {

// Needs four readable bytes at p. The bytes 00 00 04 00 give 1024, whatever the byte order of the
// machine running the test.
uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The tool's name goes into the shell line unquoted, so it has to be a plain word.
bool Found(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

// The frame buffer folder has to exist before Xvfb is started, since Start hands it over with
// -fbdir and Screen reads from it.
RealDisplay::RealDisplay(const fs::path& folder) : m_folder(folder) { fs::create_directories(folder / "fb"); }

// The XDG variables are set along with HOME because they take precedence over the places derived
// from it; a value inherited from the user's session would otherwise lead programs out of this
// folder.
std::vector<std::string> RealDisplay::UserEnvironmentIn(const fs::path& home) {
  std::error_code ec;
  fs::create_directories(home, ec);
  return {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / ".local/share").string(),
          "XDG_CACHE_HOME=" + (home / ".cache").string()};
}

// The window manager is a client of the X server, so it goes first; the other way round it would
// lose its connection while still running.
RealDisplay::~RealDisplay() {
  m_manager.reset();
  m_server.reset();
}

// Server first, then the name, then the manager: each step uses what the one before it produced.
// On false, why holds the reason, with the log of the process that failed to come up.
bool RealDisplay::Start(std::string* why) {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
    if (!Found(tool)) {
      *why = std::string(tool) + " is not installed (scripts/setup installs it)";
      return false;
    }
  // the server picks a free display and writes its number
  const fs::path number = m_folder / "display";
  // With exec the shell turns into Xvfb, so the child process kept in m_server is the server
  // itself and not a shell around it. Descriptor 3 is redirected to the number file, where
  // -displayfd writes.
  const std::string command = "exec Xvfb -displayfd 3 -screen 0 " + std::to_string(Width()) + "x" +
                              std::to_string(Height()) + "x24 -fbdir '" + (m_folder / "fb").string() +
                              "' -nolisten tcp -noreset 3>'" + number.string() + "'";
  m_server = std::make_unique<qtest::ChildProgram>(std::vector<std::string>{"/bin/sh", "-c", command},
                                                   UserEnvironment(), m_folder / "xvfb.log");
  // Waiting for the newline makes sure the number is complete: a file holding "1" could still
  // become "12". The look at Exited ends the wait early when the server dies at once.
  if (!WaitUntil([&] { return qtest::ReadFile(number).find('\n') != std::string::npos || m_server->Exited(); }) ||
      m_server->Exited()) {
    *why = "Xvfb did not start: " + m_server->Log();
    return false;
  }
  // A file holding "7" and a newline gives ":7". Run puts this name before every command, so
  // nothing can be asked of the display earlier than here.
  m_name = ":" + std::to_string(std::atoi(qtest::ReadFile(number).c_str()));
  std::vector<std::string> managerEnv = UserEnvironment();
  managerEnv.insert(managerEnv.end(), {"DISPLAY=" + m_name, "XDG_CONFIG_HOME=" + (m_folder / "config").string()});
  m_manager = std::make_unique<qtest::ChildProgram>(std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"},
                                                    managerEnv, m_folder / "openbox.log");
  // the window manager is there once it names its check window on the root
  if (!WaitUntil([&] { return Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; })) {
    *why = "openbox did not start: " + m_manager->Log();
    return false;
  }
  return true;
}

// Gives back the command's standard output and error together. The DISPLAY setting holds for the
// first simple command of the line only, so pass a single command and not a pipe or a list. The
// status becomes -1 when the shell did not exit normally, and stays untouched when the pipe could
// not be opened.
std::string RealDisplay::Run(const std::string& command, int* status) const {
  const std::string line = "DISPLAY=" + m_name + " " + command + " 2>&1";
  std::string out;
  FILE* p = ::popen(line.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = ::pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// All checks come before the first write to the image, so on false the caller's picture is as it
// was.
bool RealDisplay::Screen(qtest::RgbaImage* image) const {
  // Xvfb keeps the screen as an XWD file: a header of 32-bit big-endian
  // fields, the window name, the colour map, then the pixels
  // (read whole at once: a screen is megabytes, read often)
  std::ifstream in(m_folder / "fb" / "Xvfb_screen0", std::ios::binary | std::ios::ate);
  // The file was opened at its end, so the position is its size; the seek back to the start has to
  // come before the read.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  in.seekg(0);
  if (size <= 0 || !in.read(bytes.data(), size)) return false;
  if (bytes.size() < 100) return false;
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  // Offsets are in bytes, four to a field: field 4 is the width at 16, field 19 the number of
  // colours at 76. The check for 100 bytes above covers these reads.
  const uint32_t headerSize = BigEndian(h), width = BigEndian(h + 16), height = BigEndian(h + 20);
  const uint32_t byteOrder = BigEndian(h + 28), bitsPerPixel = BigEndian(h + 44), bytesPerLine = BigEndian(h + 48);
  const uint32_t colours = BigEndian(h + 76);
  // Each entry of the colour map takes 12 bytes; the pixels begin right after the last one.
  const size_t start = headerSize + size_t(colours) * 12;
  if (bitsPerPixel != 32 || width == 0 || height == 0 || bytes.size() < start + size_t(bytesPerLine) * height)
    return false;
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  // Filling with 255 sets the alpha of every pixel, as the loop below writes only red, green and
  // blue.
  image->pixels.assign(size_t(width) * height * 4, 255);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are stepped by the file's own line length, which may include padding beyond width *
      // 4.
      const unsigned char* s = h + start + size_t(y) * bytesPerLine + x * 4;
      uint8_t* d = image->At(static_cast<int>(x), static_cast<int>(y));
      // 0x00RRGGBB in the server's byte order
      if (byteOrder == 0) d[0] = s[2], d[1] = s[1], d[2] = s[0];
      else d[0] = s[1], d[1] = s[2], d[2] = s[3];
    }
  return true;
}

// The picture is returned even if the screen could not be read; it is then empty and no file is
// written.
qtest::RgbaImage RealDisplay::Shot(const fs::path& file) const {
  qtest::RgbaImage image;
  if (Screen(&image)) {
    fs::create_directories(file.parent_path());
    qtest::WritePng(file, image);
  }
  return image;
}

std::vector<unsigned long> RealDisplay::VisibleWindows(const std::string& wmClass) const {
  std::vector<unsigned long> ids;
  std::istringstream lines(Run("xdotool search --onlyvisible --class '" + wmClass + "'"));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ids.push_back(std::stoul(line));
  return ids;
}

// The newline put in front lets each name be matched at the start of a line, the first line
// included. For "X=12" the match is at the newline, and skipping the name plus two characters
// lands on the 1. If a later value is missing, the result is false but the earlier ones have
// already been stored in g.
bool RealDisplay::Geometry(unsigned long window, T_Geometry* g) const {
  const std::string out = "\n" + Run("xdotool getwindowgeometry --shell " + std::to_string(window));
  auto value = [&](const std::string& name, int* v) {
    const size_t at = out.find("\n" + name + "=");
    if (at == std::string::npos) return false;
    *v = std::atoi(out.c_str() + at + name.size() + 2);
    return true;
  };
  return value("X", &g->x) && value("Y", &g->y) && value("WIDTH", &g->width) && value("HEIGHT", &g->height);
}

std::string RealDisplay::WmState(unsigned long window) const {
  const std::string out = Run("xprop -id " + std::to_string(window) + " WM_STATE");
  for (const char* s : {"Normal", "Iconic", "Withdrawn"})
    if (out.find(std::string("window state: ") + s) != std::string::npos) return s;
  return "";
}

bool RealDisplay::WmMaximised(unsigned long window) const {
  const std::string out = Run("xprop -id " + std::to_string(window) + " _NET_WM_STATE");
  return out.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
         out.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

// The largest visible window of the class that is at least 400 by 300, which leaves out menus and
// small dialogs; 0 if there is none.
unsigned long RealDisplay::MainWindow(const std::string& wmClass) const {
  unsigned long best = 0;
  long bestArea = 0;
  for (unsigned long id : VisibleWindows(wmClass)) {
    T_Geometry g;
    if (!Geometry(id, &g)) continue;
    const long area = long(g.width) * g.height;
    if (area > bestArea && g.width >= 400 && g.height >= 300) best = id, bestArea = area;
  }
  return best;
}

// On false, g may hold the geometry of some other window that was looked at, so use it only on
// true.
bool RealDisplay::ShownOfSize(const std::string& wmClass, int width, int height, T_Geometry* g) const {
  for (unsigned long id : VisibleWindows(wmClass))
    if (Geometry(id, g) && g->width == width && g->height == height) return true;
  return false;
}

// A stopped manager handles no requests until it is let go on with false. WindowManagerDone called
// in between would wait out its whole limit.
void RealDisplay::HoldWindowManager(bool hold) const {
  if (m_manager && m_manager->Pid() > 0) ::kill(m_manager->Pid(), hold ? SIGSTOP : SIGCONT);
}

bool RealDisplay::WindowManagerDone() const {
  // the number of desktops is the window manager's to set: once it shows the
  // one asked for, what came to the manager before has been dealt with
  const int was = std::atoi(Run("xdotool get_num_desktops").c_str());
  // The number asked for must differ from the present one, or the wait would succeed before the
  // manager had done anything: 2 becomes 1, and 1 or 4 becomes 2.
  const int want = was == 2 ? 1 : 2;
  Run("xdotool set_num_desktops " + std::to_string(want));
  return WaitUntil([&] { return std::atoi(Run("xdotool get_num_desktops").c_str()) == want; }, 30);
}

void RealDisplay::Click(int x, int y, int button) const {
  Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
}

void RealDisplay::DoubleClick(int x, int y) const {
  Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click --repeat 2 --delay 80 1");
}

void RealDisplay::Key(const std::string& keys) const { Run("xdotool key --delay 60 " + keys); }

TerminalRun::TerminalRun(const RealDisplay& display, const fs::path& home, const fs::path& log,
                         const std::vector<std::string>& environment, const std::string& at, const std::string& day)
    : m_home(home) {
  const fs::path build = qtest::ProgramDir().parent_path();
  std::vector<std::string> env{"QTERM_NO_BUILD=1", "QTERM_BUILD_DIR=" + build.string(), "QTERM_TRACE=1",
                               "DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"};
  for (const std::string& user : display.UserEnvironment()) env.push_back(user);
  // the caller's settings over these (one entry a name)
  for (const std::string& e : environment) {
    // The name is kept with its equals sign, so "DISPLAY=:5" replaces the entry "DISPLAY=" but not
    // one whose name merely begins with DISPLAY. Entries must therefore have the form NAME=value.
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(env, [&](const std::string& x) { return x.compare(0, name.size(), name) == 0; });
    env.push_back(e);
  }
  // a trading moment, so the market is live whenever the test runs
  std::vector<std::string> command{"/bin/bash", (qtest::SourceDir() / "scripts/run").string(), "--home", home.string(),
                                   "--step-ms", "300", "--at", at};
  if (!day.empty()) command.insert(command.end(), {"--day", day});
  m_run = std::make_unique<qtest::ChildProgram>(command, env, log, qtest::ChildProgram::Output::StdoutAndStderr);
}

TerminalRun::~TerminalRun() {
  Hold(false);  // (a held terminal takes no signal to end)
  if (!m_run->Exited()) m_run->Terminate();
}

std::string TerminalRun::Output() const { return m_run->Log(); }
std::string TerminalRun::Trace() const { return qtest::ReadFile(m_home / "quoteterm.log"); }

// Both trace lines are needed, in either order. The program's exit also ends the wait, and the
// last check turns that into a failure, even if the lines had been written before.
bool TerminalRun::WaitForMainFrame() {
  return WaitUntil(
      [&] {
        const std::string t = Trace();
        return (t.find("main frame shown") != std::string::npos && t.find(" opened with ") != std::string::npos) ||
               m_run->Exited();
      },
      120) &&
         !m_run->Exited();
}

// The child started above is the shell running the script, so the program is looked up by its
// executable's path under this run's home, which keeps parallel runs apart. Entries of /proc whose
// link can't be read are passed over; 0 means not running.
int TerminalRun::ProgramPid() const {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    std::error_code ec2;
    const fs::path exe = fs::read_symlink(e.path() / "exe", ec2);
    if (!ec2 && exe.string().rfind((m_home / "quoteterm").string(), 0) == 0)
      return std::atoi(e.path().filename().c_str());
  }
  return 0;
}

void TerminalRun::Hold(bool hold) const {
  if (const int pid = ProgramPid(); pid > 0) ::kill(pid, hold ? SIGSTOP : SIGCONT);
}

// A failed ASSERT leaves only this function, so a derived SetUp has to check HasFatalFailure
// before it goes on.
void DisplayFixture::SetUp() {
  const std::string name =
      m_folder.empty() ? ::testing::UnitTest::GetInstance()->current_test_info()->name() : m_folder;
  // a whole run's in a folder of its own: the same case may run alone beside it
  const bool whole = std::getenv("GTEST_TOTAL_SHARDS") != nullptr;
  m_pictures = qtest::ProgramDir().parent_path() / "test-pictures" / "e2e" / (whole ? "whole/" + name : name);
  std::error_code ec;
  fs::remove_all(m_pictures, ec);
  fs::create_directories(m_pictures);
  m_display = std::make_unique<RealDisplay>(m_dir / "x");
  std::string why;
  ASSERT_TRUE(m_display->Start(&why)) << why;
}

// Compares colour without alpha. Pictures of different size give -1, which a caller must not take
// for a small count.
int ChangedPixels(const qtest::RgbaImage& a, const qtest::RgbaImage& b, int left, int top, int right, int bottom) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (int y = std::max(0, top); y < std::min(bottom, a.height); ++y)
    for (int x = std::max(0, left); x < std::min(right, a.width); ++x) n += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
  return n;
}

// One dark pixel in rows 1 to 3, columns 300 to 999, is enough for false: (20, 20, 20) sums to 60
// and counts as dark, (21, 20, 20) does not.
bool CaptionAtTheTop(const qtest::RgbaImage& image) {
  if (image.width < 1000 || image.height < 4) return false;
  for (int y = 1; y < 4; ++y)
    for (int x = 300; x < 1000; ++x) {
      const uint8_t* p = image.At(x, y);
      if (p[0] + p[1] + p[2] <= 60) return false;
    }
  return true;
}

// Joins the contents of all matching files in whatever order the folder is walked; a folder that
// can't be opened gives an empty string.
std::string FilesNamed(const std::filesystem::path& folder, const std::string& name) {
  std::string all;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       it != std::filesystem::recursive_directory_iterator(); ++it)
    if (it->path().filename() == name) all += qtest::ReadFile(it->path());
  return all;
}

// The pixel at the top left corner serves as the background, so the box must begin on a bare spot.
// The differences of the three channels are added up: on black, (20, 20, 20) is not counted and
// (21, 20, 20) is.
int DrawnPixels(const qtest::RgbaImage& image, int left, int top, int right, int bottom) {
  if (left < 0 || top < 0 || left >= image.width || top >= image.height) return 0;
  const uint8_t* base = image.At(left, top);
  int n = 0;
  for (int y = top; y < std::min(bottom, image.height); ++y)
    for (int x = left; x < std::min(right, image.width); ++x) {
      const uint8_t* p = image.At(x, y);
      n += std::abs(p[0] - base[0]) + std::abs(p[1] - base[1]) + std::abs(p[2] - base[2]) > 60;
    }
  return n;
}

qtest::RgbaImage Crop(const qtest::RgbaImage& image, int left, int top, int right, int bottom) {
  qtest::RgbaImage out;
  // The right edge is held at or beyond the left, so the size can't go negative. In a picture 100
  // wide, 90 to 130 gives 10 columns and 120 to 130 gives none.
  left = std::clamp(left, 0, image.width), right = std::clamp(right, left, image.width);
  top = std::clamp(top, 0, image.height), bottom = std::clamp(bottom, top, image.height);
  out.width = right - left;
  out.height = bottom - top;
  out.pixels.resize(size_t(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.At(0, y), image.At(left, top + y), size_t(out.width) * 4);
  return out;
}

// Makes one pixel per 16 by 16 cell, white where something is drawn, so that layouts can be
// compared without regard to exact glyphs. Columns and rows that don't fill a cell are dropped: a
// width of 100 gives 6 cells and leaves out the last 4 columns.
qtest::RgbaImage InkMap(const qtest::RgbaImage& image) {
  constexpr int kCell = 16;
  qtest::RgbaImage map;
  map.width = image.width / kCell, map.height = image.height / kCell;
  map.pixels.assign(size_t(map.width) * map.height * 4, 255);
  if (image.width == 0 || image.height == 0) return map;
  // the background: the picture's most common colour
  std::map<uint32_t, int> counts;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      ++counts[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
    }
  uint32_t common = 0;
  int most = 0;
  // On a tie the lower colour value wins, as the map is walked in rising order and only a greater
  // count replaces the choice; the result is thus the same on each run.
  for (const auto& [colour, n] : counts)
    if (n > most) most = n, common = colour;
  const uint8_t bg[3] = {uint8_t(common >> 16), uint8_t(common >> 8), uint8_t(common)};
  for (int cy = 0; cy < map.height; ++cy)
    for (int cx = 0; cx < map.width; ++cx) {
      int inked = 0;
      for (int y = cy * kCell; y < (cy + 1) * kCell; ++y)
        for (int x = cx * kCell; x < (cx + 1) * kCell; ++x) {
          const uint8_t* p = image.At(x, y);
          inked += std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 60;
        }
      uint8_t* d = map.At(cx, cy);
      // One or two differing pixels out of the cell's 256 still count as empty, so stray dots
      // don't mark it.
      d[0] = d[1] = d[2] = inked >= 3 ? 255 : 0;
    }
  return map;
}

}  // namespace e2e
