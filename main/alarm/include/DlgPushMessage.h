// The push-message pop-up (722): slides up at the bottom right with the
// notice's source, title and content, a close box and "立即查看>"; hides
// after 15 seconds unless the mouse rests on it; a click opens what the
// notice points to (a stock model, a strategy page or a trusted web page).
// One per frame, kept hidden between notices. UI thread only.
#pragma once

#include <map>

#include "AfxWin.h"
#include "MainFrm.h"
#include "NCButton.h"
#include "SessionWindows.h"

namespace Gdiplus {
class Image;
}

class CDlgPushMessage : public CDialog, public CMainFrame::IPushPopup {
 public:
  enum : UINT { IDD = 722, kIdClose = 12000, kIdView = 12002, kIdContent = 12003, kHideTimer = 123470 };
  static constexpr UINT kHideAfter = 15000;

  explicit CDlgPushMessage(CWnd* pParent = nullptr);
  ~CDlgPushMessage() override;

  // IPushPopup
  CWnd* GetPopupWnd() override { return this; }
  void SetMessage(const T_PushMessageRecord& Message) override;
  void ReplaceMessage(const T_PushMessageRecord& Message) override;
  void ShowPopup() override;
  void SetSourceName(const CString& StrName) { m_StrSourceName = StrName; }

  const T_PushMessageRecord& GetMessage() const { return m_Message; }
  bool IsViewButtonShown() const;
  const CRect& GetContentRect() const { return m_rcContent; }
  const CRect& GetCloseRect() const { return m_rcClose; }
  // The code of member "c" of the notice's extra data (Base64 of a JSON
  // object); empty when the data is missing or malformed.
  static CString TargetCode(const std::string& strExtra);
  void OpenStockModelTarget();
  void OpenStrategyTarget();
  // The frame's pop-up, made hidden; null when it cannot be made.
  static CMainFrame::IPushPopup* Make(CMainFrame* pFrame);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void InitLayout();
  void ApplyButtonColors();
  void Draw(CDC& dc);
  void DrawTexts(CDC& dc);
  int ButtonAt(CPoint pt) const;
  void Open();

  T_PushMessageRecord m_Message;
  CString m_StrSourceName;
  Gdiplus::Image* m_pLogo = nullptr;
  CRect m_rcContent{0, 0, 0, 0};
  CRect m_rcClose{268, 2, 298, 32};
  std::map<int, CNCButton> m_mapButtons;
  int m_iHoverButton = -1;
  bool m_bTracking = false;
};
