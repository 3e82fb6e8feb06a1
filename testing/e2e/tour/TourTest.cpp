// The tour: quoteterm under scripts/run on a real display, every view type of
// its registry and every command of its caption menus taken through the road
// a user takes (the caption menus clicked, keys and the keyboard spirit
// typed), each checked by what the terminal says it shows (QTERM_WINDOW_TREE)
// and by the picture in that place (drawn data inside the view, not only its
// background, axes and captions). One line per row in tour.txt beside the
// pictures.
//
// The judge of a picture (TourJudge.h): by default the view's middle holds
// 0.8 % ink in two colours; a trend's row names its parts, measured between
// the chart's own axes; a row whose view is sparse or draws its data at its
// edges names its evidence, the part of its box where its data is drawn
// (empty but for its background and crossing lines when the view has no
// data) and what proves data there: values, marks or a curve. Neither is a
// pass for a view showing only its frame, captions, axes, grid or headers.
// A container's row shows each of its cells through its tab and judges each
// view of the cell by the row of that view's type.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RealDisplay.h"
#include "TempInstall.h"
#include "TourJudge.h"
#include "TourTable.h"
#include "TourTruth.h"
#include "ViewRoads.h"
#include "WindowTree.h"

namespace fs = std::filesystem;
using e2e::E_TourShows;
using e2e::RealDisplay;
using e2e::T_Box;
using e2e::T_Ink;
using e2e::T_TourRow;
using e2e::TerminalRun;
using e2e::WaitUntil;
using e2e::WindowTree;

namespace {

// The caption button of a caption menu group (行情 2001 .. 帮助 2006).
int CaptionOfGroup(int group) { return 2000 + group; }

bool HoldsData(const T_Ink& ink, E_TourShows shows) {
  return shows == E_TourShows::View ? e2e::HoldsData(ink) : ink.share >= 0.005;
}

std::string Utf8(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) {
    const char32_t c = *text;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The judge of a row's picture of a view or window in its box: a row naming its trend's parts
// holds data when they are drawn, a row naming its evidence when its part of the box shows it,
// the others by the box's middle; *evidence says what was measured beyond the middle's ink.
bool JudgeRow(const T_TourRow& row, const qtest::RgbaImage& image, const T_Box& box, T_Ink* ink, std::string* evidence) {
  *ink = e2e::InkInside(image, box);
  evidence->clear();
  if (row.parts & e2e::kTrendParts) {
    const std::string missing = e2e::MissingTrendParts(image, box);
    if (!missing.empty()) *evidence = "missing:" + missing;
    return missing.empty();
  }
  if (row.evidence.kind != e2e::E_Evidence::None) {
    const e2e::T_Verdict v = e2e::JudgeEvidence(image, box, row.evidence);
    *evidence = "evidence: " + v.seen + " in its part " + std::to_string(row.evidence.left) + "," +
                std::to_string(row.evidence.top) + "-" + std::to_string(row.evidence.right) + "," +
                std::to_string(row.evidence.bottom) + " %";
    return v.data;
  }
  return HoldsData(*ink, row.shows);
}

// The row a view of that type is judged by inside a container: the first row showing the type,
// else the default judge's.
T_TourRow RowOfType(int type) {
  int count = 0;
  const T_TourRow* rows = e2e::TourRows(&count);
  for (int r = 0; r < count; ++r)
    if (rows[r].shows == E_TourShows::View && rows[r].view == type) return rows[r];
  return T_TourRow{"", 0, "", E_TourShows::View, type};
}

bool Inside(const T_Box& inner, const T_Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The roads table's road to a view type, as a line says it ("" none).
std::string TableRoad(int type) {
  static const char* const kKinds[] = {"menu", "tool bar", "key", "spirit", "insert", "context menu", "none"};
  for (const T_ViewRoad& road : kViewRoads)
    if (road.m_iViewType == type && road.m_eKind >= 0 && road.m_eKind <= ERKNone)
      return std::string(kKinds[road.m_eKind]) + " " + (road.m_pszRoad ? Utf8(road.m_pszRoad) : Utf8(road.m_pszNote)) +
             (road.m_pszFrom ? " on " + Utf8(road.m_pszFrom) : "");
  return "";
}

// The roads table's row of a view type (null: none).
const T_ViewRoad* TableRow(int type) {
  for (const T_ViewRoad& road : kViewRoads)
    if (road.m_iViewType == type) return &road;
  return nullptr;
}

// The rows QTERM_TOUR_ROWS names ("," between names), all without it.
std::set<std::string> ChosenRows() {
  std::set<std::string> names;
  const char* chosen = std::getenv("QTERM_TOUR_ROWS");
  std::istringstream in(chosen ? chosen : "");
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) names.insert(name);
  return names;
}

// The X class of a row's window of another program ("" the program's own),
// with "=TITLE" a part of its title too ("program:quoteterm=自动升级": a program
// of the update chain, whose windows have the terminal's class).
std::string OtherProgram(const char* window) {
  const std::string w = window ? window : "";
  return w.rfind("program:", 0) == 0 ? w.substr(8) : "";
}

std::string Steps(const std::string& keys) {
  std::string out = keys;
  std::replace(out.begin(), out.end(), ';', ' ');
  return out;
}

// The merch a road's keyboard spirit chose last ("spirit:600000"; a short cut such as "spirit:61"
// names none): its code, "" none.
std::string ChosenCode(const std::string& keys, const peers::QuoteMarket& market) {
  std::string code;
  std::istringstream steps(keys);
  for (std::string step; std::getline(steps, step, ';');)
    if (step.rfind("spirit:", 0) == 0) {
      code.clear();
      for (const peers::SimMerch& m : market.Merchs())
        if (m.code == step.substr(7)) code = m.code;
    }
  return code;
}

// The tour runs in parts side by side, each a terminal of its own taking its
// share of the rows (in the table's order).
constexpr int kTourParts = 3;

class TourTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // a look at a few rows keeps the whole run's pictures
    const char* chosen = std::getenv("QTERM_TOUR_ROWS");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = info->name();
    // each case its own folder (the cases run side by side, and each empties its folder first)
    const fs::path root = qtest::ProgramDir().parent_path() / "test-pictures" / "e2e";
    if (std::string(info->test_suite_name()) == "Parts/TourTest") {
      const char* at = std::getenv("QTERM_TOUR_AT");
      std::string folder = chosen && *chosen ? "Tour-rows" : "Tour";
      if (at && *at) {
        folder += "-at-" + std::string(at);
        std::erase(folder, ':');
      }
      m_pictures = root / folder / ("part-" + std::to_string(GetParam() + 1));
    } else if (test.find("Moment") != std::string::npos) {
      m_pictures = root / "TourMoments" / test.substr(test.rfind('/') + 1);
    } else {
      m_pictures = root / "TourCases" / test.substr(0, test.rfind('/'));
    }
    std::error_code ec;
    fs::remove_all(m_pictures, ec);
    fs::create_directories(m_pictures);
    m_display = std::make_unique<RealDisplay>(m_dir / "x");
    std::string why;
    ASSERT_TRUE(m_display->Start(&why)) << why;
    m_tree = m_dir / "window-tree.txt";
  }

  WindowTree Tree() const {
    WindowTree t;
    t.Read(m_tree);
    return t;
  }
  // A tree the terminal described after everything done to it so far (a loaded terminal takes
  // its input late: a tree read at once may be older than the last key); the latest one when
  // no answer comes.
  WindowTree FreshTree() const {
    const std::string token = WindowTree::AskFresh(m_tree);
    WindowTree t;
    WaitUntil([&] { return t.Read(m_tree) && t.asked == token; }, 60);
    return t;
  }
  // The dialog still shown in a fresh tree: the same window, with the same class and caption.
  bool StillShown(const WindowTree::T_Top& dialog) const {
    const WindowTree t = FreshTree();
    for (const auto* d : t.Dialogs())
      if (d->hwnd == dialog.hwnd && d->cls == dialog.cls && d->text == dialog.text) return true;
    return false;
  }
  // The window system's focus on a window of the program other than its frame (so that Alt+F4
  // closes that window, not the program).
  bool FocusOffTheFrame() const {
    const std::string focus = m_display->Run("xdotool getwindowfocus");
    const unsigned long id = std::strtoul(focus.c_str(), nullptr, 10);
    return id && id != m_display->MainWindow("quoteterm");
  }
  bool NoFrontView(int type) const {
    const WindowTree t = Tree();
    return t.FrontViews(type).empty();
  }
  qtest::RgbaImage Screen() const {
    qtest::RgbaImage image;
    m_display->Screen(&image);
    return image;
  }
  void Park() const { m_display->Run("xdotool mousemove --sync 800 990"); }
  // The shown windows of another program (OtherProgram's text).
  std::vector<unsigned long> ProgramWindows(const std::string& program) const {
    const size_t eq = program.find('=');
    if (eq == std::string::npos) return m_display->VisibleWindows(program);
    std::vector<unsigned long> ids;
    // (the title as UTF-8 text, whatever the locale: xprop escapes it outside a UTF-8 one)
    for (unsigned long id : m_display->VisibleWindows(program.substr(0, eq)))
      if (m_display->Run("LC_ALL=C.UTF-8 xprop -id " + std::to_string(id) + " _NET_WM_NAME").find(program.substr(eq + 1)) !=
          std::string::npos)
        ids.push_back(id);
    return ids;
  }

