// A scroll bar drawn from the skin's bitmaps: two arrows, a channel and a
// fixed-size thumb. It reports scrolling as a standard bar does (WM_HSCROLL /
// WM_VSCROLL with its own handle as lParam), sent to its owner first and then
// to registered listeners; range and position changes made by program reach
// the listeners as the posted message 0x700.
#pragma once

#include "AfxWin.h"
#include "DIBSectionLite.h"

#include <map>
#include <memory>
#include <vector>

class CXScrollBar : public CStatic {
 public:
  // Posted to listeners: wParam the bar's window, lParam 1 after a range
  // change, 0 after a position change.
  static constexpr UINT kMsgChanged = 0x700;
  enum : UINT_PTR { kTimerRepeat = 1, kTimerFirstDelay = 2, kTimerHover = 3 };

  CXScrollBar();
  ~CXScrollBar() override;

  void InitResurceId();
  // The rectangle in screen coordinates; bit 0 of the style set: vertical.
  BOOL Create(DWORD dwStyle, CWnd* pParentWnd, LPRECT lpRect, UINT nID);
  BOOL CreateFromStatic(DWORD dwStyle, CWnd* pParentWnd, UINT nIdStatic, UINT nID);

  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  // Positions are kept within the range.
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos() const { return m_nPos; }
  void GetScrolRange(int& nMin, int& nMax) const {
    nMin = m_nMinPos;
    nMax = m_nMaxPos;
  }
  void SetSBRect(LPRECT lpRect, BOOL bRedraw = TRUE);
  void ScrollLeft();
  void ScrollRight();
  void ScrollUp();
  void ScrollDown();
  void ScrollToMin();
  void ScrollToMax();

  void AddMsgListener(HWND hWnd);
  void RemoveMsgListener(HWND hWnd);
  void FireMsg(UINT message, WPARAM wParam, LPARAM lParam);
  void FireListener(UINT message, WPARAM wParam, LPARAM lParam);

  void SetScrollBarLeftArrowH(int nID) { m_aImageIds[0] = nID; }
  void SetScrollBarRightArrowH(int nID) { m_aImageIds[1] = nID; }
  void SetScrollBarChannelH(int nID) { m_aImageIds[2] = nID; }
  void SetScrollBarThumbH(int nID) { m_aImageIds[3] = nID; }
  void SetScrollBarThumbNoColorH(int nID) { m_aImageIds[4] = nID; }
  void SetScrollBarDownArrowV(int nID) { m_aImageIds[5] = nID; }
  void SetScrollBarUpArrowV(int nID) { m_aImageIds[6] = nID; }
  void SetScrollBarChannelV(int nID) { m_aImageIds[7] = nID; }
  void SetScrollBarThumbV(int nID) { m_aImageIds[8] = nID; }
  void SetScrollBarThumbNoColorV(int nID) { m_aImageIds[9] = nID; }
  void SetFaceChemeColor(COLORREF&) {}
  void UseAppRes(BOOL bUse) { m_bUseAppRes = bUse; }
  void SetBorderColor(COLORREF clr) { m_clrBorder = clr; }
  void SetThumbColor(COLORREF clr) {
    m_clrThumb = clr;
    m_bThumbColor = TRUE;
  }
  void EnableThumbColor(BOOL bEnable) { m_bThumbColor = bEnable; }
  void SetThumbHoverColor(COLORREF clr) { m_clrThumbHover = clr; }
  void EnableChannelColor(BOOL bEnable) { m_bChannelColor = bEnable; }
  void EnableThumbGripper(BOOL bGripper) { m_bThumbGripper = bGripper; }

  BOOL IsHorz() const { return m_bHorizontal; }
  int GetFitHorW() const { return m_bHorizontal ? m_nFitWidth : 16; }
  const CRect& GetThumbRect() const { return m_rectThumb; }
  const CRect& GetLeftArrowRect() const { return m_rectLeftArrow; }
  const CRect& GetRightArrowRect() const { return m_rectRightArrow; }
  int GetThumbLeft() const { return m_nThumbLeft; }
  int GetThumbTop() const { return m_nThumbTop; }

 protected:
  void Draw();
  void DrawHorizontal(CDC* pDC, const CRect& rcClient, int nThumbLeft);
  void DrawVertical(CDC* pDC);
  void UpdateThumbPosition();
  void LimitThumbPosition();
  void SetPositionFromThumb();
  void SetDefaultCursor();

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  HWND OwnerWindow() const;
  void LoadImageCopies();
  // The horizontal image of slot 0-4 (null without one), loaded once per id.
  CDIBSectionLite* Image(int nSlot);
  int ImageWidth(int nSlot) { return Image(nSlot) ? Image(nSlot)->GetWidth() : 0; }
  int ThumbLength() { return ImageWidth(m_bThumbColor ? 3 : 4); }
  void StepBack();
  void StepForward();
  void SendScroll(UINT nCode, int nPos = 0);

  BOOL m_bHorizontal = TRUE;
  int m_nMinPos = 0, m_nMaxPos = 0, m_nRange = 0, m_nPos = 0;
  int m_nThumbLeft = -1, m_nThumbTop = 25, m_nGrabOffset = 0, m_nFitWidth = 12;
  CRect m_rectClient{-1, -1, -1, -1}, m_rectLeftArrow{-1, -1, -1, -1}, m_rectRightArrow{-1, -1, -1, -1},
      m_rectThumb{-1, -1, -1, -1};
  int m_aImageIds[10];
  BOOL m_bUseAppRes = FALSE;
  COLORREF m_clrFrame = 0;
  COLORREF m_clrBorder = 0xE6E6E6;
  BOOL m_bThumbColor = FALSE;
  COLORREF m_clrThumb = 0, m_clrThumbHover = 0x00CCFF;
  BOOL m_bChannelColor = TRUE, m_bThumbGripper = TRUE;
  BOOL m_bMouseDownArrowLeft = FALSE, m_bMouseDownArrowRight = FALSE, m_bMouseDownArrowUp = FALSE,
       m_bMouseDownArrowDown = FALSE;
  BOOL m_bMouseDown = FALSE, m_bDragging = FALSE, m_bThumbHover = FALSE;
  HCURSOR m_hCursor = nullptr;
  std::vector<HWND> m_listeners;
  CWnd* m_pParent = nullptr;
  // the five horizontal images copied at creation
  CDIBSectionLite m_bmpLeftArrow, m_bmpRightArrow, m_bmpThumbNoColor, m_bmpThumb, m_bmpChannel;
  std::map<int, std::unique_ptr<CDIBSectionLite>> m_images;
};
