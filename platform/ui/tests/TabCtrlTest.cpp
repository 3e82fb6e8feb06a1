// The tab control: selection by mouse and keyboard with the parent able to
// refuse it, bad indexes refused, the scroll arrows of a row that
// overflows, rows of a multi-line strip, owner draw, and a property sheet
// of three pages over it.
#include "AfxWin.h"
#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "PropertySheet.h"
#include "TabCtrl.h"
#include "TestResourceIds.h"

#include <filesystem>

using namespace ctltest;

namespace {

// The WM_NOTIFY codes a parent got from its children; `refuse` answers
// TCN_SELCHANGING with TRUE.
struct NotifyLog {
  std::vector<UINT> codes;
  std::vector<DRAWITEMSTRUCT> drawn;
  bool refuse = false;
  void Watch(HWND parent) {
    Recorder::Get().handlers[parent] = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (m == WM_DRAWITEM) {
        drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
        *r = TRUE;
        return true;
      }
      if (m != WM_NOTIFY) return false;
      auto* nm = reinterpret_cast<NMHDR*>(l);
      codes.push_back(nm->code);
      *r = nm->code == TCN_SELCHANGING && refuse ? TRUE : 0;
      return true;
    };
  }
  std::vector<UINT> Without(UINT a, UINT b) const {
    std::vector<UINT> out;
    for (UINT c : codes)
      if (c != a && c != b) out.push_back(c);
    return out;
  }
};

HWND MakeTabs(HWND parent, DWORD style, std::initializer_list<LPCWSTR> names, int w = 300, int h = 120) {
  HWND tab = MakeControl(parent, WC_TABCONTROL, u"", style, 7, 10, 10, w, h);
  int i = 0;
  for (LPCWSTR n : names) {
    TCITEMW it{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<LPWSTR>(n), 0, -1, 100 + i};
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i++), reinterpret_cast<LPARAM>(&it));
  }
  return tab;
}

POINT Centre(HWND tab, int i) {
  RECT r{};
  EXPECT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

TEST(TabCtrl, ClickAndArrowsSelectUnlessTheParentRefuses) {
  NotifyLog log;  // outlives the windows, which notify it while they go
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 200));
  log.Watch(top);
  HWND tab = MakeTabs(top, WS_TABSTOP, {u"日线", u"周线", u"月线"});
  Pump();
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);  // the first tab inserted is selected

  log.refuse = true;
  POINT p = Centre(tab, 2);
  Click(tab, p.x, p.y);
  Pump();
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(log.Without(NM_SETFOCUS, NM_KILLFOCUS), (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}));

  log.refuse = false;
  log.codes.clear();
  Click(tab, p.x, p.y);
  Pump();
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(log.Without(NM_SETFOCUS, NM_KILLFOCUS), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));

  // arrows move the selection, after telling the parent of the key
  log.codes.clear();
  Key(tab, VK_LEFT);
  Pump();
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(log.codes, (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));
  log.refuse = true;
  log.codes.clear();
  Key(tab, VK_RIGHT);
  Pump();
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(log.codes, (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING}));

  // TCM_SETCURSEL asks nobody; a right click reports NM_RCLICK
  log.codes.clear();
  EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 0, 0), 1);
  POINT q = ScreenPoint(tab, p.x, p.y);
  QtInjectMouse(tab, WM_RBUTTONDOWN, q);
  QtInjectMouse(tab, WM_RBUTTONUP, q);
  Pump();
  EXPECT_EQ(log.codes, (std::vector<UINT>{NM_RCLICK}));
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
}

// Fields laid over the page area (siblings made after the control) take the
// clicks there; the tabs stay the control's.
TEST(TabCtrl, APageAreaClickReachesTheFieldOverItAndATabClickStaysTheTabs) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 200));
  HWND tab = MakeTabs(top, WS_TABSTOP, {u"参数1-4", u"参数5-8"});
  HWND edit = MakeControl(top, u"Edit", u"", WS_BORDER | WS_TABSTOP, 8, 40, 60, 60, 20);
  Pump();
  SetFocus(tab);
  Click(top, 70, 70);  // the edit's middle, over the tab's page area
  Pump();
  EXPECT_EQ(GetFocus(), edit);
  POINT p = Centre(tab, 1);
  Click(tab, p.x, p.y);
  Pump();
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetFocus(), tab);
}

