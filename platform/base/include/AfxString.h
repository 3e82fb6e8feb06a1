// CString (UTF-16 code units) and CStringA (bytes of the ANSI code page) with
// MFC's members and rules; the ATL conversion classes (CW2A, CA2W, ...) and the
// UTF-8 helpers used at the system edge.
#pragma once

#include "CodePage.h"
#include "WideString.h"
#include "WinDef.h"

#include <compare>
#include <cstdarg>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// Holds text in two widths, UTF-16 and ANSI bytes, behind one string template. Nearly all inline
// methods work directly on m_str. Text of the other width is first converted by AssignOther, or by
// a temporary built through it, and then treated like native text. Null pointers count as empty
// text in the inline constructors, assignments and appends, while a bad index throws. CW2A, CA2W
// and ConversionArena keep converted text alive for code that needs a plain pointer, so that
// pointer must not outlive them.
[[noreturn]] void AfxThrowInvalidArgException();

template <class C>
class CStringT;

namespace qtstr {
// Only the two specialisations define type, so a CStringT of a third character type fails to
// compile at YCHAR.
template <class C>
struct Other;
template <>
struct Other<char16_t> {
  using type = char;
};
template <>
struct Other<char> {
  using type = char16_t;
};

// The string table of the program: set by the resource layer; LoadString and
// Format(UINT id, ...) ask it. Returns false for an unknown id.
using StringLoader = bool (*)(UINT id, std::u16string& out);
void SetStringLoader(StringLoader loader);
bool LoadResourceString(UINT id, std::u16string& out);
}  // namespace qtstr

template <class C>
class CStringT {
 public:
  using XCHAR = C;
  using YCHAR = typename qtstr::Other<C>::type;
  using PXSTR = C*;
  using PCXSTR = const C*;
  using PYSTR = YCHAR*;
  using PCYSTR = const YCHAR*;
  using StringType = std::basic_string<C>;

  CStringT() = default;
  CStringT(const CStringT&) = default;
  CStringT(CStringT&&) noexcept = default;
  CStringT& operator=(const CStringT&) = default;
  CStringT& operator=(CStringT&&) noexcept = default;
  ~CStringT() = default;

  // A literal nullptr would fit the pointer constructors of both widths equally well and be
  // ambiguous; this exact match settles it as an empty string.
  CStringT(std::nullptr_t) {}
  CStringT(const C* s) {
    if (s) m_str.assign(s);
  }
  // Copies exactly nLength units, embedded NULs included, so s must have that many readable.
  // Append(s, nLength) differs: it stops at the first NUL.
  CStringT(const C* s, int nLength) {
    if (s && nLength > 0) m_str.assign(s, static_cast<size_t>(nLength));
  }
  // From the other width (through the ANSI code page).
  CStringT(const YCHAR* s) {
    if (s) AssignOther(s, Length(s));
  }
  CStringT(const YCHAR* s, int nLength) {
    if (s && nLength > 0) AssignOther(s, static_cast<size_t>(nLength));
  }
  // Exists in the byte string alone; the bytes are taken as they are, with no conversion.
  CStringT(const unsigned char* s) requires(sizeof(C) == 1)
      : CStringT(reinterpret_cast<const char*>(s)) {}
  // Passes the stored length rather than looking for a NUL, so embedded NULs reach the conversion
  // too.
  CStringT(const CStringT<YCHAR>& s) { AssignOther(s.GetString(), static_cast<size_t>(s.GetLength())); }
  explicit CStringT(C ch, int nRepeat = 1) {
    if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
  }
  explicit CStringT(YCHAR ch, int nRepeat = 1) {
    if (nRepeat > 0) {
      // Converted once and appended as a whole, because one wide character can become two bytes: a
      // Chinese character with nRepeat 3 gives a GBK string of length 6, not 3.
      CStringT one(&ch, 1);
      for (int i = 0; i < nRepeat; ++i) m_str += one.m_str;
    }
  }
  CStringT(const StringType& s) : m_str(s) {}
  CStringT(StringType&& s) noexcept : m_str(std::move(s)) {}
  explicit CStringT(std::basic_string_view<C> s) : m_str(s) {}

  CStringT& operator=(const C* s) {
    if (!s)
      m_str.clear();
    else
      m_str.assign(s);  // assign handles s pointing into this string
    return *this;
  }
  CStringT& operator=(std::nullptr_t) {
    m_str.clear();
    return *this;
  }
  CStringT& operator=(const YCHAR* s) {
    if (!s)
      m_str.clear();
    else
      AssignOther(s, Length(s));
    return *this;
  }
  CStringT& operator=(C ch) {
    m_str.assign(1, ch);
    return *this;
  }
  // Goes through the repeating constructor, so the result may be longer than one unit.
  CStringT& operator=(YCHAR ch) { return *this = CStringT(ch); }
  CStringT& operator=(const CStringT<YCHAR>& s) {
    AssignOther(s.GetString(), static_cast<size_t>(s.GetLength()));
    return *this;
  }
  CStringT& operator=(const StringType& s) {
    m_str = s;
    return *this;
  }

