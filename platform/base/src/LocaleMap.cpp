#include "CodePage.h"

#include "LastError.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace {

// Transliterators are built once and used under a lock (they are not
// thread-safe for concurrent use).
struct HanMap {
  std::mutex lock;
  std::unique_ptr<icu::Transliterator> toTraditional, toSimplified;
  HanMap() {
    UErrorCode e = U_ZERO_ERROR;
    toTraditional.reset(icu::Transliterator::createInstance("Hans-Hant", UTRANS_FORWARD, e));
    if (U_FAILURE(e)) toTraditional.reset();
    e = U_ZERO_ERROR;
    toSimplified.reset(icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, e));
    if (U_FAILURE(e)) toSimplified.reset();
  }
};

HanMap& Han() {
  static HanMap map;
  return map;
}

}  // namespace

int LCMapStringW(LCID, DWORD flags, LPCWSTR src, int cchSrc, LPWSTR dest, int cchDest) {
  if (src == nullptr || cchSrc == 0 || cchSrc < -1 || cchDest < 0 || (cchDest > 0 && dest == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD known = LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE | LCMAP_LOWERCASE | LCMAP_UPPERCASE;
  const DWORD han = flags & (LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE);
  const DWORD cas = flags & (LCMAP_LOWERCASE | LCMAP_UPPERCASE);
  if ((flags & ~known) != 0 || han == (LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE) ||
      cas == (LCMAP_LOWERCASE | LCMAP_UPPERCASE) || (han == 0 && cas == 0)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  int n = cchSrc;
  if (n == -1) {
    n = 0;
    while (src[n] != 0) ++n;
    ++n;  // the terminator is mapped too
  }
  icu::UnicodeString text(false, reinterpret_cast<const UChar*>(src), n);  // read-only alias
  icu::UnicodeString mapped(text);
  if (han != 0) {
    HanMap& m = Han();
    icu::Transliterator* t = han == LCMAP_TRADITIONAL_CHINESE ? m.toTraditional.get() : m.toSimplified.get();
    if (t != nullptr) {
      std::lock_guard<std::mutex> g(m.lock);
      t->transliterate(mapped);
    }
  }
  if (cas == LCMAP_LOWERCASE) mapped.toLower();
  if (cas == LCMAP_UPPERCASE) mapped.toUpper();
  const int len = mapped.length();
  if (cchDest == 0) return len;
  if (len > cchDest) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  mapped.extract(0, len, reinterpret_cast<UChar*>(dest));
  return len;
}
