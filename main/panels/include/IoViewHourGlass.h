// The hour glass, "市场轮廓": the period-letter profile of a merch over its
// last trading days, one column per day (or per group of merged days) and one
// row per touched price; each cell holds the letters of the periods whose
// bars touched that price, the opening and closing levels are marked, and the
// level with most letters and the value area are shaded.
//
// Threads: as the market profile: one mutex for what both threads touch,
// held by the calculation thread only to take its inputs and to hand back
// the day profiles; the thread posts to the view, it never requests data
// or repaints itself.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "IoViewMarketProfile.h"
#include "XScrollBar.h"
#include "MmiReqQuote.h"
#include "KLine.h"

namespace hourclass {

struct T_HourGlassLevel {
  int m_iMark = -1;  // 0 opening, 1 closing, 2 both
  float m_fPrice = 0.f;
  std::vector<CString> m_aLetters;
  CString m_StrLetters;
  int m_bInValueArea = 0;
  int m_bMostLetters = 0;
  COLORREF m_clrColour = static_cast<COLORREF>(-1);  // the day's text colour
  void AddLetter(const CString& StrLetter);
};
using T_HourGlassLevels = std::map<CString, T_HourGlassLevel, CPriceKeyLess>;

// One column of the grid: a day, or a group of merged days.
struct T_HourGlassColumn {
  int iFirstDay = -1, iLastDay = -1;  // times of the days
  float fVolume = 0.f, fHigh = 0.f, fLow = 0.f;
  std::map<CString, std::pair<int, CString>, CPriceKeyLess> mapCells;  // price: letter count, text
  std::map<CString, int, CPriceKeyLess> mapMarks;
  std::map<CString, int, CPriceKeyLess> mapShade;  // 1 most letters, 2 value area
  // price: the letters text of each day that touched it, with the day's colour
  std::map<CString, std::vector<std::pair<CString, COLORREF>>, CPriceKeyLess> mapParts;
};

enum E_HourGlassCalcState {
  EHGIdle = 0, EHGRequesting = 1, EHGBarsComplete = 2, EHGCopied = 3, EHGCalculating = 4, EHGComplete = 5,
  EHGPeriodChanged = 6, EHGStepChanged = 7, EHGWaitStep = 8, EHGStepKnown = 9, EHGNoData = 10
};

class CIoViewHourGlass : public CIoViewProfileBase {
  DECLARE_DYNCREATE(CIoViewHourGlass)

 public:
  static constexpr int kCommandId = 33359;
  static constexpr int kMaxRequests = 20;
  static constexpr int kBarsPerRequest = 500;
  static constexpr int kEditId = 4712, kGridId = 291, kVertBarId = 10203, kHorzBarId = 10204;
  static constexpr int kRight = 322;
  // the text colour of the n-th day shown
  static COLORREF DayColour(size_t n);

  CIoViewHourGlass();
  ~CIoViewHourGlass() override;

  void OnPriceStepChanged(float fStep) override;
  void OnPeriodChanged(int iMinutes) override;
  void OnVolumeRangeChanged(int iPercent) override;
  void OnDaysChanged(int iDays) override;
  void OnMergeDaysChanged(int iDays) override;

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  void RequestViewData() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataForceUpdate() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- for hosts and tests ----
  int GetRequestCount() const { return m_iRequests; }
  int GetDays() const { return m_iDays; }
  int GetMergeDays() const { return m_iMergeDays; }
  // the columns as last built (days or merged groups)
  std::vector<T_HourGlassColumn> GetColumns();
  bool HasRight() const { return m_bHasRight != 0; }
  CGridCtrlSys& GetGrid() { return m_Grid; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnMsgUpdate(WPARAM w, LPARAM l);
  afx_msg LRESULT OnMsgRequest(WPARAM w, LPARAM l);
  DECLARE_MESSAGE_MAP()

  bool CalculatePass() override;
  void OnPassFailed() override { LeaveCalculating(EHGIdle); }
  bool WakesPass(int iState) const override;

 private:
  bool NeedRequest(CMmiReqMerchKLine& Req);
  // the intraday bar type the period is made of
  E_KLineTypeBase PeriodBaseType() const;
  bool LeaveCalculating(int iNext);
  bool CopyBarsLocked();
  void RebuildColumnsLocked();
  void PaintAll(CDC& dc, const CRect& rc);
  // the grid: made after the first complete pass, filled from the columns
  void CreateGrid();
  void UpdateCellFont();
  void FillGrid();
  void LayoutGrid();

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert, m_XSBHorz;
  std::unique_ptr<LOGFONTW> m_pCellFont;
  int m_bHasRight = 1;
  int m_iDays = 5;
  int m_iMergeDays = 1;
  int m_iRequests = 0;
  int m_iAskedType = -1;  // the bar type of the last request

  // ---- both threads, under m_Lock ----
  std::vector<CKLine> m_aDayBars;     // the days shown, oldest first
  std::vector<CKLine> m_aPeriodBars;  // their intraday bars
  std::map<int, T_HourGlassLevels> m_mapDays;
  std::vector<T_HourGlassColumn> m_aColumns;
};

}  // namespace hourclass
