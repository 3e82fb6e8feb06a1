/*
 * Lets the user choose a trade server and a run mode from the server XML file, test how fast the
 * servers answer and open the proxy settings. Grid row n shows m_aServers[n - 1], and m_iChosenRow
 * is the ticked row that SaveTradeServers writes back. The speed test runs on a worker thread that
 * works on copies and reaches the window only by posting rows to it. The worker and the dialog
 * share the stop and done flags through a shared_ptr, so either may end first. A timer watches the
 * worker, limits its time and joins it.
 */
#include "DlgNetWorkSet.h"

#include <tinyxml.h>

#include <ctime>
#include <cstring>

#include "DlgConnectSet.h"
#include "EtcXmlConfig.h"
#include "GridCellCheck.h"
#include "GridCtrl.h"
#include "PathFactory.h"
#include "Clock.h"
#include "Ping.h"
#include "ShareThread.h"

namespace {
// One line of speed results. The worker allocates it and passes it in lParam; whoever takes the
// message frees it.
struct T_RowTexts {
  int iRow;
  CString StrTime, StrSpeed;
};
CString Cut1024(const char* v) {
  CString s = qtstr::FromUtf8(v ? v : "");
  return s.GetLength() > 1024 ? s.Left(1024) : s;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgNetWorkSet, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(kMsgSpeedRow, OnSpeedRow)
END_MESSAGE_MAP()

CDlgNetWorkSet::CDlgNetWorkSet(CWnd* pParent) : CDialog(IDD_NET_WORK_SET, pParent) {}

CDlgNetWorkSet::~CDlgNetWorkSet() { StopWorker(); }

void CDlgNetWorkSet::StopWorker() {
  if (!m_Worker.joinable()) return;
  // a probe may take seconds: the worker ends by itself and posts nothing more
  m_pTest->bStop = true;
  m_Worker.detach();
}

bool CDlgNetWorkSet::LoadTradeServers() {
  const CString path = CPathFactory::GetServerInfoPath();
  TiXmlDocument doc;
  // Without a path, a readable file, a root or a TradeInfo element the earlier list and choice
  // stay untouched.
  if (path.IsEmpty() || !LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return false;
  const TiXmlElement* trade = doc.RootElement()->FirstChildElement("TradeInfo");
  if (!trade) return false;
  m_iRunMode = trade->Attribute("RunMode") ? std::atoi(trade->Attribute("RunMode")) : 0;
  m_aServers.clear();
  for (const TiXmlElement* e = trade->FirstChildElement("Server"); e; e = e->NextSiblingElement("Server")) {
    // SaveTradeServers skips the same elements; the two tests must stay alike, or the saved
    // position would mark another server than the ticked row.
    if (!e->Attribute("Name") || !e->Attribute("IP")) continue;
    T_PlusInfo s;
    s.StrName = Cut1024(e->Attribute("Name"));
    s.StrIp = Cut1024(e->Attribute("IP"));
    s.iPort = e->Attribute("Port") ? std::atoi(e->Attribute("Port")) : 0;
    s.bSelected = e->Attribute("selected") ? std::atoi(e->Attribute("selected")) : 0;
    m_aServers.push_back(s);
    const int row = static_cast<int>(m_aServers.size());
    // The row is kept in an int8_t, hence the limit of 127. If several servers are marked, the
    // last one counts.
    if (s.bSelected == 1 && row <= 127) m_iChosenRow = static_cast<int8_t>(row);
  }
  return true;
}

bool CDlgNetWorkSet::SaveTradeServers() {
  const CString path = CPathFactory::GetServerInfoPath();
  // The file is read afresh and only RunMode and the selected marks are changed, so its other
  // elements are written back as read.
  TiXmlDocument doc;
  if (path.IsEmpty() || !LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return false;
  if (TiXmlElement* trade = doc.RootElement()->FirstChildElement("TradeInfo")) {
    trade->SetAttribute("RunMode", m_iRunMode ? "1" : "0");
    int position = 0;
    for (TiXmlElement* e = trade->FirstChildElement("Server"); e; e = e->NextSiblingElement("Server")) {
      if (!e->Attribute("Name") || !e->Attribute("IP")) continue;
      ++position;
      // Positions count from 1: with row 2 chosen the second server gets "1" and the others "0". A
      // chosen row of 0 matches none.
      e->SetAttribute("selected", position == m_iChosenRow ? "1" : "0");
    }
  }
  return SaveTiXmlDoc(doc, path.GetString());
}

bool CDlgNetWorkSet::LoadProxyInfo() {
  // Cleared first, so a missing user or an unreadable file means no proxy.
  m_bUseProxy = 0;
  T_ProxySetting s;
  int32_t use = 0, green = 0;
  if (m_StrUser.IsEmpty() || !ReadProxyFile(m_StrUser, s, use, green)) return false;
  m_bUseProxy = use > 0;
  return true;
}

BOOL CDlgNetWorkSet::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CComboBox* mode = m_RunModeList.SubclassDlgItem(1539, this) ? &m_RunModeList : nullptr) {
    mode->AddString(u"普通模式");
    mode->AddString(u"兼容模式");
    mode->SetCurSel(0);
  }
  LoadTradeServers();
  if (m_RunModeList.m_hWnd) m_RunModeList.SetCurSel(m_iRunMode ? 1 : 0);
  CRect place;
  if (CWnd* holder = GetDlgItem(kGridTradeServers)) {
    holder->GetWindowRect(&place);
    ScreenToClient(&place);
    holder->ShowWindow(SW_HIDE);
    // The placeholder gives up its id, so that kGridTradeServers leads to the grid, which takes
    // over its rectangle.
    holder->SetDlgCtrlID(0);
  }
  m_pGrid = std::make_unique<CGridCtrl>();
  m_pGrid->Create(place, this, kGridTradeServers);
  m_pGrid->SetColumnCount(5);
  m_pGrid->SetRowCount(static_cast<int>(m_aServers.size()) + 1);
  m_pGrid->SetFixedRowCount(1);
  m_pGrid->SetListMode(TRUE);
  const char16_t* heads[] = {u" ", u"名称", u"地址", u"响应", u"速度"};
  const int widths[] = {30, 85, 210, 60, 60};
  for (int c = 0; c < 5; ++c) {
    m_pGrid->SetItemText(0, c, heads[c]);
    m_pGrid->SetItemTextFormat(0, c, 0x825);
    m_pGrid->SetColumnWidth(c, widths[c]);
  }
  for (size_t i = 0; i < m_aServers.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    m_pGrid->SetRowHeight(row, 24);
    CString name;
    name.Format(u"%s(%d)", m_aServers[i].StrName.GetString(), m_aServers[i].iPort);
    m_pGrid->SetItemText(row, 1, name);
    m_pGrid->SetItemText(row, 2, m_aServers[i].StrIp);
    m_pGrid->SetCellType(row, 0, RUNTIME_CLASS(CGridCellCheck2));
  }
  if (m_iChosenRow > 0)
    if (auto* cell = dynamic_cast<CGridCellCheck2*>(m_pGrid->GetCell(m_iChosenRow, 0))) cell->SetCheck(true);
  CheckDlgButton(1545, m_bManualPreferred ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Moves the single tick. The old row is cleared before the new one is set, so choosing the same
// row again leaves it ticked. The header row and rows above 127 are refused.
void CDlgNetWorkSet::ChooseRow(int iRow) {
  if (iRow <= 0 || iRow > 127 || !m_pGrid) return;
  if (m_iChosenRow > 0)
    if (auto* cell = dynamic_cast<CGridCellCheck2*>(m_pGrid->GetCell(m_iChosenRow, 0))) cell->SetCheck(false);
  if (auto* cell = dynamic_cast<CGridCellCheck2*>(m_pGrid->GetCell(iRow, 0))) cell->SetCheck(true);
  m_iChosenRow = static_cast<int8_t>(iRow);
}

BOOL CDlgNetWorkSet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* h = reinterpret_cast<const NMHDR*>(lParam);
  if (h && h->idFrom == kGridTradeServers && m_pGrid && (static_cast<int>(h->code) == -101 || h->code == 2)) {
    ChooseRow(m_pGrid->GetFocusCell().row);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgNetWorkSet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 1540:
      // The controls are read into the members first, because SaveTradeServers writes from the
      // members.
      if (m_RunModeList.m_hWnd) m_iRunMode = m_RunModeList.GetCurSel() > 0 ? 1 : 0;
      m_bManualPreferred = IsDlgButtonChecked(1545) ? 1 : 0;
      SaveTradeServers();
      EndDialog(IDOK);
      return TRUE;
    case 1541: EndDialog(IDCANCEL); return TRUE;
    case 1314: StartSpeedTest(); return TRUE;
    case 1542: {
      CDlgConnectSet dlg(this);
      T_ProxySetting s;
      int32_t use = 0, green = 0;
      if (!m_StrUser.IsEmpty() && ReadProxyFile(m_StrUser, s, use, green)) {
        m_bUseProxy = use > 0;
        dlg.SetProxySetting(s);
      }
      dlg.SetInitData(m_StrUser, m_bUseProxy, 0, 0, 0);
      dlg.DoModal();
      return TRUE;
    }
    default: break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgNetWorkSet::ProbeTexts(const T_PingOutcome& o, CString& StrTime, CString& StrSpeed) {
  // The time is emptied first, so only a measured probe shows one: 35 gives "35 ms" and a rating,
  // while a time-out or failure gives its text alone.
  StrTime.Empty();
  switch (o.kind) {
    case T_PingOutcome::Kind::Measured:
      StrTime.Format(u"%ld ms", o.lMs);
      StrSpeed = SpeedRating(o.lMs);
      break;
    case T_PingOutcome::Kind::TimedOut: StrSpeed = u"链接超时"; break;
    case T_PingOutcome::Kind::Failed: StrSpeed = u"链接失败"; break;
  }
}

T_PingOutcome CDlgNetWorkSet::TestServer(const T_PlusInfo& Server) {
  const std::string ip = qtstr::ToUtf8(Server.StrIp).substr(0, 1024);
  CPing ping;
  T_PingResult result{};
  // A preset mark for no measurement: the echo counts only if Ping returns 0 and has overwritten
  // this value.
  result.dwRoundTrip = 0xFFFFFFFF;
  if (IsValidPingHost(ip) && ping.Ping(1, ip.c_str(), nullptr, &result) == 0 && result.dwRoundTrip != 0xFFFFFFFF) {
    T_PingOutcome o;
    o.kind = T_PingOutcome::Kind::Measured;
    o.lMs = static_cast<long>(result.dwRoundTrip);
    return o;
  }
  // no echo (no ICMP socket, no answer in time): the system's ping tells a time-out from a failure
  return PingByProcess(ip);
}

void CDlgNetWorkSet::StartSpeedTest() {
  // A joinable worker is running or waiting for OnTimer to join it, so a second start is ignored.
  if (m_Worker.joinable()) return;
  auto test = std::make_shared<T_SpeedTest>();
  m_pTest = test;
  const std::vector<T_PlusInfo> servers = m_aServers;
  const HWND target = m_hWnd;
  m_Worker = std::thread([test, servers, target] {
    SetThreadName(static_cast<DWORD>(-1), "NetWorkSet");
    // The stop flag is looked at between probes; a probe already begun runs to its end.
    for (size_t i = 0; i < servers.size() && !test->bStop; ++i) {
      const T_PingOutcome o = TestServer(servers[i]);
      auto* row = new T_RowTexts{static_cast<int>(i) + 1, CString(), CString()};
      ProbeTexts(o, row->StrTime, row->StrSpeed);
      // Once posted, the row belongs to the message; if the test was stopped or the post failed,
      // it has to be freed here.
      if (test->bStop || !::PostMessageW(target, kMsgSpeedRow, 0, reinterpret_cast<LPARAM>(row))) delete row;
    }
    test->bDone = true;
  });
  m_llStart = static_cast<int64_t>(qtclock::NowMs());
  if (CWnd* b = GetDlgItem(1314)) b->EnableWindow(FALSE);
  SetTimer(kTimerSpeedWatch, 100, nullptr);
}

LRESULT CDlgNetWorkSet::OnSpeedRow(WPARAM, LPARAM lParam) {
  std::unique_ptr<T_RowTexts> row(reinterpret_cast<T_RowTexts*>(lParam));
  if (!row || !m_pGrid || row->iRow >= m_pGrid->GetRowCount()) return 0;
  m_pGrid->SetItemText(row->iRow, 3, row->StrTime);
  m_pGrid->SetItemText(row->iRow, 4, row->StrSpeed);
  m_pGrid->Refresh();
  return 0;
}

void CDlgNetWorkSet::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerSpeedWatch) return CDialog::OnTimer(nIDEvent);
  if (!m_Worker.joinable()) {
    KillTimer(kTimerSpeedWatch);
    return;
  }
  // never waits for a probe: past the limit the worker is told to stop, and
  // it is joined once it says it is done
  if (!m_pTest->bDone) {
    if (static_cast<int64_t>(qtclock::NowMs()) - m_llStart > kSpeedTestLimitMs) m_pTest->bStop = true;
    return;
  }
  // bDone is the last thing the worker sets, so this join hardly waits. It also makes m_Worker
  // free for the next test.
  m_Worker.join();
  if (CWnd* b = GetDlgItem(1314)) b->EnableWindow(TRUE);
  KillTimer(kTimerSpeedWatch);
}

void CDlgNetWorkSet::OnDestroy() {
  StopWorker();
  // rows the worker posted and no one took
  MSG m;
  // Must run while the window still exists: records in messages dropped with the window would not
  // be freed.
  while (::PeekMessageW(&m, m_hWnd, kMsgSpeedRow, kMsgSpeedRow, PM_REMOVE))
    delete reinterpret_cast<T_RowTexts*>(m.lParam);
  CDialog::OnDestroy();
}