  // No pull-down and no window of the program's but the frame: Escape, then
  // each window closed with its close box, or Escape or Alt+F4 once focused.
  static bool PullDownShown(const WindowTree& t) {
    for (const auto& top : t.tops)
      if (top.cls == "CDlgPullDown") return true;
    return false;
  }
  bool Bare(const WindowTree& t) const {
    for (const auto& top : t.tops)
      if (top.cls == "CDlgPullDown" || top.cls == "#32768") return false;
    for (const auto& b : t.bars)
      if (!m_keptBars.count(b.hwnd)) return false;
    return t.Dialogs().empty();
  }
  bool Clear() {
    if (Bare(FreshTree())) return true;
    m_display->Key("Escape");
    if (WaitUntil([&] { return Bare(Tree()); }, 2)) return true;
    // each fallback acts on a window a tree described after the step before still shows, by its
    // handle and caption (one that closed late is left alone: its place is the frame's now); so
    // their short looks only cost time on a loaded machine
    for (int round = 0; round < 3; ++round) {
      const WindowTree t = FreshTree();
      const auto dialogs = t.Dialogs();
      if (dialogs.empty()) break;
      const WindowTree::T_Top dialog = *dialogs.back();
      const T_Box b = dialog.box;
      auto gone = [&] {
        const WindowTree now = Tree();
        for (const auto* d : now.Dialogs())
          if (d->hwnd == dialog.hwnd) return false;
        return true;
      };
      // a question without a cancel (是/否) answers neither Escape nor its close box: its default
      // button, 否 where the box offers it, leaves everything as it was
      const auto& labels = t.labels;
      const bool asksNo = std::any_of(labels.begin(), labels.end(), [&](const auto& l) {
        return l.first == dialog.hwnd && (l.second == "否" || l.second == "否(&N)");
      });
      if (asksNo) {
        m_display->Click(b.left + 60, b.top + 8);
        m_display->Key("Return");
        if (WaitUntil(gone, 3) || !StillShown(dialog)) continue;
      }
      m_display->Click(b.right - 12, b.top + 10);
      if (WaitUntil(gone, 3) || !StillShown(dialog)) continue;
      m_display->Click(b.left + 60, b.top + 8);
      if (!StillShown(dialog)) continue;
      m_display->Key("Escape");
      if (WaitUntil(gone, 2) || !StillShown(dialog)) continue;
      m_display->Click(b.left + 60, b.top + 8);
      if (StillShown(dialog) && FocusOffTheFrame()) m_display->Key("alt+F4");
      WaitUntil(gone, 3);
    }
    // a panel in the frame's container bar: Escape on it, else its close box
    // (one that stays, as the trading panel, is left there for the rows after)
    if (const auto bars = FreshTree().bars; !bars.empty() && !m_keptBars.count(bars.front().hwnd)) {
      const WindowTree::T_Top bar = bars.front();
      const T_Box b = bar.box;
      auto shown = [&] {
        const WindowTree now = FreshTree();
        return !now.bars.empty() && now.bars.front().hwnd == bar.hwnd && now.bars.front().text == bar.text;
      };
      m_display->Click(b.left + 60, b.top + 8);
      m_display->Key("Escape");
      if (!WaitUntil([&] { return Tree().bars.empty(); }, 2) && shown()) {
        m_display->Click(b.right - 12, b.top + 10);
        if (!WaitUntil([&] { return Tree().bars.empty(); }, 3) && shown()) m_keptBars.insert(bar.hwnd);
      }
    }
    if (!Bare(FreshTree())) m_display->Key("Escape");
    return WaitUntil([&] { return Bare(Tree()); }, 2) || Bare(FreshTree());
  }

