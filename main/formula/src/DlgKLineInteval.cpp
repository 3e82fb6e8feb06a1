/*
 * Shows the figures of a chosen stretch of K-line bars: prices, volume, amount, average, change,
 * amplitude and turnover. SetIntervalData must supply the bars before the dialog opens;
 * OnInitDialog then runs CalcStatistics, which fills the members and has DoDataExchange write them
 * to the controls. A changed date goes through OnDateChanged, which fetches the new range, repeats
 * the calculation and moves the mark in the K-line view.
 */
#include "DlgKLineInteval.h"

#include <algorithm>

#include "AnalysisRange.h"
#include "DateTimeCtrl.h"
#include "FloatFormat.h"
#include "IoViewKLine.h"
#include "IoViewShare.h"
#include "Merch.h"

BEGIN_MESSAGE_MAP(CDlgKLineInteval, CDialogEx)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineInteval::kIdStartDate, OnStartChanged)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineInteval::kIdEndDate, OnEndChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgKLineInteval::CDlgKLineInteval(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Only stores its arguments and calculates nothing. The bars are copied, but the view and merch
// stay plain pointers, and the view is used as late as OnDestroy.
void CDlgKLineInteval::SetIntervalData(CIoViewKLine* pView, CMerch* pMerch, E_NodeTimeInterval eCycle, long lUserDays,
                                       float fCirculating, float fRefClose, const CArray<CKLine>& aBars) {
  m_pView = pView;
  m_pMerch = pMerch;
  m_eCycle = eCycle;
  m_lUserDays = lUserDays;
  m_fCirculating = fCirculating;
  m_fRefClose = fRefClose;
  m_aKLines.Copy(aBars);
}

BOOL CDlgKLineInteval::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CalcStatistics();
  return TRUE;
}

void CDlgKLineInteval::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  analysisrange::ExchangeRange(pDX, kIdStartText, kIdEndText, kIdStartDate, kIdEndDate, m_StrStart, m_StrEnd,
                               m_TimeStart, m_TimeEnd);
  // The figures travel in one direction, from members to controls. While there are no bars the
  // controls keep their content.
  if (pDX->m_bSaveAndValidate || m_aKLines.GetSize() == 0) return;
  // every price in one format: the merch's decimals
  CString prices[5] = {PriceText(m_fOpen), PriceText(m_fHigh), PriceText(m_fLow), PriceText(m_fClose),
                       PriceText(m_fAverage)};
  // Open, high, low and close go to ids 1213 to 1216 in that order. The average is handled apart
  // because it may have to be blank.
  for (int i = 0; i < 4; ++i) DDX_Text(pDX, 1213 + i, prices[i]);
  DDX_Text(pDX, 1217, m_StrVolume);
  DDX_Text(pDX, 1218, m_StrAmount);
  if (m_bAverageShown) {
    DDX_Text(pDX, 1219, prices[4]);
  } else {
    CString empty;
    DDX_Text(pDX, 1219, empty);
  }
  DDX_Text(pDX, 1220, m_StrChange);
  DDX_Text(pDX, 1221, m_StrAmplitude);
  DDX_Text(pDX, 1222, m_StrTurnover);
  DDX_Text(pDX, kIdCount, m_StrCount);
}

void CDlgKLineInteval::ShowForm() {
  if (m_hWnd)
    analysisrange::ShowTimeControls(this, m_eCycle, kIdStartText, kIdEndText, kIdStartDate, kIdEndDate);
}

