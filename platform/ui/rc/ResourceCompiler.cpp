// The resource compiler: a resource script (dialogs, menus, string tables,
// accelerator tables, version records; see README.md) becomes a C++ source
// whose registration function enters each resource into the layer's
// registry in its Win32 binary layout. Errors name the file and line.
#include "ResourceCompiler.h"

#include <filesystem>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- constants a script may name --------------------------------------------------------------
const std::map<std::string, long long>& Builtins() {
  static const std::map<std::string, long long> m = {
      // window styles
      {"WS_OVERLAPPED", 0}, {"WS_POPUP", 0x80000000LL}, {"WS_CHILD", 0x40000000}, {"WS_MINIMIZE", 0x20000000},
      {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000}, {"WS_CLIPSIBLINGS", 0x04000000},
      {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000},
      {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000},
      {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000},
      {"WS_SIZEBOX", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
      {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
      {"WS_POPUPWINDOW", 0x80880000LL}, {"WS_CHILDWINDOW", 0x40000000},
      {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
      {"WS_EX_ACCEPTFILES", 0x10}, {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80},
      {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_CONTEXTHELP", 0x400},
      {"WS_EX_RIGHT", 0x1000}, {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000},
      {"WS_EX_APPWINDOW", 0x40000}, {"WS_EX_LAYERED", 0x80000},
      // dialog styles
      {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40},
      {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_3DLOOK", 0x4},
      {"DS_FIXEDSYS", 0x8}, {"DS_NOFAILCREATE", 0x10}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
      {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
      // buttons
      {"BS_PUSHBUTTON", 0}, {"BS_DEFPUSHBUTTON", 1}, {"BS_CHECKBOX", 2}, {"BS_AUTOCHECKBOX", 3},
      {"BS_RADIOBUTTON", 4}, {"BS_3STATE", 5}, {"BS_AUTO3STATE", 6}, {"BS_GROUPBOX", 7}, {"BS_USERBUTTON", 8},
      {"BS_AUTORADIOBUTTON", 9}, {"BS_PUSHBOX", 0xA}, {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
      {"BS_TEXT", 0}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200},
      {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00},
      {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
      // statics
      {"SS_LEFT", 0}, {"SS_CENTER", 1}, {"SS_RIGHT", 2}, {"SS_ICON", 3}, {"SS_BLACKRECT", 4}, {"SS_GRAYRECT", 5},
      {"SS_WHITERECT", 6}, {"SS_BLACKFRAME", 7}, {"SS_GRAYFRAME", 8}, {"SS_WHITEFRAME", 9},
      {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD}, {"SS_BITMAP", 0xE},
      {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12}, {"SS_REALSIZEIMAGE", 0x800},
      {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_SUNKEN", 0x1000},
      {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000}, {"SS_WORDELLIPSIS", 0xC000},
      // edits
      {"ES_LEFT", 0}, {"ES_CENTER", 1}, {"ES_RIGHT", 2}, {"ES_MULTILINE", 4}, {"ES_UPPERCASE", 8},
      {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
      {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
      {"ES_NUMBER", 0x2000},
      // list boxes
      {"LBS_NOTIFY", 1}, {"LBS_SORT", 2}, {"LBS_NOREDRAW", 4}, {"LBS_MULTIPLESEL", 8},
      {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
      {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
      {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
      {"LBS_NODATA", 0x2000}, {"LBS_NOSEL", 0x4000}, {"LBS_STANDARD", 0xA00003},
      // combo boxes
      {"CBS_SIMPLE", 1}, {"CBS_DROPDOWN", 2}, {"CBS_DROPDOWNLIST", 3}, {"CBS_OWNERDRAWFIXED", 0x10},
      {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100},
      {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
      {"CBS_UPPERCASE", 0x2000}, {"CBS_LOWERCASE", 0x4000},
      // scroll bars
      {"SBS_HORZ", 0}, {"SBS_VERT", 1}, {"SBS_TOPALIGN", 2}, {"SBS_LEFTALIGN", 2}, {"SBS_BOTTOMALIGN", 4},
      {"SBS_RIGHTALIGN", 4}, {"SBS_SIZEBOX", 8}, {"SBS_SIZEGRIP", 0x10},
      // common controls
      {"LVS_ICON", 0}, {"LVS_REPORT", 1}, {"LVS_SMALLICON", 2}, {"LVS_LIST", 3}, {"LVS_SINGLESEL", 4},
      {"LVS_SHOWSELALWAYS", 8}, {"LVS_SORTASCENDING", 0x10}, {"LVS_SORTDESCENDING", 0x20},
      {"LVS_SHAREIMAGELISTS", 0x40}, {"LVS_NOLABELWRAP", 0x80}, {"LVS_AUTOARRANGE", 0x100},
      {"LVS_EDITLABELS", 0x200}, {"LVS_OWNERDATA", 0x1000}, {"LVS_NOSCROLL", 0x2000},
      {"LVS_ALIGNLEFT", 0x800}, {"LVS_OWNERDRAWFIXED", 0x400}, {"LVS_NOCOLUMNHEADER", 0x4000},
      {"LVS_NOSORTHEADER", 0x8000},
      {"TVS_HASBUTTONS", 1}, {"TVS_HASLINES", 2}, {"TVS_LINESATROOT", 4}, {"TVS_EDITLABELS", 8},
      {"TVS_DISABLEDRAGDROP", 0x10}, {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_CHECKBOXES", 0x100},
      {"TVS_TRACKSELECT", 0x200}, {"TVS_SINGLEEXPAND", 0x400}, {"TVS_FULLROWSELECT", 0x1000},
      {"TCS_TABS", 0}, {"TCS_BUTTONS", 0x100}, {"TCS_MULTILINE", 0x200}, {"TCS_FIXEDWIDTH", 0x400},
      {"TCS_OWNERDRAWFIXED", 0x2000}, {"TCS_BOTTOM", 2}, {"TCS_FOCUSNEVER", 0x8000},
      {"PBS_SMOOTH", 1}, {"PBS_VERTICAL", 4},
      {"TBS_AUTOTICKS", 1}, {"TBS_VERT", 2}, {"TBS_HORZ", 0}, {"TBS_TOP", 4}, {"TBS_BOTTOM", 0},
      {"TBS_BOTH", 8}, {"TBS_NOTICKS", 0x10}, {"TBS_NOTHUMB", 0x80},
      {"UDS_WRAP", 1}, {"UDS_SETBUDDYINT", 2}, {"UDS_ALIGNRIGHT", 4}, {"UDS_ALIGNLEFT", 8},
      {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
      {"DTS_UPDOWN", 1}, {"DTS_SHOWNONE", 2}, {"DTS_SHORTDATEFORMAT", 0}, {"DTS_LONGDATEFORMAT", 4},
      {"DTS_TIMEFORMAT", 9}, {"DTS_RIGHTALIGN", 0x20},
      // command ids
      {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6}, {"IDNO", 7},
      {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
      // virtual keys
      {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_RETURN", 0x0D}, {"VK_SHIFT", 0x10}, {"VK_CONTROL", 0x11},
      {"VK_MENU", 0x12}, {"VK_PAUSE", 0x13}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20}, {"VK_PRIOR", 0x21},
      {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24}, {"VK_LEFT", 0x25}, {"VK_UP", 0x26},
      {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E}, {"VK_NUMPAD0", 0x60},
      {"VK_NUMPAD1", 0x61}, {"VK_NUMPAD2", 0x62}, {"VK_NUMPAD3", 0x63}, {"VK_NUMPAD4", 0x64},
      {"VK_NUMPAD5", 0x65}, {"VK_NUMPAD6", 0x66}, {"VK_NUMPAD7", 0x67}, {"VK_NUMPAD8", 0x68},
      {"VK_NUMPAD9", 0x69}, {"VK_MULTIPLY", 0x6A}, {"VK_ADD", 0x6B}, {"VK_SUBTRACT", 0x6D},
      {"VK_DECIMAL", 0x6E}, {"VK_DIVIDE", 0x6F}, {"VK_F1", 0x70}, {"VK_F2", 0x71}, {"VK_F3", 0x72},
      {"VK_F4", 0x73}, {"VK_F5", 0x74}, {"VK_F6", 0x75}, {"VK_F7", 0x76}, {"VK_F8", 0x77}, {"VK_F9", 0x78},
      {"VK_F10", 0x79}, {"VK_F11", 0x7A}, {"VK_F12", 0x7B},
      // version records
      {"VS_FF_DEBUG", 1}, {"VS_FF_PRERELEASE", 2}, {"VS_FF_PATCHED", 4}, {"VS_FFI_FILEFLAGSMASK", 0x3F},
      {"VOS_UNKNOWN", 0}, {"VOS_NT_WINDOWS32", 0x40004}, {"VOS__WINDOWS32", 4}, {"VFT_UNKNOWN", 0},
      {"VFT_APP", 1}, {"VFT_DLL", 2}, {"VFT2_UNKNOWN", 0},
  };
  return m;
}

// Window classes a template may use without declaring them.
const std::set<std::string>& StandardClasses() {
  static const std::set<std::string> s = {
      "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX", "SYSLISTVIEW32", "SYSTREEVIEW32",
      "SYSTABCONTROL32", "SYSHEADER32", "MSCTLS_PROGRESS32", "MSCTLS_TRACKBAR32", "MSCTLS_UPDOWN32",
      "SYSDATETIMEPICK32", "TOOLTIPS_CLASS32", "RICHEDIT20W", "RICHEDIT50W", "MSCTLS_STATUSBAR32",
      "TOOLBARWINDOW32", "COMBOBOXEX32", "SYSMONTHCAL32", "SYSIPADDRESS32", "SYSLINK"};
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// ---- UTF-8 to UTF-16 -------------------------------------------------------------------------------
std::u16string Utf16(const std::string& s, const std::string& where) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      throw Error(where + ": text is not UTF-8");
    }
    if (i + size_t(n) > s.size()) throw Error(where + ": text is not UTF-8");
    for (int k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) throw Error(where + ": text is not UTF-8");
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(n);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

// ---- tokens --------------------------------------------------------------------------------------------
enum class Tok { Name, Number, String, Punct, End };
struct Token {
  Tok kind = Tok::End;
  std::string text;  // name (as written), string contents (UTF-8, unescaped), punctuation
  long long value = 0;
  int line = 0;
};

class Lexer {
 public:
  Lexer(std::string src, std::string file) : s_(std::move(src)), file_(std::move(file)) {}

  std::vector<Token> All() {
    std::vector<Token> out;
    for (;;) {
      Token t = Next();
      out.push_back(t);
      if (t.kind == Tok::End) return out;
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& m) { throw Error(file_ + ":" + std::to_string(line_) + ": error: " + m); }

  Token Next() {
    for (;;) {
      while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) {
        if (s_[p_] == '\n') ++line_;
        ++p_;
      }
      if (p_ + 1 < s_.size() && s_[p_] == '/' && s_[p_ + 1] == '/') {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
        continue;
      }
      if (p_ + 1 < s_.size() && s_[p_] == '/' && s_[p_ + 1] == '*') {
        size_t e = s_.find("*/", p_ + 2);
        if (e == std::string::npos) Fail("comment not closed");
        for (size_t i = p_; i < e; ++i)
          if (s_[i] == '\n') ++line_;
        p_ = e + 2;
        continue;
      }
      break;
    }
    Token t;
    t.line = line_;
    if (p_ >= s_.size()) return t;
    char c = s_[p_];
    if (c == '"') {
      t.kind = Tok::String;
      ++p_;
      for (;;) {
        if (p_ >= s_.size() || s_[p_] == '\n') Fail("string not closed");
        char d = s_[p_++];
        if (d == '"') {
          if (p_ < s_.size() && s_[p_] == '"') {  // "" is a quote
            t.text.push_back('"');
            ++p_;
            continue;
          }
          break;
        }
        if (d == '\\') {
          if (p_ >= s_.size()) Fail("string not closed");
          char e = s_[p_++];
          switch (e) {
            case 'n': t.text.push_back('\n'); break;
            case 't': t.text.push_back('\t'); break;
            case 'r': t.text.push_back('\r'); break;
            case 'a': t.text.push_back('\b'); break;  // the right-aligned part of a menu item
            case '\\': t.text.push_back('\\'); break;
            case '"': t.text.push_back('"'); break;
            case '0': t.text.push_back('\0'); break;
            default: Fail(std::string("unknown escape \\") + e);
          }
          continue;
        }
        t.text.push_back(d);
      }
      return t;
    }
    if ((c >= '0' && c <= '9')) {
      t.kind = Tok::Number;
      size_t st = p_;
      int base = 10;
      if (c == '0' && p_ + 1 < s_.size() && (s_[p_ + 1] == 'x' || s_[p_ + 1] == 'X')) {
        base = 16;
        p_ += 2;
      }
      unsigned long long v = 0;
      bool any = false;
      while (p_ < s_.size()) {
        char d = s_[p_];
        int k = -1;
        if (d >= '0' && d <= '9') k = d - '0';
        else if (base == 16 && d >= 'a' && d <= 'f') k = d - 'a' + 10;
        else if (base == 16 && d >= 'A' && d <= 'F') k = d - 'A' + 10;
        if (k < 0) break;
        v = v * unsigned(base) + unsigned(k);
        if (v > 0xFFFFFFFFULL) Fail("number too large: " + s_.substr(st, p_ - st + 1));
        any = true;
        ++p_;
      }
      if (!any) Fail("bad number");
      while (p_ < s_.size() && (s_[p_] == 'L' || s_[p_] == 'l' || s_[p_] == 'U' || s_[p_] == 'u')) ++p_;
      if (p_ < s_.size() && (isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_'))
        Fail("bad number: " + s_.substr(st, p_ - st + 1));
      t.value = static_cast<long long>(v);
      t.text = s_.substr(st, p_ - st);
      return t;
    }
    if (isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
      t.kind = Tok::Name;
      size_t st = p_++;
      while (p_ < s_.size() && (isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) ++p_;
      t.text = s_.substr(st, p_ - st);
      return t;
    }
    if (std::string(",|()+-~").find(c) != std::string::npos) {
      t.kind = Tok::Punct;
      t.text = std::string(1, c);
      ++p_;
      return t;
    }
    Fail(std::string("unexpected character '") + c + "'");
  }

  std::string s_, file_;
  size_t p_ = 0;
  int line_ = 1;
};

// Nesting and size limits: a script past them is refused, not followed.
constexpr int kMaxExprDepth = 256;  // parentheses and unary signs in one value
constexpr int kMaxMenuDepth = 64;   // pop-ups inside pop-ups
constexpr size_t kMaxIncludeDepth = 32;
constexpr size_t kMaxFiles = 1000;  // every file read, headers and pictures included

bool ReadFromDisk(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (!out) return true;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// ---- binary writer ----------------------------------------------------------------------------------------
struct Bytes {
  std::vector<uint8_t> b;
  void U8(unsigned v) { b.push_back(uint8_t(v)); }
  void U16(unsigned v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(unsigned long long v) {
    U16(unsigned(v & 0xFFFF));
    U16(unsigned((v >> 16) & 0xFFFF));
  }
  void Str(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    U16(0);
  }
  void Align4() {
    while (b.size() % 4) U8(0);
  }
  void Put16At(size_t at, unsigned v) {
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t((v >> 8) & 0xFF);
  }
};

// A name or an ordinal.
struct Id {
  bool isInt = true;
  long long value = 0;
  std::u16string text;
};

struct Resource {
  std::string type;  // RT_ macro name, or a quoted type name
  Id name;
  std::vector<uint8_t> bytes;
};

struct StringEntry {
  long long id;
  std::u16string text;
};

// ---- the parser ------------------------------------------------------------------------------------------
class Parser {
 public:
  Parser(std::string file, std::vector<std::string> includeDirs, qterm_rc::FileReader reader)
      : includeDirs_(std::move(includeDirs)), reader_(reader ? std::move(reader) : qterm_rc::FileReader(ReadFromDisk)) {
    Load(file);
  }

  void Run() {
    while (!AtEnd()) Statement();
  }

  std::vector<Resource> resources;
  std::vector<StringEntry> strings;

 private:
  struct Source {
    std::string file;
    std::vector<Token> toks;
    size_t pos = 0;
  };
  std::vector<Source> stack_;
  std::vector<std::string> includeDirs_;
  qterm_rc::FileReader reader_;
  std::map<std::string, long long> symbols_;
  int depth_ = 0;  // of the value or menu being read

 public:
  std::vector<std::string> files;

 private:
  std::set<std::string> declaredClasses_;
  std::set<std::pair<std::string, std::string>> seen_;
  std::set<long long> stringIds_;

  std::string ReadFile(const std::string& path) {
    if (files.size() >= kMaxFiles) Fail("more than " + std::to_string(kMaxFiles) + " files read");
    std::string s;
    if (!reader_(path, &s)) throw Error(path + ": error: cannot read the file");
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    return s;
  }

  static std::string Canonical(const std::string& path) {
    std::error_code ec;
    std::filesystem::path c = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::filesystem::path(path).lexically_normal().string() : c.string();
  }

  void Load(const std::string& file, int line = -1) {
    // a script that includes itself, directly or through others, never ends
    const std::string key = Canonical(file);
    for (const Source& src : stack_)
      if (Canonical(src.file) == key) Fail("INCLUDE cycle: " + file + " is already being read", line);
    if (stack_.size() >= kMaxIncludeDepth) Fail("INCLUDE nested deeper than " + std::to_string(kMaxIncludeDepth), line);
    std::string text = ReadFile(file);
    files.push_back(file);
    Lexer lx(std::move(text), file);
    stack_.push_back(Source{file, lx.All(), 0});
  }

  // Counts one level of nesting for its scope; past the limit the script is refused.
  struct Nest {
    Parser& p;
    Nest(Parser& parser, int limit, const char* what) : p(parser) {
      if (++p.depth_ > limit) {
        --p.depth_;
        p.Fail(std::string(what) + " nested deeper than " + std::to_string(limit));
      }
    }
    ~Nest() { --p.depth_; }
  };

  const Token& Peek() const { return stack_.back().toks[stack_.back().pos]; }
  bool AtEnd() {
    while (Peek().kind == Tok::End) {
      if (stack_.size() == 1) return true;
      stack_.pop_back();
    }
    return false;
  }
  Token Take() {
    AtEnd();
    Token t = Peek();
    if (t.kind != Tok::End) ++stack_.back().pos;
    return t;
  }
  [[noreturn]] void Fail(const std::string& m, int line = -1) const {
    int l = line >= 0 ? line : Peek().line;
    throw Error(stack_.back().file + ":" + std::to_string(l) + ": error: " + m);
  }
  std::string Where(int line) const { return stack_.back().file + ":" + std::to_string(line); }
  bool IsName(const char* kw) const {
    const Token& t = Peek();
    return t.kind == Tok::Name && Upper(t.text) == kw;
  }
  bool IsPunct(char c) const { return Peek().kind == Tok::Punct && Peek().text[0] == c; }
  bool Accept(char c) {
    if (!IsPunct(c)) return false;
    Take();
    return true;
  }
  void Expect(char c) {
    if (!Accept(c)) Fail(std::string("'") + c + "' expected");
  }
  void ExpectName(const char* kw) {
    if (!IsName(kw)) Fail(std::string(kw) + " expected");
    Take();
  }
  std::string TakeString() {
    if (Peek().kind != Tok::String) Fail("a quoted text expected");
    return Take().text;
  }
  std::u16string TakeText() {
    int line = Peek().line;
    return Utf16(TakeString(), Where(line));
  }

  // expr := term { ('|' | '+' | '-') term }; term := ['~' | '-'] primary
  long long Primary() {
    const Token& t = Peek();
    if (t.kind == Tok::Number) return Take().value;
    if (IsPunct('(')) {
      Nest nest(*this, kMaxExprDepth, "parentheses");
      Take();
      long long v = Expr();
      Expect(')');
      return v;
    }
    if (t.kind == Tok::Name) {
      Token n = Take();
      auto s = symbols_.find(n.text);
      if (s != symbols_.end()) return s->second;
      auto b = Builtins().find(n.text);
      if (b != Builtins().end()) return b->second;
      Fail("unknown name " + n.text, n.line);
    }
    Fail("a number or a name expected");
  }
  long long Term() {
    if (IsPunct('~') || IsPunct('-')) {
      Nest nest(*this, kMaxExprDepth, "signs");
      if (Accept('~')) return ~Term() & 0xFFFFFFFFLL;
      Take();
      return -Term();
    }
    return Primary();
  }
  long long Expr() {
    long long v = Term();
    for (;;) {
      if (Accept('|')) v |= Term();
      else if (Accept('+')) v += Term();
      else if (Accept('-')) v -= Term();
      else return v;
    }
  }
  // A style: an expression whose terms may be NOT name (clears the bits).
  unsigned long long Style(unsigned long long base) {
    unsigned long long v = base;
    bool first = true;
    for (;;) {
      if (!first && !Accept('|')) return v;
      first = false;
      if (IsName("NOT")) {
        Take();
        v &= ~static_cast<unsigned long long>(Term());
      } else {
        v |= static_cast<unsigned long long>(Term()) & 0xFFFFFFFFULL;
      }
    }
  }
  long long Short(long long v, int line) const {
    if (v < -32768 || v > 32767) Fail("value out of range: " + std::to_string(v), line);
    return v;
  }

  Id TakeId() {
    Id id;
    if (Peek().kind == Tok::String) {
      id.isInt = false;
      int line = Peek().line;
      std::u16string s = TakeText();
      for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
      if (s.empty()) Fail("empty resource name", line);
      id.text = s;
      return id;
    }
    int line = Peek().line;
    id.value = Expr();
    if (id.value < 1 || id.value > 0xFFFF) Fail("resource id out of range 1..65535: " + std::to_string(id.value), line);
    return id;
  }

  void Add(const std::string& type, const Id& name, std::vector<uint8_t> bytes, int line) {
    std::string key = name.isInt ? std::to_string(name.value) : std::string(name.text.begin(), name.text.end());
    if (!seen_.insert({type, key}).second) Fail("resource defined twice", line);
    resources.push_back(Resource{type, name, std::move(bytes)});
  }

  void Statement() {
    const Token& t = Peek();
    if (t.kind != Tok::Name) Fail("a statement expected");
    std::string kw = Upper(t.text);
    if (kw == "#DEFINE" || kw == "DEFINE") return Define();
    if (kw == "#INCLUDE" || kw == "INCLUDE") return Include();
    if (kw == "WINDOWCLASS") {
      Take();
      declaredClasses_.insert(Upper(TakeString()));
      return;
    }
    if (kw == "DIALOG" || kw == "DIALOGEX") return Dialog();
    if (kw == "MENU" || kw == "MENUEX") return Menu();
    if (kw == "STRINGTABLE") return StringTable();
    if (kw == "ACCELERATORS") return Accelerators();
    if (kw == "VERSIONINFO") return VersionInfo();
    if (kw == "BITMAP") return Bitmap();
    if (kw == "TOOLBAR") return ToolBar();
    Fail("unknown statement " + t.text);
  }

  void Define() {
    Take();
    if (Peek().kind != Tok::Name) Fail("a name expected after define");
    Token n = Take();
    long long v = Expr();
    auto it = symbols_.find(n.text);
    if (it != symbols_.end() && it->second != v) Fail(n.text + " defined again with another value", n.line);
    symbols_[n.text] = v;
  }

  // A C header of the program: its "#define NAME value" lines are read,
  // everything else is skipped.
  // A file named by the script: next to the script, else in the include folders.
  std::string FindFile(const std::string& name, int line) {
    std::string base = stack_.back().file;
    size_t slash = base.find_last_of('/');
    std::vector<std::string> dirs;
    dirs.push_back(slash == std::string::npos ? "." : base.substr(0, slash));
    for (const auto& d : includeDirs_) dirs.push_back(d);
    for (const auto& d : dirs)
      if (reader_(d + "/" + name, nullptr)) return d + "/" + name;
    Fail("cannot find " + name, line);
  }

  void Include() {
    Take();
    int line = Peek().line;
    std::string name = TakeString();
    std::string found = FindFile(name, line);
    auto ends = [&](const std::string& tail) {
      return found.size() >= tail.size() && found.compare(found.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends(".h") || ends(".hpp")) {
      ReadHeader(found);
    } else {
      Load(found, line);
    }
  }

  void ReadHeader(const std::string& path) {
    std::istringstream in(ReadFile(path));
    files.push_back(path);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      size_t p = line.find_first_not_of(" \t");
      if (p == std::string::npos || line.compare(p, 7, "#define") != 0) continue;
      std::istringstream ls(line.substr(p + 7));
      std::string name;
      ls >> name;
      if (name.empty() || name.find('(') != std::string::npos) continue;
      std::string rest;
      std::getline(ls, rest);
      size_t c = rest.find("//");
      if (c != std::string::npos) rest.erase(c);
      if (rest.find_first_not_of(" \t\r") == std::string::npos) continue;
      // the value must be an expression the script language reads
      try {
        Lexer lx(rest, path);
        std::vector<Token> toks = lx.All();
        stack_.push_back(Source{path, toks, 0});
        long long v = Expr();
        bool whole = Peek().kind == Tok::End;
        stack_.pop_back();
        if (whole) symbols_[name] = v;
      } catch (const Error&) {
        if (stack_.back().file == path && stack_.size() > 1) stack_.pop_back();
      }
    }
  }

  // ---- DIALOG ---------------------------------------------------------------------------------------------
  struct Item {
    unsigned long long style = 0, exStyle = 0;
    long long x = 0, y = 0, cx = 0, cy = 0, id = 0;
    bool classOrd = false;
    unsigned classOrdinal = 0;
    std::u16string cls;
    bool textOrd = false;
    unsigned textOrdinal = 0;
    std::u16string text;
  };

  void Dialog() {
    int line = Take().line;
    Id name = TakeId();
    long long rect[4];
    for (int i = 0; i < 4; ++i) {
      if (i) Accept(',');
      int l = Peek().line;
      rect[i] = Short(Expr(), l);
    }
    unsigned long long style = 0x80000000ULL | 0x00800000 | 0x00080000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
    bool styleGiven = false;
    unsigned long long exStyle = 0;
    std::u16string caption;
    bool hasCaption = false;
    bool hasFont = false;
    long long point = 9, weight = 0, italic = 0, charset = 1;
    std::u16string face;
    Id menu;
    bool hasMenu = false;
    std::u16string cls;
    for (;;) {
      if (IsName("STYLE")) {
        Take();
        style = Style(0);
        styleGiven = true;
      } else if (IsName("EXSTYLE")) {
        Take();
        exStyle = Style(0);
      } else if (IsName("CAPTION")) {
        Take();
        caption = TakeText();
        hasCaption = true;
      } else if (IsName("FONT")) {
        Take();
        hasFont = true;
        point = Expr();
        Expect(',');
        face = TakeText();
        if (Accept(',')) {
          weight = Expr();
          if (Accept(',')) {
            italic = Expr();
            if (Accept(',')) charset = Expr();
          }
        }
      } else if (IsName("MENU")) {
        Take();
        menu = TakeId();
        hasMenu = true;
      } else if (IsName("CLASS")) {
        Take();
        cls = TakeText();
      } else {
        break;
      }
    }
    if (hasCaption && !styleGiven) style |= 0x00C00000;  // WS_CAPTION
    if (hasFont) style |= 0x40;                           // DS_SETFONT
    ExpectName("BEGIN");
    std::vector<Item> items;
    while (!IsName("END")) {
      if (AtEnd()) Fail("END expected", line);
      items.push_back(Control());
    }
    Take();
    if (items.size() > 0xFFFF) Fail("too many controls", line);

    Bytes b;
    b.U16(1);       // dlgVer
    b.U16(0xFFFF);  // signature
    b.U32(0);       // helpID
    b.U32(exStyle);
    b.U32(style);
    b.U16(unsigned(items.size()));
    for (long long v : rect) b.U16(unsigned(v & 0xFFFF));
    if (hasMenu) {
      if (menu.isInt) {
        b.U16(0xFFFF);
        b.U16(unsigned(menu.value));
      } else {
        b.Str(menu.text);
      }
    } else {
      b.U16(0);
    }
    b.Str(cls);
    b.Str(caption);
    if (hasFont) {
      b.U16(unsigned(point));
      b.U16(unsigned(weight));
      b.U8(unsigned(italic));
      b.U8(unsigned(charset));
      b.Str(face);
    }
    for (const Item& it : items) {
      b.Align4();
      b.U32(0);  // helpID
      b.U32(it.exStyle);
      b.U32(it.style);
      b.U16(unsigned(it.x & 0xFFFF));
      b.U16(unsigned(it.y & 0xFFFF));
      b.U16(unsigned(it.cx & 0xFFFF));
      b.U16(unsigned(it.cy & 0xFFFF));
      b.U32(static_cast<unsigned long long>(it.id) & 0xFFFFFFFFULL);
      if (it.classOrd) {
        b.U16(0xFFFF);
        b.U16(it.classOrdinal);
      } else {
        b.Str(it.cls);
      }
      if (it.textOrd) {
        b.U16(0xFFFF);
        b.U16(it.textOrdinal);
      } else {
        b.Str(it.text);
      }
      b.U16(0);  // no creation data
    }
    Add("RT_DIALOG", name, std::move(b.b), line);
  }

  // CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
  Item Control() {
    int line = Peek().line;
    ExpectName("CONTROL");
    Item it;
    if (Peek().kind == Tok::String) {
      it.text = TakeText();
    } else {
      it.textOrd = true;
      long long v = Expr();
      if (v < 0 || v > 0xFFFF) Fail("control text ordinal out of range", line);
      it.textOrdinal = unsigned(v);
    }
    Expect(',');
    it.id = Expr();
    if (it.id < -1 || it.id > 0xFFFF) Fail("control id out of range: " + std::to_string(it.id), line);
    Expect(',');
    std::string cls;
    if (Peek().kind == Tok::String) cls = TakeString();
    else if (Peek().kind == Tok::Name) cls = Take().text;
    else Fail("a window class expected");
    std::string up = Upper(cls);
    if (!StandardClasses().count(up) && !declaredClasses_.count(up))
      Fail("unknown window class \"" + cls + "\" (declare it with WINDOWCLASS)", line);
    static const std::map<std::string, unsigned> ordinals = {{"BUTTON", 0x80}, {"EDIT", 0x81},     {"STATIC", 0x82},
                                                             {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
    auto o = ordinals.find(up);
    if (o != ordinals.end()) {
      it.classOrd = true;
      it.classOrdinal = o->second;
    } else {
      it.cls = Utf16(cls, Where(line));
    }
    Expect(',');
    it.style = Style(0x40000000 | 0x10000000);  // WS_CHILD | WS_VISIBLE
    long long* geo[4] = {&it.x, &it.y, &it.cx, &it.cy};
    for (long long* g : geo) {
      Expect(',');
      int l = Peek().line;
      *g = Short(Expr(), l);
    }
    if (it.cx < 0 || it.cy < 0) Fail("negative control size", line);
    if (Accept(',')) it.exStyle = Style(0);
    return it;
  }

  // ---- MENU (written as an extended menu template) ----------------------------------------------------------
  struct MenuItem {
    unsigned type = 0, state = 0;
    long long id = 0;
    std::u16string text;
    bool popup = false;
    std::vector<MenuItem> children;
  };

  void MenuOptions(MenuItem& m) {
    while (Accept(',') || Peek().kind == Tok::Name) {
      if (Peek().kind != Tok::Name) Fail("a menu option expected");
      std::string o = Upper(Peek().text);
      if (o == "CHECKED") m.state |= 0x8;
      else if (o == "GRAYED" || o == "DISABLED" || o == "INACTIVE") m.state |= 0x3;
      else if (o == "DEFAULT") m.state |= 0x1000;
      else if (o == "HILITE") m.state |= 0x80;
      else if (o == "MENUBARBREAK") m.type |= 0x20;
      else if (o == "MENUBREAK") m.type |= 0x40;
      else if (o == "OWNERDRAW") m.type |= 0x100;
      else if (o == "RADIO") m.type |= 0x200;
      else if (o == "HELP" || o == "RIGHTJUSTIFY") m.type |= 0x4000;
      else if (o == "MENUITEM" || o == "POPUP" || o == "END" || o == "BEGIN") return;
      else Fail("unknown menu option " + Peek().text);
      Take();
    }
  }

  std::vector<MenuItem> MenuBody(int line) {
    Nest nest(*this, kMaxMenuDepth, "POPUP");
    ExpectName("BEGIN");
    std::vector<MenuItem> items;
    while (!IsName("END")) {
      if (AtEnd()) Fail("END expected", line);
      MenuItem m;
      int l = Peek().line;
      if (IsName("MENUITEM")) {
        Take();
        if (IsName("SEPARATOR")) {
          Take();
          m.type = 0x800;
        } else {
          m.text = TakeText();
          Expect(',');
          m.id = Expr();
          if (m.id < 0 || m.id > 0xFFFFFFFFLL) Fail("menu id out of range", l);
          MenuOptions(m);
        }
      } else if (IsName("POPUP")) {
        Take();
        m.popup = true;
        m.text = TakeText();
        if (Accept(',')) {
          if (Peek().kind == Tok::Number || (Peek().kind == Tok::Name && symbols_.count(Peek().text))) m.id = Expr();
        }
        MenuOptions(m);
        m.children = MenuBody(l);
      } else {
        Fail("MENUITEM or POPUP expected");
      }
      items.push_back(std::move(m));
    }
    Take();
    return items;
  }

  static void WriteMenuItems(Bytes& b, const std::vector<MenuItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      const MenuItem& m = items[i];
      b.Align4();
      b.U32(m.type);
      b.U32(m.state);
      b.U32(static_cast<unsigned long long>(m.id));
      unsigned res = (i + 1 == items.size() ? 0x80 : 0) | (m.popup ? 0x01 : 0);
      b.U16(res);
      b.Str(m.text);
      b.Align4();
      if (m.popup) {
        b.U32(0);  // help id
        WriteMenuItems(b, m.children);
      }
    }
  }

  void Menu() {
    int line = Take().line;
    Id name = TakeId();
    std::vector<MenuItem> items = MenuBody(line);
    Bytes b;
    b.U16(1);  // version
    b.U16(4);  // offset of the items from after this field
    b.U32(0);  // help id
    WriteMenuItems(b, items);
    Add("RT_MENU", name, std::move(b.b), line);
  }

  // ---- STRINGTABLE -----------------------------------------------------------------------------------------
  void StringTable() {
    int line = Take().line;
    ExpectName("BEGIN");
    while (!IsName("END")) {
      if (AtEnd()) Fail("END expected", line);
      int l = Peek().line;
      long long id = Expr();
      if (id < 0 || id > 0xFFFF) Fail("string id out of range", l);
      Accept(',');
      std::u16string text = TakeText();
      if (!stringIds_.insert(id).second) Fail("string " + std::to_string(id) + " defined twice", l);
      strings.push_back(StringEntry{id, text});
    }
    Take();
  }

  // ---- ACCELERATORS ----------------------------------------------------------------------------------------
  void Accelerators() {
    int line = Take().line;
    Id name = TakeId();
    ExpectName("BEGIN");
    struct Acc {
      unsigned flags;
      unsigned key;
      unsigned id;
    };
    std::vector<Acc> accs;
    while (!IsName("END")) {
      if (AtEnd()) Fail("END expected", line);
      int l = Peek().line;
      Acc a{0, 0, 0};
      bool fromText = false;
      std::u16string keyText;
      if (Peek().kind == Tok::String) {
        keyText = TakeText();
        fromText = true;
      } else {
        long long k = Expr();
        if (k < 0 || k > 0xFFFF) Fail("key out of range", l);
        a.key = unsigned(k);
      }
      Expect(',');
      long long id = Expr();
      if (id < 0 || id > 0xFFFF) Fail("command id out of range", l);
      a.id = unsigned(id);
      bool virt = false;
      while (Accept(',')) {
        if (Peek().kind != Tok::Name) Fail("an accelerator option expected");
        std::string o = Upper(Take().text);
        if (o == "VIRTKEY") virt = true;
        else if (o == "ASCII") virt = false;
        else if (o == "NOINVERT") a.flags |= 0x02;
        else if (o == "SHIFT") a.flags |= 0x04;
        else if (o == "CONTROL") a.flags |= 0x08;
        else if (o == "ALT") a.flags |= 0x10;
        else Fail("unknown accelerator option " + o, l);
      }
      if (fromText) {
        if (keyText.size() == 2 && keyText[0] == u'^') {
          char16_t c = keyText[1];
          if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
          if (c < u'@' || c > u'_') Fail("bad control character", l);
          a.key = unsigned(c - u'@');
          if (virt) Fail("\"^x\" is an ASCII key", l);
        } else if (keyText.size() == 1) {
          a.key = keyText[0];
          if (virt && a.key >= u'a' && a.key <= u'z') a.key -= 32;
        } else {
          Fail("an accelerator key is one character", l);
        }
      }
      if (virt) a.flags |= 0x01;
      else if (a.flags & (0x04 | 0x08)) Fail("SHIFT and CONTROL need VIRTKEY", l);
      accs.push_back(a);
    }
    Take();
    if (accs.empty()) Fail("an empty accelerator table", line);
    Bytes b;
    for (size_t i = 0; i < accs.size(); ++i) {
      b.U16(accs[i].flags | (i + 1 == accs.size() ? 0x80 : 0));
      b.U16(accs[i].key);
      b.U16(accs[i].id);
      b.U16(0);
    }
    Add("RT_ACCELERATOR", name, std::move(b.b), line);
  }

  // ---- BITMAP -----------------------------------------------------------------------------------------------
  // A .bmp file, stored as the packed DIB a compiled bitmap resource holds.
  void Bitmap() {
    int line = Take().line;
    Id name = TakeId();
    int at = Peek().line;
    std::string path = FindFile(TakeString(), at);
    std::string data = ReadFile(path);
    files.push_back(path);
    if (data.size() < 14 + 40 || data[0] != 'B' || data[1] != 'M') Fail(path + " is not a .bmp file", at);
    auto u32 = [&](size_t o) {
      return unsigned(uint8_t(data[o])) | unsigned(uint8_t(data[o + 1])) << 8 | unsigned(uint8_t(data[o + 2])) << 16 |
             unsigned(uint8_t(data[o + 3])) << 24;
    };
    if (u32(14) < 40 || u32(10) > data.size()) Fail(path + ": unsupported bitmap header", at);
    Add("RT_BITMAP", name, std::vector<uint8_t>(data.begin() + 14, data.end()), line);
  }

  // ---- TOOLBAR ----------------------------------------------------------------------------------------------
  // TOOLBAR id width, height BEGIN BUTTON id | SEPARATOR ... END: the button
  // ids of a tool bar whose pictures are the bitmap of the same id.
  void ToolBar() {
    int line = Take().line;
    Id name = TakeId();
    long long w = Expr();
    Expect(',');
    long long h = Expr();
    if (w < 1 || w > 255 || h < 1 || h > 255) Fail("button picture size out of range 1..255", line);
    ExpectName("BEGIN");
    std::vector<unsigned> ids;
    while (!IsName("END")) {
      if (AtEnd()) Fail("END expected", line);
      int l = Peek().line;
      if (IsName("SEPARATOR")) {
        Take();
        ids.push_back(0);
        continue;
      }
      ExpectName("BUTTON");
      long long id = Expr();
      if (id < 1 || id > 0xFFFF) Fail("command id out of range 1..65535", l);
      ids.push_back(unsigned(id));
    }
    Take();
    Bytes b;
    b.U16(1);
    b.U16(unsigned(w));
    b.U16(unsigned(h));
    b.U16(unsigned(ids.size()));
    for (unsigned id : ids) b.U16(id);
    Add("MAKEINTRESOURCEW(241)", name, std::move(b.b), line);
  }

  // ---- VERSIONINFO -----------------------------------------------------------------------------------------
  static size_t Block(Bytes& b, const std::u16string& key, unsigned type) {
    b.Align4();
    size_t at = b.b.size();
    b.U16(0);  // length, patched
    b.U16(0);  // value length
    b.U16(type);
    b.Str(key);
    b.Align4();
    return at;
  }
  static void Close(Bytes& b, size_t at) { b.Put16At(at, unsigned(b.b.size() - at)); }

  void VersionInfo() {
    int line = Take().line;
    Id name;
    name.value = 1;
    if (Peek().kind == Tok::Number || (Peek().kind == Tok::Name && symbols_.count(Peek().text))) name = TakeId();
    unsigned long long fileVer[4] = {0, 0, 0, 0}, prodVer[4] = {0, 0, 0, 0};
    unsigned long long flagsMask = 0x3F, flags = 0, os = 0x40004, type = 1, subtype = 0;
    auto quad = [&](unsigned long long* v) {
      for (int i = 0; i < 4; ++i) {
        if (i && !Accept(',')) break;
        long long x = Expr();
        if (x < 0 || x > 0xFFFF) Fail("version part out of range");
        v[i] = static_cast<unsigned long long>(x);
      }
    };
    for (;;) {
      if (IsName("FILEVERSION")) Take(), quad(fileVer);
      else if (IsName("PRODUCTVERSION")) Take(), quad(prodVer);
      else if (IsName("FILEFLAGSMASK")) Take(), flagsMask = static_cast<unsigned long long>(Expr());
      else if (IsName("FILEFLAGS")) Take(), flags = static_cast<unsigned long long>(Expr());
      else if (IsName("FILEOS")) Take(), os = static_cast<unsigned long long>(Expr());
      else if (IsName("FILETYPE")) Take(), type = static_cast<unsigned long long>(Expr());
      else if (IsName("FILESUBTYPE")) Take(), subtype = static_cast<unsigned long long>(Expr());
      else break;
    }
    ExpectName("BEGIN");
    std::vector<std::pair<std::u16string, std::u16string>> values;
    while (!IsName("END")) {
      if (AtEnd()) Fail("END expected", line);
      ExpectName("VALUE");
      std::u16string k = TakeText();
      Expect(',');
      std::u16string v = TakeText();
      values.emplace_back(k, v);
    }
    Take();
    Bytes b;
    size_t root = Block(b, u"VS_VERSION_INFO", 0);
    b.Put16At(root + 2, 52);
    b.U32(0xFEEF04BD);
    b.U32(0x00010000);
    b.U32((fileVer[0] << 16) | fileVer[1]);
    b.U32((fileVer[2] << 16) | fileVer[3]);
    b.U32((prodVer[0] << 16) | prodVer[1]);
    b.U32((prodVer[2] << 16) | prodVer[3]);
    b.U32(flagsMask);
    b.U32(flags);
    b.U32(os);
    b.U32(type);
    b.U32(subtype);
    b.U32(0);
    b.U32(0);
    size_t sfi = Block(b, u"StringFileInfo", 1);
    size_t table = Block(b, u"080404b0", 1);
    for (const auto& [k, v] : values) {
      size_t s = Block(b, k, 1);
      b.Put16At(s + 2, unsigned(v.size() + 1));
      b.Str(v);
      Close(b, s);
    }
    Close(b, table);
    Close(b, sfi);
    size_t vfi = Block(b, u"VarFileInfo", 1);
    size_t tr = Block(b, u"Translation", 0);
    b.Put16At(tr + 2, 4);
    b.U16(0x0804);
    b.U16(1200);
    Close(b, tr);
    Close(b, vfi);
    Close(b, root);
    Add("RT_VERSION", name, std::move(b.b), line);
  }
};

std::string CppString(const std::u16string& s) {
  std::string out = "u\"";
  char buf[16];
  for (char16_t c : s) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out.push_back(char(c));
    } else {
      snprintf(buf, sizeof buf, "\\x%04X\" u\"", unsigned(c));
      out += buf;
    }
  }
  out += "\"";
  return out;
}

std::string Generate(const Parser& p, const std::string& fn, bool autoRegister) {
  std::ostringstream o;
  o << "// Generated by qterm_rc; do not edit.\n#include \"Resources.h\"\n\nnamespace {\n";
  for (size_t i = 0; i < p.resources.size(); ++i) {
    const auto& r = p.resources[i];
    o << "alignas(4) const unsigned char r" << i << "[] = {";
    for (size_t k = 0; k < r.bytes.size(); ++k) {
      if (k % 24 == 0) o << "\n  ";
      o << unsigned(r.bytes[k]) << ",";
    }
    o << "\n};\n";
  }
  o << "}  // namespace\n\nvoid " << fn << "(HINSTANCE module) {\n";
  for (size_t i = 0; i < p.resources.size(); ++i) {
    const auto& r = p.resources[i];
    std::string name = r.name.isInt ? "MAKEINTRESOURCEW(" + std::to_string(r.name.value) + ")" : CppString(r.name.text);
    o << "  QtRegisterResource(module, " << r.type << ", " << name << ", r" << i << ", sizeof r" << i << ");\n";
  }
  for (const auto& s : p.strings)
    o << "  QtRegisterStringResource(module, " << s.id << ", " << CppString(s.text) << ");\n";
  o << "}\n";
  if (autoRegister)
    o << "\nnamespace {\nstruct AutoRegister {\n  AutoRegister() { " << fn
      << "(nullptr); }\n} g_autoRegister;\n}  // namespace\n";
  return o.str();
}

}  // namespace

namespace qterm_rc {

bool Compile(const std::string& script, const std::vector<std::string>& includeDirs, const std::string& function,
             bool autoRegister, Result* result, const FileReader& reader) {
  try {
    Parser p(script, includeDirs, reader);
    p.Run();
    result->code = Generate(p, function, autoRegister);
    result->files = p.files;
    result->error.clear();
    return true;
  } catch (const Error& e) {
    result->code.clear();
    result->error = e.what();
    return false;
  }
}

}  // namespace qterm_rc
