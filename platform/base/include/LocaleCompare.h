// Locale-aware comparison of texts (CompareStringW) over ICU's collation.
#pragma once

#include "WinDef.h"

// ---- locale-aware comparison (CompareStringW) ------------------------------------
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define NORM_IGNORECASE 0x00000001
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
// Compares two texts (-1: up to the terminator) by the Chinese collation of
// ICU: digits, then Han characters in pinyin order (stroke order under code
// page 950), then Latin letters. The only flag is
// NORM_IGNORECASE. 0 on failure (ERROR_INVALID_FLAGS, ERROR_INVALID_PARAMETER).
int CompareStringW(LCID Locale, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2);
#define CompareString CompareStringW
