// What the library gives the terminal when it loads: the frame's formula
// manager command (32921, and Alt+F through it), the chart views' formula
// editor and the K-line view's user cycle dialog.
#pragma once

// Puts the hooks back (tests that replaced them).
void InstallFormulaHooks();
