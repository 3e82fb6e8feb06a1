// The manager's "IoViewManager" element: tab bar settings, link group, the
// views in tab order and the top bar. Written through TinyXML, so names and
// captions cannot break the page.
#include <cstdlib>
#include <cstring>

#include "IoViewBase.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "View.h"
#include "ViewFrameHost.h"

namespace {

const char* const kViewTab[5] = {"none", "left", "right", "top", "bottom"};

CString PrintElement(const TiXmlElement& e) {
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

// Appends the element the text holds; false when it holds none.
bool AppendParsed(TiXmlElement& e, const CString& StrText) {
  TiXmlDocument d;
  d.Parse(qtstr::ToUtf8(StrText).c_str(), nullptr, TIXML_ENCODING_UTF8);
  TiXmlElement* c = d.RootElement();
  if (!c) return false;
  e.InsertEndChild(*c);
  return true;
}

}  // namespace

CString CIoViewManager::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("ViewTab", m_iTabPosition >= 0 && m_iTabPosition <= 4 ? kViewTab[m_iTabPosition] : "none");
  e.SetAttribute("CurView", m_GuiTabWnd.GetCount() > 0 ? GetCurTab() : -1);
  e.SetAttribute("AutoHide", m_bAutoHide);
  e.SetAttribute("GroupId", m_iGroupId);
  e.SetAttribute("TabFixWidth", m_iFixTabWidth);
  e.SetAttribute("TabFixHeight", m_iTabHeight);
  e.SetAttribute("TabSpaceWidth", m_iTabSpace);
  e.SetAttribute("bIsHasTopBarByLayout", m_bTopBarByLayout);
  e.SetAttribute("bIsHasBottomBarByLayout", m_bBottomBarByLayout);
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (m_IoViewsPtr[i]) AppendParsed(e, m_IoViewsPtr[i]->ToXml());
  for (INT_PTR i = 0; i < m_aStandInXml.GetSize(); ++i) AppendParsed(e, m_aStandInXml[i]);
  if (HasTopBarButtons()) AppendParsed(e, TopBarToXml());
  return PrintElement(e) + u"\n";
}

