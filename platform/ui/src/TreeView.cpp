// The "SysTreeView32" class. Items are nodes linked to their parent and
// siblings (so inserting first, last or after an item costs the same
// whatever the size of the tree); the list of visible rows is rebuilt only
// when something shown changed, before it is next painted or asked for.
#include "TreeView.h"

#include <cstring>
#include <functional>
#include <unordered_map>

#include "AfxCtrl.h"
#include "AfxTime.h"
#include "ControlCommon.h"
#include "ControlsInternal.h"
#include "ItemTips.h"

namespace qtui::ctl {

namespace {

// One item. Apart from the root, which lives inside TreeData, nodes are created by Insert, found
// through byId and freed by FreeSubtree or DeleteAllQuietly.
struct Node {
  std::u16string text;
  // When set, text is empty and TextOf asks the parent each time it is needed.
  bool textCallback = false;
  int image = 0;
  int selImage = 0;
  UINT state = 0;
  LPARAM param = 0;
  int children = I_CHILDRENAUTO;  // or the count TVIF_CHILDREN set (I_CHILDRENCALLBACK asks the parent)
  int integral = 1;
  int width = -1;  // label text width, measured when first needed
  // 0 for top-level items; the root itself stands at -1.
  int level = 0;
  // Old values are not reset when a row drops out of the list, so this is to be read after
  // IsVisible has confirmed it.
  int vis = -1;  // row in the visible list when that list is current
  // The number handed out as HTREEITEM. Since it is not the node's address and is not given out
  // again, a handle kept after deletion is simply not found.
  uintptr_t id = 0;
  Node* parent = nullptr;
  Node* first = nullptr;
  Node* last = nullptr;
  Node* prev = nullptr;
  Node* next = nullptr;
};

// State of one tree window, shared by all the handlers below. Items hang from root in display
// order, byId finds them by handle, and visible is a flat list derived from both the links and the
// expanded states.
struct TreeData {
  Node root;
  std::unordered_map<uintptr_t, Node*> byId;
  // Starts at 1, because 0 is the null handle.
  uintptr_t nextId = 1;
  UINT count = 0;
  // The selected item; the control holds one at a time. Its node also carries TVIS_SELECTED, and
  // Select keeps the two in step.
  Node* caret = nullptr;
  Node* drop = nullptr;
  Node* hot = nullptr;
  Node* mark = nullptr;
  bool markAfter = true;
  std::vector<Node*> visible;
  // True while visible, the scroll limits and maxRight are out of date. Touch sets it and
  // EnsureLayout clears it.
  bool dirty = true;
  // Guards EnsureLayout against itself: setting the scroll bars can resize the client area and
  // bring WM_SIZE in the middle of a layout.
  bool inLayout = false;
  // The first row shown, as an index into visible, while xOffset counts pixels.
  int top = 0;
  int xOffset = 0;
  int maxRight = 0;
  int itemHeight = 16;
  // Above zero it overrides the height that Metrics derives from font and images.
  int customHeight = -1;
  int indent = 19;
  HIMAGELIST normal = nullptr;
  HIMAGELIST stateList = nullptr;
  // The strip of check boxes this control made itself and must destroy. stateList may point to the
  // same strip or to a list owned by the caller.
  HIMAGELIST ownChecks = nullptr;
  // CLR_NONE stands for the system colour, looked up at each painting.
  COLORREF bk = CLR_NONE;
  COLORREF text = CLR_NONE;
  COLORREF line = CLR_DEFAULT;
  COLORREF markColor = CLR_DEFAULT;
  HFONT font = nullptr;
  // Derived from font on first use by BoldFont and thrown away when the font changes.
  HFONT bold = nullptr;
  bool focus = false;
  // The edit window exists before the parent has agreed to the edit; editing is set only
  // afterwards. EndEdit needs both.
  HWND edit = nullptr;
  Node* editing = nullptr;
  WNDPROC editProc = nullptr;
  // Where the last button press began, kept for the drag test and the click. FreeSubtree clears it
  // if the item goes.
  Node* pressItem = nullptr;
  UINT pressFlags = 0;
  POINT pressPt{};
  bool pressed = false;
  bool rpressed = false;
  bool editOnRelease = false;
  std::u16string search;
  DWORD lastChar = 0;
  // Tells the next WM_CHAR that its key was already dealt with in WM_KEYDOWN and must not join the
  // search.
  bool skipChar = false;
  UINT scrollTime = 400;
  DWORD exStyle = 0;
  ItemTip tips;
};

constexpr UINT_PTR kEditTimer = 0x7E01;
// The window property through which the subclassed edit finds its tree.
const char16_t* const kEditOwner = u"QtTreeEditOwner";

HTREEITEM Handle(const Node* n) { return n ? reinterpret_cast<HTREEITEM>(n->id) : nullptr; }

// Returns null for a null or outdated handle, so messages with such a handle can be refused
// without touching freed memory.
Node* Find(TreeData* d, HTREEITEM h) {
  if (!h) return nullptr;
  auto it = d->byId.find(reinterpret_cast<uintptr_t>(h));
  return it == d->byId.end() ? nullptr : it->second;
}

bool IsRootHandle(HTREEITEM h) { return !h || h == TVI_ROOT; }

// The parent item of a handle given as a parent: the root for NULL/TVI_ROOT.
Node* ParentOf(TreeData* d, HTREEITEM h) { return IsRootHandle(h) ? &d->root : Find(d, h); }

// True when top-level items get a column of their own for lines and buttons. The style alone is
// not enough; there must be lines or buttons to show in it.
bool RootLines(HWND h) { return (StyleOf(h) & TVS_LINESATROOT) && (StyleOf(h) & (TVS_HASLINES | TVS_HASBUTTONS)); }

// The state image number sits in bits 12 to 15, so a state of 0x2000 gives 2.
int StateIndex(const Node* n) { return static_cast<int>((n->state & TVIS_STATEIMAGEMASK) >> 12); }

// Marks the layout as stale and asks for one repaint. It does nothing if already stale, which is
// why callers that must be sure of a repaint first set dirty to false.
void Touch(HWND h, TreeData* d) {
  if (d->dirty) return;
  d->dirty = true;
  InvalidateRect(h, nullptr, FALSE);
}

// Sends an NMTREEVIEW with handle, state and data of up to two items, but without their text, and
// returns the parent's answer. The parent may delete items or the window meanwhile, so callers
// keep ids and check again afterwards.
LRESULT NotifyTree(HWND h, UINT code, UINT action, Node* oldItem, Node* newItem, POINT pt = POINT{0, 0}) {
  NMTREEVIEWW nm{};
  nm.action = action;
  auto fill = [](TVITEMW& it, Node* n) {
    if (!n) return;
    it.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    it.hItem = Handle(n);
    it.state = n->state;
    it.stateMask = 0xFFFF;
    it.lParam = n->param;
  };
  fill(nm.itemOld, oldItem);
  fill(nm.itemNew, newItem);
  nm.ptDrag = pt;
  return NotifyParent(h, &nm.hdr, code);
}

// Asks the parent for what an item keeps as a callback.
void DispInfo(HWND h, Node* n, UINT mask, std::u16string* text, int* image, int* selImage, int* children) {
  NMTVDISPINFOW di{};
  // The parent is told 260 characters although the zeroed buffer holds 264, so a text that fills
  // the announced size is still followed by a zero.
  WCHAR buf[264] = {0};
  di.item.mask = mask;
  di.item.hItem = Handle(n);
  di.item.state = n->state;
  di.item.stateMask = 0xFFFF;
  di.item.lParam = n->param;
  di.item.pszText = buf;
  di.item.cchTextMax = 260;
  di.item.iImage = n->image;
  di.item.iSelectedImage = n->selImage;
  NotifyParent(h, &di.hdr, TVN_GETDISPINFOW);
  if ((mask & TVIF_TEXT) && text) {
    // The parent may either write into the buffer or point pszText at a string of its own; reading
    // stops after 1024 characters.
    const WCHAR* s = di.item.pszText ? di.item.pszText : buf;
    size_t len = 0;
    while (len < 1024 && s[len]) ++len;
    *text = std::u16string(s, len);
    // The parent asks the control to keep the text, so the item stops being a callback and its
    // width must be measured anew.
    if (di.item.mask & TVIF_DI_SETITEM) {
      n->text = *text;
      n->textCallback = false;
      n->width = -1;
    }
  }
  if ((mask & TVIF_IMAGE) && image) *image = di.item.iImage;
  if ((mask & TVIF_SELECTEDIMAGE) && selImage) *selImage = di.item.iSelectedImage;
  if ((mask & TVIF_CHILDREN) && children) *children = di.item.cChildren;
}

// The way to read a label, since it hides whether the text is stored or asked for. For a callback
// item it sends a notification, so it can run the parent's code.
std::u16string TextOf(HWND h, Node* n) {
  if (!n->textCallback) return n->text;
  std::u16string t;
  DispInfo(h, n, TVIF_TEXT, &t, nullptr, nullptr, nullptr);
  return t;
}

// Real child nodes settle the question first. Otherwise a callback item asks the parent, and a
// count set by the caller lets an item claim children not yet inserted. I_CHILDRENAUTO is negative
// and so means none here.
bool HasChildren(HWND h, Node* n) {
  if (n->first) return true;
  if (n->children == I_CHILDRENCALLBACK) {
    int c = 0;
    DispInfo(h, n, TVIF_CHILDREN, nullptr, nullptr, nullptr, &c);
    return c != 0;
  }
  return n->children > 0;
}

bool HasButton(HWND h, Node* n) {
  // Top-level items need their own column for a button, hence the RootLines test.
  return (StyleOf(h) & TVS_HASBUTTONS) && (n->level > 0 || RootLines(h)) && HasChildren(h, n);
}

HFONT BoldFont(TreeData* d) {
  if (!d->bold) {
    LOGFONTW lf{};
    GetObjectW(PaintFont(d->font), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    d->bold = CreateFontIndirectW(&lf);
  }
  return d->bold;
}

// Derives the row height from the font and both image lists, then forgets all measured widths. A
// font 13 high gives 17, rounded up to 18 unless TVS_NONEVENHEIGHT is set; 16 pixel images need 17
// and change nothing there.
void Metrics(HWND h, TreeData* d) {
  const TEXTMETRICW tm = FontMetrics(d->font);
  int ht = std::max(12, static_cast<int>(tm.tmHeight) + 4);
  int cx = 0, cy = 0;
  if (d->normal && ImageList_GetIconSize(d->normal, &cx, &cy)) ht = std::max(ht, cy + 1);
  if (d->stateList && ImageList_GetIconSize(d->stateList, &cx, &cy)) ht = std::max(ht, cy + 1);
  if (!(StyleOf(h) & TVS_NONEVENHEIGHT) && (ht & 1)) ++ht;
  d->itemHeight = d->customHeight > 0 ? d->customHeight : ht;
  for (auto& [id, n] : d->byId) n->width = -1;
}

// Measures in the item's own font, normal or bold, and caches the result. Callback text is
// measured every time, because the parent may answer differently.
int TextWidth(HWND h, TreeData* d, Node* n, HDC dc) {
  if (n->width >= 0 && !n->textCallback) return n->width;
  std::u16string t = TextOf(h, n);
  SIZE sz{0, 0};
  HGDIOBJ old = SelectObject(dc, (n->state & TVIS_BOLD) ? BoldFont(d) : PaintFont(d->font));
  if (!t.empty()) GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &sz);
  SelectObject(dc, old);
  n->width = sz.cx;
  return sz.cx;
}

// Counts whole rows, so a half-shown last row does not count: 100 pixels at 16 each give 6. It is
// at least 1, so paging and scroll limits work in a tiny window.
int RowsPerPage(HWND h, TreeData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  return std::max(1, static_cast<int>(rc.bottom) / std::max(1, d->itemHeight));
}

// Where an item's parts begin: the indent cell of its button, its state
// image, its image and its label.
struct Parts {
  int levelX;
  int stateX;
  int imageX;
  int labelX;
};

// All x positions are in client pixels with scrolling already taken off. With an indent of 19,
// lines at the root and 16 pixel images in both lists, a level 1 item has levelX 38, imageX 54 and
// labelX 71. Its button sits in the indent cell to the left of levelX.
Parts PartsOf(HWND h, TreeData* d, const Node* n) {
  Parts p{};
  p.levelX = (n->level + (RootLines(h) ? 1 : 0)) * d->indent - d->xOffset;
  int x = p.levelX;
  p.stateX = x;
  int cx = 0, cy = 0;
  if (d->stateList && ImageList_GetIconSize(d->stateList, &cx, &cy)) x += cx;
  p.imageX = x;
  if (d->normal && ImageList_GetIconSize(d->normal, &cx, &cy)) x += cx + 1;
  p.labelX = x;
  return p;
}

void UpdateBars(HWND h, TreeData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  if (!(StyleOf(h) & TVS_NOSCROLL)) {
    // The range ends at the last row's index, not at the count, as the scroll bar's maximum is
    // inclusive.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, static_cast<int>(d->visible.size()) - 1,
                  static_cast<UINT>(RowsPerPage(h, d)), d->top, 0};
    // Without rows the maximum would be -1; a range of 0 with a page of 1 leaves nothing to
    // scroll.
    if (d->visible.empty()) si.nMax = 0, si.nPage = 1;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    if (!(StyleOf(h) & TVS_NOHSCROLL)) {
      SCROLLINFO hs{sizeof(hs), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, d->maxRight - 1),
                    static_cast<UINT>(std::max(1, static_cast<int>(rc.right))), d->xOffset, 0};
      SetScrollInfo(h, SB_HORZ, &hs, TRUE);
    }
  }
}

