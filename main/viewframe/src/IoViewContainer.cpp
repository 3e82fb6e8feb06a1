/*
 * Shows a set of cells one layout id at a time, each cell a row or column of child views, and
 * draws a tab strip above them. FromXml builds cells, views and tabs from the layout, and ToXml
 * writes them back. A tab click reaches OnLButtonDown2 and then ShowCell, which records the layout
 * id, has LayoutCells place the chosen views and hide the others, and lets SyncLinkedContainers
 * switch containers of the same group. The layout id ties tabs, cells and m_iCurLayoutId together.
 * The cells own their views, which DeleteCellViews frees.
 */
#include "IoViewContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FaceScheme.h"
#include "GuiTabSkin.h"
#include "IoViewKept.h"
#include "IoViewObject.h"
#include "MPIChildFrame.h"
#include "NewMenu.h"
#include "PinYin.h"
#include "ViewFrameHost.h"
#include "WrapView.h"
#include "XmlReader.h"

namespace vframe {

IMPLEMENT_DYNCREATE(CIoViewContainer, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewContainer, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }
// A null pointer gives an empty string, so an attribute that is absent reads like one that is
// empty.
CString W(const char* s) { return s ? qtstr::FromUtf8(s) : CString(); }

// FromHandlePermanent finds only windows that already have a lasting C++ object and makes no
// temporary wrapper, so the cast rests on the object's real class. Other handles give null.
template <class T>
T* WndAs(HWND h) {
  CWnd* w = h ? CWnd::FromHandlePermanent(h) : nullptr;
  return w && w->IsKindOf(T::GetThisClass()) ? static_cast<T*>(w) : nullptr;
}

// The parts of a list split at ",".
std::vector<CString> SplitList(const CString& StrText) {
  std::vector<CString> out;
  if (StrText.IsEmpty()) return out;
  int start = 0;
  // The test is <= so that an empty part after a last comma counts too: "4," gives "4" and "",
  // while "4" gives one part. Only an empty text gives no parts, and ReadCell relies on these
  // counts.
  while (start <= StrText.GetLength()) {
    int comma = StrText.Find(u',', start);
    if (comma < 0) comma = StrText.GetLength();
    out.push_back(StrText.Mid(start, comma - start));
    start = comma + 1;
  }
  return out;
}

// The reverse of SplitList for parts without a comma. An empty array gives an empty text, which
// SplitList reads back as no parts.
template <class T, class F>
CString JoinList(const CArray<T>& a, F fmt) {
  CString out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    if (i) out += u",";
    out += fmt(a[i]);
  }
  return out;
}

// The containers below a window, depth first.
void CollectContainers(HWND h, std::vector<CIoViewContainer*>& out) {
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    // A container is added before those inside it, and the search goes on below it, so nested
    // containers are found as well.
    if (CIoViewContainer* v = WndAs<CIoViewContainer>(c)) out.push_back(v);
    CollectContainers(c, out);
  }
}

CMDIFrameWnd* MainFrame() {
  CViewFrameHost* h = CViewFrameHost::Get();
  return h ? h->GetMDIFrame() : nullptr;
}

}  // namespace

// ---- cells ----

bool CIoViewContainer::T_Cell::IsValid() const {
  const INT_PTR n = aViews.GetSize();
  if (n < 1 || aHSpace.GetSize() != n || aVSpace.GetSize() != n || aPercent.GetSize() != n) return false;
  for (INT_PTR i = 0; i < n; ++i)
    if (!aViews[i] || !::IsWindow(aViews[i]->m_hWnd)) return false;
  return true;
}

