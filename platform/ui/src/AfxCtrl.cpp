// The class library's control classes.
#include "AfxCtrl.h"

#include "Resources.h"

// Wraps the system's controls in window classes and turns the messages a parent reflects back into
// virtual calls. A control's Create passes the matching system window class to CWnd, and
// OnChildNotify then routes owner-draw requests to handlers such as DrawItem, whose base versions
// do nothing or give a neutral answer so that derived classes override what they need.
// CBitmapButton is such a derived class: it loads up to four images and picks one when asked to
// draw. The tooltip methods go through FillInToolInfo, because a tool is found again later by the
// same window and id it was added with.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

// ---- CButton ------------------------------------------------------------------------------------------

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// An owner-drawn button without an override shows nothing, yet OnChildNotify still reports the
// message as handled.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Reached when the parent hands WM_DRAWITEM back to the button that caused it. Returning TRUE
// tells the parent that the message is dealt with; other messages go on to the base class.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  // The caller may pass no result pointer, so it is tested before the answer is stored.
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- CBitmapButton ------------------------------------------------------------------------------------

BOOL CBitmapButton::LoadBitmaps(LPCTSTR up, LPCTSTR sel, LPCTSTR focus, LPCTSTR disabled) {
  // The old images go first, so one left out of this call does not linger from an earlier one and
  // the objects are free to take new handles. After a failure on the up image the button has no
  // picture at all.
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  if (!up || !m_bitmap.LoadBitmap(up)) return FALSE;
  // A missing optional image makes the answer FALSE but does not stop the loading. The button
  // stays usable, as DrawItem falls back to another image.
  BOOL ok = TRUE;
  if (sel && !m_bitmapSel.LoadBitmap(sel)) ok = FALSE;
  if (focus && !m_bitmapFocus.LoadBitmap(focus)) ok = FALSE;
  if (disabled && !m_bitmapDisabled.LoadBitmap(disabled)) ok = FALSE;
  return ok;
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT sel, UINT focus, UINT disabled) {
  // An id of 0 means "not given" and becomes a null name. For the up image that makes the call
  // fail.
  return LoadBitmaps(MAKEINTRESOURCEW(up), sel ? MAKEINTRESOURCEW(sel) : nullptr,
                     focus ? MAKEINTRESOURCEW(focus) : nullptr, disabled ? MAKEINTRESOURCEW(disabled) : nullptr);
}

// Derives the resource names from the control's caption: a button captioned "OK" loads OKU, OKD,
// OKF and OKX for up, selected, focused and disabled.
BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent) {
  // Attaching comes first because the caption is read from the live control. A FALSE further down
  // leaves the control attached.
  if (!SubclassDlgItem(nID, pParent)) return FALSE;
  CString name;
  GetWindowText(name);
  if (name.IsEmpty()) return FALSE;
  // the up image must exist, the others are optional
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  if (!m_bitmap.LoadBitmap(name + u"U")) return FALSE;
  // These results are ignored on purpose: DrawItem skips an image that has no handle.
  m_bitmapSel.LoadBitmap(name + u"D");
  m_bitmapFocus.LoadBitmap(name + u"F");
  m_bitmapDisabled.LoadBitmap(name + u"X");
  SizeToContent();
  return TRUE;
}

void CBitmapButton::SizeToContent() {
  // Without an up image there is no size to take, so the window keeps its own.
  if (!m_bitmap.GetSafeHandle()) return;
  BITMAP bm{};
  m_bitmap.GetObject(sizeof(bm), &bm);
  SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Chooses the image by state in the order selected, focused, disabled, passing over states whose
// image is not loaded. A pressed button with focus but no selected image therefore shows the focus
// image, and the up image is the last resort.
void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CBitmap* bmp = &m_bitmap;
  UINT state = lpDIS->itemState;
  if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle()) bmp = &m_bitmapSel;
  else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle()) bmp = &m_bitmapFocus;
  else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle()) bmp = &m_bitmapDisabled;
  if (!bmp->GetSafeHandle()) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  // The previous bitmap is kept so it can be selected back before the memory DC goes away; a
  // bitmap should not stay selected in a DC that is being deleted.
  CBitmap* old = mem.SelectObject(bmp);
  const RECT& r = lpDIS->rcItem;
  // Copies pixel for pixel from the image's top left corner, without stretching. SizeToContent is
  // what makes the window match the image.
  dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

// ---- CStatic ------------------------------------------------------------------------------------------

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// Works as in CButton, for a static control with the owner-draw style.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- CEdit --------------------------------------------------------------------------------------------

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---- CListBox -----------------------------------------------------------------------------------------

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

namespace {
// An item's text of n characters into rString through fill(buffer); empty
// where the control has no such item (n is its error answer).
template <class Fill>
void ItemTextInto(CString& rString, int n, int error, Fill fill) {
  // The error answer is tested before n is used, since LB_ERR and CB_ERR are -1 and no valid
  // buffer length.
  if (n == error) {
    rString.Empty();
    return;
  }
  fill(rString.GetBufferSetLength(n));
  // Measures the string again up to its terminator, because the length a control reports may be
  // larger than the text it then copies.
  rString.ReleaseBuffer();
}
}  // namespace

