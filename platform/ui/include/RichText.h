// The rich edit's document: UTF-16 text whose paragraphs end with "\r",
// a character format for every position (interned in a table) and a
// paragraph format for every paragraph; pictures are single U+FFFC
// characters whose format names the picture. Reading and writing RTF are pure
// functions over it, so they can be tested and fuzzed without a window.
#pragma once

#include "RichEdit.h"

#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qtui::rich {

constexpr char16_t kParaMark = u'\r';
constexpr char16_t kObjectChar = 0xFFFC;

struct CharFormat {
  DWORD effects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;  // CFE_ bits; CFE_BOLD follows the weight
  LONG height = 200;                                 // twips
  LONG offset = 0;                                   // twips, up from the base line
  COLORREF color = 0;
  COLORREF back = 0xFFFFFF;
  WORD weight = FW_NORMAL;
  BYTE charset = DEFAULT_CHARSET;
  BYTE pitchFamily = 0;
  BYTE underlineType = CFU_UNDERLINE;
  std::u16string face = u"宋体";
  int picture = -1;  // index into Document::pictures for an object character

  auto operator<=>(const CharFormat&) const = default;
  bool operator==(const CharFormat&) const = default;
};

struct ParaFormat {
  WORD numbering = 0;  // PFN_
  WORD numberingStyle = PFNS_PAREN;
  WORD numberingStart = 1;
  WORD numberingTab = 0;
  WORD alignment = PFA_LEFT;
  LONG startIndent = 0;  // twips: the first line
  LONG rightIndent = 0;
  LONG offset = 0;  // twips: further lines, from the first line's indent
  LONG spaceBefore = 0, spaceAfter = 0, lineSpacing = 0;
  BYTE lineSpacingRule = 0;
  std::vector<LONG> tabs;

  bool operator==(const ParaFormat&) const = default;
};

struct Picture {
  enum Kind { kPng, kJpeg, kDib, kOther };
  Kind kind = kOther;
  std::string data;  // the bytes as stored (PNG, JPEG, packed DIB, or other)
  LONG width = 0, height = 0;          // \picw \pich (pixels, or metafile units)
  LONG widthGoal = 0, heightGoal = 0;  // twips
  bool operator==(const Picture&) const = default;
};

class Document {
 public:
  Document();

  const std::u16string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }

  // Character formats: the table index of each position, the table entry.
  int FormatIndexAt(int pos) const { return fmt_[static_cast<size_t>(pos)]; }
  const CharFormat& FormatAt(int pos) const { return table_[static_cast<size_t>(fmt_[static_cast<size_t>(pos)])]; }
  const CharFormat& Format(int index) const { return table_[static_cast<size_t>(index)]; }
  int Intern(const CharFormat& f);
  int FormatCount() const { return static_cast<int>(table_.size()); }

  // Paragraphs: the one holding a position, where it starts, and where its
  // mark stands (Length() for the last, which has none).
  int ParagraphCount() const { return static_cast<int>(marks_.size()) + 1; }
  int ParagraphOf(int pos) const;
  int ParagraphStart(int para) const;
  int ParagraphEnd(int para) const;
  const ParaFormat& Para(int para) const { return paras_[static_cast<size_t>(para)]; }
  void SetPara(int para, const ParaFormat& pf) { paras_[static_cast<size_t>(para)] = pf; }

  // Replaces [a, b) with the fragment. A mark keeps its paragraph's format:
  // the fragment's marks bring theirs, and the paragraph that ends the range
  // keeps its own unless takeLastPara gives it the fragment's last one.
  void Replace(int a, int b, const Document& frag, bool takeLastPara = false);
  // Replaces [a, b) with text in one format ("\n" and "\r\n" become marks).
  void Replace(int a, int b, std::u16string_view text, int formatIndex);
  // [a, b) as a fragment: its formats, the formats of the paragraphs whose
  // marks it holds, then the format of the paragraph it ends in, and its pictures.
  Document Slice(int a, int b) const;
  // Sets the format of [a, b) to fn(old format).
  template <class F>
  void ChangeFormat(int a, int b, F&& fn) {
    std::map<int, int> done;
    for (int i = a; i < b; ++i) {
      int& f = fmt_[static_cast<size_t>(i)];
      auto it = done.find(f);
      if (it == done.end()) it = done.emplace(f, Intern(fn(table_[static_cast<size_t>(f)]))).first;
      f = it->second;
    }
  }

  // Appends; the reader builds its fragment with these.
  void Append(char16_t c, int formatIndex);
  void AppendMark(const ParaFormat& pf, int formatIndex);  // the mark ends the paragraph, which gets pf
  void SetLastPara(const ParaFormat& pf) { paras_.back() = pf; }
  // Drops a mark that ends the text (the final paragraph then takes its format).
  void DropFinalMark();

  std::vector<Picture> pictures;

 private:
  std::u16string text_;
  std::vector<int> fmt_;
  std::vector<CharFormat> table_;
  std::map<CharFormat, int> index_;
  std::vector<int> marks_;  // positions of the "\r"s, ascending
  std::vector<ParaFormat> paras_;
};

// ---- RTF --------------------------------------------------------------------------------------------------
struct RtfReadResult {
  bool rtf = false;        // the bytes began "{\rtf"
  bool complete = false;   // the outer group closed and nothing was cut short
};

constexpr int kRtfMaxDepth = 200;

// Reads RTF bytes into a fragment, starting from the given character format
// (the control's default). What is malformed is read as far as it is sound:
// unknown words are ignored, a truncated \' escape or \bin ends the text,
// groups past kRtfMaxDepth are skipped. \'xx bytes are in the code page of the
// font's character set, else of \ansicpg, else ansiCodePage.
RtfReadResult ReadRtf(std::string_view bytes, Document& out, const CharFormat& base, UINT ansiCodePage);
// [a, b) of the document as RTF; finalMark writes a \par for the last
// paragraph too (a whole document read back then drops it again).
std::string WriteRtf(const Document& doc, int a, int b, UINT ansiCodePage, bool finalMark);
bool LooksLikeRtf(std::string_view bytes);

// Plain text to a fragment in one format: "\r\n", "\n" and "\r" end paragraphs.
Document FromText(std::u16string_view text, const CharFormat& f);
// The text of [a, b) with marks as "\r\n" (crlf) or "\r"; objects stay U+FFFC.
std::u16string TextOf(const Document& doc, int a, int b, bool crlf);

}  // namespace qtui::rich
