// The web windows of quoteterm under scripts/run on a real X display: F10 and
// the news page open as windows of their own, drawn, with no other top-level
// window beside them, and Escape closes F10.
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

namespace web_display {
namespace {

const char kClass[] = "quoteterm";
// the report's first row, and the caption's 资讯 menu
constexpr int kFirstRowX = 300, kFirstRowY = 151, kInfoMenuX = 295, kMenuY = 16;

struct T_Window {
  unsigned long id;
  std::string name;
  T_Geometry g;
};

class WebDisplayTest : public e2e::DisplayFixture {
 protected:
  // The mapped top-level windows of the program but the main frame.
  std::vector<T_Window> Others(unsigned long frame) const {
    std::vector<T_Window> out;
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      if (id == frame) continue;
      T_Window w{id, m_display->Run("xdotool getwindowname " + std::to_string(id)), {}};
      while (!w.name.empty() && (w.name.back() == '\n' || w.name.back() == '\r')) w.name.pop_back();
      if (!m_display->Geometry(id, &w.g)) continue;
      out.push_back(w);
    }
    return out;
  }
  static std::string Describe(const std::vector<T_Window>& list) {
    std::string s;
    for (const T_Window& w : list)
      s += std::to_string(w.id) + " \"" + w.name + "\" " + std::to_string(w.g.x) + "," + std::to_string(w.g.y) + " " +
           std::to_string(w.g.width) + "x" + std::to_string(w.g.height) + "\n";
    return s;
  }
  // The one window of a page (with none beside it), drawn: not black. (The
  // program's windows are all named "quoteterm": the title is for the report.)
  T_Window WaitForOnly(unsigned long frame, const std::string& title, const std::string& picture) {
    T_Window found{};
    std::vector<T_Window> seen;
    const bool shown = WaitUntil(
        [&] {
          seen = Others(frame);
          for (const T_Window& w : seen)
            if (w.g.width > 200 && w.g.height > 200 && Lit(w.g) > w.g.width * w.g.height / 4)
              found = w;
          return found.id != 0;
        },
        90);
    EXPECT_TRUE(shown) << "no drawn window \"" << title << "\"\n" << Describe(seen);
    // a stray window comes with the page's browser: give it the time a page takes
    WaitUntil([&] { return Others(frame).size() > 1; }, 5);
    m_display->Shot(m_pictures / (picture + ".png"));
    seen = Others(frame);
    EXPECT_EQ(seen.size(), 1u) << "windows beside \"" << title << "\":\n" << Describe(seen);
    return found;
  }
  // Pixels of a screen rectangle that are not near black.
  int Lit(const T_Geometry& g) const {
    qtest::RgbaImage s;
    if (!m_display->Screen(&s)) return 0;
    int n = 0;
    for (int y = std::max(0, g.y); y < std::min(s.height, g.y + g.height); ++y)
      for (int x = std::max(0, g.x); x < std::min(s.width, g.x + g.width); ++x) {
        const uint8_t* p = s.At(x, y);
        n += p[0] + p[1] + p[2] > 60;
      }
    return n;
  }
};

TEST_F(WebDisplayTest, F10AndTheNewsPageOpenAloneAndDrawn) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  unsigned long frame = 0;
  ASSERT_TRUE(WaitUntil([&] { return (frame = m_display->MainWindow(kClass)) != 0; }, 60));
  // the report's first merch, then F10
  WaitUntil([&] { return Others(frame).empty(); }, 30);
  ASSERT_EQ(Others(frame).size(), 0u) << Describe(Others(frame));
  m_display->Click(kFirstRowX, kFirstRowY);
  m_display->Key("F10");
  const T_Window f10 = WaitForOnly(frame, "F10", "f10");
  // Escape in the page closes it (a key that came before the window had the
  // keyboard is pressed again; on a loaded machine the frame can still have
  // it: the page is clicked first, in its empty part)
  bool gone = false;
  for (int press = 0; press < 4 && !gone && f10.id; ++press) {
    if (press > 0) m_display->Click(f10.g.x + f10.g.width - 60, f10.g.y + f10.g.height - 60);
    m_display->Key("Escape");
    gone = WaitUntil([&] { return Others(frame).empty(); }, 5);
  }
  EXPECT_TRUE(gone) << "Escape leaves " << Describe(Others(frame)) << "focus: "
                    << m_display->Run("xdotool getwindowfocus");

  // 资讯 > 专家资讯, the menu's first item
  m_display->Click(kInfoMenuX, kMenuY);
  std::vector<T_Window> menu;
  ASSERT_TRUE(WaitUntil([&] { return (menu = Others(frame)).size() == 1 && menu[0].g.height > 20; }, 20))
      << Describe(menu);
  m_display->Click(menu[0].g.x + 40, menu[0].g.y + 12);
  WaitForOnly(frame, "专家资讯", "news");
}

}  // namespace
}  // namespace web_display
