#include "LeftToolBar.h"

#include <algorithm>

#include "FontFactory.h"
#include "IoViewBase.h"
#include "Merch.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "PageByName.h"
#include "PgfManager.h"
#include "SkinManager.h"

namespace {

// A colour of the skin in force (its table knows every one the bar asks for).
COLORREF LbSkinColor(int iColor) {
  unsigned long clr = 0;
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(iColor), clr);
  return static_cast<COLORREF>(clr);
}

Gdiplus::Image* LbLoad(const char16_t* pszPath) {
  Gdiplus::Image* p = Gdiplus::Image::FromFile(pszPath);
  if (p && (p->GetLastStatus() != Gdiplus::Ok || p->GetWidth() == 0)) {
    delete p;
    return nullptr;
  }
  return p;
}
int LbW(Gdiplus::Image* p) { return p ? static_cast<int>(p->GetWidth()) : 0; }
int LbH(Gdiplus::Image* p) { return p ? static_cast<int>(p->GetHeight()) : 0; }

void LbFont(CNCButton& b) {
  const char16_t* face = gFontFactory.GetExistFontName(u"Arial");
  b.SetFont(face ? face : u"Arial", 10.5f);
}

}  // namespace

// ---- the item table ----

CLeftBarItemManager& CLeftBarItemManager::Instance() {
  static CLeftBarItemManager table;
  return table;
}

int CLeftBarItemManager::BuildItems() {
  const int status = CChooseStockState::Instance().GetState();
  if (m_iStatus != -1 && status == m_iStatus) return 0;
  m_iStatus = status;
  m_mapGroups.clear();
  struct Pool {
    int id, mask;
    const char16_t* caption;
    const char16_t* description;
  };
  static const Pool kPools[] = {
      {10600, 0x200, u"趋势强股", u"均线多头排列、量能温和放大的趋势股"},
      {10601, 0x400, u"底部反转", u"长期下跌后放量突破颈线的个股"},
      {10602, 0x800, u"资金抢筹", u"大单连续净流入、主力持续增仓的个股"},
      {10604, 0x100, u"短线异动", u"盘中急速拉升、换手显著放大的个股"},
      {10605, 0x080, u"价值低估", u"市盈率与市净率处于历史低位的个股"},
  };
  std::vector<T_LeftBarItem>& group = m_mapGroups[6];
  for (const Pool& p : kPools) {
    T_LeftBarItem item;
    item.m_StrCaption = p.caption;
    item.m_iId = p.id;
    item.m_StrDescription = p.description;
    item.m_iRight = status & p.mask;
    item.m_iPageDefault = 1;
    group.push_back(item);
  }
  return 1;
}

void CLeftBarItemManager::GetItems(int iGroup, std::vector<T_LeftBarItem>& aOut) const {
  aOut.clear();
  if (auto it = m_mapGroups.find(iGroup); it != m_mapGroups.end()) aOut = it->second;
}

// ---- the bar ----

BEGIN_MESSAGE_MAP(CLeftToolBar, CToolBar)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLeftToolBar::CLeftToolBar() { CChooseStockState::Instance().AddNotify(this); }

CLeftToolBar::~CLeftToolBar() {
  // the state must not reach the bar once it is gone
  CChooseStockState::Instance().RemoveNotify(this);
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pBk;
  delete m_pButton;
  delete m_pButtonNew;
}

BOOL CLeftToolBar::PreCreateWindow(CREATESTRUCT& cs) {
  const BOOL ok = CToolBar::PreCreateWindow(cs);
  m_dwStyle &= ~(CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM);
  return ok;
}

int CLeftToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CToolBar::OnCreate(lpCreateStruct) == -1) return -1;
  LoadPictures();
  m_mapSelect[0] = -1;
  m_mapSelect[6] = 10600;
  m_wndTip.Create(this);
  return 0;
}

