// The shortcut-menu tool bar: a narrow bar docked at the frame's left with
// one column of picture buttons (page and window shortcuts, the trade
// program, the formula manager, the drawing-line bar, a separator and ten
// chart periods). It paints and handles everything itself; the standard
// buttons it is loaded with only give it its size.
#pragma once

#include <map>

#include "GdiPlus.h"
#include "NCButton.h"
#include "ToolBar.h"
#include "XTipWnd.h"

class CShortCutMenuToolBar : public CToolBar {
 public:
  static constexpr UINT kResourceId = 706;
  static constexpr UINT kSeparatorId = 9010;

  CShortCutMenuToolBar() = default;
  ~CShortCutMenuToolBar() override;

  static int GetPeriodCommand(UINT nId);
  void SwitchChartPeriod(UINT nId);
  void LayoutButtons();
  int HitTest(CPoint pt);
  void CheckButton(UINT nId);
  void DrawBar(CDC& dc);
  std::map<UINT, CNCButton>& GetButtons() { return m_mapButtons; }
  CXTipWnd& GetTip() { return m_wndTip; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowButtonTip();
  void RunAction(UINT nId);
  // The pictures of the skin in force; drawing after a skin change takes the new skin's.
  void LoadPictures();
  void FollowSkin();
  int m_iPicturesSkin = -1;

  std::map<UINT, CNCButton> m_mapButtons;
  std::map<UINT, Gdiplus::Image*> m_mapImages;
  Gdiplus::Image* m_pBk = nullptr;
  CXTipWnd m_wndTip;
  CPoint m_ptLast{-1, -1};
};
