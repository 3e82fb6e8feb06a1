// The control base: its green paint, creation over a placeholder, and the key
// hooks that see key messages before translation.
#include "ControlBase.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

struct T_Hook {
  UINT message, code, repeat, flags;
};

// Records every hook call; swallows the key-down of 'A' and the character 'x'.
class CKeyPanel : public CControlBase {
 public:
  std::vector<T_Hook> hooks;
  std::vector<UINT> dispatched;  // key and character messages that reached the window
  BOOL TestKeyDown(UINT c, UINT r, UINT f) override {
    hooks.push_back({WM_KEYDOWN, c, r, f});
    return c == 'A';
  }
  BOOL TestChar(UINT c, UINT r, UINT f) override {
    hooks.push_back({WM_CHAR, c, r, f});
    return c == 'x';
  }
  BOOL TestKeyUp(UINT c, UINT r, UINT f) override {
    hooks.push_back({WM_KEYUP, c, r, f});
    return FALSE;
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST) dispatched.push_back(m);
    return CControlBase::WindowProc(m, w, l);
  }
  int Count(UINT message, UINT code) const {
    int n = 0;
    for (const auto& h : hooks)
      if (h.message == message && h.code == code) ++n;
    return n;
  }
};

}  // namespace

TEST(ControlBase, ABarePanelPaintsPureGreen) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(40, 40, 300, 200));
  CControlBase panel;
  CRect r(20, 30, 220, 150);
  ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &top, &r, 1001));
  EXPECT_EQ(panel.m_pParent, &top);
  EXPECT_EQ(panel.GetDlgCtrlID(), 1001);
  EXPECT_EQ(panel.GetStyle() & 0xFFFF0000u, static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  Pump();
  for (CPoint p : {CPoint(0, 0), CPoint(199, 0), CPoint(100, 60), CPoint(0, 119), CPoint(199, 119)})
    EXPECT_EQ(Pixel(panel.m_hWnd, p.x, p.y), RGB(0, 255, 0)) << p.x << "," << p.y;
  EXPECT_EQ(Pixel(top.m_hWnd, 10, 10), RGB(255, 255, 255));  // nothing outside it
  EXPECT_EQ(CountColour(panel.m_hWnd, CRect(0, 0, 200, 120), RGB(0, 255, 0)), 200 * 120);
}

TEST(ControlBase, TakesThePlaceOfAPlaceholderOrCreatesNothing) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(40, 40, 300, 200));
  CStatic placeholder;
  ASSERT_TRUE(placeholder.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 12, 110, 62), &top, 2000));
  CControlBase missing;
  EXPECT_FALSE(missing.CreateFromStatic(WS_CHILD | WS_VISIBLE, &top, 2999, 2001));
  EXPECT_EQ(missing.m_pParent, &top);
  EXPECT_EQ(missing.m_hWnd, nullptr);
  EXPECT_TRUE(placeholder.IsWindowVisible());
  CControlBase noParent;
  EXPECT_FALSE(noParent.CreateFromStatic(WS_CHILD | WS_VISIBLE, nullptr, 2000, 2001));

  CControlBase panel;
  ASSERT_TRUE(panel.CreateFromStatic(WS_CHILD | WS_VISIBLE, &top, 2000, 2001));
  EXPECT_FALSE(placeholder.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(placeholder.m_hWnd));
  CRect w;
  panel.GetWindowRect(&w);
  top.ScreenToClient(&w);
  EXPECT_EQ(w, CRect(10, 12, 110, 62));
  EXPECT_EQ(top.GetDlgItem(2001)->m_hWnd, panel.m_hWnd);
}

TEST(ControlBase, KeyHooksSeeKeysBeforeTranslationAndSwallowThem) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(40, 40, 300, 200));
  CKeyPanel panel;
  CRect r(0, 0, 200, 100);
  ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, &top, &r, 1));
  panel.SetFocus();
  Pump();

  // a swallowed key-down is neither dispatched nor translated: no WM_CHAR
  QtInjectKey(top.m_hWnd, 'A', TRUE);
  QtInjectKey(top.m_hWnd, 'A', FALSE);
  Pump();
  EXPECT_EQ(panel.Count(WM_KEYDOWN, 'A'), 1);
  EXPECT_EQ(panel.Count(WM_CHAR, 'a'), 0);
  EXPECT_EQ(panel.Count(WM_KEYUP, 'A'), 1);
  EXPECT_EQ(std::vector<UINT>(panel.dispatched), std::vector<UINT>{WM_KEYUP});
  ASSERT_FALSE(panel.hooks.empty());
  EXPECT_EQ(panel.hooks[0].repeat, 1u);

  // one that is let through is translated, and its character offered too
  panel.hooks.clear();
  panel.dispatched.clear();
  QtInjectKey(top.m_hWnd, 'B', TRUE);
  QtInjectKey(top.m_hWnd, 'B', FALSE);
  Pump();
  EXPECT_EQ(panel.Count(WM_KEYDOWN, 'B'), 1);
  EXPECT_EQ(panel.Count(WM_CHAR, 'b'), 1);
  EXPECT_EQ(panel.dispatched, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));

  // a swallowed character never reaches the window
  panel.dispatched.clear();
  QtInjectKey(top.m_hWnd, 'X', TRUE);
  Pump();
  EXPECT_EQ(panel.Count(WM_CHAR, 'x'), 1);
  EXPECT_EQ(panel.dispatched, std::vector<UINT>{WM_KEYDOWN});
  QtInjectKey(top.m_hWnd, 'X', FALSE);
  Pump();

  // Alt+Q: the system key-down reaches the key-down hook with the context
  // bit in its flags; the system key-up and character reach no hook
  panel.hooks.clear();
  QtInjectKey(top.m_hWnd, VK_MENU, TRUE);
  QtInjectKey(top.m_hWnd, 'Q', TRUE);
  QtInjectKey(top.m_hWnd, 'Q', FALSE);
  QtInjectKey(top.m_hWnd, VK_MENU, FALSE);
  Pump();
  bool sawQ = false;
  for (const auto& h : panel.hooks) {
    EXPECT_FALSE(h.message == WM_KEYUP && h.code == 'Q') << "a system key-up reached a hook";
    EXPECT_NE(h.message, WM_CHAR) << "a system character reached a hook";
    if (h.message == WM_KEYDOWN && h.code == 'Q') {
      sawQ = true;
      EXPECT_TRUE(h.flags & KF_ALTDOWN);
    }
  }
  EXPECT_TRUE(sawQ);

  // an extended key's release arrives with its flags as a non-negative word
  panel.hooks.clear();
  QtInjectKey(top.m_hWnd, VK_RIGHT, TRUE);
  QtInjectKey(top.m_hWnd, VK_RIGHT, FALSE);
  Pump();
  ASSERT_EQ(panel.Count(WM_KEYUP, VK_RIGHT), 1);
  for (const auto& h : panel.hooks)
    if (h.message == WM_KEYUP) {
      EXPECT_EQ(h.flags & 0xFF00u, 0xC100u);
      EXPECT_LE(h.flags, 0xFFFFu);
    }
}