void CLeftToolBar::LoadPictures() {
  delete m_pBk;
  delete m_pButton;
  delete m_pButtonNew;
  // the skin's own pictures where it has them
  const CSkinManager& skin = CSkinManager::Ins();
  m_pBk = LbLoad(skin.GetSkinImageFile(u"leftbar/leftBk.png").GetString());
  m_pButton = LbLoad(skin.GetSkinImageFile(u"leftbar/toolbar.png").GetString());
  m_pButtonNew = LbLoad(skin.GetSkinImageFile(u"leftbar/toolbarNew.png").GetString());
  m_iContentWidth = LbW(m_pBk);
  m_iPicturesSkin = skin.GetSkinType();
}

void CLeftToolBar::FollowSkin() {
  if (m_iPicturesSkin == CSkinManager::Ins().GetSkinType()) return;
  // the buttons held the old pictures: made again with the new ones (or none)
  const bool had = !m_mapButtons.empty();
  const int selected = GetSelected(m_iMode);
  m_mapButtons.clear();
  LoadPictures();
  if (m_iMode == 0 || !had) return;
  BuildButtons(m_iMode);
  LayoutButtons();
  CheckButton(selected);
}

void CLeftToolBar::OnDestroy() {
  CToolBar::OnDestroy();
  if (m_wndTip.GetSafeHwnd()) m_wndTip.DestroyWindow();
}

bool CLeftToolBar::UpdateMode(const CString& StrPageName) {
  const int mode = StrPageName == u"智能选股" ? 6 : 0;
  if (mode != m_iMode) m_iMode = mode;
  return m_iMode != 0;
}

void CLeftToolBar::OnPageChanged(const CString& StrPageName, int iState) {
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (iState != 2 || !f) return;
  CString name = StrPageName;
  if (name.IsEmpty()) {
    CMPIChildFrame* child = f->GetActiveChildFrame();
    if (!child) return;
    name = child->GetPgfName();
  }
  UpdateMode(name);
  if (m_iMode == 0) {
    f->ShowControlBar(this, FALSE, FALSE);
  } else {
    if (!IsWindowVisible()) f->ShowControlBar(this, TRUE, FALSE);
    BuildButtons(m_iMode);
    LayoutButtons();
    Invalidate(TRUE);
  }
  SelectItemForPage(name, m_iMode);
}

void CLeftToolBar::OnChooseStockStateChanged() {
  if (CLeftBarItemManager::Instance().BuildItems() && m_iMode == 6 && GetSafeHwnd()) {
    BuildButtons(m_iMode);
    LayoutButtons();
    SelectItemForPage(CString(u"智能选股"), m_iMode);
  }
}

bool CLeftToolBar::HasRightPicture(int iId) const {
  auto it = m_mapRightPicture.find(iId);
  return it != m_mapRightPicture.end() && it->second;
}

void CLeftToolBar::BuildButtons(int iMode) {
  std::vector<T_LeftBarItem> items;
  CLeftBarItemManager::Instance().GetItems(iMode, items);
  const int n = std::min(static_cast<int>(items.size()), kMaxButtons);
  if (n == 0) return;
  m_iFrameHeight = LbH(m_pButton) / 3;
  m_iButtonWidth = LbW(m_pButton);
  m_mapButtons.clear();
  m_mapRightPicture.clear();
  m_iFirst = 0;
  m_iLast = n - 1;
  m_iVisible = n;
  const int x = (m_iContentWidth - m_iButtonWidth) / 2;
  int y = 29;
  for (int i = 0; i < n; ++i) {
    const T_LeftBarItem& item = items[static_cast<size_t>(i)];
    Gdiplus::Image* image = item.m_iRight ? m_pButtonNew : m_pButton;
    CreateItemButton(CRect(x, y, x + LbW(image), y + LbH(image) / 3), image, item.m_iId, item.m_StrCaption,
                     item.m_StrDescription);
    m_mapRightPicture[item.m_iId] = item.m_iRight != 0;
    y += m_iFrameHeight + 14;
  }
  CRect empty(0, 0, 0, 0);
  m_Header = CNCButton();
  m_Header.CreateButton(u"智能选股", &empty, this, nullptr, 1, kHeaderId);
  const COLORREF text = LbSkinColor(55), ground = LbSkinColor(21);
  m_Header.SetTextColor(text, text, text);
  m_Header.SetTextBkgColor(ground, ground, ground);
  m_Header.SetTextFrameColor(ground, ground, ground);
  m_Header.SetTextOffPos(CPoint(-6, 3));
  LbFont(m_Header);
  m_Header.SetClientDC(TRUE);
}

