// The tree view: insertion order, navigation by every TVGN_ code,
// expanding that the parent may refuse, selection changes, hit tests,
// check boxes and state images, the keyboard, label editing, deleting,
// custom draw and scrolling; handles that do not exist are refused.
#include "ControlTestSupport.h"
#include "AfxTime.h"
#include "TreeView.h"

#include <cstring>
#include <map>

using namespace ctltest;

namespace {

// One notification, flattened. For codes that Watch does not unpack, such as NM_CLICK, action
// stays 0 and both items stay null.
struct TreeEvent {
  UINT code;
  UINT action;
  HTREEITEM oldItem;
  HTREEITEM newItem;
};

// What the parent got from the tree, and how it answers.
struct TreeLog {
  std::vector<TreeEvent> events;
  // A code with no entry is answered 0, which lets the tree go on. Nonzero refuses
  // TVN_SELCHANGINGW, TVN_ITEMEXPANDINGW and TVN_BEGINLABELEDITW, but accepts the text of
  // TVN_ENDLABELEDITW.
  std::map<UINT, LRESULT> answer;  // by notification code
  std::u16string edited;           // the text an ENDLABELEDIT carried
  bool editCancelled = false;
  std::vector<int> itemStages;
  COLORREF paintText = CLR_NONE;
  // The handler keeps a pointer to this log, so the log must outlive the parent window. The tests
  // declare the log before the WindowGuard: locals are destroyed in reverse order, so notices sent
  // while the windows go down still find a live log.
  void Watch(HWND parent) {
    Recorder::Get().handlers[parent] = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* nm = reinterpret_cast<NMHDR*>(l);
      TreeEvent e{nm->code, 0, nullptr, nullptr};
      // Only these codes are read as NMTREEVIEWW. Others come with a different structure behind
      // the NMHDR, and reading items from it would give garbage.
      if (nm->code == TVN_SELCHANGINGW || nm->code == TVN_SELCHANGEDW || nm->code == TVN_ITEMEXPANDINGW ||
          nm->code == TVN_ITEMEXPANDEDW || nm->code == TVN_DELETEITEMW || nm->code == TVN_BEGINDRAGW) {
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(l);
        e.action = tv->action;
        e.oldItem = tv->itemOld.hItem;
        e.newItem = tv->itemNew.hItem;
      }
      if (nm->code == TVN_ENDLABELEDITW) {
        auto* di = reinterpret_cast<NMTVDISPINFOW*>(l);
        // A null pszText is how the tree reports a cancelled edit. It is tested before the text is
        // copied, because a string cannot be built from null.
        editCancelled = di->item.pszText == nullptr;
        edited = di->item.pszText ? di->item.pszText : u"";
      }
      // Custom draw returns before the event is recorded. Painting happens whenever the window
      // needs it, and its notices would upset the tests that compare the exact sequence of codes.
      if (nm->code == NM_CUSTOMDRAW) {
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(l);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
          *r = answer.count(NM_CUSTOMDRAW) ? answer[NM_CUSTOMDRAW] : 0;
          return true;
        }
        // This stage arrives only if the prepaint answer was CDRF_NOTIFYITEMDRAW, so itemStages
        // stays empty unless a test sets that answer. The colour is written into the tree's own
        // structure, which the tree reads back when this call returns.
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
          itemStages.push_back(cd->iLevel);
          if (paintText != CLR_NONE) cd->clrText = paintText;
        }
        *r = 0;
        return true;
      }
      // Focus notices are answered like the rest but not recorded, so a focus change does not show
      // up in the compared sequences.
      if (nm->code != NM_SETFOCUS && nm->code != NM_KILLFOCUS) events.push_back(e);
      auto it = answer.find(nm->code);
      *r = it == answer.end() ? 0 : it->second;
      return true;
    };
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (auto& e : events) out.push_back(e.code);
    return out;
  }
};

// Returns the new handle, or null when the tree refuses the parent or the sibling to insert after.
// The const_cast is needed because TVITEMW has one pszText for both reading and writing; an insert
// only reads it.
HTREEITEM Add(HWND tree, LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST, LPARAM param = 0) {
  TVINSERTSTRUCTW is{};
  is.hParent = parent;
  is.hInsertAfter = after;
  is.item.mask = TVIF_TEXT | TVIF_PARAM;
  is.item.pszText = const_cast<LPWSTR>(text);
  is.item.lParam = param;
  return TreeView_InsertItem(tree, &is);
}

