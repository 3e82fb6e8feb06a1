// CTabSplitWnd: pages, their groups and views, the tab menu and the XML.
#include "TabSplitWnd.h"

#include "BiSplitterWnd.h"
#include "EtcXmlConfig.h"
#include "NewMenu.h"
#include "TabPictures.h"
#include "TextCoding.h"

#include <memory>

IMPLEMENT_DYNAMIC(CTabSplitWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CTabSplitWnd, CSplitterWnd)
  ON_NOTIFY(static_cast<UINT>(kGuiTabSelChange), CTabSplitWnd::kTabId, OnSelChange)
  ON_COMMAND_RANGE(CTabSplitWnd::ID_TAB_RENAME, CTabSplitWnd::ID_TAB_LAST, OnTabMenu)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxPageWindows = 256;

// Takes a new[]-allocated UTF-16 text handed over in a message answer.
CString TakeText(LRESULT answer) {
  std::unique_ptr<char16_t[]> text(reinterpret_cast<char16_t*>(answer));
  return text ? CString(text.get()) : CString();
}

bool IsInside(CWnd* outer, CWnd* inner) {
  return outer && inner && (outer->m_hWnd == inner->m_hWnd || ::IsChild(outer->m_hWnd, inner->m_hWnd));
}

}  // namespace

CTabSplitWnd::CTabSplitWnd() {
  m_cxSplitter = m_cySplitter = 2;
  m_cxSplitterGap = m_cySplitterGap = 2;
  m_cxBorderShare = m_cyBorderShare = 0;
}

CTabSplitWnd::~CTabSplitWnd() = default;

int CTabSplitWnd::CreateEmptyTabs() {
  RegisterTabPictures();
  if (!m_wndTabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabId)) return 0;
  m_wndTabs.SetUserCB(this);
  m_wndTabs.StyleDispl(0x8001);
  m_wndTabs.SetBkGround(TRUE, 0, 6123, 6125, 1, 0);
  m_wndTabs.SetImageList(6124, 16, 16, 0x0000FF);
  m_wndTabs.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  m_wndTabs.RecalLayout();
  m_wndTabs.ShowWindow(SW_SHOW);
  return 1;
}

// ---- layout -------------------------------------------------------------------------------------------------

void CTabSplitWnd::RecalcLayout() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  const int h = m_bDelAll ? 0 : (m_wndTabs.GetSafeHwnd() ? m_wndTabs.GetFitHorW() + 1 : 0);
  CRect tabs(c.left + 1, c.bottom - h + 2, c.right - 1, c.bottom - 1);
  if (m_wndTabs.GetSafeHwnd()) m_wndTabs.MoveWindow(&tabs);
  if (CWnd* page = ChildById(kPageId)) page->MoveWindow(c.left, c.top, c.Width(), std::max(0, tabs.top - c.top));
  DrawAllSplitBars(nullptr, c.right, c.bottom);
}

void CTabSplitWnd::DrawAllSplitBars(CDC* pDC, int, int) {
  CRect c;
  GetClientRect(&c);
  OnDrawSplitter(pDC, splitBorder, c);
}

// ---- pages --------------------------------------------------------------------------------------------------

CWnd* CTabSplitWnd::PageWindow(int iPage) {
  return ChildById(iPage == m_wndTabs.GetCurtab() ? kPageId : static_cast<UINT>(iPage + 1));
}

void CTabSplitWnd::ActivateView(CView* pView) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  if (pView && !::IsWindow(pView->GetSafeHwnd())) return;
  frame->SetActiveView(pView);
}

void CTabSplitWnd::SetPage(int iPage) {
  const int tab = m_wndTabs.GetCurtab();
  if (tab >= 0 && tab < m_aGroupIds.GetSize()) m_lCurGroupId = m_aGroupIds[tab];
  if (m_bLoading) {
    m_bLoading = 0;
    if (iPage != 0) {
      CWnd* visible = ChildById(kPageId);
      CWnd* next = ChildById(static_cast<UINT>(iPage + 1));
      if (!visible || !next) return;
      visible->SetDlgCtrlID(std::max(m_iCurPage, 0) + 1);
      visible->ShowWindow(SW_HIDE);
      next->SetDlgCtrlID(kPageId);
      next->ShowWindow(SW_SHOW);
    }
    if (iPage >= 0 && iPage < m_aActiveViews.GetSize()) {
      if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(m_aActiveViews[iPage]);
    }
  } else {
    if (iPage == m_iCurPage) return;
    if (TabInRange(iPage)) {
      if (CFrameWnd* frame = GetParentFrame(); frame && m_iCurPage >= 0)
        SetActiveChildView(m_iCurPage, frame->GetActiveView());
    }
    if (CWnd* visible = ChildById(kPageId)) {
      visible->SetDlgCtrlID(m_iCurPage + 1);
      visible->ShowWindow(SW_HIDE);
    } else {
      for (int id = 1; id <= kMaxPageWindows; ++id) {
        CWnd* w = ChildById(static_cast<UINT>(id));
        if (!w) break;
        w->ShowWindow(SW_HIDE);
      }
    }
    if (CWnd* next = ChildById(static_cast<UINT>(iPage + 1))) {
      next->SetDlgCtrlID(kPageId);
      next->ShowWindow(SW_SHOW);
    }
    CView* view = GetActiveChildView(iPage);
    if (!view) view = FindFirstChildView(iPage);
    if (view && ::IsWindow(view->GetSafeHwnd())) ActivateView(view);
  }
  m_iCurPage = iPage;
  RecalcLayout();
}

