/*
 * Shows the measured servers in a grid where the user can reorder them, ping them again and
 * confirm the result. Row 0 is the header, so grid row n stands for m_aServers[n - 1]. The
 * optimiser's callbacks are turned into one window message, and its handler updates the grid and
 * the array. m_bTesting marks a running ping round: results count only while it is set, and
 * OnConnect refuses to finish. Confirming puts the selected server first, hands the array to the
 * optimiser and ends the dialog.
 */
#include "DlgManual.h"

#include "CellID.h"
#include "GridCtrl.h"
#include "Language.h"

BEGIN_MESSAGE_MAP(CDlgManual, CDialog)
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_BN_CLICKED(1129, OnReDetect)
ON_BN_CLICKED(1109, OnConnect)
ON_BN_CLICKED(1107, OnMoveUp)
ON_BN_CLICKED(1108, OnMoveDown)
ON_MESSAGE(kMsgOptimize, OnOptimizeMessage)
END_MESSAGE_MAP()

CDlgManual::CDlgManual(CWnd* pParent) : CDialog(IDD_MANUAL, pParent) {}

CDlgManual::~CDlgManual() {
  // Pairs with AddNotify in OnInitDialog; the flag skips a dialog that was never registered.
  if (m_bRegistered) COptimizeServer::Instance()->RemoveNotify(this);
}

BOOL CDlgManual::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"449");
  COptimizeServer::Instance()->AddNotify(this);
  m_bRegistered = true;
  m_pGrid = std::make_unique<CGridCtrl>();
  CRect client;
  GetClientRect(&client);
  m_pGrid->Create(CRect(2, 2, client.right - 40, client.bottom - 30), this, kGridManual);
  m_pGrid->SetColumnCount(6);
  m_pGrid->SetFixedRowCount(1);
  m_pGrid->SetRowCount(1);
  m_pGrid->SetListMode(TRUE);
  const char16_t* heads[] = {u"名称", u"地址", u"类型", u"最大在线", u"ping", u"综合得分"};
  for (int c = 0; c < 6; ++c) {
    m_pGrid->SetItemText(0, c, c == 4 ? CString(heads[c]) : LgConvertTS(heads[c]));
    m_pGrid->SetItemTextFormat(0, c, 0x825);
  }
  // Columns 1 and 3 are filled like the others but get zero width, so the user does not see them.
  m_pGrid->SetColumnWidth(1, 0);
  m_pGrid->SetColumnWidth(3, 0);
  FillGrid();
  CRect r;
  GetClientRect(&r);
  OnSize(0, r.Width(), r.Height());
  // The first ping round starts 5 s after opening; OnTimer kills the timer, so each SetTimer gives
  // one round.
  SetTimer(kTimerRePing, 5000, nullptr);
  return TRUE;
}

// Takes the record as a parameter so that a caller can show values that are not in m_aServers, as
// OnOptimizeMessage does.
void CDlgManual::SetRow(int iRow, const CServerState& s) {
  COptimizeServer* o = COptimizeServer::Instance();
  CString text;
  m_pGrid->SetItemText(iRow, 0, LgConvertTS(s.m_StrName));
  m_pGrid->SetItemText(iRow, 1, s.m_StrAddr);
  m_pGrid->SetItemText(iRow, 2, LgConvertTS(o->GetNetTypeString(s.m_iNetType)));
  text.Format(u"%d", s.m_iMaxOnline);
  m_pGrid->SetItemText(iRow, 3, text);
  if (s.m_iPing == COptimizeServer::GetMaxPingValue())
    text = LgConvertTS(u"超时");
  else
    text.Format(u"%u", static_cast<unsigned>(s.m_iPing));
  m_pGrid->SetItemText(iRow, 4, text);
  text.Format(u"%d", s.m_iScore);
  m_pGrid->SetItemText(iRow, 5, text);
  for (int c = 0; c < 6; ++c) m_pGrid->SetItemTextFormat(iRow, c, 0x825);
}

