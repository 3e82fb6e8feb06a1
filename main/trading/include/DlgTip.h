// The trading panel's message boxes: CDlgTip (notice, error, confirmation,
// warning) and CDlgCloseTradeTip (the connection is lost: log in again or log
// out). Each is filled by its caller, run modally and destroyed. UI thread.
#pragma once

#include <functional>

#include "BeautifulStatic.h"
#include "TradePanelDialog.h"

enum : UINT {
  IDD_TRADE_TIP = 584,
  IDC_TRADE_TIP_TEXT = 1550,
  IDD_CLOSE_TRADE_TIP = 617,
  IDC_CLOSE_TIP_TEXT = 1331,
  IDC_TIP_RELOGIN = 1609,
  IDC_TIP_LOGOFF = 1112,
  IDC_CLOSE_TIP_CLOSE = 1033,
};

class CDlgTip : public CTradePanelDialog {
 public:
  // Tests answer the boxes without a modal loop: the runner sees the filled
  // box and gives its result (null: the boxes run).
  using Runner = std::function<INT_PTR(CDlgTip&)>;
  static void SetRunner(Runner f);

  explicit CDlgTip(CWnd* pParent = nullptr);
  ~CDlgTip() override;

  void SetKind(int iKind) { m_iKind = iKind; }
  int GetKind() const { return m_iKind; }
  void SetTitle(const CString& StrTitle) { m_StrTitle = StrTitle; }
  void SetMessage(const CString& StrMsg) { m_StrMsg = StrMsg; }
  const CString& GetMessage() const { return m_StrMsg; }
  void SetOwner(CWnd* pOwner) { m_pOwnerWnd = pOwner; }
  void SetPosition(int x, int y) { m_ptPos = CPoint(x, y); }
  // The window title of the kind: "提示", "错误", the title (kind 3), else empty.
  CString WindowTitle() const;
  // A box about the trade session (an order's question): a lost connection
  // ends it as cancelled, whatever its answer would have been.
  void SetSessionBox(bool bOn) { m_bSessionBox = bOn; }
  bool EndedWithSession() const { return m_bEndedWithSession; }
  // Ends every session box that is up (the connection went or the session ended).
  static void EndSessionBoxes();

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void LayoutControls();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;
  void PaintOver(CDC& dc, const CRect& rc) override;
  int DragBandHeight() const override { return 35; }
  void CentreOnOwner();

  int m_iKind = 0;
  CString m_StrTitle, m_StrMsg;
  CWnd* m_pOwnerWnd = nullptr;
  CPoint m_ptPos{-1, -1};
  CBeautifulStatic m_staticMsg;
  bool m_bSessionBox = false;
  bool m_bEndedWithSession = false;
};

class CDlgCloseTradeTip : public CTradePanelDialog {
 public:
  using Runner = std::function<INT_PTR(CDlgCloseTradeTip&)>;
  static void SetRunner(Runner f);

  explicit CDlgCloseTradeTip(CWnd* pParent = nullptr);
  ~CDlgCloseTradeTip() override;

  CString m_StrMsg;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void LayoutControls();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;
  void PaintOver(CDC& dc, const CRect& rc) override;
  int DragBandHeight() const override { return 35; }

  CBeautifulStatic m_staticMsg;
};

// Draws the title band, the bottom band and the frame of the panel's boxes.
void DrawTradeTipFace(CDC& dc, const CRect& rc, const CString& StrTitle, int iBottomBand);
void DrawTipCross(CDC& dc, const CRect& rc);
