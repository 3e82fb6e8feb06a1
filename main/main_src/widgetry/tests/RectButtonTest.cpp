// The rectangle buttons of a button window, driven by the mouse: what the
// notify window is told and how its answer decides check states, dragging in
// and out, the arrow part of menu buttons, tips, colours and pictures.
#include "Clock.h"
#include "WidgetTestSupport.h"
#include "WndRectButton.h"

#include <memory>
#include <vector>

using namespace wtest;

namespace {

// One button notification, copied field by field while the message is handled, so a test can look
// at it after the sender's structure is gone.
struct T_Seen {
  int code;
  UINT btnId;
  int value;
  UINT_PTR from;
};

class CNotifyWnd : public CTopWnd {
 public:
  std::vector<T_Seen> seen;
  // What the window returns to a button's notification: 0 refuses a change of check state, 1
  // accepts it. Tests set it before they click.
  LRESULT answer = 1;
  // Only notifications that carry a button are recorded and answered here; the others go on to the
  // base class. As with any WM_NOTIFY, wParam must repeat the sender's control id.
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_NOTIFY) {
      auto* nm = reinterpret_cast<T_RectBtnNotify*>(l);
      if (nm->pBtn) {
        EXPECT_EQ(w, nm->hdr.idFrom);
        seen.push_back({static_cast<int>(nm->hdr.code), nm->nBtnId, nm->iValue, nm->hdr.idFrom});
        return answer;
      }
    }
    return CTopWnd::WindowProc(m, w, l);
  }
};

// Owns its buttons and lists them in the order they were added. That position is also the index by
// which tips and tool hit tests name a button.
class CBarWnd : public CRectButtonWndSimpleImpl {
 public:
  std::vector<std::unique_ptr<CWndRectButton>> btns;
  void GetAllBtns(BtnList& list) override {
    for (auto& b : btns) list.push_back(b.get());
  }
  // Lays the buttons out from x = 4 with gaps of 4: the first spans 4 to 74, the second 78 to 148.
  // Tests that need another size call MoveBtn afterwards, since a new layout would undo it.
  void RecalcBtnLayout(BOOL bRedraw) override {
    int x = 4;
    for (auto& b : btns) {
      const int w = b->IsSeparator() ? 2 : 70;
      b->MoveBtn(CRect(x, 4, x + w, 28), bRedraw);
      x += w + 4;
    }
  }
  // The window goes while this class's overrides and the buttons still exist. Left to a base
  // destructor, its last messages would no longer reach GetAllBtns here, and btns would already be
  // destroyed.
  ~CBarWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
};

// A picture that says when it is deleted.
class CWatchedPicture : public Gdiplus::Bitmap {
 public:
  // The counter is the caller's and must outlive the picture, whose destructor writes to it.
  explicit CWatchedPicture(int* pDeleted) : Gdiplus::Bitmap(8, 8), m_pDeleted(pDeleted) {}
  ~CWatchedPicture() override { ++*m_pDeleted; }
  int* m_pDeleted;
};

class RectButtonTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the bar, a child window, goes before the top window
  // that is its parent and gets its notifications.
  CNotifyWnd top;
  CBarWnd bar;

  void SetUp() override {
    // The clock all but stands still, so the time between clicks comes from Advance and not from
    // how fast the machine runs. TearDown resets it for the next test.
    qtclock::SetSpeed(0.001);
    ASSERT_TRUE(top.Make(30, 30, 420, 120));
    ASSERT_TRUE(bar.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(5, 5, 415, 45), &top, 42));
    Pump();
  }
  void TearDown() override { qtclock::Reset(); }
  // Ids count up from 100 in order of adding. The returned pointer stays good when the vector
  // grows, as the button itself does not move; it dangles once btns is cleared.
  CWndRectButton* Add(const char16_t* text, const char16_t* tip = u"") {
    bar.btns.push_back(std::make_unique<CWndRectButton>(&bar, &top, static_cast<WORD>(100 + bar.btns.size()), text, tip));
    bar.RecalcBtnLayout(FALSE);
    return bar.btns.back().get();
  }
  CPoint Screen(CPoint p) {
    bar.ClientToScreen(&p);
    return p;
  }
  CPoint Mid(CWndRectButton* b) { return b->GetBtnRect().CenterPoint(); }
  // Takes a point in the bar's client coordinates and converts it to the screen, while the event
  // itself is injected through the top window.
  void Inject(UINT m, CPoint p) { QtInjectMouse(top.m_hWnd, m, Screen(p)); }
  void Click(CPoint p) {
    qtclock::Advance(2000);  // never a double click
    Inject(WM_MOUSEMOVE, p);
    Inject(WM_LBUTTONDOWN, p);
    Inject(WM_LBUTTONUP, p);
    Pump();
  }
  void Repaint() {
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    Pump();
  }
};

}  // namespace

