// The Hong Kong single-stock detail report ("新大利市"): the quote panel's twin
// on a wider page of 23 rows and 13 columns, with an index bar, buy and sell
// selection cells, the last four trades and its own stock and warrant layouts
// (their merged areas differ, so a change of layout rebuilds them). It keeps
// no favourite brokers.
//
// Threads: UI thread only.
#pragma once

#include "IoViewBigLucky.h"

class CTick;

class CIoViewSingleReportEx : public CIoViewBigLucky {
  DECLARE_DYNCREATE(CIoViewSingleReportEx)

 public:
  static constexpr int kDetailRows = 23, kDetailCols = 13;

  CIoViewSingleReportEx();
  ~CIoViewSingleReportEx() override;

  struct T_CellText {
    int iRow = 0, iCol = 0;
    CString StrText;
  };

  // ---- the page ----
  void SetPageCaptions() override;
  void MergePageCells() override;
  void RebuildPageLayout();
  void ResetPageValues();
  void SetPageBorders() override;
  void SetColumnWidths(int bFlag) override;
  void SetValuePaddings() override;
  void CreatePanelFonts() override;
  bool SetCellText(T_CellText Cell);
  void SetPriceCaption() override;
  void PreparePageForMerch(bool bVariantChanged) override;

  // ---- the fillers ----
  void UpdateNameCells() override;
  bool UpdateQuoteCells(bool bRedraw, bool bPush) override;
  void UpdateSpreadCell(bool bRedraw) override;
  void UpdateTradeRecords(bool bRedraw) override;
  static CString GetTradeMark(const CTick* pTick);
  void UpdateFreeTextLine(bool bRedraw) override;
  void UpdateFinanceCells(bool bRedraw) override;
  void Update52WeekStats() override;
  void UpdateSummaryLine(bool bRedraw) override;
  void UpdateVolumeBar() override {}
  void SetDefaultColumnWidths() override {}
  void UpdateAHRow() override {}

  // ---- the index bar ----
  static void FormatIndexQuote(CMerch* pMerch, CString& StrPrice, CString& StrChange);
  void UpdateIndexBar();
  void OnIndexMerchUpdate(CMerch* pMerch) override;

  // ---- interaction ----
  void OnBrokerCommand(UINT nId) override;
  void ToggleBrokerNumbers() override;
  void OnFavBrokerChanged() override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;

  // ---- where the page keeps its parts ----
  bool IsDetailPage() const override { return true; }
  int PageRows() const override { return kDetailRows; }
  int PageCols() const override { return kDetailCols; }
  int QueueFirstRow() const override { return 6; }
  int QueueFirstColumn(bool bBuy) const override { return bBuy ? 5 : 9; }
  int WarrantFirstLine() override { return IsHKMarketMerch() ? 20 : 19; }
  int WarrantPrevRow() override { return IsHKMarketMerch() ? 21 : 20; }
  int WarrantNextRow() override { return IsHKMarketMerch() ? 22 : 21; }

 private:
  // the six texts of the index bar from the two index merchs (a missing one keeps its texts)
  void FillIndexBarTexts();
  void FitAfterFirstQuote();
  bool m_bQuoteFitted = false;
  void MergedText(int iRow, int iCol, const CString& StrText, COLORREF clr, DWORD dwFormat) {
    SetMergedCellText(iRow, iCol, StrText, clr, dwFormat, 0);
  }
};
