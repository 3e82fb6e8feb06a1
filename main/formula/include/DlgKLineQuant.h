// The back test of the trading indicators "短线操盘" and "中线操盘" over a
// range of day bars marked on a K-line chart (dialog 720, "量化统计"): the
// buy and sell points become trades, sorted into a rising, a falling and an
// oscillating phase with their counts and returns; a list shows one phase's
// trades and a double click marks a trade's span on the chart. UI thread only.
#pragma once

#include <vector>

#include "AfxTime.h"
#include "DialogEx.h"
#include "Gdi.h"
#include "GmtTime.h"
#include "KLine.h"
#include "ListView.h"

class CIoViewKLine;
class CMerch;

struct T_QuantSignal {
  int iKind = 0;  // 1 sell point, 2 buy point
  int iTime = 0;  // seconds, the node's time
  float fPrice = 0.f;
};

struct T_QuantTrade {
  int iStartTime = 0;
  int iEndTime = 0;
  float fReturn = 0.f;  // a fraction
};

class CDlgKLineQuant : public CDialogEx {
 public:
  enum { IDD = 720 };
  static constexpr int kIdStartText = 1378, kIdEndText = 1212, kIdStartDate = 1348, kIdEndDate = 1350;
  static constexpr int kIdList = 1091, kIdRelativeLabel = 1630;
  static constexpr int kIdRise = 1626, kIdFall = 1627, kIdOscillate = 1628;

  explicit CDlgKLineQuant(CWnd* pParent = nullptr);

  void SetQuantData(CIoViewKLine* pView, CMerch* pMerch, E_NodeTimeInterval eCycle, long lUserDays, int iFirst,
                    int iCount, const CArray<CKLine>& aBars);
  // The signals of the view's trading indicators inside the range, then the trades.
  void CollectSignals();
  void CalcFallTrades();
  void CalcRiseTrades();
  void CalcSummary();
  void OnDateChanged(bool bStart);
  void OnExpandButton(UINT nId);
  void ShowTradeList(UINT nId);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CArray<CKLine> m_aKLines;
  E_NodeTimeInterval m_eCycle = static_cast<E_NodeTimeInterval>(14);
  CMerch* m_pMerch = nullptr;
  long m_lUserDays = 1;
  CIoViewKLine* m_pView = nullptr;
  int m_iFirst = 0;
  int m_iCount = 0;
  std::vector<T_QuantSignal> m_aSignals;
  std::vector<T_QuantTrade> m_aRise, m_aOscillate, m_aFall;
  std::vector<std::pair<int, int>> m_aListTimes;
  int m_bCollapsed = 1;
  CFont m_FontBold;
  CListCtrl m_List;

  CString m_StrStart, m_StrEnd, m_StrCount;
  CString m_StrRelative;
  CString m_StrRiseMax, m_StrRiseCount, m_StrRiseSum, m_StrRiseRate, m_StrRiseAverage;
  CString m_StrFallMax, m_StrFallSum, m_StrFallCount;
  CString m_StrOscSum, m_StrOscAverage, m_StrOscCount;
  CTime m_TimeStart, m_TimeEnd;

 protected:
  afx_msg void OnStartChanged(NMHDR*, LRESULT* pResult);
  afx_msg void OnEndChanged(NMHDR*, LRESULT* pResult);
  afx_msg void OnExpand(UINT nId) { OnExpandButton(nId); }
  afx_msg void OnListDblClk(NMHDR*, LRESULT* pResult);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void SetWidthBesides(UINT nButton, int iExtra);
  void ClearSummary();
};
