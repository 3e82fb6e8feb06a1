// The test thread's message loop, turned until it is idle: Qt's pending
// events, every queued message (through the application's pre-translation
// unless asked not to), then the pending input, round after round.
#pragma once

namespace qtest {

enum class PreTranslate { Yes, No };

// Stops early at WM_QUIT or when a round finds no message and no input.
void PumpMessages(int rounds, PreTranslate pre = PreTranslate::Yes);

}  // namespace qtest
