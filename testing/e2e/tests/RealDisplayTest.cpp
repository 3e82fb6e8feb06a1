// quoteterm under scripts/run on a real X display (Xvfb with openbox), driven
// with synthetic mouse and keys (xdotool) and checked by what the screen shows
// and by the state the window manager and the installation keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RealDisplay.h"
#include "WindowTree.h"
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

// Places on the main frame, from its edges (screen coordinates; the caption's
// buttons keep their distance from the right edge).
struct T_FrameLayout {
  T_Geometry g;
  int CaptionY() const { return g.y + 21; }
  int MinimiseX() const { return g.x + g.width - 86; }
  int MaximiseX() const { return g.x + g.width - 56; }
  int CloseX() const { return g.x + g.width - 26; }
  // the caption's right end with its buttons, and the status bar's right end
  // with its icons (screen rectangles; the tickers at its left move and take
  // turns, and the spirit's box beside the icons is drawn lit or plain)
  T_Rect CaptionButtons() const { return {g.x + g.width - 124, g.y + 4, g.x + g.width - 4, g.y + 40}; }
  T_Rect StatusBar() const {
    return {g.x + g.width - 106, g.y + g.height - 24, g.x + g.width - 10, g.y + g.height - 6};
  }
};

class RealDisplayTest : public e2e::DisplayFixture {
 protected:
  // The terminal's main window once it fills the screen (it opens maximised)
  // and is drawn as a maximised frame.
  unsigned long MainFrame(TerminalRun& run) {
    EXPECT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    unsigned long w = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
          w = m_display->MainWindow(kClass);
          T_Geometry g;
          return w && m_display->Geometry(w, &g) && Covers(g) && e2e::CaptionAtTheTop(Screen());
        },
        120))
        << m_display->Run("xdotool search --class quoteterm getwindowgeometry %@");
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
  // The frame's own edges: maximised, its borders reach beyond the screen's
  // (4 pixels, and 1 at the bottom) where the window manager does not show them.
  T_FrameLayout LayoutOf(unsigned long w) {
    T_Geometry g = GeometryOf(w);
    if (Covers(g)) g = T_Geometry{g.x - 4, g.y - 4, g.width + 8, g.height + 5};
    return T_FrameLayout{g};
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
  // The pointer away from the caption and the status bar (the screen's
  // pictures hold it, and the buttons under it light up).
  void Park() { m_display->Run("xdotool mousemove --sync 500 750"); }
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

  // The exit through the close box: each question is a box with its text and
  // buttons, never a black box; 退出, then no offline download.
  void ExitThroughTheQuestions(TerminalRun& run, unsigned long w, const std::string& name) {
    // On a loaded machine a click can come before the window takes input: a
    // question still shown after its click is clicked again, and a close that
    // brought no question is clicked again.
    auto questionBox = [&] {
      unsigned long box = 0;
      for (unsigned long id : m_display->VisibleWindows(kClass)) {
        T_Geometry g;
        if (id != w && m_display->Geometry(id, &g) && g.width > 100 && g.height > 60) box = id;
      }
      return box;
    };
    // which question a box is: the trace names the message box of the second
    const size_t traceBefore = run.Trace().size();
    auto offlineAsked = [&] { return run.Trace().find("是否补全本地脱机数据", traceBefore) != std::string::npos; };
    m_display->Click(LayoutOf(w).CloseX(), LayoutOf(w).CaptionY());
    std::vector<int> asked;
    for (int round = 0, closes = 1; round < 12 && !run.Exited(); ++round) {
      unsigned long box = 0;
      if (!WaitUntil([&] { return (box = questionBox()) != 0 || run.Exited(); }, 30)) {
        ASSERT_LT(closes, 4) << "no exit question came\n" << run.Trace();
        ++closes;
        m_display->Click(LayoutOf(w).CloseX(), LayoutOf(w).CaptionY());
        continue;
      }
      if (run.Exited()) break;
      // the window manager may still place it: wait until it stands still
      T_Geometry last{};
      int still = 0;
      WaitUntil(
          [&] {
            const T_Geometry now = GeometryOf(box);
            still = now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height
                        ? still + 1
                        : 0;
            last = now;
            return still >= 5;
          },
          30);
      const int question = offlineAsked() ? 1 : 0;
      if (std::find(asked.begin(), asked.end(), question) == asked.end()) {
        asked.push_back(question);
        // wait until it is drawn
        WaitUntil(
            [&] {
              return e2e::DrawnPixels(Screen(), GeometryOf(box).x + 8, GeometryOf(box).y + 30,
                                      GeometryOf(box).x + GeometryOf(box).width - 8,
                                      GeometryOf(box).y + GeometryOf(box).height - 8) > 300;
            },
            30);
        const qtest::RgbaImage shot = Shot("exit-question-" + name + "-" + std::to_string(question));
        const T_Geometry g = GeometryOf(box);
        int dark = 0;
        for (int y = g.y; y < g.y + g.height; ++y)
          for (int x = g.x; x < g.x + g.width; ++x) {
            const uint8_t* p = shot.At(std::clamp(x, 0, shot.width - 1), std::clamp(y, 0, shot.height - 1));
            dark += p[0] + p[1] + p[2] < 60;
          }
        EXPECT_LT(dark, g.width * g.height / 2) << "a black box";
        // its text between the caption and the buttons, its buttons in the last third
        const int textTop = g.y + g.height * 3 / 10, buttonsTop = g.y + g.height * 62 / 100;
        EXPECT_GT(e2e::DrawnPixels(shot, g.x + 8, textTop, g.x + g.width - 8, buttonsTop), 80) << "no text";
        EXPECT_GT(e2e::DrawnPixels(shot, g.x + 8, buttonsTop, g.x + g.width - 8, g.y + g.height - 4), 100)
            << "no buttons";
      }
      // 退出, the middle of three; then 否 of the two (no offline download now)
      const T_Geometry g = GeometryOf(box);
      const int buttonY = g.y + g.height * 82 / 100;
      m_display->Click(question == 0 ? g.x + g.width / 2 : g.x + g.width * 62 / 100, buttonY);
      WaitUntil(
          [&] {
            const auto shown = m_display->VisibleWindows(kClass);
            return run.Exited() || std::find(shown.begin(), shown.end(), box) == shown.end() ||
                   (question == 0 && offlineAsked());
          },
          30);
    }
  }
  // The picture to compare with once the maximised frame has drawn its
  // caption buttons and status bar (it lays itself out again once the window
  // manager has placed it).
  bool DrawnMaximised(const T_FrameLayout& full, qtest::RgbaImage* shot) {
    return WaitUntil(
        [&] {
          const qtest::RgbaImage earlier = *shot;
          *shot = Screen();
          const T_Rect c = full.CaptionButtons(), b = full.StatusBar();
          return e2e::CaptionAtTheTop(*shot) && e2e::DrawnPixels(*shot, c.left, c.top, c.right, c.bottom) > 50 &&
                 e2e::DrawnPixels(*shot, b.left, b.top, b.right, b.bottom) > 50 &&
                 e2e::ChangedPixels(earlier, *shot, c.left, c.top, c.right, c.bottom) == 0 &&
                 e2e::ChangedPixels(earlier, *shot, b.left, b.top, b.right, b.bottom) == 0;
        },
        60);
  }
  static bool SameGeometry(const T_Geometry& a, const T_Geometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
};

// What the window system does with the frame: the fonts it is drawn with, its
// minimise, restore and maximise, and sizes given from outside.
TEST_F(RealDisplayTest, TheWindowSystemMinimisesRestoresAndResizesTheFrame) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = MainFrame(run);
  ASSERT_NE(w, 0u);
  const T_FrameLayout full = LayoutOf(w);

  // the project's font configuration on a real display too
  const int pid = run.ProgramPid();
  ASSERT_GT(pid, 0);
  std::string environ = qtest::ReadFile("/proc/" + std::to_string(pid) + "/environ");
  std::replace(environ.begin(), environ.end(), '\0', '\n');
  EXPECT_NE(environ.find("\nFONTCONFIG_FILE=" + (qtest::ProgramDir().parent_path() / "fonts/fonts.conf").string()),
            std::string::npos)
      << environ;

  // maximised through the window manager: it knows the state
  qtest::RgbaImage maximised;
  EXPECT_TRUE(DrawnMaximised(full, &maximised)) << "the maximised frame is not drawn";
  Shot("1-maximised");
  EXPECT_EQ(m_display->WmState(w), "Normal");
  EXPECT_TRUE(WaitUntil([&] { return m_display->WmMaximised(w); }, 30))
      << m_display->Run("xprop -id " + std::to_string(w));

  // minimise: the window manager iconifies the window (it does not drop it)
  m_display->Click(full.MinimiseX(), full.CaptionY());
  Park();
  ASSERT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Iconic"; }, 30)) << m_display->WmState(w);
  // (the window manager names the state before it takes the window off the screen)
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<unsigned long> shown = m_display->VisibleWindows(kClass);
        return std::find(shown.begin(), shown.end(), w) == shown.end();
      },
      30))
      << "the minimised frame is still on the screen";
  Shot("2-minimised");

  // restored through the window manager (as from a task bar): whole, and live
  m_display->Run("xdotool windowactivate " + std::to_string(w));
  ASSERT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Normal"; }, 30)) << m_display->WmState(w);
  EXPECT_TRUE(WaitUntil([&] { return IsMaximised(w) && m_display->WmMaximised(w); }, 30));
  EXPECT_TRUE(WaitForLike(maximised, full.CaptionButtons(), full.CaptionButtons()))
      << "the caption's buttons are not back";
  const qtest::RgbaImage restored = Shot("3-restored");
  // live: the report's rows take the market's next prices (a few a second, not all of them new
  // figures), which a slow terminal beside other displays (a sanitizer build) draws late
  EXPECT_TRUE(WaitUntil(
      [&] { return e2e::ChangedPixels(restored, Screen(), 0, 60, m_display->Width(), m_display->Height() / 2) > 200; },
      120))
      << "the frame does not change after the restore (frozen?)\n"
      << [&] {
           const std::string t = run.Trace();
           return t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
         }();

  // restored from maximised with the caption's button (the frame takes
  // clicks again): a normal window for the window manager too
  m_display->Click(full.MaximiseX(), full.CaptionY());
  Park();
  // on a loaded machine the click can come before the window manager has
  // shown the frame again: then once more
  if (!WaitUntil([&] { return !IsMaximised(w) && !m_display->WmMaximised(w); }, 15)) {
    m_display->Run("xdotool windowactivate " + std::to_string(w));
    m_display->Click(full.MaximiseX(), full.CaptionY());
    Park();
  }
  ASSERT_TRUE(WaitUntil([&] { return !IsMaximised(w) && !m_display->WmMaximised(w); }, 30))
      << m_display->Run("xprop -id " + std::to_string(w) + " _NET_WM_STATE");
  Shot("4-restored-from-maximised");

  // sized from outside: the frame follows, its caption buttons and status bar
  // at the new edges; below its smallest size it answers with that size
  struct T_Size {
    int cx, cy, wantCx, wantCy;
  };
  for (const T_Size& s : {T_Size{1400, 820, 1400, 820}, T_Size{1500, 900, 1500, 900}, T_Size{800, 560, 1366, 768}}) {
    SCOPED_TRACE(std::to_string(s.cx) + "x" + std::to_string(s.cy));
    m_display->Run("xdotool windowsize " + std::to_string(w) + " " + std::to_string(s.cx) + " " + std::to_string(s.cy));
    ASSERT_TRUE(WaitUntil([&] { return HasGeometry(w, s.wantCx, s.wantCy); }, 30))
        << GeometryOf(w).width << "x" << GeometryOf(w).height;
    const T_FrameLayout now = LayoutOf(w);
    EXPECT_TRUE(WaitForLike(maximised, full.CaptionButtons(), now.CaptionButtons()))
        << "the caption's buttons are not at the right end";
    EXPECT_TRUE(WaitForLike(maximised, full.StatusBar(), now.StatusBar())) << "the status bar is not at the bottom";
    Shot("5-sized-" + std::to_string(s.cx) + "x" + std::to_string(s.cy));
  }

  // maximised and restored with the caption's button, back to the size and place it had
  const T_FrameLayout normal = LayoutOf(w);
  m_display->Click(normal.MaximiseX(), normal.CaptionY());
  Park();
  ASSERT_TRUE(WaitUntil([&] { return IsMaximised(w) && m_display->WmMaximised(w); }, 30));
  EXPECT_TRUE(WaitForLike(maximised, full.StatusBar(), LayoutOf(w).StatusBar()));
  EXPECT_TRUE(WaitForLike(maximised, full.CaptionButtons(), LayoutOf(w).CaptionButtons()));
  Shot("6-maximised-again");
  const T_FrameLayout again = LayoutOf(w);
  m_display->Click(again.MaximiseX(), again.CaptionY());
  Park();
  EXPECT_TRUE(WaitUntil([&] { return SameGeometry(GeometryOf(w), normal.g); }, 30))
      << GeometryOf(w).x << "," << GeometryOf(w).y << " " << GeometryOf(w).width << "x" << GeometryOf(w).height;
  EXPECT_TRUE(WaitForLike(maximised, full.StatusBar(), LayoutOf(w).StatusBar()));
  Shot("7-restored-size");
}

