// The offline download dialog: choice of merchs, period and span, the two
// stages (today's quotes, then K-lines), progress and the 60-second watch.
#include "DlgDownLoad.h"

#include "AfxTime.h"
#include "BlockConfig.h"
#include "DlgChooseStockVar.h"
#include "Language.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "UtilTool.h"

namespace {

// OnTimer compares with "greater than", so the watch fires once 60000 ms have passed since the
// last step.
constexpr DWORD kStallMs = 59999;
// In the order day, month, 5 minutes, 1 minute; the ids themselves do not follow that order.
constexpr UINT kPeriodRadios[] = {1344, 1351, 1345, 1346};

// A static inside a function is built on first use, so the slot is ready even for a caller that
// runs during start-up.
PFN_ChooseMerchs& ChooserSlot() {
  static PFN_ChooseMerchs s_pfn;
  return s_pfn;
}

}  // namespace

// Puts a replacement in front of the built-in chooser; an empty one brings the built-in dialog
// back.
void SetChooseMerchsByDialog(PFN_ChooseMerchs pfn) { ChooserSlot() = std::move(pfn); }

bool ChooseMerchsByDialog(std::vector<CMerch*>& aResult, int iMode, CMerch* pInitial, CWnd* pParent) {
  if (const PFN_ChooseMerchs& pfn = ChooserSlot()) return pfn(aResult, iMode, pInitial, pParent);
  // Cleared before the dialog runs, so a cancelled choice leaves an empty result. A replacement
  // chooser handles aResult by itself.
  aResult.clear();
  CArray<CMerch*, CMerch*> chosen;
  if (!CDlgChooseStockVar::ChooseMerchsByDialog(chosen, iMode, pInitial, pParent)) return false;
  aResult.assign(chosen.GetData(), chosen.GetData() + chosen.GetSize());
  return true;
}

// clang-format off
BEGIN_MESSAGE_MAP(CDlgDownLoad, CDialogEx)
  ON_BN_CLICKED(1344, OnDayPeriod)
  ON_BN_CLICKED(1351, OnMonthPeriod)
  ON_BN_CLICKED(1345, On5MinPeriod)
  ON_BN_CLICKED(1346, On1MinPeriod)
  ON_BN_CLICKED(1343, OnTodayToggled)
  ON_BN_CLICKED(1342, OnHongKongToggled)
  ON_BN_CLICKED(1104, OnAddMerchs)
  ON_BN_CLICKED(1130, OnRemoveMerchs)
  ON_BN_CLICKED(1312, OnStart)
  ON_MESSAGE(UM_OFFLINE_PROGRESS, OnProgress)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()
  // clang-format on

  CDlgDownLoad::CDlgDownLoad(int iMode, CWnd* pParent, CAbsCenterManager* pCenter)
      : CDialogEx(IDD_OFFLINE_DOWNLOAD, pParent), m_iMode(iMode), m_pCenter(pCenter) {
    // The document may have no centre either. The pointer then stays null and OnStart sends
    // nothing.
    if (!m_pCenter) m_pCenter = TakeDocumentCenter();
    // GetDownloadSpan takes the current time from this function, so replacing it changes which end
    // day is requested.
    m_Now = [] { return CGmtTime::GetTickCount(); };
    if (m_pCenter) {
      // A flag left set from earlier use would make OnStart take the first press as a wish to
      // cancel.
      m_pCenter->SetOffLineDownloading(false);
      m_pCenter->SetOffLineDataNotify(this);
    }
}

// The data centre must not call a receiver that is gone.
CDlgDownLoad::~CDlgDownLoad() {
  if (m_pCenter) m_pCenter->SetOffLineDataNotify(nullptr);
}

void CDlgDownLoad::OnDestroy() {
  // Unregistered before the queue is drained; the other way round, a report could be posted behind
  // the loop and its text never freed.
  if (m_pCenter) m_pCenter->SetOffLineDataNotify(nullptr);
  // reports still queued for the window are freed, not lost with it
  MSG msg;
  while (::PeekMessageW(&msg, m_hWnd, UM_OFFLINE_PROGRESS, UM_OFFLINE_PROGRESS, PM_REMOVE))
    delete reinterpret_cast<CString*>(msg.wParam);
  CDialogEx::OnDestroy();
}

