// The quote report's structure: creation, layout, painting, input, commands
// and notices, the top button bar and the user-block bar.
#include "IoViewReport.h"

#include <algorithm>
#include <cstdlib>

#include "AbsCenterManager.h"
#include "BlockSelect.h"
#include "DlgImportUserBlockBySoft.h"
#include "DlgInputShowName.h"
#include "DlgUserBlockAddMerch.h"
#include "GridViewLook.h"
#include "GuiTabSkin.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Menu.h"
#include "MerchManager.h"
#include "MPIChildFrame.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "ReportPictures.h"
#include "SkinManager.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"

// Shows blocks of merchs as tabs over one main grid, with an optional second grid, a top button
// bar and a user-block bar. The window is built and registered for scheme and user-block notices
// on creation, filled from a saved XML element, and unregistered on destruction. Clicks, keys,
// commands and notices change the current tab or its block and then go through OpenCurrentTab, or
// refresh just the cells through UpdateTableContent. RecalcLayout computes the rectangles that
// painting and hit testing rely on. The bar buttons are painted pictures, not windows, so the
// mouse handlers test them by hand.
IMPLEMENT_DYNCREATE(CIoViewReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewReport, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_COMMAND_RANGE(33531, 33538, OnUserBlockCommand)
ON_COMMAND_RANGE(35163, 35164, OnAutoPageCommand)
ON_COMMAND_RANGE(32910, 32920, OnTabCommand)
ON_COMMAND_RANGE(62000, 63000, OnAddToUserBlock)
ON_COMMAND_RANGE(63001, 63010, OnCapitalFlowPeriodCommand)
ON_COMMAND_RANGE(35001, 35050, OnMoreTabCommand)
ON_COMMAND_RANGE(35051, 35100, OnRemoveTabCommand)
ON_COMMAND_RANGE(11000, 20000, OnBlockMenuCommand)
ON_COMMAND_RANGE(21000, 31000, OnSwitchUserBlockCommand)
ON_MESSAGE(1291, OnRelayout)
ON_MESSAGE(1600, OnManagerTabCommand)
ON_MESSAGE(3008, OnSortBlockByFourth)
ON_MESSAGE(3009, OnReportType16)
END_MESSAGE_MAP()

namespace {

// The report's colours and fonts for the cells of its grids.
class CReportLook : public IGridViewLook {
 public:
  explicit CReportLook(CIoViewBase* p) : m_pView(p) {}
  COLORREF GetIoViewColor(int i) override { return m_pView->GetIoViewColor(i); }
  // The cast only drops const to suit the interface; the pointer handed out is the one the view
  // returned, so callers should treat it as read-only.
  LOGFONTW* GetIoViewFont(int i) override { return const_cast<LOGFONTW*>(m_pView->GetIoViewFont(i)); }
  CFont* GetIoViewFontObject(int i) override { return m_pView->GetIoViewFontObject(i); }

 private:
  // Borrowed, not owned. The view's constructor adds its look to Looks() and its destructor erases
  // it, so this pointer is valid as long as the entry exists.
  CIoViewBase* m_pView;
};

// One look per live report view. The map is a local static, so it is built at first use whatever
// the initialisation order of other statics. Map nodes do not move, so a pointer to one look
// survives the creation and destruction of other views.
std::map<CIoViewBase*, CReportLook>& Looks() {
  static std::map<CIoViewBase*, CReportLook> s;
  return s;
}
GridViewFinder g_pNextFinder = nullptr;

// DYNAMIC_DOWNCAST gives null for a null window or one of another class, and such a window is
// passed on to the next finder, or answered with null if there is none. The returned look belongs
// to the map and must not be deleted.
IGridViewLook* FindReportLook(CWnd* pWnd) {
  if (auto* v = DYNAMIC_DOWNCAST(CIoViewReport, pWnd)) {
    auto it = Looks().find(v);
    if (it != Looks().end()) return &it->second;
  }
  return g_pNextFinder ? g_pNextFinder(pWnd) : nullptr;
}

// Installs the report's finder in front of whatever was installed.
CString ReportNumberingHeader() {
  // Looks the name up at each call instead of keeping a copy, so the grids compare with whatever
  // text the scheme gives for header 0 at that moment.
  return CReportScheme::Instance()->GetReportHeaderCnName(static_cast<E_ReportHeader>(0));
}

// All the work is in the constructor, so that a local static of this type makes the two
// registrations exactly once.
struct T_LookInstaller {
  T_LookInstaller() {
    SetGridViewFinder(&FindReportLook);
    // the grids' own header sort leaves the scheme's numbering column in place
    GridSetNumberingHeaderSource(&ReportNumberingHeader);
  }
};

// The registry row of the report names this class from now on.
const bool g_bRegistryRow = SetIoViewTypeClass(33358, RUNTIME_CLASS(CIoViewReport));

CString T(const char16_t* pszKey, const char16_t* pszText) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

}  // namespace

// ToXml writes these words as the TYPE of each saved BLOCK, so their exact spelling and mixed case
// belong to the saved format. A type not listed gives an empty string.
CString T_BlockDesc::TypeName(int eType) {
  switch (eType) {
    case EBTMarket: return u"SOLID";
    case EBTUser: return u"USER";
    case EBTSys: return u"LOGIC";
    case EBTSelect: return u"SELECT";
    case EBTBlockLogic: return u"BLOCKLOGIC";
    case EBTMerchSort: return u"MerchSort";
    case EBTRecentView: return u"RecentView";
    default: return CString();
  }
}

// Accepts a plain name only, with no path in it; OnTopTabbarCommand asks this before opening a
// page whose name was read from XML. For example "main.pgf" passes, "..\main.pgf" stops at the
// backslash and "C:main.pgf" at the colon. Dots inside a name are allowed; only the whole names
// "." and ".." are refused.
bool IsBarePageName(const CString& StrName) {
  if (StrName.IsEmpty() || StrName == u"." || StrName == u"..") return false;
  for (int i = 0; i < StrName.GetLength(); ++i) {
    const char16_t c = StrName[i];
    if (c == u'/' || c == u'\\' || c == u':' || c < 0x20) return false;
  }
  return true;
}

CIoViewReport::CIoViewReport() {
  // The first report constructed installs the grid hooks and later ones skip this line. It comes
  // before OnCreate, so the hooks are in place when the grid windows are made.
  static T_LookInstaller s_Installer;
  m_reqReport.m_iMarketId = -1;
  m_reqReport.m_eSortField = 0;
  m_reqReport.m_bDescending = TRUE;
  m_reqReport.m_iStartPos = 0;
  m_reqReport.m_iCount = 3;
  m_reqBlockReport.m_iMarketId = -1;
  m_reqBlockReport.m_bDescending = TRUE;
  m_reqMerchSort.m_iMarketId = -1;
  m_reqMerchSort.m_bDescending = TRUE;
  m_reqMerchSort.m_iBeginPos = 0;
  m_reqMerchSort.m_iCount = -1;
  m_reqMerchSort.m_iSortType = 135;
  m_RectClient = CRect(-1, -1, -1, -1);
  // Must be paired with the erase in the destructor: an entry left behind would give the grids a
  // look whose view is gone.
  Looks().emplace(this, CReportLook(this));
}

CIoViewReport::~CIoViewReport() {
  // OnDestroy clears this pointer after unregistering, so the call here is made only for a view
  // that registered and never went through OnDestroy.
  if (m_pUserBlockSubject) m_pUserBlockSubject->DelObserver(this);
  // The array holds plain pointers made with new in CreateUserBlockButtons and frees nothing by
  // itself.
  for (CTabNcButton* p : m_aUserBlockButtons) delete p;
  Looks().erase(this);
}

// ---- creation, layout, painting ----

int CIoViewReport::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 from a WM_CREATE handler makes the window creation fail, so nothing below runs on
  // a view whose base part did not come up.
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  RegisterReportPictures();
  LoadFaceFromScheme(this);
  if (CReportScheme* s = CReportScheme::Instance()) {
    s->AddNotify(this);
    // Remembers that AddNotify was really called, so that OnDestroy removes the registration only
    // if there is one.
    m_bSchemeNotify = true;
  }
  CUserBlockManager::Instance()->AddObserver(this);
  m_pUserBlockSubject = CUserBlockManager::Instance();
  ListenToMarks();

  // Every child starts with an empty rectangle; RecalcLayout gives the real places when the view
  // is sized.
  const CRect rcEmpty(0, 0, 0, 0);
  m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, rcEmpty, this, kIdTabBar);
  m_GuiTabWnd.SetFontByName(u"Arial", 134);
  m_GuiTabWnd.SetFontHeight(-12);
  m_GuiTabWnd.SetTabSpace(1);
  m_GuiTabWnd.SetUserCB(this);
  m_GuiTabWnd.SetLayoutStyle(static_cast<CGuiTabWnd::E_LayoutStyle>(2));
  ApplyTabBarColors();

  CRect rc = rcEmpty;
  m_XSBVertPage.Create(0x40000101, this, &rc, kIdPageBar);
  m_XSBVertPage.SetScrollRange(0, 100);
  m_XSBVert.Create(0x40000101, this, &rc, kIdVert);
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.Create(0x40000100, this, &rc, kIdHorz);
  m_XSBHorz.SetScrollRange(0, 10);
  m_XSBCustomVert.Create(0x40000101, this, &rc, kIdCustomVert);
  m_XSBCustomVert.SetScrollRange(0, 10);
  m_XSBCustomVert.SetBorderColor(GetIoViewColor(ESCBackground));
  m_XSBCustomHorz.Create(0x40000100, this, &rc, kIdCustomHorz);
  m_XSBCustomHorz.SetScrollRange(0, 10);
  m_XSBCustomHorz.SetBorderColor(GetIoViewColor(ESCBackground));

  // Both grids get the same control id, so a notice cannot tell them apart by idFrom. The handlers
  // ask InCustomGrid instead.
  for (CGridCtrlSys* g : {&m_GridCtrl, &m_GridCtrlCustom}) {
    g->Create(rcEmpty, this, kIdGrid, 0x50010000);
    g->GetDefaultCell(FALSE, FALSE)->SetTextClr(0xA0A0A0);
    g->GetDefaultCell(FALSE, FALSE)->SetFormat(0x826);
    g->SetHeaderSort(FALSE);
    g->SetCallBack(this);
    g->ShowGridLines(FALSE);
    g->SetFocusFrame(TRUE);
    g->SetUniformRowHeight(TRUE);
    g->SetSingleRowSelection(FALSE);
    g->SetFixedRowCount(1);
    g->SetEditable(FALSE);
    // The four defaults cover the plain cells, the header row, the fixed columns and the corner
    // between them. Plain cells use font 2 and the fixed ones font 0; OnSkinUpdateMsg repeats this
    // for the main grid, so a change of font index is needed in both places.
    g->GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(2));
    g->GetDefaultCell(TRUE, FALSE)->SetFont(GetIoViewFont(0));
    g->GetDefaultCell(FALSE, TRUE)->SetFont(GetIoViewFont(0));
    g->GetDefaultCell(TRUE, TRUE)->SetFont(GetIoViewFont(0));
  }
  m_GridCtrlCustom.GetDefaultCell(FALSE, FALSE)->SetBackClr(0);
  m_GridCtrl.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_GridCtrlCustom.SetXScrollBars(&m_XSBCustomHorz, &m_XSBCustomVert);
  // the row the page's other views follow stays drawn selected while the
  // focus is elsewhere (the panel, a chart, the main frame)
  m_GridCtrl.SetKeepSelectionLook(TRUE);
  m_GridCtrlCustom.SetKeepSelectionLook(TRUE);
  m_XSBHorz.AddMsgListener(m_hWnd);
  m_XSBVertPage.AddMsgListener(m_hWnd);
  m_XSBCustomHorz.AddMsgListener(m_hWnd);
  // The second grid stays hidden until RecalcLayout finds m_bShowCustomGrid set.
  m_GridCtrlCustom.ShowWindow(SW_HIDE);
  m_XSBCustomVert.ShowWindow(SW_HIDE);
  m_XSBVert.ShowWindow(SW_HIDE);
  // Comes after SetFixedRowCount, because the header height is set only when the grid has a fixed
  // row.
  ResetGridHeights();
  SetTimer(kTimerAttend, 5000, nullptr);

  CRect rcTitle = m_rectCustomTitle;
  m_BtnEdit.CreateButton(u"编辑", &rcTitle, this, nullptr, 4, kIdEditButton);
  // The button is created with the simplified text and then given the traditional one, the same
  // pair of calls that the user-block bar uses.
  m_BtnEdit.SetCaption(u"編輯", FALSE, FALSE);
  m_BtnEdit.SetTextBkgColor(0x191919, 0x6092, 0x191919);
  m_BtnEdit.SetTextFrameColor(0x646464, 0xFFFFFF, 0xFFFFFF);
  m_BtnEdit.SetTextColor(0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
  return 0;
}

void CIoViewReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Works from the bottom of the client area up: tab bar, horizontal scroll bar, then the grid in
// what is left. With a client area of 1000 by 600, tabs shown and no other bar, the tab bar starts
// at 577, the scroll bar takes 565 to 577 and the grid ends at 565. The method can be repeated at
// will, as every rectangle it uses starts again from the client area.
void CIoViewReport::RecalcLayout() {
  if (!m_hWnd) return;
  CRect C;
  GetClientRect(&C);
  m_RectClient = C;
  constexpr int kBar = 24, kScroll = 12;
  // A saved width of 0 means no fixed width was given, and each top button is then 80 wide.
  const int W = m_iTabFixWidth ? m_iTabFixWidth : 80;
  CRect TAB(C.left, C.bottom + 1 - kBar, C.right, C.bottom + 1);
  CRect GRID = C, HS = C;
  if (m_bShowTopTabbar) {
    m_rectTopTabbar = C;
    m_rectTopTabbar.bottom = C.top + kBar;
    GRID.top = m_rectTopTabbar.bottom + 1;
    int i = 0;
    // The map is ordered by id, so ids decide the order from left to right. With a width of 80 the
    // third button spans 160 to 240.
    for (auto& [id, b] : m_mapTopTabbarButtons) {
      CRect r(C.left + i * W, C.top, C.left + (i + 1) * W, kBar);
      b.SetRect(&r);
      ++i;
    }
  }
  // Divides the grid area between the two grids, and must run after GRID.bottom has been set to
  // the top of the scroll bar. With a bottom of 565, 5/9 of it is 313 after truncation, less 10 is
  // 303: the main grid ends at 303, the title takes 303 to 323 and the second grid goes from 323
  // to the given bottom.
  auto split = [&](int bottom) {
    GRID.bottom = static_cast<int>(GRID.bottom * 0.5555555555555556) - 10;
    m_rectCustomTitle = CRect(GRID.left, GRID.bottom, GRID.right, GRID.bottom + 20);
    m_rectCustomGrid = CRect(GRID.left, GRID.bottom + 20, GRID.right, bottom);
  };
  // Both flags are needed: the bar may be asked for by the saved element while its block is not
  // ready yet.
  const bool userBar = m_bShowUserBlock && m_bUserBlockReady;
  if (m_bShowTab) {
    TAB.right = C.right - kScroll;
    HS = CRect(C.left, TAB.top - kScroll, C.right, TAB.top);
    GRID.bottom = HS.top;
    if (m_bShowCustomGrid) split(TAB.top);
  } else {
    TAB.right = TAB.left;
    HS = CRect(C.left, C.bottom + 1 - kScroll, C.right, C.bottom + 1);
    GRID.bottom = HS.top;
    if (m_bShowCustomGrid) split(HS.top);
    // The user-block bar reuses m_rectCustomTitle, and everything above moves up to make room. In
    // a client area 600 high the bar takes 575 to 601, the scroll bar 563 to 575, and the grid
    // ends at 563. OnPaint draws the bar in this same rectangle.
    if (userBar) {
      m_rectCustomTitle = CRect(C.left, C.bottom + 1 - 26, C.right, C.bottom + 1);
      HS = CRect(C.left, m_rectCustomTitle.top - kScroll, C.right, m_rectCustomTitle.top);
      GRID.bottom = HS.top;
      m_rectCustomGrid.bottom = HS.top;
    }
  }
  if (userBar) {
    m_GuiTabWnd.MoveWindow(CRect(0, 0, 0, 0));
    m_GuiTabWnd.ShowWindow(SW_HIDE);
  } else {
    m_GuiTabWnd.SetALingTabs(static_cast<CGuiTabWnd::AlingTab>(1));
    // Gives back the scroll-bar width taken off above and moves the bar one pixel down. HS was
    // computed from TAB before this, so it does not move along.
    TAB.right += kScroll;
    TAB.OffsetRect(0, 1);
    m_GuiTabWnd.MoveWindow(TAB);
    m_GuiTabWnd.ShowWindow(SW_SHOW);
  }
  if (m_bShowGridVertScroll) {
    // HS is always kScroll high, so the grid gives up exactly the 12 pixels that the page scroll
    // bar then fills at its right edge.
    GRID.right -= HS.Height();
    m_rectVertPage = CRect(GRID.right, GRID.top, GRID.right + kScroll, GRID.bottom);
    m_XSBVertPage.SetSBRect(&m_rectVertPage);
  }
  m_GridCtrl.MoveWindow(GRID);
  m_GridCtrl.ShowWindow(SW_SHOW);
  // Keeps the whole grid area even when the next line moves the grid window elsewhere; OnPaint
  // places the "no result" text by it.
  m_rectGrid = GRID;
  if (m_bNoSelectResult) m_GridCtrl.MoveWindow(ShownGridRect());
  if (m_bShowCustomGrid) {
    m_GridCtrlCustom.MoveWindow(m_rectCustomGrid);
    m_GridCtrlCustom.ShowWindow(SW_SHOW);
  }
  m_XSBHorz.SetSBRect(&HS);
  m_XSBHorz.ShowWindow(SW_SHOW);
  // Reads the grid's client area, so it has to follow the MoveWindow calls above.
  m_iMaxGridVisibleRow = WholeVisibleGridRows();
  if (m_bShowCustomGrid) {
    CRect rc;
    m_GridCtrlCustom.GetClientRect(&rc);
    const int hc = m_GridCtrlCustom.GetDefCellHeight();
    // Five rows more than fit are counted. With a client height of 254 and rows of 25 this gives
    // 10 + 5 = 15; a row height of 0 gives 0 instead of a division by zero.
    m_iMaxCustomVisibleRow = hc > 0 ? rc.Height() / hc + 5 : 0;
  }
  RefitColumns();
  UpdatePageScrollBar(true);
  // A first placement only: each button gets the whole bar here, and OnPaint later gives it its
  // own 60-pixel slot, which is what the mouse handlers then test against.
  for (CTabNcButton* b : m_aUserBlockButtons) b->SetRect(&m_rectCustomTitle);
}

// The GDI+ object lives only for this call, so it has let go of the device context before the
// caller goes on drawing with plain GDI.
void CIoViewReport::DrawBarButton(CDC* pDC, CNCButton& Button) {
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  Button.DrawButton(&g);
}

void CIoViewReport::ApplyTabBarColors() { ApplySkinTabColors(m_GuiTabWnd); }

namespace {
// A bar's button colours from the skin: text colours of one three-colour,
// text backgrounds of another, the frame and the button background of two
// one-colours.
struct T_BarColours {
  unsigned long text[3] = {}, back[3] = {}, frame = 0, button = 0;
  // Reads the skin once, so that Paint can colour any number of buttons without asking again.
  // iText and iBack are indices of three-colour entries, iFrame and iButton of one-colour entries;
  // the two kinds must not be mixed up.
  T_BarColours(int iText, int iBack, int iFrame, int iButton) {
    CSkinManager& skin = CSkinManager::Ins();
    skin.GetThreeColor(iText, text[0], text[1], text[2]);
    skin.GetThreeColor(iBack, back[0], back[1], back[2]);
    skin.GetOneColor(iFrame, frame);
    skin.GetOneColor(iButton, button);
  }
  void Paint(CNCButton& b) const {
    b.SetTextColor(text[0], text[1], text[2]);
    b.SetTextBkgColor(back[0], back[1], back[2]);
    b.SetTextFrameColor(frame, frame, frame);
    b.SetBtnBkgColor(button);
  }
};
}  // namespace

void CIoViewReport::ApplyTopTabbarColors() {
  if (m_mapTopTabbarButtons.empty()) return;
  const T_BarColours c(1, 0, 1, 0);
  for (auto& [id, b] : m_mapTopTabbarButtons) c.Paint(b);
}

void CIoViewReport::ApplyUserBlockBarColors() {
  if (m_aUserBlockButtons.IsEmpty()) return;
  // Text from three-colour 3, text background from 2, frame from one-colour 22 and button from 21.
  // OnPaint asks GridSkinColor for 22 and 21 too when it draws the bar behind the buttons.
  const T_BarColours c(3, 2, 22, 21);
  for (CTabNcButton* b : m_aUserBlockButtons) c.Paint(*b);
}

