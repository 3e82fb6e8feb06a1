#include "NewTextLable.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Text extent in a font, measured as the label measures (on the screen DC).
CSize Extent(const CString& s, const LOGFONTW& lf) {
  HDC hdc = ::GetDC(nullptr);
  CDC* dc = CDC::FromHandle(hdc);
  CFont f;
  f.CreateFontIndirect(&lf);
  CFont* old = dc->SelectObject(&f);
  CSize sz = dc->GetTextExtent(s);
  dc->SelectObject(old);
  ::ReleaseDC(nullptr, hdc);
  return sz;
}

LOGFONTW DefaultFont() { return *CGraphTextFont().GetLogFont(); }

int Width(const CString& s) { return Extent(s, DefaultFont()).cx; }

std::vector<CGraphTextLine*> Lines(CNewTextLable& l) {
  std::vector<CGraphTextLine*> out;
  for (POSITION p = l.GetGraphTextLineList()->GetHeadPosition(); p;)
    out.push_back(static_cast<CGraphTextLine*>(l.GetGraphTextLineList()->GetNext(p)));
  return out;
}

std::vector<CGraphTextChar*> Chars(CGraphTextLine* line) {
  std::vector<CGraphTextChar*> out;
  for (POSITION p = line->GetCharList()->GetHeadPosition(); p;)
    out.push_back(static_cast<CGraphTextChar*>(line->GetCharList()->GetNext(p)));
  return out;
}

// A label of width right - left whose right edge R is rightEdge.
void Init(CNewTextLable& l, int rightEdge) { l.InitStatus(CRect(0, 0, rightEdge + 10, 400), CPoint(10, 10), CPoint(10, 10)); }

// Advance of a run of default-font characters with spacing 1, from x 10.
int XAfter(const CString& s) {
  int x = 10;
  for (int i = 0; i < s.GetLength(); ++i) x += Width(CString(s[i])) + 1;
  return x;
}

using wtest::Canvas;

CGraphTextFont Coloured(COLORREF c, int height = 16) {
  CGraphTextFont f;
  f.SetFontColor(c);
  f.GetLogFont()->lfHeight = height;
  return f;
}

}  // namespace

TEST(NewTextLable, EmptyLabelAndParagraphsByCaret) {
  CNewTextLable l;
  Init(l, 190);
  l.MakeUpText();
  auto lines = Lines(l);
  ASSERT_EQ(lines.size(), 1u);
  auto marks = Chars(lines[0]);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->GetCharLine(), 1);
  EXPECT_EQ(marks[0]->GetCharX(), 10);
  EXPECT_EQ(l.GetTextMaxSize(), CPoint(180, 10 + Extent(u"a", DefaultFont()).cy));

  // nothing holds caret 5: the letters go, a "\n" opens a paragraph after the
  // last one and what follows it goes there
  l.SetNewsText(u"xy", 5, nullptr, GrapText_MkLeft);
  EXPECT_EQ(Chars(Lines(l)[0]).size(), 1u);
  l.SetNewsText(u"\nzw", 5, nullptr, GrapText_MkLeft);
  lines = Lines(l);
  ASSERT_EQ(lines.size(), 2u);
  auto second = Chars(lines[1]);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0]->GetStrText(), CString(u"z"));
  EXPECT_EQ(second[1]->GetStrText(), CString(u"w"));
  EXPECT_EQ(second[2]->GetStrText(), CString(u"\n"));
  EXPECT_EQ(second[0]->GetCaretId(), 6);
  EXPECT_EQ(second[2]->GetCaretId(), 8);
  EXPECT_EQ(lines[1]->GetBeiginId(), 6);
  EXPECT_EQ(lines[1]->GetEndId(), 8);

  // a "\n" inside a paragraph splits it; later paragraphs shift
  l.SetNewsText(u"ab", 0, nullptr, GrapText_MkLeft);
  l.SetNewsText(u"\n", 1, nullptr, GrapText_MkLeft);
  lines = Lines(l);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->GetEndId(), 1);
  EXPECT_EQ(lines[1]->GetBeiginId(), 2);
  EXPECT_EQ(lines[1]->GetEndId(), 3);
  EXPECT_EQ(Chars(lines[1])[0]->GetStrText(), CString(u"b"));
  EXPECT_EQ(lines[2]->GetBeiginId(), 9);
  // each element's font names an entry; the default font is kept once
  EXPECT_EQ(l.GetGraphTextFont()->GetSize(), 1);

  CGraphTextLine single(4, nullptr);
  EXPECT_EQ(single.DeleteChar(5), 2);
  EXPECT_TRUE(single.GetCharList()->IsEmpty());
  CGraphTextLine* three = lines[1];
  EXPECT_EQ(three->DeleteChar(2), 0);
  EXPECT_EQ(Chars(three)[0]->GetCaretId(), 2);  // the mark moved down
  EXPECT_EQ(three->DeleteChar(2), 2);
}