CAbsCenterManager* CDlgDownLoad::TakeDocumentCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// ---- the receiver (any thread) ----

void CDlgDownLoad::Post(int iCode, const CString& StrText) {
  // The text travels with the message and belongs to whoever takes it out: OnProgress, or
  // OnDestroy for one still queued. With no window, or when posting fails, nobody will receive it,
  // so it is deleted here.
  auto* text = new CString(StrText);
  const HWND h = m_hWnd;
  if (!h || !::PostMessageW(h, UM_OFFLINE_PROGRESS, reinterpret_cast<WPARAM>(text), iCode)) delete text;
}

// A null merch still posts kMerchDone, with an empty text, so the bar advances all the same.
void CDlgDownLoad::OnOffLineDataProgress(CMerch* pMerch, int iType) {
  CString text;
  if (pMerch) {
    if (iType == T_OffLineDownloadReq::kRealtime)
      text = LgConvertTS(u"下载行情数据: ");
    else if (iType == T_OffLineDownloadReq::kKLine)
      text = LgConvertTS(u"下载K 线数据: ");
    text += pMerch->m_StrMerchName;
  }
  Post(kMerchDone, text);
}

void CDlgDownLoad::OnOffLineDataFinished() {
  // The centre reports the end of both stages through this one callback, and m_bTodayFirst tells
  // them apart. It is read atomically because OnProgress clears it on the window's thread.
  if (m_bTodayFirst.load())
    Post(kTodayDone, LgConvertTS(u"行情数据下载成功"));
  else
    Post(kAllDone, LgConvertTS(u"下载完成"));
}

void CDlgDownLoad::OnOffLineDataError(const CString& StrText) { Post(kFailed, StrText); }

// ---- opening and the controls ----

void CDlgDownLoad::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, 1155, m_UserList);
  DDX_Control(pDX, 1153, m_HKList);
  DDX_Control(pDX, 1348, m_StartTime);
  DDX_Control(pDX, 1350, m_EndTime);
  DDX_Control(pDX, 1343, m_TodayCheck);
  DDX_Check(pDX, 1342, m_bHongKong);
  // Control 1343 is bound twice, as m_TodayCheck and as this value. SetCheck on the control does
  // not change m_bToday until the next UpdateData(TRUE), so code that sets one has to mind the
  // other.
  DDX_Check(pDX, 1343, m_bToday);
}

BOOL CDlgDownLoad::OnInitDialog() {
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"520");
  CDialogEx::OnInitDialog();

  // the bar with its text takes the place the template keeps for it
  if (CWnd* place = GetDlgItem(1349)) {
    CRect rc;
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The rectangle has been read by now, and destroying the placeholder frees id 1349 for the
    // bar.
    place->DestroyWindow();
    m_Progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rc, this, 1349);
    m_Progress.SetShowText(1);
  }

  m_TodayCheck.SetCheck(BST_UNCHECKED);
  m_bToday = FALSE;
  // The range 1344 to 1351 takes in all four period radios, so checking one clears the other
  // three.
  CheckRadioButton(1344, 1351, 1344);

  m_aHKMerchs.clear();
  if (CBlockLikeMarket* block = CBlockConfig::Instance()->GetHKMarketClassBlock())
    for (INT_PTR i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
      if (CMerch* m = block->m_blockInfo.m_aSubMerchs[i]) m_aHKMerchs.push_back(m);

  for (CListCtrl* list : {&m_HKList, &m_UserList}) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, LgConvertTS(u"商品代码"), LVCFMT_LEFT, 120);
    list->InsertColumn(1, LgConvertTS(u"商品名称"), LVCFMT_LEFT, 160);
  }
  FillList(m_HKList, m_aHKMerchs);
  // Only a start value: OnHongKongToggled below fills this list from m_aPreset when the user list
  // is shown.
  FillList(m_UserList, {});

  SetStartFromLocalData(1);
  m_HKList.ShowWindow(SW_SHOW);
  m_UserList.ShowWindow(SW_HIDE);
  if (!m_aPreset.empty()) m_bHongKong = FALSE;
  // Writes m_bHongKong to its check box before OnHongKongToggled reads the box back; without this
  // the change made for a preset would be lost.
  UpdateData(FALSE);
  OnHongKongToggled();
  return TRUE;
}