// Rebuilds visible, the scroll limits and the bars if something changed. Call it before using
// visible, top or a node's vis; it costs nothing while the layout is current.
void EnsureLayout(HWND h, TreeData* d) {
  if (d->inLayout) return;
  d->inLayout = true;
  // Measuring callback text and setting the bars can make the layout stale again, for instance
  // when a new bar narrows the window. Repeating settles that, and the limit of four stops a
  // parent that changes something each time.
  for (int round = 0; round < 4 && d->dirty; ++round) {
    // Cleared before the walk, so a change made during it is noticed and brings another round.
    d->dirty = false;
    d->visible.clear();
    HDC dc = CreateCompatibleDC(nullptr);
    int maxRight = 0;
    // visible rows in display order, without recursion
    Node* n = d->root.first;
    while (n) {
      n->vis = static_cast<int>(d->visible.size());
      d->visible.push_back(n);
      if (!(StyleOf(h) & TVS_NOHSCROLL) && !(StyleOf(h) & TVS_NOSCROLL)) {
        Parts p = PartsOf(h, d, n);
        // Adding xOffset undoes the scrolling in labelX, so the total width does not depend on how
        // far the view is scrolled. The 4 matches the padding in LabelRect.
        maxRight = std::max(maxRight, p.labelX + d->xOffset + TextWidth(h, d, n, dc) + 4);
      }
      if (n->first && (n->state & TVIS_EXPANDED)) {
        n = n->first;
        continue;
      }
      // No child to show and no next sibling: climb until an ancestor has one. Reaching the root
      // ends the walk.
      while (n && !n->next) {
        n = n->parent;
        if (n == &d->root) n = nullptr;
      }
      if (n) n = n->next;
    }
    DeleteDC(dc);
    d->maxRight = maxRight;
    int maxTop = std::max(0, static_cast<int>(d->visible.size()) - RowsPerPage(h, d));
    // The list may have shrunk; the view is pulled back so that the last page stays filled.
    d->top = std::clamp(d->top, 0, maxTop);
    RECT rc;
    GetClientRect(h, &rc);
    d->xOffset = std::clamp(d->xOffset, 0, std::max(0, d->maxRight - static_cast<int>(rc.right)));
    UpdateBars(h, d);
  }
  d->inLayout = false;
}

// Tells whether the item is a row of the list, not whether it is scrolled into view. Checking the
// slot itself exposes a vis left over from an earlier list.
bool IsVisible(TreeData* d, const Node* n) {
  return n->vis >= 0 && n->vis < static_cast<int>(d->visible.size()) && d->visible[static_cast<size_t>(n->vis)] == n;
}

void InvalidateItem(HWND h, TreeData* d, Node* n) {
  // A stale layout already has a repaint of the whole window pending, and its row numbers no
  // longer hold.
  if (!n || d->dirty || !IsVisible(d, n)) return;
  int y = (n->vis - d->top) * d->itemHeight;
  RECT rc;
  GetClientRect(h, &rc);
  RECT r{0, y, rc.right, y + d->itemHeight};
  InvalidateRect(h, &r, FALSE);
}

// Scrolls to a row, stopping where the last page is full: 50 rows with 10 on a page allow at most
// 40. Callers may pass values outside the range.
void SetTop(HWND h, TreeData* d, int top) {
  EnsureLayout(h, d);
  top = std::clamp(top, 0, std::max(0, static_cast<int>(d->visible.size()) - RowsPerPage(h, d)));
  if (top == d->top) return;
  d->top = top;
  InvalidateRect(h, nullptr, FALSE);
  UpdateBars(h, d);
}

// Uses maxRight as it stands, so the layout should be current; the scroll handler sees to that.
void SetXOffset(HWND h, TreeData* d, int x) {
  RECT rc;
  GetClientRect(h, &rc);
  x = std::clamp(x, 0, std::max(0, d->maxRight - static_cast<int>(rc.right)));
  if (x == d->xOffset) return;
  d->xOffset = x;
  InvalidateRect(h, nullptr, FALSE);
  UpdateBars(h, d);
}

// Walks up from the parent, so an item is not its own ancestor; a null n gives false.
bool IsAncestor(const Node* a, const Node* n) {
  for (const Node* p = n ? n->parent : nullptr; p; p = p->parent)
    if (p == a) return true;
  return false;
}

bool Expand(HWND h, TreeData* d, Node* n, UINT code, bool user);

// Expands the ancestors of an item and scrolls it into view.
void EnsureVisible(HWND h, TreeData* d, Node* n) {
  std::vector<Node*> chain;
  // Gathered from the item upwards but expanded from the top down.
  for (Node* p = n->parent; p && p != &d->root; p = p->parent) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!((*it)->state & TVIS_EXPANDED)) Expand(h, d, *it, TVE_EXPAND, false);
  EnsureLayout(h, d);
  // The parent can refuse to expand an ancestor; the item then has no row to scroll to.
  if (!IsVisible(d, n)) return;
  int page = RowsPerPage(h, d);
  // Scrolls as little as possible: an item above goes to the first row, one below to the last. Row
  // 25 with 10 rows on a page makes 16 the top.
  if (n->vis < d->top) SetTop(h, d, n->vis);
  else if (n->vis >= d->top + page) SetTop(h, d, n->vis - page + 1);
}

// Takes the id and not the node, because after a notification the pointer may refer to freed
// memory.
bool Alive(TreeData* d, uintptr_t id) { return d->byId.count(id) != 0; }

// Makes an item the caret, or clears it for null: ask the parent, swap the state bits, scroll,
// expand if wanted, then report. Returns false if the parent refused or the item vanished
// meanwhile.
bool Select(HWND h, TreeData* d, Node* n, UINT action, bool singleExpand = true) {
  if (n == d->caret) {
    if (n) EnsureVisible(h, d, n);
    return true;
  }
  uintptr_t id = n ? n->id : 0;
  // A nonzero answer forbids the change, so nothing may be altered before this point.
  if (NotifyTree(h, TVN_SELCHANGINGW, action, d->caret, n)) return false;
  if (!IsWindow(h) || (id && !Alive(d, id))) return false;
  // Read after the notification, in case the parent moved the selection itself.
  Node* old = d->caret;
  if (old) {
    old->state &= ~TVIS_SELECTED;
    InvalidateItem(h, d, old);
  }
  d->caret = n;
  if (n) {
    n->state |= TVIS_SELECTED;
    InvalidateItem(h, d, n);
    EnsureVisible(h, d, n);
  }
  // With TVS_SINGLEEXPAND a selection by mouse or keyboard opens the new item and closes the old
  // one, unless the old one contains the new. TVC_UNKNOWN marks a change from the program and
  // leaves the branches alone.
  if (singleExpand && (StyleOf(h) & TVS_SINGLEEXPAND) && action != TVC_UNKNOWN) {
    if (old && Alive(d, old->id) && (old->state & TVIS_EXPANDED) && !IsAncestor(old, n)) Expand(h, d, old, TVE_COLLAPSE, true);
    if (n && Alive(d, id) && !(n->state & TVIS_EXPANDED)) Expand(h, d, n, TVE_EXPAND, true);
  }
  if (!IsWindow(h)) return true;
  NotifyTree(h, TVN_SELCHANGEDW, action, old && Alive(d, old->id) ? old : nullptr, n && Alive(d, id) ? n : nullptr);
  return true;
}

void FreeSubtree(HWND h, TreeData* d, Node* n, bool notify);

// Expands, collapses or toggles one item. The user flag makes the parent hear of it every time;
// otherwise it is told until the item has been expanded once.
bool Expand(HWND h, TreeData* d, Node* n, UINT code, bool user) {
  // TVE_TOGGLE is TVE_COLLAPSE and TVE_EXPAND together, so it serves as the mask for the action as
  // well.
  UINT what = code & TVE_TOGGLE;
  bool expanded = (n->state & TVIS_EXPANDED) != 0;
  if (what == TVE_TOGGLE) what = expanded ? TVE_COLLAPSE : TVE_EXPAND;
  if (what == 0) return FALSE;
  if (what == TVE_EXPAND && expanded) return true;
  // Already collapsed: nothing to do, and the result says whether there are children. A collapse
  // with reset goes on, since it still has children to delete.
  if (what == TVE_COLLAPSE && !expanded && !(code & TVE_COLLAPSERESET)) return !n->first ? false : true;
  if (!HasChildren(h, n) && n->children != I_CHILDRENCALLBACK) return false;
  bool notify = user || !(n->state & TVIS_EXPANDEDONCE);
  uintptr_t id = n->id;
  // A parent that fills branches on demand inserts the children during this call, so the node's
  // links are to be read afterwards.
  if (notify && NotifyTree(h, TVN_ITEMEXPANDINGW, what, nullptr, n)) return false;
  if (!IsWindow(h) || !Alive(d, id)) return false;
  if (what == TVE_EXPAND) {
    n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    n->state &= ~TVIS_EXPANDED;
    // The caret may not stay hidden in a closed branch; it moves up to the collapsed item, with no
    // single-expand effect that would reopen it.
    if (d->caret && IsAncestor(n, d->caret)) Select(h, d, n, TVC_UNKNOWN, false);
    if (code & TVE_COLLAPSERESET) {
      while (n->first) FreeSubtree(h, d, n->first, true);
      // With the children gone, the next expansion counts as the first and notifies the parent
      // again, which can then refill the branch.
      n->state &= ~TVIS_EXPANDEDONCE;
    }
  }
  Touch(h, d);
  // Touch skips the repaint when the layout was stale already, so it is asked for here in any
  // case.
  InvalidateRect(h, nullptr, FALSE);
  if (notify && IsWindow(h) && Alive(d, id)) NotifyTree(h, TVN_ITEMEXPANDEDW, what, nullptr, n);
  return true;
}

