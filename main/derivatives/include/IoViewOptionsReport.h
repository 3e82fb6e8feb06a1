// The options T-quote report ("期权"): one option class and expiry month,
// every strike on one line with the call's quote left of the strike and the
// put's right of it, the underlying spot and the futures of the same class
// and month above, and the total call and put volumes with their ratios
// below. The analysis mode adds the theoretical values of each option.
//
// Threads: UI thread only (messages, timers, the data centre's callbacks).
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CaptionImageEdit.h"
#include "ComboBoxCheck.h"
#include "ContractCode.h"
#include "GridCtrlCB.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "NewSpinButtonCtrl.h"
#include "OptionsFormulasProcess.h"
#include "XScrollBar.h"

class CIoViewOptionsReport : public CIoViewBase, public CGridCtrlCB {
  DECLARE_DYNCREATE(CIoViewOptionsReport)

 public:
  // the option class a view starts on when neither a page nor the user names one
  static constexpr const char16_t* kDefaultClass = u"HSI";
  static constexpr UINT kChainGridId = 4660, kEditId = 4661, kModeId = 4662, kSpinId = 4663;
  static constexpr UINT kChainVertId = 10203, kChainHorzId = 10204, kUnderlyingHorzId = 10206;
  static constexpr UINT kUnderlyingGridId = 131590;
  static constexpr UINT kStartMessage = 4268, kScrollNotify = 1792, kSpiritClosed = 1598, kSearchButton = 1624;
  static constexpr UINT_PTR kQuoteTimer = 100005, kKLineTimer = 100007, kScrollTimer = 1006;
  static constexpr int kFixedRows = 2, kEmptyRows = 150, kSteps = 50;
  static constexpr float kRate = 0.0427f;

  struct T_OptionLine {
    float m_fStrike = 0.f;
    CMerch* m_pMerchCall = nullptr;
    CMerch* m_pMerchPut = nullptr;
  };
  struct T_Cell {
    CString m_StrText;
    UINT m_uFormat = 2086;
    COLORREF m_clrText = 0xFF000000;
    COLORREF m_clrBack = 0xFF000000;
    int m_iWeight = 0;
    bool operator==(const T_Cell& o) const {
      return m_StrText == o.m_StrText && m_uFormat == o.m_uFormat && m_clrText == o.m_clrText &&
             m_clrBack == o.m_clrBack && m_iWeight == o.m_iWeight;
    }
  };
  struct T_Column {
    CString m_StrName;
    int m_iId = 0;
    int m_iFormat = 2085;
  };

  CIoViewOptionsReport();
  ~CIoViewOptionsReport() override;

  // ---- contract codes ----
  static void ParseContractCode(const CString& StrText, T_ContractCode& Code) { ParseContractCodeText(StrText, Code); }
  // Completes a code with the month of the data centre's server time.
  void CompleteContractCode(CString& StrCode);
  void StepContractMonth(bool bForward);
  // The server's date as yyyymmdd (the machine's without a data centre).
  int32_t GetServerDate();

  // ---- the chain ----
  BOOL LoadOptionChain();
  void ClearChain();
  void ResetRows();
  void RedrawAll() override;
  void RequestAllQuotes();
  void RequestVisibleQuotes();
  void RequestUnderlyingDayKLines();
  void GetVisibleLines(CArray<int>& aLines);
  void GetVisibleMerchs(CArray<CMerch*>& aMerchs);
  void GetAllMerchs(CArray<CMerch*>& aMerchs);
  // The code the spirit, the spin or the page chose (the code box's hint).
  void SetPendingCodeText(const CString& StrCode);
  CString GetCodeText() const { return m_EditCode.GetTipText(); }

  // ---- cells ----
  void SetupGridColumns(bool bRebuild);
  void TranslateHeaders();
  void BuildColumns(int& iFixedColumns);
  T_Cell FillOptionCell(int iLine, int iColumnId);
  void FillUnderlyingRow(CMerch* pMerch, int iRow);
  void SetUnderlyingVolumeTitle(bool bWithAmount);
  void ScrollToAtTheMoney();
  void SetMode(int iMode);
  // The displayed cell of the chain grid at (row, column), highlights applied.
  T_Cell GetDisplayCell(int iRow, int iCol);
  CString GetUnderlyingText(int iRow, int iCol) { return m_GridUnderlying.GetItemText(iRow, iCol); }

  // ---- analysis values ----
  float CalcHistoryVolatility();
  optionsFormulasProcess::COptionsFormulasProcessPtr CreateFormulasProcess(float S, float K, int32_t iDate, bool bIsCall);
  float CalcGreek(int iColumnId, float S, float K, int32_t iDate);
  // A sensitivity column's value (ids 8-12 and 26-30) from the process of its side, scaled for display.
  static float ScaledGreek(const optionsFormulasProcess::COptionsFormulasProcess& Process, int iColumnId, float S);
  // An analysis cell's figure at its decimals. A value too small for the number formatter (what a
  // difference of two equal values leaves in floating point) is 0 there and shows as 0.
  static CString AnalysisText(float fValue, int iDecimals);
  float CalcImpliedVolatility(float S, float K, float fPrice, int32_t iDate, bool bIsCall);
  bool CalcIntrinsicValue(bool bIsCall, float K, float& fValue);
  bool CalcTimeValue(CMerch* pOption, bool bIsCall, float K, float& fValue);

