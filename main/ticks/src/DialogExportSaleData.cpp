// The tick export dialog: the interval, the list of its ticks, and the export
// through a worker that writes a workbook from rows taken on the UI thread.
#include "DialogExportSaleData.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "AbsCenterManager.h"
#include "ExcelCommon.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "RealtimePrice.h"
#include "TimeSaleRow.h"
#include "ViewFrameHost.h"

// The worker reports through the two ON_MESSAGE entries, so progress and completion are handled on
// the UI thread.
BEGIN_MESSAGE_MAP(CDialogExportSaleData, CDialogEx)
ON_BN_CLICKED(CDialogExportSaleData::kViewId, OnBtnViewData)
ON_BN_CLICKED(CDialogExportSaleData::kExportId, OnBtnExport)
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_NOTIFY(DTN_DATETIMECHANGE, CDialogExportSaleData::kStartId, OnStartTimeChange)
ON_NOTIFY(DTN_DATETIMECHANGE, CDialogExportSaleData::kEndId, OnEndTimeChange)
ON_MESSAGE(CDialogExportSaleData::kMsgProgress, OnProgress)
ON_MESSAGE(CDialogExportSaleData::kMsgDone, OnDone)
END_MESSAGE_MAP()

namespace {

constexpr int64_t kDay = 24 * 3600;
constexpr COLORREF kUp = RGB(255, 50, 50), kDown = RGB(0, 230, 0);
// Caps the columns copied for an export; the list built here has three.
constexpr int kMaxColumns = 52;

// The market's times are the exchange's (zone +8) read as UTC: the pickers
// show and give those fields, whatever the machine's zone.
void SetPicker(CDateTimeCtrl& c, int64_t t) {
  const CGmtTime g(t);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(g.GetYear());
  st.wMonth = static_cast<WORD>(g.GetMonth());
  st.wDay = static_cast<WORD>(g.GetDay());
  // SYSTEMTIME counts Sunday as 0, hence the minus one.
  st.wDayOfWeek = static_cast<WORD>(g.GetDayOfWeek() - 1);
  st.wHour = static_cast<WORD>(g.GetHour());
  st.wMinute = static_cast<WORD>(g.GetMinute());
  st.wSecond = static_cast<WORD>(g.GetSecond());
  c.SetTime(&st);
}
// The inverse of SetPicker: the fields are read back as UTC, so a time set and read again gives
// the same seconds.
int64_t PickerTime(const CDateTimeCtrl& c) {
  SYSTEMTIME st{};
  c.GetTime(&st);
  return CGmtTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond).GetTime();
}

}  // namespace

CDialogExportSaleData::CDialogExportSaleData(CWnd* pParent) : CDialogEx(kTemplateId, pParent) {}

CDialogExportSaleData::~CDialogExportSaleData() {
  // The worker writes to a member, and destroying a std::thread that is still joinable ends the
  // process, so the join comes before the members go.
  JoinWorker();
  delete m_pGrid;
}

// Copies the fields needed for requests, number formats and the file name instead of keeping the
// pointer. Null leaves the earlier merch in place.
void CDialogExportSaleData::SetMerch(const CMerch* pMerch) {
  if (!pMerch) return;
  m_MerchInfo.m_iMarketId = pMerch->m_iMarketId;
  m_MerchInfo.m_StrMerchCode = pMerch->m_StrMerchCode;
  m_MerchInfo.m_StrMerchName = pMerch->m_StrMerchName;
  m_MerchInfo.m_iSaveDec = pMerch->m_iSaveDec;
}

void CDialogExportSaleData::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kStartId, m_ctrlStart);
  DDX_Control(pDX, kEndId, m_ctrlEnd);
}

CString CDialogExportSaleData::ProposedFileName(const CString& StrName, const CString& StrCode, const CTime& First) {
  CString stamp, name;
  // No colons, which Windows file names do not allow. A first tick at 09:30:00 on 4 March 2024
  // gives "2024年3月4日9时30分0秒" after the name and the bracketed code.
  stamp.Format(u"%02d年%d月%d日%d时%d分%d秒", First.GetYear(), First.GetMonth(), First.GetDay(), First.GetHour(),
               First.GetMinute(), First.GetSecond());
  name.Format(u"%s(%s)%s.xls", StrName.GetString(), StrCode.GetString(), stamp.GetString());
  return LgConvertTS(name);
}

