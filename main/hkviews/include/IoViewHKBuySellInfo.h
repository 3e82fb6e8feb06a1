// The broker queue panel ("买卖信息") of one Hong Kong merch: its ten best bid
// and ask levels (price, volume, orders), then the first ten level-2 queue
// entries of each side (broker numbers or names, spread markers), favourite
// brokers on their colours, and a button that opens the broker buy/sell
// window. A right click on a broker cell opens the broker menu.
//
// Threads: UI thread only (window messages, timers 12345 and 12346, listener
// and favourite-store calls).
#pragma once

#include <map>

#include "BrokerQueue.h"
#include "FavBrokerManager.h"
#include "GdiPlus.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "NCButton.h"

class CIoViewHKBuySellInfo : public CIoViewBase, public CBrokerFollowNotify {
  DECLARE_DYNCREATE(CIoViewHKBuySellInfo)

 public:
  static constexpr UINT kPriceGridId = 20216, kBrokerGridId = 20217, kButtonId = 6000;
  static constexpr int kStripHeight = 25, kPriceGridHeight = 220, kBrokerGridHeight = 110;

  CIoViewHKBuySellInfo();
  ~CIoViewHKBuySellInfo() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override { RequestMerchData(1); }
  void OnVDataForceUpdate() override { RequestMerchData(1); }
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { OnPriceDataChanged(pMerch, 0); }
  void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
  void OnBrokerFollowChanged() override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override { m_bActive = 0; }
  void SetStyleIndex(int iIndex) override;
  void LockRedraw() override;
  void UnlockRedraw() override;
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
  void OnPriceDataChanged(CMerch* pMerch, int bRedrawNow);
  void ToggleBrokerNameMode();
  int FillPriceGrid(int bRedrawNow);
  void FillBrokerGrid(int bBuySide, int bRedrawNow);
  static CString FormatOrderCount(int iCount, int iWidth);
  void RecalcLayout();
  bool IsPriceUpdateDeferred();
  bool IsQueueUpdateDeferred(CMerch* pMerch);
  void ResetPriceDeferral() { m_PriceThrottle.Reset(this, hkbroker::kQuoteTimerId); }
  void ResetQueueDeferral() { m_QueueThrottle.Reset(this, hkbroker::kQueueTimerId); }
  // The broker buy/sell window shows the current merch's queues (command 6000).
  void OpenBrokerWindow();
  // The window's rectangle before it is centred, for a main frame of that size.
  static CRect BrokerWindowRect(const CRect& rcFrame);

  // ---- state, for hosts and tests ----
  int IsShowBrokerNumber() const { return m_bShowBrokerNumber; }
  const std::map<CString, COLORREF>& GetFavColors() const { return m_mapFavColors; }
  CGridCtrlSys& GetPriceGrid() { return m_GridPrice; }
  CGridCtrlSys& GetBrokerGrid() { return m_GridBroker; }
  const CRect& GetButtonRect() const { return m_rcButton; }
  int GetPriceFills() const { return m_iPriceFills; }
  const CString& GetTitle() const { return m_StrTitle; }
  bool IsPriceDeferralPending() const { return m_PriceThrottle.IsPending(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnMenuCommand(UINT nId);
  afx_msg void OnBrokerGridDblClk(NMHDR* pNotify, LRESULT* pResult);
  afx_msg LRESULT OnInitMerch(WPARAM, LPARAM);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void LoadButtonImage();
  void SetGridBorders();
  void FitGridRows();
  void ClearGrids();
  void ClearBrokerGrid();
  void SetupGrid(CGridCtrlSys& Grid, int iRows, int iCols);
  COLORREF Colour(int i) { return GetIoViewColor(i); }

  CGridCtrlSys m_GridPrice;
  CGridCtrlSys m_GridBroker;
  CNCButton m_BtnBroker;
  Gdiplus::Image* m_pImgButton = nullptr;
  CRect m_rcPriceStrip, m_rcBrokerStrip, m_rcButton;
  int m_bShowBrokerNumber = 1;
  std::map<CString, COLORREF> m_mapFavColors;
  int m_iHoverId = -1;
  hkbroker::CUpdateThrottle m_PriceThrottle;
  hkbroker::CUpdateThrottle m_QueueThrottle;
  float m_fFilter = 0.f;
  int m_iPriceFills = 0;
  CString m_StrTitle;
};