void CTabSplitWnd::OnSelChange(NMHDR*, LRESULT* pResult) {
  const int page = m_wndTabs.GetCurtab();
  SetPage(page);
  if (page >= 0 && page < m_aGroupIds.GetSize()) m_lCurGroupId = m_aGroupIds[page];
  if (pResult) *pResult = 0;
}

void CTabSplitWnd::SetActiveChildView(int iPage, CView* pView) {
  if (!TabInRange(iPage)) return;
  while (m_aActiveViews.GetSize() <= iPage) m_aActiveViews.Add(nullptr);
  m_aActiveViews[iPage] = pView;
}

CView* CTabSplitWnd::GetActiveChildView(int iPage) const {
  if (!TabInRange(iPage) || iPage >= m_aActiveViews.GetSize()) return nullptr;
  return m_aActiveViews[iPage];
}

CView* CTabSplitWnd::FindFirstChildView(int iPage) {
  if (!TabInRange(iPage) || !m_pMainFram || !::IsWindow(m_pMainFram->GetSafeHwnd())) return nullptr;
  CWnd* page = PageWindow(iPage);
  if (!page) return nullptr;
  return reinterpret_cast<CView*>(m_pMainFram->SendMessage(UM_TSW_GETVIEW, reinterpret_cast<WPARAM>(page), 0));
}

long CTabSplitWnd::GetIoViewPage(CWnd* pView) {
  if (!pView) return -1;
  const int cur = m_wndTabs.GetCurtab();
  if (IsInside(ChildById(kPageId), pView)) return cur + 1;
  for (int i = 1; i <= m_wndTabs.GetCount(); ++i) {
    if (i == cur + 1) continue;
    if (IsInside(ChildById(static_cast<UINT>(i)), pView)) return i;
  }
  return -1;
}

void CTabSplitWnd::SetPageByIoView(CWnd* pView) {
  if (!pView || !::IsChild(m_hWnd, pView->GetSafeHwnd()) || m_wndTabs.GetCount() < 1) return;
  if (IsInside(ChildById(kPageId), pView)) return;
  const int cur = m_wndTabs.GetCurtab();
  int found = -1;
  for (int i = 1; i <= m_wndTabs.GetCount(); ++i) {
    if (i == cur + 1) continue;
    CWnd* w = ChildById(static_cast<UINT>(i));
    if (!w) continue;
    if (::GetParent(pView->m_hWnd) == w->m_hWnd) {
      found = i;
      break;
    }
    if (IsInside(w, pView)) found = i;
  }
  if (found < 1) return;
  SetPage(found - 1);
  m_wndTabs.SetCurtab(found - 1, false);
}

