// What a user sees of the market under scripts/run on a real display: the
// installation and the servers as a user gets them, at a trading moment
// (10:00), each view reached through a user's road (keys, the keyboard
// spirit, the caption menus, a view's 插入内容) and checked by its picture:
// data drawn inside the view, and where the picture holds ink compared with a
// reference (cells of 16 pixels, so moving prices do not upset it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"
#include "TourJudge.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::T_Box;
using e2e::T_Ink;
using e2e::TerminalRun;
using e2e::WaitUntil;
using e2e::WindowTree;

namespace worldview {

const char kProgramClass[] = "quoteterm";
// view types of the registry
constexpr int kReport = 33358, kTrend = 33351, kNews = 33356, kFinance = 33360, kFutures = 33364, kAH = 33421,
              kOptions = 33382;

T_Box Band(const T_Box& box, double top, double bottom) {
  return T_Box{box.left, box.top + int(box.Height() * top), box.right, box.top + int(box.Height() * bottom)};
}

T_Box OnScreen(const T_Box& b, int width, int height) {
  return T_Box{std::max(0, b.left), std::max(0, b.top), std::min(width, b.right), std::min(height, b.bottom)};
}

// The view types the 插入内容 pop-up offers, in the registry's order (the
// pop-up ends with 其他).
const int kInsertable[] = {33351, 33352, 33353, 33366, 33355, 33357, 33358, 33368, 33367, 33370, 33373, 33375, 33384,
                           33382, 33383, 33380, 33385, 33359, 33360, 33379, 33361, 33362, 33363, 33364, 33421};

class WorldTest : public e2e::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    if (HasFatalFailure()) return;
    m_tree = m_dir / "window-tree.txt";
  }

  // The terminal up with its first page's report and the caption menus' table.
  void Start() {
    m_run = std::make_unique<TerminalRun>(*m_display, m_dir / "home", m_dir / "run.log",
                                          std::vector<std::string>{"QTERM_WINDOW_TREE=" + m_tree.string()});
    ASSERT_TRUE(m_run->WaitForMainFrame()) << m_run->Output() << m_run->Trace();
    ASSERT_TRUE(WaitUntil(
        [&] {
          const WindowTree t = Tree();
          return !t.FrontViews(kReport).empty() && t.Caption(2001) && t.Caption(2001)->box.Width() > 0;
        },
        120))
        << qtest::ReadFile(m_tree);
    // the table of the caption menus is built when a menu first opens
    const T_Box first = Tree().Caption(2001)->box;
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (!Tree().menus.empty()) return true;
          m_display->Click(first.CentreX(), first.CentreY());
          return WaitUntil([&] { return !Tree().menus.empty(); }, 5);
        },
        60));
    for (int press = 0; press < 4 && !Bare(); ++press) {
      m_display->Key("Escape");
      WaitUntil([&] { return Bare(); }, 3);
    }
    // the advert board over the frame's bottom right, closed by its close box as a user does
    // (it goes by itself after half a minute)
    auto board = [&](T_Box* b) {
      for (const auto& top : Tree().tops)
        if (top.cls == "CDlgAdversitingBoard" && top.box.Width() > 0) return *b = top.box, true;
      return false;
    };
    T_Box b;
    if (WaitUntil([&] { return board(&b); }, 20)) {
      m_display->Click(b.right - 8, b.top + 8);
      Park();
      WaitUntil([&] { return !board(&b); }, 40);
    }
  }

  WindowTree Tree() const {
    WindowTree t;
    t.Read(m_tree);
    return t;
  }
  bool Bare() const {
    for (const auto& top : Tree().tops)
      if (top.cls == "CDlgPullDown") return false;
    return true;
  }
  qtest::RgbaImage Screen() const {
    qtest::RgbaImage image;
    m_display->Screen(&image);
    return image;
  }
  void Park() const { m_display->Run("xdotool mousemove --sync 800 990"); }
  void Pause(int ms) const { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  // Text typed on the frame into the keyboard spirit, then Enter.
  void Spirit(const std::string& text) {
    FocusFrame();
    m_display->Run("xdotool type --delay 120 '" + text + "'");
    Pause(800);
    m_display->Key("Return");
    Park();
  }
  void Keys(const std::string& keys) {
    FocusFrame();
    m_display->Key(keys);
    Park();
  }
  // a click on the caption's empty part gives the frame the keys
  void FocusFrame() {
    m_display->Click(480, 16);
    Pause(300);
  }

  // A caption menu's command, clicked through its group's button and sub-menus.
  void Menu(int command) {
    const WindowTree t = Tree();
    std::vector<const WindowTree::T_Menu*> chain;
    for (const WindowTree::T_Menu* m = t.Menu(command); m;) {
      chain.push_back(m);
      if (m->group < 10) break;
      const WindowTree::T_Menu* parent = nullptr;
      for (const auto& p : t.menus)
        if (p.sub == m->group) parent = &p;
      m = parent;
    }
    ASSERT_FALSE(chain.empty()) << "command " << command << " is not in the caption menus";
    const WindowTree::T_Caption* caption = t.Caption(2000 + chain.back()->group);
    ASSERT_TRUE(caption) << "no caption button for the group of " << command;
    const T_Box title = caption->box;
    for (size_t k = chain.size(); k-- > 0;) {
      const int id = chain[k]->id;
      const WindowTree::T_Item* item = nullptr;
      WindowTree now;
      auto shown = [&] { return (now = Tree(), item = now.Item(id)) != nullptr; };
      if (k + 1 == chain.size()) m_display->Click(title.CentreX(), title.CentreY());
      // a loaded machine can lose the first click on the caption
      if (!WaitUntil(shown, 10) && k + 1 == chain.size()) m_display->Click(title.CentreX(), title.CentreY());
      ASSERT_TRUE(WaitUntil(shown, 30)) << "item " << id << " not shown";
      const T_Box at = item->box;
      WaitUntil([&] { return e2e::DrawnPixels(Screen(), at.left, at.top, at.right, at.bottom) > 20; }, 5);
      Pause(300);
      if (k > 0) {
        m_display->Run("xdotool mousemove --sync " + std::to_string(at.CentreX()) + " " + std::to_string(at.CentreY()));
        if (!WaitUntil([&] { return Tree().Item(chain[k - 1]->id) != nullptr; }, 3))
          m_display->Click(at.CentreX(), at.CentreY());
      } else {
        // a click lost while the pull-down was not yet taking input (a loaded machine) is given again
        for (int click = 0; click < 5; ++click) {
          m_display->Run("xdotool mousemove --sync " + std::to_string(at.CentreX()) + " " +
                         std::to_string(at.CentreY()));
          Pause(300);
          m_display->Click(at.CentreX(), at.CentreY());
          if (WaitUntil([&] { return Tree().Item(id) == nullptr; }, 4)) break;
        }
      }
    }
    Park();
  }

  // The program's pop-up windows shown now (menus), tallest last.
  std::vector<std::pair<unsigned long, e2e::T_Geometry>> Popups(const std::vector<unsigned long>& before) const {
    std::vector<std::pair<unsigned long, e2e::T_Geometry>> out;
    for (unsigned long id : m_display->VisibleWindows(kProgramClass)) {
      e2e::T_Geometry g;
      if (std::find(before.begin(), before.end(), id) == before.end() && m_display->Geometry(id, &g) &&
          g.width > 20 && g.height > 20)
        out.emplace_back(id, g);
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second.height < b.second.height; });
    return out;
  }

  // 插入内容 > the view type, from the context menu of the report's first row:
  // the menu walked with the keys, its 插入内容 known as the sub-menu that
  // lists every insertable type (the tallest).
  void Insert(int type) {
    int index = 0;
    for (const WindowTree::T_Type& t : Tree().types) {
      if (t.id == type) break;
      index += std::find(std::begin(kInsertable), std::end(kInsertable), t.id) != std::end(kInsertable);
    }
    const std::vector<unsigned long> before = m_display->VisibleWindows(kProgramClass);
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
      m_display->Click(174, 151);
      Pause(300);
      m_display->Click(174, 151, 3);
      opened = WaitUntil([&] { return !Popups(before).empty(); }, 10);
    }
    ASSERT_TRUE(opened) << "no context menu";
    Pause(500);
    bool found = false;
    for (int item = 0; item < 30 && !found; ++item) {
      m_display->Key("Down");
      m_display->Key("Right");
      found = WaitUntil([&] { return Popups(before).size() >= 2 && Popups(before).back().second.height > 400; }, 1);
      // a loaded terminal's sub-menu may come late: the next keys would go into it
      if (!found && Popups(before).size() < 2) {
        WaitUntil([&] { return Popups(before).size() >= 2; }, 2);
        found = Popups(before).size() >= 2 && Popups(before).back().second.height > 400;
      }
      if (!found && Popups(before).size() >= 2) m_display->Key("Left");
    }
    ASSERT_TRUE(found) << "no 插入内容 in the context menu";
    Pause(300);
    // opened from the keys, the sub-menu has its first item selected
    for (int k = 0; k < index; ++k) m_display->Key("Down");
    Pause(200);
    m_display->Key("Return");
    Park();
  }

  // The front view of a type, once shown (its screen box).
  bool View(int type, T_Box* box, int seconds = 60) {
    return WaitUntil(
        [&] {
          const WindowTree t = Tree();
          const auto views = t.FrontViews(type);
          if (views.empty()) return false;
          *box = OnScreen(views.front()->box, m_display->Width(), m_display->Height());
          return true;
        },
        seconds);
  }
  // What the frame shows (for a failure's message), with a picture of the screen.
  std::string Shown() const {
    m_display->Shot(m_pictures / "screen.png");
    std::string out;
    const WindowTree t = Tree();
    for (const auto& v : t.views)
      if (v.front) out += " " + v.cls;
    for (const auto* d : t.Dialogs()) out += " window " + d->cls + " \"" + d->text + "\"";
    return out;
  }

  // The picture once it holds data (`missing` says what it lacks, "" nothing),
  // saved; then where it holds ink against its reference.
  void Check(const std::string& name, const T_Box& box,
             const std::function<std::string(const qtest::RgbaImage&)>& missing) {
    qtest::RgbaImage image;
    std::string lacks;
    WaitUntil([&] { return (lacks = missing(image = Screen())).empty(); }, 60);
    // then settled: where it holds ink the same in two looks a second apart (not caught mid-paint)
    if (lacks.empty()) {
      auto cells = [&](const qtest::RgbaImage& i) {
        return e2e::InkMap(e2e::Crop(i, box.left, box.top, box.right, box.bottom)).pixels;
      };
      WaitUntil(
          [&] {
            const auto before = cells(image);
            Pause(1000);
            const qtest::RgbaImage now = Screen();
            const bool same = cells(now) == before && missing(now).empty();
            image = now;
            return same;
          },
          30);
      lacks = missing(image);
    }
    const qtest::RgbaImage picture = e2e::Crop(image, box.left, box.top, box.right, box.bottom);
    qtest::WritePng(m_pictures / (name + ".png"), picture);
    ASSERT_EQ(lacks, "") << name << " (see " << (m_pictures / (name + ".png")) << ")";
    const qtest::RgbaImage cells = e2e::InkMap(picture);
    const fs::path map = m_pictures / (name + "-ink.png");
    qtest::WritePng(map, cells);
    EXPECT_TRUE(qtest::MatchesGolden(map, "e2e/world-" + name, {0, size_t(cells.width) * cells.height * 15 / 100}));
  }
  static std::string Figures(const T_Ink& ink) {
    return " (ink " + std::to_string(ink.share) + ", " + std::to_string(ink.colours) + " colours)";
  }
  // A report's rows: figures in colours (rises, falls, names) under its header, not only its grid.
  void CheckRows(const std::string& name, const T_Box& box) {
    Check(name, box, [&](const qtest::RgbaImage& image) {
      const T_Ink ink = e2e::InkInside(image, Band(box, 0.25, 0.6));
      return ink.colours >= 3 ? std::string() : "no rows" + Figures(ink);
    });
  }
  // Data drawn: lines or figures in two colours, or (`text`) a page of text in one.
  void CheckData(const std::string& name, const T_Box& box, bool text = false) {
    Check(name, box, [&](const qtest::RgbaImage& image) {
      const T_Ink ink = e2e::InkInside(image, box);
      const bool holds = text ? ink.share >= 0.02 : e2e::HoldsData(ink);
      return holds ? std::string() : "no data drawn" + Figures(ink);
    });
  }
  // An intraday trend: price and average lines over the price scale and
  // volume bars under it, measured between the chart's own axes.
  void CheckTrend(const std::string& name, const T_Box& box) {
    Check(name, box, [&](const qtest::RgbaImage& image) {
      const std::string missing = e2e::MissingTrendParts(image, box);
      return missing.empty() ? missing : "missing:" + missing;
    });
  }

  std::unique_ptr<TerminalRun> m_run;
  fs::path m_tree;
};

