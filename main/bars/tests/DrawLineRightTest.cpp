// The drawing-line bar behind the user's right "HX": a signed-on user whom
// the sign-on service refuses it gets no bar, from the frame's command or
// from the main tool bar's button.
#include <gtest/gtest.h>


#include "DlgSDBar.h"
#include "FrameBarsTestSupport.h"
#include "NewTBWnd.h"
#include "QintorDoc.h"
#include "SignedOn.h"

namespace {

using namespace barstest;

class DrawLineBarRight : public FrameBarsTest, protected qtest::SignedOnPart {
 protected:
  void SetUp() override {
    FrameBarsTest::SetUp();
    // A fatal failure inside SignOn returns only from SignOn; the macro makes SetUp return too,
    // before the helper is attached.
    ASSERT_NO_FATAL_FAILURE(SignOn(u"13900002222", u"pw-5520", u"ORG7", kWait));
    m_pDoc->m_pSignonHelper = &m_helper;
  }
  void TearDown() override {
    // The drawing bar and the frame go while the helper is still attached; only then is it
    // detached and the user signed off. Clearing m_pFrame makes the base TearDown skip its own
    // destroy.
    if (CDlgSDBar* bar = CDlgSDBar::GetInstance(); bar && bar->GetSafeHwnd()) bar->DestroyWindow();
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    SignOff();
    FrameBarsTest::TearDown();
  }
  void Subscribe(const char* pszHx) {
    m_peer.SetAnswer("/customer/query_subscribe",
                     {200, peers::HttpServicePeer::SignonBody(
                               0, "成功",
                               std::string(R"({"market":[],"zx":[],"fun":[{"subscribe":")") + pszHx +
                                   R"(","code":"HX","name":"画线","endDate":"2030-01-01"}]})")});
    // Read before the query is sent, so a quick answer still counts: from 1, the pump waits for 2.
    const int before = m_sink.subscribes.load();
    ASSERT_TRUE(m_gate->QuerySubscribe());
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_sink.subscribes.load() > before; }, kWait));
  }

};

// The refused case runs first, because a bar once made would leave GetInstance non-null and hide a
// wrong creation. The HasFuncRight checks confirm that the frame sees the new answer before the
// commands are sent.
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
