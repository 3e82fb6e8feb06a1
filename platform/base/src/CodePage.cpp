/*
 * Converts text between UTF-16 and UTF-8, UTF-16LE bytes or the double-byte pages 936 and 950,
 * behind the Win32 conversion calls and a few qtsys helpers that work on strings and set no last
 * error. Apart from the page check and the setter, a page number first goes through Resolve, which
 * replaces the symbolic pages by the process-wide ANSI page. The shared decoders and encoders then
 * append to a growing string; the Win32 calls copy from it into the caller's buffer only once the
 * whole text is converted. Shared state is the atomic ANSI page and two tables, each built once at
 * first use and only read after that.
 */
#include "CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "CodePageAppend.h"
#include "LastError.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kDefaultChar = '?';

// 0 means that no page has been chosen yet; AnsiCodePage or qtsys::SetAnsiCodePage puts 936 or 950
// here.
std::atomic<UINT> g_acp{0};

// The environment counts only while no page is set. A value that does not parse to 950 gives 936,
// so "950" selects 950 and "1252" selects 936.
UINT AnsiCodePage() {
  UINT cp = g_acp.load(std::memory_order_relaxed);
  if (cp != 0) return cp;
  cp = 936;
  if (const char* env = std::getenv("QTERM_ACP")) {
    if (std::strtoul(env, nullptr, 10) == 950) cp = 950;
  }
  UINT expected = 0;
  // Stores the choice only if the page is still 0, so a page set meanwhile by another thread is
  // kept. The load after it returns whichever value won, not the local one.
  g_acp.compare_exchange_strong(expected, cp);
  return g_acp.load();
}

// Other numbers pass through unchanged, supported or not, so callers still have to test the result
// with Supported or for a null Table.
UINT Resolve(UINT cp) {
  switch (cp) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_MACCP:
    case CP_THREAD_ACP: return AnsiCodePage();
    default: return cp;
  }
}

// ---- double-byte code pages, tabled once from iconv ----------------------------

struct DbcsTable {
  UINT codePage = 0;
  char16_t single[256] = {};
  // A separate flag is needed because byte 0 validly decodes to unit 0. Build marks a byte as
  // single or as lead, not both; a byte with neither mark is undefined.
  bool singleValid[256] = {};
  bool lead[256] = {};
  std::vector<char16_t> pair;    // [lead << 8 | trail] -> UTF-16 unit, 0 = undefined
  std::vector<uint16_t> encode;  // UTF-16 unit -> byte (< 0x100) or pair, 0 = none
};

// Used both to fill the pair table and to decide how many bytes an undefined pair takes up in
// DecodeDbcs, so a change here affects both.
bool IsTrailByte(unsigned b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Probes iconv with each high byte and then each lead and trail pair, and derives the reverse
// table from the answers. It runs inside call_once from Table, so it needs no lock of its own.
void Build(DbcsTable& t, UINT cp, const char* iconvName) {
  t.codePage = cp;
  t.pair.assign(65536, 0);
  t.encode.assign(65536, 0);
  iconv_t cd = iconv_open("UTF-16LE", iconvName);
  auto convert = [&](const unsigned char* in, size_t n, char16_t* out, int* err) -> size_t {
    // A call with null buffers puts the descriptor back in its initial state, so that a failed or
    // incomplete probe cannot affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    size_t il = n;
    // Eight bytes hold four UTF-16 units, which is also the size of the callers' out arrays, so
    // the copy below cannot overrun them.
    char buf[8];
    char* op = buf;
    size_t ol = sizeof buf;
    *err = 0;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
      *err = errno;
      return 0;
    }
    size_t units = (sizeof buf - ol) / 2;
    std::memcpy(out, buf, units * 2);
    return units;
  };
  // ASCII is filled in without iconv, so these bytes decode even when the descriptor could not be
  // opened.
  for (unsigned b = 0; b < 0x80; ++b) {
    t.single[b] = static_cast<char16_t>(b);
    t.singleValid[b] = true;
  }
  if (cd == reinterpret_cast<iconv_t>(-1)) return;  // ASCII only
  for (unsigned b = 0x80; b < 0x100; ++b) {
    unsigned char in = static_cast<unsigned char>(b);
    char16_t out[4];
    int err;
    size_t units = convert(&in, 1, out, &err);
    // One unit means a complete single-byte character. EINVAL is iconv's report of an incomplete
    // sequence, which here marks the byte as the first half of a pair; other failures leave it
    // undefined.
    if (units == 1) {
      t.single[b] = out[0];
      t.singleValid[b] = true;
    } else if (err == EINVAL) {
      t.lead[b] = true;
    }
  }
  for (unsigned l = 0x81; l < 0xFF; ++l) {
    if (!t.lead[l]) continue;
    for (unsigned tr = 0x40; tr < 0xFF; ++tr) {
      if (!IsTrailByte(tr)) continue;
      unsigned char in[2] = {static_cast<unsigned char>(l), static_cast<unsigned char>(tr)};
      char16_t out[4];
      int err;
      // Only pairs that give exactly one unit are kept. A pair that maps to two units stays 0 and
      // is treated as undefined, since a table slot holds one char16_t.
      if (convert(in, 2, out, &err) == 1 && out[0] != 0) t.pair[l << 8 | tr] = out[0];
    }
  }
  iconv_close(cd);
  // Encoding: single bytes first, then pairs in code order; the first wins.
  for (unsigned b = 1; b < 0x100; ++b) {
    // Starting at 1 keeps 0 free to mean "no encoding"; EncodeDbcs handles U+0000 itself.
    if (t.singleValid[b] && t.encode[t.single[b]] == 0) t.encode[t.single[b]] = static_cast<uint16_t>(b);
  }
  // Lead bytes start at 0x81, so no pair lies below 0x8100. When two pairs decode to the same
  // unit, the lower code is used for encoding.
  for (unsigned c = 0x8100; c < 0x10000; ++c) {
    char16_t u = t.pair[c];
    if (u != 0 && t.encode[u] == 0) t.encode[u] = static_cast<uint16_t>(c);
  }
}