  // ---- length and characters ----
  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  C GetAt(int i) const {
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295. An index equal to the length is refused as well.
    if (static_cast<unsigned>(i) >= m_str.size()) AfxThrowInvalidArgException();
    return m_str[static_cast<size_t>(i)];
  }
  void SetAt(int i, C ch) {
    if (static_cast<unsigned>(i) >= m_str.size()) AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(i)] = ch;
  }
  // Index GetLength() gives the terminating NUL, as MFC allows.
  C operator[](int i) const {
    // Uses > where GetAt uses >=: for "abc", index 3 yields the NUL and index 4 throws.
    if (static_cast<unsigned>(i) > m_str.size()) AfxThrowInvalidArgException();
    return m_str.c_str()[i];
  }
  // The pointer belongs to this string and may dangle once the string is changed or destroyed.
  operator const C*() const { return m_str.c_str(); }
  const C* GetString() const { return m_str.c_str(); }

  // ---- buffer access ----
  // The buffer holds at least nMinLength chars plus the NUL; write, then
  // ReleaseBuffer(-1) takes the length up to the first NUL.
  C* GetBuffer() { return m_str.data(); }
  C* GetBuffer(int nMinBufferLength);
  C* GetBufferSetLength(int nLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
  C* LockBuffer() { return m_str.data(); }
  // LockBuffer sets no state, so there is nothing to undo. The length is not recomputed here
  // either; after writing a shorter text, call ReleaseBuffer.
  void UnlockBuffer() {}
  // Changes the capacity only; the length and the text stay as they are.
  void Preallocate(int nLength) {
    if (nLength > 0) m_str.reserve(static_cast<size_t>(nLength));
  }
  void FreeExtra() { m_str.shrink_to_fit(); }
  int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }
  // Can only shorten: 2 makes "abcd" into "ab", while 5 throws instead of padding.
  void Truncate(int nNewLength) {
    if (nNewLength < 0 || static_cast<size_t>(nNewLength) > m_str.size()) AfxThrowInvalidArgException();
    m_str.resize(static_cast<size_t>(nNewLength));
  }
  void SetString(const C* s) { *this = s; }
  void SetString(const C* s, int nLength) {
    if (!s || nLength <= 0)
      m_str.clear();
    else
      m_str.assign(s, static_cast<size_t>(nLength));
  }
  void Append(const C* s) {
    if (s) m_str.append(s);
  }
  void Append(const C* s, int nLength) {
    // nLength is an upper limit: "ab" with nLength 5 appends two characters.
    if (s && nLength > 0) m_str.append(s, wcsnlenT(s, static_cast<size_t>(nLength)));
  }
  void Append(const CStringT& s) { m_str.append(s.m_str); }
  void AppendChar(C ch) { m_str.push_back(ch); }

  // ---- formatting (Windows' printf rules, see WideString.h) ----
  template <class... A>
  void Format(const C* fmt, const A&... args) {
    // FormatArgs takes C varargs, which cannot carry class objects portably, so each argument is
    // mapped by qtfmt::Arg before the call.
    FormatArgs(fmt, qtfmt::Arg(args)...);
  }
  template <class... A>
  void Format(UINT nFormatID, const A&... args) {
    // The format is loaded into a separate string, so an unknown id leaves the current text
    // untouched.
    CStringT f;
    if (f.LoadString(nFormatID)) FormatArgs(f.GetString(), qtfmt::Arg(args)...);
  }
  template <class... A>
  void AppendFormat(const C* fmt, const A&... args) {
    AppendFormatArgs(fmt, qtfmt::Arg(args)...);
  }
  void FormatV(const C* fmt, va_list ap);
  void AppendFormatV(const C* fmt, va_list ap);
  // C varargs entries (arguments already mapped).
  void FormatArgs(const C* fmt, ...);
  void AppendFormatArgs(const C* fmt, ...);

  BOOL LoadString(UINT nID);

  // ---- substrings ----
  CStringT Mid(int nFirst) const { return Mid(nFirst, GetLength()); }
  CStringT Mid(int nFirst, int nCount) const;
  CStringT Left(int nCount) const;
  CStringT Right(int nCount) const;
  CStringT SpanIncluding(const C* set) const;
  CStringT SpanExcluding(const C* set) const;

  // ---- searches ----
  int Find(C ch, int iStart = 0) const;
  int Find(const C* sub, int iStart = 0) const;
  int ReverseFind(C ch) const;
  int FindOneOf(const C* set) const;

  // ---- changes ----
  int Replace(C chOld, C chNew);
  int Replace(const C* oldText, const C* newText);
  int Remove(C ch);
  int Insert(int iIndex, C ch);
  int Insert(int iIndex, const C* s);
  int Delete(int iIndex, int nCount = 1);
  CStringT& Trim();
  CStringT& Trim(C ch);
  CStringT& Trim(const C* set);
  CStringT& TrimLeft();
  CStringT& TrimLeft(C ch);
  CStringT& TrimLeft(const C* set);
  CStringT& TrimRight();
  CStringT& TrimRight(C ch);
  CStringT& TrimRight(const C* set);
  CStringT& MakeUpper();
  CStringT& MakeLower();
  CStringT& MakeReverse();

  // ---- comparisons (ordinal; NoCase folds A-Z) ----
  int Compare(const C* s) const;
  int CompareNoCase(const C* s) const;
  // Gives the same order as Compare; no locale takes part.
  int Collate(const C* s) const { return Compare(s); }
  int CollateNoCase(const C* s) const { return CompareNoCase(s); }

  // MFC's tokenizer: skips leading delimiters, returns the next token and moves
  // iStart past its delimiter; at the end returns "" and sets iStart to -1.
  CStringT Tokenize(const C* tokens, int& iStart) const;

  // ---- the layer's own access ----
  const StringType& Str() const { return m_str; }
  StringType& Str() { return m_str; }

  // ---- operators ----
  CStringT& operator+=(const CStringT& s) {
    m_str += s.m_str;
    return *this;
  }
  CStringT& operator+=(const C* s) {
    // The standard string's += requires a non-null pointer, so null is filtered out here and
    // appends nothing.
    if (s) m_str += s;
    return *this;
  }
  CStringT& operator+=(const YCHAR* s) { return *this += CStringT(s); }
  CStringT& operator+=(C ch) {
    m_str.push_back(ch);
    return *this;
  }
  CStringT& operator+=(YCHAR ch) { return *this += CStringT(ch); }
  CStringT& operator+=(const CStringT<YCHAR>& s) { return *this += CStringT(s); }

  friend CStringT operator+(const CStringT& a, const CStringT& b) {
    CStringT r;
    r.m_str.reserve(a.m_str.size() + b.m_str.size());
    r.m_str.append(a.m_str).append(b.m_str);
    return r;
  }
  // In a chain such as a + b + c, the temporary from a + b is extended instead of copied.
  // Returning by value keeps the result from referring to that temporary after it dies.
  friend CStringT operator+(CStringT&& a, const CStringT& b) {
    a.m_str += b.m_str;
    return std::move(a);
  }
  friend CStringT operator+(const CStringT& a, const C* b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(CStringT&& a, const C* b) {
    a += b;
    return std::move(a);
  }
  // A null a counts as empty, so the result is just b.
  friend CStringT operator+(const C* a, const CStringT& b) {
    CStringT r(a);
    r.m_str += b.m_str;
    return r;
  }
  friend CStringT operator+(const CStringT& a, C b) {
    CStringT r(a);
    r.m_str.push_back(b);
    return r;
  }
  friend CStringT operator+(CStringT&& a, C b) {
    a.m_str.push_back(b);
    return std::move(a);
  }
  friend CStringT operator+(C a, const CStringT& b) {
    CStringT r(a);
    r.m_str += b.m_str;
    return r;
  }

  // C++20 derives != and the forms with the pointer on the left from these operators, and <, >, <=
  // and >= from <=>, so they need no overloads.
  friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CStringT& a, const C* b) { return a.Compare(b) == 0; }
  friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) { return a.Compare(b.GetString()) <=> 0; }
  friend std::strong_ordering operator<=>(const CStringT& a, const C* b) { return a.Compare(b) <=> 0; }

 private:
  // s must be non-null and NUL-terminated; the callers test for null first.
  template <class T>
  static size_t Length(const T* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
  }
  static size_t wcsnlenT(const C* s, size_t n) {
    // The limit is tested before the character is read, so s needs no terminator within its first
    // n units.
    size_t i = 0;
    while (i < n && s[i]) ++i;
    return i;
  }
  template <class Pred>
  void TrimRightBy(Pred trim);
  template <class Pred>
  void TrimLeftBy(Pred trim);
  // n counts units of the source, not of the result: two GBK bytes can become one UTF-16 unit. The
  // choice must be if constexpr, since the branch for the other width would not compile.
  void AssignOther(const YCHAR* s, size_t n) {
    if constexpr (sizeof(C) == 2)
      m_str = qtstr::AnsiToWide(s, n);
    else
      m_str = qtstr::WideToAnsi(s, n);
  }

  // Its size, not the first NUL, defines the length, so text written through a raw buffer needs
  // ReleaseBuffer to set it.
  StringType m_str;
};

