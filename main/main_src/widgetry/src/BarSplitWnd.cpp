// CBarSplitWnd: a splitter with a bar of fixed size.
#include "BarSplitWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBarSplitWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CBarSplitWnd, CSplitterWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
// the bar's own splitter width and the borders on both sides of it
constexpr int kBarExtra = 6;
}  // namespace

CBarSplitWnd::CBarSplitWnd() {
  m_cxSplitter = m_cySplitter = 2;
  m_cxSplitterGap = m_cySplitterGap = 2;
  m_cxBorderShare = m_cyBorderShare = 0;
}

CBarSplitWnd::~CBarSplitWnd() = default;

void CBarSplitWnd::SetBarInfo(int iBarMode, int iBarSize) {
  m_iBarMode = iBarMode;
  m_iBarSize = iBarSize;
  if (iBarMode != 0) return;
  if (m_nCols > 1) SetColumnInfo(0, iBarSize, iBarSize);
  else if (m_nRows > 1) SetRowInfo(0, iBarSize, iBarSize);
}

void CBarSplitWnd::OnSize(UINT nType, int cx, int cy) {
  CSplitterWnd::OnSize(nType, cx, cy);
  if (!m_pColInfo || m_iBarMode == 0) return;
  int cur = 0, min = 0;
  if (m_nCols == 2 && m_nRows == 1) {
    GetColumnInfo(0, cur, min);
    SetColumnInfo(0, std::max(0, cx - (m_iBarSize + kBarExtra)), min);
  } else if (m_nCols == 1 && m_nRows == 2) {
    GetRowInfo(0, cur, min);
    SetRowInfo(0, std::max(0, cy - (m_iBarSize + kBarExtra)), min);
  }
  RecalcLayout();
}

void CBarSplitWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (!pDC) {
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  if (nType != splitBorder) {
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    return;
  }
  // the bar's border opens towards the pane it joins
  UINT sides = BF_RECT;
  if (m_iBarMode > 0 && !(rect.left == 0 && rect.top == 0)) sides = m_nCols < 2 ? (BF_RECT & ~BF_TOP) : (BF_RECT & ~BF_LEFT);
  CRect r = rect;
  pDC->DrawEdge(&r, EDGE_SUNKEN, sides);
}
