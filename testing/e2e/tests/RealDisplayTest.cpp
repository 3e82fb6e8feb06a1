// quoteterm under scripts/run on a real X display (Xvfb with openbox), driven
// with synthetic mouse and keys (xdotool) and checked by what the screen shows
// and by the state the window manager and the installation keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace {

const char kClass[] = "quoteterm";

struct T_Rect {
  int left, top, right, bottom;
};

// Places on the main frame, from its edges (window coordinates; the caption's
// buttons keep their distance from the right edge). A maximised frame has its
// 4-pixel border beyond the screen's edges.
struct T_FrameLayout {
  T_Geometry g;
  int CaptionY() const { return g.y + 21; }
  int MinimiseX() const { return g.x + g.width - 86; }
  int MaximiseX() const { return g.x + g.width - 56; }
  int CloseX() const { return g.x + g.width - 26; }
  // the caption's right end with its buttons, and the left of the status bar (screen rectangles)
  T_Rect CaptionButtons() const { return {g.x + g.width - 124, g.y + 4, g.x + g.width - 4, g.y + 40}; }
  T_Rect StatusBar() const { return {g.x + 4, g.y + g.height - 24, g.x + 204, g.y + g.height - 6}; }
};

class RealDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_pictures = qtest::ProgramDir().parent_path() / "test-pictures" / "e2e" / name;
    std::error_code ec;
    fs::remove_all(m_pictures, ec);
    fs::create_directories(m_pictures);
    m_display = std::make_unique<RealDisplay>(m_dir / "x");
    std::string why;
    ASSERT_TRUE(m_display->Start(&why)) << why;
  }

  // The terminal's main window once it fills the screen (it opens maximised).
  unsigned long MainFrame(TerminalRun& run) {
    EXPECT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    unsigned long w = 0;
    EXPECT_TRUE(WaitUntil([&] {
      w = m_display->MainWindow(kClass);
      T_Geometry g;
      return w && m_display->Geometry(w, &g) && Covers(g);
    })) << m_display->Run("xdotool search --class quoteterm getwindowgeometry %@");
    return w;
  }
  // maximised: it covers the screen
  bool Covers(const T_Geometry& g) const {
    return g.x <= 0 && g.y <= 0 && g.x + g.width >= m_display->Width() && g.y + g.height >= m_display->Height();
  }
  bool IsMaximised(unsigned long w) {
    T_Geometry g;
    return m_display->Geometry(w, &g) && Covers(g);
  }
  T_Geometry GeometryOf(unsigned long w) {
    T_Geometry g;
    m_display->Geometry(w, &g);
    return g;
  }
  bool HasGeometry(unsigned long w, int width, int height) {
    T_Geometry g;
    return m_display->Geometry(w, &g) && g.width == width && g.height == height;
  }
  qtest::RgbaImage Shot(const std::string& name) { return m_display->Shot(m_pictures / (name + ".png")); }
  qtest::RgbaImage Screen() {
    qtest::RgbaImage image;
    m_display->Screen(&image);
    return image;
  }
  // Waits until a part of the screen looks like a part of an earlier picture
  // (at most `tolerance` of its pixels differ).
  bool WaitForLike(const qtest::RgbaImage& earlier, const T_Rect& was, const T_Rect& now, double tolerance = 0.05) {
    return WaitForLike(earlier, was.left, was.top, was.right, was.bottom, now.left, now.top, tolerance);
  }
  bool WaitForLike(const qtest::RgbaImage& earlier, int left, int top, int right, int bottom, int atLeft, int atTop,
                   double tolerance = 0.05) {
    const qtest::RgbaImage want = e2e::Crop(earlier, left, top, right, bottom);
    return WaitUntil(
        [&] {
          const qtest::RgbaImage now = Screen();
          const qtest::RgbaImage got = e2e::Crop(now, atLeft, atTop, atLeft + (right - left), atTop + (bottom - top));
          const int changed = e2e::ChangedPixels(want, got, 0, 0, want.width, want.height);
          return changed >= 0 && changed <= tolerance * want.width * want.height;
        },
        30);
  }

  qtest::TempDir m_dir;
  std::unique_ptr<RealDisplay> m_display;
  fs::path m_pictures;
};

