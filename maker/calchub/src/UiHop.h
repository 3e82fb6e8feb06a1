// The move of engine events onto the UI thread. Engine threads post frame
// messages; the main window (once set) or the hop's own message-only window
// on the UI thread receives them and hands them back to the data centre,
// which calls the listeners there.
#pragma once

#include <atomic>
#include <functional>

#include "afxbase.h"
#include "MessageCore.h"

namespace calchub {

// The frame message that carries a data-change kind, and back. 0 when the
// kind has no message.
UINT MessageOfKind(int iKind);
// The kind a frame message stands for with these parameters; 0 when none
// (including the frame's "only when wParam" rules).
int KindOfMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam);

class CUiHop {
 public:
  // Messages the hop window handles itself.
  enum : UINT {
    kMsgRun = WM_APP + 0x51,  // lParam: a heap std::function<void()>
  };

  // Made on the UI thread. The handler is called on that thread for every
  // message the hop window receives (except kMsgRun).
  explicit CUiHop(std::function<LRESULT(UINT, WPARAM, LPARAM)> handler);
  ~CUiHop();
  CUiHop(const CUiHop&) = delete;
  CUiHop& operator=(const CUiHop&) = delete;

  DWORD UiThreadId() const { return m_dwUiThread; }
  bool OnUiThread() const;
  HWND OwnWindow() const { return m_hWnd; }
  void SetMainWnd(HWND hWnd) { m_hMain.store(hWnd); }
  HWND GetMainWnd() const { return m_hMain.load(); }
  // The main window when it is alive, else the own window.
  HWND Target() const;
  // Posts to Target(); any thread.
  bool Post(UINT uiMsg, WPARAM wParam, LPARAM lParam) const;
  // Posts to a given window, falling back on Target() when it is gone.
  bool PostTo(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) const;
  // Runs f on the UI thread (at once when called there).
  void RunOnUi(std::function<void()> f);
  // Runs f on the UI thread later, after what is queued there now; any thread.
  void RunLater(std::function<void()> f);
  // Removes every message queued for the own window without handling it;
  // drop(msg, wParam, lParam) frees what each carries. UI thread.
  void DropPending(const std::function<void(UINT, WPARAM, LPARAM)>& drop);

 private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

  DWORD m_dwUiThread = 0;
  HWND m_hWnd = nullptr;
  std::atomic<HWND> m_hMain{nullptr};
  std::function<LRESULT(UINT, WPARAM, LPARAM)> m_Handler;
};

}  // namespace calchub
