// CGuiTabWnd: tabs, their layout, drawing and mouse handling.
#include "GuiTabWnd.h"

#include "FontFactory.h"
#include "NewMenu.h"
#include "TabSplitWnd.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CGuiTabWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_TIMER()
  ON_WM_MEASUREITEM()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUCHAR()
  END_MESSAGE_MAP()

  namespace {
  constexpr int kMaxEqualTab = 120;
  constexpr char16_t kTabProbe[] = u"\x6500";
}  // namespace

CGuiTabWnd::CGuiTabWnd() {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  const char16_t* face = gFontFactory.GetExistFontName(u"Arial");
  std::char_traits<char16_t>::copy(lf.lfFaceName, face ? face : u"Arial",
                                   std::min<size_t>(LF_FACESIZE - 1, std::char_traits<char16_t>::length(face ? face : u"Arial")));
  MakeFont(lf);
}

CGuiTabWnd::~CGuiTabWnd() {
  for (int i = 0; i < m_pArray.GetSize(); ++i) delete m_pArray[i];
  m_pArray.RemoveAll();
}

BOOL CGuiTabWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_pNotifyWnd = pParentWnd;
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr);
  return CWnd::Create(cls, nullptr, dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

int CGuiTabWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  m_TipWnd.Create(this);
  return 0;
}

void CGuiTabWnd::OnDestroy() {
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  CWnd::OnDestroy();
}

// ---- setup --------------------------------------------------------------------------------------------------

void CGuiTabWnd::SetALingTabs(AlingTab eAlign) {
  m_eAlign = eAlign;
  RecalLayout();
}

void CGuiTabWnd::StyleDispl(DWORD dwDsp) {
  m_dwStyleDispl = dwDsp;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASE);
}

void CGuiTabWnd::SetImageList(UINT nBitmapId, int cx, int nGrow, COLORREF crMask) {
  CBitmap bm;
  if (!bm.LoadBitmap(nBitmapId)) return;
  BITMAP info{};
  bm.GetBitmap(&info);
  if (m_Image.GetSafeHandle()) m_Image.DeleteImageList();
  if (!m_Image.Create(nBitmapId, cx, nGrow, crMask)) return;
  m_Image.Add(&bm, crMask);
  m_iIconWidth = cx;
  m_iIconHeight = info.bmHeight;
}

void CGuiTabWnd::SetBkGround(BOOL bUseImages, COLORREF clrBk, UINT nStripId, UINT nSecondId, int iDivisor,
                             UINT nBackId) {
  if (!bUseImages) {
    m_clrBk = clrBk;
    return;
  }
  m_iBkMode = 1;
  m_nStripId = nStripId;
  m_nSecondId = nSecondId;
  m_nBackId = nBackId;
  if (m_StripBitmap.Get(nStripId)) {
    const BITMAP& info = m_StripBitmap.info;
    m_iImageTabWidth = info.bmWidth + 2;
    m_iImageTabHeight = iDivisor > 0 ? info.bmHeight / iDivisor : info.bmHeight;
  }
}

void CGuiTabWnd::SetPngBkGround(Gdiplus::Image* pImage, Gdiplus::Image* pSecond, int iDivisor, UINT nBackId) {
  if (!pImage || !pSecond) return;
  m_pPngStrip = pImage;
  m_pPngSecond = pSecond;
  m_nBackId = nBackId;
  m_iImageTabWidth = static_cast<int>(pImage->GetWidth());
  m_iImageTabHeight = (iDivisor > 0 ? static_cast<int>(pImage->GetHeight()) / iDivisor : 0) + 2;
  m_iBkMode = 1;
}

int CGuiTabWnd::SetTabSpace(int iSpace) {
  const int old = m_iTabSpace;
  m_iTabSpace = iSpace;
  RecalLayout();
  return old;
}

bool CGuiTabWnd::MakeFont(const LOGFONTW& lf) {
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return false;
  LOGFONTW bold = lf;
  bold.lfWeight = FW_BOLD;
  CFont boldFont;
  if (!boldFont.CreateFontIndirect(&bold)) return false;
  m_Font.DeleteObject();
  m_FontBold.DeleteObject();
  m_Font.Attach(font.Detach());
  m_FontBold.Attach(boldFont.Detach());
  m_iTextHeight = -1;
  return true;
}

