// Rich edit controls on a real window: RTF streamed out of one control and
// into another, positions that agree with the painted glyphs, links, the
// notifications, undo, the clipboard, text streams and queries, the object
// callback, and a picture of one saved as "rich_edit.png".
#include "Clipboard.h"
#include "CodePage.h"
#include "ControlTestSupport.h"
#include "Library.h"
#include "RichEdit.h"

#include <filesystem>
#include <map>
#include <set>

using namespace ctltest;

namespace {

struct Source {
  std::string data;
  size_t pos = 0, chunk = 7;
  int failAt = -1;  // the call that reports an error (-1: none)
  int calls = 0;
};

DWORD CALLBACK ReadCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
  auto* s = reinterpret_cast<Source*>(cookie);
  if (s->calls++ == s->failAt) return 42;
  size_t n = std::min<size_t>({static_cast<size_t>(cb), s->chunk, s->data.size() - s->pos});
  std::memcpy(buf, s->data.data() + s->pos, n);
  s->pos += n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

DWORD CALLBACK WriteCb(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
  auto* s = reinterpret_cast<Source*>(cookie);
  if (s->calls++ == s->failAt) return 7;
  s->data.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(cb));
  *pcb = cb;
  return 0;
}

LRESULT StreamIn(HWND h, WPARAM format, const std::string& bytes, Source* src = nullptr) {
  Source local;
  Source& s = src ? *src : local;
  s.data = bytes;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&s), 0, ReadCb};
  return SendMessageW(h, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
}

std::string StreamOut(HWND h, WPARAM format) {
  Source s;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&s), 0, WriteCb};
  SendMessageW(h, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&es));
  return s.data;
}

std::u16string Text(HWND h, DWORD flags = GT_DEFAULT) {
  std::u16string buf(4096, u'\0');
  GETTEXTEX gt{static_cast<DWORD>(buf.size() * 2), flags, 1200, nullptr, nullptr};
  LRESULT n = SendMessageW(h, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<size_t>(n));
  return buf;
}

void Select(HWND h, LONG a, LONG b) {
  CHARRANGE cr{a, b};
  SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

CHARRANGE Sel(HWND h) {
  CHARRANGE cr{-2, -2};
  SendMessageW(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  return cr;
}

CHARFORMAT2W Cf(DWORD mask, DWORD effects = 0) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = mask;
  cf.dwEffects = effects;
  return cf;
}

BOOL SetCf(HWND h, CHARFORMAT2W cf, WPARAM which = SCF_SELECTION) {
  return static_cast<BOOL>(SendMessageW(h, EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&cf)));
}

CHARFORMAT2W GetCf(HWND h, LONG a, LONG b) {
  Select(h, a, b);
  CHARFORMAT2W cf = Cf(0);
  SendMessageW(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  return cf;
}

void Colour(HWND h, LONG a, LONG b, COLORREF c) {
  Select(h, a, b);
  CHARFORMAT2W cf = Cf(CFM_COLOR);
  cf.crTextColor = c;
  SetCf(h, cf);
}

void Face(HWND h, LONG a, LONG b, const char16_t* face, BYTE charset, LONG height) {
  Select(h, a, b);
  CHARFORMAT2W cf = Cf(CFM_FACE | CFM_CHARSET | CFM_SIZE);
  std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(cf.szFaceName), face, std::char_traits<char16_t>::length(face) + 1);
  cf.bCharSet = charset;
  cf.yHeight = height;
  SetCf(h, cf);
}

PARAFORMAT2 Pf(DWORD mask) {
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = mask;
  return pf;
}

PARAFORMAT2 GetPf(HWND h, LONG a, LONG b) {
  Select(h, a, b);
  PARAFORMAT2 pf = Pf(0);
  SendMessageW(h, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  return pf;
}

void Bullets(HWND h, LONG a, LONG b) {
  Select(h, a, b);
  PARAFORMAT2 pf = Pf(PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET);
  pf.wNumbering = PFN_BULLET;
  pf.dxStartIndent = 240;
  pf.dxOffset = 300;
  SendMessageW(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
}

void Align(HWND h, LONG a, LONG b, WORD align) {
  Select(h, a, b);
  PARAFORMAT2 pf = Pf(PFM_ALIGNMENT);
  pf.wAlignment = align;
  SendMessageW(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
}

POINT PosOf(HWND h, LONG pos) {
  POINTL pt{-1, -1};
  SendMessageW(h, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), pos);
  return POINT{pt.x, pt.y};
}

LONG CharAt(HWND h, int x, int y) {
  POINTL pt{x, y};
  return static_cast<LONG>(SendMessageW(h, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&pt)));
}

// The WM_NOTIFY records a parent got, copied while they live.
struct Notes {
  std::vector<UINT> codes;
  std::vector<ENLINK> links;
  std::vector<SELCHANGE> sels;
  std::vector<REQRESIZE> sizes;
  std::vector<ENPROTECTED> prots;
  std::function<LRESULT(NMHDR*)> answer;
  void Install(HWND parent) {
    Recorder::Get().handlers[parent] = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* res) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      codes.push_back(hdr->code);
      if (hdr->code == EN_LINK) links.push_back(*reinterpret_cast<ENLINK*>(l));
      if (hdr->code == EN_SELCHANGE) sels.push_back(*reinterpret_cast<SELCHANGE*>(l));
      if (hdr->code == EN_REQUESTRESIZE) sizes.push_back(*reinterpret_cast<REQRESIZE*>(l));
      if (hdr->code == EN_PROTECTED) prots.push_back(*reinterpret_cast<ENPROTECTED*>(l));
      *res = answer ? answer(hdr) : 0;
      return true;
    };
  }
  int Count(UINT code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
};

class RichEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadLibraryW(u"riched20.dll"), nullptr);
    top = guard(MakeTop(30, 30, 520, 420, WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"Rich"));
    Pump();
  }
  HWND Make(DWORD style = ES_MULTILINE | WS_VSCROLL, int x = 10, int y = 10, int w = 300, int h = 160, int id = 301) {
    HWND r = MakeControl(top, RICHEDIT_CLASSW, u"", style, id, x, y, w, h);
    EXPECT_NE(r, nullptr);
    return r;
  }
  WindowGuard guard;
  HWND top = nullptr;
};

const std::u16string kSample = u"Bold and red\r中文段落：华海两市今日收涨。\rAlpha Metals\rBravo Foods";

// Bold, red, a CJK paragraph and a two-line bullet list, made through messages.
void Fill(HWND h) {
  SetWindowTextW(h, kSample.c_str());
  Select(h, 0, 4);
  SetCf(h, Cf(CFM_BOLD, CFE_BOLD));
  Colour(h, 9, 12, RGB(220, 0, 0));
  Face(h, 13, 28, u"宋体", GB2312_CHARSET, 280);
  Bullets(h, 30, 42);
}

}  // namespace

TEST_F(RichEditTest, RtfStreamsOutOfOneControlAndIntoAnother) {
  HWND a = Make();
  Fill(a);
  ASSERT_EQ(Text(a), kSample);
  std::string rtf = StreamOut(a, SF_RTF);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\b\\"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Bold\\b0 "), std::string::npos);
  EXPECT_NE(rtf.find("\\'d6\\'d0\\'ce\\'c4"), std::string::npos) << rtf;  // 中文 in code page 936
  EXPECT_NE(rtf.find("\\red220\\green0\\blue0"), std::string::npos);
  EXPECT_NE(rtf.find("\\pnlvlblt"), std::string::npos);

  HWND b = Make(ES_MULTILINE, 10, 180, 300, 160, 302);
  SetWindowTextW(b, u"old text");
  Source src;
  EXPECT_EQ(StreamIn(b, SF_RTF, rtf, &src), static_cast<LRESULT>(kSample.size()));
  EXPECT_EQ(Text(b), kSample);
  EXPECT_EQ(Text(b, GT_USECRLF), u"Bold and red\r\n中文段落：华海两市今日收涨。\r\nAlpha Metals\r\nBravo Foods");
  struct Expect {
    LONG a, b;
    DWORD mask, effects;
    COLORREF colour;
  } spans[] = {
      {0, 4, CFM_BOLD | CFM_COLOR, CFE_BOLD | CFE_AUTOCOLOR, 0},
      {4, 9, CFM_BOLD | CFM_COLOR, CFE_AUTOCOLOR, 0},
      {9, 12, CFM_BOLD | CFM_COLOR, 0, RGB(220, 0, 0)},
      {30, 42, CFM_BOLD | CFM_COLOR, CFE_AUTOCOLOR, 0},
  };
  for (const auto& s : spans) {
    SCOPED_TRACE(s.a);
    CHARFORMAT2W cf = GetCf(b, s.a, s.b);
    EXPECT_EQ(cf.dwMask & s.mask, s.mask);
    EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_AUTOCOLOR), s.effects);
    if (!(s.effects & CFE_AUTOCOLOR)) {
      EXPECT_EQ(cf.crTextColor, s.colour);
    }
  }
  CHARFORMAT2W cjk = GetCf(b, 13, 28);
  EXPECT_TRUE(cjk.dwMask & CFM_FACE);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(cjk.szFaceName)), u"宋体");
  EXPECT_EQ(cjk.bCharSet, GB2312_CHARSET);
  EXPECT_EQ(cjk.yHeight, 280);
  // a selection over bold and plain text is not uniformly bold
  EXPECT_FALSE(GetCf(b, 2, 6).dwMask & CFM_BOLD);
  PARAFORMAT2 list = GetPf(b, 30, 42);
  EXPECT_TRUE(list.dwMask & PFM_NUMBERING);
  EXPECT_EQ(list.wNumbering, PFN_BULLET);
  EXPECT_EQ(list.dxStartIndent, 240);
  EXPECT_EQ(list.dxOffset, 300);
  EXPECT_EQ(GetPf(b, 0, 0).wNumbering, 0);
  EXPECT_FALSE(GetPf(b, 13, 35).dwMask & PFM_NUMBERING);  // a plain and a bulleted paragraph

  // a selection goes out alone and comes in at the selection
  Select(a, 9, 12);
  std::string part = StreamOut(a, SF_RTF | SFF_SELECTION);
  HWND c = Make(ES_MULTILINE, 320, 10, 180, 100, 303);
  SetWindowTextW(c, u"[]");
  Select(c, 1, 1);
  EXPECT_EQ(StreamIn(c, SF_RTF | SFF_SELECTION, part), 3);
  EXPECT_EQ(Text(c), u"[red]");
  EXPECT_EQ(Sel(c).cpMin, 4);
  EXPECT_EQ(GetCf(c, 1, 4).crTextColor, RGB(220, 0, 0));
  // a stream that fails keeps what came before it and tells why
  Source failing;
  failing.failAt = 0;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&failing), 0, WriteCb};
  EXPECT_EQ(SendMessageW(a, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es)), 0);
  EXPECT_EQ(es.dwError, 7u);
  EXPECT_TRUE(failing.data.empty());
}