// Returns null for pages without a table, UTF-8 and UTF-16LE included. call_once makes concurrent
// first callers wait until the table is complete; the pointer stays the same afterwards.
const DbcsTable* Table(UINT cp) {
  static std::once_flag once936, once950;
  static DbcsTable t936, t950;
  if (cp == 936) {
    std::call_once(once936, [] { Build(t936, 936, "CP936"); });
    return &t936;
  }
  if (cp == 950) {
    std::call_once(once950, [] { Build(t950, 950, "CP950"); });
    return &t950;
  }
  return nullptr;
}

// Must hold before Decode is called, because Decode dereferences Table(cp) for whatever is not
// UTF-8 or UTF-16LE.
bool Supported(UINT cp) { return cp == CP_UTF8 || cp == CP_UTF16LE || cp == 936 || cp == 950; }

// ---- decoders: bytes -> UTF-16; false when strict and the input is invalid -----

bool DecodeUtf8(const unsigned char* s, size_t n, bool strict, std::u16string& out) {
  // Output is appended. When a strict call returns false, the characters decoded before the bad
  // byte are already in out, so callers must discard it.
  size_t i = 0;
  while (i < n) {
    unsigned b = s[i];
    if (b < 0x80) {
      out.push_back(static_cast<char16_t>(b));
      ++i;
      continue;
    }
    unsigned need = 0;
    uint32_t cp = 0;
    // Narrowing the first continuation byte rejects overlong forms (after E0 and F0), surrogates
    // (after ED) and values above U+10FFFF (after F4) without a check on the finished code point.
    // Lead bytes C0 and C1 could only start overlong forms and fall to the else branch.
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      if (strict) return false;
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    unsigned got = 0;
    // Each step shifts in six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D. A byte out of range is not
    // consumed, so E4 B8 41 gives one U+FFFD and then 'A'.
    while (got < need && j < n) {
      unsigned c = s[j];
      unsigned l = got == 0 ? lo : 0x80, h = got == 0 ? hi : 0xBF;
      if (c < l || c > h) break;
      cp = cp << 6 | (c & 0x3F);
      ++got;
      ++j;
    }
    if (got < need) {
      // the maximal valid prefix becomes one replacement character
      if (strict) return false;
      out.push_back(kReplacement);
      i = j;
      continue;
    }
    // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i = j;
  }
  return true;
}

// Without strict, unpaired surrogates are passed on unchanged; with strict, a surrogate is
// accepted only as a high one followed directly by a low one.
bool DecodeUtf16(const unsigned char* s, size_t n, bool strict, std::u16string& out) {
  size_t units = n / 2;
  for (size_t k = 0; k < units; ++k) {
    char16_t u = static_cast<char16_t>(s[2 * k] | s[2 * k + 1] << 8);
    if (strict && u >= 0xD800 && u <= 0xDFFF) {
      bool pairOk = false;
      if (u < 0xDC00 && k + 1 < units) {
        char16_t v = static_cast<char16_t>(s[2 * k + 2] | s[2 * k + 3] << 8);
        pairOk = v >= 0xDC00 && v <= 0xDFFF;
        if (pairOk) {
          out.push_back(u);
          out.push_back(v);
          ++k;
          continue;
        }
      }
      return false;
    }
    out.push_back(u);
  }
  // A last odd byte cannot form a unit; it fails a strict call and otherwise becomes one U+FFFD.
  if (n % 2 != 0) {
    if (strict) return false;
    out.push_back(kReplacement);
  }
  return true;
}