std::u16string Text(HWND tree, HTREEITEM item) {
  WCHAR buf[64] = u"";
  TVITEMW it{};
  it.mask = TVIF_TEXT;
  it.hItem = item;
  it.pszText = buf;
  it.cchTextMax = 64;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return u"<none>";
  return buf;
}

std::u16string WindowText(HWND h) {
  WCHAR buf[128] = u"";
  GetWindowTextW(h, buf, 128);
  return buf;
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT code) { return TreeView_GetNextItem(tree, item, code); }

// Bits outside the mask are not of interest to the caller. A result of 0 can mean either that the
// bits are clear or that the handle was refused, so it does not prove that the item exists.
UINT State(HWND tree, HTREEITEM item, UINT mask = 0xFFFF) {
  return static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

// TVM_GETITEMRECT takes the handle in the first bytes of the same RECT that it fills in. On a
// 64-bit build the handle covers both left and top, so it is copied with memcpy rather than
// assigned to one field. The item must be visible, with its parents open, or the message fails and
// the EXPECT reports it. By default the result covers the label alone, and the tests aim their
// clicks at the button and state icon by offsets from its left edge.
RECT ItemRect(HWND tree, HTREEITEM item, bool textOnly = true) {
  RECT r{};
  std::memcpy(&r, &item, sizeof(item));
  EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
  return r;
}

// A market tree: 华海 (海证, 南证 (成长板)), 港股, 期货.
struct MarketTree {
  HWND tree;
  HTREEITEM hs, sh, sz, cy, hk, fut;
  // Makes six items with the item data 1 to 6 in order of creation. Nothing is expanded, so at
  // first only the three roots have a row. The counts in the tests start from these six.
  MarketTree(HWND parent, DWORD style, int w = 220, int h = 200) {
    tree = MakeControl(parent, WC_TREEVIEW, u"", style, 9, 10, 10, w, h, WS_EX_CLIENTEDGE);
    hs = Add(tree, u"华海", TVI_ROOT, TVI_LAST, 1);
    sh = Add(tree, u"海证", hs, TVI_LAST, 2);
    sz = Add(tree, u"南证", hs, TVI_LAST, 3);
    cy = Add(tree, u"成长板", sz, TVI_LAST, 4);
    hk = Add(tree, u"港股", TVI_ROOT, TVI_LAST, 5);
    fut = Add(tree, u"期货", TVI_ROOT, TVI_LAST, 6);
  }
};

}  // namespace

