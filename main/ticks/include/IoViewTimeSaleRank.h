// The big-order ranking view ("大单排行"): eight top-ten rankings of the whole
// market over one, three, five or ten days (turnover rates, buy amounts, trade
// counts and sizes, buy ratio), each a small grid under a title, in two rows
// of four below the period buttons. The server ranks; the view asks the
// figures of the ranked merchs and keeps them by push. Enter or a double
// click on a row shows that merch.
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "MmiReqPlugIn.h"
#include "NCButton.h"
#include "TimeSalePeriodData.h"
#include "XScrollBar.h"

class CMmiRespPeriodMerchSort;

class CIoViewTimeSaleRank : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewTimeSaleRank)

 public:
  static constexpr UINT kFirstGridId = 1792;
  static constexpr int kTabCount = 8;
  static constexpr UINT kLabelId = 30002, kFirstPeriodId = 30003;
  static constexpr UINT kLoadMessage = 0x504;
  static constexpr UINT_PTR kSortTimerId = 100005;
  static constexpr UINT kSortTimerPeriod = 120000;
  static constexpr int kLayoutWidth = 1000;

  // One ranking: its grid under a title strip.
  class T_Tab : public CGridCtrlCB {
   public:
    void OnFixedRowClick(CCellID*) override {}
    void OnFixedColumnClick(CCellID*) override {}
    void OnHScrolled() override {}
    void OnVScrolled() override {}
    void OnGridMoved(int32_t, int32_t) override {}
    BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }

    bool Create(CIoViewTimeSaleRank* pOwner, UINT nId);
    void InitGrid();
    int GetSortField() const;
    CString GetTitle() const;
    CString GetValueCaption() const;
    CString GetValueText(const T_TickEx& Figures) const;
    void RequestSort(bool bForce, int iPeriod);
    void OnSortResult(const CArray<CMerch*>& aMerchs, int iPeriod);
    void SetMerchs(const CArray<CMerch*>& aMerchs);
    void RedrawMerch(CMerch* pMerch);
    void SetRect(const CRect& rc);
    void OnGetDispInfo(T_GridItemEx& Item);
    void DrawTitle(CDC* pDC);

    int m_iIndex = 0;
    CGridCtrlNormalSys m_Grid;
    CRect m_RectTab, m_RectTitle;
    CArray<CMerch*> m_aMerchs;
    CMmiReqPeriodMerchSort m_ReqSort;
    CIoViewTimeSaleRank* m_pOwner = nullptr;
  };

  CIoViewTimeSaleRank();
  ~CIoViewTimeSaleRank() override;

  void SetPeriodDays(int iDays);
  int GetPeriodDays() const { return m_ucPeriodDays; }
  CXScrollBar* SetHScrollBar(CXScrollBar* pBar);
  bool UpdateHScrollBar();
  void RecalcLayout();
  void RequestAllSorts(bool bForce, int iPeriod);

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement*) override { return true; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override { m_bActive = 0; }
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  BOOL TestKeyDown(UINT, UINT, UINT) override { return 0; }
  void LockRedraw() override {}
  void UnlockRedraw() override {}
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;
  CMerch* GetIoViewMerch() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- the data centre ----
  void OnVDataForceUpdate() override { RequestAllSorts(true, m_ucPeriodDays); }
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  bool WantsPlugInResp() override { return true; }
  int GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) override;

  // ---- for hosts and tests ----
  T_Tab& GetTab(int i) { return *m_aTabs[static_cast<size_t>(i)]; }
  const CTimeSalePeriodData& GetFigures() const { return m_Figures; }
  CNCButton* GetPeriodButton(UINT nId);
  CXScrollBar* GetHScrollBar() const { return m_pHScrollBar; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnLoad(WPARAM, LPARAM);
  afx_msg void OnGridDispInfo(UINT nId, NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClk(UINT nId, NMHDR* pHdr, LRESULT* pResult);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  friend class T_Tab;
  void CreatePeriodButtons();
  void ApplyButtonColors();
  void OnPeriodSortResp(const CMmiRespPeriodMerchSort& Resp);
  void ShowRowMerch(T_Tab& Tab, int iRow);
  void RequestTickEx(const CArray<CMerch*>& aMerchs, int iPeriod);

  uint8_t m_ucPeriodDays = 1;
  int m_iBlockId = 0;
  std::vector<std::unique_ptr<T_Tab>> m_aTabs;
  CGridCtrlNormalSys* m_pFocusedGrid = nullptr;
  // a merch chosen elsewhere over the shown rows: its row stays selected, or none
  bool m_bMerchChosen = false;
  CTimeSalePeriodData m_Figures;
  CXScrollBar* m_pHScrollBar = nullptr;
  CNCButton m_BtnLabel;
  std::map<UINT, CNCButton> m_mapButtons;
};
