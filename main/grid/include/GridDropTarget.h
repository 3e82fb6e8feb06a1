// The drop target every grid owns: it checks that a drag concerns its own
// grid and hands the events to the grid's drag operations.
#pragma once

#include "AfxOle.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
 public:
  BOOL Register(CGridCtrl* pGridCtrl);
  void Revoke() override;
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;
  BOOL IsRegistered() const { return m_bRegistered; }

 private:
  bool IsOurs(CWnd* pWnd) const;
  CGridCtrl* m_pGridCtrl = nullptr;
  BOOL m_bRegistered = FALSE;
};
