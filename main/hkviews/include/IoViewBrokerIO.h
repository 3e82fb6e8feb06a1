// The broker in/out view ("券商进出"): for one Hong Kong merch, up to three
// groups of brokers side by side with what each bought and sold (a rise or a
// fall since the last shown figures in the rise and fall colours), a search
// box on top to change the merch through the keyboard spirit and a strip of
// group totals at the bottom. The broker table and the in/out data are asked
// for again every 15 seconds.
//
// Threads: UI thread only (window messages, timer 100105, listener calls).
#pragma once

#include <map>
#include <vector>

#include "GdiPlus.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "MerchRecords.h"
#include "CaptionImageEdit.h"
#include "XScrollBar.h"

struct T_BrokerIOTotal {
  int32_t m_iKind = 0;
  float m_fBought = 0.f;
  float m_fSold = 0.f;
};

class CIoViewBrokerIO : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewBrokerIO)

 public:
  static constexpr UINT kGridId = 1, kVScrollId = 10203, kHScrollId = 10204, kSearchId = 4661;
  static constexpr UINT_PTR kRefreshTimerId = 100105;
  static constexpr UINT kRefreshPeriod = 15000;
  static constexpr UINT kSearchClickMessage = 0x658;

  CIoViewBrokerIO();
  ~CIoViewBrokerIO() override;

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int) override {}
  void OnFormulaChanged(int, const CString&) override {}
  bool AddCompareMerch(CMerch*) override { return true; }
  void RemoveCompareMerch(CMerch*) override {}
  void ClearCompareMerchs() override {}
  void OnGroupIdChanged(int) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataBrokerInOutUpdate(CMerch* pMerch) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- its own ----
  void SetGridHeader();
  void SetColumnWidths();
  void FillGrid();
  void FillBrokerRow(const T_BrokerIO& Item, int iRow, int iColumn);
  // The last shown figures of the same broker in the same group (the item
  // itself when there are none); with bReplace the item becomes the shown one.
  T_BrokerIO FindPrevBrokerIO(int iGroup, const T_BrokerIO& Item, bool bReplace);
  void RecalcLayout();
  void SetRightButtonFlag(int b) { m_bRightButton = b; }

  // ---- state, for hosts and tests ----
  int GetRowCount() const { return m_iRowCount; }
  const T_BrokerIOTotal& GetTotal(int i) const { return m_aTotals[i]; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CSpecialCEdit& GetSearchEdit() { return m_EditSearch; }
  const CRect& GetSearchRect() const { return m_RectSearch; }
  const CRect& GetStripRect() const { return m_RectStrip; }
  const CString& GetTitle() const { return m_StrTitle; }
  // the title picture (null when the installation has none) and where it is drawn
  Gdiplus::Image* GetTitleImage() const { return m_pImgTitle; }
  const CRect& GetTitleImageRect() const { return m_RectImage; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKeySpiritClosed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSearchButtonClicked(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSearchEditChange();
  afx_msg void OnSearchEditFocus() {}
  DECLARE_MESSAGE_MAP()

 private:
  void OpenSpirit();
  void MakeFont();
  COLORREF Colour(int i) { return GetIoViewColor(i); }

  int m_iRowCount = 0;
  CGridCtrlSys m_Grid;
  CRect m_RectGrid;
  // what the table showed last (the merch it belongs to), and per group and broker the figures before
  // their last change: each figure keeps the colour of its last move (a rise from nothing at the first answer)
  std::vector<std::vector<T_BrokerIO>> m_aShown;
  std::vector<std::map<int, T_BrokerIO>> m_aMoveFrom;
  CMerch* m_pShownMerch = nullptr;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  T_BrokerIOTotal m_aTotals[3];
  CFont m_Font;
  CSpecialCEdit m_EditSearch;
  CRect m_RectSearch, m_RectImage, m_RectStrip;
  Gdiplus::Image* m_pImgSearch = nullptr;
  Gdiplus::Image* m_pImgTitle = nullptr;
  int m_bRightButton = 0;
  CString m_StrTitle;
  struct T_ActedKey {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LONG time = 0;
    bool valid = false;
  } m_LastKey;
};
