// The skinned combo boxes on real windows: the item list of the check combo,
// its closed field, hot item and hints; the custom combo's button states,
// frames, its list hook and its items.
#include "Clock.h"
#include "ComboBoxCheck.h"
#include "CustomComboBox.h"
#include "PictureSupport.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace wtest;

namespace {

// Counts the drop-down and close-up notifications its message map gets.
class CNoticeWnd : public CTopWnd {
 public:
  int drops = 0;
  int closes = 0;
  int plainDrops = 0;

 protected:
  afx_msg void OnDrop() { ++drops; }
  afx_msg void OnClose() { ++closes; }
  afx_msg void OnPlainDrop() { ++plainDrops; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoticeWnd, CTopWnd)
ON_CBN_DROPDOWN(11, OnDrop)
ON_CBN_CLOSEUP(11, OnClose)
ON_CBN_DROPDOWN(12, OnPlainDrop)
END_MESSAGE_MAP()

POINT ItemPoint(HWND list, int i, int x = 30) {
  RECT r;
  ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  return ScreenPoint(list, r.left + x, (r.top + r.bottom) / 2);
}

// Probes in client coordinates of windows that may have a frame.
CPoint ClientOrigin(HWND h) {
  CRect wr;
  ::GetWindowRect(h, &wr);
  POINT p{0, 0};
  ::ClientToScreen(h, &p);
  return CPoint(p.x - wr.left, p.y - wr.top);
}

COLORREF ClientPixel(HWND h, int x, int y) {
  const CPoint o = ClientOrigin(h);
  return Pixel(h, x + o.x, y + o.y);
}

int ClientCount(HWND h, CRect r, COLORREF c) {
  r.OffsetRect(ClientOrigin(h));
  return CountColour(h, r, c);
}

HWND ListOf(CComboBox& c) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  c.GetComboBoxInfo(&info);
  return info.hwndList;
}

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 150, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

}  // namespace

TEST(ComboBoxCheck, ItemsKeepTheirStringsAndBadIndexesGiveEmptyTexts) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  CComboBoxCheck combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &top, 11));
  EXPECT_EQ(combo.AddItemEx(u"东湾指数", u"000001", u"SH", RGB(200, 0, 0)), 0);
  EXPECT_EQ(combo.AddItemEx(u"南港成指", u"399001", u"SZ", RGB(0, 150, 0)), 1);
  EXPECT_EQ(combo.AddItemEx(u"Northwind Trading", u"NWT", u"", RGB(0, 0, 200)), 2);
  EXPECT_EQ(combo.GetCount(), 3);

  struct Case {
    int index;
    const char16_t* text;
    const char16_t* user;
    const char16_t* ext;
  };
  // clang-format off
  const Case cases[] = {
      {0, u"东湾指数", u"000001", u"SH"},
      {2, u"Northwind Trading", u"NWT", u""},
      {-1, u"", u"", u""},
      {3, u"", u"", u""},
      {666666666, u"", u"", u""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(combo.GetString(c.index), CString(c.text));
    EXPECT_EQ(combo.GetUserData(c.index), CString(c.user));
    EXPECT_EQ(combo.GetExtUserData(c.index), CString(c.ext));
  }

  // the stored text changes, the system list keeps its string
  combo.ResetItemString(1, u"成份指数");
  combo.ResetItemString(7, u"ignored");
  EXPECT_EQ(combo.GetString(1), CString(u"成份指数"));
  CString listed;
  combo.GetLBText(1, listed);
  EXPECT_EQ(listed, CString(u"南港成指"));

  combo.SetCurSel(2);
  combo.ResetContentEx();
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_EQ(combo.GetItemCountEx(), 0);
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_EQ(combo.GetString(0), CString());
}