  // The path of a caption menu's command: its group's caption, the items that
  // open sub-menus, the command (texts, for the line; ids, for the clicks).
  bool MenuPath(const WindowTree& t, int command, int* caption, std::vector<int>* items, std::string* road) {
    const WindowTree::T_Menu* m = t.Menu(command);
    if (!m) return false;
    std::vector<const WindowTree::T_Menu*> chain{m};
    while (chain.back()->group >= 10) {
      const WindowTree::T_Menu* parent = nullptr;
      for (const auto& p : t.menus)
        if (p.sub == chain.back()->group) parent = &p;
      if (!parent) return false;
      chain.push_back(parent);
    }
    const WindowTree::T_Caption* c = t.Caption(CaptionOfGroup(chain.back()->group));
    if (!c || c->box.Width() <= 0) return false;
    *caption = c->id;
    *road = "menu " + c->text;
    items->clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      items->push_back((*it)->id);
      *road += " > " + (*it)->text;
    }
    return true;
  }

  // Clicks through a caption menu to the command; false (with the step) when an item does not show.
  bool TakeMenu(int command, std::string* road, std::string* failed) {
    int caption = 0;
    std::vector<int> items;
    if (!MenuPath(Tree(), command, &caption, &items, road)) {
      *failed = "not in the caption menus";
      return false;
    }
    const T_Box title = Tree().Caption(caption)->box;
    for (size_t k = 0; k < items.size(); ++k) {
      const WindowTree::T_Item* item = nullptr;
      WindowTree t;
      auto shown = [&](const WindowTree& now) {
        t = now;
        item = t.Item(items[k]);
        return item != nullptr;
      };
      if (k == 0) {
        // the pull-down open (its buttons in the tree) before one is chosen; the caption clicked
        // again only when a tree described after the click shows it closed (a loaded machine can
        // lose a click; one taken late would close the pull-down again)
        for (int click = 0; click < 3 && !item; ++click) {
          if (click > 0 && PullDownShown(FreshTree())) {
            m_display->Key("Escape");
            WaitUntil([&] { return !PullDownShown(Tree()); }, 10);
          }
          m_display->Click(title.CentreX(), title.CentreY());
          if (!WaitUntil([&] { return shown(Tree()); }, 20)) shown(FreshTree());
        }
      } else if (!WaitUntil([&] { return shown(Tree()); }, 20)) {
        shown(FreshTree());
      }
      if (!item) {
        *failed = "item " + std::to_string(items[k]) + " not shown";
        return false;
      }
      // the window system's place of the pull-down (the program may list it at the origin)
      T_Box at = item->box;
      for (const auto& top : t.tops) {
        e2e::T_Geometry g;
        if (top.hwnd == item->hwnd && m_display->ShownOfSize("quoteterm", top.box.Width(), top.box.Height(), &g)) {
          at.left += g.x - top.box.left, at.right += g.x - top.box.left;
          at.top += g.y - top.box.top, at.bottom += g.y - top.box.top;
        }
      }
      // the pull-down drawn on the screen before the click (a loaded machine maps it late)
      WaitUntil([&] { return e2e::DrawnPixels(Screen(), at.left, at.top, at.right, at.bottom) > 20; }, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (k + 1 < items.size()) {
        // a sub-menu opens under the pointer, else on the click (given once a fresh tree shows it closed)
        m_display->Run("xdotool mousemove --sync " + std::to_string(at.CentreX()) + " " + std::to_string(at.CentreY()));
        if (!WaitUntil([&] { return Tree().Item(items[k + 1]) != nullptr; }, 3) && !FreshTree().Item(items[k + 1]))
          m_display->Click(at.CentreX(), at.CentreY());
      } else {
        // a click lost while the pull-down was not yet taking input is given again, once a
        // tree described after it still shows the item
        const int command = items[k];
        for (int click = 0; click < 3; ++click) {
          m_display->Click(at.CentreX(), at.CentreY());
          if (WaitUntil([&] { return Tree().Item(command) == nullptr; }, 3) || !FreshTree().Item(command)) break;
        }
      }
    }
    Park();
    return true;
  }

  // A right click on the front page's largest view, then the context menu's
  // items by their texts (the pop-ups open under the pointer), the last by
  // its command; false (with the step) when an item does not show.
  bool TakeContext(const std::vector<std::string>& path, int command, std::string* failed, int onlyType = 0) {
    // the page's views (or those of `onlyType`), largest first: the first whose menu has the first item
    std::vector<WindowTree::T_View> targets;
    for (const auto& v : Tree().views)
      if (v.front && v.box.Width() > 20 && v.box.Height() > 20 && (!onlyType || v.id == onlyType)) targets.push_back(v);
    std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) {
      return long(a.box.Width()) * a.box.Height() > long(b.box.Width()) * b.box.Height();
    });
    for (const T_Box& pane : m_emptyPanes) {
      bool covered = false;
      for (const auto& v : targets)
        covered = covered || (v.box.left <= pane.CentreX() && pane.CentreX() < v.box.right &&
                              v.box.top <= pane.CentreY() && pane.CentreY() < v.box.bottom);
      if (!covered) targets.push_back(WindowTree::T_View{0, "(an empty pane)", false, true, pane});
    }
    auto item = [&](size_t k, WindowTree::T_Popup* out) {
      const WindowTree now = Tree();
      const WindowTree::T_Popup* p = k < path.size() ? now.Popup(0, path[k]) : now.Popup(command);
      if (p) *out = *p;
      return p != nullptr;
    };
    WindowTree::T_Popup shown{};
    const WindowTree::T_View* target = nullptr;
    std::string tried;
    for (const auto& v : targets) {
      const std::string at = std::to_string(v.box.CentreX()) + " " + std::to_string(v.box.CentreY());
      if (tried.size() > 200) break;
      m_display->Run("xdotool mousemove --sync " + at + " click 3");
      // the view's menu, or none in a tree described after the click (one shown late is not
      // left open under the next right click)
      if (!WaitUntil([&] { return !Tree().popups.empty(); }, 4)) FreshTree();
      if (WaitUntil([&] { return item(0, &shown); }, 1)) {
        target = &v;
        break;
      }
      tried += " " + v.cls;
      if (!FreshTree().popups.empty()) {
        m_display->Key("Escape");
        WaitUntil([&] { return Tree().popups.empty(); }, 10);
      }
    }
    if (!target) {
      *failed = "right click on the page's views, no item " + (path.empty() ? std::to_string(command) : path[0]) +
                " in the menus of:" + (tried.empty() ? std::string(" (no view)") : tried);
      return false;
    }
    for (size_t k = 0; k <= path.size(); ++k) {
      if (k > 0 && !WaitUntil([&] { return item(k, &shown); }, 20)) {
        *failed = "right click on " + target->cls + ": no item " + (k < path.size() ? path[k] : std::to_string(command));
        return false;
      }
      const T_Box box = shown.box;
      WaitUntil([&] { return e2e::DrawnPixels(Screen(), box.left, box.top, box.right, box.bottom) > 20; }, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const std::string centre = std::to_string(box.CentreX()) + " " + std::to_string(box.CentreY());
      if (k < path.size()) {
        // a pop-up opens under the pointer, else on the click (given once a fresh tree shows it closed)
        m_display->Run("xdotool mousemove --sync " + centre);
        if (!WaitUntil([&] { return item(k + 1, &shown); }, 3)) {
          FreshTree();
          if (!item(k + 1, &shown)) m_display->Click(box.CentreX(), box.CentreY());
        }
      } else {
        for (int click = 0; click < 3; ++click) {
          m_display->Click(box.CentreX(), box.CentreY());
          if (WaitUntil([&] { return Tree().Popup(command) == nullptr; }, 3) || !FreshTree().Popup(command)) break;
        }
      }
    }
    Park();
    return true;
  }

  // The content a row inserted closed again, so that the page is the same
  // for the next row: through its own menu (关闭内容), else with the Delete
  // key on it; false when its menu has no 关闭内容.
  bool LeaveInserted(int type) {
    const WindowTree shown = Tree();
    const auto views = shown.FrontViews(type);
    if (views.empty()) return true;
    const T_Box b = views.front()->box;
    m_display->Run("xdotool mousemove --sync " + std::to_string(b.CentreX()) + " " + std::to_string(b.CentreY()) +
                   " click 3");
    WindowTree::T_Popup close{};
    auto closeListed = [&](const WindowTree& t) {
      const WindowTree::T_Popup* p = t.Popup(34013);
      if (p) close = *p;
      return p != nullptr;
    };
    const bool listed = WaitUntil([&] { return closeListed(Tree()); }, 4) || closeListed(FreshTree());
    if (listed) {
      m_display->Click(close.box.CentreX(), close.box.CentreY());
    } else {
      // the key goes to the view with the focus: a click on it first (its menu closed in a tree
      // described after the right click)
      if (!FreshTree().popups.empty()) m_display->Key("Escape");
      WaitUntil([&] { return Tree().popups.empty(); }, 10);
      m_display->Click(b.CentreX(), b.CentreY());
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      m_display->Key("Delete");
    }
    Park();
    if (WaitUntil([&] { return NoFrontView(type); }, 5) && !listed) {
      // Delete may close every content of the pane: then it is left empty
      bool covered = false;
      for (const auto& v : Tree().views)
        covered = covered || (v.front && v.box.left <= b.CentreX() && b.CentreX() < v.box.right &&
                              v.box.top <= b.CentreY() && b.CentreY() < v.box.bottom);
      if (!covered) m_emptyPanes.push_back(b);
    }
    return listed;
  }

  void TakeKeys(const std::string& keys, int view = 0) {
    // the keys to the frame: a click on its caption's empty part (a page's
    // browser window of its own may have the focus)
    m_display->Click(480, 16);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::istringstream steps(keys);
    for (std::string step; std::getline(steps, step, ';');) {
      const size_t colon = step.find(':');
      const std::string kind = step.substr(0, colon), what = step.substr(colon + 1);
      if (kind == "spirit") {
        m_display->Run("xdotool type --delay 120 '" + what + "'");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // the spirit shown, then closed by the Return: the next key goes to what it opened
        // (on a loaded terminal a key sent at once reached the page before it)
        auto spiritShown = [&] {
          const WindowTree t = Tree();
          return !t.Dialogs().empty();
        };
        WaitUntil(spiritShown, 30);
        m_display->Key("Return");
        WaitUntil([&] { return !spiritShown(); }, 20);
      } else if (kind == "key") {
        m_display->Key(what);
      } else if (kind == "menu") {
        std::string road, failed;
        TakeMenu(std::atoi(what.c_str()), &road, &failed);
      } else if (kind == "context") {
        // a right click on the page's views, the context menu's item of that command
        std::string failed;
        TakeContext({}, std::atoi(what.c_str()), &failed);
      } else if (kind == "click" || kind == "view") {
        const size_t comma = what.find(',');
        int x = std::atoi(what.c_str()), y = std::atoi(what.c_str() + comma + 1);
        if (kind == "view") {
          const WindowTree shown = Tree();
          const auto views = shown.FrontViews(view);
          if (views.empty()) continue;
          x += views.front()->box.left, y += views.front()->box.top;
        }
        m_display->Click(x, y);
        // a list a click opens takes the next click only once it is shown
        if (kind == "view") std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    Park();
  }

  // The cells of a container (the row's view in `box`, when it lists tabs): each shown through a
  // click on its tab and judged by the views it shows, each by the judge of its type's row
  // (pictures NN-cellK.png); the cell shown before is shown again after. False, with what
  // failed, when a cell does not show or a view of it holds no data.
  bool JudgeCells(const T_TourRow& row, const T_Box& box, int r, int patience, std::string* failed) {
    auto container = [&](const WindowTree& t) -> const WindowTree::T_View* {
      for (const auto* v : t.FrontViews(row.view))
        if (v->box.left == box.left && v->box.top == box.top && !v->tabs.empty()) return v;
      return nullptr;
    };
    const WindowTree start = Tree();
    const WindowTree::T_View* shown = container(start);
    if (!shown) return true;
    const std::vector<WindowTree::T_Tab> tabs = shown->tabs;
    int first = 0;
    for (const auto& tab : tabs)
      if (tab.current) first = tab.index;
    bool ok = true;
    auto note = [&](const std::string& what) { *failed += (failed->empty() ? "" : " | ") + what; };
    for (const auto& tab : tabs) {
      if (tab.text == "更多▼") continue;  // the locker cells' menu
      auto current = [&] {
        const WindowTree t = Tree();
        const WindowTree::T_View* c = container(t);
        if (!c) return false;
        for (const auto& k : c->tabs)
          if (k.index == tab.index) return k.current;
        return false;
      };
      if (!current()) {
        m_display->Click(tab.box.CentreX(), tab.box.CentreY());
        Park();
      }
      const std::string cell = "cell " + tab.text;
      if (!WaitUntil(current, patience)) {
        note(cell + ": not shown by its tab");
        ok = false;
        continue;
      }
      // the cell's views: the front views inside the container's box, under its tabs
      std::vector<WindowTree::T_View> views;
      WaitUntil(
          [&] {
            views.clear();
            for (const auto& v : Tree().views)
              if (v.front && v.tabs.empty() && v.box.Width() > 20 && v.box.Height() > 20 && Inside(v.box, box) &&
                  v.box.top >= tab.box.bottom)
                views.push_back(v);
            return !views.empty();
          },
          patience);
      if (views.empty()) {
        note(cell + ": no view shown");
        ok = false;
      }
      qtest::RgbaImage image;
      std::string seen;
      for (const auto& v : views) {
        const T_TourRow judged = RowOfType(v.id);
        T_Ink ink;
        std::string evidence;
        const bool data = WaitUntil(
            [&] {
              image = Screen();
              return JudgeRow(judged, image, v.box, &ink, &evidence);
            },
            patience);
        std::ostringstream what;
        what << ' ' << v.cls;
        if (data)
          what << " with data";
        else
          what << " without data (ink " << int(ink.share * 1000) / 10.0 << "%" << (evidence.empty() ? "" : ", ") << evidence
               << ")";
        seen += what.str();
        ok = ok && data;
      }
      const std::string picture = std::to_string(r + 1) + "-cell" + std::to_string(tab.index + 1) + ".png";
      qtest::WritePng(m_pictures / picture, e2e::Crop(Screen(), box.left, box.top, box.right, box.bottom));
      note(cell + ":" + seen + " (" + picture + ")");
    }
    // the cell shown before
    for (const auto& tab : tabs)
      if (tab.index == first) m_display->Click(tab.box.CentreX(), tab.box.CentreY());
    Park();
    return ok;
  }

  struct T_RowCounts {
    int reached = 0, withData = 0, truthAgrees = 0, truthDiffers = 0;
  };
  struct T_RowResult {
    bool ok = false;
    std::string line;
    e2e::T_TruthVerdict truth;
  };
  // Takes a row through its road and judges what it shows: the picture's ink and the truth of
  // its figures (knownReason: why it is known to fail, null when it is not).
  T_RowResult TakeRow(const T_TourRow& row, int r, const std::string* knownReason, e2e::TourMarket& market,
                      T_RowCounts& counts) {
    const bool isKnown = knownReason != nullptr;
    // a row known to fail gets a short look; the others the loaded machine's time
    const int patience = isKnown ? 6 : 40;
    const bool clear = Clear();
    std::string road, failed;
    const WindowTree before = Tree();
    std::set<unsigned long> dialogsBefore;
    for (const auto* d : before.Dialogs()) dialogsBefore.insert(d->hwnd);
    for (const auto& b : before.bars) dialogsBefore.insert(b.hwnd);
    bool taken = true, inserted = false;
    // "road;steps": the roads table's road, then the steps
    const std::string keys = row.keys;
    const bool tableFirst = keys.rfind("road", 0) == 0;
    const std::string after = tableFirst && keys.size() > 5 ? keys.substr(5) : "";
    if (row.command) {
      taken = TakeMenu(row.command, &road, &failed);
      if (taken && *row.keys) {
        road += " then " + Steps(row.keys);
        TakeKeys(row.keys);
      }
    } else if (*row.keys && !tableFirst) {
      road = Steps(row.keys);
      TakeKeys(row.keys);
    } else if (const T_ViewRoad* table = row.shows == E_TourShows::View ? TableRow(row.view) : nullptr;
               table && (table->m_eKind == ERKInsert || table->m_eKind == ERKContext) && table->m_pszRoad) {
      // the roads table's: its page through the 行情 menu, then a right click on its view
      taken = true;
      if (table->m_pszFrom) {
        const std::string page = Utf8(table->m_pszFrom);
        int command = 0;
        for (const auto& m : Tree().menus)
          if (m.group == 1 && m.text == page) command = m.id;
        if (!command) {
          failed = "page " + page + " not in the 行情 menu";
          taken = false;
        } else {
          taken = TakeMenu(command, &road, &failed);
          road += " then ";
        }
      }
      std::vector<std::string> path;
      std::istringstream parts(Utf8(table->m_pszRoad));
      for (std::string part; std::getline(parts, part, '>');) path.push_back(part);
      if (!path.empty()) path.pop_back();  // the last by its command
      road += "right click > " + Utf8(table->m_pszRoad);
      if (taken) taken = inserted = TakeContext(path, static_cast<int>(table->m_uCommand), &failed);
      if (taken && !after.empty()) {
        road += " then " + Steps(after);
        // the view inserted shown before its steps
        WaitUntil([&] { return !NoFrontView(row.view); }, patience);
        TakeKeys(after, row.view);
      }
    } else {
      road = "(none)";
      failed = "no road";
      if (const std::string table = TableRoad(row.view); !table.empty()) failed += " taken (the roads table: " + table + ")";
      taken = false;
    }
    // the moment its road ended: a view figured once when it is asked is judged from then on
    market.NoteAsk(market.ClockOf(Tree()));
    // what it shows, and where
    T_Box box;
    bool isThere = false;
    unsigned long otherWindow = 0, window = 0;
    std::string shown;
    if (taken) {
      isThere = WaitUntil(
          [&] {
            const WindowTree t = Tree();
            switch (row.shows) {
              case E_TourShows::View: {
                const auto views = t.FrontViews(row.view);
                if (views.empty()) return false;
                box = views.front()->box;
                return true;
              }
              case E_TourShows::Window:
                if (const std::string program = OtherProgram(row.window); !program.empty()) {
                  for (unsigned long id : ProgramWindows(program)) {
                    e2e::T_Geometry g;
                    if (!m_display->Geometry(id, &g) || g.width < 50 || g.height < 50) continue;
                    box = T_Box{g.x, g.y, g.x + g.width, g.y + g.height};
                    shown = "the program " + program;
                    otherWindow = id;
                    return true;
                  }
                  return false;
                }
                // a panel docked in the frame's container bar
                for (const auto& b : t.bars)
                  if (!dialogsBefore.count(b.hwnd) && (!*row.window || b.text == row.window)) {
                    box = b.box;
                    window = b.hwnd;
                    shown = "in the frame's bar: " + b.cls + " \"" + b.text + "\"";
                    return true;
                  }
                for (const auto* d : t.Dialogs())
                  if (!dialogsBefore.count(d->hwnd) && (!*row.window || d->text == row.window)) {
                    // a message box instead of the window: what the user sees is an error
                    if (d->cls == "#32770" && !*row.window) {
                      failed = "a message box came instead (see the picture)";
                      box = d->box;
                      return true;
                    }
                    box = d->box;
                    window = d->hwnd;
                    shown = d->cls + " \"" + d->text + "\" " + t.Labels(d->hwnd);
                    return true;
                  }
                return false;
              case E_TourShows::Effect:
                for (const auto& top : t.tops)
                  if (top.cls == "CDlgPullDown") return false;
                return true;
            }
            return false;
          },
          patience);
      if (!isThere) {
        const WindowTree t = Tree();
        for (const auto& v : t.views)
          if (v.front) shown += " " + v.cls;
        for (const auto* d : t.Dialogs()) shown += " window " + d->cls + " \"" + d->text + "\" " + t.Labels(d->hwnd);
        failed = "shows:" + shown;
      }
    }
    // the picture: drawn data in its place
    bool data = false;
    T_Ink ink;
    std::string evidence;
    const std::string file = std::to_string(r + 1) + ".png";
    const T_Box onScreen{std::max(0, box.left), std::max(0, box.top), std::min(m_display->Width(), box.right),
                         std::min(m_display->Height(), box.bottom)};
    if (isThere && row.shows != E_TourShows::Effect) {
      qtest::RgbaImage image;
      // a row with a reference: where its picture holds ink is compared with it once the judge
      // finds data, at each look (a view on a busy terminal may be taken half painted at first)
      const fs::path map = m_pictures / (std::to_string(r + 1) + "-ink.png");
      bool judged = false;
      ::testing::AssertionResult like = ::testing::AssertionSuccess();
      data = WaitUntil(
          [&] {
            image = Screen();
            judged = JudgeRow(row, image, onScreen, &ink, &evidence);
            if (!judged || !*row.golden) return judged;
            const qtest::RgbaImage cells =
                e2e::InkMap(e2e::Crop(image, onScreen.left, onScreen.top, onScreen.right, onScreen.bottom));
            qtest::WritePng(map, cells);
            like = qtest::MatchesGolden(map, row.golden, {0, size_t(cells.width) * cells.height * 15 / 100});
            return bool(like);
          },
          patience);
      const qtest::RgbaImage picture = e2e::Crop(image, onScreen.left, onScreen.top, onScreen.right, onScreen.bottom);
      qtest::WritePng(m_pictures / file, picture);
      if (judged && !data) failed += std::string("unlike its reference: ") + like.message();
      // a container: each of its cells shown through its tab, each view of the cell with its data
      if (data && row.shows == E_TourShows::View) data = JudgeCells(row, box, r, patience, &failed);
    } else {
      qtest::WritePng(m_pictures / file, Screen());
    }
    if (!failed.empty() && isThere && failed.rfind("a message box", 0) == 0) isThere = false;
    // the truth of its figures, read from what it drew; the row's picture is the screen of the look
    // the truth was last read at (the ink's look may come before the figures it judges)
    e2e::T_TruthVerdict truth;
    qtest::RgbaImage truthLook;
    if (isThere && row.shows == E_TourShows::View) {
      // given looks to settle (a view's rows come as their quotes do; a slow judge looks seldom)
      WaitUntil(
          [&] {
            const WindowTree now = Tree();
            for (const auto* v : now.FrontViews(row.view))
              if (v->box.left == box.left && v->box.top == box.top) {
                truth = e2e::JudgeTruth(row.name, row.view, *v, now, market);
                truthLook = Screen();
                return truth.state != e2e::E_Truth::Differs && !truth.bUnsettled;
              }
            return true;
          },
          isKnown ? 3 : 30);
      if (truth.detail.empty()) truth.detail = "its view is gone from the tree";
      // the tree the judge read, before the row's view is left
      if (std::getenv("QTERM_TOUR_TREES")) {
        std::error_code ec;
        fs::copy_file(m_tree, m_pictures / (std::to_string(r + 1) + "-judged-tree.txt"),
                      fs::copy_options::overwrite_existing, ec);
      }
    } else if (isThere && row.shows == E_TourShows::Window && window) {
      // a window's figures as it drew them, given looks to settle (its rows come as their quotes do)
      WaitUntil(
          [&] {
            truth = e2e::JudgeWindowTruth(row.name, window, Tree(), market);
            truthLook = Screen();
            return truth.state != e2e::E_Truth::Differs && !truth.bUnsettled;
          },
          isKnown ? 3 : 30);
      if (std::getenv("QTERM_TOUR_TREES")) {
        std::error_code ec;
        fs::copy_file(m_tree, m_pictures / (std::to_string(r + 1) + "-judged-tree.txt"),
                      fs::copy_options::overwrite_existing, ec);
      }
    } else {
      truth.detail = row.shows == E_TourShows::Effect ? "an effect, no figures"
                     : !isThere                       ? "not reached"
                     : otherWindow                    ? e2e::JudgeWindowTruth(row.name, 0, Tree(), market).detail
                                                      : "a window: no judge of its figures yet";
    }
    if (const std::string chosen = ChosenCode(row.keys, market.Market()); isThere && !chosen.empty())
      JudgeChosen(row.name, row.shows == E_TourShows::View ? row.view : 0, chosen,
                  row.shows == E_TourShows::Window ? window : 0, market, isKnown ? 3 : 30, &truth);
    if (truth.state != e2e::E_Truth::NotJudged && truthLook.width > 0 && onScreen.right > onScreen.left &&
        onScreen.bottom > onScreen.top)
      qtest::WritePng(m_pictures / file,
                      e2e::Crop(truthLook, onScreen.left, onScreen.top, onScreen.right, onScreen.bottom));
    // a chart's title at its cross cursor: a click in its plot, the bar the X axis names there
    e2e::T_TruthVerdict cross;
    if (isThere && row.shows == E_TourShows::View && (row.view == 33351 || row.view == 33352) &&
        truth.state != e2e::E_Truth::NotJudged) {
      std::vector<WindowTree::T_Text> before;
      int x = box.left + box.Width() / 2;
      const WindowTree shownTree = Tree();
      for (const auto* v : shownTree.FrontViews(row.view))
        if (v->box.left == box.left && v->box.top == box.top) before = v->texts, x = e2e::CrossX(row.view, *v);
      const int y = box.top + box.Height() * 30 / 100;
      m_display->Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
      m_display->Click(x, y);
      WaitUntil(
          [&] {
            const WindowTree now = Tree();
            for (const auto* v : now.FrontViews(row.view))
              if (v->box.left == box.left && v->box.top == box.top)
                cross = e2e::JudgeCrossTruth(row.view, *v, now, market, x, before);
            return cross.state == e2e::E_Truth::Agrees;
          },
          isKnown ? 3 : 8);
      if (std::getenv("QTERM_TOUR_TREES")) {
        std::error_code ec;
        fs::copy_file(m_tree, m_pictures / (std::to_string(r + 1) + "-cross-tree.txt"),
                      fs::copy_options::overwrite_existing, ec);
      }
      m_display->Key("Escape");
      Park();
      if (cross.state == e2e::E_Truth::Differs || truth.state == e2e::E_Truth::Agrees) {
        if (cross.state == e2e::E_Truth::Differs) truth.state = cross.state;
        truth.detail += "; " + cross.detail;
      } else {
        truth.detail += "; " + cross.detail;
      }
    }
    counts.truthAgrees += truth.state == e2e::E_Truth::Agrees;
    counts.truthDiffers += truth.state == e2e::E_Truth::Differs;
    const bool ok = isThere && (data || row.shows == E_TourShows::Effect);
    // the page as it was for the next row
    std::string left;
    if (otherWindow) {
      m_display->Run("xdotool windowkill " + std::to_string(otherWindow));
      WaitUntil([&] { return ProgramWindows(OtherProgram(row.window)).empty(); }, 5);
    }
    if (inserted && isThere && !LeaveInserted(row.view)) left = " | its menu has no 关闭内容 to leave it (Delete taken)";
    // what the terminal said it showed, beside the picture of a failed row
    if (!ok || std::getenv("QTERM_TOUR_TREES")) {
      std::error_code ec;
      fs::copy_file(m_tree, m_pictures / (std::to_string(r + 1) + "-tree.txt"), fs::copy_options::overwrite_existing, ec);
    }
    counts.reached += isThere;
    counts.withData += data;
    std::ostringstream line;
    line << (ok ? "ok   " : "FAIL ") << row.name << " | road: " << road << " | reached: " << (isThere ? "yes" : "no")
         << " | data: " << (row.shows == E_TourShows::Effect ? "n/a" : data ? "yes" : "no");
    if (isThere && row.shows != E_TourShows::Effect)
      line << " (ink " << int(ink.share * 1000) / 10.0 << "%, " << ink.colours << " colours)";
    if (!evidence.empty()) line << " | " << evidence;
    line << " | truth: " << e2e::TruthWord(truth.state) << " (" << truth.detail << ")";
    if (row.shows == E_TourShows::Window && !shown.empty() && isThere) line << " | window: " << shown;
    if (!failed.empty()) line << " | " << failed;
    line << left;
    if (!clear) line << " | the previous row's window did not close";
    line << " | picture: " << file;
    if (isKnown) line << " | known: " << *knownReason;
    if (isKnown && ok) line << " | passes now: take it off the known list";
    return T_RowResult{ok, line.str(), truth};
  }

  // A merch the road's spirit chose (`chosen`): the page's quote panel and the row's chart (`view`) name
  // it, the panel's figures judged as that merch's (one left on the page's merch before judges true
  // of that one); the F10 window (`window`) names it in its heading. Given `patience` seconds, what
  // it finds goes into `truth`.
  void JudgeChosen(const std::string& rowName, int view, const std::string& chosen, unsigned long window,
                   e2e::TourMarket& market, int patience, e2e::T_TruthVerdict* truth) {
    std::vector<e2e::T_TruthVerdict> found;
    WaitUntil(
        [&] {
          found.clear();
          const WindowTree now = Tree();
          if (window) found.push_back(e2e::JudgeChosenWindow(chosen, window, now));
          for (int type : {33354, 33351, 33352}) {
            const auto views = now.FrontViews(type);
            if (!view || (type != 33354 && type != view) || views.empty()) continue;
            found.push_back(e2e::JudgeChosenMerch(chosen, *views.front(), now, market));
            if (type == 33354 && view != 33354) found.push_back(e2e::JudgeTruth(rowName, type, *views.front(), now, market));
          }
          for (const e2e::T_TruthVerdict& v : found)
            if (v.state == e2e::E_Truth::Differs || v.bUnsettled) return false;
          return true;
        },
        patience);
    for (const e2e::T_TruthVerdict& v : found) {
      if (v.state == e2e::E_Truth::NotJudged) continue;
      if (v.state == e2e::E_Truth::Differs) truth->state = v.state;
      truth->detail += "; " + v.detail;
    }
  }

  // The truth of every front view of a judged type on the page shown (the report, the trend, the
  // quote panel, the K-line), each given `patience` seconds to agree: one line each; with a merch
  // the road's spirit chose (`chosen`), the panel and the charts name it.
  std::vector<std::string> JudgeFront(const std::string& rowName, const std::string& moment, e2e::TourMarket& market,
                                      int patience, int* differing, const std::string& chosen = "") {
    static const int kJudged[] = {33358, 33351, 33354, 33355, 33352};
    std::vector<std::string> out;
    for (int type : kJudged) {
      if (NoFrontView(type)) continue;
      e2e::T_TruthVerdict v;
      WaitUntil(
          [&] {
            const WindowTree now = Tree();
            const auto views = now.FrontViews(type);
            if (views.empty()) return false;
            v = e2e::JudgeTruth(rowName, type, *views.front(), now, market);
            if (!chosen.empty() && (type == 33354 || type == 33351 || type == 33352))
              if (const e2e::T_TruthVerdict named = e2e::JudgeChosenMerch(chosen, *views.front(), now, market);
                  named.state == e2e::E_Truth::Differs)
                v = named;
            return v.state == e2e::E_Truth::Agrees;
          },
          patience);
      const char* known = e2e::KnownTruthDifference(rowName, moment);
      const bool differs = v.state == e2e::E_Truth::Differs;
      *differing += differs && !known;
      out.push_back(std::string(differs ? (known ? "known   " : "DIFFERS ") : "        ") + rowName + " / " +
                    std::to_string(type) + ": " + e2e::TruthWord(v.state) + " (" + v.detail + ")" +
                    (differs && known ? std::string(" | known: ") + known : ""));
    }
    return out;
  }

  qtest::TempDir m_dir;
  // where content was closed with Delete: a pane left empty offers 插入内容 too
  std::vector<T_Box> m_emptyPanes;
  // panels of the container bar that neither Escape nor a close box took away
  std::set<unsigned long> m_keptBars;
  std::unique_ptr<RealDisplay> m_display;
  fs::path m_pictures, m_tree;
};

// The moment the tour is taken at, for a look at another one (QTERM_TOUR_AT=HH:MM, "next-HH:MM" the
// next trading day, with QTERM_TOUR_HOME a home of the day before to start in); the default moment without it.
struct T_TourAt {
  std::string at = "10:00", dayText;
  uint32_t day = e2e::TourMarket::AtDay(), second = e2e::kTourAtSecond;
};
T_TourAt TourAt() {
  T_TourAt t;
  const char* chosen = std::getenv("QTERM_TOUR_AT");
  std::string at = chosen ? chosen : "";
  if (at.empty()) return t;
  if (at.rfind("next-", 0) == 0) {
    at = at.substr(5);
    e2e::TourMarket today(t.day, t.second);
    t.day = today.Market().NextTradingDay(today.Market().Today());
    const std::time_t d = t.day;
    std::tm g{};
    gmtime_r(&d, &g);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &g);
    t.dayText = text;
  }
  unsigned h = 0, m = 0;
  std::sscanf(at.c_str(), "%2u:%2u", &h, &m);
  t.at = at, t.second = h * 3600 + m * 60;
  return t;
}

