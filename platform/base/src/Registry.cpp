// The registry store: a tree of keys and values kept in one text file.
//
// File layout (UTF-8):
//   QTREG 1
//   [HKEY_CURRENT_USER\Software\Maker]        a key; "%" escapes in names
//   "Name"=sz:"text"                           string without its final NUL
//   "Count"=dword:0000002a
//   @=sz:"default value"
//   "Blob"=hex(3):01,02,ff                     any other type or shape
#include "Registry.h"

#include "CodePage.h"
#include "FileSystem.h"
#include "LastError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// The index into this table is the root number in KeyHandle and Store::roots, so PredefinedRoot
// must list its handles in the same order. The names are also written to the file, and changing
// one would make stored keys unreadable.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr int kRoots = 4;

// An empty name is the key's default value. data holds the raw bytes as they were set; for strings
// these are UTF-16 units, with a final NUL only if the caller gave one.
struct RegValue {
  std::u16string name;
  DWORD type = REG_NONE;
  std::string data;
};

struct RegKey {
  // The spelling used when the key was made. Lookups go through the folded map key instead.
  std::u16string name;
  // Kept in the order of arrival, which is the order of the file and of RegEnumValueW.
  std::vector<RegValue> values;
  std::map<std::u16string, std::unique_ptr<RegKey>> subkeys;  // by upper-cased name
  FILETIME lastWrite{};
};

std::u16string Fold(std::u16string_view s) { return qtsys::FoldNameCase(s); }

FILETIME Now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return qtsys::FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

// ---- text form --------------------------------------------------------------------------

const char kHex[] = "0123456789abcdef";

std::string EscapeName(std::u16string_view name) {
  std::string out;
  for (unsigned char c : qtsys::WideToUtf8(name)) {
    // A backslash separates the components of a path, and a control character such as LF would
    // break the line, so both are escaped, as is "%" itself: "50%" becomes "50%25". A "]" can stay
    // because Parse looks for the last one in the line.
    if (c == '%' || c < 0x20 || c == '\\') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool UnescapeName(std::string_view s, std::u16string* out) {
  // The bytes are collected first and decoded together, because one character may be spread over
  // several UTF-8 bytes.
  std::string raw;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      raw += s[i];
      continue;
    }
    // Both digits must lie inside the text: for "%41" i + 2 is 2 and the size 3, which just fits.
    if (i + 2 >= s.size()) return false;
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    raw += static_cast<char>(hi << 4 | lo);
    i += 2;
  }
  *out = qtsys::Utf8ToWide(raw);
  return true;
}

std::string Quote(std::u16string_view text) {
  std::string out = "\"";
  for (unsigned char c : qtsys::WideToUtf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      // Exactly two digits follow, the number that Unquote reads, so a digit in the text after
      // them is not taken for part of the escape. LF becomes \x0a, which keeps the value on one
      // line.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Reads a quoted text at s[*pos]; leaves *pos after the closing quote.
bool Unquote(std::string_view s, size_t* pos, std::u16string* out) {
  // On failure *pos and *out stay unchanged; they are set only after the closing quote is found.
  if (*pos >= s.size() || s[*pos] != '"') return false;
  std::string raw;
  size_t i = *pos + 1;
  for (; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] != '\\') {
      raw += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    // This cannot clash with a backslash followed by "x" in the text, because Quote doubles the
    // backslash.
    if (s[i] == 'x') {
      if (i + 2 >= s.size()) return false;
      int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      raw += static_cast<char>(hi << 4 | lo);
      i += 2;
    } else {
      raw += s[i];
    }
  }
  if (i >= s.size()) return false;
  *pos = i + 1;
  *out = qtsys::Utf8ToWide(raw);
  return true;
}

// A REG_SZ-shaped value that reads back exactly from its text form.
bool TextShaped(const std::string& data, std::u16string* text) {
  // The size test must come first: w.back() below needs at least one unit. Two zero bytes are the
  // shortest text, the empty string.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  std::u16string w = qtsys::MultiToWide(CP_UTF16LE, data);
  if (w.back() != 0) return false;
  w.pop_back();
  // A NUL inside the data, as in a list of strings, would look like its end to many readers, so
  // such data is written as hex.
  if (w.find(u'\0') != std::u16string::npos) return false;
  for (size_t i = 0; i < w.size(); ++i) {
    char16_t c = w[i];
    // A proper surrogate pair is stepped over as a whole. A surrogate without its partner has no
    // valid UTF-8 form and would not come back the same.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return false;
    }
  }
  *text = std::move(w);
  return true;
}