bool DecodeDbcs(const DbcsTable& t, const unsigned char* s, size_t n, bool strict, std::u16string& out) {
  // at most one unit per byte: written in place, the text cut to its length at the end
  const size_t start = out.size();
  out.resize(start + n);
  char16_t* o = out.data() + start;
  size_t i = 0;
  bool ok = true;
  while (i < n) {
    unsigned b = s[i];
    if (t.singleValid[b]) {
      *o++ = t.single[b];
      ++i;
    } else if (t.lead[b] && i + 1 < n && t.pair[b << 8 | s[i + 1]] != 0) {
      *o++ = t.pair[b << 8 | s[i + 1]];
      i += 2;
    } else {
      // Undecodable input becomes '?' here, whereas the UTF-8 and UTF-16 decoders use U+FFFD. A
      // strict failure still reaches the resize below, which trims out to what was decoded.
      if (strict) {
        ok = false;
        break;
      }
      *o++ = static_cast<char16_t>(kDefaultChar);
      // an undefined pair is one character; a lead byte before a non-trail byte
      // stands alone, so the next byte (a line end, say) survives
      i += (t.lead[b] && i + 1 < n && IsTrailByte(s[i + 1])) ? 2 : 1;
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return ok;
}

bool Decode(UINT cp, const unsigned char* s, size_t n, bool strict, std::u16string& out) {
  if (cp == CP_UTF8) return DecodeUtf8(s, n, strict, out);
  if (cp == CP_UTF16LE) return DecodeUtf16(s, n, strict, out);
  return DecodeDbcs(*Table(cp), s, n, strict, out);
}

// ---- encoders: UTF-16 -> bytes ---------------------------------------------------

bool EncodeUtf8(const char16_t* s, size_t n, bool strict, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        // Reverses the split in DecodeUtf8: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        // The extra increment skips the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        ++i;
      } else {
        if (strict) return false;
        c = kReplacement;
      }
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

// Writes the low byte first and does not check surrogates, so this direction cannot fail.
void EncodeUtf16(const char16_t* s, size_t n, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    out.push_back(static_cast<char>(s[i] & 0xFF));
    out.push_back(static_cast<char>(s[i] >> 8));
  }
}

// Works unit by unit, so a character outside the BMP yields defChar twice, once per surrogate.
// usedDefault is only ever set to true; the caller must start it at false.
void EncodeDbcs(const DbcsTable& t, const char16_t* s, size_t n, const std::string& defChar, bool* usedDefault,
                std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    char16_t u = s[i];
    uint16_t code = u == 0 ? 0 : t.encode[u];
    if (u == 0) {
      out.push_back('\0');
    } else if (code == 0) {
      out += defChar;
      if (usedDefault) *usedDefault = true;
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
}

// Where a converted result is cut to fit a buffer: whole characters only.
size_t WideFit(const std::u16string& w, size_t room) {
  if (room >= w.size()) return w.size();
  // A high surrogate as the last unit that fits would lose its partner, so it is dropped too: 'A'
  // plus a pair with room for 2 is cut to 1.
  if (room > 0 && w[room - 1] >= 0xD800 && w[room - 1] < 0xDC00) return room - 1;
  return room;
}

// Returns 0 so that the conversion calls can set the error and fail in one statement.
int CodePageFail(DWORD err) {
  SetLastError(err);
  return 0;
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  UINT cp = Resolve(CodePage);
  if (!Supported(cp)) return CodePageFail(ERROR_INVALID_PARAMETER);
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && lpWideCharStr == nullptr) ||
      (cchWideChar > 0 && static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)))
    return CodePageFail(ERROR_INVALID_PARAMETER);
  if (cp == CP_UTF8 || cp == CP_UTF16LE) {
    if ((dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) return CodePageFail(ERROR_INVALID_FLAGS);
  } else {
    // These flags are accepted for the double-byte pages, but only MB_ERR_INVALID_CHARS changes
    // the result. Precomposed and composite exclude each other.
    const DWORD valid = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    if ((dwFlags & ~valid) != 0 || ((dwFlags & MB_PRECOMPOSED) && (dwFlags & MB_COMPOSITE)))
      return CodePageFail(ERROR_INVALID_FLAGS);
  }
  // With -1 the terminator is converted and counted as well, so "abc" gives 4. With an explicit
  // length no terminator is added.
  size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  if (cp == CP_UTF16LE && cbMultiByte == -1) {
    // a UTF-16 text ends with a zero unit, not a zero byte
    const unsigned char* p = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    // For the bytes 41 00 00 00 the scan stops at n = 2 and the terminator makes it 4; strlen
    // would have stopped inside the first unit.
    n = 0;
    while (p[n] != 0 || p[n + 1] != 0) n += 2;
    n += 2;
  }
  std::u16string out;
  out.reserve(n);
  if (!Decode(cp, reinterpret_cast<const unsigned char*>(lpMultiByteStr), n, (dwFlags & MB_ERR_INVALID_CHARS) != 0,
              out))
    return CodePageFail(ERROR_NO_UNICODE_TRANSLATION);
  // A zero-sized buffer is a query for the length needed; invalid input under the strict flag has
  // already failed by then.
  if (cchWideChar == 0) {
    return static_cast<int>(out.size());
  }
  // A short buffer still receives the part that fits, but the call returns 0, so the caller cannot
  // tell from the result how much was written.
  if (out.size() > static_cast<size_t>(cchWideChar)) {
    size_t fit = WideFit(out, static_cast<size_t>(cchWideChar));
    std::memcpy(lpWideCharStr, out.data(), fit * sizeof(char16_t));
    return CodePageFail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(lpWideCharStr, out.data(), out.size() * sizeof(char16_t));
  return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  UINT cp = Resolve(CodePage);
  if (!Supported(cp)) return CodePageFail(ERROR_INVALID_PARAMETER);
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && lpMultiByteStr == nullptr) ||
      (cbMultiByte > 0 && static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)))
    return CodePageFail(ERROR_INVALID_PARAMETER);
  bool unicodePage = cp == CP_UTF8 || cp == CP_UTF16LE;
  if (unicodePage) {
    if ((dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) return CodePageFail(ERROR_INVALID_FLAGS);
    // The Unicode pages take no substitute character, so passing either argument is an error and
    // not ignored.
    if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) return CodePageFail(ERROR_INVALID_PARAMETER);
  } else {
    // These flags are only checked for validity; the encoding below does not depend on them.
    const DWORD valid = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
    if ((dwFlags & ~valid) != 0) return CodePageFail(ERROR_INVALID_FLAGS);
  }
  size_t n = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[n] != 0) ++n;
    ++n;
  } else {
    n = static_cast<size_t>(cchWideChar);
  }
  std::string out;
  out.reserve(n * 2);
  bool used = false;
  if (cp == CP_UTF8) {
    if (!EncodeUtf8(lpWideCharStr, n, (dwFlags & WC_ERR_INVALID_CHARS) != 0, out))
      return CodePageFail(ERROR_NO_UNICODE_TRANSLATION);
  } else if (cp == CP_UTF16LE) {
    EncodeUtf16(lpWideCharStr, n, out);
  } else {
    const DbcsTable& t = *Table(cp);
    std::string def(1, kDefaultChar);
    // An empty default string keeps '?'. Two bytes are taken only when the first is a lead byte of
    // this page; anything after that is ignored.
    if (lpDefaultChar != nullptr && lpDefaultChar[0] != '\0') {
      unsigned char b0 = static_cast<unsigned char>(lpDefaultChar[0]);
      if (t.lead[b0] && lpDefaultChar[1] != '\0')
        def.assign(lpDefaultChar, 2);
      else
        def.assign(lpDefaultChar, 1);
    }
    EncodeDbcs(t, lpWideCharStr, n, def, &used, out);
  }
  // Written before the size checks, so a length query and a call with a short buffer report it
  // too.
  if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = used ? TRUE : FALSE;
  if (cbMultiByte == 0) {
    return static_cast<int>(out.size());
  }
  if (out.size() > static_cast<size_t>(cbMultiByte)) {
    // copy whole characters only
    size_t room = static_cast<size_t>(cbMultiByte), fit = 0;
    if (cp == CP_UTF8) {
      // out is longer than room, so out[fit] exists. Stepping back over continuation bytes ends at
      // a character start: 41 E4 B8 AD with room for 3 is cut to 1.
      fit = room;
      while (fit > 0 && (static_cast<unsigned char>(out[fit]) & 0xC0) == 0x80) --fit;
    } else if (cp == CP_UTF16LE) {
      fit = room & ~static_cast<size_t>(1);
    } else {
      // A trail byte can have the same value as a lead byte, so the cut can't be found by looking
      // backwards; the text is walked from its start. Two pairs with room for 3 are cut to 2.
      const DbcsTable& t = *Table(cp);
      size_t i = 0;
      while (i < room) {
        size_t len = t.lead[static_cast<unsigned char>(out[i])] ? 2 : 1;
        if (i + len > room) break;
        i += len;
      }
      fit = i;
    }
    std::memcpy(lpMultiByteStr, out.data(), fit);
    return CodePageFail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(lpMultiByteStr, out.data(), out.size());
  return static_cast<int>(out.size());
}