// What the window system does with the frame: the fonts it is drawn with, its
// minimise, restore and maximise, and sizes given from outside.
TEST_F(RealDisplayTest, TheWindowSystemMinimisesRestoresAndResizesTheFrame) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = MainFrame(run);
  ASSERT_NE(w, 0u);
  const T_FrameLayout full{GeometryOf(w)};

  // the project's font configuration on a real display too
  const int pid = run.ProgramPid();
  ASSERT_GT(pid, 0);
  std::string environ = qtest::ReadFile("/proc/" + std::to_string(pid) + "/environ");
  std::replace(environ.begin(), environ.end(), '\0', '\n');
  EXPECT_NE(environ.find("\nFONTCONFIG_FILE=" + (qtest::ProgramDir().parent_path() / "fonts/fonts.conf").string()),
            std::string::npos)
      << environ;

  const qtest::RgbaImage maximised = Shot("1-maximised");
  EXPECT_EQ(m_display->WmState(w), "Normal");

  // minimise: the window manager iconifies the window (it does not drop it)
  m_display->Click(full.MinimiseX(), full.CaptionY());
  ASSERT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Iconic"; }, 30)) << m_display->WmState(w);
  const std::vector<unsigned long> shown = m_display->VisibleWindows(kClass);
  EXPECT_EQ(std::find(shown.begin(), shown.end(), w), shown.end());
  Shot("2-minimised");

  // restored through the window manager (as from a task bar): whole, and live
  m_display->Run("xdotool windowactivate " + std::to_string(w));
  ASSERT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Normal"; }, 30)) << m_display->WmState(w);
  EXPECT_TRUE(WaitUntil([&] { return IsMaximised(w); }, 30));
  EXPECT_TRUE(WaitForLike(maximised, full.CaptionButtons(), full.CaptionButtons())) << "the caption's buttons are not back";
  const qtest::RgbaImage restored = Shot("3-restored");
  EXPECT_TRUE(WaitUntil(
      [&] { return e2e::ChangedPixels(restored, Screen(), 0, 60, m_display->Width(), m_display->Height() / 2) > 200; },
      30))
      << "the frame does not change after the restore (frozen?)";

  // sized from outside: the frame follows, its caption buttons and status bar
  // at the new edges; below its smallest size it answers with that size
  struct T_Size {
    int cx, cy, wantCx, wantCy;
  };
  for (const T_Size& s : {T_Size{1400, 820, 1400, 820}, T_Size{1500, 900, 1500, 900}, T_Size{800, 560, 1366, 768}}) {
    SCOPED_TRACE(std::to_string(s.cx) + "x" + std::to_string(s.cy));
    m_display->Run("xdotool windowsize " + std::to_string(w) + " " + std::to_string(s.cx) + " " + std::to_string(s.cy));
    ASSERT_TRUE(WaitUntil([&] { return HasGeometry(w, s.wantCx, s.wantCy); }, 30)) << GeometryOf(w).width << "x"
                                                                                   << GeometryOf(w).height;
    const T_FrameLayout now{GeometryOf(w)};
    EXPECT_TRUE(WaitForLike(maximised, full.CaptionButtons(), now.CaptionButtons()))
        << "the caption's buttons are not at the right end";
    EXPECT_TRUE(WaitForLike(maximised, full.StatusBar(), now.StatusBar())) << "the status bar is not at the bottom";
    Shot("4-sized-" + std::to_string(s.cx) + "x" + std::to_string(s.cy));
  }

  // maximised and restored with the caption's button, back to the size it had
  const T_FrameLayout normal{GeometryOf(w)};
  m_display->Click(normal.MaximiseX(), normal.CaptionY());
  ASSERT_TRUE(WaitUntil([&] { return IsMaximised(w); }, 30));
  EXPECT_TRUE(WaitForLike(maximised, full.StatusBar(), T_FrameLayout{GeometryOf(w)}.StatusBar()));
  Shot("5-maximised-again");
  const T_FrameLayout again{GeometryOf(w)};
  m_display->Click(again.MaximiseX(), again.CaptionY());
  ASSERT_TRUE(WaitUntil([&] { return HasGeometry(w, normal.g.width, normal.g.height); }, 30));
  Shot("6-restored-size");
}

}  // namespace
