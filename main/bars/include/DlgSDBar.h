// The drawing-line bar: a small floating window of thirty picture buttons
// that pick the kind of line or mark the user draws in the active chart
// view, set the colour or line style of the selected drawing, or delete all
// drawings. At most one exists; the frame shows and hides it.
#pragma once

#include <map>

#include "DialogEx.h"
#include "NCButton.h"
#include "UiNotifyCenter.h"
#include "XTipWnd.h"

class CIoViewBase;

class CDlgSDBar : public CDialogEx, public IUiNotifyMsg {
 public:
  static constexpr UINT kTemplateId = 156;
  static constexpr UINT kFirstId = 33497, kLastId = 33526;
  static constexpr UINT_PTR kTipTimer = 24667;

  explicit CDlgSDBar(CWnd* pParent);
  ~CDlgSDBar() override;

  static int ToggleBar();
  static void EnableInstanceButtons();
  static CDlgSDBar* GetInstance() { return s_pInstance; }
  // The colour the colour button asks for; the colour dialog unless a test
  // sets another asker. False when cancelled.
  using ColorAsker = bool (*)(COLORREF clrInit, COLORREF& clrOut);
  static void SetColorAsker(ColorAsker pfn) { s_pfnAskColor = pfn; }

  void EnableAllButtons(BOOL bRedraw);
  void ReloadButtonImages();
  void CreateButtons();
  int HitTest(CPoint pt);
  std::map<UINT, CNCButton>& GetButtons() { return m_mapButtons; }
  int GetSelectedType() const { return m_iSelectedType; }
  void PlaceAtActiveView();

  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void AddButton(UINT nId, const CRect& rc, Gdiplus::Image* pImage);
  void DrawBar(CDC& dc);
  static CIoViewBase* ActiveChartView();

  std::map<UINT, CNCButton> m_mapButtons;
  CXTipWnd m_wndTip;
  int m_iHoverId = -1;
  int m_iSelectedType = -1;
  static inline CDlgSDBar* s_pInstance = nullptr;
  static inline ColorAsker s_pfnAskColor = nullptr;
};
