/*
 * Measures how the signals of two trading indicators would have paid off over a range of K-line
 * bars. CollectSignals reads the signals from the view and sorts them by time, CalcFallTrades and
 * CalcRiseTrades pair them into trades, and CalcSummary turns the trades into the shown texts.
 * That order matters, since each step reads what the one before left in the members. The three
 * buttons widen the dialog to list the trades of one group, and a double click on a row marks that
 * trade in the view.
 */
#include "DlgKLineQuant.h"

#include <algorithm>
#include <cmath>

#include "AnalysisRange.h"
#include "DateTimeCtrl.h"
#include "FontFactory.h"
#include "IndexParam.h"
#include "IoViewKLine.h"
#include "IoViewShare.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"

BEGIN_MESSAGE_MAP(CDlgKLineQuant, CDialogEx)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineQuant::kIdStartDate, OnStartChanged)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineQuant::kIdEndDate, OnEndChanged)
ON_COMMAND_RANGE(CDlgKLineQuant::kIdRise, CDlgKLineQuant::kIdOscillate, OnExpand)
ON_NOTIFY(NM_DBLCLK, CDlgKLineQuant::kIdList, OnListDblClk)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Slack for comparing returns, held as float, with the 3% limits.
constexpr double kEps = 0.0000001;
const char16_t* const kIndicators[] = {u"短线操盘", u"中线操盘"};

// A walk over the signals: a run starts at a signal of the kind and ends at
// the next signal of the other kind, or at the last signal.
template <class Take>
void WalkRuns(const std::vector<T_QuantSignal>& aSignals, int iKind, Take take) {
  // With kinds 2, 2, 1, 2 and prices 10, 11, 12, 13, a walk for kind 2 gives one trade from the
  // first signal to the third, with a return of 0.2. The repeated signal does not move the start,
  // and the last one opens a run that nothing closes, so it gives no trade.
  int start = -1;
  const int n = static_cast<int>(aSignals.size());
  for (int i = 0; i < n; ++i) {
    const T_QuantSignal& s = aSignals[size_t(i)];
    if (start < 0) {
      if (s.iKind == iKind) start = i;
      continue;
    }
    // A signal of the same kind is passed over, unless it is the last one, which closes the run.
    if (s.iKind == iKind && i != n - 1) continue;
    const T_QuantSignal& b = aSignals[size_t(start)];
    // A start price of 0 would divide by zero, so such a run ends without a trade.
    if (b.fPrice != 0.f) take(T_QuantTrade{b.iTime, s.iTime, (s.fPrice - b.fPrice) / b.fPrice});
    start = -1;
  }
}

// Expects a value already multiplied by 100: 5.0 gives "5.00%".
CString Percent(double v) {
  CString s;
  s.Format(u"%0.2f%%", v);
  return s;
}

CString Count(size_t n) {
  CString s;
  s.Format(u"%d", static_cast<int>(n));
  return s;
}

CString Day(int iTime) {
  const CGmtTime t(iTime);
  CString s;
  s.Format(u"%4d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
  return s;
}

}  // namespace

CDlgKLineQuant::CDlgKLineQuant(CWnd* pParent) : CDialogEx(IDD, pParent) { ClearSummary(); }

void CDlgKLineQuant::ClearSummary() {
  const CString zero = u"0.00%";
  m_StrRelative = m_StrRiseMax = m_StrRiseSum = m_StrRiseRate = m_StrRiseAverage = zero;
  m_StrFallMax = m_StrFallSum = m_StrOscSum = m_StrOscAverage = zero;
  m_StrRiseCount = m_StrFallCount = m_StrOscCount = u"0";
}

// Copies the bars but keeps the view and merch as pointers. Call it before the dialog opens,
// because OnInitDialog calculates from these members.
void CDlgKLineQuant::SetQuantData(CIoViewKLine* pView, CMerch* pMerch, E_NodeTimeInterval eCycle, long lUserDays,
                                  int iFirst, int iCount, const CArray<CKLine>& aBars) {
  m_pView = pView;
  m_pMerch = pMerch;
  m_eCycle = eCycle;
  m_lUserDays = lUserDays;
  m_iFirst = iFirst;
  m_iCount = iCount;
  m_aKLines.Copy(aBars);
}

