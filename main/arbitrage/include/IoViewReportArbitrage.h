// The arbitrage quote list ("套利报价表"): one grid row per model of the
// formula library's arbitrage manager with its name and eleven prices and
// spreads, refreshed from the legs' realtime quotes and rebuilt whenever the
// manager reports a change. Its context menu adds, changes and deletes
// models and toggles the grid lines; a double click or F5 opens the model in
// the arbitrage chart.
//
// Threads: UI thread only (listener calls and the manager's notices arrive there).
#pragma once

#include <vector>

#include "Arbitrage.h"
#include "GridCtrlCB.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "XScrollBar.h"

class CMenu;

class CIoViewReportArbitrage : public CIoViewBase, public CArbitrageNotify, public CGridCtrlCB {
  DECLARE_DYNCREATE(CIoViewReportArbitrage)

 public:
  static constexpr UINT kGridId = 8230;
  static constexpr UINT kVertBarId = 11243;
  static constexpr UINT kHorzBarId = 10214;
  static constexpr int kColumnCount = 12;

  CIoViewReportArbitrage();
  ~CIoViewReportArbitrage() override;

  // The model of the selected data row (the view's own copy, valid until the
  // next reload); null without one.
  CArbitrage* GetSelectedArbitrage();
  // Selects the first row of an equal model; its row, -1 when none.
  int SelectArbitrage(const CArbitrage& Arbitrage);
  void ReloadArbitrages();
  CGridCtrlSys& GetGrid() { return m_Grid; }
  int IsShowGridLine() const { return m_bShowGridLine; }
  // The context menu as OnGridRClick shows it.
  bool BuildContextMenu(CMenu& Menu);
  // A value cell's text: the sign against the reference, then the value
  // with its own minus; " -" for no value or zero.
  static CString PriceCellText(float fValue, float fReference, int iDecimals);
  // The column captions in display order.
  static const char16_t* ColumnCaption(int iColumn);

  // ---- view base ----
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void RequestViewData() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  CMerch* GetIoViewMerch() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- listener ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;

  // ---- CArbitrageNotify ----
  void OnArbitrageAdd(const CArbitrage&) override { ReloadArbitrages(); }
  void OnArbitrageDel(const CArbitrage&) override { ReloadArbitrages(); }
  void OnArbitrageModify(const CArbitrage&, const CArbitrage&) override { ReloadArbitrages(); }

  // ---- CGridCtrlCB ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return FALSE; }

  // The commands the frame hands on (46796-46800) and the export (33478).
  void OnArbitrageCommand(UINT nId);
  void OnExportCommand();
  // Opens the selected model in the arbitrage chart; false without one.
  bool OpenSelectedInChart();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGridRClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateGrid();
  void InitColumns();
  void AttendLegMerchs();
  void FillRow(int iRow, CArbitrage& Model, bool bBind);
  void SetPriceCell(int iRow, int iColumn, float fValue, float fReference, int iDecimals);
  void SetCellFonts();

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert, m_XSBHorz;
  std::vector<CArbitrage> m_aModels;
  std::vector<std::pair<int, CString>> m_aColumns;
  int m_bShowGridLine = 0;
  bool m_bRedrawLocked = false;
  bool m_bNotifyAdded = false;
};
