#include "VersionText.h"

#include <cstring>

#include "Resources.h"

CString GetFileVersionText(const CString& StrModulePath) {
  CString text;
  if (!StrModulePath.IsEmpty()) return text;
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_VERSION);
  if (res == nullptr) return text;
  HGLOBAL data = LoadResource(nullptr, res);
  const BYTE* bytes = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
  DWORD size = SizeofResource(nullptr, res);
  if (bytes == nullptr) return text;
  // the fixed record starts with its signature, on a 32-bit boundary
  for (DWORD off = 0; off + 16 <= size; off += 4) {
    DWORD words[4];
    std::memcpy(words, bytes + off, sizeof words);
    if (words[0] != 0xFEEF04BD) continue;
    text.Format(u"%d.%d.%d.%d", HIWORD(words[2]), LOWORD(words[2]), HIWORD(words[3]), LOWORD(words[3]));
    break;
  }
  return text;
}