bool CGuiTabWnd::SetFontByLF(const LOGFONTW& lf) {
  if (!MakeFont(lf)) return false;
  RecalLayout();
  return true;
}

bool CGuiTabWnd::SetFontHeight(int iHeight) {
  if (iHeight == 0 || !m_Font.GetSafeHandle()) return false;
  LOGFONTW lf{};
  m_Font.GetLogFont(&lf);
  lf.lfHeight = iHeight;
  return SetFontByLF(lf);
}

bool CGuiTabWnd::SetFontByName(const CString& StrFace, BYTE bCharset) {
  if (!m_Font.GetSafeHandle()) return false;
  LOGFONTW lf{};
  m_Font.GetLogFont(&lf);
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
  const int n = std::min(StrFace.GetLength(), 32 - 1);
  for (int i = 0; i < n; ++i) lf.lfFaceName[i] = StrFace[i];
  lf.lfCharSet = bCharset;
  return SetFontByLF(lf);
}

// ---- tabs ---------------------------------------------------------------------------------------------------

void CGuiTabWnd::Addtab(const CString& StrTitle, const CString& StrTitleTrad, const CString& StrShort,
                        const CString& StrTip, const CString& StrValue) {
  m_pArray.Add(new CGuiTab(StrTitle, StrTitleTrad, StrShort, StrTip, StrValue));
  m_iCurTab = m_eAlign != ALN_TOP ? 0 : m_iNumTabs;
  ++m_iNumTabs;
  // laid out and painted with the next paint (as a new current tab is): a page
  // of many tabs lays the bar out and paints it once after its load
  LayOutTabs(false);
}

void CGuiTabWnd::DeleteTab(int iTab) {
  if (iTab < 0 || iTab >= m_iNumTabs) return;
  delete m_pArray[iTab];
  m_pArray.RemoveAt(iTab);
  --m_iNumTabs;
  if (m_iCurTab >= iTab && m_iCurTab > 0) --m_iCurTab;
  m_iHotTab = m_iCurTab;
  RecalLayout();
  Notify(kGuiTabDeleted);
}

void CGuiTabWnd::DeleteAll() {
  for (int i = 0; i < m_pArray.GetSize(); ++i) delete m_pArray[i];
  m_pArray.RemoveAll();
  m_iNumTabs = 0;
  m_iCurTab = m_iHotTab = 0;
  RecalLayout();
}

void CGuiTabWnd::SetTabsTitle(int iTab, const CString& StrTitle, const CString& StrTitleTrad) {
  if (iTab < 0 || iTab >= m_iNumTabs || !m_pArray[iTab]) return;
  CGuiTab* tab = m_pArray[iTab];
  tab->m_StrShort = StrTitle.Left(4);
  tab->m_StrTitle = StrTitle;
  tab->m_StrTitleTrad = StrTitleTrad;
  tab->m_StrTip = StrTitle;
  RecalLayout();
}

CString CGuiTabWnd::GetTabsTitle(int iTab) const {
  if (iTab < 0 || iTab >= m_iNumTabs || !m_pArray[iTab] || m_pArray[iTab]->m_StrTitle.IsEmpty())
    return CString(AfxGetAppName() ? AfxGetAppName() : u"");
  return m_pArray[iTab]->m_StrTitle;
}

CString CGuiTabWnd::GetTabsValue(int iTab) const {
  if (iTab < 0 || iTab >= m_iNumTabs) return CString();
  return m_pArray[iTab]->m_StrValue;
}

void CGuiTabWnd::SetTabsValue(int iTab, const CString& StrValue) {
  if (iTab >= 0 && iTab < m_iNumTabs) m_pArray[iTab]->m_StrValue = StrValue;
}

void CGuiTabWnd::SetTabMenu(int iTab, UINT nMenuId) {
  if (iTab >= 0 && iTab < m_iNumTabs) m_pArray[iTab]->AddMenu(nMenuId);
}

void CGuiTabWnd::SetTabIcon(int iTab, UINT nIcon) {
  if (iTab >= 0 && iTab < m_iNumTabs) m_pArray[iTab]->SetIcon(static_cast<int>(nIcon));
}

void CGuiTabWnd::SetCurtab(int iTab, bool bSilent) {
  m_iCurTab = m_iHotTab = iTab;
  if (!bSilent && iTab >= 0 && iTab < m_iNumTabs) Notify(kGuiTabSelChange);
  LayOutTabs(false);
}