void CDlgManual::FillGrid() {
  // An empty list returns before the deletion, so rows already shown stay.
  if (!m_pGrid || m_aServers.IsEmpty()) return;
  m_pGrid->DeleteNonFixedRows();
  for (INT_PTR i = 0; i < m_aServers.GetSize(); ++i) {
    const int row = m_pGrid->InsertRowNoUpdate(u"", -1);
    SetRow(row, m_aServers[i]);
  }
  m_pGrid->Refresh();
}

int CDlgManual::SelectedRow() const {
  if (!m_pGrid) return -1;
  const CCellRange r = m_pGrid->GetSelectedCellRange();
  return m_pGrid->IsValidRange(r) ? r.GetMinRow() : -1;
}

void CDlgManual::MoveUp() {
  const int row = SelectedRow();
  // Row 1 is the first server and cannot rise; this also stops the -1 of no selection. Row 3 swaps
  // entries 2 and 1, and the selection follows to row 2.
  if (row < 2 || row >= m_pGrid->GetRowCount()) return;
  const CServerState moved = m_aServers[row - 1];
  m_aServers[row - 1] = m_aServers[row - 2];
  m_aServers[row - 2] = moved;
  SetRow(row - 1, m_aServers[row - 2]);
  SetRow(row, m_aServers[row - 1]);
  m_pGrid->SetSelectedRange(row - 1, 0, row - 1, 5, TRUE);
  m_pGrid->Refresh();
}

void CDlgManual::MoveDown() {
  const int row = SelectedRow();
  // With 4 servers the grid has 5 rows: row 4 is the last and stays, row 3 swaps entries 2 and 3.
  if (row < 1 || row >= m_pGrid->GetRowCount() - 1) return;
  const CServerState moved = m_aServers[row - 1];
  m_aServers[row - 1] = m_aServers[row];
  m_aServers[row] = moved;
  SetRow(row, m_aServers[row - 1]);
  SetRow(row + 1, m_aServers[row]);
  m_pGrid->SetSelectedRange(row + 1, 0, row + 1, 5, TRUE);
  m_pGrid->Refresh();
}

// Takes a grid row. Row 3 is index 2, so A, B, C, D becomes C, A, B, D. Row -1 or a row out of
// range keeps the order, and the sort indices are renumbered in either case.
void CDlgManual::MoveServerToFront(int iRow) {
  const int rows = m_pGrid ? m_pGrid->GetRowCount() : static_cast<int>(m_aServers.GetSize()) + 1;
  const int index = iRow - 1;
  if (index >= 1 && index < rows - 1 && index < m_aServers.GetSize()) {
    CServerState s = m_aServers[index];
    m_aServers.RemoveAt(index);
    m_aServers.InsertAt(0, s);
  }
  for (INT_PTR i = 0; i < m_aServers.GetSize(); ++i) m_aServers[i].m_iSortIndex = static_cast<int32_t>(i);
}

void CDlgManual::EnableControls(bool bOn) {
  for (UINT id : {1107u, 1108u, 1129u, 1109u})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bOn);
  if (m_pGrid) m_pGrid->EnableWindow(bOn);
}

void CDlgManual::StartRePing() {
  // Set before the pings are forced, because OnOptimizeMessage drops results that arrive while it
  // is false.
  m_bTesting = true;
  EnableControls(false);
  COptimizeServer::Instance()->SetForcePingFlag(true);
  COptimizeServer::Instance()->ForceRePingServer();
}

void CDlgManual::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerRePing) return CDialog::OnTimer(nIDEvent);
  KillTimer(kTimerRePing);
  StartRePing();
}

void CDlgManual::OnReDetect() {
  KillTimer(kTimerRePing);
  SetTimer(kTimerRePing, 5000, nullptr);
  StartRePing();
}

void CDlgManual::OnConnect() {
  if (m_bTesting) return;
  KillTimer(kTimerRePing);
  MoveServerToFront(SelectedRow());
  COptimizeServer::Instance()->SetManualSortResult(m_aServers);
  EndDialog(IDOK);
}

// Closing the window counts as confirming, so it too does nothing while a test runs.
void CDlgManual::OnClose() { OnConnect(); }

