// What the trading tests share: waits that pump the test's message loop, a
// log-in page stand-in and order-page stand-ins that record what the
// container tells them, a parent window that records its commands, and an
// installation beside a started loopback trade server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AfxWin.h"
#include "DlgTip.h"
#include "MessageBoxFront.h"
#include "TempInstall.h"
#include "TestWaits.h"
#include "TradeInterfaces.h"
#include "TradeServer.h"
#include "UiPump.h"

namespace tradetest {

// Pumps until the condition holds or the wait runs out; its last answer.
inline bool PumpUntil(const std::function<bool()>& done, uint32_t ms = kWait) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    qtest::PumpMessages(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A login page stand-in: every call as "kind:text" in order.
class CLoginRecorder : public iTradeLoginNotify {
 public:
  void OnLoginSucceed() override { calls.push_back(u"succeed:"); }
  void OnLoginReset() override { calls.push_back(u"reset:"); }
  void OnLoginFailed(const CString& s) override { calls.push_back(CString(u"failed:") + s); }
  void OnLoginStatus(const CString& s) override { calls.push_back(CString(u"status:") + s); }
  void OnRefreshVerifyCode() override { calls.push_back(u"code:"); }
  int Count(const CString& call) const {
    int n = 0;
    for (const CString& c : calls) n += c == call;
    return n;
  }
  std::vector<CString> calls;
};

// An order page stand-in: the slots it heard, by name, in order.
class CPageRecorder : public CTradeBidNotifyBase {
 public:
  void OnLoginStateChanged(int s) override { heard.push_back("state" + std::to_string(s)); }
  BOOL LoadTradeData(CString& e) override {
    heard.push_back("loadTrade");
    if (!refuseTrade.IsEmpty()) e = refuseTrade;
    return refuseTrade.IsEmpty();
  }
  BOOL LoadAccountInfo(CString& e) override {
    heard.push_back("loadAccount");
    return TRUE;
  }
  void OnCommoditiesReady() override { heard.push_back("commoditiesReady"); }
  void OnPositionDetailChanged() override { heard.push_back("details"); }
  void OnPositionSummaryChanged() override { heard.push_back("summary"); }
  void OnLimitOrdersChanged() override { heard.push_back("limits"); }
  void OnClosedOrdersChanged() override { heard.push_back("closed"); }
  void OnCommodityInfoChanged() override { heard.push_back("commodities"); }
  void OnCounterpartTraderChanged() override { heard.push_back("counterparts"); }
  void OnAccountInfoChanged() override { heard.push_back("account"); }
  void OnQuotesChanged() override { heard.push_back("quotes"); }
  void OnDisconnected() override { heard.push_back("disconnected"); }
  void OnOrderResult(BOOL prompt) override { heard.push_back(prompt ? "order" : "orderSilent"); }
  void OnChangePwdResult() override { heard.push_back("pwd"); }
  int Count(const std::string& s) const {
    int n = 0;
    for (const std::string& h : heard) n += h == s;
    return n;
  }
  std::vector<std::string> heard;
  CString refuseTrade;
};

// A top-level window that records the commands posted to it.
class CCommandParent : public CWnd {
 public:
  bool Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"交易测试", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    CRect(0, 0, 900, 420), nullptr, 0) != FALSE;
  }
  std::vector<UINT> commands;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND) commands.push_back(LOWORD(w));
    return CWnd::WindowProc(m, w, l);
  }
};

// The boxes answered without a modal loop; what they said is kept.
class TradingTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // config/server_info.xml naming the loopback trade server for both modes.
  void WriteServerInfo(const std::string& tradeInfo);
  std::string LoopbackServers() const;

  static std::vector<CString>& Boxes();
  static std::vector<CString>& Tips();
  static int& BoxAnswer();
  static INT_PTR& TipAnswer();

  peers::TradeServer m_server;
};

}  // namespace tradetest