// A maximised frame minimised with its own button and restored from outside
// (as from a task bar), four times: the window manager keeps it maximised under
// its icon, never showing it at another size on the way (which the terminal
// took for a restore, and answered with its own state pushed back and forth
// until a restored frame could stay black, or its maximise button move the
// frame no more), and it comes back drawn and taking clicks each time.
TEST_F(RealDisplayTest, AMaximisedFrameIsMinimisedAsItIs) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = MainFrame(run);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(WaitUntil([&] { return m_display->WmMaximised(w); }, 30));
  const T_FrameLayout full = LayoutOf(w);
  qtest::RgbaImage maximised;
  ASSERT_TRUE(DrawnMaximised(full, &maximised)) << "the maximised frame is not drawn";
  // each state the window manager gives the frame from here on, one a line
  qtest::ChildProgram states({"/usr/bin/stdbuf", "-oL", "/usr/bin/xprop", "-spy", "-id", std::to_string(w), "_NET_WM_STATE"},
                             {"DISPLAY=" + m_display->Name()}, m_dir / "states.log",
                             qtest::ChildProgram::Output::StdoutAndStderr);
  ASSERT_TRUE(states.WaitForLog("_NET_WM_STATE")) << states.Log();
  auto lines = [&] {
    std::vector<std::string> all;
    std::istringstream in(states.Log());
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) all.push_back(line);
    return all;
  };
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    m_display->Click(full.MinimiseX(), full.CaptionY());
    Park();
    ASSERT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Iconic"; }, 30)) << m_display->WmState(w);
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<unsigned long> shown = m_display->VisibleWindows(kClass);
          return std::find(shown.begin(), shown.end(), w) == shown.end();
        },
        30));
    m_display->Run("xdotool windowactivate " + std::to_string(w));
    ASSERT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Normal" && m_display->WmMaximised(w); }, 30));
    EXPECT_TRUE(WaitForLike(maximised, full.CaptionButtons(), full.CaptionButtons()))
        << "the caption's buttons are not back";
  }
  // the states of both icons and restores, told
  std::vector<std::string> told;
  ASSERT_TRUE(WaitUntil(
      [&] {
        told = lines();
        return std::count_if(told.begin(), told.end(),
                             [](const std::string& l) { return l.find("_HIDDEN") != std::string::npos; }) >= 4 &&
               told.back().find("_HIDDEN") == std::string::npos;
      },
      30))
      << states.Log();
  EXPECT_TRUE(std::all_of(told.begin(), told.end(),
                          [](const std::string& l) {
                            return l.find("_MAXIMIZED_VERT") != std::string::npos &&
                                   l.find("_MAXIMIZED_HORZ") != std::string::npos;
                          }))
      << "the window manager took the frame out of its maximised state:\n"
      << states.Log();
  // and it takes clicks: restored from maximised with the caption's button
  // and maximised again, for the window manager too
  m_display->Click(full.MaximiseX(), full.CaptionY());
  Park();
  ASSERT_TRUE(WaitUntil([&] { return !IsMaximised(w) && !m_display->WmMaximised(w); }, 30))
      << m_display->Run("xprop -id " + std::to_string(w) + " _NET_WM_STATE");
  const T_FrameLayout normal = LayoutOf(w);
  ASSERT_TRUE(WaitForLike(maximised, full.CaptionButtons(), normal.CaptionButtons()))
      << "the caption's buttons are not at the right end";
  m_display->Click(normal.MaximiseX(), normal.CaptionY());
  Park();
  ASSERT_TRUE(WaitUntil([&] { return IsMaximised(w) && m_display->WmMaximised(w); }, 30));
  EXPECT_TRUE(WaitForLike(maximised, full.CaptionButtons(), full.CaptionButtons()));
  Shot("restored-and-maximised-again");
}

