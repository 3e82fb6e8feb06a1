/*
 * A combo box whose drop-down is a tree, with optional three-state check boxes. ComboTree holds a
 * self-painted edit, a button and a popup tree list; the children act on user input and call back
 * into the combo, which reports to its parent with ordinary combo notifications. ShowTree saves
 * the selected path and hooks the parent window; OnSelection accepts the tree's selection,
 * OnCancel goes back to the saved path, and both finish in CollapseList. Items are addressed by
 * delimited paths, and check marks are the tree's state image indexes 1, 2 and 3.
 */
#include "ComboTree.h"

#include "MessageBoxFront.h"

#include <algorithm>

namespace {
// Adds the item after its last sibling, at the root when parent is null. A zero state leaves the
// state bits out, which is the case without check boxes.
HTREEITEM Insert(HWND tree, HTREEITEM parent, const CString& text, UINT state) {
  TVINSERTSTRUCTW is{};
  is.hParent = parent ? parent : TVI_ROOT;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | (state ? TVIF_STATE : 0);
  is.item.pszText = const_cast<LPWSTR>(text.GetString());
  is.item.state = state;
  is.item.stateMask = state ? TVIS_STATEIMAGEMASK : 0;
  return TreeView_InsertItem(tree, &is);
}
}  // namespace

// ---- the tree list -----------------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(ComboTreeDropList, CTreeCtrl)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_ACTIVATEAPP()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void ComboTreeDropList::SplitPath(const CString& path, WCHAR delimiter, CString& first, CString& rest) {
  // With a slash as delimiter, "A/B/C" gives first "A" and rest "B/C"; "C" gives first "C" and an
  // empty rest, which callers read as the last part.
  const int at = path.Find(delimiter);
  if (at < 0) {
    first = path;
    rest.Empty();
  } else {
    first = path.Left(at);
    rest = path.Mid(at + 1);
  }
}

bool ComboTreeDropList::CheckMode() const { return m_pCombo && m_pCombo->GetHasCheckboxes(); }

HTREEITEM ComboTreeDropList::FindSibling(HTREEITEM hFirst, const CString& text) {
  for (HTREEITEM h = hFirst; h; h = GetNextSiblingItem(h))
    if (GetItemText(h) == text) return h;
  return nullptr;
}

// Walks the path one level at a time, from hStart and the siblings after it or from the roots. On
// a miss the out parameters say where it stopped: with only A present, "A/B/C" returns null with
// hDeepest at A, first "B" and rest "C". AddString goes on from exactly there.
HTREEITEM ComboTreeDropList::FindPathItem(HTREEITEM hStart, const CString& path, HTREEITEM& hDeepest, CString& first,
                                          CString& rest) {
  hDeepest = hStart;
  SplitPath(path, m_cDelimiter, first, rest);
  if (first.IsEmpty()) return nullptr;
  HTREEITEM found = FindSibling(hStart ? hStart : GetRootItem(), first);
  while (found && !rest.IsEmpty()) {
    hDeepest = found;
    // The copy keeps the input apart from rest, which the call overwrites.
    SplitPath(CString(rest), m_cDelimiter, first, rest);
    found = FindSibling(GetChildItem(found), first);
  }
  return found;
}

HTREEITEM ComboTreeDropList::AddString(LPCTSTR lpszPath) {
  if (!m_pCombo || !lpszPath) return nullptr;
  HTREEITEM deepest = nullptr;
  CString first, rest;
  // When the whole path is found, rest is empty, so the loop below adds nothing and the result is
  // null: null means a duplicate as well as bad input.
  HTREEITEM found = FindPathItem(nullptr, lpszPath, deepest, first, rest);
  const UINT state = CheckMode() ? INDEXTOSTATEIMAGEMASK(1) : 0;
  // Creates the missing levels. Continuing with A present and "B", "C" left over, it inserts B
  // under A here, and C is inserted by the last line.
  while (!rest.IsEmpty()) {
    deepest = Insert(m_hWnd, deepest, first, state);
    SplitPath(CString(rest), m_cDelimiter, first, rest);
  }
  if (found) return nullptr;
  return Insert(m_hWnd, deepest, first, state);
}

HTREEITEM ComboTreeDropList::FindString(LPCTSTR lpszPath, HTREEITEM hStart) {
  if (!lpszPath) return nullptr;
  HTREEITEM deepest = nullptr;
  CString first, rest;
  return FindPathItem(hStart, lpszPath, deepest, first, rest);
}

HTREEITEM ComboTreeDropList::SelectString(LPCTSTR lpszPath, HTREEITEM hStart) {
  HTREEITEM h = FindString(lpszPath, hStart);
  if (h) TreeView_SelectItem(m_hWnd, h);
  return h;
}

