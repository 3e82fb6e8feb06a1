/*
 * Shows a panel for filling the user's own block of merchs: an empty report grid with only its
 * header in the top quarter, and below it two image buttons that add merchs or import them. A
 * click is posted as a command, which runs the matching dialog on the block and then notifies the
 * block's observers, of which this view is one. The header follows the block's column scheme and
 * is rebuilt on sizing and on language and skin changes. When the panel stood in for an empty list
 * it gives up its tab once the list has merchs.
 */
#include "IoViewAddUserBlock.h"

#include <cstring>

#include "DlgImportUserBlockBySoft.h"
#include "DlgUserBlockAddMerch.h"
#include "GridCellSys.h"
#include "IoViewManager.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MerchPanel.h"
#include "SkinManager.h"
#include "StringHelper.h"
#include "tinyxml.h"

IMPLEMENT_DYNCREATE(CIoViewAddUserBlock, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewAddUserBlock, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CIoViewAddUserBlock::DialogRunner CIoViewAddUserBlock::s_pfnRunner = nullptr;

namespace {
// Runs during static initialization, so the type is known before a page asks for a view by this
// command id.
const bool s_bAddUserBlockRegistered =
    SetIoViewTypeClass(CIoViewAddUserBlock::kCommandId, RUNTIME_CLASS(CIoViewAddUserBlock));
}

CIoViewAddUserBlock::CIoViewAddUserBlock() { CUserBlockManager::Instance()->AddObserver(this); }

CIoViewAddUserBlock::~CIoViewAddUserBlock() {
  // Must match the constructor's AddObserver, or the manager would go on notifying a destroyed
  // view. The buttons go before the image because they were given its pointer.
  CUserBlockManager::Instance()->DelObserver(this);
  m_mapButtons.clear();
  delete m_pImgButton;
}

CString CIoViewAddUserBlock::SelfBlockName() { return CUserBlockManager::Instance()->GetUserOptionsBlockName(); }

int CIoViewAddUserBlock::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  SetReportType(GetMerchReportType(nullptr));
  m_lFixedCols = 0;
  LoadHeadInfos();
  CreateButtons();
  return 0;
}

// Creates the grid and scroll bars on the first call that gets past the type check; later calls
// only empty the grid and set its fonts. The type is stored last, so after a failed creation (0)
// the same call can be tried again. The header is gone afterwards until UpdateTableHeader builds
// it.
int CIoViewAddUserBlock::SetReportType(int iReportType) {
  if (iReportType == m_iReportType) return 1;
  if (!m_Grid.GetSafeHwnd()) {
    if (!m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return 0;
    CGridDefaultCell* cell = m_Grid.GetDefaultCell(FALSE, FALSE);
    cell->SetBackClr(RGB(0, 0, 0));
    cell->SetTextClr(RGB(160, 160, 160));
    cell->SetFormat(0x826);
    m_Grid.SetWholeCellVisibility(FALSE);
    m_Grid.SetFocusFrame(FALSE);
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x101, this, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x100, this, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 10);
    m_XSBHorz.SetBorderColor(GetIoViewColor(0));
    // The bars are children of the view, placed by it, but owned by the grid they scroll.
    m_XSBVert.SetOwner(&m_Grid);
    m_XSBHorz.SetOwner(&m_Grid);
    m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
    m_XSBHorz.AddMsgListener(m_Grid.GetSafeHwnd());
  }
  m_Grid.DeleteAllItems();
  m_Grid.EnableSelection(FALSE);
  ApplyFonts();
  m_iReportType = iReportType;
  return 1;
}

void CIoViewAddUserBlock::ApplyFonts() {
  if (!m_Grid.GetSafeHwnd()) return;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) m_Grid.GetDefaultCell(r, c)->SetFont(GetIoViewFont(0));
}

int CIoViewAddUserBlock::LoadHeadInfos() {
  m_aHeadInfos.RemoveAll();
  const T_Block* block = CUserBlockManager::Instance()->GetBlock(SelfBlockName());
  // Without the block in the manager the default column scheme is used.
  m_ulColumnScheme = block ? static_cast<unsigned long>(block->m_iHead) : kDefaultScheme;
  int fixed = 0;
  CReportScheme::Instance()->GetReportHeadInfoList(static_cast<int>(m_ulColumnScheme), m_aHeadInfos, fixed);
  m_lFixedCols = fixed;
  return 1;
}

