/*
 * Paints a combo box, its drop-down rows and an optional edit hint in place of the native look.
 * Texts, colours and user data live in m_aItems, parallel to the strings in the control; DrawItem
 * and OnPaint look entries up by the control's index, so both lists must keep the same order.
 * OnCtlColor finds the hot row when the drop-down list asks for its colours, while OnMouseMove
 * watches the mark at the right edge. SetEditHint attaches a CEditEx to the edit child, which
 * reads the hint back from the combo.
 */
#include "ComboBoxCheck.h"

#include "ComboPictures.h"
#include "GdiPlus.h"
#include "MemDC.h"

IMPLEMENT_DYNAMIC(CEditEx, CEdit)

BEGIN_MESSAGE_MAP(CEditEx, CEdit)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CEditEx::OnPaint() {
  // The native edit paints first and validates its update region, so the hint goes on top through
  // a client DC; a paint DC would be clipped to nothing by then.
  Default();
  if (!m_pCombo || m_pCombo->GetEditHint().IsEmpty()) return;
  if (GetWindowTextLength() > 0 || ::GetFocus() == m_hWnd) return;
  CClientDC dc(this);
  CFont font;
  // Sizes are in tenths of a point, so 90 is 9 points.
  font.CreatePointFont(90, u"Arial");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
  CRect rc;
  GetClientRect(&rc);
  dc.DrawText(m_pCombo->GetEditHint(), &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc.SelectObject(old);
}

IMPLEMENT_DYNAMIC(CComboBoxCheck, CComboBox)

BEGIN_MESSAGE_MAP(CComboBoxCheck, CComboBox)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_KEYDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropdown)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseup)
END_MESSAGE_MAP()

namespace {
constexpr int kItemHeight = 20;
constexpr int kItemWidth = 200;
constexpr int kMarkWidth = 20;
constexpr int kHotRightWidth = 18;
}  // namespace

CComboBoxCheck::CComboBoxCheck()
    : m_clrHot(::GetSysColor(COLOR_GRAYTEXT)), m_clrBorder(::GetSysColor(COLOR_WINDOWFRAME)) {
  RegisterComboPictures();
  CreateDropFont(m_font, 14);
  m_brEdit.CreateSolidBrush(m_clrComboBk);
}

CComboBoxCheck::~CComboBoxCheck() {
  // The edit window must be detached before m_pEdit goes, because a CWnd destructor destroys a
  // window it still holds.
  if (m_pEdit && ::IsWindow(m_pEdit->m_hWnd)) m_pEdit->UnsubclassWindow();
}

BOOL CComboBoxCheck::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, BOOL) {
  // Fixed owner-draw brings MeasureItem and DrawItem into play; CBS_HASSTRINGS makes the control
  // keep the texts, so AddString stores a string rather than a data value.
  return CComboBox::Create(dwStyle | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect, pParentWnd, nID);
}

int CComboBoxCheck::AddItemEx(const CString& StrText, const CString& StrUserData, const CString& StrExtUserData,
                              COLORREF clr) {
  auto item = std::make_unique<T_Item>();
  item->StrText = StrText;
  item->clr = clr;
  item->StrUserData = StrUserData;
  item->StrExtUserData = StrExtUserData;
  // The returned index is the control's. A sorting style could insert elsewhere than at the end,
  // where the entry goes in m_aItems, and the two would no longer match.
  if (::IsWindow(m_hWnd)) item->nComboIndex = AddString(StrText);
  // The text arrow in DrawRightMark takes the colour of the item added last.
  m_clrGlyph = clr;
  const int index = item->nComboIndex;
  m_aItems.push_back(std::move(item));
  return index;
}

CString CComboBoxCheck::GetString(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCountEx()) return CString();
  return m_aItems[static_cast<size_t>(nIndex)]->StrText;
}

CString CComboBoxCheck::GetUserData(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCountEx()) return CString();
  return m_aItems[static_cast<size_t>(nIndex)]->StrUserData;
}

CString CComboBoxCheck::GetExtUserData(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCountEx()) return CString();
  return m_aItems[static_cast<size_t>(nIndex)]->StrExtUserData;
}

void CComboBoxCheck::ResetItemString(int nIndex, const CString& StrText) {
  if (nIndex < 0 || nIndex >= GetItemCountEx()) return;
  // Painting reads this text, but the string inside the control stays as it was added, and no
  // repaint is requested.
  m_aItems[static_cast<size_t>(nIndex)]->StrText = StrText;
}

void CComboBoxCheck::ResetContentEx() {
  if (::IsWindow(m_hWnd)) ResetContent();
  m_aItems.clear();
  m_nHotItem = m_nPrevHotItem = kNoItem;
  if (::IsWindow(m_hWnd)) {
    SetCurSel(-1);
    Invalidate(FALSE);
  }
}

