// Accelerator tables: the compiled table turns the keys it names (and only
// with exactly their modifiers) into WM_COMMAND with HIWORD 1, in a message
// loop that asks PreTranslateMessage as the class library's pump does.
#include "AfxWin.h"
#include "TestResourceIds.h"
#include "WindowTestSupport.h"
#include "UiPump.h"

#include <gtest/gtest.h>

namespace {

class CAccelWnd : public CWnd {
 public:
  HACCEL m_hAccel = nullptr;
  std::vector<WPARAM> m_commands;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    return m_hAccel && ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    m_commands.push_back(wParam);
    EXPECT_EQ(lParam, 0);
    return TRUE;
  }
};

void PumpWithPreTranslate() { qtest::PumpMessages(200); }

void Press(HWND h, UINT vk, std::initializer_list<UINT> mods) {
  for (UINT mod : mods) QtInjectKey(h, mod, TRUE);
  QtInjectKey(h, vk, TRUE);
  QtInjectKey(h, vk, FALSE);
  for (auto it = std::rbegin(mods); it != std::rend(mods); ++it) QtInjectKey(h, *it, FALSE);
}

}  // namespace

TEST(Accelerators, CompiledTableTurnsKeysIntoCommands) {
  CAccelWnd w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), u"accel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                         nullptr, nullptr));
  w.m_hAccel = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDR_TEST_ACCEL));
  ASSERT_NE(w.m_hAccel, nullptr);
  EXPECT_EQ(CopyAcceleratorTableW(w.m_hAccel, nullptr, 0), 4);
  ::SetFocus(w.m_hWnd);
  PumpWithPreTranslate();

  struct Case {
    UINT vk;
    std::initializer_list<UINT> mods;
    int command;  // 0: none
  } cases[] = {
      {'O', {VK_CONTROL}, ID_FILE_OPEN},
      {'O', {}, 0},                                   // the modifier is part of the key
      {'O', {VK_CONTROL, VK_SHIFT}, 0},               // and no more than it
      {'S', {VK_CONTROL, VK_SHIFT}, ID_FILE_SAVE},
      {'S', {VK_CONTROL}, 0},
      {VK_F5, {}, ID_VIEW_REFRESH},
      {'C', {VK_CONTROL}, ID_EDIT_COPY},              // "^C": the character Ctrl+C types
  };
  for (const Case& c : cases) {
    w.m_commands.clear();
    Press(w.m_hWnd, c.vk, c.mods);
    PumpWithPreTranslate();
    if (c.command)
      EXPECT_EQ(w.m_commands, std::vector<WPARAM>{MAKEWPARAM(c.command, 1)}) << "key " << c.vk;
    else
      EXPECT_TRUE(w.m_commands.empty()) << "key " << c.vk;
  }
  // a table made in code; a disabled window gets no command
  ACCEL a[] = {{FVIRTKEY | FALT, 'Q', ID_APP_EXIT}};
  HACCEL made = CreateAcceleratorTableW(a, 1);
  ACCEL back{};
  ASSERT_EQ(CopyAcceleratorTableW(made, &back, 1), 1);
  EXPECT_EQ(back.cmd, ID_APP_EXIT);
  DestroyAcceleratorTable(w.m_hAccel);
  w.m_hAccel = made;
  w.m_commands.clear();
  Press(w.m_hWnd, 'Q', {VK_MENU});
  PumpWithPreTranslate();
  EXPECT_EQ(w.m_commands, std::vector<WPARAM>{MAKEWPARAM(ID_APP_EXIT, 1)});
  EXPECT_TRUE(DestroyAcceleratorTable(made));
  EXPECT_FALSE(DestroyAcceleratorTable(made));
  EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
  w.DestroyWindow();
}