// 行情 > 分时走势 on the report's first stock, then F3 for the index: price,
// average and volume drawn.
TEST_F(WorldTest, TheIntradayTrendOfAStockAndOfAnIndexDrawPriceAverageAndVolume) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Menu(2102);
  T_Box box;
  ASSERT_TRUE(View(kTrend, &box)) << "no trend:" << Shown();
  CheckTrend("trend-stock", box);
  Keys("F3");
  // the index's trend replaces the stock's in the same place
  const qtest::RgbaImage stock = Screen();
  EXPECT_TRUE(WaitUntil([&] { return e2e::ChangedPixels(stock, Screen(), box.left, box.top, box.right, box.bottom) > 2000; }, 30));
  ASSERT_TRUE(View(kTrend, &box)) << "no index trend:" << Shown();
  CheckTrend("trend-index", box);
}

// 特色功能 > 基本数据 on the report's first stock, not a Hong Kong one: the panel shows the first
// Hong Kong stock's figures.
TEST_F(WorldTest, TheFinancePanelOfAHongKongStockHasFigures) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Menu(2314);
  T_Box box;
  ASSERT_TRUE(View(kFinance, &box)) << "no finance panel:" << Shown();
  CheckData("hk-finance", box, true);
}

// The caption menus one after the other (one pull-down window moved while
// hidden from button to button), 系统设置's with its 屏幕设置 sub-menu: each
// pull-down the terminal lists is where the display shows it (a place the
// window system misreported while the window manager took the window in made
// the terminal take clicks on an item for the view below).
TEST_F(WorldTest, TheCaptionPullDownsAreListedWhereTheyAreOnScreen) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // the pull-downs the terminal lists, each matched by a shown window of the same place and size
  auto unmatched = [&] {
    std::vector<e2e::T_Geometry> shown;
    for (unsigned long id : m_display->VisibleWindows(kProgramClass)) {
      e2e::T_Geometry g;
      if (m_display->Geometry(id, &g)) shown.push_back(g);
    }
    std::string out;
    for (const auto& top : Tree().tops) {
      if (top.cls != "CDlgPullDown") continue;
      const bool there = std::any_of(shown.begin(), shown.end(), [&](const e2e::T_Geometry& g) {
        return g.x == top.box.left && g.y == top.box.top && g.width == top.box.Width() && g.height == top.box.Height();
      });
      if (!there)
        out += " pull-down at " + std::to_string(top.box.left) + "," + std::to_string(top.box.top) + " " +
               std::to_string(top.box.Width()) + "x" + std::to_string(top.box.Height());
    }
    return out;
  };
  const struct {
    int caption, item, subItem;
  } kMenus[] = {{2001, 2102, 0}, {2002, 2314, 0}, {2005, 2510, 2513}, {2004, 2401, 0}};
  for (int round = 0; round < 3; ++round)
    for (const auto& menu : kMenus) {
      const T_Box title = Tree().Caption(menu.caption)->box;
      m_display->Click(title.CentreX(), title.CentreY());
      if (!WaitUntil([&] { return Tree().Item(menu.item) != nullptr; }, 10))
        m_display->Click(title.CentreX(), title.CentreY());
      ASSERT_TRUE(WaitUntil([&] { return Tree().Item(menu.item) != nullptr; }, 20))
          << "caption " << menu.caption << " opened no pull-down";
      if (menu.subItem) {
        const T_Box at = Tree().Item(menu.item)->box;
        m_display->Run("xdotool mousemove --sync " + std::to_string(at.CentreX()) + " " + std::to_string(at.CentreY()));
        ASSERT_TRUE(WaitUntil([&] { return Tree().Item(menu.subItem) != nullptr; }, 20)) << "no sub-menu";
      }
      // (the list is written every 200 ms; the window system's own news of a place comes later)
      std::string wrong;
      EXPECT_TRUE(WaitUntil([&] { return (wrong = unmatched()).empty(); }, 30))
          << "round " << round << ", caption " << menu.caption << ":" << wrong << Shown();
      m_display->Key("Escape");
      ASSERT_TRUE(WaitUntil([&] { return Bare(); }, 20));
      Park();
    }
}

