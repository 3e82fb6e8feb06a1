// What the drop-down controls share: their arrows, drawn by the library and
// registered as bitmap resources once, before the first control that loads
// them: 6005 (12 x 24, normal above hover) and 6135 (16 x 25, two 16 x 12
// images at y 0 and y 13); and their font.
#pragma once

#include "AfxWin.h"

void RegisterComboPictures();
// "Arial" when installed, else "宋体", of that character height.
void CreateDropFont(CFont& font, int nCharHeight);