TEST_F(RichEditTest, PositionsAgreeWithThePaintedGlyphs) {
  HWND h = Make(ES_MULTILINE, 10, 10, 260, 140);
  const std::u16string text = u"Wide MWM and thin iil, 中文字 then a wrap onto the next line\rSecond paragraph";
  SetWindowTextW(h, text.c_str());
  Face(h, 0, static_cast<LONG>(text.size()), u"宋体", GB2312_CHARSET, 240);
  // every character its own colour
  std::map<COLORREF, LONG> owner;
  for (LONG k = 0; k < static_cast<LONG>(text.size()); ++k) {
    COLORREF c = RGB(20 + (k * 37) % 200, 10 + (k * 11) % 120, 30 + k);
    Colour(h, k, k + 1, c);
    owner[c] = k;
  }
  Select(h, 0, 0);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  RECT rc;
  GetClientRect(h, &rc);
  std::map<LONG, std::vector<POINT>> ink;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x) {
      auto it = owner.find(QtGetWindowPixel(h, x, y));
      if (it != owner.end()) ink[it->second].push_back(POINT{x, y});
    }
  LONG lines = static_cast<LONG>(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
  ASSERT_GE(lines, 3);  // the first paragraph wraps
  int checked = 0;
  for (LONG k = 0; k < static_cast<LONG>(text.size()); ++k) {
    char16_t ch = text[static_cast<size_t>(k)];
    if (ch == u' ' || ch == u'\r') continue;
    SCOPED_TRACE(k);
    ASSERT_TRUE(ink.count(k)) << "nothing painted for a character";
    LONG line = static_cast<LONG>(SendMessageW(h, EM_EXLINEFROMCHAR, 0, k));
    POINT p = PosOf(h, k);
    int top = p.y;
    int bottom = line + 1 < lines ? PosOf(h, static_cast<LONG>(SendMessageW(h, EM_LINEINDEX, line + 1, 0))).y : rc.bottom;
    bool lastOnLine = SendMessageW(h, EM_EXLINEFROMCHAR, 0, k + 1) != line;
    int right = lastOnLine ? rc.right : PosOf(h, k + 1).x;
    long sx = 0, sy = 0;
    for (POINT q : ink[k]) {
      EXPECT_GE(q.x, p.x - 1);
      EXPECT_LT(q.x, right + 1);
      EXPECT_GE(q.y, top);
      EXPECT_LT(q.y, bottom);
      sx += q.x;
      sy += q.y;
    }
    int n = static_cast<int>(ink[k].size());
    // the middle of the glyph's ink is the character itself
    EXPECT_EQ(CharAt(h, static_cast<int>(sx / n), static_cast<int>(sy / n)), k);
    ++checked;
  }
  EXPECT_GT(checked, 50);
  // the packed form of the edit gives the same numbers in 16 bits each
  POINT p = PosOf(h, 24);
  LRESULT packed = SendMessageW(h, EM_POSFROMCHAR, 24, 0);
  EXPECT_EQ(LOWORD(packed), p.x);
  EXPECT_EQ(HIWORD(packed), p.y);
  EXPECT_EQ(LOWORD(SendMessageW(h, EM_CHARFROMPOS, 0, MAKELPARAM(p.x + 2, p.y + 2))), 24);
  EXPECT_EQ(SendMessageW(h, EM_POSFROMCHAR, 5000, 0), -1);
}