void CGuiTabWnd::Notify(int iCode) {
  if (!m_pNotifyWnd || !m_hWnd || !::IsWindow(m_pNotifyWnd->GetSafeHwnd())) return;
  NMHDR nm{};
  nm.hwndFrom = m_hWnd;
  nm.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.code = static_cast<UINT>(iCode);
  m_pNotifyWnd->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

BOOL CGuiTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd::OnNotify(wParam, lParam, pResult);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, wParam, lParam);
  return TRUE;
}

// ---- layout -------------------------------------------------------------------------------------------------

void CGuiTabWnd::RecalLayout() { LayOutTabs(true); }

void CGuiTabWnd::LayOutTabs(bool bPaintNow) {
  if (!m_hWnd) return;
  if (!bPaintNow) {
    // the layout waits for its first use (the paint, a hit test, a tab's place)
    m_bLayoutDue = true;
    // one invalidation until the paint (a load adds tabs one by one)
    if (!m_bPaintDue) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    m_bPaintDue = true;
    return;
  }
  m_bLayoutDue = false;
  GetClientRect(&m_rectClient);
  m_rectTab = m_rectClient;
  AjustTabs(m_rectTab);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | (bPaintNow ? RDW_UPDATENOW : 0));
}

void CGuiTabWnd::SettleLayout() const {
  if (!m_bLayoutDue || !m_hWnd) return;
  auto* self = const_cast<CGuiTabWnd*>(this);
  self->m_bLayoutDue = false;
  self->GetClientRect(&self->m_rectClient);
  self->m_rectTab = m_rectClient;
  self->AjustTabs(m_rectTab);
}

void CGuiTabWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_iNumTabs > 0) RecalLayout();
}

void CGuiTabWnd::AjustTabs(CRect rcArea) {
  const int n = m_iNumTabs;
  if (n < 1) return;
  const bool horz = Horizontal();
  const int first = std::clamp(m_iBeginShow, 0, n - 1);
  const int length = horz ? rcArea.Width() : rcArea.Height();
  const int origin = horz ? rcArea.left : rcArea.top;
  auto place = [&](int i, int start, int end) {
    end = std::min(end, length);
    start = std::min(start, length);
    CRect r = rcArea;
    if (horz) r.left = origin + start, r.right = origin + end;
    else r.top = origin + start, r.bottom = origin + end;
    m_pArray[i]->m_rect = r;
  };
  if (m_eLayoutStyle == ELSImage) {
    const int size = horz ? m_iImageTabWidth : m_iImageTabHeight;
    int pos = 0;
    for (int i = first; i < n; ++i, pos += size) place(i, pos, pos + size);
    return;
  }
  if (m_eLayoutStyle == ELSEqual && m_iTabLength > 0) {
    int pos = 0;
    for (int i = first; i < n; ++i) {
      if (i != first) pos += m_iTabSpace;
      place(i, pos, pos + m_iTabLength);
      pos += m_iTabLength;
    }
    return;
  }
  // an equal share of the length; the current tab at least a text line long
  if (m_iTextHeight < 0) {
    if (CDC* dc = GetSafeHwnd() ? GetDC() : nullptr) {
      CFont* old = dc->SelectObject(&m_Font);
      TEXTMETRICW tm{};
      dc->GetTextMetrics(&tm);
      m_iTextHeight = tm.tmHeight + 2;
      dc->SelectObject(old);
      ReleaseDC(dc);
    }
  }
  const int textHeight = m_iTextHeight < 0 ? 14 : m_iTextHeight;
  const int d = length - n * m_iTabSpace;
  const int shown = n - first;
  if (m_eLayoutStyle == ELSEqualMax && d > n * kMaxEqualTab) {
    int pos = 0;
    for (int i = first; i < n; ++i) {
      if (pos != 0) pos += m_iTabSpace;
      place(i, pos, pos + kMaxEqualTab);
      pos += kMaxEqualTab;
    }
    return;
  }
  const double share = static_cast<double>(d) / shown;
  double o = share, t = share;
  if (share < textHeight) {
    o = textHeight >= d ? d : textHeight;
    // with only the current tab shown the others get nothing (no division by zero)
    t = n < 2 || shown < 2 ? 0 : (d - o) / (shown - 1);
  }
  int extra = d - static_cast<int>(o) - (n - 1) * static_cast<int>(t);
  int pos = 0;
  for (int i = first; i < n; ++i) {
    if (pos != 0) pos += m_iTabSpace;
    int plus = 0;
    if (extra > 0) {
      plus = 1;
      --extra;
    }
    int end = static_cast<int>(pos + (i == m_iCurTab ? o : t)) + plus;
    if (m_eLayoutStyle == ELSEqual && !horz && i == n - 1) end = length;
    place(i, pos, end);
    pos = std::min(end, length);
  }
}

