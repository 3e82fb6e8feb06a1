// The library's own PNG pictures: present once a control that uses them is
// made, of the sizes the controls draw them at, and never in place of a
// picture the program registered first.
#include "BeautifulTree.h"
#include "DibRadioButton.h"
#include "ImageHelper.h"
#include "ListBoxEx.h"
#include "NewSpinButtonCtrl.h"
#include "PictureSupport.h"
#include "SkinManager.h"
#include "WidgetTestSupport.h"

#include <memory>

using namespace wtest;

namespace {

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(UINT id, LPCWSTR type = u"PNG") {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(nullptr, found);
  std::unique_ptr<Gdiplus::Bitmap> bm(
      Gdiplus::Bitmap::FromMemory(LockResource(loaded), SizeofResource(nullptr, found)));
  if (!bm || bm->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return bm;
}

Gdiplus::ARGB At(Gdiplus::Bitmap& bm, int x, int y) {
  Gdiplus::Color c;
  bm.GetPixel(x, y, &c);
  return c.GetValue();
}

int Opaque(Gdiplus::Bitmap& bm, int left, int width) {
  int n = 0;
  for (int y = 0; y < static_cast<int>(bm.GetHeight()); ++y)
    for (int x = left; x < left + width; ++x) n += (At(bm, x, y) >> 24) > 128;
  return n;
}

}  // namespace

TEST(ControlPictures, TheControlsFindTheirOwnPicturesUnlessTheProgramHasItsOwn) {
  // the program's own strip for the radio button comes first
  ProgramPng own(CDibRadioButton::kStripId, RGB(10, 200, 10), 36, 18);
  ASSERT_TRUE(own.ok);
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 200, 100));
  CDibRadioButton radio;
  ASSERT_TRUE(radio.Create(u"Limit", WS_CHILD | WS_VISIBLE, CRect(5, 5, 100, 25), &top, 1));
  CListBoxEx list;
  CBeautifulTree tree;

  auto strip = LoadPicture(CDibRadioButton::kStripId);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->GetWidth(), 36u);
  EXPECT_EQ(At(*strip, 5, 5), 0xFF0AC80Au);

  // the tree's marks: 16 x 16 on a clear ground, selected ones in the accent blue
  for (UINT id : {6001u, 6002u, 6003u, 6004u}) {
    auto mark = LoadPicture(id);
    ASSERT_TRUE(mark) << id;
    EXPECT_EQ(mark->GetWidth(), 16u);
    EXPECT_EQ(mark->GetHeight(), 16u);
    EXPECT_EQ(At(*mark, 0, 0) >> 24, 0u) << id;
    EXPECT_GT(Opaque(*mark, 0, 16), 15) << id;
    EXPECT_EQ(At(*mark, 8, 8) == 0xFF227CEDu, id == 6001u || id == 6002u) << id;
  }
  // collapsed and expanded marks differ
  auto collapsed = LoadPicture(6003), expanded = LoadPicture(6004);
  int differ = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) differ += At(*collapsed, x, y) != At(*expanded, x, y);
  EXPECT_GT(differ, 10);

  // the list's seven pictures: 16 x 16, each its own drawing
  std::vector<std::unique_ptr<Gdiplus::Bitmap>> kinds;
  for (UINT id = CListBoxEx::kFirstPictureId; id < CListBoxEx::kFirstPictureId + CListBoxEx::kPictureCount; ++id) {
    kinds.push_back(LoadPicture(id));
    ASSERT_TRUE(kinds.back()) << id;
    EXPECT_EQ(kinds.back()->GetWidth(), 16u);
    EXPECT_GT(Opaque(*kinds.back(), 0, 16), 20) << id;
  }
  for (size_t a = 0; a < kinds.size(); ++a)
    for (size_t b = a + 1; b < kinds.size(); ++b) {
      int d = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) d += At(*kinds[a], x, y) != At(*kinds[b], x, y);
      EXPECT_GT(d, 10) << a << " " << b;
    }
}

TEST(ControlPictures, TheSkinsNamedPicturesExistInBothSkins) {
  CNewSpinButtonCtrl spin;  // loads the spin pictures of the skin
  // clang-format off
  const struct { UINT id; const char16_t* type; int w, h; } pictures[] = {
      {6116, u"PNG", 157, 13}, {6117, u"PNG", 157, 13}, {6119, u"PNG", 157, 13},
      {6120, u"PNG", 16, 36},  {6122, u"PNG", 16, 36},  {6141, u"PNG", 16, 36}, {6142, u"PNG", 16, 36},
      {6139, u"BMP", 16, 16},  {6140, u"BMP", 16, 16},
  };
  // clang-format on
  for (const auto& p : pictures) {
    auto picture = LoadPicture(p.id, p.type);
    ASSERT_TRUE(picture) << p.id;
    EXPECT_EQ(int(picture->GetWidth()), p.w) << p.id;
    EXPECT_EQ(int(picture->GetHeight()), p.h) << p.id;
  }
  for (UINT id : {654u, 655u, 656u, 657u, 6134u}) {
    CBitmap bm;
    EXPECT_TRUE(bm.LoadBitmap(id)) << id;
  }
  // the skin manager's image ids 10-14 name these pictures (the white skin's
  // here; the black skin's are the other ids of the table above)
  CSkinManager::Purge();
  for (int value = 10; value <= 14; ++value) {
    int id = 0;
    ASSERT_TRUE(CSkinManager::Ins().GetImageID(value, id));
    const bool found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), u"PNG") ||
                       FindResourceW(nullptr, MAKEINTRESOURCEW(id), u"BMP") ||
                       FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_BITMAP);
    EXPECT_TRUE(found) << value << " " << id;
  }
  CSkinManager::Purge();
}