// Sets the dialog's width so that its right edge lies iExtra pixels beyond the button's. Both
// rectangles are in screen coordinates: a button ending at 400 in a dialog starting at 100 gives
// 336 for an extra of 36. Height and position stay.
void CDlgKLineQuant::SetWidthBesides(UINT nButton, int iExtra) {
  CWnd* b = GetDlgItem(static_cast<int>(nButton));
  if (!b) return;
  CRect rb, rd;
  b->GetWindowRect(&rb);
  GetWindowRect(&rd);
  SetWindowPos(nullptr, 0, 0, rb.right - rd.left + iExtra, rd.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CDlgKLineQuant::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (m_bCollapsed) SetWidthBesides(kIdRise, 36);
  // Must come before CalcSummary below, which adds up the trades found here.
  CollectSignals();
  if (!m_FontBold.m_hObject) {
    LOGFONTW lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t* face = gFontFactory.GetExistFontName(u"Arial");
    // Copies at most 31 characters into the 32 of lfFaceName. The structure was zeroed, so the
    // name stays terminated.
    std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::min<size_t>(std::char_traits<char16_t>::length(face), 31));
    m_FontBold.CreateFontIndirect(&lf);
  }
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, u"开始日期", LVCFMT_LEFT, 72);
  m_List.InsertColumn(1, u"结束日期", LVCFMT_LEFT, 72);
  m_List.InsertColumn(2, u"收益", LVCFMT_LEFT, 70);
  if (CWnd* label = GetDlgItem(kIdRelativeLabel)) label->SetFont(&m_FontBold);
  // collapsed, the dialog ends beside the buttons: no part of the list shows at its edge
  m_List.ShowWindow(m_bCollapsed ? SW_HIDE : SW_SHOW);
  CalcSummary();
  return TRUE;
}

void CDlgKLineQuant::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  analysisrange::ExchangeRange(pDX, kIdStartText, kIdEndText, kIdStartDate, kIdEndDate, m_StrStart, m_StrEnd,
                               m_TimeStart, m_TimeEnd);
  // The figures are output only; when saving, just the date range is read back.
  if (pDX->m_bSaveAndValidate) return;
  DDX_Text(pDX, 1379, m_StrCount);
  DDX_Text(pDX, 1631, m_StrRelative);
  DDX_Text(pDX, 1616, m_StrRiseMax);
  DDX_Text(pDX, 1223, m_StrRiseCount);
  DDX_Text(pDX, 1617, m_StrRiseSum);
  DDX_Text(pDX, 1225, m_StrRiseRate);
  DDX_Text(pDX, 1619, m_StrRiseAverage);
  DDX_Text(pDX, 1620, m_StrFallMax);
  DDX_Text(pDX, 1621, m_StrFallSum);
  DDX_Text(pDX, 1622, m_StrFallCount);
  DDX_Text(pDX, 1624, m_StrOscSum);
  DDX_Text(pDX, 1625, m_StrOscAverage);
  DDX_Text(pDX, 1623, m_StrOscCount);
}

void CDlgKLineQuant::CollectSignals() {
  T_MerchNodeUserData* node = m_pView && m_pView->m_MerchParamArray.GetSize() > 0 ? m_pView->m_MerchParamArray[0]
                                                                                 : nullptr;
  if (!node) return;
  m_aSignals.clear();
  // The trading indicators give a buy line and a sell line (formulakit
  // draws their signals at the bars where the line's value is not 0); a
  // signal's price is the close of the range bar of its time.
  const int last = m_iFirst + m_iCount - 1;
  // Finds the range bar for a signal's time. Null means the time has no bar in the range, and the
  // signal is then left out.
  auto rangeBar = [&](uint32_t t) -> const CKLine* {
    const long i = CMerchKLineNode::QuickFindKLineByTime(m_aKLines, CGmtTime(int64_t(t)), 0);
    return i >= 0 && i < m_aKLines.GetSize() ? &m_aKLines[i] : nullptr;
  };
  for (INT_PTR k = 0; k < node->aIndexs.GetSize(); ++k) {
    T_IndexParam* index = node->aIndexs[k];
    if (!index) continue;
    const CString name = index->GetName();
    if (name != kIndicators[0] && name != kIndicators[1]) continue;
    for (INT_PTR l = 0; l < index->aIndexLines.GetSize() && l < 2; ++l) {
      const CIndexNodeList* line = index->aIndexLines[l];
      if (!line || !line->m_pNodes) continue;
      const CArray<CNodeData>& nodes = line->m_pNodes->GetNodes();
      for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNodeData& d = nodes[i];
        // An invalid node, a value of 0 and the empty marker all mean that there is no signal at
        // this bar.
        if (!d.IsValid() || d.m_fClose == 0.f || d.m_fClose == KIndexValueEmpty) continue;
        const CKLine* bar = rangeBar(d.m_iID);
        if (!bar || m_iCount <= 0 || last < m_iFirst) continue;
        m_aSignals.push_back(T_QuantSignal{l == 0 ? 2 : 1, static_cast<int>(d.m_iID), bar->m_fPriceClose});
      }
    }
  }
  // WalkRuns needs the signals in time order across both indicators. The stable sort keeps signals
  // of equal time in the order they were collected, so results do not vary between runs.
  std::stable_sort(m_aSignals.begin(), m_aSignals.end(),
                   [](const T_QuantSignal& a, const T_QuantSignal& b) { return a.iTime < b.iTime; });
  // Without signals the trade lists are emptied here, otherwise those of the previous range would
  // remain.
  if (m_aSignals.empty()) {
    m_aRise.clear();
    m_aOscillate.clear();
    m_aFall.clear();
    return;
  }
  CalcFallTrades();
  CalcRiseTrades();
}