// The code -2 is NM_CLICK, and 42 is the control id the bar was created with. The owner is told of
// the refused click too; only its answer keeps the check at 0. With answer 1, each further click
// flips the state.
TEST_F(RectButtonTest, ACheckButtonChangesOnlyWhenTheOwnerAccepts) {
  CWndRectButton* b = Add(u"Lock");
  b->SetBtnBehavior(EBB_CheckButton);
  top.answer = 0;
  Click(Mid(b));
  ASSERT_EQ(top.seen.size(), 1u);
  EXPECT_EQ(top.seen[0].code, -2);
  EXPECT_EQ(top.seen[0].btnId, 100u);
  EXPECT_EQ(top.seen[0].from, 42u);
  EXPECT_EQ(b->GetCheck(), 0);
  top.answer = 1;
  Click(Mid(b));
  EXPECT_EQ(b->GetCheck(), 1);
  Click(Mid(b));
  EXPECT_EQ(b->GetCheck(), 0);
  EXPECT_EQ(b->GetBtnState(), EBDS_Normal);
}

TEST_F(RectButtonTest, RadioButtonsOfAGroupExcludeEachOtherAndACheckedOneSendsNothing) {
  CWndRectRadioBtnGroup group;
  CWndRectButton* day = Add(u"Day");
  CWndRectButton* week = Add(u"Week");
  day->SetBtnBehavior(EBB_RadioButton, &group);
  week->SetBtnBehavior(EBB_RadioButton, &group);
  EXPECT_EQ(group.GetBtnsCount(), 2);
  Click(Mid(day));
  EXPECT_EQ(day->GetCheck(), 1);
  // Drops the notification of the first click, so that the list shows only what clicking the
  // already checked button sends.
  top.seen.clear();
  Click(Mid(day));
  EXPECT_TRUE(top.seen.empty());
  Click(Mid(week));
  EXPECT_EQ(week->GetCheck(), 1);
  EXPECT_EQ(day->GetCheck(), 0);
  group.ResetCheckState();
  EXPECT_EQ(week->GetCheck(), 0);
  // The group is local to this test and dies before the fixture's bar, so the buttons are removed
  // while it still exists. From here on day and week point to deleted buttons.
  bar.btns.clear();  // buttons leave their group when they go
  EXPECT_EQ(group.GetBtnsCount(), 0);
}

TEST_F(RectButtonTest, DraggingOutBeforeReleasingCancelsAndDraggingBackInClicks) {
  CWndRectButton* b = Add(u"Send");
  // The button spans x 4 to 74, so x = 300 lies outside it but still inside the bar, which is 410
  // wide.
  const CPoint in = Mid(b), out(300, 20);
  Inject(WM_MOUSEMOVE, in);
  Inject(WM_LBUTTONDOWN, in);
  Pump();
  EXPECT_EQ(b->GetBtnState(), EBDS_Pressed);
  EXPECT_EQ(bar.GetCaptureBtn(), b);
  Inject(WM_MOUSEMOVE, out);
  Pump();
  EXPECT_EQ(b->GetBtnState(), EBDS_Pressed);  // it holds the capture
  Inject(WM_LBUTTONUP, out);
  Pump();
  EXPECT_TRUE(top.seen.empty());
  EXPECT_EQ(b->GetBtnState(), EBDS_Normal);
  EXPECT_EQ(bar.GetCaptureBtn(), nullptr);

  // Without this jump the next press could count as the second half of a double click with the
  // press above.
  qtclock::Advance(2000);
  Inject(WM_LBUTTONDOWN, in);
  Inject(WM_MOUSEMOVE, out);
  Inject(WM_MOUSEMOVE, in);
  Inject(WM_LBUTTONUP, in);
  Pump();
  ASSERT_EQ(top.seen.size(), 1u);
  EXPECT_EQ(top.seen[0].code, -2);

  // the right button reports its own code; a disabled button says nothing
  top.seen.clear();
  Inject(WM_RBUTTONDOWN, in);
  Inject(WM_RBUTTONUP, in);
  Pump();
  ASSERT_EQ(top.seen.size(), 1u);
  // NM_RCLICK. The disabled button below must leave the count at this one entry.
  EXPECT_EQ(top.seen[0].code, -5);
  b->EnableBtn(false);
  Click(in);
  EXPECT_EQ(top.seen.size(), 1u);
  EXPECT_EQ(b->GetBtnState(), EBDS_Disable);
}

