// The price title above the grids of the price views: the merch's name and
// code large on the left, the price with its change and change ratio on the
// right ("price|change|ratio"), a two-line rule along the bottom, the user's
// mark and optional red corner brackets. Colours and the base font come from
// the parent view when it is one, else from the face scheme.
#pragma once

#include "AfxWin.h"
#include "IoViewBase.h"

class CStaticSD : public CStatic {
 public:
  CStaticSD() = default;
  ~CStaticSD() override = default;
  void SetTexts(const CString& StrMain, const CString& StrValue);
  void SetValues(int a, int b, int c) { m_aValues[0] = a, m_aValues[1] = b, m_aValues[2] = c; }

  T_MarkDisplay m_Mark;
  CRect m_rcMark{0, 0, 0, 0};
  bool m_bCorner = false;
  int m_iValueFlag = 0;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
  COLORREF Colour(int i);

  CString m_StrMain, m_StrValue;
  int m_aValues[3] = {-1, -1, 0};
};
