/*
 * Reads and writes INI-style files behind the Windows private profile calls. The A forms turn
 * their arguments into UTF-16 and then share the code of the W forms. A read loads the file,
 * splits it into lines and collects a whole Result, which CopyOut then encodes and cuts to the
 * caller's buffer. A write goes through Modify, which loads the file, lets a callback edit the
 * lines and saves them if the callback reports a change. Both hold g_iniMu while they work on the
 * file, so writers in this process cannot lose each other's edits.
 */
#include "Profile.h"

#include "CodePage.h"
#include "FileSystem.h"
#include "LastError.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The encoding found by Load is used again by Save, so an edit does not change the form of the
// file.
enum class Encoding { Ansi, Utf16, Utf8Bom };

struct IniFile {
  std::string native;
  // False after a successful Load means that the file is missing but its folder is there. Modify
  // then decides whether the file may be created.
  bool exists = false;
  // Load leaves this alone for a missing file, so a newly created one is written in the ANSI code
  // page.
  Encoding encoding = Encoding::Ansi;
  // The lines are held without their line ends; Save puts CR LF after each, also where the file
  // had a bare LF.
  std::vector<std::u16string> lines;
};

// Writers of this process take turns; each call reads the file afresh.
std::mutex g_iniMu;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  // Names of different length count as different before any folding is done.
  return a.size() == b.size() && qtsys::FoldNameCase(a) == qtsys::FoldNameCase(b);
}

std::u16string Decode(const std::string& bytes, Encoding* enc) {
  // The mark is cut off before decoding. Left in, it would stand before the first character of the
  // first line, and a header there would no longer start with "[".
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    *enc = Encoding::Utf16;
    return qtsys::MultiToWide(CP_UTF16LE, std::string_view(bytes).substr(2));
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    *enc = Encoding::Utf8Bom;
    return qtsys::Utf8ToWide(std::string_view(bytes).substr(3));
  }
  *enc = Encoding::Ansi;
  return qtsys::MultiToWide(CP_ACP, bytes);
}

// True means that the caller may go on with ini, even if the file is missing: then lines is empty
// and exists is false. A missing folder, a directory in place of the file, or a failed read gives
// false.
bool Load(LPCWSTR fileName, IniFile* ini) {
  if (fileName == nullptr || fileName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  qtsys::PathLookup l = qtsys::LookupPath(fileName);
  ini->native = l.native;
  ini->exists = false;
  ini->lines.clear();
  if (!l.exists) {
    // The error code is set even when the missing file is accepted below, so a read that falls
    // back to its default still leaves a reason behind.
    SetLastError(qtsys::NotFoundError(l));
    return l.parentExists;
  }
  if (l.isDir) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string bytes;
  if (!qtsys::ReadWholeFile(l.native, &bytes)) return false;
  ini->exists = true;
  std::u16string text = Decode(bytes, &ini->encoding);
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find(u'\n', start);
    size_t end = nl == std::u16string::npos ? text.size() : nl;
    std::u16string line = text.substr(start, end - start);
    // Only one CR is dropped, the one that belongs to the line end.
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    ini->lines.push_back(std::move(line));
    // The last line had no line end. A text that does end in LF leaves the loop through its
    // condition instead, so no empty extra line is added: "a\nb\n" gives two lines.
    if (nl == std::u16string::npos) break;
    start = nl + 1;
  }
  return true;
}

bool Save(const IniFile& ini) {
  std::u16string text;
  for (const auto& line : ini.lines) {
    text += line;
    text += u"\r\n";
  }
  std::string bytes;
  switch (ini.encoding) {
    // The mark that Decode removed is put back, so the next load recognises the same encoding.
    case Encoding::Utf16: bytes = "\xFF\xFE" + qtsys::WideToMulti(CP_UTF16LE, text); break;
    case Encoding::Utf8Bom: bytes = "\xEF\xBB\xBF" + qtsys::WideToUtf8(text); break;
    case Encoding::Ansi: bytes = qtsys::WideToMulti(CP_ACP, text); break;
  }
  return qtsys::WriteFileAtomically(ini.native, bytes);
}

