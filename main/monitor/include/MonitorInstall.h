// What the library gives the main frame when it loads: the start of the
// market statistics and the radar on each markets synchronisation, their
// stop at log-out, the frame's timer 30000 and the radar's commands.
#pragma once

#include <functional>

#include "AfxString.h"
#include "WinDef.h"

// Puts the frame's hooks and the radar's sound player (PlaySound) back
// (tests that replaced them).
void InstallMonitorHooks();
// The radar list (46021) and the voice file of voice type 2 belong to
// windows outside this library; null: nothing is shown or played.
void SetRadarListOpener(std::function<void(HWND hFrame)> fn);
void SetRadarSoundPlayer(std::function<void(const CString& StrFile)> fn);