void CComboBoxCheck::SetEditHint(const CString& StrHint) {
  // The edit child is hooked on the first call made with a live window. In the drop-down list
  // style hwndItem is the combo itself, which the test excludes; a failed hook is dropped so a
  // later call tries again.
  if (!m_pEdit && ::IsWindow(m_hWnd)) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(&info) && info.hwndItem && info.hwndItem != m_hWnd) {
      m_pEdit = std::make_unique<CEditEx>(this);
      if (!m_pEdit->SubclassWindow(info.hwndItem)) m_pEdit.reset();
    }
  }
  m_StrEditHint = StrHint;
  if (m_pEdit) m_pEdit->Invalidate();
}

void CComboBoxCheck::SetFontEx(const CString& StrFace, int nPointSize) {
  m_font.DeleteObject();
  m_font.CreatePointFont(nPointSize, StrFace);
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

void CComboBoxCheck::SetBkGroundColor(COLORREF clr) {
  m_clrListBk = clr;
  m_clrComboBk = clr;
  // The old brush has to be released before the CBrush can take a new one.
  m_brEdit.DeleteObject();
  m_brEdit.CreateSolidBrush(clr);
}

void CComboBoxCheck::SetBorder(BOOL bOn, COLORREF clr) {
  m_bBorder = bOn;
  m_clrBorder = clr;
}

void CComboBoxCheck::SkinScroll(HBITMAP hBitmap) {
  m_hScrollBitmap = hBitmap;
  if (!::IsWindow(m_hWnd)) return;
  ShowDropDown(TRUE);
  ShowDropDown(FALSE);
}

void CComboBoxCheck::OnCbnSelchange() {
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect rc;
  GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  parent->InvalidateRect(&rc);
}

void CComboBoxCheck::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  lpMeasureItemStruct->itemHeight = kItemHeight;
  lpMeasureItemStruct->itemWidth = kItemWidth;
}

void CComboBoxCheck::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_COMBOBOX) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const CRect rc(lpDrawItemStruct->rcItem);
  const int index = static_cast<int>(lpDrawItemStruct->itemID);
  // The same routine draws list rows and the closed field; the field gets no hot colour and no
  // border.
  const bool field = (lpDrawItemStruct->itemState & ODS_COMBOBOXEDIT) != 0;
  dc->FillSolidRect(&rc, !field && index == m_nHotItem ? m_clrHot : m_clrListBk);
  // An empty combo can pass an itemID of -1; then no text is drawn, just the background.
  if (index >= 0 && index < GetItemCountEx()) {
    const T_Item& item = *m_aItems[static_cast<size_t>(index)];
    CFont* old = dc->SelectObject(&m_font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(item.clr);
    CRect text = rc;
    text.left += 2;
    dc->DrawText(item.StrText, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SelectObject(old);
  }
  // A row adds its left and right edge and the last row the bottom one, which together frame the
  // sides and foot of the list.
  if (m_bBorder && !field) {
    dc->FillSolidRect(rc.left, rc.top, 1, rc.Height(), m_clrBorder);
    dc->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), m_clrBorder);
    if (index == GetCount() - 1) dc->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_clrBorder);
  }
}

CRect CComboBoxCheck::RightMarkRect() const {
  CRect rc;
  GetClientRect(&rc);
  rc.left = rc.right - kMarkWidth;
  return rc;
}

void CComboBoxCheck::DrawRightMark(CDC& dc, const CRect& rcMark) {
  if (!IsWindowVisible()) return;
  if (m_eRightType == EDRRTBitmap) {
    CBitmap bmp;
    if (!bmp.LoadBitmap(m_nResChoice ? 6135 : 6005)) return;
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    // The bitmap holds two pictures, the lower one for the cursor over the mark: 32 rows give half
    // = 16 and a source row of 16.
    const int half = bm.bmHeight / 2;
    CDC src;
    src.CreateCompatibleDC(&dc);
    CBitmap* old = src.SelectObject(&bmp);
    const int x = rcMark.left + (rcMark.Width() - bm.bmWidth) / 2;
    const int y = rcMark.top + (rcMark.Height() - half) / 2;
    dc.BitBlt(x, y, bm.bmWidth, half, &src, 0, m_bOverMark ? half : 0, SRCCOPY);
    src.SelectObject(old);
  } else if (m_eRightType == EDRRTText) {
    CFont font;
    font.CreatePointFont(85, u"Arial");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrGlyph);
    CRect rc = rcMark;
    dc.DrawText(u"▼", &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(old);
  }
}

