#include "GuiTabSkin.h"

#include "GuiTabWnd.h"
#include "SkinManager.h"

void ApplySkinTabColors(CGuiTabWnd& Tabs) {
  CSkinManager& skin = CSkinManager::Ins();
  unsigned long n = 0, h = 0, p = 0, bk = 0;
  skin.GetThreeColor(1, n, h, p);
  Tabs.SetTabTextColor(n, p);
  skin.GetThreeColor(0, n, h, p);
  Tabs.SetTabBkColor(n, p);
  Tabs.SetTabFrameColor(p);
  skin.GetOneColor(0, bk);
  Tabs.SetBkGround(FALSE, bk, 0, 0, 1, 0);
}
