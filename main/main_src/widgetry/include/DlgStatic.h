// A static text that draws itself: its text in its own colour and font on a
// background copied from its parent, so it looks transparent over pictures
// and gradients. Made with new; it deletes itself when its window goes.
#pragma once

#include "AfxWin.h"

// An off-screen copy of a rectangle of a target context: drawing starts from
// what the target shows; nothing is copied back on destruction.
// Its own name: the grid has a CMemSwapDC of another shape, and one name for two
// classes in two libraries would bind one library to the other's members.
class CStaticSwapDC : public CDC {
 public:
  CStaticSwapDC() = default;
  CStaticSwapDC(CDC* pDC, const CRect& rect) { SetUp(pDC, rect); }
  ~CStaticSwapDC() override { Release(); }
  void SetUp(CDC* pDC, const CRect& rect);
  const CRect& GetRect() const { return m_rect; }

 private:
  void Release();
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};

class CDlgStatic : public CStatic {
  DECLARE_DYNAMIC(CDlgStatic)

 public:
  static constexpr COLORREF kDefaultTextColor = 0x17FB12;

  CDlgStatic();

  void SetTextFont(int nHeight, const char16_t* pszFaceName, int bRedraw = TRUE);
  void SetMyTextColor(COLORREF clr) { m_clrText = clr; }
  void SetTransparentDrawText(unsigned long bTransparent) { m_bTransparent = bTransparent; }
  void DrawTransparentBk(CDC* pDC);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  ~CDlgStatic() override;
  void PostNcDestroy() override { delete this; }
  void PreSubclassWindow() override;
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  unsigned long m_bTransparent = 1;
  COLORREF m_clrText = kDefaultTextColor;
  CBrush m_brBackground;
  DWORD m_dwStyle = 0;
  LOGFONTW m_lfFont{};
  CFont m_Font;
};
