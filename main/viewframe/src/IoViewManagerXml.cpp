// The manager's "IoViewManager" element: tab bar settings, link group, the
// views in tab order and the top bar. Written through TinyXML, so names and
// captions cannot break the page.
#include <cstdlib>
#include <cstring>
#include <map>

#include "IoViewBase.h"
#include "IoViewKept.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "View.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"

namespace {

// The index is the value of m_iTabPosition and the text is what the ViewTab attribute carries.
// ToXml and FromXml both go through this table, so changing its order changes what already saved
// pages mean.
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
  ReadXmlText(d, qtstr::ToUtf8(StrText), TIXML_ENCODING_UTF8);
  TiXmlElement* c = d.RootElement();
  if (!c) return false;
  // InsertEndChild stores a copy, so the parsed element may die with the local document when the
  // function returns.
  e.InsertEndChild(*c);
  return true;
}

}  // namespace

CString CIoViewManager::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  // A position outside 0 to 4 is written as "none" instead of indexing past the table, and FromXml
  // reads "none" back as 0.
  e.SetAttribute("ViewTab", m_iTabPosition >= 0 && m_iTabPosition <= 4 ? kViewTab[m_iTabPosition] : "none");
  // Without tabs the value is -1, which FromXml turns into 0 when it reads the page again.
  e.SetAttribute("CurView", m_GuiTabWnd.GetCount() > 0 ? GetCurTab() : -1);
  e.SetAttribute("AutoHide", m_bAutoHide);
  e.SetAttribute("GroupId", m_iGroupId);
  e.SetAttribute("TabFixWidth", m_iFixTabWidth);
  e.SetAttribute("TabFixHeight", m_iTabHeight);
  e.SetAttribute("TabSpaceWidth", m_iTabSpace);
  e.SetAttribute("bIsHasTopBarByLayout", m_bTopBarByLayout);
  e.SetAttribute("bIsHasBottomBarByLayout", m_bBottomBarByLayout);
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i) {
    CIoViewBase* v = m_IoViewsPtr[i];
    // A null slot is skipped. A view whose text parses is done here, so the rest of the loop
    // handles just the views whose text held no element.
    if (!v || AppendParsed(e, v->ToXml())) continue;
    // a view that keeps no settings writes no element: its type alone, so the saved page makes it again
    const CString type = v->GetXmlTypeName();
    if (type.IsEmpty()) continue;
    TiXmlElement bare(CIoViewBase::GetXmlElementValue());
    bare.SetAttribute(CIoViewBase::GetXmlElmAttrIoViewType(), qtstr::ToUtf8(type).c_str());
    e.InsertEndChild(bare);
  }
  if (HasTopBarButtons()) AppendParsed(e, TopBarToXml());
  return PrintElement(e) + u"\n";
}