CString ComboTreeDropList::GetTreePath(HTREEITEM hItem) {
  if (!hItem) return CString();
  CString path = GetItemText(hItem);
  // Climbs to the root and puts each parent's text in front, so the result can be fed back to
  // FindString.
  for (HTREEITEM p = GetParentItem(hItem); p; p = GetParentItem(p)) path = GetItemText(p) + m_cDelimiter + path;
  return path;
}

CString ComboTreeDropList::GetCurrentTreePath() { return GetTreePath(GetSelectedItem()); }

HTREEITEM ComboTreeDropList::FindChildItemData(DWORD_PTR dwData, HTREEITEM hParent) {
  for (HTREEITEM h = hParent ? GetChildItem(hParent) : GetRootItem(); h; h = GetNextSiblingItem(h))
    if (GetItemData(h) == dwData) return h;
  return nullptr;
}

HTREEITEM ComboTreeDropList::FindChildItem(LPCTSTR lpszText, HTREEITEM hParent) {
  if (!lpszText) return nullptr;
  return FindSibling(hParent ? GetChildItem(hParent) : GetRootItem(), lpszText);
}

// Next item in top-down display order, whether expanded or not: first child, else next sibling,
// else the next sibling of the nearest ancestor that has one. Null marks the end of the tree.
HTREEITEM ComboTreeDropList::GetNextItem(HTREEITEM hItem) {
  if (!hItem) return nullptr;
  if (HTREEITEM c = GetChildItem(hItem)) return c;
  for (HTREEITEM h = hItem; h; h = GetParentItem(h))
    if (HTREEITEM n = GetNextSiblingItem(h)) return n;
  return nullptr;
}

// Follows the last child at each level down to a leaf. Null starts from the last root, giving the
// last item of the tree.
HTREEITEM ComboTreeDropList::GetLastItem(HTREEITEM hItem) {
  HTREEITEM h = hItem;
  if (!h) {
    for (HTREEITEM r = GetRootItem(); r; r = GetNextSiblingItem(r)) h = r;
    if (!h) return nullptr;
  }
  while (HTREEITEM c = GetChildItem(h)) {
    HTREEITEM last = c;
    for (HTREEITEM n = c; n; n = GetNextSiblingItem(n)) last = n;
    h = last;
  }
  return h;
}

// Exact reverse of GetNextItem: the deepest last descendant of the previous sibling, or the parent
// when there is no previous sibling.
HTREEITEM ComboTreeDropList::GetPrevItem(HTREEITEM hItem) {
  if (!hItem) return nullptr;
  if (HTREEITEM p = GetPrevSiblingItem(hItem)) return GetLastItem(p);
  return GetParentItem(hItem);
}

void ComboTreeDropList::ExpandBranch(HTREEITEM hItem) {
  if (!hItem) return;
  if (GetChildItem(hItem)) {
    TreeView_Expand(m_hWnd, hItem, TVE_EXPAND);
    for (HTREEITEM c = GetChildItem(hItem); c; c = GetNextSiblingItem(c)) ExpandBranch(c);
  }
  if (HTREEITEM sel = GetSelectedItem()) SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(sel));
}

// Collapses the nested branches too, so reopening the parent shows its children closed. Leaves end
// the recursion.
void ComboTreeDropList::CollapseBranch(HTREEITEM hItem) {
  if (!hItem || !GetChildItem(hItem)) return;
  TreeView_Expand(m_hWnd, hItem, TVE_COLLAPSE);
  for (HTREEITEM c = GetChildItem(hItem); c; c = GetNextSiblingItem(c)) CollapseBranch(c);
}

void ComboTreeDropList::CollapseAllSiblings(HTREEITEM hItem) {
  if (!hItem) return;
  for (HTREEITEM h = GetPrevSiblingItem(hItem); h; h = GetPrevSiblingItem(h)) CollapseBranch(h);
  for (HTREEITEM h = GetNextSiblingItem(hItem); h; h = GetNextSiblingItem(h)) CollapseBranch(h);
}

