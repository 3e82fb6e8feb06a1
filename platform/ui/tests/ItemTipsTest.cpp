// Tips of items: a list-view label or cell cut short shows in full over
// itself, one that fits shows nothing, LVS_EX_INFOTIP asks the parent; the
// tree's cut-off labels and TVS_INFOTIP, none with TVS_NOTOOLTIPS; a tab
// control's TCS_TOOLTIPS asks the parent by tab index. Delays run on the
// layer's clock.
#include "Clock.h"
#include "ControlTestSupport.h"
#include "ListView.h"
#include "TabCtrl.h"
#include "TreeView.h"

#include <cstring>
#include <filesystem>

using namespace ctltest;

namespace {

// The parent's answers: LVN_GETINFOTIP, TVN_GETINFOTIP and TTN_GETDISPINFO.
struct TipParent {
  std::u16string prefix = u"说明: ";
  std::vector<std::pair<std::u16string, DWORD>> asked;  // the text given, LVGIT_ flags
  std::vector<UINT_PTR> tabIds;
  void Watch(HWND top) {
    Recorder::Get().handlers[top] = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* nm = reinterpret_cast<NMHDR*>(l);
      *r = 0;
      if (nm->code == LVN_GETINFOTIPW) {
        auto* it = reinterpret_cast<NMLVGETINFOTIPW*>(l);
        asked.emplace_back(it->pszText, it->dwFlags);
        std::u16string t = prefix + std::u16string(u"第") + static_cast<char16_t>(u'0' + it->iItem) + u"行";
        std::copy_n(t.c_str(), t.size() + 1, it->pszText);
        return true;
      }
      if (nm->code == TVN_GETINFOTIPW) {
        auto* it = reinterpret_cast<NMTVGETINFOTIPW*>(l);
        asked.emplace_back(it->pszText, 0);
        std::u16string t = prefix + u"节点";
        std::copy_n(t.c_str(), t.size() + 1, it->pszText);
        return true;
      }
      if (nm->code == TTN_GETDISPINFOW) {
        auto* di = reinterpret_cast<NMTTDISPINFOW*>(l);
        tabIds.push_back(nm->idFrom);
        std::u16string t = u"Tab tip " + std::u16string(1, static_cast<char16_t>(u'0' + nm->idFrom));
        std::copy_n(t.c_str(), t.size() + 1, di->szText);
        return true;
      }
      return false;
    };
  }
};

// Rests the pointer on a point of the control until any tip is due.
void Rest(HWND ctrl, int x, int y) {
  QtInjectMouse(ctrl, WM_MOUSEMOVE, ScreenPoint(ctrl, x, y));
  Pump();
  qtclock::Advance(2000);
  Pump();
}

// What the tip of the control's tool says now ("" when hidden).
std::u16string Shown(HWND tip, HWND ctrl, UINT_PTR id = 1) {
  if (!tip || !IsWindowVisible(tip)) return u"";
  WCHAR buf[256] = {};
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = ctrl;
  ti.uId = id;
  ti.lpszText = buf;
  SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
  return buf;
}

HWND TipsOf(HWND ctrl, UINT msg) { return reinterpret_cast<HWND>(SendMessageW(ctrl, msg, 0, 0)); }

HWND MakeList(HWND top, DWORD ex) {
  HWND lv = MakeControl(top, WC_LISTVIEW, u"", LVS_REPORT, 11, 10, 10, 320, 160, WS_EX_CLIENTEDGE);
  SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex);
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.pszText = const_cast<LPWSTR>(u"名称");
  c.cx = 90;
  SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&c));
  c.pszText = const_cast<LPWSTR>(u"说明");
  c.cx = 70;
  SendMessageW(lv, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&c));
  const char16_t* rows[][2] = {{u"Alpha Metals Holding Group", u"ok"}, {u"Bravo", u"a note much too long to fit"}};
  for (int i = 0; i < 2; ++i) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = const_cast<LPWSTR>(rows[i][0]);
    SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    it.iSubItem = 1;
    it.pszText = const_cast<LPWSTR>(rows[i][1]);
    SendMessageW(lv, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  }
  return lv;
}

RECT CellRect(HWND lv, int item, int sub) {
  RECT r{};
  r.top = sub;
  r.left = LVIR_LABEL;
  SendMessageW(lv, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
  return r;
}

POINT CellPoint(HWND lv, int item, int sub) {
  RECT r = CellRect(lv, item, sub);
  return POINT{r.left + 8, (r.top + r.bottom) / 2};
}

}  // namespace