// The lambda calls the overload that takes a raw buffer, which ItemTextInto has sized beforehand.
void CListBox::GetText(int nIndex, CString& rString) const {
  ItemTextInto(rString, GetTextLen(nIndex), LB_ERR, [&](LPTSTR buf) { GetText(nIndex, buf); });
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means equal, so without an override a sorted owner-drawn list treats its items as having
// the same rank.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
// -1 asks the list box to carry out its default action for the key; -2 would mean the handler did
// everything, and an index of 0 or more names an item to act on.
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
int CListBox::CharToItem(UINT, UINT) { return -1; }

namespace {
// The owner-draw messages the parent reflects back to a list or a combo box,
// given to its virtual handlers; false for other messages.
template <class Control>
bool OwnerDrawNotify(Control& c, UINT message, LPARAM lParam, LRESULT* r) {
  // Comparing is the odd one out: the handler's own number is the answer the control sorts by,
  // whereas the others answer TRUE.
  switch (message) {
    case WM_DRAWITEM: c.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *r = TRUE; return true;
    case WM_MEASUREITEM: c.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); *r = TRUE; return true;
    case WM_COMPAREITEM: *r = c.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); return true;
    case WM_DELETEITEM: c.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); *r = TRUE; return true;
    default: return false;
  }
}
}  // namespace

// Tries the owner-draw messages first, then the two keyboard ones that are special to list boxes.
// For those, the low word of wParam is the key or character and the high word the caret position.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT r = 0;
  if (!OwnerDrawNotify(*this, message, lParam, &r)) {
    switch (message) {
      case WM_VKEYTOITEM: r = VKeyToItem(LOWORD(wParam), HIWORD(wParam)); break;
      case WM_CHARTOITEM: r = CharToItem(LOWORD(wParam), HIWORD(wParam)); break;
      default: return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
  }
  if (pResult) *pResult = r;
  return TRUE;
}

// ---- CComboBox ----------------------------------------------------------------------------------------

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  ItemTextInto(rString, GetLBTextLen(nIndex), CB_ERR, [&](LPTSTR buf) { GetLBText(nIndex, buf); });
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// Same route as the list box, without the keyboard messages.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT r = 0;
  if (!OwnerDrawNotify(*this, message, lParam, &r)) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  if (pResult) *pResult = r;
  return TRUE;
}

// ---- the common controls ------------------------------------------------------------------------------

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---- CToolTipCtrl -------------------------------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) { return CreateEx(pParentWnd, dwStyle, 0); }

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
  // The tool window and topmost styles are added to whatever the caller asks for, so the tip
  // floats above other windows and stays off the taskbar. A null parent gives a tip without an
  // owner.
  return CWnd::CreateEx(dwStyleEx | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr, nullptr);
}

// Describes a tool in one of two forms. Id 0 means the whole window is the tool: its handle serves
// as the id and its parent, or itself if it has none, as the container. Another id names an area
// inside pWnd. The control matches on window and id together, so callers must repeat the values
// used in AddTool.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  ti = TOOLINFO{};
  ti.cbSize = sizeof(ti);
  HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(h) ? ::GetParent(h) : h;
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(h);
  } else {
    ti.hwnd = h;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  if (!pWnd) return FALSE;
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool) ti.rect = *lpRectTool;
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  // For a whole-window tool the tip control watches the window's mouse messages itself. A tool
  // with its own id does not get this flag here, so its mouse messages have to be relayed.
  if (nIDTool == 0) ti.uFlags |= TTF_SUBCLASS;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  // Holds 1023 characters and the terminator. If the string resource is missing, the zeroed buffer
  // yields an empty text.
  WCHAR buf[1024] = {};
  ::LoadStringW(AfxGetResourceHandle(), nIDText, buf, 1024);
  CString text(buf);
  return AddTool(pWnd, text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // The zeroed buffer reads as an empty string if the control writes nothing into it, for instance
  // for an unknown tool.
  std::u16string buf(1024, u'\0');
  ti.lpszText = buf.data();
  SendMessage(TTM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(&ti));
  str = buf.c_str();
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  FillInToolInfo(ToolInfo, pWnd, nIDTool);
  return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ToolInfo)));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // A null rectangle leaves the one zeroed by FillInToolInfo, which sets an empty area.
  if (lpRect) ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  WCHAR buf[1024] = {};
  ::LoadStringW(AfxGetResourceHandle(), nIDText, buf, 1024);
  CString text(buf);
  UpdateTipText(text, pWnd, nIDTool);
}

// The point is in client coordinates of pWnd. The caller's structure is written on a hit alone and
// is otherwise left as it was.
BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
  TTHITTESTINFO hti{};
  hti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  hti.pt = pt;
  hti.ti.cbSize = sizeof(TOOLINFO);
  BOOL r = static_cast<BOOL>(SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
  if (r && lpToolInfo) *lpToolInfo = hti.ti;
  return r;
}