TEST(ComboBoxCheck, ClosedFieldShowsHintOrItemAndTheRightMark) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  CComboBoxCheck combo;
  combo.SetHint(u"请选择市场");
  combo.SetDrawRightType(EDRRTText);
  combo.SetBorder(TRUE, RGB(0, 0, 255));
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &top, 11));
  Pump();
  CRect rc;
  combo.GetClientRect(&rc);
  const CRect text(5, 1, rc.right - 20, rc.bottom - 1);
  const CRect mark(rc.right - 20, 1, rc.right - 1, rc.bottom - 1);
  const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF;
  // no items: the hint, no mark
  EXPECT_GT(CountColour(combo.m_hWnd, text, grey), 5);
  EXPECT_EQ(Pixel(combo.m_hWnd, 0, rc.Height() / 2), RGB(0, 0, 255));  // the border

  combo.AddItemEx(u"Alpha Metals", u"A", u"", RGB(0, 150, 0));
  combo.AddItemEx(u"Bravo Foods", u"B", u"", RGB(200, 0, 0));
  combo.Invalidate();
  Pump();
  // the glyph takes the colour of the last item added
  EXPECT_GT(CountColour(combo.m_hWnd, mark, RGB(200, 0, 0)), 3);
  EXPECT_GT(CountColour(combo.m_hWnd, text, grey), 5);

  combo.SetCurSel(0);
  Pump();
  EXPECT_EQ(CountColour(combo.m_hWnd, text, grey), 0);
  EXPECT_GT(CountColour(combo.m_hWnd, text, RGB(0, 150, 0)), 5);
  const auto file = PictureFile("combo_check_field.png");
  QtSaveWindowImage(top.m_hWnd, file.u16string().c_str());

  // a selection past the stored items shows nothing
  combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"unstored"));
  combo.SetCurSel(2);
  Pump();
  EXPECT_EQ(CountColour(combo.m_hWnd, text, grey), 0);
  EXPECT_EQ(CountColour(combo.m_hWnd, text, RGB(0, 150, 0)) + CountColour(combo.m_hWnd, text, RGB(200, 0, 0)), 0);

  // after a reset the hint returns and the mark goes
  combo.ResetContentEx();
  Pump();
  EXPECT_GT(CountColour(combo.m_hWnd, text, grey), 5);
  EXPECT_EQ(CountColour(combo.m_hWnd, mark, RGB(200, 0, 0)), 0);
}

TEST(ComboBoxCheck, BitmapMarkLightsUnderTheMouse) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  CComboBoxCheck combo;
  combo.SetDrawRightType(EDRRTBitmap);
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &top, 11));
  combo.AddItemEx(u"Alpha Metals", u"A", u"", RGB(0, 0, 0));
  Pump();
  CRect rc;
  combo.GetClientRect(&rc);
  const CRect mark(rc.right - 20, 0, rc.right, rc.bottom);
  const COLORREF normal = RGB(110, 110, 110), lit = RGB(36, 124, 222);
  EXPECT_GT(CountColour(combo.m_hWnd, mark, normal), 5);
  EXPECT_EQ(CountColour(combo.m_hWnd, mark, lit), 0);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, ScreenPoint(combo.m_hWnd, rc.right - 10, rc.Height() / 2));
  EXPECT_TRUE(PumpUntil([&] { return CountColour(combo.m_hWnd, mark, lit) > 5; }));
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, ScreenPoint(combo.m_hWnd, 20, rc.Height() / 2));
  EXPECT_TRUE(PumpUntil([&] { return CountColour(combo.m_hWnd, mark, lit) == 0; }));

  // the other bitmap
  combo.SetResID(1);
  combo.Invalidate();
  Pump();
  EXPECT_EQ(CountColour(combo.m_hWnd, mark, normal), 0);
  EXPECT_GT(CountColour(combo.m_hWnd, mark, RGB(0xA0, 0xA0, 0xA0)), 5);
}

TEST(ComboBoxCheck, ParentNeverHearsOfDropDownOrCloseUp) {
  CNoticeWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  CComboBoxCheck combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &top, 11));
  combo.AddItemEx(u"Alpha Metals", u"A", u"", 0);
  CComboBox plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 60, 210, 200), &top, 12));
  plain.AddString(u"x");
  Pump();
  combo.ShowDropDown(TRUE);
  Pump();
  EXPECT_TRUE(combo.GetDroppedState());
  combo.ShowDropDown(FALSE);
  combo.SkinScroll(nullptr);  // drops and closes once more
  plain.ShowDropDown(TRUE);
  plain.ShowDropDown(FALSE);
  Pump();
  EXPECT_EQ(top.drops, 0);
  EXPECT_EQ(top.closes, 0);
  EXPECT_EQ(top.plainDrops, 1);  // a plain combo box's parent does
}