// Looks at runs that start with kind 1 and keeps those that lost about 3% or more. A return of
// -0.05 is kept, -0.02 and any gain are dropped.
void CDlgKLineQuant::CalcFallTrades() {
  m_aFall.clear();
  WalkRuns(m_aSignals, 1, [&](const T_QuantTrade& t) {
    if (t.fReturn + 0.03 < kEps) m_aFall.push_back(t);
  });
}

// Splits the runs that start with kind 2 by return. Above 3% counts as a rise, so 0.05 goes to
// m_aRise and 0.01 to m_aOscillate.
void CDlgKLineQuant::CalcRiseTrades() {
  m_aRise.clear();
  m_aOscillate.clear();
  WalkRuns(m_aSignals, 2, [&](T_QuantTrade t) {
    const double r = t.fReturn;
    if (r - 0.03 <= kEps && r + 0.03 >= kEps) {
      m_aOscillate.push_back(t);
    } else if (r - 0.03 > kEps) {
      m_aRise.push_back(t);
    } else {
      // A loss beyond 3% is booked as exactly 3%: a return of -0.08 enters the oscillation list as
      // -0.03, and the sums and the trade list show it that way.
      t.fReturn = -0.03f;
      m_aOscillate.push_back(t);
    }
  });
}

void CDlgKLineQuant::CalcSummary() {
  const INT_PTR n = m_aKLines.GetSize();
  if (n == 0) return;
  if (m_hWnd) analysisrange::ShowTimeControls(this, m_eCycle, kIdStartText, kIdEndText, kIdStartDate, kIdEndDate);
  m_StrStart = FormatKLineTimeText(m_aKLines[0].m_TimeCurrent, m_eCycle, 1, 1);
  m_StrEnd = FormatKLineTimeText(m_aKLines[n - 1].m_TimeCurrent, m_eCycle, 1, 1);
  m_TimeStart = analysisrange::TimeToDate(m_aKLines[0].m_TimeCurrent);
  m_TimeEnd = analysisrange::TimeToDate(m_aKLines[n - 1].m_TimeCurrent);
  m_StrCount = Count(size_t(n));
  // Resets the texts first, so a group without trades shows zeros and not the previous range's
  // figures. It leaves m_StrCount alone, which was set just above.
  ClearSummary();
  auto sum = [](const std::vector<T_QuantTrade>& a) {
    double s = 0.0;
    for (const T_QuantTrade& t : a) s += t.fReturn * 100.0;
    return s;
  };
  const double rise = sum(m_aRise), fall = sum(m_aFall), osc = sum(m_aOscillate);
  if (!m_aRise.empty()) {
    auto best = std::max_element(m_aRise.begin(), m_aRise.end(),
                                 [](const T_QuantTrade& a, const T_QuantTrade& b) { return a.fReturn < b.fReturn; });
    m_StrRiseMax = Percent(best->fReturn * 100.0);
    m_StrRiseCount = Count(m_aRise.size());
    m_StrRiseSum = Percent(rise);
    m_StrRiseRate = u"100%";
    m_StrRiseAverage = Percent(rise / double(m_aRise.size()));
  }
  if (!m_aFall.empty()) {
    // Fall returns are negative, so the smallest is the largest fall. Signs are dropped for
    // display: -0.05 and -0.08 show 8.00% as maximum and 13.00% as sum.
    auto worst = std::min_element(m_aFall.begin(), m_aFall.end(),
                                  [](const T_QuantTrade& a, const T_QuantTrade& b) { return a.fReturn < b.fReturn; });
    m_StrFallMax = Percent(std::fabs(worst->fReturn * 100.0));
    m_StrFallSum = Percent(std::fabs(fall));
    m_StrFallCount = Count(m_aFall.size());
  }
  if (!m_aOscillate.empty()) {
    m_StrOscSum = Percent(osc);
    m_StrOscAverage = Percent(osc / double(m_aOscillate.size()));
    m_StrOscCount = Count(m_aOscillate.size());
  }
  // Falls after a kind 1 signal count in favour here. With falls of -8, rises of 12 and
  // oscillations of -1 the total is 8 + 12 - 1 = 19.00%.
  m_StrRelative = Percent(std::fabs(fall) + rise + osc);
  if (m_hWnd) UpdateData(FALSE);
}