// Gaps are taken off first and the percentages share what is left. In a row 1000 wide with gaps 0
// and 4 and shares 0.3 and 0.7, 996 is shared: the first unit runs from 0 to 298, the second from
// 302 to 1000.
void CIoViewContainer::T_Cell::LayoutUnits(bool bHorizontal, const CRect& rcArea, std::vector<T_CellUnit>& aUnits) {
  int sumH = 0, sumV = 0;
  for (const T_CellUnit& u : aUnits) sumH += u.iHSpace, sumV += u.iVSpace;
  const int h = rcArea.Height() - sumV;
  const int w = rcArea.Width() - sumH;
  const size_t n = aUnits.size();
  if (bHorizontal) {
    int x = rcArea.left;
    for (size_t i = 0; i < n; ++i) {
      T_CellUnit& u = aUnits[i];
      u.rc.left = x + u.iHSpace;
      u.rc.top = rcArea.top;
      u.rc.bottom = u.rc.top + h;
      // The last unit ends at the edge of the area whatever its percentage, so pixels lost by
      // cutting to int, or shares that don't add up to 1, leave no strip uncovered at the end.
      u.rc.right = i + 1 == n ? rcArea.right : u.rc.left + static_cast<int>(static_cast<float>(w) * u.fPercent);
      x = u.rc.right;
    }
  } else {
    int y = rcArea.top;
    for (size_t i = 0; i < n; ++i) {
      T_CellUnit& u = aUnits[i];
      u.rc.left = rcArea.left;
      u.rc.top = y + u.iVSpace;
      u.rc.right = w;
      u.rc.bottom = i + 1 == n ? rcArea.bottom : u.rc.top + static_cast<int>(static_cast<float>(h) * u.fPercent);
      y = u.rc.bottom;
    }
  }
}

void CIoViewContainer::T_Cell::Layout(const CRect& rcArea) {
  // An incomplete cell is left as it is; none of its views is moved, shown or activated.
  if (!IsValid()) return;
  std::vector<T_CellUnit> units;
  for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
    T_CellUnit u;
    u.pView = aViews[i];
    u.iHSpace = aHSpace[i];
    u.iVSpace = aVSpace[i];
    u.fPercent = aPercent[i];
    units.push_back(u);
  }
  LayoutUnits(bHorizontal, rcArea, units);
  for (T_CellUnit& u : units) {
    CIoViewBase* v = u.pView;
    // The view is marked as shown and told it is active before it is moved, so size handling in
    // the view already sees the shown state.
    v->m_bShowInContainer = 1;
    v->OnIoViewActive();
    if (auto* host = DYNAMIC_DOWNCAST(CWrapView, v->GetParent())) {
      // A view inside a wrap window fills it from 0,0, and the wrap window takes the place in the
      // cell. The first move sets the size without painting, and the last one repaints once the
      // view has its final size too.
      host->MoveWindow(&u.rc, FALSE);
      v->MoveWindow(0, 0, u.rc.Width(), u.rc.Height(), FALSE);
      host->MoveWindow(&u.rc, TRUE);
      v->ShowWindow(SW_SHOW);
      host->BringWindowToTop();
    } else {
      v->MoveWindow(&u.rc, TRUE);
      v->ShowWindow(SW_SHOW);
      v->BringWindowToTop();
    }
    // Data is asked for last, when the view has its size and is visible.
    v->RequestViewData();
  }
}

CIoViewContainer::CIoViewContainer() = default;

CIoViewContainer::~CIoViewContainer() { DeleteAllCells(); }

// Frees the views of a cell together with their wrap windows and leaves the view list empty, so a
// second call does nothing. The spacing and percentage lists stay, which is why DeleteAllCells
// also drops the cells themselves.
void CIoViewContainer::DeleteCellViews(T_Cell& Cell) {
  for (INT_PTR i = 0; i < Cell.aViews.GetSize(); ++i) {
    CIoViewBase* v = Cell.aViews[i];
    if (!v) continue;
    // The wrap window is looked up first because the parent can't be asked for once the view's
    // window is gone. It is destroyed after the view, so the view never loses its window through
    // its parent.
    CWnd* host = v->m_hWnd ? DYNAMIC_DOWNCAST(CWrapView, v->GetParent()) : nullptr;
    if (v->m_hWnd) v->DestroyWindow();
    delete v;
    if (host && host->m_hWnd) host->DestroyWindow();
  }
  Cell.aViews.RemoveAll();
}

