// The menu with tool-bar pictures and banner: records with pictures and
// banner offsets, converting once, pop-ups keeping their sub-menus, the
// banner slice of each item, and a drop-down drawn for real and saved.
#include "NewMenuSupport.h"

#include "MenuEx.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"

#include <filesystem>

using namespace menutest;

namespace {

const UINT kStrip = 7701;
const UINT kBanner = 7702;
// One id serves for both the button list and the bitmap, because LoadToolBar looks up both under
// the same resource id.
const UINT kEmptyStrip = 7703;

// File holds five items: Open 0, separator 1, Export 2, Period 3 and Grid 4; the tests address
// them by these positions. The caller owns the returned bar, and DestroyMenu on it also destroys
// the two attached pop-ups.
HMENU BuildBar() {
  HMENU bar = ::CreateMenu(), file = ::CreatePopupMenu(), period = ::CreatePopupMenu();
  ::AppendMenuW(file, MF_STRING, 7711, u"&Open board");
  ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(file, MF_STRING, 7712, u"&Export\tCtrl+E");
  ::AppendMenuW(period, MF_STRING, 7721, u"&Day bars");
  ::AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(period), u"&Period");
  ::AppendMenuW(file, MF_STRING | MF_CHECKED, 7713, u"&Grid");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  return bar;
}

struct Host {
  // On the heap and not deleted here, because a CFrameWnd deletes itself once its window is
  // destroyed.
  CFrameWnd* frame = new CFrameWnd;
  CToolBar bar;
  bool ok = false;
  explicit Host(UINT strip) {
    // The steps stop at the first failure. A constructor returns nothing, so each test asserts ok
    // before it uses the bar.
    ok = frame->Create(nullptr, u"Orders", WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 200)) &&
         bar.Create(frame) && bar.LoadToolBar(strip);
  }
  ~Host() {
    if (::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
  }
};

// Reads the item data as a record, so it is meaningful only after InitMenu or InitPopupMenu has
// converted the menu.
tagMENUITEM* Rec(HMENU m, UINT pos) { return reinterpret_cast<tagMENUITEM*>(DataAt(m, pos)); }

// Forwards the owner-drawn messages to the menu object.
class CForwardWnd : public COwnerWnd {
 public:
  // Must be set before a pop-up opens with this window as owner, since both handlers dereference
  // it.
  CMenuEx* menu = nullptr;
  void OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMIS) { menu->MeasureItem(lpMIS); }
  void OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS) { menu->DrawItem(lpDIS); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CForwardWnd, COwnerWnd)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

}  // namespace

TEST(MenuEx, ConvertingGivesRecordsWithPicturesAndBannerOffsetsOnceAndKeepsSubMenus) {
  // Id 0 is a separator and takes no picture, so 7711, 7713 and 7721 get image indexes 0, 1 and 2.
  ASSERT_TRUE(RegisterToolBar(kStrip, {7711, 0, 7713, 7721}));
  Host host(kStrip);
  ASSERT_TRUE(host.ok);
  HMENU bar = BuildBar();
  HMENU file = ::GetSubMenu(bar, 0), period = ::GetSubMenu(file, 3);
  CMenuEx menu;
  menu.InitMenu(CMenu::FromHandle(bar), kStrip, &host.bar);
  EXPECT_TRUE(menu.m_bInitialised);
  EXPECT_EQ(menu.m_nImageWidth, 16);  // 48 pixels over three command buttons
  EXPECT_EQ(menu.m_nImageHeight, 15);
  EXPECT_FALSE(TypeAt(bar, 0) & MFT_OWNERDRAW);  // the bar stays as it is
  for (UINT i = 0; i < 5; ++i) EXPECT_TRUE(TypeAt(file, i) & MFT_OWNERDRAW) << i;
  EXPECT_EQ(::GetSubMenu(file, 3), period);  // the pop-up keeps its sub-menu
  EXPECT_TRUE(::GetMenuState(file, 4, MF_BYPOSITION) & MF_CHECKED);  // and a check stays
  EXPECT_TRUE(TypeAt(period, 0) & MFT_OWNERDRAW);
  // Five records for File and one for Period; the bar's own item gets none.
  EXPECT_EQ(menu.m_ItemList.GetCount(), 6);

  // Offsets add up the heights below an item, from the bottom: Grid 0, Period 19, Export 38,
  // separator 57, and Open 57 + 10 = 67. Export and Period have no tool-bar button, hence image
  // -1.
  const struct {
    UINT pos;
    int image, offset;
  } cases[] = {{4, 1, 0}, {3, -1, 19}, {2, -1, 38}, {1, -1, 57}, {0, 0, 67}};
  for (const auto& c : cases) {
    tagMENUITEM* r = Rec(file, c.pos);
    ASSERT_NE(r, nullptr) << c.pos;
    EXPECT_EQ(r->m_nImageIndex, c.image) << c.pos;
    EXPECT_EQ(r->m_nBannerOffset, c.offset) << c.pos;
  }
  EXPECT_EQ(Rec(file, 2)->m_strText, CString(u"&Export\tCtrl+E"));
  EXPECT_EQ(Rec(file, 1)->m_nCommandId, 0u);
  // Only the drop-down directly under the bar gets banner offsets; a nested pop-up has -1.
  EXPECT_EQ(Rec(period, 0)->m_nBannerOffset, -1);
  EXPECT_EQ(Rec(period, 0)->m_nImageIndex, 2);

  // a second call changes nothing
  menu.InitMenu(CMenu::FromHandle(bar), kStrip, &host.bar);
  // Still six: items already converted get no second record.
  EXPECT_EQ(menu.m_ItemList.GetCount(), 6);

  // sizes: pictures plus four, the separator its own height
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, 0, 0, 0, DataAt(file, 1)};
  menu.MeasureItem(&mis);
  EXPECT_EQ(mis.itemHeight, 10u);
  mis.itemData = DataAt(file, 0);
  menu.MeasureItem(&mis);
  // 15 + 4 = 19, the same step the banner offsets use.
  EXPECT_EQ(mis.itemHeight, 19u);
  ::DestroyMenu(bar);
}

