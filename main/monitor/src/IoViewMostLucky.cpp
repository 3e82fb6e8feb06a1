// The multi-merch panel: restore, the cells' merchs, paging and layout.
#include "IoViewMostLucky.h"

#include <algorithm>
#include <cstring>

#include "AbsCenterManager.h"
#include "GdiPlus.h"
#include "HotKey.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchPanel.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "WrapView.h"

// Shows a grid of views of one type, each holding a different merch, in sequence from a starting
// merch. FromXml or the first merch change sets the grid's size and cell type, MakeCells builds
// the cells, HandOut gives them their merchs and RecalcLayout places and shows them. Each cell
// sits in a wrapper window whose parent is this panel, and layout, deletion and key handling rely
// on that nesting. m_aCells runs row by row and holds either a whole grid or nothing, so its size
// equals m_iRow * m_iColumn whenever cells exist.
IMPLEMENT_DYNCREATE(CIoViewMostLucky, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMostLucky, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(CIoViewMostLucky::kKeySpiritMessage, OnKeySpirit)
ON_MESSAGE(CIoViewMostLucky::kRenewCellsMessage, OnRenewCells)
END_MESSAGE_MAP()

namespace {

const bool s_bMostLuckyRegistered = SetIoViewTypeClass(33420, RUNTIME_CLASS(CIoViewMostLucky));
// shared by every panel of the process: the first id handed out is 5430
UINT g_uiLuckyIds = 5429;

// A null attribute becomes an empty string, so callers can pass the result of Attribute()
// directly.
CString LuckyText(const char* s) { return s ? CString(_A2W(s)) : CString(); }

}  // namespace

CIoViewMostLucky::CIoViewMostLucky() = default;

CIoViewMostLucky::~CIoViewMostLucky() {
  // Gives up the key spirit ownership that OnKeySpiritResult may have taken, before the cells go.
  SetKeySpiritOwner(false, 6);
  DeleteCells();
}

void CIoViewMostLucky::DeleteCells() {
  for (CIoViewBase* v : m_aCells) {
    if (!v) continue;
    // The wrapper is looked up first because GetParent needs the cell's window. The order is cell
    // window, cell object, wrapper; comparing with this keeps a cell parented directly to the
    // panel from taking the panel down with it.
    CWnd* wrap = v->m_hWnd ? v->GetParent() : nullptr;
    if (v->m_hWnd) v->DestroyWindow();
    delete v;
    if (wrap && wrap->m_hWnd && wrap != this) wrap->DestroyWindow();
  }
  m_aCells.clear();
}

int CIoViewMostLucky::OnCreate(LPCREATESTRUCT) {
  LoadFaceFromScheme(this);
  // OnPaint fills the whole client area; clipping the children keeps that fill off the cells.
  ModifyStyle(0, WS_CLIPCHILDREN);
  return 1;
}

// ---- restore and the element ----

bool CIoViewMostLucky::FromXml(TiXmlElement* e) {
  // The centre manager must be set beforehand, since the cells and the merch lookup both depend on
  // it.
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0 || !m_pCenterManager) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  // The type attribute is required here and must match exactly.
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  // The code and market used when the element names none.
  CString code = u"00001";
  int market = 2002;
  // (the element names its cells' type: a default grid's type does not stand in)
  m_StrChildView = LuckyText(e->Attribute("ChildView"));
  // the grid's size comes from the file: at most 8 x 8, never negative
  auto size = [](const char* v, int& out) {
    if (!v) return;
    const long n = strtol(v, nullptr, 10);
    // A missing attribute keeps the current value. "-3" becomes 1 and large numbers are cut to
    // kMaxCells, while "0" and text such as "abc" give 0. A zero makes a grid without cells, which
    // RecalcLayout leaves before it divides.
    out = n == 0 ? 0 : static_cast<int>(std::clamp<long>(n, 1, kMaxCells));
  };
  size(e->Attribute("Row"), m_iRow);
  size(e->Attribute("Column"), m_iColumn);
  if (const char* v = e->Attribute("MerchCode")) code = LuckyText(v);
  if (const char* v = e->Attribute("MakretId")) market = static_cast<int>(strtol(v, nullptr, 10));
  if (const char* v = e->Attribute("TabName")) m_StrTabName = LuckyText(v);
  if (const char* v = e->Attribute("ChildViewTabName")) m_StrChildViewTabName = LuckyText(v);
  auto gap = [](const char* v, int& out) {
    // Gaps stay within 0 to 20 pixels: "25" gives 20 and "-4" gives 0.
    if (v) out = static_cast<int>(std::clamp<long>(strtol(v, nullptr, 10), 0, 20));
  };
  gap(e->Attribute("SpliteH"), m_iSpliteH);
  gap(e->Attribute("SpliteV"), m_iSpliteV);
  // Needs the cell type and the grid size read above. On failure the stored merch is left as it
  // was, though fonts, colours and sizes have already been taken over.
  if (!MakeCells()) return false;
  m_StrTabShowName = m_StrTabName;
  // The values from the element are stored first, so a merch that can't be found is still written
  // back by ToXml; a found merch replaces them with its own.
  m_iMarketIdXml = market;
  m_StrMerchCodeXml = code;
  CMerch* merch = nullptr;
  if (m_pCenterManager->GetMerchManager().FindMerch(code, market, merch) && merch) {
    m_pMerchXml = merch;
    m_iMarketIdXml = merch->m_iMarketId;
    m_StrMerchCodeXml = merch->m_StrMerchCode;
  } else {
    merch = nullptr;
  }
  HandOut(merch);
  RecalcLayout();
  return true;
}