TEST(TreeView, InsertionOrderAndEveryNavigationCode) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  MarketTree t(top, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HWND tree = t.tree;
  // TVI_FIRST, after an item, and TVI_SORT among the siblings
  HTREEITEM first = Add(tree, u"自选", TVI_ROOT, TVI_FIRST);
  HTREEITEM afterHk = Add(tree, u"美股", TVI_ROOT, t.hk);
  // The three names go in out of order and with mixed case. The expected order alpha, Bravo,
  // Charlie holds only if case is ignored: by character code 'a' (97) would come after 'B' (66)
  // and 'C' (67).
  HTREEITEM b = Add(tree, u"Bravo", t.fut, TVI_SORT);
  HTREEITEM a = Add(tree, u"alpha", t.fut, TVI_SORT);
  HTREEITEM c = Add(tree, u"Charlie", t.fut, TVI_SORT);
  // Six from MarketTree, two new roots and three children of 期货 make 11. Items under closed
  // parents count too.
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 11);
  std::vector<std::u16string> roots;
  for (HTREEITEM i = Next(tree, nullptr, TVGN_ROOT); i; i = Next(tree, i, TVGN_NEXT)) roots.push_back(Text(tree, i));
  EXPECT_EQ(roots, (std::vector<std::u16string>{u"自选", u"华海", u"港股", u"美股", u"期货"}));
  EXPECT_EQ(Next(tree, t.fut, TVGN_CHILD), a);
  EXPECT_EQ(Next(tree, a, TVGN_NEXT), b);
  EXPECT_EQ(Next(tree, b, TVGN_NEXT), c);
  EXPECT_EQ(Next(tree, c, TVGN_NEXT), nullptr);
  EXPECT_EQ(Next(tree, c, TVGN_PREVIOUS), b);
  EXPECT_EQ(Next(tree, first, TVGN_PREVIOUS), nullptr);
  EXPECT_EQ(Next(tree, t.cy, TVGN_PARENT), t.sz);
  EXPECT_EQ(Next(tree, t.hs, TVGN_PARENT), nullptr);
  // With TVGN_CHILD, null and TVI_ROOT both mean the invisible root, so both give the first
  // top-level item.
  EXPECT_EQ(Next(tree, nullptr, TVGN_CHILD), first);
  EXPECT_EQ(Next(tree, TVI_ROOT, TVGN_CHILD), first);
  // visible order follows what is expanded
  EXPECT_EQ(Next(tree, nullptr, TVGN_FIRSTVISIBLE), first);
  EXPECT_EQ(Next(tree, t.hs, TVGN_NEXTVISIBLE), t.hk);  // collapsed: its children are skipped
  EXPECT_EQ(Next(tree, t.sh, TVGN_NEXTVISIBLE), nullptr);  // not visible itself
  EXPECT_EQ(Next(tree, nullptr, TVGN_LASTVISIBLE), t.fut);
  ASSERT_TRUE(TreeView_Expand(tree, t.hs, TVE_EXPAND));
  // 成长板 has a row only when both 华海 and 南证 are open, hence the two calls.
  ASSERT_TRUE(TreeView_Expand(tree, t.sz, TVE_EXPAND));
  EXPECT_EQ(Next(tree, t.hs, TVGN_NEXTVISIBLE), t.sh);
  EXPECT_EQ(Next(tree, t.sz, TVGN_NEXTVISIBLE), t.cy);
  EXPECT_EQ(Next(tree, t.cy, TVGN_NEXTVISIBLE), t.hk);
  EXPECT_EQ(Next(tree, t.hk, TVGN_PREVIOUSVISIBLE), t.cy);
  EXPECT_EQ(Next(tree, first, TVGN_PREVIOUSVISIBLE), nullptr);
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), nullptr);
  ASSERT_TRUE(TreeView_SelectItem(tree, b));  // selecting opens the parent
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), b);
  EXPECT_TRUE(State(tree, t.fut, TVIS_EXPANDED));
  // 期货 was itself the last visible item while closed. Opening it for the selection makes its last
  // child the new end.
  EXPECT_EQ(Next(tree, nullptr, TVGN_LASTVISIBLE), c);
  ASSERT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(t.hk)));
  EXPECT_EQ(Next(tree, nullptr, TVGN_DROPHILITE), t.hk);
  // each level indents its labels
  EXPECT_GT(ItemRect(tree, t.cy).left, ItemRect(tree, t.sz).left);
  EXPECT_GT(ItemRect(tree, t.sz).left, ItemRect(tree, t.hs).left);
  // children sorted by text, and by a comparison of their item data
  HTREEITEM z = Add(tree, u"Zulu", t.fut, TVI_FIRST, 30);
  SendMessageW(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(t.fut));
  EXPECT_EQ(Next(tree, c, TVGN_NEXT), z);
  // Returning y - x puts larger item data first. For 海证 (2) and 南证 (3) the result is 3 - 2 = 1, so
  // 海证 goes after 南证. The lambda captures nothing, which is what lets it convert to the plain
  // function pointer that TVSORTCB holds.
  TVSORTCB cb{t.hs, [](LPARAM x, LPARAM y, LPARAM) { return static_cast<int>(y - x); }, 0};
  ASSERT_TRUE(SendMessageW(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb)));
  EXPECT_EQ(Next(tree, t.hs, TVGN_CHILD), t.sz);
  (void)afterHk;
}

TEST(TreeView, HandlesThatDoNotExistAreRefusedAndTouchNothing) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  MarketTree t(top, TVS_HASLINES | TVS_HASBUTTONS);
  HWND tree = t.tree;
  // This handle was good once and is then deleted, which also brings the count back to six. The
  // other bad handle is a value that no insert returned.
  HTREEITEM gone = Add(tree, u"临时", t.hk);
  ASSERT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(gone)));
  HTREEITEM bogus = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(0xDEAD0000));
  TreeView_SelectItem(tree, t.sh);
  WCHAR buf[16] = u"";
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_STATE;
  it.pszText = buf;
  it.cchTextMax = 16;
  // A TVM_SETITEMW that reached a real item would make it bold. The check on the selected item
  // after the loop looks for that.
  it.stateMask = TVIS_BOLD;
  it.state = TVIS_BOLD;
  for (HTREEITEM bad : {gone, bogus}) {
    SCOPED_TRACE(bad == gone ? "deleted" : "never made");
    it.hItem = bad;
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_FALSE(SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(bad)));
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(bad)));
    EXPECT_FALSE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(bad)));
    EXPECT_FALSE(SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(bad)));
    EXPECT_EQ(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(bad)), 0);
    EXPECT_EQ(State(tree, bad), 0u);
    for (UINT code : {TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT, TVGN_CHILD, TVGN_NEXTVISIBLE, TVGN_PREVIOUSVISIBLE})
      EXPECT_EQ(Next(tree, bad, code), nullptr) << code;
    // ItemRect cannot be used here because it expects the message to succeed.
    RECT r{};
    std::memcpy(&r, &bad, sizeof(bad));
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    TVINSERTSTRUCTW is{};
    is.hParent = bad;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT;
    is.item.pszText = const_cast<LPWSTR>(u"x");
    EXPECT_EQ(TreeView_InsertItem(tree, &is), nullptr);
    // The parent is valid this time and only the sibling is bad, so each of the two fields is
    // shown to be refused by itself.
    is.hParent = TVI_ROOT;
    is.hInsertAfter = bad;
    EXPECT_EQ(TreeView_InsertItem(tree, &is), nullptr);
  }
  EXPECT_EQ(TreeView_InsertItem(tree, nullptr), nullptr);
  EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMW, 0, 0));
  // the others are as they were
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), t.sh);
  EXPECT_EQ(State(tree, t.sh, TVIS_BOLD), 0u);
  EXPECT_EQ(Text(tree, t.cy), u"成长板");
  // a fresh item never takes the handle of a deleted one
  HTREEITEM fresh = Add(tree, u"新", t.hk);
  EXPECT_NE(fresh, gone);
}