TEST_F(RichEditTest, DetectedUrlReportsEnLink) {
  HWND h = Make();
  Notes notes;
  notes.Install(top);
  const std::u16string text = u"Filing at www.bravo-foods.test/ir, and http://quotes.test/a?b=1.";
  SetWindowTextW(h, text.c_str());
  SendMessageW(h, EM_AUTOURLDETECT, TRUE, 0);
  SendMessageW(h, EM_SETEVENTMASK, 0, ENM_LINK);
  Pump();
  LONG www = static_cast<LONG>(text.find(u"www.")), comma = static_cast<LONG>(text.find(u","));
  LONG http = static_cast<LONG>(text.find(u"http")), end = static_cast<LONG>(text.size()) - 1;
  POINT p = PosOf(h, www + 3);
  Click(h, p.x + 2, p.y + 4);
  Pump();
  ASSERT_FALSE(notes.links.empty());
  std::set<UINT> msgs;
  for (const ENLINK& l : notes.links) {
    EXPECT_EQ(l.chrg.cpMin, www);
    EXPECT_EQ(l.chrg.cpMax, comma);  // trailing punctuation is not part of it
    msgs.insert(l.msg);
  }
  EXPECT_TRUE(msgs.count(WM_LBUTTONDOWN));
  EXPECT_TRUE(msgs.count(WM_LBUTTONUP));
  // the control placed the caret: the parent returned 0
  EXPECT_EQ(Sel(h).cpMin, www + 3);
  notes.links.clear();
  p = PosOf(h, http + 5);
  notes.answer = [](NMHDR* n) -> LRESULT { return n->code == EN_LINK ? 1 : 0; };
  Click(h, p.x + 2, p.y + 4);
  Pump();
  ASSERT_FALSE(notes.links.empty());
  EXPECT_EQ(notes.links.back().chrg.cpMin, http);
  EXPECT_EQ(notes.links.back().chrg.cpMax, end);
  EXPECT_EQ(Sel(h).cpMin, www + 3);  // the parent took the click
  notes.links.clear();
  p = PosOf(h, 2);
  Click(h, p.x + 2, p.y + 4);
  Pump();
  EXPECT_TRUE(notes.links.empty());
  // without detection the text is no link any more
  SendMessageW(h, EM_AUTOURLDETECT, FALSE, 0);
  p = PosOf(h, www + 3);
  Click(h, p.x + 2, p.y + 4);
  Pump();
  EXPECT_TRUE(notes.links.empty());
}

TEST_F(RichEditTest, NotificationsFollowTheEventMask) {
  HWND h = Make();
  Notes notes;
  notes.Install(top);
  SetFocus(h);
  Pump();
  Type(h, u"ab");
  Pump();
  auto early = Codes(top, 301);
  EXPECT_EQ(std::count(early.begin(), early.end(), EN_CHANGE), 0);
  EXPECT_EQ(notes.Count(EN_SELCHANGE), 0);
  SendMessageW(h, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE);
  Recorder::Get().Clear();
  Type(h, u"c");
  Pump();
  auto codes = Codes(top, 301);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 1);
  ASSERT_FALSE(notes.sels.empty());
  EXPECT_EQ(notes.sels.back().chrg.cpMin, 3);
  EXPECT_EQ(notes.sels.back().seltyp, SEL_EMPTY);
  Select(h, 0, 2);
  EXPECT_EQ(notes.sels.back().chrg.cpMax, 2);
  EXPECT_EQ(notes.sels.back().seltyp, SEL_TEXT | SEL_MULTICHAR);
  // a format change is no text change
  Recorder::Get().Clear();
  SetCf(h, Cf(CFM_ITALIC, CFE_ITALIC));
  codes = Codes(top, 301);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 0);
  // more lines ask for more room
  ASSERT_FALSE(notes.sizes.empty());
  LONG before = notes.sizes.back().rc.bottom - notes.sizes.back().rc.top;
  Select(h, 3, 3);
  SendMessageW(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"\rtwo\rthree"));
  LONG after = notes.sizes.back().rc.bottom - notes.sizes.back().rc.top;
  EXPECT_GT(after, before * 2);
  size_t n = notes.sizes.size();
  SendMessageW(h, EM_REQUESTRESIZE, 0, 0);
  EXPECT_EQ(notes.sizes.size(), n + 1);

  // protected text: the parent decides
  SetWindowTextW(h, u"free LOCKED free");
  Select(h, 5, 11);
  SetCf(h, Cf(CFM_PROTECTED, CFE_PROTECTED));
  SendMessageW(h, EM_SETEVENTMASK, 0, ENM_PROTECTED);
  notes.answer = [](NMHDR* n) -> LRESULT { return n->code == EN_PROTECTED ? 1 : 0; };
  Select(h, 7, 7);
  Type(h, u"x");
  Pump();
  EXPECT_EQ(Text(h), u"free LOCKED free");
  ASSERT_FALSE(notes.prots.empty());
  EXPECT_EQ(notes.prots.back().msg, static_cast<UINT>(WM_CHAR));
  Select(h, 2, 8);
  SendMessageW(h, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(h), u"free LOCKED free");
  Select(h, 1, 1);
  Type(h, u"x");  // outside: no question
  Pump();
  EXPECT_EQ(Text(h), u"fxree LOCKED free");
  notes.answer = nullptr;
  Select(h, 8, 8);
  Type(h, u"y");
  Pump();
  EXPECT_EQ(Text(h), u"fxree LOyCKED free");

  // key events through the parent, who may change or drop them
  SendMessageW(h, EM_SETEVENTMASK, 0, ENM_KEYEVENTS);
  SetWindowTextW(h, u"");
  Recorder::Get().handlers[top] = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT* res) {
    if (m != WM_NOTIFY) return false;
    auto* mf = reinterpret_cast<MSGFILTER*>(l);
    *res = 0;
    if (mf->nmhdr.code == EN_MSGFILTER && mf->msg == WM_CHAR) {
      if (mf->wParam == u'x') *res = 1;
      else if (mf->wParam >= u'a' && mf->wParam <= u'z') mf->wParam -= 32;
    }
    return true;
  };
  Type(h, u"axb");
  Pump();
  EXPECT_EQ(Text(h), u"AB");
}