UINT GetACP() { return AnsiCodePage(); }
UINT GetOEMCP() { return AnsiCodePage(); }

// The number is not resolved first, so the symbolic pages give FALSE, and so does CP_UTF16LE
// although the conversion calls accept it.
BOOL IsValidCodePage(UINT CodePage) {
  switch (CodePage) {
    case CP_UTF8:
    case 936:
    case 950: return TRUE;
    default: return FALSE;
  }
}

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
  UINT cp = Resolve(CodePage);
  if (lpCPInfo == nullptr || !Supported(cp) || cp == CP_UTF16LE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Clearing everything first also supplies the zeros that end the lead-byte list, and leaves that
  // list empty for UTF-8.
  std::memset(lpCPInfo, 0, sizeof *lpCPInfo);
  lpCPInfo->DefaultChar[0] = static_cast<BYTE>(kDefaultChar);
  if (cp == CP_UTF8) {
    lpCPInfo->MaxCharSize = 4;
    return TRUE;
  }
  lpCPInfo->MaxCharSize = 2;
  // lead-byte ranges as pairs of first and last byte, ended by two zeros
  const DbcsTable& t = *Table(cp);
  int k = 0;
  // The bound keeps the last two entries of LeadByte unwritten, so the list stays terminated
  // however many ranges there are. A single run from 0x81 to 0xFE would be stored as 81 FE 00 00.
  for (unsigned b = 0; b < 256 && k + 1 < MAX_LEADBYTES - 2;) {
    if (!t.lead[b]) {
      ++b;
      continue;
    }
    unsigned e = b;
    while (e + 1 < 256 && t.lead[e + 1]) ++e;
    lpCPInfo->LeadByte[k++] = static_cast<BYTE>(b);
    lpCPInfo->LeadByte[k++] = static_cast<BYTE>(e);
    b = e + 1;
  }
  return TRUE;
}