TEST(TreeView, ExpandingCanBeRefusedAndCollapsingMovesTheSelectionUp) {
  TreeLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  log.Watch(top);
  MarketTree t(top, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HWND tree = t.tree;
  Pump();
  // a click on the button asks the parent, which refuses
  log.answer[TVN_ITEMEXPANDINGW] = TRUE;
  RECT r = ItemRect(tree, t.hs);
  int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
  // With TVS_LINESATROOT and no images or check boxes, the button's cell lies directly left of the
  // label and is one indent wide. Half an indent back from the label is its middle.
  Click(tree, r.left - indent / 2, (r.top + r.bottom) / 2);
  Pump();
  EXPECT_EQ(State(tree, t.hs, TVIS_EXPANDED), 0u);
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events[0].code, TVN_ITEMEXPANDINGW);
  EXPECT_EQ(log.events[0].action, UINT(TVE_EXPAND));
  EXPECT_EQ(log.events[0].newItem, t.hs);
  auto codes = log.Codes();
  // The refusal ends the expansion, so the notice that reports a finished one must not follow.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), TVN_ITEMEXPANDEDW), 0);
  EXPECT_FALSE(TreeView_Expand(tree, t.hs, TVE_EXPAND));  // the message asks too until it opened once

  // The refusal has to be withdrawn or the second click would fail as well. The events are emptied
  // so that the whole sequence of the next click can be compared.
  log.answer.clear();
  log.events.clear();
  qtclock::Advance(2000);  // not a double click
  Click(tree, r.left - indent / 2, (r.top + r.bottom) / 2);
  Pump();
  EXPECT_NE(State(tree, t.hs, TVIS_EXPANDED), 0u);
  EXPECT_EQ(log.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, NM_CLICK}));
  EXPECT_EQ(Next(tree, t.hs, TVGN_NEXTVISIBLE), t.sh);

  // collapsing the branch that holds the selection selects the branch
  ASSERT_TRUE(TreeView_SelectItem(tree, t.cy));
  // Selecting 成长板 opened 南证 and sent notices of its own. They are dropped so that only those of
  // the collapse remain.
  log.events.clear();
  ASSERT_TRUE(TreeView_Expand(tree, t.hs, TVE_COLLAPSE));
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), t.hs);
  EXPECT_EQ(log.Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));  // opened once: no expand notices
  EXPECT_EQ(Next(tree, t.hs, TVGN_NEXTVISIBLE), t.hk);
  // toggling, and an item without children that cannot open
  EXPECT_TRUE(TreeView_Expand(tree, t.hs, TVE_TOGGLE));
  EXPECT_NE(State(tree, t.hs, TVIS_EXPANDED), 0u);
  EXPECT_FALSE(TreeView_Expand(tree, t.hk, TVE_EXPAND));
  // TVE_COLLAPSERESET drops the children
  log.events.clear();
  // TVE_COLLAPSERESET works only together with TVE_COLLAPSE. The selection is already on 华海,
  // outside the branch that is dropped, so no selection notices mix with the one TVN_DELETEITEMW.
  // Losing 成长板 takes the count from 6 to 5.
  ASSERT_TRUE(TreeView_Expand(tree, t.sz, TVE_COLLAPSE | TVE_COLLAPSERESET));
  EXPECT_EQ(Next(tree, t.sz, TVGN_CHILD), nullptr);
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(log.Codes(), (std::vector<UINT>{TVN_DELETEITEMW}));
  EXPECT_EQ(log.events[0].oldItem, t.cy);
}

