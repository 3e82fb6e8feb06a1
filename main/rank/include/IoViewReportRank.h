// The ranking board ("报价排行"): the first rows of one market-class block
// ordered by one server-side sort field (gainers, decliners, amplitude, speed,
// volume ratio, bid/ask ratio, amount) as name, latest price and ranked value
// under a title bar; as many rows as fit, kept live.
//
// Threads: UI thread only.
#pragma once

#include <optional>

#include "BlockConfig.h"
#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "MmiReqQuote.h"

class CIoViewReportRank : public CIoViewBase, public CBlockConfigListener {
  DECLARE_DYNCREATE(CIoViewReportRank)

 public:
  static constexpr UINT kGridId = 8224, kFirstMessage = 1284;
  static constexpr UINT_PTR kRefreshTimer = 100005, kGrowTimer = 100006;
  static constexpr UINT kRefreshPeriod = 5000, kGrowDelay = 50;
  // a board wider than this keeps its three columns together, centred under its title
  static constexpr int kWideBoard = 540;

  struct T_Header {
    int32_t m_iSortField = 0;
    int32_t m_bDescending = 1;
    CString m_StrTitle = u"今日涨幅排名";
  };
  static const CArray<T_Header>& GetHeaders();

  CIoViewReportRank();
  ~CIoViewReportRank() override;

  // ---- for the hosts ----
  void SetBlock(int iBlockId);
  void SetHeader(const T_Header& Header);
  bool SetHeaderByIndex(int iIndex);
  void SetShowBlockName(bool bShow);
  bool OpenSelectedMerch();
  CMerch* GetSelectedMerch();
  bool GetVisibleRowCols(int& iRows, int& iCols);
  bool SelectRow(int iRow, int iCol, bool bFocus);
  bool GetFocusCell(int& iRow, int& iCol);
  void RequestRankData(bool bForce);
  void RecalcLayout();
  CString GetTitleText();
  // The ranked value's text of a merch's quote by sort field, and the
  // latest price's.
  static CString RankedText(int iSortField, const CRealtimePrice& q);
  // Which lead sign of the ranked text stays drawn (CGridCellSymbol's flags).
  static DWORD RankedSignFlags(int iSortField);
  // The figure a board ranks by (none: not ranked here, or no figure yet).
  static std::optional<double> RankedValue(int iSortField, const CRealtimePrice& q);
  static CString PriceText(const CRealtimePrice& q);

  int GetBlockId() const { return m_iBlockId; }
  const T_Header& GetHeader() const { return m_Header; }
  int GetVisibleRows() const { return m_iVisibleRows; }
  const CMmiReqBlockReport& GetLastRequest() const { return m_Req; }
  const CArray<CMerch*>& GetShown() const { return m_aShown; }
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override {}
  void UnlockRedraw() override {}
  CMerch* GetIoViewMerch() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataBlockReportUpdate(int iBlockId, int iSortField, BOOL bDescending, int iStart, int iCount,
                                const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataForceUpdate() override { RequestRankData(true); }
  int GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) override;
  void OnBlockConfigChanged(int, int) override {
    if (m_hWnd) Invalidate();
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnFirstRequest(WPARAM, LPARAM);
  afx_msg void OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void RebuildGrid();
  void UpdateAttendMerchs();
  CFont* BoardFont();
  const LOGFONT* BoardLogFont();

  CMmiReqBlockReport m_Req;
  CRect m_RectTitle;
  CGridCtrlNormalSys m_Grid;
  int m_iBlockId = -1;
  int m_iVisibleRows = 0;
  CArray<CMerch*> m_aShown;
  T_Header m_Header;
  int m_bShowBlockName = 1;
  int m_iScreenHeight = 0;
  int m_bWasActive = 0;
};