void CLeftToolBar::CreateItemButton(const CRect& rc, Gdiplus::Image* pImage, int iId, const CString& StrCaption,
                                    const CString& StrDescription) {
  CNCButton b;
  CRect r = rc;
  b.CreateButton(StrCaption.GetString(), &r, this, pImage, 3, static_cast<UINT>(iId));
  b.SetTextColor(LbSkinColor(55), LbSkinColor(20), LbSkinColor(20));
  b.SetTextOffPos(CPoint(0, 0));
  LbFont(b);
  b.SetClientDC(TRUE);
  b.SetDescription(StrDescription);
  b.SetCreate();
  m_mapButtons[iId] = b;
}

CRect CLeftToolBar::ContentRect() const {
  CRect rc;
  GetWindowRect(&rc);
  rc.OffsetRect(-rc.left, -rc.top);
  rc.left += 10;
  rc.top += 10;
  rc.bottom -= 10;
  return rc;
}

void CLeftToolBar::LayoutButtons() {
  if (!GetSafeHwnd()) return;
  const CRect content = ContentRect();
  m_iContentWidth = content.Width();
  if (content.Height() < 1 || m_iFrameHeight <= 0) return;
  CRect header(content.left + 2, content.top + 2, content.left + 100, content.top + 40);
  m_Header.SetRect(&header);
  const int count = static_cast<int>(m_mapButtons.size());
  m_iVisible = std::min((content.Height() - 54) / (m_iFrameHeight + 14), count);
  if (m_iVisible < 0) m_iVisible = 0;
  m_iLast = m_iFirst + m_iVisible - 1;
  if (m_iLast >= count) {
    m_iLast = count - 1;
    m_iFirst = m_iLast - m_iVisible + 1;
  }
  CRect cur(content.left + (content.Width() - m_iButtonWidth) / 2, 2 * content.top + 60, 0, 0);
  cur.right = cur.left + m_iButtonWidth;
  cur.bottom = cur.top + m_iFrameHeight;
  int i = 0;
  for (auto& [id, b] : m_mapButtons) {
    if (i < m_iFirst || i > m_iLast) {
      CRect empty(0, 0, 0, 0);
      b.SetRect(&empty);
    } else {
      b.SetRect(&cur);
      cur.OffsetRect(0, m_iFrameHeight + 14);
    }
    ++i;
  }
}

void CLeftToolBar::OnSize(UINT nType, int cx, int cy) {
  CToolBar::OnSize(nType, cx, cy);
  LayoutButtons();
}

void CLeftToolBar::OnPaint() {
  CPaintDC paint(this);
  DrawBar(paint);
}

void CLeftToolBar::DrawBar(CDC& dc) {
  FollowSkin();
  CRect rc;
  GetClientRect(&rc);
  const int w = std::max(1, rc.Width()), h = std::max(1, rc.Height());
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, w, h, LbSkinColor(54));
  mem.SetBkMode(TRANSPARENT);
  CRect content = ContentRect();
  CRect clip;
  dc.GetClipBox(&clip);
  {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    if (m_pBk)
      g.DrawImage(m_pBk, Gdiplus::Rect(content.left, content.top, content.Width(), content.Height()), 0, 0, LbW(m_pBk),
                  LbH(m_pBk), Gdiplus::UnitPixel);
    CRect inner = content;
    inner.DeflateRect(1, 1);
    const COLORREF edge = LbSkinColor(22);
    Gdiplus::Pen black(Gdiplus::Color(255, GetRValue(edge), GetGValue(edge), GetBValue(edge)), 1.f);
    g.DrawRectangle(&black, inner.left, inner.top, inner.Width(), inner.Height());
    for (auto& [id, b] : m_mapButtons) {
      CRect br = b.GetRect(), x;
      if (!clip.IsRectEmpty() && !x.IntersectRect(&clip, &br)) continue;
      if (br.right > w) {
        b.SetNotCreate();
        continue;
      }
      b.DrawButton(&g);
    }
    m_Header.DrawButton(&g);
    g.DrawLine(&black, inner.left, inner.top + 40, inner.right - 1, inner.top + 40);
  }
  dc.BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CLeftToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (point != m_ptLast) {
    m_ptLast = point;
    if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
    SetTimer(kTipTimer, 1000, nullptr);
  }
  CToolBar::OnMouseMove(nFlags, point);
}

void CLeftToolBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTipTimer) KillTimer(kTipTimer);
}

void CLeftToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  int hit = -1;
  for (auto& [id, b] : m_mapButtons)
    if (b.PtInButton(point) && b.GetCreate()) {
      hit = id;
      break;
    }
  if (hit != -1) {
    CNCButton& b = m_mapButtons[hit];
    if (!b.GetCheck()) b.SetCheck(TRUE, TRUE);
    m_mapSelect[m_iMode] = hit;
    CheckButton(hit);
  }
  if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
  CToolBar::OnLButtonDown(nFlags, point);
}

void CLeftToolBar::CheckButton(int iId) {
  for (auto& [id, b] : m_mapButtons) {
    if (id == iId) {
      if (!b.GetCheck()) b.SetCheck(TRUE, TRUE);
    } else if (b.GetCheck()) {
      b.SetCheckStatus(FALSE, TRUE);
    }
  }
}

void CLeftToolBar::SelectItemForPage(const CString& StrPageName, int iMode) {
  std::vector<T_LeftBarItem> items;
  CLeftBarItemManager::Instance().GetItems(iMode, items);
  bool found = false;
  for (const T_LeftBarItem& i : items)
    if (i.m_StrPageName == StrPageName && i.m_iPageDefault) {
      m_mapSelect[iMode] = i.m_iId;
      found = true;
      break;
    }
  if (!found && iMode == 6) {
    if (GetSafeHwnd()) PostMessage(WM_COMMAND, static_cast<WPARAM>(GetSelected(iMode)), 0);
    if (!m_mapButtons.empty()) m_mapSelect[iMode] = m_mapButtons.begin()->first;
  }
  CheckButton(GetSelected(iMode));
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CLeftToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  return CToolBar::OnCommand(wParam, lParam);
}

CMerch* CLeftToolBar::GetCurrentMerch() {
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CIoViewBase* v = f ? f->GetActiveIoView() : nullptr;
  if (!v) return nullptr;
  if (CMerch* m = v->GetIoViewMerch()) return m;
  if (CIoViewBase* report = f->FindReportView(false)) return report->GetIoViewMerch();
  return nullptr;
}

BOOL CLeftToolBar::OpenPageByName(const CString& StrName) {
  const int kind = GetSpecialPageKind(StrName);
  CPgfManager* m = CPgfManager::Instance();
  T_PgfFileInfo info;
  if (!(m && m->QueryPgf(StrName, &info)) && kind == 0) {
    LgMessageBox(u"页面文件缺失，请确认是否已经安装!", u"错误", MB_ICONERROR | MB_OK);
    return FALSE;
  }
  if (kind) return OpenSpecialPage(kind, 0);
  return m->OpenPgf(StrName, 0, 0, CString(), 0) != nullptr;
}

void CLeftToolBar::ShowInMultiStockView() {
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!f) return;
  CMerch* merch = GetCurrentMerch();
  CMPIChildFrame* child = f->GetActiveChildFrame();
  bool ready = child && child->GetPgfName() == u"多股同列";
  if (!ready) ready = OpenPageByName(u"多股同列") != FALSE;
  if (ready)
    if (CIoViewBase* v = f->FindDuoGuTongLieView(true); v && merch)
      v->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
  OnPageChanged(u"多股同列", 2);
}
