// The formula editor: one formula of the library (indicator, coloured K-line,
// condition selection or trade) edited on a private copy: name, texts, up to
// 16 parameters on four tab pages, reference lines, extra Y divisions, main
// or sub chart, common mark and usable cycles. The text is coloured by the
// compiler's tokens as it is typed and tested before it can be saved; the
// caller takes the working copy back after IDOK.
#pragma once

#include "DialogEx.h"
#include "FloatEdit.h"
#include "FormularContent.h"
#include "RichEditFormular.h"
#include "TabCtrl.h"

class CFormulaLib;

class CTaiKlineDlgEditScreenStock : public CDialogEx {
 public:
  enum { IDD = 260 };
  static constexpr int kIdName = 1065;
  static constexpr int kIdDesc = 1145;
  static constexpr int kIdCommon = 1114;
  static constexpr int kIdMain = 1028;
  static constexpr int kIdSub = 1030;
  static constexpr int kIdTab = 1000;
  static constexpr int kIdText = 1060;
  static constexpr int kIdExplain = 1147;
  static constexpr int kIdTest = 1058;
  static constexpr int kIdPeriods = 1161;
  static constexpr int kIdInsert = 1062;
  static constexpr int kRows = 16;
  static constexpr int kColumns = 5;
  // The edits of the four visible parameter rows: name, maximum, minimum,
  // default, description.
  static const int kRowIds[4][kColumns];
  static const int kLineIds[KMaxFormularLines];
  static const int kExtraYIds[KMaxFormularExtraY];

  CTaiKlineDlgEditScreenStock(CFormulaLib* pLib, CFormularContent* pContent, CWnd* pParent = nullptr);
  ~CTaiKlineDlgEditScreenStock() override;

  // The working copy, owned by the editor.
  CFormularContent* GetFormularContent() const { return m_pWorking; }
  BOOL TestFormula(BOOL bShowMessage);
  // The text of a system formula edited from a chart stays as it is.
  void SetTextReadOnly(bool bReadOnly) { m_bTextReadOnly = bReadOnly; }
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString GetParamEditText(int iRow, int iColumn);
  void SetParamEditText(int iRow, int iColumn, const CString& StrText);
  static float TextToFloat(const CString& StrText);
  static CString FloatToText(float fValue);
  static bool IsNumberText(const CString& StrText);
  // The name rule of a parameter; false with the error text set.
  bool CheckParamName(const CString& StrName);
  bool NameExists(const CString& StrName) const;
  void HighlightFormula();
  // The formula text in the positions of the rich edit (a paragraph is "\r").
  CString GetFormulaText() const;

  CFormulaLib* m_pLib;
  CFormularContent* m_pSnapshot;
  CFormularContent* m_pWorking;
  int32_t m_iFormulaChanged = 0;
  int32_t m_iParamsChanged = 0;
  CString m_aStrParams[kRows][kColumns];
  int m_iCurPage = 0;
  bool m_bPagesInserted = false;
  int m_iErrorPos = 0;
  CString m_StrError;
  CString m_StrColoured;
  CString m_StrInserted;
  BOOL m_bCommon = FALSE;
  CString m_StrName;
  CString m_StrDesc;
  CString m_StrExplain;

  CButton m_BtnOk, m_BtnCancel, m_BtnInsert, m_BtnTest, m_BtnPeriods;
  CEdit m_EditName;
  CEdit m_aEditParamName[4];
  CFloatEdit m_aEditParamValue[4][3];
  CEdit m_aEditParamDesc[4];
  CFloatEdit m_aEditLines[KMaxFormularLines];
  CEdit m_aEditExtraY[KMaxFormularExtraY];
  CTabCtrl m_Tab;
  CRichEditFormular m_RichEdit;

 protected:
  afx_msg void OnTestFormula();
  afx_msg void OnInsertFunction();
  afx_msg void OnMainChart();
  afx_msg void OnSubChart();
  afx_msg void OnSelectPeriods();
  afx_msg void OnParamPageChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnFormulaChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnHelpMsg(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  static LRESULT CALLBACK FormulaEditWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Mode 0: the visible rows from parameters 1-4; mode 2: the whole table.
  void LoadParams(int iMode);
  void StoreVisibleRows(int iPage);
  void LoadVisibleRows(int iPage);
  // Shows the page of a table row and focuses one of its cells.
  void FocusParamCell(int iRow, int iColumn);
  void EnableLineEdits(BOOL bEnable);

  bool m_bTextReadOnly = false;
  int m_iErrorRow = -1;  // the table row of a parameter error
  bool m_bOpened = false;
  CSize m_sizeOpened;
  static inline bool s_bColourOnChange = false;
};
