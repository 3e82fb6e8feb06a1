// The rich edit's document and its RTF reader and writer, without a window:
// a formatted document written and read back, RTF as other programs write
// it, and malformed RTF read as far as it is sound.
#include "RichText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace qtui::rich;

namespace {

// Height is in twips: 240 is 12 points, which RTF states as \fs24. The face and character set go
// together, since the round trip below expects both the name and the text as code page 936 bytes.
CharFormat Cjk() {
  CharFormat f;
  f.face = u"宋体";
  f.charset = GB2312_CHARSET;
  f.height = 240;
  return f;
}

// Appends text in a format; "\r" ends a paragraph with pf.
void Add(Document& d, std::u16string_view s, const CharFormat& f, const ParaFormat& pf = {}) {
  // The format is interned once, so the characters and marks of one call share one index.
  int fi = d.Intern(f);
  for (char16_t c : s) {
    if (c == kParaMark) d.AppendMark(pf, fi);
    else d.Append(c, fi);
  }
  // Text after the last "\r" has no mark to carry a paragraph format, so pf is given to the open
  // last paragraph. A later call overwrites it, so pieces of one paragraph should pass the same
  // pf.
  d.SetLastPara(pf);
}

// Bytes with no other character set to go by are decoded as code page 936, and text starts from a
// default CharFormat. The result is copied out only when the caller passes r.
Document Read(std::string_view rtf, RtfReadResult* r = nullptr) {
  Document d;
  RtfReadResult res = ReadRtf(rtf, d, CharFormat{}, 936);
  if (r) *r = res;
  return d;
}

std::u16string Text(const Document& d) { return d.Text(); }

}  // namespace

TEST(RichText, ReplaceKeepsEachMarksParagraphFormat) {
  Document d;
  ParaFormat centred;
  centred.alignment = PFA_CENTER;
  ParaFormat right;
  right.alignment = PFA_RIGHT;
  Add(d, u"one\r", CharFormat{}, centred);
  Add(d, u"two", CharFormat{}, right);
  // The text is now "one\rtwo", with the mark at 3. Replacing the range 2 to 5, end excluded,
  // takes out "e", the mark and "t", which leaves "on" and "wo".
  ASSERT_EQ(d.ParagraphCount(), 2);
  // joining the paragraphs keeps the mark that survives: the second's
  d.Replace(2, 5, u"", 0);
  EXPECT_EQ(d.Text(), u"onwo");
  ASSERT_EQ(d.ParagraphCount(), 1);
  EXPECT_EQ(d.Para(0).alignment, PFA_RIGHT);
  // splitting gives the new paragraph the one it split
  d.Replace(2, 2, u"\r\n", 0);
  // "\r\n" goes in as a single mark, so the second paragraph starts at 3 and not 4. ParagraphEnd
  // excludes the mark, yet ParagraphOf(2) shows that the mark belongs to the paragraph it ends.
  EXPECT_EQ(d.Text(), u"on\rwo");
  ASSERT_EQ(d.ParagraphCount(), 2);
  EXPECT_EQ(d.Para(0).alignment, PFA_RIGHT);
  EXPECT_EQ(d.ParagraphStart(1), 3);
  EXPECT_EQ(d.ParagraphEnd(0), 2);
  EXPECT_EQ(d.ParagraphOf(2), 0);
  EXPECT_EQ(d.ParagraphOf(3), 1);
  // a slice brings its marks' formats and can be put back exactly
  Document s = d.Slice(1, 4);
  EXPECT_EQ(s.Text(), u"n\rw");
  d.Replace(1, 4, Document());
  EXPECT_EQ(d.Text(), u"oo");
  d.Replace(1, 1, s);
  EXPECT_EQ(d.Text(), u"on\rwo");
  EXPECT_EQ(d.ParagraphCount(), 2);
}