// Builds m_iRow * m_iColumn cells of the type named in m_StrChildView and replaces the old ones.
// The result is all or nothing.
bool CIoViewMostLucky::MakeCells() {
  const T_IoViewObject* row = FindIoViewTypeInfoByXmlName(m_StrChildView);
  // Type and frame are checked before DeleteCells, so an unknown type or an absent frame leaves
  // the existing grid standing.
  if (!row || !row->m_pRuntimeClass) return false;
  CMPIChildFrame* frame = GetParentChildFrame();
  if (!frame) return false;
  DeleteCells();
  const int count = m_iRow * m_iColumn;
  for (int i = 0; i < count; ++i) {
    // Each cell takes two ids from the shared counter: the first gets 5430 for its wrapper and
    // 5431 for its view, and a 2 x 2 grid ends at 5437. Ids are not given back.
    CWnd* wrap = frame->CreateWrapView(++g_uiLuckyIds);
    if (!wrap) break;
    // The frame creates the wrapper, but it has to be a child of the panel: layout uses panel
    // coordinates, and OnKeySpiritResult recognises a cell by its grandparent.
    wrap->SetParent(this);
    CObject* obj = row->m_pRuntimeClass->CreateObject();
    auto* view = obj ? DYNAMIC_DOWNCAST(CIoViewBase, obj) : nullptr;
    if (!view) {
      // An object that is not a CIoViewBase is deleted through the base pointer; if none was
      // created, deleting null does nothing. This cell is not in m_aCells yet, so DeleteCells
      // would not reach its wrapper.
      delete obj;
      wrap->DestroyWindow();
      break;
    }
    view->m_StrTabShowName = m_StrChildViewTabName;
    view->SetCenterManager(m_pCenterManager);
    const CRect empty(0, 0, 0, 0);
    // Created empty and without WS_VISIBLE; RecalcLayout gives the cell its size and shows it.
    if (!view->Create(WS_CHILD | SS_NOTIFY, wrap, &empty, ++g_uiLuckyIds)) {
      delete view;
      wrap->DestroyWindow();
      break;
    }
    m_aCells.push_back(view);
  }
  if (static_cast<int>(m_aCells.size()) != count) {
    // a partial grid is not kept: its views are deleted, not only forgotten
    DeleteCells();
    return false;
  }
  return true;
}

// Only the starting merch is written, not the merch of each cell. PageMerchs doesn't change the
// stored code, so paging leaves no trace in the element.
CString CIoViewMostLucky::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), qtstr::ToUtf8(m_StrMerchCodeXml).c_str());
  e.SetAttribute(GetXmlElmAttrMarketId(), m_iMarketIdXml);
  e.SetAttribute("ChildView", qtstr::ToUtf8(m_StrChildView).c_str());
  e.SetAttribute("Row", m_iRow);
  e.SetAttribute("Column", m_iColumn);
  e.SetAttribute("TabName", qtstr::ToUtf8(m_StrTabName).c_str());
  e.SetAttribute("ChildViewTabName", qtstr::ToUtf8(m_StrChildViewTabName).c_str());
  e.SetAttribute("SpliteH", m_iSpliteH);
  e.SetAttribute("SpliteV", m_iSpliteV);
  return FinishXml(e) + u"\n";
}

// ---- merchs ----

void CIoViewMostLucky::Show(CIoViewBase* pCell, CMerch* pMerch) {
  // The merch is set before the forced update, so the cell updates for the new one. pMerch must
  // not be null.
  pCell->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  pCell->OnVDataForceUpdate();
}