// Including files do not instantiate the members defined outside the class; one source file must
// explicitly instantiate both widths or linking fails.
extern template class CStringT<char16_t>;
extern template class CStringT<char>;

// CString and CStringW are the same type, so a function cannot be overloaded on the two.
typedef CStringT<char16_t> CString;
typedef CStringT<char16_t> CStringW;
typedef CStringT<char> CStringA;

// Printed as UTF-8 (for tests and logs).
std::ostream& operator<<(std::ostream& os, const CString& s);
std::ostream& operator<<(std::ostream& os, const CStringA& s);

template <>
struct std::hash<CString> {
  // Hashes the whole stored string, just as == compares it, so equal strings get equal hashes as
  // unordered containers require.
  size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.Str()); }
};
template <>
struct std::hash<CStringA> {
  size_t operator()(const CStringA& s) const noexcept { return std::hash<std::string>()(s.Str()); }
};

namespace qtstr {
// UTF-8 at the system edge (paths, environment, console).
std::string ToUtf8(const CString& s);
std::string ToUtf8(const char16_t* s);
CString FromUtf8(const std::string& s);
CString FromUtf8(const char* s);
}  // namespace qtstr

// ---- ATL conversion classes: the text lives as long as the object ----------------
class CW2A {
 public:
  explicit CW2A(LPCWSTR s, UINT codePage = CP_ACP);
  // A copy would take over the raw m_psz, which could then point at text owned by another object.
  CW2A(const CW2A&) = delete;
  CW2A& operator=(const CW2A&) = delete;
  // A temporary lasts until the end of the full expression: passing CW2A(s) to a call works, but
  // storing its pointer for a later statement leaves it dangling.
  operator LPSTR() const { return m_psz; }
  // Declared before m_buf and therefore initialised first; it can point at the converted text only
  // once m_buf has been filled.
  LPSTR m_psz;

