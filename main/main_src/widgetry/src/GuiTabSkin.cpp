#include "GuiTabSkin.h"

#include "GuiTabWnd.h"
#include "SkinManager.h"

void ApplySkinTabColors(CGuiTabWnd& Tabs) { ApplySkinTabColors(Tabs, SkinTabGround(0)); }

void ApplySkinTabColors(CGuiTabWnd& Tabs, unsigned long clrGround) {
  CSkinManager& skin = CSkinManager::Ins();
  unsigned long t[3] = {}, b[3] = {};
  skin.GetThreeColor(static_cast<E_SkinThreeColor>(1), t[0], t[1], t[2]);
  skin.GetThreeColor(static_cast<E_SkinThreeColor>(0), b[0], b[1], b[2]);
  Tabs.SetTabTextColor(t[0], t[2]);
  Tabs.SetTabBkColor(b[0], b[2]);
  Tabs.SetTabFrameColor(b[2]);
  Tabs.SetBkGround(FALSE, clrGround, 0, 0, 1, 0);
  if (Tabs.m_hWnd) Tabs.Invalidate();
}

unsigned long SkinTabGround(unsigned long clrDefault) {
  unsigned long bk = clrDefault;
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(0), bk);
  return bk;
}
