#include "FaceKeys.h"

#include "SkinManager.h"

namespace facekeys {

CString SkinKey(int iSkin, const CString& StrCurrentKey) {
  CString base = StrCurrentKey;
  for (const char16_t* suffix : {u"_Black", u"_White"}) {
    const int n = static_cast<int>(std::char_traits<char16_t>::length(suffix));
    if (base.GetLength() > n && base.Right(n) == suffix) base = base.Left(base.GetLength() - n);
  }
  return CFaceScheme::GetSkinKeyNameVal(iSkin, base);
}

int CurrentSkin() { return static_cast<int>(CSkinManager::Ins().GetSkinType()); }

T_FontKeys FontKeys(int iFont, int iSkin) {
  T_FontKeys k;
  CString n, h, w, c, p;
  CFaceScheme::SetKeyNames(E_SysFont(iFont), n, h, w, c, p);
  k.name = SkinKey(iSkin, n);
  const CString cur[4] = {h, w, c, p};
  // the default table orders big, normal, small, text
  static const int base[ESFCount] = {4, 8, 0, 12};
  for (int i = 0; i < 4; ++i) {
    k.nums[i] = SkinKey(iSkin, cur[i]);
    const T_SysDefaultFontObject* d = CFaceScheme::GetSysDefaultFontObject(base[iFont] + i);
    k.defaults[i] = d ? d->m_iDefault : 0;
  }
  return k;
}

}  // namespace facekeys