int ComboTreeDropList::GetCheckIndex(HTREEITEM hItem) {
  // The state image index sits in bits 12 to 15: a state of 0x2000 gives 2. Index 1 is unchecked,
  // 2 checked, 3 partly checked, and 0 means no box.
  return hItem ? static_cast<int>((GetItemState(hItem, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12) : 0;
}

void ComboTreeDropList::SetIndex(HTREEITEM hItem, int nIndex) {
  SetItemState(hItem, INDEXTOSTATEIMAGEMASK(nIndex), TVIS_STATEIMAGEMASK);
}

void ComboTreeDropList::SetBranchCheck(HTREEITEM hItem, int nIndex) {
  SetIndex(hItem, nIndex);
  for (HTREEITEM c = GetChildItem(hItem); c; c = GetNextSiblingItem(c)) SetBranchCheck(c, nIndex);
}

// Recomputes the ancestors from the nearest upward, since each level depends on the one below.
// Children 2 and 2 make the parent 2, 2 and 1 make it 3, and 1 and 1 make it 1; a single 3 below
// also gives 3.
void ComboTreeDropList::UpdateParentStates(HTREEITEM hItem) {
  for (HTREEITEM p = GetParentItem(hItem); p; p = GetParentItem(p)) {
    bool all = true, any = false;
    for (HTREEITEM c = GetChildItem(p); c; c = GetNextSiblingItem(c)) {
      const int i = GetCheckIndex(c);
      all = all && i == 2;
      any = any || i == 2 || i == 3;
    }
    SetIndex(p, all ? 2 : any ? 3 : 1);
  }
}

// Request 0 checks, 1 unchecks and 2 toggles; other values keep the current index and send no
// message. A full check or uncheck spreads down the branch before the ancestors are recomputed, so
// they see the final child states.
BOOL ComboTreeDropList::SetCheckState(HTREEITEM hItem, int nRequest) {
  if (!CheckMode() || !hItem) return FALSE;
  const int old = GetCheckIndex(hItem);
  int index = old;
  switch (nRequest) {
    case 0: index = 2; break;
    case 1: index = 1; break;
    // Toggling a partly checked item clears it, so 3 goes to 1 as 2 does.
    case 2: index = old == 1 ? 2 : (old == 2 || old == 3) ? 1 : old; break;
    default: break;
  }
  if (nRequest != 0 && nRequest != 1 && nRequest != 2) {
    if ((index == 1 || index == 2) && GetChildItem(hItem)) SetBranchCheck(hItem, index);
    if (GetParentItem(hItem)) UpdateParentStates(hItem);
  }
  SetIndex(hItem, index);
  if (index == 1 || index == 2) {
    SetBranchCheck(hItem, index);
    if (GetParentItem(hItem)) UpdateParentStates(hItem);
  } else if (index == 3) {
    UpdateParentStates(hItem);
  }
  if (nRequest >= 0 && nRequest <= 2) m_pCombo->SendParentComboMessage(COMBOTREE_CHECKCHANGE);
  return TRUE;
}

BOOL ComboTreeDropList::IsItemChecked(HTREEITEM hItem) { return CheckMode() && hItem && GetCheckIndex(hItem) == 2; }

// Visits checked items in tree order and starts after hItem, or at the first root for null.
// Checked children of a checked parent are returned as well, because GetNextItem goes down into
// them.
HTREEITEM ComboTreeDropList::GetNextCheckedItem(HTREEITEM hItem) {
  if (!CheckMode()) return nullptr;
  HTREEITEM h = hItem ? GetNextItem(hItem) : GetRootItem();
  while (h) {
    const int i = GetCheckIndex(h);
    if (i == 2) return h;
    // A partly checked item is not returned itself but has something checked below it, so the
    // search goes down.
    if (i == 3) {
      h = GetChildItem(h) ? GetChildItem(h) : GetNextItem(h);
      continue;
    }
    // skip the branch
    HTREEITEM n = nullptr;
    // An unchecked item has no checked descendants as long as UpdateParentStates has kept the
    // ancestors in step, so the search jumps to the next sibling, climbing if necessary.
    for (HTREEITEM a = h; a && !n; a = GetParentItem(a)) n = GetNextSiblingItem(a);
    h = n;
  }
  return nullptr;
}

HTREEITEM ComboTreeDropList::GetFirstCheckedItem() { return GetNextCheckedItem(nullptr); }

HTREEITEM ComboTreeDropList::GetPrevCheckedItem(HTREEITEM hItem) {
  if (!CheckMode()) return nullptr;
  for (HTREEITEM h = GetPrevItem(hItem); h; h = GetPrevItem(h))
    if (GetCheckIndex(h) == 2) return h;
  return nullptr;
}

int ComboTreeDropList::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Needs the combo pointer, which ComboTree's constructor sets before any window exists.
  // Returning -1 makes the window creation fail.
  if (CTreeCtrl::OnCreate(lpCreateStruct) == -1 || !m_pCombo) return -1;
  m_Tip.Init(this);
  if (m_pCombo->GetHasCheckboxes()) {
    if (!m_imageState.Create(u"COMBOTREECHECKS", 13, 1, RGB(255, 255, 255))) {
      LgMessageBox(
          u"Can't create tree check image list! Make sure bitmap with \"COMBOTREECHECKS\" (note quotes) "
          u"was added as resource",
          CString(), 0);
      return -1;
    }
    // These are state images, which the tree picks by the index that SetIndex stores. The image
    // list is a member because the tree control does not destroy it.
    SendMessage(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(m_imageState.GetSafeHandle()));
  }
  return 0;
}

void ComboTreeDropList::OnLButtonDown(UINT nFlags, CPoint point) {
  TVHITTESTINFO hi{};
  hi.pt = point;
  HTREEITEM h = TreeView_HitTest(m_hWnd, &hi);
  if (h && (hi.flags & TVHT_ONITEMSTATEICON) && CheckMode()) {
    // The click on a check box stops here, so it changes the mark without moving the selection.
    SetCheckState(h, 2);
    return;
  }
  if (h && (hi.flags & TVHT_ONITEM) && h != GetSelectedItem() && m_pCombo)
    m_pCombo->SendParentComboMessage(CBN_SELCHANGE);
  CTreeCtrl::OnLButtonDown(nFlags, point);
}

void ComboTreeDropList::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CTreeCtrl::OnLButtonDblClk(nFlags, point);
  if (!m_pCombo) return;
  m_pCombo->SendParentComboMessage(CBN_DBLCLK);
  // A double click accepts the item and closes the list, after the base class has handled the
  // click.
  m_pCombo->OnSelection();
}