// A terminal busy while the window system iconifies the frame it asked to
// minimise and restores it again (a user's quick minimise and restore): it
// reads the window's state only once both are over, and the frame comes back
// live, restored where the window system shows it and taking clicks.
TEST_F(RealDisplayTest, AFrameRestoredWhileTheTerminalIsBusyComesBackLive) {
  const fs::path tree = m_dir / "tree.txt";
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + tree.string()});
  const unsigned long w = MainFrame(run);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(WaitUntil([&] { return m_display->WmMaximised(w); }, 30));
  const T_FrameLayout full = LayoutOf(w);
  // where the terminal has its frame: its caption buttons' left edge on the screen
  auto captionLeft = [&] {
    e2e::WindowTree t;
    int left = 1 << 30;
    if (t.Read(tree))
      for (const auto& c : t.captions) left = std::min(left, c.box.left);
    return left;
  };
  int shownLeft = 0;
  ASSERT_TRUE(WaitUntil([&] { return (shownLeft = captionLeft()) > -100 && shownLeft < 100; }, 60)) << shownLeft;
  struct T_LetGo {
    const RealDisplay& display;
    const TerminalRun& run;
    ~T_LetGo() { display.HoldWindowManager(false), run.Hold(false); }
  } letGo{*m_display, run};

  // the minimise click waits in the held terminal; then the window manager is
  // held once it has passed the click on, and the terminal asks it to iconify
  run.Hold(true);
  m_display->Click(full.MinimiseX(), full.CaptionY());
  ASSERT_TRUE(m_display->WindowManagerDone());
  m_display->HoldWindowManager(true);
  run.Hold(false);
  ASSERT_TRUE(WaitUntil([&] { return captionLeft() < -10000; }, 60))
      << "the frame was not minimised: " << captionLeft();
  // busy while the window system iconifies the frame and restores it
  run.Hold(true);
  m_display->HoldWindowManager(false);
  ASSERT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Iconic"; }, 30)) << m_display->WmState(w);
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<unsigned long> shown = m_display->VisibleWindows(kClass);
        return std::find(shown.begin(), shown.end(), w) == shown.end();
      },
      30));
  m_display->Run("xdotool windowactivate " + std::to_string(w));
  ASSERT_TRUE(
      WaitUntil([&] { return m_display->WmState(w) == "Normal" && IsMaximised(w) && m_display->WmMaximised(w); }, 30));
  run.Hold(false);

  // restored: the frame at the top of the screen again, drawn and live
  EXPECT_TRUE(WaitUntil([&] { return captionLeft() == shownLeft; }, 60))
      << "the terminal keeps its frame minimised: caption at " << captionLeft() << ", not " << shownLeft;
  qtest::RgbaImage drawn;
  EXPECT_TRUE(WaitUntil(
      [&] {
        drawn = Screen();
        const T_Rect c = full.CaptionButtons();
        return e2e::DrawnPixels(drawn, c.left, c.top, c.right, c.bottom) > 50;
      },
      60));
  Shot("busy-restored");
  EXPECT_TRUE(WaitUntil(
      [&] { return e2e::ChangedPixels(drawn, Screen(), 0, 60, m_display->Width(), m_display->Height() / 2) > 200; },
      120))
      << "the frame does not change after the restore";
  // and it takes clicks: minimised again
  m_display->Click(full.MinimiseX(), full.CaptionY());
  Park();
  EXPECT_TRUE(WaitUntil([&] { return m_display->WmState(w) == "Iconic"; }, 30)) << m_display->WmState(w);
}

