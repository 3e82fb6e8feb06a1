/*
 * Builds the surroundings a view needs and gives tests the means to drive it. SetUp goes from the
 * installation folder through language, application, skins and face scheme to the data centre; the
 * test itself then adds a quote server and a host window. TearDown starts with the window, since
 * its view was given the data centre's address, and ends with the folder. The clock, the language
 * id and the view registry are process-wide, so they are reset or put back for the next test.
 */
#include "TerminalWorld.h"

#include <chrono>
#include <thread>

#include "Clock.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MerchManager.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "UiPump.h"
#include "WindowPicture.h"

namespace qtest {

void Pump(int rounds) { PumpMessages(rounds); }

// With stepMs 1000 and the default 3000 rounds the clock can move on by 50 minutes, while the
// sleeps alone take about 15 real seconds.
bool PumpWhileAdvancing(const std::function<bool()>& pred, uint32_t stepMs, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    PumpMessages(5);
    if (pred()) return true;
    qtclock::Advance(stepMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look, for a condition that came true through the final advance.
  return pred();
}

BEGIN_MESSAGE_MAP(CViewHost, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

CViewHost::~CViewHost() {
  // Destroying the host also destroys its child, so the view's window is gone before the view
  // object is deleted.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  delete m_pView;  // a view is its owner's to delete
}

BOOL CViewHost::Make(int w, int h) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr);
  return CreateEx(0, cls, m_StrCaption, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h, nullptr, nullptr);
}

void CViewHost::OnSize(UINT, int cx, int cy) {
  // The host gets its first size while it is being created, when PlaceView has set m_pView but the
  // view has no window yet.
  if (m_pView && m_pView->m_hWnd) m_pView->MoveWindow(0, 0, cx, cy);
}

void TerminalTest::SetUp() {
  TempInstallTest::SetUp();
  std::filesystem::create_directories(InstallDir() / "config");
  qtclock::Reset();
  m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
  if (m_names.simplified) CLanguage::GetInistance().m_iLanguageId = 2052;
  m_pApp = std::make_unique<CWinApp>(m_names.app);
  CSkinManager::Purge();
  CSkinManager::Ins().Initialize();
  CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
  m_pScheme = std::make_unique<CFaceScheme>();
  m_pScheme->Contruct(m_names.scheme);
  unsigned long colors[ESCCount];
  for (int i = 0; i < ESCCount; ++i) colors[i] = m_pScheme->GetSysColor(E_SysColor(i));
  m_pScheme->SetNowUseColors(colors);
  m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
  m_pFrame = std::make_unique<calchubtest::CFrameStandIn>(m_pHarness->Center());
}

void TerminalTest::TearDown() {
  m_pHost.reset();
  // Messages still queued after the window has gone are handled here, while the data centre and
  // scheme exist.
  Pump();
  if (m_pApp) m_pApp->m_pMainWnd = nullptr;
  if (m_pHarness) m_pHarness->Center().SetMainWnd(nullptr);
  m_pFrame.reset();
  m_pHarness.reset();
  m_pServer.reset();
  m_pScheme.reset();
  CFaceScheme::SetIoViewObjects(0, nullptr);
  CSkinManager::Purge();
  m_pApp.reset();
  CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
  qtclock::Reset();
  TempInstallTest::TearDown();
}

void TerminalTest::StartQuotes(const std::function<void(peers::QuoteServer&)>& prepare) {
  m_pServer = std::make_unique<peers::QuoteServer>();
  StartServer(prepare);
}

void TerminalTest::StartServer(const std::function<void(peers::QuoteServer&)>& prepare) {
  // m_pServer must already hold a server; prepare runs before Start, so its changes are in place
  // when the data centre logs in.
  if (prepare) prepare(*m_pServer);
  ASSERT_TRUE(m_pServer->Start());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_pHarness->Center(), {m_pServer.get()}, *m_pFrame));
}

void TerminalTest::LogIn(peers::QuoteServer& server) {
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_pHarness->Center(), {&server}, *m_pFrame));
}

size_t TerminalTest::SimIndex(int iMarket, const std::string& code) {
  const peers::SimMerch* m = m_pServer->Market().Find(static_cast<uint16_t>(iMarket), code);
  // SIZE_MAX stands for a code the simulated market does not know; TradeUntil checks for it before
  // using the index.
  return m ? m->index : SIZE_MAX;
}

void TerminalTest::TradeUntil(int iMarket, const std::string& code, size_t ticks) {
  const size_t i = SimIndex(iMarket, code);
  ASSERT_NE(i, SIZE_MAX);
  // The step limit ends the loop for a merch that hardly trades, and the assertion below then
  // fails instead of the test hanging.
  for (int step = 0; step < 100000 && m_pServer->Market().Ticks(i).size() < ticks; ++step) m_pServer->StepMarket();
  ASSERT_GE(m_pServer->Market().Ticks(i).size(), ticks);
}

CMerch* TerminalTest::Merch(int iMarket, const std::string& code) {
  CMerch* p = nullptr;
  return m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(code), iMarket, p) ? p : nullptr;
}

bool TerminalTest::SavePicture(const std::string& name) {
  return m_pHost && SaveWindowPicture(m_pHost->m_hWnd, m_pHost->m_hWnd, name + ".png");
}

}  // namespace qtest
