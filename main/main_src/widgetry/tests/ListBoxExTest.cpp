// The coloured list box: pictures by kind and marker, the list's own
// background under every item, selected texts, and records replaced and
// freed with their items.
#include "ListBoxEx.h"
#include "PictureSupport.h"
#include "WidgetTestSupport.h"

using namespace wtest;

namespace {

// Picture i is registered under id kFirstPictureId + i in colour i, so one pixel read back from
// the list tells which picture was drawn.
const COLORREF kPictureColours[CListBoxEx::kPictureCount] = {RGB(200, 0, 0),   RGB(0, 200, 0),   RGB(0, 0, 200),
                                                              RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200),
                                                              RGB(90, 60, 30)};

class ListBoxExTest : public ::testing::Test {
 protected:
  CTopWnd top;
  // Declared after top, so it is destroyed first and the list's window goes while its parent still
  // exists.
  std::unique_ptr<CListBoxEx> list;

  void SetUp() override {
    for (int i = 0; i < CListBoxEx::kPictureCount; ++i)
      ASSERT_TRUE(RegisterPng(CListBoxEx::kFirstPictureId + i, kPictureColours[i]));
    ASSERT_TRUE(top.Make(40, 40, 260, 320));
    Pump();
    list = std::make_unique<CListBoxEx>();
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(5, 5, 255, 315),
                             &top, 12));
    // Rows of 20 keep the longest test, 12 items or 240 pixels, inside the 310-pixel list, so
    // nothing has to be scrolled to be read.
    list->SetItemHeight(0, 20);
  }
  void Repaint() {
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
  }
  // Samples one pixel on the item's middle line, 8 pixels from the left. Where no picture is
  // drawn, the background shows there.
  COLORREF PictureAt(int item) {
    CRect r;
    list->GetItemRect(item, &r);
    return Pixel(list->m_hWnd, 8, r.CenterPoint().y);
  }
  // Counts exact matches of a colour from kTextLeft to the item's right edge, which keeps the
  // picture column out. Smoothed glyph edges do not match, so callers ask for more than zero and
  // not for a fixed count.
  int InkIn(int item, COLORREF c) {
    CRect r;
    list->GetItemRect(item, &r);
    r.left = CListBoxEx::kTextLeft;
    return CountColour(list->m_hWnd, r, c);
  }
};

}  // namespace

TEST_F(ListBoxExTest, AnEmptyListShowsOnlyItsBackground) {
  Repaint();
  EXPECT_EQ(CountColour(list->m_hWnd, CRect(0, 0, 250, 310), CListBoxEx::kBkColor), 250 * 310);
}

TEST_F(ListBoxExTest, KindsAndMarkersChooseTheirPictures) {
  struct {
    bool marker;
    int value;
    int picture;  // index into the seven, -1 none
  } cases[] = {{false, EHKTMerch, 0}, {false, EHKTShortCut, 3}, {false, EHKTBlock, 1}, {false, EHKTIndex, 2},
               {false, EHKTLogicBlock, 1}, {false, EHKTReserved, -1}, {false, -1, -1},  {true, 10, 4},
               {true, 11, 5},        {true, 12, 6},          {true, 13, -1},        {true, 0, -1}};
  const int n = static_cast<int>(std::size(cases));
  for (int i = 0; i < n; ++i) {
    list->AddString(u"Ashgrove Holdings");
    // The argument's type chooses the overload: a plain int is a marker, an E_HotKeyType is a
    // kind. Without the cast below, the kinds would be stored as markers.
    if (cases[i].marker)
      list->SetItemColor(i, RGB(230, 230, 230), RGB(0, 0, 0), cases[i].value);
    else
      list->SetItemColor(i, RGB(230, 230, 230), RGB(0, 0, 0), static_cast<E_HotKeyType>(cases[i].value));
  }
  Repaint();
  for (int i = 0; i < n; ++i) {
    const COLORREF want = cases[i].picture < 0 ? CListBoxEx::kBkColor : kPictureColours[cases[i].picture];
    EXPECT_EQ(PictureAt(i), want) << i;
  }
}

TEST_F(ListBoxExTest, ItemsArePaintedOnTheListsBackgroundAndSelectedTextsTurnRed) {
  list->AddString(u"Kestrel Energy");
  list->AddString(u"Marlow Shipping");
  list->SetItemColor(0, RGB(0, 255, 0), RGB(255, 255, 255), EHKTMerch);
  list->SetItemColor(1, RGB(0, 255, 0), RGB(255, 255, 255), 11);
  Repaint();
  EXPECT_GT(InkIn(0, RGB(0, 255, 0)), 0);
  // The white background passed with the item must not appear; the list's own colour is painted
  // instead.
  EXPECT_EQ(InkIn(0, RGB(255, 255, 255)), 0);
  EXPECT_GT(InkIn(0, CListBoxEx::kBkColor), 0);

  list->SetCurSel(1);
  Repaint();
  EXPECT_GT(InkIn(1, RGB(255, 0, 0)), 0);
  EXPECT_EQ(PictureAt(1), kPictureColours[5]);  // keeps its picture
}

TEST_F(ListBoxExTest, AnItemWithoutARecordShowsAMarkedGreyColumn) {
  list->AddString(u"Quillfield");
  Repaint();
  CRect r;
  list->GetItemRect(0, &r);
  // No SetItemColor call was made for this item, so it gets the grey column with red in it and
  // blue text, which turns yellow when selected.
  EXPECT_EQ(Pixel(list->m_hWnd, 1, r.top + 1), RGB(150, 150, 150));
  EXPECT_GT(CountColour(list->m_hWnd, CRect(0, r.top, 16, r.bottom), RGB(255, 0, 0)), 0);
  EXPECT_GT(InkIn(0, RGB(0, 0, 200)), 0);
  list->SetCurSel(0);
  Repaint();
  EXPECT_GT(InkIn(0, RGB(255, 255, 0)), 0);
}

TEST_F(ListBoxExTest, ARecordIsReplacedAndFreedWithItsItem) {
  list->AddString(u"Thornbury");
  list->AddString(u"Wrenfield");
  list->SetItemColor(0, RGB(10, 10, 10), 0, EHKTIndex);
  list->SetItemColor(0, RGB(20, 20, 20), 0, 12);  // the first record goes
  ASSERT_NE(list->GetItemColor(0), nullptr);
  EXPECT_EQ(list->GetItemColor(0)->clrText, RGB(20, 20, 20));
  EXPECT_EQ(list->GetItemColor(0)->iMarker, 12);
  // Setting a marker clears the kind that the earlier call stored: a record holds one or the
  // other, and -1 means no kind.
  EXPECT_EQ(list->GetItemColor(0)->iKind, -1);
  list->SetItemColor(7, 0, 0, 10);  // no such item: nothing kept
  EXPECT_EQ(list->GetItemColor(7), nullptr);
  list->SetItemColor(1, RGB(30, 30, 30), 0, EHKTMerch);
  list->DeleteString(0);
  // Wrenfield has moved up from index 1 to 0, and its record has moved with it.
  EXPECT_EQ(list->GetItemColor(0)->clrText, RGB(30, 30, 30));
  list->ResetContent();
  list->AddString(u"Eastmere");
  list->SetItemColor(0, 0, 0, EHKTBlock);
  // the last record goes with the window
}