// The frame's place across a restart: maximised over the size and place it
// had before, which a restore gives back.
TEST_F(RealDisplayTest, AMaximisedFrameKeepsItsRestoreSizeAcrossARestart) {
  const fs::path home = m_dir / "home";
  const T_Geometry kept{60, 40, 1400, 820};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first run" : "after the restart");
    TerminalRun run(*m_display, home, m_dir / ("run" + std::to_string(pass) + ".log"));
    const unsigned long w = MainFrame(run);
    ASSERT_NE(w, 0u);
    // restored from maximised
    m_display->Click(LayoutOf(w).MaximiseX(), LayoutOf(w).CaptionY());
    Park();
    ASSERT_TRUE(WaitUntil([&] { return !IsMaximised(w) && !m_display->WmMaximised(w); }, 30));
    if (pass == 1) {
      EXPECT_TRUE(WaitUntil([&] { return SameGeometry(GeometryOf(w), kept); }, 30))
          << GeometryOf(w).x << "," << GeometryOf(w).y << " " << GeometryOf(w).width << "x" << GeometryOf(w).height;
      Shot("restored-after-the-restart");
      break;
    }
    // a size and place of its own, then maximised again and closed (on a loaded
    // machine the frame's own placement after the restore can come after the
    // move: then it is moved once more, as a user would)
    bool placed = false;
    for (int tries = 0; tries < 3 && !placed; ++tries) {
      m_display->Run("xdotool windowsize " + std::to_string(w) + " " + std::to_string(kept.width) + " " +
                     std::to_string(kept.height));
      m_display->Run("xdotool windowmove " + std::to_string(w) + " " + std::to_string(kept.x) + " " +
                     std::to_string(kept.y));
      placed = WaitUntil([&] { return SameGeometry(GeometryOf(w), kept); }, 15);
    }
    ASSERT_TRUE(placed)
        << GeometryOf(w).x << "," << GeometryOf(w).y << " " << GeometryOf(w).width << "x" << GeometryOf(w).height;
    // a click that lands while a loaded machine still moves the window is lost, as it would
    // be for a user, who clicks again
    bool maximised = false;
    for (int click = 0; click < 3 && !maximised; ++click) {
      m_display->Click(T_FrameLayout{kept}.MaximiseX(), T_FrameLayout{kept}.CaptionY());
      Park();
      maximised = WaitUntil([&] { return IsMaximised(w); }, 20);
    }
    ASSERT_TRUE(maximised);
    ExitThroughTheQuestions(run, w, "placement");
    ASSERT_TRUE(WaitUntil([&] { return run.Exited(); }, 90)) << "the terminal did not exit\n" << run.Trace();
    // the saved place: the normal rectangle and the maximised flag
    const std::string saved = e2e::FilesNamed(home, "frame_placement.xml");
    EXPECT_NE(saved.find("maximised=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("left=\"60\" top=\"40\" right=\"1460\" bottom=\"860\""), std::string::npos) << saved;
  }
}

