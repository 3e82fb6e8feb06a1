// The statistics of a range of bars marked on a K-line chart (dialog 525,
// "区间统计"): first and last time, open, high, low and close, volume and
// amount, the weighted average, change, amplitude, turnover and the count.
// For day-based cycles two date pickers move the range; the chart's
// interval mark follows. UI thread only.
#pragma once

#include "AfxTime.h"
#include "AnalysisRange.h"
#include "DialogEx.h"
#include "GmtTime.h"
#include "KLine.h"

class CIoViewKLine;
class CMerch;

class CDlgKLineInteval : public CDialogEx {
 public:
  enum { IDD = 525 };
  static constexpr int kIdStartText = 1378, kIdEndText = 1212, kIdStartDate = 1348, kIdEndDate = 1350;
  static constexpr int kIdCount = 1379;

  explicit CDlgKLineInteval(CWnd* pParent = nullptr);

  void SetIntervalData(CIoViewKLine* pView, CMerch* pMerch, E_NodeTimeInterval eCycle, long lUserDays,
                       float fCirculating, float fRefClose, const CArray<CKLine>& aBars);
  // The figures of the held bars into the shown values and the controls.
  void CalcStatistics();
  // A date picker changed: the range follows it over the merch's stored bars.
  void OnDateChanged(bool bStart);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CArray<CKLine> m_aKLines;
  E_NodeTimeInterval m_eCycle = static_cast<E_NodeTimeInterval>(14);
  float m_fCirculating = 0.f;
  CMerch* m_pMerch = nullptr;
  long m_lUserDays = 1;
  CIoViewKLine* m_pView = nullptr;
  float m_fRefClose = 0.f;

  float m_fClose = 0.f, m_fHigh = 0.f, m_fLow = 0.f, m_fOpen = 0.f;
  CString m_StrStart, m_StrEnd;
  float m_fAverage = 0.f;
  bool m_bAverageShown = false;  // false: the average's edit is empty
  CString m_StrCount, m_StrVolume, m_StrAmount, m_StrChange, m_StrAmplitude, m_StrTurnover;
  CTime m_TimeStart, m_TimeEnd;

 protected:
  afx_msg void OnStartChanged(NMHDR*, LRESULT* pResult);
  afx_msg void OnEndChanged(NMHDR*, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowForm();
  CString PriceText(float fPrice) const { return analysisrange::PriceText(m_pMerch, fPrice); }
};
