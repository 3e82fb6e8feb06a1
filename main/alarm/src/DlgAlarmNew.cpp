/*
 * Logs fired alarms in the grid of a modeless popup that the main frame keeps a pointer to, with
 * an embedded panel for the alarm settings above the grid. Each alarm takes the same path:
 * InsertAlarmRow adds a row under the header and stores its key in m_mapRows, the six texts are
 * written, and ShowAlarmWindow decides whether to come to the front. An id in the item data of
 * column 0 ties a grid row to its key, and removals and double clicks go through it. The alarm
 * centre may come into being later than the window, in which case RefreshAlarmFlags connects the
 * two.
 */
#include "DlgAlarmNew.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "DlgAlarmSettingNew.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "GridCellSys.h"
#include "GridQuoteCells.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "UtilTool.h"

namespace {

constexpr UINT kCellFormat = 0x825;
struct T_Header {
  const char16_t* key;
  const char16_t* text;
};
// The order here is the column order of the texts arrays in the three methods that add alarms. The
// price has to stay at index 3, because SetCellType and OnSkinUpdateMsg address that column by
// number.
constexpr T_Header kHeaders[6] = {{u"DlgAlarm_219_0", u"时间"},   {u"DlgAlarm_223_0", u"名称"},
                                  {u"DlgAlarm_224_0", u"代码"},   {u"DlgAlarm_227_0", u"价格"},
                                  {u"DlgAlarm_231_0", u"成交量"}, {u"DlgAlarm_235_0", u"预警条件"}};

// Takes the number of decimals from the merch, so pMerch must not be null; the callers return
// early on a null one.
CString MerchNumber(float f, CMerch* pMerch) { return Float2String(f, pMerch->m_iSaveDec, 0, 1, 0); }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAlarmNew, CDialogEx)
  ON_BN_CLICKED(CDlgAlarmNew::kIdAlarmOn, OnAlarmSwitch)
  ON_BN_CLICKED(CDlgAlarmNew::kIdNoPrompt, OnNoPromptSwitch)
  ON_BN_CLICKED(CDlgAlarmNew::kIdClear, OnClear)
  ON_WM_CLOSE()
  ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

CDlgAlarmNew::CDlgAlarmNew(CWnd* pParent) : CDialogEx(IDD, pParent) {
  CQintorDoc* doc = GetAppDocument();
  if (doc && doc->m_pAbsCenterManager) {
    m_pDataCenter = doc->m_pAbsCenterManager;
    m_pAlarmCenter = doc->m_pAlarmCenter;
    // From here the centre holds a pointer to this window, which the destructor has to take back.
    if (m_pAlarmCenter) m_pAlarmCenter->AddNotify(this);
  }
}

CDlgAlarmNew::~CDlgAlarmNew() {
  // the document may have let its centre go first (the frame's end)
  CQintorDoc* doc = GetAppDocument();
  if (m_pAlarmCenter && doc && doc->m_pAlarmCenter == m_pAlarmCenter) m_pAlarmCenter->DelNotify(this);
  // The panel belongs to this window. Its own destructor takes it off the data centre's listener
  // list.
  delete m_pSettingPanel;
  m_pSettingPanel = nullptr;
  // The frame's pointer is cleared only if it still names this window, so that GetFramePopup does
  // not hand out a deleted dialog.
  if (CMainFrame* frame = CMainFrame::GetInstance(); frame && frame->GetAlarmDialog() == this)
    frame->SetAlarmDialog(nullptr);
}

// Returns the popup the frame already holds. With bCreate false it only looks, which lets a caller
// act on an existing window without bringing one into being. The result is null without a frame
// window or when Create fails.
CDlgAlarmNew* CDlgAlarmNew::GetFramePopup(bool bCreate) {
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame || !frame->GetSafeHwnd()) return nullptr;
  if (auto* dlg = dynamic_cast<CDlgAlarmNew*>(frame->GetAlarmDialog())) return dlg;
  if (!bCreate) return nullptr;
  auto* dlg = new CDlgAlarmNew(frame);
  if (!dlg->Create(IDD, frame)) {
    delete dlg;
    return nullptr;
  }
  // Registered only after Create has succeeded, so the frame does not get a pointer to a dialog
  // that has no window.
  frame->SetAlarmDialog(dlg);
  return dlg;
}