// Takes the node out of its sibling chain and mends the parent's first and last. The node keeps
// its own parent pointer and children.
void Unlink(Node* n) {
  Node* p = n->parent;
  if (n->prev) n->prev->next = n->next;
  else p->first = n->next;
  if (n->next) n->next->prev = n->prev;
  else p->last = n->prev;
  n->prev = n->next = nullptr;
}

void EndEdit(HWND h, TreeData* d, bool cancel);

// Unlinks an item with its subtree, tells the parent of each (children
// first) and frees them.
void FreeSubtree(HWND h, TreeData* d, Node* n, bool notify) {
  // The edit is cancelled first, as EndEdit still sends the node's handle and data to the parent.
  if (d->editing && (d->editing == n || IsAncestor(n, d->editing))) EndEdit(h, d, true);
  // The stored pointers into the subtree are cleared while its links are whole, before any node is
  // freed. DeleteItem drops the caret itself before it comes here.
  auto inside = [&](Node* x) { return x && (x == n || IsAncestor(n, x)); };
  if (inside(d->drop)) d->drop = nullptr;
  if (inside(d->hot)) d->hot = nullptr;
  if (inside(d->mark)) d->mark = nullptr;
  if (inside(d->pressItem)) d->pressItem = nullptr, d->pressed = false;
  Unlink(n);
  std::vector<Node*> order;  // post-order
  // Each node is pushed twice: the first visit queues its children, the second puts it in the
  // order. An own stack avoids deep recursion; A with children B and C comes out as B, C, A.
  std::vector<std::pair<Node*, bool>> stack{{n, false}};
  while (!stack.empty()) {
    auto [x, done] = stack.back();
    stack.pop_back();
    if (done) {
      order.push_back(x);
      continue;
    }
    stack.push_back({x, true});
    for (Node* c = x->last; c; c = c->prev) stack.push_back({c, false});
  }
  for (Node* x : order) {
    // The node is still whole and can be found by its handle while the parent is told, so the
    // parent can read its data and free what belongs to it.
    if (notify && IsWindow(h)) NotifyTree(h, TVN_DELETEITEMW, 0, x, nullptr);
    d->byId.erase(x->id);
    --d->count;
    delete x;
  }
  Touch(h, d);
}

// Deletes one item with its subtree, or everything when given the root, which itself stays. A
// deleted caret passes to a neighbour.
bool DeleteItem(HWND h, TreeData* d, Node* n) {
  if (n == &d->root) {
    if (d->editing) EndEdit(h, d, true);
    if (d->caret) {
      Node* old = d->caret;
      d->caret = nullptr;
      old->state &= ~TVIS_SELECTED;
    }
    while (d->root.first) FreeSubtree(h, d, d->root.first, true);
    d->top = 0;
    d->xOffset = 0;
    InvalidateRect(h, nullptr, FALSE);
    return true;
  }
  bool caretInside = d->caret && (d->caret == n || IsAncestor(n, d->caret));
  // The caret's heir is the next sibling, else the previous one, else the parent item. All three
  // lie outside the subtree.
  Node* after = n->next ? n->next : n->prev ? n->prev : (n->parent != &d->root ? n->parent : nullptr);
  // Kept as an id, since the parent may delete the heir as well while it is told of the deletions.
  uintptr_t afterId = after ? after->id : 0;
  if (caretInside) {
    d->caret->state &= ~TVIS_SELECTED;
    d->caret = nullptr;
  }
  FreeSubtree(h, d, n, true);
  InvalidateRect(h, nullptr, FALSE);
  if (caretInside && IsWindow(h)) {
    Node* next = afterId ? Find(d, reinterpret_cast<HTREEITEM>(afterId)) : nullptr;
    if (next) Select(h, d, next, TVC_UNKNOWN, false);
  }
  return true;
}

// Copies the fields named in the mask, for both inserting and changing an item. Fields not in the
// mask keep their values.
void CopyIn(HWND h, TreeData* d, Node* n, const TVITEMW* it, bool ex) {
  UINT m = it->mask;
  if (m & TVIF_TEXT) {
    n->textCallback = it->pszText == LPSTR_TEXTCALLBACKW;
    // A missing text pointer becomes an empty label.
    n->text = !n->textCallback && it->pszText ? it->pszText : u"";
    n->width = -1;
  }
  if (m & TVIF_IMAGE) n->image = it->iImage;
  if (m & TVIF_SELECTEDIMAGE) n->selImage = it->iSelectedImage;
  if (m & TVIF_PARAM) n->param = it->lParam;
  if (m & TVIF_CHILDREN) n->children = it->cChildren;
  if (m & TVIF_STATE) {
    // Selection and focus bits are taken out of the general merge; selection is handled on its own
    // below.
    UINT mask = it->stateMask & ~static_cast<UINT>(TVIS_SELECTED | TVIS_FOCUSED);
    UINT was = n->state;
    // Bits in the mask come from the caller, the others stay: an expanded item (0x20) given bold
    // with mask 0x10 ends as 0x30.
    n->state = (n->state & ~mask) | (it->state & mask);
    if ((was ^ n->state) & TVIS_BOLD) n->width = -1;
    if ((was ^ n->state) & TVIS_EXPANDED) Touch(h, d);
    // the selected state follows the caret; setting it alone only shows it
    if (it->stateMask & TVIS_SELECTED) {
      if (it->state & TVIS_SELECTED) n->state |= TVIS_SELECTED;
      else if (n != d->caret) n->state &= ~TVIS_SELECTED;
    }
  }
  // TVITEMEXW begins with the fields of TVITEMW, so the pointer can be widened once the mask says
  // the extra field is there.
  if (ex && (m & TVIF_INTEGRAL)) n->integral = std::max(1, reinterpret_cast<const TVITEMEXW*>(it)->iIntegral);
}

// Creates an item and links it in. An unknown parent or an unknown item to insert after gives null
// and no change.
Node* Insert(HWND h, TreeData* d, const TVINSERTSTRUCTW* is) {
  if (!is) return nullptr;
  Node* parent = ParentOf(d, is->hParent);
  if (!parent) return nullptr;
  HTREEITEM after = is->hInsertAfter;
  Node* afterNode = nullptr;
  bool first = after == TVI_FIRST, sort = after == TVI_SORT;
  // Null counts as "last", like TVI_LAST; anything that is not one of the special values is looked
  // up as an item.
  if (after && after != TVI_FIRST && after != TVI_LAST && after != TVI_SORT && after != TVI_ROOT) {
    afterNode = Find(d, after);
    if (!afterNode) return nullptr;
    if (afterNode->parent != parent) afterNode = nullptr;  // not a sibling: last
  }
  auto* n = new Node();
  CopyIn(h, d, n, &is->item, true);
  n->state &= ~static_cast<UINT>(TVIS_SELECTED);
  // With check boxes, image 0 is blank and 1 is the empty box, so a new item starts unchecked
  // unless the caller chose a state.
  if ((StyleOf(h) & TVS_CHECKBOXES) && StateIndex(n) == 0) n->state |= INDEXTOSTATEIMAGEMASK(1);
  n->parent = parent;
  n->level = parent == &d->root ? 0 : parent->level + 1;
  n->id = d->nextId++;
  if (sort) {
    std::u16string t = TextOf(h, n);
    Node* c = parent->first;
    Node* before = nullptr;
    // Stops at the first sibling that sorts after the new text, so equal texts keep the order of
    // insertion. This relies on the siblings being sorted already. For "b" among "a", "c" it stops
    // at "c" and inserts after "a".
    for (; c; before = c, c = c->next)
      if (CompareNoCase(TextOf(h, c), t) > 0) break;
    afterNode = before;
    // Nothing sorts before the new item, so it goes to the front.
    first = !before;
  }
  if (first && !afterNode) {
    n->next = parent->first;
    if (parent->first) parent->first->prev = n;
    else parent->last = n;
    parent->first = n;
  } else {
    // Without a sibling to follow, the last child is used; if there is none either, the item
    // becomes both first and last.
    Node* a = afterNode ? afterNode : parent->last;
    n->prev = a;
    if (a) {
      n->next = a->next;
      if (a->next) a->next->prev = n;
      else parent->last = n;
      a->next = n;
    } else {
      parent->first = parent->last = n;
    }
  }
  d->byId.emplace(n->id, n);
  ++d->count;
  Touch(h, d);
  return n;
}

// Sorts the children in a vector and then rebuilds the sibling links from it. Nodes are not
// copied, so handles stay valid, and equal items keep their order.
void SortNodes(HWND h, Node* parent, const std::function<bool(Node*, Node*)>& less, bool recurse) {
  std::vector<Node*> kids;
  for (Node* c = parent->first; c; c = c->next) kids.push_back(c);
  std::stable_sort(kids.begin(), kids.end(), less);
  parent->first = kids.empty() ? nullptr : kids.front();
  parent->last = kids.empty() ? nullptr : kids.back();
  for (size_t i = 0; i < kids.size(); ++i) {
    kids[i]->prev = i ? kids[i - 1] : nullptr;
    kids[i]->next = i + 1 < kids.size() ? kids[i + 1] : nullptr;
  }
  // Goes one call deeper per tree level, into each child in turn.
  if (recurse)
    for (Node* c : kids) SortNodes(h, c, less, true);
}

// ---- hit testing -------------------------------------------------------------------------------------

