/*
 * Shows a vertical bar of picture buttons and turns clicks into page openings, frame commands or
 * chart period changes. A click arrives in OnLButtonDown, comes back as WM_COMMAND in OnCommand
 * and ends in RunAction, with SwitchChartPeriod taking the period ids. The bar owns the pictures
 * and hands plain pointers to the buttons, so a skin change has to reload the pictures and pass
 * them on before drawing. LayoutButtons sets the rectangles that painting and the tips read.
 */
#include "ShortCutMenuToolBar.h"

#include <algorithm>

#include "Arbitrage.h"
#include "BarsViewKinds.h"
#include "IoViewBase.h"
#include "MainFrm.h"
#include "PageByName.h"
#include "SkinManager.h"
#include "ViewTables.h"

namespace {

// The pictures of the buttons of the static table (g_aShortCutButtons), by id.
const char16_t* ScPicture(int iId) {
  static const char16_t* const kNames[] = {u"REPORT",     u"KLINE",       u"TREND",         u"F10",
                                           u"NEWS",       u"USER_BLOCK",  u"TRANSACTION",   u"FOMULAR",
                                           u"DRAW_LINE",  u"MUL_STOCK_COL", u"SEPARATE_LINE", u"CYCLE_1MIN",
                                           u"CYCLE_5MIN", u"CYCLE_15MIN", u"CYCLE_30MIN",   u"CYCLE_60MIN",
                                           u"CYCLE_DAY",  u"CYCLE_WEEK",  u"CYCLE_MONTH",   u"CYCLE_MULTI",
                                           u"CYCLE_QUARTERLY", u"CYCLE_YEAR"};
  // Ids count from 9000: 9011 gives index 11, CYCLE_1MIN, and 9021 is the last one with a name.
  // Anything outside gives an empty string.
  const int i = iId - 9000;
  return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : u"";
}

Gdiplus::Image* ScLoad(const CString& StrPath) {
  Gdiplus::Image* p = Gdiplus::Image::FromFile(StrPath.GetString());
  // GDI+ can return an object for a file it could not read, so the status and the width decide.
  // The caller gets null or an image it must delete.
  if (p && (p->GetLastStatus() != Gdiplus::Ok || p->GetWidth() == 0)) {
    delete p;
    return nullptr;
  }
  return p;
}

bool ScIsArbitrageView(CIoViewBase* v) {
  return BarsIsKindOfName(v, "CIoViewReportArbitrage") || BarsIsKindOfName(v, "CIoViewKLineArbitrage") ||
         BarsIsKindOfName(v, "CIoViewTrendArbitrage");
}

}  // namespace

BEGIN_MESSAGE_MAP(CShortCutMenuToolBar, CToolBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CShortCutMenuToolBar::~CShortCutMenuToolBar() {
  // Destroyed here and not left to the base class, so that OnDestroy still runs on a complete
  // object and can close the tip window.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pBk;
  for (auto& [id, p] : m_mapImages) delete p;
}

int CShortCutMenuToolBar::GetPeriodCommand(UINT nId) {
  // A table, because the commands do not follow the button order: 9015 gives 32795 but 9016 gives
  // 32791. An unlisted id gives -1.
  static const std::pair<UINT, int> kPeriods[] = {{9011, 32790}, {9012, 32792}, {9013, 32793}, {9014, 32794},
                                                  {9015, 32795}, {9016, 32791}, {9017, 32798}, {9018, 32799},
                                                  {9019, 32796}, {9020, 32800}, {9021, 32801}};
  for (const auto& [id, cmd] : kPeriods)
    if (id == nId) return cmd;
  return -1;
}

BOOL CShortCutMenuToolBar::PreCreateWindow(CREATESTRUCT& cs) {
  const BOOL ok = CToolBar::PreCreateWindow(cs);
  // Cleared after the base call, so the bar has no border edges whatever that call left in the
  // style.
  m_dwStyle &= ~(CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM);
  return ok;
}

int CShortCutMenuToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CToolBar::OnCreate(lpCreateStruct) == -1) return -1;
  // Has to come before the loop, which takes the pictures out of m_mapImages.
  LoadPictures();
  m_wndTip.Create(this);
  for (const T_ShortCutButton& r : g_aShortCutButtons) {
    const UINT id = static_cast<UINT>(r.m_iId);
    auto it = m_mapImages.find(id);
    // A missing picture is allowed and gives a count of 0. Otherwise the count is 1 for the
    // separator and 3 for the rest, which fits LayoutButtons taking a third of the picture height
    // as the button height.
    Gdiplus::Image* pic = it == m_mapImages.end() ? nullptr : it->second;
    CNCButton b;
    CRect empty(0, 0, 0, 0);
    // the table's text is the button's description; its caption stays empty
    b.CreateButton(u"", &empty, this, pic, pic ? (id == kSeparatorId ? 1 : 3) : 0, id);
    b.SetDescription(r.m_StrCaption);
    b.SetClientDC(TRUE);
    b.SetCreate();
    // The map holds a copy, so the button's setup has to be finished before this line.
    m_mapButtons[id] = b;
  }
  return 0;
}

