/*
 * Converts text between UTF-16 and byte code pages, with UTF-16 as the middle step between two
 * byte encodings. Most functions end in Unicode2MultiChar or MultiChar2Unicode, which report
 * success and fill a string. Around them stand forms that return the string directly, forms that
 * return a new[] array, and a bounded form that writes into a fixed buffer. The shared static
 * buffer behind _W2A is overwritten by each conversion that uses it.
 */
#include "TextCoding.h"

#include "CodePage.h"

#include <cstring>
#include <vector>

namespace {

char g_w2aBuffer[sharecoding::kW2ABufferSize];

}  // namespace

// Converts in two passes: the first call, with no buffer, returns the size needed, the second
// fills a buffer of that size. On failure out keeps its old content.
bool Unicode2MultiChar(int codePage, const WCHAR* text, std::string& out) {
  if (!text) return false;
  int need = WideCharToMultiByte(static_cast<UINT>(codePage), 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return false;
  std::vector<char> buf(static_cast<size_t>(need));
  int got = WideCharToMultiByte(static_cast<UINT>(codePage), 0, text, -1, buf.data(), need, nullptr, nullptr);
  if (got <= 0) return false;
  out.assign(buf.data(), static_cast<size_t>(got - 1));  // without the terminating zero
  return true;
}

bool MultiChar2Unicode(int codePage, const char* text, std::u16string& out) {
  if (!text) return false;
  if (!*text) {
    out.clear();
    return true;
  }
  int need = MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, -1, nullptr, 0);
  if (need <= 0) return false;
  std::vector<WCHAR> buf(static_cast<size_t>(need));
  int got = MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, -1, buf.data(), need);
  if (got <= 0) return false;
  // The length of -1 makes the count include the terminating zero, hence got - 1: "ab" reports 3
  // and stores 2.
  out.assign(buf.data(), static_cast<size_t>(got - 1));
  return true;
}

// Passes straight through to the system call: a bufferSize of 0 asks for the size needed, and a
// length of -1 takes the text up to its zero and counts that zero in the result.
int Unicode2MultiCharCoding(E_MultiCharCoding eCoding, const WCHAR* text, int length, char* buffer, int bufferSize) {
  return WideCharToMultiByte(static_cast<UINT>(eCoding), 0, text, length, buffer, bufferSize, nullptr, nullptr);
}

int MultiCharCoding2Unicode(E_MultiCharCoding eCoding, const char* text, int length, WCHAR* buffer, int bufferSize) {
  return MultiByteToWideChar(static_cast<UINT>(eCoding), 0, text, length, buffer, bufferSize);
}

bool Gbk32ToUnicode(const char* text, std::u16string& out) { return MultiChar2Unicode(936, text, out); }
bool UnicodeToGbk32(const WCHAR* text, std::string& out) { return Unicode2MultiChar(936, text, out); }
bool Utf8ToUnicode(const char* text, std::u16string& out) { return MultiChar2Unicode(CP_UTF8, text, out); }

bool Utf8ToUnicode(const char* text, CString& out) {
  std::u16string w;
  if (!MultiChar2Unicode(CP_UTF8, text, w)) return false;
  out = CString(std::move(w));
  return true;
}

bool UnicodeToUtf8(const WCHAR* text, std::string& out) { return Unicode2MultiChar(CP_UTF8, text, out); }

bool Gbk32ToUtf8(const char* text, std::string& out) {
  std::u16string w;
  if (!MultiChar2Unicode(936, text, w)) return false;
  return Unicode2MultiChar(CP_UTF8, w.c_str(), out);
}

bool Utf8ToGbk32(const char* text, std::string& out) {
  std::u16string w;
  if (!MultiChar2Unicode(CP_UTF8, text, w)) return false;
  return Unicode2MultiChar(936, w.c_str(), out);
}

// The forms with a leading underscore drop the success flag, so a null text, a failed conversion
// and an empty text all come back as an empty string.
std::u16string _Utf8ToUnicode(const char* text) {
  std::u16string w;
  MultiChar2Unicode(CP_UTF8, text, w);
  return w;
}

