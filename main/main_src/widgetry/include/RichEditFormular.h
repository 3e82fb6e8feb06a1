// The formula editor: when the mouse rests on a function name of the formula
// language, the function's description shows in a tip.
#pragma once

#include "AutoRichEditCtrl.h"
#include "XTipWnd.h"

// One description: the upper-case name, then "(" and the arguments or "-",
// then "---" and the text; NUL-terminated within the field.
struct dataFunc {
  WCHAR szText[1026];
};

class CRichEditFormular : public CAutoRichEditCtrl {
  DECLARE_DYNAMIC(CRichEditFormular)
 public:
  CRichEditFormular() = default;

  // For every editor; the table must outlive them.
  static void SetDataFunc(const dataFunc* pTable, int nCount);
  // The word around a character (a few calls take their arguments along).
  CString GetWordByOffset(int nOffset);
  // The tip's title and text for a word; FALSE when no description starts
  // with the word followed by "(" or "-".
  static BOOL FindFuncHelp(const CString& StrWord, CString& StrTitle, CString& StrDescription);
  CXTipWnd& GetTipWnd() { return m_TipWnd; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CXTipWnd m_TipWnd;
  static const dataFunc* m_pstritemsArr;
  static int m_nItemCountText;
};
