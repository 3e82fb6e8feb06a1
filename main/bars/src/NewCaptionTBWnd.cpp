/*
 * Keeps a list of page tabs, works out their rectangles, and reopens the active tab's page when
 * the tab strip is clicked or double-clicked. The list is one static vector shared by all
 * instances, and the tab in state 2 is the active one. AddPageTab decides which tab that is. The
 * mouse handlers rerun LayoutTabs first, so that the hit area matches the current list, and then
 * call OpenActivePage.
 */
#include "NewCaptionTBWnd.h"

#include "FrameBars.h"
#include "LeftToolBar.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "NewTBWnd.h"
#include "PageByName.h"
#include "PgfManager.h"

BEGIN_MESSAGE_MAP(CNewCaptionTBWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CNewCaptionTBWnd::CNewCaptionTBWnd(CWnd* pOwner) : m_pOwner(pOwner) {}

CNewCaptionTBWnd::~CNewCaptionTBWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  // The list is static, so destroying one instance empties it for any other instance as well.
  GetTabs().clear();
}

std::vector<std::unique_ptr<T_PageTab>>& CNewCaptionTBWnd::GetTabs() {
  static std::vector<std::unique_ptr<T_PageTab>> tabs;
  return tabs;
}

void CNewCaptionTBWnd::AddPageTab(const CString& StrPageName) {
  auto& tabs = GetTabs();
  bool found = false;
  for (auto& t : tabs) {
    if (t->m_StrPageName == StrPageName) {
      // Leaving the loop early relies on at most one tab being in state 2: the tabs before this
      // one were just set to 0 and those after it must already be inactive.
      if (t->m_bState == 2) return;
      t->m_bState = 2;
      found = true;
    } else {
      t->m_bState = 0;
    }
  }
  if (found) return;
  auto t = std::make_unique<T_PageTab>();
  // The id follows the list length, so the first tab gets 5000 and the third 5002.
  t->m_iId = 5000 + static_cast<int>(tabs.size());
  t->m_StrPageName = StrPageName;
  t->m_bState = 2;
  tabs.push_back(std::move(t));
}

void CNewCaptionTBWnd::LayoutTabs() {
  CRect client(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&client);
  auto& tabs = GetTabs();
  for (size_t i = 0; i < tabs.size(); ++i) {
    const int left = client.left + 110 * static_cast<int>(i);
    tabs[i]->m_rcTab = CRect(left, client.top, left + 110, client.top + 20);
    tabs[i]->m_rcClose = CRect(left + 90, client.top, left + 110, client.top + 20);
  }
  m_rcTabArea = CRect(0, client.top, tabs.empty() ? 0 : tabs.back()->m_rcTab.right, client.top + 20);
  // Holds the index of the first tab that reaches into the last 45 pixels, or -1 if all fit. With
  // a client width of 400 the limit is 355; the right edges are 110, 220, 330 and 440, so the
  // result is 3.
  m_iOverflow = -1;
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]->m_rcTab.right > client.right - 45) {
      m_iOverflow = static_cast<int>(i);
      break;
    }
}

BOOL CNewCaptionTBWnd::OpenActivePage() {
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!f || !f->HasTopToolBar()) return TRUE;
  const T_PageTab* active = nullptr;
  for (auto& t : GetTabs())
    if (t->m_bState == 2) {
      active = t.get();
      break;
    }
  if (!active) return TRUE;
  const CString name = active->m_StrPageName;
  const int kind = GetSpecialPageKind(name);
  CPgfManager* m = CPgfManager::Instance();
  T_PgfFileInfo info;
  // A page with a nonzero kind needs no page file. For kind 0 this test also proves that m is not
  // null, which the OpenPgf call below depends on.
  if (!(m && m->QueryPgf(name, &info)) && kind == 0) {
    LgMessageBox(u"页面文件缺失，请确认是否已经安装!", u"错误", MB_ICONERROR | MB_OK);
    return FALSE;
  }
  if (CNewTBWnd* tb = CFrameBars::Get().GetMainToolBar()) tb->BeforePageReopen(0);
  const bool ok = kind ? OpenSpecialPageByName(name, 0) != 0 : m->OpenPgf(name, 0, 0, CString(), 0) != nullptr;
  if (CLeftToolBar* left = CFrameBars::Get().GetLeftBar(); left && left->GetSafeHwnd()) left->OnPageChanged(name, 2);
  return ok ? TRUE : FALSE;
}

BOOL CNewCaptionTBWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

void CNewCaptionTBWnd::OnPaint() {
  CPaintDC dc(this);
  LayoutTabs();
}

void CNewCaptionTBWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutTabs();
}

void CNewCaptionTBWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  LayoutTabs();
  if (m_rcTabArea.PtInRect(point)) {
    OpenActivePage();
    // Opening a page runs code outside this class, so the window handle is checked again before it
    // is used.
    if (GetSafeHwnd()) RedrawWindow(&m_rcTabArea, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  if (GetSafeHwnd()) CWnd::OnLButtonUp(nFlags, point);
}

void CNewCaptionTBWnd::OnLButtonDblClk(UINT, CPoint point) {
  LayoutTabs();
  if (m_rcTabArea.PtInRect(point)) {
    OpenActivePage();
    if (GetSafeHwnd()) RedrawWindow(&m_rcTabArea, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}