// ---- the main frame's own paths ------------------------------------------------------------------
// These drive menus, the report and the exit through the real window system;
// they hold once the frame's menus, tab bar, paging, watch list and exit
// questions are mended.

// The menu bar's menus (screen places on the maximised frame of a 1600 x 1000 screen).
struct T_MenuTitle {
  const char* name;
  int x;
};
const T_MenuTitle kMenus[] = {{"行情", 167}, {"特色功能", 230}, {"资讯", 295}, {"系统设置", 359}, {"帮助", 423}};
constexpr int kMenuY = 16;
// the report: its number column, first row and tab bar
// (the frame's left tool bar takes the first 40 pixels, its tool bar the first 91 rows)
constexpr int kNumberLeft = 44, kNumberRight = 82, kRowsTop = 130, kRowsBottom = 500, kFirstRowY = 151;
constexpr int kTabBarTop = 520, kTabBarBottom = 538;
// its tabs: 120 pixels each, a pixel apart; the first three open menus
// (所有分类, 板块集合, 自选板块), the market tabs follow
constexpr int kFirstTabLeft = 44, kTabWidth = 120, kFirstMarketTab = 3;
int TabLeft(int tab) { return kFirstTabLeft + tab * (kTabWidth + 1); }

// Text lines of a column of the screen: runs of rows with ink, as [top, bottom).
std::vector<std::pair<int, int>> TextLines(const qtest::RgbaImage& image, int left, int right, int top, int bottom) {
  std::vector<std::pair<int, int>> lines;
  int start = -1;
  for (int y = top; y < bottom; ++y) {
    const bool ink = e2e::DrawnPixels(image, left, y, right, y + 1) > 0;
    if (ink && start < 0) start = y;
    if (!ink && start >= 0) lines.emplace_back(start, y), start = -1;
  }
  if (start >= 0) lines.emplace_back(start, bottom);
  return lines;
}

