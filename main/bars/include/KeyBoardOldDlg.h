// The list-style keyboard spirit: a bare list shown without activation
// beside another dialog's edit, which keeps the focus, hands it every change
// of its text and forwards Up, Down and Enter. Lists merchs and indicators;
// the chosen entry goes to the main frame's spirit target (0x600). The
// object deletes itself when its window goes. UI thread.
#pragma once

#include "AfxWin.h"
#include "HotKey.h"
#include "ListBoxEx.h"

#define UM_OLDSPIRIT_DELIVER 0xFBC

class CKeyBoardOldDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 1905;
  static constexpr int kListId = 1904;
  static constexpr int kMaxHeld = 200;  // one past it is held
  static constexpr int kMaxRows = 60;
  static constexpr COLORREF kBkColor = RGB(200, 200, 200);

  // The given array is searched (not owned).
  CKeyBoardOldDlg(const CArray<CHotKey, CHotKey&>& aSource, CWnd* pParent);
  // The main frame's hot keys of one kind (every kind outside 0-5).
  CKeyBoardOldDlg(int iKind, CWnd* pParent);

  void SetPlaceRect(const CRect& rc) { m_rcPlace = rc; }
  void SetCloseAfterDeliver(BOOL b) { m_bCloseAfterDeliver = b; }
  void SetCloseOnDeactivate(BOOL b) { m_bCloseOnDeactivate = b; }
  void SetSearchText(const CString& StrText);
  void MoveSelection(BOOL bUp);
  const CArray<CHotKey, CHotKey&>& GetShownEntries() const { return m_aShown; }
  CListBoxEx& GetList() { return m_List; }

  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;

  afx_msg void OnClose();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg LRESULT OnDeliver(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void CloseNow();
  bool CursorOverWindow() const;

  BOOL m_bCloseAfterDeliver = TRUE;
  BOOL m_bCloseOnDeactivate = TRUE;
  CRect m_rcPlace{0, 0, 0, 0};
  const CArray<CHotKey, CHotKey&>* m_pSource = nullptr;
  CArray<CHotKey, CHotKey&> m_aShown;
  CArray<CHotKey, CHotKey&> m_aCandidates;
  CString m_StrText;
  BOOL m_bDelivering = FALSE;
  bool m_bClosed = false;
  CListBoxEx m_List;
};
