// Steps a test runs inside a modal loop (a dialog's, a message box's, a
// menu's): from a thread timer, each with the thread's active window.
#pragma once

#include <functional>
#include <vector>

#include "MessageCore.h"

namespace qtest {

// Runs each step from a thread timer until it returns true, then the next.
// A step is given the thread's active window: only a dialog (window class
// "#32770", null while none is up), or whatever window is active.
class ModalSteps {
 public:
  using Step = std::function<bool(HWND hActive)>;
  enum class Active { Dialog, AnyWindow };
  explicit ModalSteps(std::vector<Step> steps, Active active = Active::Dialog);
  ~ModalSteps();
  ModalSteps(const ModalSteps&) = delete;
  ModalSteps& operator=(const ModalSteps&) = delete;
  bool Done() const { return m_next >= m_steps.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  std::vector<Step> m_steps;
  Active m_active;
  size_t m_next = 0;
  UINT_PTR m_timer = 0;
  bool m_busy = false;
};

}  // namespace qtest
