// A window's picture for a person to look at (and for the golden checks),
// written to the tests' picture folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WindowPaint.h"

namespace qtest {

// The window drawn again whole (its children too), the messages pumped, then
// `hSaved` written to the picture folder as `name`; false on a failure.
bool SaveWindowPicture(HWND hDrawn, HWND hSaved, const std::string& name);

// A click at `ptScreen` on the window, a user's own and not the second half of
// a double click (the clock is moved past the double-click time first), then
// the messages pumped: a menu it opens runs its loop in there.
void ClickAt(HWND hWnd, POINT ptScreen, bool bRightButton = false);
inline void RightClickAt(HWND hWnd, POINT ptScreen) { ClickAt(hWnd, ptScreen, true); }

// Runs `open`, which opens a pop-up menu and runs its loop, whatever its owner
// and flags. While it is open (after a click on the item at `iSubItem` has
// opened that sub-menu, when it is 0 or more) each menu window shown is drawn
// and saved to the picture folder, the first as `name`.png and a sub-menu as
// `name`-1.png; then the menus are closed. The files saved, outermost first
// (empty when no menu opened; only the first when the item at `iSubItem` opens
// no sub-menu).
std::vector<std::filesystem::path> SaveOpenMenuPictures(const std::function<void()>& open, const std::string& name,
                                                        int iSubItem = -1);
// The same with the sub-menu named by a command it holds among its own items
// (an owner-drawn item has no text to name it by).
struct MenuHolding {
  unsigned command;
};
std::vector<std::filesystem::path> SaveOpenMenuPictures(const std::function<void()>& open, const std::string& name,
                                                        MenuHolding sub);

// The saved picture of a menu window is drawn on `ground` (a COLORREF: its
// most common colour, within 3 in each channel) with text on it: at least
// `minInkedRows` rows of pixels hold a colour far from the ground.
::testing::AssertionResult MenuPictureOnGround(const std::filesystem::path& file, uint32_t ground,
                                               int minInkedRows = 8);

// The pictures of an open menu, outermost first, with the sub-menu when one was
// opened: each window has the menu ground `ground` and shows its texts, at
// least items[i] items' worth of rows (four pixel rows an item) holding light
// ink (channel sum above `minLight`) in the left half, where the texts begin.
void ExpectMenuPicturesWithText(const std::vector<std::filesystem::path>& files, uint32_t ground,
                                const std::vector<size_t>& items, const std::string& name, int minLight = 300);

}  // namespace qtest