TEST(ComboBoxCheck, HotItemFollowsTheMouseInTheOpenList) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 300));
  CComboBoxCheck combo;
  combo.SetSelectedColor(RGB(255, 220, 0));
  combo.SetBkGroundColor(RGB(240, 240, 240));
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 250), &top, 11));
  const char16_t* names[] = {u"Alpha Metals", u"Bravo Foods", u"Charlie Shipping", u"Delta Paper"};
  for (const char16_t* n : names) combo.AddItemEx(n, u"", u"", RGB(0, 0, 0));
  combo.SetFocus();
  combo.SetCurSel(0);
  Pump();
  // keys do not move the selection
  combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(combo.GetCurSel(), 0);

  combo.ShowDropDown(TRUE);
  Pump();
  HWND list = ListOf(combo);
  ASSERT_TRUE(::IsWindowVisible(list));
  EXPECT_EQ(combo.GetItemHeight(0), 20);
  QtInjectMouse(list, WM_MOUSEMOVE, ItemPoint(list, 2));
  EXPECT_TRUE(PumpUntil([&] { return combo.GetHotItem() == 2; }));
  // the list lost its border when it was coloured
  EXPECT_FALSE(::GetWindowLongW(list, GWL_STYLE) & WS_BORDER);
  RECT r2, r1;
  ::SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r2));
  ::SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
  EXPECT_TRUE(PumpUntil([&] { return ClientPixel(list, r2.right - 3, r2.top + 1) == RGB(255, 220, 0); }));
  EXPECT_EQ(ClientPixel(list, r1.right - 3, r1.top + 1), RGB(240, 240, 240));
  const auto file = PictureFile("combo_check_list.png");
  QtSaveWindowImage(list, file.u16string().c_str());

  QtInjectMouse(list, WM_MOUSEMOVE, ItemPoint(list, 3));
  EXPECT_TRUE(PumpUntil([&] { return combo.GetHotItem() == 3; }));
  combo.ShowDropDown(FALSE);
  combo.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(combo.GetHotItem(), CComboBoxCheck::kNoItem);
}

TEST(ComboBoxCheck, EditHintIsGreyArialWhileEmptyAndUnfocused) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  CEdit other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 120, 100, 140), &top, 9));
  CComboBoxCheck combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 210, 200), &top, 11));
  combo.SetEditHint(u"Ticker");
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  combo.GetComboBoxInfo(&info);
  HWND edit = info.hwndItem;
  ASSERT_NE(edit, combo.m_hWnd);
  ASSERT_TRUE(CWnd::FromHandlePermanent(edit));
  EXPECT_TRUE(CWnd::FromHandlePermanent(edit)->IsKindOf(RUNTIME_CLASS(CEditEx)));
  other.SetFocus();
  ::InvalidateRect(edit, nullptr, TRUE);
  Pump();

  // what the hint must look like: grey 9-point Arial over the edit's background
  CRect rc;
  ::GetClientRect(edit, &rc);
  const COLORREF bk = Pixel(edit, rc.right - 2, rc.bottom - 2);
  CFont arial;
  arial.CreatePointFont(90, u"Arial");
  const DrawnText hint{u"Ticker", &arial, ::GetSysColor(COLOR_GRAYTEXT), rc,
                       DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX};
  const TextComparison seen = CompareWithDrawnText(edit, rc.Size(), bk, hint, rc);
  EXPECT_GT(seen.inked, 20);
  EXPECT_LE(seen.differing, 2) << "the hint is not drawn in 9-point Arial";

  // typed text or the focus hides it
  const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF;
  EXPECT_GT(CountColour(edit, rc, grey), 10);
  ::SetFocus(edit);
  ::InvalidateRect(edit, nullptr, TRUE);
  Pump();
  EXPECT_EQ(CountColour(edit, rc, grey), 0);
  other.SetFocus();
  ::SetWindowTextW(edit, u"N");
  Pump();
  EXPECT_EQ(CountColour(edit, rc, grey), 0);
}