TEST_P(TourTest, EveryViewTypeAndMenuCommandOpensThroughItsRoadWithData) {
  const T_TourAt at = TourAt();
  const char* keptHome = std::getenv("QTERM_TOUR_HOME");
  // the user's web browser: a program that shows the address it is given
  TerminalRun run(*m_display, keptHome && *keptHome ? fs::path(keptHome) : m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1", std::string("BROWSER=") + e2e::kTourBrowser},
                  at.at, at.dayText);
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  // the frame shown with its first page's views
  ASSERT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        return !t.FrontViews(33358).empty() && t.Caption(CaptionOfGroup(1)) &&
               t.Caption(CaptionOfGroup(1))->box.Width() > 0;
      },
      120))
      << qtest::ReadFile(m_tree);
  // the caption menus' table is built when a menu first opens
  const T_Box first = Tree().Caption(CaptionOfGroup(1))->box;
  EXPECT_TRUE(WaitUntil(
      [&] {
        if (!Tree().menus.empty()) return true;
        m_display->Click(first.CentreX(), first.CentreY());
        return WaitUntil([&] { return !Tree().menus.empty(); }, 5);
      },
      60));
  Clear();

  int rowCount = 0, knownCount = 0;
  const T_TourRow* rows = e2e::TourRows(&rowCount);
  const e2e::T_TourKnown* known = e2e::TourKnownFailures(&knownCount);
  std::map<std::string, std::string> knownReason;
  for (int k = 0; k < knownCount; ++k)
    if (*known[k].name) knownReason[known[k].name] = known[k].reason;

  // every registry type and every command of a shown caption menu has its row
  const WindowTree start = Tree();
  std::set<int> rowViews, rowCommands;
  std::set<std::string> names;
  for (int r = 0; r < rowCount; ++r) {
    EXPECT_TRUE(names.insert(rows[r].name).second) << "two rows named " << rows[r].name;
    if (rows[r].shows == E_TourShows::View) rowViews.insert(rows[r].view);
    if (rows[r].command) rowCommands.insert(rows[r].command);
  }
  for (const auto& [name, reason] : knownReason) EXPECT_TRUE(names.count(name)) << "known failure of no row: " << name;
  ASSERT_FALSE(start.types.empty());
  for (const WindowTree::T_Type& type : start.types)
    EXPECT_TRUE(rowViews.count(type.id)) << "view type " << type.id << " (" << type.cls << ") has no row in the tour";
  std::set<int> shownGroups;
  for (const WindowTree::T_Caption& c : start.captions)
    if (c.id > 2000 && c.id <= 2009 && c.box.Width() > 0) shownGroups.insert(c.id - 2000);
  for (bool grew = true; grew;) {
    grew = false;
    for (const WindowTree::T_Menu& m : start.menus)
      if (shownGroups.count(m.group) && m.sub && shownGroups.insert(m.sub).second) grew = true;
  }
  for (const WindowTree::T_Menu& m : start.menus) {
    if (shownGroups.count(m.group) && !m.sub) {
      EXPECT_TRUE(rowCommands.count(m.id)) << "menu command " << m.id << " (" << m.text << ") has no row in the tour";
    }
  }

  // and every road of the roads table: its view type, or its caption menu's command
  for (const T_ViewRoad& road : kViewRoads) {
    if (road.m_iViewType) {
      EXPECT_TRUE(rowViews.count(road.m_iViewType)) << "the roads table's view " << road.m_iViewType << " has no row";
    } else if (road.m_eKind == ERKCaption) {
      EXPECT_TRUE(rowCommands.count(static_cast<int>(road.m_uCommand)))
          << "the roads table's command " << road.m_uCommand << " has no row";
    }
  }

  // QTERM_TOUR_ROWS names the rows to take (for a look at a few), all without it
  const std::set<std::string> chosen = ChosenRows();
  for (const std::string& name : chosen) EXPECT_TRUE(names.count(name)) << "QTERM_TOUR_ROWS names no row: " << name;

  // the servers' market replayed here, for the truth of the figures the views show
  e2e::TourMarket market(at.day, at.second);
  std::ofstream lines(m_pictures / "tour.txt");
  int rowsTaken = 0;
  T_RowCounts counts;
  const auto began = std::chrono::steady_clock::now();
  for (int r = 0; r < rowCount && !run.Exited(); ++r) {
    const T_TourRow& row = rows[r];
    if (r * kTourParts / rowCount != GetParam()) continue;
    if (!chosen.empty() && !chosen.count(row.name)) continue;
    ++rowsTaken;
    const std::string* reason = knownReason.count(row.name) ? &knownReason[row.name] : nullptr;
    const T_RowResult result = TakeRow(row, r, reason, market, counts);
    lines << result.line << '\n' << std::flush;
    std::printf("tour: %s\n", result.line.c_str());
    const bool isKnown = reason != nullptr, ok = result.ok;
    if (!isKnown) {
      EXPECT_TRUE(ok) << result.line;
    }
    // a row whose figures differ from the truth fails, unless its fault is known
    const char* truthKnown = e2e::KnownTruthDifference(row.name);
    if (!isKnown && !truthKnown) {
      EXPECT_NE(result.truth.state, e2e::E_Truth::Differs) << result.line;
    }
    if (truthKnown && result.truth.state == e2e::E_Truth::Agrees)
      lines << "  (" << row.name << ": its truth agrees now: take it off the known truth list)\n";
  }
  EXPECT_FALSE(run.Exited()) << "the terminal ended during the tour\n" << run.Trace();
  const long seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
  lines << rowsTaken << " rows, " << counts.reached << " reached, " << counts.withData << " with data, "
        << knownReason.size() << " known to fail; truth: " << counts.truthAgrees << " agree, " << counts.truthDiffers
        << " differ, " << rowsTaken - counts.truthAgrees - counts.truthDiffers << " not judged; " << seconds << " s\n";
  std::printf("tour: %d rows, %d reached, %d with data; %ld s\n", rowsTaken, counts.reached, counts.withData, seconds);
}