void ComboTreeDropList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_SPACE && CheckMode()) {
    SetCheckState(GetSelectedItem(), 2);
    return;
  }
  // Compared before and after the base handler, so the parent is told only of keys that really
  // moved the selection.
  HTREEITEM before = GetSelectedItem();
  CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
  if (m_pCombo && GetSelectedItem() != before) m_pCombo->SendParentComboMessage(CBN_SELCHANGE);
}

void ComboTreeDropList::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CTreeCtrl::OnActivateApp(bActive, dwThreadID);
  if (m_pCombo && m_pCombo->GetDroppedState()) {
    m_pCombo->SendParentComboMessage(CBN_KILLFOCUS);
    m_pCombo->OnCancel();
  }
}

UINT ComboTreeDropList::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS; }

// ---- the hooks ---------------------------------------------------------------------------------------------
void ComboTreeHook::Init(HWND hParent, ComboTree* pCombo, BOOL bHookNow) {
  m_hParent = hParent;
  m_pCombo = pCombo;
  if (bHookNow) HookParent();
}

void ComboTreeHook::HookParent() {
  if (m_pCombo && m_hParent) HookWindow(m_hParent);
}

void ComboTreeHook::UnhookParent() {
  if (m_pCombo && m_hParent) HookWindow(nullptr);
}

// Clears the flag that a running WindowProc keeps on its stack, telling that call that its object
// is gone.
ComboTreeHook::~ComboTreeHook() {
  if (m_pAlive) *m_pAlive = false;
}

LRESULT ComboTreeHook::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // the dialog's own handling may destroy the dialog and the combo with it
  bool alive = true;
  // WindowProc can be re-entered, so each call installs its own flag and remembers the caller's.
  // If the object dies in an inner call, that call clears the outer flag and each level returns
  // without touching a member.
  bool* outer = m_pAlive;
  m_pAlive = &alive;
  const LRESULT r = CSubclassWnd::WindowProc(msg, wp, lp);
  if (!alive) {
    if (outer) *outer = false;
    return r;
  }
  m_pAlive = outer;
  if (!m_pCombo || !::IsWindow(m_pCombo->GetSafeHwnd())) return r;
  bool outside = false;
  switch (msg) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: outside = true; break;
    // The combo's own notifications also reach the hooked parent. They carry a window handle and
    // the combo's ID and must not close the list; other commands do.
    case WM_COMMAND: outside = !(lp != 0 && static_cast<int>(LOWORD(wp)) == m_pCombo->GetDlgCtrlID()); break;
  }
  if (outside && m_pCombo && m_pCombo->GetDroppedState()) {
    m_pCombo->SendParentComboMessage(CBN_KILLFOCUS);
    m_pCombo->OnCancel();
  }
  return r;
}

CPopupText* ComboTreeTip::SharedPopup() {
  // One popup serves all the trees and is kept until the process ends. Init creates its window
  // anew if the earlier one has been destroyed.
  static CPopupText* popup = new CPopupText;
  return popup;
}

void ComboTreeTip::Init(CWnd* pTree) {
  HookWindow(pTree->GetSafeHwnd());
  m_nTreeId = pTree->GetDlgCtrlID();
  CPopupText* p = SharedPopup();
  if (!::IsWindow(p->GetSafeHwnd())) p->Create(CPoint(0, 0), pTree);
}

LRESULT ComboTreeTip::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MOUSEMOVE) OnMouseMove(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
  if (msg == WM_LBUTTONDOWN && ::IsWindow(SharedPopup()->GetSafeHwnd())) SharedPopup()->Cancel();
  return CSubclassWnd::WindowProc(msg, wp, lp);
}

