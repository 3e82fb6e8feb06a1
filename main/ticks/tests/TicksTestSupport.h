// What the tick-view tests share: a temporary installation with the face
// scheme and the real view registry, the real data centre logged in to the
// loopback quote server, and a top-level window that holds one view.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "QuoteServer.h"
#include "TempInstall.h"

namespace tickstest {

void Pump(int rounds = 300);
// Where the tests write their pictures.
std::filesystem::path PictureDir();

// A top-level window whose whole client area is one view; it deletes the view.
class CViewHost : public CWnd {
 public:
  ~CViewHost() override;
  BOOL Make(int w, int h);
  void OnSize(UINT, int cx, int cy);
  CIoViewBase* m_pView = nullptr;
  DECLARE_MESSAGE_MAP()
};

// How many ticks the server answers the newest time-and-sales request with (-1: none asked yet).
inline size_t LastTicksAnswered(const peers::QuoteServer& server) {
  const std::vector<peers::QuoteRequest> asked = server.RequestsOf(151);
  return asked.empty() ? static_cast<size_t>(-1) : server.TicksAnswered(asked.back()).size();
}

class TicksTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the quote server (after `prepare`) and logs the data centre in.
  void StartQuotes(const std::function<void(peers::QuoteServer&)>& prepare = {});
  // Moves the simulated market until the merch traded at least `ticks` times.
  void TradeUntil(int iMarket, const std::string& code, size_t ticks);
  CMerch* Merch(int iMarket, const std::string& code);
  size_t TicksAnswered() const { return LastTicksAnswered(*m_pServer); }
  size_t SimIndex(int iMarket, const std::string& code);
  // A view of the class in its own window of w x h pixels.
  template <class T>
  T* MakeView(int w, int h) {
    m_pHost = std::make_unique<CViewHost>();
    if (!m_pHost->Make(w, h)) return nullptr;
    auto* v = new T();
    m_pHost->m_pView = v;
    v->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    if (!v->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001)) return nullptr;
    v->MoveWindow(0, 0, w, h);
    Pump();
    return v;
  }
  bool SavePicture(const std::string& name);

  std::unique_ptr<CWinApp> m_pApp;
  std::unique_ptr<CFaceScheme> m_pScheme;
  std::unique_ptr<calchubtest::CCalchubHarness> m_pHarness;
  std::unique_ptr<calchubtest::CFrameStandIn> m_pFrame;
  std::unique_ptr<peers::QuoteServer> m_pServer;
  std::unique_ptr<CViewHost> m_pHost;
  int m_iLanguage = -1;
};

}  // namespace tickstest