// Draws the whole view into a memory bitmap and copies it in one step to avoid flicker. The paint
// context is made before the early returns because it validates the dirty area; without it Windows
// would keep sending WM_PAINT.
void CIoViewReport::OnPaint() {
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (IsInViewSizing() || m_bLockRedraw) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  // Made to match the window context, not the memory one: a new memory context holds a one-pixel
  // monochrome bitmap, and a bitmap compatible with that would have no colours.
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* pOld = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  mem.SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, GridSkinColor(1));
  CPen* pOldPen = mem.SelectObject(&pen);
  if (m_bShowTab || m_aTabInfos.GetSize() > 0) {
    CRect rt;
    m_GuiTabWnd.GetWindowRect(&rt);
    // The tab bar's rectangle comes in screen coordinates, and the separating line is drawn one
    // pixel above it in client coordinates.
    ScreenToClient(&rt);
    mem.MoveTo(rt.left, rt.top - 1);
    mem.LineTo(rc.right, rt.top - 1);
  }
  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = -15;
  lf.lfWeight = 400;
  lf.lfOutPrecision = 1;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 0x22;
  // Six characters are the five letters of the name and the terminating zero.
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6);
  font.CreateFontIndirect(&lf);
  if (m_bShowCustomGrid) {
    CFont* pOldFont = mem.SelectObject(&font);
    mem.SetTextColor(RGB(255, 255, 255));
    CRect rt = m_rectCustomTitle;
    CString s = T(u"IoViewReport_2000_0", u"自选股");
    mem.DrawText(s, &rt, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    mem.SelectObject(pOldFont);
    CRect rb(rt.left + 84, rt.top + 2, rt.left + 134, rt.top + 18);
    // The edit button is placed while painting, 84 pixels right of the title's left edge and 50
    // wide, so the mouse handlers find it where it was last drawn.
    m_BtnEdit.SetRect(&rb);
    DrawBarButton(&mem, m_BtnEdit);
  }
  if (m_bShowTopTabbar) {
    for (auto& [id, b] : m_mapTopTabbarButtons) DrawBarButton(&mem, b);
    mem.MoveTo(m_rectTopTabbar.left, m_rectTopTabbar.bottom);
    mem.LineTo(m_rectTopTabbar.right, m_rectTopTabbar.bottom);
  }
  if (m_bNoSelectResult) {
    CFont* pOldFont = mem.SelectObject(&font);
    mem.SetTextColor(0x808080);
    // The text band starts a third of the way down the full grid area and is 30 high. For a grid
    // from 0 to 565 that is 188 to 218.
    CRect band(rc.left, m_rectGrid.top + m_rectGrid.Height() / 3, rc.right, 0);
    band.bottom = band.top + 30;
    mem.DrawText(T(u"IoViewReport_2001_0", u"抱歉，今日暂无符合该模型的股票！"), &band,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    mem.SelectObject(pOldFont);
  }
  if (m_bShowUserBlock && m_bUserBlockReady) {
    // Filling the whole bar with one colour and then its inside, one pixel smaller on each side,
    // with another leaves a one-pixel frame.
    mem.FillSolidRect(&m_rectCustomTitle, GridSkinColor(22));
    CRect in = m_rectCustomTitle;
    in.DeflateRect(1, 1);
    mem.FillSolidRect(&in, GridSkinColor(21));
    int x = m_rectCustomTitle.left;
    for (CTabNcButton* b : m_aUserBlockButtons) {
      CRect r(x, m_rectCustomTitle.top + 1, x + 60, m_rectCustomTitle.bottom);
      b->SetRect(&r);
      b->SetAreaOffset(CRect(1, 1, 1, 1));
      DrawBarButton(&mem, *b);
      // A step of 61 for buttons 60 wide leaves a gap of one pixel, so they start at 0, 61, 122
      // and so on from the bar's left edge.
      x += 61;
    }
  }
  // The pen is destroyed before the memory context, being declared after it, so it has to be taken
  // out of the context first. The bitmap is taken out below for the same reason.
  mem.SelectObject(pOldPen);
  // the tab bar paints itself: the view's picture does not cover it (a market
  // tab's click repainted the view after the bar, and the bar was gone)
  if (m_GuiTabWnd.m_hWnd && m_GuiTabWnd.IsWindowVisible()) {
    CRect bar;
    m_GuiTabWnd.GetWindowRect(&bar);
    ScreenToClient(&bar);
    dc.ExcludeClipRect(&bar);
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(pOld);
}

// Undoes what OnCreate registered, before the base class ends the window. Killing a timer that was
// never started does no harm. The flag and the subject pointer are cleared so that no later step,
// the destructor included, unregisters a second time.
void CIoViewReport::OnDestroy() {
  KillTimer(kTimerRealtime);
  KillTimer(kTimerReport);
  KillTimer(kTimerReportRefresh);
  KillTimer(kTimerAttend);
  KillTimer(kTimerAutoPage);
  StopListeningToMarks();
  if (m_bSchemeNotify && CReportScheme::Instance()) CReportScheme::Instance()->DelNotify(this);
  m_bSchemeNotify = false;
  if (m_pUserBlockSubject) m_pUserBlockSubject->DelObserver(this);
  m_pUserBlockSubject = nullptr;
  CIoViewBase::OnDestroy();
}

namespace {
constexpr int kHeaderRowHeight = 40;
}

// The header height is set last, because AutoSize fits every row to its contents and would undo
// it. Only the main grid gets the fixed heights; the second one has just its rows fitted.
void CIoViewReport::ResetGridHeights() {
  m_GridCtrl.SetDefCellHeight(28);
  m_GridCtrl.AutoSize();
  m_GridCtrlCustom.AutoSizeRows();
  if (m_GridCtrl.GetFixedRowCount() > 0 && m_GridCtrl.GetRowCount() > 0) m_GridCtrl.SetRowHeight(0, kHeaderRowHeight);
}

// Counts the data rows that fit completely below the header. With a client height of 553 it is
// (553 - 40) / 28 = 18, the rest being dropped. A grid with no height yet gives 0, so a caller
// that needs a page size of at least one has to guard against that itself.
int CIoViewReport::WholeVisibleGridRows() {
  const int h = m_GridCtrl.GetDefCellHeight();
  CRect rg;
  m_GridCtrl.GetClientRect(&rg);
  // the header row takes its own height before the data rows
  const int body = rg.Height() - (m_GridCtrl.GetFixedRowCount() > 0 ? kHeaderRowHeight : 0);
  return h > 0 && body > 0 ? body / h : 0;
}

void CIoViewReport::ToggleGridLines() {
  m_bShowGridLine = !m_bShowGridLine;
  m_GridCtrl.ShowGridLines(m_bShowGridLine);
  m_GridCtrlCustom.ShowGridLines(m_bShowGridLine);
}

// The lock is a flag, not a counter: a second call does nothing and a single UnlockRedraw releases
// it.
void CIoViewReport::LockRedraw() {
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_GridCtrl.m_hWnd) m_GridCtrl.SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_bShowCustomGrid && m_GridCtrlCustom.m_hWnd) m_GridCtrlCustom.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewReport::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  const bool visible = IsWindowVisible() != FALSE;
  m_bLockRedraw = 0;
  SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_GridCtrl.m_hWnd) m_GridCtrl.SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_bShowCustomGrid && m_GridCtrlCustom.m_hWnd) m_GridCtrlCustom.SendMessage(WM_SETREDRAW, TRUE, 0);
  // The cells are written again once redrawing is on, so that changes made during the lock reach
  // the screen.
  UpdateTableContent(true, nullptr, false, nullptr);
  if (!visible) ShowWindow(SW_HIDE);
}

void CIoViewReport::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  UpdateTableContent(true, nullptr, false, nullptr);
}

bool CIoViewReport::OnUiUpdateMsg() {
  // The header is rebuilt even for a hidden view; only the filling of the rows waits for the view
  // to be visible.
  BuildHeaderRow();
  if (IsWindowVisible()) UpdateTableContent(true, nullptr, false, nullptr);
  return true;
}

// Kind 1 needs only the cells again. Kinds 0 and 2 share the fonts, layout and rows part, but only
// 2 reads the bar colours and scroll-bar pictures anew, and only 0 resets the current tab's range
// and fits the columns to their texts. Other kinds end with the base class.
void CIoViewReport::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 1) {
    UpdateTableContent(true, nullptr, false, nullptr);
    return;
  }
  if (iKind != 0 && iKind != 2) return;
  if (iKind == 2) {
    ApplyTabBarColors();
    if (m_GuiTabWnd.m_hWnd) m_GuiTabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (m_bShowTopTabbar) ApplyTopTabbarColors();
    if (m_bShowUserBlock) ApplyUserBlockBarColors();
    CXScrollBar* bars[] = {&m_XSBVert, &m_XSBHorz, &m_XSBCustomHorz, &m_XSBVertPage};
    // The bars are repainted only if all four have a window, since Invalidate needs one.
    bool all = true;
    for (CXScrollBar* b : bars) {
      b->InitResurceId();
      all = all && b->m_hWnd;
    }
    if (all)
      for (CXScrollBar* b : bars) b->Invalidate();
  }
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(2));
  m_GridCtrl.GetDefaultCell(TRUE, FALSE)->SetFont(GetIoViewFont(0));
  m_GridCtrl.GetDefaultCell(FALSE, TRUE)->SetFont(GetIoViewFont(0));
  m_GridCtrl.GetDefaultCell(TRUE, TRUE)->SetFont(GetIoViewFont(0));
  // Set before RecalcLayout, which divides the grid's height by it to get the number of visible
  // rows.
  m_GridCtrl.SetDefCellHeight(28);
  RecalcLayout();
  if (iKind == 0 && m_iCurTab >= 0) ResetTabRange(m_iCurTab);
  RefitColumns();
  FillTabRows();
  // Must equal kHeaderRowHeight, which WholeVisibleGridRows subtracts for the header. It is set
  // again here because the rows were just filled anew.
  if (m_GridCtrl.GetRowCount() > 0) m_GridCtrl.SetRowHeight(0, 40);
  UpdateTableContent(true, nullptr, false, nullptr);
  // Comes after the cells are written, since it measures the texts now in them.
  if (iKind == 0) FitColumnsToTexts();
  DelayRequestRealtimeData();
  DelayRequestReportData();
  Invalidate();
}

void CIoViewReport::FitColumnsToTexts() {
  // each column as wide as its scheme says, or as its widest shown text in the
  // fonts now used (a larger font would run the figures of neighbours together)
  for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
    // Starting from the scheme's width lets a column become narrower again after a larger font is
    // given up. A column without a scheme entry keeps its present width as the minimum.
    int want = c < m_aHeadInfo.GetSize() ? m_aHeadInfo[c].m_iHeadWidth : m_GridCtrl.GetColumnWidth(c);
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) {
      CGridCellBase* cell = m_GridCtrl.GetCell(r, c);
      if (!cell) continue;
      const CString text = CString(cell->GetText()).Trim();
      if (text.IsEmpty()) continue;
      // A text 50 pixels wide in a cell with a margin of 3 asks for 50 + 6 + 2 = 58.
      want = std::max(want, cell->GetTextExtent(text).cx + 2 * static_cast<int>(cell->GetMargin()) + 2);
    }
    if (want != m_GridCtrl.GetColumnWidth(c)) m_GridCtrl.SetColumnWidth(c, want);
  }
}

