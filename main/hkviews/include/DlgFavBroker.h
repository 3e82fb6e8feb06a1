// "关注经纪管理": every favourite broker of every merch in a four-column grid
// (merch, broker, colour, delete); a click on the colour cell recolours the
// favourite through the colour dialog, a click on "×" removes it. The store
// saves and tells the broker views; the dialog refills after its own changes.
//
// Threads: UI thread only.
#pragma once

#include "AfxWin.h"
#include "GridCtrlSys.h"
#include "XScrollBar.h"

class CDlgFavBroker : public CDialog {
 public:
  enum { IDD = 760, kGridId = 291, kBarId = 12345 };

  explicit CDlgFavBroker(CWnd* pParent = nullptr);

  void FillGrid();
  void RecalcLayout();
  CGridCtrlSys& GetGrid() { return m_Grid; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  LOGFONT m_Font{};
  int m_iRowHeight = 20;
};