void CGuiTabWnd::SetShowBeginIndex(long lBegin, long lEnd) {
  m_iBeginShow = std::max(0L, lBegin);
  m_iEndShow = static_cast<int>(lEnd);
  if (lBegin >= lEnd) return;
  SettleLayout();
  for (long i = std::max(0L, lBegin); i < lEnd && i < m_iNumTabs; ++i) {
    CRect& r = m_pArray[i]->m_rect;
    if (Horizontal()) r.OffsetRect(-r.Width() * lBegin, 0);
    else r.OffsetRect(0, -r.Height() * lBegin);
  }
}

int CGuiTabWnd::GetTabRect(CRect& rc, long lTab) const {
  if (lTab < 0 || lTab >= m_iNumTabs) return 0;
  SettleLayout();
  rc = m_pArray[lTab]->m_rect;
  return 1;
}

CPoint CGuiTabWnd::GetLeftTopPoint(long lTab) const {
  if (lTab < 0 || lTab >= m_iNumTabs || !m_hWnd) return CPoint(-1, -1);
  SettleLayout();
  CPoint p = m_pArray[lTab]->m_rect.TopLeft();
  ClientToScreen(&p);
  return p;
}

int CGuiTabWnd::GetFitHorW() {
  int w = m_iImageTabWidth, h = m_iImageTabHeight;
  if (!m_iBkMode) {
    CClientDC dc(GetSafeHwnd() ? this : CWnd::GetDesktopWindow());
    CFont* old = dc.SelectObject(&m_Font);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    w = dc.GetTextExtent(kTabProbe, 1).cx;
    h = tm.tmHeight;
    dc.SelectObject(old);
  }
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  return Horizontal() ? std::max<int>(h, client.Height()) : std::max<int>(w, client.Width());
}

int CGuiTabWnd::GetFitFontW() {
  CClientDC dc(GetSafeHwnd() ? this : CWnd::GetDesktopWindow());
  CFont* old = dc.SelectObject(&m_Font);
  const int w = dc.GetTextExtent(kTabProbe, 1).cx + 2;
  dc.SelectObject(old);
  return w;
}

CSize CGuiTabWnd::GetTabWishSize(long lTab) {
  if (lTab < 0 || lTab >= m_iNumTabs) return CSize(0, 0);
  CClientDC dc(GetSafeHwnd() ? this : CWnd::GetDesktopWindow());
  CFont* old = dc.SelectObject(&m_Font);
  const CString title = ShownTitle(*m_pArray[lTab]);
  TEXTMETRICW tm{};
  dc.GetTextMetrics(&tm);
  const int width = dc.GetTextExtent(title).cx;
  dc.SelectObject(old);
  const int fit = GetFitHorW();
  if (Horizontal()) return CSize(std::max(45, width + 16), fit);
  return CSize(fit, std::max<int>(45, title.GetLength() * tm.tmAscent + 16));
}

CSize CGuiTabWnd::GetWindowWishSize() {
  int longest = 0;
  for (int i = 0; i < m_iNumTabs; ++i) {
    CSize s = GetTabWishSize(i);
    longest = std::max<int>(longest, Horizontal() ? s.cx : s.cy);
  }
  const int fit = GetFitHorW();
  return Horizontal() ? CSize(m_iNumTabs * longest, fit) : CSize(fit, m_iNumTabs * longest);
}

// ---- painting -----------------------------------------------------------------------------------------------

CString CGuiTabWnd::ShownTitle(const CGuiTab& tab) const { return m_bChooseSimpled ? tab.m_StrTitle : tab.m_StrTitleTrad; }