TEST_F(RichEditTest, UndoAndRedoTextFormatsAndParagraphs) {
  HWND h = Make();
  SetFocus(h);
  Type(h, u"one two");
  Pump();
  EXPECT_EQ(Text(h), u"one two");
  EXPECT_TRUE(SendMessageW(h, EM_CANUNDO, 0, 0));
  // typing is one step
  SendMessageW(h, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(h), u"");
  EXPECT_TRUE(SendMessageW(h, EM_CANREDO, 0, 0));
  SendMessageW(h, EM_REDO, 0, 0);
  EXPECT_EQ(Text(h), u"one two");
  // a format and a paragraph change, each undone by itself
  Select(h, 0, 3);
  SetCf(h, Cf(CFM_BOLD, CFE_BOLD));
  Align(h, 0, 0, PFA_CENTER);
  EXPECT_EQ(GetPf(h, 0, 0).wAlignment, PFA_CENTER);
  SendMessageW(h, EM_UNDO, 0, 0);
  EXPECT_EQ(GetPf(h, 0, 0).wAlignment, PFA_LEFT);
  EXPECT_TRUE(GetCf(h, 0, 3).dwEffects & CFE_BOLD);
  SendMessageW(h, EM_UNDO, 0, 0);
  EXPECT_FALSE(GetCf(h, 0, 3).dwEffects & CFE_BOLD);
  SendMessageW(h, EM_REDO, 0, 0);
  EXPECT_TRUE(GetCf(h, 0, 3).dwEffects & CFE_BOLD);
  // a paragraph break and its undo keep each paragraph's format
  Select(h, 3, 3);
  Key(h, VK_RETURN);
  Pump();
  EXPECT_EQ(Text(h), u"one\r two");
  Align(h, 5, 5, PFA_RIGHT);
  Select(h, 3, 4);
  Key(h, VK_DELETE);
  Pump();
  EXPECT_EQ(Text(h), u"one two");
  EXPECT_EQ(GetPf(h, 0, 0).wAlignment, PFA_RIGHT);  // the surviving mark is the second paragraph's
  SendMessageW(h, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(h), u"one\r two");
  EXPECT_EQ(GetPf(h, 0, 0).wAlignment, PFA_LEFT);
  EXPECT_EQ(GetPf(h, 5, 5).wAlignment, PFA_RIGHT);
  SendMessageW(h, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageW(h, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageW(h, EM_UNDO, 0, 0));
}

TEST_F(RichEditTest, ClipboardCarriesRtfAndText) {
  HWND a = Make();
  HWND b = Make(ES_MULTILINE, 10, 180, 300, 160, 302);
  Fill(a);
  Select(a, 0, 13 + 4);
  SendMessageW(a, WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(top));
  UINT rtf = RegisterClipboardFormatW(CF_RTF);
  EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
  HGLOBAL g = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(g))), u"Bold and red\r\n中文段落");
  GlobalUnlock(g);
  CloseClipboard();
  EXPECT_TRUE(SendMessageW(b, EM_CANPASTE, 0, 0));
  SendMessageW(b, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(b), u"Bold and red\r中文段落");
  EXPECT_TRUE(GetCf(b, 0, 4).dwEffects & CFE_BOLD);
  EXPECT_EQ(GetCf(b, 9, 12).crTextColor, RGB(220, 0, 0));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(GetCf(b, 13, 17).szFaceName)), u"宋体");
  // cut leaves the rest; a read-only control takes no paste
  Select(a, 0, 5);
  SendMessageW(a, WM_CUT, 0, 0);
  EXPECT_EQ(Text(a).substr(0, 7), u"and red");
  SendMessageW(b, EM_SETREADONLY, TRUE, 0);
  SendMessageW(b, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(b), u"Bold and red\r中文段落");
}