TEST(CustomComboBox, ButtonStatesAndFrames) {
  ASSERT_TRUE(RegisterStrip(7301, 17, 20, {kRed, kGreen, kBlue}));
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  CCustomComboBox combo;
  EXPECT_FALSE(combo.SetIconPic(7399, u"PNG"));  // missing
  EXPECT_TRUE(combo.SetIconPic(7301, u"PNG"));
  EXPECT_TRUE(combo.SetIconPic(static_cast<LPCTSTR>(nullptr)));  // no change
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 210, 200), &top, 11));
  EXPECT_EQ(combo.GetStyle() & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
  EXPECT_FALSE(combo.GetStyle() & WS_BORDER);
  EXPECT_EQ(combo.GetItemHeight(-1), 20);
  EXPECT_EQ(combo.GetItemHeight(0), 20);
  combo.AddString(u"Alpha Metals");
  combo.AddString(u"Bravo Foods");
  combo.SetCurSel(1);
  Pump();
  CRect rc;
  combo.GetClientRect(&rc);
  const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
  const CRect button(rc.right - 2 - cx, 1, rc.right - 2, rc.bottom - 1);
  const CPoint inButton(button.left + 4, rc.Height() / 2);

  EXPECT_EQ(Pixel(combo.m_hWnd, 0, rc.Height() / 2), CCustomComboBox::kFrameColor);
  EXPECT_EQ(Pixel(combo.m_hWnd, inButton.x, inButton.y), kRed);
  // the text field: grey band with the black window text on white
  EXPECT_EQ(Pixel(combo.m_hWnd, button.left - 3, rc.Height() / 2), RGB(0xC8, 0xC8, 0xC8));
  EXPECT_GT(CountColour(combo.m_hWnd, CRect(3, 3, button.left - 1, rc.bottom - 3), RGB(0, 0, 0)), 5);
  EXPECT_EQ(Pixel(combo.m_hWnd, 1, 1), RGB(255, 255, 255));

  // hover: the second state and the outline outside the window
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, ScreenPoint(combo.m_hWnd, 30, rc.Height() / 2));
  Pump();
  qtclock::Advance(50);
  EXPECT_TRUE(PumpUntil([&] { return combo.IsHover(); }));
  EXPECT_TRUE(PumpUntil([&] { return Pixel(combo.m_hWnd, inButton.x, inButton.y) == kGreen; }));
  EXPECT_EQ(combo.GetButtonState(), 1);
  CRect wr;
  combo.GetWindowRect(&wr);
  top.ScreenToClient(&wr);
  EXPECT_EQ(Pixel(top.m_hWnd, wr.left - 1, wr.top + 5), CCustomComboBox::kHoverOutlineColor);
  const auto file = PictureFile("custom_combo_hover.png");
  QtSaveWindowImage(top.m_hWnd, file.u16string().c_str());

  // leaving erases the outline in the parent's background
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, ScreenPoint(top.m_hWnd, 280, 180));
  EXPECT_TRUE(PumpUntil([&] { return !combo.IsHover(); }));
  Pump();
  EXPECT_EQ(Pixel(top.m_hWnd, wr.left - 1, wr.top + 5), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(combo.m_hWnd, inButton.x, inButton.y), kRed);

  // a press is remembered until the dialog code is asked for
  combo.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(30, 5));
  EXPECT_TRUE(combo.IsPressed());
  combo.ShowDropDown(FALSE);
  combo.SendMessage(WM_GETDLGCODE);
  EXPECT_FALSE(combo.IsPressed());

  // disabled frame, drag box
  combo.SetEnable(FALSE);
  combo.ShowDragBoxSwitch(TRUE);
  combo.Invalidate();
  Pump();
  EXPECT_EQ(Pixel(combo.m_hWnd, 0, rc.Height() / 2), CCustomComboBox::kDisabledFrameColor);
  EXPECT_EQ(Pixel(combo.m_hWnd, inButton.x, inButton.y), CCustomComboBox::kDragBoxColor);
}