// Reads the report's row numbers: left-aligned figures of one advance, learnt
// from the first rows ("1".."9" from rows 1-9, the advance and "0" from rows 10 and 11).
class RowNumbers {
 public:
  bool Learn(const qtest::RgbaImage& image) {
    m_lines = TextLines(image, kNumberLeft, kNumberRight, kRowsTop + 10, kRowsBottom);
    if (m_lines.size() < 11) return false;
    m_x0 = kNumberRight;
    for (int row = 0; row < 9; ++row) m_x0 = std::min(m_x0, FirstInk(image, row, kNumberLeft));
    // "11": the second figure's first ink is one advance after the first's
    const int first = FirstInk(image, 10, kNumberLeft);
    const int gap = FirstInk(image, 10, first + 1, true);
    m_advance = FirstInk(image, 10, gap) - first;
    if (m_advance < 4 || m_advance > 12) return false;
    for (int row = 0; row < 9; ++row) m_digits[row + 1] = Cell(image, row, 0);
    m_digits[0] = Cell(image, 9, 1);
    // a line without a readable number below the rows (the scroll bar) is no row
    while (!m_lines.empty() && Read(image, m_lines.size() - 1) < 0) m_lines.pop_back();
    return m_lines.size() >= 11;
  }
  size_t Rows() const { return m_lines.size(); }
  // The number of a shown row (-1: not readable).
  int Read(const qtest::RgbaImage& image, size_t row) const {
    if (row >= m_lines.size()) return -1;
    int n = 0, figures = 0;
    for (int k = 0; m_x0 + (k + 1) * m_advance <= kNumberRight; ++k) {
      const std::string cell = Cell(image, row, k);
      if (cell.find('#') == std::string::npos) break;
      const auto d = std::find(std::begin(m_digits), std::end(m_digits), cell);
      if (d == std::end(m_digits)) return -1;
      n = n * 10 + static_cast<int>(d - std::begin(m_digits));
      ++figures;
    }
    return figures ? n : -1;
  }