// Replaces the whole content of the manager. A wrong element or a missing center manager is
// refused before anything is touched. A FALSE after that point leaves the old views gone, the
// views loaded so far in place and m_iTabPosition unchanged.
BOOL CIoViewManager::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return FALSE;
  CViewFrameHost* h = CViewFrameHost::Get();
  CAbsCenterManager* pCenter = h ? h->GetDocCenterManager() : nullptr;
  if (!pCenter) return FALSE;

  // The views are destroyed before the array is emptied, because the array holds nothing but
  // pointers to them.
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i) DestroyView(m_IoViewsPtr[i]);
  m_IoViewsPtr.RemoveAll();
  m_GuiTabWnd.DeleteAll();

  // A missing or unknown ViewTab stays 0, the same as "none", which is why the search can start at
  // 1.
  int iPosition = 0;
  const char* tab = pElement->Attribute("ViewTab");
  if (tab)
    for (int k = 1; k <= 4; ++k)
      if (std::strcmp(tab, kViewTab[k]) == 0) iPosition = k;
  int iCur = 0;
  if (const char* a = pElement->Attribute("CurView")) iCur = std::atoi(a);
  // An attribute that is absent leaves its member as it was. TabFixWidth differs: without it the
  // fixed width flag is cleared, though the stored width stays.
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
  // Position 0 skips the tab bar styling, so the first entry of kAlign is just a filler that keeps
  // the indexes equal to those of kViewTab.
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
    // Children with other names are passed over here, so the manager's element may hold more than
    // views.
    if (std::strcmp(c->Value(), CIoViewBase::GetXmlElementValue()) != 0) continue;
    const char* type = c->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
    const T_IoViewObject* row = type ? FindIoViewTypeInfoByXmlName(qtstr::FromUtf8(type)) : nullptr;
    const char* tabName = c->Attribute(CIoViewBase::GetXmlElmAttrTabName());
    const char* tradName = c->Attribute(CIoViewBase::GetXmlElmAttrTabTradName());
    const CString StrTypeText = type && *type ? qtstr::FromUtf8(type) : CString(u"IoView");
    // The caption comes from the element, else from the type's row, else from the type text. An
    // element of type "Foo" with no row and no captions gets "Foo" for both names.
    const CString StrTab = tabName && *tabName ? qtstr::FromUtf8(tabName) : row ? row->m_StrSimpName : StrTypeText;
    const CString StrTrad = tradName && *tradName ? qtstr::FromUtf8(tradName) : row ? row->m_StrTradName : StrTab;
    // A listed row wins. The registered extra classes are asked when there is no row for the type.
    CRuntimeClass* cls = row ? row->m_pRuntimeClass : type ? FindUnlistedViewClass(StrTypeText) : nullptr;
    CObject* o = cls ? cls->CreateObject() : nullptr;
    // The kind check is what makes the static_cast valid. An object of another class leaves v null
    // and is deleted in the branch below.
    auto* v = o && o->IsKindOf(RUNTIME_CLASS(CIoViewBase)) ? static_cast<CIoViewBase*>(o) : nullptr;
    if (!v) {
      // a type not known, or one whose row still names a stand-in (not built
      // yet): its element is kept as read and written back unchanged
      delete o;
      if (!AddKeptView(*c, row ? row->m_StrSimpName : StrTypeText, StrTab, StrTrad)) return FALSE;
      continue;
    }
    // Both managers are set before Create, so code that runs during creation can already reach
    // them.
    v->SetCenterManager(pCenter);
    v->SetOwnerManager(this);
    const CRect rc(0, 0, 0, 0);
    if (!v->Create(0x40000100, this, &rc, kViewId)) {
      // The view is not in m_IoViewsPtr yet, so nothing else would free it.
      delete v;
      return FALSE;
    }
    // The captions are in place before the view reads its own element.
    v->m_StrTabShowName = StrTab;
    v->m_StrTabShowTradName = StrTrad;
    if (!v->FromXml(c)) {
      // Not kept as a hidden child: a view that failed its element goes.
      DestroyView(v);
      return FALSE;
    }
    // View and tab are added together, so that index i means the same view in m_IoViewsPtr and in
    // the tab bar. The count check after the loop and the use of iCur for both rely on this.
    m_IoViewsPtr.Add(v);
    m_GuiTabWnd.Addtab(StrTab, StrTrad, row ? row->m_StrShortName : CString(), row ? row->m_StrDescription : CString(),
                       CString());
    m_GuiTabWnd.SetTabIcon(m_GuiTabWnd.GetCount() - 1, 0);
  }
  if (GetTabCount() != GetIoViewCount()) return FALSE;
  // With three tabs, a CurView of -1 or 5 becomes 0.
  if (iCur < 0 || iCur >= GetTabCount()) iCur = 0;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
    if (CIoViewBase* v = m_IoViewsPtr[i]; v && v->m_hWnd) v->ShowWindow(i == iCur ? SW_SHOW : SW_HIDE);
  // Set after all views have loaded but before the layout is recalculated below.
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

namespace {
// The map is built on first use, so a class can be registered from a static initializer in another
// source file whatever the order of initialization.
std::map<CString, CRuntimeClass*>& UnlistedViews() {
  static std::map<CString, CRuntimeClass*> m;
  return m;
}
}  // namespace

// Registers a view class that has no row in the type table. Registering a name again replaces the
// earlier class, and a class not derived from CIoViewBase is refused because FromXml could not use
// it.
bool CIoViewManager::SetUnlistedViewClass(const CString& StrXmlName, CRuntimeClass* pClass) {
  if (StrXmlName.IsEmpty() || !pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CIoViewBase))) return false;
  UnlistedViews()[StrXmlName] = pClass;
  return true;
}

CRuntimeClass* CIoViewManager::FindUnlistedViewClass(const CString& StrXmlName) {
  auto it = UnlistedViews().find(StrXmlName);
  return it == UnlistedViews().end() ? nullptr : it->second;
}

// Follows the same steps as a normal view in FromXml, including the paired view and tab, so an
// unknown element keeps its place in the tab order.
bool CIoViewManager::AddKeptView(const TiXmlElement& Element, const CString& StrName, const CString& StrTab,
                                 const CString& StrTrad) {
  auto* v = new CIoViewKept;
  v->Keep(Element, StrName);
  v->SetOwnerManager(this);
  const CRect rc(0, 0, 0, 0);
  if (!v->Create(0x40000100, this, &rc, kViewId)) {
    delete v;
    return false;
  }
  v->m_StrTabShowName = StrTab;
  v->m_StrTabShowTradName = StrTrad;
  m_IoViewsPtr.Add(v);
  m_GuiTabWnd.Addtab(StrTab, StrTrad, StrTab, StrName, CString());
  m_GuiTabWnd.SetTabIcon(m_GuiTabWnd.GetCount() - 1, 0);
  return true;
}

// Builds the text for a new manager without a tab bar. bWithoutView wins over pView, and pView is
// only asked for its default text, never stored here.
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
      // The temporary object can go at once, since AppendParsed has copied what its text held.
      delete o;
    }
  }
  return PrintElement(e) + u"\n";
}
