// Conversions between UTF-16 and the multi-byte codings the terminal meets:
// GBK (936), Big5 (950), UTF-8 (65001) and the system's ANSI code page.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <string>

// The value is the code page itself; any other code page number passes through.
enum E_MultiCharCoding {
  EMCCGbk = 936,
  EMCCUtf8 = 65001,
};

// The whole text is converted; on failure false and the out string is unchanged.
bool Unicode2MultiChar(int codePage, const WCHAR* text, std::string& out);
// An empty text gives an empty string and true.
bool MultiChar2Unicode(int codePage, const char* text, std::u16string& out);
// The platform's answers unchanged (bytes or characters written, the size
// needed when the buffer size is 0, or 0 on failure with the last error set).
int Unicode2MultiCharCoding(E_MultiCharCoding eCoding, const WCHAR* text, int length, char* buffer, int bufferSize);
int MultiCharCoding2Unicode(E_MultiCharCoding eCoding, const char* text, int length, WCHAR* buffer, int bufferSize);

bool Gbk32ToUnicode(const char* text, std::u16string& out);
bool UnicodeToGbk32(const WCHAR* text, std::string& out);
bool Utf8ToUnicode(const char* text, std::u16string& out);
bool Utf8ToUnicode(const char* text, CString& out);  // out assigned only on success
bool UnicodeToUtf8(const WCHAR* text, std::string& out);
bool Gbk32ToUtf8(const char* text, std::string& out);
bool Utf8ToGbk32(const char* text, std::string& out);

std::u16string _Utf8ToUnicode(const char* text);   // empty on failure
std::string _UnicodeToUtf8(const WCHAR* text);     // empty on failure
std::string _Unicode2MultiChar(const WCHAR* text, int codePage = 0);  // 0: ANSI code page
std::u16string _MultiChar2Unicode(const char* text, int codePage = 0);
// Big5 when traditional is nonzero, else GBK.
std::string UnicodeToChinesA(const WCHAR* text, int traditional);

// New zero-terminated buffers; the caller frees them with delete[].
// (File paths are UTF-8 on this system; these convert texts, not paths.)
char* UTF8_TO_ANSI(const char* text);
char* ANSI_TO_UTF8(const char* text);

// Converts into one library-wide buffer of 2,048 bytes, valid until the next
// _W2A anywhere in the process. A longer result is cut at a character
// boundary; the buffer always ends with a zero byte.
char* _W2A(const CString& text, LONG codePage = 0);
// From UTF-8; a null pointer gives the empty string.
CString _A2W(const char* text);

namespace sharecoding {
// The 2,048-byte buffer shared by _W2A and the pinyin conversion.
constexpr int kW2ABufferSize = 2048;
// Converts `length` characters of text into the shared buffer (cut as _W2A does);
// returns the buffer and stores the number of bytes written.
char* ConvertIntoSharedBuffer(const WCHAR* text, int length, UINT codePage, int* written);
// Converts `length` characters into buffer, keeping only characters that fit
// whole, and ends it with a zero; returns the bytes written.
int ConvertBounded(const WCHAR* text, int length, UINT codePage, char* buffer, int bufferSize);
}  // namespace sharecoding
