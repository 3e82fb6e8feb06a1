// A window's picture for a person to look at (and for the golden checks),
// written to the tests' picture folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WindowPaint.h"

namespace qtest {

// The window drawn again whole (its children too), the messages pumped, then
// `hSaved` written to the picture folder as `name`; false on a failure.
bool SaveWindowPicture(HWND hDrawn, HWND hSaved, const std::string& name);

// Runs `open`, which opens a pop-up menu and runs its loop, whatever its owner
// and flags. While it is open (after a click on the item at `iSubItem` has
// opened that sub-menu, when it is 0 or more) each menu window shown is drawn
// and saved to the picture folder, the first as `name`.png and a sub-menu as
// `name`-1.png; then the menus are closed. The files saved, outermost first
// (empty when no menu opened).
std::vector<std::filesystem::path> SaveOpenMenuPictures(const std::function<void()>& open, const std::string& name,
                                                        int iSubItem = -1);

}  // namespace qtest