TEST(TreeView, SelectionChangesAskTheParentAndClicksHitEachPart) {
  TreeLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  log.Watch(top);
  MarketTree t(top, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES);
  HWND tree = t.tree;
  // 海证 needs a row before its rectangle can be asked for.
  TreeView_Expand(tree, t.hs, TVE_EXPAND);
  Pump();
  // the parts of a row, left to right
  RECT label = ItemRect(tree, t.sh);
  int y = (label.top + label.bottom) / 2;
  struct Hit {
    int x;
    UINT flags;
    HTREEITEM item;
  } hits[] = {
      {2, TVHT_ONITEMINDENT, t.sh},
      {label.left - 35 + 8, TVHT_ONITEMBUTTON, t.hs},  // on the row above, checked separately below
      {label.left - 8, TVHT_ONITEMSTATEICON, t.sh},
      {label.left + 3, TVHT_ONITEMLABEL, t.sh},
      {label.right + 10, TVHT_ONITEMRIGHT, t.sh},
  };
  for (const Hit& hit : hits) {
    if (hit.item != t.sh) continue;
    TVHITTESTINFO ht{{hit.x, y}, 0, nullptr};
    EXPECT_EQ(TreeView_HitTest(tree, &ht), hit.item) << hit.x;
    // The flags are compared for equality, not tested as bits, so a point must be reported as one
    // part of the row and nothing else.
    EXPECT_EQ(ht.flags, hit.flags) << hit.x;
  }
  RECT hsLabel = ItemRect(tree, t.hs);
  // Check boxes put a 16 pixel state icon between the button and the label. The point is therefore
  // 16 pixels back over the icon and 10 more into the button's cell.
  TVHITTESTINFO onButton{{hsLabel.left - 16 - 10, (hsLabel.top + hsLabel.bottom) / 2}, 0, nullptr};
  EXPECT_EQ(TreeView_HitTest(tree, &onButton), t.hs);
  EXPECT_EQ(onButton.flags, UINT(TVHT_ONITEMBUTTON));
  RECT client;
  GetClientRect(tree, &client);
  TVHITTESTINFO below{{10, client.bottom - 2}, 0, nullptr};
  EXPECT_EQ(TreeView_HitTest(tree, &below), nullptr);
  EXPECT_EQ(below.flags, UINT(TVHT_NOWHERE));
  // Only x is out of range. y stays within the height, so TVHT_TOLEFT is the only flag expected.
  TVHITTESTINFO outside{{-5, 5}, 0, nullptr};
  EXPECT_EQ(TreeView_HitTest(tree, &outside), nullptr);
  EXPECT_EQ(outside.flags, UINT(TVHT_TOLEFT));

  // a click on a label selects it, unless the parent refuses
  log.answer[TVN_SELCHANGINGW] = TRUE;
  Click(tree, label.left + 3, y);
  Pump();
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), nullptr);
  log.answer.clear();
  log.events.clear();
  qtclock::Advance(2000);
  Click(tree, label.left + 3, y);
  Pump();
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), t.sh);
  ASSERT_EQ(log.Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_CLICK}));
  EXPECT_EQ(log.events[1].action, UINT(TVC_BYMOUSE));
  EXPECT_EQ(log.events[1].newItem, t.sh);
  // This is the first selection, so there is no old item to report.
  EXPECT_EQ(log.events[1].oldItem, nullptr);
  EXPECT_NE(State(tree, t.sh, TVIS_SELECTED), 0u);

  // check boxes: every item starts cleared; the state icon toggles without selecting
  EXPECT_EQ(State(tree, t.hk, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1u));
  RECT hk = ItemRect(tree, t.hk);
  qtclock::Advance(2000);
  Click(tree, hk.left - 8, (hk.top + hk.bottom) / 2);
  Pump();
  EXPECT_EQ(State(tree, t.hk, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), t.sh);
  // a parent that answers NM_CLICK itself keeps the state
  log.answer[NM_CLICK] = 1;
  qtclock::Advance(2000);
  Click(tree, hk.left - 8, (hk.top + hk.bottom) / 2);
  Pump();
  EXPECT_EQ(State(tree, t.hk, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
  log.answer.clear();
  // Space toggles the selected item
  Key(tree, VK_SPACE);
  Pump();
  EXPECT_EQ(State(tree, t.sh, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u));
}

TEST(TreeView, ThreeStateImagesSetByTheCallerCycleOnTheStateIcon) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  MarketTree t(top, TVS_HASLINES | TVS_CHECKBOXES);
  HWND tree = t.tree;
  // the caller's own list: none, cleared, partly checked, checked
  HIMAGELIST il = ImageList_Create(13, 13, ILC_COLOR32, 4, 1);
  HDC screen = GetDC(nullptr);
  // The order of the colours is the order of the indexes. Index 0 means no state image, so the
  // first picture only fills the place and the other three are the states 1, 2 and 3.
  for (COLORREF c : {RGB(255, 255, 255), RGB(200, 200, 200), RGB(0, 128, 0), RGB(0, 0, 200)}) {
    HBITMAP bmp = CreateCompatibleBitmap(screen, 13, 13);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT r{0, 0, 13, 13};
    HBRUSH br = CreateSolidBrush(c);
    FillRect(dc, &r, br);
    DeleteObject(br);
    // The bitmap has to be out of the device context before ImageList_Add reads it, and the
    // context must not be deleted with it still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_Add(il, bmp, nullptr);
    // The image list has its own copy of the pixels, so the bitmap can go.
    DeleteObject(bmp);
  }
  ReleaseDC(nullptr, screen);
  SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(il));
  TreeView_SetItemState(tree, t.hk, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
  TreeView_SetItemState(tree, t.fut, INDEXTOSTATEIMAGEMASK(0), TVIS_STATEIMAGEMASK);
  Pump();
  RECT hk = ItemRect(tree, t.hk);
  int y = (hk.top + hk.bottom) / 2;
  EXPECT_EQ(ClientPixel(tree, hk.left - 6, y), RGB(0, 128, 0));  // the partly checked picture
  std::vector<UINT> seen;
  for (int i = 0; i < 3; ++i) {
    qtclock::Advance(2000);
    Click(tree, hk.left - 6, y);
    Pump();
    // Shifting by 12 turns the mask back into an index, such as 0x3000 into 3. Starting from 2,
    // the clicks give 3, then 1, then 2: the cycle wraps to 1 and passes over 0.
    seen.push_back(State(tree, t.hk, TVIS_STATEIMAGEMASK) >> 12);
  }
  EXPECT_EQ(seen, (std::vector<UINT>{3, 1, 2}));
  // an item without a state image has no check box to toggle
  RECT fut = ItemRect(tree, t.fut);
  Click(tree, fut.left - 6, (fut.top + fut.bottom) / 2);
  Key(tree, VK_SPACE);
  Pump();
  EXPECT_EQ(State(tree, t.fut, TVIS_STATEIMAGEMASK), 0u);
  // The tree goes first because it draws from the image list until it is destroyed.
  DestroyWindow(tree);
  ImageList_Destroy(il);
}

