// A gallery of the library's edits, combo boxes, rich edits, date picker and
// spin button in one window, saved as "edits_gallery.png" in the test's
// working folder for a person to look at and checked against its reference.
#include "AutoRichEditCtrl.h"
#include "ComboBoxCheck.h"
#include "CustomComboBox.h"
#include "CustomEdit.h"
#include "EditFlat.h"
#include "FloatEdit.h"
#include "GoldenImage.h"
#include "NewDateTimeCtrl.h"
#include "NewSpinButtonCtrl.h"
#include "OleRichEditCtrl.h"
#include "SkinManager.h"
#include "CaptionImageEdit.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"
#include "PictureSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace wtest;

namespace {

// Draws the pictures some controls need, registers them as PNG resources, then lays out the
// controls in three columns of one window and compares a saved image of it with a reference. The
// pictures must be registered before the controls that use them are made. Everything shown is
// fixed, including texts, selections and the date, so that runs give the same picture. The
// controls are locals declared after the top window and are therefore destroyed before it.
Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

// n states of w x h side by side (or one above the other), each drawn by draw(graphics, state, x, y).
bool RegisterDrawnPng(UINT id, int w, int h, int n, bool vertical,
                      const std::function<void(Gdiplus::Graphics&, int, int, int)>& draw) {
  qtest::TempDir dir;
  const auto file = dir / "states.png";
  {
    // The strip grows along one axis only: three 17 x 24 states side by side make 51 x 24, and
    // three 16 x 12 states stacked make 16 x 36. The enclosing block destroys the graphics and
    // then the bitmap before the file is read back.
    Gdiplus::Bitmap bm(vertical ? w : n * w, vertical ? n * h : h);
    Gdiplus::Graphics g(&bm);
    // Each state gets the top-left corner of its own cell, so state 2 of the 17-pixel strip starts
    // at x = 34. The callback must add this offset itself.
    for (int i = 0; i < n; ++i) draw(g, i, vertical ? 0 : i * w, vertical ? i * h : 0);
    if (bm.Save(file.u16string().c_str()) != Gdiplus::Ok) return false;
  }
  const std::string bytes = qtest::ReadFile(file);
  // An empty read counts as failure, so no resource without data is registered.
  return !bytes.empty() &&
         QtRegisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id), bytes.data(), static_cast<DWORD>(bytes.size()));
}

void Triangle(Gdiplus::Graphics& g, COLORREF c, int cx, int cy, bool up) {
  Gdiplus::SolidBrush br(Opaque(c));
  // The sign flips the triangle about cy: pointing down, the base is at cy - 2 and the tip at cy +
  // 2; pointing up, they change places. It is 8 wide either way.
  const int d = up ? -1 : 1;
  Gdiplus::Point pts[3] = {{cx - 4, cy - 2 * d}, {cx + 4, cy - 2 * d}, {cx, cy + 2 * d}};
  g.FillPolygon(&br, pts, 3);
}