// "[name]" -> name
bool SectionName(const std::u16string& line, std::u16string* name) {
  std::u16string t = Trim(line);
  if (t.empty() || t[0] != u'[') return false;
  // A header without "]" is accepted and its name runs to the end of the line. Text after the
  // first "]" is ignored, so "[ a ] x" gives "a".
  size_t close = t.find(u']');
  *name = Trim(std::u16string_view(t).substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
  return true;
}

// A key line: "key=value" (or a bare "key"); blank and ';' lines are not.
bool KeyLine(const std::u16string& line, std::u16string* key, std::u16string* value) {
  std::u16string t = Trim(line);
  if (t.empty() || t[0] == u';') return false;
  // Without "=" eq is npos, and substr(0, npos) makes the whole line the key. A header line would
  // pass as a key too, so callers stay between two headers.
  size_t eq = t.find(u'=');
  *key = Trim(std::u16string_view(t).substr(0, eq));
  // Only the first "=" splits: "a = b=c" gives the key "a" and the value "b=c".
  if (value) *value = eq == std::u16string::npos ? std::u16string() : Trim(std::u16string_view(t).substr(eq + 1));
  return true;
}

// Lines [first, end) of a section: first is its header, or npos when missing.
void FindSection(const IniFile& ini, std::u16string_view section, size_t* first, size_t* end) {
  *first = std::u16string::npos;
  *end = ini.lines.size();
  std::u16string name;
  for (size_t i = 0; i < ini.lines.size(); ++i) {
    if (!SectionName(ini.lines[i], &name)) continue;
    // Any header after the match ends the section, even one of the same name. Of two sections with
    // equal names the first is therefore the one found.
    if (*first != std::u16string::npos) {
      *end = i;
      return;
    }
    if (SameNoCase(name, section)) *first = i;
  }
}

// The index of the first line with this key, or npos. The caller must have checked that first is
// not npos, since first + 1 would wrap to 0. Each key line that is tried overwrites *value, so it
// has a meaning only when an index is returned.
size_t FindKey(const IniFile& ini, size_t first, size_t end, std::u16string_view key, std::u16string* value) {
  std::u16string k;
  for (size_t i = first + 1; i < end; ++i) {
    if (KeyLine(ini.lines[i], &k, value) && SameNoCase(k, key)) return i;
  }
  return std::u16string::npos;
}

std::u16string Unquote(std::u16string v) {
  // One matching outer pair is removed, which lets a value keep blanks at its ends. A lone quote
  // or two different ones stay: the size test keeps a single character from matching itself.
  if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

// ---- reads producing whole results; the copy-out cuts them ------------------------------

struct Result {
  bool list = false;  // NUL-separated strings
  std::vector<std::u16string> items;
  std::u16string value;
};

// A null app asks for the section names, a null key for the key names of one section, otherwise
// for one value. If the file cannot be loaded, lines is empty, so lists come back empty and a
// value falls back to def.
Result ReadString(LPCWSTR app, LPCWSTR key, LPCWSTR def, LPCWSTR file) {
  Result r;
  IniFile ini;
  std::lock_guard<std::mutex> g(g_iniMu);
  bool loaded = Load(file, &ini);
  if (app == nullptr) {
    r.list = true;
    std::u16string name;
    for (const auto& line : ini.lines)
      if (SectionName(line, &name)) r.items.push_back(name);
    return r;
  }
  // FindSection sets both, so they need no start value.
  size_t first, end;
  FindSection(ini, app, &first, &end);
  if (key == nullptr) {
    r.list = true;
    std::u16string k;
    if (first != std::u16string::npos)
      for (size_t i = first + 1; i < end; ++i)
        if (KeyLine(ini.lines[i], &k, nullptr)) r.items.push_back(k);
    return r;
  }
  std::u16string value;
  if (loaded && first != std::u16string::npos && FindKey(ini, first, end, key, &value) != std::u16string::npos) {
    r.value = Unquote(value);
    return r;
  }
  // the default, without its trailing blanks
  std::u16string d = def ? std::u16string(def) : std::u16string();
  while (!d.empty() && d.back() == u' ') d.pop_back();
  r.value = d;
  return r;
}

// The lines of one section as "key=value" with the blanks around "=" removed. Unlike ReadString it
// leaves quotes in the values.
Result ReadSection(LPCWSTR app, LPCWSTR file) {
  Result r;
  r.list = true;
  IniFile ini;
  std::lock_guard<std::mutex> g(g_iniMu);
  Load(file, &ini);
  if (app == nullptr) return r;
  size_t first, end;
  FindSection(ini, app, &first, &end);
  if (first == std::u16string::npos) return r;
  std::u16string k, v;
  for (size_t i = first + 1; i < end; ++i) {
    if (!KeyLine(ini.lines[i], &k, &v)) continue;
    std::u16string t = Trim(ini.lines[i]);
    // A bare key is returned without "=". The trimmed line has to be looked at again because
    // KeyLine gives an empty value both for "k" and for "k=".
    r.items.push_back(t.find(u'=') == std::u16string::npos ? k : k + u"=" + v);
  }
  return r;
}

// Encoded result units: UTF-16 for the W functions, ANSI bytes for the A ones.
template <class C>
std::basic_string<C> Encode(const std::u16string& s);
template <>
std::u16string Encode<char16_t>(const std::u16string& s) {
  return s;
}
template <>
std::string Encode<char>(const std::u16string& s) {
  return qtsys::WideToMulti(CP_ACP, s);
}

// How many units of s can stay when it is cut to `room` (whole characters).
template <class C>
size_t Cut(const std::basic_string<C>& s, size_t room) {
  if (room >= s.size()) return s.size();
  if constexpr (sizeof(C) == 2) {
    // The last unit that would stay is a high surrogate whose partner falls outside, so it is
    // dropped too.
    if (room > 0 && s[room - 1] >= 0xD800 && s[room - 1] < 0xDC00) return room - 1;
    return room;
  } else {
    // In a double-byte code page a trail byte can look like a lead byte, so the characters are
    // counted from the start and not backwards from the cut.
    size_t i = 0;
    while (i < room) {
      size_t len = IsDBCSLeadByte(static_cast<BYTE>(s[i])) ? 2 : 1;
      if (i + len > room) break;
      i += len;
    }
    return i;
  }
}

// size counts units of C: UTF-16 units for the W calls, bytes for the A calls. The result does not
// count the final NUL. A list ends with two NULs: the items "ab" and "c" take 5 units with their
// own NULs, need a size of 6 and return 5.
template <class C>
DWORD CopyOut(const Result& r, C* out, DWORD size) {
  if (out == nullptr || size == 0) return 0;
  if (!r.list) {
    std::basic_string<C> v = Encode<C>(r.value);
    size_t n = v.size();
    if (n + 1 > size) {
      // One unit is kept for the NUL: "abcdef" with size 5 is stored as "abcd" and returns 4.
      n = Cut(v, size - 1);
      std::memcpy(out, v.data(), n * sizeof(C));
      out[n] = 0;
      return size - 1;  // Windows reports nSize - 1 for a cut value
    }
    std::memcpy(out, v.data(), n * sizeof(C));
    out[n] = 0;
    return static_cast<DWORD>(n);
  }
  std::basic_string<C> all;
  for (const auto& item : r.items) {
    all += Encode<C>(item);
    all.push_back(0);
  }
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size() * sizeof(C));
    out[all.size()] = 0;
    // An empty list has no item whose NUL could be the first of the two, so the second is written
    // here if there is room.
    if (all.empty() && size >= 2) out[1] = 0;
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    out[0] = 0;
    return 0;
  }
  // Two units are kept for the closing NULs. With "ab" and "c" and size 5, three units stay, "ab"
  // and its NUL, then two NULs follow and 3 is returned.
  size_t n = Cut(all, size - 2);
  std::memcpy(out, all.data(), n * sizeof(C));
  out[n] = 0;
  out[n + 1] = 0;
  return size - 2;
}