// Absolute values are compared because a negative font height is the usual way to give the
// character height: -18 against 14 counts as enlarged. If either record is missing the answer is
// no.
bool CIoViewReport::IsFontEnlarged() {
  const LOGFONT* f = GetIoViewFont(ESFBig);  // the rows' font
  const T_SysDefaultFontObject* plain = CFaceScheme::GetSysDefaultFontObject(0);  // its height
  return f && plain && std::abs(f->lfHeight) > std::abs(plain->m_iDefault);
}

// Starts from the present widths and so only ever widens, unlike FitColumnsToTexts. The range is
// cut to the data rows: 0 to 99 in a grid of 20 rows becomes 1 to 19. An empty range leaves the
// widths alone.
void CIoViewReport::GrowColumnsToTexts(int iFirst, int iLast) {
  iFirst = std::max(iFirst, 1);
  iLast = std::min(iLast, m_GridCtrl.GetRowCount() - 1);
  for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
    int want = m_GridCtrl.GetColumnWidth(c);
    for (int r = iFirst; r <= iLast; ++r) {
      CGridCellBase* cell = m_GridCtrl.GetCell(r, c);
      if (!cell) continue;
      const CString text = CString(cell->GetText()).Trim();
      if (text.IsEmpty()) continue;
      want = std::max(want, cell->GetTextExtent(text).cx + 2 * static_cast<int>(cell->GetMargin()) + 2);
    }
    if (want != m_GridCtrl.GetColumnWidth(c)) m_GridCtrl.SetColumnWidth(c, want);
  }
}

// ---- input ----

void CIoViewReport::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bShowCustomGrid && m_BtnEdit.PtInButton(point)) m_BtnEdit.LButtonDown();
  if (m_bShowUserBlock && m_bUserBlockReady)
    for (CTabNcButton* b : m_aUserBlockButtons)
      if (b->PtInButton(point)) {
        b->LButtonDown();
        break;
      }
  if (m_bShowTopTabbar) {
    // Each click first clears every check and then sets that of the first button under the point,
    // so at most one ends up checked.
    CNCButton* hit = nullptr;
    for (auto& [id, b] : m_mapTopTabbarButtons) {
      b.SetCheckStatus(FALSE, FALSE);
      if (!hit && b.PtInButton(point)) hit = &b;
    }
    if (hit) hit->SetCheck(TRUE);
    Invalidate();
  }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewReport::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bShowCustomGrid && m_BtnEdit.PtInButton(point)) m_BtnEdit.LButtonUp();
  if (m_bShowUserBlock && m_bUserBlockReady)
    for (CTabNcButton* b : m_aUserBlockButtons)
      if (b->PtInButton(point)) {
        b->LButtonUp();
        break;
      }
  CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewReport::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bShowCustomGrid) {
    if (m_BtnEdit.PtInButton(point))
      m_BtnEdit.MouseHover();
    else
      m_BtnEdit.MouseLeave();
  }
  CIoViewBase::OnMouseMove(nFlags, point);
}

// Decides by the mouse cursor's present position, not by the message being handled, unless
// m_iForceGrid is set: 1 means the second grid, 0 the main one, and a negative value leaves it to
// the cursor. Code that calls a grid handler without a mouse action has to keep this in mind.
bool CIoViewReport::InCustomGrid() const {
  if (m_iForceGrid >= 0) return m_iForceGrid == 1;
  if (!m_bShowCustomGrid || !m_hWnd) return false;
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  return m_rectCustomGrid.PtInRect(pt) != FALSE;
}

// Sees keys and mouse messages before the grid that has the focus does. TRUE consumes the message,
// while a break lets it go on to the base class and normally to the grid.
BOOL CIoViewReport::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
    switch (pMsg->wParam) {
      case VK_DELETE: {
        // in a user block Delete removes the selected merchs, never the view
        T_BlockDesc* d = GetCurrentTabBlock();
        if (d && d->m_eType == T_BlockDesc::EBTUser) {
          DeleteSelectedFromUserBlock(CString());
          return TRUE;
        }
        break;
      }
      // With Shift the arrow moves the merch inside its user block and the grid never sees the
      // key. Without Shift the page follows the key and the grid still gets it to move the
      // selection. With Ctrl nothing is done here.
      case VK_UP:
      case VK_DOWN:
        if (shift) {
          MoveMerchInUserBlock(pMsg->wParam == VK_UP);
          return TRUE;
        }
        if (!ctrl) OnPageScrollBarKey(static_cast<UINT>(pMsg->wParam));
        break;
      case VK_RIGHT: m_XSBHorz.ScrollRight(); return TRUE;
      case VK_LEFT: m_XSBHorz.ScrollLeft(); return TRUE;
      case VK_HOME:
      case VK_END: {
        // the first or the last page, on its first or last row
        if (ctrl || shift || InCustomGrid() || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) break;
        const int n = TabMerchs(m_aTabInfos[m_iCurTab]).GetSize();
        if (n <= 0) break;
        const bool home = pMsg->wParam == VK_HOME;
        // For End the page starts so that its last row is the last merch: 100 merchs and 18
        // visible rows give 82. A list shorter than a page gives a negative number and is raised
        // to 0.
        GoToPageStart(home ? 0 : std::max(n - std::max(m_iMaxGridVisibleRow, 1), 0));
        // Read after GoToPageStart, as going to another page can change the number of rows.
        const int row = home ? m_GridCtrl.GetFixedRowCount() : m_GridCtrl.GetRowCount() - 1;
        if (row >= m_GridCtrl.GetFixedRowCount() && row < m_GridCtrl.GetRowCount()) {
          m_GridCtrl.SetFocusCell(CCellID(row, std::max(m_GridCtrl.GetFocusCell().col, 0)));
          m_GridCtrl.SelectRow(row);
          m_GridCtrl.EnsureVisible(row, std::max(m_GridCtrl.GetFocusCell().col, 0));
        }
        UpdatePageScrollBar(false);
        // Done by hand so that the linked views follow the row just selected.
        LinkSelectedMerch();
        m_GridCtrl.Invalidate();
        return TRUE;
      }
      // The sign follows the mouse wheel: -1 is towards the end of the list, 1 towards its start.
      case VK_NEXT: OnPageKey(-1, FALSE); return TRUE;
      case VK_PRIOR: OnPageKey(1, FALSE); return TRUE;
      // Posted as the command that OnAutoPageCommand uses to switch automatic paging on or off, so
      // the key and the menu share one path.
      case VK_OEM_MINUS: PostMessage(WM_COMMAND, 35163, 0); return TRUE;
      case VK_RETURN:
        // Bits 16 to 23 hold the scan code, 28 for Enter, and the low word the repeat count. An
        // lParam of 0x001C0001 gives 28 and 1 and is accepted; a message that stands for several
        // presses is passed on.
        if ((pMsg->lParam >> 16 & 0xFF) == 28 && (pMsg->lParam & 0xFFFF) == 1) {
          CMerch* m = GetSelectedMerch();
          if (m && CReportFrameLink::Get()) {
            CReportFrameLink::Get()->ShowMerchPage(CReportScheme::IsHKMerch(GetMerchReportType(m)) ? 33389 : 33351,
                                                   m->m_StrMerchCode, m->m_iMarketId);
            // the key opened the trend: the page's Enter would take the trend on to the next chart
            return TRUE;
          }
        }
        break;
      default: break;
    }
  } else if (pMsg->message == WM_MOUSEWHEEL) {
    const short delta = static_cast<short>(HIWORD(pMsg->wParam));
    // One wheel notch is 120, so 120 gives 1 and -240 gives -2, while less than a notch is cut to
    // 0. The message is consumed, so the grid does not scroll on its own as well.
    OnPageKey(static_cast<short>(delta / 120), FALSE);
    return TRUE;
  } else if (pMsg->message == WM_LBUTTONDOWN) {
    // A row drag is spread over three messages: pressing on a merch row arms it, the first move
    // turns it into a drag, and releasing drops the row. None of them is consumed, so the grid
    // still does its normal selection.
    if (CanDragRows()) {
      POINT pt;
      ::GetCursorPos(&pt);
      if (HitTestMerch(pt)) {
        m_bDragReady = 1;
        BeginRowDrag(false);
      } else {
        m_bDragReady = 0;
        BeginRowDrag(true);
      }
    }
  } else if (pMsg->message == WM_LBUTTONUP) {
    // Disarmed before the drop, so that mouse moves handled while the drop runs cannot start a new
    // drag.
    m_bDragReady = 0;
    if (m_bDragging) {
      DropDraggedRow();
      m_bDragging = 0;
    }
  } else if (pMsg->message == WM_MOUSEMOVE) {
    if (m_bDragReady) m_bDragging = 1;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// The nearest child frame up the parent chain takes the view's menu text as its title; a view
// outside such a frame changes nothing.
void CIoViewReport::UpdateFrameTitle() {
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (w->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) {
      w->SetWindowText(GetIoViewMenuText(this));
      return;
    }
}

void CIoViewReport::OnLayoutCommand() {
  CViewFrameHost* h = CViewFrameHost::Get();
  CMDIFrameWnd* main = h ? h->GetMDIFrame() : nullptr;
  CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
  auto* frame = child && child->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)) ? static_cast<CMPIChildFrame*>(child) : nullptr;
  CView* pane = frame ? frame->GetActiveQintorView() : nullptr;
  // Posted, not sent, so the pane handles it after the present command has returned. If the host,
  // the frame or the active pane is missing, nothing happens.
  if (pane && pane->m_hWnd) pane->PostMessage(WM_COMMAND, 32779, 0);
}

void CIoViewReport::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  UpdateFrameTitle();
  if (m_GridCtrl.m_hWnd) m_GridCtrl.SetFocus();
  if (m_iCurTab >= 0 && m_GridCtrl.GetRowCount() > 0 && m_GridCtrl.GetColumnCount() > 0) m_GridCtrl.Invalidate();
}

void CIoViewReport::OnIoViewDeactive() {
  CIoViewBase::OnIoViewDeactive();
  m_bActive = 0;
  if (m_GridCtrl.m_hWnd) m_GridCtrl.Invalidate();
}