CString CGuiTabWnd::GetSuitableDisplayShortName(CDC* pDC, const CRect& rc, const CString& StrText) const {
  TEXTMETRICW tm{};
  pDC->GetTextMetrics(&tm);
  for (int n = 1; n <= StrText.GetLength(); ++n) {
    CString prefix = StrText.Left(n);
    const int extent = Horizontal() ? pDC->GetTextExtent(prefix).cx : n * tm.tmAscent;
    const int room = Horizontal() ? rc.Width() : rc.Height();
    if (extent > room) return n > 1 ? StrText.Left(n - 1) : prefix;
  }
  return StrText;
}

CBitmap* CGuiTabWnd::CachedBitmap::Get(UINT nBitmapId) {
  if (!nBitmapId) return nullptr;
  if (nId != nBitmapId || !bitmap.GetSafeHandle()) {
    bitmap.DeleteObject();
    info = BITMAP{};
    nId = nBitmapId;
    if (!bitmap.LoadBitmap(nBitmapId)) return nullptr;
    bitmap.GetBitmap(&info);
  }
  return &bitmap;
}

void CGuiTabWnd::FillWithBitmap(CDC* pDC, UINT nBitmapId, const CRect& rc) {
  CBitmap bm;
  if (!pDC || !bm.LoadBitmap(nBitmapId)) return;
  BITMAP info{};
  bm.GetBitmap(&info);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(&bm);
  pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  mem.SelectObject(old);
}

BOOL CGuiTabWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CGuiTabWnd::OnPaint() {
  m_bPaintDue = false;
  SettleLayout();
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bm;
  bm.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bm);
  if (m_iNumTabs > 0 && m_iBkMode && m_nBackId) {
    if (CBitmap* back = m_BackBitmap.Get(m_nBackId)) {
      const BITMAP& info = m_BackBitmap.info;
      CDC src;
      src.CreateCompatibleDC(&paint);
      CBitmap* o = src.SelectObject(back);
      mem.StretchBlt(0, 0, client.Width(), client.Height(), &src, 1, 0, std::max(1, info.bmWidth - 2), info.bmHeight,
                     SRCCOPY);
      src.SelectObject(o);
    } else {
      mem.FillSolidRect(&client, m_clrBk);
    }
  } else {
    mem.FillSolidRect(&client, m_clrBk);
  }
  if (m_iNumTabs > 0) Drawtabs(&mem);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CGuiTabWnd::Drawtabs(CDC* pDC) {
  CFont* old = pDC->SelectObject(&m_Font);
  const int last = (m_iBkMode && m_eGraphicStyle == EGSPng && m_iEndShow > 0) ? std::min(m_iEndShow, m_iNumTabs)
                                                                               : m_iNumTabs;
  for (int i = std::max(0, m_iBeginShow); i < last; ++i) {
    // a tab squeezed to nothing at the bar's end is not shown (its text
    // was drawn over the last tab's end)
    if (m_pArray[i]->m_rect.IsRectEmpty()) continue;
    if (m_iBkMode) DrawImageTab(pDC, i);
    else DrawTab(pDC, i);
    if (m_iTabSpace > 0) {
      const CRect& r = m_pArray[i]->m_rect;
      pDC->FillSolidRect(r.right, r.top, m_iTabSpace, r.Height(), m_clrFrame);
    }
  }
  pDC->SelectObject(old);
}