void CDlgManual::OnFinishSortServer() {
  // SendMessageW runs the handler on the window's thread and waits for it. The codes are 0 for
  // sorted, 1 for all pinged and 2 for one server's result.
  if (m_hWnd) ::SendMessageW(m_hWnd, kMsgOptimize, 0, 0);
}

void CDlgManual::OnFinishAllPing() {
  if (m_hWnd) ::SendMessageW(m_hWnd, kMsgOptimize, 1, 0);
}

void CDlgManual::OnFinishPingServer(const CServerState& State) {
  if (m_hWnd) ::SendMessageW(m_hWnd, kMsgOptimize, 2, reinterpret_cast<LPARAM>(new CServerState(State)));
}

LRESULT CDlgManual::OnOptimizeMessage(WPARAM wParam, LPARAM lParam) {
  // Owns the copy made in OnFinishPingServer, so it is freed on every path; codes 0 and 1 pass no
  // record.
  std::unique_ptr<CServerState> record(reinterpret_cast<CServerState*>(lParam));
  COptimizeServer* o = COptimizeServer::Instance();
  if (wParam == 2) {
    if (m_bTesting && record) {
      CServerState copy = *record;
      copy.m_iScore = o->CalcServerScore(copy);
      for (INT_PTR i = 0; i < m_aServers.GetSize(); ++i) {
        if (!COptimizeServer::BeServerIdentical(m_aServers[i], copy)) continue;
        // Only the shown row gets the new ping and score; m_aServers itself is replaced when code
        // 0 brings the sorted list.
        CServerState shown = m_aServers[i];
        shown.m_iPing = copy.m_iPing;
        shown.m_iScore = copy.m_iScore;
        SetRow(static_cast<int>(i) + 1, shown);
        m_pGrid->Refresh();
        break;
      }
    }
  } else if (wParam == 0) {
    if (m_bTesting) {
      o->SetForcePingFlag(false);
      o->GetSortedServers(m_aServers);
      m_bTesting = false;
      EnableControls(true);
      FillGrid();
    }
  } else if (wParam == 1 && m_bTesting) {
    // Arms the next round, so the pings repeat while the dialog stays open.
    SetTimer(kTimerRePing, 5000, nullptr);
  }
  return 1;
}

BOOL CDlgManual::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
  if (h && h->idFrom == kGridManual && h->code == static_cast<UINT>(NM_DBLCLK)) {
    const int row = SelectedRow();
    if (row >= 0) {
      MoveServerToFront(row);
      COptimizeServer::Instance()->SetManualSortResult(m_aServers);
      EndDialog(IDOK);
    }
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgManual::OnSize(UINT, int cx, int cy) {
  // A size message can arrive before OnInitDialog has made the grid.
  if (!m_pGrid) return;
  auto place = [this](UINT id, const CRect& r) {
    if (CWnd* w = GetDlgItem(id)) w->MoveWindow(&r);
  };
  // For a 400 x 300 client area, button 1107 spans y 126 to 148 and 1108 spans 152 to 174, both
  // from x 371 to 395, and the grid ends at x 369, y 271.
  const int bw = 24, bh = 22, ww = 72;
  place(1107, CRect(cx - 5 - bw, cy / 2 - bh - 2, cx - 5, cy / 2 - 2));
  place(1108, CRect(cx - 5 - bw, cy / 2 + 2, cx - 5, cy / 2 + 2 + bh));
  place(1129, CRect(5, cy - 5 - bh, 5 + ww, cy - 5));
  place(1109, CRect(10 + ww, cy - 5 - bh, 10 + 2 * ww, cy - 5));
  m_pGrid->MoveWindow(CRect(2, 2, cx - 5 - bw - 2, cy - 5 - bh - 2));
  m_pGrid->ExpandColumnsToFit();
  // Repeated after the columns were spread, so that the two hidden ones end at zero width.
  m_pGrid->SetColumnWidth(1, 0);
  m_pGrid->SetColumnWidth(3, 0);
}