// Rebuilds the single header row from the current scheme, then widens the scrolling columns when
// all of them together are narrower than the view. It does nothing before the grid exists.
int CIoViewAddUserBlock::UpdateTableHeader() {
  if (!m_Grid.GetSafeHwnd()) return 1;
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.ShowWindow(SW_HIDE);
  LoadHeadInfos();
  const int n = static_cast<int>(m_aHeadInfos.GetSize());
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(n);
  // Capped at n, since a scheme may name more fixed columns than it has columns in all.
  m_Grid.SetFixedColumnCount(std::min<int>(static_cast<int>(m_lFixedCols), n));
  int total = 0;
  for (int i = 0; i < n; ++i) {
    m_Grid.SetCellType(0, i, RUNTIME_CLASS(CGridCellSys));
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, i))) cell->SetTextColourIndex(11);
    m_Grid.SetColumnWidth(i, m_aHeadInfos[i].m_iHeadWidth);
    m_Grid.SetItemTextFormat(0, i, 0x825);
    const CString& name = m_aHeadInfos[i].m_StrHeadName;
    m_Grid.SetItemText(0, i, CLanguage::GetInistance().TranslateText(name, name));
  }
  m_Grid.SetRowHeight(0, kHeaderHeight);
  // Overrides the scheme's width for the first column, and must come before the sum so that the
  // total counts the real width.
  if (n > 0) m_Grid.SetColumnWidth(0, kFirstColumnWidth);
  for (int i = 0; i < n; ++i) total += m_Grid.GetColumnWidth(i);
  m_Grid.Invalidate();
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.ShowWindow(SW_SHOW);
  CRect client;
  GetClientRect(&client);
  // Before its first sizing the view has no area; the manager's client area stands in for the
  // width.
  if (client.IsRectEmpty() && GetOwnerManager()) GetOwnerManager()->GetClientRect(&client);
  const int width = client.Width();
  const int fixedCols = m_Grid.GetFixedColumnCount();
  // The check of n against fixedCols also keeps the division below from dividing by zero.
  if (total > 0 && total < width && n > fixedCols) {
    int fixedWidth = 0;
    for (int i = 0; i < fixedCols; ++i) fixedWidth += m_Grid.GetColumnWidth(i);
    // At a width of 1000 with 150 pixels fixed and 4 other columns each gets 212; the 2 pixels
    // left over stay empty at the right.
    const int each = (width - fixedWidth) / (n - fixedCols);
    for (int i = fixedCols; i < n; ++i) m_Grid.SetColumnWidth(i, each);
  }
  return 1;
}

// Places the grid, the horizontal bar and the buttons. A client height of 400 gives the grid the
// top 100 pixels; OnPaint relies on m_RectGrid to know where its own area starts. Without a button
// image the buttons keep the rectangles they had, which are empty at first.
void CIoViewAddUserBlock::RecalcLayout() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  m_RectGrid = c;
  m_RectGrid.bottom = c.Height() / 4;
  if (m_Grid.GetSafeHwnd()) m_Grid.MoveWindow(&m_RectGrid);
  if (m_XSBHorz.GetSafeHwnd()) {
    m_XSBHorz.MoveWindow(c.left, c.bottom - kHScrollHeight, c.Width(), kHScrollHeight);
    m_XSBHorz.ShowWindow(SW_SHOW);
  }
  if (!m_pImgButton) return;
  // The image holds three button states stacked vertically, so one button is a third of its
  // height: an image of 120 by 90 gives buttons of 120 by 30.
  const int h = static_cast<int>(m_pImgButton->GetHeight()) / 3, w = static_cast<int>(m_pImgButton->GetWidth());
  const int top = c.top + (c.Height() - h) / 2, x = c.Width() / 2;
  CRect add(x - kButtonGap / 2 - w, top, x - kButtonGap / 2, top + h);
  CRect import(x + kButtonGap / 2, top, x + kButtonGap / 2 + w, top + h);
  if (CTabNcButton* b = GetButton(kCmdAdd)) b->SetRect(&add);
  if (CTabNcButton* b = GetButton(kCmdImport)) b->SetRect(&import);
}

// Deletes the old image at once, so the buttons must be cleared before or given the new pointer
// right after. On any failure m_pImgButton is left null.
void CIoViewAddUserBlock::LoadImage() {
  delete m_pImgButton;
  m_pImgButton = nullptr;
  CString path;
  if (!CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(74), path, CString()) || path.IsEmpty()) return;
  auto* image = new Gdiplus::Image(path.GetString());
  // A GDI+ constructor reports a bad or missing file only through the status, not by a null
  // pointer.
  if (image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0)
    m_pImgButton = image;
  else
    delete image;
}