// With four cells and start A, followed by B, C and D, the cells show A, B, C, D in row order.
// Once FindNextMerch returns null, the remaining cells keep what they had; a null start changes
// nothing.
void CIoViewMostLucky::HandOut(CMerch* pStart) {
  CMerch* running = pStart;
  for (CIoViewBase* cell : m_aCells) {
    if (cell && running) Show(cell, running);
    running = running ? FindNextMerch(running, FALSE) : nullptr;
  }
}

void CIoViewMostLucky::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || !m_pCenterManager) return;
  // a panel inserted without an element of its own: two by two intraday trends
  if (m_aCells.empty() && m_StrChildView.IsEmpty() && m_hWnd) {
    m_StrChildView = kDefaultChildView;
    m_iRow = m_iColumn = 2;
    if (MakeCells()) {
      RecalcLayout();
      // made while the inserting frame has not shown the panel yet: a cell whose data the centre
      // already holds builds its chart when it asks again, shown
      PostMessage(kRenewCellsMessage, 0, 0);
    } else {
      // Cleared again so that the next merch change can try once more.
      m_StrChildView.Empty();
      m_iRow = m_iColumn = 0;
    }
  }
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  HandOut(pMerch);
}

LRESULT CIoViewMostLucky::OnRenewCells(WPARAM, LPARAM) {
  // Layout comes first because it shows the cells, and the updates are meant for shown cells.
  RecalcLayout();
  for (CIoViewBase* cell : m_aCells)
    if (cell && cell->m_hWnd) cell->OnVDataForceUpdate();
  return 0;
}

// Moves the whole grid on by one page. Cells showing M5 to M8 go forward to M9 to M12, or back to
// M1 to M4.
void CIoViewMostLucky::PageMerchs(bool bBack) {
  if (m_aCells.empty()) return;
  // Painting is held back while the cells change one by one; the RedrawWindow at the end then
  // draws them all together.
  SendMessage(WM_SETREDRAW, FALSE, 0);
  if (bBack) {
    // Read before the loop overwrites any cell. Going back, the cells are filled from the last to
    // the first, so M4 lands in the last cell and M1 in the first, and reading order is kept.
    CMerch* running = m_aCells.front() ? m_aCells.front()->GetIoViewMerch() : nullptr;
    for (auto it = m_aCells.rbegin(); it != m_aCells.rend(); ++it) {
      running = running ? FindNextMerch(running, TRUE) : nullptr;
      if (*it && running) Show(*it, running);
    }
  } else {
    // Starts from the last cell. If only M9 follows M8, the first cell gets M9 and the others keep
    // their merchs.
    CMerch* running = m_aCells.back() ? m_aCells.back()->GetIoViewMerch() : nullptr;
    for (CIoViewBase* cell : m_aCells) {
      running = running ? FindNextMerch(running, FALSE) : nullptr;
      if (cell && running) Show(cell, running);
    }
  }
  SendMessage(WM_SETREDRAW, TRUE, 0);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CIoViewMostLucky::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP) {
      PageMerchs(true);
      // The key stops here, so a focused cell doesn't act on the arrows itself.
      return TRUE;
    }
    if (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_DOWN) {
      PageMerchs(false);
      return TRUE;
    }
  }
  // A click may change the active cell, whose frame has its own colour. Without RDW_UPDATENOW the
  // repaint waits until the click has been handled.
  if (pMsg->message == WM_LBUTTONDOWN) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  return CControlBase::PreTranslateMessage(pMsg);
}

LRESULT CIoViewMostLucky::OnKeySpiritResult(WPARAM wParam, LPARAM lParam) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  auto* entry = reinterpret_cast<CHotKey*>(wParam);
  if (!frame || !entry) return 0;
  // For other kinds the pointer travels on in the posted message, so the entry must not be deleted
  // here: the main frame reads it later.
  if (entry->m_eHotKeyType != EHKTMerch) {
    frame->PostMessage(kKeySpiritMessage, wParam, lParam);
    return 0;
  }
  // Copied before the delete because key and market are still needed below. For a merch entry this
  // method is the owner.
  const CHotKey key = *entry;
  delete entry;
  SetKeySpiritOwner(true, 6);
  if (!m_pCenterManager) return 1;
  CMerch* merch = nullptr;
  if (!m_pCenterManager->GetMerchManager().FindMerch(key.m_StrKey, key.m_iParam1, merch)) return 1;
  if (!merch) return 0;
  CIoViewBase* active = frame->GetActiveIoView();
  if (!active) return 1;
  CWnd* parent = active->m_hWnd ? active->GetParent() : nullptr;
  // A cell's parent is its wrapper and the wrapper's parent is the panel. An active view nested
  // this way gets the merch itself; otherwise the merch opens on a page of its own.
  if (parent && parent->GetParent() == this) {
    active->OnVDataMerchChanged(key.m_iParam1, key.m_StrKey, merch);
    active->OnVDataForceUpdate();
  } else {
    // Page 33389 is for merchs that IsHKMerch accepts, 33351 for the rest.
    frame->ShowMerchPage(CReportScheme::IsHKMerch(merch) ? 33389 : 33351, merch->m_StrMerchCode, merch->m_iMarketId);
  }
  return 1;
}

