/*
 * Keeps registered child controls in step with the dialog's client size. AddControl packs ids and
 * flags into m_aControls, and OnSize applies the change since the previous size to each entry. The
 * window size seen in OnCreate becomes the smallest tracking size, and OnDestroy zeroes the stored
 * sizes so the next creation starts afresh.
 */
#include "ResizingDialog.h"

BEGIN_MESSAGE_MAP(CResizingDialog, CDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CResizingDialog::CResizingDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

void CResizingDialog::AddControl(int iControlId, int iFlags) {
  if ((iFlags & 0xFFFF) == 0) return;
  // Flags take the high word and the id the low one: id 1001 with flags 5 is stored as 0x000503E9.
  m_aControls.Add((static_cast<DWORD>(iFlags) << 16) | (static_cast<DWORD>(iControlId) & 0xFFFF));
}

BOOL CResizingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  return FALSE;
}

int CResizingDialog::OnCreate(LPCREATESTRUCT lpcs) {
  if (CDialog::OnCreate(lpcs) == -1) return -1;
  m_cxMin = lpcs->cx;
  m_cyMin = lpcs->cy;
  return 0;
}

void CResizingDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  if (m_cxMin != 0) {
    lpMMI->ptMinTrackSize = {m_cxMin, m_cyMin};
    return;
  }
  CDialog::OnGetMinMaxInfo(lpMMI);
}

void CResizingDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  const int dx = cx - m_cxLast, dy = cy - m_cyLast;
  // A last width of 0 means there is no earlier size to compare with, so this call only records
  // one.
  if (m_cxLast != 0) {
    m_bResized = TRUE;
    for (INT_PTR i = 0; i < m_aControls.GetSize(); ++i) {
      const DWORD e = m_aControls[i];
      const int flags = static_cast<int>(e >> 16);
      CWnd* c = GetDlgItem(static_cast<int>(e & 0xFFFF));
      if (!c || !flags) continue;
      CRect r;
      c->GetWindowRect(&r);
      ScreenToClient(&r);
      // Stretching wins over moving on the same axis: flags 5 with dx = 20 widens the control by
      // 20 and leaves its left edge alone.
      if (flags & 4)
        r.right += dx;
      else if (flags & 1)
        r.OffsetRect(dx, 0);
      if (flags & 8)
        r.bottom += dy;
      else if (flags & 2)
        r.OffsetRect(0, dy);
      c->MoveWindow(&r, TRUE);
    }
  }
  m_cxLast = cx;
  m_cyLast = cy;
}

void CResizingDialog::OnDestroy() {
  m_cxMin = m_cyMin = m_cxLast = m_cyLast = 0;
  m_bResized = FALSE;
  CDialog::OnDestroy();
}