std::string _UnicodeToUtf8(const WCHAR* text) {
  std::string s;
  Unicode2MultiChar(CP_UTF8, text, s);
  return s;
}

std::string _Unicode2MultiChar(const WCHAR* text, int codePage) {
  std::string s;
  Unicode2MultiChar(codePage, text, s);
  return s;
}

std::u16string _MultiChar2Unicode(const char* text, int codePage) {
  std::u16string w;
  MultiChar2Unicode(codePage, text, w);
  return w;
}

std::string UnicodeToChinesA(const WCHAR* text, int traditional) {
  return _Unicode2MultiChar(text, traditional ? 950 : 936);
}

// The caller owns the result and must free it with delete[]. Null comes back for a null text or
// when either step fails.
char* UTF8_TO_ANSI(const char* text) {
  if (!text) return nullptr;
  std::u16string w;
  std::string a;
  if (!MultiChar2Unicode(CP_UTF8, text, w) || !Unicode2MultiChar(CP_ACP, w.c_str(), a)) return nullptr;
  char* r = new char[a.size() + 1];
  std::memcpy(r, a.c_str(), a.size() + 1);
  return r;
}

char* ANSI_TO_UTF8(const char* text) {
  if (!text) return nullptr;
  std::u16string w;
  std::string u;
  if (!MultiChar2Unicode(CP_ACP, text, w) || !Unicode2MultiChar(CP_UTF8, w.c_str(), u)) return nullptr;
  char* r = new char[u.size() + 1];
  std::memcpy(r, u.c_str(), u.size() + 1);
  return r;
}

namespace sharecoding {

int ConvertBounded(const WCHAR* text, int length, UINT codePage, char* buffer, int bufferSize) {
  if (!buffer || bufferSize <= 0) return 0;
  // Terminated before the other checks, so a null or empty text still leaves a valid empty string.
  buffer[0] = 0;
  if (!text || length <= 0) return 0;
  // One byte is held back for the terminating zero.
  const int room = bufferSize - 1;
  int n = WideCharToMultiByte(codePage, 0, text, length, buffer, room, nullptr, nullptr);
  if (n <= 0) {
    // Too long for the buffer: keep the characters that fit whole.
    n = 0;
    // Example with bufferSize 6, so room 5, and two characters of three bytes each: the first
    // fits, the second would need 3 + 3 = 6, so the loop stops with n = 3.
    int i = 0;
    while (i < length) {
      // A high surrogate is converted together with the unit after it; split, neither half would
      // be a character.
      int units = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < length) ? 2 : 1;
      char one[8];
      int len = WideCharToMultiByte(codePage, 0, text + i, units, one, sizeof one, nullptr, nullptr);
      if (len <= 0 || n + len > room) break;
      std::memcpy(buffer + n, one, static_cast<size_t>(len));
      n += len;
      i += units;
    }
  }
  buffer[n] = 0;
  return n;
}

// The result points into the static buffer: it must not be freed, and it holds only until the next
// call from whatever thread, so copy it if it has to last.
char* ConvertIntoSharedBuffer(const WCHAR* text, int length, UINT codePage, int* written) {
  std::memset(g_w2aBuffer, 0, sizeof g_w2aBuffer);
  int n = ConvertBounded(text, length, codePage, g_w2aBuffer, sizeof g_w2aBuffer);
  if (written) *written = n;
  return g_w2aBuffer;
}

}  // namespace sharecoding

char* _W2A(const CString& text, LONG codePage) {
  return sharecoding::ConvertIntoSharedBuffer(text.GetString(), text.GetLength(), static_cast<UINT>(codePage),
                                              nullptr);
}

// Reads the bytes as UTF-8, unlike _W2A, whose caller picks the code page.
CString _A2W(const char* text) {
  if (!text) return CString();
  std::u16string w;
  MultiChar2Unicode(CP_UTF8, text, w);
  return CString(std::move(w));
}