// ---- initialisation ----

BOOL CDialogExportSaleData::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"677");
  // A centre set beforehand is kept; the host's is only the fallback. Without either the dialog
  // still opens, but it asks for nothing and lists nothing.
  if (!m_pCenter)
    if (CViewFrameHost* h = CViewFrameHost::Get()) m_pCenter = h->GetDocCenterManager();
  if (m_pCenter) {
    m_pCenter->AddViewDataListner(this);
    m_bListening = true;
  }
  SetWindowText(LgConvertTS(u"分笔数据导出"));
  // the interval is of hours and minutes: the pickers show the time too
  m_ctrlStart.SetFormat(u"yyyy/MM/dd HH:mm:ss");
  m_ctrlEnd.SetFormat(u"yyyy/MM/dd HH:mm:ss");
  // the 24 hours up to the market's now (offline the machine's clock moved to +8)
  const int64_t now = m_pCenter ? m_pCenter->GetServerTime().GetTime() : static_cast<int64_t>(time(nullptr)) + 8 * 3600;
  SetPicker(m_ctrlStart, now - kDay);
  SetPicker(m_ctrlEnd, now);
  CRect none(0, 0, 0, 0);
  m_XSBVert.Create(0x50000101, this, &none, kVScrollId);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(0x50000100, this, &none, kHScrollId);
  m_XSBHorz.SetScrollRange(0, 10);
  m_pGrid = new CGridCtrlNormal();
  if (!m_pGrid->Create(none, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
  CGridCtrlNormal& g = *m_pGrid;
  g.SetListMode(TRUE);
  g.SetTitleTipsEnabled(FALSE);
  g.SetGridBkColor(0xFFFFFF);
  g.SetFixedBkColor(0xEBF1F3);
  g.SetEditable(FALSE);
  CGridDefaultCell* d = g.GetDefaultCell(FALSE, FALSE);
  d->SetBackClr(0xFFFFFF);
  d->SetTextClr(0x4D4D4D);
  d->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  g.SetHeaderSort(FALSE);
  g.SetFixedRowCount(1);
  g.SetColumnCount(3);
  // The bars are children of the dialog, but the grid is made their owner and is given both to
  // scroll with.
  m_XSBVert.SetOwner(&g);
  m_XSBHorz.SetOwner(&g);
  g.SetXScrollBars(&m_XSBHorz, &m_XSBVert);

  CRect client, button, status;
  GetClientRect(&client);
  GetDlgItem(kViewId)->GetWindowRect(&button);
  ScreenToClient(&button);
  CWnd* label = GetDlgItem(kStatusId);
  label->GetWindowRect(&status);
  ScreenToClient(&status);
  const int h = status.Height();
  // The status label keeps its height and moves to the bottom edge with a margin of 3; the grid
  // takes the space between it and the view button. With a client height of 400 and a label of 14,
  // the label spans 383 to 397 and the grid ends at 380.
  status.SetRect(3, client.Height() - 3 - h, client.Width() - 3, client.Height() - 3);
  label->MoveWindow(&status);
  CRect grid(3, button.bottom + 3, client.Width() - 3, status.top - 3);
  g.MoveWindow(&grid);
  const char16_t* heads[] = {u"时间", u"价格", u"现手"};
  for (int c = 0; c < 3; ++c) {
    if (!g.GetCell(0, c)) return FALSE;
    g.SetItemText(0, c, LgConvertTS(heads[c]));
    g.SetItemTextFormat(0, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    g.SetColumnWidth(c, grid.Width() / 3);
  }
  // the time column keeps its text whole ("2024/03/04-09:30:00"); price and volume share the rest
  {
    CClientDC dc(&g);
    CFont* old = dc.SelectObject(GetFont());
    const int need = dc.GetTextExtent(CString(u"2024/03/04-09:30:00")).cx + 12;
    if (old) dc.SelectObject(old);
    // Widens the time column only when a third is too narrow and at least some 80 pixels stay for
    // the others. A grid of 300 with a need of 130 gets 130, 85 and 83, leaving 2 pixels spare.
    if (need > grid.Width() / 3 && need < grid.Width() - 80) {
      g.SetColumnWidth(0, need);
      g.SetColumnWidth(1, (grid.Width() - need) / 2);
      g.SetColumnWidth(2, grid.Width() - need - (grid.Width() - need) / 2 - 2);
    }
  }
  g.AutoSizeRow(0);
  g.ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDialogExportSaleData::PreTranslateMessage(MSG* pMsg) {
  // The message is tested as well because wParam is a key or character code only for keyboard
  // messages like these.
  if (pMsg->wParam == 13 && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR))
    return TRUE;  // Enter never closes the dialog
  return CDialogEx::PreTranslateMessage(pMsg);
}

// ---- the interval ----

void CDialogExportSaleData::SetInterval(const CTime& Start, const CTime& End) {
  // Sets both ends without checking them; OnBtnViewData does that when the data is asked for.
  SetPicker(m_ctrlStart, Start.GetTime());
  SetPicker(m_ctrlEnd, End.GetTime());
}

void CDialogExportSaleData::OnStartTimeChange(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // The other picker follows to exactly 24 hours away, the longest span OnBtnViewData accepts. A
  // start of 4 March 09:30 moves the end to 5 March 09:30.
  SetPicker(m_ctrlEnd, PickerTime(m_ctrlStart) + kDay);
}

void CDialogExportSaleData::OnEndTimeChange(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  SetPicker(m_ctrlStart, PickerTime(m_ctrlEnd) - kDay);
}

void CDialogExportSaleData::OnBtnViewData() {
  const CTime start(PickerTime(m_ctrlStart)), end(PickerTime(m_ctrlEnd));
  if (start.GetTime() > end.GetTime()) {
    LgPromptBox(u"起始时间大于结束时间", MB_OK | MB_ICONWARNING);
    return;
  }
  // Exactly 24 hours passes; one second more is refused.
  if (start.GetTime() < end.GetTime() - kDay) {
    LgPromptBox(u"超过最大时间间隔24小时", MB_OK | MB_ICONWARNING);
    return;
  }
  // Stored only after both checks and before the request, because FillFrom filters the answer's
  // ticks by these two members and not by the pickers.
  m_TimeStart = start;
  m_TimeEnd = end;
  if (!m_pCenter) return;
  CMmiReqMerchTimeSales req;
  req.m_iMarketId = m_MerchInfo.m_iMarketId;
  req.m_StrMerchCode = m_MerchInfo.m_StrMerchCode;
  req.m_eReqTimeType = ERTYTimeRange;
  req.m_TimeStart = CGmtTime(start.GetTime());
  req.m_TimeEnd = CGmtTime(end.GetTime());
  m_pCenter->RequestData(&req);
}

// ---- the list ----

void CDialogExportSaleData::OnDataRespMerchTimeSales(int, const CMmiRespMerchTimeSales* pResp) {
  if (!pResp || !m_pGrid || !m_pCenter) return;
  const CMerchTimeSales& ts = pResp->m_MerchTimeSales;
  // answers for other merchs (asked by other windows) are not this list's
  if (ts.m_iMarketId != m_MerchInfo.m_iMarketId || ts.m_StrMerchCode != m_MerchInfo.m_StrMerchCode) return;
  CMerch* merch = nullptr;
  if (!m_pCenter->GetMerchManager().FindMerch(ts.m_StrMerchCode, ts.m_iMarketId, merch) || !merch) return;
  // the merch's ticks with the answer's (the answer reaches the dialog before the data centre merges it)
  std::vector<CTick> all;
  if (merch->m_pMerchTimeSales) all.assign(merch->m_pMerchTimeSales->m_Ticks.begin(), merch->m_pMerchTimeSales->m_Ticks.end());
  all.insert(all.end(), ts.m_Ticks.begin(), ts.m_Ticks.end());
  // std::unique drops only neighbours, so the sort must come first and use the same order. Stored
  // ticks A B C with an answer B C D sort to A B B C C D and end as A B C D. Ticks equal in all
  // compared fields become one.
  std::sort(all.begin(), all.end(), TickOrderLess);
  all.erase(std::unique(all.begin(), all.end(),
                        [](const CTick& a, const CTick& b) { return !TickOrderLess(a, b) && !TickOrderLess(b, a); }),
            all.end());
  // The held ticks are replaced even during an export; only the grid and m_aListed wait, since the
  // export has its own copy of the rows.
  m_aHeldTicks = std::move(all);
  m_pHeldMerch = merch;
  if (m_bExporting) {
    m_bRefillPending = true;  // the rows being written stay as they are
    return;
  }
  FillFrom(merch);
}

// Rebuilds the grid from the held ticks that lie in the stored interval. m_aListed is filled in
// the same pass, so grid row r belongs to entry r - 1, and OnBtnExport relies on that.
void CDialogExportSaleData::FillFrom(CMerch* pMerch) {
  CGridCtrlNormal& g = *m_pGrid;
  g.DeleteNonFixedRows();
  g.SetScrollPos32(SB_VERT, 0);
  m_aListed.clear();
  // The held ticks belong to m_pHeldMerch; for another merch nothing is listed and only the
  // heading row stays.
  const INT_PTR n = pMerch == m_pHeldMerch ? static_cast<INT_PTR>(m_aHeldTicks.size()) : 0;
  g.SetRowCount(static_cast<int>(n) + 1);
  int r = 1;
  for (INT_PTR i = 0; i < n; ++i) {
    const CTick& t = m_aHeldTicks[static_cast<size_t>(i)];
    const int64_t s = t.m_TimeCurrent.m_time.GetTime();
    // Both ends of the interval are included.
    if (s < m_TimeStart.GetTime() || s > m_TimeEnd.GetTime()) continue;
    const CGmtTime local(s);  // the exchange's fields
    CString text;
    text.Format(u"%d/%02d/%02d-%02d:%02d:%02d", local.GetYear(), local.GetMonth(), local.GetDay(), local.GetHour(),
                local.GetMinute(), local.GetSecond());
    g.SetItemText(r, 0, text);
    text.Format(u"%.*f", std::clamp(static_cast<int>(m_MerchInfo.m_iSaveDec), 0, 6), static_cast<double>(t.m_fPriceNew));
    g.SetItemText(r, 1, text);
    m_aListed.emplace_back(t.m_fPriceNew, std::round(t.m_fVolume));
    // Each row is coloured against the price listed before it, the first against the previous
    // close. Without a realtime price that is 0, so a positive first price takes kUp. An unchanged
    // price takes kDown.
    float before = m_fPrevPrice;
    if (r == 1) {
      before = pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPricePrevClose : 0.f;
      m_TimeFirst = CTime(local.GetYear(), local.GetMonth(), local.GetDay(), local.GetHour(), local.GetMinute(),
                          local.GetSecond());  // its fields name the file
    }
    g.SetItemFgColour(r, 1, t.m_fPriceNew > before ? kUp : kDown);
    m_fPrevPrice = t.m_fPriceNew;
    // Rounds to whole units: a volume of 0.4 becomes 0 and shows as "-", while m_aListed keeps the
    // number 0 for the workbook.
    text.Format(u"%d", static_cast<int>(t.m_fVolume + 0.5f));
    g.SetItemText(r, 2, text == u"0" ? CString(u"-") : text);
    ++r;
  }
  // Rows were made for all held ticks, so those the interval left unused are cut off. With 5 ticks
  // held and 3 listed, r ends at 4 and the count drops from 6 to 4.
  if (r < n + 1) g.SetRowCount(r);
  g.Refresh();
}

// ---- the export ----

void CDialogExportSaleData::EnableButtons(BOOL bEnable) {
  for (UINT id : {kExportId, kViewId})
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(bEnable);
}

CString CDialogExportSaleData::GetStatusText() {
  CString s;
  if (CWnd* w = GetDlgItem(kStatusId)) w->GetWindowText(s);
  return s;
}

void CDialogExportSaleData::JoinWorker() {
  // Blocks the UI thread until the worker ends. The worker must therefore report with
  // PostMessageW: a SendMessage to this window would wait for this thread and neither would go on.
  if (m_Worker.joinable()) m_Worker.join();
}

void CDialogExportSaleData::OnBtnExport() {
  if (m_bExporting) return;
  // Row 0 is the heading, so a count of 1 means an empty list.
  if (!m_pGrid || m_pGrid->GetRowCount() <= 1) {
    LgPromptBox(u"请先查看数据！", MB_OK | MB_ICONWARNING);
    return;
  }
  // the save dialog on this thread; nothing is started when the user does not confirm
  CString path;
  if (!excelx::AskSavePath(ProposedFileName(m_MerchInfo.m_StrMerchName, m_MerchInfo.m_StrMerchCode, m_TimeFirst),
                           u"Microsoft Office Excel工作簿(*.xls)|*.xls||", excelx::PrivateExcelFolder(), path))
    return;
  // the rows as they are now: the worker never reads the grid
  std::vector<T_Row> rows;
  const int columns = std::min(m_pGrid->GetColumnCount(), kMaxColumns);
  for (int i = 0; i < m_pGrid->GetRowCount(); ++i) {
    T_Row row;
    for (int j = 0; j < columns; ++j) row.texts.push_back(m_pGrid->GetItemText(i, j));
    row.priceColour = i == 0 ? 0 : excelx::CellColour(m_pGrid->GetItemFgColour(i, 1));
    // Pairs grid row i with entry i - 1 to keep the numbers themselves, not their formatted text.
    // The heading row gets no values and goes out as text.
    if (i > 0 && size_t(i) <= m_aListed.size()) {
      row.bValues = true;
      row.fPrice = m_aListed[size_t(i) - 1].first;
      row.fVolume = m_aListed[size_t(i) - 1].second;
    }
    rows.push_back(std::move(row));
  }
  // Assigning to a std::thread that is still joinable ends the process, so an earlier worker is
  // joined first.
  JoinWorker();
  EnableButtons(FALSE);
  // While this is set, a second export and closing are refused and new answers do not refill the
  // grid. OnDone takes it back.
  m_bExporting = true;
  m_StrFailure.Empty();
  // The worker gets the plain handle, since MFC's window objects are tied to the thread that uses
  // them.
  const HWND self = m_hWnd;
  // prices with the merch's decimals, volumes whole
  const int decimals = std::clamp(static_cast<int>(m_MerchInfo.m_iSaveDec), 0, 6);
  // Two decimals give "0.00", none gives "0".
  CString priceFormat = decimals > 0 ? CString(u"0.") + CString(u'0', decimals) : CString(u"0");
  // The worker owns its rows, path and format. Through this it touches only m_StrFailure, which
  // needs no lock because OnDone joins before reading it.
  m_Worker = std::thread([this, self, path, priceFormat, rows = std::move(rows)] {
    excel::_Application app;
    if (!app.CreateDispatch(u"Excel.Application")) {
      ::PostMessageW(self, kMsgDone, ERNoExcel, 0);
      return;
    }
    CString failure;
    const long total = static_cast<long>(rows.size());
    const excelx::FillResult filled = excelx::FillNewWorkbook(
        app, path,
        [&](excel::Range& cells) {
          excel::Range a = cells.GetRange(COleVariant(u"A1"), COleVariant(u"A1"));
          a.SetColumnWidth(COleVariant(22L));
          // Text format, so that Excel keeps the time strings as written and does not turn them
          // into dates.
          a.SetNumberFormat(COleVariant(u"@"));
          a.SetHorizontalAlignment(COleVariant(-4108L));
          cells.GetRange(COleVariant(u"B1"), COleVariant(u"C1")).SetHorizontalAlignment(COleVariant(-4152L));
          // The total counts the heading row: 101 rows format B2 to B101. With the heading alone
          // the range would be B2 to B1 and would reach back over the heading.
          if (total > 1) {
            CString last;
            last.Format(u"%ld", total);
            cells.GetRange(COleVariant(u"B2"), COleVariant(u"B" + last)).SetNumberFormat(COleVariant(priceFormat));
            cells.GetRange(COleVariant(u"C2"), COleVariant(u"C" + last)).SetNumberFormat(COleVariant(u"0"));
          }
          for (long i = 0; i < total; ++i) {
            const T_Row& row = rows[static_cast<size_t>(i)];
            for (size_t j = 0; j < row.texts.size(); ++j) {
              // Price and volume go in as numbers, so the column formats apply and Excel can
              // calculate with them; everything else is text. Cells count from 1, hence the added
              // ones.
              const COleVariant value = row.bValues && j == 1   ? COleVariant(row.fPrice)
                                        : row.bValues && j == 2 ? COleVariant(row.fVolume)
                                                                : COleVariant(row.texts[j]);
              cells.SetItem(excelx::V(i + 1), excelx::V(static_cast<long>(j) + 1), value);
              if (j == 1) excelx::SetCellFontColour(cells, i + 1, 2, row.priceColour);
            }
            ::PostMessageW(self, kMsgProgress, static_cast<WPARAM>(i + 1), total);
          }
          return true;
        },
        1024, u"非常抱歉！由于未知的原因导致excel导出数据失败", failure);
    excelx::EndExcel(app);
    // Must be written before the message is posted, as OnDone shows it when the export failed.
    m_StrFailure = failure;
    ::PostMessageW(self, kMsgDone, filled == excelx::FillResult::Saved ? ERSaved : ERFailed, 0);
  });
}

LRESULT CDialogExportSaleData::OnProgress(WPARAM wParam, LPARAM lParam) {
  CString text;
  // The translated text must keep both %d. The counts include the heading row, so 100 ticks end at
  // 101/101.
  text.Format(LgConvertTS(u"正在导出数据到EXECL(%d/%d)"), static_cast<int>(wParam), static_cast<int>(lParam));
  SetDlgItemText(kStatusId, text);
  return 0;
}

LRESULT CDialogExportSaleData::OnDone(WPARAM wParam, LPARAM) {
  // Posting the message was the worker's last step, so this wait is short; after it m_StrFailure
  // can be read.
  JoinWorker();
  m_bExporting = false;
  EnableButtons(TRUE);
  if (wParam == ERNoExcel) {
    SetDlgItemText(kStatusId, CString());
    LgPromptBox(u"启动Excel程序失败.", MB_OK | MB_ICONWARNING);
  } else {
    SetDlgItemText(kStatusId, LgConvertTS(wParam == ERSaved ? CString(u"导出成功.") : m_StrFailure));
  }
  // an answer held back meanwhile fills the list now
  if (m_bRefillPending && m_pCenter) {
    m_bRefillPending = false;
    CMerch* merch = nullptr;
    // The merch is looked up afresh, and FillFrom then lists the newest held ticks if it is still
    // the merch they belong to.
    if (m_pCenter->GetMerchManager().FindMerch(m_MerchInfo.m_StrMerchCode, m_MerchInfo.m_iMarketId, merch) && merch)
      FillFrom(merch);
  }
  return 0;
}

// ---- closing ----

void CDialogExportSaleData::OnClose() {
  // The worker still uses this object and its window handle, so closing is put off until OnDone
  // has run.
  if (m_bExporting) {
    LgPromptBox(u"正在导出数据到EXCEL中.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  CDialogEx::OnClose();
}

void CDialogExportSaleData::OnDestroy() {
  // The window can be destroyed without OnClose, for example with its parent, so a running export
  // is waited for here too. The listener goes before the grid, so that no answer arrives for a
  // list being taken down.
  JoinWorker();
  if (m_pCenter && m_bListening) m_pCenter->RemoveViewDataListner(this);
  m_bListening = false;
  if (m_pGrid) {
    if (::IsWindow(m_pGrid->m_hWnd)) m_pGrid->DestroyWindow();
    delete m_pGrid;
    // Null keeps the destructor from deleting the grid a second time, and makes
    // OnDataRespMerchTimeSales return early.
    m_pGrid = nullptr;
  }
  CDialogEx::OnDestroy();
}