 private:
  std::string m_buf;
};

class CA2W {
 public:
  explicit CA2W(LPCSTR s, UINT codePage = CP_ACP);
  CA2W(const CA2W&) = delete;
  CA2W& operator=(const CA2W&) = delete;
  operator LPWSTR() const { return m_psz; }
  LPWSTR m_psz;

 private:
  std::u16string m_buf;
};

// Same width: no conversion, the pointer is passed through.
class CW2W {
 public:
  // Nothing is copied: null stays null, the source must outlive the pointer's use, and the cast
  // does not make constant text writable. The code page is ignored.
  explicit CW2W(LPCWSTR s, UINT = CP_ACP) : m_psz(const_cast<LPWSTR>(s)) {}
  operator LPWSTR() const { return m_psz; }
  LPWSTR m_psz;
};
class CA2A {
 public:
  explicit CA2A(LPCSTR s, UINT = CP_ACP) : m_psz(const_cast<LPSTR>(s)) {}
  operator LPSTR() const { return m_psz; }
  LPSTR m_psz;
};

// T stands for wide text here, so CT2A converts while CT2W below passes the pointer through. The
// names with an extra C are the same classes and add no const.
typedef CW2A CT2A;
typedef CW2A CT2CA;
typedef CW2A CW2CA;
typedef CA2W CA2T;
typedef CA2W CA2CT;
typedef CA2W CA2CW;
typedef CW2W CT2W;
typedef CW2W CT2CW;
typedef CW2W CW2T;
typedef CW2W CW2CT;
typedef CW2W CT2T;
typedef CW2W CT2CT;

namespace qtstr {
// Keeps the results of A2W-style macros alive for the function that declared
// USES_CONVERSION (as ATL's stack buffers are).
class ConversionArena {
 public:
  LPWSTR Wide(LPCSTR s);
  LPSTR Narrow(LPCWSTR s);

 private:
  // Adding at the end of a deque leaves existing elements in place, so pointers handed out earlier
  // stay valid. A vector could move its strings, and with them short text stored inside the string
  // objects.
  std::deque<std::u16string> m_wide;
  std::deque<std::string> m_narrow;
};
}  // namespace qtstr

// Declares a local variable that the macros below refer to by name, so it must come before them in
// an enclosing scope. Results pile up until that scope ends, which matters for conversions in a
// loop.
#define USES_CONVERSION ::qtstr::ConversionArena qt_conversionArena_
#define A2W(s) (qt_conversionArena_.Wide(s))
#define W2A(s) (qt_conversionArena_.Narrow(s))
#define A2CW(s) ((LPCWSTR)A2W(s))
#define W2CA(s) ((LPCSTR)W2A(s))
#define T2A(s) W2A(s)
#define A2T(s) A2W(s)
#define T2CA(s) W2CA(s)
#define A2CT(s) A2CW(s)
// Wide to wide needs no arena: the result is the caller's own pointer, with the caller's lifetime.
#define T2W(s) (s)
#define W2T(s) (s)
#define T2CW(s) (s)
#define W2CT(s) (s)