void CDlgAlarmNew::ToggleFramePopup() {
  CDlgAlarmNew* dlg = GetFramePopup(true);
  if (!dlg || !dlg->GetSafeHwnd()) return;
  dlg->ShowWindow(dlg->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

// The object frees itself once its window is gone, so it must be made with new, as GetFramePopup
// does, and must not be touched after DestroyWindow.
void CDlgAlarmNew::PostNcDestroy() {
  CDialogEx::PostNcDestroy();
  delete this;
}

void CDlgAlarmNew::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, kIdAlarmOn, m_iAlarmOn);
  DDX_Check(pDX, kIdNoPrompt, m_iNoPrompt);
}

// The order matters: RefreshAlarmFlags may still take up the alarm centre, which
// CreateSettingPanel then hands to the panel, and LayoutControls needs the grid and the panel to
// exist.
BOOL CDlgAlarmNew::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"322");
  CenterWindow();
  InitAlarmGrid();
  RefreshAlarmFlags();
  CreateSettingPanel();
  LayoutControls();
  UpdateData(FALSE);
  return TRUE;
}

// Creation is guarded by the window handles, so a second call only resets font, rows, columns and
// headers. The controls start with an empty rectangle and get their size from LayoutControls.
void CDlgAlarmNew::InitAlarmGrid() {
  CRect empty(0, 0, 0, 0);
  if (!m_XSBVert.GetSafeHwnd() && m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | 0x100, this, &empty, kIdScroll)) {
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBVert.ShowWindow(SW_SHOW);
  }
  if (!m_Grid.GetSafeHwnd()) {
    if (!m_Grid.Create(empty, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
    if (CGridDefaultCell* d = m_Grid.GetDefaultCell(FALSE, FALSE)) d->SetFormat(kCellFormat);
    m_Grid.ShowGridLines(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetEditable(FALSE);
  }
  m_Grid.SetFont(GetFont());
  m_Grid.DeleteAllItems();
  if (!m_Grid.SetColumnCount(6) || !m_Grid.SetFixedRowCount(1)) return;
  // If the scroll bar could not be created, the grid gets a null pointer for it and LayoutControls
  // reserves no width.
  m_Grid.SetXScrollBars(nullptr, m_XSBVert.GetSafeHwnd() ? &m_XSBVert : nullptr);
  SetGridHeaders();
}

void CDlgAlarmNew::SetGridHeaders() {
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() < 1) return;
  for (int c = 0; c < 6 && c < m_Grid.GetColumnCount(); ++c) {
    m_Grid.SetItemText(0, c, CLanguage::GetInistance().TranslateText(kHeaders[c].key, kHeaders[c].text));
    m_Grid.SetItemTextFormat(0, c, kCellFormat);
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, c))) cell->SetBorderFlags(0x80, true);
  }
}

void CDlgAlarmNew::CreateSettingPanel() {
  if (m_pSettingPanel) return;
  auto* panel = new CDlgAlarmSettingNew(nullptr);
  // The centre has to be set before Create, because the panel's OnInitDialog runs inside Create
  // and reads the alarm type and the lists from it.
  panel->SetAlarmCenter(m_pAlarmCenter);
  if (!panel->Create(CDlgAlarmSettingNew::IDD, this)) {
    delete panel;
    return;
  }
  m_pSettingPanel = panel;
  m_pSettingPanel->ShowWindow(SW_SHOW);
}

