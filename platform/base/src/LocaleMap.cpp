/*
 * Implements two Win32 string functions over ICU: mapping between simplified and traditional
 * Chinese and between letter cases, and collated comparison. The ICU objects are built once: the
 * transliterators are shared under a lock, while each thread compares with its own clones of the
 * collators. Where ICU cannot supply a transliterator the characters stay as they are, and without
 * a collator the comparison falls back to UTF-16 code units. The locale arguments are ignored.
 */
#include "CodePage.h"

#include "LastError.h"
#include "LocaleCompare.h"

#include <unicode/coll.h>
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
    // ICU functions do nothing when handed a code that already holds a failure, so it is reset
    // before the second creation.
    e = U_ZERO_ERROR;
    toSimplified.reset(icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, e));
    if (U_FAILURE(e)) toSimplified.reset();
  }
};

HanMap& Han() {
  static HanMap map;
  return map;
}

// One collator per thread and script, cloned from one built once (a
// collator's compare may not run on two threads at once).
icu::Collator* ThreadCollator(bool traditional, bool ignoreCase) {
  struct Masters {
    std::unique_ptr<icu::Collator> simplified, traditional;
    Masters() {
      UErrorCode e = U_ZERO_ERROR;
      simplified.reset(icu::Collator::createInstance(icu::Locale("zh", "CN"), e));
      if (U_FAILURE(e)) simplified.reset();
      e = U_ZERO_ERROR;
      traditional.reset(icu::Collator::createInstance(icu::Locale("zh", "TW"), e));
      if (U_FAILURE(e)) traditional.reset();
    }
  };
  static const Masters masters;
  // Indexed by script and then by case handling, so a thread holds at most four collators, each
  // made when first needed.
  thread_local std::unique_ptr<icu::Collator> mine[2][2];
  std::unique_ptr<icu::Collator>& slot = mine[traditional][ignoreCase];
  if (!slot) {
    const icu::Collator* master = traditional ? masters.traditional.get() : masters.simplified.get();
    if (!master) return nullptr;
    slot.reset(master->clone());
    // Secondary strength still tells accents apart but not letter case; tertiary tells both apart.
    if (slot) slot->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
  }
  return slot.get();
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
  // Refuses unknown flags, both directions of one mapping at once, and a call that asks for no
  // mapping.
  if ((flags & ~known) != 0 || han == (LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE) ||
      cas == (LCMAP_LOWERCASE | LCMAP_UPPERCASE) || (han == 0 && cas == 0)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  int n = cchSrc;
  if (n == -1) {
    // With -1, "ab" gives n = 3, so the returned length counts the terminator. With an explicit
    // length the output is terminated only if the input range held a terminator.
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
  // Measured on the result because mapping can change the length: an upper-cased "ß" becomes "SS".
  const int len = mapped.length();
  // A zero-sized destination asks for the length needed; nothing is written.
  if (cchDest == 0) return len;
  if (len > cchDest) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  mapped.extract(0, len, reinterpret_cast<UChar*>(dest));
  return len;
}

int CompareStringW(LCID, DWORD flags, LPCWSTR a, int na, LPCWSTR b, int nb) {
  if (a == nullptr || b == nullptr || na < -1 || nb < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((flags & ~static_cast<DWORD>(NORM_IGNORECASE)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // Unlike in LCMapStringW, the terminator is not counted when the length is -1.
  auto length = [](LPCWSTR s, int n) {
    if (n != -1) return n;
    int k = 0;
    while (s[k] != 0) ++k;
    return k;
  };
  const int la = length(a, na), lb = length(b, nb);
  // ANSI code page 950 selects the traditional collator, every other one the simplified.
  icu::Collator* c = ThreadCollator(GetACP() == 950, (flags & NORM_IGNORECASE) != 0);
  int r;
  if (c != nullptr) {
    UErrorCode e = U_ZERO_ERROR;
    r = c->compare(reinterpret_cast<const UChar*>(a), la, reinterpret_cast<const UChar*>(b), lb, e);
    if (U_FAILURE(e)) r = 0;
  } else {
    r = icu::UnicodeString(false, reinterpret_cast<const UChar*>(a), la)
            .compare(icu::UnicodeString(false, reinterpret_cast<const UChar*>(b), lb));
  }
  // The three results are all nonzero, which leaves 0 to mean failure.
  return r < 0 ? CSTR_LESS_THAN : (r > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL);
}
