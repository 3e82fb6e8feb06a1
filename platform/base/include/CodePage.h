// Code pages: MultiByteToWideChar / WideCharToMultiByte with Windows' results
// for GBK (936), Big5 (950), UTF-8 (65001) and UTF-16LE (1200), and the ANSI
// code page of the system (936, or 950 on a traditional-Chinese system).
#pragma once

#include "WinDef.h"

#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001
#define CP_UTF16LE 1200

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_DEFAULTCHAR 2
#define MAX_LEADBYTES 12

typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

// cbMultiByte / cchWideChar of the input: -1 means NUL-terminated (the count
// returned then includes the NUL). The output size 0 asks for the size needed.
// Failures return 0 with GetLastError() = ERROR_INVALID_PARAMETER,
// ERROR_INVALID_FLAGS, ERROR_INSUFFICIENT_BUFFER or ERROR_NO_UNICODE_TRANSLATION.
// Without MB_ERR_INVALID_CHARS an invalid UTF-8 sequence becomes U+FFFD and an
// invalid GBK/Big5 byte the code page's default character '?'.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
// A character the code page cannot hold becomes lpDefaultChar (or '?') and sets
// *lpUsedDefaultChar; for CP_UTF8 both must be null, and a lone surrogate becomes
// U+FFFD unless WC_ERR_INVALID_CHARS makes it fail.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT CodePage);
BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
BOOL IsDBCSLeadByte(BYTE TestChar);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

// ---- string mapping (LCMapStringW) ----------------------------------------------
#define LCMAP_LOWERCASE 0x00000100
#define LCMAP_UPPERCASE 0x00000200
#define LCMAP_SIMPLIFIED_CHINESE 0x02000000
#define LCMAP_TRADITIONAL_CHINESE 0x04000000
// Maps cchSrc characters of lpSrcStr (-1: up to and with its terminator)
// into lpDestStr; with cchDest 0 only the length is reported. Supported
// flags: the two Chinese mappings (character for character through ICU's
// Han transliteration) and the two case mappings. 0 on failure
// (ERROR_INVALID_FLAGS, ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER).
int LCMapStringW(LCID Locale, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest);
#define LCMapString LCMapStringW

namespace qtsys {

// The ANSI code page: 936 unless the environment variable QTERM_ACP says 950
// (read at the first use), or SetAnsiCodePage chose another. Only 936 and 950
// are accepted; returns FALSE for any other value.
BOOL SetAnsiCodePage(UINT codePage);

// Conversions for the layer's own use (paths, files, debug text); invalid input
// is substituted as with flags 0. CP_ACP and friends are resolved as above.
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view text);
std::string WideToMulti(UINT codePage, std::u16string_view text);
std::u16string MultiToWide(UINT codePage, std::string_view text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace qtsys