// The combo button strip (normal, hover, dropped) and the skin's spin images.
// Answers the ids it registered.
std::vector<UINT> RegisterGalleryPictures() {
  RegisterDrawnPng(7501, 17, 24, 3, false, [](Gdiplus::Graphics& g, int i, int x, int y) {
    const COLORREF bk[3] = {RGB(245, 245, 245), RGB(229, 241, 251), RGB(204, 228, 247)};
    // The offsets x and y belong to this state's cell; filling from 0 would paint over the first
    // state each time.
    Gdiplus::SolidBrush br(Opaque(bk[i]));
    g.FillRectangle(&br, x, y, 17, 24);
    Triangle(g, i ? RGB(36, 124, 222) : RGB(96, 96, 96), x + 8, y + 12, false);
  });
  int up = 0, down = 0;
  // The spin pictures go under whatever ids the skin gives, so they are asked for here and not
  // written as constants.
  CSkinManager::Ins().GetImageID(12, up);
  CSkinManager::Ins().GetImageID(13, down);
  for (int id : {up, down}) {
    const bool isUp = id == up;
    RegisterDrawnPng(static_cast<UINT>(id), 16, 12, 3, true, [isUp](Gdiplus::Graphics& g, int i, int x, int y) {
      const COLORREF bk[3] = {RGB(0x3A, 0x3E, 0x46), RGB(0x20, 0x60, 0xA0), RGB(0x50, 0x50, 0x50)};
      Gdiplus::SolidBrush br(Opaque(bk[i]));
      g.FillRectangle(&br, x, y, 16, 12);
      // The third state has a greyer arrow than the other two, which share the light one.
      Triangle(g, i == 2 ? RGB(0x90, 0x90, 0x90) : RGB(0xE0, 0xE0, 0xE0), x + 8, y + 6, isUp);
    });
  }
  return {7501, static_cast<UINT>(up), static_cast<UINT>(down)};
}

}  // namespace

