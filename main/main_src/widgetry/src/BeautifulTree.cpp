/*
 * Draws a tree control itself: each paint fills an off-screen bitmap with row bands, pictures and
 * text, then copies it to the window in one go. InsertItem stores a pair of pictures per call, and
 * PaintItem finds an item's pair through its item data, so that number has to be the item's
 * insertion index. The mouse move and leave handlers change the hot item and ask for a redraw;
 * OnPaint takes the selection and the geometry afresh. The pictures belong to the tree and go when
 * the window is destroyed or the object dies.
 */
#include "BeautifulTree.h"

#include "ControlPictures.h"
#include "FontFactory.h"
#include "ImageHelper.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CBeautifulTree, CTreeCtrl)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

struct T_TreeColors {
  COLORREF bk, selBand, accent, hotTop, hotBottom, selText, text;
};

const T_TreeColors kStyle1 = {RGB(236, 239, 243), RGB(228, 228, 228), RGB(34, 124, 237), RGB(173, 207, 228),
                              RGB(173, 207, 228), RGB(34, 124, 237), RGB(77, 77, 77)};
const T_TreeColors kStyleOther = {RGB(250, 246, 237), RGB(224, 221, 213), RGB(34, 124, 237), RGB(245, 245, 220),
                                  RGB(240, 230, 140), RGB(34, 124, 237), RGB(77, 77, 77)};

Gdiplus::Image* LoadPng(UINT nId) {
  if (!nId) return nullptr;
  Gdiplus::Image* image = nullptr;
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(nId), u"PNG");
  if (!ImageFromIDResource(module, nId, u"PNG", image)) return nullptr;
  return image;
}

Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

CBeautifulTree::CBeautifulTree() {
  RegisterControlPictures();
  // The order must match the index in PaintItem: selected pictures first, and in each half
  // expanded before collapsed. An unselected, collapsed node takes 2 + 1 = 3, which is
  // kCollapsedId.
  const UINT ids[4] = {kExpandedSelectedId, kCollapsedSelectedId, kExpandedId, kCollapsedId};
  for (int i = 0; i < 4; ++i) m_pExpand[i] = LoadPng(ids[i]);
}

CBeautifulTree::~CBeautifulTree() {
  for (auto*& image : m_pExpand) {
    delete image;
    image = nullptr;
  }
  ReleasePictures();
}

// Runs from OnDestroy and again from the destructor; the clear at the end makes the second run
// find nothing to delete.
void CBeautifulTree::ReleasePictures() {
  for (auto& pair : m_aPictures) {
    delete pair.first;
    delete pair.second;
  }
  m_aPictures.clear();
}

HTREEITEM CBeautifulTree::InsertItem(LPCTSTR lpszItem, UINT nNormalImageId, UINT nSelectedImageId, HTREEITEM hParent,
                                     HTREEITEM hInsertAfter) {
  // The item is inserted with item data 0, while the third call, for example, puts its pictures at
  // index 2. Until the caller sets the item data to that index, the item is drawn with pair 0.
  m_aPictures.emplace_back(LoadPng(nNormalImageId), LoadPng(nSelectedImageId));
  return CTreeCtrl::InsertItem(TVIF_TEXT | TVIF_PARAM, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

// n is matched against the item data, not against the row. An item already selected counts as
// success without a redraw.
BOOL CBeautifulTree::SelectItem(int n) {
  if (n < 0 || n > static_cast<int>(GetCount())) return 0;
  HTREEITEM found = nullptr;
  for (HTREEITEM item = GetFirstVisibleItem(); item && !found; item = GetNextVisibleItem(item))
    if (static_cast<int>(GetItemData(item)) == n) found = item;
  if (!found) return 0;
  if (found == GetSelectedItem()) return 1;
  const BOOL result = CTreeCtrl::SelectItem(found);
  if (result) RedrawWindow();
  return result;
}

void CBeautifulTree::ExpandAllNode() {
  // Expanding during the walk makes the children of an item the next visible items, so deeper
  // nodes are reached in the same pass.
  for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item))
    if (ItemHasChildren(item)) Expand(item, TVE_EXPAND);
}

void CBeautifulTree::ToggleNode() {
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  if (HTREEITEM item = HitTest(pt)) Expand(item, TVE_TOGGLE);
}

// Works out where a row band starts and how wide it is when the tree is scrolled sideways. With a
// client width of 200, nPos 50 and nMax 299 the band starts at -50 and is 300 wide, so it still
// covers the window up to its right edge.
void CBeautifulTree::CalcGeometry() {
  GetClientRect(&m_rcClient);
  m_nOriginX = m_rcClient.left;
  m_nPaintWidth = m_rcClient.Width();
  if (GetStyle() & WS_HSCROLL) {
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    if (::GetScrollInfo(m_hWnd, SB_HORZ, &si)) {
      m_nOriginX = -si.nPos;
      m_nPaintWidth = std::max(m_rcClient.Width(), si.nMax + 1);
    }
  }
}

