// The links the library installs when it loads (the frame's keyboard-spirit
// windows and status bar, the bound edits' host), installed again.
#pragma once

void InstallBarsLinks();