void CIoViewAddUserBlock::CreateButtons() {
  // Cleared first, as LoadImage deletes the image the old buttons refer to. The new ones start
  // with empty rectangles and are placed by RecalcLayout.
  m_mapButtons.clear();
  LoadImage();
  const struct {
    UINT id;
    const char16_t *caption, *second;
  } kButtons[] = {{kCmdAdd, u"添加自选股", u"添加自選股"}, {kCmdImport, u"导入自选股", u"導入自選股"}};
  for (const auto& k : kButtons) {
    CTabNcButton& b = m_mapButtons[k.id];
    CRect empty(0, 0, 0, 0);
    b.CreateButton(k.caption, &empty, this, m_pImgButton, 3, k.id);
    b.SetCaption(k.second, FALSE, FALSE);
    b.SetTextOffPos(CPoint(8, 0));
  }
}

CTabNcButton* CIoViewAddUserBlock::GetButton(UINT nId) {
  auto it = m_mapButtons.find(nId);
  return it == m_mapButtons.end() ? nullptr : &it->second;
}

void CIoViewAddUserBlock::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // Layout first, then the header, whose column widths are fitted to the new client width.
  RecalcLayout();
  UpdateTableHeader();
}

void CIoViewAddUserBlock::OnVDataMerchChanged(int, const CString&, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  RecalcLayout();
  UpdateTableHeader();
}

void CIoViewAddUserBlock::OnPaint() {
  // Constructed before the early returns: it validates the update region, without which Windows
  // would keep sending WM_PAINT.
  CPaintDC paint(this);
  if (!IsWindowVisible()) return;
  if (!merchpanel::PaintsNow(*this)) return;
  if (m_Grid.GetSafeHwnd()) m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  CRect c;
  GetClientRect(&c);
  if (c.IsRectEmpty()) return;
  CRect below = c;
  below.top = m_RectGrid.bottom;
  paint.FillSolidRect(&below, GetIoViewColor(0));
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, c.Width(), c.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  // The buttons are drawn over the view's colour in a bitmap of the client size, and only their
  // rectangles are copied to the screen. Memory and client coordinates are the same, so no offset
  // is needed.
  mem.FillSolidRect(&c, GetIoViewColor(0));
  {
    // The block ends the Graphics object before the copying starts, so its drawing has reached the
    // bitmap.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    for (auto& [id, b] : m_mapButtons) b.DrawButton(&g);
  }
  for (auto& [id, b] : m_mapButtons) {
    const CRect r = b.GetRect();
    if (!r.IsRectEmpty()) paint.BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, r.left, r.top, SRCCOPY);
  }
  // The bitmap must be out of the DC before its destructor runs; GDI does not delete a selected
  // one.
  mem.SelectObject(old);
}

// The id of the button under the point, or -1; the callers test for that before they look the
// button up.
int CIoViewAddUserBlock::HitTestButton(CPoint pt) const {
  for (const auto& [id, b] : m_mapButtons)
    if (b.GetCreate() && b.PtInButton(pt)) return static_cast<int>(id);
  return -1;
}