Node* HitTest(HWND h, TreeData* d, POINT pt, UINT* flags) {
  // The row number below means something only with a current list.
  EnsureLayout(h, d);
  RECT rc;
  GetClientRect(h, &rc);
  *flags = 0;
  if (pt.x < 0) *flags |= TVHT_TOLEFT;
  if (pt.x >= rc.right) *flags |= TVHT_TORIGHT;
  if (pt.y < 0) *flags |= TVHT_ABOVE;
  if (pt.y >= rc.bottom) *flags |= TVHT_BELOW;
  // Outside the client area the flags can combine, such as above and to the left, and no item is
  // reported.
  if (*flags) return nullptr;
  int row = d->top + pt.y / std::max(1, d->itemHeight);
  if (row >= static_cast<int>(d->visible.size())) {
    *flags = TVHT_NOWHERE;
    return nullptr;
  }
  // From here the point is on a row; the parts are tested from left to right, each ending where
  // the next begins. A missing image list has no width, so its part cannot be hit.
  Node* n = d->visible[static_cast<size_t>(row)];
  Parts p = PartsOf(h, d, n);
  HDC dc = CreateCompatibleDC(nullptr);
  int labelRight = p.labelX + TextWidth(h, d, n, dc) + 4;
  DeleteDC(dc);
  // The button is the indent cell just left of levelX; anything further left, or an item without a
  // button, counts as indent.
  if (pt.x < p.levelX) {
    *flags = (pt.x >= p.levelX - d->indent && HasButton(h, n)) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  } else if (pt.x < p.imageX) {
    *flags = TVHT_ONITEMSTATEICON;
  } else if (pt.x < p.labelX) {
    *flags = TVHT_ONITEMICON;
  } else if (pt.x < labelRight) {
    *flags = TVHT_ONITEMLABEL;
  } else {
    *flags = TVHT_ONITEMRIGHT;
  }
  return n;
}

// ---- painting -------------------------------------------------------------------------------------------

void DottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  // Sets each second pixel, chosen by the sum of x and y, so pieces drawn for neighbouring rows
  // join without a break in the pattern. At x = 10 from 0 to 5 the dots are at 0, 2 and 4; the end
  // is not included.
  if (x0 == x1) {
    for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
      if (((x0 + y) & 1) == 0) SetPixelV(dc, x0, y, c);
  } else {
    for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x)
      if (((x + y0) & 1) == 0) SetPixelV(dc, x, y0, c);
  }
}

// These three resolve the placeholder colours at painting time, so a change of the system colours
// shows at the next repaint.
COLORREF LineColour(TreeData* d) { return d->line == CLR_DEFAULT ? GetSysColor(COLOR_GRAYTEXT) : d->line; }
COLORREF BkColour(TreeData* d) { return d->bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : d->bk; }
COLORREF TextColour(TreeData* d) { return d->text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : d->text; }

void PaintLines(HWND h, HDC dc, TreeData* d, Node* n, int y) {
  if (!(StyleOf(h) & TVS_HASLINES)) return;
  int ht = d->itemHeight, mid = y + ht / 2;
  COLORREF c = LineColour(d);
  bool rootLines = RootLines(h);
  Parts p = PartsOf(h, d, n);
  // The middle of the button's cell, which PaintButton also uses, so that lines meet the button.
  int cx = p.levelX - d->indent / 2;
  if (n->level > 0 || rootLines) {
    DottedLine(dc, cx, mid, p.levelX - 2, mid, c);
    // The very first top-level item has nothing above it, so its line starts at the middle of the
    // row.
    bool above = n->prev || n->parent != &d->root;
    DottedLine(dc, cx, above ? y : mid, cx, n->next ? y + ht : mid + 1, c);
  }
  // An ancestor's vertical line passes through this row only if a sibling of that ancestor follows
  // further down.
  for (Node* a = n->parent; a && a != &d->root; a = a->parent) {
    if (!a->next || (a->level == 0 && !rootLines)) continue;
    int ax = PartsOf(h, d, a).levelX - d->indent / 2;
    DottedLine(dc, ax, y, ax, y + ht, c);
  }
}

void PaintButton(HWND h, HDC dc, TreeData* d, Node* n, int y) {
  if (!HasButton(h, n)) return;
  Parts p = PartsOf(h, d, n);
  int cx = p.levelX - d->indent / 2, cy = y + d->itemHeight / 2;
  // A box of 9 by 9 pixels around the centre. It is filled first, covering the lines that
  // PaintLines drew through the cell.
  RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
  HBRUSH bg = CreateSolidBrush(BkColour(d));
  FillRect(dc, &box, bg);
  DeleteObject(bg);
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
  FrameRect(dc, &box, frame);
  DeleteObject(frame);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, cx - 2, cy, nullptr);
  LineTo(dc, cx + 3, cy);
  // The horizontal stroke alone is a minus; a collapsed item gets the upright stroke that makes it
  // a plus.
  if (!(n->state & TVIS_EXPANDED)) {
    MoveToEx(dc, cx, cy - 2, nullptr);
    LineTo(dc, cx, cy + 3);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Draws one row: choose colours, let the parent change them, then lines, button, images and label.
// It may leave the DC with changed font and colours; PaintTree saves and restores around it.
void PaintItem(HWND h, HDC dc, TreeData* d, Node* n, int y, bool notifyItems, bool* postItems) {
  RECT rc;
  GetClientRect(h, &rc);
  RECT row{0, y, rc.right, y + d->itemHeight};
  bool selected = (n->state & TVIS_SELECTED) != 0;
  bool drop = n == d->drop || (n->state & TVIS_DROPHILITED);
  // Without the focus the selection shows only with TVS_SHOWSELALWAYS, and then in the face
  // colour, not the highlight.
  bool showSel = selected && (d->focus || (StyleOf(h) & TVS_SHOWSELALWAYS));
  COLORREF text = TextColour(d), back = BkColour(d);
  bool fill = false;
  if (drop || (showSel && d->focus)) {
    text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    back = GetSysColor(COLOR_HIGHLIGHT);
    fill = true;
  } else if (showSel) {
    back = GetSysColor(COLOR_3DFACE);
    fill = true;
  }
  bool hot = n == d->hot && (StyleOf(h) & TVS_TRACKSELECT);
  if (hot && !fill) text = GetSysColor(COLOR_HOTLIGHT);
  HFONT font = (n->state & TVIS_BOLD) ? BoldFont(d) : PaintFont(d->font);
  SelectObject(dc, font);
  NMTVCUSTOMDRAW cd{};
  if (notifyItems) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = row;
    cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(Handle(n));
    cd.nmcd.uItemState = (showSel ? CDIS_SELECTED : 0) | (d->focus && n == d->caret ? CDIS_FOCUS : 0) | (hot ? CDIS_HOT : 0);
    cd.nmcd.lItemlParam = n->param;
    cd.clrText = text;
    cd.clrTextBk = back;
    cd.iLevel = n->level;
    LRESULT r = NotifyParent(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if (r & CDRF_SKIPDEFAULT) return;
    // A background the parent changed has to be filled, even where the item would have had none of
    // its own.
    if (cd.clrTextBk != back) fill = true;
    text = cd.clrText;
    back = cd.clrTextBk;
    if (r & CDRF_NOTIFYPOSTPAINT) *postItems = true;
  }
  PaintLines(h, dc, d, n, y);
  PaintButton(h, dc, d, n, y);
  Parts p = PartsOf(h, d, n);
  int cx = 0, cy = 0;
  if (d->stateList && StateIndex(n) > 0 && ImageList_GetIconSize(d->stateList, &cx, &cy) &&
      StateIndex(n) < ImageList_GetImageCount(d->stateList))
    ImageList_Draw(d->stateList, StateIndex(n), dc, p.stateX, y + (d->itemHeight - cy) / 2, ILD_TRANSPARENT);
  if (d->normal && ImageList_GetIconSize(d->normal, &cx, &cy)) {
    int img = selected ? n->selImage : n->image;
    // Both output pointers name the same variable, as DispInfo writes only the one whose mask bit
    // is set.
    if (img == I_IMAGECALLBACK) DispInfo(h, n, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, nullptr, &img, &img, nullptr);
    if (img >= 0)
      ImageList_Draw(d->normal, img, dc, p.imageX, y + (d->itemHeight - cy) / 2,
                     ILD_TRANSPARENT | (drop ? ILD_SELECTED : 0) | (n->state & TVIS_OVERLAYMASK));
  }
  std::u16string t = TextOf(h, n);
  HDC mdc = dc;
  int w = TextWidth(h, d, n, mdc);
  SelectObject(dc, font);
  RECT label{p.labelX, y, p.labelX + w + 4, y + d->itemHeight};
  // Highlighting to the window's right edge is left out when the tree has lines.
  if ((StyleOf(h) & TVS_FULLROWSELECT) && !(StyleOf(h) & TVS_HASLINES) && fill) label.right = rc.right;
  if (fill) {
    HBRUSH br = CreateSolidBrush(back);
    FillRect(dc, &label, br);
    DeleteObject(br);
  }
  SetTextColor(dc, text);
  RECT tr = label;
  tr.left += 2;
  UINT dt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
  if (hot) {
    // Built for this one row from the font in use, so a bold item stays bold when underlined, and
    // deleted right after.
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    lf.lfUnderline = TRUE;
    HFONT u = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, u);
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &tr, dt);
    SelectObject(dc, old);
    DeleteObject(u);
  } else {
    DrawCtlText(dc, t, &tr, dt, IsWindowEnabled(h) != FALSE);
  }
  // The edit window covers the label while editing, so no focus frame is drawn.
  if (d->focus && n == d->caret && !d->editing) DrawFocusRect(dc, &label);
  if (n == d->mark) {
    // A bar two pixels thick, on the row's lower or upper edge, from the item's level to the right
    // border.
    int my = d->markAfter ? y + d->itemHeight - 1 : y;
    HBRUSH br = CreateSolidBrush(d->markColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : d->markColor);
    RECT mr{p.levelX, my - 1, rc.right, my + 1};
    FillRect(dc, &mr, br);
    DeleteObject(br);
  }
  // The after-paint notice goes out only if the answer for this item asked for it.
  if (notifyItems && *postItems) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    NotifyParent(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// Paints the rows from top downwards until the window is full. The custom draw answer for the
// whole control decides whether rows are drawn and whether each is announced.
void PaintTree(HWND h, HDC dc, TreeData* d) {
  EnsureLayout(h, d);
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  RECT rc, clip;
  GetClientRect(h, &rc);
  GetClipBox(dc, &clip);
  HBRUSH bg = CreateSolidBrush(BkColour(d));
  FillRect(dc, &clip, bg);
  DeleteObject(bg);
  SetBkMode(dc, TRANSPARENT);
  NMTVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  LRESULT pre = NotifyParent(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    for (int row = d->top; row < static_cast<int>(d->visible.size()); ++row) {
      int y = (row - d->top) * d->itemHeight;
      if (y >= rc.bottom) break;
      // Rows outside the area to repaint are skipped, which also spares the parent their
      // notifications.
      if (y + d->itemHeight <= clip.top || y >= clip.bottom) continue;
      bool post = false;
      // Saved for each row, so that a font or colour set by the parent for one item does not carry
      // over to the next.
      int one = SaveDC(dc);
      PaintItem(h, dc, d, d->visible[static_cast<size_t>(row)], y, (pre & CDRF_NOTIFYITEMDRAW) != 0, &post);
      RestoreDC(dc, one);
      if (!IsWindow(h)) return;
    }
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    NotifyParent(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
  RestoreDC(dc, saved);
}

// ---- check boxes -----------------------------------------------------------------------------------------

void ToggleState(HWND h, TreeData* d, Node* n) {
  // Moves to the next state image and from the last back to 1, skipping the blank 0. With the
  // usual three images that is 1, 2, 1. Nothing is sent to the parent.
  int count = d->stateList ? ImageList_GetImageCount(d->stateList) : 3;
  int idx = StateIndex(n) + 1;
  if (idx >= count) idx = 1;
  n->state = (n->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(static_cast<UINT>(idx));
  InvalidateItem(h, d, n);
}

// ---- label editing -------------------------------------------------------------------------------------

LRESULT CALLBACK EditHook(HWND e, UINT msg, WPARAM wParam, LPARAM lParam) {
  // This procedure replaces the edit's own while a label is edited. It ends the edit on Enter,
  // Escape or loss of focus and passes the rest on.
  HWND tree = static_cast<HWND>(GetPropW(e, kEditOwner));
  TreeData* d = tree ? Data<TreeData>(tree) : nullptr;
  WNDPROC proc = d ? d->editProc : nullptr;
  if (!d || !proc) return DefWindowProcW(e, msg, wParam, lParam);
  switch (msg) {
    case WM_GETDLGCODE:
      // Asks for all keys, so that a dialog does not take Enter and Escape for its buttons.
      return CallWindowProcW(proc, e, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        EndEdit(tree, d, wParam == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      // Swallows the characters of the two keys that end the edit, 27 being Escape.
      if (wParam == u'\r' || wParam == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      // The edit handles the message first, because EndEdit destroys it.
      LRESULT r = CallWindowProcW(proc, e, msg, wParam, lParam);
      if (d->edit == e) EndEdit(tree, d, false);
      return r;
    }
    default:
      break;
  }
  return CallWindowProcW(proc, e, msg, wParam, lParam);
}

// Depends on the row number, so the layout must be current and the item in the list. The 4 extra
// pixels are padding around the text.
RECT LabelRect(HWND h, TreeData* d, Node* n) {
  Parts p = PartsOf(h, d, n);
  HDC dc = CreateCompatibleDC(nullptr);
  int w = TextWidth(h, d, n, dc);
  DeleteDC(dc);
  int y = (n->vis - d->top) * d->itemHeight;
  return RECT{p.labelX, y, p.labelX + w + 4, y + d->itemHeight};
}

// Opens an edit over the label and returns it, or null if the item cannot be shown or the parent
// refuses. An edit already open is accepted first.
HWND BeginEdit(HWND h, TreeData* d, Node* n) {
  if (d->editing) EndEdit(h, d, false);
  if (!n || !IsWindow(h)) return nullptr;
  // Both ending the old edit and scrolling can run the parent's code, so the item is checked by id
  // after each expansion.
  uintptr_t id = n->id;
  EnsureVisible(h, d, n);
  if (!Alive(d, id) || !IsVisible(d, n)) return nullptr;
  RECT r = LabelRect(h, d, n), rc;
  GetClientRect(h, &rc);
  // Leaves room to type: 40 pixels more than the label and at least 80 in all, cut at the window's
  // border. A label from 50 to 80 gets an edit up to 130.
  r.right = std::min(static_cast<int>(rc.right), std::max(r.right + 40, r.left + 80));
  std::u16string text = TextOf(h, n);
  HWND e = CreateWindowExW(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, r.left - 1, r.top, r.right - r.left + 2,
                           r.bottom - r.top, h, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)), nullptr, nullptr);
  if (!e) return nullptr;
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(PaintFont(d->font)), FALSE);
  // Set before the notification, so the parent can reach the still hidden edit with
  // TVM_GETEDITCONTROL, say to limit the text length.
  d->edit = e;
  NMTVDISPINFOW di{};
  di.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
  di.item.hItem = Handle(n);
  di.item.state = n->state;
  di.item.lParam = n->param;
  di.item.pszText = text.data();
  di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  // A nonzero answer refuses the edit. Up to here editing is null, so an EndEdit from within the
  // parent's code does nothing.
  if (NotifyParent(h, &di.hdr, TVN_BEGINLABELEDITW) || !IsWindow(h) || !Alive(d, id)) {
    if (IsWindow(e)) DestroyWindow(e);
    if (IsWindow(h)) d->edit = nullptr;
    return nullptr;
  }
  d->editing = n;
  // The property must be in place before the procedure is swapped, since EditHook finds its tree
  // through it.
  SetPropW(e, kEditOwner, h);
  d->editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditHook)));
  SendMessageW(e, EM_SETSEL, 0, -1);
  ShowWindow(e, SW_SHOW);
  SetFocus(e);
  InvalidateItem(h, d, n);
  return e;
}

