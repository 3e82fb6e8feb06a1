// The column schemes of the quote reports (dialog 158): which columns a head
// shows and in which order, their widths, the fixed-column count, and which
// heads exist. It edits a copy of every head and hands the whole copy to the
// report scheme on OK. UI thread; one modal run.
#pragma once

#include <map>
#include <vector>

#include "AfxCtrl.h"
#include "DialogEx.h"
#include "ReportScheme.h"

class CDlgSetMerch : public CDialogEx {
 public:
  enum : UINT {
    IDD = 158,
    kIdHeads = 1262,
    kIdNewHead = 1912,
    kIdDeleteHead = 1911,
    kIdOthers = 1051,
    kIdShown = 1100,
    kIdAdd = 1104,
    kIdRemove = 1029,
    kIdUp = 1107,
    kIdDown = 1108,
    kIdWidth = 1910,
    kIdWidthSpin = 1149,
    kIdFixed = 1151,
    kIdFixedSpin = 1152,
  };
  static constexpr UINT kMaxWidth = 500;
  static constexpr int kMaxFixed = 67;
  static constexpr UINT kNoColumnWidth = 70;

  explicit CDlgSetMerch(CWnd* pParent = nullptr);

  // Fills the combo for a head name and shows the first row's head.
  void FillHeadCombo(const CString& StrHead);
  // The stored name of the current head.
  CString GetCurrentHead() const;
  const std::map<CString, T_HeadNode>& GetHeads() const { return m_mapHeads; }
  const CArray<CString, const CString&>& GetHeadNames() const { return m_aHeadNames; }

  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnNewHead();
  afx_msg void OnDeleteHead();

  std::map<CString, T_HeadNode> m_mapHeads;
  CArray<CString, const CString&> m_aHeadNames;
  CString m_StrInitialHead;
  UINT m_uColumnWidth = 0;
  int m_iFixedCount = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  afx_msg void OnHeadChanged();
  afx_msg void OnShownChanged();
  afx_msg void OnWidthChanged();
  afx_msg void OnFixedChanged();
  afx_msg void OnWidthSpin(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowCurrentHead();
  T_HeadNode* CurrentNode();
  CListBox* List(UINT nId) { return static_cast<CListBox*>(GetDlgItem(nId)); }
  std::vector<int> SelectedRows(CListBox* pList) const;
  void MoveShown(bool bUp);

  // the stored names behind the rows of 1051 (the rows show translations)
  CArray<CString, const CString&> m_aOtherNames;
  CSpinButtonCtrl m_WidthSpin, m_FixedSpin;
  bool m_bFilling = false;
};
