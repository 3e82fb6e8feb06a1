// What the terminal writes of its windows with QTERM_WINDOW_TREE set: the
// view types of its registry, the caption menus' items, the caption buttons,
// its shown top-level windows with the buttons of a shown pull-down and the
// items of a shown pop-up menu, and the shown views of the frame (screen
// rectangles; a container's with the tabs of its cells).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ScreenText.h"

namespace e2e {

struct T_Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

struct WindowTree {
  struct T_Type {
    int id;
    std::string cls;
  };
  struct T_Menu {
    int group, id, sub;
    std::string text;
  };
  struct T_Caption {
    int id;
    T_Box box;
    std::string text;
  };
  struct T_Top {
    unsigned long hwnd;
    std::string cls;
    T_Box box;
    std::string text;
  };
  struct T_Item {
    unsigned long hwnd;
    int id;
    T_Box box;
    std::string text;
  };
  struct T_Popup {
    unsigned long hwnd;
    int pos, id;
    bool sub;
    T_Box box;
    std::string text;
  };
  struct T_Tab {
    int index;
    bool current;
    T_Box box;
    std::string text;
  };
  // a text drawn in a window (with QTERM_TEXT_RECORD=1)
  struct T_Text {
    T_Box box;
    int height = 0;
    std::string text;
  };
  struct T_View {
    int id;
    std::string cls;
    bool active, front;
    T_Box box;
    std::vector<T_Tab> tabs;  // a container's cells, by their tabs
    std::vector<T_Text> texts;  // what it shows, drawn
    std::vector<T_Tab> strip;  // a tab strip of the view's own (a ranking's boards)
  };
  std::vector<T_Type> types;
  // the window the frame's container bar shows (none or one)
  std::vector<T_Top> bars;
  std::vector<T_Menu> menus;
  std::vector<T_Caption> captions;
  std::string clock;  // the caption's clock text ("10:00:19"; "" none)
  std::vector<T_Top> tops;
  std::vector<T_Item> items;
  std::vector<T_Popup> popups;
  std::vector<T_View> views;
  std::vector<std::pair<unsigned long, std::string>> labels;  // texts of a window's children
  std::vector<std::pair<unsigned long, T_Text>> drawn;  // texts drawn in a top-level window or the bar's
  std::string asked;  // the token of the last ask the tree answers (AskFresh), "" none

  // Asks the terminal writing `file` for a tree described after everything done to it so far:
  // the token its answer names (Read's `asked`).
  static std::string AskFresh(const std::filesystem::path& file);

  // false when the file is not there (yet)
  bool Read(const std::filesystem::path& file);
  const T_Menu* Menu(int command) const;
  const T_Caption* Caption(int id) const;
  const T_Item* Item(int command) const;
  // An item of a shown pop-up menu, by its command (id) or by its text (id 0).
  const T_Popup* Popup(int id, const std::string& text = "") const;
  // Top-level windows other than the main frame, the caption pull-downs and pop-up menus.
  // (These two point into the tree: not of a tree that dies at the end of the line.)
  std::vector<const T_Top*> Dialogs() const&;
  std::vector<const T_Top*> Dialogs() const&& = delete;
  // The shown views of that type in the front child frame.
  std::vector<const T_View*> FrontViews(int type) const&;
  std::vector<const T_View*> FrontViews(int type) const&& = delete;
  // A window's texts, joined ("" none).
  std::string Labels(unsigned long hwnd) const;
  // The texts drawn in a top-level window (or the bar's window).
  std::vector<T_Text> Drawn(unsigned long hwnd) const;
  // Drawn texts to read (screen pixels).
  static qtest::ScreenText Screen(const std::vector<T_Text>& texts);
};

}  // namespace e2e
