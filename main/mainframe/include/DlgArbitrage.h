// The arbitrage model dialog (542): creates a model or changes one (model
// and spread kind, each leg's merch and price formula, the decimals) and on
// OK adds or modifies it in the arbitrage manager. The leg-formula dialog
// (543) edits one leg's price formula. Both run modally on the UI thread and
// work on their own copies; the manager sees a change only after every check.
#pragma once

#include <functional>
#include <vector>

#include "Arbitrage.h"
#include "DialogEx.h"
#include "UiNotifyCenter.h"

enum : UINT { IDD_ARBITRAGE = 542, IDD_ARBI_FORMULAR = 543 };

// A series variable of a leg formula while it is tested.
class CArbitrageFormulaVariableVar : public CArbitrageFormulaVariableAbs {
 public:
  static constexpr float kNoValue = 3.4028235e38f;
  bool GetValueAt(int iIndex, float& fOut) override;
  bool SetValueAt(int iIndex, float fValue) override;
  bool IsSeriesVariable() override { return true; }
  int GetFirstIndex() override { return m_iFirst; }
  int GetLastIndex() override { return m_iLast; }
  int SetFirstIndex(int iIndex) override {
    m_iFirst = iIndex;
    return 0;
  }
  int SetLastIndex(int iIndex) override {
    m_iLast = iIndex;
    return 0;
  }
  size_t GetCount() const { return m_aValues.size(); }

 private:
  std::vector<float> m_aValues;
  int m_iFirst = 0, m_iLast = -1;
};

class CDlgArbiFormular : public CDialogEx {
 public:
  explicit CDlgArbiFormular(CWnd* pParent = nullptr);
  void InitFormula(CMerch* pLegMerch, const CArbitrageFormula* pFormula, const std::vector<CMerch*>& aMerchs);
  const CString& GetFormulaText() const { return m_StrFormula; }
  void CopyFormulaTo(CArbitrageFormula& Target) const { Target = m_formula; }
  void GetFormulaMerchs(std::vector<CMerch*>& aOut) const { aOut = m_aFormulaMerchs; }
  // Syntax, then every variable bound to a merch; fills the formula merchs.
  bool CheckFormula();
  // The merch whose variable name is the text, ignoring case; null when none.
  static CMerch* FindMerchByVarName(const CString& StrName);
  // Forgets the names resolved so far (a new market tree).
  static void ClearVarNameCache();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBtnCheck();
  afx_msg void OnBtnInsertMerch();
  DECLARE_MESSAGE_MAP()

 private:
  CMerch* m_pLegMerch = nullptr;
  CArbitrageFormula m_formula;
  std::vector<CMerch*> m_aFormulaMerchs;
  CString m_StrFormula;
};

class CDlgArbitrage : public CDialogEx, public IUiNotifyMsg {
 public:
  explicit CDlgArbitrage(CWnd* pParent = nullptr);
  // New mode ignores the model; edit mode copies it as the edited and the
  // before-edit model; edit mode without a model changes nothing.
  void SetArbitrage(bool bNew, const CArbitrage* pArbitrage);
  bool IsNewMode() const { return m_bNew; }
  const CArbitrage& GetEditedArbitrage() const { return m_arbitrage; }

  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate&) override {}

  // The leg steps (0 A, 1 B, 2 C), also what the buttons run.
  void ChooseLegMerch(int iLeg);
  void EditLegFormula(int iLeg);
  // The OK checks in order; true when the model was stored.
  bool CheckInput();

  // Runs the leg-formula dialog (DoModal unless set; tests drive it).
  using FormulaRunner = std::function<INT_PTR(CDlgArbiFormular& Dialog)>;
  static void SetFormulaRunner(FormulaRunner f) { s_fnFormulaRunner = std::move(f); }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSelChangeModel();
  afx_msg void OnChangePrecision();
  afx_msg void OnChooseA() { ChooseLegMerch(0); }
  afx_msg void OnChooseB() { ChooseLegMerch(1); }
  afx_msg void OnChooseC() { ChooseLegMerch(2); }
  afx_msg void OnFormulaA() { EditLegFormula(0); }
  afx_msg void OnFormulaB() { EditLegFormula(1); }
  afx_msg void OnFormulaC() { EditLegFormula(2); }
  DECLARE_MESSAGE_MAP()

 private:
  void FillControls();
  void ShowLegC(bool bShow);

  bool m_bNew = false;
  CArbitrage m_arbitrage, m_before;
  CString m_aStrCaption[3], m_aStrFormula[3];
  UINT m_uiDecimals = 3;
  bool m_bFilling = false;
  static inline FormulaRunner s_fnFormulaRunner;
};