// For a client area of 600 by 400 the usable area is 5 to 595 across and 5 to 365 down, so middle
// is 185. The panel takes 5 to 185, the grid 195 to 365 with a width of 574, and the scroll bar
// the last 16 pixels. The bottom row of controls lies at 370 to 395.
void CDlgAlarmNew::LayoutControls() {
  if (!GetSafeHwnd()) return;
  CRect area;
  GetClientRect(&area);
  area.DeflateRect(5, 5);
  area.bottom -= 30;
  const int middle = area.top + area.Height() / 2;
  if (m_pSettingPanel && m_pSettingPanel->GetSafeHwnd())
    m_pSettingPanel->MoveWindow(area.left, area.top, area.Width(), middle - area.top);
  if (m_Grid.GetSafeHwnd()) {
    const int bar = m_XSBVert.GetSafeHwnd() ? 16 : 0;
    m_Grid.MoveWindow(area.left, middle + 10, area.Width() - bar, area.bottom - middle - 10);
    if (bar) m_XSBVert.MoveWindow(area.right - bar, middle + 10, bar, area.bottom - middle - 10);
    m_Grid.ExpandColumnsToFit(TRUE);
    m_Grid.AutoSizeRows();
    m_Grid.Invalidate();
  }
  const int top = area.bottom + 30 - 25, bottom = area.bottom + 30;
  auto place = [&](UINT id, int l, int r) {
    if (CWnd* w = GetDlgItem(id)) w->MoveWindow(l, top, r - l, bottom - top);
  };
  place(kIdAlarmOn, area.left, area.left + 70);
  place(kIdNoPrompt, area.left + 75, area.left + 145);
  place(kIdClear, area.right - 70, area.right);
}

void CDlgAlarmNew::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before the child windows exist, so LayoutControls tests each handle itself.
  LayoutControls();
}

// Closing only hides the window, so the logged rows stay and further alarms can still be added.
void CDlgAlarmNew::OnClose() { ShowWindow(SW_HIDE); }

