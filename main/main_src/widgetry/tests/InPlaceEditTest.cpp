// The grid's in-place editor driven by real keys: how the first key seeds the
// text, which keys end editing and what the owner is told, and how far the
// editor widens.
#include "InPlaceEdit.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

struct T_End {
  int row, col;
  LONG key;
  CString text;
  UINT_PTR from;
};

// Plays the grid that owns the editor. It keeps end-edit notifications in the order they arrive
// and answers them itself; other messages, including WM_NOTIFY with another code, go on to
// CTopWnd.
class CGridStandIn : public CTopWnd {
 public:
  std::vector<T_End> ends;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_NOTIFY) {
      auto* info = reinterpret_cast<T_GridDispInfo*>(l);
      if (static_cast<int>(info->hdr.code) == CInPlaceEdit::kEndEditCode) {
        EXPECT_EQ(info->item.mask, 5u);
        // The pointer in a WM_NOTIFY is good only while the message is handled, so the fields are
        // copied out for the test to read later.
        ends.push_back({info->item.row, info->item.col, info->item.lParam, info->item.strText, info->hdr.idFrom});
        return 0;
      }
    }
    return CTopWnd::WindowProc(m, w, l);
  }
};

class InPlaceEditTest : public ::testing::Test {
 protected:
  CGridStandIn grid;
  HWND hEdit = nullptr;
  CInPlaceEdit* edit = nullptr;

  void SetUp() override { ASSERT_TRUE(grid.Make(40, 40, 300, 200)); }
  // The arguments 8, 3 and 4 come back in the notification as idFrom, row and column. hEdit is
  // kept beside edit so that Text() and Closed() work through the handle and need not touch the
  // object once the window may be gone.
  void Open(const char16_t* text, UINT firstKey, CRect rect = CRect(20, 20, 120, 42)) {
    edit = new CInPlaceEdit(&grid, rect, 0, 8, 3, 4, text, firstKey);
    hEdit = edit->m_hWnd;
    ASSERT_TRUE(::IsWindow(hEdit));
    Pump();
  }
  // The key goes in at the grid's window, not at the editor's. Text travels only with the press,
  // and the queue is pumped before returning, so a test can check the outcome at once.
  void Key(UINT vk, const char16_t* text = nullptr) {
    QtInjectKey(grid.m_hWnd, vk, TRUE, text);
    QtInjectKey(grid.m_hWnd, vk, FALSE);
    Pump();
  }
  CString Text() const {
    CString s;
    CWnd::FromHandle(hEdit)->GetWindowText(s);
    return s;
  }
  bool Closed() {
    return PumpUntil([&] { return !::IsWindow(hEdit); });
  }
};

}  // namespace

TEST_F(InPlaceEditTest, ReturnNotifiesWithKeyZeroAndClosesTheEditor) {
  Open(u"12.50", VK_LBUTTON);
  Key('7', u"7");
  Key(VK_RETURN);
  ASSERT_TRUE(Closed());
  ASSERT_EQ(grid.ends.size(), 1u);  // not again when its focus goes with the window
  EXPECT_EQ(grid.ends[0].key, 0);
  EXPECT_EQ(grid.ends[0].text, CString(u"12.507"));  // the caret started after the text
  EXPECT_EQ(grid.ends[0].row, 3);
  EXPECT_EQ(grid.ends[0].col, 4);
  EXPECT_EQ(grid.ends[0].from, 8u);
}

TEST_F(InPlaceEditTest, TabNotifiesWithNineAndAnExitArrowWithItsKey) {
  Open(u"Willowdale", VK_F2);
  Key(VK_TAB);
  ASSERT_TRUE(Closed());
  ASSERT_EQ(grid.ends.size(), 1u);
  EXPECT_EQ(grid.ends[0].key, 9);

  // The Tab half left one entry, which would otherwise be read as the arrow's.
  grid.ends.clear();
  // Opened with Return, the editor ends on an arrow; opened with the mouse, it keeps the arrow for
  // the caret, as a later test shows.
  Open(u"Willowdale", VK_RETURN);
  Key(VK_DOWN);
  ASSERT_TRUE(Closed());
  ASSERT_GE(grid.ends.size(), 1u);
  EXPECT_EQ(grid.ends[0].key, static_cast<LONG>(VK_DOWN));
}

TEST_F(InPlaceEditTest, EscapeSendsNothingAndClosesTheEditor) {
  Open(u"Brackenfield", VK_LBUTTON);
  Key('x', u"x");
  Key(VK_ESCAPE);
  ASSERT_TRUE(Closed());
  EXPECT_TRUE(grid.ends.empty());
}

TEST_F(InPlaceEditTest, EscapeReachingTheCharacterHandlingRestoresTheTextAndNotifies) {
  Open(u"Brackenfield", VK_LBUTTON);
  Key('x', u"x");
  // Key(VK_ESCAPE) closes the editor with no notification, so the character is sent straight to
  // the editor to reach its WM_CHAR branch.
  edit->SendMessage(WM_CHAR, VK_ESCAPE, 0);
  ASSERT_TRUE(Closed());
  ASSERT_GE(grid.ends.size(), 1u);
  EXPECT_EQ(grid.ends[0].key, 27);
  EXPECT_EQ(grid.ends[0].text, CString(u"Brackenfield"));
}

TEST_F(InPlaceEditTest, TheFirstKeySeedsTheText) {
  struct {
    UINT key;
    const char16_t* expected;
  } cases[] = {
      {'5', u"5"},           // typed: replaces the text
      {VK_BACK, u"Fernhil"},  // deletes the last character
      {VK_LBUTTON, u"Fernhill"},
      {VK_SPACE, u"Fernhill"},
  };
  for (const auto& c : cases) {
    grid.ends.clear();
    Open(u"Fernhill", c.key);
    EXPECT_EQ(Text(), CString(c.expected)) << c.key;
    edit->EndEdit();
    ASSERT_TRUE(Closed());
    ASSERT_EQ(grid.ends.size(), 1u) << c.key;
    EXPECT_EQ(grid.ends[0].text, CString(c.expected));
  }
}

TEST_F(InPlaceEditTest, ArrowsMoveInsideWhenStartedWithTheMouseAndHomeEndNeverExit) {
  Open(u"Oakridge", VK_LBUTTON);
  // Two steps left from the end of the eight letters put the caret after the sixth, so the dash
  // lands between "Oakrid" and "ge".
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key('-', u"-");
  EXPECT_EQ(Text(), CString(u"Oakrid-ge"));
  EXPECT_TRUE(grid.ends.empty());

  edit->EndEdit();
  ASSERT_TRUE(Closed());
  // The first key replaces the text with "9". Home then moves the caret before it instead of
  // closing the editor, so typing 1 gives "19".
  Open(u"Oakridge", '9');
  Key(VK_HOME);
  Key('1', u"1");
  EXPECT_TRUE(::IsWindow(hEdit));
  EXPECT_EQ(Text(), CString(u"19"));
}

TEST_F(InPlaceEditTest, TypingWidensTheEditorUpToTheParentsEdge) {
  Open(u"", VK_LBUTTON, CRect(200, 20, 240, 42));
  // The editor starts 40 pixels wide. Its left side must stay at 200 while the right side grows
  // and stops at the client edge.
  for (int i = 0; i < 30; ++i) Key('W', u"W");
  CRect r;
  edit->GetWindowRect(&r);
  grid.ScreenToClient(&r);
  CRect client;
  grid.GetClientRect(&client);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(edit->GetEditRect(), r);
}
