#include "FontFactory.h"

#include "WindowDC.h"

#include <cstring>

std::vector<CString> CFontFactory::m_vFontName;
bool CFontFactory::m_bIsEnumFont = false;

CFontFactory gFontFactory;

CFontFactory::CFontFactory() { GetEnumSystemFont(); }

CFontFactory::~CFontFactory() { ReleaseFontName(m_pszFallback); }

CFontFactory::CFontFactory(const CFontFactory&) : m_pszFallback(nullptr) {}

CFontFactory& CFontFactory::operator=(const CFontFactory& other) { return *this; }

void CFontFactory::ReleaseFontName(char16_t* pszName) { delete[] pszName; }

int CALLBACK CFontFactory::EnumFamScreenCallBackEx(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM) {
  if (!pLogFont) return 1;
  const CString name(reinterpret_cast<const ENUMLOGFONTEXW*>(pLogFont)->elfLogFont.lfFaceName);
  for (const CString& n : m_vFontName)
    if (n == name) return 1;
  m_vFontName.push_back(name);
  return 1;
}

void CFontFactory::GetEnumSystemFont() {
  if (m_bIsEnumFont) return;
  HDC dc = ::GetWindowDC(nullptr);
  if (!dc) return;
  LOGFONTW lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfCharSet = DEFAULT_CHARSET;
  const int r = ::EnumFontFamiliesExW(dc, &lf, &CFontFactory::EnumFamScreenCallBackEx, 0, 0);
  ::ReleaseDC(nullptr, dc);
  if (r) m_bIsEnumFont = true;
}

int CFontFactory::AssertFontIsExist(const char16_t* pszFontName) const {
  if (!pszFontName) return 0;
  const CString name(pszFontName);
  for (const CString& n : m_vFontName)
    if (n == name) return 1;
  return 0;
}

const char16_t* CFontFactory::GetExistFontName(const char16_t* pszFontName) {
  if (AssertFontIsExist(pszFontName)) return pszFontName;
  ReleaseFontName(m_pszFallback);
  m_pszFallback = new char16_t[6]{u'宋', u'体', 0, 0, 0, 0};
  return m_pszFallback;
}
