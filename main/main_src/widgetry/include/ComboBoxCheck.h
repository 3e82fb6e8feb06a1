// An owner-drawn drop-down list whose items carry a colour and two user
// strings, with a hint while nothing is chosen, a hot item in the open list
// and a right mark (an arrow bitmap or a glyph). CEditEx is the subclass of
// its edit part that shows the edit hint.
#pragma once

#include "AfxWin.h"

#include <memory>
#include <vector>

class CComboBoxCheck;

class CEditEx : public CEdit {
  DECLARE_DYNAMIC(CEditEx)
 public:
  explicit CEditEx(CComboBoxCheck* pCombo) : m_pCombo(pCombo) {}

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CComboBoxCheck* m_pCombo;
};

// Kinds of the right mark.
enum E_DRRT { EDRRTNone = 0, EDRRTBitmap = 1, EDRRTText = 2 };

class CComboBoxCheck : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxCheck)
 public:
  static constexpr int kNoItem = 666666666;

  CComboBoxCheck();
  ~CComboBoxCheck() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, BOOL bUnused = FALSE);

  // Appends an item; the index the system list gave it.
  int AddItemEx(const CString& StrText, const CString& StrUserData, const CString& StrExtUserData, COLORREF clr);
  // "" for an index out of range.
  CString GetString(int nIndex) const;
  CString GetUserData(int nIndex) const;
  CString GetExtUserData(int nIndex) const;
  // The stored text only; the system list keeps its string.
  void ResetItemString(int nIndex, const CString& StrText);
  void ResetContentEx();
  int GetItemCountEx() const { return static_cast<int>(m_aItems.size()); }

  void SetHint(const CString& StrHint) { m_StrHint = StrHint; }
  void SetEditHint(const CString& StrHint);
  const CString& GetEditHint() const { return m_StrEditHint; }
  // Face and size in tenths of a point.
  void SetFontEx(const CString& StrFace, int nPointSize);
  void SetBkGroundColor(COLORREF clr);
  void SetComboxBkColor(COLORREF clr) { m_clrComboBk = clr; }
  void SetSelectedColor(COLORREF clr) { m_clrHot = clr; }
  void SetBorder(BOOL bOn, COLORREF clr);
  void SetDrawRightType(E_DRRT eType) { m_eRightType = eType; }
  // 0: bitmap 6005, otherwise 6135.
  void SetResID(int nChoice) { m_nResChoice = nChoice; }
  void SkinScroll(HBITMAP hBitmap);
  int GetHotItem() const { return m_nHotItem; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  int CompareItem(LPCOMPAREITEMSTRUCT) override { return 0; }

  // Invalidates the combo box's rectangle in its parent.
  afx_msg void OnCbnSelchange();

 protected:
  struct T_Item {
    CString StrText;
    COLORREF clr = 0;
    CString StrUserData;
    CString StrExtUserData;
    int nComboIndex = -1;
  };

  void DrawRightMark(CDC& dc, const CRect& rcMark);
  CRect RightMarkRect() const;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnDropdown() {}
  afx_msg void OnCloseup() {}
  DECLARE_MESSAGE_MAP()

  std::vector<std::unique_ptr<T_Item>> m_aItems;
  CString m_StrHint;
  CString m_StrEditHint;
  std::unique_ptr<CEditEx> m_pEdit;
  CFont m_font;
  COLORREF m_clrListBk = 0xFFFFFF;
  COLORREF m_clrComboBk = 0xFFFFFF;
  CBrush m_brEdit;
  COLORREF m_clrHot;
  BOOL m_bBorder = FALSE;
  COLORREF m_clrBorder;
  E_DRRT m_eRightType = EDRRTNone;
  int m_nResChoice = 0;
  COLORREF m_clrGlyph = 255;
  int m_nHotItem = kNoItem;
  int m_nPrevHotItem = kNoItem;
  BOOL m_bHotInRight = FALSE;
  BOOL m_bOverMark = FALSE;
  BOOL m_bTracking = FALSE;
  HBITMAP m_hScrollBitmap = nullptr;
};