INSTANTIATE_TEST_SUITE_P(Parts, TourTest, ::testing::Range(0, kTourParts));

// The truth at the moments a user meets: the servers started at each (a new home each), the
// report, trend and quote panel, K-line and ranking roads taken, a Hong Kong share's trend with its
// panel and a financial future's trend with its panel, and every judged view of each page compared
// with the market (moments.txt in test-pictures/e2e/TourMoments/<case>). At some moments a road is
// taken last and left open across a time that matters for its market, then judged again: the
// K-line across the A shares' close, the Hong Kong trend across its lunch break and its close, the
// future's trend across the end of its first session. The next trading day before its open is met
// in the home of the last minutes (their day bars in its offline store): the K-line's newest bar is
// yesterday's as traded (a duplicate, a missing or an early bar of today moves its indicators).
// Each case is a chain of moments, run side by side with the others: a moment alone, or the last
// minutes and the next trading day in their home.
struct T_Moment {
  const char* name;
  const char* at;
  const char* leftOpen;  // the road taken last and left open across `across` ("" none)
  const char* across;    // HH:MM
  bool nextDay;          // the next trading day, in the home of the moment before it (its cached bars meeting the day's)
};
// clang-format off
const T_Moment kMoments[] = {
  // (Hong Kong in its pre-opening auction, the financial futures at their open)
  {"before the open", "09:00", "", "", false},
  {"just after the open", "09:31", "", "", false},
  // (the financial futures' first session ends at 10:15)
  {"mid-morning", "10:13", "期货分时", "10:15", false},
  // (the A shares at lunch, Hong Kong's morning ends at 12:00)
  {"the lunch break", "11:58", "港股分时", "12:00", false},
  {"the last minutes", "14:58", "K线分析", "15:00", false},
  {"the next trading day before the open, same home", "09:10", "", "", true},
  // (the A shares closed, Hong Kong's day ends at 16:00)
  {"after the close", "15:58", "港股分时", "16:00", false},
};
// clang-format on
// A case's moments: kMoments from `first`, `count` of them, and its name.
struct T_MomentChain {
  int first, count;
  const char* name;
};
// (in this order the gtest shards of the tour, each case of the program dealt to them in turn, take
// about as long: the long chain goes with the shortest part of the tour)
const T_MomentChain kMomentChains[] = {{0, 1, "At0900"}, {1, 1, "At0931"}, {4, 2, "At1458ThenTheNextDay"},
                                       {2, 1, "At1013"}, {3, 1, "At1158"}, {6, 1, "At1558"}};