TEST(EditsGallery, TheEditsCombosAndPickersTogetherSavedAsPng) {
  // Declared first, so it is destroyed after the window and all the controls.
  ProgramPngIds taken{RegisterGalleryPictures()};
  CTopWnd top;
  ASSERT_TRUE(top.Make(10, 10, 600, 330));
  ::SetClassLongPtrW(top.m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(::GetStockObject(WHITE_BRUSH)));
  Pump();

  // left column: the edits
  CEditFlat flat;
  flat.SetTipText(u"代码/名称/拼音");
  flat.SetNormalFrameColor(RGB(200, 200, 200));
  flat.SetActiveFrameColor(RGB(36, 124, 222));
  ASSERT_TRUE(flat.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &top, 1));
  CFloatEdit number;
  ASSERT_TRUE(number.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 110, 74), &top, 2));
  number.SetWindowText(u"-12.35");
  CCustomEdit skinned;
  skinned.SetBkgndColor(RGB(0x28, 0x2B, 0x31));
  skinned.SetTextColor(RGB(230, 230, 230), RGB(120, 120, 120));
  skinned.SetFrameColor(RGB(36, 124, 222), RGB(90, 90, 90));
  ASSERT_TRUE(skinned.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(120, 50, 210, 74), &top, 3));
  skinned.SetWindowText(u"Delta Paper");
  // The edit is given a raw pointer while this unique_ptr keeps ownership. Being declared before
  // the edit, the bitmap outlives it. Its 200 x 34 pixels match the edit's rectangle exactly.
  std::unique_ptr<Gdiplus::Bitmap> backdrop(new Gdiplus::Bitmap(200, 34));
  {
    Gdiplus::Graphics g(backdrop.get());
    Gdiplus::LinearGradientBrush br(Gdiplus::Point(0, 0), Gdiplus::Point(200, 0), Opaque(RGB(0x31, 0x2B, 0x28)),
                                    Opaque(RGB(0x55, 0x4A, 0x40)));
    g.FillRectangle(&br, 0, 0, 200, 34);
  }
  CSpecialCEdit special;
  special.SetTipText(u"账号");
  special.SetImage(backdrop.get());
  special.SetEditArea(10, 0, 0, 0, 200, 34);
  ASSERT_TRUE(special.Create(WS_CHILD | WS_VISIBLE, CRect(10, 84, 210, 118), &top, 4));

  // middle column: the combo boxes, the date picker and the spin button
  CComboBoxCheck hinted;
  hinted.SetHint(u"请选择市场");
  hinted.SetBorder(TRUE, RGB(180, 180, 180));
  hinted.SetDrawRightType(EDRRTText);
  // For a drop-down list the height includes the opened list, so this rectangle may reach down to
  // 200 although the next combo starts at 44. The closed boxes do not overlap.
  ASSERT_TRUE(hinted.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(230, 10, 410, 200), &top, 5));
  hinted.AddItemEx(u"东湾证券", u"EB", u"", RGB(200, 30, 30));
  // No item is selected in this box, so the picture shows its hint; the next box selects its first
  // item and shows that instead.
  hinted.AddItemEx(u"南港证券", u"SP", u"", RGB(30, 120, 30));
  CComboBoxCheck chosen;
  chosen.SetBorder(TRUE, RGB(180, 180, 180));
  chosen.SetDrawRightType(EDRRTBitmap);
  ASSERT_TRUE(chosen.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(230, 44, 410, 200), &top, 6));
  chosen.AddItemEx(u"Echo Instruments", u"ECHO", u"", RGB(30, 60, 160));
  chosen.AddItemEx(u"Foxtrot Mining", u"FOX", u"", RGB(0, 0, 0));
  chosen.SetCurSel(0);
  CCustomComboBox custom;
  custom.SetIconPic(7501, u"PNG");
  ASSERT_TRUE(custom.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                            CRect(230, 80, 410, 250), &top, 7));
  custom.AddString(u"Golf Holdings");
  custom.AddString(u"Hotel Group");
  custom.SetCurSel(0);
  CNewDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE, CRect(230, 118, 380, 142), &top, 8));
  // Zeroed first so that the time fields are defined, then given a fixed date: today's date would
  // change the picture from day to day.
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 3;
  st.wDay = 9;
  picker.SetTime(&st);
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT, CRect(230, 152, 300, 176), &top, 9));
  CNewSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(300, 152, 316, 176), &top, 10));
  // The buddy is attached before the position is set because UDS_SETBUDDYINT makes the spin button
  // write its position into the buddy, here 25. The two touch at x = 300.
  spin.SetBuddy(&buddy);
  spin.SetRange(0, 100);
  spin.SetPos(25);

  // right column: the rich edits
  COleRichEditCtrl viewer;
  ASSERT_TRUE(viewer.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(430, 10, 590, 150), &top, 11));
  viewer.SetOneFormat(u"Arial", RGB(220, 220, 220), RGB(0x28, 0x2B, 0x31));
  // The second font declares a double-byte charset, so the four hex escapes under it form two
  // characters. This exercises the switch between fonts within one line as well as bold text.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset134 SimSun;}}"
      "\\f0 India Foods \\f1\\'b9\\'ab\\'b8\\'e6\\f0\\par {\\b Juliet Motors}\\par}";
  ASSERT_TRUE(QtRegisterResource(nullptr, u"RTF", MAKEINTRESOURCEW(7502), rtf.data(), static_cast<DWORD>(rtf.size())));
  // A result above 0 is required, so a resource that is not found or gives no text fails here, not
  // only in the picture.
  EXPECT_GT(viewer.StreamInFromResource(7502, u"RTF"), 0);
  CAutoRichEditCtrl formula;
  ASSERT_TRUE(formula.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_BORDER, CRect(430, 160, 590, 310), &top, 12));
  formula.SetWindowText(u"MA5:MA(CLOSE,5);\rMA10:MA(CLOSE,10);");
  // Bold and colour apply to the current selection, here the three characters "MA5", so the
  // selection must come first.
  formula.SetSel(0, 3);
  formula.SetSelectionBold();
  formula.SetSelectColor(RGB(200, 30, 30));
  // Collapses the selection to the start so that no highlight appears in the picture.
  formula.SetSel(0, 0);

  // Erases and paints the window and all its children at once, so the saved image does not depend
  // on paint messages still waiting.
  top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const auto file = PictureFile("edits_gallery.png");
  // A failed save ends the test here, since there would be no fresh picture to compare.
  ASSERT_TRUE(QtSaveWindowImage(top.m_hWnd, file.u16string().c_str()));
  // the whole picture against its reference (a caret may blink)
  EXPECT_TRUE(qtest::MatchesGolden(file, "widgetry/edits-gallery", {16, 200}));
}