void CShortCutMenuToolBar::LoadPictures() {
  // Serves creation and skin changes alike. After a change the buttons still hold pointers to the
  // deleted pictures until FollowSkin sets the new ones.
  delete m_pBk;
  for (auto& [id, p] : m_mapImages) delete p;
  m_mapImages.clear();
  // the skin's own pictures where it has them
  const CSkinManager& skin = CSkinManager::Ins();
  m_pBk = ScLoad(skin.GetSkinImageFile(u"leftbar/ShortCut.png"));
  // A picture that does not load gets no map entry, so lookups elsewhere treat a missing id as a
  // button without a picture.
  for (const T_ShortCutButton& r : g_aShortCutButtons)
    if (Gdiplus::Image* p =
            ScLoad(skin.GetSkinImageFile(CString(u"leftbar/scBtn/scToolBar_") + ScPicture(r.m_iId) + u".png")))
      m_mapImages[static_cast<UINT>(r.m_iId)] = p;
  m_iPicturesSkin = skin.GetSkinType();
}

void CShortCutMenuToolBar::FollowSkin() {
  // Runs on each paint, so an unchanged skin type returns before files are read.
  if (m_iPicturesSkin == CSkinManager::Ins().GetSkinType()) return;
  LoadPictures();
  for (auto& [id, b] : m_mapButtons) {
    auto it = m_mapImages.find(id);
    b.SetImage(it == m_mapImages.end() ? nullptr : it->second, FALSE);
  }
}

void CShortCutMenuToolBar::OnDestroy() {
  CToolBar::OnDestroy();
  if (m_wndTip.GetSafeHwnd()) m_wndTip.DestroyWindow();
}

void CShortCutMenuToolBar::LayoutButtons() {
  if (!GetSafeHwnd()) return;
  CRect r;
  GetWindowRect(&r);
  // Moved to the origin, the window rectangle gives the same coordinates that DrawBar paints in.
  r.OffsetRect(-r.left, -r.top);
  r.left += 5;
  r.top += 5;
  r.bottom -= 5;
  // The picture of button 9000 sets the size of all ordinary buttons. Without it nothing is placed
  // and the rectangles stay as they were.
  auto first = m_mapImages.find(9000);
  if (r.Height() < 1 || first == m_mapImages.end()) return;
  const int w = static_cast<int>(first->second->GetWidth()), h = static_cast<int>(first->second->GetHeight()) / 3;
  CRect cur(r.left + (r.Width() - w) / 2, r.top + 5, 0, 0);
  cur.right = cur.left + w;
  cur.bottom = cur.top + h;
  for (auto& [id, b] : m_mapButtons) {
    if (id == kSeparatorId) {
      auto sep = m_mapImages.find(kSeparatorId);
      if (sep == m_mapImages.end()) continue;
      const int sw = static_cast<int>(sep->second->GetWidth()), sh = static_cast<int>(sep->second->GetHeight());
      cur.OffsetRect(0, -2);
      CRect s(r.left + (r.Width() - sw) / 2, cur.top + 3, 0, 0);
      s.right = cur.left + sw;
      s.bottom = s.top + sh;
      b.SetRect(&s);
      cur = CRect(cur.left, s.bottom + 3, cur.left + w, s.bottom + 3 + h);
      continue;
    }
    // A button that would pass the lower edge gets an empty rectangle, which DrawBar skips and
    // ShowButtonTip cannot hit. As cur still moves down, the buttons after it drop out too.
    CRect place = cur.bottom > r.bottom ? CRect(0, 0, 0, 0) : cur;
    b.SetRect(&place);
    cur.OffsetRect(0, h + 2);
  }
}

