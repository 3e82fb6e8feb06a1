// The broker buy/sell data view ("买卖经纪"): forty level-2 queue entries per
// side of one Hong Kong merch under a title band (queue mode), or for one
// broker the stocks in whose bid and ask queues it stands, polled every three
// seconds (broker mode). It fills the broker buy/sell window and can sit in a
// page like any view.
//
// Threads: UI thread only (window messages, timers 1 and 12346, listener and
// favourite-store calls).
#pragma once

#include <map>
#include <vector>

#include "BrokerQueue.h"
#include "FavBrokerManager.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "XScrollBar.h"

class CIoViewHKBuySellData : public CIoViewBase, public CBrokerFollowNotify {
  DECLARE_DYNCREATE(CIoViewHKBuySellData)

 public:
  static constexpr UINT kVScrollId = 10203, kHScrollId = 10204;
  static constexpr UINT kQueueGridId = 20217, kBuyStockGridId = 20218, kSellStockGridId = 20219;
  static constexpr UINT_PTR kPollTimerId = 1;
  static constexpr UINT kPollPeriod = 3000;

  CIoViewHKBuySellData();
  ~CIoViewHKBuySellData() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override { RequestMerchData(1); }
  void OnVDataForceUpdate() override { RequestMerchData(1); }
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
  void OnVDataBrokerBuySellUpdate(int iBrokerNo) override;
  void OnBrokerFollowChanged() override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override { m_bActive = 0; }
  void LockRedraw() override {}
  void UnlockRedraw() override {}
  bool AddCompareMerch(CMerch*) override { return false; }
  void OnGlobalRefresh(int) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- its own ----
  virtual void RequestMerchData(int bForce);
  virtual void OnReserved1() {}
  virtual void OnReserved2() {}
  virtual void OnReserved3() {}
  virtual void OnReserved4() {}
  void ToggleBrokerNameMode();
  void ShowMerchQueue(int iMarketId, const CString& StrCode, int bShowNumbers, int bNotifyFrame);
  void ShowBrokerStocks(int iBroker);
  void FillBrokerGrid(int bBuySide, int bRedrawNow);
  void FillStockGrid(int bBuySide);
  void MeasureTitleHeight();
  void RecalcLayout();
  void ClearGrids();

  // ---- state, for hosts and tests ----
  int GetBrokerMode() const { return m_iBrokerMode; }
  int GetBrokerNumber() const { return m_iBrokerNumber; }
  int IsShowBrokerNumber() const { return m_bShowBrokerNumber; }
  int GetLineHeight() const { return m_iLineHeight; }
  const CRect& GetTitleRect() const { return m_rcTitle; }
  CString GetTitleText();
  // The two halves' headings on the band's second line: their texts and places.
  void GetHeadings(CString& StrBuy, CString& StrSell, CRect& rcBuy, CRect& rcSell);
  void DrawCaptions(CDC& dc);
  CGridCtrlSys& GetQueueGrid() { return m_GridQueue; }
  CGridCtrlSys& GetBuyStockGrid() { return m_GridBuyStock; }
  CGridCtrlSys& GetSellStockGrid() { return m_GridSellStock; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  const std::map<CString, COLORREF>& GetFavColors() const { return m_mapFavColors; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnMenuCommand(UINT nId);
  afx_msg void OnQueueDblClk(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnBuyStockDblClk(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnSellStockDblClk(NMHDR* pNotify, LRESULT* pResult);
  afx_msg LRESULT OnInitMerch(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetupGrid(CGridCtrlSys& Grid, int iRows, int iCols);
  void SetGridBorders();
  void FitGridRows();
  void SendBrokerRequest();
  void OnStockDblClk(CGridCtrlSys& Grid, const NMHDR* pNotify);
  void RefreshVisibleGrids();
  COLORREF Colour(int i) { return GetIoViewColor(i); }

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlSys m_GridQueue;
  CGridCtrlSys m_GridBuyStock;
  CGridCtrlSys m_GridSellStock;
  CRect m_rcTitle, m_rcBuyStock, m_rcSellStock;
  int m_iLineHeight = 22;
  int m_iBrokerMode = 0;
  int m_iBrokerNumber = -1;
  int m_iBrokerMarket = 2002;
  int m_bShowBrokerNumber = 1;
  std::map<CString, COLORREF> m_mapFavColors;
  hkbroker::CUpdateThrottle m_QueueThrottle;
  float m_fFilter = 0.f;
  CString m_StrTitle;
  // the codes of the stock cells by position (a cell's text may carry a count)
  std::vector<CString> m_aBuyCodes, m_aSellCodes;
};
