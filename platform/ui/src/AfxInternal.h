// Internal side of the class library's window classes: the per-thread
// state (the message being handled, the window being created, the handle
// maps, the current thread object). Private to platform/ui.
#pragma once

#include "Wnd.h"

#include <unordered_map>

class CWinThread;

namespace qtafxui {

struct ThreadState {
  MSG lastSentMsg{};
  MSG msgCur{};
  CWnd* wndInit = nullptr;
  HHOOK cbtHook = nullptr;
  HWND lockoutNotifyWindow = nullptr;
  CWinThread* currentThread = nullptr;
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, CWnd*> temporary;
  int tempMapLock = 0;
  ~ThreadState();  // the temporary objects go with the thread
};

ThreadState& State();

// A temporary object for a window no object owns: of the class library's
// control class when the window is one of the standard controls (so a
// caller's cast of GetDlgItem's answer to CComboBox* holds an object of that
// class), a plain CWnd otherwise.
CWnd* NewTemporaryWnd(HWND hWnd);

// The pump step of the class library's loops: lets the layer take pending
// input, then looks at the queue without removing.
BOOL PeekIdle(MSG* msg);

}  // namespace qtafxui

// The message the calling thread's pump took last (its m_msgCur).
const MSG* AfxGetCurrentThreadMessage();

namespace qtafxui {

}  // namespace qtafxui
