// The current skin's colours on a tab bar: tab texts and backgrounds
// (normal and selected), the frame and the bar's plain background.
#pragma once

class CGuiTabWnd;

void ApplySkinTabColors(CGuiTabWnd& Tabs);
