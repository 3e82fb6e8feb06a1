// Pictures of the terminal's window at a fixed interval, for runs without a
// display (scripts/run): QTERM_SHOTS names the folder, QTERM_SHOT_SECONDS the
// interval (10 by default). Files are shot-0001.png, shot-0002.png, ...; each
// appears whole (written beside, then renamed). Off when QTERM_SHOTS is unset.
#pragma once

// Call on the UI thread before its message loop; returns whether shots are on.
bool StartWindowShots();
