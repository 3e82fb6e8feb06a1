// RTF in and out for the rich edit's document: font and colour tables,
// character and paragraph properties, \u with its fallback, \'xx in the code
// page of the font's character set, bullets and numbering, hyperlink fields
// and pictures.
#include "RichText.h"

#include "CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qtui::rich {

namespace {

// Windows-1252's 0x80..0x9F; the rest of the page is Latin-1.
const char16_t k1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Character sets without a case of their own are read in the document's ANSI code page.
UINT CodePageOfCharset(BYTE charset, UINT acp) {
  switch (charset) {
    case ANSI_CHARSET: return 1252;
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case DEFAULT_CHARSET: return acp;
    default: return acp;
  }
}

// The multibyte pages go through the system, so the bytes of one character must arrive in the same
// call. Elsewhere one byte gives one character, through the table for 0x80 to 0x9F and by its own
// value otherwise.
void Decode(UINT cp, const std::string& bytes, std::u16string& out) {
  if (bytes.empty()) return;
  if (cp == 936 || cp == 950 || cp == CP_UTF8) {
    out += qtsys::MultiToWide(cp, bytes);
    return;
  }
  for (unsigned char b : bytes) out.push_back(b >= 0x80 && b < 0xA0 ? k1252[b - 0x80] : static_cast<char16_t>(b));
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Tells what the bytes of a group mean. Byte and Char send them to the text, a table, a picture or
// nowhere accordingly.
enum class Dest { kText, kSkip, kFontTable, kColorTable, kPict, kFieldInst, kPn, kPnText };

struct Font {
  std::u16string face;
  BYTE charset = DEFAULT_CHARSET;
  BYTE pitchFamily = 0;
};

// The properties in force within one group. Each "{" pushes a copy and each "}" drops it, which is
// how a change ends with its group.
struct State {
  Dest dest = Dest::kText;
  CharFormat cf;
  ParaFormat pf;
  int uc = 1;
  bool link = false;
};

constexpr LONG kMaxTwips = 31680;  // 22 inches
// Limits the font and the colour table, so that input cannot make them grow without end.
constexpr size_t kMaxTable = 4096;

// Reads RTF in one pass with a stack of states. Plain bytes gather in pending_ until Flush decodes
// them together and appends them in the current format. Flush must therefore run before anything
// that changes the character format, the destination or the stack, or text already read would take
// on properties that come after it.
class Reader {
 public:
  Reader(std::string_view in, Document& out, const CharFormat& base, UINT acp)
      : in_(in), out_(out), base_(base), acp_(acp) {}

  RtfReadResult Run() {
    RtfReadResult r;
    // Without the signature nothing has been written to the document, so the caller can treat the
    // bytes as something else.
    r.rtf = LooksLikeRtf(in_);
    if (!r.rtf) return r;
    State s;
    s.cf = base_;
    stack_.push_back(s);
    // The state pushed above stands for the outer group, so its brace is stepped over and a stack
    // of one means that only this group is open.
    ++i_;  // the outer "{"
    bool closed = false;
    while (i_ < in_.size() && !stop_) {
      char c = in_[i_];
      if (c == '{') {
        Flush();
        ++i_;
        Open();
      } else if (c == '}') {
        Flush();
        ++i_;
        if (Close()) {
          closed = true;
          break;
        }
      } else if (c == '\\') {
        Control();
      } else if (c == '\r' || c == '\n') {
        // Line breaks in the source only fold it and are not text.
        ++i_;
      } else {
        ++i_;
        Byte(static_cast<unsigned char>(c));
      }
    }
    Flush();
    // Input that was cut short still leaves the text read so far in the document; this flag tells
    // the caller.
    r.complete = closed && !stop_;
    return r;
  }

 private:
  State& Top() { return stack_.back(); }

  // Groups beyond the depth limit are only counted, so that Close can match their braces without a
  // state on the stack.
  void Open() {
    if (skipDepth_ > 0 || stack_.size() >= static_cast<size_t>(kRtfMaxDepth)) {
      ++skipDepth_;  // too deep: the group is left out
      return;
    }
    State s = Top();
    stack_.push_back(s);
    star_ = false;
    // The new number makes the next text apply its paragraph properties again.
    ++pfVersion_;
  }

  // True when the outer group closed.
  bool Close() {
    // Closes a group that was only counted; the stack has no entry for it.
    if (skipDepth_ > 0) {
      --skipDepth_;
      return false;
    }
    // A copy, as the entry is popped before its results are handed to the surrounding group.
    State done = Top();
    // The outer state stays on the stack, since the last Flush in Run still reads it.
    if (stack_.size() == 1) return true;
    stack_.pop_back();
    ++pfVersion_;
    if (done.dest == Dest::kFontTable && Top().dest != Dest::kFontTable) {
      if (fontOpen_) EndFontEntry();
      // \deff comes before the font table, so its font can be looked up only now that the table is
      // complete.
      ApplyFont(Top().cf, deff_);
    } else if (done.dest == Dest::kFontTable && fontOpen_) {
      // Ends an entry whose group closed without a semicolon.
      EndFontEntry();
    }
    if (done.dest == Dest::kPict && Top().dest != Dest::kPict) EndPicture(done);
    // The style found in the text around a number moves up one group at a time: first to the \pn
    // group, and from there to the paragraph below.
    if (done.dest == Dest::kPnText && Top().dest == Dest::kPn) Top().pf.numberingStyle = done.pf.numberingStyle;
    if (done.dest == Dest::kPn && Top().dest != Dest::kPn) {
      // Only the numbering is handed over; the rest of the paragraph format stays as the
      // surrounding group has it.
      ParaFormat& pf = Top().pf;
      pf.numbering = done.pf.numbering;
      pf.numberingStart = done.pf.numberingStart;
      pf.numberingStyle = done.pf.numberingStyle;
      pf.numberingTab = done.pf.numberingTab;
    }
    star_ = false;
    return false;
  }

  bool Skipping() { return skipDepth_ > 0 || Top().dest == Dest::kSkip; }

  // Reads one control word or symbol at the backslash and moves past it. A word is letters, an
  // optional signed number and an optional blank: "\fs24 abc" calls Word with "fs" and 24, and
  // "abc" remains as text.
  void Control() {
    // at '\\'
    if (i_ + 1 >= in_.size()) {
      stop_ = true;  // a lone backslash ends the text
      return;
    }
    char c = in_[i_ + 1];
    if (IsLetter(c)) {
      size_t j = i_ + 1;
      std::string word;
      while (j < in_.size() && IsLetter(in_[j])) {
        // The name is cut at 32 letters, but the rest is still consumed, so it does not turn into
        // text.
        if (word.size() < 32) word.push_back(in_[j]);
        ++j;
      }
      bool hasParam = false, neg = false;
      long long param = 0;
      // A minus belongs to the number only if a digit follows; in "\b-x" it is text.
      if (j < in_.size() && in_[j] == '-' && j + 1 < in_.size() && in_[j + 1] >= '0' && in_[j + 1] <= '9') {
        neg = true;
        ++j;
      }
      while (j < in_.size() && in_[j] >= '0' && in_[j] <= '9') {
        hasParam = true;
        // Further digits are dropped once the value is far out of range, which keeps the
        // multiplication from overflowing.
        if (param < 100000000000LL) param = param * 10 + (in_[j] - '0');
        ++j;
      }
      // One blank ends the word and is swallowed; a second one is text.
      if (j < in_.size() && in_[j] == ' ') ++j;
      i_ = j;
      if (neg) param = -param;
      // The range is symmetric, so a parameter can later be negated without overflow.
      param = std::clamp<long long>(param, -2147483647LL, 2147483647LL);
      Word(word, hasParam, static_cast<int>(param));
      return;
    }
    // A symbol is the backslash and one character, with no delimiter to swallow.
    i_ += 2;
    switch (c) {
      case '\'': {
        int h = i_ < in_.size() ? Hex(in_[i_]) : -1;
        int l = i_ + 1 < in_.size() ? Hex(in_[i_ + 1]) : -1;
        if (h < 0 || l < 0) {
          if (i_ + 1 >= in_.size()) stop_ = true;  // cut short at the end
          return;                                  // a bad escape is dropped
        }
        i_ += 2;
        // A hex escape counts as one fallback character. It is checked here because Byte does so
        // for unescaped bytes only.
        if (SkipFallback()) return;
        // The flag marks the byte as data: an escaped semicolon is part of a font's name and does
        // not end the entry. \'e9 gives 14 * 16 + 9 = 233.
        Byte(static_cast<unsigned char>(h * 16 + l), true);
        return;
      }
      case '\\':
      case '{':
      case '}':
        Byte(static_cast<unsigned char>(c));
        return;
      case '~': Char(0x00A0); return;
      // U+2011 is the hyphen that does not break; the optional hyphen below is dropped.
      case '_': Char(0x2011); return;
      case '-': return;
      case '*': star_ = true; return;
      case '\r':
      // A backslash at the end of a source line means the same as \par.
      case '\n': Word("par", false, 0); return;
      case '\t': Char(u'\t'); return;
      default: return;
    }
  }

  // A fallback character after \u is skipped; true when this one was.
  bool SkipFallback() {
    if (fallback_ > 0) {
      --fallback_;
      return true;
    }
    return false;
  }

  // Handles one byte according to the group's destination.
  void Byte(unsigned char b, bool escaped = false) {
    if (Skipping()) return;
    Dest d = Top().dest;
    if (d == Dest::kPict) {
      // Picture data is pairs of hex digits. Other characters, such as blanks, are passed over,
      // and the first digit of a pair waits in nibble_ until the second arrives.
      int v = Hex(static_cast<char>(b));
      if (escaped || v < 0) return;
      if (nibble_ < 0) {
        nibble_ = v;
      } else {
        pict_.data.push_back(static_cast<char>(nibble_ * 16 + v));
        nibble_ = -1;
      }
      return;
    }
    if (!escaped && SkipFallback()) return;
    if (d == Dest::kFontTable) {
      if (b == ';' && !escaped) {
        EndFontEntry();
        return;
      }
      // The name stays in bytes until the entry ends or a Unicode character interrupts it, because
      // its code page depends on the entry's charset.
      fontOpen_ = true;
      fontBytes_.push_back(static_cast<char>(b));
      return;
    }
    if (d == Dest::kColorTable) {
      if (b == ';' && !escaped) {
        // An entry without components means the automatic colour. After "{\colortbl
        // ;\red255\green0\blue0;}" index 0 is automatic and index 1 is red.
        if (colors_.size() < kMaxTable) colors_.push_back(colorSet_ ? RGB(red_, green_, blue_) : kAuto);
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
      }
      return;
    }
    if (d == Dest::kFieldInst) {
      fieldInst_.push_back(static_cast<char>(b));
      return;
    }
    if (d == Dest::kPnText) {
      // Derives the number's style from its punctuation: a dot behind it, a parenthesis behind it,
      // or one in front, which means both. A closing parenthesis does not weaken a style that an
      // opening one has already set.
      WORD& st = Top().pf.numberingStyle;
      if (b == '.' && !pnBefore_) st = PFNS_PERIOD;
      else if (b == ')' && !pnBefore_ && st != PFNS_PARENS) st = PFNS_PAREN;
      else if (b == '(' && pnBefore_) st = PFNS_PARENS;
      return;
    }
    if (d != Dest::kText) return;
    if (b == '\t') {
      Char(u'\t');
      return;
    }
    // Only collected here, because a double-byte character arrives as two calls and has to be
    // decoded as one.
    pending_.push_back(static_cast<char>(b));
  }

  // Decodes the gathered bytes in the code page of the current font and appends them.
  void Flush() {
    if (pending_.empty()) return;
    std::u16string s;
    Decode(CodePageOfCharset(Top().cf.charset, acp_), pending_, s);
    pending_.clear();
    int f = FormatIndex();
    // Control characters that came in as escaped bytes are left out; the tab is text.
    for (char16_t c : s)
      if (c >= 0x20 || c == u'\t') out_.Append(c, f);
    NoteParagraph();
  }

  // The paragraph being read takes the properties in force at its text.
  void NoteParagraph() {
    // The properties are copied into the document once per change and not for every piece of text.
    if (pfSeen_ == pfVersion_) return;
    pfSeen_ = pfVersion_;
    out_.SetLastPara(Top().pf);
  }

  // Remembers the last format and its index, so that a run of equal text does not search the table
  // each time. The link effect is added here and not in the state's format, so \plain does not
  // remove it.
  int FormatIndex() {
    CharFormat cf = Top().cf;
    if (Top().link) cf.effects |= CFE_LINK;
    if (cf != lastCf_ || lastIdx_ < 0) {
      lastCf_ = cf;
      lastIdx_ = out_.Intern(cf);
    }
    return lastIdx_;
  }

  void Char(char16_t c) {
    if (Skipping()) return;
    // control characters other than tabs and line breaks, and the object
    // character, which only pictures use, are not text
    if ((c < 0x20 && c != u'\t' && c != u'\v') || c == kObjectChar) return;
    Dest d = Top().dest;
    if (d == Dest::kFontTable) {
      // Bytes read before this character come before it in the name, so they are decoded first.
      DecodeFontBytes();
      fontName_.push_back(c);
      fontOpen_ = true;
      return;
    }
    if (d != Dest::kText) return;
    // Keeps the order of the text: the bytes waiting in pending_ precede this character.
    Flush();
    out_.Append(c, FormatIndex());
    NoteParagraph();
  }

  void DecodeFontBytes() {
    Decode(CodePageOfCharset(font_.charset, acp_), fontBytes_, fontName_);
    fontBytes_.clear();
  }

  // Files the gathered font under its number. Blanks around the name go, and it is cut to what a
  // LOGFONT can hold.
  void EndFontEntry() {
    DecodeFontBytes();
    while (!fontName_.empty() && fontName_.back() == u' ') fontName_.pop_back();
    size_t lead = 0;
    while (lead < fontName_.size() && fontName_[lead] == u' ') ++lead;
    font_.face = fontName_.substr(lead, LF_FACESIZE - 1);
    // A full table takes no new numbers but still lets a known one be redefined.
    if (fonts_.size() < kMaxTable || fonts_.count(fontNum_)) fonts_[fontNum_] = font_;
    fontName_.clear();
    fontOpen_ = false;
    font_ = Font{};
  }

  // An unknown number leaves the format alone, and a font without a name keeps the current face.
  void ApplyFont(CharFormat& cf, int n) {
    auto it = fonts_.find(n);
    if (it == fonts_.end()) return;
    if (!it->second.face.empty()) cf.face = it->second.face;
    cf.charset = it->second.charset;
    cf.pitchFamily = it->second.pitchFamily;
  }

  // Turns the gathered data into a picture and appends one object character whose format points to
  // it. It runs after the \pict group was popped, so the top state is that of the surrounding
  // text.
  void EndPicture(const State& s) {
    if (pict_.data.empty()) return;
    Picture p = pict_;
    // Emptied at once, so that the same data cannot be added a second time.
    pict_ = Picture{};
    nibble_ = -1;
    if (Top().dest != Dest::kText || skipDepth_ > 0) return;
    Flush();
    CharFormat cf = Top().cf;
    // The size of the list before the push is the index that the picture is about to get.
    cf.picture = static_cast<int>(out_.pictures.size());
    out_.pictures.push_back(std::move(p));
    out_.Append(kObjectChar, out_.Intern(cf));
  }

  // The same limit applies to both signs, so a clamped value can be negated.
  static LONG Twips(int v) { return std::clamp<LONG>(v, -kMaxTwips, kMaxTwips); }
  // Half points (\fs) and half points of offset (\up, \dn) to twips, in a
  // range, without overflowing on large values.
  static LONG TenTimes(int v, LONG lo, LONG hi) { return static_cast<LONG>(std::clamp<long long>(10LL * v, lo, hi)); }

  // The bytes that wait still belong to the old destination, hence the Flush before the change.
  void Destination(Dest d) {
    Flush();
    Top().dest = d;
  }

  // Acts on one control word. The order matters: \bin first, then the words that open
  // destinations, then the words that the current destination reads itself, and last the words of
  // the text.
  void Word(const std::string& w, bool has, int p) {
    // The \* mark applies to the next word alone, so it is consumed here whatever that word is.
    bool star = star_;
    star_ = false;
    if (w == "bin") {
      // binary bytes follow, even in a group that is skipped
      Flush();
      long long n = has ? std::max(0, p) : 0;
      // The length is checked against what is left before anything is read or skipped.
      if (static_cast<unsigned long long>(n) > in_.size() - i_) {
        stop_ = true;  // claims more than there is
        return;
      }
      if (skipDepth_ == 0 && Top().dest == Dest::kPict) pict_.data.append(in_.substr(i_, static_cast<size_t>(n)));
      // The raw bytes may contain braces and backslashes, so they are stepped over even in a
      // skipped group; otherwise the groups would be counted wrongly.
      i_ += static_cast<size_t>(n);
      return;
    }
    if (skipDepth_ > 0) return;
    State& s = Top();
    if (s.dest == Dest::kSkip) return;
    // the words that open destinations
    static const char* const kSkipDest[] = {
        "stylesheet", "info",      "header",   "footer",     "headerl",   "headerr",    "footerl",
        "footerr",    "footnote",  "pntext",   "listtext",   "listtable", "listoverridetable",
        "rsidtbl",    "generator", "xmlnstbl", "themedata",  "colorschememapping", "latentstyles",
        "datastore",  "pgdsctbl",  "nonshppict", "objdata",  "objclass",  "bkmkstart",  "bkmkend",
        "panose",   "falt",       "fname",     "filetbl",    "revtbl",
        "annotation", "atnid",     "atnauthor", "comment",   "keywords",  "title",      "author",
        "operator",   "company",   "template", "userprops", "xe",        "tc",         "picprop",
        "blipuid",    "mmathPr",   "wgrffmtfilter"};
    // \pntext and \listtext are among these because they repeat as plain text the number that the
    // paragraph format already gives.
    for (const char* k : kSkipDest)
      if (w == k) {
        Destination(Dest::kSkip);
        return;
      }
    if (w == "fonttbl") return Destination(Dest::kFontTable);
    if (w == "colortbl") return Destination(Dest::kColorTable);
    if (w == "pict") {
      // A picture counts only in the text; within any other destination its group is skipped.
      Destination(s.dest == Dest::kText ? Dest::kPict : Dest::kSkip);
      pict_ = Picture{};
      nibble_ = -1;
      return;
    }
    if (w == "fldinst") {
      // Instructions are gathered per field, so what an earlier field left is cleared.
      fieldInst_.clear();
      return Destination(Dest::kFieldInst);
    }
    if (w == "fldrslt") {
      // The result of a field is marked as a link when the instruction before it starts with
      // HYPERLINK. The target itself is not kept. The flag is part of the state, so it covers
      // nested groups and ends with this one.
      std::string inst = fieldInst_;
      size_t k = inst.find_first_not_of(" ");
      s.link = k != std::string::npos && inst.compare(k, 9, "HYPERLINK") == 0;
      return;
    }
    if (w == "pn") return Destination(s.dest == Dest::kText ? Dest::kPn : Dest::kSkip);
    if (w == "pntxta" || w == "pntxtb") {
      // the text after (or before) a number gives its style
      pnBefore_ = w == "pntxtb";
      return Destination(s.dest == Dest::kPn ? Dest::kPnText : Dest::kSkip);
    }
    // The content of these groups is read as usual. Returning here also keeps a \* before them, as
    // in "{\*\shppict", from skipping the group.
    if (w == "field" || w == "fldpriv" || w == "object" || w == "result" || w == "shppict" || w == "upr" ||
        w == "ud" || w == "rtf")
      return;
    if (s.dest == Dest::kFontTable) return FontWord(w, has, p);
    if (s.dest == Dest::kColorTable) {
      // Components are limited to a byte, and a word without a number gives 0.
      int v = std::clamp(p, 0, 255);
      if (w == "red") red_ = v, colorSet_ = true;
      else if (w == "green") green_ = v, colorSet_ = true;
      else if (w == "blue") blue_ = v, colorSet_ = true;
      return;
    }
    if (s.dest == Dest::kPict) return PictWord(w, p);
    if (s.dest == Dest::kPn) return PnWord(w, has, p);
    if (s.dest == Dest::kFieldInst) return;
    if (w == "u" && has) {
      if (star) return;
      int v = p;
      // The parameter is a signed 16-bit number, so code units from 0x8000 up are written as
      // negatives: -3913 + 65536 = 61623.
      if (v < 0) v += 65536;
      Char(static_cast<char16_t>(v & 0xFFFF));
      fallback_ = s.uc;
      return;
    }
    // A control word counts as a single fallback character, just as a byte does.
    if (SkipFallback()) return;
    if (TextWord(w, has, p)) return;
    if (star) Destination(Dest::kSkip);  // an unknown destination that may be ignored
  }

  void FontWord(const std::string& w, bool has, int p) {
    if (w == "f") {
      // A new number starts a new entry, so one that was not ended by a semicolon is filed first.
      if (fontOpen_) EndFontEntry();
      fontNum_ = p;
      fontOpen_ = true;
    } else if (w == "fcharset") {
      font_.charset = static_cast<BYTE>(std::clamp(p, 0, 255));
    } else if (w == "fprq") {
      // The low bits hold the pitch and the high four the family, so each word replaces its own
      // half and keeps the other.
      font_.pitchFamily = static_cast<BYTE>((font_.pitchFamily & 0xF0) | std::clamp(p, 0, 2));
    } else if (w == "froman") {
      font_.pitchFamily = static_cast<BYTE>((font_.pitchFamily & 0x0F) | FF_ROMAN);
    } else if (w == "fswiss") {
      font_.pitchFamily = static_cast<BYTE>((font_.pitchFamily & 0x0F) | FF_SWISS);
    } else if (w == "fmodern") {
      font_.pitchFamily = static_cast<BYTE>((font_.pitchFamily & 0x0F) | FF_MODERN);
    } else if (w == "fscript") {
      font_.pitchFamily = static_cast<BYTE>((font_.pitchFamily & 0x0F) | FF_SCRIPT);
    } else if (w == "fdecor") {
      font_.pitchFamily = static_cast<BYTE>((font_.pitchFamily & 0x0F) | FF_DECORATIVE);
    } else if (w == "u" && has) {
      int v = p < 0 ? p + 65536 : p;
      Char(static_cast<char16_t>(v & 0xFFFF));
      fallback_ = Top().uc;
    }
  }

  void PictWord(const std::string& w, int p) {
    // Sets the kind, the pixel size and the goal size in twips. Sizes are limited to their ranges,
    // and words not listed change nothing.
    if (w == "pngblip") pict_.kind = Picture::kPng;
    else if (w == "jpegblip") pict_.kind = Picture::kJpeg;
    else if (w == "dibitmap") pict_.kind = Picture::kDib;
    else if (w == "wmetafile" || w == "emfblip" || w == "macpict") pict_.kind = Picture::kOther;
    else if (w == "picw") pict_.width = std::clamp(p, 0, 32767);
    else if (w == "pich") pict_.height = std::clamp(p, 0, 32767);
    else if (w == "picwgoal") pict_.widthGoal = std::clamp<LONG>(p, 0, kMaxTwips);
    else if (w == "pichgoal") pict_.heightGoal = std::clamp<LONG>(p, 0, kMaxTwips);
  }

  void PnWord(const std::string& w, bool has, int p) {
    ParaFormat& pf = Top().pf;
    // \pnlvlbody only says that there is a number, so it chooses Arabic digits just when no kind
    // is set yet. A kind named before it stays, and one named after it replaces the digits.
    if (w == "pnlvlblt") pf.numbering = PFN_BULLET;
    else if (w == "pnlvlbody" || w == "pnlvlcont") pf.numbering = pf.numbering ? pf.numbering : PFN_ARABIC;
    else if (w == "pndec") pf.numbering = PFN_ARABIC;
    else if (w == "pnlcltr") pf.numbering = PFN_LCLETTER;
    else if (w == "pnucltr") pf.numbering = PFN_UCLETTER;
    else if (w == "pnlcrm") pf.numbering = PFN_LCROMAN;
    else if (w == "pnucrm") pf.numbering = PFN_UCROMAN;
    else if (w == "pnstart") pf.numberingStart = static_cast<WORD>(std::clamp(p, 0, 65535));
    else if (w == "pnindent") pf.numberingTab = static_cast<WORD>(std::clamp(p, 0, 32767));
  }

  // Character and paragraph words of the text; false for an unknown one.
  bool TextWord(const std::string& w, bool has, int p) {
    State& s = Top();
    CharFormat& cf = s.cf;
    ParaFormat& pf = s.pf;
    // A switch without a number is on: "\b" and "\b1" set it, "\b0" clears it.
    bool on = !has || p != 0;
    // Flushes before it touches the bit, so the text already read keeps its old look.
    auto effect = [&](DWORD bit) {
      Flush();
      if (on) cf.effects |= bit;
      else cf.effects &= ~bit;
    };
    // Counted for every word, even those that leave the paragraph alone; the cost is one more copy
    // of the format at the next text.
    ++pfVersion_;
    if (w == "par" || w == "sect") {
      Flush();
      // The paragraph gets the properties in force at its mark, which override those noted when
      // its text was read.
      if (s.dest == Dest::kText) out_.AppendMark(pf, FormatIndex());
    } else if (w == "line") {
      Char(u'\v');
    } else if (w == "tab") {
      Char(u'\t');
    } else if (w == "emdash") {
      Char(0x2014);
    } else if (w == "endash") {
      Char(0x2013);
    } else if (w == "bullet") {
      Char(0x2022);
    } else if (w == "lquote") {
      Char(0x2018);
    } else if (w == "rquote") {
      Char(0x2019);
    } else if (w == "ldblquote") {
      Char(0x201C);
    } else if (w == "rdblquote") {
      Char(0x201D);
    } else if (w == "emspace") {
      Char(0x2003);
    } else if (w == "enspace") {
      Char(0x2002);
    } else if (w == "uc") {
      s.uc = std::clamp(p, 0, 10);
    } else if (w == "ansicpg") {
      // Only code pages that Decode handles are accepted; any other number leaves the caller's
      // choice in place.
      if (p == 936 || p == 950 || p == 1252 || p == 65001) acp_ = static_cast<UINT>(p);
    } else if (w == "deff") {
      // Just remembered, because the fonts are not known yet. It is applied when the font table
      // closes and at \plain.
      deff_ = p;
    } else if (w == "pard") {
      // Resets everything about the paragraph, including tabs and numbering.
      pf = ParaFormat{};
    } else if (w == "ql") {
      pf.alignment = PFA_LEFT;
    } else if (w == "qc") {
      pf.alignment = PFA_CENTER;
    } else if (w == "qr") {
      pf.alignment = PFA_RIGHT;
    } else if (w == "qj") {
      pf.alignment = PFA_JUSTIFY;
    } else if (w == "li") {
      // \li is the left edge of all lines, \fi the first line's from it
      LONG fi = -pf.offset;
      // RTF gives the left edge and the first line relative to it; the model stores the first line
      // and the other lines relative to that. \li720 and \fi-360 give a start indent of 360 and an
      // offset of 360, whichever of the two comes first.
      pf.startIndent = Twips(p) + fi;
      pf.offset = -fi;
    } else if (w == "fi") {
      LONG li = pf.startIndent + pf.offset;
      pf.startIndent = li + Twips(p);
      pf.offset = -Twips(p);
    } else if (w == "ri") {
      pf.rightIndent = Twips(p);
    } else if (w == "sb") {
      pf.spaceBefore = std::clamp<LONG>(p, 0, kMaxTwips);
    } else if (w == "sa") {
      pf.spaceAfter = std::clamp<LONG>(p, 0, kMaxTwips);
    } else if (w == "sl") {
      pf.lineSpacing = Twips(p);
      pf.lineSpacingRule = p == 0 ? 0 : 4;
    } else if (w == "tx") {
      // Stops are kept in the order in which they come, up to the fixed number that the paragraph
      // structure holds.
      if (pf.tabs.size() < MAX_TAB_STOPS) pf.tabs.push_back(std::clamp<LONG>(p, 0, kMaxTwips));
    } else if (w == "ls") {
      // The list tables are skipped, so membership in a list is shown as a bullet unless a
      // numbering is already set.
      if (p > 0 && pf.numbering == 0) pf.numbering = PFN_BULLET;
    } else if (w == "plain") {
      Flush();
      // Back to the caller's base format, and then to the document's default font, if it is known.
      cf = base_;
      ApplyFont(cf, deff_);
    } else if (w == "b") {
      Flush();
      // Weight and effect both say bold and are changed together. The Flush has to come before the
      // first of them.
      cf.weight = on ? FW_BOLD : FW_NORMAL;
      effect(CFE_BOLD);
    } else if (w == "i") {
      effect(CFE_ITALIC);
    } else if (w == "ul") {
      effect(CFE_UNDERLINE);
      cf.underlineType = CFU_UNDERLINE;
    } else if (w == "uldb" || w == "ulw" || w == "uld") {
      effect(CFE_UNDERLINE);
      cf.underlineType = w == "uldb" ? CFU_UNDERLINEDOUBLE : w == "ulw" ? CFU_UNDERLINEWORD : CFU_UNDERLINEDOTTED;
    } else if (w == "ulnone") {
      // The lambda captured this by reference, so the call below now clears the bit.
      on = false;
      effect(CFE_UNDERLINE);
    } else if (w == "strike") {
      effect(CFE_STRIKEOUT);
    } else if (w == "protect") {
      effect(CFE_PROTECTED);
    } else if (w == "v") {
      effect(CFE_HIDDEN);
    } else if (w == "super") {
      Flush();
      // Superscript and subscript exclude each other, so setting one removes the other.
      cf.effects = (cf.effects & ~static_cast<DWORD>(CFE_SUBSCRIPT)) | CFE_SUPERSCRIPT;
    } else if (w == "sub") {
      Flush();
      cf.effects = (cf.effects & ~static_cast<DWORD>(CFE_SUPERSCRIPT)) | CFE_SUBSCRIPT;
    } else if (w == "nosupersub") {
      Flush();
      cf.effects &= ~static_cast<DWORD>(CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
    } else if (w == "fs") {
      Flush();
      // The parameter is in half points, each worth 10 twips: \fs24 gives 240. Zero and negative
      // sizes are ignored.
      if (p > 0) cf.height = TenTimes(p, 20, yHeightCharPtsMost * 20);
    } else if (w == "f") {
      Flush();
      ApplyFont(cf, p);
    } else if (w == "cf") {
      Flush();
      // Index 0, an index outside the table and an automatic entry all lead to the automatic
      // colour.
      if (p > 0 && static_cast<size_t>(p) < colors_.size() && colors_[static_cast<size_t>(p)] != kAuto) {
        cf.color = colors_[static_cast<size_t>(p)];
        cf.effects &= ~static_cast<DWORD>(CFE_AUTOCOLOR);
      } else {
        cf.color = 0;
        cf.effects |= CFE_AUTOCOLOR;
      }
    } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
      Flush();
      if (p > 0 && static_cast<size_t>(p) < colors_.size() && colors_[static_cast<size_t>(p)] != kAuto) {
        cf.back = colors_[static_cast<size_t>(p)];
        cf.effects &= ~static_cast<DWORD>(CFE_AUTOBACKCOLOR);
      } else {
        cf.back = 0xFFFFFF;
        cf.effects |= CFE_AUTOBACKCOLOR;
      }
    } else if (w == "up" || w == "dn") {
      Flush();
      // Without a number the shift is 60 twips, that is 3 points; otherwise half points are
      // converted as for \fs.
      LONG v = has ? TenTimes(p, -kMaxTwips, kMaxTwips) : 60;
      cf.offset = w == "up" ? v : -v;
    } else if (w == "lang" || w == "langfe" || w == "langnp" || w == "langfenp" || w == "loch" || w == "hich" ||
               w == "dbch" || w == "cs" || w == "s" || w == "viewkind" || w == "ansi" || w == "deflang" ||
               w == "deflangfe" || w == "nowidctlpar" || w == "widctlpar" || w == "kerning" || w == "expndtw" ||
               w == "slmult" || w == "insrsid" || w == "charrsid" || w == "rtlch" || w == "ltrch" ||
               w == "ltrpar") {
      // known, nothing to keep
    } else {
      // Lets Word skip the group if the word was marked with \*; an unmarked unknown word is
      // ignored and its text is kept.
      return false;
    }
    return true;
  }

  // RGB leaves the top byte zero, so this value cannot be mistaken for a colour from the file.
  static constexpr COLORREF kAuto = 0xFFFFFFFF;

  std::string_view in_;
  Document& out_;
  CharFormat base_;
  UINT acp_;
  size_t i_ = 0;
  bool stop_ = false;
  bool star_ = false;
  int skipDepth_ = 0;
  int fallback_ = 0;
  std::vector<State> stack_;
  // Text bytes that are read but not decoded yet; all of them belong to the format now in force.
  std::string pending_;
  CharFormat lastCf_;
  int lastIdx_ = -1;
  // They start out different, so the first text applies its paragraph properties.
  long long pfVersion_ = 1, pfSeen_ = 0;
  // font table
  std::map<int, Font> fonts_;
  Font font_;
  int fontNum_ = 0;
  // True while an entry has begun and is not filed yet, so the next \f or the closing brace knows
  // whether to file it.
  bool fontOpen_ = false;
  std::string fontBytes_;
  std::u16string fontName_;
  int deff_ = 0;
  // colour table
  std::vector<COLORREF> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  // pictures and fields
  Picture pict_;
  // The first hex digit of an unfinished byte, or -1 between bytes.
  int nibble_ = -1;
  std::string fieldInst_;
  bool pnBefore_ = false;
};

// ---- writing -------------------------------------------------------------------------------------------------

class Writer {
 public:
  // Holds the document by reference, so it must outlive the writer.
  Writer(const Document& doc, UINT acp) : doc_(doc), acp_(acp) {}

  // Works in two passes. The first collects the fonts and colours that the range uses, because the
  // header that lists them comes before the text; the second writes the paragraphs in runs of
  // equal format.
  std::string Run(int a, int b, bool finalMark) {
    int n = doc_.Length();
    a = std::clamp(a, 0, n);
    b = std::clamp(b, a, n);
    // tables of what the range uses
    std::vector<int> fontOf(static_cast<size_t>(doc_.FormatCount()), -1), colorOf(fontOf.size(), 0),
        backOf(fontOf.size(), 0);
    std::vector<bool> seen(fontOf.size(), false);
    auto note = [&](int fi) {
      if (seen[static_cast<size_t>(fi)]) return;
      seen[static_cast<size_t>(fi)] = true;
      const CharFormat& f = doc_.Format(fi);
      fontOf[static_cast<size_t>(fi)] = FontNumber(f);
      if (!(f.effects & CFE_AUTOCOLOR)) colorOf[static_cast<size_t>(fi)] = ColorNumber(f.color);
      if (!(f.effects & CFE_AUTOBACKCOLOR)) backOf[static_cast<size_t>(fi)] = ColorNumber(f.back);
    };
    for (int i = a; i < b; ++i) note(doc_.FormatIndexAt(i));
    // An empty range uses no character, but the header names font 0 as the default, so one format
    // is noted anyway.
    if (a == b || fonts_.empty()) note(a < n ? doc_.FormatIndexAt(a) : (n > 0 ? doc_.FormatIndexAt(n - 1) : 0));
    out_.reserve(static_cast<size_t>(b - a) * 2 + 256);
    out_ += "{\\rtf1\\ansi\\ansicpg";
    out_ += std::to_string(acp_);
    out_ += "\\deff0{\\fonttbl";
    for (size_t k = 0; k < fonts_.size(); ++k) {
      const CharFormat& f = fonts_[k];
      out_ += "{\\f" + std::to_string(k) + FamilyWord(f.pitchFamily) + "\\fcharset" + std::to_string(f.charset) + " ";
      Escaped(f.face, f.charset, true);
      out_ += ";}";
    }
    out_ += "}\r\n";
    if (!colors_.empty()) {
      // The empty first entry is the automatic colour. That is why ColorNumber counts from 1 and 0
      // stands for "none set".
      out_ += "{\\colortbl ;";
      for (COLORREF c : colors_)
        out_ += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
                std::to_string(GetBValue(c)) + ";";
      out_ += "}\r\n";
    }
    out_ += "\\viewkind4\\uc1 ";
    int pa = doc_.ParagraphOf(a), pb = doc_.ParagraphOf(b);
    const CharFormat* cur = nullptr;
    int curFont = -1, curColor = -1, curBack = -1;
    for (int p = pa; p <= pb; ++p) {
      int s = std::max(a, doc_.ParagraphStart(p));
      int e = std::min(b, doc_.ParagraphEnd(p));
      // A mark is written if it lies inside the range. The last paragraph has none, so its \par is
      // added only on request and when the range reaches the end.
      bool mark = doc_.ParagraphEnd(p) < b || (finalMark && p == doc_.ParagraphCount() - 1 && b == n);
      // A range that ends right after a mark touches the next paragraph without taking anything
      // from it; this avoids a stray \pard. For "ab", a mark and "cd", the range [0, 3) stops here
      // at paragraph 1.
      if (s >= e && !mark && p != pa) break;
      ParaProps(doc_.Para(p));
      for (int i = s; i < e;) {
        int fi = doc_.FormatIndexAt(i);
        const CharFormat& f = doc_.Format(fi);
        CharProps(cur, f, curFont, fontOf[static_cast<size_t>(fi)], curColor, colorOf[static_cast<size_t>(fi)],
                  curBack, backOf[static_cast<size_t>(fi)]);
        cur = &f;
        int j = i;
        while (j < e && doc_.FormatIndexAt(j) == fi) ++j;
        if (f.picture >= 0 && f.picture < static_cast<int>(doc_.pictures.size())) {
          // Neighbouring copies of one picture share a format and form one run, so a group is
          // written for each object character.
          for (int k = i; k < j; ++k)
            if (doc_.Text()[static_cast<size_t>(k)] == kObjectChar) PictureGroup(doc_.pictures[static_cast<size_t>(f.picture)]);
        } else {
          Escaped(std::u16string_view(doc_.Text()).substr(static_cast<size_t>(i), static_cast<size_t>(j - i)), f.charset,
                  false);
        }
        i = j;
      }
      if (mark) {
        // The range starts with an empty paragraph and no format has been written yet, so the
        // mark's own is written to keep the size of that line.
        if (e < n && doc_.Text()[static_cast<size_t>(e)] == kParaMark && cur == nullptr) {
          int fi = doc_.FormatIndexAt(e);
          const CharFormat& f = doc_.Format(fi);
          note(fi);
          CharProps(cur, f, curFont, fontOf[static_cast<size_t>(fi)], curColor, colorOf[static_cast<size_t>(fi)],
                    curBack, backOf[static_cast<size_t>(fi)]);
          cur = &f;
        }
        out_ += "\\par\r\n";
      }
    }
    out_ += "}\r\n";
    // Moves the text out, so a writer is good for one run.
    return std::move(out_);
  }

 private:
  // Fonts are told apart by face and charset. The family word comes from the first format that
  // used the pair.
  int FontNumber(const CharFormat& f) {
    for (size_t k = 0; k < fonts_.size(); ++k)
      if (fonts_[k].face == f.face && fonts_[k].charset == f.charset) return static_cast<int>(k);
    fonts_.push_back(f);
    return static_cast<int>(fonts_.size()) - 1;
  }

  int ColorNumber(COLORREF c) {
    for (size_t k = 0; k < colors_.size(); ++k)
      if (colors_[k] == c) return static_cast<int>(k) + 1;
    colors_.push_back(c);
    return static_cast<int>(colors_.size());
  }

  static std::string FamilyWord(BYTE pf) {
    switch (pf & 0xF0) {
      case FF_ROMAN: return "\\froman";
      case FF_SWISS: return "\\fswiss";
      case FF_MODERN: return "\\fmodern";
      case FF_SCRIPT: return "\\fscript";
      case FF_DECORATIVE: return "\\fdecor";
      default: return "\\fnil";
    }
  }

  void Num(const char* w, long v) {
    out_ += w;
    out_ += std::to_string(v);
  }

  // Starts with \pard, so every paragraph stands on its own and only values that differ from the
  // defaults need to be written.
  void ParaProps(const ParaFormat& pf) {
    out_ += "\\pard";
    bool group = false;
    if (pf.numbering == PFN_BULLET) {
      // The bullet is written twice: as plain text in \pntext for programs that don't know \pn,
      // and as properties for those that do. Reader skips the first.
      out_ += "{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt\\pnf0";
      Num("\\pnindent", pf.numberingTab);
      out_ += "{\\pntxtb\\bullet}}";
      group = true;
    } else if (pf.numbering >= PFN_ARABIC && pf.numbering <= PFN_UCROMAN) {
      // Indexed by the numbering's distance from PFN_ARABIC, so the order must follow those
      // constants.
      static const char* const kinds[] = {"\\pndec", "\\pnlcltr", "\\pnucltr", "\\pnlcrm", "\\pnucrm"};
      out_ += "{\\*\\pn\\pnlvlbody\\pnf0";
      Num("\\pnindent", pf.numberingTab);
      Num("\\pnstart", pf.numberingStart);
      out_ += kinds[pf.numbering - PFN_ARABIC];
      switch (pf.numberingStyle & 0xFF00) {
        case PFNS_PERIOD: out_ += "{\\pntxta.}"; break;
        case PFNS_PARENS: out_ += "{\\pntxtb (}{\\pntxta )}"; break;
        case PFNS_PLAIN: break;
        default: out_ += "{\\pntxta )}"; break;
      }
      out_ += "}";
      group = true;
    }
    size_t before = out_.size();
    if (pf.alignment == PFA_CENTER) out_ += "\\qc";
    else if (pf.alignment == PFA_RIGHT) out_ += "\\qr";
    else if (pf.alignment == PFA_JUSTIFY) out_ += "\\qj";
    // The reverse of what the reader does for \li and \fi: a start indent of 360 with an offset of
    // 360 is written as \li720 and \fi-360.
    LONG li = pf.startIndent + pf.offset, fi = -pf.offset;
    if (li) Num("\\li", li);
    if (fi) Num("\\fi", fi);
    if (pf.rightIndent) Num("\\ri", pf.rightIndent);
    if (pf.spaceBefore) Num("\\sb", pf.spaceBefore);
    if (pf.spaceAfter) Num("\\sa", pf.spaceAfter);
    if (pf.lineSpacing) Num("\\sl", pf.lineSpacing);
    for (LONG t : pf.tabs) Num("\\tx", t);
    // a space ends the last control word (after a group it would be text)
    if (out_.size() != before || !group) out_ += ' ';
  }

  // Writes only what differs from the previous run, whose properties still hold in the reader.
  // Without a previous run the reader's defaults are assumed, so effects are written only if they
  // are on.
  void CharProps(const CharFormat* prev, const CharFormat& f, int& curFont, int font, int& curColor, int color,
                 int& curBack, int back) {
    size_t before = out_.size();
    auto flag = [&](DWORD bit, const char* on, const char* off) {
      bool was = prev && (prev->effects & bit), is = (f.effects & bit) != 0;
      if (!prev ? is : was != is) out_ += is ? on : off;
    };
    // Either the weight or the effect makes text bold, so both are looked at, or a change in one
    // alone would be missed or written twice.
    bool wasBold = prev && (prev->weight >= FW_BOLD || (prev->effects & CFE_BOLD));
    bool isBold = f.weight >= FW_BOLD || (f.effects & CFE_BOLD);
    if (!prev ? isBold : wasBold != isBold) out_ += isBold ? "\\b" : "\\b0";
    flag(CFE_ITALIC, "\\i", "\\i0");
    flag(CFE_UNDERLINE, "\\ul", "\\ulnone");
    flag(CFE_STRIKEOUT, "\\strike", "\\strike0");
    flag(CFE_PROTECTED, "\\protect", "\\protect0");
    flag(CFE_HIDDEN, "\\v", "\\v0");
    DWORD ss = f.effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
    if (!prev ? ss != 0 : (prev->effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) != ss)
      out_ += ss == CFE_SUPERSCRIPT ? "\\super" : ss == CFE_SUBSCRIPT ? "\\sub" : "\\nosupersub";
    if (font != curFont) {
      Num("\\f", font);
      curFont = font;
    }
    // Twips to half points, rounded: 240 gives 245 / 10 = 24.
    if (!prev || prev->height != f.height) Num("\\fs", (f.height + 5) / 10);
    if (color != curColor) {
      Num("\\cf", color);
      curColor = color;
    }
    if (back != curBack) {
      Num("\\highlight", back);
      curBack = back;
    }
    if (!prev ? f.offset != 0 : prev->offset != f.offset) {
      if (f.offset >= 0) Num("\\up", (f.offset + 5) / 10);
      else Num("\\dn", (-f.offset + 5) / 10);
    }
    // The blank ends the last control word. If nothing was written, it would show up as text.
    if (out_.size() != before) out_ += ' ';
  }

  void Hex(unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    out_ += "\\'";
    out_ += digits[b >> 4];
    out_ += digits[b & 15];
  }

  void Escaped(std::u16string_view s, BYTE charset, bool inTable) {
    UINT cp = CodePageOfCharset(charset, acp_);
    for (size_t k = 0; k < s.size(); ++k) {
      char16_t c = s[k];
      if (c == u'\\' || c == u'{' || c == u'}') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else if (c == u';' && inTable) {
        out_ += "\\'3b";  // a ';' would end the font's entry
      } else if (c == u'\t') {
        out_ += "\\tab ";
      } else if (c == u'\v') {
        out_ += "\\line ";
      } else if (c == 0x00A0) {
        out_ += "\\~";
      } else if (c < 0x20 || c == kObjectChar || c == kParaMark) {
        // nothing
      } else if (c < 0x80) {
        out_ += static_cast<char>(c);
      } else {
        char buf[4];
        BOOL usedDefault = FALSE;
        int len = 0;
        bool pair = c >= 0xD800 && c <= 0xDBFF && k + 1 < s.size();
        if (!pair && (cp == 936 || cp == 950))
          len = WideCharToMultiByte(cp, 0, reinterpret_cast<LPCWSTR>(&c), 1, buf, sizeof buf, nullptr, &usedDefault);
        if (len > 0 && !usedDefault) {
          for (int q = 0; q < len; ++q) Hex(static_cast<unsigned char>(buf[q]));
        } else {
          out_ += "\\u";
          // RTF expects a signed 16-bit number, so 0x20AC is written as 8364 but 0xF0A7 as 61607 -
          // 65536 = -3929.
          out_ += std::to_string(static_cast<short>(c));
          out_ += '?';
          if (pair) {
            out_ += "\\u";
            // The low half is consumed here, so the loop does not meet it again.
            out_ += std::to_string(static_cast<short>(s[++k]));
            out_ += '?';
          }
        }
      }
    }
  }

  void PictureGroup(const Picture& p) {
    out_ += "{\\pict";
    switch (p.kind) {
      case Picture::kPng: out_ += "\\pngblip"; break;
      case Picture::kJpeg: out_ += "\\jpegblip"; break;
      case Picture::kDib: out_ += "\\dibitmap0"; break;
      default: out_ += "\\wmetafile8"; break;
    }
    // A size of zero means unknown and is left out.
    if (p.width) Num("\\picw", p.width);
    if (p.height) Num("\\pich", p.height);
    if (p.widthGoal) Num("\\picwgoal", p.widthGoal);
    if (p.heightGoal) Num("\\pichgoal", p.heightGoal);
    out_ += "\r\n";
    static const char digits[] = "0123456789abcdef";
    size_t col = 0;
    for (unsigned char b : p.data) {
      out_ += digits[b >> 4];
      out_ += digits[b & 15];
      // Folds the data after 64 bytes, 128 digits, to keep the lines short; readers pass over the
      // line breaks.
      if (++col == 64) {
        out_ += "\r\n";
        col = 0;
      }
    }
    out_ += "}";
  }

  const Document& doc_;
  UINT acp_;
  std::string out_;
  std::vector<CharFormat> fonts_;
  std::vector<COLORREF> colors_;
};

}  // namespace

bool LooksLikeRtf(std::string_view bytes) { return bytes.size() >= 5 && bytes.substr(0, 5) == "{\\rtf"; }

// A code page of 0 means 936 here and in WriteRtf, so both directions agree. An \ansicpg in the
// input may replace it.
RtfReadResult ReadRtf(std::string_view bytes, Document& out, const CharFormat& base, UINT ansiCodePage) {
  Reader r(bytes, out, base, ansiCodePage ? ansiCodePage : 936);
  return r.Run();
}

std::string WriteRtf(const Document& doc, int a, int b, UINT ansiCodePage, bool finalMark) {
  Writer w(doc, ansiCodePage ? ansiCodePage : 936);
  return w.Run(a, b, finalMark);
}

}  // namespace qtui::rich