void CIoViewContainer::DeleteAllCells() {
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) DeleteCellViews(m_aCells[i]);
  m_aCells.RemoveAll();
}

// ---- element ----

bool CIoViewContainer::ReadCell(TiXmlElement* pElement, T_Cell& Cell) {
  if (!pElement || std::strcmp(pElement->Value(), "Cell") != 0) return false;
  if (const char* v = pElement->Attribute("hor")) Cell.bHorizontal = std::atoi(v) != 0;
  if (const char* v = pElement->Attribute("layoutid")) Cell.iLayoutId = std::atoi(v);
  if (const char* v = pElement->Attribute("bindVirtualWnd"))
    for (const CString& s : SplitList(W(v))) Cell.aLinkedVirtualWnds.Add(s);
  if (const char* v = pElement->Attribute("virtualWnd")) Cell.StrVirtualWnd = W(v);
  if (const char* v = pElement->Attribute("simple_name")) Cell.StrSimpleName = W(v);
  if (const char* v = pElement->Attribute("trad_name")) Cell.StrTradName = W(v);
  for (const CString& s : SplitList(W(pElement->Attribute("vspace")))) Cell.aVSpace.Add(_wtoi(s));
  for (const CString& s : SplitList(W(pElement->Attribute("hspace")))) Cell.aHSpace.Add(_wtoi(s));
  // a fraction of the cell: 0..1, whatever the file holds (1e30, nan)
  for (const CString& s : SplitList(W(pElement->Attribute("percent")))) {
    const double f = _wtof(s);
    Cell.aPercent.Add(std::isfinite(f) ? static_cast<float>(std::clamp(f, 0.0, 1.0)) : 0.0f);
  }
  // Checked before any window is created, so a cell with uneven lists is refused without cleanup.
  // For example, vspace "0,0" with percent "1" fails.
  if (Cell.aVSpace.GetSize() != Cell.aHSpace.GetSize() || Cell.aVSpace.GetSize() != Cell.aPercent.GetSize())
    return false;
  CMPIChildFrame* frame = GetParentChildFrame();
  for (TiXmlElement* c = pElement->FirstChildElement(); c; c = c->NextSiblingElement()) {
    // Elements with another name are skipped and don't make the cell fail.
    if (std::strcmp(c->Value(), GetXmlElementValue()) != 0) continue;
    const char* type = c->Attribute(GetXmlElmAttrIoViewType());
    const T_IoViewObject* t = type ? CFaceScheme::FindIoViewObjectByXmlName(W(type)) : nullptr;
    // a type not known or not built yet is kept as read
    const bool bKept = !t || !t->m_pRuntimeClass || !t->m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CIoViewBase));
    const char* tab = c->Attribute(GetXmlElmAttrTabName());
    const char* trad = c->Attribute(GetXmlElmAttrTabTradName());
    if (!frame) return false;
    CWnd* host = frame->CreateWrapView(++m_nNextChildId);
    if (!host) return false;
    // The frame creates the wrap window, but it has to be a child of this container, since Layout
    // places it in this container's client coordinates.
    host->SetParent(this);
    // The name falls back from the known type's name to the type text in the file, then to a fixed
    // word, so a kept view has something to show as well.
    const CString StrName = t ? t->m_StrSimpName : type && *type ? W(type) : CString(u"IoView");
    CIoViewBase* v = nullptr;
    if (bKept) {
      auto* k = new CIoViewKept;
      k->Keep(*c, StrName);
      v = k;
    } else {
      v = static_cast<CIoViewBase*>(t->m_pRuntimeClass->CreateObject());
    }
    if (!v) {
      // Until the view is in Cell.aViews nothing else knows the wrap window, so each failure up to
      // that point has to destroy it here.
      host->DestroyWindow();
      return false;
    }
    if (!bKept) v->SetCenterManager(GetCenterManager());
    v->SetOwnerManager(GetOwnerManager());
    const CRect rc(0, 0, 0, 0);
    if (!v->Create(WS_CHILD | SS_NOTIFY, host, &rc, ++m_nNextChildId)) {
      delete v;
      host->DestroyWindow();
      return false;
    }
    v->m_StrTabShowName = tab ? W(tab) : StrName;
    v->m_StrTabShowTradName = trad ? W(trad) : t ? t->m_StrTradName : StrName;
    Cell.aViews.Add(v);  // owned by the cell from here, also when reading it fails
    if (!v->FromXml(c)) return false;
  }
  return true;
}