void CShortCutMenuToolBar::OnSize(UINT nType, int cx, int cy) {
  CToolBar::OnSize(nType, cx, cy);
  LayoutButtons();
  if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();  // the frame restored or resized: the tip's place is gone
}

void CShortCutMenuToolBar::OnPaint() {
  CPaintDC dc(this);
  DrawBar(dc);
}

void CShortCutMenuToolBar::DrawBar(CDC& dc) {
  // The skin is compared here, ahead of drawing, so no button is drawn with a picture of the
  // previous skin.
  FollowSkin();
  CRect wr;
  GetWindowRect(&wr);
  // Keeps the back buffer at least 1 by 1 when the bar is collapsed.
  const int w = std::max(1, wr.Width()), h = std::max(1, wr.Height());
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = mem.SelectObject(&bmp);
  unsigned long ground = 0, line = 0x4E4E4E;
  CSkinManager::Ins().GetOneColor(22, ground);
  CSkinManager::Ins().GetOneColor(57, line);
  mem.FillSolidRect(0, 0, w, h, static_cast<COLORREF>(ground));
  mem.SetBkMode(TRANSPARENT);
  {
    // The inner block ends the life of the GDI+ object before the blit, so its drawing has reached
    // the bitmap by then.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    CRect f(5, 5, w, h - 5);
    Gdiplus::Pen pen(Gdiplus::Color(255, GetRValue(line), GetGValue(line), GetBValue(line)), 1.f);
    g.DrawRectangle(&pen, f.left, f.top, f.Width(), f.Height());
    f.DeflateRect(1, 1);
    if (m_pBk)
      g.DrawImage(m_pBk, Gdiplus::Rect(f.left, f.top, f.Width(), f.Height()), 0, 0,
                  static_cast<int>(m_pBk->GetWidth()), static_cast<int>(m_pBk->GetHeight()), Gdiplus::UnitPixel);
    for (auto& [id, b] : m_mapButtons)
      if (b.GetRect().Height() > 0) b.DrawButton(&g);
  }
  dc.BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
  dc.SelectClipRgn(nullptr);
  // bmp is destroyed before mem, so it must be deselected first.
  mem.SelectObject(old);
}

void CShortCutMenuToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows also sends this message when the pointer has not moved, for example after a window
  // appears or goes. Without the comparison the tip would hide and show itself again.
  if (point != m_ptLast) {
    m_ptLast = point;
    if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
    ShowButtonTip();
  }
  CToolBar::OnMouseMove(nFlags, point);
  // the tip goes with the pointer: told when it leaves the bar
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
  // Leave tracking ends once it has fired, so it is armed again on each move.
  TrackMouseEvent(&t);
}

void CShortCutMenuToolBar::OnMouseLeave() {
  // a window shown over the program (the tip itself) can end the tracking with the pointer still here
  CPoint pt;
  if (::GetCursorPos(&pt) && ::WindowFromPoint(pt) == m_hWnd) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&t);
    return;
  }
  // A position outside the bar, so coming back at the same point still counts as a move and shows
  // the tip.
  m_ptLast = CPoint(-1, -1);
  if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
}

void CShortCutMenuToolBar::ShowButtonTip() {
  if (!m_wndTip.GetSafeHwnd()) return;
  CPoint pt;
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(pt)) return;
  for (auto& [id, b] : m_mapButtons)
    if (b.GetRect().PtInRect(pt)) {
      const CString d = b.GetDescription();
      if (d.IsEmpty())
        m_wndTip.Hide();
      else
        m_wndTip.Show(pt, (d + u"\n").GetString(), u"", ESTShowIfAny, false);
      return;
    }
  m_wndTip.Hide();
}

int CShortCutMenuToolBar::HitTest(CPoint pt) {
  for (auto& [id, b] : m_mapButtons)
    if (b.GetCreate() && b.PtInButton(pt)) return static_cast<int>(id);
  if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
  return -1;
}

void CShortCutMenuToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  const int id = HitTest(point);
  if (id != -1) {
    CNCButton& b = m_mapButtons[static_cast<UINT>(id)];
    // every click acts, also one on the button that is checked already
    if (!b.GetCheck())
      b.SetCheck(TRUE, TRUE);
    else
      PostMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    // The posted command is handled after this method returns, so the check marks are already
    // settled when the action runs.
    CheckButton(static_cast<UINT>(id));
  }
  CToolBar::OnLButtonDown(nFlags, point);
}

void CShortCutMenuToolBar::OnLButtonUp(UINT nFlags, CPoint point) {
  const int id = HitTest(point);
  if (id != -1) m_mapButtons[static_cast<UINT>(id)].LButtonUp(TRUE);
  CToolBar::OnLButtonUp(nFlags, point);
}

// Works like a radio group: the given button is checked and the others lose their check. An
// unknown id leaves none checked.
void CShortCutMenuToolBar::CheckButton(UINT nId) {
  for (auto& [id, b] : m_mapButtons)
    if (id == nId)
      b.SetCheckStatus(TRUE, TRUE);
    else if (b.GetCheck())
      b.SetCheckStatus(FALSE, TRUE);
}

BOOL CShortCutMenuToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  // Without a main frame that has its top toolbar, clicks do nothing.
  if (!f || !f->HasTopToolBar()) return FALSE;
  const UINT id = LOWORD(wParam);
  if (m_mapButtons.count(id)) RunAction(id);
  return CToolBar::OnCommand(wParam, lParam);
}

void CShortCutMenuToolBar::RunAction(UINT nId) {
  // Relies on OnCommand having tested that the main window is a CMainFrame; another caller must
  // test it too.
  CMainFrame& f = *dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  auto open = [](const char16_t* p) { OpenPgfPageByName(p, CString(), 0, 0, 0); };
  switch (nId) {
    case 9000: open(u"报价列表"); break;
    case 9001: open(u"K线分析"); break;
    case 9002: open(u"分时走势"); break;
    case 9003: break;  // the company-information window is not part of this terminal
    case 9004: open(u"资讯"); break;
    case 9005: open(u"自选"); break;
    case 9006: f.StartTradeProgram(); break;
    case 9007: f.PostMessage(WM_COMMAND, 32921, 0); break;
    case 9008: f.ToggleDrawLineBar(); break;
    case 9009: open(u"多股同列"); break;
    case kSeparatorId: break;
    default: SwitchChartPeriod(nId); break;
  }
}

void CShortCutMenuToolBar::SwitchChartPeriod(UINT nId) {
  const int cmd = GetPeriodCommand(nId);
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  // The range test also drops the -1 that GetPeriodCommand gives for an id that is not a period.
  if (cmd < 32790 || cmd > 32805 || !f) return;
  CIoViewBase* active = f->GetActiveIoView();
  if (ScIsArbitrageView(active)) {
    CIoViewBase* k = f->FindIoViewByCmd(33352, nullptr, false, false, -1);
    if (!k) {
      f->ShowArbitrageView(33377, CArbitrage(), active);
      // the view just opened is the arbitrage K-line view
      k = f->FindIoViewByCmd(33377, nullptr, false, false, -1);
    }
    if (k) k->OnPeriodCommand(static_cast<UINT>(cmd));
    return;
  }
  // This view takes the period itself, so no K-line page is looked up or opened for it.
  if (BarsIsKindOfName(active, "CIoViewDuoGuTongLie")) {
    active->OnPeriodCommand(static_cast<UINT>(cmd));
    return;
  }
  CIoViewBase* k = f->FindIoViewByCmd(33352, nullptr, false, false, -1);
  if (!k && f->HasTopToolBar()) {
    // Kind 2 opens command 33352, so the repeated search looks for the view just made. It can
    // still be null if the page did not open.
    OpenSpecialPage(2, 0);
    k = f->FindIoViewByCmd(33352, nullptr, false, false, -1);
  }
  if (k) {
    // The chart is brought forward before the period changes, because the click may come while
    // another page is in front.
    k->ActivateIoView(CString());
    k->OnPeriodCommand(static_cast<UINT>(cmd));
  }
}