TEST(NewTextLable, WordsWrapWholeAndMarksKeepTheirSide) {
  const CString hello = u"hello world";
  // R just short of the "l" of "world"
  const int xl = XAfter(u"hello wor");
  const int R = xl + Width(u"l") - 1;
  for (GrapText_MkMode mode : {GrapText_MkLeft, GrapText_MkRight}) {
    SCOPED_TRACE(mode);
    CNewTextLable l;
    Init(l, R);
    l.SetNewsText(hello, 0, nullptr, mode);
    l.MakeUpText();
    auto c = Chars(Lines(l)[0]);
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[5]->GetStrText(), CString(u" "));
    EXPECT_EQ(c[5]->GetCharLine(), 1);  // the space stays on the first row
    for (int i = 6; i < 11; ++i) EXPECT_EQ(c[static_cast<size_t>(i)]->GetCharLine(), 2) << i;
    if (mode == GrapText_MkLeft) {
      EXPECT_EQ(c[6]->GetCharX(), 10);
      EXPECT_EQ(c[0]->GetCharX(), 10);
    } else {
      // the first row, up to its space, ends at R
      EXPECT_EQ(c[5]->GetCharX() + c[5]->GetWidth() + 1, R);
    }
  }

  // a word longer than a row wraps letter by letter, filling every row
  CNewTextLable l;
  Init(l, 100);
  l.SetNewsText(u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 0, nullptr, GrapText_MkLeft);
  l.MakeUpText();
  auto c = Chars(Lines(l)[0]);
  int rows = 1;
  for (size_t i = 1; i + 1 < c.size(); ++i) {
    EXPECT_LE(c[i]->GetCharX() + c[i]->GetWidth(), 100) << i;
    if (c[i]->GetCharLine() != c[i - 1]->GetCharLine()) {
      ++rows;
      EXPECT_EQ(c[i]->GetCharX(), 10);
      EXPECT_GT(c[i - 1]->GetCharX() + c[i - 1]->GetWidth() + 1 + c[i]->GetWidth(), 100);
    }
  }
  EXPECT_GE(rows, 3);

  // "，" stays at the end of its row beyond R; "（" does not end a row
  const int wide = Width(u"一");
  {
    CNewTextLable m;
    Init(m, XAfter(u"一二三") + Width(u"，") / 2);
    m.SetNewsText(u"一二三，四", 0, nullptr, GrapText_MkLeft);
    m.MakeUpText();
    auto d = Chars(Lines(m)[0]);
    EXPECT_EQ(d[3]->GetCharLine(), 1);
    EXPECT_GT(d[3]->GetCharX() + d[3]->GetWidth(), XAfter(u"一二三") + Width(u"，") / 2);
    EXPECT_EQ(d[4]->GetCharLine(), 2);
  }
  {
    CNewTextLable m;
    Init(m, XAfter(u"一二") + Width(u"（") + wide / 2);
    m.SetNewsText(u"一二（三", 0, nullptr, GrapText_MkLeft);
    m.MakeUpText();
    auto d = Chars(Lines(m)[0]);
    EXPECT_EQ(d[2]->GetCharLine(), 2);
    EXPECT_EQ(d[2]->GetCharX(), 10);
  }
}