// ---- layout and painting ----

void CIoViewMostLucky::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewMostLucky::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // The count check protects the index m_iColumn * j + i, and the test for no cells keeps a zero
  // row or column count out of the divisions below.
  if (rc.IsRectEmpty() || m_aCells.empty() || m_iRow * m_iColumn != static_cast<int>(m_aCells.size())) return;
  // Width 802 with two columns and a gap of 4 gives (802 - 2 - 4) / 2 = 398. The first cell spans
  // 1 to 399 and the second starts at 403.
  const int w = (rc.Width() - 2 - (m_iColumn - 1) * m_iSpliteH) / m_iColumn;
  const int h = (rc.Height() - 2 - (m_iRow - 1) * m_iSpliteV) / m_iRow;
  for (int j = 0; j < m_iRow; ++j)
    for (int i = 0; i < m_iColumn; ++i) {
      CIoViewBase* cell = m_aCells[static_cast<size_t>(m_iColumn * j + i)];
      if (!cell || !cell->m_hWnd) continue;
      CRect r(i * (w + m_iSpliteH) + 1, j * (h + m_iSpliteV) + 1, 0, 0);
      r.right = r.left + w;
      r.bottom = r.top + h;
      // The last column takes up the rounding remainder and stops two pixels short of the edge,
      // leaving room for the frame. In the 802 example it ends at max(800, 799) = 800.
      if (i == m_iColumn - 1) r.right = std::max<int>(rc.right - 2, r.right - 2);
      if (j == m_iRow - 1) r.bottom = std::max<int>(rc.bottom - 2, r.bottom - 2);
      CWnd* wrap = cell->GetParent();
      if (!wrap || !DYNAMIC_DOWNCAST(CView, wrap)) continue;
      wrap->SetWindowPos(&CWnd::wndTop, r.left, r.top, r.Width(), r.Height(), SWP_NOREDRAW | SWP_SHOWWINDOW);
      // The wrapper is placed in panel coordinates and the cell fills it from 0, 0. Neither
      // redraws by itself; the single RedrawWindow after the loop covers all of them.
      cell->SetWindowPos(&CWnd::wndTop, 0, 0, r.Width(), r.Height(), SWP_NOREDRAW | SWP_SHOWWINDOW);
    }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CIoViewMostLucky::DrawCellFrame(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (rc.IsRectEmpty()) return;
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  Gdiplus::Color c;
  c.SetFromCOLORREF(clr);
  Gdiplus::Pen pen(c, 1.f);
  // The first corner is repeated as the fifth point to close the outline.
  const Gdiplus::Point pts[5] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom},
                                 {rc.left, rc.top}};
  g.DrawLines(&pen, pts, 5);
}

void CIoViewMostLucky::OnPaint() {
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (!merchpanel::PaintsNow(*this)) return;
  CRect rc;
  GetClientRect(&rc);
  // Fills everything with the splitter colour; what stays visible between the cells forms the
  // gaps.
  dc.FillSolidRect(&rc, GetIoViewColor(ESCSpliter));
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame) return;
  CIoViewBase* active = frame->GetActiveIoView();
  // The background colour serves as the starting value, which GetOneColor can overwrite with the
  // skin's colour.
  unsigned long skin = GetIoViewColor(ESCBackground);
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(43), skin);
  for (CIoViewBase* cell : m_aCells) {
    if (!cell || !cell->m_hWnd) continue;
    CRect r;
    cell->GetWindowRect(&r);
    // GetWindowRect returns screen coordinates, and the cell's parent is the wrapper, so the
    // rectangle is converted to the panel's own coordinates.
    ScreenToClient(&r);
    if (cell == active) {
      // Moves the outline just outside the active cell, into the margin RecalcLayout left: a right
      // edge at 800 of 802 becomes 801, the last visible pixel column.
      r.InflateRect(1, 1);
      DrawCellFrame(&dc, r, static_cast<COLORREF>(skin));
    } else {
      DrawCellFrame(&dc, r, GetIoViewColor(ESCBackground));
    }
  }
}

// a right click between its parts (which have menus of their own): the view's menu
void CIoViewMostLucky::OnContextMenu(CWnd* pWnd, CPoint) {
  // An unhandled WM_CONTEXTMENU is passed up from child to parent with pWnd still naming the
  // child, so those are filtered out here.
  if (pWnd == this) ShowContextMenu();
}
