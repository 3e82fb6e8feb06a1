// Buttons of dialogs drawn by the library: CImageButton, drawn from PNG
// pictures (normal and hover) with a centred caption over a copy of the
// parent's background; CHButton, a link-style text that sizes itself around
// its centre, underlines and recolours itself on hover.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

// Two owner-drawn buttons that split their work the same way: mouse handlers keep the hover state,
// and DrawItem paints the button. Windows asks for that painting only while the control has the
// BS_OWNERDRAW style. The inline setters merely store values, so a change made through them shows
// at the next repaint. Both classes change appearance under the mouse, CImageButton with a
// separate picture and CHButton with colour and underline.
class CImageButton : public CButton {
 public:
  struct T_ButFont {
    int nHeight = 15;
    int nWidth = 9;
    COLORREF clrNormal = 0x828282;
    COLORREF clrThird = 0xFFFFFF;
    COLORREF clrHover = 0xFFFFFF;
    CString StrFace = u"微软雅黑";
  };

  CImageButton() = default;
  ~CImageButton() override;

  // The picture ids come in the order of m_pImages: normal for slot 0, second for slot 1, hover
  // for slot 2.
  void SetInfo(CWnd* pParent, UINT nID, LPCTSTR lpszCaption, UINT nNormalId, UINT nSecondId, UINT nHoverId);
  void Show(int nCmdShow);
  CWnd* GetButWnd() const;
  Gdiplus::Image* LoadImageFromFile(LPCTSTR) { return nullptr; }
  void SetButFont(int nHeight, int nWidth, COLORREF clrNormal, COLORREF clrThird, COLORREF clrHover, LPCTSTR lpszFace);
  void SetIrreGular(COLORREF clr, BOOL bFlag) {
    m_clrIrregular = clr;
    m_bIrregular = bFlag;
  }
  BOOL IsHover() const { return m_bHover; }
  const CRect& GetItemRect() const { return m_rcItem; }
  static void TransparentBlt(CDC* pDestDC, int x, int y, int w, int h, CDC* pSrcDC, int xSrc, int ySrc, int wSrc,
                             int hSrc, COLORREF clrTransparent);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual void UpdataButton(CDC* pDC, UINT nState);

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg BOOL OnClicked();
  // A dialog sends BM_SETSTYLE when its default button changes. The button type shares those style
  // bits with BS_OWNERDRAW, so applying them unaltered would end the owner drawing.
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pParent = nullptr;
  UINT m_nID = 0;
  CString m_StrCaption;
  Gdiplus::Image* m_pImages[3] = {};  // normal, second, hover
  CRect m_rcItem;
  int m_nShow = SW_SHOW;
  T_ButFont m_font;
  BOOL m_bHover = FALSE;
  BOOL m_bClicked = FALSE;
  // Windows reports a mouse leave once per TrackMouseEvent request, so tracking has to be
  // requested again after each leave.
  BOOL m_bTracking = FALSE;
  BOOL m_bDefault = FALSE;
  COLORREF m_clrIrregular = 0;
  BOOL m_bIrregular = FALSE;
};

class CHButton : public CButton {
 public:
  CHButton() = default;
  ~CHButton() override;

  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  void SetHoverTextColor(COLORREF clr, BOOL bUse) {
    m_clrHoverText = clr;
    m_bHoverColor = bUse;
  }
  // 0 never, 1 always, 2 while hovered
  void SetUnderline(int nMode) { m_nUnderline = nMode; }
  // Null removes the icon and clears m_bShowIcon in the same step, so the flag and the handle
  // agree. Only the handle is stored, so the icon must outlive its use here.
  void SetIcon(HICON hIcon) {
    m_hIcon = hIcon;
    m_bShowIcon = hIcon != nullptr;
  }
  void SetCursor(HCURSOR hCursor) { m_hCursor = hCursor; }
  void SetButtonFont(LPCTSTR lpszFace, int nHeight);
  void SetToolTip(LPCTSTR lpszText, BOOL bActivate = TRUE);
  BOOL IsHover() const { return m_bHover; }
  // Mode 2 follows the mouse: true while m_bHover is set, false once it is cleared. Mode 1 ignores
  // hovering, and a value other than 1 or 2 acts like 0.
  BOOL IsUnderlinedNow() const { return m_nUnderline == 1 || (m_nUnderline == 2 && m_bHover); }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void ShowCursor();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrText = 0xFFFFFF;
  COLORREF m_clrHoverText = 0xFFFFFF;
  BOOL m_bHoverColor = FALSE;
  int m_nUnderline = 0;
  HICON m_hIcon = nullptr;
  BOOL m_bShowIcon = FALSE;
  HCURSOR m_hCursor = nullptr;
  // All bits set, 0xFFFFFFFF, which no RGB colour equals because its top byte is zero.
  COLORREF m_clrReflectBk = static_cast<COLORREF>(-1);
  COLORREF m_clrReflectText = 0xFFFFFF;
  // A brush returned from a colour message is used after the handler ends, so it has to live in
  // the object and not on the stack.
  CBrush m_brush;
  CFont m_font;
  CToolTipCtrl m_tip;
  BOOL m_bHover = FALSE;
};