TEST(ItemTips, AListCellCutShortShowsInFullOverItself) {
  TipParent parent;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 240));
  parent.Watch(top);
  HWND lv = MakeList(top, LVS_EX_FULLROWSELECT);
  Pump();
  HWND tip = TipsOf(lv, LVM_GETTOOLTIPS);
  ASSERT_NE(tip, nullptr);

  POINT p = CellPoint(lv, 0, 0);
  Rest(lv, p.x, p.y);
  ASSERT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(Shown(tip, lv), u"Alpha Metals Holding Group");
  // the tip's text lies on the label's
  RECT label = CellRect(lv, 0, 0), tr{};
  MapWindowPoints(lv, nullptr, reinterpret_cast<POINT*>(&label), 2);
  GetWindowRect(tip, &tr);
  EXPECT_LE(std::abs(tr.left - (label.left - 3)), 3);
  EXPECT_GT(tr.right, label.right);
  EXPECT_TRUE(QtSaveWindowImage(tip, (std::filesystem::current_path() / "list_label_tip.png").u16string().c_str()));

  struct Case {
    const char* what;
    int item, sub;
    const char16_t* expect;
  } cases[] = {
      {"a label that fits", 1, 0, u""},
      {"a sub-item that fits", 0, 1, u""},
      {"a sub-item cut short", 1, 1, u"a note much too long to fit"},
  };
  for (const Case& c : cases) {
    POINT q = CellPoint(lv, c.item, c.sub);
    Rest(lv, q.x, q.y);
    EXPECT_EQ(Shown(tip, lv), c.expect) << c.what;
  }
  // a click takes the tip away
  QtInjectMouse(lv, WM_LBUTTONDOWN, ScreenPoint(lv, CellPoint(lv, 1, 1).x, CellPoint(lv, 1, 1).y));
  QtInjectMouse(lv, WM_LBUTTONUP, ScreenPoint(lv, CellPoint(lv, 1, 1).x, CellPoint(lv, 1, 1).y));
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_TRUE(parent.asked.empty());  // no info tips without LVS_EX_INFOTIP
  DestroyWindow(lv);
  EXPECT_FALSE(IsWindow(tip));  // the list's own tip goes with it
}

TEST(ItemTips, InfoTipsOfListAndTreeComeFromTheParent) {
  TipParent parent;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 400));
  parent.Watch(top);
  HWND lv = MakeList(top, LVS_EX_INFOTIP);
  Pump();
  HWND tip = TipsOf(lv, LVM_GETTOOLTIPS);
  POINT p = CellPoint(lv, 0, 0);
  Rest(lv, p.x, p.y);
  EXPECT_EQ(Shown(tip, lv), u"说明: 第0行");
  p = CellPoint(lv, 1, 0);
  Rest(lv, p.x, p.y);
  EXPECT_EQ(Shown(tip, lv), u"说明: 第1行");
  // the parent was given the full text of a cut label, nothing for one that fits
  ASSERT_GE(parent.asked.size(), 2u);
  EXPECT_EQ(parent.asked.front(), (std::pair<std::u16string, DWORD>{u"Alpha Metals Holding Group", 0}));
  EXPECT_EQ(parent.asked.back(), (std::pair<std::u16string, DWORD>{u"", LVGIT_UNFOLDED}));

  // trees: a label past the right edge in full; TVS_INFOTIP asks; TVS_NOTOOLTIPS shows nothing
  struct Case {
    const char* what;
    DWORD style;
    const char16_t* expect;
  } cases[] = {
      {"a cut-off label", 0, u"Charlie Shipping and Logistics"},
      {"an info tip", TVS_INFOTIP, u"说明: 节点"},
      {"no tips", TVS_NOTOOLTIPS, u""},
  };
  for (const Case& c : cases) {
    parent.asked.clear();
    HWND tree = MakeControl(top, WC_TREEVIEW, u"", TVS_HASLINES | TVS_LINESATROOT | c.style, 12, 10, 200, 120, 100);
    TVINSERTSTRUCTW is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT;
    is.item.pszText = const_cast<LPWSTR>(u"Charlie Shipping and Logistics");
    HTREEITEM item = TreeView_InsertItem(tree, &is);
    Pump();
    RECT r{};
    std::memcpy(&r, &item, sizeof item);
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) << c.what;
    Rest(tree, r.left + 10, (r.top + r.bottom) / 2);
    HWND ttip = TipsOf(tree, TVM_GETTOOLTIPS);
    EXPECT_EQ(Shown(ttip, tree), c.expect) << c.what;
    if (c.style & TVS_INFOTIP) {
      ASSERT_GE(parent.asked.size(), 1u);  // once to show, again for each TTM_GETTEXT
      EXPECT_EQ(parent.asked[0].first, u"Charlie Shipping and Logistics");
    }
    DestroyWindow(tree);
  }
}

TEST(ItemTips, TabTipsAskTheParentByTabIndex) {
  TipParent parent;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 200));
  parent.Watch(top);
  HWND tab = MakeControl(top, WC_TABCONTROL, u"", TCS_TOOLTIPS, 13, 10, 10, 300, 100);
  int i = 0;
  for (LPCWSTR n : {u"分时", u"日线", u"周线"}) {
    TCITEMW it{TCIF_TEXT, 0, 0, const_cast<LPWSTR>(n), 0, -1, 0};
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i++), reinterpret_cast<LPARAM>(&it));
  }
  Pump();
  HWND tip = TipsOf(tab, TCM_GETTOOLTIPS);
  ASSERT_NE(tip, nullptr);
  for (int k : {1, 2}) {
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
    Rest(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(IsWindowVisible(tip)) << k;
    EXPECT_EQ(parent.tabIds.empty() ? UINT_PTR(99) : parent.tabIds.back(), static_cast<UINT_PTR>(k));
  }
  // below the tabs: no tab, no tip
  Rest(tab, 150, 80);
  EXPECT_FALSE(IsWindowVisible(tip));
}
