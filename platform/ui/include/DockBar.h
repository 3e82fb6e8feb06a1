// The class library's dock bars: CDockBar, one on each side of a frame
// (and one inside each floating frame), holding the docked control bars in
// rows. m_arrBars lists the bars row by row: a null entry ends a row (the
// list starts with one), and a small integer is the place of a bar that was
// floated (its control id), kept so that the bar docks back there.
#pragma once

#include "ControlBar.h"

class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)

 public:
  explicit CDockBar(BOOL bFloating = FALSE);
  ~CDockBar() override;

  // dwStyle: the window styles and the side (CBRS_ALIGN_ bits).
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  BOOL IsDockBar() const override { return TRUE; }
  // The docked bars, and those of them that are visible.
  int GetDockedCount() const;
  virtual int GetDockedVisibleCount() const;
  // The bar at a place of m_arrBars, null for a row end or a place holder.
  CControlBar* GetDockedControlBar(int nPos) const;
  // Docks a bar here; lpRect (screen coordinates) picks the row and place.
  void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
  // Takes a bar out; nAddPlaceHolder 1 leaves its place (id) behind, -1
  // keeps older place holders. TRUE when a floating frame destroyed itself.
  BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
  void RemovePlaceHolder(CControlBar* pBar);
  // The place of a bar (or of the place holder with its id), -1 for none.
  int FindBar(CControlBar* pBar, int nPosExclude = -1) const;
  void ShowAll(BOOL bShow);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {}
  void DoPaint(CDC* pDC) override;

  BOOL m_bFloating;
  CPtrArray m_arrBars;
  BOOL m_bLayoutQuery = FALSE;
  CRect m_rectLayout;

 protected:
  // Puts a bar into the row under ptMid (client coordinates); its place.
  int Insert(CControlBar* pBar, CRect rect, CPoint ptMid);

  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
