// CString / CStringA members with MFC's rules.
#include "AfxString.h"

#include "CodePage.h"

#include <algorithm>
#include <atomic>
#include <ostream>

namespace qtstr {
namespace {
std::atomic<StringLoader> gLoader{nullptr};
}
void SetStringLoader(StringLoader loader) { gLoader.store(loader); }
bool LoadResourceString(UINT id, std::u16string& out) {
  StringLoader l = gLoader.load();
  return l && l(id, out);
}
}  // namespace qtstr

namespace {

template <class C>
bool IsSpace(C c) {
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

template <class C>
bool InSet(const C* set, C c) {
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

template <class C>
C Upper(C c) {
  return (c >= C('a') && c <= C('z')) ? C(c - 32) : c;
}
template <class C>
C Lower(C c) {
  return (c >= C('A') && c <= C('Z')) ? C(c + 32) : c;
}

template <class C>
std::basic_string<C>& Scratch() {
  thread_local std::basic_string<C> s;
  return s;
}

}  // namespace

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

template <class C>
CStringT<C> CStringT<C>::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  int len = GetLength();
  if (nCount >= len) return *this;
  return CStringT(m_str.substr(static_cast<size_t>(len - nCount)));
}

template <class C>
CStringT<C> CStringT<C>::SpanIncluding(const C* set) const {
  if (!set) return CStringT();
  size_t n = 0;
  while (n < m_str.size() && m_str[n] && InSet(set, m_str[n])) ++n;
  return Left(static_cast<int>(n));
}

template <class C>
CStringT<C> CStringT<C>::SpanExcluding(const C* set) const {
  if (!set) return *this;
  size_t n = 0;
  while (n < m_str.size() && m_str[n] && !InSet(set, m_str[n])) ++n;
  return Left(static_cast<int>(n));
}

template <class C>
int CStringT<C>::Find(C ch, int iStart) const {
  if (iStart < 0 || iStart >= GetLength()) return -1;
  size_t p = m_str.find(ch, static_cast<size_t>(iStart));
  return p == StringType::npos ? -1 : static_cast<int>(p);
}

template <class C>
int CStringT<C>::Find(const C* sub, int iStart) const {
  if (!sub || iStart < 0 || iStart > GetLength()) return -1;
  size_t p = m_str.find(sub, static_cast<size_t>(iStart));
  return p == StringType::npos ? -1 : static_cast<int>(p);
}

template <class C>
int CStringT<C>::ReverseFind(C ch) const {
  size_t p = m_str.rfind(ch);
  return p == StringType::npos ? -1 : static_cast<int>(p);
}

template <class C>
int CStringT<C>::FindOneOf(const C* set) const {
  if (!set || !*set) return -1;
  size_t p = m_str.find_first_of(set);
  return p == StringType::npos ? -1 : static_cast<int>(p);
}

template <class C>
int CStringT<C>::Replace(C chOld, C chNew) {
  if (chOld == chNew) return 0;
  int n = 0;
  for (C& c : m_str)
    if (c == chOld) c = chNew, ++n;
  return n;
}

template <class C>
int CStringT<C>::Replace(const C* oldText, const C* newText) {
  if (!oldText || !*oldText) return 0;
  size_t ol = Len(oldText);
  size_t first = m_str.find(oldText, 0, ol);
  if (first == StringType::npos) return 0;
  StringType with = newText ? StringType(newText) : StringType();  // may alias this string
  StringType r;
  r.reserve(m_str.size());
  int n = 0;
  size_t from = 0;
  for (size_t p = first; p != StringType::npos; p = m_str.find(oldText, from, ol)) {
    r.append(m_str, from, p - from);
    r.append(with);
    from = p + ol;
    ++n;
  }
  r.append(m_str, from, StringType::npos);
  m_str.swap(r);
  return n;
}

template <class C>
int CStringT<C>::Remove(C ch) {
  size_t before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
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
    if (nCount > len - iIndex) nCount = len - iIndex;
    m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
  }
  return GetLength();
}

template <class C>
CStringT<C>& CStringT<C>::TrimRight() {
  size_t n = m_str.size();
  while (n && IsSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimRight(C ch) {
  size_t n = m_str.size();
  while (n && m_str[n - 1] == ch) --n;
  m_str.resize(n);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimRight(const C* set) {
  if (!set || !*set) return *this;
  size_t n = m_str.size();
  while (n && InSet(set, m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimLeft() {
  size_t n = 0;
  while (n < m_str.size() && IsSpace(m_str[n])) ++n;
  m_str.erase(0, n);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimLeft(C ch) {
  size_t n = 0;
  while (n < m_str.size() && m_str[n] == ch) ++n;
  m_str.erase(0, n);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::TrimLeft(const C* set) {
  if (!set || !*set) return *this;
  size_t n = 0;
  while (n < m_str.size() && InSet(set, m_str[n])) ++n;
  m_str.erase(0, n);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::Trim() {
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

template <class C>
CStringT<C>& CStringT<C>::MakeUpper() {
  for (C& c : m_str) c = Upper(c);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::MakeLower() {
  for (C& c : m_str) c = Lower(c);
  return *this;
}
template <class C>
CStringT<C>& CStringT<C>::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

template <class C>
int CStringT<C>::Compare(const C* s) const {
  static const C kEmpty[1] = {C(0)};
  if (!s) s = kEmpty;
  const C* a = m_str.c_str();
  using U = std::make_unsigned_t<C>;
  while (*a && *a == *s) ++a, ++s;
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
    U x = static_cast<U>(Lower(*a)), y = static_cast<U>(Lower(*s));
    if (x != y || !x) return (x > y) - (x < y);
  }
}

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
  while (p < m_str.size() && InSet(tokens, m_str[p])) ++p;
  if (p >= m_str.size()) {
    iStart = -1;
    return CStringT();
  }
  size_t e = p;
  while (e < m_str.size() && !InSet(tokens, m_str[e])) ++e;
  iStart = static_cast<int>(e) + 1;
  return CStringT(m_str.substr(p, e - p));
}

template class CStringT<char16_t>;
template class CStringT<char>;

std::ostream& operator<<(std::ostream& os, const CString& s) { return os << qtstr::ToUtf8(s); }
std::ostream& operator<<(std::ostream& os, const CStringA& s) { return os << s.Str(); }

namespace qtstr {
std::string ToUtf8(const CString& s) { return qtsys::WideToUtf8(s.Str()); }
std::string ToUtf8(const char16_t* s) { return s ? qtsys::WideToUtf8(std::u16string_view(s)) : std::string(); }
CString FromUtf8(const std::string& s) { return CString(qtsys::Utf8ToWide(s)); }
CString FromUtf8(const char* s) { return s ? CString(qtsys::Utf8ToWide(s)) : CString(); }

LPWSTR ConversionArena::Wide(LPCSTR s) {
  if (!s) return nullptr;
  m_wide.push_back(AnsiToWide(s, strlen(s)));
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
  m_psz = s ? m_buf.data() : nullptr;
}

CA2W::CA2W(LPCSTR s, UINT codePage) {
  if (s) m_buf = qtsys::MultiToWide(codePage, std::string_view(s));
  m_psz = s ? m_buf.data() : nullptr;
}
