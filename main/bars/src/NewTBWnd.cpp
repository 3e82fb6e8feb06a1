/*
 * Builds and runs the main tool bar from the two item lists in CSysConfig: a fixed group on the
 * left, a scrollable row in a child window, and a right-hand group. RebuildButtons creates the
 * buttons, RebuildRowList packs the visible row buttons, and PlaceChildRow sizes the child window
 * and puts the right group after it. The child works directly on m_aRowButtons, so a rebuild here
 * changes what it draws. Mouse handlers route by button id, UpdateButtonStates follows the active
 * page and connection, and SkinNotifyUpdate swaps the pictures.
 */
#include "NewTBWnd.h"

#include <algorithm>

#include "BlockDesc.h"
#include "BlockManager.h"
#include "DlgPullDown.h"
#include "FontFactory.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "NewTBChildWnd.h"
#include "PageByName.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QintorDoc.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "StatusBarEx.h"
#include "SysConfig.h"
#include "SysPgfNames.h"
#include "WebUrl.h"

namespace {

// Gives nullptr while there is no main window or when it is of another class, so callers have to
// check.
CMainFrame* TbFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

Gdiplus::Image* TbLoad(int iSkinId, const CString& StrFolder) {
  CString path;
  if (!CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(iSkinId), path, StrFolder)) return nullptr;
  Gdiplus::Image* p = Gdiplus::Image::FromFile(path.GetString());
  if (p && (p->GetLastStatus() != Gdiplus::Ok || p->GetWidth() == 0)) {
    delete p;
    return nullptr;
  }
  return p;
}

int TbW(Gdiplus::Image* p) { return p ? static_cast<int>(p->GetWidth()) : 0; }
int TbH(Gdiplus::Image* p) { return p ? static_cast<int>(p->GetHeight()) : 0; }

void TbThreeColors(unsigned long& a, unsigned long& b, unsigned long& c) {
  // White is set first so that the colours have a defined value whatever the skin lookup does.
  a = b = c = 0xFFFFFF;
  CSkinManager::Ins().GetThreeColor(static_cast<E_SkinThreeColor>(7), a, b, c);
}

const std::vector<T_ToolBarItem>* TbNewList() {
  CSysConfig* s = CSysConfig::Instance();
  return s ? &s->m_aToolBarItems : nullptr;
}
const std::vector<T_ToolBarOldItem>* TbOldList() {
  CSysConfig* s = CSysConfig::Instance();
  return s ? &s->m_aOldToolBarItems : nullptr;
}
// The result points into the configuration list, so it must not be kept across a change of that
// list.
const T_ToolBarItem* TbNewItem(int iId) {
  if (auto* l = TbNewList())
    for (const T_ToolBarItem& i : *l)
      if (i.m_iId == iId) return &i;
  return nullptr;
}
const T_ToolBarOldItem* TbOldItem(int iId) {
  if (auto* l = TbOldList())
    for (const T_ToolBarOldItem& i : *l)
      if (i.m_iId == iId) return &i;
  return nullptr;
}

bool TbChinese() { return CLanguage::GetInistance().IsChinese() != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CNewTBWnd, CWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_TIMER()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CNewTBWnd::CNewTBWnd(CWnd* pMainFrame) : m_pMainFrame(pMainFrame) {
  const char16_t* face = gFontFactory.GetExistFontName(u"Arial");
  // The font factory can return null, in which case the plain name is used.
  m_ButtonFont.m_StrName = face ? face : u"Arial";
  m_ButtonFont.m_Size = 9.0f;
  m_PullDownFont = m_ButtonFont;
  LoadImages();
}

CNewTBWnd::~CNewTBWnd() {
  if (m_pPullDown) {
    if (m_pPullDown->GetSafeHwnd()) m_pPullDown->DestroyWindow();
    delete m_pPullDown;
  }
  // The row holds pointers to this object and to m_aRowButtons, and its buttons use the images
  // freed below, so it has to go first.
  if (m_pRow) {
    if (m_pRow->GetSafeHwnd()) m_pRow->DestroyWindow();
    delete m_pRow;
  }
  if (m_wndTip.GetSafeHwnd()) m_wndTip.DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
  FreeImages();
  for (Gdiplus::Image* p : m_aRetiredImages) delete p;
  delete m_pBkImage;
}

BOOL CNewTBWnd::Create(CWnd* pParent) {
  // The width of 200 is only a starting value. WS_CLIPCHILDREN keeps the bar's own painting from
  // covering the child row.
  const BOOL ok = CWnd::Create(nullptr, u"tb", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 200, kHeight),
                               pParent, kWindowId);
  // OnCreate has already run inside CWnd::Create, so the tip window doesn't exist yet during it;
  // this is one reason why users of m_wndTip check its handle.
  if (ok) m_wndTip.Create(this);
  return ok;
}

int CNewTBWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_pRow) {
    // The row must exist before RebuildButtons, which makes it the parent of the row buttons and
    // then positions its window.
    m_pRow = new CNewTBChildWnd(this, &m_aRowButtons);
    m_pRow->Create(u"tbsub", WS_CHILD | WS_VISIBLE, CRect(0, 0, kHeight, kHeight), this, kRowId);
  }
  RebuildButtons();
  if (!m_pPullDown) {
    m_pPullDown = new CDlgPullDown(this);
    m_pPullDown->Create(this);
  }
  SetTimer(kIdleTimer, 1000, nullptr);
  return 0;
}

// ---- pictures ----

void CNewTBWnd::FreeImages() {
  for (auto& [k, p] : m_mapNewImages) delete p;
  for (auto& [k, p] : m_mapOldImages) delete p;
  m_mapNewImages.clear();
  m_mapOldImages.clear();
}

// Fills the two maps from picture number to image. Pictures that fail to load are left out, and
// the getters then fall back to key 0. Calling this while the maps are full deletes images that
// buttons may still use, which is why SkinNotifyUpdate empties the maps first.
void CNewTBWnd::LoadImages() {
  FreeImages();
  struct Pic {
    int key, id;
  };
  std::vector<Pic> fresh = {{0, 25}, {2, 25}, {1, 19}, {3, 26}, {24, 21}, {25, 27}, {26, 36}, {50, 29}, {60, 30}, {61, 31}};
  // These keys share one skin picture, yet each loads a separate copy, as FreeImages requires.
  for (int k = 4; k <= 23; ++k) fresh.push_back({k, 28});
  for (int k = 27; k <= 29; ++k) fresh.push_back({k, 28});
  for (const Pic& p : fresh)
    if (Gdiplus::Image* i = TbLoad(p.id, u"ToolBar//new")) m_mapNewImages[p.key] = i;
  // The position in this table is the key, so an item with picture number 2 gets skin id 57.
  static const int kOld[32] = {38, 37, 57, 38, 39, 59, 50, 53, 62, 52, 64, 40, 42, 56, 51, 60,
                               41, 65, 49, 63, 48, 43, 45, 47, 46, 44, 58, 66, 67, 68, 69, 70};
  for (int k = 0; k < 32; ++k)
    if (Gdiplus::Image* i = TbLoad(kOld[k], u"ToolBar//old")) m_mapOldImages[k] = i;
  delete m_pBkImage;
  m_pBkImage = TbLoad(17, u"ToolBar");
}

// An unknown number yields the picture of key 0, and nullptr only if that is absent too. The maps
// keep ownership, so callers must not delete the result.
Gdiplus::Image* CNewTBWnd::GetItemImage(int iKey) {
  auto it = m_mapNewImages.find(iKey);
  if (it == m_mapNewImages.end()) it = m_mapNewImages.find(0);
  return it == m_mapNewImages.end() ? nullptr : it->second;
}

Gdiplus::Image* CNewTBWnd::GetOldImage(int iKey) {
  auto it = m_mapOldImages.find(iKey);
  if (it == m_mapOldImages.end()) it = m_mapOldImages.find(0);
  return it == m_mapOldImages.end() ? nullptr : it->second;
}

Gdiplus::Image* CNewTBWnd::GetImageForId(int iId) {
  // The old list is searched first, so an id present in both lists gets its old picture.
  if (const T_ToolBarOldItem* o = TbOldItem(iId)) return GetOldImage(o->m_iPic);
  if (const T_ToolBarItem* n = TbNewItem(iId)) return GetItemImage(n->m_iPic);
  return nullptr;
}

// ---- buttons ----

