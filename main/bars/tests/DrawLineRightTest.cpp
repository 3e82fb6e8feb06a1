// The drawing-line bar behind the user's right "HX": a signed-on user whom
// the sign-on service refuses it gets no bar, from the frame's command or
// from the main tool bar's button.
#include <gtest/gtest.h>

#include <atomic>

#include "DlgSDBar.h"
#include "FrameBarsTestSupport.h"
#include "HttpServicePeer.h"
#include "NewTBWnd.h"
#include "QintorDoc.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"

namespace {

using namespace barstest;

class CRightsSink : public auth::iSignonGateNotify {
 public:
  std::atomic<int> logins{0}, subscribes{0};
  void OnLogin(bool, const WCHAR*) override { ++logins; }
  void OnQueryCustInfo(bool, const WCHAR*) override {}
  void OnLogout(bool, const WCHAR*) override {}
  void OnQueryPermission(bool, const WCHAR*) override {}
  void OnQueryTip(bool, const WCHAR*) override {}
  void OnQueryTimingMsg(bool, const WCHAR*) override {}
  void OnSaveUserRecord(bool, const WCHAR*) override {}
  void OnQueryServerInfo(bool, const WCHAR*) override {}
  void OnQueryAdvert(bool, const WCHAR*) override {}
  void OnQueryBanner(bool, const WCHAR*) override {}
  void OnQueryBottom(bool, const WCHAR*) override {}
  void OnQueryToolbar(bool, const WCHAR*) override {}
  void OnUpdateUserStock(bool, const WCHAR*) override {}
  void OnUploadFile(bool, bool, const WCHAR*) override {}
  void OnQuerySubscribe(bool, const WCHAR*) override { ++subscribes; }
  void OnSessionInvalid(const WCHAR*) override {}
  void OnQueryUserStock(bool, const WCHAR*) override {}
  void OnRequestUrl(const char*) override {}
  void OnStrategyRoute(const char*) override {}
  void OnQueryChooseModes(const char*) override {}
  void OnQueryChooseResult(const char*, const char*) override {}
  void OnQueryChooseConfig(const char*, const char*) override {}
  void OnQueryAllChooseTypes(const char*) override {}
  void OnQueryStockList(const char*, bool) override {}
  void OnCheckSession(const char*) override {}
};

class DrawLineBarRight : public FrameBarsTest {
 protected:
  void SetUp() override {
    FrameBarsTest::SetUp();
    ASSERT_TRUE(m_peer.Start());
    ASSERT_TRUE(m_helper.Load());
    m_gate = m_helper.GetInterface();
    ASSERT_NE(m_gate, nullptr);
    m_gate->SetNotify(&m_sink);
    ASSERT_TRUE(m_gate->Init(qtstr::FromUtf8(m_peer.BaseUrl()).GetString(), {1, 2}));
    m_gate->Login(u"13900002222", u"pw-5520", u"ORG7", u"dev", u"7", u"1.0");
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_sink.logins.load() > 0; }, kWait));
    m_pDoc->m_pSignonHelper = &m_helper;
  }
  void TearDown() override {
    if (CDlgSDBar* bar = CDlgSDBar::GetInstance(); bar && bar->GetSafeHwnd()) bar->DestroyWindow();
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    if (m_gate) {
      m_gate->SetNotify(nullptr);
      m_gate->Stop();
    }
    m_helper.Unload();
    FrameBarsTest::TearDown();
  }
  void Subscribe(const char* pszHx) {
    m_peer.SetAnswer("/customer/query_subscribe",
                     {200, peers::HttpServicePeer::SignonBody(
                               0, "成功",
                               std::string(R"({"market":[],"zx":[],"fun":[{"subscribe":")") + pszHx +
                                   R"(","code":"HX","name":"画线","endDate":"2030-01-01"}]})")});
    const int before = m_sink.subscribes.load();
    ASSERT_TRUE(m_gate->QuerySubscribe());
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_sink.subscribes.load() > before; }, kWait));
  }

  peers::HttpServicePeer m_peer;
  CSignonGateHelper m_helper;
  auth::iSignonGate* m_gate = nullptr;
  CRightsSink m_sink;
};

TEST_F(DrawLineBarRight, ARefusedRightMakesNoBarAndAGrantedOneDoes) {
  ASSERT_TRUE(StartBars());
  Subscribe("0");
  ASSERT_FALSE(m_pFrame->HasFuncRight(u"HX", false));
  m_pFrame->SendMessage(WM_COMMAND, 33495, 0);
  Bars().GetMainToolBar()->SendMessage(WM_COMMAND, 11020, 0);
  mftest::Pump();
  EXPECT_EQ(CDlgSDBar::GetInstance(), nullptr);
  Subscribe("1");
  ASSERT_TRUE(m_pFrame->HasFuncRight(u"HX", false));
  Bars().GetMainToolBar()->SendMessage(WM_COMMAND, 11020, 0);
  mftest::Pump();
  ASSERT_NE(CDlgSDBar::GetInstance(), nullptr);
  EXPECT_TRUE(CDlgSDBar::GetInstance()->IsWindowVisible());
}

}  // namespace
