// The view manager's core: its views in tab order, the current tab, its link
// group and its element.
#include "IoViewManager.h"

#include <cstring>

#include "IoViewBase.h"
#include "IoViewObject.h"
#include "MPIChildFrame.h"
#include "ViewFrameHost.h"

IMPLEMENT_DYNAMIC(CIoViewManager, CControlBase)

BEGIN_MESSAGE_MAP(CIoViewManager, CControlBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CIoViewManager::CIoViewManager() = default;
CIoViewManager::~CIoViewManager() {
  if (m_pFrame) m_pFrame->RemoveIoViewManager(this);
}

int CIoViewManager::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBase::OnCreate(lpcs) == -1) return -1;
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) {
      m_pFrame = static_cast<CMPIChildFrame*>(w);
      m_pFrame->AddIoViewManager(this);
      if (m_iGroupId == 0) m_iGroupId = m_pFrame->GetEffectiveGroupId();
      break;
    }
  return 0;
}

void CIoViewManager::OnDestroy() {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]) {
      if (v->m_hWnd) v->DestroyWindow();
      delete v;
    }
  m_IoViewsPtr.RemoveAll();
  if (m_pFrame) m_pFrame->RemoveIoViewManager(this);
  m_pFrame = nullptr;
  CControlBase::OnDestroy();
}

void CIoViewManager::OnSize(UINT nType, int cx, int cy) {
  CControlBase::OnSize(nType, cx, cy);
  ShowCurrentTabView();
}

void CIoViewManager::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFaceScheme* s = CFaceScheme::Instance();
  dc.FillSolidRect(&rc, s ? s->GetSysColor(ESCBackground) : RGB(0, 0, 0));
}

int CIoViewManager::FindView(CIoViewBase* pView) const {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i] == pView) return static_cast<int>(i);
  return -1;
}

void CIoViewManager::AddView(CIoViewBase* pView) {
  if (!pView || FindView(pView) >= 0) return;
  pView->SetOwnerManager(this);
  m_IoViewsPtr.Add(pView);
  if (m_iCurTab < 0) m_iCurTab = 0;
  ShowCurrentTabView();
}

void CIoViewManager::RemoveAllViews() {
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]) {
      if (v->m_hWnd) v->DestroyWindow();
      delete v;
    }
  m_IoViewsPtr.RemoveAll();
  m_iCurTab = -1;
  if (m_hWnd) Invalidate();
}

void CIoViewManager::SetCurTab(int iTab) {
  m_iCurTab = iTab;
  ShowCurrentTabView();
}

void CIoViewManager::ShowCurrentTabView() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CIoViewBase* pCur = GetView(m_iCurTab);
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i) {
    CIoViewBase* v = m_IoViewsPtr[i];
    if (!v || !v->m_hWnd) continue;
    const bool bShow = pCur && v->m_StrTabShowName == pCur->m_StrTabShowName;
    if (bShow) {
      v->OnIoViewShowing();
      v->MoveWindow(&rc);
      v->ShowWindow(SW_SHOW);
    } else if (v->IsWindowVisible()) {
      v->OnIoViewHiding();
      v->ShowWindow(SW_HIDE);
    }
  }
}

CIoViewBase* CIoViewManager::GetActiveIoView() const {
  if (CIoViewBase* v = GetView(m_iCurTab)) return v;
  if (m_IoViewsPtr.GetSize() == 1) return m_IoViewsPtr[0];
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i] && m_IoViewsPtr[i]->m_hWnd && m_IoViewsPtr[i]->IsWindowVisible()) return m_IoViewsPtr[i];
  return nullptr;
}

void CIoViewManager::OnActive() {
  if (CIoViewBase* v = GetActiveIoView()) v->OnIoViewActive();
}
void CIoViewManager::OnDeactive() {
  if (CIoViewBase* v = GetActiveIoView()) v->OnIoViewDeactive();
}

void CIoViewManager::SetGroupId(int iGroupId) {
  m_iGroupId = iGroupId;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i]) m_IoViewsPtr[i]->OnGroupIdChanged(iGroupId);
}

void CIoViewManager::RestoreGroup() {
  if (m_iGroupId == 0) SetGroupId(m_iSavedGroupId);
}

void CIoViewManager::ClearGroup() {
  if (m_iGroupId == 0) return;
  m_iSavedGroupId = m_iGroupId;
  SetGroupId(0);
}

CString CIoViewManager::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("ViewTab", "none");
  e.SetAttribute("CurView", m_iCurTab);
  e.SetAttribute("AutoHide", 0);
  e.SetAttribute("GroupId", m_iGroupId);
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i) {
    if (!m_IoViewsPtr[i]) continue;
    TiXmlDocument d;
    d.Parse(qtstr::ToUtf8(m_IoViewsPtr[i]->ToXml()).c_str());
    if (TiXmlElement* v = d.RootElement()) e.InsertEndChild(*v);
  }
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

BOOL CIoViewManager::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return FALSE;
  CViewFrameHost* h = CViewFrameHost::Get();
  CAbsCenterManager* pCenter = h ? h->GetDocCenterManager() : nullptr;
  if (!pCenter) return FALSE;
  RemoveAllViews();
  int iCur = 0;
  pElement->QueryIntAttribute("CurView", &iCur);
  pElement->QueryIntAttribute("GroupId", &m_iGroupId);
  for (TiXmlElement* c = pElement->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (std::strcmp(c->Value(), CIoViewBase::GetXmlElementValue()) != 0) continue;
    const char* type = c->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
    if (!type) return FALSE;
    const T_IoViewObject* t = CFaceScheme::FindIoViewObjectByXmlName(qtstr::FromUtf8(type));
    if (!t || !t->m_pRuntimeClass) return FALSE;
    CObject* o = t->m_pRuntimeClass->CreateObject();
    auto* v = o && o->IsKindOf(RUNTIME_CLASS(CIoViewBase)) ? static_cast<CIoViewBase*>(o) : nullptr;
    if (!v) {
      delete o;
      return FALSE;
    }
    v->SetCenterManager(pCenter);
    v->SetOwnerManager(this);
    const CRect rc(0, 0, 0, 0);
    if (!v->Create(0x40000100, this, &rc, kViewId)) {
      delete v;
      return FALSE;
    }
    const char* tab = c->Attribute(CIoViewBase::GetXmlElmAttrTabName());
    const char* trad = c->Attribute(CIoViewBase::GetXmlElmAttrTabTradName());
    v->m_StrTabShowName = tab && *tab ? qtstr::FromUtf8(tab) : t->m_StrSimpName;
    v->m_StrTabShowTradName = trad && *trad ? qtstr::FromUtf8(trad) : t->m_StrTradName;
    if (!v->FromXml(c)) {
      v->DestroyWindow();
      delete v;
      return FALSE;
    }
    m_IoViewsPtr.Add(v);
  }
  if (iCur < 0 || iCur >= GetViewCount()) iCur = 0;
  SetCurTab(GetViewCount() ? iCur : -1);
  return TRUE;
}

CString CIoViewManager::MakeDefaultXml(int iGroupId, bool bWithoutView, CIoViewBase* pView) {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("ViewTab", "none");
  e.SetAttribute("CurView", "0");
  e.SetAttribute("AutoHide", "0");
  e.SetAttribute("GroupId", iGroupId);
  if (!bWithoutView && pView) {
    TiXmlDocument d;
    d.Parse(qtstr::ToUtf8(pView->GetDefaultXml()).c_str());
    if (TiXmlElement* v = d.RootElement()) e.InsertEndChild(*v);
  }
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}
