// A gallery of list views and headers, saved as "listview_gallery.png" in
// the test's working folder for a person to look at: a report list with
// grid lines, check boxes, a sort arrow and a selected row; a list in the
// small-icon and list views; a header on its own; an icon view with an item
// placed by its position.
#include "GoldenImage.h"
#include "ListViewTestSupport.h"

#include <filesystem>

using namespace lvtest;

namespace {

// Small square pictures in a few colours, drawn here.
HIMAGELIST MakeSquares(int size = 16) {
  HIMAGELIST il = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 4, 0);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  for (COLORREF c : {RGB(200, 40, 40), RGB(40, 150, 60), RGB(40, 80, 200), RGB(220, 160, 0)}) {
    HBITMAP bmp = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, size, size};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH br = CreateSolidBrush(c);
    RECT sq{size / 8, size / 8, size - size / 8, size - size / 8};
    FillRect(mem, &sq, br);
    DeleteObject(br);
    SelectObject(mem, old);
    ImageList_AddMasked(il, bmp, RGB(255, 255, 255));
    DeleteObject(bmp);
  }
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return il;
}

}  // namespace

TEST(ListViewGallery, ReportListsAndHeadersSavedAsPng) {
  NotifyLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(30, 30, 700, 480, WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"列表 Lists"));
  SetClassLongPtrW(top, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_3DFACE + 1));
  Pump();
  HIMAGELIST squares = MakeSquares();

  // the report list
  HWND lv = MakeControl(top, WC_LISTVIEW, u"", LVS_REPORT | LVS_SHOWSELALWAYS, 201, 10, 10, 440, 250, WS_EX_CLIENTEDGE);
  SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(squares));
  AddColumn(lv, 0, u"代码", 110);
  AddColumn(lv, 1, u"名称", 130);
  AddColumn(lv, 2, u"现价", 80, LVCFMT_RIGHT);
  AddColumn(lv, 3, u"涨幅%", 90, LVCFMT_RIGHT);
  struct Row {
    LPCWSTR code, name, price, change;
  } rows[] = {
      {u"600010", u"Alder Mills", u"12.34", u"+1.25"},  {u"600020", u"Birch Foods", u"8.02", u"-0.40"},
      {u"600030", u"Cedar Ports", u"25.10", u"+3.02"},  {u"600040", u"Delta Looms", u"4.88", u"0.00"},
      {u"600050", u"Elm Freight", u"15.67", u"+0.86"},  {u"600060", u"Fir Media 传媒", u"31.20", u"-2.15"},
      {u"600070", u"Gale Energy", u"9.45", u"+0.21"},   {u"600080", u"Hazel Steel 钢铁", u"6.73", u"-1.08"},
      {u"600090", u"Iris Tools", u"18.90", u"+4.44"},   {u"600100", u"Juniper Glass", u"11.11", u"-0.09"},
      {u"600110", u"Kestrel Air", u"22.22", u"+0.50"},  {u"600120", u"Larch Paper", u"3.33", u"-0.30"},
  };
  int k = 0;
  for (const Row& r : rows) {
    int i = AddRow(lv, k, {r.code, r.name, r.price, r.change});
    LVITEMW img{};
    img.mask = LVIF_IMAGE;
    img.iItem = i;
    img.iImage = k % 4;
    SendMessageW(lv, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&img));
    ++k;
  }
  for (int i : {0, 2, 5}) SetState(lv, i, INDEXTOSTATEIMAGEMASK(2u), LVIS_STATEIMAGEMASK);
  SetState(lv, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  HWND header = reinterpret_cast<HWND>(SendMessageW(lv, LVM_GETHEADER, 0, 0));
  HDITEMW sort{};
  sort.mask = HDI_FORMAT;
  SendMessageW(header, HDM_GETITEMW, 3, reinterpret_cast<LPARAM>(&sort));
  sort.fmt |= HDF_SORTDOWN;
  SendMessageW(header, HDM_SETITEMW, 3, reinterpret_cast<LPARAM>(&sort));

  // small-icon and list views
  HWND small = MakeControl(top, WC_LISTVIEW, u"", LVS_SMALLICON, 202, 460, 10, 220, 120, WS_EX_CLIENTEDGE);
  HWND list = MakeControl(top, WC_LISTVIEW, u"", LVS_LIST | LVS_SHOWSELALWAYS, 203, 460, 140, 220, 120, WS_EX_CLIENTEDGE);
  for (HWND v : {small, list}) {
    SendMessageW(v, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(squares));
    int n = 0;
    for (LPCWSTR s : {u"开盘", u"最高", u"最低", u"收盘", u"成交量", u"Amount", u"Turnover", u"Ratio", u"Open int."}) {
      LVITEMW it{};
      it.mask = LVIF_TEXT | LVIF_IMAGE;
      it.iItem = n;
      it.iImage = n % 4;
      it.pszText = const_cast<LPWSTR>(s);
      SendMessageW(v, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
      ++n;
    }
  }
  SetState(list, 4, LVIS_SELECTED, LVIS_SELECTED);

  // a header on its own: buttons, alignments, an ascending arrow, an image
  HWND hd = MakeControl(top, WC_HEADER, u"", HDS_BUTTONS | HDS_HORZ, 204, 10, 280, 670, 24);
  SendMessageW(hd, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(squares));
  struct Cap {
    LPCWSTR text;
    int fmt, cx;
  } caps[] = {{u"Left 左", HDF_LEFT, 130},
              {u"Centre 中", HDF_CENTER, 130},
              {u"Right 右", HDF_RIGHT, 130},
              {u"Ascending", HDF_LEFT | HDF_SORTUP, 140},
              {u"Image", HDF_LEFT | HDF_IMAGE, 140}};
  int c = 0;
  for (const Cap& cap : caps) {
    HDITEMW hi{};
    hi.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH | HDI_IMAGE;
    hi.pszText = const_cast<LPWSTR>(cap.text);
    hi.fmt = cap.fmt | HDF_STRING;
    hi.cxy = cap.cx;
    hi.iImage = 1;
    SendMessageW(hd, HDM_INSERTITEMW, static_cast<WPARAM>(c++), reinterpret_cast<LPARAM>(&hi));
  }
  EXPECT_EQ(SendMessageW(hd, HDM_GETITEMCOUNT, 0, 0), 5);

  // an icon view: five items in the flow, the last one placed at the right
  HIMAGELIST big = MakeSquares(32);
  HWND icons =
      MakeControl(top, WC_LISTVIEW, u"", LVS_ICON | LVS_SHOWSELALWAYS, 205, 10, 315, 670, 120, WS_EX_CLIENTEDGE);
  SendMessageW(icons, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(big));
  int n = 0;
  for (LPCWSTR s : {u"华海市场", u"港股", u"期货", u"Funds", u"Bonds 债券", u"自选股"}) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = n;
    it.iImage = n % 4;
    it.pszText = const_cast<LPWSTR>(s);
    SendMessageW(icons, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    ++n;
  }
  EXPECT_TRUE(SendMessageW(icons, LVM_SETITEMPOSITION, 5, MAKELPARAM(560, 10)));
  SetState(icons, 1, LVIS_SELECTED, LVIS_SELECTED);

  SetFocus(lv);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // the selected row is highlighted, the header shows its captions
  RECT sel = ItemRect(lv, 3);
  EXPECT_GT(CountColour(lv, RECT{sel.left + 120, sel.top + 1, sel.left + 200, sel.bottom - 1}, GetSysColor(COLOR_HIGHLIGHT)), 100);
  EXPECT_GT(CountColour(header, RECT{0, 0, 100, 18}, GetSysColor(COLOR_BTNTEXT)), 10);
  auto file = std::filesystem::current_path() / "listview_gallery.png";
  EXPECT_TRUE(QtSaveWindowImage(top, file.u16string().c_str()));
  // the whole picture against its reference (a caret may blink)
  EXPECT_TRUE(qtest::MatchesGolden(file, "platform_ui/listview-gallery", {16, 200}));
  EXPECT_TRUE(std::filesystem::exists(file));
  DestroyWindow(top);
  ImageList_Destroy(squares);
  ImageList_Destroy(big);
}
