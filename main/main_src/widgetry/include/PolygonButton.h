// A windowless button shaped as a slanted quadrilateral, for rows of tab-like
// buttons that interlock; driven, painted and answered like CNCButton, with a
// hit test that follows the outline.
#pragma once

#include "NCButton.h"

enum CBtn_Style { BTN_PARALLELOGRAM = 0, BTN_LEFT_SLANT = 1, BTN_RIGHT_SLANT = 2 };

class CPolygonButton : public CWindowlessButton {
 public:
  CPolygonButton();
  CPolygonButton(const CPolygonButton&) = default;
  CPolygonButton& operator=(const CPolygonButton&) = default;
  ~CPolygonButton() override = default;

  virtual void DrawButton(Gdiplus::Graphics* pGraphics);

  void CreateButton(const char16_t* pszCaption, LPRECT lpRect, CWnd* pParent, UINT nID, int iShift,
                    CBtn_Style eStyle = BTN_PARALLELOGRAM);
  void GetRect(CRect& rc) const { rc = m_rcRect; }
  // The four corners of the outline, in order.
  void GetPolygon(Gdiplus::Point pts[4]) const;
  BOOL PtInButton(CPoint pt) const;

  // Posts only for an enabled, visible button.
  void SetCheck(BOOL bCheck, BOOL bRefresh = TRUE);

  void SetCaption(const CString& Str, BOOL bRefresh = TRUE);
  CString GetCaption() const { return m_StrCaption; }
  void SetOpenPgf(int iPage) { m_iOpenPgf = iPage; }
  int GetOpenPgf() const { return m_iOpenPgf; }
  using CWindowlessButton::SetFont;
  void SetFont(const char16_t* pszName, float fSize = 10.0f, Gdiplus::FontStyle eStyle = Gdiplus::FontStyleRegular,
               unsigned long bHCenter = 1, unsigned long bVCenter = 1) {
    SetFontFace(pszName, fSize, eStyle, bHCenter, bVCenter);
  }
  void SetShift(int iShift) { m_iShift = iShift; }
  void Refresh() override;

 protected:
  void DrawButtonEx(Gdiplus::Graphics* pGraphics);
  void ShowText(Gdiplus::Graphics* pGraphics, Gdiplus::RectF rcLayout);

  int m_iOpenPgf = 0;
  int m_iShift = 0;
  CBtn_Style m_eStyle = BTN_PARALLELOGRAM;
};