TEST(RichText, FormattedDocumentSurvivesWritingAndReading) {
  Document d;
  CharFormat plain;
  plain.face = u"Arial";
  plain.charset = ANSI_CHARSET;
  CharFormat bold = plain;
  bold.effects |= CFE_BOLD;
  bold.weight = FW_BOLD;
  CharFormat red = plain;
  // The automatic bit must be cleared along with setting a colour, because the colour counts only
  // while that bit is off. The same holds for the background below.
  red.effects &= ~static_cast<DWORD>(CFE_AUTOCOLOR);
  red.color = RGB(200, 0, 0);
  red.height = 320;
  CharFormat marked = plain;
  marked.effects &= ~static_cast<DWORD>(CFE_AUTOBACKCOLOR);
  marked.back = RGB(255, 255, 0);
  marked.effects |= CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT;
  ParaFormat bullet;
  bullet.numbering = PFN_BULLET;
  // startIndent is where the first line begins and offset is how much further in the following
  // lines are. The pair 360 and 360 corresponds to \li720 with \fi-360.
  bullet.startIndent = 360;
  bullet.offset = 360;
  ParaFormat centred;
  centred.alignment = PFA_CENTER;
  centred.rightIndent = 200;
  // The next three calls build one paragraph of differently formatted runs, and only the third
  // ends it. The braces and backslash in the second are RTF syntax, so they survive only if the
  // writer escapes them.
  Add(d, u"Bold", bold, centred);
  Add(d, u" and red {braces} \\ ", red, centred);
  Add(d, u"marked\r", marked, centred);
  Add(d, u"中文段落：华海两市今日收涨。\r", Cjk());
  Add(d, u"Alpha Metals\r", plain, bullet);
  Add(d, u"Bravo Foods", plain, bullet);
  std::string rtf = WriteRtf(d, 0, d.Length(), 936, true);
  // CJK as bytes of code page 936, the font names as well
  EXPECT_NE(rtf.find("\\'d6\\'d0\\'ce\\'c4"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\'cb\\'ce\\'cc\\'e5"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pnlvlblt"), std::string::npos);
  Document back;
  RtfReadResult r = ReadRtf(rtf, back, CharFormat{}, 936);
  EXPECT_TRUE(r.rtf);
  EXPECT_TRUE(r.complete);
  // The last argument of WriteRtf asked for a final mark, but "Bravo Foods" has none in the
  // source. It has to go before the texts and paragraph counts can match.
  back.DropFinalMark();
  // This must stop the test on a mismatch, because the loop below uses positions of d to index
  // back.
  ASSERT_EQ(back.Text(), d.Text());
  for (int i = 0; i < d.Length(); ++i) {
    const CharFormat& a = d.FormatAt(i);
    const CharFormat& b = back.FormatAt(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(a.effects, b.effects);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.face, b.face);
    EXPECT_EQ(a.charset, b.charset);
    // A colour under the automatic bit is not preserved, so it is compared as 0. A difference in
    // the bit itself is caught by the effects check above.
    EXPECT_EQ(a.effects & CFE_AUTOCOLOR ? 0 : a.color, b.effects & CFE_AUTOCOLOR ? 0 : b.color);
    EXPECT_EQ(a.effects & CFE_AUTOBACKCOLOR ? 0 : a.back, b.effects & CFE_AUTOBACKCOLOR ? 0 : b.back);
  }
  ASSERT_EQ(back.ParagraphCount(), d.ParagraphCount());
  for (int p = 0; p < d.ParagraphCount(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(back.Para(p).alignment, d.Para(p).alignment);
    EXPECT_EQ(back.Para(p).numbering, d.Para(p).numbering);
    EXPECT_EQ(back.Para(p).startIndent, d.Para(p).startIndent);
    EXPECT_EQ(back.Para(p).offset, d.Para(p).offset);
    EXPECT_EQ(back.Para(p).rightIndent, d.Para(p).rightIndent);
  }
  // a part of it: the range alone, without a final mark
  std::string part = WriteRtf(d, 5, 8, 936, false);
  Document piece;
  ReadRtf(part, piece, CharFormat{}, 936);
  // "Bold" fills 0 to 3 and a space 4, so the range 5 to 8 is "and" from the red run. Its colour
  // shows that a partial range still brings its own colour table.
  EXPECT_EQ(piece.Text(), u"and");
  EXPECT_EQ(piece.FormatAt(0).color, RGB(200, 0, 0));
}

TEST(RichText, RtfAsOtherProgramsWriteIt) {
  struct Case {
    const char* rtf;
    // One space after a control word is its delimiter, so a second one is text, as in " too". An
    // unknown word is dropped but its group's text stays, while \* before an unknown word drops
    // the whole group. In the last case \fcharset0 overrides code page 936, making \'80 the euro
    // sign.
    std::u16string text;
  } cases[] = {
      {"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs24 \\'d6\\'d0\\'ce\\'c4\\par}",
       u"中文\r"},
      {"{\\rtf1 a\\u20013?b}", u"a中b"},
      {"{\\rtf1\\uc2 x\\u20013\\'d6\\'d0y}", u"x中y"},
      {"{\\rtf1\\uc0 \\u26524\\u-28647 z}", u"果\u9019z"},
      {"{\\rtf1 {\\*\\generator Notepad;}{\\info{\\title t}{\\author a}}{\\stylesheet{\\s0 Normal;}}body}", u"body"},
      {"{\\rtf1 line\\line next\\tab end\\~!}", u"line\vnext\tend\u00a0!"},
      {"{\\rtf1 \\ldblquote q\\rdblquote  \\emdash\\bullet}", u"\u201cq\u201d \u2014\u2022"},
      {"{\\rtf1 {\\*\\unknowndest skip me}kept{\\unknownword  too}}", u"kept too"},
      {"{\\rtf1 a\\\r\nb}", u"a\rb"},
      {"{\\rtf1{\\fonttbl\\f0\\fswiss\\fcharset0 Arial;}\\f0 \\'80\\'e9}", u"\u20ac\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    RtfReadResult r;
    Document d = Read(c.rtf, &r);
    EXPECT_TRUE(r.rtf);
    EXPECT_EQ(Text(d), c.text);
  }
  // the font table names the face and character set of the text
  Document d = Read(
      "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "x\\f0\\fs40\\b\\cf1 R\\b0\\cf0\\highlight2 B\\highlight0\\plain P}");
  // "x" comes before any \f, so it shows the font named by \deff1.
  ASSERT_EQ(Text(d), u"xRBP");
  EXPECT_EQ(d.FormatAt(0).face, u"宋体");
  EXPECT_EQ(d.FormatAt(0).charset, GB2312_CHARSET);
  EXPECT_EQ(d.FormatAt(1).face, u"Times");
  // \fs counts half-points, so \fs40 is 20 points, or 400 twips.
  EXPECT_EQ(d.FormatAt(1).height, 400);
  EXPECT_TRUE(d.FormatAt(1).effects & CFE_BOLD);
  EXPECT_FALSE(d.FormatAt(1).effects & CFE_AUTOCOLOR);
  EXPECT_EQ(d.FormatAt(1).color, RGB(255, 0, 0));
  EXPECT_FALSE(d.FormatAt(2).effects & CFE_BOLD);
  // The colour table opens with an empty entry, so index 0 means automatic and \cf1 is the first
  // real colour, red.
  EXPECT_TRUE(d.FormatAt(2).effects & CFE_AUTOCOLOR);
  EXPECT_FALSE(d.FormatAt(2).effects & CFE_AUTOBACKCOLOR);
  EXPECT_EQ(d.FormatAt(2).back, RGB(0, 0, 255));
  EXPECT_TRUE(d.FormatAt(3).effects & CFE_AUTOBACKCOLOR);
  EXPECT_EQ(d.FormatAt(3).face, u"宋体");  // \plain goes back to the default font
  // paragraphs: alignment, indents, a bullet list and a numbered one
  Document p = Read(
      "{\\rtf1\\pard\\qc\\li100\\ri200\\fi50 Title\\par"
      "\\pard{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\bullet}}\\fi-360\\li720 One\\par"
      "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta.}}\\fi-360\\li720 Three\\par"
      "\\pard\\qr Right}");
  // The \pntext group holds a ready-made bullet for readers without list support. It must not
  // reach the text, or the bullet would appear twice.
  ASSERT_EQ(Text(p), u"Title\rOne\rThree\rRight");
  EXPECT_EQ(p.Para(0).alignment, PFA_CENTER);
  // startIndent is \li plus \fi, here 100 + 50, and offset is \fi negated. For the bullet, 720 -
  // 360 gives 360, with offset 360.
  EXPECT_EQ(p.Para(0).startIndent, 150);
  EXPECT_EQ(p.Para(0).offset, -50);
  EXPECT_EQ(p.Para(0).rightIndent, 200);
  EXPECT_EQ(p.Para(1).numbering, PFN_BULLET);
  EXPECT_EQ(p.Para(1).startIndent, 360);
  EXPECT_EQ(p.Para(1).offset, 360);
  EXPECT_EQ(p.Para(2).numbering, PFN_ARABIC);
  EXPECT_EQ(p.Para(2).numberingStart, 3);
  EXPECT_EQ(p.Para(2).numberingStyle, PFNS_PERIOD);
  // \pard clears the numbering of the paragraph before.
  EXPECT_EQ(p.Para(3).numbering, 0);
  EXPECT_EQ(p.Para(3).alignment, PFA_RIGHT);
  // a hyperlink field shows its result as a link
  Document f = Read("{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://quotes.test/\"}}{\\fldrslt{here}}} now}");
  ASSERT_EQ(Text(f), u"see here now");
  EXPECT_FALSE(f.FormatAt(0).effects & CFE_LINK);
  // "here" covers positions 4 to 7, so the checks at 0 and 9 show the link does not leak to either
  // side.
  EXPECT_TRUE(f.FormatAt(4).effects & CFE_LINK);
  EXPECT_TRUE(f.FormatAt(7).effects & CFE_LINK);
  EXPECT_FALSE(f.FormatAt(9).effects & CFE_LINK);
}

TEST(RichText, PicturesAreKeptAsObjectsAndWrittenBack) {
  // hex and \bin forms of the same bytes
  const std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + "data";
  std::string hex;
  // unsigned char matters: a signed 0x89 would be widened to a negative int, and its hex would not
  // fit the two digits and terminator of buf.
  for (unsigned char b : bytes) {
    char buf[3];
    snprintf(buf, sizeof buf, "%02x", b);
    hex += buf;
  }
  // The \bin form holds raw bytes, line break included, so its length alone marks the end. In the
  // third form \nonshppict repeats the picture for older readers and must be skipped, or a second
  // object would appear.
  for (const std::string& rtf :
       {"{\\rtf1 a{\\pict\\pngblip\\picw10\\pich20\\picwgoal150\\pichgoal300 " + hex + "}b}",
        "{\\rtf1 a{\\pict\\pngblip\\picw10\\pich20\\picwgoal150\\pichgoal300\\bin" + std::to_string(bytes.size()) + " " +
            bytes + "}b}",
        "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw10\\pich20\\picwgoal150\\pichgoal300 " + hex +
            "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}"}) {
    SCOPED_TRACE(rtf);
    Document d = Read(rtf);
    ASSERT_EQ(Text(d), u"a\ufffcb");
    // A picture is one U+FFFC character whose format holds an index into the document's pictures.
    int pic = d.FormatAt(1).picture;
    ASSERT_EQ(pic, 0);
    ASSERT_EQ(d.pictures.size(), 1u);
    EXPECT_EQ(d.pictures[0].kind, Picture::kPng);
    EXPECT_EQ(d.pictures[0].data, bytes);
    EXPECT_EQ(d.pictures[0].widthGoal, 150);
    EXPECT_EQ(d.pictures[0].heightGoal, 300);
    Document back = Read(WriteRtf(d, 0, d.Length(), 936, false));
    ASSERT_EQ(Text(back), u"a\ufffcb");
    ASSERT_EQ(back.pictures.size(), 1u);
    EXPECT_EQ(back.pictures[0], d.pictures[0]);
    // a slice carries its picture with it
    Document s = d.Slice(1, 2);
    ASSERT_EQ(s.pictures.size(), 1u);
    Document other;
    other.Replace(0, 0, s);
    // The index is looked up through the format in the receiving document, since it refers to that
    // document's own list.
    EXPECT_EQ(other.pictures[static_cast<size_t>(other.FormatAt(0).picture)].data, bytes);
  }
}

TEST(RichText, MalformedRtfIsReadAsFarAsItIsSound) {
  // Groups nested beyond what the reader keeps lose their text, but their closing braces must
  // still be counted. Otherwise "c" would not be read at the outer level.
  std::string deep = "{\\rtf1 a";
  for (int i = 0; i < 100000; ++i) deep += '{';
  deep += "lost";
  for (int i = 0; i < 100000; ++i) deep += '}';
  deep += "c}";
  std::string longWord = "{\\rtf1 x\\" + std::string(5000, 'q') + "99999999999999999999999 y}";
  struct Case {
    std::string rtf;
    std::u16string text;
    // True when the outermost group was closed, even if parts were ignored. \bin999 gives false
    // because the closing brace is swallowed as binary data.
    bool complete;
  } cases[] = {
      {"{\\rtf1 abc{\\b def", u"abcdef", false},          // groups never closed
      {"{\\rtf1 abc}}def", u"abc", true},                 // text after the end
      {"{\\rtf1 a\\zzzqqq b}", u"ab", true},              // unknown word
      {"{\\rtf1 ab\\'4", u"ab", false},                   // escape cut short
      {"{\\rtf1 ab\\'", u"ab", false},
      {"{\\rtf1 ab\\'zzc}", u"abzzc", true},              // not hex: the escape is dropped
      {"{\\rtf1 ab\\bin999 xyz}", u"ab", false},          // more binary than there is
      {"{\\rtf1 ab\\bin-5 xyz}", u"abxyz", true},
      {"{\\rtf1 ab\\", u"ab", false},                     // lone backslash
      {"{\\rtf1 a\\u b}", u"ab", true},                   // \u without a number
      {"{\\rtf1 a\\u99999999999? b}", u"a\uffff b", true},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}", u"", false},
      {"{\\rtf1{\\colortbl;\\red999;}\\cf1 r\\cf7 s}", u"rs", true},
      {"{\\rtf1 {\\pict\\pngblip 0g1h2}x}", u"\ufffcx", true},  // what hex there is
      {"{\\rtf1 \\fs-20 \\li99999999 \\tx1\\tx2 q}", u"q", true},
      {deep, u"ac", true},
      {longWord, u"xy", true},
  };
  for (const auto& c : cases) {
    // The deeply nested case is over 200,000 characters long, so the trace shows only its start.
    SCOPED_TRACE(c.rtf.substr(0, 80));
    RtfReadResult r;
    Document d = Read(c.rtf, &r);
    EXPECT_TRUE(r.rtf);
    EXPECT_EQ(Text(d), c.text);
    EXPECT_EQ(r.complete, c.complete);
    // whatever was read writes out and reads back
    Document back = Read(WriteRtf(d, 0, d.Length(), 936, false));
    EXPECT_EQ(Text(back), c.text);
  }
  RtfReadResult r;
  Read("plain text", &r);
  EXPECT_FALSE(r.rtf);
}

TEST(RichText, LargeSizesAndOffsetsAreHeldAtTheirLimits) {
  // clang-format off
  const struct { const char* word; LONG height, offset; } cases[] = {
      {"\\fs2147483647", 1638 * 20, 0}, {"\\fs999999999", 1638 * 20, 0}, {"\\fs1", 20, 0},
      {"\\up2147483647", 200, 31680}, {"\\dn2147483647", 200, -31680}, {"\\up-2147483647", 200, -31680},
      {"\\dn-2147483647", 200, 31680}, {"\\up3", 200, 30},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    Document d = Read(std::string("{\\rtf1 ") + c.word + " x}");
    ASSERT_EQ(Text(d), u"x");
    // \fs1 would be 10 twips and is raised to 20, one point; the upper limit is 1638 points, or
    // 32760 twips.
    EXPECT_EQ(d.FormatAt(0).height, c.height);
    EXPECT_EQ(d.FormatAt(0).offset, c.offset);
  }
}