TEST(NewTextLable, RowsShareOneBaseLineAndCentre) {
  CNewTextLable l;
  Init(l, 300);
  CGraphTextFont small = Coloured(0, 12), big = Coloured(0, 30);
  l.SetNewsText(u"ab", 0, &small, GrapText_MkLeft);
  l.SetNewsText(u"C", 2, &big, GrapText_MkLeft);
  l.MakeUpText();
  auto c = Chars(Lines(l)[0]);
  ASSERT_EQ(c.size(), 4u);
  const int base = c[2]->GetBaseLineHeight();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c[static_cast<size_t>(i)]->GetBaseLineHeight(), base) << i;
    EXPECT_EQ(c[static_cast<size_t>(i)]->GetCharShowY() + c[static_cast<size_t>(i)]->FontHeight(), base) << i;
  }
  EXPECT_GT(c[2]->FontHeight(), c[0]->FontHeight());
  EXPECT_EQ(l.GetGraphTextFont()->GetSize(), 3);

  // centred: the sum counts the mark's advance twice
  CNewTextLable m;
  Init(m, 300);
  m.SetNewsText(u"中文", 0, nullptr, GrapText_MkCenter);
  m.MakeUpText();
  auto d = Chars(Lines(m)[0]);
  const int W = 300 - 10;
  const int sum = (Width(u"中") + 1) + (Width(u"文") + 1) + 2 * (Width(u"a") + 1);
  EXPECT_EQ(d[0]->GetCharX(), 10 + (W - sum) / 2);
  EXPECT_EQ(d[1]->GetCharX(), d[0]->GetCharX() + Width(u"中") + 1);
}

TEST(NewTextLable, LayingOutAgainAfterInsertingFurtherOn) {
  CNewTextLable l;
  Init(l, 300);
  l.SetNewsText(u"甲\n乙\n", 0, nullptr, GrapText_MkLeft);
  l.MakeUpText();
  auto lines = Lines(l);
  ASSERT_EQ(lines.size(), 3u);
  // the third paragraph starts at caret 4; insert there and lay out again
  l.SetNewsText(u"丙", 4, nullptr, GrapText_MkLeft);
  l.MakeUpText();
  auto third = Chars(Lines(l)[2]);
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[0]->GetStrText(), CString(u"丙"));
  EXPECT_EQ(third[0]->GetCharX(), 10);
  EXPECT_EQ(third[0]->GetCharLine(), 3);
  EXPECT_GT(third[0]->GetCharY(), Chars(Lines(l)[1])[0]->GetCharY());
  EXPECT_EQ(third[1]->GetCharX(), 10 + Width(u"丙") + 1);
}

TEST(NewTextLable, RulesAndSelectionsDraw) {
  CNewTextLable l;
  l.InitStatus(CRect(0, 0, 300, 200), CPoint(10, 10), CPoint(10, 10));
  CGraphTextFont black = Coloured(RGB(0, 0, 0)), red = Coloured(RGB(255, 0, 0));
  l.SetNewsText(u"标题", 0, &red, GrapText_MkLeft);
  l.SetNewsText(u"\n", 2, nullptr, GrapText_MkLeft);
  l.AddLineFlag(3, &black, 0);
  l.SetNewsText(u"正文", 4, &red, GrapText_MkLeft);
  l.MakeUpText();
  auto lines = Lines(l);
  ASSERT_EQ(lines.size(), 3u);
  auto rule = dynamic_cast<CGraphTextCharLineFlag*>(Chars(lines[1])[0]);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetLineW(), 280);

  Canvas plain(300, 200);
  l.Draw(&plain.dc, CRect(0, 0, 300, 200), CPoint(0, 0), 0, 0, 1.0f, 1.0f, 0);
  const int y = rule->GetCharShowY() + 3;
  EXPECT_EQ(plain.At(20, y), RGB(0, 0, 0));  // origin x 10 plus the row start
  EXPECT_EQ(plain.At(150, y), RGB(0, 0, 0));
  EXPECT_EQ(plain.At(279, y), RGB(0, 0, 0));
  EXPECT_EQ(plain.At(281, y), RGB(255, 255, 255));
  EXPECT_EQ(plain.At(150, y - 1), RGB(255, 255, 255));
  EXPECT_EQ(plain.At(150, y + 1), RGB(255, 255, 255));
  const CRect all(0, 0, 300, 200);
  EXPECT_GT(plain.Count(all, RGB(255, 0, 0)), 20);
  EXPECT_EQ(plain.Count(CRect(0, 0, 300, y), RGB(0, 0, 0)), 0);  // no highlight without a selection

  // everything selected: the text gets black boxes with light text; the rule
  // and the marks are left out
  Canvas sel(300, 200);
  l.Draw(&sel.dc, CRect(0, 0, 300, 200), CPoint(0, 0), 0, 100, 1.0f, 1.0f, 0);
  EXPECT_GT(sel.Count(CRect(0, 0, 300, y - 1), RGB(0, 0, 0)), 100);
  EXPECT_EQ(sel.At(150, y), RGB(255, 255, 255));
  auto title = Chars(lines[0]);
  CGraphTextChar* mark = title[2];
  EXPECT_EQ(sel.At(10 + mark->GetCharX() + mark->GetWidth() / 2 + 2, mark->GetCharShowY() + mark->FontHeight() / 2),
            RGB(255, 255, 255));
}