// Reads the cells of one group in file order. The first cell that fails is released and ends the
// group, while the cells read before it stay.
void CIoViewContainer::ReadCellGroup(TiXmlElement* pElement, bool bLocker) {
  for (TiXmlElement* c = pElement->FirstChildElement(); c; c = c->NextSiblingElement()) {
    T_Cell cell;
    cell.bLocker = bLocker;
    if (!ReadCell(c, cell)) {
      DeleteCellViews(cell);
      return;
    }
    // The array takes a copy holding the same view pointers. From here the views belong to
    // m_aCells, and the local cell must not be released.
    m_aCells.Add(cell);
  }
}

bool CIoViewContainer::FromXml(TiXmlElement* pElement) {
  // These checks come before anything is changed, so a refused element leaves the present cells
  // and tabs untouched.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0 || !GetCenterManager()) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || W(type) != GetXmlTypeName()) return false;
  if (const char* r = pElement->Attribute(GetXmlElmAttrRelativeId())) SetRelativeId(W(r));
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  // The old views go before the new ones are read; otherwise the new cells would be added behind
  // the old ones.
  DeleteAllCells();
  if (const char* v = pElement->Attribute("showtab")) m_bShowTab = std::atoi(v) != 0;
  if (const char* v = pElement->Attribute("tabheight")) m_iTabHeight = static_cast<int>(std::atol(v));
  if (const char* v = pElement->Attribute("bindViewContainerGroup")) m_StrGroup = W(v);
  for (TiXmlElement* c = pElement->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const bool tab = std::strcmp(c->Value(), "Tab") == 0;
    // Tab and Locker groups may come in any order and number, but the first element of another
    // name ends the reading.
    if (!tab && std::strcmp(c->Value(), "Locker") != 0) break;
    ReadCellGroup(c, !tab);
  }
  if (m_wndTab.m_hWnd) m_wndTab.DeleteAll();
  bool locker = false;
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) {
    const T_Cell& c = m_aCells[i];
    // Locker cells get no tab of their own. They share one extra tab at the end, whose menu lists
    // them.
    if (c.bLocker) {
      locker = true;
      continue;
    }
    CString id;
    // The layout id is stored as the tab's value text, which FindTabOfLayout and OnLButtonDown2
    // turn back into a number.
    id.Format(u"%d", c.iLayoutId);
    m_wndTab.Addtab(c.StrSimpleName, c.StrTradName, c.StrSimpleName, c.StrSimpleName, id);
  }
  // This value has to match kLockerTabValue, or a click on the shared tab would be taken for a
  // layout id.
  if (locker) m_wndTab.Addtab(u"更多▼", u"更多▼", u"更多", u"更多", u"255");
  if (m_wndTab.GetCount() > 0) m_wndTab.SetCurtab(0, false);
  // Only a note for the next OnPaint, which calls OnLayoutLoaded once.
  m_bLayoutLoaded = true;
  return true;
}