TEST(TabCtrl, BadIndexesAreRefusedAndChangeNothing) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 200));
  HWND tab = MakeTabs(top, 0, {u"Alpha", u"Bravo", u"Charlie"});
  SendMessageW(tab, TCM_SETCURSEL, 1, 0);
  WCHAR buf[16] = u"";
  TCITEMW get{TCIF_TEXT | TCIF_PARAM, 0, 0, buf, 16, 0, 0};
  RECT r{};
  struct Case {
    const char* what;
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT expect;
  } cases[] = {
      {"delete past the end", TCM_DELETEITEM, 3, 0, FALSE},
      {"delete negative", TCM_DELETEITEM, static_cast<WPARAM>(-1), 0, FALSE},
      {"get past the end", TCM_GETITEMW, 7, reinterpret_cast<LPARAM>(&get), FALSE},
      {"get without a record", TCM_GETITEMW, 0, 0, FALSE},
      {"set without a record", TCM_SETITEMW, 0, 0, FALSE},
      {"select past the end", TCM_SETCURSEL, 3, 0, -1},
      {"rect past the end", TCM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r), FALSE},
      {"insert without a record", TCM_INSERTITEMW, 0, 0, -1},
      {"highlight past the end", TCM_HIGHLIGHTITEM, 9, 1, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(tab, c.msg, c.w, c.l), c.expect) << c.what;
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3) << c.what;
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1) << c.what;
  }
  // the items are untouched
  ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(std::u16string(buf), u"Charlie");
  EXPECT_EQ(get.lParam, 102);
  // a text longer than the buffer is cut, not overrun
  WCHAR small[4] = {u'x', u'x', u'x', u'x'};
  TCITEMW cut{TCIF_TEXT, 0, 0, small, 3, 0, 0};
  ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&cut)));
  EXPECT_EQ(std::u16string(small), u"Ch");
  EXPECT_EQ(small[3], u'x');
  // inserting past the end appends; deleting before the selection keeps it on its tab
  TCITEMW add{TCIF_TEXT, 0, 0, const_cast<LPWSTR>(u"Delta"), 0, -1, 0};
  EXPECT_EQ(SendMessageW(tab, TCM_INSERTITEMW, 50, reinterpret_cast<LPARAM>(&add)), 3);
  EXPECT_TRUE(SendMessageW(tab, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
  get.mask = TCIF_PARAM;
  ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(get.lParam, 101);
  // the display area and the window rectangle convert into each other
  RECT wr{10, 20, 310, 220}, back = wr;
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&back));
  EXPECT_GT(back.top, wr.top + 10);
  SendMessageW(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
  EXPECT_TRUE(EqualRect(&back, &wr));
}

TEST(TabCtrl, OverflowingRowScrollsByItsArrowsAndRowsKeepTheSelectionNextToThePage) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 260));
  std::initializer_list<LPCWSTR> names = {u"Alpha Metals", u"Bravo Foods", u"Charlie Tech", u"Delta Ports",
                                          u"Echo Media", u"Foxtrot Rail"};
  HWND tab = MakeTabs(top, 0, names, 200, 80);
  Pump();
  RECT first{}, after{};
  SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  RECT client;
  GetClientRect(tab, &client);
  int arrowY = first.top + (first.bottom - first.top) / 2;
  Click(tab, client.right - 4, arrowY);  // the right arrow
  Pump();
  SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&after));
  EXPECT_LT(after.left, first.left);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);  // scrolling selects nothing
  for (int i = 0; i < 20; ++i) Click(tab, client.right - 4, arrowY);
  Pump();
  RECT last{};
  SendMessageW(tab, TCM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&last));
  EXPECT_LE(last.right, client.right);  // stops once the last tab shows
  EXPECT_GT(last.left, 0);
  // the keyboard brings the selection into view
  SendMessageW(tab, TCM_SETCURSEL, 0, 0);
  SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&after));
  EXPECT_EQ(after.left, first.left);

  // several rows: the row of the selected tab moves next to the display area
  HWND multi = MakeTabs(top, TCS_MULTILINE, names, 200, 120);
  SetWindowPos(multi, nullptr, 10, 100, 200, 120, SWP_NOZORDER);
  Pump();
  int rows = static_cast<int>(SendMessageW(multi, TCM_GETROWCOUNT, 0, 0));
  ASSERT_GT(rows, 1);
  RECT r0{}, r5{};
  SendMessageW(multi, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  SendMessageW(multi, TCM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r5));
  EXPECT_GT(r0.top, r5.top);  // tab 0 is selected: its row is the lowest
  SendMessageW(multi, TCM_SETCURSEL, 5, 0);
  SendMessageW(multi, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  SendMessageW(multi, TCM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r5));
  EXPECT_LT(r0.top, r5.top);
  // each full row fills the width
  EXPECT_LE(r5.right, 200);
}