// Closes the edit: asks the parent about the new text, stores it if accepted and destroys the
// window.
void EndEdit(HWND h, TreeData* d, bool cancel) {
  HWND e = d->edit;
  Node* n = d->editing;
  if (!e || !n) return;
  // Cleared first. The notification or the loss of focus may lead back here, and that inner call
  // then returns at the test above.
  d->editing = nullptr;
  uintptr_t id = n->id;
  std::u16string text = WindowText(e);
  NMTVDISPINFOW di{};
  di.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
  di.item.hItem = Handle(n);
  di.item.lParam = n->param;
  // A null text tells the parent that the edit was cancelled.
  di.item.pszText = cancel ? nullptr : text.data();
  di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  bool focused = GetFocus() == e;
  LRESULT ok = NotifyParent(h, &di.hdr, TVN_ENDLABELEDITW);
  if (!IsWindow(h)) return;
  // The new label is kept only if the parent answers nonzero and the item still exists; the layout
  // follows, as the width changed.
  if (!cancel && ok && Alive(d, id)) {
    n->text = text;
    n->textCallback = false;
    n->width = -1;
    Touch(h, d);
  }
  WNDPROC proc = d->editProc;
  // Cleared before the window is destroyed, so the messages of its end no longer count as those of
  // a running edit.
  d->edit = nullptr;
  d->editProc = nullptr;
  if (IsWindow(e)) {
    // the edit's own procedure sees it go, and frees its state
    if (proc) SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    RemovePropW(e, kEditOwner);
    DestroyWindow(e);
  }
  // The tree takes the focus back only if the edit had it; a user who clicked elsewhere keeps the
  // new focus.
  if (focused) SetFocus(h);
  InvalidateRect(h, nullptr, FALSE);
}

// ---- keyboard ------------------------------------------------------------------------------------------------

void ExpandAll(HWND h, TreeData* d, Node* n) {
  // Holds ids, because each expansion can run the parent's code and delete items still waiting on
  // the stack.
  std::vector<uintptr_t> stack{n->id};
  while (!stack.empty()) {
    Node* x = Find(d, reinterpret_cast<HTREEITEM>(stack.back()));
    stack.pop_back();
    if (!x || !HasChildren(h, x)) continue;
    // If the parent refuses an item, its branch is left out and the others go on.
    if (!(x->state & TVIS_EXPANDED) && !Expand(h, d, x, TVE_EXPAND, true)) continue;
    // Read after the expansion, so children the parent has just inserted are expanded as well.
    for (Node* c = x->last; c; c = c->prev) stack.push_back(c->id);
  }
}

// Clamps the row, so moving past either end stays on the first or last item.
Node* VisibleAt(TreeData* d, int i) {
  if (d->visible.empty()) return nullptr;
  return d->visible[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(d->visible.size()) - 1))];
}

void Key(HWND h, TreeData* d, UINT vk, LPARAM lParam) {
  NMTVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  kd.flags = 0;
  (void)lParam;
  // A nonzero answer keeps the key out of the type-ahead search; the key's action below still
  // happens.
  d->skipChar = NotifyParent(h, &kd.hdr, TVN_KEYDOWN) != 0;
  if (!IsWindow(h)) return;
  EnsureLayout(h, d);
  if (d->visible.empty()) return;
  // A caret that is not in the list counts as none. The movement keys then work from the first row
  // on view.
  Node* cur = d->caret && IsVisible(d, d->caret) ? d->caret : nullptr;
  int at = cur ? cur->vis : d->top;
  int page = RowsPerPage(h, d);
  Node* to = nullptr;
  switch (vk) {
    case VK_UP: to = cur ? VisibleAt(d, at - 1) : VisibleAt(d, at); break;
    case VK_DOWN: to = cur ? VisibleAt(d, at + 1) : VisibleAt(d, at); break;
    case VK_HOME: to = VisibleAt(d, 0); break;
    case VK_END: to = VisibleAt(d, static_cast<int>(d->visible.size()) - 1); break;
    // One row less than a page, so a row of the old view stays visible for orientation.
    case VK_PRIOR: to = VisibleAt(d, at - std::max(1, page - 1)); break;
    case VK_NEXT: to = VisibleAt(d, at + std::max(1, page - 1)); break;
    case VK_LEFT:
      if (!cur) break;
      // Left closes an open item first and, pressed again, goes to its parent. Right does the
      // mirror image: open first, then to the first child.
      if ((cur->state & TVIS_EXPANDED) && HasChildren(h, cur)) Expand(h, d, cur, TVE_COLLAPSE, true);
      else if (cur->parent != &d->root) to = cur->parent;
      break;
    case VK_BACK:
      if (cur && cur->parent != &d->root) to = cur->parent;
      break;
    case VK_RIGHT:
      if (!cur || !HasChildren(h, cur)) break;
      if (!(cur->state & TVIS_EXPANDED)) Expand(h, d, cur, TVE_EXPAND, true);
      else to = cur->first;
      break;
    case VK_ADD:
      d->skipChar = true;  // not the start of a search
      if (cur && !(cur->state & TVIS_EXPANDED)) Expand(h, d, cur, TVE_EXPAND, true);
      break;
    case VK_SUBTRACT:
      d->skipChar = true;
      if (cur && (cur->state & TVIS_EXPANDED)) Expand(h, d, cur, TVE_COLLAPSE, true);
      break;
    case VK_MULTIPLY:
      d->skipChar = true;
      if (cur) ExpandAll(h, d, cur);
      break;
    case VK_SPACE:
      if (cur && (StyleOf(h) & TVS_CHECKBOXES) && StateIndex(cur) > 0) {
        d->skipChar = true;
        ToggleState(h, d, cur);
      }
      break;
    case VK_RETURN: {
      NMHDR nm{};
      NotifyParent(h, &nm, NM_RETURN);
      break;
    }
    case VK_F2:
      if (cur && (StyleOf(h) & TVS_EDITLABELS)) BeginEdit(h, d, cur);
      break;
    default:
      break;
  }
  // Select is reached after the switch, because the actions above may have ended the window.
  if (to && IsWindow(h)) Select(h, d, to, TVC_BYKEYBOARD);
}

// Folds the letters A to Z only; other characters are compared as they are.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool StartsWith(const std::u16string& text, const std::u16string& key) {
  if (text.size() < key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (Lower(text[i]) != Lower(key[i])) return false;
  return true;
}