TEST_F(RichEditTest, TextStreamsAndQueries) {
  HWND h = Make();
  // text in code page 936, UTF-16, and bytes that only claim to be RTF
  EXPECT_EQ(StreamIn(h, SF_TEXT, "\xd6\xd0\xce\xc4\r\nabc"), 6);
  EXPECT_EQ(Text(h), u"中文\rabc");
  EXPECT_EQ(StreamOut(h, SF_TEXT), "\xd6\xd0\xce\xc4\r\nabc");
  std::u16string wide = u"x\u20ACy\r\nz";
  EXPECT_EQ(StreamIn(h, SF_TEXT | SF_UNICODE, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)), 5);
  EXPECT_EQ(Text(h), u"x\u20ACy\rz");
  std::string out = StreamOut(h, SF_TEXT | SF_UNICODE);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data()), out.size() / 2), u"x\u20ACy\r\nz");
  StreamIn(h, SF_RTF, "not rtf at all");
  EXPECT_EQ(Text(h), u"not rtf at all");
  StreamIn(h, (CP_UTF8 << 16) | SF_USECODEPAGE | SF_TEXT, "\xe4\xb8\xad!");
  EXPECT_EQ(Text(h), u"中!");
  Source failing;
  failing.failAt = 1;
  failing.chunk = 3;
  StreamIn(h, SF_TEXT, "abcdef", &failing);
  EXPECT_EQ(Text(h), u"abc");
  EDITSTREAM none{0, 0, nullptr};
  EXPECT_EQ(SendMessageW(h, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&none)), 0);
  EXPECT_EQ(Text(h), u"abc");

  SetWindowTextW(h, u"Alpha beta\r\nALPHA gamma alphabet");
  EXPECT_EQ(GetWindowTextLengthW(h), 32);
  GETTEXTLENGTHEX gl{GTL_DEFAULT, 1200};
  EXPECT_EQ(SendMessageW(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0), 31);
  gl.flags = GTL_USECRLF;
  EXPECT_EQ(SendMessageW(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0), 32);
  char16_t buf[16] = {};
  TEXTRANGEW tr{{6, 13}, reinterpret_cast<LPWSTR>(buf)};
  EXPECT_EQ(SendMessageW(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)), 7);
  EXPECT_EQ(std::u16string(buf), u"beta\rAL");
  struct Find {
    DWORD flags;
    CHARRANGE range;
    LONG at;
  } finds[] = {
      {FR_DOWN, {0, -1}, 0},
      {FR_DOWN, {1, -1}, 11},
      {FR_DOWN | FR_MATCHCASE, {1, -1}, 23},
      {FR_DOWN | FR_WHOLEWORD, {12, -1}, -1},
      {FR_DOWN, {12, -1}, 23},
      {0, {31, 0}, 23},  // upwards
      {FR_DOWN, {0, 4}, -1},
  };
  for (const auto& f : finds) {
    FINDTEXTEXW ft{f.range, reinterpret_cast<LPCWSTR>(u"alpha"), {0, 0}};
    EXPECT_EQ(SendMessageW(h, EM_FINDTEXTEX, f.flags, reinterpret_cast<LPARAM>(&ft)), f.at) << f.flags << " " << f.range.cpMin;
    if (f.at >= 0) {
      EXPECT_EQ(ft.chrgText.cpMax, f.at + 5);
    }
  }
  EXPECT_EQ(SendMessageW(h, EM_FINDTEXTEX, FR_DOWN, 0), -1);
  // lines and their lengths
  EXPECT_EQ(SendMessageW(h, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, 1, 0), 11);
  EXPECT_EQ(SendMessageW(h, EM_EXLINEFROMCHAR, 0, 12), 1);
  EXPECT_EQ(SendMessageW(h, EM_LINELENGTH, 3, 0), 10);
  EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, 5, 0), -1);
  // a malformed record is refused
  CHARFORMAT2W bad = Cf(CFM_BOLD, CFE_BOLD);
  bad.cbSize = 12;
  EXPECT_EQ(SetCf(h, bad), FALSE);
  PARAFORMAT2 badAlign = Pf(PFM_ALIGNMENT);
  badAlign.wAlignment = 9;
  EXPECT_EQ(SendMessageW(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&badAlign)), FALSE);
}

