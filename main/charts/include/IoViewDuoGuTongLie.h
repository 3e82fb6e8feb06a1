// The multi-stock view: a grid of up to 4 x 4 embedded charts (all K-line
// views, all trend views, or a K-line row over a trend row, one merch per
// column) showing consecutive merchs of the active report's order from a
// first merch. PageUp, PageDown and the wheel page through that order; the
// active cell takes typed merchs and opens full size on Enter or a double
// click. The cells are ordinary K-line and trend views owned by this view.
//
// The keyboard spirit's record (0x600) is a heap copy posted inside the
// process: the view frees the ones it handles, and one it passes on to the
// main frame goes with the post (the frame frees it). UI thread only.
#pragma once

#include <vector>

#include "IoViewBase.h"

class CIoViewKLine;
class CIoViewTrend;
class CIoViewChart;
class CHotKey;

class CIoViewDuoGuTongLie : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewDuoGuTongLie)

 public:
  static constexpr UINT kMsgKeySpiritResult = 0x600;
  static constexpr UINT_PTR kTimerFill = 1115;
  static constexpr UINT_PTR kTimerIndexCheck = 1116;

  CIoViewDuoGuTongLie();
  ~CIoViewDuoGuTongLie() override;

  void ShowMerch(CMerch* pMerch);
  void SetSubViewLayout(int iType, int iRows, int iCols);

  // ---- view base ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LocateMerch(CMerch* pMerch) override;
  CIoViewBase* GetActiveSubView() override;
  bool HandlesNavigationKeys() override { return true; }
  bool HasOwnMerchList() override { return true; }
  bool FilterKeyMessage(MSG*) override { return true; }
  void OnPeriodCommand(UINT) override {}
  void RequestViewData() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  CMerch* GetCurrentMerch() override;
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the grid ----
  // The live cells: K-line cells, then trend cells.
  std::vector<CIoViewBase*> GetCells() const;
  CIoViewBase* GetCell(int i) const;
  // Pages by k pages (k > 0 back, k < 0 forward).
  void Page(int k);
  void ActivateCell(int i);
  // Left (-1) or Right (+1) over the grid, wrapping (trend cells only).
  void MoveActiveColumn(int iStep);
  void OpenActiveCell();
  int HandleKeySpiritResult(CHotKey* pEntry, LPARAM lParam);
  void LayoutCells();
  // The cell rectangles as laid out (client coordinates, cell order).
  std::vector<CRect> m_aCellRects;

  std::vector<CIoViewKLine*> m_aKLines;
  std::vector<CIoViewTrend*> m_aTrends;
  int m_iSubViewType = 0;
  int m_iRows = 0, m_iCols = 0;
  int m_iCellCount = 0;
  int m_iActiveCell = 0;
  CMerch* m_pFirstMerch = nullptr;
  CMerch* m_pAnchorMerch = nullptr;
  int m_bFrameActive = 0;
  // The page command the last Enter or double click opened (0: none).
  int m_iLastOpenCommand = 0;
  // The title the child frame is given (menu text and merch name).
  CString m_StrFrameTitle;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnKeySpirit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateSubViews();
  void DestroySubViews();
  void FillFrom(CMerch* pMerch);
  void GiveMerch(CIoViewBase* pCell, CMerch* pMerch);
  void IndexCheck();
  void ApplyFaceToCells();
  CIoViewBase* OrderSource();
  CIoViewChart* ChartOf(CIoViewBase* pCell) const;
};