void TypeAhead(HWND h, TreeData* d, char16_t c) {
  DWORD now = GetTickCount();
  // A pause of more than a second starts a new search. The unsigned difference stays right when
  // the tick counter wraps.
  if (now - d->lastChar > 1000) d->search.clear();
  d->lastChar = now;
  // A space can be part of a search but does not begin one, as it also toggles check boxes.
  if (c == u' ' && d->search.empty()) return;
  d->search += c;
  EnsureLayout(h, d);
  int n = static_cast<int>(d->visible.size());
  if (n == 0) return;
  // One letter typed repeatedly, such as "aaa", steps through the items beginning with it instead
  // of looking for that text.
  bool same = d->search.size() > 1 &&
              std::all_of(d->search.begin(), d->search.end(), [&](char16_t x) { return Lower(x) == Lower(d->search[0]); });
  std::u16string key = same ? d->search.substr(0, 1) : d->search;
  int at = d->caret && IsVisible(d, d->caret) ? d->caret->vis : -1;
  // a new search (or one letter repeated) starts after the caret, a longer one at it
  int start = (d->search.size() == 1 || same) ? at + 1 : std::max(at, 0);
  for (int k = 0; k < n; ++k) {
    // Runs round the whole list once. With 5 rows and the caret on row 4, a new search starts at
    // (5 + 0 + 5) % 5 = 0.
    Node* x = d->visible[static_cast<size_t>((start + k + n) % n)];
    if (StartsWith(TextOf(h, x), key)) {
      Select(h, d, x, TVC_BYKEYBOARD);
      return;
    }
  }
}

// Frees the nodes directly through the map, without notifications, for WM_NCDESTROY. It leaves the
// other stored node pointers as they are.
void DeleteAllQuietly(TreeData* d) {
  for (auto& [id, n] : d->byId) delete n;
  d->byId.clear();
  d->root.first = d->root.last = nullptr;
  d->count = 0;
}

}  // namespace

namespace {

// The tip follows the label under the pointer (none with TVS_NOTOOLTIPS).
void TipTrack(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  if ((StyleOf(h) & TVS_NOTOOLTIPS) || d->editing) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  UINT flags = 0;
  Node* n = HitTest(h, d, pt, &flags);
  // The item's id is the tip's key and -1 means no item, so moving within one label keeps the same
  // key.
  if (n && (flags & TVHT_ONITEMLABEL)) d->tips.Track(h, static_cast<intptr_t>(n->id), LabelRect(h, d, n), msg, wParam, lParam);
  else d->tips.Track(h, -1, RECT{}, msg, wParam, lParam);
}

// A label cut off by the window shows in full over itself; with
// TVS_INFOTIP the parent's answer to TVN_GETINFOTIP shows.
void TipText(HWND h, TreeData* d, NMHDR* nm) {
  Node* n = Find(d, reinterpret_cast<HTREEITEM>(d->tips.Key()));
  std::u16string shown;
  RECT text{};
  bool inPlace = false;
  // Between the tip's request and this answer the item may have gone or been hidden; the answer is
  // then empty.
  if (n && d->tips.Key() >= 0 && IsVisible(d, n)) {
    std::u16string full = TextOf(h, n);
    RECT r = LabelRect(h, d, n), rc;
    GetClientRect(h, &rc);
    bool cut = r.right > rc.right || r.left < 0;
    // Starts 2 pixels into the label, where PaintItem puts the text, so the tip lies exactly over
    // it.
    text = RECT{r.left + 2, r.top, r.right, r.bottom};
    if (StyleOf(h) & TVS_INFOTIP) {
      std::vector<WCHAR> buf(1024, 0);
      // The parent finds the full text of a cut-off label already in the buffer and may leave or
      // replace it.
      if (cut) std::copy_n(full.data(), std::min<size_t>(full.size(), buf.size() - 1), buf.data());
      NMTVGETINFOTIPW it{};
      it.pszText = buf.data();
      it.cchTextMax = static_cast<int>(buf.size());
      it.hItem = Handle(n);
      it.lParam = n->param;
      NotifyParent(h, &it.hdr, TVN_GETINFOTIPW);
      // Ends the text whatever the parent wrote into the buffer.
      buf.back() = 0;
      shown = buf.data();
    } else if (cut) {
      shown = full;
      inPlace = true;
    }
  }
  d->tips.Answer(nm, shown, inPlace ? &text : nullptr);
}

}  // namespace

