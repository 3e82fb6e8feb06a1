// The tour's table: one row per view type of the terminal's registry and per
// command of its caption menus, each with the road a user takes to it and
// what it must show. The tour (TourTest) fails on a registry type or a menu
// command without a row.
#pragma once

#include <string>

namespace e2e {

enum class E_TourShows {
  View,    // a view of type `view` in the front child frame, with data drawn
  Window,  // a window of its own (a dialog), with content drawn
  Effect,  // a setting or an action without a window of its own
};

// Where a view's data is drawn when the judge's default measure (the middle
// of its box) misses it, and what proves it there (TourJudge.h): a part of
// the box that holds nothing in the view's empty state but its background
// and the lines that cross it.
enum class E_Evidence {
  None,    // the default measure of the box's middle
  Values,  // a part holding values only (no captions): 0.8 % ink, any colour
  Marks,   // a scatter: at least 10 separate solid marks (3 to 24 pixels a side, 3/4 filled)
  Curve,   // a line chart's plot: a stroke spanning 2 % of its width and 10 % of its height
};

struct T_Evidence {
  E_Evidence kind = E_Evidence::None;
  // the part of the view's box, per cent of its width and height
  int left = 0, top = 0, right = 100, bottom = 100;
};

struct T_TourRow {
  const char* name;
  // the caption menu's command the road clicks (its path from the menu table), or 0
  int command;
  // the road's steps (after the menu's, with a command), separated by ";":
  // "spirit:06" (typed, then Enter), "key:F5" (keys for xdotool), "click:x,y"
  // (a screen point), "view:x,y" (a point of the shown view of type `view`),
  // "menu:2314" (a caption menu's command), "context:46051" (a right click on
  // the page's views, then the item of that command); a first step "road" takes the
  // roads table's road of the view first, the steps after it then
  const char* keys;
  E_TourShows shows;
  int view;  // the registry type shown (View)
  // stronger checks: the parts a chart must draw, and a reference of where the
  // picture holds ink (testing/golden/<golden>.png; "" none)
  int parts = 0;
  const char* golden = "";
  // the window's title (Window; "" any new window; "program:CLASS" a window
  // of another program, by its X class, closed after)
  const char* window = "";
  T_Evidence evidence = {};
};

// The web browser the tour gives the terminal (a page sent to the browser shows there:
// its address), and its window's X class.
constexpr char kTourBrowser[] = "/usr/bin/xmessage";
#define TOUR_BROWSER_WINDOW "program:Xmessage"

// The parts of an intraday trend: the price and average lines above, the volume below.
constexpr int kTrendParts = 1;

// The rows, in the order the tour takes them (settings that change the frame last).
const T_TourRow* TourRows(int* count);

// Rows known to fail today, each with its reason; the goal is an empty list.
struct T_TourKnown {
  const char* name;
  const char* reason;
};
const T_TourKnown* TourKnownFailures(int* count);

// Rows whose figures are known to differ from the market's truth today, each with the fault
// (a row's name, or "name@HH:MM" for one moment of the moments' run); the goal is an empty list.
const T_TourKnown* TourKnownTruthDifferences(int* count);
// The reason a row's figures are known to differ (null: not known).
const char* KnownTruthDifference(const std::string& row, const std::string& moment = "");

}  // namespace e2e
