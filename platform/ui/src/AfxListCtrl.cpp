// The class library's CListCtrl and CHeaderCtrl over "SysListView32" and
// "SysHeader32".
#include "ListView.h"

// Nearly all the work is done by the control: the methods pack their arguments into its
// structures, send it a message and turn the answer back into class library objects, so rows,
// columns and texts are not kept here. Handles that come back are wrapped through FromHandle, and
// the convenience overloads fill an LVITEM or LVCOLUMN and pass it to the overload that takes the
// structure. Owner drawing runs the other way: a parent's draw message reaches OnChildNotify,
// which calls the virtual DrawItem or MeasureItem.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

// ---- CHeaderCtrl -------------------------------------------------------------------------------------------

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_HEADER, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The message answers with the list that was set before, and that is what the caller gets, not the
// new one. A null argument sends a null handle, which takes the image list away.
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}

CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)));
}

// Empty on purpose of overriding: a derived class paints here. Without an override an owner-drawn
// header item stays blank, because OnChildNotify still reports the message as handled.
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- CListCtrl ---------------------------------------------------------------------------------------------

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::CreateEx(dwExStyle, WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                  reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}

// Fields whose bit is missing from nMask are ignored by the control, so callers pass zeros for
// them. The const_cast is needed because LVITEM serves both reading and writing; for setting, the
// text is only read.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
  LVITEM it{};
  it.mask = nMask;
  it.iItem = nItem;
  it.iSubItem = nSubItem;
  it.state = nState;
  it.stateMask = nStateMask;
  it.pszText = const_cast<LPTSTR>(lpszItem);
  it.iImage = nImage;
  it.lParam = lParam;
  return SetItem(&it);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  if (!lpRect) return FALSE;
  // The message takes its input in the output rectangle: left says which part is wanted
  // (LVIR_BOUNDS, LVIR_LABEL and so on) and is overwritten by the answer.
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  // Input travels in the rectangle here too: left holds the area and top the one-based subitem, so
  // area LVIR_LABEL of subitem 2 starts as {2, 2, 0, 0}. A local is used so that ref keeps its old
  // value on failure.
  RECT r{nArea, iSubItem, 0, 0};
  BOOL ok = static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&r)));
  if (ok) ref = r;
  return ok;
}

CEdit* CListCtrl::GetEditControl() const {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}

// The edit control belongs to the list, which destroys it when the editing ends, so the pointer
// should not be kept beyond that.
CEdit* CListCtrl::EditLabel(int nItem) {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(nItem)))));
}

// Only the bits in nMask change: state 0 with mask LVIS_SELECTED deselects the row and leaves its
// focus alone. The item index goes beside the structure, so neither iItem nor mask is filled.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM it{};
  it.state = nState;
  it.stateMask = nMask;
  return SetItemState(nItem, &it);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // grow the buffer until the text fits
  for (int len = 256; len <= (1 << 20); len *= 4) {
    CString s;
    LPTSTR buf = s.GetBuffer(len);
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = buf;
    it.cchTextMax = len;
    int n = static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
    s.ReleaseBuffer(n);
    // The message reports the copied length, not the needed one, so a full buffer may mean a cut
    // text. With 256 characters, a result of 254 is complete, while 255 is tried again with 1024.
    if (n < len - 1) return s;
  }
  // Reached when the text fills even the largest buffer: the caller gets an empty string, not a
  // shortened one.
  return CString();
}

// One attempt into the caller's buffer: nLen counts characters including the terminator, and a
// longer text is cut.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  LVITEM it{};
  it.iSubItem = nSubItem;
  it.pszText = lpszText;
  it.cchTextMax = nLen;
  return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM it{};
  it.iSubItem = nSubItem;
  it.pszText = const_cast<LPTSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = nItem;
  it.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&it);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = nItem;
  // A failed read also gives 0, so a stored 0 and a bad index look the same to the caller.
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
  // A negative count asks for all columns; piArray must then have room for as many entries as the
  // header has items.
  if (iCount < 0) {
    CHeaderCtrl* header = GetHeaderCtrl();
    iCount = header ? header->GetItemCount() : 0;
  }
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
}

// A header subclassed by a CHeaderCtrl answers as itself; otherwise the
// list's own interface object (a temporary CWnd is no CHeaderCtrl).
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (header == nullptr) return nullptr;
  if (auto* own = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return own;
  // The member is pointed at the current header on each call, so the returned pointer stays owned
  // by this list and must not be deleted.
  m_wndHeader.m_hWnd = header;
  return &m_wndHeader;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam) {
  LVITEM it{};
  it.mask = nMask;
  it.iItem = nItem;
  it.state = nState;
  it.stateMask = nStateMask;
  it.pszText = const_cast<LPTSTR>(lpszItem);
  it.iImage = nImage;
  it.lParam = lParam;
  return InsertItem(&it);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO hti{};
  hti.pt = pt;
  int i = HitTest(&hti);
  // The control writes the flags into the same structure during the test, so they are copied only
  // after the call.
  if (pFlags) *pFlags = hti.flags;
  return i;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN c{};
  c.mask = LVCF_TEXT | LVCF_FMT;
  c.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  c.fmt = nFormat;
  // -1 means "not given": the mask bit stays off and the control uses its default. A width of 0 is
  // a real value and makes a hidden column.
  if (nWidth != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = nWidth;
  }
  if (nSubItem != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &c);
}

// The caller owns the returned object and must delete it. lpPoint receives the upper left corner
// of the image, and null comes back when the control made none.
CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint) {
  HIMAGELIST h = reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint)));
  if (!h) return nullptr;
  auto* list = new CImageList;
  list->Attach(h);
  return list;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      break;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      break;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  // Drawing and measuring count as handled even when the virtuals are not overridden; other
  // messages go to the base class above.
  if (pResult) *pResult = TRUE;
  return TRUE;
}