TEST(TreeView, KeyboardMovesExpandsAndSearches) {
  TreeLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  log.Watch(top);
  MarketTree t(top, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HWND tree = t.tree;
  HTREEITEM alpha = Add(tree, u"Alpha Metals", t.fut);
  HTREEITEM bravo = Add(tree, u"Bravo Foods", t.fut);
  // The children are not sorted: Bolt Rail stays below Bravo Foods. The type-ahead checks further
  // down depend on that order.
  HTREEITEM bolt = Add(tree, u"Bolt Rail", t.fut);
  SetFocus(tree);
  TreeView_SelectItem(tree, t.hs);
  Pump();
  log.events.clear();
  // The steps build on each other, each starting from the caret and the open branches the one
  // before left, so they cannot be reordered alone. A null in expanded or collapsed means that
  // nothing is checked there.
  struct Step {
    UINT vk;
    HTREEITEM caret;
    HTREEITEM expanded;  // expected open afterwards (or null)
    HTREEITEM collapsed;
  } steps[] = {
      {VK_RIGHT, t.hs, t.hs, nullptr},  // opens
      {VK_RIGHT, t.sh, nullptr, nullptr},  // into the first child
      {VK_DOWN, t.sz, nullptr, nullptr},
      {VK_ADD, t.sz, t.sz, nullptr},
      {VK_DOWN, t.cy, nullptr, nullptr},
      {VK_LEFT, t.sz, nullptr, nullptr},  // to the parent
      {VK_SUBTRACT, t.sz, nullptr, t.sz},
      {VK_LEFT, t.hs, nullptr, nullptr},
      {VK_LEFT, t.hs, nullptr, t.hs},  // closes
      {VK_END, t.fut, nullptr, nullptr},
      {VK_MULTIPLY, t.fut, t.fut, nullptr},
      {VK_HOME, t.hs, nullptr, nullptr},
  };
  for (const Step& s : steps) {
    Key(tree, s.vk);
    Pump();
    EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), s.caret) << s.vk;
    if (s.expanded) {
      EXPECT_NE(State(tree, s.expanded, TVIS_EXPANDED), 0u) << s.vk;
    }
    if (s.collapsed) {
      EXPECT_EQ(State(tree, s.collapsed, TVIS_EXPANDED), 0u) << s.vk;
    }
  }
  // every key is told to the parent first
  EXPECT_EQ(log.Codes().front(), TVN_KEYDOWN);
  // type-ahead: a prefix, then the same letter again steps on, and a pause starts over
  Type(tree, u"br");
  Pump();
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), bravo);
  qtclock::Advance(2000);
  Type(tree, u"b");
  Pump();
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), bolt);
  qtclock::Advance(2000);
  // Alpha Metals lies above the caret, so the search has to wrap round the end of the tree to find
  // it.
  Type(tree, u"a");
  Pump();
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), alpha);
  WCHAR search[16] = u"";
  // The length is 1 because the pause dropped the "b" typed before.
  EXPECT_EQ(SendMessageW(tree, TVM_GETISEARCHSTRINGW, 0, reinterpret_cast<LPARAM>(search)), 1);
  EXPECT_EQ(std::u16string(search), u"a");
}