// The buffer szText holds 80 characters, so 79 remain beside the terminator. An index without a
// button still gets an answer, an empty string, rather than an untouched structure.
TEST_F(RectButtonTest, TipsAreCutTo79CharactersAndUnknownIndicesGetNone) {
  const CString longTip(u'T', 100);
  Add(u"Quit", longTip);
  Add(u"Help", u"Shows the help");
  struct {
    UINT_PTR index;
    int length;
  } cases[] = {{0, 79}, {1, 14}, {2, 0}, {65535, 0}};
  for (const auto& c : cases) {
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = bar.m_hWnd;
    info.hdr.idFrom = c.index;
    info.hdr.code = TTN_NEEDTEXTW;
    // Filling the buffer makes an untouched one visible: it would read as a row of # and not as an
    // empty tip.
    for (auto& ch : info.szText) ch = u'#';
    bar.SendMessage(WM_NOTIFY, c.index, reinterpret_cast<LPARAM>(&info));
    ASSERT_EQ(info.lpszText, info.szText) << c.index;
    EXPECT_EQ(CString(info.szText).GetLength(), c.length) << c.index;
  }
  TOOLINFO ti{};
  EXPECT_EQ(bar.OnToolHitTest(Mid(bar.btns[1].get()), &ti), 1);
  EXPECT_EQ(ti.uId, 1u);
  // The second button ends at x = 148, so nothing lies at 400 and the hit test gives -1 in place
  // of an index.
  EXPECT_EQ(bar.OnToolHitTest(CPoint(400, 20), &ti), -1);
}

TEST_F(RectButtonTest, DefaultColoursGiveAGradientUnpressedAndAFlatRedPressedLook) {
  CWndRectButton* b = Add(u"");  // no text: the fill alone
  Repaint();
  const CRect r = b->GetBtnRect();
  const int x = r.CenterPoint().x;
  EXPECT_EQ(Pixel(bar.m_hWnd, x, r.top + 1), RGB(190, 190, 190));
  bool sawEdge = false;
  // Looks for the light colour anywhere in the column, as the row where the gradient reaches it is
  // not fixed here.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) sawEdge |= Pixel(bar.m_hWnd, x, y) == RGB(250, 250, 250);
  EXPECT_TRUE(sawEdge);

  b->SetBtnText(u"IIIIII");
  b->SetBtnState(EBDS_Pressed);
  Repaint();
  int red = 0;
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    for (int xx = r.left + 2; xx < r.right - 2; ++xx) {
      const COLORREF c = Pixel(bar.m_hWnd, xx, y);
      // Only the ground and the text colour are allowed, so a gradient or the blended edge pixels
      // of smoothed text would fail. The loops leave out the outermost rows and columns, where the
      // border is.
      EXPECT_TRUE(c == RGB(190, 190, 190) || c == RGB(255, 0, 0)) << xx << "," << y;
      red += c == RGB(255, 0, 0);
    }
  }
  EXPECT_GT(red, 0);
}

