// The About dialog: a header band, the about picture of the current
// language, and a click on the picture opens the about-us advert's link.
#pragma once

#include "DialogEx.h"

namespace Gdiplus {
class Image;
}
class CSysConfig;

enum { IDD_ABOUTBOX = 103, IDC_ABOUT_TEXT1 = 1396, IDC_ABOUT_TEXT2 = 1397, IDC_ABOUT_TEXT3 = 1433 };

struct T_AboutLayout {
  int m_iWidth = 625;
  int m_iHeight = 470;
  CRect m_rcHeader;
  CRect m_rcPicture;
};
// 625 x 470 with a 360-high picture under an 80-high header, or the size of
// the configuration's window entry "关于" (picture height - 110).
T_AboutLayout GetAboutLayout(const CSysConfig& Config);

class CAboutDlg : public CDialogEx {
 public:
  CAboutDlg();
  ~CAboutDlg() override;
  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  HBRUSH m_hBackBrush;
  Gdiplus::Image* m_pImage = nullptr;
  CRect m_rcHeader;
  CRect m_rcPicture;
  int32_t m_bHidePicture = 0;
};
