// The analysis of a range of one-minute bars of a trend chart (dialog 526,
// "分时区间分析"): summary figures of the bars and of the range's ticks with a
// pie of active buying and selling, the list of big trades, and the price-
// volume distribution. The ticks come from the data centre, which the
// dialog listens to while it exists; the big-trade threshold is the user's
// "interval_trend.xml". UI thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "DialogEx.h"
#include "ImageList.h"
#include "KLine.h"
#include "ListView.h"
#include "PieChartCtrl.h"
#include "Tick.h"
#include "ViewDataListner.h"

class CIoViewChart;
class CMerch;
class CAbsCenterManager;

struct T_IntervalStatistics {
  float fInnerVolume = 0.f;  // direction 1: at the bid, active selling
  float fOuterVolume = 0.f;  // direction 2: at the ask, active buying
  int iBigCount = 0;
  float fBigVolume = 0.f;
  int iBigBuyCount = 0;
  float fBigBuyVolume = 0.f;
  int iBigSellCount = 0;
  float fBigSellVolume = 0.f;
  int iSmallCount = 0;
  float fSmallVolume = 0.f;
  int iSmallBuyCount = 0;
  float fSmallBuyVolume = 0.f;
  int iSmallSellCount = 0;
  float fSmallSellVolume = 0.f;
  int iNeutralCount = 0;
  float fNeutralVolume = 0.f;
  // shares of the total tick volume (0 when the range traded nothing)
  float fBigBuyShare = 0.f, fSmallBuyShare = 0.f, fBigSellShare = 0.f, fSmallSellShare = 0.f, fNeutralShare = 0.f;
  float fMaxSellAtPrice = 0.f, fMaxBuyAtPrice = 0.f;
  // price -> (active-sell volume, active-buy volume), ascending price
  std::map<float, std::pair<float, float>> mapPrices;
};

struct T_BigTradeRow {
  int iDirection = 0;
  float fPrice = 0.f;
  float fVolume = 0.f;
  int64_t iTime = 0;  // seconds
};

class CDlgTrendInterval : public CDialogEx, public CViewDataListner {
 public:
  enum { IDD = 526 };
  static constexpr int kIdStats = 1260, kIdBig = 1261, kIdDistribution = 1262;
  static constexpr int kIdThreshold = 1394, kIdApply = 1129, kIdPie = 1401, kIdList = 1402, kIdChart = 1403;
  static constexpr int kDefaultThreshold = 500, kMinThreshold = 5;
  static constexpr UINT_PTR kTimerRepaint = 1;
  // posted to itself for an answer: the data centre tells its listeners
  // before it merges the answer's ticks into the merch
  static constexpr UINT kMsgTicksIn = WM_APP + 0x1E0;

  explicit CDlgTrendInterval(CWnd* pParent = nullptr);
  ~CDlgTrendInterval() override;

  void SetIntervalData(CIoViewChart* pOwner, CMerch* pMerch, float fRefPrice, const CArray<CKLine>& aBars);

  // ---- listener ----
  bool IsAttendCommType(E_CommType eType) override { return eType == ECTRespMerchTimeSales; }
  void OnDataRespMerchTimeSales(int iSerial, const CMmiRespMerchTimeSales* pResp) override;
  // The merch's ticks of the range, then the figures and the page.
  void TakeTicks();

  void RequestTimeSales();
  void CalcStatistics();
  void ShowPage(bool bForce);
  void AdjustRangeBegin(CGmtTime& Begin);
  void AdjustRangeEnd(CGmtTime& End);
  void LoadSettings();
  void SaveSettings();
  void CreateSettingsFile();
  CString GetSettingsPath();
  void ApplyThreshold();
  // The list's sort for a click on a column header.
  void SortByColumn(int iColumn);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  int m_bComplete = 0;
  CIoViewChart* m_pOwner = nullptr;
  CMerch* m_pMerch = nullptr;
  float m_fRefPrice = 0.f;
  CArray<CKLine> m_aKLines;
  CArray<CTick> m_aTicks;
  int m_iThreshold = kDefaultThreshold;
  T_IntervalStatistics m_Stat;
  CTick m_FirstSeen, m_LastSeen;
  int m_bRequestDue = 1;
  CPieChartCtrl m_Pie;
  int m_iSortColumn = 3;
  int m_bSortReverse = 1;
  CListCtrl m_List;
  CString m_aStrShares[5];
  CString m_StrAverageVolume, m_StrBigBuy, m_StrInner, m_StrChange, m_StrBigSell, m_StrBig, m_StrAmplitude;
  CString m_StrStart, m_StrEnd, m_StrVolume, m_StrOuter;
  float m_fStartPrice = 0.f, m_fHigh = 0.f, m_fLow = 0.f, m_fClose = 0.f;
  int m_iBarCount = 0, m_iTickCount = 0;
  int m_iThresholdEdit = kDefaultThreshold;
  float m_fAverage = 0.f;
  bool m_bAverageShown = false;
  int m_iPage = 0;
  CImageList m_Images;
  std::vector<std::unique_ptr<T_BigTradeRow>> m_aRows;
  int m_iRequests = 0;  // tick requests sent

 protected:
  afx_msg void OnPageStats();
  afx_msg void OnPageBig();
  afx_msg void OnPageDistribution();
  afx_msg void OnApply() { ApplyThreshold(); }
  afx_msg void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnTimer(UINT_PTR nId);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnTicksIn(WPARAM, LPARAM) {
    TakeTicks();
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  CAbsCenterManager* Center() const;
  bool BuildRange(CGmtTime& Begin, CGmtTime& End);
  void ShowStatsControls(bool bShow);
  void DrawDistribution(CDC& dc);
};
