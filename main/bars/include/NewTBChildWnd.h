// The button row inside the main tool bar: draws the tool bar's row buttons
// over the stretched background, marks the current page's button, hands
// the buttons' commands back to the tool bar and, when the buttons are wider
// than the row, shows a left and a right arrow that slide the strip 50
// pixels every 50 ms to its end or back to its start.
#pragma once

#include <functional>
#include <vector>

#include "AfxWin.h"
#include "GdiPlus.h"
#include "NCButton.h"
#include "UiNotifyCenter.h"

class CNewTBWnd;

// The tool bar's strips (the bar and its button row) drawn alike into `dc` from a memory bitmap as wide as `pWnd`
// and `iHeight` high: the background picture `pBk` tiled across (the bar's dark ground without one), what `paint`
// draws over it, then copied at once.
void PaintToolBarStrip(CWnd* pWnd, CDC& dc, Gdiplus::Image* pBk, int iHeight,
                       const std::function<void(Gdiplus::Graphics&)>& paint);

class CNewTBChildWnd : public CWnd, public IUiNotifyMsg {
 public:
  static constexpr UINT kLeftArrowId = 1000001;
  static constexpr UINT kRightArrowId = 1000002;
  static constexpr UINT_PTR kScrollTimer = 10001;
  static constexpr int kStep = 50;
  static constexpr int kHeight = 52;

  CNewTBChildWnd(CNewTBWnd* pOwner, std::vector<CNCButton>* pRowButtons);
  ~CNewTBChildWnd() override;
  BOOL Create(LPCTSTR lpszName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

  bool UiNotifyUpdate() override { return false; }
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

  void RefreshLayout();
  void CheckButtonByCaption(const CString& StrName);
  bool IsButtonUnderArrow(int iId);
  // 1 no arrows, 2 left only, 3 right only, 4 both.
  int GetScrollState();
  void UpdateArrows(int iState);
  void UpdateSeparator();
  int FindEdgeButton(bool bRight);
  int HitTest(CPoint pt);
  void StartScroll(bool bToEnd);
  void ScrollStep();
  void ResetToStart();
  bool IsCoveredByArrow(CNCButton& Button);
  void RedrawArrows();
  void LoadImages();
  void DrawRow(CDC& dc);

  std::vector<CNCButton>& GetArrows() { return m_aArrows; }
  int GetRemainder() const { return m_iRemainder; }
  bool IsStartSide() const { return m_bStartSide; }
  const CRect& GetSeparatorRect() const { return m_rcSeparator; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  CNCButton* FindButton(std::vector<CNCButton>& aList, int iId);
  static CRect ShownRect(const CNCButton& b);
  CRect GetArrowArea(bool bRight);
  CNCButton* Arrow(bool bRight);
  void MoveAll(int dx);

  CNewTBWnd* m_pOwner = nullptr;
  std::vector<CNCButton>* m_pRowButtons = nullptr;
  std::vector<CNCButton> m_aArrows;
  int m_iHoverId = -1;
  int m_iRemainder = 0;
  bool m_bStartSide = true;
  CRect m_rcSeparator{0, 0, 0, 0};
  Gdiplus::Image* m_pLeft = nullptr;
  Gdiplus::Image* m_pRight = nullptr;
  Gdiplus::Image* m_pSeparator = nullptr;
  Gdiplus::Image* m_pBk = nullptr;
};
