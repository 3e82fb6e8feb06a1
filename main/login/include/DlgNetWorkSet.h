// The trade login's network settings: the trade servers of server_info.xml's
// TradeInfo, the one to use ticked, the run mode, and a speed test of every
// server on the worker "NetWorkSet". The worker hands each row's texts to
// the UI thread by posting them to the window and touches nothing of the
// dialog; the UI thread joins it only once it has said it is done, and a
// dialog that goes while a probe runs tells it to stop and lets it end by
// itself.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "AfxDialog.h"
#include "LoginFiles.h"

class CGridCtrl;

enum : UINT {
  IDD_NET_WORK_SET = 569,
  kGridTradeServers = 1544,
  kTimerSpeedWatch = 120000,
  kMsgSpeedRow = WM_USER + 0x569
};

struct T_PlusInfo {
  CString StrName, StrIp;
  int32_t iPort = 0;
  int32_t bSelected = 0;
};

class CDlgNetWorkSet : public CDialog {
 public:
  explicit CDlgNetWorkSet(CWnd* pParent = nullptr);
  ~CDlgNetWorkSet() override;

  void SetUserName(const CString& StrUser) { m_StrUser = StrUser; }
  int GetSelectedServer() const { return m_iChosenRow > 0 ? m_iChosenRow - 1 : 0; }
  bool LoadTradeServers();
  bool SaveTradeServers();
  bool LoadProxyInfo();
  void StartSpeedTest();
  bool IsTesting() const { return m_Worker.joinable(); }
  void ChooseRow(int iRow);
  // The texts of one server's probe: the time ("%ld ms" or empty) and the rating.
  static void ProbeTexts(const T_PingOutcome& Outcome, CString& StrTime, CString& StrSpeed);
  // One server: an ICMP echo, else the system's ping.
  static T_PingOutcome TestServer(const T_PlusInfo& Server);

  std::vector<T_PlusInfo> m_aServers;
  int8_t m_iChosenRow = 0;
  int m_iRunMode = 0;
  int32_t m_bManualPreferred = 0;
  int32_t m_bUseProxy = 0;
  CString m_StrUser;
  CGridCtrl* GetGrid() { return m_pGrid.get(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSpeedRow(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void StopWorker();
  // The watch stops a test that runs longer than this (5000 s).
  static constexpr int64_t kSpeedTestLimitMs = 5000LL * 1000;
  std::unique_ptr<CGridCtrl> m_pGrid;
  CComboBox m_RunModeList;  // 1539
  // What the worker and the dialog share; the worker keeps it alive.
  struct T_SpeedTest {
    std::atomic<bool> bDone{false}, bStop{false};
  };
  std::shared_ptr<T_SpeedTest> m_pTest;
  std::thread m_Worker;
  int64_t m_llStart = 0;  // the layer's clock, milliseconds
};