TEST(TreeView, LabelEditingIsAcceptedOrRefusedByTheParent) {
  TreeLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  log.Watch(top);
  MarketTree t(top, TVS_HASLINES | TVS_EDITLABELS);
  HWND tree = t.tree;
  SetFocus(tree);
  Pump();
  // refused at the start: no edit
  log.answer[TVN_BEGINLABELEDITW] = TRUE;
  EXPECT_EQ(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(t.hk)), 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0), 0);
  log.answer.clear();
  // accepted: Enter keeps the new text
  auto edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(t.hk)));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(WindowText(edit), u"港股");
  EXPECT_EQ(GetFocus(), edit);
  // Set before Enter is pressed, since the tree asks while it closes the edit.
  log.answer[TVN_ENDLABELEDITW] = TRUE;
  // The edit opens with the whole label selected, so typing replaces it: the result is "hk", not
  // the old text with "hk" added.
  Type(edit, u"hk");
  Key(edit, VK_RETURN);
  Pump();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(log.edited, u"hk");
  EXPECT_EQ(Text(tree, t.hk), u"hk");
  EXPECT_EQ(GetFocus(), tree);
  // the parent rejects the text: the label stays
  log.answer[TVN_ENDLABELEDITW] = FALSE;
  edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(t.fut)));
  ASSERT_NE(edit, nullptr);
  Type(edit, u"x");
  Key(edit, VK_RETURN);
  Pump();
  EXPECT_EQ(Text(tree, t.fut), u"期货");
  // Escape cancels: the parent gets no text
  log.answer[TVN_ENDLABELEDITW] = TRUE;
  edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(t.fut)));
  ASSERT_NE(edit, nullptr);
  Type(edit, u"y");
  Key(edit, VK_ESCAPE);
  Pump();
  EXPECT_TRUE(log.editCancelled);
  EXPECT_EQ(Text(tree, t.fut), u"期货");
  // a second click on the selected label starts editing after the double-click time
  TreeView_SelectItem(tree, t.fut);
  RECT r = ItemRect(tree, t.fut);
  Click(tree, r.left + 4, (r.top + r.bottom) / 2);
  qtclock::Advance(GetDoubleClickTime() + 50);
  // The edit opens from a timer, which needs both the test clock to move and messages to be
  // pumped. The loop stops as soon as the edit exists and gives up after 200 turns of 50 ms, 10
  // seconds on the test clock.
  for (int i = 0; i < 200 && !SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0); ++i) {
    Pump();
    qtclock::Advance(50);
  }
  EXPECT_NE(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0), 0);
  // TRUE ends the edit by cancelling it, so no new text is stored.
  EXPECT_TRUE(SendMessageW(tree, TVM_ENDEDITLABELNOW, TRUE, 0));
}