// ---- writes ----------------------------------------------------------------------------

bool Modify(LPCWSTR file, bool createIfMissing, const std::function<bool(IniFile&)>& change) {
  // One lock covers load, change and save. The callback runs under it and must not call back into
  // these functions, since the mutex is not recursive.
  IniFile ini;
  std::lock_guard<std::mutex> g(g_iniMu);
  if (!Load(file, &ini)) return false;
  // A deletion in a file that does not exist has nothing to do; it succeeds and creates no file.
  if (!ini.exists && !createIfMissing) return true;
  if (!change(ini)) return true;  // nothing changed
  return Save(ini);
}

// Where a new line of a section goes: after its last non-blank line.
size_t InsertPoint(const IniFile& ini, size_t first, size_t end) {
  // At the lowest this is the line right after the header. The blank lines that separate the
  // section from the next one thus stay behind the new line.
  size_t at = end;
  while (at > first + 1 && Trim(ini.lines[at - 1]).empty()) --at;
  return at;
}

// A null key deletes the section, a null value deletes the key, otherwise the key is set. Deleting
// something that is not there returns TRUE and leaves the file as it is.
BOOL WriteString(LPCWSTR app, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (file == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (app == nullptr) {
    if (key == nullptr && value == nullptr) return TRUE;  // a flush: nothing is cached
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string section = Trim(app);
  bool ok = Modify(file, key != nullptr && value != nullptr, [&](IniFile& ini) {
    size_t first, end;
    FindSection(ini, section, &first, &end);
    if (key == nullptr) {
      if (first == std::u16string::npos) return false;
      // Everything from the header up to the next header goes, comments included.
      ini.lines.erase(ini.lines.begin() + static_cast<ptrdiff_t>(first), ini.lines.begin() + static_cast<ptrdiff_t>(end));
      return true;
    }
    std::u16string k = Trim(key);
    // FindKey is called only with a real header index.
    size_t at = first == std::u16string::npos ? std::u16string::npos : FindKey(ini, first, end, k, nullptr);
    if (value == nullptr) {
      if (at == std::u16string::npos) return false;
      ini.lines.erase(ini.lines.begin() + static_cast<ptrdiff_t>(at));
      return true;
    }
    std::u16string line = k + u"=" + std::u16string(value);
    if (at != std::u16string::npos) {
      std::u16string existing;
      KeyLine(ini.lines[at], &existing, nullptr);  // the key keeps its spelling
      ini.lines[at] = existing + u"=" + std::u16string(value);
    } else if (first != std::u16string::npos) {
      ini.lines.insert(ini.lines.begin() + static_cast<ptrdiff_t>(InsertPoint(ini, first, end)), line);
    } else {
      // A new section goes to the end of the file, directly behind the last line.
      ini.lines.push_back(u"[" + section + u"]");
      ini.lines.push_back(line);
    }
    return true;
  });
  return ok ? TRUE : FALSE;
}

// Replaces the key lines of a section by list, a run of NUL-ended strings closed by an empty one.
// A null list deletes the section, while an empty one leaves or creates just its header.
BOOL WriteSection(LPCWSTR app, LPCWSTR list, LPCWSTR file) {
  if (file == nullptr || app == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string section = Trim(app);
  std::vector<std::u16string> lines;
  // The step skips a string and its NUL. The empty string at the end stops the loop, so the double
  // NUL is required.
  for (const WCHAR* p = list; p && *p; p += std::char_traits<char16_t>::length(p) + 1) lines.emplace_back(p);
  bool ok = Modify(file, list != nullptr, [&](IniFile& ini) {
    size_t first, end;
    FindSection(ini, section, &first, &end);
    if (list == nullptr) {
      if (first == std::u16string::npos) return false;
      ini.lines.erase(ini.lines.begin() + static_cast<ptrdiff_t>(first), ini.lines.begin() + static_cast<ptrdiff_t>(end));
      return true;
    }
    if (first == std::u16string::npos) {
      ini.lines.push_back(u"[" + section + u"]");
      ini.lines.insert(ini.lines.end(), lines.begin(), lines.end());
      return true;
    }
    // the section's key lines go; its comments and blank lines stay
    std::vector<std::u16string> kept;
    std::u16string k;
    for (size_t i = first + 1; i < end; ++i)
      if (!KeyLine(ini.lines[i], &k, nullptr)) kept.push_back(ini.lines[i]);
    while (!kept.empty() && Trim(kept.back()).empty()) kept.pop_back();
    // The kept comments come first, then the new lines, then the old trailing blanks. For "[A]",
    // ";c", "x=1", an empty line and "[B]", the list "y=2" gives "[A]", ";c", "y=2", the empty
    // line, "[B]".
    std::vector<std::u16string> body = kept;
    body.insert(body.end(), lines.begin(), lines.end());
    size_t tail = end;
    // blank lines before the next section stay where they are
    while (tail > first + 1 && Trim(ini.lines[tail - 1]).empty()) --tail;
    // The blanks are copied before the erase below removes them from ini.lines.
    std::vector<std::u16string> blanks(ini.lines.begin() + static_cast<ptrdiff_t>(tail),
                                       ini.lines.begin() + static_cast<ptrdiff_t>(end));
    ini.lines.erase(ini.lines.begin() + static_cast<ptrdiff_t>(first + 1), ini.lines.begin() + static_cast<ptrdiff_t>(end));
    body.insert(body.end(), blanks.begin(), blanks.end());
    ini.lines.insert(ini.lines.begin() + static_cast<ptrdiff_t>(first + 1), body.begin(), body.end());
    return true;
  });
  return ok ? TRUE : FALSE;
}

// ---- narrow forms: texts in the ANSI code page, file names in UTF-8 -------------------------

struct Narrow {
  // Null is remembered apart from empty, because a null app, key or value selects listing or
  // deletion in the shared code.
  explicit Narrow(LPCSTR s, bool path = false) : null(s == nullptr) {
    if (s) w = path ? qtsys::Utf8ToWide(s) : qtsys::MultiToWide(CP_ACP, s);
  }
  // The pointer lives as long as this object, so callers keep it in a local variable during the
  // call.
  LPCWSTR get() const { return null ? nullptr : w.c_str(); }
  bool null;
  std::u16string w;
};

// The NUL-ended strings are converted one at a time and their separators set anew. A null list
// gives a single NUL, so the caller must itself pass null on where that means deletion.
std::u16string MultiList(LPCSTR list) {
  std::u16string w;
  for (const char* p = list; p && *p; p += std::strlen(p) + 1) {
    w += qtsys::MultiToWide(CP_ACP, p);
    w.push_back(0);
  }
  w.push_back(0);
  return w;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName) {
  return CopyOut(ReadString(lpAppName, lpKeyName, lpDefault, lpFileName), lpReturnedString, nSize);
}

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName) {
  Narrow app(lpAppName), key(lpKeyName), def(lpDefault), file(lpFileName, true);
  return CopyOut(ReadString(app.get(), key.get(), def.get(), file.get()), lpReturnedString, nSize);
}

// A missing key and an empty value both give nDefault, since the read uses an empty default. Text
// that is not a number gives 0, and digits count up to the first other character: "12ab" is 12.
UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  if (lpAppName == nullptr || lpKeyName == nullptr) return static_cast<UINT>(nDefault);
  Result r = ReadString(lpAppName, lpKeyName, u"", lpFileName);
  const std::u16string& v = r.value;
  if (v.empty()) return static_cast<UINT>(nDefault);
  size_t i = 0;
  while (i < v.size() && IsSpace(v[i])) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) negative = v[i++] == u'-';
  uint32_t n = 0;
  // At least one character must follow "0" for the "x" test, so a plain "0" goes to the decimal
  // branch. "0x1F" gives 1 * 16 + 15 = 31.
  if (i + 1 < v.size() && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X')) {
    for (i += 2; i < v.size(); ++i) {
      char16_t c = v[i];
      int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
      if (d < 0) break;
      n = n * 16 + static_cast<uint32_t>(d);
    }
  } else {
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) n = n * 10 + static_cast<uint32_t>(v[i] - u'0');
  }
  // The arithmetic is unsigned and wraps, so "-5" returns 4294967291, which is -5 again when
  // converted to INT.
  return negative ? 0u - n : n;
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  Narrow app(lpAppName), key(lpKeyName), file(lpFileName, true);
  return GetPrivateProfileIntW(app.get(), key.get(), nDefault, file.get());
}

DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  return CopyOut(ReadSection(lpAppName, lpFileName), lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  Narrow app(lpAppName), file(lpFileName, true);
  return CopyOut(ReadSection(app.get(), file.get()), lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName) {
  // A null app makes ReadString list the section names.
  return CopyOut(ReadString(nullptr, nullptr, nullptr, lpFileName), lpszReturnBuffer, nSize);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  Narrow file(lpFileName, true);
  return CopyOut(ReadString(nullptr, nullptr, nullptr, file.get()), lpszReturnBuffer, nSize);
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  return WriteString(lpAppName, lpKeyName, lpString, lpFileName);
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  Narrow app(lpAppName), key(lpKeyName), value(lpString), file(lpFileName, true);
  return WriteString(app.get(), key.get(), value.get(), file.get());
}

BOOL WritePrivateProfileSectionW(LPCWSTR lpAppName, LPCWSTR lpString, LPCWSTR lpFileName) {
  return WriteSection(lpAppName, lpString, lpFileName);
}

BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
  Narrow app(lpAppName), file(lpFileName, true);
  std::u16string list = MultiList(lpString);
  // list is never null here, so a null lpString is passed on separately to keep its meaning of
  // deleting the section.
  return WriteSection(app.get(), lpString ? list.c_str() : nullptr, file.get());
}
