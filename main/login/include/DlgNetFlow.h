// The network flow window: bytes up and down and their rates for every quote
// and news connection, over each connection's life and since a baseline the
// user resets. A modeless window on the UI thread; its timer pulls the
// counters from the data centre every 100 ms.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "AfxDialog.h"
#include "CenterConnections.h"
#include "ListView.h"

enum : UINT { IDD_NET_FLOW = 505, kTimerNetFlow = 1 };

struct T_NetFlowKey {
  int32_t iKind = 0;  // 1 quote, 0 news
  CString StrName, StrAddress;
  int32_t iPort = 0;
  int32_t iIndex = 0;
  bool operator==(const T_NetFlowKey& o) const;
  bool operator<(const T_NetFlowKey& o) const;
};

struct T_NetFlowCount {
  uint32_t uiSent = 0, uiReceived = 0, uiSeconds = 0;
  int64_t llSince = 0;  // seconds
};

// The window's two maps and their texts, apart from the window.
class CNetFlowModel {
 public:
  void Collect(const std::vector<T_ConnectionCounters>& aConnections, int64_t llNow);
  void TakeBaseline() { m_mapBaseline = m_mapCurrent; }
  void Reset(int64_t llNow);
  void ResetConnection(int32_t iKind, int32_t iIndex, int64_t llNow);
  // "上行" and "下行" of a history row and of a statistics row.
  bool HistoryTexts(const T_NetFlowKey& Key, CString& StrUp, CString& StrDown) const;
  bool StatisticsTexts(const T_NetFlowKey& Key, int64_t llNow, CString& StrUp, CString& StrDown) const;
  const std::map<T_NetFlowKey, T_NetFlowCount>& Current() const { return m_mapCurrent; }
  const std::map<T_NetFlowKey, T_NetFlowCount>& Baseline() const { return m_mapBaseline; }

 private:
  std::map<T_NetFlowKey, T_NetFlowCount> m_mapCurrent, m_mapBaseline;
};

class CDlgNetFlow : public CDialog {
 public:
  // The counters come from the source (the data centre's connections by
  // default); now is the time in seconds.
  explicit CDlgNetFlow(CWnd* pParent = nullptr);
  void SetSource(std::function<void(std::vector<T_ConnectionCounters>&)> source) { m_Source = std::move(source); }
  void SetNow(std::function<int64_t()> now) { m_Now = std::move(now); }
  BOOL Create(CWnd* pParent);
  void ResetQuoteConnection(int32_t iIndex) { m_Model.ResetConnection(1, iIndex, m_Now()); }
  void ResetNewsConnection(int32_t iIndex) { m_Model.ResetConnection(0, iIndex, m_Now()); }
  void Refresh();  // what timer 1 does
  afx_msg void OnPause();
  afx_msg void OnReset();
  bool IsPaused() const { return m_bPaused; }
  CNetFlowModel& Model() { return m_Model; }
  CListCtrl& History() { return m_History; }
  CListCtrl& Statistics() { return m_Statistics; }
  CString m_StrStart, m_StrEnd;
  // The main frame's slot, cleared when the window closes.
  CDlgNetFlow** m_ppSlot = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { Close(); }
  void OnCancel() override { Close(); }
  void PostNcDestroy() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHide() { ShowWindow(SW_HIDE); }
  afx_msg void OnClose() { Close(); }
  DECLARE_MESSAGE_MAP()

 private:
  void Close();
  void Collect();
  static CString TimeText(int64_t llSeconds);
  CNetFlowModel m_Model;
  CListCtrl m_History, m_Statistics;
  std::vector<T_NetFlowKey> m_aRowKeys;  // one per row, in key order (both lists)
  bool m_bPaused = false;
  std::function<void(std::vector<T_ConnectionCounters>&)> m_Source;
  std::function<int64_t()> m_Now;
};