  // ---- layout and page ----
  void RecalcLayout();
  void GetScaleFactors(float& x, float& y);
  void ParseSavedWidths(const CString& StrText);
  // The totals line's two halves ("认购总数: ..." and "认沽总数: ...").
  void GetTotalsTexts(CString& StrLeft, CString& StrRight);
  void ShowContextMenuAt(CPoint ptScreen);
  bool BuildContextMenu(CMenu& Menu);

  // ---- state for the hosts ----
  const CArray<T_OptionLine>& GetLines() const { return m_aLines; }
  CMerch* GetUnderlying() const { return m_pMerchUnderlying; }
  CMerch* GetFutures() const { return m_pMerchFutures; }
  const CString& GetTitle() const { return m_StrTitle; }
  const CString& GetLoadedCode() const { return m_StrCode; }
  int GetMode() const { return m_iMode; }
  int GetColumnCount() const { return static_cast<int>(m_aColumns.GetSize()); }
  int GetColumnId(int iCol) const { return iCol >= 0 && iCol < m_aColumns.GetSize() ? m_aColumns[iCol].m_iId : -1; }
  const std::pair<int, int>* GetHighlights() const { return m_aHighlight; }
  const CRect& GetTotalsRect() const { return m_RectTotals; }
  const CRect& GetChainRect() const { return m_RectChain; }
  CGridCtrlNormalSys& GetChainGrid() { return m_GridChain; }
  // A chain cell's text as shown in its column: figures that do not fit lose decimals.
  CString FitChainText(int iCol, const CString& StrText);
  static CString FewerDecimals(const CString& StrText, int iDrop);
  CGridCtrlNormalSys& GetUnderlyingGrid() { return m_GridUnderlying; }
  CComboBoxCheck& GetModeBox() { return m_ComboMode; }
  CNewSpinButtonCtrl& GetSpin() { return m_SpinMonth; }
  // A click on a chain cell as the grid tells it (selection or double click).
  void OnChainCellClick(int iRow, int iCol, bool bDoubleClick);

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  bool OnEnterCommand(int iFlag) override;
  void SetStyleIndex(int iIndex) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataForceUpdate() override;

  // ---- the grid's callbacks: none acts ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnStartLoad(WPARAM, LPARAM);
  afx_msg LRESULT OnScrollNotify(WPARAM, LPARAM);
  afx_msg LRESULT OnSpiritChosen(WPARAM, LPARAM);
  afx_msg LRESULT OnSpiritClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnSearchButton(WPARAM, LPARAM);
  afx_msg void OnGridDispInfo(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnModeChanged();
  afx_msg void OnSpinDelta(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  bool HasAnalysisRight();
  CMerch* OptionAt(int iRow, int iCol);
  void UpdateHighlights();
  bool IsLineMerch(CMerch* pMerch);
  int StrikeColumn() const { return m_iMode == 1 ? 17 : 8; }

  CGridCtrlNormalSys m_GridChain;
  CXScrollBar m_XSBVertChain;
  CXScrollBar m_XSBHorzChain;
  CGridCtrlNormalSys m_GridUnderlying;
  CXScrollBar m_XSBHorzUnderlying;
  CSpecialCEdit m_EditCode;
  CNewSpinButtonCtrl m_SpinMonth;
  CComboBoxCheck m_ComboMode;
  CFont m_FontEdit;
  CRect m_RectMode, m_RectEdit, m_RectSpin, m_RectTitle, m_RectTotals, m_RectUnderlying, m_RectChain;
  int m_iVisibleRows = 0;
  // The merchs the last visible-quotes request named: a bar's notice that
  // shows no other lines asks for nothing.
  std::vector<CMerch*> m_aVisibleAsked;
  CString m_StrPendingCode;
  CString m_StrCode;
  CString m_StrTitle;
  CMerch* m_pMerchUnderlying = nullptr;
  CMerch* m_pMerchFutures = nullptr;
  CArray<T_OptionLine> m_aLines;
  int m_iMode = 0;
  CArray<T_Column> m_aColumns;
  std::map<std::pair<int, int>, T_Cell> m_CellCache;
  std::pair<int, int> m_aHighlight[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  CArray<long> m_aSavedWidths;
  bool m_bChainLoaded = false;
  CString m_StrVolumeTitle;
  std::unique_ptr<Gdiplus::Image> m_pImageSearch;  // the code box's search button, from the skin
  void LoadSearchImage();
};