void CDlgAlarmNew::RefreshAlarmFlags() {
  // made before the markets were synchronised: the centre made since is taken up
  CQintorDoc* doc = GetAppDocument();
  if (!m_pAlarmCenter && doc && doc->m_pAlarmCenter) {
    m_pDataCenter = doc->m_pAbsCenterManager;
    m_pAlarmCenter = doc->m_pAlarmCenter;
    m_pAlarmCenter->AddNotify(this);
    if (m_pSettingPanel) {
      m_pSettingPanel->SetAlarmCenter(m_pAlarmCenter);
      m_pSettingPanel->SetControlsFromAlarmType(m_pAlarmCenter->GetAlarmtType());
      m_pSettingPanel->RefreshAlarmLists();
    }
  }
  // Without a centre the two fields keep their values and are only shown again.
  if (m_pAlarmCenter) {
    m_iAlarmOn = m_pAlarmCenter->GetAlarmFlag() ? 1 : 0;
    m_iNoPrompt = m_pAlarmCenter->GetPromptFlag() ? 1 : 0;
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
}

void CDlgAlarmNew::OnAlarmSwitch() {
  if (!m_pAlarmCenter) return;
  UpdateData(TRUE);
  m_pAlarmCenter->SetAlarmFlag(m_iAlarmOn);
}

void CDlgAlarmNew::OnNoPromptSwitch() {
  if (!m_pAlarmCenter) return;
  UpdateData(TRUE);
  m_pAlarmCenter->SetPromptFlag(m_iNoPrompt);
}

void CDlgAlarmNew::RedrawGrid() {
  if (m_Grid.GetSafeHwnd()) m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Empties the log only; the conditions held by the alarm centre are not touched. The map is
// cleared with the rows, since its ids refer to them.
void CDlgAlarmNew::OnClear() {
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.DeleteNonFixedRows();
  m_mapRows.clear();
  m_Grid.Refresh();
  RedrawGrid();
}

// A time of zero or less gives an empty text instead of a made-up clock time. Five past nine is
// shown as 09:05.
CString CDlgAlarmNew::TimeText(const CGmtTime& Time) {
  if (Time.GetTime() <= 0) return CString();
  CString s;
  s.Format(u"%02d:%02d", Time.GetHour(), Time.GetMinute());
  return s;
}

CString CDlgAlarmNew::GetAlarmTimeText() {
  if (!m_pDataCenter) return CString();
  return TimeText(m_pDataCenter->GetServerTime());
}

// Puts the newest alarm directly under the header and returns its row, or -1 on failure, in which
// case callers write nothing. The row count includes the header, so a count of 1 means an empty
// log and the row is appended.
int CDlgAlarmNew::InsertAlarmRow(const T_AlarmRow& Row) {
  if (!m_Grid.GetSafeHwnd()) return -1;
  const int n = m_Grid.GetRowCount();
  const int row = m_Grid.InsertRow(u"", n == 1 ? -1 : 1);
  if (row < 0) return -1;
  // The log is full, so the oldest row, which is the last one, goes. Its key stays in the map
  // until ForgetGoneRows sweeps it.
  if (n >= kMaxRows) m_Grid.DeleteRow(m_Grid.GetRowCount() - 1);
  // Ids count up and do not depend on the position, since each insertion moves the older rows
  // down.
  const LPARAM id = m_iNextRow++;
  m_mapRows[id] = Row;
  m_Grid.SetItemData(row, 0, id);
  ForgetGoneRows();
  return row;
}

// Rebuilds the map from the ids still in the grid, but only once it outgrows the row count. That
// count includes the header, so one stale key can linger: with 10 grid rows there are 9 alarms,
// and the sweep starts at 11 keys. A stale key does no harm, as lookups start from the grid.
void CDlgAlarmNew::ForgetGoneRows() {
  if (m_mapRows.size() <= static_cast<size_t>(m_Grid.GetRowCount())) return;
  std::map<LPARAM, T_AlarmRow> kept;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
    auto it = m_mapRows.find(m_Grid.GetItemData(r, 0));
    if (it != m_mapRows.end()) kept.insert(*it);
  }
  m_mapRows.swap(kept);
}

// The header row, rows out of range and rows without a key give null. The pointer leads into
// m_mapRows and is good only until that entry is erased.
const CDlgAlarmNew::T_AlarmRow* CDlgAlarmNew::RowOf(int iRow) const {
  if (!m_Grid.GetSafeHwnd() || iRow < 1 || iRow >= m_Grid.GetRowCount()) return nullptr;
  auto it = m_mapRows.find(m_Grid.GetItemData(iRow, 0));
  return it == m_mapRows.end() ? nullptr : &it->second;
}

void CDlgAlarmNew::OnMerchAlarm(CMerch* pMerch, const CString& StrText) {
  if (!pMerch || !pMerch->m_pRealtimePrice) return;
  T_AlarmRow key;
  key.m_iKind = ERKMerch;
  key.m_pSubject = pMerch;
  // Market and code are kept beside the pointer so that a double click can open the merch without
  // dereferencing m_pSubject.
  key.m_iMarketId = pMerch->m_iMarketId;
  key.m_StrCode = pMerch->m_StrMerchCode;
  const int row = InsertAlarmRow(key);
  if (row < 0) return;
  const CRealtimePrice& q = *pMerch->m_pRealtimePrice;
  const CString texts[6] = {GetAlarmTimeText(),
                            CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch, EGMMDispFirst),
                            pMerch->m_StrMerchCode,
                            MerchNumber(q.m_fPriceNew, pMerch),
                            Float2String(q.m_fVolumeCur, 0, 0, 1, 0),
                            StrText};
  for (int c = 0; c < 6; ++c) {
    m_Grid.SetItemText(row, c, texts[c]);
    m_Grid.SetItemTextFormat(row, c, kCellFormat);
  }
  m_Grid.AutoSizeRows();
  RedrawGrid();
  ShowAlarmWindow();
}

