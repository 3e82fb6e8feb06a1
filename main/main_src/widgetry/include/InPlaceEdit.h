// The single-line editor a grid cell opens over itself: it starts from the
// cell's text and the key that began editing, widens while the user types,
// and on leaving tells its owner the text, the cell and the key that ended
// editing (WM_NOTIFY code -176 with a T_GridDispInfo). Made with new; it
// deletes itself when its window goes.
#pragma once

#include "AfxWin.h"
#include "GridItem.h"

class CInPlaceEdit : public CEdit {
 public:
  static constexpr int kEndEditCode = -176;

  CInPlaceEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
               const CString& StrInitText, UINT nFirstChar);

  void EndEdit();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  UINT GetLastKey() const { return m_nLastChar; }
  const CRect& GetEditRect() const { return m_Rect; }

 protected:
  ~CInPlaceEdit() override = default;
  void PostNcDestroy() override { delete this; }
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void PostAsChar(UINT nChar);
  void FitText();

  int m_nRow;
  int m_nColumn;
  CString m_sInitText;
  UINT m_nLastChar = 0;
  BOOL m_bExitOnArrows;
  CRect m_Rect;
  BOOL m_bCancel = FALSE;
  BOOL m_bEnded = FALSE;
};
