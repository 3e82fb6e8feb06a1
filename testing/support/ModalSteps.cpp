/*
 * Feeds a test's steps from a 10 ms thread timer while a modal loop pumps messages. The callback
 * finds its object through one static pointer, so one instance may live at a time.
 */
#include "ModalSteps.h"

#include "AfxString.h"
#include "WindowInput.h"

namespace qtest {

namespace {
ModalSteps*& CurrentSteps() {
  static ModalSteps* s = nullptr;
  return s;
}
}  // namespace

ModalSteps::ModalSteps(std::vector<Step> steps, Active active) : m_steps(std::move(steps)), m_active(active) {
  CurrentSteps() = this;
  m_timer = ::SetTimer(nullptr, 0, 10, Tick);
}

ModalSteps::~ModalSteps() {
  ::KillTimer(nullptr, m_timer);
  CurrentSteps() = nullptr;
}

void CALLBACK ModalSteps::Tick(HWND, UINT, UINT_PTR, DWORD) {
  ModalSteps* s = CurrentSteps();
  if (!s || s->Done() || s->m_busy) return;
  HWND active = ::GetActiveWindow();
  if (active && s->m_active == Active::Dialog) {
    WCHAR cls[32] = {};
    ::GetClassNameW(active, cls, 32);
    if (CString(cls) != u"#32770") active = nullptr;
  }
  // A step may pump messages itself; this flag keeps a nested tick from re-entering it.
  s->m_busy = true;
  if (s->m_steps[s->m_next](active)) ++s->m_next;
  s->m_busy = false;
}

}  // namespace qtest