HTREEITEM ComboTreeTip::OnGetItemInfo(CPoint point, CRect& rect, CString& text) {
  text.Empty();
  TVHITTESTINFO hi{};
  hi.pt = point;
  HTREEITEM h = TreeView_HitTest(m_hWnd, &hi);
  if (!h || !(hi.flags & TVHT_ONITEM)) return nullptr;
  CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(m_hWnd));
  text = tree->GetItemText(h);
  tree->GetItemRect(h, &rect, TRUE);
  CClientDC dc(tree);
  // Measured with the tree's own font, since a fresh DC has a different one selected and the width
  // would be off. The old font goes back before the DC is released.
  CFont* old = dc.SelectObject(tree->GetFont());
  CRect calc = rect;
  dc.DrawText(text, calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(old);
  rect.right = rect.left + calc.Width();
  rect.bottom = rect.top + calc.Height();
  return h;
}

BOOL ComboTreeTip::IsRectCompletelyVisible(const CRect& rect) {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  // Only the right edge counts. In a client area 200 wide, text ending at 210 gets a popup and
  // text ending at 150 does not.
  return rect.right < client.right;
}

void ComboTreeTip::OnMouseMove(CPoint point) {
  CRect rect;
  CString text;
  HTREEITEM h = OnGetItemInfo(point, rect, text);
  CPopupText* p = SharedPopup();
  if (!::IsWindow(p->GetSafeHwnd())) return;
  // Moving within the same item does nothing unless the popup was cancelled; otherwise each mouse
  // move would restart the delay.
  if (!h || h != m_hLastItem || p->IsCancelled()) {
    p->Cancel();
    if (h && !IsRectCompletelyVisible(rect)) {
      ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect.left));
      ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect.right));
      p->SetText(text);
      // Three pixels are added on each side: text at 100 with a width of 80 gives a popup at 97
      // that is 86 wide.
      p->SetWindowPos(nullptr, rect.left - 3, rect.top, rect.Width() + 6, rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
      p->ShowDelayed(200);
    }
  }
  m_hLastItem = h;
}

// ---- edit part and button ----------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(ComboTreeEdit, CEdit)
ON_WM_PAINT()
ON_WM_CHAR()
ON_WM_CONTEXTMENU()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEACTIVATE()
ON_WM_GETDLGCODE()
ON_MESSAGE(WM_CUT, OnSwallow)
ON_MESSAGE(WM_PASTE, OnSwallow)
ON_MESSAGE(WM_CLEAR, OnSwallow)
END_MESSAGE_MAP()

