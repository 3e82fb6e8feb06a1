// A real X display for a test: Xvfb with the openbox window manager, the
// screen's pixels read from Xvfb's frame-buffer file, the X tools (xdotool,
// xprop) run against it, and quoteterm started there by scripts/run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChildProgram.h"
#include "GoldenImage.h"
#include "TempInstall.h"

namespace e2e {

// Polls a condition every 100 ms (a costly one as often as it costs) until it holds or the limit
// (seconds) passes, with two looks at least.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 60);

struct T_Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class RealDisplay {
 public:
  explicit RealDisplay(const std::filesystem::path& folder);
  ~RealDisplay();

  // The server and the window manager up, or a reason why not.
  bool Start(std::string* why);
  const std::string& Name() const { return m_name; }
  // The environment of a user of its own (HOME and the data and cache folders
  // under it), so terminals of tests side by side share no key, web profile or cache.
  std::vector<std::string> UserEnvironment() const { return UserEnvironmentIn(m_folder / "user"); }
  static std::vector<std::string> UserEnvironmentIn(const std::filesystem::path& home);
  // larger than the main frame's smallest size (1366 x 768), so it can be sized from outside
  int Width() const { return 1600; }
  int Height() const { return 1000; }

  // Runs a shell command against the display: its output (stdout and stderr).
  std::string Run(const std::string& command, int* status = nullptr) const;
  // The whole screen as it is now.
  bool Screen(qtest::RgbaImage* image) const;
  // The screen saved as a PNG (for a person to look at) and returned.
  qtest::RgbaImage Shot(const std::filesystem::path& file) const;

  // Mapped top-level windows of the program class, and their geometry.
  std::vector<unsigned long> VisibleWindows(const std::string& wmClass) const;
  bool Geometry(unsigned long window, T_Geometry* g) const;
  // "Normal", "Iconic", "Withdrawn" (WM_STATE, as the window manager keeps it), or "".
  std::string WmState(unsigned long window) const;
  // Whether the window manager keeps the window maximised (_NET_WM_STATE).
  bool WmMaximised(unsigned long window) const;
  // The largest mapped window of the class (0: none).
  unsigned long MainWindow(const std::string& wmClass) const;
  // Where the window system shows a window of the class of that size (a
  // pull-down the program may think is elsewhere); false when none is shown.
  bool ShownOfSize(const std::string& wmClass, int width, int height, T_Geometry* g) const;

  // Holds the window manager (stopped: what is asked of it waits) or lets it go on.
  void HoldWindowManager(bool hold) const;
  // Waits until the window manager has dealt with everything asked of it so far
  // (a request of its own answered after them); false when it did not answer.
  bool WindowManagerDone() const;

  void Click(int x, int y, int button = 1) const;
  void DoubleClick(int x, int y) const;
  void Key(const std::string& keys) const;

 private:
  std::filesystem::path m_folder;
  std::string m_name;
  std::unique_ptr<qtest::ChildProgram> m_server, m_manager;
};

// The terminal under scripts/run on a display, with a kept installation.
class TerminalRun {
 public:
  // (`environment`: more NAME=value settings for the run and the terminal; `at`: the market's
  // time of the trading day at the start, HH:MM; `day`: the market's day, YYYY-MM-DD, "" today's)
  TerminalRun(const RealDisplay& display, const std::filesystem::path& home, const std::filesystem::path& log,
              const std::vector<std::string>& environment = {}, const std::string& at = "10:00",
              const std::string& day = "");
  // Ends scripts/run (and with it the terminal and the servers) when still running.
  ~TerminalRun();
  std::string Output() const;
  std::string Trace() const;
  // The main frame up with the report's first tab filled.
  bool WaitForMainFrame();
  bool Exited() { return m_run->Exited(); }
  int Wait() { return m_run->Wait(); }
  int Terminate() { return m_run->Terminate(); }
  // The terminal's process (0 when it is not running).
  int ProgramPid() const;
  // Holds the terminal (stopped, as a terminal busy elsewhere: what comes to it waits) or lets it go on.
  void Hold(bool hold) const;

 private:
  std::filesystem::path m_home;
  std::unique_ptr<qtest::ChildProgram> m_run;
};

// A case on its own display: a temporary folder, the display started in it,
// and a pictures folder (test-pictures/e2e/<folder>, emptied first) for its
// shots; the folder is the case's name unless one is given.
class DisplayFixture : public ::testing::Test {
 protected:
  explicit DisplayFixture(std::string folder = "") : m_folder(std::move(folder)) {}
  void SetUp() override;
  // The screen saved as <name>.png in the pictures folder.
  qtest::RgbaImage Shot(const std::string& name) { return m_display->Shot(m_pictures / (name + ".png")); }

  qtest::TempDir m_dir;
  std::unique_ptr<RealDisplay> m_display;
  std::filesystem::path m_pictures;

 private:
  std::string m_folder;
};

// Differing pixels in a rectangle of two pictures of the same size (-1: sizes differ).
int ChangedPixels(const qtest::RgbaImage& a, const qtest::RgbaImage& b, int left, int top, int right, int bottom);
// Pixels in a rectangle that differ from the colour at its top-left corner (text, lines, pictures).
int DrawnPixels(const qtest::RgbaImage& image, int left, int top, int right, int bottom);
// The part of a picture.
qtest::RgbaImage Crop(const qtest::RgbaImage& image, int left, int top, int right, int bottom);
// Maximised, the frame lays its borders out beyond the screen's edges, so its
// caption reaches the screen's top: no rows of black along it (on a loaded
// machine the window manager's maximised window can show the frame a while
// longer with its borders on the screen).
bool CaptionAtTheTop(const qtest::RgbaImage& image);
// Every file of that name below the folder (a home's saved settings), read
// and joined; "" when there is none.
std::string FilesNamed(const std::filesystem::path& folder, const std::string& name);
// Where a picture holds ink (unlike its most common colour), in cells of 16
// pixels (white: ink), for a comparison with a reference that prices moving
// since do not upset.
qtest::RgbaImage InkMap(const qtest::RgbaImage& image);

}  // namespace e2e
