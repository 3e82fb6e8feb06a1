// The dark date picker: the date as "%04d/%02d/%02d" in a dark field with a
// small drop-down arrow that lights up under the mouse. The system control
// keeps its calendar, its keys and its notifications.
#pragma once

#include "AfxWin.h"
#include "DateTimeCtrl.h"

class CNewDateTimeCtrl : public CDateTimeCtrl {
  DECLARE_DYNAMIC(CNewDateTimeCtrl)
 public:
  static constexpr int kArrowAreaWidth = 17;
  static constexpr COLORREF kFieldColor = 0x312C27;
  static constexpr COLORREF kFrameColor = 0x6F6862;
  static constexpr COLORREF kTextColor = 0xC8C8C8;

  CNewDateTimeCtrl();
  ~CNewDateTimeCtrl() override;

  // Invalidates the arrow area (the rightmost 17 pixels) in the parent.
  void UpdateRect();
  // The text the control shows for a time.
  static CString FormatDate(const SYSTEMTIME& st);
  BOOL IsHover() const { return m_bHover; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnDateTimeChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

  CFont m_font;
  CBitmap m_bmpArrow;
  BOOL m_bHover = FALSE;
};