// A null table covers both UTF-8, which has no lead bytes in this sense and gives a plain FALSE,
// and pages for which the error is set as well.
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  UINT cp = Resolve(CodePage);
  const DbcsTable* t = Table(cp);
  if (t == nullptr) {
    if (cp != CP_UTF8) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return t->lead[TestChar] ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE TestChar) { return IsDBCSLeadByteEx(CP_ACP, TestChar); }

namespace qtsys {

// Replaces an earlier choice, including one taken from the environment. Later calls with a
// symbolic page use the new one; other pages are refused and change nothing.
BOOL SetAnsiCodePage(UINT codePage) {
  if (codePage != 936 && codePage != 950) return FALSE;
  g_acp.store(codePage);
  return TRUE;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is the upper bound: a surrogate pair takes four bytes for its two units.
  out.reserve(text.size() * 3);
  EncodeUtf8(text.data(), text.size(), false, out);
  return out;
}

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false, out);
  return out;
}

std::string WideToMulti(UINT codePage, std::u16string_view text) {
  UINT cp = Resolve(codePage);
  std::string out;
  if (cp == CP_UTF8) return WideToUtf8(text);
  if (cp == CP_UTF16LE) {
    EncodeUtf16(text.data(), text.size(), out);
    return out;
  }
  const DbcsTable* t = Table(cp);
  // An unsupported page gives an empty string and no error, which looks the same to the caller as
  // empty input.
  if (t == nullptr) return out;
  out.reserve(text.size() * 2);
  EncodeDbcs(*t, text.data(), text.size(), std::string(1, kDefaultChar), nullptr, out);
  return out;
}

std::u16string MultiToWide(UINT codePage, std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  AppendMultiToWide(codePage, text, out);
  return out;
}

// Text already in out is kept, and an unsupported page leaves it untouched. Invalid input is
// replaced, not reported.
void AppendMultiToWide(UINT codePage, std::string_view text, std::u16string& out) {
  UINT cp = Resolve(codePage);
  if (!Supported(cp)) return;
  Decode(cp, reinterpret_cast<const unsigned char*>(text.data()), text.size(), false, out);
}

// Runs the strict decoder and throws its output away, so it accepts exactly what a strict
// conversion would; empty text is valid.
bool IsValidUtf8(std::string_view text) {
  std::u16string scratch;
  return DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true, scratch);
}

}  // namespace qtsys
