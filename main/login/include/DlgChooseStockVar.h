// The merch chooser (template 512): markets or the blocks of a block group on
// the left, their merchs on the right; the merchs selected there, or the one
// a keyboard-spirit entry names (message 0x600), after OK. The merchs belong
// to the data centre's tree. UI thread; one modal run.
#pragma once

#include "Containers.h"
#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"
#include "TabCtrl.h"

class CMerch;
class CMerchManager;

enum : UINT { IDD_CHOOSE_STOCK = 512 };

// The frame's list-style keyboard spirit as the chooser reaches it; the
// block dialogs' library installs it (without it typing a code only edits).
struct T_ChooserSpiritLink {
  CWnd* (*pfnSpirit)() = nullptr;                                   // the open spirit, or null
  void (*pfnOpen)(CWnd* pTarget, const CRect& rcScreen) = nullptr;  // merchs only, closing itself
  void (*pfnSetText)(const CString& StrText) = nullptr;
  void (*pfnMove)(BOOL bUp) = nullptr;
  BOOL (*pfnKey)(MSG* pMsg) = nullptr;  // the spirit's own key handling
  void (*pfnCommit)() = nullptr;        // its current entry goes to the target (0x600)
  void (*pfnClose)() = nullptr;
  void (*pfnReleaseTarget)(CWnd* pDlg) = nullptr;  // the frame is the target again when pDlg was
};
void SetChooserSpiritLink(const T_ChooserSpiritLink& Link);

class CDlgChooseStockVar : public CDialogEx {
 public:
  // the keyboard spirit's result (the main frame's UM_KEYSPIRIT_RESULT)
  static constexpr UINT kMsgKeySpiritResult = 0x600;

  // The merchs come from the tree given, else the document's data centre's.
  explicit CDlgChooseStockVar(CWnd* pParent = nullptr, CMerchManager* pMerchs = nullptr);

  // Empties aResult, runs the dialog (iMulti non-zero: several rows; a null
  // parent: the main window) and on OK copies the chosen merchs: 1, else 0.
  static int ChooseMerchsByDialog(CArray<CMerch*, CMerch*>& aResult, int iMulti, CMerch* pMerch, CWnd* pParent);

  void SetMulti(int iMulti) { m_iMulti = iMulti ? 1 : 0; }
  const CArray<CMerch*, CMerch*>& GetChosen() const { return m_aChosen; }
  const CArray<CMerch*, CMerch*>& GetShown() const { return m_aShown; }
  bool SourceIsMarkets() const { return m_bSourceIsMarkets != 0; }
  // Selects a tab and fills the source list for it.
  void SelectTab(int iTab);
  // Selects every merch row (the "全选" button).
  void SelectAll();

  CTabCtrl m_Tabs;
  CListCtrl m_ListSource;
  CListCtrl m_ListMerchs;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSourceChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClickMerchs(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnCustomDrawMerchs(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSelectAll() { SelectAll(); }
  afx_msg void OnCodeChanged();
  afx_msg void OnCodeKillFocus();
  afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FillSource();
  void ShowSelectedSource();
  void Collect();

  CMerchManager* m_pMerchs;
  CArray<CMerch*, CMerch*> m_aChosen;
  CArray<CMerch*, CMerch*> m_aShown;
  int m_iMulti = 0;
  int m_bSpiritChose = 0;  // the spirit's entry ended the dialog
  int m_iSystemGroupTab = -1;
  int m_bSourceIsMarkets = 1;
  CImageList m_Images;
  CString m_StrCode;
};
