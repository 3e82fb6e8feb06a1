// The K-line as a user opens it in quoteterm under scripts/run on a real X
// display: a stock of the report, Enter for its trend and F5 for its K-line,
// which shows MA over the bars with VOL and MACD below, their values those of
// the bar under the cross as the arrow keys move it. The titles are read from
// the frame's window tree (QTERM_WINDOW_TREE), the cross from the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace {

// The shown views and the title lines that follow each.
struct T_View {
  int id = 0;
  bool front = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<std::string> titles;
};

std::vector<T_View> ReadViews(const fs::path& tree) {
  std::vector<T_View> views;
  std::istringstream in(qtest::ReadFile(tree));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string kind;
    l >> kind;
    if (kind == "view") {
      T_View v;
      std::string cls;
      int active = 0, front = 0;
      l >> v.id >> cls >> active >> front >> v.left >> v.top >> v.right >> v.bottom;
      v.front = front != 0;
      views.push_back(v);
    } else if (kind == "title" && !views.empty()) {
      views.back().titles.push_back(line.size() > 6 ? line.substr(6) : std::string());
    }
  }
  return views;
}

class ChartDisplayTest : public e2e::DisplayFixture {
 protected:
  ChartDisplayTest() : DisplayFixture("chart-display") {}
  void SetUp() override {
    DisplayFixture::SetUp();
    if (HasFatalFailure()) return;
    m_tree = m_dir / "tree.txt";
  }
  // The K-line in front, drawn with its three regions' titles.
  bool KLineShown(T_View* out) {
    for (const T_View& v : ReadViews(m_tree))
      if (v.id == 33352 && v.front && v.titles.size() >= 3) {
        *out = v;
        return true;
      }
    return false;
  }

  fs::path m_tree;
};

TEST_F(ChartDisplayTest, AKLineShowsMaVolAndMacdWhoseValuesFollowTheCross) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  // the report's first stock, its trend, then its K-line
  bool trend = false;
  for (int round = 0; round < 5 && !trend; ++round) {
    m_display->Click(174, 151);
    m_display->Key("Return");
    trend = WaitUntil(
        [&] {
          for (const T_View& v : ReadViews(m_tree))
            if (v.id == 33351 && v.front) return true;
          return false;
        },
        20);
  }
  ASSERT_TRUE(trend) << qtest::ReadFile(m_tree);
  T_View k;
  bool kline = false;
  for (int round = 0; round < 5 && !kline; ++round) {
    m_display->Key("F5");
    kline = WaitUntil([&] { return KLineShown(&k) && k.titles[0].find("MA5:") != std::string::npos; }, 20);
  }
  m_display->Shot(m_pictures / "1-kline.png");
  ASSERT_TRUE(kline) << qtest::ReadFile(m_tree);
  EXPECT_NE(k.titles[0].find("MA10:"), std::string::npos) << k.titles[0];
  EXPECT_NE(k.titles[1].find("VOL"), std::string::npos) << k.titles[1];
  EXPECT_NE(k.titles[2].find("MACD"), std::string::npos) << k.titles[2];
  EXPECT_NE(k.titles[2].find("DIF:"), std::string::npos) << k.titles[2];

  // a click in the chart puts the cross down; the arrow keys move it and the
  // titles give the values of the bar under it
  const int x = (k.left + k.right) / 2, y = k.top + (k.bottom - k.top) / 4;
  m_display->Click(x, y);
  T_View crossed;
  ASSERT_TRUE(WaitUntil([&] { return KLineShown(&crossed) && crossed.titles != k.titles; }, 20))
      << "the titles stayed on the newest bar\n" << k.titles[0];
  const qtest::RgbaImage at = m_display->Shot(m_pictures / "2-cross.png");
  for (int i = 0; i < 5; ++i) m_display->Key("Left");
  T_View moved;
  ASSERT_TRUE(WaitUntil([&] { return KLineShown(&moved) && moved.titles != crossed.titles; }, 20))
      << crossed.titles[0];
  const qtest::RgbaImage after = m_display->Shot(m_pictures / "3-cross-moved.png");
  for (size_t r = 0; r < 3; ++r) EXPECT_NE(moved.titles[r], crossed.titles[r]) << "region " << r;
  // the cross's vertical line went left with it
  EXPECT_GT(e2e::ChangedPixels(at, after, k.left, k.top, k.right, k.bottom), 200);
  run.Terminate();
}

}  // namespace
