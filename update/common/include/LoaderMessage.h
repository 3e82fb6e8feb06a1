// The loader message between processes. Windows broadcasts a registered
// message to every top-level window; here a process that wants to hear it
// binds a datagram socket in the user's runtime folder under the message's
// name and its process id, and BroadcastLoaderMessage (UpdateCommon.h) sends
// the wParam to every such socket of other processes. The listener posts the
// message, with the id registered in its own process, to its window.
//
// Thread contract: the owner (the window's thread) creates and destroys the
// listener; its receive thread only posts to the window.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "AfxString.h"
#include "WinDef.h"

// The folder of the sockets: $XDG_RUNTIME_DIR/qterm-broadcast (or
// /tmp/quoteterm-<uid>/qterm-broadcast), made private to the user.
std::string BroadcastSocketFolder();

class CLoaderMessageListener {
 public:
  CLoaderMessageListener() = default;
  ~CLoaderMessageListener() { Stop(); }
  CLoaderMessageListener(const CLoaderMessageListener&) = delete;
  CLoaderMessageListener& operator=(const CLoaderMessageListener&) = delete;

  // Listens for the message named `name`; each one arrives at hwnd as
  // (id, wParam, 0).
  bool Start(const CString& name, HWND hwnd, UINT id);
  void Stop();

 private:
  void Run();
  int m_fd = -1;
  std::string m_path;
  HWND m_hWnd = nullptr;
  UINT m_nId = 0;
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
};