// The bars come first because their commands are handled by id range here and not in the message
// map. A handler that returns true ends the routing; whatever is left, the edit button's command
// included, goes to the base class and the map.
BOOL CIoViewReport::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (wParam != kIdEditButton) {
    const UINT id = LOWORD(wParam);
    if (OnUserBlockBarCommand(id) || OnTopTabbarCommand(id)) return TRUE;
    if (id == 32779) {
      OnLayoutCommand();
      return TRUE;
    }
    if (OnExcelCommand(id)) return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

BOOL CIoViewReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm) {
    // The notice code is unsigned in the header, and the cast allows comparison with the negative
    // values below.
    const int code = static_cast<int>(nm->code);
    if (nm->idFrom == kIdTabBar && code == -551) {
      m_iCurTab = m_GuiTabWnd.GetCurtab();
      if (m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize()) {
        // Written only for an index that names an existing tab, so m_iPreTab holds the last valid
        // one chosen from the bar.
        m_iPreTab = m_iCurTab;
        OpenCurrentTab();
      }
      if (pResult) *pResult = 0;
    } else if (nm->idFrom == kIdGrid) {
      const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(nm);
      switch (code) {
        case -101: OnGridSelChanged(gv->iRow); break;
        case -5: OnGridRButtonDown(nm, pResult); break;
        case -3: OnGridDblClick(); break;
        case GVN_COLUMNWIDTHCHANGED: OnGridColumnWidthChanged(gv->iColumn, gv->iA); break;
        case GVN_DOWNEDGE: OnGridScrollOneRow(true); break;
        case GVN_UPEDGE: OnGridScrollOneRow(false); break;
        default: break;
      }
    }
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

void CIoViewReport::OnGridDblClick() {
  if (m_iCurTab < 0) return;
  CMerch* m = GetSelectedMerch();
  if (m && CReportFrameLink::Get())
    CReportFrameLink::Get()->ShowMerchPage(CReportScheme::IsHKMerch(GetMerchReportType(m)) ? 33389 : 33351,
                                           m->m_StrMerchCode, m->m_iMarketId);
}

// Tells the linked views about the merch of the new row, its market index first. The grid in use
// is recorded before the row is checked, so even a click on the header settles which grid the
// context menu works on. Row 0 is the header and has no merch.
void CIoViewReport::OnGridSelChanged(int iRow) {
  if (m_iCurTab < 0) return;
  CGridCtrl& g = InCustomGrid() ? static_cast<CGridCtrl&>(m_GridCtrlCustom) : m_GridCtrl;
  m_bFocusCustomGrid = &g == &m_GridCtrlCustom;
  if (iRow < 1 || iRow >= g.GetRowCount()) return;
  // Column 0 of each data row carries the merch pointer as item data. It is only borrowed, and a
  // row without one is ignored.
  auto* m = reinterpret_cast<CMerch*>(g.GetItemData(iRow, 0));
  CReportFrameLink* link = CReportFrameLink::Get();
  if (!m || !link) return;
  if (CMerch* index = GetMarketIndexMerch(m)) link->ShowIndexMerch(this, index);
  link->OnViewMerchChanged(this, m);
}

void CIoViewReport::OnGridColumnWidthChanged(int iCol, int iWidth) {
  if (iCol < 0 || iCol >= m_GridCtrl.GetColumnCount()) return;
  T_BlockDesc* d = GetCurrentTabBlock();
  // The tab of market 17001 keeps its widths under type 9, whatever the view's own report type is,
  // so that its columns are saved apart.
  const int type = d && d->m_iMarketId == 17001 ? 9 : m_eReportType;
  CReportScheme::Instance()->SaveColumnWidth(type, iCol, iWidth);
  // Read back so that m_aHeadInfo has the new width; FitColumnsToTexts starts from it and would
  // otherwise bring the old width back.
  CReportScheme::Instance()->GetReportHeadInfoList(type, m_aHeadInfo, m_iFixedColCount);
}

bool CIoViewReport::OnEnterCommand(int) {
  if (m_iCurTab < 0) return true;
  LinkSelectedMerch();
  UpdateTableContent(true, nullptr, false, nullptr);
  return true;
}

// Turns the selected grid row into an index in the whole list, as the grid shows only a page of
// it. With one header row, grid row 5 on a page that starts at 40 gives 5 - 1 + 40 = 44. Of
// several selected rows the lowest on screen counts, and with no selection it is the page's first
// merch.
void CIoViewReport::LinkSelectedMerch() {
  if (!CReportFrameLink::Get()) return;
  int iFirst = 0, iLast = 0;
  if (!GetCurrentTabRange(iFirst, iLast)) return;
  const CCellRange r = m_GridCtrl.GetSelectedCellRange();
  int i = r.IsValid() ? r.GetMaxRow() - m_GridCtrl.GetFixedRowCount() : 0;
  if (i < 0) i = 0;
  i += std::max(iFirst, 0);
  const T_MerchSpan a = TabMerchs(m_aTabInfos[m_iCurTab]);
  if (a && i < a.GetSize()) CReportFrameLink::Get()->OnViewMerchChanged(this, a[i]);
}

// The point is in screen coordinates, so only a copy is converted for the cell lookup while the
// window test uses the original. More than two rows means a header and at least two merchs, since
// a single one has nowhere to be dragged.
bool CIoViewReport::HitTestMerch(CPoint pt) {
  const bool custom = InCustomGrid();
  CGridCtrl& g = custom ? static_cast<CGridCtrl&>(m_GridCtrlCustom) : m_GridCtrl;
  if (!g.m_hWnd) return false;
  CPoint p = pt;
  g.ScreenToClient(&p);
  const CCellID c = g.GetCellFromPt(p);
  CRect rw;
  g.GetWindowRect(&rw);
  return g.IsValidCell(c) && g.GetRowCount() > 2 && rw.PtInRect(pt);
}

// ---- notices ----

void CIoViewReport::OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate eKind) {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  if (eKind == CSubjectUserBlock::EUBUMerch) {
    ValidateTabs(-1);
    for (int i = 0; i < m_aTabInfos.GetSize(); ++i)
      if (m_aTabInfos[i].m_BlockDesc.m_eType == T_BlockDesc::EBTUser) ResetTabRange(i);
    // Checked again because ValidateTabs can change the tabs and with them the current index.
    if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
    if (m_aTabInfos[m_iCurTab].m_BlockDesc.m_eType != T_BlockDesc::EBTUser)
      UpdateTableContent(true, nullptr, false, nullptr);
    else if (m_bReloadOnUserBlockChange)
      OpenCurrentTab();
    if (m_bShowCustomGrid) OpenCustomGrid();
  } else if (eKind == CSubjectUserBlock::EUBUBlock) {
    RenameUserBlockTabs();
    RebuildTabBar();
  }
}

void CIoViewReport::OnMerchMarkChanged(int32_t iMarketId, const CString& StrCode, const T_MarkData& Previous) {
  // The lookup goes through the center manager, so without one, or for an unknown merch, the
  // notice is dropped.
  CMerch* m = m_pCenterManager ? FindMerchByKey(iMarketId, StrCode) : nullptr;
  if (!m) return;
  // the same numbered mark again changes nothing on screen
  T_MarkData now;
  if (QueryMerchMark(m, now) && now.m_iMarkType == Previous.m_iMarkType && now.m_iMarkType != 0) return;
  UpdateTableContent(false, m, false, nullptr);
  if (m_bShowCustomGrid) UpdateCustomTableContent(false, m, false, nullptr);
}

// Matches a tab's block name against each block's m_StrText and puts m_StrName in its place. It
// has to run before RebuildTabBar if the bar is to show the new names.
void CIoViewReport::RenameUserBlockTabs() {
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  for (int i = 0; i < m_aTabInfos.GetSize(); ++i) {
    T_TabInfo& tab = m_aTabInfos[i];
    if (tab.m_BlockDesc.m_eType != T_BlockDesc::EBTUser) continue;
    for (int b = 0; b < blocks.GetSize(); ++b) {
      const T_Block& block = blocks[b];
      if (block.m_iType != 1 || block.m_StrText != tab.m_BlockDesc.m_StrBlockName) continue;
      T_BlockDesc d = tab.m_BlockDesc;
      d.m_StrBlockName = block.m_StrName;
      SetTabBlock(i, d);
      // The shown name changes only if it was the old block name; a name given to the tab
      // separately stays.
      if (tab.m_StrShowName == block.m_StrText) tab.m_StrShowName = block.m_StrName;
      break;
    }
  }
}

void CIoViewReport::OnReportSchemeChanged() { OpenCurrentTab(); }

// Header, visible row count and rows are rebuilt before new data is asked for. If a report refresh
// is pending, the report is requested again and the cells are not filled from what is at hand.
LRESULT CIoViewReport::OnRelayout(WPARAM, LPARAM) {
  BuildHeaderRow();
  m_iMaxGridVisibleRow = WholeVisibleGridRows();
  FillTabRows();
  if (m_bReportRefresh) {
    DelayRequestReportData();
  } else {
    UpdateTableContent(true, nullptr, false, nullptr);
    DelayRequestRealtimeData();
  }
  RefitColumns();
  return 0;
}

LRESULT CIoViewReport::OnManagerTabCommand(WPARAM wParam, LPARAM) {
  if (wParam == 0) AddTab();
  // The count test keeps the last tab: with a single tab this message removes nothing.
  if (wParam == 1 && m_GuiTabWnd.GetCount() > 1) OnTabCommand(32913);
  if (wParam == 2) ModifyCurrentTab();
  if (wParam == 3) OnTabCommand(32912);
  return 0;
}

// The head type, report type and column list are all set before the tab is opened, so that it
// opens with the new columns.
LRESULT CIoViewReport::OnReportType16(WPARAM wParam, LPARAM) {
  m_iReportHeadType = static_cast<int>(wParam);
  m_eReportType = 16;
  CReportScheme::Instance()->GetReportHeadInfoList(16, m_aHeadInfo, m_iFixedColCount);
  OpenCurrentTab();
  return 0;
}

