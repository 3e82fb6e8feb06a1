/*
 * Turns the calling thread's message queue by hand until it is idle or the rounds are used up.
 */
#include "UiPump.h"

#include "WinApp.h"
#include "WindowInput.h"

namespace qtest {

void PumpMessages(int rounds, PreTranslate pre) {
  MSG m;
  for (int i = 0; i < rounds; ++i) {
    QtProcessPendingEvents();
    bool any = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      if (m.message == WM_QUIT) return;
      if (pre == PreTranslate::Yes && AfxPreTranslateMessage(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (!any && !QtFeedInput()) {
      QtProcessPendingEvents();
      // Qt's events may have posted something new, so a second look, which leaves any message
      // queued, confirms the idle state.
      if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE) && !QtFeedInput()) return;
    }
  }
}

}  // namespace qtest
