/*
 * Shows the traffic of each connection in two lists: the raw counters, and what was added since a
 * baseline. CNetFlowModel keeps a current and a baseline map under the same keys, and the
 * statistics are the difference between them. The dialog builds its rows once from the baseline; a
 * 100 ms timer then collects the counters and rewrites the texts. The window object deletes itself
 * at the end, so it has to be created with new.
 */
#include "DlgNetFlow.h"

#include <ctime>

#include "GmtTime.h"
#include "LoginFiles.h"
#include "QintorDoc.h"

bool T_NetFlowKey::operator==(const T_NetFlowKey& o) const {
  return iKind == o.iKind && iPort == o.iPort && iIndex == o.iIndex && StrName.CompareNoCase(o.StrName) == 0 &&
         StrAddress.CompareNoCase(o.StrAddress) == 0;
}

// Orders the maps, and with them the rows of both lists. Names and addresses ignore case here as
// in operator==, so both agree on which keys are the same.
bool T_NetFlowKey::operator<(const T_NetFlowKey& o) const {
  if (iKind != o.iKind) return iKind < o.iKind;
  if (const int c = StrAddress.CompareNoCase(o.StrAddress)) return c < 0;
  // Compared as unsigned, a negative port sorts last: -1 counts as 4294967295.
  if (iPort != o.iPort) return static_cast<uint32_t>(iPort) < static_cast<uint32_t>(o.iPort);
  if (iIndex != o.iIndex) return iIndex < o.iIndex;
  return StrName.CompareNoCase(o.StrName) < 0;
}

void CNetFlowModel::Collect(const std::vector<T_ConnectionCounters>& aConnections, int64_t llNow) {
  for (const T_ConnectionCounters& c : aConnections) {
    T_NetFlowKey key{c.iKind, c.StrName, c.StrAddress, c.iPort, c.iIndex};
    auto it = m_mapCurrent.find(key);
    // The start time is set when a key is first seen and kept afterwards; a fresh one on each call
    // would hold the elapsed time at zero.
    T_NetFlowCount count{c.uiSent, c.uiReceived, c.uiSeconds, it == m_mapCurrent.end() ? llNow : it->second.llSince};
    m_mapCurrent[key] = count;
  }
}

void CNetFlowModel::Reset(int64_t llNow) {
  // Current and baseline are now equal, so the differences start from 0. The elapsed time is read
  // from the current map, which is why llSince is moved there.
  m_mapBaseline = m_mapCurrent;
  for (auto& [key, count] : m_mapCurrent) count.llSince = llNow;
}

// With 700 sent and a baseline of 500 the statistics show 200; after this call they show the full
// 700, timed from llNow.
void CNetFlowModel::ResetConnection(int32_t iKind, int32_t iIndex, int64_t llNow) {
  for (auto& [key, count] : m_mapBaseline)
    if (key.iKind == iKind && key.iIndex == iIndex) count.uiSent = count.uiReceived = 0;
  for (auto& [key, count] : m_mapCurrent)
    if (key.iKind == iKind && key.iIndex == iIndex) count.llSince = llNow;
}

bool CNetFlowModel::HistoryTexts(const T_NetFlowKey& Key, CString& StrUp, CString& StrDown) const {
  auto c = m_mapCurrent.find(Key);
  // A connection first seen after the baseline was taken has no entry there and gets no texts.
  if (c == m_mapCurrent.end() || !m_mapBaseline.count(Key)) return false;
  StrUp = FormatFlow(c->second.uiSent, c->second.uiSeconds);
  StrDown = FormatFlow(c->second.uiReceived, c->second.uiSeconds);
  return true;
}

bool CNetFlowModel::StatisticsTexts(const T_NetFlowKey& Key, int64_t llNow, CString& StrUp, CString& StrDown) const {
  auto c = m_mapCurrent.find(Key);
  auto b = m_mapBaseline.find(Key);
  if (c == m_mapCurrent.end() || b == m_mapBaseline.end()) return false;
  // The difference is held in 32 unsigned bits, so it comes out modulo 2^32: baseline 4294967290
  // and current 10 give 16.
  const uint32_t up = c->second.uiSent - b->second.uiSent, down = c->second.uiReceived - b->second.uiReceived;
  const int64_t elapsed = llNow - c->second.llSince;
  // no rate while the connection is down or no time has passed
  const uint32_t seconds = elapsed > 0 && c->second.uiSeconds ? static_cast<uint32_t>(elapsed) : 0;
  StrUp = FormatFlow(up, seconds);
  StrDown = FormatFlow(down, seconds);
  return true;
}