void CDlgAlarmNew::OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) {
  if (!pArbitrage) return;
  T_AlarmRow key;
  key.m_iKind = ERKArbitrage;
  key.m_pSubject = pArbitrage;
  // A copy of the model, so the row can still be compared with the manager's models when the
  // original object is gone.
  key.m_Arbitrage = *pArbitrage;
  const int row = InsertAlarmRow(key);
  if (row < 0) return;
  const float spread = pArbitrage->GetPrice(EAHLatestSpread);
  const CString price =
      spread == KArbitragePriceNone ? CString() : Float2SymbolString(spread, 0.f, pArbitrage->m_iSaveDec, 0, 1, 0);
  m_Grid.SetCellType(row, 3, RUNTIME_CLASS(CGridCellSymbol));
  const CString texts[6] = {GetAlarmTimeText(), pArbitrage->GetShowName(), CString(), price, CString(), StrText};
  for (int c = 0; c < 6; ++c) {
    m_Grid.SetItemText(row, c, texts[c]);
    m_Grid.SetItemTextFormat(row, c, kCellFormat);
  }
  RedrawGrid();
  ShowAlarmWindow();
}

// A null pPrice or pVolume leaves its cell empty, which keeps a missing value apart from a real 0.
void CDlgAlarmNew::AddMonitorAlarm(CMerch* pMerch, const CGmtTime& Time, const float* pPrice, const float* pVolume,
                                   const CString& StrText) {
  if (!pMerch || !pMerch->m_pRealtimePrice) return;
  T_AlarmRow key;
  key.m_iKind = ERKMerch;
  key.m_pSubject = pMerch;
  key.m_iMarketId = pMerch->m_iMarketId;
  key.m_StrCode = pMerch->m_StrMerchCode;
  const int row = InsertAlarmRow(key);
  if (row < 0) return;
  m_Grid.SetCellType(row, 3, RUNTIME_CLASS(CGridCellSymbol));
  // one clock for the column: the monitor's time shown as the alarms'
  const CString texts[6] = {TimeText(Time),
                            CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch, EGMMDispFirst),
                            pMerch->m_StrMerchCode,
                            pPrice ? MerchNumber(*pPrice, pMerch) : CString(),
                            pVolume ? Float2String(*pVolume, 0, 0, 1, 0) : CString(),
                            StrText};
  for (int c = 0; c < 6; ++c) {
    m_Grid.SetItemText(row, c, texts[c]);
    m_Grid.SetItemTextFormat(row, c, kCellFormat);
  }
  RedrawGrid();
  ShowAlarmWindow();
}

// Comes to the front only if alarms are on, the no-prompt switch is off and the type contains
// EATDialog. Otherwise the alarm is still logged, because callers add the row first.
void CDlgAlarmNew::ShowAlarmWindow() {
  if (!m_pAlarmCenter || !m_pAlarmCenter->GetAlarmFlag() || m_pAlarmCenter->GetPromptFlag() ||
      !CheckFlag(static_cast<DWORD>(m_pAlarmCenter->GetAlarmtType()), EATDialog))
    return;
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
    HWND foreground = ::GetForegroundWindow();
    const DWORD other = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
    const DWORD own = ::GetCurrentThreadId();
    // Windows limits which thread may set the foreground window. Sharing the input state with the
    // thread that owns it lets SetForegroundWindow succeed, and the attachment must be undone
    // afterwards.
    const bool attached = other && other != own && ::AttachThreadInput(own, other, TRUE);
    main->ShowWindow(SW_SHOW);
    // Topmost and straight back again raises the window above the others without pinning it there.
    main->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    main->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    main->SetForegroundWindow();
    if (attached) ::AttachThreadInput(own, other, FALSE);
  }
  if (GetSafeHwnd()) {
    ShowWindow(SW_SHOW);
    UpdateData(FALSE);
  }
}