CString CIoViewContainer::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), U8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), U8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), U8(m_StrTabShowTradName).c_str());
  e.SetAttribute("tabheight", m_iTabHeight);
  e.SetAttribute("showtab", m_bShowTab ? 1 : 0);
  e.SetAttribute("bindViewContainerGroup", U8(m_StrGroup).c_str());
  e.SetAttribute(GetXmlElmAttrRelativeId(), U8(GetRelativeId()).c_str());
  // Normal cells are written first and locker cells second, each in array order, so reading the
  // text back gives the same tab order. Both groups are written even when empty.
  for (bool locker : {false, true}) {
    TiXmlElement group(locker ? "Locker" : "Tab");
    for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) {
      const T_Cell& c = m_aCells[i];
      if (c.bLocker != locker) continue;
      TiXmlElement cell("Cell");
      cell.SetAttribute("hor", c.bHorizontal ? 1 : 0);
      cell.SetAttribute("layoutid", c.iLayoutId);
      cell.SetAttribute("simple_name", U8(c.StrSimpleName).c_str());
      cell.SetAttribute("trad_name", U8(c.StrTradName).c_str());
      auto num = [](int v) {
        CString s;
        s.Format(u"%d", v);
        return s;
      };
      cell.SetAttribute("vspace", U8(JoinList(c.aVSpace, num)).c_str());
      cell.SetAttribute("hspace", U8(JoinList(c.aHSpace, num)).c_str());
      cell.SetAttribute("percent", U8(JoinList(c.aPercent, [](float v) {
                                     CString s;
                                     s.Format(u"%0.1f", static_cast<double>(v));
                                     return s;
                                   })).c_str());
      cell.SetAttribute("virtualWnd", U8(c.StrVirtualWnd).c_str());
      cell.SetAttribute("bindVirtualWnd",
                        U8(JoinList(c.aLinkedVirtualWnds, [](const CString& s) { return s; })).c_str());
      for (INT_PTR k = 0; k < c.aViews.GetSize(); ++k) {
        if (!c.aViews[k]) continue;
        TiXmlDocument d;
        // A view hands over its state as text, so it is parsed again and its root copied into the
        // cell. A view whose text has no root element is left out.
        ReadXmlText(d, U8(c.aViews[k]->ToXml()), TIXML_ENCODING_UTF8);
        if (TiXmlElement* v = d.RootElement()) cell.InsertEndChild(*v);
      }
      group.InsertEndChild(cell);
    }
    e.InsertEndChild(group);
  }
  return FinishXml(e);
}

// ---- switching ----

int CIoViewContainer::FindTabOfLayout(int iLayoutId) const {
  int value = iLayoutId;
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i)
    if (m_aCells[i].iLayoutId == iLayoutId && m_aCells[i].bLocker) value = kLockerTabValue;
  for (int t = 0; t < m_wndTab.GetCount(); ++t)
    if (_wtoi(m_wndTab.GetTabsValue(t)) == value) return t;
  return -1;
}

// False means there is no main frame or the right check refused. True doesn't prove a switch: it
// is also returned when the layout is already current or no tab stands for it.
bool CIoViewContainer::ShowCell(int iLayoutId) {
  if (!MainFrame()) return false;
  // The right check applies only while the container is visible, and it gets the name of the first
  // cell with this id, converted by ConvertHZToPY.
  if (m_hWnd && IsWindowVisible()) {
    for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) {
      if (m_aCells[i].iLayoutId != iLayoutId) continue;
      if (s_fnRightCheck && !s_fnRightCheck(ConvertHZToPY(m_aCells[i].StrSimpleName))) return false;
      break;
    }
  }
  if (iLayoutId == m_iCurLayoutId) return true;
  const int tab = FindTabOfLayout(iLayoutId);
  if (tab < 0) return true;
  if (m_wndTab.m_hWnd && m_wndTab.GetCurtab() != tab) m_wndTab.SetCurtab(tab, true);
  // the id is current before the links are followed, so a loop of links
  // finds every container already switched
  m_iCurLayoutId = iLayoutId;
  LayoutCells(iLayoutId);
  SyncLinkedContainers(iLayoutId);
  return true;
}