 private:
  bool Ink(const qtest::RgbaImage& image, int x, int top, int bottom) const {
    const uint8_t* base = image.At(kNumberLeft, top);
    for (int y = top; y < bottom; ++y) {
      const uint8_t* p = image.At(x, y);
      if (std::abs(p[0] - base[0]) + std::abs(p[1] - base[1]) + std::abs(p[2] - base[2]) > 60) return true;
    }
    return false;
  }
  // The first column from x with ink (or, with `blank`, without).
  int FirstInk(const qtest::RgbaImage& image, size_t row, int x, bool blank = false) const {
    for (; x < kNumberRight; ++x)
      if (Ink(image, x, m_lines[row].first, m_lines[row].second) != blank) return x;
    return kNumberRight;
  }
  std::string Cell(const qtest::RgbaImage& image, size_t row, int k) const {
    std::string mask;
    const uint8_t* base = image.At(kNumberLeft, m_lines[row].first);
    for (int x = m_x0 + k * m_advance; x < m_x0 + (k + 1) * m_advance; ++x)
      for (int y = m_lines[row].first; y < m_lines[row].second; ++y) {
        const uint8_t* p = image.At(x, y);
        mask += std::abs(p[0] - base[0]) + std::abs(p[1] - base[1]) + std::abs(p[2] - base[2]) > 60 ? '#' : '.';
      }
    return mask;
  }

  std::vector<std::pair<int, int>> m_lines;
  int m_x0 = 0, m_advance = 0;
  std::string m_digits[10];
};

// Each menu of the menu bar opens its pop-up under the title.
TEST_F(RealDisplayTest, EachMenuOfTheMenuBarOpens) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long w = MainFrame(run);
  ASSERT_NE(w, 0u);
  for (const T_MenuTitle& menu : kMenus) {
    SCOPED_TRACE(menu.name);
    const std::vector<unsigned long> before = m_display->VisibleWindows(kClass);
    m_display->Click(menu.x, kMenuY);
    unsigned long popup = 0;
    // a new window, placed and drawn (a loaded machine maps it before it moves and paints)
    EXPECT_TRUE(WaitUntil(
        [&] {
          popup = 0;
          for (unsigned long id : m_display->VisibleWindows(kClass)) {
            T_Geometry g;
            if (std::find(before.begin(), before.end(), id) == before.end() && m_display->Geometry(id, &g) &&
                g.width > 20 && g.height > 20)
              popup = id;
          }
          if (!popup) return false;
          const T_Geometry g = GeometryOf(popup);
          return std::abs(g.x - menu.x) < 120 &&
                 e2e::DrawnPixels(Screen(), g.x + 2, g.y + 2, g.x + g.width - 2, g.y + g.height - 2) > 100;
        },
        20))
        << "no menu opened";
    const qtest::RgbaImage shot = Shot(std::string("menu-") + menu.name);
    if (popup) {
      const T_Geometry g = GeometryOf(popup);
      EXPECT_LT(std::abs(g.x - menu.x), 120) << "the menu opens away from its title";
      EXPECT_GT(e2e::DrawnPixels(shot, g.x + 2, g.y + 2, g.x + g.width - 2, g.y + g.height - 2), 100)
          << "an empty menu";
    }
    auto closed = [&] {
      for (unsigned long id : m_display->VisibleWindows(kClass)) {
        T_Geometry g;
        if (std::find(before.begin(), before.end(), id) == before.end() && m_display->Geometry(id, &g) &&
            g.width > 20 && g.height > 20)
          return false;
      }
      return true;
    };
    // On a loaded machine the key can come before the menu's loop has the
    // keyboard: a menu still open after a while gets Escape again.
    bool gone = false;
    for (int press = 0; press < 4 && !gone; ++press) {
      m_display->Key("Escape");
      gone = WaitUntil(closed, 5);
    }
    EXPECT_TRUE(gone) << "the menu stays after Escape";
  }
}

