// The main-force monitor, "主力监控": a running list of the large trades of
// Hong Kong securities that the quote server reports (answers and pushes),
// oldest at the top, newest at the bottom, filtered by a row of tabs (all,
// the Hong Kong Connect block, the user's blocks, the securities of the open
// views) and with a tab that opens it in a floating window (CDlgMainTimeSale).
// At most 200 trades are kept and 150 rows shown; a trade received twice is
// kept once.
//
// Threads: UI thread only.
#pragma once

#include <list>

#include "BlockConfig.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "XScrollBar.h"

class CMmiRespMainMonitor;

class CIoViewMainTimeSale : public CIoViewBase, public CBlockConfigListener {
  DECLARE_DYNCREATE(CIoViewMainTimeSale)

 public:
  static constexpr int kCommandId = 33370;
  static constexpr int kMaxTrades = 200, kMaxRows = 150;
  static constexpr int32_t kFloatTab = static_cast<int32_t>(0x80000000u);
  enum : UINT { kGridId = 12366, kVScrollId = 10203, kHScrollId = 10204, kMsgFirstRequest = 1284 };
  enum : UINT_PTR { kTimerPush = 100005 };

  struct T_MainTimeSale {
    CMerch* m_pMerch = nullptr;
    int32_t m_iTime = 0;
    float m_fPrice = 0.f;
    float m_fVolume = 0.f;
    char m_cKind = 0;
    bool SameAs(const T_MainTimeSale& o) const {
      return m_pMerch == o.m_pMerch && m_iTime == o.m_iTime && m_fPrice == o.m_fPrice && m_fVolume == o.m_fVolume &&
             m_cKind == o.m_cKind;
    }
  };
  struct T_TabBtn {
    CRect m_Rect;
    CString m_StrText;
    int32_t m_iBlockId = -1;
    int32_t m_iFlag = 0;
  };

  CIoViewMainTimeSale();
  ~CIoViewMainTimeSale() override;

  void SetupTabBlocks();
  void RequestMainMonitor();
  void RequestTabMerchList();
  void RegisterPush(bool bForce);
  BOOL GetCurTabBlock(int& iTab, int& iBlockId) const;
  BOOL GetTabMerchs(int iTab, CArray<CMerch*, CMerch*>& aMerchs) const;
  BOOL IsMerchInCurTab(CMerch* pMerch) const;
  BOOL InsertTrade(CMerch* pMerch, const T_MainTimeSale& Record, bool bShowNow);
  void TrimTrades(bool bGrid);
  void OnPluginResp(const CMmiRespMainMonitor& Resp, bool bPush);

  void RecalcLayout();
  void SetColumnWidths();
  void SetRowData(int iRow, T_MainTimeSale* pTrade);
  void RebuildGrid();
  void InsertGridRow(T_MainTimeSale* pTrade);
  void RefreshAllRows();
  void SetCurTab(int iTab);

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnIoViewShowing() override { RequestMainMonitor(); }
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  CMerch* GetIoViewMerch() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  void OnVDataForceUpdate() override;
  void OnVDataPlugInResp(const CMmiCommBase* pResp) override;
  bool IsAttendPlugInData() override { return true; }
  void OnBlockConfigChanged(int, int) override;
  void OnBlockConfigInit(int) override { SetupTabBlocks(); }

  // ---- for tests ----
  const std::list<T_MainTimeSale*>& GetTrades() const { return m_aTrades; }
  const CArray<T_TabBtn, T_TabBtn&>& GetTabs() const { return m_aTabs; }
  int GetCurTab() const { return m_iCurTab; }
  bool IsFloating() const { return m_bFloating != 0; }
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }
  // The caption key of the tab whose block is looked up, and the key of the looked-up name.
  static const char16_t* ConnectBlockKey() { return u"IoViewMainTimeSale_HKConnect"; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnGridRClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg LRESULT OnFirstRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildTabs();
  bool HasTrade(const T_MainTimeSale* p) const;

  CGridCtrlNormalSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CRect m_RectTabs;
  CArray<T_TabBtn, T_TabBtn&> m_aTabs;
  int m_iCurTab = 0;
  int m_bFloating = 0;
  std::list<T_MainTimeSale*> m_aTrades;
  bool m_bLocked = false;
  bool m_bListening = false;
};

