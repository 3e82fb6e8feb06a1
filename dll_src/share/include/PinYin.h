// Pinyin initials of Chinese texts and the matcher of typed initials against a
// name (DPZS finds 大盘指数). Chinese handling works on GB2312/GBK codes, whose
// level-1 characters are ordered by pinyin.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

bool _is_alpha(char c);
// The extra characters of one letter that the matcher also accepts ("H" ->
// "隍寰桦晖行"), or the empty text.
CString GetPyValue(const CString& StrLetter);
// Fills the matcher's table of extra characters; called once at start-up.
void InitPy();
// Typed initials against a GBK name; "." matches any character. The pattern
// is the first nPatternLength bytes, ASCII only, with at least one letter.
bool MatchPy(const char* pszCandidate, const char* pszPattern, int nPatternLength);
// Both texts converted to GBK (at most 99 bytes each).
bool MatchPy(const CString& StrCandidate, const CString& StrPattern);
// The initials of a text in capitals (traditional characters are read as their
// simplified forms): 大盘指数 -> DPZS, ST 大盘 -> STDP, ００１ -> 001.
CString ConvertHZToPY(const CString& StrText);