void WriteKey(const RegKey& k, const std::string& path, std::string* out) {
  *out += "[" + path + "]\n";
  // The header above is written even if no value follows, so a key without values is kept too.
  for (const auto& v : k.values) {
    *out += v.name.empty() ? std::string("@") : Quote(v.name);
    *out += "=";
    std::u16string text;
    char buf[32];
    // The type alone does not decide the form. A REG_SZ without a final NUL, or a REG_DWORD of 3
    // bytes, goes to the hex branch below, which keeps type and bytes exactly.
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && TextShaped(v.data, &text)) {
      *out += (v.type == REG_SZ ? "sz:" : "expand_sz:") + Quote(text);
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
      uint32_t d;
      // memcpy avoids an unaligned read. The bytes are taken in the machine's order, as ParseValue
      // puts them back: 42 is written as dword:0000002a.
      std::memcpy(&d, v.data.data(), 4);
      std::snprintf(buf, sizeof buf, "dword:%08x", d);
      *out += buf;
    } else if (v.type == REG_QWORD && v.data.size() == 8) {
      uint64_t q;
      std::memcpy(&q, v.data.data(), 8);
      std::snprintf(buf, sizeof buf, "qword:%016llx", static_cast<unsigned long long>(q));
      *out += buf;
    } else {
      std::snprintf(buf, sizeof buf, "hex(%u):", v.type);
      *out += buf;
      for (size_t i = 0; i < v.data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(v.data[i]);
        if (i) *out += ',';
        *out += kHex[c >> 4];
        *out += kHex[c & 15];
      }
    }
    *out += "\n";
  }
  // Subkeys follow in the order of their folded names, so the same tree gives the same text.
  for (const auto& [folded, sub] : k.subkeys) WriteKey(*sub, path + "\\" + EscapeName(sub->name), out);
}