void CNewTBWnd::CreateBarButton(const CRect& rc, Gdiplus::Image* pImage, int iStates, int iId,
                                const CString& StrCaption, bool bGroup, int iPlacement, int iX, int iY) {
  CNCButton b;
  CRect r = rc;
  b.CreateButton(StrCaption.GetString(), &r, this, pImage, static_cast<UINT>(iStates), static_cast<UINT>(iId));
  CRect client, left;
  if (GetSafeHwnd()) GetClientRect(&client);
  // The button is marked as not created when no part of the client area is left beside it. HitTest
  // ignores such a button; LayoutRightGroup later sets the mark again for the right group.
  if (!SubtractRect(&left, &client, &r) || ::IsRectEmpty(&left)) b.SetNotCreate();
  b.SetClientDC(TRUE);
  b.SetShowCaption(TRUE, FALSE);
  if (!m_ButtonFont.m_StrName.IsEmpty()) b.SetFont(m_ButtonFont);
  unsigned long c1, c2, c3;
  TbThreeColors(c1, c2, c3);
  b.SetTextColor(c1, c2, c3);
  // Fixed-group buttons are stored only in m_aGroup and skip the caption offset and the lists
  // below.
  if (bGroup) {
    m_aGroup.push_back(b);
    return;
  }
  b.SetTextOffPos(CPoint(iX, iY));
  m_aItems.push_back(b);
  if (iPlacement == 0) {
    // The vectors hold copies, so the parent is changed after the copy for m_aItems was taken.
    // That copy keeps the bar as its parent, while the row candidate belongs to the child row.
    b.SetParentWnd(m_pRow);
    m_aRowCandidates.push_back(b);
  } else if (iPlacement == 2) {
    m_aRight.push_back(b);
  }
}

// Adds one configured item and moves x past it, or leaves x alone when the frame, document or
// picture is lacking. The position is provisional: RebuildRowList and LayoutRightGroup set the
// final one.
void CNewTBWnd::AddItemButton(const T_ToolBarItem& Item, int& x, int y, int w, int h, int iPlacement) {
  CMainFrame* f = dynamic_cast<CMainFrame*>(m_pMainFrame);
  Gdiplus::Image* pic = GetItemImage(Item.m_iPic);
  if (!f || !f->GetDocument() || !pic) return;
  const CString caption = TbChinese() ? Item.m_StrSimpleName : Item.m_StrTraditionalName;
  CreateBarButton(CRect(x, y, x + w, y + h), pic, 3, Item.m_iId, caption, false, iPlacement, Item.m_iX, Item.m_iY);
  // A hidden item stays among the candidates but is marked invisible, so RebuildRowList leaves it
  // out of the row.
  if (Item.m_bHide && iPlacement == 0) FindIn(m_aRowCandidates, Item.m_iId).SetVisiable(FALSE);
  x += w;
}

void CNewTBWnd::RebuildButtons() {
  // The left edge of the first button is the current scroll offset. It is read before the lists
  // are cleared, so that a scrolled row can keep its place.
  const int x0 = m_aRowButtons.empty() ? 0 : m_aRowButtons.front().GetRect().left;
  m_aGroup.clear();
  const auto* oldList = TbOldList();
  const auto* newList = TbNewList();
  if (!oldList || oldList->empty()) return;
  m_aItems.clear();
  if (!newList || newList->empty()) {
    m_aRight.clear();
    m_aRowCandidates.clear();
    m_aRowButtons.clear();
    return;
  }
  m_aRight.clear();
  m_aRowCandidates.clear();
  m_aRowButtons.clear();
  m_iGroupEdge = 0;
  int rightX = 0;
  {
    int x = 0, y = 0, w = 0;
    bool first = true;
    for (const T_ToolBarOldItem& item : *oldList) {
      Gdiplus::Image* pic = GetOldImage(item.m_iPic);
      // The first picture holds three states and the others four, so the button height is the
      // picture height divided by that number.
      const int states = first ? 3 : 4;
      first = false;
      const int w2 = TbW(pic), h = TbH(pic) / states;
      // Buttons are stacked until the next would pass kHeight, and then a new column starts. With
      // heights of half kHeight, the third button opens the second column, shifted by the width of
      // the button before it.
      if (h + y > kHeight) {
        y = 0;
        x += w;
      }
      CreateBarButton(CRect(x, y, x + w2, y + h), pic, states, item.m_iId, CString(), true, 0, 0, 0);
      m_iGroupEdge = x + w2;
      w = w2;
      y += h;
    }
  }
  {
    int y = 0, rowX = x0;
    for (const T_ToolBarItem& item : *newList) {
      Gdiplus::Image* pic = GetItemImage(item.m_iPic);
      const int w = TbW(pic), h = TbH(pic) / 3;
      if (h + y > kHeight) y = 0;
      // Type 0 goes to the scrollable row and type 2 to the right group; other types get no button
      // here.
      if (item.m_iFixedType == 0)
        AddItemButton(item, rowX, y, w, h, 0);
      else if (item.m_iFixedType == 2)
        AddItemButton(item, rightX, y, w, h, 2);
      y += h;
    }
  }
  RebuildRowList();
  PlaceChildRow();
}