void CDlgKLineQuant::OnDateChanged(bool bStart) {
  analysisrange::T_RangeFind r;
  float before = 0.f;
  if (!analysisrange::MoveRange(this, m_pView, m_pMerch, m_eCycle, m_lUserDays, bStart, m_TimeStart, m_TimeEnd, m_aKLines,
                                before, r))
    return;
  // Both ends are included, so a range from 10 to 14 has 5 bars. These members must be renewed
  // before CollectSignals, which tests them.
  m_iFirst = r.iStart;
  m_iCount = r.iEnd - r.iStart + 1;
  if (m_pView && m_aKLines.GetSize() > 0) m_pView->ShowInterval(m_aKLines[0], m_aKLines[m_aKLines.GetSize() - 1]);
  CollectSignals();
  CalcSummary();
}

// Switches between the narrow and the wide form. While it is wide only the button that opened it
// stays enabled, so the same button closes it and the group cannot change in between.
void CDlgKLineQuant::OnExpandButton(UINT nId) {
  CWnd* button = GetDlgItem(static_cast<int>(nId));
  if (!button) return;
  if (m_bCollapsed) {
    SetWidthBesides(nId, 290);
    button->SetWindowText(u"<<");
    m_bCollapsed = 0;
  } else {
    SetWidthBesides(nId, 36);
    button->SetWindowText(u">>");
    m_bCollapsed = 1;
  }
  if (m_List.m_hWnd) m_List.ShowWindow(m_bCollapsed ? SW_HIDE : SW_SHOW);
  // Relies on the button ids being consecutive from kIdRise to kIdOscillate.
  for (UINT id = kIdRise; id <= kIdOscillate; ++id)
    if (CWnd* b = GetDlgItem(static_cast<int>(id))) b->EnableWindow(m_bCollapsed || id == nId);
  ShowTradeList(nId);
}

void CDlgKLineQuant::ShowTradeList(UINT nId) {
  const std::vector<T_QuantTrade>& trades = nId == kIdRise ? m_aRise : nId == kIdFall ? m_aFall : m_aOscillate;
  // Holds the start and end time for each row, in row order, so that OnListDblClk can look them up
  // by row number. It is rebuilt together with the list.
  m_aListTimes.clear();
  if (!m_List.m_hWnd) return;
  m_List.DeleteAllItems();
  int row = 0;
  for (const T_QuantTrade& t : trades) {
    m_List.InsertItem(row, Day(t.iStartTime));
    m_List.SetItemData(row, static_cast<DWORD_PTR>(row));
    m_List.SetItemText(row, 1, Day(t.iEndTime));
    m_List.SetItemText(row, 2, Percent(t.fReturn * 100.0));
    m_aListTimes.emplace_back(t.iStartTime, t.iEndTime);
    ++row;
  }
}

void CDlgKLineQuant::OnListDblClk(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  const auto* a = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
  const int row = a ? a->iItem : -1;
  // A double click on the empty part of the list reports item -1 and is ignored.
  if (!m_pView || row < 0 || size_t(row) >= m_aListTimes.size()) return;
  m_pView->SetInterval(CGmtTime(int64_t(m_aListTimes[size_t(row)].first)),
                       CGmtTime(int64_t(m_aListTimes[size_t(row)].second)));
  m_pView->DelayRedraw();
}

HBRUSH CDlgKLineQuant::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  // Draws the relative return's label in red (COLORREF has red in the low byte) and in bold. The
  // base class's brush is returned unchanged.
  if (pWnd && pWnd->GetDlgCtrlID() == kIdRelativeLabel && pDC) {
    pDC->SetTextColor(0x0000FF);
    if (m_FontBold.m_hObject) pDC->SelectObject(&m_FontBold);
  }
  return brush;
}

void CDlgKLineQuant::OnDestroy() {
  // Removes the range mark from the view together with the dialog.
  if (m_pView) m_pView->ClearIntervalMark();
  CDialogEx::OnDestroy();
}

void CDlgKLineQuant::OnStartChanged(NMHDR*, LRESULT* pResult) {
  OnDateChanged(true);
  if (pResult) *pResult = 0;
}

void CDlgKLineQuant::OnEndChanged(NMHDR*, LRESULT* pResult) {
  OnDateChanged(false);
  if (pResult) *pResult = 0;
}
