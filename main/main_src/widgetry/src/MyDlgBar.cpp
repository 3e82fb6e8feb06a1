// CMyDlgBar: a dialog bar with the top-edge resize and sizes of the docking
// bars, its template size as the default.
#include "MyDlgBar.h"

#include "DockingSizes.h"

IMPLEMENT_DYNAMIC(CMyDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CMyDlgBar, CDialogBar)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CMyDlgBar::CMyDlgBar() = default;
CMyDlgBar::~CMyDlgBar() = default;

BOOL CMyDlgBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
  if (!CDialogBar::Create(pParentWnd, MAKEINTRESOURCEW(nIDTemplate), nStyle, nID)) return FALSE;
  MakeDockContext();
  return TRUE;
}

void CMyDlgBar::MakeDockContext() {
  if (dynamic_cast<CMyDockContext*>(m_pDockContext)) return;
  delete m_pDockContext;
  m_pDockContext = new CMyDockContext(this);
}

int CMyDlgBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CDialogBar::OnCreate(lpcs) == -1) return -1;
  MakeDockContext();
  return 0;
}

BOOL CMyDlgBar::OnEraseBkgnd(CDC* pDC) {
  CRect r;
  GetClientRect(&r);
  pDC->FillSolidRect(&r, RGB(0, 0, 0));
  return TRUE;
}

void CMyDlgBar::OnLButtonDown(UINT nFlags, CPoint point) { CDialogBar::OnLButtonDown(nFlags, point); }

void CMyDlgBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (!IsFloating() && m_pDockContext && OnToolHitTest(point, nullptr) == -1) {
    if (m_pDockContext->m_ptMRUFloatPos.x < 0 || m_pDockContext->m_ptMRUFloatPos.y < 0)
      m_pDockContext->m_ptMRUFloatPos = docking::CentredFloatPos(*this, m_sizeDefault);
    m_pDockContext->ToggleDocking();
    return;
  }
  CDialogBar::OnLButtonDblClk(nFlags, point);
}

bool CMyDlgBar::PtInResizeSep(CPoint ptWindow) const { return docking::PtInResizeSep(*this, ptWindow); }

BOOL CMyDlgBar::PreTranslateMessage(MSG* pMsg) {
  if (docking::PreTranslate(*this, pMsg, m_hPrevCursor)) return TRUE;
  return CDialogBar::PreTranslateMessage(pMsg);
}

BOOL CMyDlgBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect w;
  GetWindowRect(&w);
  pt.Offset(-w.left, -w.top);
  if (PtInResizeSep(pt)) return TRUE;
  return CDialogBar::OnSetCursor(pWnd, nHitTest, message);
}

CSize CMyDlgBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return docking::FixedLayout(bStretch, bHorz, m_sizeDefault, docking::FrameWidth(*this));
}

CSize CMyDlgBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (nMode & LM_STRETCH) return CalcFixedLayout(TRUE, (nMode & LM_HORZ) != 0);
  const docking::Sizes sizes{m_iFloatWidth, m_iFloatHeight, m_iCommitWidth, m_iCommitHeight, m_iDockHeight};
  docking::Frame frame;
  frame.defaultSize = m_sizeDefault;
  frame.frameWidth = docking::FrameWidth(*this);
  frame.topFrameWidth = docking::TopFrameWidth(*this);
  // a length of 0 asks for a size, only a negative one for the default
  frame.smallestLength = 0;
  return docking::DynamicLayout(sizes, nLength, nMode, IsFloating() != FALSE, frame);
}