TEST_F(RichEditTest, FormatsAsTheEditorCommandsUseThem) {
  HWND h = Make();
  SetWindowTextW(h, u"partly bold");
  Select(h, 0, 6);
  SetCf(h, Cf(CFM_BOLD, CFE_BOLD));
  // a partly bold selection reads as not uniformly bold
  CHARFORMAT2W cf = GetCf(h, 0, 11);
  EXPECT_EQ(cf.dwMask & 0xE0000007, 0xE0000006u);
  // bullets on and off again leave no indents
  Select(h, 0, 0);
  PARAFORMAT2 on = Pf(PFM_NUMBERING | PFM_OFFSET);
  on.wNumbering = PFN_BULLET;
  on.dxOffset = 4;
  SendMessageW(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&on));
  EXPECT_EQ(GetPf(h, 0, 0).wNumbering, PFN_BULLET);
  PARAFORMAT2 off = Pf(PFM_NUMBERING | PFM_OFFSET | PFM_STARTINDENT);
  SendMessageW(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&off));
  PARAFORMAT2 now = GetPf(h, 0, 0);
  EXPECT_EQ(now.wNumbering, 0);
  EXPECT_EQ(now.dxOffset, 0);
  EXPECT_EQ(now.dxStartIndent, 0);
  // a shorter face leaves nothing of the longer one
  Face(h, 0, 11, u"Microsoft Sans Serif", ANSI_CHARSET, 200);
  Face(h, 0, 11, u"Arial", ANSI_CHARSET, 200);
  CHARFORMAT2W face = GetCf(h, 0, 11);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(face.szFaceName)), u"Arial");
  for (int k = 5; k < LF_FACESIZE; ++k) EXPECT_EQ(face.szFaceName[k], 0);
  // the default format goes to text set later; SCF_ALL to all of it
  CHARFORMAT2W blue = Cf(CFM_COLOR);
  blue.crTextColor = RGB(0, 0, 200);
  SetCf(h, blue, SCF_DEFAULT);
  SetWindowTextW(h, u"later");
  EXPECT_EQ(GetCf(h, 0, 5).crTextColor, RGB(0, 0, 200));
  CHARFORMAT2W size = Cf(CFM_SIZE);
  size.yHeight = 18 * 20;
  SetCf(h, size, SCF_ALL);
  EXPECT_EQ(GetCf(h, 0, 5).yHeight, 360);
  // typing takes the format set on an empty selection
  SetFocus(h);
  Select(h, 5, 5);
  SetCf(h, Cf(CFM_ITALIC, CFE_ITALIC));
  Type(h, u"x");
  Pump();
  EXPECT_TRUE(GetCf(h, 5, 6).dwEffects & CFE_ITALIC);
  EXPECT_FALSE(GetCf(h, 4, 5).dwEffects & CFE_ITALIC);
}

namespace {

// A callback that hands out storages of an in-memory root, as the
// terminal's viewer does, and can refuse objects.
class TestCallback : public IRichEditOleCallback {
 public:
  TestCallback() { EXPECT_EQ(StgCreateDocfile(nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &root), S_OK); }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IRichEditOleCallback) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetNewStorage(LPSTORAGE* out) override {
    char16_t name[32];
    std::string n = "REOLEStorage" + std::to_string(++storages);
    std::copy(n.begin(), n.end(), name);
    name[n.size()] = 0;
    return root->CreateStorage(reinterpret_cast<LPCWSTR>(name), STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, out);
  }
  STDMETHODIMP QueryInsertObject(LPCLSID cls, LPSTORAGE, LONG cp) override {
    positions.push_back(cp);
    EXPECT_TRUE(*cls == CLSID_StaticDib);
    return refuse ? S_FALSE : S_OK;
  }
  STDMETHODIMP GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE* cr, HMENU* menu) override {
    menus.push_back(*cr);
    *menu = nullptr;
    return S_OK;
  }
  ~TestCallback() { root->Release(); }
  IStorage* root = nullptr;
  ULONG refs = 1;
  int storages = 0;
  bool refuse = false;
  std::vector<LONG> positions;
  std::vector<CHARRANGE> menus;
};

std::string PngRtf() {
  // a 2x2 picture, made by the layer's own encoder through a DIB
  std::string hex = "89504e470d0a1a0a";  // only the signature: enough for an object that does not decode
  return "{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal300 " + hex + "}b{\\pict\\pngblip " + hex + "}c}";
}

}  // namespace

