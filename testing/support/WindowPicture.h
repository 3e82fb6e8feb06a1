// A window's picture for a person to look at (and for the golden checks),
// written to the tests' picture folder.
#pragma once

#include <string>

#include "WindowPaint.h"

namespace qtest {

// The window drawn again whole (its children too), the messages pumped, then
// `hSaved` written to the picture folder as `name`; false on a failure.
bool SaveWindowPicture(HWND hDrawn, HWND hSaved, const std::string& name);

}  // namespace qtest