TEST_F(RectButtonTest, ColourLookupFallsBackToTheNormalStateAndSettingKeepsNames) {
  CWndRectButton* b = Add(u"Tab");
  COLORREF c = 1;
  EXPECT_TRUE(b->GetColor(EBCT_Text, EBDS_Pressed, 0, c));
  EXPECT_EQ(c, RGB(255, 0, 0));
  // Index 5 is set for the normal state alone, so the focus lookup that follows can only find it
  // by falling back.
  b->SetColor(EBCT_Background, EBDS_Normal, 5, RGB(1, 2, 3), nullptr, false);
  EXPECT_TRUE(b->GetColor(EBCT_Background, EBDS_Focus, 5, c));
  EXPECT_EQ(c, RGB(1, 2, 3));
  EXPECT_TRUE(b->GetColor(EBCT_Border, EBDS_Focus, 7, c));  // falls to index 0 of the state's normal
  EXPECT_EQ(c, RGB(110, 110, 110));

  const DWORD key = CWndRectButton::CombineBtnColorIndex(EBCT_Background, EBDS_Normal, 5);
  EXPECT_EQ(key, 0x00000005u);
  // The key packs type, state and index as 0x00TTSSII: type 2, state 3 and index 1 give
  // 0x00020301. Background and normal are both 0, so the key above is just its index, 5.
  EXPECT_EQ(CWndRectButton::CombineBtnColorIndex(EBCT_Text, EBDS_Disable, 1), 0x00020301u);
  // No name was passed for this new entry, so it got one made from its index.
  EXPECT_EQ(b->GetBtnColorsRef().at(key).m_StrName, CString(u"颜色5"));
  EXPECT_EQ(b->GetBtnColorsRef().at(0).m_StrName, CString(u"背景边沿(Normal)"));
  b->SetColor(EBCT_Background, 0, RGB(9, 9, 9), u"Edge");  // every state; names stay
  EXPECT_TRUE(b->GetColor(EBCT_Background, EBDS_Pressed, 0, c));
  EXPECT_EQ(c, RGB(9, 9, 9));
  EXPECT_EQ(b->GetBtnColorsRef().at(0).m_StrName, CString(u"背景边沿(Normal)"));

  // copying a table takes only the keys the button has
  CWndRectButtonColorMap other;
  other[key] = CWndRectButtonColorValue(nullptr, u"x", RGB(4, 5, 6));
  // No colour of the button has this key, so SetBtnColors must skip the entry and not add it.
  other[0x00FF0000] = CWndRectButtonColorValue(nullptr, u"y", 7);
  b->SetBtnColors(other, false);
  EXPECT_TRUE(b->GetColor(EBCT_Background, EBDS_Normal, 5, c));
  EXPECT_EQ(c, RGB(4, 5, 6));
  EXPECT_EQ(b->GetBtnColorsRef().count(0x00FF0000), 0u);
}

TEST_F(RectButtonTest, AMenuButtonNarrowerThanItsArrowIsAllArrow) {
  // Put in by hand because Add makes plain buttons only. The 15-pixel rectangle below is set after
  // that, with no layout run to widen it to 70.
  bar.btns.push_back(std::make_unique<CWndRectMenuButton>(&bar, &top, 300, u"More", u"", 1));
  auto* menu = static_cast<CWndRectMenuButton*>(bar.btns.back().get());
  menu->MoveBtn(CRect(10, 4, 25, 28), false);
  CRect arrow;
  menu->GetRightRect(arrow);
  EXPECT_EQ(arrow, menu->GetBtnRect());
  Click(CPoint(12, 10));
  ASSERT_EQ(top.seen.size(), 1u);
  EXPECT_EQ(top.seen[0].value, 1);
  EXPECT_TRUE(menu->IsMenuPartClicked());

  // a wide split button: the text part clicks as a plain button
  menu->MoveBtn(CRect(10, 4, 110, 28), false);
  top.seen.clear();
  Click(CPoint(30, 16));
  ASSERT_EQ(top.seen.size(), 1u);
  EXPECT_EQ(top.seen[0].value, 0);
  // With the button spanning 10 to 110, x = 100 falls in the arrow part at its right end, and x =
  // 30 above in the text.
  Click(CPoint(100, 16));
  ASSERT_EQ(top.seen.size(), 2u);
  EXPECT_EQ(top.seen[1].value, 1);
}

