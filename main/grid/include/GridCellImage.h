// A small picture button inside a cell that posts a menu command to the main
// frame when pressed; its text is its tip text.
#pragma once

#include "GridCell.h"
#include "NCButton.h"

class CGridCellImage : public CGridCell {
  DECLARE_DYNCREATE(CGridCellImage)

 public:
  static constexpr UINT kAddToWatchList = 35146;
  static constexpr UINT kNextCommand = 35147;

  ~CGridCellImage() override;
  void SetImageButton(UINT nResourceId, int nImageCount, int nMode);
  // The picture given directly (the cell owns it), as SetImageButton does.
  void SetImageButtonPicture(Gdiplus::Image* pImage, int nImageCount, int nMode);
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  LPCTSTR GetText() const override { return m_StrTipText.IsEmpty() ? u"" : static_cast<LPCTSTR>(m_StrTipText); }
  void OnMouseOver() override;
  void OnClickDown(CPoint pt) override;
  int GetMode() const { return m_nMode; }
  const CRect& GetButtonRect() const { return m_rcButton; }
  Gdiplus::Image* GetPicture() const { return m_pImage; }
  CNCButton& GetButton() { return m_Button; }

 private:
  int m_nMode = 0;
  CNCButton m_Button;
  Gdiplus::Image* m_pImage = nullptr;
  int m_nImageCount = 1;
  CRect m_rcButton;
};