// Copies the visible candidates and packs them into columns without gaps. Suppose one full-height
// button is 50 wide and three half-height ones are 40 wide: the first stands at 0, the next two
// share the column at 50, and the last starts a column at 90.
void CNewTBWnd::RebuildRowList() {
  m_aRowButtons.clear();
  for (const CNCButton& b : m_aRowCandidates)
    if (b.IsVisiable()) m_aRowButtons.push_back(b);
  if (m_aRowButtons.empty()) return;
  CRect r = m_aRowButtons.front().GetRect();
  // A positive left edge is moved to 0, while a negative one is kept because it is the scroll
  // offset.
  if (r.left > 0) {
    r.OffsetRect(-r.left, 0);
    m_aRowButtons.front().SetRect(&r);
  }
  int x = r.left, y = r.Height(), w = r.Width();
  for (size_t i = 1; i < m_aRowButtons.size(); ++i) {
    CRect c = m_aRowButtons[i].GetRect();
    const int w2 = c.Width(), h2 = c.Height();
    if (h2 + y > kHeight) {
      y = 0;
      x += w;
    }
    CRect n(x, y, x + w2, y + h2);
    m_aRowButtons[i].SetRect(&n);
    w = w2;
    y += h2;
  }
}

// Counts two short buttons per column and rounds up. Two full buttons of 50 and three short ones
// of 40 give 100 + 2 * 40 = 180. The width of the last short button stands for all of them, so
// short buttons are expected to be equally wide.
int CNewTBWnd::GetRowWidth() const {
  if (m_aRowButtons.empty()) return 0;
  int full = 0, n = 0, c = 0;
  for (const CNCButton& b : m_aRowButtons) {
    const CRect r = b.GetRect();
    if (r.Height() == kHeight) {
      full += r.Width();
    } else {
      ++n;
      c = r.Width();
    }
  }
  return (n + 1) / 2 * c + full;
}

void CNewTBWnd::PlaceChildRow() {
  if (!m_pRow || !m_pRow->GetSafeHwnd()) return;
  CRect rc;
  m_pRow->GetWindowRect(&rc);
  ScreenToClient(&rc);
  int needed = GetRowWidth();
  CMainFrame* f = dynamic_cast<CMainFrame*>(m_pMainFrame);
  if (!f) return;
  CRect mdi(0, 0, 0, 0);
  if (f->m_hWndMDIClient) ::GetClientRect(f->m_hWndMDIClient, &mdi);
  const int avail = mdi.Width();
  int right = 0;
  for (const CNCButton& b : m_aRight) right += b.GetRect().Width();
  int c = 0;
  for (const CNCButton& b : m_aRowButtons)
    if (b.GetRect().Height() != kHeight) c = b.GetRect().Width();
  // When the parts don't fit, the row gets what is left, less one short column. With 1000
  // available, a group edge of 400, 150 on the right and a short width of 40, a row needing 600
  // gets 410 and shows scroll arrows.
  if (m_iGroupEdge + right + needed > avail) needed = avail - m_iGroupEdge - right - c;
  if (needed < 0) needed = 0;
  m_pRow->MoveWindow(m_iGroupEdge, rc.top, needed, std::max(rc.Height(), (int)kHeight), FALSE);
  // MoveWindow leads to a size message only when the size really changes, so the arrows and
  // separator are updated explicitly for the case where just the buttons changed.
  m_pRow->RefreshLayout();
  m_pRow->ShowWindow(SW_SHOW);
  m_pRow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  LayoutRightGroup(m_iGroupEdge + needed);
  Invalidate(TRUE);
}