// ---- the window ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgNetFlow, CDialog)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_BN_CLICKED(1129, OnPause)
ON_BN_CLICKED(1130, OnReset)
ON_BN_CLICKED(1336, OnHide)
END_MESSAGE_MAP()

CDlgNetFlow::CDlgNetFlow(CWnd* pParent) : CDialog(IDD_NET_FLOW, pParent) {
  // The document is looked up on each call, so the source works with whichever one exists then, or
  // with a null manager.
  m_Source = [](std::vector<T_ConnectionCounters>& out) {
    CQintorDoc* doc = GetAppDocument();
    GetCenterConnectionCounters(doc ? doc->m_pAbsCenterManager : nullptr, out);
  };
  m_Now = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

BOOL CDlgNetFlow::Create(CWnd* pParent) { return CDialog::Create(IDD_NET_FLOW, pParent); }

CString CDlgNetFlow::TimeText(int64_t llSeconds) {
  const time_t t = static_cast<time_t>(llSeconds);
  struct tm local {};
  if (!localtime_r(&t, &local)) return CString();
  CString s;
  s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
           local.tm_min, local.tm_sec);
  return s;
}

void CDlgNetFlow::Collect() {
  std::vector<T_ConnectionCounters> list;
  if (m_Source) m_Source(list);
  m_Model.Collect(list, m_Now());
}

BOOL CDlgNetFlow::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  m_History.SubclassDlgItem(1332, this);
  m_Statistics.SubclassDlgItem(1049, this);
  for (CListCtrl* list : {&m_History, &m_Statistics}) {
    list->InsertColumn(0, u"名称", LVCFMT_LEFT, 60);
    list->InsertColumn(1, u"地址", LVCFMT_LEFT, 150);
    list->InsertColumn(2, u"上行", LVCFMT_LEFT, 127);
    list->InsertColumn(3, u"下行", LVCFMT_LEFT, 127);
  }
  Collect();
  // The rows below come from the baseline, so Collect and TakeBaseline have to run before the
  // loop.
  m_Model.TakeBaseline();
  m_aRowKeys.clear();
  for (const auto& [key, count] : m_Model.Baseline()) {
    // m_aRowKeys[n] is the key of row n in both lists; Refresh relies on this, so rows must not be
    // sorted or removed alone.
    m_aRowKeys.push_back(key);
    CString addr;
    addr.Format(u"%s:%d", key.StrAddress.GetString(), key.iPort);
    for (CListCtrl* list : {&m_History, &m_Statistics}) {
      const int row = list->InsertItem(list->GetItemCount(), key.StrName);
      list->SetItemText(row, 1, addr);
    }
  }
  m_StrStart = m_StrEnd = TimeText(m_Now());
  SetDlgItemText(1333, m_StrStart);
  SetDlgItemText(1335, m_StrEnd);
  SetTimer(kTimerNetFlow, 100, nullptr);
  return TRUE;
}

void CDlgNetFlow::Refresh() {
  Collect();
  const int64_t now = m_Now();
  for (size_t row = 0; row < m_aRowKeys.size(); ++row) {
    const T_NetFlowKey& key = m_aRowKeys[row];
    CString up, down;
    // The history goes on while paused; the statistics and the end time stand still.
    if (m_Model.HistoryTexts(key, up, down)) {
      m_History.SetItemText(static_cast<int>(row), 2, up);
      m_History.SetItemText(static_cast<int>(row), 3, down);
    }
    if (!m_bPaused && m_Model.StatisticsTexts(key, now, up, down)) {
      m_Statistics.SetItemText(static_cast<int>(row), 2, up);
      m_Statistics.SetItemText(static_cast<int>(row), 3, down);
    }
  }
  if (!m_bPaused) m_StrEnd = TimeText(now);
  SetDlgItemText(1333, m_StrStart);
  SetDlgItemText(1335, m_StrEnd);
}

void CDlgNetFlow::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerNetFlow) Refresh();
}

void CDlgNetFlow::OnPause() {
  m_bPaused = !m_bPaused;
  SetDlgItemText(1129, m_bPaused ? u"继续" : u"暂停");
}

void CDlgNetFlow::OnReset() {
  // Resumes first, since Refresh would otherwise leave the statistics and the end time as they
  // were.
  if (m_bPaused) OnPause();
  m_Model.Reset(m_Now());
  m_StrStart = TimeText(m_Now());
  Refresh();
}

void CDlgNetFlow::Close() {
  KillTimer(kTimerNetFlow);
  // The holder's pointer is cleared before DestroyWindow, because that call leads to PostNcDestroy
  // and the object is gone when it returns.
  if (m_ppSlot) *m_ppSlot = nullptr;
  DestroyWindow();
}

void CDlgNetFlow::PostNcDestroy() { delete this; }