// Places every cell with this id and hides the views of all others. It also runs on each resize,
// so OnIoViewActive and OnIoViewDeactive can come repeatedly without a switch in between.
void CIoViewContainer::LayoutCells(int iLayoutId) {
  if (!m_hWnd) return;
  CRect area;
  GetClientRect(&area);
  // The strip takes the top of the client area, so the cells begin below it.
  if (m_bShowTab) area.top = m_iTabHeight;
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) {
    T_Cell& c = m_aCells[i];
    if (c.iLayoutId != iLayoutId) continue;
    c.Layout(area);
    for (INT_PTR k = 0; k < c.aViews.GetSize(); ++k)
      if (c.aViews[k]) c.aViews[k]->OnEnterCommand(iLayoutId);
  }
  // The others are hidden only after the chosen views are up, which keeps the bare background from
  // showing between the two.
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) {
    T_Cell& c = m_aCells[i];
    if (c.iLayoutId == iLayoutId) continue;
    for (INT_PTR k = 0; k < c.aViews.GetSize(); ++k) {
      CIoViewBase* v = c.aViews[k];
      if (!v) continue;
      v->m_bShowInContainer = 0;
      v->OnIoViewDeactive();
      if (v->m_hWnd && v->IsWindowVisible()) v->ShowWindow(SW_HIDE);
    }
  }
}

// For each name the shown cell links to, switches the first container of the same group that has a
// cell of that name. A container without a group links to nothing.
void CIoViewContainer::SyncLinkedContainers(int iLayoutId) {
  CMDIFrameWnd* main = MainFrame();
  if (!main || m_StrGroup.IsEmpty() || m_bSyncing) return;
  const T_Cell* cell = nullptr;
  for (INT_PTR i = 0; i < m_aCells.GetSize() && !cell; ++i)
    if (m_aCells[i].iLayoutId == iLayoutId) cell = &m_aCells[i];
  if (!cell) return;
  // A copy, because cell points into m_aCells and the switches below run code of other views and
  // containers.
  const CArray<CString> names(cell->aLinkedVirtualWnds);
  std::vector<CIoViewContainer*> all;
  if (main->m_hWndMDIClient) CollectContainers(main->m_hWndMDIClient, all);
  // While this is set, a linked container can still switch this one back through ShowCell, but
  // that switch doesn't start a second round over the links.
  m_bSyncing = true;
  for (INT_PTR n = 0; n < names.GetSize(); ++n) {
    for (CIoViewContainer* other : all) {
      if (other == this || other->m_StrGroup != m_StrGroup || !other->HasTabNamed(names[n])) continue;
      // The ids are gathered before the first switch, so the loop doesn't walk the other
      // container's cells while ShowCell works on them.
      std::vector<int> ids;
      for (INT_PTR i = 0; i < other->m_aCells.GetSize(); ++i)
        if (other->m_aCells[i].StrVirtualWnd == names[n]) ids.push_back(other->m_aCells[i].iLayoutId);
      for (int id : ids) other->ShowCell(id);
      break;
    }
  }
  m_bSyncing = false;
}

bool CIoViewContainer::HasTabNamed(const CString& StrName) const {
  // An empty name matches nothing, so the blank part of a link list such as "a,,b" doesn't pick
  // cells that have no name.
  if (StrName.IsEmpty()) return false;
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i)
    if (m_aCells[i].StrVirtualWnd == StrName) return true;
  return false;
}

void CIoViewContainer::ShowTabNamed(const CString& StrName) {
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i)
    if (m_aCells[i].StrVirtualWnd == StrName) {
      ShowCell(m_aCells[i].iLayoutId);
      return;
    }
}

// Cells without views are passed over. The result is null before a layout is chosen or when its
// cells are empty, and the view stays owned by its cell.
CIoViewBase* CIoViewContainer::GetCurrentCellFirstView() {
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i)
    if (m_aCells[i].iLayoutId == m_iCurLayoutId && m_aCells[i].aViews.GetSize() > 0) return m_aCells[i].aViews[0];
  return nullptr;
}

