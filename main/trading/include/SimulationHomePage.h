// The account strip of the simulated-trading home page: four account figures,
// each a label followed by its value, in one row. UI thread only.
#pragma once

#include <utility>
#include <vector>

#include "BeautifulStatic.h"
#include "TradeInterfaces.h"
#include "TradePanelDialog.h"

enum : UINT { IDD_SIMULATION_HOME = 605, IDC_HOME_FIRST = 1567, IDC_HOME_LAST = 1590 };

class CSimulationHomePage : public CTradePanelDialog {
 public:
  using AccountTexts = std::vector<std::pair<CString, CString>>;  // 15 label and value pairs

  explicit CSimulationHomePage(CWnd* pParent = nullptr);
  BOOL Create(CWnd* pParent);
  void SetLoginParam(const T_TradeLoginParam* pParam) { m_pLoginParam = pParam; }
  // Pairs 6, 13, 5 and 8 (from 0) go into the four values; then the layout.
  void SetAccountTexts(const AccountTexts& texts);
  void RecalcLayout();
  CBeautifulStatic& Text(UINT nId) { return m_statics[nId - IDC_HOME_FIRST]; }

  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  void PaintFace(CDC& dc, const CRect& rc) override;

 private:
  const T_TradeLoginParam* m_pLoginParam = nullptr;
  CBeautifulStatic m_statics[IDC_HOME_LAST - IDC_HOME_FIRST + 1];
  bool m_bSimulatedFace = false;
};
