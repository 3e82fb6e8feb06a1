// The formula alarm editor "预警公式" (580): the parameters of the formulas
// of one formula alarm, four at a time, written into the formulas; Cancel
// puts back the values they had. A value outside its range is brought into
// it when it is confirmed (focus leaves the edit, or OK), so every number
// can be typed digit by digit. Modal, UI thread.
#pragma once

#include <set>
#include <vector>

#include "DialogEx.h"

class CFormularContent;

class CDlgAlarmFormularNew : public CDialogEx {
 public:
  enum : UINT { IDD = 580, kIdFormulas = 1047, kIdGroup0 = 1362 };
  static constexpr UINT kIdCaption[4] = {1358, 1359, 1360, 1361};
  static constexpr UINT kIdValue[4] = {1223, 1254, 1259, 1260};
  static constexpr UINT kIdHint[4] = {1367, 1368, 1369, 1370};
  using FormularSet = std::set<CFormularContent*>;

  explicit CDlgAlarmFormularNew(CWnd* pParent = nullptr);
  template <class Set>
  void SetFormulars(const Set& Formulars) {
    m_aFormulars.assign(Formulars.begin(), Formulars.end());
    SaveValues();
  }
  const std::vector<CFormularContent*>& GetFormulars() const { return m_aFormulars; }

  void ShowParamGroup(int iGroup);
  void OnFormulaChanged();
  // Writes edit s's value, brought into the parameter's range, into the formula.
  void CommitParam(int iSlot);
  int GetParamGroup() const { return m_iParamGroup; }

  CString m_aStrCaption[4], m_aStrHint[4];
  float m_afValue[4] = {0, 0, 0, 0};

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SaveValues();
  void FillFormulaBox();
  CFormularContent* Selected() const;

  // the caller's order (by name); the formulas are borrowed
  std::vector<CFormularContent*> m_aFormulars;
  std::vector<float> m_aSavedValues;
  int32_t m_iParamGroup = 0;
};
