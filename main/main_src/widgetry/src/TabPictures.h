// The pictures of the tab-split window's tab bar: the tab (6123), the bar's
// background (6125) and the tab icons (6124, 16 x 16 on the mask colour
// 0x0000FF), drawn by the project and registered once.
#pragma once

void RegisterTabPictures();
