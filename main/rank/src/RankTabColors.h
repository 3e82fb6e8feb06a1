// The skin's colours of a ranking view's tab bar: texts from three-colour
// set 1, backgrounds and frame from set 0, the bar's ground as given.
#pragma once

#include "GuiTabWnd.h"
#include "SkinManager.h"

inline void ApplySkinTabColors(CGuiTabWnd& Tabs, unsigned long clrGround) {
  if (!Tabs.m_hWnd) return;
  unsigned long t[3] = {}, b[3] = {};
  CSkinManager& s = CSkinManager::Ins();
  s.GetThreeColor(static_cast<E_SkinThreeColor>(1), t[0], t[1], t[2]);
  s.GetThreeColor(static_cast<E_SkinThreeColor>(0), b[0], b[1], b[2]);
  Tabs.SetTabTextColor(t[0], t[2]);
  Tabs.SetTabBkColor(b[0], b[2]);
  Tabs.SetBkGround(FALSE, clrGround, 0, 0, 1, 0);
  Tabs.SetTabFrameColor(b[2]);
  Tabs.Invalidate();
}

// The skin's ground of tab bars (one-colour 0), else the given colour.
inline unsigned long SkinTabGround(unsigned long clrDefault) {
  unsigned long bk = clrDefault;
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(0), bk);
  return bk;
}
