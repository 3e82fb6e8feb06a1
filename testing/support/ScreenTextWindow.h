// What a window of this process shows (its texts as drawn, TextRecord.h).
#pragma once

#include "ScreenText.h"
#include "WindowPaint.h"

namespace qtest {

// Switches the recording of drawn texts on for a test's life (the window's
// texts are those drawn while it is on: make or repaint the window after).
class TextRecording {
 public:
  TextRecording();
  ~TextRecording();
  TextRecording(const TextRecording&) = delete;
  TextRecording& operator=(const TextRecording&) = delete;

 private:
  bool m_bWas;
};

// The texts `hWnd` and its visible children show, in `hWnd`'s client pixels.
ScreenText ReadScreenText(HWND hWnd);

}  // namespace qtest