void ComboTreeEdit::OnPaint() {
  // CPaintDC validates the update region, and the base class is not called, so text, background
  // and focus frame are all drawn here.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The highlight follows the focus of the whole combo, which is why the focus handlers of
  // ComboTree invalidate this edit.
  const bool high = m_pCombo && m_pCombo->IsEditHighlightOn();
  dc.FillSolidRect(rc, ::GetSysColor(high ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc.SetTextColor(::GetSysColor(high ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(GetFont());
  CRect tr = rc;
  tr.left += ::GetSystemMetrics(SM_CXEDGE);
  CString text;
  GetWindowText(text);
  dc.DrawText(text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc.SelectObject(old);
  if (high) dc.DrawFocusRect(rc);
}

void ComboTreeEdit::OnLButtonDown(UINT, CPoint) {
  if (m_pCombo) m_pCombo->OnSelection();
}

UINT ComboTreeEdit::OnGetDlgCode() {
  // Asks the dialog to leave arrows, Enter, Escape and Tab to the control instead of using them
  // for its own navigation.
  return CEdit::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

BEGIN_MESSAGE_MAP(ComboTreeButton, CButton)
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void ComboTreeButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // Draws the standard scroll bar down arrow. The button is created with BS_OWNERDRAW, so nothing
  // else paints it.
  UINT state = DFCS_SCROLLDOWN;
  if (lpDIS->itemState & ODS_SELECTED) state |= DFCS_PUSHED;
  if (lpDIS->itemState & ODS_DISABLED) state |= DFCS_INACTIVE;
  RECT rc = lpDIS->rcItem;
  ::DrawFrameControl(lpDIS->hDC, &rc, DFC_SCROLL, state);
}

UINT ComboTreeButton::OnGetDlgCode() {
  return CButton::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

// ---- the combo ---------------------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(ComboTree, CWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

ComboTree::ComboTree() {
  // The parts need their back pointer early: the list's OnCreate fails without it.
  m_DropList.SetCombo(this);
  m_Edit.SetCombo(this);
}

ComboTree::~ComboTree() {
  m_ParentHook.UnhookParent();
  // The list is a popup owned by the top-level window and not a child of the combo, so it does not
  // go away with the combo's window.
  if (::IsWindow(m_DropList.GetSafeHwnd())) m_DropList.DestroyWindow();
}

BOOL ComboTree::Create(const RECT& rect, int nDroppedWidth, int nDroppedHeight, CWnd* pParentWnd, UINT nID) {
  if (!pParentWnd) return FALSE;
  // Stored before CreateEx, because OnCreate runs inside that call and sizes the list from them.
  m_nDroppedWidth = nDroppedWidth;
  m_nDroppedHeight = nDroppedHeight;
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                    static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  if (!CreateEx(WS_EX_CLIENTEDGE, cls, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParentWnd, nID)) return FALSE;
  UpdateWindow();
  return TRUE;
}

// Replaces an existing dialog control: takes over its position, ID and dropped size, then destroys
// it. If the new window cannot be created, the old control stays.
BOOL ComboTree::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!pParent) return FALSE;
  CWnd* old = pParent->GetDlgItem(static_cast<int>(nID));
  if (!old) return FALSE;
  CRect dropped;
  old->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  CRect rc;
  old->GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  if (!Create(rc, dropped.Width(), dropped.Height(), pParent, nID)) return FALSE;
  // Placed right behind the old control while that still exists, so the combo inherits its place
  // in the tab order.
  SetWindowPos(old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  old->DestroyWindow();
  return TRUE;
}

BOOL ComboTree::SetHasCheckboxes(BOOL bHas) {
  // Once the list exists its mode is fixed, because the image list is loaded in its OnCreate. A
  // later call succeeds only if it asks for the mode already in force.
  if (::IsWindow(m_DropList.GetSafeHwnd())) return (bHas != FALSE) == (m_bHasCheckboxes != FALSE);
  m_bHasCheckboxes = bHas;
  return TRUE;
}

int ComboTree::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // the list is a tool window of its own over the screen
  CWnd* top = GetParent() ? GetParent()->GetTopLevelParent() : nullptr;
  if (!m_DropList.CWnd::CreateEx(
          WS_EX_TOOLWINDOW, WC_TREEVIEW, u"",
          WS_POPUP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_NOTOOLTIPS | TVS_SINGLEEXPAND, 0,
          0, m_nDroppedWidth, m_nDroppedHeight, top ? top->GetSafeHwnd() : nullptr,
          reinterpret_cast<HMENU>(static_cast<intptr_t>(COMBOTREE_DROPLIST_ID))))
    return -1;
  // Only stores the parent for now; the hook is active while the list is open, from ShowTree to
  // CollapseList.
  m_ParentHook.Init(GetParent() ? GetParent()->GetSafeHwnd() : nullptr, this, FALSE);
  CRect client;
  GetClientRect(&client);
  // The button takes a scroll bar's width at the right and the edit gets the rest: in a client
  // area 200 wide with 17 for the scroll bar, the button covers 183 to 200 and the edit 0 to 183.
  CRect br(client.right - ::GetSystemMetrics(SM_CXVSCROLL), client.top, client.right, client.bottom);
  m_Button.Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | BS_OWNERDRAW, br, this, COMBOTREE_BUTTON_ID);
  m_Button.MoveWindow(br);
  if (!::IsWindow(m_Button.GetSafeHwnd())) return -1;
  CRect er(client.left, client.top, br.left, client.bottom);
  if (!m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, er, this, COMBOTREE_EDIT_ID)) return -1;
  if (GetParent()) m_Edit.SendMessage(WM_SETFONT, GetParent()->SendMessage(WM_GETFONT), TRUE);
  return 0;
}

UINT ComboTree::OnGetDlgCode() { return CWnd::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS; }

void ComboTree::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  m_Edit.Invalidate();
}

void ComboTree::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  m_Edit.Invalidate();
}

BOOL ComboTree::IsEditHighlightOn() {
  HWND f = ::GetFocus();
  return f && (f == m_hWnd || f == m_Edit.GetSafeHwnd() || f == m_Button.GetSafeHwnd());
}