TEST(MenuEx, ABarWithoutCommandButtonsGivesNoPictureWidth) {
  ASSERT_TRUE(RegisterToolBar(kStrip, {7711}));
  // Both button ids at the end are 0, so the bar loads but has no command button to divide the
  // strip width by.
  std::vector<WORD> seps{1, 16, 15, 2, 0, 0};
  ASSERT_TRUE(QtRegisterResource(nullptr, MAKEINTRESOURCEW(241), MAKEINTRESOURCEW(kEmptyStrip), seps.data(),
                                 DWORD(seps.size() * sizeof(WORD))));
  HBITMAP strip = MakeStrip(1);
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(kEmptyStrip), strip));
  DeleteObject(strip);
  Host host(kEmptyStrip);
  ASSERT_TRUE(host.ok);
  HMENU popup = ::CreatePopupMenu();
  ::AppendMenuW(popup, MF_STRING, 7711, u"&Open board");
  CMenuEx menu;
  menu.InitPopupMenu(CMenu::FromHandle(popup), kEmptyStrip, &host.bar);
  EXPECT_EQ(menu.m_nImageWidth, 0);
  EXPECT_EQ(Rec(popup, 0)->m_nImageIndex, -1);
  // A pop-up converted on its own gets no banner offset, unlike a drop-down reached through
  // InitMenu.
  EXPECT_EQ(Rec(popup, 0)->m_nBannerOffset, -1);
  ::DestroyMenu(popup);
}

TEST(MenuEx, EachItemShowsItsSliceOfTheBannerAndTheDropDownIsSaved) {
  ASSERT_TRUE(RegisterToolBar(kStrip, {7711, 0, 7713, 7721}));
  // row y of the banner has red y
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(kBanner),
                                       MakeBitmap(24, 200, [](int, int y) { return RGB(y, 90, 160); })));
  Host host(kStrip);
  ASSERT_TRUE(host.ok);
  HMENU bar = BuildBar();
  HMENU file = ::GetSubMenu(bar, 0);
  CMenuEx menu;
  menu.SetImageLeft(kBanner);
  ASSERT_TRUE(menu.m_bBanner);
  EXPECT_EQ(menu.m_nBannerHeight, 200);
  menu.InitMenu(CMenu::FromHandle(bar), kStrip, &host.bar);

  HBITMAP canvas = MakeBitmap(200, 60, [](int, int) { return RGB(0, 0, 0); });
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  // The target rectangle is the same on every call, so only the record's offset decides which
  // banner rows appear.
  auto draw = [&](tagMENUITEM* item, UINT state) {
    // For menus, hwndItem carries the menu handle, and itemData the record to draw.
    DRAWITEMSTRUCT dis{ODT_MENU, 0, item->m_nCommandId, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(file),
                       dc.GetSafeHdc(), RECT{0, 0, 200, 19}, reinterpret_cast<ULONG_PTR>(item)};
    menu.DrawItem(&dis);
  };
  // the bottom item: rows 181 to 199
  draw(Rec(file, 4), 0);
  // The slice starts at banner height less offset less item height: 200 - 0 - 19 = 181.
  EXPECT_EQ(GetRValue(dc.GetPixel(5, 0)), 181);
  EXPECT_EQ(GetRValue(dc.GetPixel(5, 18)), 199);
  // an offset past the banner: from row 0
  tagMENUITEM far;
  far.m_nCommandId = 7799;
  far.m_strText = u"Far";
  // 200 - 190 - 19 = -9, which is above the banner, so the slice starts at row 0 instead.
  far.m_nBannerOffset = 190;
  draw(&far, 0);
  // The previous draw left red 181 here, so 0 shows that the item was painted again.
  EXPECT_EQ(GetRValue(dc.GetPixel(5, 0)), 0);
  // an item without picture: no picture box; its text column is the others'
  EXPECT_EQ(dc.GetPixel(24 + 1 + 2 + 8, 9), menu.m_clrBack);
  // The bitmap must leave the DC first, as GDI does not delete one that is still selected.
  SelectObject(dc, old);
  DeleteObject(canvas);

  CForwardWnd owner;
  owner.menu = &menu;
  ASSERT_TRUE(owner.Create());
  PumpMenus();
  auto dir = qtest::ProgramDir().parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  bool saved = false;
  // Set before TrackPopupMenu, which blocks until the menu closes; the steps run inside its loop.
  // The first presses Down to select an item, the second saves the pop-up. They capture locals by
  // reference, which outlive that call.
  owner.steps = {[&](HWND) {
                   QtInjectKey(owner.m_hWnd, VK_DOWN, TRUE, nullptr);
                   QtInjectKey(owner.m_hWnd, VK_DOWN, FALSE, nullptr);
                 },
                 [&](HWND popup) { saved = QtSaveWindowImage(popup, (dir / "menuex_banner.png").u16string().c_str()); }};
  ::TrackPopupMenu(file, TPM_RETURNCMD, 100, 100, 0, owner.m_hWnd, nullptr);
  // Stays false if the second step never ran, so this also covers a pop-up that did not open.
  EXPECT_TRUE(saved);
  owner.DestroyWindow();
  ::DestroyMenu(bar);
}
