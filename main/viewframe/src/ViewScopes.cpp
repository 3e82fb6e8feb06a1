/*
 * Two scope guards that finish their work in the destructor. One turns a window's redrawing off
 * and on again; the other compares a node range at both ends of the scope and tells a listener if
 * it moved.
 */
#include "ViewScopes.h"

#include "NodeData.h"
#include "NodeSequence.h"
#include "Wnd.h"

CNoRedrawScope::CNoRedrawScope(CWnd* pWnd) {
  if (pWnd && ::IsWindow(pWnd->m_hWnd)) {
    pWnd->SendMessage(WM_SETREDRAW, FALSE, 0);
    // Set only once redrawing has been switched off, so the destructor switches on only what this
    // scope switched off.
    m_pWnd = pWnd;
  }
}

CNoRedrawScope::~CNoRedrawScope() {
  // A window destroyed inside the scope may be gone with its object: only its
  // handle is asked about first.
  if (m_pWnd && ::IsWindow(m_pWnd->m_hWnd)) m_pWnd->SendMessage(WM_SETREDRAW, TRUE, 0);
}

// Skips nodes flagged CHART_NODE_NOCOUNT from both ends. Both times stay 0 when there is no
// sequence or no node counts.
void CNodeRangeWatch::GetRange(T_MerchNodeUserData* pNode, CGmtTime& First, CGmtTime& Last) {
  First = CGmtTime(0);
  Last = CGmtTime(0);
  CNodeSequence* pSeq = pNode ? pNode->m_pKLinesShow : nullptr;
  if (!pSeq) return;
  const int n = pSeq->GetSize();
  CNodeData node;
  for (int i = 0; i < n; ++i)
    if (pSeq->GetAt(i, node) && (node.m_iFlag & CHART_NODE_NOCOUNT) == 0) {
      First = CGmtTime(static_cast<int64_t>(node.m_iID));
      break;
    }
  for (int i = n - 1; i >= 0; --i)
    if (pSeq->GetAt(i, node) && (node.m_iFlag & CHART_NODE_NOCOUNT) == 0) {
      Last = CGmtTime(static_cast<int64_t>(node.m_iID));
      break;
    }
}

CNodeRangeWatch::CNodeRangeWatch(CUpdateShowDataChangeListener* pListener, T_MerchNodeUserData* pNode)
    : m_pListener(pListener), m_pNode(pNode) {
  GetRange(pNode, m_TimeFirst, m_TimeLast);
}

CNodeRangeWatch::~CNodeRangeWatch() {
  if (!m_pListener) return;
  CGmtTime first, last;
  GetRange(m_pNode, first, last);
  if (first.GetTime() == m_TimeFirst.GetTime() && last.GetTime() == m_TimeLast.GetTime()) return;
  // An exception leaving a destructor would end the program, so it stops here.
  try {
    m_pListener->OnUpdateShowDataChanged(m_pNode);
  } catch (...) {
  }
}