// False means that the line is malformed; v may then be partly filled and must be dropped. The
// line must not be empty, since its first character is read at once.
bool ParseValue(std::string_view line, RegValue* v) {
  size_t pos = 0;
  if (line[0] == '@') {
    v->name.clear();
    pos = 1;
  } else if (!Unquote(line, &pos, &v->name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  std::string_view rest = line.substr(pos + 1);
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view kind = rest.substr(0, colon), data = rest.substr(colon + 1);
  v->data.clear();
  if (kind == "sz" || kind == "expand_sz") {
    v->type = kind == "sz" ? REG_SZ : REG_EXPAND_SZ;
    size_t p = 0;
    std::u16string text;
    if (!Unquote(data, &p, &text)) return false;
    // The file leaves out the final NUL, so it is added again here. "ab" comes back as 6 bytes.
    text.push_back(0);
    v->data = qtsys::WideToMulti(CP_UTF16LE, text);
  } else if (kind == "dword" || kind == "qword") {
    uint64_t n = 0;
    // The limit of 8 or 16 digits keeps n from overflowing. Fewer digits are accepted: "dword:2a"
    // is 42.
    if (data.empty() || data.size() > (kind == "dword" ? 8u : 16u)) return false;
    for (char c : data) {
      int d = HexDigit(c);
      if (d < 0) return false;
      n = n << 4 | static_cast<uint64_t>(d);
    }
    v->type = kind == "dword" ? REG_DWORD : REG_QWORD;
    if (v->type == REG_DWORD) {
      uint32_t d = static_cast<uint32_t>(n);
      v->data.assign(reinterpret_cast<const char*>(&d), 4);
    } else {
      v->data.assign(reinterpret_cast<const char*>(&n), 8);
    }
  } else if (kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
    char* end = nullptr;
    std::string num(kind.substr(4, kind.size() - 5));
    unsigned long t = std::strtoul(num.c_str(), &end, 10);
    // The number must be there and fill the brackets entirely.
    if (end == num.c_str() || *end != '\0') return false;
    v->type = static_cast<DWORD>(t);
    // Each round takes two digits and a comma if more follows: "01,02,ff" gives three bytes. Empty
    // data is valid and gives a value of no bytes.
    for (size_t i = 0; i < data.size();) {
      if (i + 1 >= data.size()) return false;
      int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
      if (hi < 0 || lo < 0) return false;
      v->data.push_back(static_cast<char>(hi << 4 | lo));
      i += 2;
      if (i < data.size()) {
        if (data[i] != ',') return false;
        ++i;
      }
    }
  } else {
    return false;
  }
  return true;
}

// ---- the store ------------------------------------------------------------------------------

struct Identity {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const Identity&) const = default;
};

// A file for which stat fails counts as not existing.
Identity IdentityOf(const std::string& path) {
  Identity id;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  // Seconds and nanoseconds go into one number; Parse divides it again for the time stamps of the
  // keys.
  id.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

// The first variable that fits decides: the file itself, then the configuration folder if its path
// is absolute, then the home folder, then /tmp. Empty variables count as unset. The environment is
// read at each call, so Refresh also compares the path.
std::string StorePath() {
  if (const char* f = std::getenv("QTERM_REGISTRY_FILE"); f && *f) return f;
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.config";
  } else {
    base = "/tmp";
  }
  return base + "/quoteterm/registry";
}

bool MakeFolders(const std::string& file) {
  size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  std::string dir = file.substr(0, slash);
  // Makes each parent folder from the top down. For "/a/b/f" these are "/a" and "/a/b"; starting
  // at 1 skips the leading slash. Folders that already exist are accepted.
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      std::string part = dir.substr(0, i);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

// The tree in memory, shared by all threads and mirrored in the file. The caller holds mu and a
// FileLock and calls Refresh before it uses roots. Refresh may free every key, so pointers into
// the tree must not outlive the call that found them.
class Store {
 public:
  std::mutex mu;
  RegKey roots[kRoots];

  // Brings the tree up to date with the file (the caller holds mu and the lock).
  void Refresh(const std::string& path) {
    // the file itself tells whether it changed: inode numbers are reused and
    // time stamps are coarse, so only its bytes are a safe test
    std::string text;
    // Taken before the bytes are read. Its time later stamps the parsed keys.
    Identity id = IdentityOf(path);
    bool readable = id.exists && qtsys::ReadWholeFile(path, &text);
    if (loaded_ && path == path_ && id.exists == ident_.exists && text == text_) return;
    for (auto& r : roots) {
      r.values.clear();
      r.subkeys.clear();
    }
    for (int i = 0; i < kRoots; ++i) roots[i].name = qtsys::Utf8ToWide(kRootNames[i]);
    path_ = path;
    ident_ = id;
    text_ = text;
    loaded_ = true;
    // A file that exists but cannot be read gives an empty tree, and Save is told to copy the old
    // content first. Parse sets the same flag for lines it cannot understand.
    corrupt_ = id.exists && !readable;
    if (readable) Parse(text);
  }

  // Writes the tree; false (and a reload next time) when that fails.
  bool Save() {
    std::string out = "QTREG 1\n";
    for (int i = 0; i < kRoots; ++i) {
      const RegKey& r = roots[i];
      // A root with nothing in it gets no line; Refresh sets up all roots anyway.
      if (r.values.empty() && r.subkeys.empty()) continue;
      WriteKey(r, kRootNames[i], &out);
    }
    // Lines that Parse rejected are not in the tree and so not in out; the copy is where they
    // survive.
    if (corrupt_) {
      // keep what could not be read before it is overwritten
      std::string old;
      if (qtsys::ReadWholeFile(path_, &old)) qtsys::WriteFileAtomically(path_ + ".corrupt", old);
      corrupt_ = false;
    }
    if (!qtsys::WriteFileAtomically(path_, out)) {
      // The tree now holds a change that the file does not. Forgetting it makes the next Refresh
      // load the file again.
      loaded_ = false;
      return false;
    }
    ident_ = IdentityOf(path_);
    // The next Refresh then finds equal text and keeps the tree, along with the exact lastWrite
    // times that the file does not record.
    text_ = std::move(out);
    return true;
  }

  void Invalidate() { loaded_ = false; }

 private:
  void Parse(const std::string& text) {
    RegKey* cur = nullptr;
    size_t start = 0;
    // The file holds no times per key, so every key it names gets the time of the file.
    FILETIME stamp = qtsys::FileTimeFromUnix(ident_.mtimeNs / 1000000000, static_cast<long>(ident_.mtimeNs % 1000000000));
    while (start < text.size()) {
      size_t nl = text.find('\n', start);
      std::string_view line(text.data() + start, (nl == std::string::npos ? text.size() : nl) - start);
      start = nl == std::string::npos ? text.size() : nl + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line[0] == ';' || line.substr(0, 6) == "QTREG ") continue;
      if (line[0] == '[') {
        // If the header is bad, the values below it must not fall to the key before it; without a
        // current key they are marked as corrupt and skipped.
        cur = nullptr;
        // The last "]" closes the header, since a name may contain one.
        size_t close = line.rfind(']');
        if (close == std::string_view::npos || close < 1) {
          corrupt_ = true;
          continue;
        }
        cur = KeyForPath(line.substr(1, close - 1), stamp);
        if (!cur) corrupt_ = true;
        continue;
      }
      RegValue v;
      if (cur == nullptr || !ParseValue(line, &v)) {
        corrupt_ = true;
        continue;
      }
      // Names are compared without case, and of two equal ones the later line wins but keeps the
      // place of the first.
      auto same = std::find_if(cur->values.begin(), cur->values.end(),
                               [&](const RegValue& x) { return Fold(x.name) == Fold(v.name); });
      if (same != cur->values.end())
        *same = std::move(v);
      else
        cur->values.push_back(std::move(v));
    }
  }

  // Finds or makes the key for a path of the file, with its parents, so a key may come before its
  // parent in the file. Null for an unknown root or a bad component; parents made up to that point
  // stay.
  RegKey* KeyForPath(std::string_view path, FILETIME stamp) {
    std::vector<std::string_view> parts;
    size_t s = 0;
    // The "<=" lets an empty path, or one that ends in a backslash, give an empty last part.
    // parts[0] therefore exists in any case.
    while (s <= path.size()) {
      size_t e = path.find('\\', s);
      if (e == std::string_view::npos) e = path.size();
      parts.push_back(path.substr(s, e - s));
      s = e + 1;
    }
    RegKey* k = nullptr;
    for (int i = 0; i < kRoots; ++i)
      if (parts[0] == kRootNames[i]) k = &roots[i];
    if (k == nullptr) return nullptr;
    k->lastWrite = stamp;
    for (size_t i = 1; i < parts.size(); ++i) {
      std::u16string name;
      if (parts[i].empty() || !UnescapeName(parts[i], &name)) return nullptr;
      // The map makes an empty slot for a new name. If the key is already there, its first
      // spelling stays.
      auto& slot = k->subkeys[Fold(name)];
      if (!slot) {
        slot = std::make_unique<RegKey>();
        slot->name = name;
      }
      k = slot.get();
      k->lastWrite = stamp;
    }
    return k;
  }

  // False forces the next Refresh to read and parse, whatever the file holds.
  bool loaded_ = false;
  // Something in the file did not make it into the tree; the next Save copies the old file before
  // replacing it.
  bool corrupt_ = false;
  std::string path_;
  std::string text_;  // the file as last read or written
  Identity ident_;
};

Store& TheStore() {
  static Store s;
  return s;
}

// The lock file beside the store, held for one call.
class FileLock {
 public:
  FileLock(const std::string& store, bool exclusive) {
    std::string lock = store + ".lock";
    // Close-on-exec matters here: a child that inherited the descriptor would hold the lock on
    // after this process closed its own.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // A signal can interrupt the wait, which is then started again.
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// ---- handles ------------------------------------------------------------------------------

struct KeyHandle {
  int root;
  std::vector<std::u16string> path;  // upper-cased components below the root
  // The access asked for when the handle was opened.
  REGSAM access;
};

// Guards the set and the life of the handles in it. NewHandle takes it while Store::mu is held, so
// mu must not be taken while holding this one.
std::mutex g_handleMu;
std::set<KeyHandle*>& Handles() {
  static std::set<KeyHandle*> s;
  return s;
}

int PredefinedRoot(HKEY h) {
  // The same order as kRootNames; the index is the root number.
  const HKEY roots[kRoots] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
  for (int i = 0; i < kRoots; ++i)
    if (h == roots[i]) return i;
  return -1;
}

// The key a handle names: root and folded path. False for a bad handle.
bool Resolve(HKEY h, KeyHandle* out) {
  // The predefined handles are constants and not pointers, so they are sorted out first. They
  // carry full access.
  int root = PredefinedRoot(h);
  if (root >= 0) {
    *out = KeyHandle{root, {}, KEY_ALL_ACCESS};
    return true;
  }
  std::lock_guard<std::mutex> g(g_handleMu);
  auto* kh = reinterpret_cast<KeyHandle*>(h);
  // The pointer is only compared with the set and not followed until it is found there, so a
  // closed handle is reported as bad. The copy below lets another thread close the handle while
  // this call goes on.
  if (Handles().count(kh) == 0) return false;
  *out = *kh;
  return true;
}

// Null when a component is gone, for instance deleted through another handle or by another
// process.
RegKey* Find(Store& s, const KeyHandle& k) {
  RegKey* cur = &s.roots[k.root];
  for (const auto& part : k.path) {
    auto it = cur->subkeys.find(part);
    if (it == cur->subkeys.end()) return nullptr;
    cur = it->second.get();
  }
  return cur;
}

// lpSubKey split into names; empty components are skipped.
std::vector<std::u16string> SplitSubKey(LPCWSTR sub) {
  std::vector<std::u16string> parts;
  // No parts at all means the key of the handle itself; null and an empty string both lead there.
  if (sub == nullptr) return parts;
  std::u16string cur;
  for (const WCHAR* p = sub; *p; ++p) {
    if (*p == u'\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

HKEY NewHandle(const KeyHandle& k) {
  // The object belongs to the handle set until RegCloseKey removes and deletes it.
  auto* kh = new KeyHandle(k);
  std::lock_guard<std::mutex> g(g_handleMu);
  Handles().insert(kh);
  return reinterpret_cast<HKEY>(kh);
}

// The frame of each reading call: find the handle, lock, bring the tree up to date, look up the
// key and run f on it. f runs with the store locked, so it must not call another registry
// function, and the key is valid only inside f.
template <class F>
LSTATUS ReadOp(HKEY hKey, F&& f) {
  KeyHandle k;
  if (!Resolve(hKey, &k)) return ERROR_INVALID_HANDLE;
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.mu);
  std::string path = StorePath();
  // Shared, so that several processes can read at once. No folders are made for a read; before the
  // first write the store is simply empty.
  FileLock lock(path, false);
  s.Refresh(path);
  RegKey* key = Find(s, k);
  if (key == nullptr) return ERROR_KEY_DELETED;
  return f(k, *key);
}

// f returns a status and sets `changed` when the tree must be written.
template <class F>
LSTATUS WriteOp(HKEY hKey, F&& f) {
  KeyHandle k;
  if (!Resolve(hKey, &k)) return ERROR_INVALID_HANDLE;
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.mu);
  std::string path = StorePath();
  // The lock file lies in the same folder as the store, so the folder must exist before the lock
  // is opened.
  if (!MakeFolders(path)) return ERROR_ACCESS_DENIED;
  FileLock lock(path, true);
  if (!lock.ok()) return ERROR_ACCESS_DENIED;
  s.Refresh(path);
  RegKey* key = Find(s, k);
  if (key == nullptr) return ERROR_KEY_DELETED;
  bool changed = false;
  LSTATUS r = f(k, *key, changed);
  // The tree is written before the locks are released, so a successful return means that the
  // change has been saved.
  if (changed && !s.Save()) return ERROR_CANTWRITE;
  return r;
}

bool MayWrite(REGSAM a) { return (a & KEY_SET_VALUE) != 0; }

std::vector<RegValue>::iterator FindValue(RegKey& key, LPCWSTR name) {
  // Null and an empty name both mean the default value, which the file writes as "@".
  std::u16string want = Fold(name ? std::u16string_view(name) : std::u16string_view());
  return std::find_if(key.values.begin(), key.values.end(), [&](const RegValue& v) { return Fold(v.name) == want; });
}

// Walks down lpSubKey one component at a time; with create set, missing components are made on the
// way, otherwise the first missing one ends the call. The new handle gets the access in sam. With
// no components it is a second handle to the same key and has to be closed separately.
LSTATUS OpenOrCreate(HKEY hKey, LPCWSTR lpSubKey, REGSAM sam, PHKEY phkResult, LPDWORD disposition, bool create) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::vector<std::u16string> parts = SplitSubKey(lpSubKey);
  auto body = [&](const KeyHandle& k, RegKey& key, bool& changed) -> LSTATUS {
    // The right to create is asked for as soon as a subkey is named, even if that subkey already
    // exists.
    if (create && !parts.empty() && !(k.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    RegKey* cur = &key;
    KeyHandle result{k.root, k.path, sam};
    bool made = false;
    for (const auto& name : parts) {
      std::u16string f = Fold(name);
      auto it = cur->subkeys.find(f);
      if (it == cur->subkeys.end()) {
        if (!create) return ERROR_FILE_NOT_FOUND;
        auto sub = std::make_unique<RegKey>();
        sub->name = name;
        sub->lastWrite = Now();
        it = cur->subkeys.emplace(f, std::move(sub)).first;
        // One new component anywhere in the path is enough to report the key as new and to have
        // the tree written.
        made = changed = true;
      }
      cur = it->second.get();
      result.path.push_back(f);
    }
    if (disposition) *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = NewHandle(result);
    return ERROR_SUCCESS;
  };
  if (create) return WriteOp(hKey, body);
  return ReadOp(hKey, [&](const KeyHandle& k, RegKey& key) {
    // Without create the body makes no key and leaves this false, so the read frame can run it.
    bool unused = false;
    return body(k, key, unused);
  });
}

LSTATUS CopyName(const std::u16string& name, LPWSTR out, LPDWORD cch) {
  if (out == nullptr || cch == nullptr) return ERROR_INVALID_PARAMETER;
  // The caller's count includes room for the NUL, while the count returned does not: "Maker" needs
  // 6 and returns 5. If the buffer is too small, *cch stays as it was.
  if (*cch < name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LSTATUS CopyData(const RegValue& v, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // The type is given even if the data does not fit below.
  if (lpType) *lpType = v.type;
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  if (lpcbData == nullptr) return ERROR_SUCCESS;
  DWORD need = static_cast<DWORD>(v.data.size());
  // A null buffer asks for the size, in bytes. A buffer that is too small gets no data but is told
  // the same size.
  if (lpData == nullptr) {
    *lpcbData = need;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < need) {
    *lpcbData = need;
    return ERROR_MORE_DATA;
  }
  std::memcpy(lpData, v.data.data(), need);
  *lpcbData = need;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return OpenOrCreate(hKey, lpSubKey, samDesired, phkResult, nullptr, false);
}

LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return OpenOrCreate(hKey, lpSubKey, KEY_ALL_ACCESS, phkResult, nullptr, false);
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  // A null subkey is refused here, while RegCreateKeyW turns it into an empty one and so opens the
  // key itself.
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  return OpenOrCreate(hKey, lpSubKey, samDesired, phkResult, lpdwDisposition, true);
}

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return OpenOrCreate(hKey, lpSubKey ? lpSubKey : u"", KEY_ALL_ACCESS, phkResult, nullptr, true);
}

LSTATUS RegCloseKey(HKEY hKey) {
  // Closing a predefined root does nothing, and it can be used afterwards.
  if (PredefinedRoot(hKey) >= 0) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> g(g_handleMu);
  auto* kh = reinterpret_cast<KeyHandle*>(hKey);
  // Taking it out of the set first also makes a second close fail instead of deleting twice.
  if (Handles().erase(kh) == 0) return ERROR_INVALID_HANDLE;
  delete kh;
  return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY hKey) {
  // Each change is written before its call returns, so a flush has nothing to write and just
  // checks the handle and its key.
  return ReadOp(hKey, [](const KeyHandle&, RegKey&) -> LSTATUS { return ERROR_SUCCESS; });
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  return ReadOp(hKey, [&](const KeyHandle&, RegKey& key) -> LSTATUS {
    auto it = FindValue(key, lpValueName);
    if (it == key.values.end()) return ERROR_FILE_NOT_FOUND;
    return CopyData(*it, lpType, lpData, lpcbData);
  });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  // A null pointer is accepted together with a size of 0 and stores a value without bytes.
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  return WriteOp(hKey, [&](const KeyHandle& k, RegKey& key, bool& changed) -> LSTATUS {
    if (!MayWrite(k.access)) return ERROR_ACCESS_DENIED;
    RegValue v;
    v.name = lpValueName ? lpValueName : u"";
    v.type = dwType;
    if (cbData) v.data.assign(reinterpret_cast<const char*>(lpData), cbData);
    auto it = FindValue(key, lpValueName);
    // An existing value takes the new type and data but keeps its name's spelling and its place in
    // the order.
    if (it != key.values.end()) {
      it->type = v.type;
      it->data = std::move(v.data);
    } else {
      key.values.push_back(std::move(v));
    }
    key.lastWrite = Now();
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return WriteOp(hKey, [&](const KeyHandle& k, RegKey& key, bool& changed) -> LSTATUS {
    if (!MayWrite(k.access)) return ERROR_ACCESS_DENIED;
    auto it = FindValue(key, lpValueName);
    if (it == key.values.end()) return ERROR_FILE_NOT_FOUND;
    key.values.erase(it);
    key.lastWrite = Now();
    changed = true;
    return ERROR_SUCCESS;
  });
}

namespace {

// Without tree the last component must name a key that has no subkeys; its values go with it. With
// tree everything below goes as well.
LSTATUS DeleteKey(HKEY hKey, LPCWSTR lpSubKey, bool tree) {
  std::vector<std::u16string> parts = SplitSubKey(lpSubKey);
  if (!tree && parts.empty()) return ERROR_INVALID_PARAMETER;
  return WriteOp(hKey, [&](const KeyHandle&, RegKey& key, bool& changed) -> LSTATUS {
    if (parts.empty()) {
      // a whole tree below hKey: its subkeys and values go, the key stays
      if (key.subkeys.empty() && key.values.empty()) return ERROR_SUCCESS;
      key.subkeys.clear();
      key.values.clear();
      changed = true;
      return ERROR_SUCCESS;
    }
    RegKey* parent = &key;
    // Stops one component short: the entry must be erased from the map of its parent.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      auto it = parent->subkeys.find(Fold(parts[i]));
      if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
      parent = it->second.get();
    }
    auto it = parent->subkeys.find(Fold(parts.back()));
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (!tree && !it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
    // The map owns the key, so this frees the whole branch. Handles still open on it then give
    // ERROR_KEY_DELETED.
    parent->subkeys.erase(it);
    parent->lastWrite = Now();
    changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) { return DeleteKey(hKey, lpSubKey, false); }
LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) { return DeleteKey(hKey, lpSubKey, true); }

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  return ReadOp(hKey, [&](const KeyHandle&, RegKey& key) -> LSTATUS {
    if (dwIndex >= key.subkeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = key.subkeys.begin();
    // The index counts in the order of the folded names and is not stable: deleting a key moves
    // the later ones down by one. A caller that deletes while listing should go from the last
    // index to the first.
    std::advance(it, dwIndex);
    LSTATUS r = CopyName(it->second->name, lpName, lpcchName);
    if (r != ERROR_SUCCESS) return r;
    // Keys have no class here, so an empty one is returned.
    if (lpClass && lpcchClass && *lpcchClass > 0) {
      lpClass[0] = 0;
      *lpcchClass = 0;
    }
    if (lpftLastWriteTime) *lpftLastWriteTime = it->second->lastWrite;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
  return ReadOp(hKey, [&](const KeyHandle&, RegKey& key) -> LSTATUS {
    if (dwIndex >= key.values.size()) return ERROR_NO_MORE_ITEMS;
    const RegValue& v = key.values[dwIndex];
    // The name comes first; if it does not fit, type and data are left untouched.
    LSTATUS r = CopyName(v.name, lpValueName, lpcchValueName);
    if (r != ERROR_SUCCESS) return r;
    return CopyData(v, lpType, lpData, lpcbData);
  });
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
  return ReadOp(hKey, [&](const KeyHandle&, RegKey& key) -> LSTATUS {
    if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key.subkeys.size());
    // The name lengths are in UTF-16 units without the NUL, so a caller adds 1 for its buffer. The
    // data length is in bytes and includes a NUL that was stored.
    size_t maxSub = 0, maxName = 0, maxData = 0;
    for (const auto& [f, sub] : key.subkeys) maxSub = std::max(maxSub, sub->name.size());
    for (const auto& v : key.values) {
      maxName = std::max(maxName, v.name.size());
      maxData = std::max(maxData, v.data.size());
    }
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = static_cast<DWORD>(maxSub);
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(key.values.size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = static_cast<DWORD>(maxName);
    if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(maxData);
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = key.lastWrite;
    return ERROR_SUCCESS;
  });
}