LRESULT CIoViewReport::OnSortBlockByFourth(WPARAM, LPARAM) {
  if (!m_GridCtrl.GetCell(0, 3)) return 0;
  m_iReportHeadType = 4;
  m_iSortHeader = 3;
  if (!m_GridCtrl.GetCell(1, 3) || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return 0;
  m_GridCtrl.SetHeaderSort(FALSE);
  OpenCurrentTab();
  // The header cell is fetched again because opening the tab can rebuild the header. Its data is
  // the field to sort by, so it must be read after the opening, not before.
  CGridCellBase* h = m_GridCtrl.GetCell(0, 3);
  if (!h) return 0;
  const int sort = static_cast<int>(h->GetData());
  ResetTabPage(m_iCurTab);
  T_TabInfo& t = m_aTabInfos[m_iCurTab];
  m_reqBlockReport.m_eSortField = sort;
  m_reqBlockReport.m_bDescending = TRUE;
  m_reqBlockReport.m_iStartPos = t.m_iFirstRow;
  // Both ends are included: rows 0 to 17 make a count of 18.
  m_reqBlockReport.m_iCount = t.m_iLastRow - t.m_iFirstRow + 1;
  m_reqBlockReport.m_iMarketId = t.m_BlockDesc.m_iMarketId;
  m_bReportRefresh = 1;
  DoRequestViewData(&m_reqBlockReport, false, true);
  return 0;
}

// ---- the top button bar and the user-block bar ----

void CIoViewReport::SetMyStockLayout() {
  m_bShowUserBlock = 1;
  m_bShowTopTabbar = 1;
  m_bShowTab = 0;
  m_mapTopTabbarItems.clear();
  T_TopTabbarItem a, b, c;
  a.id = 31003, a.name = u"自选股", a.btnType = 6;
  b.id = 31004, b.name = u"我的板块▼", b.btnType = 3, b.Blockid = -2, b.BlockType = 1;
  c.id = 31005, c.name = u"最近浏览", c.btnType = 7;
  for (T_TopTabbarItem* p : {&a, &b, &c}) m_mapTopTabbarItems[p->id] = *p;
  CreateUserBlockButtons();
  CreateTopTabbarButtons();
}

void CIoViewReport::SetShowUserBlock(bool bShow) {
  m_bShowUserBlock = bShow ? 1 : 0;
  if (bShow) CreateUserBlockButtons();
  RecalcLayout();
}

// Clearing the map destroys the old buttons. Each new one is created in place in its map node, so
// its address stays the same while others are added. The id is used as map key, command id and
// user data alike.
void CIoViewReport::CreateTopTabbarButtons() {
  m_mapTopTabbarButtons.clear();
  for (auto& [id, item] : m_mapTopTabbarItems) {
    CTabNcButton& b = m_mapTopTabbarButtons[id];
    CRect rc(0, 0, 0, 0);
    b.CreateButton(item.name, &rc, this, nullptr, 1, id);
    b.SetCaption(CLanguage::GetInistance().ConvertTS(item.name, false), FALSE, FALSE);
    b.SetCheckLine(1);
    b.SetRightLine(1);
    b.SetUserData(id);
    b.SetFont(u"Arial", 9.0f);
    b.SetCheckStatus(item.isSelected ? TRUE : FALSE, FALSE);
    b.SetAreaOffset(CRect(1, 1, 1, 1));
  }
  // Has to come last, since the new buttons have no skin colours yet.
  ApplyTopTabbarColors();
}

void CIoViewReport::CreateUserBlockButtons() {
  for (CTabNcButton* p : m_aUserBlockButtons) delete p;
  m_aUserBlockButtons.RemoveAll();
  const char16_t* const names[][2] = {
      {u"添加", u"添加"}, {u"删除", u"刪除"}, {u"清空", u"清空"}, {u"导入", u"導入"}, {u"导出", u"導出"}};
  // The position in the table sets the command id, so changing the order of the names changes what
  // each button does. OnUserBlockBarCommand has to be kept in step with it.
  for (int i = 0; i < 5; ++i) {
    auto* b = new CTabNcButton;
    CRect rc(0, 0, 0, 0);
    b->CreateButton(names[i][0], &rc, this, nullptr, 4, kIdUserBlockFirst + i);
    b->SetCaption(names[i][1], FALSE, FALSE);
    m_aUserBlockButtons.Add(b);
  }
  ApplyUserBlockBarColors();
}

// True means that the id belongs to the bar, not that something was done: with no current tab, or
// with a block the manager does not know, the command is consumed without effect.
bool CIoViewReport::OnUserBlockBarCommand(UINT nId) {
  if (nId < kIdUserBlockFirst || nId > kIdUserBlockLast) return false;
  T_BlockDesc* d = GetCurrentTabBlock();
  if (!d || !CUserBlockManager::Instance()->GetBlock(d->m_StrBlockName)) return true;
  // A copy, because the dialogs below run their own message loop, and a user-block notice arriving
  // meanwhile can change the tabs that d was taken from.
  const CString name = d->m_StrBlockName;
  if (nId == kIdUserBlockFirst) {
    CDlgUserBlockAddMerch dlg(name, this, m_pCenterManager ? &m_pCenterManager->GetMerchManager() : nullptr);
    dlg.DoModal();
  }
  if (nId == 31059) {
    CDlgImportUserBlockBySoft dlg(name, this);
    dlg.DoModal();
  }
  if (nId == 31057) DeleteSelectedFromUserBlock(name);
  if (nId == 31058) ClearUserBlock(name);
  if (nId == kIdUserBlockLast) ExportUserBlockToExcel(name, CString(), CString());
  return true;
}

// The id finds the item and the item's btnType chooses the action. An id in the range without an
// item, or with a type not listed, is still consumed so that it does not reach the message map.
bool CIoViewReport::OnTopTabbarCommand(UINT nId) {
  if (nId < kIdTopBarFirst || nId > kIdTopBarLast) return false;
  auto it = m_mapTopTabbarItems.find(static_cast<int>(nId));
  if (it == m_mapTopTabbarItems.end()) return true;
  const T_TopTabbarItem& item = it->second;
  CReportFrameLink* f = CReportFrameLink::Get();
  switch (item.btnType) {
    case 1:
      if (f && item.marketid != -1) f->OpenMarketOrBlock(item.marketid);
      break;
    case 2:
      if (f && IsBarePageName(item.pgfname)) f->OpenPage(item.pgfname);
      break;
    case 3: ShowTopTabbarBlockMenu(nId); break;
    case 5:
      // Head types 1, 2 and 3 lead to report types 18, 16 and 19. Any other value keeps the report
      // type and changes only the head type.
      if (item.reportHeadType == 1) m_eReportType = 18;
      if (item.reportHeadType == 3) m_eReportType = 19;
      if (item.reportHeadType == 2) m_eReportType = 16;
      m_iReportHeadType = item.reportHeadType;
      OpenCurrentTab();
      break;
    case 6: {
      T_BlockDesc d;
      d.m_eType = T_BlockDesc::EBTUser;
      d.m_StrBlockName = CUserBlockManager::Instance()->GetUserOptionsBlockName();
      CUserBlockManager::Instance()->GetMerchsInBlock(d.m_StrBlockName, d.m_aMerchs);
      OpenBlock(d);
      Invalidate();
      break;
    }
    case 7: {
      T_BlockDesc d;
      d.m_eType = T_BlockDesc::EBTRecentView;
      // The recently viewed list is no market, so it carries the invalid id and brings its merchs
      // along.
      d.m_iMarketId = CBlockInfo::GetInvalidId();
      d.m_StrBlockName = u"最近浏览";
      if (f) f->GetRecentMerchs(d.m_aMerchs);
      OpenBlock(d);
      Invalidate();
      break;
    }
    default: break;
  }
  return true;
}

// Checks the button that fits the open block, whichever way the block was opened. It works only
// with both bars shown; sel is a btnType, and -1 means that no block decides it.
void CIoViewReport::SyncTopTabbarChecks() {
  if (!m_bShowTopTabbar || !m_bShowUserBlock) return;
  T_BlockDesc* d = GetCurrentTabBlock();
  int sel = -1;
  if (d) {
    if (LgConvertTS(d->m_StrBlockName) == LgConvertTS(u"最近浏览"))
      sel = 7;
    else if (d->m_StrBlockName == CUserBlockManager::GetDefaultUserOptionsBlockName())
      sel = 6;
    else if (CUserBlockManager::Instance()->GetBlock(d->m_StrBlockName))
      sel = 3;
  }
  for (auto& [id, b] : m_mapTopTabbarButtons) {
    const T_TopTabbarItem& item = m_mapTopTabbarItems[id];
    b.SetCheckStatus(item.btnType == sel, FALSE);
    if (item.btnType == 3) {
      // The block-menu button shows the name of the open user block and returns to its general
      // text when another kind of block is open. The plain text and the converted one are set one
      // after the other.
      const CString cap = sel == 3 && d ? d->m_StrBlockName : CString(u"我的板块▼");
      b.SetCaption(cap, FALSE, TRUE);
      b.SetCaption(CLanguage::GetInistance().ConvertTS(cap, false), FALSE, FALSE);
    }
  }
}

// ---- the saved element ----

namespace {

void SetIntAttr(TiXmlElement& e, const char* pszName, int iValue) { e.SetAttribute(pszName, iValue); }

// A missing attribute leaves iOut as it was, so defaults survive. An attribute that is present but
// empty gives 0, which is why some readers in FromXml test the text themselves first.
bool ReadInt(TiXmlElement* e, const char* pszName, int& iOut) {
  const char* p = e->Attribute(pszName);
  if (!p) return false;
  iOut = atoi(p);
  return true;
}

CString FromUtf8(const char* p) { return p ? qtstr::FromUtf8(p) : CString(); }

}  // namespace

// The smallest element that FromXml accepts: the right element name and type name, with no merch
// and market -1.
CString CIoViewReport::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("IoViewType", qtstr::ToUtf8(GetIoViewXmlTypeName(this)).c_str());
  e.SetAttribute("MerchCode", "");
  e.SetAttribute("MakretId", "-1");
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

// Writes the view's state under the names that FromXml reads. Odd spellings such as MakretId and
// SHOWGRIDVERTSCROOL are part of the format, and correcting one on a single side would lose the
// value.
CString CIoViewReport::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("IoViewType", qtstr::ToUtf8(GetIoViewXmlTypeName(this)).c_str());
  e.SetAttribute("BindViewID", qtstr::ToUtf8(GetBindViewIdText()).c_str());
  SetIntAttr(e, "CURTAB", m_iCurTab);
  SetIntAttr(e, "ISREADCURTAB", m_bReadCurTab);
  SetIntAttr(e, "SHOWGRIDVERTSCROOL", m_bShowGridVertScroll);
  SetIntAttr(e, "SHOWTAB", m_bShowTab);
  SetIntAttr(e, "SHOWGRIDLINE", m_bShowGridLine);
  SetIntAttr(e, "SHOWCUSTOMGRID", m_bShowCustomGrid);
  SetIntAttr(e, "SHOWUSERBLOCK", m_bShowUserBlock);
  SetIntAttr(e, "ISESCREPORT", 0);
  e.SetAttribute("ESCBLOCK", "");
  e.SetAttribute("TABNAME", qtstr::ToUtf8(m_StrTabShowName).c_str());
  e.SetAttribute("TABTRADNAME", qtstr::ToUtf8(m_StrTabShowTradName).c_str());
  SetIntAttr(e, "Lock", m_bLock);
  SetIntAttr(e, "MakretId", m_iMarketId);
  SetIntAttr(e, "tabClassId", m_TabClass.id);
  SetIntAttr(e, "MAXTAB", m_iMaxTab);
  SetIntAttr(e, "TabFixWidth", m_iTabFixWidth);
  e.SetAttribute("HEADTYPE", qtstr::ToUtf8(m_StrHeadType).c_str());
  SetIntAttr(e, "ShowTopTabbar", m_bShowTopTabbar);
  SetIntAttr(e, "SORTHEADER", m_iSavedSortHeader);
  SetIntAttr(e, "SORTHEADER_DESC", m_bSavedSortDesc);
  if (!m_mapTopTabbarItems.empty()) {
    TiXmlElement bar("TopTabbar");
    for (auto& [id, item] : m_mapTopTabbarItems) {
      TiXmlElement t("tabbar");
      t.SetAttribute("name", qtstr::ToUtf8(item.name).c_str());
      t.SetAttribute("btnType", item.btnType);
      t.SetAttribute("marketid", item.marketid);
      t.SetAttribute("pgfname", qtstr::ToUtf8(item.pgfname).c_str());
      t.SetAttribute("reportHeadType", item.reportHeadType);
      t.SetAttribute("isSelected", item.isSelected);
      t.SetAttribute("Blockid", item.Blockid);
      t.SetAttribute("BlockType", item.BlockType);
      // InsertEndChild stores a copy, so the elements can be local objects and each must be
      // complete before it is inserted.
      bar.InsertEndChild(t);
    }
    e.InsertEndChild(bar);
  }
  // The blocks are written only if the current tab index is valid; otherwise the element has none.
  if (m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize())
    for (int i = 0; i < m_aTabInfos.GetSize(); ++i) {
      const T_BlockDesc& d = m_aTabInfos[i].m_BlockDesc;
      TiXmlElement b("BLOCK");
      CString value = d.m_StrBlockName;
      // Market and block-logic tabs are saved by their numeric id, all other kinds by name.
      if (d.m_eType == T_BlockDesc::EBTMarket || d.m_eType == T_BlockDesc::EBTBlockLogic)
        value.Format(u"%d", d.m_iMarketId);
      b.SetAttribute("VALUE", qtstr::ToUtf8(value).c_str());
      b.SetAttribute("TYPE", qtstr::ToUtf8(T_BlockDesc::TypeName(d.m_eType)).c_str());
      e.InsertEndChild(b);
    }
  const CString ex = ToXmlEx();
  if (!ex.IsEmpty()) {
    // ToXmlEx returns text, so it is parsed and its top-level elements are copied in at the end.
    TiXmlDocument d;
    ReadXmlText(d, qtstr::ToUtf8(ex), TIXML_ENCODING_UTF8);
    for (TiXmlElement* c = d.FirstChildElement(); c; c = c->NextSiblingElement()) e.InsertEndChild(*c);
  }
  return FinishXml(e);
}