// 插入内容 > 国际期货 and > AH行情 on the report: rows.
TEST_F(WorldTest, TheFuturesAndTheAPlusHReportsHaveRows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Insert(kFutures);
  T_Box box;
  ASSERT_TRUE(View(kFutures, &box)) << "no futures report:" << Shown();
  CheckRows("futures-report", box);
  Insert(kAH);
  ASSERT_TRUE(View(kAH, &box)) << "no A+H report:" << Shown();
  CheckRows("ah-report", box);
}

// 插入内容 > 期权, then its mode box set to 分析模式: the analysis columns fill.
TEST_F(WorldTest, TheOptionsAnalysisModeOpens) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Insert(kOptions);
  T_Box box;
  ASSERT_TRUE(View(kOptions, &box)) << "no options report:" << Shown();
  CheckRows("options-standard", box);
  // the mode box: 240 x 26 at (10, 15) of the view; its list opens under it, 分析模式 its second line
  const qtest::RgbaImage standard = Screen();
  m_display->Click(box.left + 130, box.top + 28);
  Pause(800);
  m_display->Click(box.left + 60, box.top + 72);
  Park();
  // the chain's columns change with the mode
  EXPECT_TRUE(WaitUntil(
      [&] { return e2e::ChangedPixels(standard, Screen(), box.left, box.top + 120, box.right, box.bottom) > 2000; }, 30))
      << "the analysis mode did not open";
  CheckRows("options-analysis", box);
}