void CTabSplitWnd::DelTab(int iPage) {
  const int count = m_wndTabs.GetCount();
  if (iPage < 0 || iPage >= count) return;
  if (count == 1) {
    m_bDelAll = 1;
    if (m_aGroupIds.GetSize() == 0) return;
    // the last page: its window takes this window's place in the frame
    CWnd* parent = GetParent();
    CFrameWnd* frame = GetParentFrame();
    if (frame) frame->SendMessage(UM_TSW_LASTPAGE, static_cast<WPARAM>(m_aGroupIds[0]), 0);
    m_aGroupIds.RemoveAt(0);
    CWnd* page = ChildById(kPageId);
    if (parent && page) {
      CRect r;
      GetWindowRect(&r);
      parent->ScreenToClient(&r);
      const int id = GetDlgCtrlID();
      SetDlgCtrlID(0);
      page->SetParent(parent);
      page->SetDlgCtrlID(id);
      page->MoveWindow(&r);
      page->ShowWindow(SW_SHOW);
    }
    if (frame) frame->RecalcLayout();
    DestroyWindow();
    delete this;
    return;
  }
  if (iPage < m_aGroupIds.GetSize()) m_aGroupIds.RemoveAt(iPage);
  if (iPage < m_aActiveViews.GetSize()) m_aActiveViews.RemoveAt(iPage);
  const int cur = m_wndTabs.GetCurtab();
  if (iPage == cur) {
    if (CWnd* visible = ChildById(kPageId)) visible->DestroyWindow();
  } else if (CWnd* hidden = ChildById(static_cast<UINT>(iPage + 1))) {
    // another page than the visible one: only its own window goes
    hidden->DestroyWindow();
  }
  m_wndTabs.DeleteTab(iPage);
  // the pages after it move down, their windows keeping id = page + 1
  for (int id = iPage + 2; id <= count; ++id)
    if (CWnd* w = ChildById(static_cast<UINT>(id))) w->SetDlgCtrlID(id - 1);
  if (iPage == cur) {
    if (CWnd* first = ChildById(1)) {
      first->SetDlgCtrlID(kPageId);
      first->ShowWindow(SW_SHOW);
    }
    m_iCurPage = 0;
    m_wndTabs.SetCurtab(0, false);
    for (int id = 2; id <= count - 1; ++id)
      if (CWnd* w = ChildById(static_cast<UINT>(id))) w->ShowWindow(SW_HIDE);
    CView* first = nullptr;
    if (m_pMainFram && ::IsWindow(m_pMainFram->GetSafeHwnd()))
      first = reinterpret_cast<CView*>(
          m_pMainFram->SendMessage(UM_TSW_GETVIEW, reinterpret_cast<WPARAM>(ChildById(kPageId)), 0));
    ActivateView(first);
  } else {
    // the visible page stays; its index moves down when a page before it went
    const int kept = cur > iPage ? cur - 1 : cur;
    m_iCurPage = kept;
    m_wndTabs.SetCurtab(kept, true);
  }
  RecalcLayout();
  Invalidate(TRUE);
}

// ---- groups -------------------------------------------------------------------------------------------------

void CTabSplitWnd::AddGroupID(long lId) {
  if (lId < 0 || lId > kMaxGroupId) return;
  m_aGroupIds.Add(lId);
}

void CTabSplitWnd::DelGroupID(long lIndex) {
  if (m_aGroupIds.GetSize() != m_wndTabs.GetCount() || lIndex < 0 || lIndex >= m_aGroupIds.GetSize()) return;
  m_aGroupIds.RemoveAt(lIndex);
}

long CTabSplitWnd::GetGroupIDOf(int iPage) const {
  return iPage >= 0 && iPage < m_aGroupIds.GetSize() ? m_aGroupIds[iPage] : -1;
}

// ---- the tab menu -------------------------------------------------------------------------------------------