// The futures' contract a user looks at: the first listed month of a class (IF on 东南三百 of the
// financial futures, CU of the commodity futures).
std::string FrontFuture(const peers::QuoteMarket& market, uint16_t exchange, const char* product) {
  const peers::SimMerch* front = nullptr;
  for (const peers::SimMerch* m : market.MerchsOf(exchange))
    if (m->kind == peers::SimKind::Future && m->classCode == product && market.Listed(*m) &&
        (!front || m->expiry < front->expiry))
      front = m;
  return front ? front->code : "";
}

class TourMomentsTest : public TourTest {};

TEST_P(TourMomentsTest, TheFiguresAreTrueAtEveryMomentOfTheDay) {
  const T_MomentChain& chain = kMomentChains[GetParam()];
  // the roads: 报价列表, 分时走势 (with its quote panel), 61 涨幅排行, K线分析, a Hong Kong share's
  // trend on its page (with the page's panel) and the front financial and commodity futures' trends
  // on the trend page (their codes typed into the keyboard spirit there)
  struct T_Road {
    const char* name;
    int command;
    std::string keys;
    int view;  // the view the road shows
  };
  const fs::path base = m_pictures;
  std::ofstream lines(base / "moments.txt");
  // QTERM_TOUR_MOMENTS picks moments by their time ("," between them; "next" the next day's, with
  // the last minutes it follows), all without it
  std::set<std::string> chosen;
  {
    const char* names = std::getenv("QTERM_TOUR_MOMENTS");
    std::istringstream in(names ? names : "");
    for (std::string name; std::getline(in, name, ',');)
      if (!name.empty()) chosen.insert(name);
    if (chosen.count("next")) chosen.insert("14:58");
  }
  int differing = 0, index = 0, taken = 0;
  fs::path lastMinutesHome;
  uint32_t lastNextDay = 0;  // the trading day after the last minutes' day
  for (int c = 0; c < chain.count; ++c) {
    const T_Moment& moment = kMoments[chain.first + c];
    SCOPED_TRACE(moment.name);
    ++index;
    if (!chosen.empty() && !chosen.count(moment.nextDay ? "next" : moment.at)) continue;
    ++taken;
    const std::string folder = std::string(moment.nextDay ? "next-" : "") + moment.at;
    m_pictures = base / folder;
    fs::create_directories(m_pictures);
    // the next trading day: the market's first open day after the last minutes' day (its holidays
    // passed over), started in their home (left as its terminal was closed, its bars in the offline store)
    uint32_t day = e2e::TourMarket::AtDay();
    std::string dayText;
    if (moment.nextDay) {
      ASSERT_FALSE(lastMinutesHome.empty()) << "the next day follows a moment in its home";
      day = lastNextDay;
      const std::time_t t = day;
      std::tm g{};
      gmtime_r(&t, &g);
      char text[16];
      std::strftime(text, sizeof text, "%Y-%m-%d", &g);
      dayText = text;
    }
    const fs::path home = moment.nextDay ? lastMinutesHome : m_dir / ("home-" + std::to_string(index));
    TerminalRun run(*m_display, home, m_dir / ("run-" + std::to_string(index) + ".log"),
                    {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1",
                     std::string("BROWSER=") + e2e::kTourBrowser},
                    moment.at, dayText);
    ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    ASSERT_TRUE(WaitUntil(
        [&] {
          const WindowTree t = Tree();
          return !t.FrontViews(33358).empty() && t.Caption(CaptionOfGroup(1)) &&
                 t.Caption(CaptionOfGroup(1))->box.Width() > 0;
        },
        120))
        << qtest::ReadFile(m_tree);
    // the caption menus' table is built when a menu first opens
    const T_Box caption = Tree().Caption(CaptionOfGroup(1))->box;
    EXPECT_TRUE(WaitUntil(
        [&] {
          if (!Tree().menus.empty()) return true;
          m_display->Click(caption.CentreX(), caption.CentreY());
          return WaitUntil([&] { return !Tree().menus.empty(); }, 5);
        },
        60));
    unsigned h = 0, m = 0;
    std::sscanf(moment.at, "%2u:%2u", &h, &m);
    e2e::TourMarket market(day, h * 3600 + m * 60);
    lastMinutesHome = home, lastNextDay = market.Market().NextTradingDay(market.Market().Today());
    lines << "== " << moment.name << " (" << (dayText.empty() ? "" : dayText + " ") << moment.at << ")\n";
    const std::string future = FrontFuture(market.Market(), 4000, "IF");
    const std::string commodity = FrontFuture(market.Market(), 4001, "CU");
    std::vector<T_Road> roads = {{"报价列表", 2101, "", 33358},
                                 {"分时走势", 2102, "", 33351},
                                 {"61 涨幅排行", 0, "spirit:61", 33358},
                                 {"K线分析", 2103, "spirit:600000", 33352},
                                 {"港股分时", 2105, "spirit:00001", 33351},
                                 {"期货分时", 2102, "spirit:" + future, 33351}, {"商品期货分时", 2102, "spirit:" + commodity, 33351}};
    // the road left open goes last (the K-line names its share: taken after a future's road it would
    // open on that future)
    std::stable_partition(roads.begin(), roads.end(), [&](const T_Road& r) { return moment.leftOpen != r.name; });
    unsigned ah = 0, am = 0;
    std::sscanf(moment.across, "%2u:%2u", &ah, &am);
    const uint32_t across = market.Market().Today() + ah * 3600 + am * 60;
    // the market's clock when the road's view showed (0: it did not)
    uint32_t shownAt = 0;
    auto takeRoad = [&](size_t k) {
      Clear();
      shownAt = 0;
      std::string road, failed;
      if (roads[k].command) TakeMenu(roads[k].command, &road, &failed);
      if (!roads[k].keys.empty()) TakeKeys(roads[k].keys);
      if (!WaitUntil([&] { return !NoFrontView(roads[k].view); }, 40)) {
        lines << "DIFFERS " << roads[k].name << ": its view " << roads[k].view << " did not show " << failed << '\n';
        ++differing;
        return;
      }
      shownAt = market.ClockOf(Tree());
      std::this_thread::sleep_for(std::chrono::seconds(1));
      for (const std::string& l :
           JudgeFront(roads[k].name, moment.at, market, 8, &differing, ChosenCode(roads[k].keys, market.Market())))
        lines << l << '\n' << std::flush;
      qtest::WritePng(m_pictures / (std::to_string(k + 1) + ".png"), Screen());
    };
    // a road left open is taken while the market's clock leaves it time to open before `across`: once
    // another road and it would take it past, on the clock and at the pace of the longest road so far
    // (a slow machine), the roads still to take come after it
    // (until a road is timed, half the market's time the terminal took to start stands for one: a
    // loaded machine's start can leave no time for another road before the left one)
    const uint32_t startedAt = market.Market().Today() + h * 3600 + m * 60;
    uint32_t longest = 0;
    std::vector<size_t> putOff;
    for (size_t k = 0; k < roads.size(); ++k) {
      const uint32_t began = market.ClockOf(Tree());
      if (k == 0 && began > startedAt) longest = (began - startedAt) / 2;
      if (*moment.leftOpen && roads[k].name != std::string(moment.leftOpen) && began && longest &&
          began + 2 * longest >= across) {
        putOff.push_back(k);
        continue;
      }
      takeRoad(k);
      const uint32_t ended = market.ClockOf(Tree());
      if (began && ended > began) longest = std::max(longest, ended - began);
    }
    if (*moment.leftOpen) {
      // the last road's view left open (the clock when it showed, before it was judged): the clock
      // past the time, its figures those after it
      const uint32_t opened = shownAt ? shownAt : market.ClockOf(Tree());
      const bool passed = WaitUntil([&] { return market.ClockOf(Tree()) >= across + 20; }, 240);
      const std::string name = std::string(moment.leftOpen) + " across " + moment.across;
      lines << "-- " << moment.leftOpen << " left open across " << moment.across
            << (opened >= across ? " (opened after it: not left open across)" : "")
            << (passed ? "" : " (the clock did not pass it)") << '\n';
      differing += opened >= across || !passed;
      std::string leftKeys;
      for (const T_Road& r : roads)
        if (r.name == std::string(moment.leftOpen)) leftKeys = r.keys;
      for (const std::string& l :
           JudgeFront(name, moment.at, market, 8, &differing, ChosenCode(leftKeys, market.Market())))
        lines << l << '\n';
      qtest::WritePng(m_pictures / "after-across.png", Screen());
      for (size_t k : putOff) {
        lines << "-- " << roads[k].name << " taken after " << moment.leftOpen << " (the clock neared " << moment.across
              << ")\n";
        takeRoad(k);
      }
    }

    if (std::getenv("QTERM_TOUR_TREES")) {
      std::error_code ec;
      fs::copy_file(m_tree, m_pictures / "tree.txt", fs::copy_options::overwrite_existing, ec);
    }
    EXPECT_FALSE(run.Exited()) << run.Trace();
  }
  if (taken == 0) GTEST_SKIP() << "QTERM_TOUR_MOMENTS names none of its moments";
  lines << differing << " views differ from the truth, their faults not known\n";
  EXPECT_EQ(differing, 0) << "see " << (base / "moments.txt").string();
  std::printf("tour moments: %d views differ from the truth; see %s\n", differing, (base / "moments.txt").c_str());
}

