// A windowless button shaped as a slanted quadrilateral, for rows of tab-like
// buttons that interlock; driven, painted and answered like CNCButton, with a
// hit test that follows the outline.
#pragma once

#include "NCButton.h"

enum CBtn_Style { BTN_PARALLELOGRAM = 0, BTN_LEFT_SLANT = 1, BTN_RIGHT_SLANT = 2 };

class CPolygonButton {
 public:
  CPolygonButton();
  CPolygonButton(const CPolygonButton&) = default;
  CPolygonButton& operator=(const CPolygonButton&) = default;
  virtual ~CPolygonButton() = default;

  virtual void DrawButton(Gdiplus::Graphics* pGraphics);

  void CreateButton(const char16_t* pszCaption, LPRECT lpRect, CWnd* pParent, UINT nID, int iShift,
                    CBtn_Style eStyle = BTN_PARALLELOGRAM);
  void SetRect(LPRECT lpRect) {
    if (lpRect) m_rcRect = *lpRect;
  }
  void GetRect(CRect& rc) const { rc = m_rcRect; }
  // The four corners of the outline, in order.
  void GetPolygon(Gdiplus::Point pts[4]) const;
  BOOL PtInButton(CPoint pt) const;

  void MouseHover(BOOL bRefresh = TRUE);
  void MouseLeave(BOOL bRefresh = TRUE);
  void SetMouseLeave() { m_bHovering = m_bPressed = FALSE; }
  BOOL IsNormal() const { return !m_bHovering && !m_bPressed; }
  void LButtonDown(BOOL bRefresh = TRUE);
  void LButtonUp(BOOL bRefresh = TRUE);
  void RButtonUp(BOOL bRefresh = TRUE);
  void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  void DoCommand();
  // Posts only for an enabled, visible button.
  void SetCheck(BOOL bCheck, BOOL bRefresh = TRUE);
  void SetCheckStatus(BOOL bCheck, BOOL bRefresh = TRUE);
  BOOL GetCheck() const { return m_bCheck; }
  void EnableButton(BOOL bEnable, BOOL bRefresh = TRUE);
  BOOL IsEnable() const { return m_bDisable != 1; }

  UINT GetControlId() const { return m_nControlId; }
  void SetParentWnd(CWnd* pParent) { m_pParent = pParent; }
  void SetCaption(const CString& Str, BOOL bRefresh = TRUE);
  CString GetCaption() const { return m_StrCaption; }
  void SetValue(const CString& Str) { m_StrValue = Str; }
  CString GetValue() const { return m_StrValue; }
  void SetOpenPgf(int iPage) { m_iOpenPgf = iPage; }
  int GetOpenPgf() const { return m_iOpenPgf; }
  void SetTextOffPos(CPoint pt) { m_ptTextOffset = pt; }
  void SetSubTextOffPos(CPoint pt) { m_ptSubTextOffset = pt; }
  void SetTextColor(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPress) {
    m_clrTextNormal = clrNormal;
    m_clrTextHot = clrHot;
    m_clrTextPress = clrPress;
  }
  void SetFont(const char16_t* pszName, float fSize = 10.0f, Gdiplus::FontStyle eStyle = Gdiplus::FontStyleRegular,
               unsigned long bHCenter = 1, unsigned long bVCenter = 1);
  void SetFont(const T_NcFont& Font) { m_Font = Font; }
  void SetParentFocus(BOOL bFocus) { m_bParentFocus = bFocus; }
  void SetVisiable(BOOL bVisible) { m_bVisible = bVisible; }
  BOOL IsVisiable() const { return m_bVisible; }
  void SetBtnBkgColor(COLORREF clr) { m_clrBkg = clr; }
  void SetTextFrameColor(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPress) {
    m_clrFrameNormal = clrNormal;
    m_clrFrameHot = clrHot;
    m_clrFramePress = clrPress;
  }
  void SetTextBkgColor(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPress) {
    m_clrFillNormal = clrNormal;
    m_clrFillHot = clrHot;
    m_clrFillPress = clrPress;
  }
  void SetChangeTextColor(BYTE bChange) { m_bChangeTextColor = bChange ? 1 : 0; }
  void SetShift(int iShift) { m_iShift = iShift; }
  void EnableDrawEx(BYTE bEnable) { m_bDrawEx = bEnable; }
  void SetDrawExLine(BYTE bLeft, BYTE bRight) {
    m_bExLeftLine = bLeft;
    m_bExRightLine = bRight;
  }
  void Refresh();

 protected:
  void DrawButtonEx(Gdiplus::Graphics* pGraphics);
  void ShowText(Gdiplus::Graphics* pGraphics, Gdiplus::RectF rcLayout);
  void Post(LPARAM lParam) const;
  void FocusParent() const;

  CRect m_rcRect{0, 0, 0, 0};
  BOOL m_bHovering = FALSE, m_bPressed = FALSE, m_bDisable = FALSE, m_bCheck = FALSE;
  UINT m_nControlId = 0xFFFFFFFF;
  CWnd* m_pParent = nullptr;
  CString m_StrCaption, m_StrValue;
  int m_iOpenPgf = 0;
  CPoint m_ptTextOffset{0, 0}, m_ptSubTextOffset{0, 0};
  COLORREF m_clrTextNormal = 0xFFFFFF, m_clrTextHot = 0xFFFFFF, m_clrTextPress = 0xFFFFFF;
  T_NcFont m_Font;
  BOOL m_bParentFocus = TRUE, m_bVisible = TRUE;
  COLORREF m_clrBkg = 0xEAF7FA;
  COLORREF m_clrFrameNormal = 0x646464, m_clrFrameHot = 0xFFFFFF, m_clrFramePress = 0x0245EE;
  COLORREF m_clrFillNormal = 0x000000, m_clrFillHot = 0x000000, m_clrFillPress = 0x0245EE;
  BYTE m_bChangeTextColor = 1;
  int m_iShift = 0;
  CBtn_Style m_eStyle = BTN_PARALLELOGRAM;
  BYTE m_bDrawEx = 0, m_bExLeftLine = 1, m_bExRightLine = 1;
};