// Replaces all rows and keeps the merch pointer in the item data, from which ReadUserList gets it
// back. Null entries are skipped, so row numbers need not match vector positions.
void CDlgDownLoad::FillList(CListCtrl& List, const std::vector<CMerch*>& aMerchs) {
  List.DeleteAllItems();
  for (CMerch* m : aMerchs) {
    if (!m) continue;
    const int row = List.InsertItem(List.GetItemCount(), m->m_StrMerchCode);
    List.SetItemText(row, 1, CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst));
    List.SetItemData(row, reinterpret_cast<DWORD_PTR>(m));
  }
  // On an empty list there is no row 0, and both calls simply fail.
  List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  List.EnsureVisible(0, FALSE);
}

// Repeats are dropped and the first position counts: rows A, B, A give A, B, so a merch listed
// twice is requested once.
std::vector<CMerch*> CDlgDownLoad::ReadUserList() {
  std::vector<CMerch*> out;
  for (int i = 0; i < m_UserList.GetItemCount(); ++i) {
    auto* m = reinterpret_cast<CMerch*>(m_UserList.GetItemData(i));
    if (m && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  }
  return out;
}

CGmtTime CDlgDownLoad::PickerTime(const CDateTimeCtrl& Picker) {
  CTime t;
  if (Picker.GetTime(t) != GDT_VALID) return CGmtTime();
  return CGmtTime(static_cast<int64_t>(t.GetTime()));
}

void CDlgDownLoad::SetPickerTime(CDateTimeCtrl& Picker, CGmtTime Time) {
  const CTime t(static_cast<int64_t>(Time.GetTime()));
  Picker.SetTime(&t);
}

// Proposes a start date from the centre's local time for the period. A zero time means there is
// none: the start is then 30 days before the server's time for period 4 and 1 day for the others,
// and hint 1164 appears. bKeepHint leaves the hint as it is.
void CDlgDownLoad::SetStartFromLocalData(int iPeriod, bool bKeepHint) {
  if (!m_pCenter) return;
  CGmtTime t = m_pCenter->GetLocalOffLineTime(iPeriod);
  const bool none = t.GetTime() == 0;
  if (none) {
    t = m_pCenter->GetServerTime() - CGmtTimeSpan(iPeriod == 4 ? 30 : 1, 0, 0, 0);
    SaveDay(t);
  }
  SetPickerTime(m_StartTime, t);
  // the dialog's own dates pass its check: an end before the day after the
  // start (the picker starts on the machine's day, which can lag the
  // market's) moves to the market's day, or the day after the start
  CGmtTime start = t, end = PickerTime(m_EndTime), day = m_pCenter->GetServerTime();
  SaveDay(start);
  SaveDay(end);
  SaveDay(day);
  // With start and end on the 10th, the earliest end is the 11th. A market day of the 12th moves
  // the end to the 12th; a market day of the 10th is too early, so the end becomes the 11th.
  const CGmtTime least = start + CGmtTimeSpan(1, 0, 0, 0);
  if (end < least) SetPickerTime(m_EndTime, day < least ? least : day);
  if (!bKeepHint)
    if (CWnd* hint = GetDlgItem(1164)) hint->ShowWindow(none ? SW_SHOW : SW_HIDE);
}

void CDlgDownLoad::OnPeriod(int iPeriod, UINT uiRadio, bool bClearToday) {
  m_TodayCheck.SetCheck(BST_UNCHECKED);
  if (bClearToday) m_bToday = FALSE;
  CheckRadioButton(1344, 1351, uiRadio);
  // Choosing today's quotes may have locked the pickers, so a period choice opens them again.
  for (CWnd* w : {static_cast<CWnd*>(&m_StartTime), static_cast<CWnd*>(&m_EndTime)}) {
    w->EnableWindow(TRUE);
    w->ShowWindow(SW_SHOW);
  }
  m_TodayCheck.ShowWindow(SW_SHOW);
  SetStartFromLocalData(iPeriod);
}

void CDlgDownLoad::OnTodayToggled() {
  UpdateData(TRUE);
  if (!m_bToday) {
    OnDayPeriod();
    return;
  }
  // With no radio checked, GetDownloadSpan falls back to period 1, which matches the start date
  // proposed on the next line.
  for (UINT id : kPeriodRadios) CheckDlgButton(id, BST_UNCHECKED);
  SetStartFromLocalData(1, true);
  m_StartTime.EnableWindow(FALSE);
  m_EndTime.EnableWindow(FALSE);
}

void CDlgDownLoad::OnHongKongToggled() {
  UpdateData(TRUE);
  if (m_bHongKong) {
    m_HKList.ShowWindow(SW_SHOW);
    m_UserList.ShowWindow(SW_HIDE);
  } else {
    // The list is rebuilt from m_aPreset on each switch to it, not from the rows it held before.
    FillList(m_UserList, m_aPreset);
    m_UserList.ShowWindow(SW_SHOW);
    m_HKList.ShowWindow(SW_HIDE);
  }
  GetDlgItem(1104)->EnableWindow(!m_bHongKong);
  GetDlgItem(1130)->EnableWindow(!m_bHongKong);
}

void CDlgDownLoad::OnAddMerchs() {
  std::vector<CMerch*> chosen;
  if (ChooseMerchsByDialog(chosen, 1, nullptr, this)) {
    // The present rows are read first because FillList deletes them; the new merchs go behind
    // them.
    std::vector<CMerch*> all = ReadUserList();
    for (CMerch* m : chosen)
      if (m) all.push_back(m);
    FillList(m_UserList, all);
    UpdateData(FALSE);
  }
  m_UserList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDlgDownLoad::OnRemoveMerchs() {
  if (m_UserList.GetSelectedCount() == 0) return;
  m_UserList.ShowWindow(SW_SHOW);
  m_HKList.ShowWindow(SW_HIDE);
  int last = -1;
  // Runs from the bottom up, so deleting a row does not shift those still to be checked. At the
  // end, last is the topmost deleted row.
  for (int i = m_UserList.GetItemCount() - 1; i >= 0; --i)
    if (m_UserList.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) {
      m_UserList.DeleteItem(i);
      last = i;
    }
  const int count = m_UserList.GetItemCount();
  if (count > 0) {
    // Selects the row that moved into the gap. Deleting rows 1 and 3 of 5 gives last 1 and count
    // 3, so row 1 is selected; deleting only row 4 leaves 4 rows, so the new last row, 3, is
    // taken.
    const int row = last < count ? last : count - 1;
    m_UserList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_UserList.EnsureVisible(row, FALSE);
  }
  m_UserList.SetFocus();
}

void CDlgDownLoad::EnableChoice(bool bEnable) {
  // Refreshes m_bHongKong, on which the add and remove buttons depend.
  UpdateData(TRUE);
  for (UINT id : kPeriodRadios) GetDlgItem(id)->EnableWindow(bEnable);
  for (UINT id : {1342u, 1343u, 1348u, 1350u, 1153u, 1155u}) GetDlgItem(id)->EnableWindow(bEnable);
  GetDlgItem(1104)->EnableWindow(bEnable && !m_bHongKong);
  GetDlgItem(1130)->EnableWindow(bEnable && !m_bHongKong);
  // The loop above has also enabled the two date pickers, which must stay locked while today's box
  // is checked.
  if (m_TodayCheck.GetCheck() == BST_CHECKED) {
    m_StartTime.EnableWindow(FALSE);
    m_EndTime.EnableWindow(FALSE);
  }
}

// ---- the download ----

void CDlgDownLoad::CollectMerchs() {
  // Relies on m_bHongKong being current, so OnStart calls UpdateData(TRUE) first.
  if (m_bHongKong)
    m_aChosen = m_aHKMerchs;
  else
    m_aChosen = ReadUserList();
}

bool CDlgDownLoad::CheckChoice() {
  if (m_aChosen.empty()) {
    LgPromptBox(u"请选择需要下载的商品", MB_ICONEXCLAMATION);
    return false;
  }
  CGmtTime begin = PickerTime(m_StartTime);
  // The end must lie at least one day after the start: 10th to 10th becomes 9 < 10 and is refused,
  // 10th to 11th passes.
  CGmtTime end = PickerTime(m_EndTime) - CGmtTimeSpan(1, 0, 0, 0);
  SaveDay(begin);
  SaveDay(end);
  if (end < begin) {
    LgPromptBox(u"请设置正确的时间段", MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void CDlgDownLoad::GetDownloadSpan(CGmtTime& Begin, CGmtTime& End, int& iPeriod) {
  UpdateData(TRUE);
  // whole days: the data centre asks from the first day's start to the last day's end
  Begin = PickerTime(m_StartTime);
  End = PickerTime(m_EndTime);
  SaveDay(Begin);
  SaveDay(End);
  CGmtTime now = m_Now();
  SaveMinute(now);
  // Until 8:30 by the hour that m_Now's time gives, an end on the current day moves back by one
  // day. At 8:29 the sum is 509, below 510, so the day is dropped; at 8:30 it is kept.
  const bool beforeClose = now.GetHour() * 60 + now.GetMinute() < 8 * 60 + 30;
  if (beforeClose && IsSameDay(now, End)) End -= CGmtTimeSpan(1, 0, 0, 0);
  // Used when no radio is checked, as after choosing today's quotes.
  iPeriod = 1;
  // clang-format off
  const std::pair<UINT, int> radios[] = {{1344, 1}, {1346, 0}, {1345, 2}, {1351, 4}};
  // clang-format on
  for (const auto& [id, period] : radios)
    if (IsDlgButtonChecked(id) == BST_CHECKED) {
      iPeriod = period;
      break;
    }
}

void CDlgDownLoad::ResetProgressBar() {
  m_Progress.SetForeColour(RGB(0, 255, 0));
  m_Progress.SetPos(0);
  SetBarText(CString());
  // Paints at once, so the cleared bar is visible before the next request starts.
  m_Progress.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDlgDownLoad::SetBarText(const CString& StrText) {
  m_StrBarText = StrText;
  m_Progress.SetText(StrText);
  m_Progress.Invalidate();
}

// Needs a centre and a filled m_aChosen. The span is read from the controls at the time of the
// call, also for the second stage; EnableChoice(false) keeps the user from changing them in
// between.
void CDlgDownLoad::SendKLineRequest() {
  T_OffLineDownloadReq req;
  req.m_iType = T_OffLineDownloadReq::kKLine;
  req.m_aMerchs = m_aChosen;
  GetDownloadSpan(req.m_TimeBegin, req.m_TimeEnd, req.m_iPeriod);
  m_pCenter->DownloadOffLineKLine(&req);
}

void CDlgDownLoad::OnStart() {
  // The same button starts and cancels. While a download runs, any answer but No cancels it, and
  // the press never starts a new one.
  if (m_pCenter && m_pCenter->IsOffLineDownloading()) {
    if (LgPromptBox(u"是否取消下载?", MB_YESNO | MB_ICONQUESTION) != IDNO) CancelDownload();
    return;
  }
  UpdateData(TRUE);
  CollectMerchs();
  // Nothing is marked as running until the choice has passed, so a refusal leaves the controls
  // usable.
  if (!CheckChoice() || !m_pCenter) return;

  SetDlgItemText(1312, LgConvertTS(u"取消下载"));
  m_Progress.SetRange(0, static_cast<int>(m_aChosen.size()));
  ResetProgressBar();

  // The flag and m_bTodayFirst are set before a request goes out, since reports may follow at
  // once: OnProgress drops them while the flag is off, and the finish callback reads
  // m_bTodayFirst.
  m_pCenter->SetOffLineDownloading(true);
  m_bTodayFirst.store(m_bToday ? 1 : 0);
  EnableChoice(false);
  if (m_bTodayFirst.load()) {
    T_OffLineDownloadReq req;
    req.m_iType = T_OffLineDownloadReq::kRealtime;
    req.m_aMerchs = m_aChosen;
    m_pCenter->DownloadOffLineRealtime(&req);
  } else {
    SendKLineRequest();
  }
  KillTimer(kTimerDownloadWatch);
  SetTimer(kTimerDownloadWatch, 1000, nullptr);
}

LRESULT CDlgDownLoad::OnProgress(WPARAM wParam, LPARAM lParam) {
  CString text;
  // The text is taken over and freed before the test for late reports, so a dropped report does
  // not leak it.
  if (auto* p = reinterpret_cast<CString*>(wParam)) {
    text = *p;
    delete p;
  }
  if (!m_pCenter || !m_pCenter->IsOffLineDownloading()) return 0;  // late: dropped
  switch (static_cast<int>(lParam)) {
    case kFailed:
      ResetDownload();
      // Has to follow ResetDownload, which empties the bar's text.
      SetBarText(text);
      EnableChoice(true);
      break;
    case kMerchDone: {
      // Steps first, so that the position text in the brackets already counts this merch.
      m_Progress.StepIt();
      CString bar;
      bar.Format(u"%s [%s]", text.GetString(), m_Progress.GetPosText().GetString());
      SetBarText(bar);
      // Restarts the 60 seconds of the watch with each merch reported.
      m_dwLastStep = timeGetTime();
      break;
    }
    case kTodayDone:
      m_Progress.SetRange(0, static_cast<int>(m_aChosen.size()));
      ResetProgressBar();
      SetBarText(text);
      // Cleared before the K-line request, so that the next finish is reported as kAllDone and not
      // as a second kTodayDone.
      m_bTodayFirst.store(0);
      SendKLineRequest();
      KillTimer(kTimerDownloadWatch);
      SetTimer(kTimerDownloadWatch, 1000, nullptr);
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      break;
    case kAllDone:
      ResetDownload();
      SetBarText(text);
      // Mode 0 keeps the dialog open for another download. Other modes close it through WM_CLOSE,
      // which leads to OnCancel; ResetDownload has cleared the running flag by then, so no
      // question is asked.
      if (m_iMode == 0)
        EnableChoice(true);
      else
        PostMessage(WM_CLOSE);
      break;
    default: break;
  }
  return 0;
}

void CDlgDownLoad::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerDownloadWatch) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  // Zero in m_dwLastStep means that no merch has been reported yet, and the watch waits. The
  // unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 it gives
  // 512 ms.
  if (m_pCenter && m_pCenter->IsOffLineDownloading() && m_dwLastStep != 0 && timeGetTime() - m_dwLastStep > kStallMs) {
    // Cancelled before the prompt, because the message box keeps handling messages and a timer
    // still running would open further boxes.
    CancelDownload();
    LgPromptBox(u"网络状况不好, 下载超时, 请检查网络", MB_ICONEXCLAMATION);
  }
}

void CDlgDownLoad::CancelDownload() {
  if (m_pCenter) {
    // Switched off first, so reports that arrive while the centre cancels are dropped by
    // OnProgress.
    m_pCenter->SetOffLineDownloading(false);
    m_pCenter->CancelOffLineDownload();
  }
  SetDlgItemText(1312, LgConvertTS(u"开始下载"));
  ResetDownload();
}

// Returns to the idle state after success, failure or cancel. It empties m_aChosen and the bar, so
// callers show their closing text afterwards, and OnStart collects the merchs anew.
void CDlgDownLoad::ResetDownload() {
  if (m_pCenter) m_pCenter->SetOffLineDownloading(false);
  m_bTodayFirst.store(1);
  m_dwLastStep = 0;
  m_aChosen.clear();
  if (m_pCenter) {
    m_pCenter->ResetOffLineDownload();
    // Registered again after the reset, so that reports of the next download reach this dialog.
    m_pCenter->SetOffLineDataNotify(this);
  } else {
    m_pCenter = TakeDocumentCenter();
  }
  KillTimer(kTimerDownloadWatch);
  ResetProgressBar();
  SetDlgItemText(1312, LgConvertTS(u"开始下载"));
  EnableChoice(true);
}

void CDlgDownLoad::OnCancel() {
  if (m_pCenter && m_pCenter->IsOffLineDownloading()) {
    if (LgPromptBox(u"正在下载, 是否退出?", MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    // Stops the watch and the centre's download before the dialog goes; answering No above leaves
    // both running.
    CancelDownload();
  }
  EndDialog(IDCANCEL);
}