// The button takes the fourth, disabled picture, and the first three only when they are one
// object. Four different pictures give 1 deletion, one object in all places also 1, three shared
// plus a separate fourth 2.
TEST_F(RectButtonTest, AButtonDeletesOnlyThePicturesItOwns) {
  struct {
    int arrangement;  // 0 four different, 1 one object, 2 three shared and a disabled one
    int deleted;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}};
  for (const auto& c : cases) {
    int deleted = 0;
    std::vector<CWatchedPicture*> own;
    for (int i = 0; i < 4; ++i) own.push_back(new CWatchedPicture(&deleted));
    Gdiplus::Image* p[4] = {own[0], own[1], own[2], own[3]};
    if (c.arrangement == 1) p[1] = p[2] = p[3] = p[0];
    if (c.arrangement == 2) p[1] = p[2] = p[0];
    {
      CWndRectButton b(&bar, &top, 1, p[0], p[1], p[2], p[3], u"");
    }
    // Compared before the loop below, whose own deletes raise the same counter.
    EXPECT_EQ(deleted, c.deleted) << c.arrangement;
    // what the button left belongs to the caller
    for (int i = 0; i < 4; ++i) {
      // Mirrors the ownership rule: a picture the button has deleted must not be deleted again,
      // and those never handed to it would otherwise leak.
      bool owned = (c.arrangement == 0 && i == 3) || (c.arrangement == 1 && i == 0) ||
                   (c.arrangement == 2 && (i == 0 || i == 3));
      if (!owned) delete own[i];
    }
  }
}

TEST_F(RectButtonTest, AGreyedPictureShowsItsLuminance) {
  auto* picture = new Gdiplus::Bitmap(20, 16);
  {
    Gdiplus::Graphics g(picture);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 200, 100, 50));
    g.FillRectangle(&brush, 0, 0, 20, 16);
  }
  // One picture fills the first three places, so the button owns it and the test does not delete
  // it. With none for the disabled state, the button has to grey this one.
  bar.btns.push_back(std::make_unique<CWndRectButton>(&bar, &top, 7, picture, picture, picture, nullptr, u""));
  CWndRectButton* b = bar.btns.back().get();
  b->SetDrawStyle(EDS_Style2);
  b->MoveBtn(CRect(10, 4, 50, 30), false);
  b->EnableBtn(false);
  Repaint();
  const COLORREF c = Pixel(bar.m_hWnd, 30, 17);
  // 59.8 + 58.7 + 5.7 = 124.2, cut to 124; the tolerance of 1 allows for rounding in the drawing.
  const int lum = static_cast<int>(0.299 * 200 + 0.587 * 100 + 0.114 * 50);
  EXPECT_NEAR(GetRValue(c), lum, 1);
  EXPECT_NEAR(GetGValue(c), lum, 1);
  EXPECT_NEAR(GetBValue(c), lum, 1);
}

TEST_F(RectButtonTest, OversizedRectanglesAreEmptiedAndMeasuresFollowTheContent) {
  CWndRectButton* b = Add(u"Cancel order");
  b->MoveBtn(CRect(0, 0, 2500, 20), false);
  EXPECT_TRUE(b->GetBtnRect().IsRectEmpty());
  // A rectangle given with its corners swapped is put in order, whereas the 2500-wide one above is
  // emptied.
  b->MoveBtn(CRect(60, 30, 10, 4), false);
  EXPECT_EQ(b->GetBtnRect(), CRect(10, 4, 60, 30));
  CClientDC dc(&bar);
  // Starts as true, so the false expected below must have been written by the call.
  bool pic = true;
  const CSize text = b->MeasureBtnRect(&dc, &pic);
  EXPECT_FALSE(pic);
  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = 12;
  const char16_t face[] = u"新宋体";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  // The button measures in its own font, so the same one is selected here. The margins add 14
  // across and 6 down: text of 72 x 12 would measure 86 x 18.
  EXPECT_EQ(text, dc.GetTextExtent(CString(u"Cancel order")) + CSize(14, 6));
  // The font is destroyed before dc, and GDI does not delete a font that is still selected into a
  // device context.
  dc.SelectObject(old);
  b->SetBtnBehavior(EBB_Separator);
  EXPECT_EQ(b->MeasureBtnRect(&dc).cx, 2);
  EXPECT_EQ(b->GetBtnTextExtend(&dc).cx, 2);
  b->EnableBtn(false);
  EXPECT_EQ(b->GetBtnState(), EBDS_Normal);  // separators never become disabled
}