// Lines the right group up from x, keeping widths and vertical positions. It runs after the row
// has its final width, since the group starts where the row ends.
void CNewTBWnd::LayoutRightGroup(int x) {
  for (CNCButton& b : m_aRight) {
    CRect r = b.GetRect();
    const int w = r.Width();
    r.left = x;
    r.right = x + w;
    b.SetRect(&r);
    b.SetCreate();
    x += w;
  }
}

// Lets callers chain a call without a null test. A miss returns a shared blank button, reset on
// each miss, so changes made to it don't reach the bar and the reference should not be kept.
CNCButton& CNewTBWnd::FindIn(std::vector<CNCButton>& aList, int iId) {
  for (CNCButton& b : aList)
    if (static_cast<int>(b.GetControlId()) == iId) return b;
  static CNCButton inert;
  inert = CNCButton();
  return inert;
}

void CNewTBWnd::CheckIn(std::vector<CNCButton>& aList, int iId, bool bTest) {
  for (CNCButton& b : aList)
    if (static_cast<int>(b.GetControlId()) == iId) {
      b.SetCheckStatus(bTest ? TRUE : FALSE, TRUE);
      return;
    }
}

// Works on m_aRight, not on m_aGroup, and leaves only the button with the given id untouched. The
// result is the size of that group, not the number of buttons changed.
int CNewTBWnd::UncheckGroupButtons(int iId) {
  for (CNCButton& b : m_aRight)
    if (static_cast<int>(b.GetControlId()) != iId) b.SetCheckStatus(FALSE, TRUE);
  return static_cast<int>(m_aRight.size());
}

// Distinguishes an empty map, which gives -1, from a command the map doesn't contain, which gives
// 0.
int CNewTBWnd::GetMarketMenuTarget(UINT nCmd) const {
  if (m_mapMarketMenu.empty()) return -1;
  auto it = m_mapMarketMenu.find(nCmd);
  return it == m_mapMarketMenu.end() ? 0 : it->second;
}

// ---- pages ----

void CNewTBWnd::CheckPageButton(const CString& StrPageName) {
  if (m_pRow && m_pRow->GetSafeHwnd()) m_pRow->CheckButtonByCaption(StrPageName);
}

// On failure StrName is left as it was. UpdateButtonStates passes an empty string and so treats
// "no active page" as an empty name.
bool CNewTBWnd::GetActivePageName(CString& StrName) {
  CPgfManager* m = CPgfManager::Instance();
  CMPIChildFrame* f = m ? m->GetActivePgfChildFrame() : nullptr;
  if (!f) return false;
  T_PgfFileInfo info;
  if (!m->QueryPgf(f->GetPgfName(), &info)) return false;
  StrName = info.strName;
  return true;
}

void CNewTBWnd::SaveToolbarType() {
  CMainFrame* f = TbFrame();
  CAbsCenterManager* c = f ? f->GetCenterManager() : nullptr;
  if (!f || !f->GetDocument() || !c) return;
  // the private-folder rule keeps the user's name to one folder
  const CString path = CPathFactory::GetSaveConfigFileName(u"ToolbarType.ini", c->GetUserName());
  WritePrivateProfileStringW(u"ToolbarType", u"Type", u"new", path.GetString());
}

void CNewTBWnd::HideImPanel() {}

void CNewTBWnd::SetImPanelHeight(int h) {
  // The panel height is capped at 415: h = 600 gives 415, while h = 400 gives 302.
  m_rcImPanel.bottom = h - 73 > 415 ? m_rcImPanel.top + 415 : m_rcImPanel.top + h - 98;
}

// ---- drawing and mouse ----

void CNewTBWnd::OnPaint() {
  CPaintDC dc(this);
  DrawToolBar(dc);
}

void CNewTBWnd::DrawToolBar(CDC& dc) {
  PaintToolBarStrip(this, dc, m_pBkImage, kHeight, [&](Gdiplus::Graphics& g) {
    // Row buttons are not drawn here because the child window paints them itself.
    for (CNCButton& b : m_aGroup) b.DrawButton(&g);
    for (CNCButton& b : m_aRight) b.DrawButton(&g);
  });
}

void CNewTBWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) PlaceChildRow();
}

