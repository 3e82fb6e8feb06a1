// CString / CStringA members with MFC's rules.
#include "AfxString.h"

#include "CodePage.h"

#include <algorithm>
#include <atomic>
#include <ostream>

namespace qtstr {
namespace {
// Implements the wide and narrow string classes from one set of templates, plus conversions
// between UTF-16, UTF-8 and code pages. Most narrow searches and edits walk the text with Step, so
// that a two-byte character is handled as a unit and its second byte is not mistaken for an ASCII
// character. Formatting goes through a per-thread scratch buffer before it reaches the string.
// Resource text comes from a loader callback held in an atomic pointer, which must be set before
// LoadString can succeed.
std::atomic<StringLoader> gLoader{nullptr};
}
void SetStringLoader(StringLoader loader) { gLoader.store(loader); }
bool LoadResourceString(UINT id, std::u16string& out) {
  // Reads the pointer once, so the null test and the call use the same loader even if another
  // thread replaces it in between.
  StringLoader l = gLoader.load();
  return l && l(id, out);
}
}  // namespace qtstr

namespace {

template <class C>
bool IsSpace(C c) {
  // Tab to carriage return (9 to 13) and the blank, independent of the locale.
  if constexpr (sizeof(C) == 1)
    return c == ' ' || (c >= 9 && c <= 13);
  else
    return qt_iswspace16(c);
}

template <class C>
size_t Len(const C* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// The terminator ends the loop before it is compared, so a zero c is never found.
template <class C>
bool InSet(const C* set, C c) {
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

// Code units of the char at s[i]: a lead byte of the ANSI code page (936 and
// 950 both lead with 0x81-0xFE) and its follower make one char of a CStringA.
template <class C>
inline size_t Step(const std::basic_string<C>& s, size_t i) {
  if constexpr (sizeof(C) == 1) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // A lead byte at the end of the string, or before a NUL, counts as one unit, so walkers
    // neither run past the end nor swallow a terminator. For example 0xB0 0x5C steps by 2, and the
    // 0x5C is not seen as a backslash.
    if (b >= 0x81 && b <= 0xFE && i + 1 < s.size() && s[i + 1] != 0) return 2;
  }
  return 1;
}

// Step for a NUL-terminated pointer: reading s[1] is within bounds because a lead byte is not the
// terminator.
template <class C>
inline size_t StepP(const C* s) {
  if constexpr (sizeof(C) == 1) {
    unsigned char b = static_cast<unsigned char>(*s);
    if (b >= 0x81 && b <= 0xFE && s[1] != 0) return 2;
  }
  return 1;
}

// Whether the char (len units at ch) is one of the chars of set.
template <class C>
inline bool SetHas(const C* set, const C* ch, size_t len) {
  if constexpr (sizeof(C) == 2) {
    return InSet(set, *ch);
  } else {
    for (const C* p = set; *p;) {
      size_t st = StepP(p);
      // Both length and bytes must agree, so a single-byte entry in set cannot match half of a
      // pair.
      if (st == len && p[0] == ch[0] && (len == 1 || p[1] == ch[1])) return true;
      p += st;
    }
    return false;
  }
}

// First occurrence of sub at or after from that starts on a char boundary.
template <class C>
size_t FindAt(const std::basic_string<C>& s, const C* sub, size_t len, size_t from) {
  if constexpr (sizeof(C) == 2) {
    return s.find(sub, from, len);
  } else {
    // An empty sub is found at from itself, up to and including the end, which is what the wide
    // find does too.
    if (len == 0) return from <= s.size() ? from : std::basic_string<C>::npos;
    // Walks whole characters beginning at from, so from must itself be a character boundary.
    for (size_t i = from; i + len <= s.size();) {
      if (s.compare(i, len, sub, len) == 0) return i;
      i += Step(s, i);
    }
    return std::basic_string<C>::npos;
  }
}

template <class C>
C Upper(C c) {
  return (c >= C('a') && c <= C('z')) ? C(c - 32) : c;
}
template <class C>
C Lower(C c) {
  return (c >= C('A') && c <= C('Z')) ? C(c + 32) : c;
}

// One buffer per thread and character type; its capacity is kept between calls, which saves
// allocations when formatting often.
template <class C>
std::basic_string<C>& Scratch() {
  thread_local std::basic_string<C> s;
  return s;
}

}  // namespace

// Only grows the string, and the added units are zero. The length stays at the enlarged size until
// ReleaseBuffer cuts it, and a later change of size can invalidate the pointer.
template <class C>
C* CStringT<C>::GetBuffer(int nMinBufferLength) {
  if (nMinBufferLength > 0 && static_cast<size_t>(nMinBufferLength) > m_str.size())
    m_str.resize(static_cast<size_t>(nMinBufferLength));
  return m_str.data();
}

template <class C>
C* CStringT<C>::GetBufferSetLength(int nLength) {
  m_str.resize(nLength > 0 ? static_cast<size_t>(nLength) : 0);
  return m_str.data();
}

template <class C>
void CStringT<C>::ReleaseBuffer(int nNewLength) {
  size_t n;
  // A negative length means up to the first NUL. Other lengths are capped at the current size, so
  // this call can shorten the string but not extend it.
  if (nNewLength < 0) {
    n = 0;
    while (n < m_str.size() && m_str[n]) ++n;
  } else {
    n = std::min(static_cast<size_t>(nNewLength), m_str.size());
  }
  m_str.resize(n);
}

template <class C>
void CStringT<C>::FormatV(const C* fmt, va_list ap) {
  auto& s = Scratch<C>();
  s.clear();
  // The result is built outside m_str because an argument may point into this very string, as when
  // a string is formatted into itself.
  qtfmt::VAppend(s, fmt, ap);
  m_str.assign(s);
}

template <class C>
void CStringT<C>::AppendFormatV(const C* fmt, va_list ap) {
  auto& s = Scratch<C>();
  s.clear();
  qtfmt::VAppend(s, fmt, ap);
  m_str.append(s);
}

template <class C>
void CStringT<C>::FormatArgs(const C* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  FormatV(fmt, ap);
  va_end(ap);
}

template <class C>
void CStringT<C>::AppendFormatArgs(const C* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  AppendFormatV(fmt, ap);
  va_end(ap);
}

template <class C>
BOOL CStringT<C>::LoadString(UINT nID) {
  std::u16string text;
  // On failure the old text is left as it was.
  if (!qtstr::LoadResourceString(nID, text)) return FALSE;
  if constexpr (sizeof(C) == 2)
    m_str = text;
  else
    m_str = qtstr::WideToAnsi(text.data(), text.size());
  return TRUE;
}

template <class C>
CStringT<C> CStringT<C>::Mid(int nFirst, int nCount) const {
  int len = GetLength();
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  if (nFirst > len) nFirst = len;
  // Comparing with len - nFirst avoids the overflow that nFirst + nCount could give. Mid(3, 10) on
  // "hello" has 2 units left and returns "lo".
  if (nCount > len - nFirst) nCount = len - nFirst;
  if (nFirst == 0 && nCount == len) return *this;
  return CStringT(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

template <class C>
CStringT<C> CStringT<C>::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  if (nCount >= GetLength()) return *this;
  return CStringT(m_str.substr(0, static_cast<size_t>(nCount)));
}

// Counts code units, as Left and Mid do, so on a narrow string the cut can fall inside a two-byte
// character.
template <class C>
CStringT<C> CStringT<C>::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  int len = GetLength();
  if (nCount >= len) return *this;
  return CStringT(m_str.substr(static_cast<size_t>(len - nCount)));
}

template <class C>
CStringT<C> CStringT<C>::SpanIncluding(const C* set) const {
  // A null set spans nothing here, whereas SpanExcluding returns the whole string for it.
  if (!set) return CStringT();
  size_t n = 0;
  // An embedded NUL ends the span even though the string may go on after it.
  while (n < m_str.size() && m_str[n]) {
    size_t st = Step(m_str, n);
    if (!SetHas(set, m_str.data() + n, st)) break;
    n += st;
  }
  return Left(static_cast<int>(n));
}

template <class C>
CStringT<C> CStringT<C>::SpanExcluding(const C* set) const {
  if (!set) return *this;
  size_t n = 0;
  while (n < m_str.size() && m_str[n]) {
    size_t st = Step(m_str, n);
    if (SetHas(set, m_str.data() + n, st)) break;
    n += st;
  }
  return Left(static_cast<int>(n));
}

template <class C>
int CStringT<C>::Find(C ch, int iStart) const {
  // A start equal to the length fails here, but the substring overload accepts it because an empty
  // substring can be found there.
  if (iStart < 0 || iStart >= GetLength()) return -1;
  if constexpr (sizeof(C) == 2) {
    size_t p = m_str.find(ch, static_cast<size_t>(iStart));
    return p == StringType::npos ? -1 : static_cast<int>(p);
  } else {
    for (size_t i = static_cast<size_t>(iStart); i < m_str.size();) {
      size_t st = Step(m_str, i);
      // The st == 1 test skips pairs, so ch is never matched against a lead or second byte of one.
      if (st == 1 && m_str[i] == ch) return static_cast<int>(i);
      i += st;
    }
    return -1;
  }
}

template <class C>
int CStringT<C>::Find(const C* sub, int iStart) const {
  if (!sub || iStart < 0 || iStart > GetLength()) return -1;
  size_t p = FindAt(m_str, sub, Len(sub), static_cast<size_t>(iStart));
  return p == StringType::npos ? -1 : static_cast<int>(p);
}

template <class C>
int CStringT<C>::ReverseFind(C ch) const {
  if constexpr (sizeof(C) == 2) {
    size_t p = m_str.rfind(ch);
    return p == StringType::npos ? -1 : static_cast<int>(p);
  } else {
    // Pair boundaries can only be told by walking from the front, so this scans forward and
    // remembers the last hit.
    int last = -1;
    for (size_t i = 0; i < m_str.size();) {
      size_t st = Step(m_str, i);
      if (st == 1 && m_str[i] == ch) last = static_cast<int>(i);
      i += st;
    }
    return last;
  }
}

template <class C>
int CStringT<C>::FindOneOf(const C* set) const {
  if (!set || !*set) return -1;
  for (size_t i = 0; i < m_str.size();) {
    size_t st = Step(m_str, i);
    if (SetHas(set, m_str.data() + i, st)) return static_cast<int>(i);
    i += st;
  }
  return -1;
}

template <class C>
int CStringT<C>::Replace(C chOld, C chNew) {
  if (chOld == chNew) return 0;
  int n = 0;
  for (size_t i = 0; i < m_str.size();) {
    size_t st = Step(m_str, i);
    if (st == 1 && m_str[i] == chOld) m_str[i] = chNew, ++n;
    i += st;
  }
  return n;
}

template <class C>
int CStringT<C>::Replace(const C* oldText, const C* newText) {
  // An empty search text would match without advancing and loop forever.
  if (!oldText || !*oldText) return 0;
  size_t ol = Len(oldText);
  size_t first = FindAt(m_str, oldText, ol, 0);
  if (first == StringType::npos) return 0;
  StringType with = newText ? StringType(newText) : StringType();  // may alias this string
  StringType r;
  r.reserve(m_str.size());
  int n = 0;
  size_t from = 0;
  // Matches do not overlap and inserted text is not searched again. Replacing "aa" by "b" in "aaa"
  // finds 0, sets from to 2, finds no more, and appends the tail "a" to give "ba" and a count of
  // 1.
  for (size_t p = first; p != StringType::npos; p = FindAt(m_str, oldText, ol, from)) {
    r.append(m_str, from, p - from);
    r.append(with);
    from = p + ol;
    ++n;
  }
  r.append(m_str, from, StringType::npos);
  // m_str changes only after the last search, since oldText may also point into it.
  m_str.swap(r);
  return n;
}

template <class C>
int CStringT<C>::Remove(C ch) {
  size_t before = m_str.size();
  if constexpr (sizeof(C) == 2) {
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  } else {
    // Compacts in place: out never passes i, so the units still to be read are intact.
    size_t out = 0;
    for (size_t i = 0; i < m_str.size();) {
      size_t st = Step(m_str, i);
      if (!(st == 1 && m_str[i] == ch))
        for (size_t k = 0; k < st; ++k) m_str[out++] = m_str[i + k];
      i += st;
    }
    m_str.resize(out);
  }
  return static_cast<int>(before - m_str.size());
}

template <class C>
int CStringT<C>::Insert(int iIndex, C ch) {
  if (iIndex < 0) iIndex = 0;
  if (iIndex > GetLength()) iIndex = GetLength();
  m_str.insert(m_str.begin() + iIndex, ch);
  return GetLength();
}

template <class C>
int CStringT<C>::Insert(int iIndex, const C* s) {
  if (iIndex < 0) iIndex = 0;
  if (iIndex > GetLength()) iIndex = GetLength();
  if (s && *s) {
    StringType t(s);  // may alias this string
    m_str.insert(static_cast<size_t>(iIndex), t);
  }
  return GetLength();
}

template <class C>
int CStringT<C>::Delete(int iIndex, int nCount) {
  if (iIndex < 0) iIndex = 0;
  if (nCount < 0) nCount = 0;
  int len = GetLength();
  if (iIndex < len && nCount > 0) {
    // Cuts the count to what is left, so a huge nCount simply deletes to the end.
    if (nCount > len - iIndex) nCount = len - iIndex;
    m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
  }
  return GetLength();
}

// Keeps the chars up to the last one that `trim` does not take.
template <class C>
template <class Pred>
void CStringT<C>::TrimRightBy(Pred trim) {
  if constexpr (sizeof(C) == 2) {
    size_t n = m_str.size();
    while (n && trim(m_str.data() + n - 1, 1)) --n;
    m_str.resize(n);
  } else {
    // keep is the end of the last character that trim refuses. For "ab  " it becomes 2 after the b
    // and the blanks leave it there; if trim takes everything it stays 0.
    size_t keep = 0;
    for (size_t i = 0; i < m_str.size();) {
      size_t st = Step(m_str, i);
      if (!trim(m_str.data() + i, st)) keep = i + st;
      i += st;
    }
    m_str.resize(keep);
  }
}

template <class C>
template <class Pred>
void CStringT<C>::TrimLeftBy(Pred trim) {
  // Counts the whole run first and erases once, instead of shifting the text for every character.
  size_t i = 0;
  while (i < m_str.size()) {
    size_t st = Step(m_str, i);
    if (!trim(m_str.data() + i, st)) break;
    i += st;
  }
  m_str.erase(0, i);
}

template <class C>
CStringT<C>& CStringT<C>::TrimRight() {
  TrimRightBy([](const C* p, size_t st) { return st == 1 && IsSpace(*p); });
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimRight(C ch) {
  TrimRightBy([ch](const C* p, size_t st) { return st == 1 && *p == ch; });
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimRight(const C* set) {
  // A null or empty set leaves the string unchanged; it does not fall back to trimming blanks.
  if (set && *set) TrimRightBy([set](const C* p, size_t st) { return SetHas(set, p, st); });
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimLeft() {
  TrimLeftBy([](const C* p, size_t st) { return st == 1 && IsSpace(*p); });
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimLeft(C ch) {
  TrimLeftBy([ch](const C* p, size_t st) { return st == 1 && *p == ch; });
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimLeft(const C* set) {
  if (set && *set) TrimLeftBy([set](const C* p, size_t st) { return SetHas(set, p, st); });
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::Trim() {
  // Trimming the right end first leaves less text to shift when the left end is erased.
  return TrimRight().TrimLeft();
}
template <class C>
CStringT<C>& CStringT<C>::Trim(C ch) {
  return TrimRight(ch).TrimLeft(ch);
}
template <class C>
CStringT<C>& CStringT<C>::Trim(const C* set) {
  return TrimRight(set).TrimLeft(set);
}

// Case changes touch A-Z / a-z only; the second byte of a pair is left alone.
template <class C>
CStringT<C>& CStringT<C>::MakeUpper() {
  for (size_t i = 0; i < m_str.size();) {
    size_t st = Step(m_str, i);
    if (st == 1) m_str[i] = Upper(m_str[i]);
    i += st;
  }
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::MakeLower() {
  for (size_t i = 0; i < m_str.size();) {
    size_t st = Step(m_str, i);
    if (st == 1) m_str[i] = Lower(m_str[i]);
    i += st;
  }
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  if constexpr (sizeof(C) == 1) {
    // pairs were reversed too: put their bytes back in order
    StringType orig(m_str.rbegin(), m_str.rend());
    size_t n = orig.size();
    for (size_t i = 0; i < n;) {
      size_t st = Step(orig, i);
      // A pair at i in the original now sits at n - 2 - i and n - 1 - i with its bytes swapped.
      // With A, lead, second (n = 3, i = 1), the reversed second, lead, A has places 1 and 0
      // exchanged, giving lead, second, A.
      if (st == 2) std::swap(m_str[n - 1 - i], m_str[n - 2 - i]);
      i += st;
    }
  }
  return *this;
}

template <class C>
int CStringT<C>::Compare(const C* s) const {
  static const C kEmpty[1] = {C(0)};
  // A null pointer compares as an empty string.
  if (!s) s = kEmpty;
  const C* a = m_str.c_str();
  using U = std::make_unsigned_t<C>;
  while (*a && *a == *s) ++a, ++s;
  // Unsigned values put units with the high bit set after ASCII. The comparison ends at the first
  // NUL, and the result is exactly -1, 0 or 1.
  U x = static_cast<U>(*a), y = static_cast<U>(*s);
  return (x > y) - (x < y);
}

template <class C>
int CStringT<C>::CompareNoCase(const C* s) const {
  static const C kEmpty[1] = {C(0)};
  if (!s) s = kEmpty;
  const C* a = m_str.c_str();
  using U = std::make_unsigned_t<C>;
  for (;; ++a, ++s) {
    // Both sides are folded to lower case, which affects order as well as equality: '_' sorts
    // before 'A' here but after it in Compare.
    U x = static_cast<U>(Lower(*a)), y = static_cast<U>(Lower(*s));
    if (x != y || !x) return (x > y) - (x < y);
  }
}

// iStart is the caller's cursor: begin at 0 and call until it is -1, since that, not an empty
// result, marks the end. On "a,,b" with "," the calls return "a" (iStart 2), then "b" (iStart 5),
// then an empty string with iStart -1.
template <class C>
CStringT<C> CStringT<C>::Tokenize(const C* tokens, int& iStart) const {
  int len = GetLength();
  if (iStart < 0 || iStart >= len) {
    iStart = -1;
    return CStringT();
  }
  if (!tokens || !*tokens) {
    // No delimiters: the rest is the one token. (The position moves to the end,
    // so that a loop over the tokens ends.)
    CStringT r(m_str.substr(static_cast<size_t>(iStart)));
    iStart = len;
    return r;
  }
  size_t p = static_cast<size_t>(iStart);
  // Skips leading delimiters, so a run of them yields no empty tokens.
  while (p < m_str.size()) {
    size_t st = Step(m_str, p);
    if (!SetHas(tokens, m_str.data() + p, st)) break;
    p += st;
  }
  if (p >= m_str.size()) {
    iStart = -1;
    return CStringT();
  }
  size_t e = p;
  while (e < m_str.size()) {
    size_t st = Step(m_str, e);
    if (SetHas(tokens, m_str.data() + e, st)) break;
    e += st;
  }
  // If the token reached the end of the string this is length + 1, which the range test at the top
  // of the next call turns into -1.
  iStart = static_cast<int>(e) + 1;
  return CStringT(m_str.substr(p, e - p));
}

// The member bodies live in this source file, so these two instantiations are what other files
// link against; another character type would need its own line.
template class CStringT<char16_t>;
template class CStringT<char>;

std::ostream& operator<<(std::ostream& os, const CString& s) { return os << qtstr::ToUtf8(s); }
std::ostream& operator<<(std::ostream& os, const CStringA& s) { return os << s.Str(); }

namespace qtstr {
std::string ToUtf8(const CString& s) { return qtsys::WideToUtf8(s.Str()); }
// The null test must come first, because a string_view cannot be built from a null pointer.
std::string ToUtf8(const char16_t* s) { return s ? qtsys::WideToUtf8(std::u16string_view(s)) : std::string(); }
CString FromUtf8(const std::string& s) { return CString(qtsys::Utf8ToWide(s)); }
CString FromUtf8(const char* s) { return s ? CString(qtsys::Utf8ToWide(s)) : CString(); }

LPWSTR ConversionArena::Wide(LPCSTR s) {
  if (!s) return nullptr;
  m_wide.push_back(AnsiToWide(s, strlen(s)));
  // The arena owns the text, so the pointer is good only as long as the stored element is.
  return m_wide.back().data();
}
LPSTR ConversionArena::Narrow(LPCWSTR s) {
  if (!s) return nullptr;
  m_narrow.push_back(WideToAnsi(s, wcslen(s)));
  return m_narrow.back().data();
}
}  // namespace qtstr

CW2A::CW2A(LPCWSTR s, UINT codePage) {
  if (s) m_buf = qtsys::WideToMulti(codePage, std::u16string_view(s));
  // m_psz points into m_buf and is therefore set after the assignment. A null source stays null
  // instead of becoming an empty string.
  m_psz = s ? m_buf.data() : nullptr;
}

CA2W::CA2W(LPCSTR s, UINT codePage) {
  if (s) m_buf = qtsys::MultiToWide(codePage, std::string_view(s));
  m_psz = s ? m_buf.data() : nullptr;
}
