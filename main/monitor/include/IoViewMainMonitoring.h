// The immediate-monitoring view ("即时监察"): a data view that hosts the
// main-force monitoring panel, gives it its face and data-centre access,
// passes the main-force answers and pushes on and writes the panel's
// settings and rows into its workspace element; and the floating window of
// command 2321 that holds one such view.
//
// Threads: UI thread only.
#pragma once

#include "AfxDialog.h"
#include "BlockConfig.h"
#include "IoViewBase.h"

class CDlgMainMontiorInfo;
class CMmiCommBase;

class CIoViewMainMonitoring : public CIoViewBase, public CBlockConfigListener {
  DECLARE_DYNCREATE(CIoViewMainMonitoring)

 public:
  CIoViewMainMonitoring();
  ~CIoViewMainMonitoring() override;

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void RequestViewData() override;
  // The panel's two entries with the view-group sub-menu in place of the page layout.
  bool BuildContextMenu(CMenu& Menu);
  void ShowContextMenu() override;
  virtual void ClearAttendMerchs() { CIoViewBase::ClearAttendMerchs(); }
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataForceUpdate() override;
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  // the range's quotes (asked for the rows' changes) reach the panel
  bool IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  bool WantsPlugInResp() override { return true; }

  // ---- for the panel ----
  bool RequestPanelData(CMmiCommBase* pReq, bool bForce);
  void RefreshRangePrices();
  void RequestFinanceFile(CMerch* pMerch);

  CDlgMainMontiorInfo* GetPanel() const { return m_pPanel; }
  bool HasPanelWindow() const;
  const CString& GetTitle() const { return m_StrTitle; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CString BuildXml(bool bWithRows);

  CDlgMainMontiorInfo* m_pPanel = nullptr;
  bool m_bOnce = false;
  CString m_StrTitle;
};

// The floating window of command 2321: one immediate-monitoring view that
// fills it; hidden and shown again, never saved.
class CDlgImmediateMonitoring : public CDialog, public IUiNotifyMsg {
 public:
  enum { IDD = 765 };
  static constexpr UINT kViewId = 12304;

  explicit CDlgImmediateMonitoring(CWnd* pParent = nullptr);
  ~CDlgImmediateMonitoring() override;
  bool CreateWindowOnce(CWnd* pParent);
  // With no range chosen, monitoring starts on the first A-share market.
  void WatchFirstStockMarket();
  CIoViewMainMonitoring* GetView() const { return m_pView; }

  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  CIoViewMainMonitoring* m_pView = nullptr;
};