TEST_F(RichEditTest, ObjectCallbackGetsAStorageForEachPicture) {
  HWND h = Make();
  TestCallback cb;
  EXPECT_TRUE(SendMessageW(h, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&cb)));
  EXPECT_EQ(cb.refs, 2u);
  StreamIn(h, SF_RTF, PngRtf());
  EXPECT_EQ(Text(h), u"a\ufffcb\ufffcc");
  EXPECT_EQ(cb.storages, 2);
  EXPECT_EQ(cb.root->ElementCount(), 2u);
  IStorage* first = nullptr;
  ASSERT_EQ(cb.root->OpenStorage(reinterpret_cast<LPCWSTR>(u"reolestorage1"), nullptr, 0, nullptr, 0, &first), S_OK);
  char sig[8];
  ULONG read = 0;
  EXPECT_EQ(first->ReadStream(reinterpret_cast<LPCWSTR>(u"CONTENTS"), sig, sizeof sig, &read), S_OK);
  EXPECT_EQ(read, 8u);
  EXPECT_EQ(std::memcmp(sig, "\x89PNG", 4), 0);
  first->Release();
  EXPECT_EQ(SendMessageW(h, EM_SELECTIONTYPE, 0, 0), SEL_EMPTY);
  Select(h, 1, 2);
  EXPECT_EQ(SendMessageW(h, EM_SELECTIONTYPE, 0, 0), SEL_OBJECT);
  // refused objects stay out
  cb.refuse = true;
  StreamIn(h, SF_RTF, PngRtf());
  EXPECT_EQ(Text(h), u"abc");
  // the context menu is the callback's to give
  SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(40, 40));
  ASSERT_EQ(cb.menus.size(), 1u);
  DestroyWindow(h);
  EXPECT_EQ(cb.refs, 1u);
  // names are unique in a storage unless it is asked to replace
  IStorage* s1 = nullptr;
  IStorage* s2 = nullptr;
  EXPECT_EQ(cb.root->CreateStorage(reinterpret_cast<LPCWSTR>(u"X"), STGM_READWRITE, 0, 0, &s1), S_OK);
  EXPECT_EQ(cb.root->CreateStorage(reinterpret_cast<LPCWSTR>(u"x"), STGM_READWRITE, 0, 0, &s2), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(s2, nullptr);
  s1->Release();
}

TEST_F(RichEditTest, MixedFormattingCjkAndListSavedAsPng) {
  SetClassLongPtrW(top, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_3DFACE + 1));
  HWND h = Make(ES_MULTILINE | WS_VSCROLL, 10, 10, 480, 340);
  SetWindowLongW(h, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
      "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green128\\blue0;\\red255\\green255\\blue0;\\red0\\green0\\blue160;}"
      "\\pard\\qc\\f0\\fs32\\b\\cf4 Bravo Foods quarterly notice\\b0\\cf0\\par"
      "\\pard\\fs20 Plain, \\b bold\\b0 , \\i italic\\i0 , \\ul underlined\\ulnone , \\strike struck\\strike0 , "
      "\\cf1 red\\cf0 , \\cf2 green\\cf0 , \\highlight3 highlighted\\highlight0 , big \\fs28 and\\fs20  small, "
      "x\\super 2\\nosupersub  and H\\sub 2\\nosupersub O.\\par"
      "\\pard\\f1\\fs24 \\'d6\\'d0\\'ce\\'c4\\'b6\\'ce\\'c2\\'e4\\'a3\\'ba\\'bb\\'a6\\'c9\\'ee\\'c1\\'bd\\'ca\\'d0"
      "\\'bd\\'f1\\'c8\\'d5\\'ca\\'d5\\'d5\\'c7\\'a3\\'ac\\'b3\\'c9\\'bd\\'bb\\'c1\\'bf\\'c3\\'f7\\'cf\\'d4"
      "\\'b7\\'c5\\'b4\\'f3\\'a3\\'ac\\'d2\\'f8\\'d0\\'d0\\'b0\\'e5\\'bf\\'e9\\'c1\\'ec\\'d5\\'c7\\'a1\\'a3\\par"
      "\\pard{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\bullet}}\\fi-300\\li540\\f0\\fs20 Alpha Metals: "
      "results on 28 March\\par "
      "Charlie Tech: dividend of 0.35 per share, paid to holders of record on the last trading day of the month\\par "
      "Delta Ports: annual meeting\\par "
      "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta.}}\\fi-300\\li540 First numbered\\par "
      "Second numbered\\par "
      "\\pard\\qr\\i Right-aligned, see www.bravo-foods.test/ir\\i0\\par}";
  StreamIn(h, SF_RTF, rtf);
  SendMessageW(h, EM_AUTOURLDETECT, TRUE, 0);
  Select(h, 9, 13);
  SetFocus(h);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // the title is centred, the right-aligned line ends at the right
  POINT title = PosOf(h, 0);
  EXPECT_GT(title.x, 60);
  LONG last = static_cast<LONG>(Text(h).size());
  EXPECT_GT(PosOf(h, last).x, 380);
  auto file = std::filesystem::current_path() / "rich_edit.png";
  EXPECT_TRUE(QtSaveWindowImage(top, file.u16string().c_str()));
  EXPECT_TRUE(std::filesystem::exists(file));
}
