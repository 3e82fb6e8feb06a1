// Drives a data centre with fake engine events: posts from worker threads,
// a message pump on the test's (UI) thread, and a window that records what
// the data centre posts to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Breed.h"
#include "CenterManager.h"
#include "Market.h"
#include "Merch.h"
#include "MessageCore.h"

namespace peers {
class QuoteServer;
}

namespace calchubtest {

// One message as a recording window received it; texts are copied out of
// their CString* payloads (which the window deletes, as the real windows do).
struct T_Recorded {
  UINT uiMsg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD dwThread = 0;
  CString StrText;
  std::vector<CServerState> aServers;
};

// A message-only window on the calling thread that records every message
// from WM_USER on. Optionally hands messages on (as the log-in window and the
// frame do) through a callback.
class CRecordingWindow {
 public:
  CRecordingWindow();
  ~CRecordingWindow();
  CRecordingWindow(const CRecordingWindow&) = delete;
  CRecordingWindow& operator=(const CRecordingWindow&) = delete;

  HWND Handle() const { return m_hWnd; }
  std::vector<T_Recorded> Messages() const;
  std::vector<UINT> Ids() const;
  size_t Count(UINT uiMsg) const;
  void Clear();
  // Called on the window's thread after recording, before the news and
  // selection payloads (0x61F-0x621, 0xBBD, 0xBBF) are freed.
  void SetForward(std::function<void(const T_Recorded&)> f) { m_Forward = std::move(f); }
  const std::function<void(const T_Recorded&)>& Forward() const { return m_Forward; }

 private:
  static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
  HWND m_hWnd = nullptr;
  mutable std::mutex m_lock;
  std::vector<T_Recorded> m_aMessages;
  std::function<void(const T_Recorded&)> m_Forward;
};

// A merch with a breed and market of its own, for tests that need a pointer.
struct T_LooseMerch {
  CBreed breed;
  CMarket market{breed};
  CMerch merch{market};
};

// A listener that lists no attended merch and takes the notices of every
// merch (as a view that watches the whole market does).
class CEveryMerchListener : public CIoViewListner {
 public:
  bool IsAttendMerchData(CMerch*, DWORD) override { return true; }
};

// A stand-in for the log-in window: records what the data centre posts and
// hands the steps back as the log-in dialog does (0x60C-0x612, 0x645), and
// unregisters itself on 0x62B. `then` sees every message after that (the
// dialog's own steps).
class CLoginWindowStandIn : public CRecordingWindow {
 public:
  explicit CLoginWindowStandIn(CAbsCenterManager& center, std::function<void(const T_Recorded&)> then = {});
};

// A stand-in for the main frame: records, and hands back the service steps
// and the data kinds as the frame does.
class CFrameStandIn : public CRecordingWindow {
 public:
  explicit CFrameStandIn(CAbsCenterManager& center);
};

// A server-list entry for a loopback port.
_ServerInfo QuoteServerEntry(uint16_t port, const char16_t* name = u"peer");

// At least `count` of the news engine's connections are up as the engine sees
// them (a server may accept before the client knows).
bool NewsEngineConnected(CAbsCenterManager& center, int count = 1);

// Logs the data centre in through the quote servers, in that order, with the
// frame as its main window (through the proxy `via`, none by default); true
// once all markets are synchronised (0x62B).
bool LogInToQuoteServers(CAbsCenterManager& center, const std::vector<peers::QuoteServer*>& servers,
                         CFrameStandIn& frame, const CProxyInfo& via = CProxyInfo());

// Holds back a quote server's answers to the quote requests (207) naming a code, as a slow
// server's, until Release sends them; a request after that is answered at once. The server
// answers every request itself again when this goes.
class CHeldQuoteAnswers {
 public:
  CHeldQuoteAnswers(peers::QuoteServer& server, std::string code);
  ~CHeldQuoteAnswers();
  CHeldQuoteAnswers(const CHeldQuoteAnswers&) = delete;
  CHeldQuoteAnswers& operator=(const CHeldQuoteAnswers&) = delete;
  int Asked() const;    // the requests naming the code so far
  size_t Held() const;  // the answer packets held
  void Release();

 private:
  peers::QuoteServer& m_Server;
  const std::string m_StrCode;
  mutable std::mutex m_Lock;
  std::vector<std::string> m_aHeld;
  int m_iAsked = 0;
  bool m_bHolding = true;
};

class CCalchubHarness {
 public:
  // The data centre is made on the calling thread, which becomes its UI thread.
  CCalchubHarness();
  ~CCalchubHarness();

  CCenterManager& Center() { return *m_pCenter; }
  DWORD UiThread() const { return m_dwUiThread; }

  // Runs f on a new worker thread (as an engine thread would) and waits for it.
  static void OnWorker(const std::function<void()>& f);
  // Dispatches what is queued for this thread.
  static void PumpPending();
  // Pumps this thread's messages until pred holds or timeoutMs pass at the layer's clock's
  // speed (an Advance() of the clock does not count); returns pred().
  static bool PumpUntil(const std::function<bool()>& pred, uint32_t timeoutMs = 20000);

 private:
  DWORD m_dwUiThread = 0;
  std::unique_ptr<CCenterManager> m_pCenter;
};

}  // namespace calchubtest