void CGuiTabWnd::DrawTab(CDC* pDC, int iTab) {
  const CGuiTab& tab = *m_pArray[iTab];
  const bool selected = iTab == m_iCurTab;
  const COLORREF colour = selected ? m_clrTabBkSel : m_clrTabBk;
  CRect rc = tab.m_rect;
  if (iTab == m_iNumTabs - 1 && m_eAlign != ALN_TOP) rc.right -= 1;
  if (m_eStyle == SFLAT) {
    CRect fill = rc;
    if (m_eAlign != ALN_TOP) fill.DeflateRect(1, 1);
    pDC->FillSolidRect(&fill, colour);
  } else {
    const bool down = (m_eAlign == ALN_TOP) == selected;
    const COLORREF top = down ? colour : m_clrBk, bottom = down ? m_clrBk : colour;
    TRIVERTEX v[2] = {{rc.left, rc.top, static_cast<COLOR16>(GetRValue(top) << 8),
                       static_cast<COLOR16>(GetGValue(top) << 8), static_cast<COLOR16>(GetBValue(top) << 8), 0},
                      {rc.right, rc.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
                       static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0}};
    GRADIENT_RECT g{0, 1};
    pDC->GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_V);
  }
  if (selected) pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, m_clrFrame);
  CRect text = rc;
  text.DeflateRect(1, 1);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(selected ? m_clrTextSel : m_clrText);
  CString title = ShownTitle(tab);
  const bool icon = m_Image.GetSafeHandle() && tab.m_iIcon >= 0 && tab.m_iIcon < m_Image.GetImageCount();
  if (Horizontal()) {
    const int width = pDC->GetTextExtent(title).cx;
    if (icon && text.Width() >= width + m_iIconWidth + 2) {
      CRect cell(text.left, text.top, text.left + m_iIconWidth + 2, text.bottom);
      m_Image.Draw(pDC, tab.m_iIcon, CPoint(cell.left + 1, cell.top + (cell.Height() - m_iIconHeight) / 2),
                   ILD_TRANSPARENT);
      text.left = cell.right;
      GuiDrawLayer::DrawTextW(pDC, title, text, 33, true);
      return;
    }
    if (width > text.Width()) title = GetSuitableDisplayShortName(pDC, text, title);
    GuiDrawLayer::DrawTextW(pDC, title, text, 48, true);
    return;
  }
  TEXTMETRICW tm{};
  pDC->GetTextMetrics(&tm);
  const int height = title.GetLength() * tm.tmAscent;
  if (icon && text.Height() >= height + m_iIconHeight + 2) {
    m_Image.Draw(pDC, tab.m_iIcon, CPoint(text.left + (text.Width() - m_iIconWidth) / 2, text.top), ILD_TRANSPARENT);
    text.top += m_iIconHeight + 2;
    GuiDrawLayer::DrawTextW(pDC, title, text, 20, false);
    return;
  }
  if (height > text.Height()) title = tab.m_StrShort;
  GuiDrawLayer::DrawTextW(pDC, title, text, 48, false);
}

void CGuiTabWnd::DrawImageTab(CDC* pDC, int iTab) {
  const CGuiTab& tab = *m_pArray[iTab];
  const CRect& rc = tab.m_rect;
  const int state = iTab == m_iCurTab ? 2 : (iTab == m_iHotTab ? 1 : 0);
  if (m_eGraphicStyle == EGSBitmap) {
    if (CBitmap* bm = m_StripBitmap.Get(m_nStripId)) {
      CDC mem;
      mem.CreateCompatibleDC(pDC);
      CBitmap* old = mem.SelectObject(bm);
      // a strip without the state's picture shows the first
      const BITMAP& info = m_StripBitmap.info;
      const int y = (state + 1) * m_iImageTabHeight <= info.bmHeight ? state * m_iImageTabHeight : 0;
      pDC->BitBlt(rc.left, rc.top, m_iImageTabWidth, m_iImageTabHeight, &mem, 0, y, SRCCOPY);
      mem.SelectObject(old);
    }
  } else if (m_pPngStrip) {
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    const int h = m_iImageTabHeight - 2;
    g.DrawImage(m_pPngStrip, Gdiplus::Rect(rc.left, rc.top + 2, rc.Width(), rc.Height() - 2), 0, state * h,
                static_cast<INT>(m_pPngStrip->GetWidth()), h, Gdiplus::UnitPixel);
  }
  CString title = ShownTitle(tab);
  if (pDC->GetTextExtent(title).cx > m_iImageTabWidth - 10) title = tab.m_StrShort;
  CRect text = rc;
  text.DeflateRect(5, 2);
  pDC->SetBkMode(TRANSPARENT);
  const bool bitmap = m_eGraphicStyle == EGSBitmap;
  pDC->SetTextColor(iTab == m_iCurTab && bitmap ? RGB(255, 255, 255) : RGB(0xC9, 0xD0, 0xD6));
  GuiDrawLayer::DrawTextW(pDC, title, text, bitmap ? 48 : 33, Horizontal());
}

// ---- mouse --------------------------------------------------------------------------------------------------

int CGuiTabWnd::TabAt(CPoint pt) const {
  SettleLayout();
  for (int i = std::max(0, m_iBeginShow); i < m_iNumTabs; ++i)
    if (m_pArray[i]->m_rect.PtInRect(pt)) return i;
  return -1;
}

void CGuiTabWnd::SelectByClick(int iTab) {
  m_iCurTab = m_iHotTab = iTab;
  if (iTab >= 0 && iTab < m_iNumTabs) Notify(kGuiTabSelChange);
  RecalLayout();
  m_bSelByClick = 1;
}

void CGuiTabWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  const int i = TabAt(point);
  if (i < 0) {
    m_TipWnd.Hide();
    return;
  }
  if (m_iBkMode) {
    const CRect& r = m_pArray[i]->m_rect;
    const bool inClose = m_eGraphicStyle == EGSBitmap ? point.x >= r.right - m_iImageTabWidth / 6
                                                      : (point.x >= r.right - 30 && point.x < r.right - 15);
    if (inClose) {
      // the owner deletes the tab with what it keeps for it; the click ends
      // here, as the bar itself may be gone
      m_TipWnd.Hide();
      if (!m_pCB || !m_pCB->OnCloseTab2(i)) DeleteTab(i);
      return;
    }
  }
  const unsigned long handled = m_pCB ? m_pCB->OnLButtonDown2(point, i) : 0;
  m_TipWnd.Hide();
  if (handled) return;
  SelectByClick(i);
}

void CGuiTabWnd::OnRButtonDown(UINT nFlags, CPoint point) {
  const int i = TabAt(point);
  m_bSelByClick = 0;
  if (!m_pCB || !m_pCB->BlindLButtonBeforeRButtonDown(i)) {
    CWnd::OnRButtonDown(nFlags, point);
    m_TipWnd.Hide();
    SelectByClick(i);
  }
  HWND self = m_hWnd;
  if (m_pCB) m_pCB->OnRButtonDown2(point, i);
  // the owner may have deleted the bar
  if (!::IsWindow(self) || !IsValid() || !m_bSelByClick) return;
  const UINT menuId = m_pArray[m_iCurTab]->m_nMenuId;
  if (!menuId) return;
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(menuId), RT_MENU);
  HMENU hMenu = ::LoadMenuW(inst, MAKEINTRESOURCEW(menuId));
  if (!hMenu) return;
  CNewMenu menu;
  menu.LoadMenu(hMenu);
  CNewMenu* popup = static_cast<CNewMenu*>(menu.GetSubMenu(0));
  if (!popup) return;
  // the main frame names the tool bar whose icons decorate the menu
  CWnd* main = CTabSplitWnd::m_pMainFram;
  if (main && ::IsWindow(main->GetSafeHwnd())) {
    const auto toolBar = static_cast<UINT>(main->SendMessage(UM_TSW_TOOLBARID, 0, 0));
    if (CNewMenuIcons* icons = toolBar ? popup->GetToolbarIcons(toolBar) : nullptr) popup->SetMenuIcons(icons);
  }
  popup->SetMenuTitle(m_StrTipTitle, 0x72);
  CPoint screen = point;
  ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_VERTICAL, screen.x, screen.y, AfxGetMainWnd());
}

void CGuiTabWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (CNewMenu::OnMeasureItem(AfxGetCurrentMessage())) return;
  CWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CGuiTabWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  CNewMenu::OnInitMenuPopup(m_hWnd, pPopupMenu, nIndex, bSysMenu);
}

LRESULT CGuiTabWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
  if (DYNAMIC_DOWNCAST(CNewMenu, pMenu)) return CNewMenu::FindKeyboardShortcut(nChar, nFlags, pMenu);
  return CWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CGuiTabWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (point.x != m_iLastX || point.y != m_iLastY) {
    m_iLastX = point.x;
    m_iLastY = point.y;
    m_TipWnd.Hide();
  }
  if (m_eLayoutStyle == ELSImage) {
    const int hot = TabAt(point);
    if (hot >= 0 && hot != m_iHotTab) {
      m_iHotTab = hot;
      Invalidate(FALSE);
    }
    if (!m_bTrackingLeave) {
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
      m_bTrackingLeave = ::TrackMouseEvent(&t) != FALSE;
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CGuiTabWnd::OnMouseLeave() {
  m_bTrackingLeave = false;
  m_iHotTab = m_iCurTab;
  Invalidate(FALSE);
}

void CGuiTabWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != 1) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  KillTimer(1);
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(pt)) return;
  const int i = TabAt(pt);
  if (i >= 0 && !m_pArray[i]->m_StrTip.IsEmpty()) {
    CString text = m_pArray[i]->m_StrTip + u"\n";
    m_TipWnd.Show(pt, text, m_StrTipTitle, ESTShowIfAny, false);
  } else {
    m_TipWnd.Hide();
  }
}