TEST(TreeView, DeletingTellsTheParentOfEveryItemAndMovesTheSelection) {
  TreeLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 260));
  log.Watch(top);
  MarketTree t(top, TVS_HASLINES);
  HWND tree = t.tree;
  // The selection sits two levels inside the branch about to be deleted, so the deletion has to
  // find it a new place.
  TreeView_SelectItem(tree, t.cy);
  log.events.clear();
  ASSERT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(t.hs)));
  std::vector<HTREEITEM> deleted;
  for (auto& e : log.events)
    if (e.code == TVN_DELETEITEMW) deleted.push_back(e.oldItem);
  EXPECT_EQ(deleted, (std::vector<HTREEITEM>{t.sh, t.cy, t.sz, t.hs}));  // children first
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), t.hk);  // the next sibling takes the selection
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(log.Codes().back(), TVN_SELCHANGEDW);
  // everything, and then the window itself
  HTREEITEM more = Add(tree, u"新股", t.fut);
  log.events.clear();
  // Only the tree is destroyed. The parent and its handler are still there to receive the notices
  // for the remaining items, again with the child before its parent.
  DestroyWindow(tree);
  deleted.clear();
  for (auto& e : log.events)
    if (e.code == TVN_DELETEITEMW) deleted.push_back(e.oldItem);
  EXPECT_EQ(deleted, (std::vector<HTREEITEM>{t.hk, more, t.fut}));
}

TEST(TreeView, DraggingCustomDrawAndScrolling) {
  TreeLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 300));
  log.Watch(top);
  HWND tree = MakeControl(top, WC_TREEVIEW, u"", TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 9, 10, 10, 200, 120);
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 40; ++i) {
    // Gives names from "Company A-0" on; i = 27 gives "Company B-1". The string lives for one turn
    // of the loop, so the tree must hold its own copy of the text.
    std::u16string name = u"Company " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"-" +
                          std::u16string(1, static_cast<char16_t>(u'0' + i / 26));
    items.push_back(Add(tree, name.c_str()));
  }
  Pump();
  // a vertical bar over all the rows; the wheel and the bar scroll
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &si));
  // The bar counts rows, not pixels: 40 rows run from 0 to 39, and the page is the number of rows
  // that fit.
  EXPECT_EQ(si.nMax, 39);
  int page = static_cast<int>(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
  EXPECT_EQ(static_cast<int>(si.nPage), page);
  SetFocus(tree);
  POINT c = ScreenPoint(tree, 50, 50);
  QtInjectMouseWheel(tree, c, -WHEEL_DELTA, FALSE);
  Pump();
  // One notch of the wheel moves three rows.
  EXPECT_EQ(Next(tree, nullptr, TVGN_FIRSTVISIBLE), items[3]);
  SendMessageW(tree, WM_VSCROLL, SB_BOTTOM, 0);
  // At the bottom the last page is full. If 6 rows fit, the first visible one is items[34].
  EXPECT_EQ(Next(tree, nullptr, TVGN_FIRSTVISIBLE), items[static_cast<size_t>(40 - page)]);
  TreeView_SelectItem(tree, items[0]);  // brought back into view
  EXPECT_EQ(Next(tree, nullptr, TVGN_FIRSTVISIBLE), items[0]);
  // custom draw: each row drawn is announced, and its colour used
  log.answer[NM_CUSTOMDRAW] = CDRF_NOTIFYITEMDRAW;
  log.paintText = RGB(200, 0, 0);
  RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  // At least a page, not exactly one: a row cut off at the bottom edge is drawn too, and there may
  // be more than one paint.
  EXPECT_GE(static_cast<int>(log.itemStages.size()), page);
  RECT r = ItemRect(tree, items[2]);
  EXPECT_GT(CountColour(tree, r, RGB(200, 0, 0)), 5);
  // a press that moves far enough starts a drag of the item under it
  log.events.clear();
  RECT d = ItemRect(tree, items[1]);
  POINT from = ScreenPoint(tree, d.left + 5, (d.top + d.bottom) / 2);
  // Well past the usual drag threshold of a few pixels. The notice must name the item where the
  // button went down, not whatever lies under this end point.
  POINT to{from.x + 20, from.y + 30};
  QtInjectMouse(tree, WM_MOUSEMOVE, from);
  QtInjectMouse(tree, WM_LBUTTONDOWN, from);
  QtInjectMouse(tree, WM_MOUSEMOVE, to);
  QtInjectMouse(tree, WM_LBUTTONUP, to);
  Pump();
  auto codes = log.Codes();
  // Must hold before the loop below, which would pass without checking anything if no drag had
  // begun.
  ASSERT_NE(std::find(codes.begin(), codes.end(), TVN_BEGINDRAGW), codes.end());
  for (auto& e : log.events)
    if (e.code == TVN_BEGINDRAGW) {
      EXPECT_EQ(e.newItem, items[1]);
    }
  EXPECT_EQ(std::count(codes.begin(), codes.end(), NM_CLICK), 0);  // a drag is no click
}
