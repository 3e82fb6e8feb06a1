// Escape on the web windows of quoteterm under scripts/run on a real X display,
// also once their page has gone on to another: F10 after its link to the
// merch's related news, and the online service.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace web_escape_display {
namespace {

const char kClass[] = "quoteterm";
// the report's first row; the caption's 在线客服 button
constexpr int kFirstRowX = 300, kFirstRowY = 151, kServiceX = 1387, kServiceY = 18;

class WebEscapeDisplayTest : public e2e::DisplayFixture {
 protected:
  unsigned long FrameUp(TerminalRun& run) {
    EXPECT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    unsigned long frame = 0;
    EXPECT_TRUE(WaitUntil([&] { return (frame = m_display->MainWindow(kClass)) != 0; }, 60));
    return frame;
  }
  // The largest mapped window of the program but the frame (0: none).
  unsigned long Other(unsigned long frame, T_Geometry* out = nullptr) const {
    unsigned long best = 0;
    long area = 0;
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      T_Geometry g;
      if (id == frame || !m_display->Geometry(id, &g) || g.width < 200 || g.height < 200) continue;
      if (long(g.width) * g.height <= area) continue;
      best = id, area = long(g.width) * g.height;
      if (out) *out = g;
    }
    return best;
  }
  // Pixels of the window's part that differ between two pictures of the screen.
  static int Changed(const qtest::RgbaImage& a, const qtest::RgbaImage& b, const T_Geometry& g) {
    return e2e::ChangedPixels(a, b, g.x + 8, g.y + 40, g.x + g.width - 8, g.y + g.height - 8);
  }
  // The page's window up and drawn (its picture still for a moment).
  bool PageDrawn(unsigned long frame, T_Geometry* g, qtest::RgbaImage* picture) {
    qtest::RgbaImage last;
    return WaitUntil(
        [&] {
          if (!Other(frame, g)) return false;
          *picture = Shot("page");
          const bool still =
              last.width && Changed(last, *picture, *g) == 0 &&
              e2e::DrawnPixels(*picture, g->x + 8, g->y + 40, g->x + g->width - 8, g->y + g->height - 8) > 2000;
          last = *picture;
          return still;
        },
        90);
  }
  // Escape pressed in the page (clicked first in its empty lower part, where the keys go) until the window goes.
  bool EscapeCloses(unsigned long frame, const T_Geometry& g) {
    for (int press = 0; press < 4; ++press) {
      m_display->Click(g.x + g.width - 60, g.y + g.height - 60);
      m_display->Key("Escape");
      if (WaitUntil([&] { return Other(frame) == 0; }, 5)) return true;
    }
    return false;
  }
};

// F10 on the report's first row, its link to the merch's related news followed
// with the keys (Tab, Return): the page changes, and Escape closes the window.
TEST_F(WebEscapeDisplayTest, EscapeClosesFTenAfterItsPageWentOn) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long frame = FrameUp(run);
  ASSERT_NE(frame, 0u);
  m_display->Click(kFirstRowX, kFirstRowY);
  m_display->Key("F10");
  T_Geometry g;
  qtest::RgbaImage f10;
  ASSERT_TRUE(PageDrawn(frame, &g, &f10)) << "no F10 window";
  Shot("1-f10");
  // the link: the page's first (and only) one
  bool on = false;
  for (int tries = 0; tries < 3 && !on; ++tries) {
    m_display->Click(g.x + g.width - 60, g.y + g.height - 60);
    m_display->Key("Tab");
    m_display->Key("Return");
    on = WaitUntil([&] { return Changed(f10, Shot("page"), g) > 2000; }, 15);
  }
  ASSERT_TRUE(on) << "the F10 page did not go on";
  qtest::RgbaImage related;
  ASSERT_TRUE(PageDrawn(frame, &g, &related));
  Shot("2-related");
  EXPECT_TRUE(EscapeCloses(frame, g)) << "Escape leaves F10, focus: " << m_display->Run("xdotool getwindowfocus");
  Shot("3-escape");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

// 在线客服 on the caption: its window, and Escape in its page closes it.
TEST_F(WebEscapeDisplayTest, EscapeClosesTheOnlineService) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  const unsigned long frame = FrameUp(run);
  ASSERT_NE(frame, 0u);
  T_Geometry g;
  qtest::RgbaImage page;
  bool shown = false;
  for (int click = 0; click < 3 && !shown; ++click) {
    m_display->Click(kServiceX, kServiceY);
    shown = WaitUntil([&] { return Other(frame) != 0; }, 20);
  }
  ASSERT_TRUE(shown) << "no online service window";
  ASSERT_TRUE(PageDrawn(frame, &g, &page));
  Shot("1-service");
  EXPECT_TRUE(EscapeCloses(frame, g)) << "Escape leaves the online service, focus: "
                                      << m_display->Run("xdotool getwindowfocus");
  Shot("2-escape");
  EXPECT_FALSE(run.Exited()) << run.Output() << run.Trace();
}

}  // namespace
}  // namespace web_escape_display