// The old items are dropped even if the element has no TopTabbar, which leaves the bar empty and
// still counts as success. Zero is returned only for a missing element.
BOOL CIoViewReport::TopTabbarFromXml(TiXmlElement* pElement) {
  if (!pElement) return 0;
  m_mapTopTabbarItems.clear();
  TiXmlElement* bar = pElement->FirstChildElement("TopTabbar");
  if (!bar) return 1;
  int n = 0;
  for (TiXmlElement* t = bar->FirstChildElement(); t; t = t->NextSiblingElement()) {
    if (std::string(t->Value()) != "tabbar") continue;
    T_TopTabbarItem item;
    item.name = FromUtf8(t->Attribute("name"));
    ReadInt(t, "btnType", item.btnType);
    ReadInt(t, "marketid", item.marketid);
    item.pgfname = FromUtf8(t->Attribute("pgfname"));
    ReadInt(t, "reportHeadType", item.reportHeadType);
    int sel = 0;
    // Only the value 1 selects an item; a missing attribute or any other number does not. If
    // several are selected, the last one decides the head type.
    item.isSelected = ReadInt(t, "isSelected", sel) && sel == 1 ? 1 : 0;
    ReadInt(t, "Blockid", item.Blockid);
    ReadInt(t, "BlockType", item.BlockType);
    if (item.isSelected) m_iReportHeadType = item.reportHeadType;
    // Ids are not saved but given by position, counting only tabbar elements. Items beyond the
    // last id of the range are left out, since their commands would not be recognised.
    item.id = kIdTopBarFirst + n++;
    if (item.id > kIdTopBarLast) break;
    m_mapTopTabbarItems[item.id] = item;
  }
  return 1;
}

// A shorter form than the one ToXml writes: just name and btnType per item, and an empty string
// when there are no items.
CString CIoViewReport::TopTabbarToXml() {
  if (m_mapTopTabbarItems.empty()) return CString();
  TiXmlElement bar("TopTabbar");
  for (auto& [id, item] : m_mapTopTabbarItems) {
    TiXmlElement t("tabbar");
    t.SetAttribute("name", qtstr::ToUtf8(item.name).c_str());
    t.SetAttribute("btnType", item.btnType);
    bar.InsertEndChild(t);
  }
  TiXmlPrinter p;
  bar.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

// The element name and the view type are checked first, so a refused element changes nothing.
// After that each value found replaces the present one and the rest stay. RecalcLayout comes last,
// because it depends on the flags, buttons and tabs set before it.
bool CIoViewReport::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::string(pElement->Value()) != GetXmlElementValue()) return false;
  const char* type = pElement->Attribute("IoViewType");
  if (!type || qtstr::FromUtf8(type) != GetIoViewXmlTypeName(this)) return false;
  ReadInt(pElement, "SHOWGRIDVERTSCROOL", m_bShowGridVertScroll);
  ReadInt(pElement, "SHOWTAB", m_bShowTab);
  ReadInt(pElement, "TabFixWidth", m_iTabFixWidth);
  if (const char* p = pElement->Attribute("HEADTYPE")) m_StrHeadType = qtstr::FromUtf8(p);
  ReadInt(pElement, "MAXTAB", m_iMaxTab);
  ReadInt(pElement, "MakretId", m_iMarketId);
  if (const char* p = pElement->Attribute("Lock"); p && *p) m_bLock = atoi(p);
  if (const char* p = pElement->Attribute("showMoreCol"); p && *p) m_bShowMoreCol = atoi(p);
  if (ReadInt(pElement, "SHOWGRIDLINE", m_bShowGridLine)) {
    m_GridCtrl.ShowGridLines(m_bShowGridLine != 0);
    m_GridCtrlCustom.ShowGridLines(m_bShowGridLine != 0);
  }
  if (ReadInt(pElement, "SHOWCUSTOMGRID", m_bShowCustomGrid) && !m_bShowCustomGrid && m_GridCtrlCustom.m_hWnd)
    m_GridCtrlCustom.ShowWindow(SW_HIDE);
  ReadInt(pElement, "SHOWUSERBLOCK", m_bShowUserBlock);
  if (m_bShowUserBlock) CreateUserBlockButtons();
  ReadInt(pElement, "autoSizeCol", m_bAutoSizeCol);
  ReadInt(pElement, "SORTHEADER", m_iSavedSortHeader);
  // The sort direction means something only with a saved sort column, and -1 stands for none.
  if (m_iSavedSortHeader != -1) ReadInt(pElement, "SORTHEADER_DESC", m_bSavedSortDesc);
  if (const char* p = pElement->Attribute("BindViewID")) ParseBindViewIds(qtstr::FromUtf8(p));
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  // Set here because the fonts have just been read from the element and the cells created earlier
  // still have the old ones.
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(2));
  m_GridCtrl.GetDefaultCell(TRUE, FALSE)->SetFont(GetIoViewFont(0));
  ResetGridHeights();
  FromXmlEx(pElement);
  m_bReadCurTab = -1;
  ReadInt(pElement, "ISREADCURTAB", m_bReadCurTab);
  // ReadInt turns an empty attribute into 0; this puts back the -1 that also stands for a missing
  // one. The saved CURTAB is taken over only when the value is 1.
  if (const char* p = pElement->Attribute("ISREADCURTAB"); p && !*p) m_bReadCurTab = -1;
  if (m_bReadCurTab == 1) {
    m_iCurTab = -1;
    if (const char* p = pElement->Attribute("CURTAB"); p && *p) m_iCurTab = atoi(p);
  }
  if (ReadInt(pElement, "ShowTopTabbar", m_bShowTopTabbar) && m_bShowTopTabbar) {
    TopTabbarFromXml(pElement);
    CreateTopTabbarButtons();
  }
  int cls = 0;
  const bool bNewClass = ReadInt(pElement, "tabClassId", cls) && cls != m_TabClass.id;
  if (bNewClass) m_TabClass.id = cls;
  // Another tab class rebuilds the tabs. With the same class, existing tabs are kept, so reading
  // an element again does not throw them away.
  if (bNewClass) {
    ApplyTabClass();
    RebuildTabs();
    RebuildTabBar();
  } else if (m_aTabInfos.GetSize() == 0) {
    // A report without tabs yet (a new one, or an element of the default
    // class) takes its class's tabs too, so that it opens on a tab.
    ApplyTabClass();
    RebuildTabs();
    if (m_aTabInfos.GetSize() > 0) RebuildTabBar();
  }
  RecalcLayout();
  return true;
}

// ---- context menu ----

