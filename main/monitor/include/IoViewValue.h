// The related-values view ("相关数值"): for the current merch of its link
// group a table of reference values under a hint line. A stock shows its
// limit prices, industry, float market value, the pivots CDP, AH, NH, NL, AL
// and a long/short balance with its profit and stop levels; an index shows
// the market-wide share capital and valuation rows.
//
// Threads: UI thread only.
#pragma once

#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "StaticSD.h"
#include "XScrollBar.h"

class CIoViewValue : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewValue)

 public:
  static constexpr UINT kHintId = 0xFFFF, kGridId = 13456, kVBarId = 10203;
  static constexpr UINT_PTR kFinanceTimer = 1;
  static constexpr UINT kFinancePeriod = 5000;
  static constexpr int kHintHeight = 62;

  // The pivots of a day bar.
  struct T_Pivots {
    float cdp = 0, ah = 0, nh = 0, nl = 0, al = 0;
  };
  // The long/short balance: mode 0 none, 1 long side, 2 short side.
  struct T_LongShort {
    int mode = 0;
    float balance = 0, second = 0, third = 0;
  };

  CIoViewValue();
  ~CIoViewValue() override;

  // Limit prices of a previous close for a merch name: false without a
  // name; a name starting with "N" has no limit (both 0). Single precision,
  // as the exchanges' tables are worked out.
  static bool CalcLimitPrices(float fPrevClose, const CString& StrName, float& fUp, float& fDown);
  static T_Pivots CalcPivots(float fHigh, float fLow, float fClose);
  // From the day's close C, total volume V and amount A, and the buy side's
  // volume v and amount a (volumes in lots of 100).
  static T_LongShort CalcLongShort(float C, float V, float A, float v, float a);
  static bool IsIndexLayout(int iReportType) { return iReportType == 3 || iReportType == 10; }
  static bool IsFinanceIndex(int iMarketId, const CString& StrCode);

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void RequestViewData() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataMerchDataUpdate(CMerch* pMerch, int iKind) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override { OnVDataMerchDataUpdate(pMerch, iFileType); }
  void OnVDataGeneralFinanceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataForceUpdate() override { RequestViewData(); }

  // ---- for hosts and tests ----
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CStaticSD& GetHint() { return m_Hint; }
  const CString& GetIndustry() const { return m_StrIndustry; }
  int GetLayoutType() const { return m_iLayoutType; }
  bool IsFinanceTimerOn() const { return m_bFinanceTimer; }
  bool IsHintActive() const { return m_Hint.m_bCorner; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  bool SetupGrid(int iReportType);
  void BuildRows();
  void ApplyRowBorders();
  void RecalcLayout();
  void SetPriceCell(int iRow, int iCol, float fValue);
  void SetPlainCell(int iRow, int iCol, const CString& StrText, COLORREF clr);
  void FindIndustry();
  void RequestGeneralFinance();
  static void ValueFont(LOGFONTW& lf);

  CStaticSD m_Hint;
  CGridCtrlSys m_Grid;
  CXScrollBar m_VBar, m_HBar;
  CString m_StrIndustry;
  int m_iLayoutType = 22;
  bool m_bFinanceTimer = false;
};
