// The caption menus of quoteterm on a real display, as a user takes them: the
// caption button clicked, then the pull-down's items in turn, where the window
// tree (QTERM_WINDOW_TREE) says they are shown.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "RealDisplay.h"
#include "WindowTree.h"

namespace e2e {

inline WindowTree ReadTree(const std::filesystem::path& file) {
  WindowTree t;
  t.Read(file);
  return t;
}

// The shown top-level window of that caption (null: none); it points into `t`.
inline const WindowTree::T_Top* DialogTitled(const WindowTree& t, const std::string& caption) {
  for (const WindowTree::T_Top* top : t.Dialogs())
    if (top->text == caption) return top;
  return nullptr;
}

// Clicks caption button `caption`, then the items in turn (a sub-menu's item pointed at, the last one clicked until its
// pull-down goes).
inline bool TakeCaptionMenu(const RealDisplay& display, const std::filesystem::path& tree, int caption,
                            const std::vector<int>& items) {
  const WindowTree::T_Caption* c = nullptr;
  WindowTree t;
  if (!WaitUntil(
          [&] {
            t = ReadTree(tree);
            return (c = t.Caption(caption)) != nullptr && c->box.Width() > 0;
          },
          60))
    return false;
  const T_Box title = c->box;
  for (size_t k = 0; k < items.size(); ++k) {
    const WindowTree::T_Item* item = nullptr;
    for (int tries = 0; tries < 3 && !item; ++tries) {
      if (k == 0) display.Click(title.CentreX(), title.CentreY());
      WaitUntil([&] { return (t = ReadTree(tree), item = t.Item(items[k])) != nullptr; }, 10);
    }
    if (!item) return false;
    const T_Box at = item->box;
    qtest::RgbaImage screen;
    WaitUntil([&] { return display.Screen(&screen) && DrawnPixels(screen, at.left, at.top, at.right, at.bottom) > 20; },
              5);
    if (k + 1 < items.size()) {
      display.Run("xdotool mousemove --sync " + std::to_string(at.CentreX()) + " " + std::to_string(at.CentreY()));
      if (!WaitUntil([&] { return ReadTree(tree).Item(items[k + 1]) != nullptr; }, 3))
        display.Click(at.CentreX(), at.CentreY());
    } else {
      for (int click = 0; click < 3; ++click) {
        display.Click(at.CentreX(), at.CentreY());
        if (WaitUntil([&] { return ReadTree(tree).Item(items[k]) == nullptr; }, 3)) break;
      }
    }
  }
  return true;
}

}  // namespace e2e