void CTabSplitWnd::OnRButtonDown2(CPoint point, long) {
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendODMenu(u"标签页改名", MF_STRING, ID_TAB_RENAME);
  menu.AppendODMenu(u"增加标签页", MF_STRING, ID_TAB_ADD);
  menu.AppendODMenu(u"删除标签页", MF_STRING, ID_TAB_DELETE);
  if (m_wndTabs.GetCurtab() == 0) {
    menu.AppendODMenu(nullptr, MF_SEPARATOR);
    if (CNewMenu* styles = menu.AppendODPopupMenu(u"标签页风格")) {
      styles->AppendODMenu(u"风格1", MF_STRING, ID_TAB_STYLE1);
      styles->AppendODMenu(u"风格2", MF_STRING, ID_TAB_STYLE2);
      styles->AppendODMenu(u"风格3", MF_STRING, ID_TAB_STYLE3);
    }
  }
  CPoint screen = point;
  m_wndTabs.ClientToScreen(&screen);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

unsigned long CTabSplitWnd::OnCloseTab2(long lTab) {
  DelTab(static_cast<int>(lTab));
  return 1;
}

void CTabSplitWnd::OnTabMenu(UINT nID) {
  const int cur = m_wndTabs.GetCurtab();
  switch (nID) {
    case ID_TAB_RENAME: {
      if (!m_pMainFram || !::IsWindow(m_pMainFram->GetSafeHwnd()) || !TabInRange(cur)) return;
      CString title = m_wndTabs.GetTabsTitle(cur);
      LRESULT answer = m_pMainFram->SendMessage(UM_TSW_RENAME, reinterpret_cast<WPARAM>(title.GetString()), 0);
      if (!answer) return;
      CString renamed = TakeText(answer);
      m_wndTabs.SetTabsTitle(cur, renamed, renamed);
      return;
    }
    case ID_TAB_ADD: {
      if (!m_pMainFram || !::IsWindow(m_pMainFram->GetSafeHwnd())) return;
      auto* view = reinterpret_cast<CWnd*>(m_pMainFram->SendMessage(UM_TSW_GETVIEW, 0, 0));
      if (view && ::IsWindow(view->GetSafeHwnd())) view->SendMessage(UM_TSW_ADDPAGE, 0, 0);
      return;
    }
    case ID_TAB_DELETE:
      DelTab(cur);
      return;
    default:
      if (nID >= ID_TAB_STYLE1 && nID <= ID_TAB_STYLE1 + 7) m_wndTabs.StyleDispl(nID - 712);
      return;
  }
}

// ---- XML ----------------------------------------------------------------------------------------------------

CString CTabSplitWnd::PageXml(CWnd* pWnd, CView* pActive) {
  if (!pWnd || !::IsWindow(pWnd->m_hWnd)) return CString();
  // a page split in two writes its splitter tree
  if (auto* split = DYNAMIC_DOWNCAST(CBiSplitterWnd, CWnd::FromHandlePermanent(pWnd->m_hWnd)))
    return split->ToXml(pActive);
  if (!pWnd->SendMessage(UM_TSW_ISVIEW, 0, 0)) return CString();
  return TakeText(pWnd->SendMessage(UM_TSW_VIEWXML, reinterpret_cast<WPARAM>(pActive), 0));
}

CString CTabSplitWnd::ToXml() {
  CString xml;
  xml.Format(u"<%S  Align=\"\" Style=\"%lu\"  Current=\"%d\" >\n ", GetXmlElementValue(), m_wndTabs.GetStyleDispl(),
             m_wndTabs.GetCurtab());
  for (int i = 0; i < m_wndTabs.GetCount(); ++i) {
    CString item;
    // a title typed by the user must not break the file
    item.Format(u"<TabItem  Name=\"%s\"  GroupId =\"%ld\" >\n", XmlEscapeString(m_wndTabs.GetTabsTitle(i)).GetString(),
                GetGroupIDOf(i) < 0 ? 0L : GetGroupIDOf(i));
    xml += item;
    xml += PageXml(PageWindow(i), GetActiveChildView(i));
    xml += u"</TabItem> \n";
  }
  CString end;
  end.Format(u"</%S> \n", GetXmlElementValue());
  xml += end;
  return xml;
}

CWnd* CTabSplitWnd::FindChildFrame() {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
    if (::SendMessageW(h, UM_TSW_IDENTIFY, 0, 0)) return CWnd::FromHandle(h);
  return nullptr;
}

unsigned long CTabSplitWnd::FromXml(TiXmlElement* pElement) {
  m_aActiveViews.RemoveAll();
  m_aGroupIds.RemoveAll();
  m_bLoading = 1;
  if (!pElement || !pElement->Value() || std::string(pElement->Value()) != GetXmlElementValue()) return 0;
  int style = 32769, current = 0;
  pElement->QueryIntAttribute("Style", &style);
  pElement->QueryIntAttribute("Current", &current);
  m_wndTabs.StyleDispl(static_cast<DWORD>(style));
  for (TiXmlElement* item = pElement->FirstChildElement(); item; item = item->NextSiblingElement()) {
    if (std::string(item->Value()) != "TabItem") continue;
    if (!DoTabItemElement(item)) return 0;
  }
  // a page that is not there would leave the visible window without a tab
  if (current < 0 || current >= m_wndTabs.GetCount()) current = 0;
  m_wndTabs.SetCurtab(current, false);
  if (current == 0) SetPage(0);
  return 1;
}

unsigned long CTabSplitWnd::DoTabItemElement(TiXmlElement* pItem) {
  if (!pItem || !pItem->Value() || std::string(pItem->Value()) != "TabItem") return 0;
  CWnd* frame = FindChildFrame();
  if (!frame) return 0;
  CString title(AfxGetAppName() ? AfxGetAppName() : u"");
  if (const char* name = pItem->Attribute("Name")) title = _A2W(name);
  int group = 0;
  pItem->QueryIntAttribute("GroupId", &group);
  // a group outside 0..16 is refused like any other; the page keeps the
  // default so that pages, groups and tabs stay together
  if (group < 0 || group > kMaxGroupId) group = 0;
  m_aGroupIds.Add(group);
  m_wndTabs.Addtab(title, title, title, title, CString());
  m_wndTabs.SetCurtab(0, false);
  m_iCurPage = 0;
  for (TiXmlElement* child = pItem->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const std::string name = child->Value() ? child->Value() : "";
    if (name != "QintorView" && name != "DualSplitWnd") continue;
    T_XmlChildCreate record;
    record.pElement = child;
    record.pParent = this;
    record.iId = m_wndTabs.GetCount() == 1 ? static_cast<int>(kPageId) : m_wndTabs.GetCount();
    return frame->SendMessage(name == "QintorView" ? UM_TSW_VIEWFROMXML : UM_TSW_SPLITFROMXML, 
                              reinterpret_cast<WPARAM>(&record), 0) != 0;
  }
  return 0;
}