void CIoViewAddUserBlock::OnLButtonDown(UINT nFlags, CPoint point) {
  const int id = HitTestButton(point);
  if (CTabNcButton* b = id >= 0 ? GetButton(static_cast<UINT>(id)) : nullptr) b->LButtonDown(TRUE);
  CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewAddUserBlock::OnLButtonUp(UINT nFlags, CPoint point) {
  const int id = HitTestButton(point);
  if (CTabNcButton* b = id >= 0 ? GetButton(static_cast<UINT>(id)) : nullptr) {
    b->LButtonUp(TRUE);
    // Posted rather than called, so the modal dialog opens after this mouse handler has returned.
    PostMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
  }
  CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewAddUserBlock::OnMouseMove(UINT nFlags, CPoint point) {
  const int id = HitTestButton(point);
  // Only a change of button is passed on: the old one is left before the new one is hovered, and
  // -1 stands for none.
  if (id != m_iHover) {
    if (CTabNcButton* b = m_iHover >= 0 ? GetButton(static_cast<UINT>(m_iHover)) : nullptr) b->MouseLeave(TRUE);
    if (CTabNcButton* b = id >= 0 ? GetButton(static_cast<UINT>(id)) : nullptr) b->MouseHover(TRUE);
    m_iHover = id;
  }
  // Windows drops the request once it has sent WM_MOUSELEAVE, so it is renewed on each move.
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  CIoViewBase::OnMouseMove(nFlags, point);
}

void CIoViewAddUserBlock::OnMouseLeave() {
  if (CTabNcButton* b = m_iHover >= 0 ? GetButton(static_cast<UINT>(m_iHover)) : nullptr) b->MouseLeave(TRUE);
  // Reset so that coming back onto the same button counts as a change and hovers it again.
  m_iHover = -1;
}

BOOL CIoViewAddUserBlock::OnCommand(WPARAM wParam, LPARAM lParam) {
  OnButtonCommand(wParam);
  return CIoViewBase::OnCommand(wParam, lParam);
}

// Ignores commands other than the two buttons'. A runner, when set, takes the place of both
// dialogs; the notification below follows in either case.
void CIoViewAddUserBlock::OnButtonCommand(WPARAM wParam) {
  const UINT id = LOWORD(wParam);
  if (id != kCmdAdd && id != kCmdImport) return;
  const CString block = SelfBlockName();
  if (s_pfnRunner) {
    s_pfnRunner(id, block, this);
  } else if (id == kCmdAdd) {
    CDlgUserBlockAddMerch dlg(block, this);
    dlg.DoModal();
  } else {
    CDlgImportUserBlockBySoft dlg(block, this);
    dlg.DoModal();
  }
  // whatever the dialog did, every observer looks at the block again
  CUserBlockManager::Instance()->Notify(CSubjectUserBlock::EUBUMerch);
}

// The panel remembers in m_bStoodIn that it has seen the block missing or empty. Opened on an
// empty list, it switches away at the first call after a merch was added; opened beside a filled
// one, it stays. It leaves only when it is the active view and there is another tab to go to.
void CIoViewAddUserBlock::CheckUserBlockNotEmpty() {
  CArray<CMerch*, CMerch*> merchs;
  const CString name = SelfBlockName();
  if (!CUserBlockManager::Instance()->GetBlock(name) ||
      !CUserBlockManager::Instance()->GetMerchsInBlock(name, merchs) || merchs.IsEmpty()) {
    m_bStoodIn = true;
    return;
  }
  // inserted beside a filled list the panel is there to add more: it yields only the place it held
  if (!m_bStoodIn) return;
  CIoViewManager* m = GetOwnerManager();
  if (!AfxGetMainWnd() || !m) return;
  if (m->GetActiveIoView() == this && m->GetTabCount() > 1) m->SwitchTab(-1);
}

bool CIoViewAddUserBlock::OnUiUpdateMsg() {
  UpdateTableHeader();
  if (m_hWnd) Invalidate();
  return true;
}

// Kind 0 renews the fonts and the header, kind 1 only repaints, and kind 2 does both and also
// reloads the images.
void CIoViewAddUserBlock::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  auto fonts = [&] {
    if (!m_Grid.GetSafeHwnd()) return;
    m_Grid.GetDefaultCell(FALSE, FALSE)->SetFont(GetIoViewFont(2));
    m_Grid.GetDefaultCell(TRUE, FALSE)->SetFont(GetIoViewFont(0));
    m_Grid.GetDefaultCell(FALSE, TRUE)->SetFont(GetIoViewFont(0));
    m_Grid.GetDefaultCell(TRUE, TRUE)->SetFont(GetIoViewFont(0));
    UpdateTableHeader();
  };
  if (iKind == 0) fonts();
  if (iKind == 2) {
    fonts();
    LoadImage();
    // LoadImage has just deleted the image these buttons point to, so each needs the new pointer
    // before anything is drawn.
    for (auto& [id, b] : m_mapButtons) b.SetImage(m_pImgButton, FALSE);
    m_XSBHorz.InitResurceId();
    m_XSBVert.InitResurceId();
    if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.Invalidate();
    if (m_XSBVert.GetSafeHwnd()) m_XSBVert.Invalidate();
    // The new skin's image may differ in size, which changes the button rectangles.
    RecalcLayout();
  }
  if ((iKind == 1 || iKind == 2) && m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// An element of another name or view type is refused before anything is changed. A missing market
// id is read as -1 and a missing code as empty; when no merch is found for them the call below
// returns without effect and the load still succeeds.
bool CIoViewAddUserBlock::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  int iMarketId = -1;
  pElement->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  OnVDataMerchChanged(iMarketId, StrCode, m_pCenterManager ? FindMerchByKey(iMarketId, StrCode) : nullptr);
  return true;
}

CString CIoViewAddUserBlock::ToXml() {
  // through TinyXML: tab names typed by users cannot break the page file
  TiXmlElement e = StartXml();
  // The relative and bound view ids are left out of what this panel saves.
  e.RemoveAttribute(GetXmlElmAttrRelativeId());
  e.RemoveAttribute(GetXmlElmAttrBindViewId());
  return FinishXml(e) + u"\n";
}
