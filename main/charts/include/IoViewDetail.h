// The indicator detail view ("指标详情"): for the view's merch, the signals
// of the sane index in three periods at once (5 minutes, 60 minutes and day
// by default), with each period's statistics (bars, trades, accuracy,
// return) in a header and the current period's signals in a grid, newest
// first. A bar timer per period computes the closing signal 10 seconds
// before its bar ends. UI thread only.
#pragma once

#include <map>

#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "KLine.h"
#include "SaneIndex.h"
#include "XScrollBar.h"

struct T_DetailPeriodSlot {
  int m_iUserMinutes = 10;
  int m_iUserDays = 10;
  long m_lBarCount = 0;
  int m_bTimerArmed = 1;
  CGmtTime m_TimeBarEnd;
  CArray<CKLine> m_aKLines;
  CArray<CMerch*> m_aDoneMerchs;
  T_IndexOutArray* m_pEMA = nullptr;  // owned
  CArray<T_SaneIndexNode> m_aNodes;
  int m_ePeriod = 1;  // E_NodeTimeInterval
  long m_lTradeCount = 0;
  float m_fAccuracy = 0.f;
  float m_fReturn = 0.f;
  CRect m_RectTab{-1, -1, -1, -1};

  void ResetStatistics() {
    m_lBarCount = m_lTradeCount = 0;
    m_fAccuracy = m_fReturn = 0.f;
  }
};

class CIoViewDetail : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewDetail)

 public:
  static constexpr UINT kGridId = 20205;
  static constexpr UINT kHScrollId = 10203, kVScrollId = 10204;
  static constexpr UINT_PTR kTimerFirstBar = 504;
  static constexpr UINT kMsgTitleButton = 1600;
  static constexpr int kSlotCount = 3;
  static constexpr COLORREF kValueColor = RGB(224, 128, 224);

  CIoViewDetail();
  ~CIoViewDetail() override;

  // ---- view base ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool FilterKeyMessage(MSG*) override { return false; }
  int TestKeyDown() { return 0; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;

  // ---- listener ----
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnWeightModeChanged() override;

  // ---- own operations ----
  void SetUserCycle(int iType, int iValue);
  void SetSlotPeriod(int iPeriod);
  // The current slot takes the period (0..13): its rows go and its bars are asked for.
  void ChangeInterval(int iPeriod);
  void ArmBarTimer(int iSlot);
  void OnBarTimer(UINT_PTR nId);
  static int CompareKLineSeries(const CArray<CKLine>& aOld, const CArray<CKLine>& aNew);
  void RequestWeightFiles();
  void OnPeriodMenuCommand(UINT nId);
  void OnTrendCommand(UINT nId);

  // ---- display ----
  void DrawHeader(CDC& dc);
  void DrawHeaderNow();
  void FillGrid(int iKind);
  void FillSignalRow(int iKind, int iRow, int iIndex);
  void UpdateRowHeights();
  // The context menu as the right button shows it (the caller owns it).
  void BuildContextMenu(CMenu& Menu);
  // The period menu of the title button 0 and the context menu.
  void BuildPeriodMenu(CMenu& Menu);

  int CurrentSlot() {
    if (m_iCurSlot < 0 || m_iCurSlot >= kSlotCount) m_iCurSlot = 0;
    return m_iCurSlot;
  }
  // The slot's (market id, code, base type, count) of the last request pass.
  struct T_SentRequest {
    int iSlot;
    int eKLineType;
    int iCount;
  };
  std::vector<T_SentRequest> m_aSentLog;

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBHorz, m_XSBVert;
  int m_iRowHeight = -1;
  CRect m_RectHeader, m_RectGrid;
  int m_iCurSlot = 0;
  CGmtTime m_TimeLastRow;
  T_DetailPeriodSlot m_aSlots[kSlotCount];
  int m_bActive = 0;
  BYTE m_bRedrawLocked = 0;
  // The last title-button menu's command list (for tests: the ids shown).
  std::vector<UINT> m_aLastMenuIds;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnTitleButton(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPeriodCommandRange(UINT nId) { OnPeriodMenuCommand(nId); }
  afx_msg void OnTrendCommandRange(UINT nId) { OnTrendCommand(nId); }
  DECLARE_MESSAGE_MAP()

 private:
  bool MapSlot(int iSlot, int& eBase, int& eType, long& lMultiple) const;
  bool BuildSlotBars(T_DetailPeriodSlot& Slot, const CArray<CKLine>& aAdjusted);
  bool IsTradingDayOver();
  bool SlotBarCompletes(T_DetailPeriodSlot& Slot);
  void RefreshStatistics(T_DetailPeriodSlot& Slot);
  void ClearSlot(T_DetailPeriodSlot& Slot);
  void CreateGrid();
  CGmtTime ServerNow();

  std::map<CMerch*, DWORD> m_mapWeightRead;
};
