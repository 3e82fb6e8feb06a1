// The Hong Kong market statistics: the table, the store's notices, the
// progress window and the menu.
#include "IoViewMarketData.h"

#include <cstring>

#include "BlockConfig.h"
#include "DlgOffLineData.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "NewMenu.h"
#include "ViewMenuParts.h"
#include "StringHelper.h"
#include "tinyxml.h"

// Fills a grid with one column per trading day of the shown month and six figures for each of four
// market blocks, and can switch to a chart of the same view. Data lives in the shared CMarketData
// store: the view registers there, asks for a month, and reads it back when the store gives
// notice. The notice methods only post kMsgDownload, and OnDownloadMsg then refreshes the table or
// drives the progress window from the message queue. SetMonthKey must run before a query, because
// month download notices are dropped unless they match the shown month. Menu choices come back
// through OnMenuCommand, which relies on the ids ShowMenu just handed out.
IMPLEMENT_DYNCREATE(CIoViewMarketData, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMarketData, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_MESSAGE(CIoViewMarketData::kMsgDownload, OnDownloadMsg)
END_MESSAGE_MAP()

namespace {
// The initialiser runs when the module's statics are set up, so the view type is known before a
// view of this kind can be asked for by its command id. The bool exists only to force that call.
const bool s_bMarketDataRegistered =
    SetIoViewTypeClass(CIoViewMarketData::kCommandId, RUNTIME_CLASS(CIoViewMarketData));

CString TrStats(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}
// Every time within one month gives the same integer, e.g. 15 March 2024 gives 2024 * 100 + 3 =
// 202403, so months can be compared without regard to the day.
int MonthKey(const CGmtTime& t) { return t.GetYear() * 100 + t.GetMonth(); }
}  // namespace

// The key is set before registering, so a notice that comes in at once is already compared with a
// valid month. No window exists yet, and the notice methods then post nothing.
CIoViewMarketData::CIoViewMarketData() {
  SetMonthKey(m_TimeShown);
  CMarketData::Instance().AddNotify(this);
}

CIoViewMarketData::~CIoViewMarketData() {
  // Unregister first, so the store no longer calls into an object that is being torn down.
  CMarketData::Instance().RemoveNotify(this);
  CloseProgress();
}

// The time and its key must change together: the table and menu read m_TimeShown, while the notice
// methods read only the atomic key.
void CIoViewMarketData::SetMonthKey(const CGmtTime& t) {
  m_TimeShown = t;
  m_iShownMonthKey.store(MonthKey(t));
}

bool CIoViewMarketData::IsShownMonth(long lDayTime) const {
  return MonthKey(CGmtTime(static_cast<int64_t>(lDayTime))) == m_iShownMonthKey.load();
}

int CIoViewMarketData::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  // From here the order matters: the scroll bars and grid must exist before they are linked, and
  // the row count must be set before the merges below refer to those rows.
  LoadFaceFromScheme(this);
  m_XSBVert.Create(0x50000101, this, CRect(0, 0, 0, 0), kVScrollId);
  m_XSBHorz.Create(0x50000100, this, CRect(0, 0, 0, 0), kHScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.SetScrollRange(0, 10);
  m_XSBVert.AddMsgListener(m_hWnd);
  m_XSBHorz.AddMsgListener(m_hWnd);
  m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  CGridDefaultCell* cell = m_Grid.GetDefaultCell(FALSE, FALSE);
  cell->SetBackClr(GetIoViewColor(ESCBackground));
  cell->SetTextClr(GetIoViewColor(ESCText));
  cell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.ShowGridLines(TRUE);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetEditable(FALSE);
  // One header row plus four blocks of six figures gives 25. The ten columns are the minimum that
  // UpdateShowData also keeps: two fixed ones and eight for days.
  m_Grid.SetRowCount(25);
  m_Grid.SetColumnCount(10);
  m_Grid.SetFixedColumnCount(2);
  m_Grid.SetFixedRowCount(1);
  m_Grid.GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(2));
  m_Grid.GetDefaultCell(TRUE, FALSE)->SetFont(GetIoViewFont(0));
  m_Grid.GetDefaultCell(FALSE, TRUE)->SetFont(GetIoViewFont(0));
  m_Grid.GetDefaultCell(TRUE, TRUE)->SetFont(GetIoViewFont(0));
  // The block name occupies one cell spanning the six rows of its group.
  for (int r : kFirstRows) m_Grid.MergeCells(r, 0, r + 5, 0);
  CGmtTime now;
  // Without a manager or a server time the month set in the constructor stays.
  if (m_pCenterManager && GetServerTime(now)) SetMonthKey(now);
  InitGridHeader();
  COLORREF face = GetIoViewColor(ESCBackground);
  m_XSBVert.SetFaceChemeColor(face);
  m_XSBHorz.SetFaceChemeColor(face);
  // Asked only after the month key is final, otherwise the download notices for this month would
  // be filtered out. Whatever the store already holds is drawn right after.
  CMarketData::Instance().QueryMonth(static_cast<long>(m_TimeShown.GetTime()));
  UpdateShowData();
  return 0;
}