void CBeautifulTree::PaintItem(Gdiplus::Graphics& g, CDC&, HTREEITEM hItem, const CRect& textRect) {
  const T_TreeColors& colors = m_nTreeStyle == 1 ? kStyle1 : kStyleOther;
  const bool selected = hItem == m_hSelItem;
  const CRect content(textRect.left, textRect.top, m_rcClient.right, textRect.bottom);
  const float h = static_cast<float>(content.Height());
  if (ItemHasChildren(hItem)) {
    const bool expanded = (GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    Gdiplus::Image* image = m_pExpand[(selected ? 0 : 2) + (expanded ? 0 : 1)];
    if (image) {
      // A third of the row width stays free to the right of the picture. With a text start of 40
      // and a client right edge of 240 the width is 200, so the picture starts near 157.
      const float x = content.right - content.Width() / 3.0f - 16.0f;
      const float y = content.top + (h - 16.0f) / 2.0f;
      g.DrawImage(image, Gdiplus::RectF(x, y, 16.0f, 16.0f));
    }
  }
  const size_t index = static_cast<size_t>(GetItemData(hItem));
  if (index < m_aPictures.size()) {
    Gdiplus::Image* image = selected ? m_aPictures[index].second : m_aPictures[index].first;
    if (image) g.DrawImage(image, Gdiplus::RectF(18.0f, content.top + (h - 16.0f) / 2.0f, 16.0f, 16.0f));
  }
  const CString text = GetItemText(hItem);
  const char16_t* face = gFontFactory.GetExistFontName(u"Arial");
  Gdiplus::FontFamily family(face);
  Gdiplus::Font font(&family, 13.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  Gdiplus::StringFormat format;
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  Gdiplus::SolidBrush brush(Opaque(selected ? colors.selText : colors.text));
  const Gdiplus::RectF layout(static_cast<float>(content.left + 36), static_cast<float>(content.top),
                              static_cast<float>(std::max(0, content.Width() - 36)), h);
  g.DrawString(text.GetString(), text.GetLength(), &font, layout, &format, &brush);
}

void CBeautifulTree::OnPaint() {
  CPaintDC dc(this);
  CalcGeometry();
  const T_TreeColors& colors = m_nTreeStyle == 1 ? kStyle1 : kStyleOther;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bm;
  bm.CreateCompatibleBitmap(&dc, std::max(1, m_rcClient.Width()), std::max(1, m_rcClient.Height()));
  CBitmap* old = mem.SelectObject(&bm);
  mem.FillSolidRect(&m_rcClient, colors.bk);
  m_hSelItem = GetSelectedItem();
  {
    // The inner block ends the Graphics before the BitBlt, so that GDI+ has written out its
    // drawing when the bitmap is copied.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
      CRect text;
      // Rows come from top to bottom, so the first one below the client area ends the loop.
      if (!GetItemRect(item, &text, TRUE) || text.top > m_rcClient.bottom) break;
      const CRect band(m_nOriginX, text.top, m_nOriginX + m_nPaintWidth, text.bottom - 1);
      if (item == m_hSelItem) {
        mem.FillSolidRect(&band, colors.selBand);
        mem.FillSolidRect(band.left, band.top, 4, band.Height(), colors.accent);
      } else if (item == m_hHotItem && band.Height() > 0) {
        // A gradient brush cannot be built on an empty rectangle, which is why the band height is
        // tested first.
        Gdiplus::LinearGradientBrush brush(Gdiplus::Rect(band.left, band.top, band.Width(), band.Height()),
                                           Opaque(colors.hotTop), Opaque(colors.hotBottom),
                                           Gdiplus::LinearGradientModeVertical);
        g.FillRectangle(&brush, band.left, band.top, band.Width(), band.Height());
      }
      PaintItem(g, mem, item, text);
    }
  }
  dc.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CBeautifulTree::OnSize(UINT nType, int cx, int cy) {
  CTreeCtrl::OnSize(nType, cx, cy);
  CalcGeometry();
}

BOOL CBeautifulTree::OnEraseBkgnd(CDC*) { return TRUE; }

void CBeautifulTree::OnLButtonDblClk(UINT, CPoint) {}

void CBeautifulTree::OnMouseMove(UINT nFlags, CPoint point) {
  CTreeCtrl::OnMouseMove(nFlags, point);
  if (HTREEITEM item = HitTest(point)) {
    if (item != m_hHotItem) {
      m_hHotItem = item;
      RedrawWindow();
    }
  }
  // asked also over an item, so that leaving from it clears the band
  if (!m_bTracking) {
    // The leave notice comes once per request, so OnMouseLeave clears the flag to let the next
    // move ask again.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
}

void CBeautifulTree::OnMouseLeave() {
  m_hHotItem = nullptr;
  m_bTracking = FALSE;
  RedrawWindow();
}

void CBeautifulTree::OnDestroy() {
  ReleasePictures();
  CTreeCtrl::OnDestroy();
}