void CDlgAlarmNew::OnAlarmStateChanged(long lSubject, int iKind) {
  if (iKind >= 16 || !m_Grid.GetSafeHwnd()) return;
  if (iKind == EASKMerchRemoved || iKind == EASKArbitrageRemoved) {
    if (!lSubject) return;
    const void* subject = reinterpret_cast<const void*>(lSubject);
    // Runs from the bottom up, since deleting a row shifts the ones below it. The subject may
    // already be gone, so its address is only compared.
    for (int r = m_Grid.GetRowCount() - 1; r >= 1; --r) {
      const T_AlarmRow* row = RowOf(r);
      if (row && row->m_pSubject == subject) m_Grid.DeleteRow(r);
    }
    ForgetGoneRows();
  } else if (iKind == EASKAllCleared) {
    m_Grid.DeleteNonFixedRows();
    m_mapRows.clear();
  }
  m_Grid.Refresh();
  RedrawGrid();
}

void CDlgAlarmNew::OnAlarmListChanged() {
  if (m_pSettingPanel) m_pSettingPanel->RefreshAlarmLists();
}

// The header and rows without a key give ERKNone. The cast is there because GetCell is called on a
// grid that is const in this method.
int CDlgAlarmNew::GetRowKind(int iRow) const {
  if (!m_Grid.GetSafeHwnd() || iRow < 0 || iRow >= m_Grid.GetRowCount() ||
      !const_cast<CGridCtrl&>(m_Grid).GetCell(iRow, 1))
    return ERKNone;
  const T_AlarmRow* row = RowOf(iRow);
  return row ? row->m_iKind : ERKNone;
}

void CDlgAlarmNew::OnGridDblClick(int iRow) {
  if (iRow <= 0 || !m_Grid.GetCell(iRow, 0)) return;
  const T_AlarmRow* row = RowOf(iRow);
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!row || !frame) return;
  if (row->m_iKind == ERKMerch) {
    frame->ShowMerchByCode(row->m_iMarketId, row->m_StrCode, 33351);
  } else if (row->m_iKind == ERKArbitrage) {
    // only a model the manager still holds opens
    std::vector<CArbitrage> held;
    CArbitrageManage::Instance()->GetArbitrageDatas(held);
    for (const CArbitrage& a : held)
      if (a == row->m_Arbitrage) {
        frame->SwitchArbitrageView(a, nullptr);
        return;
      }
  }
}

BOOL CDlgAlarmNew::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kIdGrid && hdr->code == NM_DBLCLK) {
    OnGridDblClick(reinterpret_cast<NM_GRIDVIEW*>(lParam)->iRow);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// Retranslates the dialog, the panel and the headers. Alarms already logged keep the names and
// texts they were written with.
bool CDlgAlarmNew::OnUiUpdateMsg() {
  if (!m_Grid.GetSafeHwnd()) return false;
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"322");
  if (m_pSettingPanel) m_pSettingPanel->OnLanguageChanged();
  SetGridHeaders();
  m_Grid.Invalidate();
  return true;
}

void CDlgAlarmNew::OnSkinUpdateMsg(int iKind) {
  SetGridHeaders();
  // Any other kind needs only the headers set again; kind 2 also renews the scroll bar, the skin
  // and the cell backgrounds.
  if (iKind != 2) return;
  if (m_XSBVert.GetSafeHwnd()) {
    m_XSBVert.InitResurceId();
    m_XSBVert.Invalidate();
  }
  ResetSkin(0);
  if (!m_Grid.GetSafeHwnd()) return;
  CQintorDoc* doc = GetAppDocument();
  const COLORREF back = doc ? static_cast<COLORREF>(doc->m_FaceScheme.GetSysColor(ESCBackground)) : RGB(0, 0, 0);
  for (int r = 1; r < m_Grid.GetRowCount(); ++r)
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
      if (c == 3) m_Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
      m_Grid.SetItemBkColour(r, c, back);
    }
}
