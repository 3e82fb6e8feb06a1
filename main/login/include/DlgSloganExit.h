// The exit question the main frame asks before it closes: a borderless window
// with a title band, the slogan picture and three drawn buttons (log in again,
// exit, stay). UI thread only.
#pragma once

#include <map>

#include "AfxDialog.h"
#include "NCButton.h"

namespace Gdiplus {
class Image;
}

class CDlgSloganExit : public CDialog {
 public:
  enum { IDD = 727, IDC_RELOGIN = 1025, IDC_STAY = 1026, IDC_EXIT = 1027, IDC_CLOSE = 1028 };
  explicit CDlgSloganExit(CWnd* pParent = nullptr);
  ~CDlgSloganExit() override;

  // IDOK: leave (m_bReLogin: and log in again); IDCANCEL: stay.
  bool m_bReLogin = false;

  // ---- for the tests ----
  const std::map<int, CNCButton>& Buttons() const { return m_mapButtons; }
  bool HasSlogan() const { return m_pSlogan != nullptr; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

  void LoadImages();
  void LayoutButtons();
  void Draw(CDC* pDC);
  int HitButton(CPoint pt) const;

  Gdiplus::Image* m_pLogo = nullptr;
  Gdiplus::Image* m_pSlogan = nullptr;
  Gdiplus::Image* m_pClose = nullptr;
  CString m_StrTitle;
  std::map<int, CNCButton> m_mapButtons;
  int m_iHover = -1;
  bool m_bTracking = false;
};