INSTANTIATE_TEST_SUITE_P(Day, TourMomentsTest, ::testing::Range(0, static_cast<int>(std::size(kMomentChains))),
                         [](const ::testing::TestParamInfo<int>& info) { return kMomentChains[info.param].name; });

// A view beside the report after a ranking's road from another page: the futures report inserted
// beside the start page's report (its K-line's 插入内容 > 国际期货), 特色功能 > 港股成交统计, then 61
// typed there. Back on the start page its rows follow the market: the contracts' volumes shown half
// a minute of the market's clock later are the market's then, not those of the moment it came back
// (they stood still until Escape).
class TourRoadsTest : public TourTest {};

TEST_P(TourRoadsTest, TheFuturesReportBesideTheReportStaysLiveAfterTheRankingRoad) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:00");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return !NoFrontView(33352) && Tree().Caption(CaptionOfGroup(1)); }, 120))
      << qtest::ReadFile(m_tree);
  // the caption menus' table is built when a menu first opens
  const T_Box caption = Tree().Caption(CaptionOfGroup(1))->box;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!Tree().menus.empty()) return true;
        m_display->Click(caption.CentreX(), caption.CentreY());
        return WaitUntil([&] { return !Tree().menus.empty(); }, 5);
      },
      60));
  Clear();
  e2e::TourMarket market(e2e::TourMarket::AtDay(), 36000);
  std::string failed, road;
  ASSERT_TRUE(TakeContext({"插入内容"}, 33364, &failed, 33352)) << failed;
  // the contracts' volumes as shown (0: no rows yet) and the verdict of the report's judge
  auto volumes = [&](const WindowTree& t) {
    const auto views = t.FrontViews(33364);
    const std::optional<qtest::T_ScreenGrid> g =
        views.empty() ? std::nullopt : WindowTree::Screen(views.front()->texts).Grid({"代码", "总量"});
    double sum = 0;
    for (const std::string& cell : g ? g->Column("总量") : std::vector<std::string>{})
      sum += qtest::ParseFigure(cell).value_or(0);
    return sum;
  };
  auto judged = [&](std::string* detail) {
    return WaitUntil(
        [&] {
          const WindowTree now = Tree();
          const auto views = now.FrontViews(33364);
          if (views.empty()) return false;
          const e2e::T_TruthVerdict v = e2e::JudgeTruth("国际期货", 33364, *views.front(), now, market);
          *detail = v.detail;
          return v.state == e2e::E_Truth::Agrees;
        },
        30);
  };
  std::string detail;
  EXPECT_TRUE(judged(&detail)) << "inserted: " << detail;
  qtest::WritePng(m_pictures / "1-inserted.png", Screen());
  ASSERT_TRUE(TakeMenu(2315, &road, &failed)) << failed;
  ASSERT_TRUE(WaitUntil([&] { return !NoFrontView(33385); }, 40)) << road;
  TakeKeys("spirit:61");
  ASSERT_TRUE(WaitUntil([&] { return !NoFrontView(33364) && volumes(Tree()) > 0; }, 40)) << qtest::ReadFile(m_tree);
  const WindowTree back = Tree();
  const uint32_t at = market.ClockOf(back);
  const double shownBack = volumes(back);
  ASSERT_TRUE(WaitUntil([&] { return market.ClockOf(Tree()) >= at + 30; }, 240)) << "the clock did not pass";
  EXPECT_TRUE(WaitUntil([&] { return volumes(Tree()) != shownBack; }, 30))
      << "the rows stood still at " << shownBack << " from " << at % 86400 << " s of the day on";
  EXPECT_TRUE(judged(&detail)) << "after 61: " << detail;
  qtest::WritePng(m_pictures / "2-after-61.png", Screen());
  EXPECT_FALSE(run.Exited()) << run.Trace();
}

// Codes typed on the start page (the report over the K-line and its quote panel) with its K-line
// active: the panel follows each, its figures the chosen merch's (an index's rise and fall counts its members'), and F10 after
// a code names that one.
TEST_P(TourRoadsTest, ThePanelAndFTenFollowTheCodesTypedOnTheStartPage) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:00");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return !NoFrontView(33352) && !NoFrontView(33354); }, 120)) << qtest::ReadFile(m_tree);
  e2e::TourMarket market(e2e::TourMarket::AtDay(), 36000);
  int differing = 0;
  std::string lines;
  for (const char* code : {"600015", "000001"}) {
    SCOPED_TRACE(code);
    // the page's K-line active (it takes the code itself)
    auto klineActive = [&] {
      const WindowTree t = Tree();
      for (const WindowTree::T_View& v : t.views)
        if (v.front && v.active) return v.id == 33352;
      return false;
    };
    for (int tries = 0; tries < 3 && !klineActive(); ++tries) {
      const WindowTree t = Tree();
      const auto klines = t.FrontViews(33352);
      ASSERT_FALSE(klines.empty());
      const T_Box box = klines.front()->box;
      m_display->Click(box.left + box.Width() / 3, box.top + box.Height() / 3);
      WaitUntil(klineActive, 10);
    }
    ASSERT_TRUE(klineActive()) << qtest::ReadFile(m_tree);
    TakeKeys(std::string("spirit:") + code);
    for (const std::string& l : JudgeFront(std::string("报价 ") + code, "10:00", market, 30, &differing, code))
      lines += l + "\n";
    qtest::WritePng(m_pictures / (std::string(code) + ".png"), Screen());
  }
  EXPECT_EQ(differing, 0) << lines;
  TakeKeys("spirit:600005;key:F10");
  e2e::T_TruthVerdict named;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        for (const WindowTree::T_Top* d : t.Dialogs())
          if (d->text == "F10 资料") named = e2e::JudgeChosenWindow("600005", d->hwnd, t);
        return named.state == e2e::E_Truth::Agrees;
      },
      60))
      << named.detail;
  qtest::WritePng(m_pictures / "f10.png", Screen());
  EXPECT_FALSE(run.Exited()) << run.Trace();
}

