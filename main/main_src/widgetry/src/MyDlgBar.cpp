// CMyDlgBar: a dialog bar with the top-edge resize and sizes of the docking
// bars, its template size as the default.
#include "MyDlgBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMyDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CMyDlgBar, CDialogBar)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
constexpr int kResizeBand = 4;
constexpr int kMinDockedHeight = 6;
constexpr int kMinFloatWidth = 60;
constexpr int kMinFloatHeight = 40;
}  // namespace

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
    if (m_pDockContext->m_ptMRUFloatPos.x < 0 || m_pDockContext->m_ptMRUFloatPos.y < 0) {
      CRect r(0, 0, 0, 0);
      if (CWnd* top = GetTopLevelFrame()) top->GetWindowRect(&r);
      m_pDockContext->m_ptMRUFloatPos =
          CPoint(r.CenterPoint().x - m_sizeDefault.cx / 2, r.CenterPoint().y - m_sizeDefault.cy / 2);
    }
    m_pDockContext->ToggleDocking();
    return;
  }
  CDialogBar::OnLButtonDblClk(nFlags, point);
}

CSize CMyDlgBar::FrameClientSize() const {
  CFrameWnd* frame = m_pDockSite ? m_pDockSite : (m_hWnd ? GetParentFrame() : nullptr);
  CRect r(0, 0, 0, 0);
  if (frame && frame->m_hWnd) frame->GetClientRect(&r);
  return r.Size();
}

bool CMyDlgBar::PtInResizeSep(CPoint pt) const {
  if (IsFloating() || !(m_dwStyle & CBRS_SIZE_DYNAMIC)) return false;
  CRect w;
  GetWindowRect(&w);
  if (pt.x < 0 || pt.x >= w.Width()) return false;
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) return pt.y == 0;
  if (m_dwStyle & CBRS_ALIGN_TOP) return pt.y == w.Height() - 1;
  return false;
}

BOOL CMyDlgBar::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN) && m_hWnd &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) && !IsFloating()) {
    CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
    ::ClientToScreen(pMsg->hwnd, &pt);
    const CPoint screen = pt;
    CRect w;
    GetWindowRect(&w);
    pt.Offset(-w.left, -w.top);
    if (pMsg->message == WM_MOUSEMOVE) {
      if (PtInResizeSep(pt)) {
        HCURSOR prev = ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
        if (!m_hPrevCursor) m_hPrevCursor = prev;
      } else if (m_hPrevCursor) {
        ::SetCursor(m_hPrevCursor);
        m_hPrevCursor = nullptr;
      }
    } else if (pt.y >= 0 && pt.y < kResizeBand && pt.x >= 0 && pt.x < w.Width() && m_pDockContext) {
      if (m_hPrevCursor) {
        ::SetCursor(m_hPrevCursor);
        m_hPrevCursor = nullptr;
      }
      m_pDockContext->StartResize(HTTOP, screen);
      return TRUE;
    }
  }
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
  if (!bStretch) return CSize(FrameClientSize().cx, m_sizeDefault.cy);
  return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

CSize CMyDlgBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (nMode & LM_STRETCH) return CalcFixedLayout(TRUE, (nMode & LM_HORZ) != 0);
  if (IsFloating()) {
    if (m_iFloatWidth < 0 || m_iFloatHeight < 0) {
      m_iFloatWidth = m_sizeDefault.cx;
      m_iFloatHeight = m_sizeDefault.cy;
    }
    if (m_iCommitWidth < 0) m_iCommitWidth = m_iFloatWidth;
    if (m_iCommitHeight < 0) m_iCommitHeight = m_iFloatHeight;
    if (nMode & LM_MRUWIDTH) return CSize(m_iFloatWidth, m_iFloatHeight);
    if (nMode & LM_COMMIT) {
      if (nLength > 0) {
        if (nMode & LM_LENGTHY)
          m_iCommitHeight = nLength;
        else
          m_iCommitWidth = nLength;
      }
      m_iFloatWidth = m_iCommitWidth;
      m_iFloatHeight = m_iCommitHeight;
      return CSize(m_iFloatWidth, m_iFloatHeight);
    }
    if (nMode & LM_HORZDOCK) {
      CRect top(0, 0, 0, 0);
      if (CWnd* frame = GetTopLevelFrame()) frame->GetClientRect(&top);
      return CSize(top.Width(), m_iDockHeight > 0 ? m_iDockHeight : m_sizeDefault.cy);
    }
    if (nLength < 0) return m_sizeDefault;
    if (nMode & LM_LENGTHY)
      m_iCommitHeight = std::max(nLength, kMinFloatHeight);
    else
      m_iCommitWidth = std::max(nLength, kMinFloatWidth);
    return CSize(m_iCommitWidth, m_iCommitHeight);
  }
  int height;
  if (nMode & LM_COMMIT) {
    height = m_iCommitHeight > 0 ? m_iCommitHeight : m_sizeDefault.cy;
    m_iCommitHeight = m_iDockHeight = height;
  } else if ((nMode & LM_LENGTHY) && nLength >= 0) {
    height = m_iCommitHeight = std::max(nLength, kMinDockedHeight);
  } else {
    height = m_iDockHeight > 0 ? m_iDockHeight : m_sizeDefault.cy;
  }
  return CSize(FrameClientSize().cx, height);
}
