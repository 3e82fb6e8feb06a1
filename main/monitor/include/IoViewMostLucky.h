// The multi-merch panel ("大吉大利"): a grid of Row x Column cells, each a view
// of one registry type showing consecutive merchs of one market; the arrow
// keys page a screenful back or forward, the keyboard spirit's merch goes to
// the active cell. The cells are made when the panel is restored from its
// workspace element.
//
// Threads: UI thread only.
#pragma once

#include <vector>

#include "IoViewBase.h"

class CIoViewMostLucky : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewMostLucky)

 public:
  static constexpr UINT kKeySpiritMessage = 0x600;
  static constexpr UINT kRenewCellsMessage = WM_APP + 0x14C;  // the default grid's cells ask again once shown
  static constexpr int kMaxCells = 8;  // rows and columns each
  static constexpr const char16_t* kDefaultChildView = u"IoViewTrend";

  CIoViewMostLucky();
  ~CIoViewMostLucky() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewDeactive() override { m_bActive = 0; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool OnUiUpdateMsg() override { return true; }

  // ---- the panel ----
  void RecalcLayout();
  void PageMerchs(bool bBack);
  LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  static void DrawCellFrame(CDC* pDC, const CRect& rc, COLORREF clr);
  const std::vector<CIoViewBase*>& GetCells() const { return m_aCells; }
  int GetRow() const { return m_iRow; }
  int GetColumn() const { return m_iColumn; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnKeySpirit(WPARAM wParam, LPARAM lParam) { return OnKeySpiritResult(wParam, lParam); }
  afx_msg LRESULT OnRenewCells(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void HandOut(CMerch* pStart);
  void DeleteCells();
  bool MakeCells();  // Row x Column views of ChildView, all or none
  static void Show(CIoViewBase* pCell, CMerch* pMerch);

  int m_iRow = 0, m_iColumn = 0;
  CString m_StrChildView, m_StrChildViewTabName, m_StrTabName;
  std::vector<CIoViewBase*> m_aCells;
  int m_iSpliteV = 1, m_iSpliteH = 1;
};