void CDlgKLineInteval::CalcStatistics() {
  const INT_PTR n = m_aKLines.GetSize();
  if (n == 0) return;
  ShowForm();
  // the last bar ends before a later bar without a time
  INT_PTR last = n - 1;
  // With times t1, t2, 0, t4 the range ends at index 1. The search starts at 1, so the first bar
  // is used even if it has no time itself.
  for (INT_PTR i = 1; i < n; ++i)
    if (m_aKLines[i].m_TimeCurrent.GetTime() == 0) {
      last = i - 1;
      break;
    }
  const CKLine& first = m_aKLines[0];
  const CKLine& end = m_aKLines[last];
  m_StrStart = FormatKLineTimeText(first.m_TimeCurrent, m_eCycle, 1, 1);
  m_StrEnd = FormatKLineTimeText(end.m_TimeCurrent, m_eCycle, 1, 1);
  m_TimeStart = analysisrange::TimeToDate(first.m_TimeCurrent);
  m_TimeEnd = analysisrange::TimeToDate(end.m_TimeCurrent);
  m_fOpen = first.m_fPriceOpen;
  m_fClose = end.m_fPriceClose;
  m_fHigh = first.m_fPriceHigh;
  m_fLow = first.m_fPriceLow;
  float volume = 0.f, amount = 0.f;
  for (INT_PTR i = 0; i < n; ++i) {
    m_fHigh = std::max(m_fHigh, m_aKLines[i].m_fPriceHigh);
    m_fLow = std::min(m_fLow, m_aKLines[i].m_fPriceLow);
    volume += m_aKLines[i].m_fVolume;
    amount += m_aKLines[i].m_fAmount;
  }
  m_StrVolume = Float2String(volume, 2, 1, 1);
  m_StrAmount = Float2String(amount, 2, 1, 1);
  // a range without volume or without a low shows no average or amplitude
  // (not the previous range's)
  // the bars count shares (their amount is price times volume)
  m_bAverageShown = volume != 0.f;
  m_fAverage = m_bAverageShown ? amount / volume : 0.f;
  // The change is measured from the reference close, or from the first bar's close when that is 0.
  // A reference of 10 and a last close of 10.5 give 0.5 and 5.00%.
  const float base = m_fRefClose != 0.f ? m_fRefClose : first.m_fPriceClose;
  m_StrChange.Empty();
  if (base != 0.f)
    m_StrChange.Format(u"%s(%.2f%%)", PriceText(m_fClose - base).GetString(), (m_fClose - base) / base * 100.f);
  m_StrAmplitude.Empty();
  // Relative to the low: a high of 12 and a low of 10 give 2 and 20.00%.
  if (m_fLow != 0.f)
    m_StrAmplitude.Format(u"%s(%.2f%%)", PriceText(m_fHigh - m_fLow).GetString(), (m_fHigh - m_fLow) / m_fLow * 100.f);
  m_StrTurnover.Empty();
  // Without a circulating figure the turnover stays blank, which avoids a division by zero.
  if (m_fCirculating != 0.f) m_StrTurnover.Format(u"%.2f%%", volume / m_fCirculating * 100.f);
  m_StrCount.Format(u"%d", static_cast<int>(n));
  // The members can be calculated without a window; the controls are then left alone.
  if (m_hWnd) UpdateData(FALSE);
}

void CDlgKLineInteval::OnDateChanged(bool bStart) {
  analysisrange::T_RangeFind r;
  // MoveRange gets the dates, the bars and the reference close to work on. If it returns false the
  // shown figures and the mark stay as they are.
  if (!analysisrange::MoveRange(this, m_pView, m_pMerch, m_eCycle, m_lUserDays, bStart, m_TimeStart, m_TimeEnd, m_aKLines,
                                m_fRefClose, r))
    return;
  CalcStatistics();
  if (m_pView && m_aKLines.GetSize() > 0) m_pView->ShowInterval(m_aKLines[0], m_aKLines[m_aKLines.GetSize() - 1]);
}

void CDlgKLineInteval::OnStartChanged(NMHDR*, LRESULT* pResult) {
  OnDateChanged(true);
  if (pResult) *pResult = 0;
}

void CDlgKLineInteval::OnEndChanged(NMHDR*, LRESULT* pResult) {
  OnDateChanged(false);
  if (pResult) *pResult = 0;
}

void CDlgKLineInteval::OnDestroy() {
  // Takes the range mark off the view when the dialog goes.
  if (m_pView) m_pView->ClearIntervalMark();
  CDialogEx::OnDestroy();
}