// Writes the captions that don't depend on the month. It is called again after a language or skin
// change, because cells hold finished text and colours, not references to them.
void CIoViewMarketData::InitGridHeader() {
  if (!m_Grid.GetSafeHwnd()) return;
  const COLORREF bk = GetIoViewColor(ESCBackground), text = GetIoViewColor(ESCText);
  m_Grid.SetItemText(0, 0, TrStats(u"IoViewMarketData_0_13", u"香港市场成交统计"));
  m_Grid.SetItemFgColour(0, 0, text);
  m_Grid.SetItemText(0, 1, TrStats(u"IoViewMarketData_0_8", u"时间"));
  m_Grid.SetItemTextFormat(0, 1, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  const struct {
    const char16_t *key, *text;
  } rows[6] = {{u"IoViewMarketData_0_5", u"上涨"},   {u"IoViewMarketData_0_6", u"下跌"},
               {u"IoViewMarketData_0_7", u"持平"},   {u"IoViewMarketData_0_2", u"资金流入"},
               {u"IoViewMarketData_0_3", u"资金流出"}, {u"IoViewMarketData_0_4", u"资金净值"}};
  for (int g = 0; g < 4; ++g) {
    const int r = kFirstRows[g];
    // A block missing from the configuration leaves its name cell untouched, but its six row
    // captions are still written.
    if (const CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(kBlocks[g])) {
      m_Grid.SetItemText(r, 0, b->m_blockInfo.m_StrBlockName);
      m_Grid.SetItemTextFormat(r, 0, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (int k = 0; k < 6; ++k) {
      m_Grid.SetItemText(r + k, 1, TrStats(rows[k].key, rows[k].text));
      m_Grid.SetItemTextFormat(r + k, 1, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  for (int r = 0; r < m_Grid.GetRowCount(); ++r)
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c) m_Grid.SetItemBkColour(r, c, bk);
}

// Fills the six texts in the row order of InitGridHeader: rise, fall, flat, inflow, outflow, net.
// Net is derived here, so 5 in and 8 out gives -3. A null record gives six dashes.
void CIoViewMarketData::DayTexts(const T_BlockDayStat* p, bool bCompact, CString t[6]) {
  if (!p) {
    for (int k = 0; k < 6; ++k) t[k] = u"-";
    return;
  }
  t[0].Format(u"%d", p->m_iRise);
  t[1].Format(u"%d", p->m_iFall);
  t[2].Format(u"%d", p->m_iFlat);
  t[3] = Float2MorvaneString(bCompact, p->m_fInflow, 2, 1);
  t[4] = Float2MorvaneString(bCompact, p->m_fOutflow, 2, 1);
  t[5] = Float2MorvaneString(bCompact, p->m_fInflow - p->m_fOutflow, 2, 1);
}

// Redraws from the store whatever mode is active. In chart mode the grid is left as it is, so
// switching back must call this again, as SwitchShowType does.
void CIoViewMarketData::UpdateShowData() {
  if (!m_pCenterManager) return;
  if (m_iShowMode == 1) {
    CalcChartData();
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return;
  }
  if (!m_Grid.GetSafeHwnd()) return;
  CDayStatMap days;
  CMarketData::Instance().GetMonthData(m_TimeShown, days);
  // 22 days need 24 columns; 5 days would need 7, but the minimum of 10 applies, and columns 7 to
  // 9 are blanked at the end.
  const int want = std::max(10, static_cast<int>(days.size()) + 2);
  if (want != m_Grid.GetColumnCount()) {
    m_Grid.SetColumnCount(want);
    // The two caption columns are declared fixed again after each resize.
    m_Grid.SetFixedColumnCount(2);
  }
  const COLORREF bk = GetIoViewColor(ESCBackground);
  int c = 2;
  for (const auto& [day, records] : days) {
    const CGmtTime t(static_cast<int64_t>(day));
    CString head;
    head.Format(u"%02d-%02d", t.GetMonth(), t.GetDay());
    m_Grid.SetItemText(0, c, head);
    m_Grid.SetItemFgColour(0, c, GetIoViewColor(ESCText));
    m_Grid.SetItemBkColour(0, c, bk);
    m_Grid.SetItemTextFormat(0, c, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    for (int g = 0; g < 4; ++g) {
      const T_BlockDayStat* rec = nullptr;
      // The scan doesn't stop at a match, so if a block occurs twice in a day the last record is
      // used.
      for (const T_BlockDayStat& s : records)
        if (s.m_iBlockId == kBlocks[g]) rec = &s;
      // a block without a record that day shows "-", not another day's figures
      CString texts[6];
      DayTexts(rec, m_bCompact != 0, texts);
      // Used only to pick the colour of the net row: above zero the rise colour, below zero the
      // fall colour, exactly zero the neutral one.
      const float net = rec ? rec->m_fInflow - rec->m_fOutflow : 0.f;
      const COLORREF colours[6] = {GetIoViewColor(ESCRise), GetIoViewColor(ESCFall), GetIoViewColor(ESCKeep),
                                   GetIoViewColor(ESCRise), GetIoViewColor(ESCFall),
                                   GetIoViewColor(net > 0 ? ESCRise : net < 0 ? ESCFall : ESCKeep)};
      for (int k = 0; k < 6; ++k) {
        const int r = kFirstRows[g] + k;
        m_Grid.SetItemText(r, c, texts[k]);
        // Without a record the dashes are neutral in every row, including those that otherwise
        // have a fixed rise or fall colour.
        m_Grid.SetItemFgColour(r, c, rec ? colours[k] : GetIoViewColor(ESCKeep));
        m_Grid.SetItemBkColour(r, c, bk);
        m_Grid.SetItemTextFormat(r, c, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
    }
    ++c;
  }
  // columns past the month's days (and every column of a month without data) are emptied
  for (; c < m_Grid.GetColumnCount(); ++c)
    for (int r = 0; r < m_Grid.GetRowCount(); ++r) {
      m_Grid.SetItemText(r, c, u"");
      m_Grid.SetItemBkColour(r, c, bk);
    }
  m_Grid.Refresh();
}

void CIoViewMarketData::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewMarketData::RecalcLayout() {
  if (m_iShowMode == 1) {
    CalcChartData();
    return;
  }
  // A size message can come before the grid exists; there is nothing to lay out then.
  if (!m_Grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  m_XSBHorz.SetSBRect(CRect(rc.left, rc.bottom - 12, rc.right, rc.bottom), TRUE);
  m_XSBVert.SetSBRect(CRect(rc.right - 12, rc.top, rc.right, rc.bottom), TRUE);
  m_XSBHorz.ShowWindow(SW_SHOW);
  m_XSBVert.ShowWindow(SW_SHOW);
  // The grid leaves 12 pixels free at the right and bottom for the scroll bars. The lower bound of
  // 0 matters in tiny windows: a width of 8 would otherwise give -4.
  m_Grid.MoveWindow(rc.left, rc.top, std::max(0, rc.Width() - 12), std::max(0, rc.Height() - 12));
  m_Grid.FitRowsToClient();
  m_Grid.FitColumnsToText(20, 5);
  m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Only the grid is shown again here when leaving the chart; RecalcLayout brings the scroll bars
// back and UpdateShowData refills cells that may be out of date.
void CIoViewMarketData::SwitchShowType() {
  m_iShowMode = m_iShowMode ? 0 : 1;
  if (m_iShowMode == 1) {
    m_Grid.ShowWindow(SW_HIDE);
    m_XSBVert.ShowWindow(SW_HIDE);
    m_XSBHorz.ShowWindow(SW_HIDE);
  } else {
    m_Grid.ShowWindow(SW_SHOW);
  }
  RecalcLayout();
  UpdateShowData();
}

void CIoViewMarketData::SetShowMonth(const CGmtTime& t) {
  SetMonthKey(t);
  // True means the month can be drawn now. On false the old columns stay until the end-of-download
  // notice triggers the refresh, unless the check below finds that no download will come.
  if (CMarketData::Instance().QueryMonth(static_cast<long>(t.GetTime()))) {
    UpdateShowData();
    RecalcLayout();
    return;
  }
  // a month the server offers no day of never reports a download: it shows empty at once
  std::set<long> days;
  CMarketData::Instance().GetFlagDays(days);
  for (long d : days)
    if (IsShownMonth(d)) return;
  UpdateShowData();
}

// The map and sets sort the result and fold all days of one month into a single entry. Earlier
// contents of the argument are discarded.
void CIoViewMarketData::GetMonthList(std::map<int, std::set<int>>& mapYears) {
  mapYears.clear();
  std::set<long> days;
  CMarketData::Instance().GetFlagDays(days);
  for (long d : days) {
    const CGmtTime t(static_cast<int64_t>(d));
    mapYears[t.GetYear()].insert(t.GetMonth());
  }
}

// ---- the store's notices: posted, nothing allocated ----

void CIoViewMarketData::OnTodayDataUpdated() {
  // Not filtered by month; the handler simply rereads the month on display.
  if (HWND h = GetSafeHwnd()) ::PostMessageW(h, kMsgDownload, 0, 0);
}

// The last message parameter is the kind of notice that OnDownloadMsg switches on: 0 today's data,
// 1 begin, 2 progress, 3 end.
void CIoViewMarketData::OnMonthDownloadBegin(long lDayTime, int iCount) {
  if (!IsShownMonth(lDayTime)) return;
  if (HWND h = GetSafeHwnd()) ::PostMessageW(h, kMsgDownload, static_cast<WPARAM>(iCount), 1);
}

void CIoViewMarketData::OnMonthDownloadProgress(long lDayTime, int iCount, int iIndex) {
  if (!IsShownMonth(lDayTime)) return;
  // count and index travel in the word itself: a post that never arrives leaks nothing
  if (HWND h = GetSafeHwnd())
    ::PostMessageW(h, kMsgDownload, static_cast<WPARAM>(MAKELONG(iIndex & 0xFFFF, iCount & 0xFFFF)), 2);
}

void CIoViewMarketData::OnMonthDownloadEnd(long lDayTime) {
  if (!IsShownMonth(lDayTime)) return;
  if (HWND h = GetSafeHwnd()) ::PostMessageW(h, kMsgDownload, 0, 3);
}

// At most one progress window exists: an earlier one is closed first. If creation fails the
// pointer goes back to null, which callers must check.
void CIoViewMarketData::OpenProgress(int iCount) {
  CloseProgress();
  m_iDownloadCount = iCount;
  m_pDlgDownload = new CDlgMarketDataDownLoad(this);
  if (!m_pDlgDownload->Create(CDlgMarketDataDownLoad::IDD, this)) {
    delete m_pDlgDownload;
    m_pDlgDownload = nullptr;
    return;
  }
  m_pDlgDownload->CenterWindow(this);
  m_pDlgDownload->ShowWindow(SW_SHOW);
  m_pDlgDownload->StartProgress(iCount);
  m_StrProgress.Empty();
}

void CIoViewMarketData::CloseProgress() {
  if (!m_pDlgDownload) return;
  // WM_CLOSE is sent, not posted, so the dialog's own close handling is finished before the next
  // check. Only a window that survived it is destroyed, and the object is deleted last. The view
  // owns that object, so the dialog must not delete itself.
  if (m_pDlgDownload->GetSafeHwnd()) m_pDlgDownload->SendMessage(WM_CLOSE);
  if (m_pDlgDownload->GetSafeHwnd()) m_pDlgDownload->DestroyWindow();
  delete m_pDlgDownload;
  m_pDlgDownload = nullptr;
}

LRESULT CIoViewMarketData::OnDownloadMsg(WPARAM wParam, LPARAM lParam) {
  switch (lParam) {
    case 0: UpdateShowData(); break;
    case 1: OpenProgress(static_cast<int>(wParam)); break;
    case 2: {
      const int index = LOWORD(wParam), count = HIWORD(wParam);
      // The begin notice can have been missed, for instance when the user switches to a month
      // whose download is already running. The count carried in the message lets the window open
      // late.
      if (!m_pDlgDownload) OpenProgress(count);
      m_StrProgress.Format(u"(%d/%d)", index, m_iDownloadCount);
      if (m_pDlgDownload) m_pDlgDownload->StepProgress(index, m_StrProgress);
      break;
    }
    case 3:
      CloseProgress();
      UpdateShowData();
      // The new figures may be wider than the old ones, so the columns are fitted again.
      if (m_iShowMode == 0 && m_Grid.GetSafeHwnd()) m_Grid.FitColumnsToText(20, 5);
      break;
    default: break;
  }
  return 1;
}

// ---- the view ----

BOOL CIoViewMarketData::PreTranslateMessage(MSG* pMsg) {
  // Clicks on the grid or scroll bars go to those child windows, so the right button is caught
  // here before dispatch. Returning TRUE keeps the child from handling it as well.
  if (pMsg->message == WM_RBUTTONDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ShowMenu(pt);
    return TRUE;
  }
  // The double click toggles the flag in chart mode only and is still passed on.
  if (pMsg->message == WM_LBUTTONDBLCLK && m_iShowMode == 1) m_bFollow = m_bFollow ? 0 : 1;
  return CIoViewBase::PreTranslateMessage(pMsg);
}

CString CIoViewMarketData::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  return FinishXml(e) + u"\n";
}

void CIoViewMarketData::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  if (m_iShowMode == 1) {
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  } else {
    // Cells store their colours, so the table has to be refilled, whereas the chart just needs a
    // repaint.
    RecalcLayout();
    UpdateShowData();
  }
}

bool CIoViewMarketData::OnUiUpdateMsg() {
  InitGridHeader();
  UpdateShowData();
  return true;
}

void CIoViewMarketData::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  m_XSBVert.InitResurceId();
  m_XSBHorz.InitResurceId();
  RecalcLayout();
  InitGridHeader();
  UpdateShowData();
}

// Builds the menu afresh on each call, so check marks, months and blocks reflect the current
// state, then runs the chosen command before returning.
void CIoViewMarketData::ShowMenu(CPoint pt) {
  CNewMenu menu;  // drawn in the skin's menu style
  menu.CreatePopupMenu();
  CMenu mode, months;
  menuparts::AppendSplitWindow(menu);
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  mode.CreatePopupMenu();
  mode.AppendMenu(MF_STRING | (m_iShowMode == 0 ? MF_CHECKED : 0), kCmdTable, u"表格");
  mode.AppendMenu(MF_STRING | (m_iShowMode == 1 ? MF_CHECKED : 0), kCmdChart, u"图表");
  // Detach hands the submenu's handle to the parent menu. Without it the local CMenu would destroy
  // the submenu when it goes out of scope. The same holds for the year and month menus below.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mode.Detach()), u"显示方式");
  months.CreatePopupMenu();
  std::map<int, std::set<int>> years;
  GetMonthList(years);
  // Ids are reused from kFirstMonthCmd each time, so entries from the previous menu must go.
  m_mapMonthCmds.clear();
  UINT id = kFirstMonthCmd;
  for (const auto& [year, set] : years) {
    CMenu y;
    y.CreatePopupMenu();
    for (int month : set) {
      CString t;
      t.Format(u"%02d", month);
      const bool shown = year == m_TimeShown.GetYear() && month == m_TimeShown.GetMonth();
      y.AppendMenu(MF_STRING | (shown ? MF_CHECKED : 0), id, t);
      // Ids run on across years: with 2023 holding 11 and 12 and 2024 holding 01, they are the
      // first id, +1 and +2. Day 9 is only a placeholder, as the month key ignores the day.
      m_mapMonthCmds[id++] = CGmtTime(year, month, 9, 0, 0, 0);
    }
    CString t;
    t.Format(u"%04d", year);
    months.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(y.Detach()), t);
  }
  // Keeps the submenu from being empty when no month is on offer.
  if (years.empty()) months.AppendMenu(MF_SEPARATOR, 0, u"");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(months.Detach()), u"显示时间");
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menu.AppendMenu(MF_STRING, 34006, TrStats(u"IoViewReport_1929_0", u"字体放大"));
  menu.AppendMenu(MF_STRING, 34007, TrStats(u"IoViewReport_1932_0", u"字体缩小"));
  menu.AppendMenu(MF_SEPARATOR, 0, u"");
  menuparts::AppendInsertContent(this, menu, u"IoViewTimeSale_710_0");
  menu.AppendMenu(MF_STRING, 32779, TrStats(u"IoViewBase_1945_0", u"版面布局"));
  if (m_iShowMode == 1) {
    menu.AppendMenu(MF_SEPARATOR, 0, u"");
    // Only configured blocks use up an id. If the second of the four is missing, the third gets
    // kFirstBlockCmd + 1, and OnMenuCommand has to count in the same way.
    UINT b = kFirstBlockCmd;
    for (int block : kBlocks)
      if (const CBlockLikeMarket* p = CBlockConfig::Instance()->FindBlock(block))
        menu.AppendMenu(MF_STRING | (block == m_iChosenBlock ? MF_CHECKED : 0), b++, p->m_blockInfo.m_StrBlockName);
  }
  if (CMPIChildFrame* f = GetParentChildFrame(); f && IsSplitLocked()) f->AdjustViewContextMenu(&menu, {});
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND, and 0 if the
  // menu was dismissed.
  OnMenuCommand(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, owner));
}

void CIoViewMarketData::OnMenuCommand(UINT nCmd) {
  if (nCmd == 0) return;
  if (nCmd == kCmdTable || nCmd == kCmdChart) {
    SwitchShowType();
    return;
  }
  // Months are looked up in the map filled by the last ShowMenu, so an id has meaning only
  // together with that menu.
  if (auto it = m_mapMonthCmds.find(nCmd); it != m_mapMonthCmds.end()) {
    SetShowMonth(it->second);
    return;
  }
  if (nCmd >= kFirstBlockCmd && nCmd < kFirstBlockCmd + 4) {
    UINT b = kFirstBlockCmd;
    for (int block : kBlocks)
      if (CBlockConfig::Instance()->FindBlock(block) && b++ == nCmd) {
        // Choosing the current block again costs no recalculation or repaint.
        if (block != m_iChosenBlock) {
          m_iChosenBlock = block;
          CalcChartData();
          if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        return;
      }
    return;
  }
  // the split, close, font and layout commands are the frame's
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, LOWORD(nCmd), 0);
}