int CNewTBWnd::HitTest(CPoint pt) {
  // The fixed group is tested first, and the right group only beyond m_iGroupEdge, so a point
  // can't match both.
  for (CNCButton& b : m_aGroup)
    if (b.PtInButton(pt, TRUE) && b.GetCreate()) return static_cast<int>(b.GetControlId());
  if (pt.x > m_iGroupEdge)
    for (CNCButton& b : m_aRight)
      if (b.PtInButton(pt) && b.GetCreate()) return static_cast<int>(b.GetControlId());
  return -1;
}

void CNewTBWnd::OnMouseMove(UINT nFlags, CPoint point) {
  int right = -1;
  // Hover in the right group is tracked apart from the fixed group, because only fixed-group
  // buttons have tips.
  if (point.x > m_iGroupEdge)
    for (CNCButton& b : m_aRight)
      if (b.PtInButton(point) && b.GetCreate()) {
        right = static_cast<int>(b.GetControlId());
        break;
      }
  if (right != m_iHoverRight) {
    if (m_iHoverRight != -1) FindIn(m_aRight, m_iHoverRight).MouseLeave(TRUE);
    m_iHoverRight = -1;
    if (right != -1) {
      FindIn(m_aRight, right).MouseHover(TRUE);
      m_iHoverRight = right;
    }
  }
  const int id = HitTest(point);
  if (id == -1) {
    if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
  } else if (id >= 11000 && id <= 11100) {
    if (m_wndTip.GetSafeHwnd()) {
      const T_ToolBarOldItem* item = TbOldItem(id);
      // An id that is not in the old list gives an empty tip text instead of failing.
      const CString tip = item ? (TbChinese() ? item->m_StrSimpleTip : item->m_StrTraditionalTip) : CString();
      m_wndTip.Show(point, tip.GetString(), u"", ESTShowIfAny, false);
    }
    if (id != m_iHoverGroup) {
      if (m_iHoverGroup != -1) FindIn(m_aGroup, m_iHoverGroup).MouseLeave(TRUE);
      FindIn(m_aGroup, id).MouseHover(TRUE);
      m_iHoverGroup = id;
    }
  }
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&t);
  CWnd::OnMouseMove(nFlags, point);
}

void CNewTBWnd::OnMouseLeave() {
  if (m_iHoverGroup != -1) {
    if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
    FindIn(m_aGroup, m_iHoverGroup).MouseLeave(TRUE);
    m_iHoverGroup = -1;
  } else if (m_iHoverRight != -1) {
    FindIn(m_aRight, m_iHoverRight).MouseLeave(TRUE);
    m_iHoverRight = -1;
  }
}

void CNewTBWnd::OnLButtonDown(UINT, CPoint point) {
  const int id = HitTest(point);
  if (id == -1) return;
  // Ids from 11000 to 11100 belong to the fixed group and all others to the right group. A
  // configured id on the wrong side of this range would reach the blank button from FindIn and do
  // nothing.
  if (id >= 11000 && id <= 11100)
    FindIn(m_aGroup, id).LButtonDown(TRUE);
  else
    FindIn(m_aRight, id).LButtonDown(TRUE);
}

void CNewTBWnd::OnLButtonUp(UINT, CPoint point) {
  const int id = HitTest(point);
  if (id == -1) return;
  if (id >= 11000 && id <= 11100)
    FindIn(m_aGroup, id).LButtonUp(TRUE);
  else
    FindIn(m_aRight, id).LButtonUp(TRUE);
}

void CNewTBWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  OnLButtonDown(nFlags, point);
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CNewTBWnd::OnRButtonUp(UINT, CPoint) {
  // Only the remembered id is dropped, so the next move over the same button counts as a new
  // hover.
  if (m_iHoverGroup != -1) m_iHoverGroup = -1;
}

LRESULT CNewTBWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateButtonStates();
  return 0;
}

