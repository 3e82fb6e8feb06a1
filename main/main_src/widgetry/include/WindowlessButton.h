// The state both windowless buttons keep: rectangle, hover, press, check and
// enable, the owner they post WM_COMMAND to (lParam 0 for the left button, 1
// for the right) and focus, and the colours, font and text offsets they draw
// with. Each button draws and refreshes itself (Refresh).
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

struct T_NcFont {
  CString m_StrName;
  float m_Size = 9.0f;
  Gdiplus::FontStyle m_iStyle = Gdiplus::FontStyleRegular;
  unsigned long m_bHCenter = 1;
  unsigned long m_bVCenter = 1;
};

// An opaque GDI+ colour of a COLORREF.
Gdiplus::Color NcColor(COLORREF clr);

class CWindowlessButton {
 public:
  CWindowlessButton() = default;
  CWindowlessButton(const CWindowlessButton&) = default;
  CWindowlessButton& operator=(const CWindowlessButton&) = default;
  virtual ~CWindowlessButton() = default;

  virtual void Refresh() = 0;

  void SetRect(LPRECT lpRect) {
    if (lpRect) m_rcRect = *lpRect;
  }

  void MouseHover(BOOL bRefresh = TRUE);
  void MouseLeave(BOOL bRefresh = TRUE);
  void SetMouseLeave() { m_bHovering = m_bPressed = FALSE; }
  BOOL IsNormal() const { return !m_bHovering && !m_bPressed; }
  void LButtonDown(BOOL bRefresh = TRUE);
  void LButtonUp(BOOL bRefresh = TRUE);
  void RButtonUp(BOOL bRefresh = TRUE);
  void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsHover() const { return m_bHovering; }
  void DoCommand();
  void SetCheckStatus(BOOL bCheck, BOOL bRefresh = TRUE);
  BOOL GetCheck() const { return m_bCheck; }
  void EnableButton(BOOL bEnable, BOOL bRefresh = TRUE);
  BOOL IsEnable() const { return m_bDisable != 1; }

  UINT GetControlId() const { return m_nControlId; }
  void SetParentWnd(CWnd* pParent) { m_pParent = pParent; }
  CWnd* GetParentWnd() const { return m_pParent; }
  void SetValue(const CString& Str) { m_StrValue = Str; }
  CString GetValue() const { return m_StrValue; }
  void SetTextOffPos(CPoint pt) { m_ptTextOffset = pt; }
  void SetSubTextOffPos(CPoint pt) { m_ptSubTextOffset = pt; }
  void SetTextColor(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPress) {
    m_clrTextNormal = clrNormal;
    m_clrTextHot = clrHot;
    m_clrTextPress = clrPress;
  }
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
  void EnableDrawEx(BYTE bEnable) { m_bDrawEx = bEnable; }
  void SetDrawExLine(BYTE bLeft, BYTE bRight) {
    m_bExLeftLine = bLeft;
    m_bExRightLine = bRight;
  }

 protected:
  void Post(LPARAM lParam) const;
  void FocusParent() const;
  // Sets the font and repaints the button's rectangle of the owner.
  void SetFontFace(const char16_t* pszName, float fSize, Gdiplus::FontStyle eStyle, unsigned long bHCenter,
                   unsigned long bVCenter);

  // The state's colours: pressed or checked, hovering, normal; the text grey
  // when disabled (unless told to keep it).
  COLORREF StateFill() const;
  COLORREF StateFrame() const;
  Gdiplus::Color StateText() const;
  Gdiplus::RectF LayoutRect() const;
  void AlignText(Gdiplus::StringFormat& Format) const;
  // The flat face of the extended look: the state's fill with its side lines.
  void FillExFace(Gdiplus::Graphics* pGraphics) const;
  // The checked button's top line of the extended look.
  void DrawExCheckLine(Gdiplus::Graphics* pGraphics) const;

  CRect m_rcRect{0, 0, 0, 0};
  BOOL m_bHovering = FALSE, m_bPressed = FALSE, m_bDisable = FALSE, m_bCheck = FALSE;
  UINT m_nControlId = 0xFFFFFFFF;
  CWnd* m_pParent = nullptr;
  CString m_StrCaption, m_StrValue;
  CPoint m_ptTextOffset{0, 0}, m_ptSubTextOffset{0, 0};
  COLORREF m_clrTextNormal = 0xFFFFFF, m_clrTextHot = 0xFFFFFF, m_clrTextPress = 0xFFFFFF;
  T_NcFont m_Font;
  BOOL m_bParentFocus = TRUE, m_bVisible = TRUE;
  COLORREF m_clrBkg = 0xEAF7FA;
  COLORREF m_clrFrameNormal = 0x646464, m_clrFrameHot = 0xFFFFFF, m_clrFramePress = 0x0245EE;
  COLORREF m_clrFillNormal = 0x000000, m_clrFillHot = 0x000000, m_clrFillPress = 0x0245EE;
  BYTE m_bChangeTextColor = 1;
  BYTE m_bDrawEx = 0, m_bExLeftLine = 1, m_bExRightLine = 1;
};