// Mimics a real combo box: WM_COMMAND with the control ID, the code and the combo's window. It is
// sent, so the parent's handler has run before this returns.
void ComboTree::SendParentComboMessage(UINT nCode) {
  CWnd* parent = GetParent();
  if (!parent || !::IsWindow(parent->GetSafeHwnd()) || !::IsWindow(m_hWnd)) return;
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

HTREEITEM ComboTree::AddString(LPCTSTR lpszPath) {
  if (!lpszPath || !*lpszPath) return nullptr;
  return m_DropList.AddString(lpszPath);
}

HTREEITEM ComboTree::FindString(LPCTSTR lpszPath, HTREEITEM hStart) { return m_DropList.FindString(lpszPath, hStart); }

HTREEITEM ComboTree::SelectString(LPCTSTR lpszPath, HTREEITEM hStart) {
  HTREEITEM h = m_DropList.SelectString(lpszPath, hStart);
  // The edit shows only the item's own text, while GetCurSelText gives the full path. A path that
  // is not found empties the edit.
  SetWindowText(h ? m_DropList.GetItemText(h) : CString());
  SendParentComboMessage(CBN_SELCHANGE);
  return h;
}

int ComboTree::DeleteString(HTREEITEM hItem) {
  // Determined before the deletion, since the handle means nothing afterwards.
  const bool wasSelected = hItem && hItem == m_DropList.GetSelectedItem();
  if (!hItem || !m_DropList.SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))) return CB_ERR;
  if (wasSelected) {
    // The tree may choose another item once the selected one is gone; the edit then follows it, or
    // is emptied if none is left.
    if (HTREEITEM sel = m_DropList.GetSelectedItem()) {
      SetWindowText(m_DropList.GetItemText(sel));
      SendParentComboMessage(CBN_SELCHANGE);
    } else {
      SetWindowText(u"");
    }
  }
  return 0;
}

void ComboTree::ResetContent() { m_DropList.SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }

HTREEITEM ComboTree::GetCurSel() { return m_DropList.GetSafeHwnd() ? m_DropList.GetSelectedItem() : nullptr; }

CString ComboTree::GetCurSelText() { return m_DropList.GetTreePath(GetCurSel()); }

int ComboTree::GetLBText(HTREEITEM hItem, CString& text) {
  text = hItem ? m_DropList.GetItemText(hItem) : CString();
  // An item with empty text gives -1, the same as a null item.
  return text.IsEmpty() ? -1 : 0;
}

int ComboTree::SetItemData(HTREEITEM hItem, DWORD_PTR data) {
  return hItem && m_DropList.SetItemData(hItem, data) ? 0 : -1;
}

DWORD_PTR ComboTree::GetItemData(HTREEITEM hItem) { return hItem ? m_DropList.GetItemData(hItem) : 0; }

void ComboTree::SetWindowText(LPCTSTR lpszText) {
  m_Edit.SetWindowText(lpszText ? lpszText : u"");
  Invalidate();
  m_Edit.Invalidate();
}

CString ComboTree::GetWindowText() {
  CString s;
  m_Edit.GetWindowText(s);
  return s;
}

// Request 3 leaves the mark as it is and sends no message, so asking for a state the item already
// has does not notify the parent.
void ComboTree::SetCheck(HTREEITEM hItem, BOOL bCheck) {
  if (m_DropList.IsItemChecked(hItem))
    m_DropList.SetCheckState(hItem, bCheck ? 3 : 1);
  else
    m_DropList.SetCheckState(hItem, bCheck ? 0 : 3);
}

CRect ComboTree::CalculateDroppedRect() {
  CRect rc;
  GetWindowRect(&rc);
  int top = rc.bottom;
  // Opens upward when there is no room below. With a screen 1080 high and a combo from 976 to
  // 1000, a list 200 high would end at 1200, so its top becomes 776.
  if (::GetSystemMetrics(SM_CYSCREEN) < top + m_nDroppedHeight) top = rc.top - m_nDroppedHeight;
  int left = rc.left;
  // Likewise at the right edge, where the list is aligned with the combo's right side. The system
  // metrics describe the primary screen.
  if (::GetSystemMetrics(SM_CXSCREEN) < left + m_nDroppedWidth) left = rc.right - m_nDroppedWidth;
  return CRect(left, top, left + m_nDroppedWidth, top + m_nDroppedHeight);
}

void ComboTree::GetDroppedControlRect(CRect* pRect) {
  if (pRect) *pRect = CalculateDroppedRect();
}

int ComboTree::SetDroppedWidth(int n) {
  m_nDroppedWidth = n;
  // An open list is laid out again at once; a closed one takes the new size at the next opening.
  if (m_bDropped) DisplayTree();
  return 0;
}

int ComboTree::SetDroppedHeight(int n) {
  m_nDroppedHeight = n;
  if (m_bDropped) DisplayTree();
  return 0;
}

void ComboTree::DisplayTree() {
  const CRect r = CalculateDroppedRect();
  m_DropList.SetWindowPos(&CWnd::wndTopMost, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW);
  // Remembered so that OnCancel can return to it. It is kept as a path, not a handle, so it stays
  // usable if items are deleted and added again.
  m_StrSavedPath = m_DropList.GetCurrentTreePath();
  m_bDropped = TRUE;
  m_DropList.PostMessage(WM_SETFOCUS);
  m_DropList.SetActiveWindow();
  m_DropList.SetForegroundWindow();
}

