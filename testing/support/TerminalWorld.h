// The started terminal the view tests run in: a temporary installation with
// the face scheme and the real view registry, the real data centre logged in
// to the loopback quote server, and a top-level window offscreen that holds
// one view. A folder's tests derive a thin fixture that names its scheme and
// window and adds what only its views need.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "QuoteServer.h"
#include "TempInstall.h"

namespace qtest {

// The test thread's messages, `rounds` rounds at the most.
void Pump(int rounds = 300);
// Pumps until the condition holds, moving the layer's clock on by `stepMs`
// each round (timers of seconds and minutes come at once); the limit is in
// rounds of real time, not in the moved clock.
bool PumpWhileAdvancing(const std::function<bool()>& pred, uint32_t stepMs, int rounds = 3000);

// A top-level window whose whole client area is one view; it deletes the view.
class CViewHost : public CWnd {
 public:
  explicit CViewHost(const CString& StrCaption = u"视图") : m_StrCaption(StrCaption) {}
  ~CViewHost() override;
  BOOL Make(int w, int h);
  void OnSize(UINT, int cx, int cy);
  CIoViewBase* m_pView = nullptr;
  DECLARE_MESSAGE_MAP()

 private:
  CString m_StrCaption;
};

// What a folder's fixture names: its application, its face scheme, the
// caption of the window that holds its view, and whether the captions are
// the simplified ones (else the language stays as the process has it).
struct T_TerminalNames {
  const char16_t* app;
  const char16_t* scheme;
  const char16_t* window;
  bool simplified = true;
};

class TerminalTest : public TempInstallTest {
 protected:
  explicit TerminalTest(const T_TerminalNames& names) : m_names(names) {}
  void SetUp() override;
  void TearDown() override;

  // Starts the quote server (after `prepare`) and logs the data centre in.
  void StartQuotes(const std::function<void(peers::QuoteServer&)>& prepare = {});
  // Runs `prepare` on the quote server m_pServer holds, starts it and logs the data centre in.
  void StartServer(const std::function<void(peers::QuoteServer&)>& prepare);
  // The data centre logged in to a quote server the test started.
  void LogIn(peers::QuoteServer& server);
  // Steps the simulated market until the merch traded at least `ticks` times.
  void TradeUntil(int iMarket, const std::string& code, size_t ticks);
  CMerch* Merch(int iMarket, const std::string& code);
  size_t SimIndex(int iMarket, const std::string& code);
  // A view of the class in its own window of w x h pixels.
  template <class T>
  T* MakeView(int w, int h) {
    return PlaceView(std::make_unique<CViewHost>(m_names.window), new T(), w, h);
  }
  // The view made the whole client area of the host, a new window of w x h pixels that deletes it.
  template <class T>
  T* PlaceView(std::unique_ptr<CViewHost> pHost, T* v, int w, int h, UINT id = 1001) {
    m_pHost = std::move(pHost);
    m_pHost->m_pView = v;
    if (!m_pHost->Make(w, h)) return nullptr;
    v->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    if (!v->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, id)) return nullptr;
    v->MoveWindow(0, 0, w, h);
    Pump();
    return v;
  }
  // The host window drawn again and saved under the picture folder as name.png.
  bool SavePicture(const std::string& name);

  T_TerminalNames m_names;
  std::unique_ptr<CWinApp> m_pApp;
  std::unique_ptr<CFaceScheme> m_pScheme;
  std::unique_ptr<calchubtest::CCalchubHarness> m_pHarness;
  std::unique_ptr<calchubtest::CFrameStandIn> m_pFrame;
  std::unique_ptr<peers::QuoteServer> m_pServer;
  std::unique_ptr<CViewHost> m_pHost;
  int m_iLanguage = -1;
};

}  // namespace qtest