// F10 on a stock: the F10 window with the site's page, whose call to the
// terminal (the signed-on user) is answered.
TEST_F(WorldTest, F10ShowsAPageWhoseNativeCallsAnswer) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Spirit("600000");
  // F10 on the stock's chart: a click in it, then the key
  T_Box box;
  ASSERT_TRUE(View(33352, &box)) << "no chart of the stock:" << Shown();
  m_display->Click(box.CentreX(), box.top + box.Height() / 3);
  Pause(500);
  m_display->Key("F10");
  Park();
  ASSERT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        for (const auto* d : t.Dialogs())
          if (d->text.rfind("F10", 0) == 0) {
            box = OnScreen(d->box, m_display->Width(), m_display->Height());
            return true;
          }
        return false;
      },
      60))
      << "no F10 window:" << Shown();
  // the page's sections, and under them the signed-on user its call to the terminal answered
  // (the page writes "当前用户：…" until the answer comes)
  Check("f10", box, [&](const qtest::RgbaImage& image) {
    const T_Ink ink = e2e::InkInside(image, box);
    std::string lacks = ink.share >= 0.02 ? "" : "no sections" + Figures(ink);
    const T_Box user = Band(box, 0.80, 0.85);
    if (e2e::DrawnPixels(image, box.left + 105, user.top, box.left + 400, user.bottom) < 30)
      lacks += " no answer to the page's call";
    return lacks;
  });
}

// 行情 > 新闻资讯: the text news lists (实时解盘, 精品资讯) have items.
TEST_F(WorldTest, TheNewsListsHaveItems) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Menu(2107);
  T_Box box;
  ASSERT_TRUE(View(kNews, &box)) << "no news lists:" << Shown();
  CheckData("news-lists", box);
}

}  // namespace worldview
