// The base of every dialog of the terminal: it replaces the system's caption
// and borders by a frame it computes, hit-tests and paints itself in the
// skin's colours (a gradient caption band, thin borders, the title in a fixed
// font, close / maximise / minimise glyphs with hover and pressed looks), and
// answers its controls' colour messages so they sit on its background.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

class CDialogEx : public CDialog {
  DECLARE_DYNCREATE(CDialogEx)

 public:
  // Caption height and the identifier of the timer the base kills.
  static constexpr int kCaptionHeight = 30;
  static constexpr UINT_PTR kKillTimerId = 123454;
  // Frames of the caption-button strip: minimise, maximise, restore, close;
  // +4 hot, +8 pressed.
  static constexpr UINT kButtonImageId = 6116;
  static constexpr int kButtonImageFrames = 12;

  // dwSkin 0: white client background; otherwise the skin's dialog colour.
  CDialogEx(UINT nIDTemplate, CWnd* pParentWnd, unsigned long dwSkin = 0);
  explicit CDialogEx(unsigned long dwSkin = 0);
  ~CDialogEx() override;

  void SetCaptionBKColor(COLORREF clr) { m_clrCaptionBk = clr; }
  void SetCaptionColor(COLORREF clr) { m_clrCaption = clr; }
  void SetCaptionGradient(COLORREF clrTop, COLORREF clrBottom) {
    m_clrCaptionTop = clrTop;
    m_clrCaptionBottom = clrBottom;
  }
  void SetCaptionText(COLORREF clr) { m_clrCaptionText = clr; }
  void SetFrameColor(COLORREF clr) { m_clrFrame = clr; }
  void SetNeedChangeColor(unsigned long bNeed) { m_bNeedChangeColor = bNeed ? 1 : 0; }
  void SetNeedDrawSpliter(unsigned long bNeed) { m_bNeedDrawSpliter = bNeed ? 1 : 0; }
  COLORREF GetBkgndColor() const { return m_clrBackground; }
  void SetWindowTextEx(const CString& StrText);

  void CalcNcSize();
  // pGraphics given: frames of the button strip; else "Marlett" glyphs.
  void DrawSCButtons(CWindowDC& dc, Gdiplus::Graphics* pGraphics);
  void DrawNcClient(CWindowDC& dc);
  virtual void DrawMyNcPaint(CWindowDC& dc);
  virtual void OnClickClose() {}

  // 0 none, 1 maximise hot, 2 minimise hot, 3 close hot, 4-6 the same pressed.
  int GetButtonState() const { return m_iButtonState; }
  const CRect& GetCloseRect() const { return m_rcClose; }
  const CRect& GetMaxRect() const { return m_rcMax; }
  const CRect& GetMinRect() const { return m_rcMin; }
  const CRect& GetCaptionRect() const { return m_rcCaption; }

 protected:
  void DoDataExchange(CDataExchange*) override {}
  void Construct(unsigned long dwSkin);
  // Re-reads the skin; a title set through the text message is kept.
  void ResetSkin(unsigned long dwSkin);
  COLORREF GetBackColor() const;

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnNcPaint();
  afx_msg void OnPaint();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnNcMouseLeave();
  afx_msg LRESULT OnSetWindowText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetWindowText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetWindowTextLength(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrCaptionTop = 0;
  COLORREF m_clrCaptionBottom = 0;
  COLORREF m_clrCaptionText = 0;
  COLORREF m_clrGlyph = 0;
  COLORREF m_clrCaptionBk = 0;
  COLORREF m_clrFrame = 0;
  COLORREF m_clrCaption = 0xFFFFFF;
  COLORREF m_clrBackground = 0xFFFFFF;
  int m_bNeedChangeColor = 0;
  int m_bNeedDrawSpliter = 0;
  unsigned long m_dwSkin = 0;
  CString m_StrCaption;
  int m_bTextHeld = 0;
  CRect m_rcMin, m_rcMax, m_rcClose;
  CRect m_rcCaption;
  CRect m_rcLeft, m_rcRight, m_rcBottom, m_rcTop;
  Gdiplus::Image* m_pBtnImage = nullptr;
  Gdiplus::Image* m_pImage2 = nullptr;
  Gdiplus::Image* m_pImage3 = nullptr;
  CBrush m_brBackground;
  CBrush m_brWhite;
  BYTE m_bToolWindow = 0;
  BYTE m_bBlueStaticText = 1;
  int m_bButtonTracking = 0;
  int m_iBorderWidth = 4;
  BYTE m_bNoBoxes = 1;
  int m_iButtonState = 0;

 private:
  CPoint ToWindow(CPoint ptScreen) const;
  void RepaintFrame();
  void ReleaseImages();
};
