// The capital-flow view ("资金流向", web): the big-order figures of one merch
// over one day or five days, condensed for the page "alias://webCapitalflow"
// that draws them, under a title band with the buy and sell legend and the
// "一日" and "五日" buttons. Without the plug-in right the band says so and
// nothing is asked.
//
// Threads: UI thread only.
#pragma once

#include <memory>
#include <string>

#include "CapitalFlowData.h"
#include "IoViewBase.h"
#include "NCButton.h"

class CWndCef;

class CIoViewWebCapitalFlow : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewWebCapitalFlow)

 public:
  static constexpr UINT kOneDayId = 10000, kFiveDayId = 10001, kWebId = 7507;
  static constexpr UINT_PTR kRequestTimerId = 1002;
  static constexpr UINT kRequestPeriod = 300000;
  static constexpr int kTitleHeight = 30;
  static constexpr int kRight = 6;

  CIoViewWebCapitalFlow();
  ~CIoViewWebCapitalFlow() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override { m_bActive = 0; }
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  bool WantsPlugInResp() override { return true; }

  // ---- its own operations ----
  void CreateWebPage();
  void SetPeriod(int iPeriod);
  int GetPeriod() const { return m_iPeriod; }
  void UpdatePageData();
  void SendUserConfig();
  void InvalidateTitle();
  void ApplyButtonColors();

  // ---- for hosts and tests ----
  const T_CapitalFlowStat& GetCurrent() const { return m_Figures.GetCurrent(); }
  const CString& GetPageUrl() const { return m_StrUrl; }
  CWndCef* GetWebWnd() const { return m_pWebWnd; }
  CNCButton& GetOneDayButton() { return m_BtnOneDay; }
  CNCButton& GetFiveDayButton() { return m_BtnFiveDay; }
  bool HasRight();

 protected:
  // The bridge's id of the page (-1 while the page has no browser: then nothing is sent,
  // since -1 would reach every page).
  virtual int GetPageBrowserId();

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsCurrentMerch(const T_TickEx& Record);
  void TakeDay(const CArray<T_TickEx, const T_TickEx&>& aRecords);
  void TakeDays(const CArray<T_TickEx, const T_TickEx&>& aRecords);
  void CallPage(const std::string& strName, const std::string& strJson);

  CNCButton m_BtnFiveDay;
  CNCButton m_BtnOneDay;
  CWndCef* m_pWebWnd = nullptr;
  CString m_StrUrl;
  int m_iPeriod = 0;
  CCapitalFlowFigures m_Figures;
  CRect m_RectWeb;
  bool m_bPageLoaded = false;  // the page's scripts can be called
  bool m_bPageOwed = false;    // figures came while it was loading
};
