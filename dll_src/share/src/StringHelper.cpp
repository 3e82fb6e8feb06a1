/*
 * Stateless helpers that split text, turn colours into hex and back, change flag bits and copy
 * memory. The two splitters differ in how they treat empty pieces and what the output array
 * already holds.
 */
#include "StringHelper.h"

#include <cstdio>
#include <cstring>

// Each character of StrSeparators is a separator by itself, and results are appended to what
// aStrOut holds. With "," the text "a,,b" gives "a", "" and "b", but "a," gives just "a".
void DivideStr(CString StrText, CStringArray& aStrOut, const CString& StrSeparators) {
  const std::u16string& text = StrText.Str();
  const std::u16string& seps = StrSeparators.Str();
  if (text.empty()) {
    aStrOut.Add(CString());
    return;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(seps, pos);
    if (end == std::u16string::npos) end = text.size();
    aStrOut.Add(CString(text.substr(pos, end - pos)));
    pos = end + 1;  // the token and the one separator after it
  }
}

void SplitString(const CString& StrText, WCHAR chSeparator, CStringArray& aStrOut) {
  aStrOut.RemoveAll();
  const std::u16string& text = StrText.Str();
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(chSeparator, pos);
    if (end == std::u16string::npos) end = text.size();
    // Empty pieces are dropped: "a,,b" gives two entries.
    if (end > pos) aStrOut.Add(CString(text.substr(pos, end - pos)));
    pos = end + 1;
  }
}

CString ColorRefToStr(COLORREF clr) {
  CString s;
  s.Format(u"%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
  return s;
}

COLORREF StrToColorRef(const char* pszText) {
  if (!pszText) return 0;
  unsigned r = 0, g = 0, b = 0;
  std::sscanf(pszText, "%2X%2X%2X", &r, &g, &b);
  // Red sits in the lowest byte: "FF8000" gives 255 + 128 * 256 + 0 = 33023.
  return (r & 0xFF) + (g & 0xFF) * 256 + (b & 0xFF) * 65536;
}

void AddFlag(DWORD& dwFlags, DWORD dwBits) { dwFlags |= dwBits; }
void RemoveFlag(DWORD& dwFlags, DWORD dwBits) { dwFlags &= ~dwBits; }
DWORD CheckFlag(DWORD dwFlags, DWORD dwBits) { return (dwFlags & dwBits) ? 1 : 0; }
void ClearFlag(DWORD& dwFlags) { dwFlags = 0; }

void* memcpyex(void* pDest, const void* pSrc, size_t count) {
  if (!pDest || !pSrc || count == 0) return pDest;
  // memmove, so the two ranges may overlap.
  std::memmove(pDest, pSrc, count);
  return pDest;
}