void ComboTree::ShowTree() {
  m_Edit.SetFocus();
  DisplayTree();
  SendParentComboMessage(CBN_DROPDOWN);
  // Hooked only now, so messages the parent receives during the opening steps above do not pass
  // through the hook and close the list.
  m_ParentHook.HookParent();
  m_Edit.Invalidate();
  m_Button.Invalidate();
  Invalidate();
  m_dwLastOpen = ::GetTickCount();
}

void ComboTree::CollapseList() {
  // a close that comes within 500 ms of the opening leaves the list open
  if (m_dwLastOpen != 0 && ::GetTickCount() - m_dwLastOpen <= 500) return;
  m_bDropped = FALSE;
  m_DropList.ShowWindow(SW_HIDE);
  m_ParentHook.UnhookParent();
  m_Edit.Invalidate();
  m_Button.Invalidate();
  Invalidate();
}

void ComboTree::ShowDropDown(BOOL bShow) {
  if (bShow && !m_bDropped)
    ShowTree();
  else if (!bShow && m_bDropped)
    CollapseList();
}

void ComboTree::OnSelection() {
  if (::IsWindow(m_DropList.GetSafeHwnd())) {
    if (HTREEITEM sel = m_DropList.GetSelectedItem()) {
      // The edit is updated before the notification, so the parent's handler already reads the new
      // text.
      SetWindowText(m_DropList.GetItemText(sel));
      SendParentComboMessage(CBN_SELENDOK);
    }
  }
  CollapseList();
}

void ComboTree::OnCancel() {
  // Calls the list's own SelectString, which moves the selection back without touching the edit or
  // sending CBN_SELCHANGE. An empty saved path finds nothing and leaves the selection alone.
  m_DropList.SelectString(m_StrSavedPath);
  SendParentComboMessage(CBN_SELENDCANCEL);
  CollapseList();
}

BOOL ComboTree::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == COMBOTREE_BUTTON_ID) {
    if (HIWORD(wParam) == BN_CLICKED) {
      // The button toggles: while the list is open, a click accepts the current selection.
      if (m_bDropped)
        OnSelection();
      else
        ShowTree();
      return TRUE;
    }
    // The focus may be leaving the combo, so the edit has to redraw its highlight.
    if (HIWORD(wParam) == BN_KILLFOCUS) m_Edit.Invalidate();
  }
  return CWnd::OnCommand(wParam, lParam);
}

void ComboTree::MoveFocus(BOOL bPrevious) {
  CWnd* parent = GetParent();
  if (!parent) return;
  if (HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, bPrevious)) ::SetFocus(next);
}

// Handles the combo's keys before they are dispatched to the focused child. Alt+Down opens, Alt+Up
// accepts, F4 does either, Enter accepts, Escape cancels, and Tab accepts and moves on. With the
// list closed, Enter and Escape go to the base class, so the dialog can still use them.
BOOL ComboTree::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= WM_KEYDOWN && pMsg->message <= 0x109) {
    const UINT key = static_cast<UINT>(pMsg->wParam);
    if (pMsg->message == WM_SYSKEYDOWN && key == VK_DOWN) {
      if (!m_bDropped) {
        ShowTree();
        return FALSE;
      }
    } else if (pMsg->message == WM_SYSKEYDOWN && key == VK_UP) {
      if (m_bDropped) {
        OnSelection();
        return FALSE;
      }
      return CWnd::PreTranslateMessage(pMsg);
    } else if (pMsg->message == WM_KEYDOWN && key == VK_F4) {
      if (m_bDropped)
        OnSelection();
      else
        ShowTree();
      return FALSE;
    } else if (key == VK_RETURN) {
      if (m_bDropped) {
        // The range above also lets key-up and character messages through; testing for WM_KEYDOWN
        // makes one press act once.
        if (pMsg->message == WM_KEYDOWN) OnSelection();
        return FALSE;
      }
      return CWnd::PreTranslateMessage(pMsg);
    } else if (key == VK_ESCAPE) {
      if (m_bDropped) {
        if (pMsg->message == WM_KEYDOWN) OnCancel();
        return FALSE;
      }
      return CWnd::PreTranslateMessage(pMsg);
    } else if (pMsg->message == WM_KEYDOWN && key == VK_TAB) {
      if (m_bDropped) OnSelection();
      // GetKeyState is negative while the key is held, so Shift+Tab goes backward.
      MoveFocus(::GetKeyState(VK_SHIFT) < 0);
      return FALSE;
    }
    // While the list is open, the remaining keys are sent to the tree, which lets the arrows move
    // its selection although the focus may be in the edit.
    if (m_bDropped) {
      if (m_DropList.SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam) == 0) return FALSE;
      return FALSE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}
