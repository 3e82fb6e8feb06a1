// The face attribute keys of a skin: a colour's or font's key of the current
// skin turned into the key of either skin, and a font's five keys with the
// defaults of its numbers.
#pragma once

#include "FaceScheme.h"

namespace facekeys {

// The key of skin iSkin (0 black, 1 white) for a key of the current skin.
CString SkinKey(int iSkin, const CString& StrCurrentKey);
int CurrentSkin();

struct T_FontKeys {
  CString name, nums[4];  // height, weight, character set, output precision
  int defaults[4];
};
T_FontKeys FontKeys(int iFont, int iSkin);

}  // namespace facekeys