// 特色功能 > 四度空间 over a Hong Kong share's chart, opened by its code: the market profile shows
// that share (it shows Hong Kong shares only; beside another merch it opens on its window's share).
TEST_P(TourRoadsTest, TheMarketProfileOpensOnTheChartsHongKongShare) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "10:00");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return !NoFrontView(33352) && Tree().Caption(CaptionOfGroup(1)); }, 120))
      << qtest::ReadFile(m_tree);
  // the caption menus' table is built when a menu first opens
  const T_Box caption = Tree().Caption(CaptionOfGroup(1))->box;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!Tree().menus.empty()) return true;
        m_display->Click(caption.CentreX(), caption.CentreY());
        return WaitUntil([&] { return !Tree().menus.empty(); }, 5);
      },
      60));
  Clear();
  e2e::TourMarket market(e2e::TourMarket::AtDay(), 36000);
  TakeKeys("spirit:00005");
  std::string road, failed;
  ASSERT_TRUE(TakeMenu(2316, &road, &failed)) << failed;
  e2e::T_TruthVerdict named;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const WindowTree t = Tree();
        const auto views = t.FrontViews(33384);
        if (views.empty()) return false;
        named = e2e::JudgeChosenMerch("00005", *views.front(), t, market);
        return named.state == e2e::E_Truth::Agrees;
      },
      40))
      << road << ": " << named.detail;
  qtest::WritePng(m_pictures / "profile.png", Screen());
  EXPECT_FALSE(run.Exited()) << run.Trace();
}

INSTANTIATE_TEST_SUITE_P(Live, TourRoadsTest, ::testing::Values(0));

// The tree the tour acts on: one asked for after a key the terminal has not taken yet (held, as a
// loaded terminal is) shows what the key did, where a tree read at once still shows the window the
// key closed.
class TourTreeTest : public TourTest {};

TEST_P(TourTreeTest, ATreeAskedForAfterAKeyShowsWhatTheKeyDid) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log", {"QTERM_WINDOW_TREE=" + m_tree.string()});
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return Tree().Caption(CaptionOfGroup(1)) != nullptr; }, 120)) << qtest::ReadFile(m_tree);
  const T_Box caption = Tree().Caption(CaptionOfGroup(1))->box;
  struct T_LetGo {
    const TerminalRun& run;
    ~T_LetGo() { run.Hold(false); }
  } letGo{run};
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    // the 行情 pull-down open, then an Escape the held terminal takes only when let go
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (PullDownShown(Tree())) return true;
          m_display->Click(caption.CentreX(), caption.CentreY());
          return WaitUntil([&] { return PullDownShown(Tree()); }, 10) || PullDownShown(FreshTree());
        },
        120));
    qtest::WritePng(m_pictures / ("open-" + std::to_string(turn + 1) + ".png"), Screen());
    run.Hold(true);
    m_display->Key("Escape");
    EXPECT_TRUE(PullDownShown(Tree())) << "the held terminal's tree changed";
    const std::string token = WindowTree::AskFresh(m_tree);
    run.Hold(false);
    WindowTree fresh;
    ASSERT_TRUE(WaitUntil([&] { return fresh.Read(m_tree) && fresh.asked == token; }, 120))
        << "no tree answers the ask " << token << ": " << fresh.asked;
    EXPECT_FALSE(PullDownShown(fresh)) << "the tree answering the ask shows the pull-down the Escape before it closed";
  }
  qtest::WritePng(m_pictures / "closed.png", Screen());
  EXPECT_FALSE(run.Exited()) << run.Trace();
}

INSTANTIATE_TEST_SUITE_P(Ways, TourTreeTest, ::testing::Values(0));

// The 大利市 page's pane across a re-show: 买卖信息 and 买卖经纪 inserted into it (插入内容 > 其他),
// the page left for 行情 and opened again through 特色功能 > 大利市. Each content draws its captions
// whenever it is shown.
TEST_P(TourRoadsTest, TheBigLuckyPanesContentsDrawTheirCaptionsWhenShownAgain) {
  struct T_Content {
    int type;
    std::vector<std::string> captions;
  };
  const std::vector<T_Content> contents = {{33379, {}},
                                           {33365, {"买盘十档", "卖盘十档", "买盘经纪", "卖盘经纪"}},
                                           {33418, {"买盘经纪", "卖盘经纪"}}};
  // the captions of a shown content that are not drawn ("" all are)
  auto missing = [&](const T_Content& c) {
    const WindowTree t = Tree();
    const auto views = t.FrontViews(c.type);
    if (views.empty()) return std::string("(not shown)");
    std::string out;
    for (const std::string& caption : c.captions) {
      bool drawn = false;
      for (const WindowTree::T_Text& text : views.front()->texts) drawn = drawn || text.text.find(caption) != std::string::npos;
      if (!drawn) out += " " + caption;
    }
    return out;
  };
  auto start = [&](TerminalRun& run) {
    ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
    ASSERT_TRUE(WaitUntil([&] { return Tree().Caption(CaptionOfGroup(1)) != nullptr; }, 120)) << qtest::ReadFile(m_tree);
    const T_Box caption = Tree().Caption(CaptionOfGroup(1))->box;
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (!Tree().menus.empty()) return true;
          m_display->Click(caption.CentreX(), caption.CentreY());
          return WaitUntil([&] { return !Tree().menus.empty(); }, 5);
        },
        60));
    Clear();
  };
  std::string road, failed;
  {
    TerminalRun run(*m_display, m_dir / "home", m_dir / "run-1.log", {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"});
    ASSERT_NO_FATAL_FAILURE(start(run));
    ASSERT_TRUE(TakeMenu(2311, &road, &failed)) << failed;
    ASSERT_TRUE(WaitUntil([&] { return !NoFrontView(33379); }, 40)) << road;
    for (size_t k = 1; k < contents.size(); ++k) {
      ASSERT_TRUE(TakeContext({"插入内容", "其他"}, contents[k].type, &failed, contents[k - 1].type)) << failed;
      EXPECT_TRUE(WaitUntil([&] { return missing(contents[k]).empty(); }, 40))
          << contents[k].type << " inserted, not drawn:" << missing(contents[k]);
    }
    qtest::WritePng(m_pictures / "1-inserted.png", Screen());
    // the page left and opened again
    ASSERT_TRUE(TakeMenu(2100, &road, &failed)) << failed;
    ASSERT_TRUE(WaitUntil([&] { return NoFrontView(33418); }, 40));
    ASSERT_TRUE(TakeMenu(2311, &road, &failed)) << failed;
    EXPECT_TRUE(WaitUntil([&] { return missing(contents.back()).empty(); }, 40))
        << "shown again, not drawn:" << missing(contents.back());
    qtest::WritePng(m_pictures / "2-shown-again.png", Screen());
    EXPECT_FALSE(run.Exited()) << run.Trace();
  }
}

// The 大利市 panel through Hong Kong's pre-open session (09:12): its "I EP: … I EV: …" line reads
// the share's auction as the market has it at the terminal's clock, and follows it minute by
// minute (the line stayed empty beside a book at the indicative price).
TEST_P(TourRoadsTest, TheBigLuckyPanelShowsTheIndicativePriceThroughThePreOpenSession) {
  TerminalRun run(*m_display, m_dir / "home", m_dir / "run.log",
                  {"QTERM_WINDOW_TREE=" + m_tree.string(), "QTERM_TEXT_RECORD=1"}, "09:12");
  ASSERT_TRUE(run.WaitForMainFrame()) << run.Output() << run.Trace();
  ASSERT_TRUE(WaitUntil([&] { return Tree().Caption(CaptionOfGroup(1)) != nullptr; }, 120)) << qtest::ReadFile(m_tree);
  const T_Box caption = Tree().Caption(CaptionOfGroup(1))->box;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!Tree().menus.empty()) return true;
        m_display->Click(caption.CentreX(), caption.CentreY());
        return WaitUntil([&] { return !Tree().menus.empty(); }, 5);
      },
      60));
  Clear();
  std::string road, failed;
  ASSERT_TRUE(TakeMenu(2311, &road, &failed)) << failed;
  ASSERT_TRUE(WaitUntil([&] { return !NoFrontView(33379); }, 40)) << road;
  e2e::TourMarket market(e2e::TourMarket::AtDay(), 9 * 3600 + 12 * 60);
  const peers::SimMerch* share = market.Market().Find(2002, "00001");
  ASSERT_NE(share, nullptr);
  // the line as drawn and the auction record it agrees with at the clock (its minute or the one
  // before: the push comes within a step); -1 none
  std::string line;
  auto agreeing = [&]() -> int {
    const WindowTree t = Tree();
    const auto views = t.FrontViews(33379);
    if (views.empty()) return -1;
    line.clear();
    for (const WindowTree::T_Text& text : views.front()->texts)
      if (text.text.rfind("I EP:", 0) == 0) line = text.text;
    const size_t ev = line.find("I EV:");
    if (ev == std::string::npos) return -1;
    const uint32_t clock = market.ClockOf(t);
    if (clock == 0) return -1;
    market.StepTo(clock);
    const std::vector<peers::SimAuction> records = market.Market().OpeningAuction(share->index);
    for (size_t k = records.size(); k-- > 0 && records.size() - k <= 2;)
      if (qtest::FigureAgrees(line.substr(5, ev - 5), records[k].price) &&
          qtest::FigureAgrees(line.substr(ev + 5), records[k].volume))
        return static_cast<int>(k);
    return -1;
  };
  int first = -1, later = -1;
  EXPECT_TRUE(WaitUntil([&] { return (first = agreeing()) >= 0; }, 40)) << "shown: " << line;
  qtest::WritePng(m_pictures / "1-pre-open.png", Screen());
  // a minute of the session later the line has followed the auction
  EXPECT_TRUE(WaitUntil([&] { return (later = agreeing()) > first; }, 150)) << "shown: " << line;
  qtest::WritePng(m_pictures / "2-a-minute-later.png", Screen());
  EXPECT_FALSE(run.Exited()) << run.Trace();
}

}  // namespace
