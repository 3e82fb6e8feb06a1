// Small helpers: splitting texts, colours as "RRGGBB", 32-bit flag sets and an
// overlap-safe memory copy.
#pragma once

#include "AfxString.h"
#include "Containers.h"
#include "WinDef.h"

#include <cstddef>

// Appends the tokens between separators (empty ones too); a trailing separator
// adds nothing, an empty text adds one empty token.
void DivideStr(CString StrText, CStringArray& aStrOut, const CString& StrSeparators);
// Empties the array and appends the non-empty pieces between separators.
void SplitString(const CString& StrText, WCHAR chSeparator, CStringArray& aStrOut);

// 0x00BBGGRR <-> "RRGGBB" (upper-case hex).
CString ColorRefToStr(COLORREF clr);
COLORREF StrToColorRef(const char* pszText);

void AddFlag(DWORD& dwFlags, DWORD dwBits);
void RemoveFlag(DWORD& dwFlags, DWORD dwBits);
DWORD CheckFlag(DWORD dwFlags, DWORD dwBits);
void ClearFlag(DWORD& dwFlags);

// Copies count bytes so that the destination holds the source bytes as they
// were, whatever the overlap; nothing for a null pointer or a count of 0.
void* memcpyex(void* pDest, const void* pSrc, size_t count);