unsigned long CIoViewContainer::OnLButtonDown2(CPoint point, long lTab) {
  const int id = m_wndTab.m_hWnd && lTab >= 0 && lTab < m_wndTab.GetCount() ? _wtoi(m_wndTab.GetTabsValue(lTab)) : -1;
  // The shared tab opens a menu of the locker cells at the cursor, from s_fnLockerMenu if it is
  // set and otherwise built here. Any other tab switches directly.
  if (id == kLockerTabValue) {
    CArray<const T_Cell*> lockers;
    for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i)
      if (m_aCells[i].bLocker) lockers.Add(&m_aCells[i]);
    CPoint pt;
    ::GetCursorPos(&pt);
    int chosen = 0;
    if (s_fnLockerMenu) {
      chosen = s_fnLockerMenu(this, lockers, pt);
    } else {
      CNewMenu menu;
      menu.CreatePopupMenu();
      for (INT_PTR i = 0; i < lockers.GetSize(); ++i)
        menu.AppendMenuW(MF_STRING, static_cast<UINT_PTR>(lockers[i]->iLayoutId),
                         CGuiTabWnd::GetLanguageStatus() ? lockers[i]->StrSimpleName : lockers[i]->StrTradName);
      chosen = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this));
    }
    if (chosen) ShowCell(chosen);
  } else {
    ShowCell(id);
  }
  return 1;
}

// ---- window ----

void CIoViewContainer::ApplyTabColors() {
  if (m_wndTab.m_hWnd) ApplySkinTabColors(m_wndTab);
}

void CIoViewContainer::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 2) {
    ApplyTabColors();
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
}

int CIoViewContainer::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  if (!m_wndTab.m_hWnd) {
    // The strip starts with no size; OnSize gives it its width and height.
    const CRect rc(0, 0, 0, 0);
    m_wndTab.Create(WS_CHILD | WS_VISIBLE, rc, this, kTabStripId);
    m_wndTab.SetALingTabs(static_cast<CGuiTabWnd::AlingTab>(0));
    m_wndTab.SetFontHeight(14);
    m_wndTab.SetTabSpace(1);
    m_wndTab.SetLayoutStyle(CGuiTabWnd::ELSEqual);
    m_wndTab.SetUserCB(this);
    ApplyTabColors();
  }
  return 1;
}

void CIoViewContainer::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // A size message can come before the strip exists, and then only the base class handles it.
  if (!m_wndTab.m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  if (m_bShowTab) {
    m_wndTab.AjustTabs(rc);
    m_wndTab.ShowWindow(SW_SHOW);
    m_wndTab.MoveWindow(0, 0, rc.Width(), m_iTabHeight, TRUE);
  } else {
    m_wndTab.ShowWindow(SW_HIDE);
  }
  if (m_wndTab.GetCount() > 0) LayoutCells(m_iCurLayoutId);
  m_wndTab.SetCurtab(m_wndTab.GetCurtab(), false);
}

void CIoViewContainer::OnPaint() {
  // Constructing the paint DC validates the window even though nothing is drawn with it; without
  // it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (m_bLayoutLoaded) {
    // Cleared before the call, so a paint caused by OnLayoutLoaded doesn't call it again.
    m_bLayoutLoaded = false;
    OnLayoutLoaded();
  }
  if (IsWindowVisible()) {
    if (IsInViewSizing() || GetSizingState())
      LockRedraw();
    else
      UnlockRedraw();
  }
}

BOOL CIoViewContainer::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetIoViewColor(15));
  // TRUE tells Windows that the background is done, so it isn't erased a second time.
  return TRUE;
}

void CIoViewContainer::OnDestroy() {
  // WM_DESTROY reaches a parent before its children are destroyed, so the views can still close
  // their own windows here. The destructor then finds no cells left.
  DeleteAllCells();
  CIoViewBase::OnDestroy();
}

}  // namespace vframe
