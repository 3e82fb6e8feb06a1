// Whether a face is installed, and "宋体" when it is not. The installed faces
// are enumerated once per process and shared by every factory.
#pragma once

#include "AfxString.h"
#include "Gdi.h"

#include <vector>

class CFontFactory {
 public:
  CFontFactory();
  virtual ~CFontFactory();
  // A copy has no fallback text of its own yet (it never shares one).
  CFontFactory(const CFontFactory&);
  CFontFactory& operator=(const CFontFactory&);

  // The name itself when the face is installed (exact, case-sensitive), else
  // this factory's fallback text "宋体", valid until its next fallback.
  const char16_t* GetExistFontName(const char16_t* pszFontName);

  static const std::vector<CString>& GetFontNames() { return m_vFontName; }

 private:
  int AssertFontIsExist(const char16_t* pszFontName) const;
  static void GetEnumSystemFont();
  static int CALLBACK EnumFamScreenCallBackEx(const LOGFONTW* pLogFont, const TEXTMETRICW* pMetric, DWORD dwType,
                                              LPARAM lParam);
  static void ReleaseFontName(char16_t* pszName);

  char16_t* m_pszFallback = nullptr;

  static std::vector<CString> m_vFontName;
  static bool m_bIsEnumFont;
};

extern CFontFactory gFontFactory;