TEST(NewTextLable, ArchiveRecordsInTheClassLibraryForm) {
  CGraphTextLine line;
  line.SetMakeUpType(GrapText_MkCenter);
  line.SetBeiginId(3);
  line.SetEndId(4);
  line.SetCaption(u"题");
  line.SetLeftTop(CPoint(10, 20));
  line.SetRightBottom(CPoint(180, 40));
  auto* ch = new CGraphTextChar;
  ch->SetCaretId(3);
  ch->SetCharX(10);
  ch->SetFontIndex(1);
  ch->SetStrText(u"中");
  auto* rule = new CGraphTextCharLineFlag;
  rule->SetCaretId(4);
  rule->SetDrawModel(2);
  rule->SetLineW(77);
  line.GetCharList()->AddTail(ch);
  line.GetCharList()->AddTail(rule);
  CGraphTextFont font = Coloured(RGB(1, 2, 3));

  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    ar << &line << &font;
  }
  std::vector<BYTE> bytes(static_cast<size_t>(f.GetLength()));
  f.SeekToBegin();
  f.Read(bytes.data(), static_cast<UINT>(bytes.size()));

  std::vector<BYTE> want;
  auto put = [&](std::initializer_list<int> b) {
    for (int v : b) want.push_back(static_cast<BYTE>(v));
  };
  auto s32 = [&](int v) { put({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); };
  auto cls = [&](const char* name) {
    put({0xFF, 0xFF, 0x01, 0x00, static_cast<int>(strlen(name)), 0x00});
    for (const char* p = name; *p; ++p) want.push_back(static_cast<BYTE>(*p));
  };
  cls("CGraphTextLine");
  put({3});
  for (int v : {2, 0, 3, 4, 0, 0, 0}) s32(v);
  put({0xFF, 0xFE, 0xFF, 0x01, 0x98, 0x98});  // "题"
  for (int v : {20, 10, 40, 180}) s32(v);
  put({0x02, 0x00});
  cls("CGraphTextChar");
  for (int v : {3, 10, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}) s32(v);
  put({0xFF, 0xFE, 0xFF, 0x01, 0x2D, 0x4E});
  cls("CGraphTextCharLineFlag");
  for (int v : {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) s32(v);
  put({0xFF, 0xFE, 0xFF, 0x01, 0x0A, 0x00});
  s32(2);
  cls("CGraphTextFont");
  s32(0x030201);
  s32(0);
  const LOGFONTW* lf = font.GetLogFont();
  want.insert(want.end(), reinterpret_cast<const BYTE*>(lf), reinterpret_cast<const BYTE*>(lf) + 92);
  EXPECT_EQ(bytes, want);

  f.SeekToBegin();
  CArchive in(&f, CArchive::load);
  CGraphTextLine* back = nullptr;
  CGraphTextFont* backFont = nullptr;
  in >> back >> backFont;
  ASSERT_TRUE(back && backFont);
  EXPECT_EQ(back->GetMakeUpType(), GrapText_MkCenter);
  EXPECT_EQ(back->GetCaption(), CString(u"题"));
  EXPECT_EQ(back->GetTextLineRect(), CRect(10, 20, 180, 40));
  auto c = Chars(back);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0]->Compare(ch), 1);
  auto* backRule = dynamic_cast<CGraphTextCharLineFlag*>(c[1]);
  ASSERT_NE(backRule, nullptr);
  EXPECT_EQ(backRule->GetDrawModel(), 2);
  EXPECT_EQ(backRule->GetLineW(), 100);  // not stored
  EXPECT_EQ(backFont->Compare(&font), 1);
  delete back;
  delete backFont;

  // an element list naming an element twice is refused, not owned twice
  std::vector<BYTE> twice(want.begin(), want.begin() + 151);  // up to the end of the first element
  twice.push_back(0x04);  // a reference to it
  twice.push_back(0x00);
  CMemFile g;
  g.Write(twice.data(), static_cast<UINT>(twice.size()));
  g.SeekToBegin();
  CArchive bad(&g, CArchive::load);
  int cause = -1;
  try {
    CGraphTextLine* p = nullptr;
    bad >> p;
    delete p;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::badIndex);
}
