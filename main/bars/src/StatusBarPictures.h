// The status bar's pictures (bell, network levels, recent merchs), drawn by
// the program and registered as PNG resources of both skins' ids.
#pragma once

void RegisterStatusBarPictures();
