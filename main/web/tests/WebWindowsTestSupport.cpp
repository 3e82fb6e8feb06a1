#include "WebWindowsTestSupport.h"

#include "Clock.h"
#include "FaceScheme.h"
#include "Installation.h"
#include "IoViewTypes.h"
#include "MainFrm.h"
#include "Merch.h"
#include "SysConfig.h"
#include "TestWaits.h"
#include "UiPump.h"
#include "WebHooks.h"
#include "WebUrl.h"
#include "WebWindows.h"
#include "WindowPaint.h"

namespace webtest {

CString TextOf(HWND h) {
  WCHAR buf[512] = {};
  if (h) ::GetWindowTextW(h, buf, 512);
  return CString(buf);
}

bool WaitFor(const std::function<bool()>& pred) {
  const uint64_t deadline = qtclock::NowMs() + kWait;
  for (;;) {
    qtest::PumpMessages(4);
    if (pred()) return true;
    if (qtclock::NowMs() >= deadline) return pred();
    ::Sleep(5);
  }
}

bool SavePicture(HWND h, const std::string& name) {
  if (!h) return false;
  ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qtest::PumpMessages(10);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  return QtSaveWindowImage(h, (out / (name + ".png")).u16string().c_str()) != FALSE;
}

CRect WindowRectOf(HWND h) {
  RECT r{0, 0, 0, 0};
  if (h) ::GetWindowRect(h, &r);
  return CRect(r);
}

CRect WorkAreaPlacement() {
  RECT wa{0, 0, 0, 0};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  const int w = wa.right - wa.left, left = 3 * w / 16;
  return CRect(left, 103, left + 5 * w / 8, wa.bottom - 60);
}

void WebWindowsTest::SetUp() {
  MainFrameTest::SetUp();
  CSysConfig* c = CSysConfig::Instance();
  m_StrOrgCode = c->m_StrNewsCenterOrgCode, m_StrMarker = c->m_StrSpecialJiPing;
  m_StrResponsibility = c->m_StrResponsibility, m_iReadIndex = c->m_iReadIndex, m_bVip = c->m_bAdvertVip;
  m_iOpenMode = c->m_iAdvOpenMode;
  m_aSizes.Copy(c->m_aWndSizes);
  CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);  // the program's own views
  ASSERT_TRUE(m_site.Start());
  // the installation's address table and trusted origin name the loopback site
  qinstall::T_Servers servers;
  servers.web = m_site.BaseUrl();
  ASSERT_EQ(qinstall::WriteServerFiles(InstallDir(), servers), "");
  CUrlAliasConfig::Instance().Reset();
  ASSERT_TRUE(m_quotes.Start());
  ASSERT_TRUE(CreateLoggedInFrame(m_quotes));
}

void WebWindowsTest::TearDown() {
  CloseWebWindows();  // as at the program's exit; the browser stays for the next test
  CSysConfig* c = CSysConfig::Instance();
  c->m_StrNewsCenterOrgCode = m_StrOrgCode, c->m_StrSpecialJiPing = m_StrMarker;
  c->m_StrResponsibility = m_StrResponsibility, c->m_iReadIndex = m_iReadIndex, c->m_bAdvertVip = m_bVip;
  c->m_iAdvOpenMode = m_iOpenMode;
  c->m_aWndSizes.Copy(m_aSizes);  CUrlAliasConfig::Instance().Reset();
  MainFrameTest::TearDown();
}

CMerch* WebWindowsTest::MerchAt(size_t i) {
  const auto merchs = m_quotes.Market().MerchsOf(1);  // the first exchange's A shares
  if (i >= merchs.size()) return nullptr;
  return m_pFrame->FindMerchByCode(qtstr::FromUtf8(merchs[i]->code));
}

}  // namespace webtest