void CIoViewReport::BuildContextMenu(CMenu& Menu, int iRow) {
  Menu.CreatePopupMenu();
  Menu.AppendMenu(MF_STRING, 34015, T(u"IoViewBase_2000_0", u"返回"));
  Menu.AppendMenu(MF_SEPARATOR, 0, u"");
  Menu.AppendMenu(MF_STRING, 34016, T(u"IoViewBase_2001_0", u"打开"));
  Menu.AppendMenu(MF_STRING, 46075, T(u"IoViewBase_2002_0", u"设置条件预警"));
  Menu.AppendMenu(MF_STRING, 46074, LgConvertTS(u"重股持仓基金"));  // as every data view offers it
  CUserBlockManager* ub = CUserBlockManager::Instance();
  T_BlockDesc* d = GetCurrentTabBlock();
  if (d && d->m_eType == T_BlockDesc::EBTUser) {
    Menu.AppendMenu(MF_STRING, 33533, LgConvertTS(u"删除板块商品 DEL"));
    // Uses the grid recorded at the click, not the cursor, so the row number and the grid belong
    // together.
    CGridCtrl& g = m_bFocusCustomGrid ? static_cast<CGridCtrl&>(m_GridCtrlCustom) : m_GridCtrl;
    auto* merch = iRow > 0 && iRow < g.GetRowCount() ? reinterpret_cast<CMerch*>(g.GetItemData(iRow, 0)) : nullptr;
    if (merch) {
      CArray<T_Block, T_Block&> blocks;
      ub->GetBlocks(blocks);
      CMenu add, sw;
      add.CreatePopupMenu();
      sw.CreatePopupMenu();
      int nAdd = 0, nOther = 0;
      for (int i = 0; i < blocks.GetSize(); ++i) {
        if (!ub->HaveMerchInBlock(merch, blocks[i].m_StrName)) {
          // The id carries the block's index in the whole list, not its place in the menu: for
          // index 2 it is 62002 here and 30998 in the switch menu, which counts down from 31000.
          // The handler has to read the blocks in the same order.
          add.AppendMenu(MF_STRING, 62000 + i, LgConvertTS(blocks[i].m_StrName));
          ++nAdd;
        }
        // Counts the blocks other than the open one; the switch menu is offered only if there is
        // somewhere to switch to.
        if (blocks[i].m_StrName != d->m_StrBlockName) ++nOther;
        sw.AppendMenu(MF_STRING | (blocks[i].m_StrName == d->m_StrBlockName ? MF_CHECKED : 0), 31000 - i,
                      LgConvertTS(blocks[i].m_StrName));
      }
      if (nAdd) Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(add.Detach()), LgConvertTS(u"加入到我的板块"));
      if (nOther) Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sw.Detach()), LgConvertTS(u"切换我的板块"));
    }
    Menu.AppendMenu(MF_STRING, 32912, LgConvertTS(u"自定义板块设置"));
  } else if (d) {
    CMerch* sel = GetSelectedMerch();
    // Outside a user block the entry depends on the selected merch: delete if some user block has
    // it, otherwise add.
    if (sel && ub->GetBlockByMerch(sel))
      Menu.AppendMenu(MF_STRING, 33533, T(u"IoViewBase_2006_0", u"删除自选股"));
    else
      Menu.AppendMenu(MF_STRING, 35146, T(u"IoViewBase_2005_0", u"加入到自选 ALT+Z"));
    Menu.AppendMenu(MF_STRING, 35149, T(u"IoViewBase_1885_0", u"加入自选板块 CTRL+Z"));
    Menu.AppendMenu(MF_STRING, 35148, T(u"IoViewBase_1886_0", u"从板块删除 ALT +D"));
  }
  if (d) Menu.AppendMenu(MF_SEPARATOR, 0, u"");
  CMenu insert;
  insert.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, IsSplitLocked());
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), T(u"IoViewBase_1907_0", u"插入内容"));
  Menu.AppendMenu(MF_STRING, 34013, T(u"IoViewBase_1912_0", u"关闭内容"));
  CMenu split;
  split.CreatePopupMenu();
  split.AppendMenu(MF_STRING, 34008, T(u"IoViewBase_1930_0", u"添加上视图"));
  split.AppendMenu(MF_STRING, 34009, T(u"IoViewBase_1931_0", u"添加下视图"));
  split.AppendMenu(MF_STRING, 34010, T(u"IoViewBase_1932_0", u"添加左视图"));
  split.AppendMenu(MF_STRING, 34011, T(u"IoViewBase_1933_0", u"添加右视图"));
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), T(u"IoViewBase_1928_0", u"分割窗口"));
  Menu.AppendMenu(MF_STRING, 34012, T(u"IoViewBase_1838_0", u"关闭窗口"));
  Menu.AppendMenu(MF_SEPARATOR, 0, u"");
  Menu.AppendMenu(MF_STRING, 32779, T(u"IoViewBase_1845_0", u"版面布局"));
  Menu.AppendMenu(MF_SEPARATOR, 0, u"");
  Menu.AppendMenu(MF_STRING, 34006, T(u"IoViewReport_1929_0", u"字体放大 CTRL+↑"));
  Menu.AppendMenu(MF_STRING, 34007, T(u"IoViewReport_1932_0", u"字体缩小 CTRL+↓"));
  Menu.AppendMenu(MF_STRING, 33478, T(u"IoViewReport_1538_0", u"导出到Excel"));
  Menu.AppendMenu(MF_STRING, 33479, T(u"IoViewReport_1539_0", u"同步到Excel"));
  Menu.AppendMenu(MF_SEPARATOR, 0, u"");
  CMenu mark;
  mark.CreatePopupMenu();
  mark.AppendMenu(MF_STRING, 46012, T(u"IoViewBase_1893_0", u"取消标记"));
  mark.AppendMenu(MF_SEPARATOR, 0, u"");
  mark.AppendMenu(MF_STRING, 46013, T(u"IoViewBase_1895_0", u"标记文字  CTRL+Q"));
  const char16_t* const marks[] = {u"标记①", u"标记②", u"标记③", u"标记④", u"标记⑤", u"标记⑥"};
  for (int i = 0; i < 6; ++i) {
    CString key;
    // Key and command id run side by side: for the third mark, i is 2, the key is
    // IoViewBase_1898_0 and the command 46016.
    key.Format(u"IoViewBase_%d_0", 1896 + i);
    mark.AppendMenu(MF_STRING, 46014 + i, CLanguage::GetInistance().TranslateText(key, marks[i]));
  }
  mark.AppendMenu(MF_SEPARATOR, 0, u"");
  mark.AppendMenu(MF_STRING, 46020, T(u"IoViewBase_1903_0", u"标记管理"));
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mark.Detach()), T(u"IoViewBase_1891_0", u"标记当前商品"));
  Menu.AppendMenu(MF_STRING, 34005, T(u"IoViewBase_1823_0", u"全屏/恢复 F7"));
  Menu.AppendMenu(MF_SEPARATOR, 0, u"");
  if (m_bShowGridLine)
    Menu.AppendMenu(MF_STRING, 33532, T(u"IoViewReport_1909_0", u"隐藏网格线"));
  else
    Menu.AppendMenu(MF_STRING, 33532, T(u"IoViewReport_1913_0", u"显示网格线"));
  Menu.AppendMenu(MF_STRING, 32780, T(u"IoViewReport_1903_0", u"风格设置"));
  // a locked split keeps its layout: the frame takes the layout commands out
  if (CMPIChildFrame* f = GetParentChildFrame(); f && IsSplitLocked()) f->AdjustViewContextMenu(&Menu, {});
}

void CIoViewReport::OnGridRButtonDown(NMHDR* pNotify, LRESULT* pResult) {
  // Set before the menu is built, which reads it to pick the grid.
  m_bFocusCustomGrid = InCustomGrid();
  const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  // the row under the click is the merch the linked views show, as with a left click
  if (gv && !m_bFocusCustomGrid) OnGridSelChanged(gv->iRow);
  // drawn in the skin's menu style, its plain sub-menus too
  CNewMenu menu;
  BuildContextMenu(menu, gv ? gv->iRow : -1);
  POINT pt;
  ::GetCursorPos(&pt);
  // The owner receives the chosen entry as WM_COMMAND. The main window is preferred so that its
  // command routing applies; the view stands in when there is none.
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
  if (pResult) *pResult = 0;
}

// The map sends the whole range 33531 to 33538 here, and the four listed ids are the only ones
// acted on. Delete passes an empty name, as the Delete key does, while the user-block bar passes
// the block's name.
void CIoViewReport::OnUserBlockCommand(UINT nId) {
  switch (nId) {
    case 33532: ToggleGridLines(); break;
    case 33533: DeleteSelectedFromUserBlock(CString()); break;
    case 33534: MoveMerchInUserBlock(true); break;
    case 33535: MoveMerchInUserBlock(false); break;
    default: break;
  }
}

void CIoViewReport::OnAutoPageCommand(UINT nId) {
  if (nId == 35163) {
    if (IsAutoPageOn())
      StopAutoPage();
    else
      StartAutoPage(true);
  } else if (nId == 35164) {
    CString text;
    // The input box opens with the present period, so that confirming it unchanged keeps the
    // setting.
    text.Format(u"%d", GetAutoPagePeriod());
    if (CDlgInputShowName::InputShowName(text, T(u"IoViewReport_8933_0", u"请输入自动翻页时间[4-60秒]"),
                                         T(u"IoViewReport_8933_1", u"自动翻页时间设置")) != IDOK)
      return;
    // Text that does not start with a number becomes 0 and is refused by the range test, while
    // "30s" is read as 30. Both limits, 4 and 60, are allowed.
    const int seconds = _wtoi(text.GetString());
    if (seconds < 4 || seconds > 60) {
      LgMessageBox(T(u"IoViewReport_8938_0", u"您输入的时间不符合要求，被忽略!"), CString(), 0);
      return;
    }
    SetAutoPagePeriod(seconds);
  }
}

// Desc goes in as the starting choice and comes out as the result; cancelling the dialog leaves it
// as it was. If s_pBlockChooser is set, it answers in place of the dialog.
bool CIoViewReport::ChooseBlock(T_BlockDesc& Desc) {
  if (s_pBlockChooser) return s_pBlockChooser(Desc);
  CBlockSelect sheet(Desc, CString(), nullptr, 0, m_pCenterManager);
  if (sheet.DoModal() != IDOK) return false;
  Desc = sheet.m_BlockDesc;
  return true;
}

// Works on a copy, so cancelling changes nothing. If a tab already shows a block of that name, it
// becomes the current one and no second tab of that name arises; choosing the current tab's own
// block ends there too.
void CIoViewReport::ModifyCurrentTab() {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  T_BlockDesc d = m_aTabInfos[m_iCurTab].m_BlockDesc;
  if (!ChooseBlock(d)) return;
  for (int i = 0; i < m_aTabInfos.GetSize(); ++i)
    if (m_aTabInfos[i].m_BlockDesc.m_StrBlockName == d.m_StrBlockName) {
      m_iCurTab = i;
      RebuildTabBar();
      return;
    }
  if (!IsTabBlockValid(d)) return;
  T_TabInfo& tab = m_aTabInfos[m_iCurTab];
  tab.m_BlockDesc = d;
  // The old shown name belonged to the replaced block. The first row goes back to 0 before the
  // range is reset, as the new block may be shorter than the old scroll position.
  tab.m_StrShowName.Empty();
  tab.m_iFirstRow = 0;
  ResetTabRange(m_iCurTab);
  RebuildTabBar();
}

void CIoViewReport::AddTab() {
  T_BlockDesc d;
  if (ChooseBlock(d)) ShowBlock(d, 0);
}

// The map sends 32910 to 32920 here, and ids above 32913 do nothing. OnManagerTabCommand also
// calls this directly with 32912 and 32913, so it must not rely on a menu having been used.
void CIoViewReport::OnTabCommand(UINT nId) {
  if (nId == 32910) ModifyCurrentTab();
  if (nId == 32911) AddTab();
  if (nId == 32912 && CReportFrameLink::Get()) CReportFrameLink::Get()->ShowUserBlockManager();
  if (nId == 32913 && m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize()) {
    m_aTabInfos.RemoveAt(m_iCurTab);
    RebuildTabBar();
  }
}