TEST(TabCtrl, TheScrollArrowsAreAnUpDownShownWhileTheRowOverflows) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 200));
  HWND tab = MakeTabs(top, 0, {u"Alpha Metals", u"Bravo Foods", u"Charlie Tech", u"Delta Ports", u"Echo Media"}, 200, 80);
  Pump();
  HWND ud = FindWindowExW(tab, nullptr, UPDOWN_CLASS, nullptr);
  ASSERT_NE(ud, nullptr);
  EXPECT_TRUE(IsWindowVisible(ud));
  int lo = -1, hi = -1;
  SendMessageW(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_GT(hi, 0);
  EXPECT_LT(hi, 4);  // no further than where the last tab shows
  // its right arrow scrolls the row by one tab
  RECT before{}, after{}, ur{};
  SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&before));
  GetClientRect(ud, &ur);
  Click(ud, ur.right - 3, ur.bottom / 2);
  Pump();
  SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&after));
  EXPECT_LT(after.left, before.left);
  // selecting the last tab scrolls it in, and the up-down follows
  SendMessageW(tab, TCM_SETCURSEL, 4, 0);
  BOOL err = TRUE;
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&err)), hi);
  // a row that fits has no arrows
  for (int k = 0; k < 3; ++k) SendMessageW(tab, TCM_DELETEITEM, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(ud));
}

TEST(TabCtrl, OwnerDrawnTabsAreDrawnByTheParent) {
  NotifyLog log;  // outlives the windows, which notify it while they go
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 400, 200));
  log.Watch(top);
  HWND tab = MakeTabs(top, TCS_OWNERDRAWFIXED, {u"One", u"Two"});
  SendMessageW(tab, TCM_SETCURSEL, 1, 0);
  UpdateWindow(top);
  Pump();
  ASSERT_GE(log.drawn.size(), 2u);
  for (const auto& dis : log.drawn) {
    EXPECT_EQ(dis.CtlType, UINT(ODT_TAB));
    EXPECT_EQ(dis.CtlID, 7u);
    EXPECT_EQ(dis.itemData, 100u + dis.itemID);
    EXPECT_EQ((dis.itemState & ODS_SELECTED) != 0, dis.itemID == 1);
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, dis.itemID, reinterpret_cast<LPARAM>(&r));
    EXPECT_LT(std::abs(dis.rcItem.left - r.left), 4);
  }
}

namespace {

// A page that refuses to be left while `refuse` is set and counts applies.
class CRefusingPage : public CPropertyPage {
 public:
  explicit CRefusingPage(UINT id) : CPropertyPage(id) {}
  bool refuse = false;
  int applies = 0;
  BOOL OnKillActive() override { return refuse ? FALSE : CPropertyPage::OnKillActive(); }
  BOOL OnApply() override {
    ++applies;
    return CPropertyPage::OnApply();
  }
};

}  // namespace

TEST(TabCtrl, SheetOfThreePagesKeepsItsPageWhenRefusedAndAppliesEveryModifiedPage) {
  dlgtest::RegisterControls();
  WindowGuard guard;
  CWnd owner;
  owner.Attach(guard(MakeTop(60, 60, 600, 450)));
  CRefusingPage a(IDD_PAGE_A), b(IDD_PAGE_B), c(IDD_PAGE_A);
  a.m_strCaption = u"行情";
  b.m_strCaption = u"交易";
  c.m_strCaption = u"资讯";
  CPropertySheet sheet(u"设置", &owner);
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  Recorder::Get().handlers[owner.m_hWnd] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m == WM_ENTERIDLE && next < steps.size()) steps[next++](reinterpret_cast<HWND>(l));
    return false;
  };
  HWND tab = nullptr;
  int afterRefusal = -1, tabAfterRefusal = -1, afterClick = -1, applyA = -1, applyC = -1;
  POINT p{};
  steps.push_back([&](HWND) {
    tab = sheet.GetTabControlHwnd();
    ASSERT_NE(tab, nullptr);
    WCHAR cls[64];
    GetClassNameW(tab, cls, 64);
    EXPECT_EQ(std::u16string(cls), u"SysTabControl32");
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    a.refuse = true;
    p = Centre(tab, 2);
    Click(tab, p.x, p.y);
  });
  steps.push_back([&](HWND) {
    afterRefusal = sheet.GetActiveIndex();
    tabAfterRefusal = static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    a.refuse = false;
    a.SetModified();
    Click(tab, p.x, p.y);
  });
  steps.push_back([&](HWND s) {
    afterClick = sheet.GetActiveIndex();
    c.SetModified();
    auto file = std::filesystem::current_path() / "tab_property_sheet.png";
    QtSaveWindowImage(s, file.u16string().c_str());
    SendMessageW(s, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    applyA = a.applies;
    applyC = c.applies;
    SendMessageW(s, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  sheet.DoModal();
  EXPECT_EQ(afterRefusal, 0);
  EXPECT_EQ(tabAfterRefusal, 0);
  EXPECT_EQ(afterClick, 2);
  EXPECT_EQ(applyA, 1);
  EXPECT_EQ(applyC, 1);
  EXPECT_EQ(b.applies, 0);  // never shown, nothing to apply
}