// Brings check marks and enabled states in line with the active page, the layout kind, the
// connection and the group lock. It is called repeatedly, so each part compares with a remembered
// or current state and touches the buttons only on a change.
void CNewTBWnd::UpdateButtonStates() {
  CMainFrame* f = TbFrame();
  if (!f || !f->GetDocument()) return;
  CString n;
  GetActivePageName(n);
  if (n != m_StrLastPage) {
    CheckIn(m_aGroup, 11001, n == u"行情");
    CheckIn(m_aGroup, 11003, n == u"自选股");
    CheckIn(m_aGroup, 11005, n == u"K线分析" || n == u"港股K线");
    CheckIn(m_aGroup, 11007, n == u"闪电图" || n == u"港股闪电图");
    // Leaving here keeps m_StrLastPage unchanged, so the page marks are tried again on the next
    // call once the row exists.
    if (!m_pRow || !m_pRow->GetSafeHwnd()) return;
    const std::pair<int, bool> rows[] = {{8004, n == u"大利市"},
                                         {8001, n == u"分时走势" || n == u"港股分时"},
                                         {8000, n == u"AB盘分析"},
                                         {8002, n == u"经纪追踪"}};
    for (const auto& [id, test] : rows)
      if (!m_pRow->IsButtonUnderArrow(id)) CheckIn(m_aRowButtons, id, test);
    const bool bigList = n == u"大利市" || n == u"小大利市" || n == u"新大利市" || n == u"多股同列" || n == u"多周期同列";
    FindIn(m_aGroup, 11010).EnableButton(bigList ? FALSE : TRUE, TRUE);
    m_StrLastPage = n;
  }
  auto has = [&](int id) {
    return std::any_of(m_aGroup.begin(), m_aGroup.end(),
                       [id](const CNCButton& b) { return static_cast<int>(b.GetControlId()) == id; });
  };
  CPgfManager* m = CPgfManager::Instance();
  const bool system = m && m->IsActivePgfSystem();
  // The state is remembered only when the buttons are present. Otherwise a change seen while they
  // are absent would count as done and never be applied.
  if (has(11002) && has(11006) && has(11008) && has(11010) && system != m_bLayoutEnabledState) {
    for (int id : {11002, 11006, 11008}) FindIn(m_aGroup, id).EnableButton(system ? FALSE : TRUE, TRUE);
    m_bLayoutEnabledState = system;
  }
  const bool connected = f->IsQuoteConnected();
  if (has(11013) && has(11015) && connected != m_bConnectState) {
    // These two buttons are opposites: 11013 is usable only while disconnected and 11015 only
    // while connected.
    FindIn(m_aGroup, 11013).EnableButton(connected ? FALSE : TRUE, TRUE);
    FindIn(m_aGroup, 11015).EnableButton(connected ? TRUE : FALSE, TRUE);
    m_bConnectState = connected;
  }
  if (has(11018)) {
    const bool locked = f->IsActiveFrameGroupLocked();
    CNCButton& b = FindIn(m_aGroup, 11018);
    // The comparison uses the button's own check mark instead of a cached value, so a newly built
    // button is corrected as well.
    if ((b.GetCheck() != FALSE) != locked) b.SetCheckStatus(locked ? TRUE : FALSE, TRUE);
  }
}

// ---- notifications ----

bool CNewTBWnd::UiNotifyUpdate() {
  RebuildButtons();
  if (GetSafeHwnd()) Invalidate(TRUE);
  return true;
}

void CNewTBWnd::SkinNotifyUpdate(const E_SkinFaceUpdate&) {
  if (!GetSafeHwnd()) return;
  // Painting is switched off while pictures change, so the bar is not drawn half old and half new.
  // It has to be switched on again before the final Invalidate.
  SendMessage(WM_SETREDRAW, FALSE, 0);
  // the old pictures stay until the bar goes: a button without a new one still holds its old one
  for (auto* map : {&m_mapNewImages, &m_mapOldImages}) {
    for (auto& [k, p] : *map) m_aRetiredImages.push_back(p);
    // With the maps empty, FreeImages inside LoadImages finds nothing to delete, and the retired
    // images live until the destructor.
    map->clear();
  }
  LoadImages();
  unsigned long c1, c2, c3;
  TbThreeColors(c1, c2, c3);
  // The lists hold separate copies of the buttons, so each copy needs the new picture and colours.
  // Leaving out m_aRowCandidates, for example, would bring old pictures back at the next
  // RebuildRowList.
  for (auto* list : {&m_aGroup, &m_aItems, &m_aRowCandidates, &m_aRowButtons, &m_aRight})
    for (CNCButton& b : *list)
      if (Gdiplus::Image* p = GetImageForId(static_cast<int>(b.GetControlId()))) {
        b.SetImage(p, TRUE);
        b.SetTextColor(c1, c2, c3);
      }
  if (m_pRow && m_pRow->GetSafeHwnd()) m_pRow->ShowWindow(SW_SHOW);
  SendMessage(WM_SETREDRAW, TRUE, 0);
  Invalidate(TRUE);
}
