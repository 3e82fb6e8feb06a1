// CAlphaImageList: one set of equally sized images kept three times, as
// loaded, darkened and grey, so that a control can draw an image normal
// (look 0), darkened (look 1) or disabled (look 2). 32-bit images keep their
// alpha; 24-bit ones use light grey (0xC0C0C0) as the mask colour; the
// low-colour mode keeps only the normal list and embosses the disabled look.
#pragma once

#include "AfxWin.h"
#include "ImageList.h"

class CAlphaImageList {
 public:
  static constexpr COLORREF kMaskColor = RGB(192, 192, 192);

  CAlphaImageList();
  virtual ~CAlphaImageList();
  CAlphaImageList(const CAlphaImageList&) = delete;
  CAlphaImageList& operator=(const CAlphaImageList&) = delete;

  // nColorMode 1: 32 or 24 bits by the common-controls version, all three
  // lists; any other mode: the low-colour normal list alone. 1 on success.
  int Create(int nWidth, int nHeight, int nColorMode, int nInitial);
  // 1 when the bitmap resource was added to every list the mode keeps.
  int AddBitmap(UINT nResourceId);
  // 1 when image nImage was drawn at pt in look nLook.
  int Draw(CDC* pDC, CPoint pt, int nLook, int nImage);
  // The list of a look (0, 1, 2); null for any other.
  HIMAGELIST GetImageList(int nLook);
  int GetColorDepth() const { return m_nColorDepth; }

 protected:
  CImageList m_ImageNormal;
  CImageList m_ImageDarkened;
  CImageList m_ImageDisabled;
  int m_nColorDepth = 32;
  int m_nWidth = -1;
  int m_nHeight = -1;
};
