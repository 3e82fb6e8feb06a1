// The formula chooser (template 470): the formulas of one type of the formula
// library, system ones first, then the user's; the chosen one after OK. UI
// thread; one modal run.
#pragma once

#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"

class CFormularContent;
class CFormulaLib;

enum : UINT { IDD_COLOR_KLINE = 470 };

class CDlgColorKLine : public CDialogEx {
 public:
  // iMode is the library's formula type: 1 the coloured K-line formulas,
  // 3 the trade systems.
  explicit CDlgColorKLine(int iMode, CWnd* pParent = nullptr);
  // Null until OK, and after an OK without a selection. The library owns it.
  CFormularContent* GetSelectedFormula() const { return m_pSelected; }
  int GetMode() const { return m_iMode; }

  CListCtrl m_List;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClickList(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Fill();
  void Append(CFormularContent* pFormula, int iImage);
  CFormularContent* SelectedItem() const;

  CFormulaLib* m_pLib;
  int m_iMode;
  CFormularContent* m_pSelected = nullptr;
  CImageList m_Images;
};
