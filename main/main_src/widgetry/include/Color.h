// One colour held as red, green and blue bytes and as hue, luminance and
// saturation, each side converted from the other when first asked for; a
// table of 140 named colours and a six-digit hexadecimal text form.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

class CColor {
 public:
  CColor() = default;
  CColor(unsigned long clr);  // NOLINT: converts like a colour value
  CColor(const CColor&) = default;
  CColor& operator=(const CColor&) = default;

  operator unsigned long() const;

  void SetRed(int iRed);
  void SetGreen(int iGreen);
  void SetBlue(int iBlue);
  void SetRGB(int iRed, int iGreen, int iBlue);
  int GetRed() const;
  int GetGreen() const;
  int GetBlue() const;

  void SetHue(float fHue);
  void SetSaturation(float fSaturation);
  void SetLuminance(float fLuminance);
  void SetHLS(float fHue, float fLuminance, float fSaturation);
  float GetHue() const;
  float GetSaturation() const;
  float GetLuminance() const;

  void ToHLS() const;
  void ToRGB() const;

  // "RRGGBB", upper case, red first.
  CString GetString() const;
  // Three hexadecimal fields of up to two digits; false (and black) when
  // fewer than three are read.
  bool SetString(const char16_t* pszText);
  static CColor FromString(const char16_t* pszText);

  // The name of the last table entry with this exact value, else "#RRGGBB".
  CString GetName() const;
  static int GetNumNames() { return 140; }
  static const char16_t* GetNameFromIndex(int i);
  static CColor GetColorFromIndex(int i);

 private:
  static unsigned char ToRGB1(float fM1, float fM2, float fHue);

  mutable unsigned long m_colour = 0;
  mutable float m_hue = 0, m_saturation = 0, m_luminance = 0;
  mutable bool m_bIsRGB = true;
  mutable bool m_bIsHLS = false;
};