TEST(CustomComboBox, ListHookFramesThePrintedListAndItemsUseTheirColours) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 300));
  CCustomComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 210, 250), &top, 11));
  const char16_t* names[] = {u"Alpha Metals", u"Bravo Foods", u"Charlie Shipping"};
  for (const char16_t* n : names) combo.AddString(n);
  combo.SetCurSel(1);
  Pump();
  HWND list = ListOf(combo);
  ASSERT_TRUE(CCustomComboBox::IsListHooked(list));

  auto printFrame = [&](COLORREF* outer, COLORREF* inner) {
    CRect wr;
    ::GetWindowRect(list, &wr);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, wr.Width(), wr.Height());
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, wr.Width(), wr.Height(), RGB(1, 2, 3));
    ::SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    *outer = dc.GetPixel(wr.Width() / 2, 0) & 0xFFFFFF;
    *inner = dc.GetPixel(wr.Width() / 2, 1) & 0xFFFFFF;
    dc.SelectObject(old);
  };
  COLORREF outer = 0, inner = 0;
  printFrame(&outer, &inner);
  EXPECT_EQ(outer, CCustomComboBox::kFrameColor);
  EXPECT_EQ(inner, RGB(255, 255, 255));
  // moved over: no frame until the next press
  ::SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  printFrame(&outer, &inner);
  EXPECT_NE(outer, CCustomComboBox::kFrameColor);
  ::SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  printFrame(&outer, &inner);
  EXPECT_EQ(outer, CCustomComboBox::kFrameColor);

  // items: the selected one in a band from 3 pixels in to 2 pixels short, white text
  combo.ShowDropDown(TRUE);
  Pump();
  ASSERT_TRUE(::IsWindowVisible(list));
  RECT r1, r0;
  ::SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
  ::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  EXPECT_EQ(r1.bottom - r1.top, 20);
  EXPECT_EQ(ClientPixel(list, r1.left + 2, r1.top + 1), RGB(255, 255, 255));
  EXPECT_EQ(ClientPixel(list, r1.left + 3, r1.top + 1), CCustomComboBox::kSelectedItemColor);
  EXPECT_EQ(ClientPixel(list, r1.right - 3, r1.top + 1), CCustomComboBox::kSelectedItemColor);
  EXPECT_EQ(ClientPixel(list, r1.right - 2, r1.top + 1), RGB(255, 255, 255));
  EXPECT_GT(ClientCount(list, r1, RGB(255, 255, 255)), 40);
  EXPECT_EQ(ClientPixel(list, r0.left + 10, r0.top + 1), RGB(255, 255, 255));
  EXPECT_GT(ClientCount(list, r0, RGB(0, 0, 0)), 5);
  const auto file = PictureFile("custom_combo_list.png");
  QtSaveWindowImage(list, file.u16string().c_str());
  combo.ShowDropDown(FALSE);
}

TEST(CustomComboBox, AnEditPartIsPlacedInsteadOfHookingTheList) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  // a combo box from a template, with its edit part, subclassed afterwards
  HWND made = ::CreateWindowExW(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 200, 190, top.m_hWnd,
                                reinterpret_cast<HMENU>(11), nullptr, nullptr);
  ASSERT_TRUE(made);
  CCustomComboBox combo;
  ASSERT_TRUE(combo.SubclassWindow(made));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  combo.GetComboBoxInfo(&info);
  ASSERT_NE(info.hwndItem, combo.m_hWnd);
  CRect before;
  ::GetWindowRect(info.hwndItem, &before);
  // the edit part paints before the combo box does (its text was set)
  ::SetWindowTextW(info.hwndItem, u"600000");
  ::RedrawWindow(info.hwndItem, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(combo.GetEditPart(), info.hwndItem);
  EXPECT_FALSE(CCustomComboBox::IsListHooked(info.hwndList));
  CRect after;
  ::GetWindowRect(info.hwndItem, &after);
  EXPECT_EQ(after, before);  // the offset is 0
  CRect rc;
  combo.GetClientRect(&rc);
  EXPECT_EQ(Pixel(combo.m_hWnd, 0, rc.Height() / 2), CCustomComboBox::kFrameColor);
}
