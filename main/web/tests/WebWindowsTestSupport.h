// What the web windows' tests share: the main frame logged in to the
// loopback quote server with the program's own view types, an alias file
// pointing at a loopback site, steps run inside modal loops, pictures.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HttpServicePeer.h"
#include "MainFrameTestSupport.h"
#include "ModalSteps.h"
#include "QuoteServer.h"
#include "SysConfig.h"

namespace webtest {

// Steps inside modal loops, each with whatever window is active.
class ModalSteps : public qtest::ModalSteps {
 public:
  explicit ModalSteps(std::vector<Step> steps) : qtest::ModalSteps(std::move(steps), Active::AnyWindow) {}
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