namespace {

// Creation, destruction, size and style.
LRESULT OnLifetime(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      d = Attach<TreeData>(h);
      // The root counts as open, at level -1, one above the top-level items.
      d->root.state = TVIS_EXPANDED;
      d->root.level = -1;
      EnsureClassCursor(h, IDC_ARROW);
      if (StyleOf(h) & TVS_CHECKBOXES) d->stateList = d->ownChecks = MakeCheckStrip(CheckStrip::BlankFirst);
      Metrics(h, d);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_DESTROY:
      d->tips.Destroy();
      if (d->editing) EndEdit(h, d, true);
      while (d->root.first) FreeSubtree(h, d, d->root.first, true);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCDESTROY:
      DeleteAllQuietly(d);
      // Destroys only the strip made here; lists set with TVM_SETIMAGELIST are not touched.
      if (d->ownChecks) ImageList_Destroy(d->ownChecks);
      if (d->bold) DeleteObject(d->bold);
      Detach<TreeData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_STYLECHANGED:
      // The check box style can be added after creation. Items inserted before have state 0, which
      // shows no box, so they get the empty one.
      if ((StyleOf(h) & TVS_CHECKBOXES) && !d->stateList) {
        d->stateList = d->ownChecks = MakeCheckStrip(CheckStrip::BlankFirst);
        for (auto& [id, n] : d->byId)
          if (StateIndex(n) == 0) n->state |= INDEXTOSTATEIMAGEMASK(1);
        Metrics(h, d);
      }
      // Touch returns at once on a stale layout; clearing the flag first makes certain of both the
      // new layout and the repaint.
      d->dirty = false;
      Touch(h, d);
      return 0;
    case WM_GETDLGCODE:
      // Arrows move the caret and characters feed the search, so a dialog must pass on both.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      d->dirty = false;
      Touch(h, d);
      // Lays out at once, so the scroll bars fit the new size. During a layout the loop there
      // picks up the stale flag instead.
      if (!d->inLayout) EnsureLayout(h, d);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Painting, the font and focus.
LRESULT OnPaintFontAndFocus(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintTree(h, dc, d); });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      // The bold font was derived from the previous one, so it is dropped here and made again on
      // demand.
      if (d->bold) DeleteObject(d->bold);
      d->bold = nullptr;
      Metrics(h, d);
      Touch(h, d);
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      d->focus = msg == WM_SETFOCUS;
      // The caret's highlight depends on the focus, so its row is repainted.
      InvalidateItem(h, d, d->caret);
      NMHDR nm{};
      NotifyParent(h, &nm, d->focus ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The mouse, the label-edit timer and the wheel.
LRESULT OnMouse(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      d->tips.Relay(h, msg, wParam, lParam);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (d->editing) EndEdit(h, d, false);
      // Read before the focus is taken, so a click that merely activates the tree does not start a
      // label edit.
      bool hadFocus = GetFocus() == h;
      if (!hadFocus) SetFocus(h);
      UINT flags = 0;
      Node* n = HitTest(h, d, pt, &flags);
      // A new press cancels an edit waiting from an earlier click.
      KillTimer(h, kEditTimer);
      d->pressItem = n;
      d->pressFlags = flags;
      d->pressPt = pt;
      d->editOnRelease = false;
      if (msg == WM_RBUTTONDOWN) {
        d->rpressed = true;
        if (n) {
          // A right press highlights its item without selecting it; the highlight goes when the
          // button is released.
          d->drop = n;
          InvalidateItem(h, d, n);
        }
        return 0;
      }
      d->pressed = true;
      SetCapture(h);
      if (!n) return 0;
      if (flags & TVHT_ONITEMBUTTON) {
        Expand(h, d, n, TVE_TOGGLE, true);
      } else if (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | ((StyleOf(h) & TVS_FULLROWSELECT) ? TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT : 0))) {
        // Must be worked out before Select makes this item the caret. The edit needs a click on
        // the label of an item already selected.
        d->editOnRelease = hadFocus && n == d->caret && (flags & TVHT_ONITEMLABEL) && (StyleOf(h) & TVS_EDITLABELS);
        Select(h, d, n, TVC_BYMOUSE);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      TipTrack(h, d, msg, wParam, lParam);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Keeps the item under the pointer for the hot look, repainting the old and the new row when
      // it changes.
      if (StyleOf(h) & TVS_TRACKSELECT) {
        UINT flags;
        Node* n = HitTest(h, d, pt, &flags);
        if (!(flags & TVHT_ONITEM)) n = nullptr;
        if (n != d->hot) {
          InvalidateItem(h, d, d->hot);
          d->hot = n;
          InvalidateItem(h, d, n);
        }
      }
      // A drag begins once the pointer has moved SM_CXDRAG pixels in either direction from a press
      // that hit an item.
      if ((d->pressed || d->rpressed) && d->pressItem && (wParam & (MK_LBUTTON | MK_RBUTTON)) &&
          (std::abs(pt.x - d->pressPt.x) >= GetSystemMetrics(SM_CXDRAG) ||
           std::abs(pt.y - d->pressPt.y) >= GetSystemMetrics(SM_CXDRAG)) &&
          (d->pressFlags & TVHT_ONITEM)) {
        bool right = d->rpressed;
        Node* n = d->pressItem;
        // Cleared before the parent is told, so further moves do not start the drag again and the
        // release is not taken for a click.
        d->pressed = d->rpressed = false;
        d->editOnRelease = false;
        if (GetCapture() == h) ReleaseCapture();
        if (!(StyleOf(h) & TVS_DISABLEDRAGDROP)) NotifyTree(h, right ? TVN_BEGINRDRAGW : TVN_BEGINDRAGW, 0, nullptr, n, d->pressPt);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!d->pressed) return 0;
      d->pressed = false;
      if (GetCapture() == h) ReleaseCapture();
      Node* n = d->pressItem;
      // The click handler may delete the item, so it is looked up again by id afterwards.
      uintptr_t id = n ? n->id : 0;
      NMHDR nm{};
      LRESULT r = NotifyParent(h, &nm, NM_CLICK);
      if (!IsWindow(h)) return 0;
      n = id ? Find(d, reinterpret_cast<HTREEITEM>(id)) : nullptr;
      if (!r && n && (d->pressFlags & TVHT_ONITEMSTATEICON) && (StyleOf(h) & TVS_CHECKBOXES) && StateIndex(n) > 0) ToggleState(h, d, n);
      // Waits the double-click time, so that a double click, which stops this timer, does not open
      // an edit.
      if (d->editOnRelease && n == d->caret) SetTimer(h, kEditTimer, GetDoubleClickTime(), nullptr);
      d->editOnRelease = false;
      return 0;
    }
    case WM_RBUTTONUP: {
      if (!d->rpressed) return 0;
      d->rpressed = false;
      Node* drop = d->drop;
      d->drop = nullptr;
      InvalidateItem(h, d, drop);
      NMHDR nm{};
      if (!NotifyParent(h, &nm, NM_RCLICK) && IsWindow(h)) {
        POINT sp{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(h, &sp);
        // Sent to the tree itself; TreeViewProc leaves this message to the default procedure,
        // which passes it up to the parent.
        SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(sp.x, sp.y));
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      d->pressed = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      KillTimer(h, kEditTimer);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags;
      Node* n = HitTest(h, d, pt, &flags);
      uintptr_t id = n ? n->id : 0;
      NMHDR nm{};
      LRESULT r = NotifyParent(h, &nm, NM_DBLCLK);
      if (!IsWindow(h)) return 0;
      n = id ? Find(d, reinterpret_cast<HTREEITEM>(id)) : nullptr;
      // A nonzero answer stops the default toggling on the label or icon. On the button the double
      // click toggles in any case, acting as the second of two quick clicks.
      if (!r && n && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) && HasChildren(h, n)) Expand(h, d, n, TVE_TOGGLE, true);
      else if (n && (flags & TVHT_ONITEMBUTTON)) Expand(h, d, n, TVE_TOGGLE, true);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kEditTimer) return DefWindowProcW(h, msg, wParam, lParam);
      KillTimer(h, kEditTimer);
      // The user may have gone elsewhere in the meantime, so the focus is checked again.
      if (d->caret && GetFocus() == h) BeginEdit(h, d, d->caret);
      return 0;
    case WM_MOUSEWHEEL:
      d->tips.Relay(h, msg, wParam, lParam);
      // One notch is three rows: a delta of 120 lowers top by 3. SetTop does the clamping.
      SetTop(h, d, d->top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Notifications from the item tips.
LRESULT OnNotifications(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (!d->tips.IsFrom(nm)) return 0;
      if (nm->code == TTN_GETDISPINFOW) TipText(h, d, nm);
      return nm->code == TTN_SHOW ? d->tips.Place(h) : 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The scroll bars and the keyboard.
LRESULT OnScrollAndKeys(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
      bool v = msg == WM_VSCROLL;
      EnsureLayout(h, d);
      RECT rc;
      GetClientRect(h, &rc);
      // Vertical scrolling counts rows and horizontal scrolling pixels, 8 to a line. A page leaves
      // one row or 8 pixels of the old view.
      int line = v ? 1 : 8, page = v ? std::max(1, RowsPerPage(h, d) - 1) : std::max(8, static_cast<int>(rc.right) - 8);
      // The upper limit given is merely a large number; SetTop and SetXOffset hold the result to
      // the real range.
      std::optional<int> pos = ScrollTarget(LOWORD(wParam), v ? d->top : d->xOffset, line, page, 1 << 30,
                                            ThumbPosition(h, v ? SB_VERT : SB_HORZ, wParam));
      if (!pos) return 0;
      if (v) SetTop(h, d, *pos);
      else SetXOffset(h, d, *pos);
      return 0;
    }
    case WM_KEYDOWN:
      Key(h, d, static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_CHAR:
      if (d->skipChar) {
        d->skipChar = false;
        return 0;
      }
      // Control characters such as backspace do not belong to a search.
      if (wParam >= 0x20) TypeAhead(h, d, static_cast<char16_t>(wParam));
      return 0;

    // ---- messages -------------------------------------------------------------------------------------------
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on items, their rectangles, images and neighbours.
LRESULT OnItems(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TVM_INSERTITEMW:
      return reinterpret_cast<LRESULT>(Handle(Insert(h, d, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam))));
    case TVM_DELETEITEM: {
      auto hi = reinterpret_cast<HTREEITEM>(lParam);
      // A null or TVI_ROOT handle means all items.
      Node* n = IsRootHandle(hi) ? &d->root : Find(d, hi);
      return n ? DeleteItem(h, d, n) : FALSE;
    }
    case TVM_EXPAND: {
      Node* n = Find(d, reinterpret_cast<HTREEITEM>(lParam));
      // Passed as not coming from the user, so the parent is told until the item has been expanded
      // once.
      return n ? Expand(h, d, n, static_cast<UINT>(wParam), false) : FALSE;
    }
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      HTREEITEM which;
      // The caller puts the item's handle into the start of the rectangle it wants filled, so it
      // has to be read before anything is written there.
      std::memcpy(&which, r, sizeof(which));
      Node* n = Find(d, which);
      if (!n) return FALSE;
      EnsureLayout(h, d);
      if (!IsVisible(d, n)) return FALSE;
      if (wParam) {
        *r = LabelRect(h, d, n);
      } else {
        RECT rc;
        GetClientRect(h, &rc);
        // The row may lie outside the window; the rectangle is then above or below the client area
        // and the result is still TRUE.
        int y = (n->vis - d->top) * d->itemHeight;
        *r = RECT{0, y, rc.right, y + d->itemHeight};
      }
      return TRUE;
    }
    case TVM_GETCOUNT:
      return d->count;
    case TVM_GETINDENT:
      return d->indent;
    case TVM_SETINDENT:
      d->indent = std::max(5, static_cast<int>(wParam));
      Touch(h, d);
      return 0;
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? d->stateList : wParam == TVSIL_NORMAL ? d->normal : nullptr);
    case TVM_SETIMAGELIST: {
      auto il = reinterpret_cast<HIMAGELIST>(lParam);
      HIMAGELIST old;
      if (wParam == TVSIL_STATE) {
        old = d->stateList;
        d->stateList = il;
      } else if (wParam == TVSIL_NORMAL) {
        old = d->normal;
        d->normal = il;
      } else {
        return 0;
      }
      // Row height depends on the image sizes, so it is computed again before the new layout. The
      // old list is returned, not destroyed.
      Metrics(h, d);
      d->dirty = false;
      Touch(h, d);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: {
      auto hi = reinterpret_cast<HTREEITEM>(lParam);
      Node* n = nullptr;
      UINT code = static_cast<UINT>(wParam) & 0xF;
      // These codes go on from an item and fail without one. TVGN_CHILD also accepts the root,
      // giving the first top-level item.
      bool needItem = code == TVGN_NEXT || code == TVGN_PREVIOUS || code == TVGN_PARENT || code == TVGN_NEXTVISIBLE ||
                      code == TVGN_PREVIOUSVISIBLE;
      if (needItem || (code == TVGN_CHILD && !IsRootHandle(hi))) {
        n = Find(d, hi);
        if (!n) return 0;
      }
      Node* r = nullptr;
      switch (code) {
        case TVGN_ROOT: r = d->root.first; break;
        case TVGN_NEXT: r = n->next; break;
        case TVGN_PREVIOUS: r = n->prev; break;
        // The root has no handle, so a top-level item reports no parent.
        case TVGN_PARENT: r = n->parent == &d->root ? nullptr : n->parent; break;
        case TVGN_CHILD: r = n ? n->first : d->root.first; break;
        case TVGN_FIRSTVISIBLE:
          EnsureLayout(h, d);
          r = d->visible.empty() ? nullptr : VisibleAt(d, d->top);
          break;
        case TVGN_NEXTVISIBLE:
          EnsureLayout(h, d);
          // Next in the list of rows, that is the item displayed below, whatever its level. It may
          // be scrolled out of view.
          r = IsVisible(d, n) && n->vis + 1 < static_cast<int>(d->visible.size()) ? d->visible[static_cast<size_t>(n->vis + 1)] : nullptr;
          break;
        case TVGN_PREVIOUSVISIBLE:
          EnsureLayout(h, d);
          r = IsVisible(d, n) && n->vis > 0 ? d->visible[static_cast<size_t>(n->vis - 1)] : nullptr;
          break;
        case TVGN_LASTVISIBLE:
          EnsureLayout(h, d);
          // The last row of the whole list, not the last one on the screen.
          r = d->visible.empty() ? nullptr : d->visible.back();
          break;
        case TVGN_DROPHILITE: r = d->drop; break;
        case TVGN_CARET: r = d->caret; break;
        case TVGN_NEXTSELECTED:
          r = hi ? nullptr : d->caret;
          break;
        default: break;
      }
      return reinterpret_cast<LRESULT>(Handle(r));
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on selection, item data, hit tests and sorting.
LRESULT OnSelectionAndOrder(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TVM_SELECTITEM: {
      auto hi = reinterpret_cast<HTREEITEM>(lParam);
      Node* n = Find(d, hi);
      // Null is a valid request, meaning no item, whereas an unknown handle is refused.
      if (hi && !n) return FALSE;
      switch (static_cast<UINT>(wParam) & 0xF) {
        case TVGN_CARET:
          return Select(h, d, n, TVC_UNKNOWN, !(wParam & TVSI_NOSINGLEEXPAND));
        case TVGN_DROPHILITE:
          InvalidateItem(h, d, d->drop);
          d->drop = n;
          InvalidateItem(h, d, n);
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (!n) return FALSE;
          EnsureVisible(h, d, n);
          // SetTop stops at the last full page, so an item near the end may come to rest lower
          // than the first row.
          if (IsVisible(d, n)) SetTop(h, d, n->vis);
          return TRUE;
        default:
          return FALSE;
      }
    }
    case TVM_GETITEMW: {
      auto* it = reinterpret_cast<TVITEMW*>(lParam);
      if (!it) return FALSE;
      Node* n = Find(d, it->hItem);
      if (!n) return FALSE;
      UINT m = it->mask;
      if ((m & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
        std::u16string t = TextOf(h, n);
        // Leaves room for the closing zero: a buffer of 5 takes 4 characters.
        size_t len = std::min(t.size(), static_cast<size_t>(it->cchTextMax - 1));
        std::copy_n(t.data(), len, it->pszText);
        it->pszText[len] = 0;
      }
      if (m & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        int img = n->image, sel = n->selImage;
        // The parent is asked in one notification, and only for images that are both callbacks and
        // requested.
        UINT ask = (img == I_IMAGECALLBACK ? TVIF_IMAGE : 0) | (sel == I_IMAGECALLBACK ? TVIF_SELECTEDIMAGE : 0);
        if (ask & m) DispInfo(h, n, ask & m, nullptr, &img, &sel, nullptr);
        if (m & TVIF_IMAGE) it->iImage = img;
        if (m & TVIF_SELECTEDIMAGE) it->iSelectedImage = sel;
      }
      if (m & TVIF_PARAM) it->lParam = n->param;
      if (m & TVIF_STATE) it->state = n->state & it->stateMask;
      // Callback items ask the parent, automatic ones look at their real children, and otherwise
      // the stored count is given.
      if (m & TVIF_CHILDREN) it->cChildren = n->children == I_CHILDRENCALLBACK ? (HasChildren(h, n) ? 1 : 0)
                                             : n->children == I_CHILDRENAUTO ? (n->first ? 1 : 0)
                                                                             : n->children;
      if (m & TVIF_INTEGRAL) reinterpret_cast<TVITEMEXW*>(it)->iIntegral = n->integral;
      return TRUE;
    }
    case TVM_SETITEMW: {
      auto* it = reinterpret_cast<const TVITEMW*>(lParam);
      if (!it) return FALSE;
      Node* n = Find(d, it->hItem);
      if (!n) return FALSE;
      CopyIn(h, d, n, it, true);
      // Text and child count can change the width or the button, which needs a new layout.
      // InvalidateItem then matters for the other fields.
      if (it->mask & (TVIF_TEXT | TVIF_CHILDREN)) Touch(h, d);
      InvalidateItem(h, d, n);
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      Node* n = Find(d, reinterpret_cast<HTREEITEM>(wParam));
      return n ? static_cast<LRESULT>(n->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_HITTEST: {
      auto* ht = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!ht) return 0;
      ht->hItem = Handle(HitTest(h, d, ht->pt, &ht->flags));
      return reinterpret_cast<LRESULT>(ht->hItem);
    }
    case TVM_ENSUREVISIBLE: {
      Node* n = Find(d, reinterpret_cast<HTREEITEM>(lParam));
      if (!n) return FALSE;
      EnsureVisible(h, d, n);
      return TRUE;
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      Node* parent;
      std::function<bool(Node*, Node*)> less;
      if (msg == TVM_SORTCHILDRENCB) {
        auto* cb = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!cb || !cb->lpfnCompare) return FALSE;
        parent = ParentOf(d, cb->hParent);
        PFNTVCOMPARE fn = cb->lpfnCompare;
        LPARAM sortParam = cb->lParam;
        // The caller's function gets the items' data values, not handles, and a negative result
        // puts the first one ahead.
        less = [fn, sortParam](Node* a, Node* b) { return fn(a->param, b->param, sortParam) < 0; };
      } else {
        parent = ParentOf(d, reinterpret_cast<HTREEITEM>(lParam));
        // Callback items ask the parent for their text at each comparison.
        less = [h](Node* a, Node* b) { return CompareNoCase(TextOf(h, a), TextOf(h, b)) < 0; };
      }
      if (!parent) return FALSE;
      // Only the text sort can take in the deeper levels; the sort with a caller's function orders
      // one level.
      SortNodes(h, parent, less, msg == TVM_SORTCHILDREN && wParam);
      Touch(h, d);
      return TRUE;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on label editing, metrics, colours, marks and tips.
LRESULT OnEditingAndLooks(HWND h, TreeData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TVM_EDITLABELW:
      return reinterpret_cast<LRESULT>(BeginEdit(h, d, Find(d, reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_ENDEDITLABELNOW:
      if (!d->editing) return FALSE;
      EndEdit(h, d, wParam != 0);
      return TRUE;
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(d->edit);
    case TVM_GETVISIBLECOUNT:
      return RowsPerPage(h, d);
    case TVM_GETITEMHEIGHT:
      return d->itemHeight;
    case TVM_SETITEMHEIGHT: {
      int old = d->itemHeight;
      int v = static_cast<int>(static_cast<short>(LOWORD(wParam)));
      d->customHeight = v > 0 ? v : -1;
      // An odd height is lowered by one unless the style allows it, so 17 becomes 16. Zero or less
      // returns to the computed height.
      if (v > 0 && (v & 1) && !(StyleOf(h) & TVS_NONEVENHEIGHT)) d->customHeight = v - 1;
      Metrics(h, d);
      d->dirty = false;
      Touch(h, d);
      return old;
    }
    case TVM_SETBKCOLOR: {
      COLORREF old = d->bk;
      d->bk = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETBKCOLOR:
      return static_cast<LRESULT>(d->bk);
    case TVM_SETTEXTCOLOR: {
      COLORREF old = d->text;
      d->text = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(d->text);
    case TVM_SETLINECOLOR: {
      COLORREF old = d->line;
      d->line = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      // The default is reported as the actual grey, so the caller gets a real colour here.
      return static_cast<LRESULT>(old == CLR_DEFAULT ? GetSysColor(COLOR_GRAYTEXT) : old);
    }
    case TVM_GETLINECOLOR:
      return static_cast<LRESULT>(d->line);
    case TVM_SETINSERTMARK: {
      auto hi = reinterpret_cast<HTREEITEM>(lParam);
      // A null handle removes the mark, while an unknown one is refused.
      Node* n = Find(d, hi);
      if (hi && !n) return FALSE;
      d->mark = n;
      d->markAfter = wParam != 0;
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case TVM_SETINSERTMARKCOLOR: {
      COLORREF old = d->markColor;
      d->markColor = static_cast<COLORREF>(lParam);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETINSERTMARKCOLOR:
      return static_cast<LRESULT>(d->markColor);
    case TVM_SETSCROLLTIME: {
      UINT old = d->scrollTime;
      d->scrollTime = std::max<UINT>(100, static_cast<UINT>(wParam));
      return old;
    }
    case TVM_GETSCROLLTIME:
      return d->scrollTime;
    case TVM_SETTOOLTIPS: {
      HWND old = d->tips.Set(h, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>((StyleOf(h) & TVS_NOTOOLTIPS) ? d->tips.Get() : d->tips.Window(h));
    case TVM_GETISEARCHSTRINGW: {
      // The same time limit as in TypeAhead, so an expired search is not reported.
      if (GetTickCount() - d->lastChar > 1000) d->search.clear();
      // Without a buffer only the length is returned. The copy is not limited, so the caller must
      // provide that length plus one.
      if (auto* out = reinterpret_cast<LPWSTR>(lParam)) {
        std::copy(d->search.begin(), d->search.end(), out);
        out[d->search.size()] = 0;
      }
      return static_cast<LRESULT>(d->search.size());
    }
    case TVM_SETEXTENDEDSTYLE: {
      // A mask of zero means all bits are replaced.
      DWORD old = d->exStyle, mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      d->exStyle = (d->exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return old;
    }
    case TVM_GETEXTENDEDSTYLE:
      return d->exStyle;
    case TVM_GETSELECTEDCOUNT:
      return d->caret ? 1 : 0;
    case TVM_CREATEDRAGIMAGE:
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

// Finds the window's state and passes each message to the handler for its group. Without state,
// before WM_NCCREATE and after WM_NCDESTROY, the default procedure answers; OnLifetime attaches
// and detaches it.
LRESULT CALLBACK TreeViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<TreeData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_STYLECHANGED:
    case WM_GETDLGCODE:
    case WM_SIZE:
      return OnLifetime(h, d, msg, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnPaintFontAndFocus(h, d, msg, wParam, lParam);
    case WM_GETFONT:
    case WM_ENABLE:
      return CommonControlMessage(h, msg, d->font);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDBLCLK:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
      return OnMouse(h, d, msg, wParam, lParam);
    case WM_NOTIFY:
      return OnNotifications(h, d, msg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN:
    case WM_CHAR:
      return OnScrollAndKeys(h, d, msg, wParam, lParam);
    case TVM_INSERTITEMW:
    case TVM_DELETEITEM:
    case TVM_EXPAND:
    case TVM_GETITEMRECT:
    case TVM_GETCOUNT:
    case TVM_GETINDENT:
    case TVM_SETINDENT:
    case TVM_GETIMAGELIST:
    case TVM_SETIMAGELIST:
    case TVM_GETNEXTITEM:
      return OnItems(h, d, msg, wParam, lParam);
    case TVM_SELECTITEM:
    case TVM_GETITEMW:
    case TVM_SETITEMW:
    case TVM_GETITEMSTATE:
    case TVM_HITTEST:
    case TVM_ENSUREVISIBLE:
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB:
      return OnSelectionAndOrder(h, d, msg, wParam, lParam);
    case TVM_EDITLABELW:
    case TVM_ENDEDITLABELNOW:
    case TVM_GETEDITCONTROL:
    case TVM_GETVISIBLECOUNT:
    case TVM_GETITEMHEIGHT:
    case TVM_SETITEMHEIGHT:
    case TVM_SETBKCOLOR:
    case TVM_GETBKCOLOR:
    case TVM_SETTEXTCOLOR:
    case TVM_GETTEXTCOLOR:
    case TVM_SETLINECOLOR:
    case TVM_GETLINECOLOR:
    case TVM_SETINSERTMARK:
    case TVM_SETINSERTMARKCOLOR:
    case TVM_GETINSERTMARKCOLOR:
    case TVM_SETSCROLLTIME:
    case TVM_GETSCROLLTIME:
    case TVM_SETTOOLTIPS:
    case TVM_GETTOOLTIPS:
    case TVM_GETISEARCHSTRINGW:
    case TVM_SETEXTENDEDSTYLE:
    case TVM_GETEXTENDEDSTYLE:
    case TVM_GETSELECTEDCOUNT:
    case TVM_CREATEDRAGIMAGE:
      return OnEditingAndLooks(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

namespace {

// The class is registered while static objects are initialised, so it exists without a call from
// elsewhere. CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive.
const bool g_treeViewRegistered = RegisterControlClass(WC_TREEVIEW, TreeViewProc, CS_DBLCLKS);

}  // namespace
}  // namespace qtui::ctl

// ---- CTreeCtrl ----------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Turns the rectangle's corners into the position and size this form of CreateEx takes.
  return CWnd::CreateEx(dwExStyle, WC_TREEVIEW, nullptr, dwStyle, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEMW it{};
  it.mask = TVIF_CHILDREN | TVIF_HANDLE;
  it.hItem = hItem;
  // An unknown item makes GetItem fail and counts as having no children.
  return GetItem(&it) && it.cChildren != 0;
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  TVITEMW it{};
  it.mask = nMask;
  it.hItem = hItem;
  it.state = nState;
  it.stateMask = nStateMask;
  // The structure's pointer is not const, but CopyIn only reads the text.
  it.pszText = const_cast<LPWSTR>(lpszItem);
  it.iImage = nImage;
  it.iSelectedImage = nSelectedImage;
  it.lParam = lParam;
  return SetItem(&it);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  // Room for 1024 characters and the closing zero; a longer label comes back cut to that.
  std::vector<WCHAR> buf(1025, 0);
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = hItem;
  it.pszText = buf.data();
  it.cchTextMax = static_cast<int>(buf.size());
  if (!GetItem(&it)) return CString();
  return CString(buf.data());
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = hItem;
  // On failure the caller's two variables keep their values.
  if (!GetItem(&it)) return FALSE;
  nImage = it.iImage;
  nSelectedImage = it.iSelectedImage;
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEMW it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = hItem;
  // Zero can mean a failure or a stored zero; the result does not tell them apart.
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  if (!lpRect) return FALSE;
  // The message expects the handle in the first bytes of the rectangle and replaces them with the
  // answer.
  std::memcpy(lpRect, &hItem, sizeof(hItem));
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

CEdit* CTreeCtrl::GetEditControl() const {
  HWND e = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
  // FromHandle may give a temporary MFC object, so the pointer is meant for use at once and not
  // for keeping.
  return e ? static_cast<CEdit*>(CWnd::FromHandle(e)) : nullptr;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
  // Null when the item is unknown, cannot be shown, or the parent refused the edit.
  HWND e = reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(hItem)));
  return e ? static_cast<CEdit*>(CWnd::FromHandle(e)) : nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // Packs the arguments into one structure and uses the other overload; nMask decides which of
  // them count.
  TVINSERTSTRUCTW is{};
  is.hParent = hParent;
  is.hInsertAfter = hInsertAfter;
  is.item.mask = nMask;
  is.item.pszText = const_cast<LPWSTR>(lpszItem);
  is.item.iImage = nImage;
  is.item.iSelectedImage = nSelectedImage;
  is.item.state = nState;
  is.item.stateMask = nStateMask;
  is.item.lParam = lParam;
  return InsertItem(&is);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO ht{};
  ht.pt = pt;
  HTREEITEM r = HitTest(&ht);
  // The flags are optional for the caller, and they say which part of the item was hit or on which
  // side the point lies outside.
  if (pFlags) *pFlags = ht.flags;
  return r;
}