// The report's market tabs and paging: each market tab opens its own rows
// and the tab bar stays after the click; Page_Down moves by the rows shown.
TEST_F(RealDisplayTest, ReportTabsStayAndPageDownMovesByTheRowsShown) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  ASSERT_NE(MainFrame(run), 0u);
  // the report fills after the frame shows
  RowNumbers numbers;
  qtest::RgbaImage first;
  // (learned once the rows stay as many in two looks: a report still laying out
  // shows fewer)
  size_t looked = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        if (!numbers.Learn(first = Shot("1-report"))) return false;
        const bool same = numbers.Rows() == looked;
        looked = numbers.Rows();
        return same;
      },
      60));
  ASSERT_TRUE(numbers.Learn(first)) << "the row numbers cannot be read";
  ASSERT_EQ(numbers.Read(first, 0), 1);
  const size_t shown = numbers.Rows();

  // Page_Down with the report focused: the next page starts after the last row shown
  m_display->Click(174, kFirstRowY);
  m_display->Key("Next");
  int top = -1;
  EXPECT_TRUE(WaitUntil([&] { return (top = numbers.Read(Screen(), 0)) > 1; }, 30));
  Shot("2-page-down");
  EXPECT_EQ(top, static_cast<int>(shown) + 1) << shown << " rows shown";

  // each market tab: a tab of its own, drawn as the current one, and the bar stays
  const int bar = e2e::DrawnPixels(first, 10, kTabBarTop, 1200, kTabBarBottom);
  ASSERT_GT(bar, 200);
  std::vector<int> tabs;
  for (int i = kFirstMarketTab; TabLeft(i) + kTabWidth <= m_display->Width(); ++i)
    if (e2e::DrawnPixels(first, TabLeft(i) + 8, kTabBarTop + 2, TabLeft(i) + kTabWidth - 8, kTabBarBottom - 2) > 20)
      tabs.push_back(i);
  ASSERT_GE(tabs.size(), 2u) << "no market tabs";
  for (int tab : tabs) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    const std::string opened = "report: tab " + std::to_string(tab) + " ";
    const size_t traced = run.Trace().size();
    const qtest::RgbaImage before = Screen();
    m_display->Click(TabLeft(tab) + kTabWidth / 2, (kTabBarTop + kTabBarBottom) / 2);
    Park();
    EXPECT_TRUE(WaitUntil([&] { return run.Trace().find(opened, traced) != std::string::npos; }, 30))
        << run.Trace().substr(traced);
    EXPECT_TRUE(WaitUntil(
        [&] {
          return e2e::ChangedPixels(before, Screen(), TabLeft(tab) + 2, kTabBarTop + 2, TabLeft(tab) + kTabWidth - 2,
                                    kTabBarBottom - 2) > 100;
        },
        20))
        << "the tab is not drawn as the current one";
    for (int look = 0; look < 2; ++look) {
      // the bar must be there (a frame caught while the report relays out its
      // bars may miss it for a moment: seen once in seven loaded runs)
      qtest::RgbaImage shot;
      EXPECT_TRUE(WaitUntil(
          [&] {
            shot = Shot("3-market-tab-" + std::to_string(tab) + "-" + std::to_string(look));
            return e2e::DrawnPixels(shot, 10, kTabBarTop, 1200, kTabBarBottom) > bar / 2;
          },
          5))
          << "the tab bar went";
      // the next look after the report has changed again
      WaitUntil([&] { return e2e::ChangedPixels(shot, Screen(), 0, kRowsTop, 1200, kRowsBottom) > 200; }, 20);
    }
  }
}

// The watch list: a stock added with Alt+Z is in the saved list after the exit
// (through its questions, each legible) and still after the next run.
TEST_F(RealDisplayTest, TheWatchListIsKeptAcrossARestartAndTheExitQuestionsAreLegible) {
  const fs::path home = m_dir / "home";
  auto savedLists = [&] { return e2e::FilesNamed(home, "user_blocks.xml"); };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first run" : "after the restart");
    TerminalRun run(*m_display, home, m_dir / ("run" + std::to_string(pass) + ".log"));
    const unsigned long w = MainFrame(run);
    ASSERT_NE(w, 0u);
    if (pass == 0) {
      m_display->Click(174, kFirstRowY);  // 600000 selected
      m_display->Key("alt+z");
    }
    ExitThroughTheQuestions(run, w, std::to_string(pass));
    EXPECT_TRUE(WaitUntil([&] { return run.Exited(); }, 90)) << "the terminal did not exit\n" << run.Trace();
    if (!run.Exited()) break;
    EXPECT_NE(savedLists().find("600000"), std::string::npos) << savedLists();
  }
}

}  // namespace

