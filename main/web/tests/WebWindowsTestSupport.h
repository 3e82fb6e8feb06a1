// What the web windows' tests share: the main frame logged in to the
// loopback quote server with the program's own view types, an alias file
// pointing at a loopback site, steps run inside modal loops, pictures.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HttpServicePeer.h"
#include "MainFrameTestSupport.h"
#include "QuoteServer.h"
#include "SysConfig.h"

namespace webtest {

// Runs each step with the active dialog from a thread timer until it returns true.
class ModalSteps {
 public:
  using Step = std::function<bool(HWND hDlg)>;
  explicit ModalSteps(std::vector<Step> steps);
  ~ModalSteps();
  bool Done() const { return m_next >= m_steps.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  std::vector<Step> m_steps;
  size_t m_next = 0;
  UINT_PTR m_timer = 0;
  bool m_busy = false;
};

CString TextOf(HWND h);
bool WaitFor(const std::function<bool()>& pred);
// A picture of the window under build/test-pictures; false when not written.
bool SavePicture(HWND h, const std::string& name);
CRect WindowRectOf(HWND h);
CRect WorkAreaPlacement();

class WebWindowsTest : public mftest::MainFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // An A share of the loopback market (index among the first exchange's A shares).
  CMerch* MerchAt(size_t i);

  peers::QuoteServer m_quotes;
  peers::HttpServicePeer m_site;

 private:
  // the process's system configuration as the test found it
  CString m_StrOrgCode, m_StrMarker, m_StrResponsibility;
  int m_iReadIndex = 0, m_bVip = 0, m_iOpenMode = 0;
  CArray<CWndSize, CWndSize&> m_aSizes;
};

}  // namespace webtest
