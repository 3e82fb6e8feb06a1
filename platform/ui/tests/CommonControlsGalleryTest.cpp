// A gallery of the tree view, the tab control and the date-time picker,
// saved as "common_controls_gallery.png" in the test's working folder for
// a person to look at.
#include "ControlTestSupport.h"
#include "DateTimeCtrl.h"
#include "TabCtrl.h"
#include "TreeView.h"

#include <cstring>
#include <filesystem>

using namespace ctltest;

namespace {

// Appends an item as the last child of parent and returns its handle, which later calls pass as
// their parent. Only the text is marked as valid in the mask, so the other item fields are
// ignored. The cast is needed because the same structure also serves for reading text back.
HTREEITEM Add(HWND tree, LPCWSTR text, HTREEITEM parent = TVI_ROOT) {
  TVINSERTSTRUCTW is{};
  is.hParent = parent;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT;
  is.item.pszText = const_cast<LPWSTR>(text);
  return TreeView_InsertItem(tree, &is);
}

}  // namespace

TEST(CommonControlsGallery, TreeTabsAndDatePickerSavedAsPng) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 640, 420, WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"控件 Common controls"));
  // This changes the window class, not just this window. The new background shows once the window
  // is erased again, which the RDW_ERASE redraw near the end brings about.
  SetClassLongPtrW(top, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_3DFACE + 1));
  Pump();
  // a tree with lines, buttons and check boxes
  HWND tree = MakeControl(top, WC_TREEVIEW, u"",
                          TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES | TVS_SHOWSELALWAYS, 101,
                          8, 8, 200, 220, WS_EX_CLIENTEDGE);
  HTREEITEM hs = Add(tree, u"华海市场");
  HTREEITEM sh = Add(tree, u"海证A股", hs);
  Add(tree, u"Alpha Metals", sh);
  HTREEITEM b = Add(tree, u"Bravo Foods", sh);
  Add(tree, u"Charlie Tech", sh);
  HTREEITEM sz = Add(tree, u"南证A股", hs);
  Add(tree, u"Delta Ports", sz);
  HTREEITEM hk = Add(tree, u"港股");
  Add(tree, u"Echo Media", hk);
  Add(tree, u"期货");
  Add(tree, u"自选股");
  // Expanded only after the children are in, since an item without children has nothing to open.
  // The branches sz and hk stay closed, so the picture shows both states of the button.
  TreeView_Expand(tree, hs, TVE_EXPAND);
  TreeView_Expand(tree, sh, TVE_EXPAND);
  TreeView_SetCheckState(tree, b, TRUE);
  TreeView_SetCheckState(tree, sz, TRUE);
  // Both parents of b are open, so its row is on view; the rectangle request at the end needs
  // that.
  TreeView_SelectItem(tree, b);
  // a tree with lines only, and a plain one
  HWND lines = MakeControl(top, WC_TREEVIEW, u"", TVS_HASLINES | TVS_HASBUTTONS, 102, 8, 236, 200, 140, WS_EX_CLIENTEDGE);
  HTREEITEM l1 = Add(lines, u"指标");
  Add(lines, u"MACD", l1);
  Add(lines, u"KDJ", l1);
  Add(lines, u"RSI", l1);
  Add(lines, u"画线工具");
  TreeView_Expand(lines, l1, TVE_EXPAND);
  // tabs: a strip over a page, buttons, and tabs at the bottom
  HWND tabs = MakeControl(top, WC_TABCONTROL, u"", WS_TABSTOP | WS_CLIPSIBLINGS, 103, 220, 8, 400, 120);
  HWND bottom = MakeControl(top, WC_TABCONTROL, u"", TCS_BOTTOM, 104, 220, 136, 190, 90);
  HWND buttons = MakeControl(top, WC_TABCONTROL, u"", TCS_BUTTONS, 105, 420, 136, 200, 30);
  HWND narrow = MakeControl(top, WC_TABCONTROL, u"", 0, 106, 420, 176, 200, 50);
  // The insert position is shared by both loops: 0 to 3 for all four controls, then 4 and 5 for
  // narrow alone, which ends up with six tabs in a width of 200.
  int i = 0;
  for (LPCWSTR n : {u"分时", u"日线", u"周线", u"月线 Monthly"}) {
    TCITEMW it{TCIF_TEXT, 0, 0, const_cast<LPWSTR>(n), 0, -1, 0};
    for (HWND t : {tabs, bottom, buttons, narrow}) SendMessageW(t, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    ++i;
  }
  for (LPCWSTR n : {u"季线", u"年线"}) {
    TCITEMW it{TCIF_TEXT, 0, 0, const_cast<LPWSTR>(n), 0, -1, 0};
    SendMessageW(narrow, TCM_INSERTITEMW, static_cast<WPARAM>(i++), reinterpret_cast<LPARAM>(&it));
  }
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
  SendMessageW(bottom, TCM_SETCURSEL, 2, 0);
  SendMessageW(buttons, TCM_SETCURSEL, 0, 0);
  // The place of tabs in the top window: 220 + 400 = 620 and 8 + 120 = 128. TCM_ADJUSTRECT with
  // FALSE cuts it down to the page area, and the label is put 4 pixels inside that.
  RECT page{220, 8, 620, 128};
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  MakeControl(top, WC_STATIC, u"日线页面 (the page of the selected tab)", SS_LEFT, 107, page.left + 4, page.top + 4, 300, 16);
  // date pickers: a date with its drop-down button, a time with its up-down
  SYSTEMTIME st{};
  st.wYear = 2026, st.wMonth = 3, st.wDay = 9, st.wHour = 9, st.wMinute = 30;
  HWND date = MakeControl(top, DATETIMEPICK_CLASS, u"", DTS_LONGDATEFORMAT, 108, 220, 240, 160, 24);
  HWND time = MakeControl(top, DATETIMEPICK_CLASS, u"", DTS_TIMEFORMAT, 109, 390, 240, 110, 24);
  DateTime_SetSystemtime(date, GDT_VALID, &st);
  DateTime_SetSystemtime(time, GDT_VALID, &st);
  // The tree needs the focus for its selected label to be painted in COLOR_HIGHLIGHT, the colour
  // counted below; without it the selection is drawn in another colour.
  SetFocus(tree);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  RECT lr{};
  // TVM_GETITEMRECT reads the item handle from the start of the very rectangle it then fills, so
  // the handle is copied in first. TRUE asks for the label alone, and the call fails if the item
  // is not visible.
  std::memcpy(&lr, &b, sizeof(b));
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&lr)));
  EXPECT_GT(CountColour(tree, lr, GetSysColor(COLOR_HIGHLIGHT)), 20);  // the selected label
  auto file = std::filesystem::current_path() / "common_controls_gallery.png";
  EXPECT_TRUE(QtSaveWindowImage(top, file.u16string().c_str()));
  EXPECT_TRUE(std::filesystem::exists(file));
}
