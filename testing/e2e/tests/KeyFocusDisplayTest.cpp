// The keys of quoteterm under scripts/run on a real X display through the
// first minute after its start: digits typed on the report, alone or right
// after a click on a row, open the keyboard spirit every time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace key_focus_display {
namespace {

const char kClass[] = "quoteterm";
// the report's rows on the maximised frame
constexpr int kRowX = 174, kFirstRowY = 151, kRowStep = 28;

class KeyFocusDisplayTest : public e2e::DisplayFixture {
 protected:
  // A shown window of the program other than the frame (the spirit, a tip, a balloon), with its size.
  std::string Others(unsigned long frame) const {
    std::string out;
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      T_Geometry g;
      if (id != frame && m_display->Geometry(id, &g))
        out += std::to_string(id) + " " + std::to_string(g.x) + "," + std::to_string(g.y) + " " +
               std::to_string(g.width) + "x" + std::to_string(g.height) + "; ";
    }
    return out;
  }
  unsigned long Spirit(unsigned long frame) const {
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      T_Geometry g;
      if (id != frame && m_display->Geometry(id, &g) && g.width > 100 && g.height > 100) return id;
    }
    return 0;
  }
};

// Through the first minute or so, a digit every few seconds, every other time right after a click
// on a row: each opens the spirit, gone with Escape (the seconds since the start name a failure).
TEST_F(KeyFocusDisplayTest, DigitsOpenTheSpiritThroughTheFirstMinute) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  unsigned long frame = 0;
  ASSERT_TRUE(WaitUntil([&] { return (frame = m_display->MainWindow(kClass)) != 0; }, 60));
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> lost;
  const int tries = 36;
  for (int k = 0; k < tries; ++k) {
    const bool click = k % 2 == 1;
    if (click) m_display->Click(kRowX, kFirstRowY + kRowStep * (k % 6));
    m_display->Key("6");
    const bool opened = WaitUntil([&] { return Spirit(frame) != 0; }, 8);
    const long at =
        long(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    if (!opened) {
      Shot("lost-" + std::to_string(k));
      lost.push_back("at " + std::to_string(at) + " s" + (click ? " after a click" : "") + ": focus " +
                     m_display->Run("xdotool getwindowfocus") + " windows " + Others(frame));
    }
    for (int press = 0; press < 3 && Spirit(frame); ++press) {
      m_display->Key("Escape");
      WaitUntil([&] { return Spirit(frame) == 0; }, 5);
    }
    WaitUntil([] { return false; }, 1);
  }
  std::string all;
  for (const std::string& l : lost) all += l + "\n";
  EXPECT_TRUE(lost.empty()) << lost.size() << " of " << tries << " digits opened no spirit:\n" << all;
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

}  // namespace
}  // namespace key_focus_display