void CComboBoxCheck::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  {
    CMemDC dc(&paint, rc);
    dc.FillSolidRect(&rc, m_clrComboBk);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    CRect text(rc.left + 5, rc.top, rc.right - kMarkWidth, rc.bottom);
    const UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX;
    const int sel = GetCurSel();
    // m_StrHint stands in when nothing is selected; a selection beyond m_aItems shows no text.
    if (sel < 0) {
      dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
      dc.DrawText(m_StrHint, &text, format);
    } else if (sel < GetItemCountEx()) {
      const T_Item& item = *m_aItems[static_cast<size_t>(sel)];
      dc.SetTextColor(item.clr);
      dc.DrawText(item.StrText, &text, format);
    }
    dc.SelectObject(old);
    if (m_bBorder) {
      Gdiplus::Graphics g(dc.GetSafeHdc());
      Gdiplus::Pen pen(Gdiplus::Color(255, GetRValue(m_clrBorder), GetGValue(m_clrBorder), GetBValue(m_clrBorder)));
      // GDI+ draws the right and bottom lines at x + width and y + height, so 1 is taken off to
      // stay inside the client area.
      g.DrawRectangle(&pen, rc.left, rc.top, rc.Width() - 1, rc.Height() - 1);
    }
    if (GetCount() > 0) DrawRightMark(dc, RightMarkRect());
  }
}

BOOL CComboBoxCheck::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CComboBoxCheck::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The list is a separate window whose mouse moves don't arrive here, so its colour request is
  // used as the moment to read the cursor.
  if (nCtlColor == CTLCOLOR_LISTBOX && pWnd && pWnd->m_hWnd != m_hWnd) {
    HWND list = pWnd->m_hWnd;
    // the item under the cursor is the hot one
    CPoint pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(list, &pt);
    CRect client;
    ::GetClientRect(list, &client);
    if (client.PtInRect(pt)) {
      LRESULT hit = ::SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
      const int item = HIWORD(hit) ? kNoItem : static_cast<int>(LOWORD(hit));
      // Invalidating just on a change matters: the repaint leads back here, and doing it on each
      // request would never settle. The old row is repainted to lose its colour, the new one to
      // gain it.
      if (item != kNoItem && item != m_nHotItem) {
        m_nPrevHotItem = m_nHotItem;
        m_nHotItem = item;
        for (int i : {m_nPrevHotItem, m_nHotItem}) {
          CRect r;
          if (i != kNoItem &&
              ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
            ::InvalidateRect(list, &r, FALSE);
        }
      }
      if (m_nHotItem != kNoItem) {
        CRect r;
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(m_nHotItem), reinterpret_cast<LPARAM>(&r));
        m_bHotInRight = pt.x >= r.right - kHotRightWidth;
      }
    }
    constexpr DWORD kEdges = 0x22301;  // static, client and window edges, dialog frame, right-to-left reading
    // Testing first keeps the styles from being rewritten, with a frame change, on every colour
    // request.
    if ((::GetWindowLongW(list, GWL_STYLE) & WS_BORDER) || (::GetWindowLongW(list, GWL_EXSTYLE) & kEdges)) {
      CWnd::ModifyStyle(list, WS_BORDER, 0, 0);
      CWnd::ModifyStyleEx(list, kEdges, 0, SWP_FRAMECHANGED);
    }
  } else if (nCtlColor == CTLCOLOR_EDIT) {
    return static_cast<HBRUSH>(m_brEdit.GetSafeHandle());
  }
  return CComboBox::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Returns the member brush, which must outlive the call because Windows paints with it afterwards.
HBRUSH CComboBoxCheck::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(m_brEdit.GetSafeHandle()); }

void CComboBoxCheck::OnKillFocus(CWnd*) { m_nHotItem = kNoItem; }

void CComboBoxCheck::OnSetFocus(CWnd* pOldWnd) {
  CComboBox::OnSetFocus(pOldWnd);
  Invalidate(FALSE);
}

// The base class isn't called, so keys reaching the combo itself don't change the selection.
void CComboBoxCheck::OnKeyDown(UINT, UINT, UINT) {}

void CComboBoxCheck::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_eRightType == EDRRTBitmap) {
    const CRect mark = RightMarkRect();
    const BOOL over = mark.PtInRect(point);
    // Repainting only when the cursor crosses the edge of the mark avoids a redraw for every move.
    if (over != m_bOverMark) {
      m_bOverMark = over;
      InvalidateRect(&mark, FALSE);
    }
    if (!m_bTracking) {
      TRACKMOUSEEVENT tme{};
      tme.cbSize = sizeof tme;
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = m_hWnd;
      m_bTracking = ::TrackMouseEvent(&tme);
    }
  }
  CComboBox::OnMouseMove(nFlags, point);
}

void CComboBoxCheck::OnMouseLeave() {
  // Windows ends tracking with this message, so the flag is cleared to let the next move ask
  // again.
  m_bTracking = FALSE;
  if (m_bOverMark) {
    m_bOverMark = FALSE;
    const CRect mark = RightMarkRect();
    InvalidateRect(&mark, FALSE);
  }
  CComboBox::OnMouseLeave();
}
