// The current skin's colours on a tab bar: tab texts (three-colour set 1)
// and backgrounds (set 0), normal and selected, the frame (set 0's selected)
// and the bar's plain ground.
#pragma once

class CGuiTabWnd;

// the ground is the skin's tab-bar ground (one-colour 0)
void ApplySkinTabColors(CGuiTabWnd& Tabs);
void ApplySkinTabColors(CGuiTabWnd& Tabs, unsigned long clrGround);

// The skin's ground of tab bars (one-colour 0), else the given colour.
unsigned long SkinTabGround(unsigned long clrDefault);