BOOL CIoViewManager::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return FALSE;
  CViewFrameHost* h = CViewFrameHost::Get();
  CAbsCenterManager* pCenter = h ? h->GetDocCenterManager() : nullptr;
  if (!pCenter) return FALSE;

  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i) DestroyView(m_IoViewsPtr[i]);
  m_IoViewsPtr.RemoveAll();
  m_aStandInNames.RemoveAll();
  m_aStandInTradNames.RemoveAll();
  m_aStandInXml.RemoveAll();
  m_GuiTabWnd.DeleteAll();

  int iPosition = 0;
  const char* tab = pElement->Attribute("ViewTab");
  if (tab)
    for (int k = 1; k <= 4; ++k)
      if (std::strcmp(tab, kViewTab[k]) == 0) iPosition = k;
  int iCur = 0;
  if (const char* a = pElement->Attribute("CurView")) iCur = std::atoi(a);
  if (const char* a = pElement->Attribute("AutoHide")) m_bAutoHide = std::atoi(a);
  if (const char* a = pElement->Attribute("GroupId")) m_iGroupId = std::atoi(a);
  if (const char* a = pElement->Attribute("TabFixWidth")) {
    m_iFixTabWidth = std::atoi(a);
    m_bFixTabWidth = m_iFixTabWidth != 0;
  } else {
    m_bFixTabWidth = 0;
  }
  if (const char* a = pElement->Attribute("TabFixHeight")) m_iTabHeight = std::atoi(a);
  if (const char* a = pElement->Attribute("TabSpaceWidth")) m_iTabSpace = std::atoi(a);
  static const CGuiTabWnd::AlingTab kAlign[5] = {CGuiTabWnd::ALN_TOP, CGuiTabWnd::ALN_LEFT, CGuiTabWnd::ALN_RIGHT,
                                                 CGuiTabWnd::ALN_TOP, CGuiTabWnd::ALN_BOTTOM};
  if (iPosition != 0) {
    m_GuiTabWnd.SetALingTabs(kAlign[iPosition]);
    if (const char* a = pElement->Attribute("TabTextSize"); a && *a) m_GuiTabWnd.SetFontHeight(std::atoi(a));
    if (const char* a = pElement->Attribute("TabTextCharacter"); a && *a)
      m_GuiTabWnd.SetFontByName(qtstr::FromUtf8(a), 1);
    ApplyTabBarSkin();
    m_GuiTabWnd.SetTabSpace(m_iTabSpace);
  }
  if (TopBarFromXml(pElement)) CreateTopBarButtons();
  if (const char* a = pElement->Attribute("bIsHasTopBarByLayout")) m_bTopBarByLayout = static_cast<int>(std::atol(a));
  if (const char* a = pElement->Attribute("bIsHasBottomBarByLayout"))
    m_bBottomBarByLayout = static_cast<int>(std::atol(a));

  for (TiXmlElement* c = pElement->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (std::strcmp(c->Value(), CIoViewBase::GetXmlElementValue()) != 0) continue;
    const char* type = c->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
    if (!type) return FALSE;
    const T_IoViewObject* row = FindIoViewTypeInfoByXmlName(qtstr::FromUtf8(type));
    if (!row || !row->m_pRuntimeClass) return FALSE;
    const char* tabName = c->Attribute(CIoViewBase::GetXmlElmAttrTabName());
    const char* tradName = c->Attribute(CIoViewBase::GetXmlElmAttrTabTradName());
    const CString StrTab = tabName && *tabName ? qtstr::FromUtf8(tabName) : row->m_StrSimpName;
    const CString StrTrad = tradName && *tradName ? qtstr::FromUtf8(tradName) : row->m_StrTradName;
    CObject* o = row->m_pRuntimeClass->CreateObject();
    auto* v = o && o->IsKindOf(RUNTIME_CLASS(CIoViewBase)) ? static_cast<CIoViewBase*>(o) : nullptr;
    if (!v) {
      // a view type whose row still names a stand-in that is no data view
      // (not built yet) is left out; the page keeps its other views
      const bool bStandIn = o && o->IsKindOf(RUNTIME_CLASS(CView));
      delete o;
      if (bStandIn) {
        m_aStandInNames.Add(StrTab);
        m_aStandInTradNames.Add(StrTrad);
        m_aStandInXml.Add(PrintElement(*c));
        continue;
      }
      return FALSE;
    }
    v->SetCenterManager(pCenter);
    v->SetOwnerManager(this);
    const CRect rc(0, 0, 0, 0);
    if (!v->Create(0x40000100, this, &rc, kViewId)) {
      delete v;
      return FALSE;
    }
    v->m_StrTabShowName = StrTab;
    v->m_StrTabShowTradName = StrTrad;
    if (!v->FromXml(c)) {
      // Not kept as a hidden child: a view that failed its element goes.
      DestroyView(v);
      return FALSE;
    }
    m_IoViewsPtr.Add(v);
    m_GuiTabWnd.Addtab(StrTab, StrTrad, row->m_StrShortName, row->m_StrDescription, CString());
    m_GuiTabWnd.SetTabIcon(m_GuiTabWnd.GetCount() - 1, 0);
  }
  if (GetTabCount() != GetIoViewCount()) return FALSE;
  if (iCur < 0 || iCur >= GetTabCount()) iCur = 0;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->m_hWnd) v->ShowWindow(i == iCur ? SW_SHOW : SW_HIDE);
  m_iTabPosition = iPosition;
  if (GetTabCount() > 0) {
    m_GuiTabWnd.SetCurtab(iCur, false);
    // Without a window the tab bar tells nobody.
    if (!m_GuiTabWnd.m_hWnd) ShowCurrentTabView();
  }
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    RecalcLayout(rc);
  }
  return TRUE;
}

CString CIoViewManager::GetDefaultXml(int iGroupId, bool bWithoutView, CIoViewBase* pView) {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("ViewTab", "none");
  e.SetAttribute("CurView", "0");
  e.SetAttribute("AutoHide", "0");
  e.SetAttribute("GroupId", iGroupId);
  if (!bWithoutView) {
    if (pView) {
      AppendParsed(e, pView->GetDefaultXml());
    } else if (const T_IoViewObject* row = FindIoViewTypeInfoById(33351); row && row->m_pRuntimeClass) {
      // A temporary intraday trend view gives the default view element.
      CObject* o = row->m_pRuntimeClass->CreateObject();
      if (o && o->IsKindOf(RUNTIME_CLASS(CIoViewBase))) AppendParsed(e, static_cast<CIoViewBase*>(o)->GetDefaultXml());
      delete o;
    }
  }
  return PrintElement(e) + u"\n";
}
