// The "Edit" class: single-line (scrolling sideways with ES_AUTOHSCROLL)
// and multi-line edits (word wrap unless ES_AUTOHSCROLL, line breaks as
// "\r\n", scroll bars), password, read-only, number and case styles, the
// text limit, one level of undo (undoing an undo redoes), the clipboard,
// the caret and the selection by mouse and keyboard, the context menu, and
// the EM_ messages.
//
// The text lives in the control (WM_SETTEXT/WM_GETTEXT). Lines are kept as
// (start, length, break) records; a change re-wraps only the paragraph it
// falls in and shifts the lines after it, so typing costs the same whatever
// the length of the text. Widths come from the font, one character at a
// time, and are cached per character.
#include "ControlCommon.h"
#include "EditCommon.h"
#include "ControlsInternal.h"
#include "Menu.h"
#include "TextMotion.h"

#include <climits>
#include <cwctype>
#include <unordered_map>

namespace qtui::ctl {

namespace {

// Runs a text edit control whose whole state is one EditData per window, attached at WM_NCCREATE
// and detached at WM_NCDESTROY. EditProc sends the messages to handlers by group; typing,
// deleting, pasting and EM_REPLACESEL meet in ReplaceSel, which applies the limit, records the
// undo and lets ReplaceRaw change the text and its line records together. SetText and changes of
// width or font rebuild the records through Relayout instead. Positions are UTF-16 indexes into
// the text, and their way to pixels and back leads through the line records, so those must match
// the text before the caret is placed or the view scrolled.
constexpr UINT kDefaultLimit = 30000;
// Stays within a signed int, because text positions and lengths are held as int.
constexpr UINT kMaxLimit = 0x7FFFFFFE;

// Records are sorted by start and leave no gap: the next start is start + len + brk. "ab\r\nc" in
// a multi-line edit gives {0,2,2} and {4,1,0}. The list is not empty even for empty text, so code
// may index its first record.
struct Line {
  int start = 0;
  int len = 0;  // without the break
  int brk = 0;  // 0 soft wrap or end of text, 1 "\n", 2 "\r\n"
};

// The inserted text stands at pos in the current text, where the removed text stood before. An
// undo swaps the two, which is what makes the next undo a redo. The typing flag marks a record
// that later typed characters may extend.
struct Undo {
  bool valid = false;
  int pos = 0;
  std::u16string removed, inserted;
  bool typing = false;
};

struct EditData {
  std::u16string text;
  std::vector<Line> lines{Line{}};
  // The anchor is the end of the selection that stays put and the caret the end that moves. Either
  // may be the larger, so ranges are read through SelMin and SelMax; equal values mean no
  // selection.
  int anchor = 0, caret = 0;
  int topLine = 0;
  int xOffset = 0;
  RECT fmt{0, 0, 0, 0};
  // While this is set, ComputeFormatRect leaves fmt as it is. A new size, font or margin clears
  // it.
  bool fmtSet = false;
  int marginL = 1, marginR = 1;
  UINT limit = kDefaultLimit;
  WCHAR pwChar = 0;
  bool modified = false;
  Undo undo;
  HFONT font = nullptr;
  // Made by UpdateFont on its first call and deleted at WM_NCDESTROY. It keeps the font selected
  // between measurements.
  HDC measure = nullptr;
  int lineHeight = 12;
  std::unordered_map<char16_t, int> widths;
  bool focus = false;
  bool mouseDown = false;
  int wantX = -1;  // the x that Up and Down keep
};

bool Multi(HWND h) { return (StyleOf(h) & ES_MULTILINE) != 0; }
// A horizontal scroll bar turns wrapping off just as ES_AUTOHSCROLL does. Where this is true,
// ScrollToCaret leaves xOffset alone.
bool Wraps(HWND h) {
  DWORD s = StyleOf(h);
  return (s & ES_MULTILINE) && !(s & (ES_AUTOHSCROLL | WS_HSCROLL));
}

int CharWidth(EditData* d, char16_t c) {
  // The mask replaces the character before the surrogate test, so with a mask both halves of a
  // pair take its width. PaintEdit likewise draws one mask for each unit.
  if (d->pwChar) c = d->pwChar;
  if (c >= 0xDC00 && c <= 0xDFFF) return 0;  // the second half of a pair counts with the first
  auto it = d->widths.find(c);
  if (it != d->widths.end()) return it->second;
  SIZE s{0, 0};
  if (c == u'\t') {
    // A tab is as wide as four spaces wherever it stands in the line; there are no tab stops.
    GetTextExtentPoint32W(d->measure, u"    ", 4, &s);
  } else {
    GetTextExtentPoint32W(d->measure, reinterpret_cast<LPCWSTR>(&c), 1, &s);
  }
  d->widths[c] = s.cx;
  return s.cx;
}

// The range must lie within the text, and an empty range gives 0. Characters are measured one by
// one, so the sum takes no account of kerning.
int Width(EditData* d, int from, int to) {
  int w = 0;
  for (int i = from; i < to; ++i) w += CharWidth(d, d->text[static_cast<size_t>(i)]);
  return w;
}

// Only the measurements are renewed here. The caller has to compute the format rectangle and the
// lines again, since both depend on them.
void UpdateFont(HWND h, EditData* d) {
  if (!d->measure) d->measure = CreateCompatibleDC(nullptr);
  SelectObject(d->measure, PaintFont(d->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(d->measure, &tm);
  // The fallback keeps the height above zero, as VisibleLines and LineAtY divide by it.
  d->lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 12;
  d->widths.clear();
}

// Needs lineHeight, so UpdateFont must have run before. For a single line in a client area 24 high
// with lines of 16, extra is 8 and the text runs from 4 to 20. If the control is lower than a
// line, the text starts at the top and is cut below.
void ComputeFormatRect(HWND h, EditData* d) {
  if (d->fmtSet) return;
  RECT rc;
  GetClientRect(h, &rc);
  rc.left += d->marginL;
  rc.right -= d->marginR;
  if (!Multi(h)) {
    // a single line sits in the middle of the control
    int extra = (rc.bottom - rc.top) - d->lineHeight;
    if (extra > 0) rc.top += extra / 2;
    rc.bottom = rc.top + d->lineHeight;
  } else {
    rc.top += 1;
  }
  // Margins wider than the control would give a negative width; the rectangle is made empty
  // instead.
  if (rc.right < rc.left) rc.right = rc.left;
  d->fmt = rc;
}

bool IsSpace(char16_t c) { return IsBlank(c); }
// A line may wrap right after a character in this range, without a space.
bool IsCjk(char16_t c) { return c >= 0x2E80 && c <= 0x9FFF; }

// The visual lines of the paragraph that starts at s (a paragraph ends
// with a line break or the text).
void WrapParagraph(HWND h, EditData* d, int s, std::vector<Line>& out, int* next) {
  const std::u16string& t = d->text;
  int n = static_cast<int>(t.size());
  int e = s;
  while (e < n && t[static_cast<size_t>(e)] != u'\n') ++e;
  // Here e stands on the "\n" or at the end of the text, while body ends the visible part. A "\r"
  // is left out only directly before "\n"; alone it is an ordinary character.
  int brk = 0, body = e;
  if (e < n) {
    brk = 1;
    if (e > s && t[static_cast<size_t>(e - 1)] == u'\r') {
      brk = 2;
      body = e - 1;
    }
  }
  *next = e < n ? e + 1 : n;
  int width = d->fmt.right - d->fmt.left;
  // Without wrapping, or before there is any width to wrap to, the paragraph is one line.
  if (!Wraps(h) || width <= 0) {
    out.push_back(Line{s, body - s, brk});
    return;
  }
  int ls = s;
  while (true) {
    int w = 0, i = ls, lastBreak = -1;
    while (i < body) {
      int cw = CharWidth(d, t[static_cast<size_t>(i)]);
      // The first character of a line is taken even if it is too wide, so ls moves forward in each
      // round and the loop ends.
      if (w + cw > width && i > ls) break;
      w += cw;
      char16_t c = t[static_cast<size_t>(i)];
      ++i;
      // The break lies after the space, so the space stays at the end of the upper line. With
      // characters 10 wide and a width of 40, "ab cd" stops before "d", cuts at 3 and gives "ab "
      // and "cd".
      if (c == u' ' || IsCjk(c)) lastBreak = i;
    }
    if (i >= body) {
      out.push_back(Line{ls, body - ls, brk});
      return;
    }
    // A word longer than the line has no break point and is cut where the width ran out.
    int cut = (lastBreak > ls) ? lastBreak : i;
    out.push_back(Line{ls, cut - ls, 0});
    ls = cut;
  }
}

// Rebuilds the records for the whole text. Caret, selection and scroll position are not adjusted;
// that is left to the callers.
void Relayout(HWND h, EditData* d) {
  d->lines.clear();
  if (!Multi(h)) {
    d->lines.push_back(Line{0, static_cast<int>(d->text.size()), 0});
    return;
  }
  int s = 0, n = static_cast<int>(d->text.size());
  while (true) {
    int next;
    WrapParagraph(h, d, s, d->lines, &next);
    const Line& last = d->lines.back();
    if (last.brk == 0) break;
    s = next;
    // Text that ends with a break gets an empty last line for the caret to stand on: "a\r\n" gives
    // {0,1,2} and {3,0,0}.
    if (s >= n) {
      d->lines.push_back(Line{n, 0, 0});
      break;
    }
  }
}

int LineOf(EditData* d, int pos) {
  // the last line that starts at or before pos (a position at a soft wrap
  // belongs to the next line)
  auto it = std::upper_bound(d->lines.begin(), d->lines.end(), pos,
                             [](int p, const Line& l) { return p < l.start; });
  int i = static_cast<int>(it - d->lines.begin()) - 1;
  return std::max(0, i);
}

// A record with brk 0 continues in the next one, so walking back stops below the first line that
// ends with a real break.
int ParagraphStartLine(EditData* d, int line) {
  while (line > 0 && d->lines[static_cast<size_t>(line - 1)].brk == 0) --line;
  return line;
}

int ParagraphEndLine(EditData* d, int line) {
  int n = static_cast<int>(d->lines.size());
  while (line < n - 1 && d->lines[static_cast<size_t>(line)].brk == 0) ++line;
  return line;
}

// Counts whole lines only, and at least one, so that paging moves even in a very low control.
int VisibleLines(EditData* d) { return std::max(1, static_cast<int>((d->fmt.bottom - d->fmt.top) / d->lineHeight)); }

// The left edge of a line in client coordinates, with the horizontal scroll applied. With 100 of
// room and a line of 40, ES_CENTER adds 30 and ES_RIGHT adds 60; if both are set, ES_RIGHT wins.
int LineX(HWND h, EditData* d, int line) {
  DWORD s = StyleOf(h);
  const Line& l = d->lines[static_cast<size_t>(line)];
  int x = d->fmt.left - d->xOffset;
  if (s & (ES_CENTER | ES_RIGHT)) {
    int w = Width(d, l.start, l.start + l.len), room = d->fmt.right - d->fmt.left;
    if (s & ES_RIGHT) x += room - w;
    else x += (room - w) / 2;
  }
  return x;
}

POINT PosOf(HWND h, EditData* d, int pos) {
  int line = LineOf(d, pos);
  const Line& l = d->lines[static_cast<size_t>(line)];
  // A position inside a line break is shown at the end of the visible text.
  int end = std::min(pos, l.start + l.len);
  return POINT{LineX(h, d, line) + Width(d, l.start, end), d->fmt.top + (line - d->topLine) * d->lineHeight};
}

int LineAtY(EditData* d, int y) {
  int line = d->topLine + (y - d->fmt.top) / d->lineHeight;
  // Integer division rounds toward zero, so points above the rectangle need their own formula.
  // With top 1 and lines of 16, y = 0 gives the line above topLine and y = -16 the one before
  // that.
  if (y < d->fmt.top) line = d->topLine - 1 - (d->fmt.top - y - 1) / d->lineHeight;
  return std::clamp(line, 0, static_cast<int>(d->lines.size()) - 1);
}

int PosInLine(HWND h, EditData* d, int line, int x) {
  const Line& l = d->lines[static_cast<size_t>(line)];
  int cx = LineX(h, d, line);
  for (int i = l.start; i < l.start + l.len; ++i) {
    int w = CharWidth(d, d->text[static_cast<size_t>(i)]);
    // The middle of a character decides which side is meant: for one 10 wide, offsets 0 to 4 give
    // the position before it and 5 or more go on to the next.
    if (x < cx + (w + 1) / 2) return i;
    cx += w;
  }
  return l.start + l.len;
}

int PosFromPoint(HWND h, EditData* d, POINT pt) {
  int line = Multi(h) ? LineAtY(d, pt.y) : 0;
  return PosInLine(h, d, line, pt.x);
}

int SelMin(EditData* d) { return std::min(d->anchor, d->caret); }
int SelMax(EditData* d) { return std::max(d->anchor, d->caret); }

// INT_MAX as last means down to the bottom of the control, and it is tested before the arithmetic,
// which it would overflow. A single-line edit repaints its whole client area.
void InvalidateLines(HWND h, EditData* d, int first, int last) {
  RECT rc;
  GetClientRect(h, &rc);
  if (Multi(h)) {
    int top = d->fmt.top + (first - d->topLine) * d->lineHeight;
    int bottom = last == INT_MAX ? rc.bottom : d->fmt.top + (last - d->topLine + 1) * d->lineHeight;
    if (bottom <= rc.top || top >= rc.bottom) return;
    rc.top = std::max<LONG>(rc.top, top);
    rc.bottom = std::min<LONG>(rc.bottom, bottom);
  }
  InvalidateRect(h, &rc, FALSE);
}

void PlaceCaret(HWND h, EditData* d) {
  // The system caret belongs to the window with the focus; moving it from here without the focus
  // would disturb another control.
  if (!d->focus) return;
  POINT p = PosOf(h, d, d->caret);
  SetCaretPos(p.x, p.y);
}

void UpdateScrollBars(HWND h, EditData* d) {
  DWORD s = StyleOf(h);
  if (s & WS_VSCROLL) {
    // The bar counts in lines. With a maximum of count - 1 and a page of the visible lines, the
    // thumb stops at count - visible: 50 lines with 10 visible end at 40, the same bound that
    // Scroll uses.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                  static_cast<int>(d->lines.size()) - 1, static_cast<UINT>(VisibleLines(d)), d->topLine, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  if (s & WS_HSCROLL) {
    int widest = 0;
    // A horizontal bar needs the widest line, so the whole text is measured on each call.
    for (const Line& l : d->lines) widest = std::max(widest, Width(d, l.start, l.start + l.len));
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, widest,
                  static_cast<UINT>(std::max<LONG>(1, d->fmt.right - d->fmt.left)), d->xOffset, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

// Scrolls so that the caret shows; true when the view moved.
bool ScrollToCaret(HWND h, EditData* d) {
  bool moved = false;
  if (Multi(h)) {
    int line = LineOf(d, d->caret), vis = VisibleLines(d);
    int top = d->topLine;
    if (line < top) top = line;
    else if (line >= top + vis) top = line - vis + 1;
    if (top != d->topLine) {
      d->topLine = top;
      moved = true;
    }
  }
  if (!Wraps(h)) {
    POINT p = PosOf(h, d, d->caret);
    int room = d->fmt.right - d->fmt.left;
    int x = p.x - d->fmt.left;
    int off = d->xOffset;
    // The view jumps a quarter of the width further than needed, so that typing at the edge does
    // not scroll at each character. With room 100, offset 0 and the caret at 110, the offset
    // becomes 36 and the caret shows at 74.
    if (x < 0) off = std::max(0, off + x - room / 4);
    else if (x >= room) off = off + x - room + room / 4 + 1;
    if (off != d->xOffset) {
      d->xOffset = off;
      moved = true;
    }
  }
  if (moved) {
    InvalidateRect(h, nullptr, FALSE);
    UpdateScrollBars(h, d);
  }
  return moved;
}

// Positions outside the text are clamped, and an anchor behind the caret is kept as a backward
// selection. No notification is sent.
void SetSel(HWND h, EditData* d, int anchor, int caret, bool scroll = true) {
  int n = static_cast<int>(d->text.size());
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  int oldLo = SelMin(d), oldHi = SelMax(d);
  d->anchor = anchor;
  d->caret = caret;
  int lo = std::min(oldLo, SelMin(d)), hi = std::max(oldHi, SelMax(d));
  // The old and the new selection are repainted as one range. Only an empty selection that stays
  // where it was needs no repaint.
  if (lo != hi || oldLo != oldHi) InvalidateLines(h, d, LineOf(d, lo), LineOf(d, hi));
  if (scroll) ScrollToCaret(h, d);
  PlaceCaret(h, d);
}

// Replaces [a, b) with ins: the paragraphs it touches are wrapped again,
// the lines after them shifted.
void ReplaceRaw(HWND h, EditData* d, int a, int b, const std::u16string& ins) {
  // Expects 0 <= a <= b <= text size. Anchor and caret are left as they were, so the caller must
  // set them to fit the new text.
  if (!Multi(h)) {
    d->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
    d->lines[0] = Line{0, static_cast<int>(d->text.size()), 0};
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  // The range of affected lines has to be found while the records still describe the old text.
  int firstLine = ParagraphStartLine(d, LineOf(d, a));
  // a change next to a "\r\n" may join or split it: take the paragraph before too
  if (firstLine > 0 && a == d->lines[static_cast<size_t>(firstLine)].start) firstLine = ParagraphStartLine(d, firstLine - 1);
  int lastLine = ParagraphEndLine(d, LineOf(d, b));
  int oldCount = static_cast<int>(d->lines.size());
  int paraStart = d->lines[static_cast<size_t>(firstLine)].start;
  const Line& endLine = d->lines[static_cast<size_t>(lastLine)];
  int oldEnd = endLine.start + endLine.len + endLine.brk;  // just past the paragraph
  bool lastIsText = lastLine == oldCount - 1;
  // Replacing 2 units by 5 gives delta 3, so a paragraph that ended at 10 now ends at 13.
  int delta = static_cast<int>(ins.size()) - (b - a);
  d->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
  int newEnd = oldEnd + delta;
  int n = static_cast<int>(d->text.size());
  std::vector<Line> fresh;
  int s = paraStart;
  // The inserted text may hold breaks of its own, so paragraphs are wrapped until the new end of
  // the touched range is reached.
  while (true) {
    int next;
    WrapParagraph(h, d, s, fresh, &next);
    if (fresh.back().brk == 0) break;
    s = next;
    if (s >= newEnd) {
      // As in Relayout, a text ending with a break needs its empty last line; elsewhere the
      // untouched lines simply follow.
      if (s >= n && lastIsText) fresh.push_back(Line{n, 0, 0});
      break;
    }
  }
  d->lines.erase(d->lines.begin() + firstLine, d->lines.begin() + lastLine + 1);
  // After the erase, firstLine is the index of the first untouched line, so only old records are
  // shifted. The fresh ones already hold new positions and go in afterwards.
  for (size_t i = static_cast<size_t>(firstLine); i < d->lines.size(); ++i) d->lines[i].start += delta;
  d->lines.insert(d->lines.begin() + firstLine, fresh.begin(), fresh.end());
  if (d->lines.empty()) d->lines.push_back(Line{0, 0, 0});
  int newCount = static_cast<int>(d->lines.size());
  // When the number of lines changes, everything below has moved and is repainted; otherwise only
  // the wrapped paragraphs are.
  if (newCount != oldCount) InvalidateLines(h, d, firstLine, INT_MAX);
  else InvalidateLines(h, d, firstLine, firstLine + static_cast<int>(fresh.size()) - 1);
  if (d->topLine > newCount - 1) d->topLine = std::max(0, newCount - 1);
  if (newCount != oldCount) UpdateScrollBars(h, d);
}

// A single-line edit keeps only what comes before the first break: "ab\r\ncd" becomes "ab". The
// case styles work on one UTF-16 unit at a time.
std::u16string Filter(HWND h, std::u16string s) {
  DWORD style = StyleOf(h);
  if (!Multi(h)) {
    size_t cut = s.find_first_of(u"\r\n");
    if (cut != std::u16string::npos) s.resize(cut);
  }
  if (style & ES_UPPERCASE)
    for (auto& c : s) c = static_cast<char16_t>(towupper(c));
  if (style & ES_LOWERCASE)
    for (auto& c : s) c = static_cast<char16_t>(towlower(c));
  return s;
}

// The user's (or EM_REPLACESEL's) change of the selection into ins: the
// limit cuts it (EN_MAXTEXT), EN_UPDATE and EN_CHANGE follow.
bool ReplaceSel(HWND h, EditData* d, std::u16string ins, bool canUndo, bool typing) {
  int a = SelMin(d), b = SelMax(d);
  int len = static_cast<int>(d->text.size());
  // The selected text makes room for the new. With limit 10, length 9 and 3 selected, 4 units fit.
  // The result can be negative, since SetText does not apply the limit; then nothing fits.
  long long room = static_cast<long long>(d->limit) - (len - (b - a));
  bool cut = false;
  if (room < static_cast<long long>(ins.size())) {
    ins.resize(static_cast<size_t>(std::max<long long>(0, room)));
    // never split a surrogate pair or a "\r\n"
    if (!ins.empty() && ins.back() >= 0xD800 && ins.back() <= 0xDBFF) ins.pop_back();
    // A "\r" at the cut would be left without its "\n" and no longer count as a line break.
    if (!ins.empty() && ins.back() == u'\r') ins.pop_back();
    cut = true;
  }
  // Nothing to insert and nothing to remove: the text, the undo record and the modified flag stay,
  // and only a hit limit is reported.
  if (ins.empty() && a == b) {
    if (cut) NotifyParent(h, EN_MAXTEXT);
    return false;
  }
  std::u16string removed = d->text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  if (canUndo) {
    // Characters typed one after another form one undo step. "a" at 5 and then "b" at 6 leave a
    // record at 5 with "ab". A replaced selection or a caret moved elsewhere starts a new record.
    if (typing && d->undo.valid && d->undo.typing && removed.empty() &&
        d->undo.pos + static_cast<int>(d->undo.inserted.size()) == a) {
      d->undo.inserted += ins;
    } else {
      d->undo = Undo{true, a, removed, ins, typing};
    }
  }
  ReplaceRaw(h, d, a, b, ins);
  d->modified = true;
  int pos = a + static_cast<int>(ins.size());
  d->anchor = d->caret = pos;
  ScrollToCaret(h, d);
  PlaceCaret(h, d);
  // The parent is told only after text, lines and caret agree, because its handler may query the
  // control.
  NotifyParent(h, EN_UPDATE);
  NotifyParent(h, EN_CHANGE);
  if (cut) NotifyParent(h, EN_MAXTEXT);
  return true;
}

bool ReadOnly(HWND h) { return (StyleOf(h) & ES_READONLY) != 0; }

void Copy(HWND h, EditData* d) {
  if (d->pwChar || SelMin(d) == SelMax(d)) return;  // a password never leaves the control
  std::u16string s = d->text.substr(static_cast<size_t>(SelMin(d)), static_cast<size_t>(SelMax(d) - SelMin(d)));
  // The clipboard is emptied only after it has been opened, so a failed open keeps its old
  // contents.
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  SetClipboardText(s.c_str());
  CloseClipboard();
}

void Paste(HWND h, EditData* d) {
  if (ReadOnly(h)) return;
  if (!OpenClipboard(h)) return;
  std::u16string s = GetClipboardText();
  // Closed before the text changes, since ReplaceSel notifies the parent, whose handler may want
  // the clipboard itself.
  CloseClipboard();
  if (s.empty()) return;
  ReplaceSel(h, d, Filter(h, s), true, false);
}

void UndoEdit(HWND h, EditData* d) {
  if (!d->undo.valid || ReadOnly(h)) return;
  // A copy is needed because the record is overwritten below while its strings are still in use.
  // If "abc" at 2 was replaced by "X", [2,3) becomes "abc" again and the new record removes "X"
  // and inserts "abc".
  Undo u = d->undo;
  int a = u.pos, b = u.pos + static_cast<int>(u.inserted.size());
  if (b > static_cast<int>(d->text.size())) return;
  ReplaceRaw(h, d, a, b, u.removed);
  d->undo = Undo{true, a, u.inserted, u.removed, false};
  d->modified = true;
  // The restored text ends up selected, with the caret at its end.
  d->anchor = a;
  d->caret = a + static_cast<int>(u.removed.size());
  ScrollToCaret(h, d);
  PlaceCaret(h, d);
  NotifyParent(h, EN_UPDATE);
  NotifyParent(h, EN_CHANGE);
}

// The edit's own menu at a screen point (-1: at the caret, from the
// keyboard); each command is the message it sends, Select All is EM_SETSEL.
void ContextMenu(HWND h, EditData* d, LPARAM lParam) {
  if (GetFocus() != h) SetFocus(h);
  // Taking the focus runs handlers in other windows, and one of them may destroy this control.
  if (!IsWindow(h)) return;
  const bool ro = ReadOnly(h), pw = d->pwChar != 0, sel = SelMin(d) != SelMax(d);
  const int n = static_cast<int>(d->text.size());
  HMENU menu = CreatePopupMenu();
  // The menu identifiers are message numbers, so the chosen one can be sent as it is.
  auto add = [menu](UINT id, LPCWSTR text, bool on) {
    AppendMenuW(menu, MF_STRING | (on ? MF_ENABLED : MF_GRAYED), id, text);
  };
  add(WM_UNDO, u"撤消(&U)", d->undo.valid && !ro);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(WM_CUT, u"剪切(&T)", sel && !ro && !pw);
  add(WM_COPY, u"复制(&C)", sel && !pw);
  add(WM_PASTE, u"粘贴(&P)", !ro && IsClipboardFormatAvailable(CF_UNICODETEXT));
  add(WM_CLEAR, u"删除(&D)", sel && !ro);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(EM_SETSEL, u"全选(&A)", n > 0 && (SelMin(d) != 0 || SelMax(d) != n));
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (lParam == -1) {
    pt = PosOf(h, d, d->caret);
    // One line lower, so that the menu opens below the caret and does not cover it.
    pt.y += d->lineHeight;
    ClientToScreen(h, &pt);
  }
  const UINT cmd =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, 0, h, nullptr));
  DestroyMenu(menu);
  // Zero means the menu was dismissed. The menu runs its own message loop, during which the window
  // may have gone; d must not be used then either.
  if (cmd == 0 || !IsWindow(h)) return;
  if (cmd == EM_SETSEL)
    SendMessageW(h, EM_SETSEL, 0, -1);
  else
    SendMessageW(h, cmd, 0, 0);
}

int Prev(EditData* d, int p) { return PrevPos(d->text, p); }
int Next(EditData* d, int p) { return NextPos(d->text, p); }

// The movement keys only work out a target, and the end of the function moves the caret there.
// Delete and Insert do their work and return before that.
void KeyDown(HWND h, EditData* d, UINT vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int to = d->caret;
  bool keepX = false;
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
      to = ArrowTarget(d->text, d->caret, SelMin(d), SelMax(d), vk == VK_RIGHT, shift, ctrl);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!Multi(h)) {
        // With a single line there is nowhere to go up or down, so these keys step one position
        // back or forward.
        to = (vk == VK_UP || vk == VK_PRIOR) ? Prev(d, d->caret) : Next(d, d->caret);
        break;
      }
      int line = LineOf(d, d->caret);
      int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : VisibleLines(d);
      int target = (vk == VK_UP || vk == VK_PRIOR) ? line - step : line + step;
      target = std::clamp(target, 0, static_cast<int>(d->lines.size()) - 1);
      // The column is taken at the first vertical step and kept for the following ones, so passing
      // a short line does not lose it. The other movement keys and typing reset it to -1.
      if (d->wantX < 0) d->wantX = PosOf(h, d, d->caret).x;
      to = PosInLine(h, d, target, d->wantX);
      keepX = true;
      break;
    }
    case VK_HOME:
      // Home and End work on the visual line, so in wrapped text they stop at the soft wrap.
      to = ctrl ? 0 : d->lines[static_cast<size_t>(LineOf(d, d->caret))].start;
      break;
    case VK_END: {
      if (ctrl) {
        to = static_cast<int>(d->text.size());
      } else {
        const Line& l = d->lines[static_cast<size_t>(LineOf(d, d->caret))];
        to = l.start + l.len;
      }
      break;
    }
    case VK_DELETE:
      if (ReadOnly(h)) return;
      if (shift) {
        SendMessageW(h, WM_CUT, 0, 0);
        return;
      }
      if (!SelectForDelete(d, d->text, true, ctrl)) return;
      ReplaceSel(h, d, u"", true, false);
      return;
    case VK_INSERT:
      InsertKey(h, ctrl, shift);
      return;
    default:
      return;
  }
  if (!keepX) d->wantX = -1;
  // With Shift the anchor stays and the selection grows or shrinks; without it both ends meet at
  // the target.
  SetSel(h, d, shift ? d->anchor : to, to);
}

void Char(HWND h, EditData* d, char16_t c) {
  switch (c) {
    case 0x01:  // Ctrl+A
      SetSel(h, d, 0, static_cast<int>(d->text.size()));
      return;
    case 0x03:  // Ctrl+C
      // The clipboard commands go out as messages, so a window procedure that subclasses the
      // control sees them as well.
      SendMessageW(h, WM_COPY, 0, 0);
      return;
    case 0x16:  // Ctrl+V
      SendMessageW(h, WM_PASTE, 0, 0);
      return;
    case 0x18:  // Ctrl+X
      SendMessageW(h, WM_CUT, 0, 0);
      return;
    case 0x1A:  // Ctrl+Z
      SendMessageW(h, WM_UNDO, 0, 0);
      return;
    default:
      break;
  }
  // This test comes after the commands above, so selecting all and copying still work in a
  // read-only edit. Cut, paste and undo test the style themselves.
  if (ReadOnly(h)) return;
  d->wantX = -1;
  if (c == 0x08 || c == 0x7F) {  // Backspace, Ctrl+Backspace
    if (!SelectForDelete(d, d->text, false, c == 0x7F)) return;
    ReplaceSel(h, d, u"", true, false);
    return;
  }
  // Either code is stored as "\r\n", the break that the line records expect. A single-line edit
  // ignores the key.
  if (c == u'\r' || c == u'\n') {
    if (Multi(h)) ReplaceSel(h, d, u"\r\n", true, true);
    return;
  }
  if (c == u'\t') {
    if (Multi(h)) ReplaceSel(h, d, u"\t", true, true);
    return;
  }
  if (c < 0x20) return;
  // Only ASCII digits pass, and this test applies to typed characters, after Backspace has been
  // dealt with.
  if ((StyleOf(h) & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
    MessageBeep(static_cast<UINT>(-1));
    return;
  }
  ReplaceSel(h, d, Filter(h, std::u16string(1, c)), true, true);
}

void PaintEdit(HWND h, HDC dc, EditData* d) {
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  bool disabled = !IsWindowEnabled(h);
  // The parent may choose colours through this call, which is why the grey text colour of a
  // disabled control is set after it.
  HBRUSH br = CtlColor(h, (disabled || ReadOnly(h)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
  RECT rc;
  GetClientRect(h, &rc);
  if (br) FillRect(dc, &rc, br);
  if (disabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT clip = d->fmt;
  // A multi-line edit also shows the part of a line that fits below the last whole one, hence one
  // line more than VisibleLines in the loop.
  if (Multi(h)) clip.bottom = rc.bottom;
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  RECT paint;
  GetClipBox(dc, &paint);
  int vis = VisibleLines(d) + 1;
  int lo = SelMin(d), hi = SelMax(d);
  // Without the focus the selection is kept but not drawn, unless ES_NOHIDESEL asks for it. The
  // focus messages repaint for this reason.
  bool showSel = (d->focus || (StyleOf(h) & ES_NOHIDESEL)) && lo != hi;
  SetBkMode(dc, TRANSPARENT);
  std::u16string shown;
  for (int line = d->topLine; line < static_cast<int>(d->lines.size()) && line < d->topLine + vis; ++line) {
    const Line& l = d->lines[static_cast<size_t>(line)];
    int y = d->fmt.top + (line - d->topLine) * d->lineHeight;
    if (y >= paint.bottom || y + d->lineHeight <= paint.top) continue;
    int x = LineX(h, d, line);
    shown.assign(d->text, static_cast<size_t>(l.start), static_cast<size_t>(l.len));
    if (d->pwChar) std::fill(shown.begin(), shown.end(), d->pwChar);
    for (auto& c : shown)
      if (c == u'\t') c = u' ';
    // up to three runs: before, inside and after the selection
    int cuts[4] = {l.start, std::clamp(lo, l.start, l.start + l.len), std::clamp(hi, l.start, l.start + l.len),
                   l.start + l.len};
    if (!showSel) cuts[1] = cuts[2] = cuts[3];
    // For a line from 10 to 20 and a selection from 13 to 30, the cuts are 10, 13, 20, 20: plain
    // text up to 13, highlighted to 20, and an empty third run. With no selection shown, the first
    // run is the whole line.
    for (int k = 0; k < 3; ++k) {
      int a = cuts[k], b = cuts[k + 1];
      if (a >= b) continue;
      int w = Width(d, a, b);
      if (k == 1) {
        RECT sr{x, y, x + w, y + d->lineHeight};
        FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutW(dc, x, y, shown.c_str() + (a - l.start), b - a);
        SetTextColor(dc, old);
      } else {
        TextOutW(dc, x, y, shown.c_str() + (a - l.start), b - a);
      }
      x += w;
    }
    // a selected line break shows as a little block
    if (showSel && l.brk && lo <= l.start + l.len && hi > l.start + l.len) {
      RECT sr{x, y, x + 4, y + d->lineHeight};
      FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
  }
  RestoreDC(dc, saved);
}

// Null counts as empty text. Neither the limit nor Filter is applied, and the undo record goes
// because its positions belong to the old text. Telling the parent is left to the caller:
// WM_SETTEXT does, WM_CREATE does not.
void SetText(HWND h, EditData* d, LPCWSTR s) {
  d->text = s ? std::u16string(s) : std::u16string();
  Relayout(h, d);
  d->anchor = d->caret = 0;
  d->topLine = 0;
  d->xOffset = 0;
  d->undo = Undo{};
  d->modified = false;
  InvalidateRect(h, nullptr, FALSE);
  UpdateScrollBars(h, d);
  PlaceCaret(h, d);
}

// Moves the view but not the caret's text position. The vertical position runs in lines, the
// horizontal one in pixels with the width of "x" as its step. The parent hears of it only when the
// position really changed.
void Scroll(HWND h, EditData* d, int bar, int code, int thumb) {
  if (bar == SB_VERT && Multi(h)) {
    int n = static_cast<int>(d->lines.size()), vis = VisibleLines(d);
    std::optional<int> to = ScrollTarget(static_cast<UINT>(code), d->topLine, 1, vis, n - vis, thumb);
    if (!to) return;
    int top = std::clamp(*to, 0, std::max(0, n - vis));
    if (top == d->topLine) return;
    d->topLine = top;
    NotifyParent(h, EN_VSCROLL);
  } else if (bar == SB_HORZ) {
    int room = d->fmt.right - d->fmt.left;
    int avg = std::max(1, CharWidth(d, u'x'));
    std::optional<int> to = ScrollTarget(static_cast<UINT>(code), d->xOffset, avg, room, std::nullopt, thumb);
    if (!to) return;
    int off = std::max(0, *to);
    if (off == d->xOffset) return;
    d->xOffset = off;
    NotifyParent(h, EN_HSCROLL);
  } else {
    return;
  }
  InvalidateRect(h, nullptr, FALSE);
  UpdateScrollBars(h, d);
  PlaceCaret(h, d);
}

}  // namespace

namespace {

// Creation, destruction, size and the dialog code.
LRESULT OnLifetime(HWND h, EditData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      // On entry d is still null for this message; the state begins to exist here.
      d = Attach<EditData>(h);
      EnsureClassCursor(h, IDC_IBEAM);
      DWORD style = StyleOf(h);
      // The password style has no effect on a multi-line edit.
      if ((style & ES_PASSWORD) && !(style & ES_MULTILINE)) d->pwChar = u'*';
      UpdateFont(h, d);
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_CREATE: {
      // The wrapping in SetText needs the width of the format rectangle, so that comes first.
      ComputeFormatRect(h, d);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetText(h, d, cs ? cs->lpszName : nullptr);
      return 0;
    }
    case WM_NCDESTROY:
      if (d->measure) DeleteDC(d->measure);
      Detach<EditData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_SIZE:
      // A resize drops a fixed format rectangle in favour of one derived from the client area, and
      // the new width means wrapping all lines again.
      d->fmtSet = false;
      ComputeFormatRect(h, d);
      Relayout(h, d);
      ScrollToCaret(h, d);
      UpdateScrollBars(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return EditDialogCode(h, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Painting and the font.
LRESULT OnPaintAndFont(HWND h, EditData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      // PaintEdit fills the whole client area itself, so erasing beforehand would only cause
      // flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintEdit(h, dc, d); });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      UpdateFont(h, d);
      d->fmtSet = false;
      ComputeFormatRect(h, d);
      Relayout(h, d);
      if (d->focus) {
        // A caret's height is fixed when it is created, so a new font needs a new caret, which
        // starts hidden and has to be shown.
        CreateCaret(h, nullptr, 1, d->lineHeight);
        PlaceCaret(h, d);
        ShowCaret(h);
      }
      UpdateScrollBars(h, d);
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The window text.
LRESULT OnWindowText(HWND h, EditData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT:
      SetText(h, d, reinterpret_cast<LPCWSTR>(lParam));
      NotifyParent(h, EN_UPDATE);
      NotifyParent(h, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT:
      if (!lParam || wParam == 0) return 0;
      return CopyOut(d->text, reinterpret_cast<LPWSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(d->text.size());
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Focus, the mouse and the scroll bars.
LRESULT OnFocusMouseAndScrolling(HWND h, EditData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      d->focus = true;
      CreateCaret(h, nullptr, 1, d->lineHeight);
      PlaceCaret(h, d);
      ShowCaret(h);
      if (SelMin(d) != SelMax(d)) InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focus = false;
      EndMouseSelection(h, d);
      DestroyCaret();
      if (SelMin(d) != SelMax(d) && !(StyleOf(h) & ES_NOHIDESEL)) InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      SelectWithMouse(
          h, d, msg, wParam, lParam, [&](POINT pt) { return PosFromPoint(h, d, pt); },
          [&](int anchor, int caret) { SetSel(h, d, anchor, caret); });
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int p = PosFromPoint(h, d, pt);
      const auto& t = d->text;
      // The word reaches to the nearest blanks on both sides of the position. In "ab cd" position
      // 4 selects 3 to 5; a click on the blank itself selects the "ab" before it.
      int n = static_cast<int>(t.size()), a = p, b = p;
      while (a > 0 && !IsSpace(t[static_cast<size_t>(a - 1)])) --a;
      while (b < n && !IsSpace(t[static_cast<size_t>(b)])) ++b;
      SetSel(h, d, a, b);
      d->mouseDown = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      if (!Multi(h)) return 0;
      int lines = WheelLines(wParam);
      // Scrolling line by line lets Scroll stop at the ends and sends EN_VSCROLL for each line
      // moved.
      for (int i = 0; i < std::abs(lines); ++i) Scroll(h, d, SB_VERT, lines < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
      Scroll(h, d, bar, LOWORD(wParam), ThumbPosition(h, bar, wParam));
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Keys, the clipboard, the context menu and undo.
LRESULT OnKeysAndEditing(HWND h, EditData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
      KeyDown(h, d, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      Char(h, d, static_cast<char16_t>(wParam));
      return 0;
    case WM_CUT:
      // The password test is needed here too: Copy would merely return, and the text would then be
      // deleted without having been copied.
      if (d->pwChar || ReadOnly(h) || SelMin(d) == SelMax(d)) return 0;
      Copy(h, d);
      ReplaceSel(h, d, u"", true, false);
      return 0;
    case WM_COPY:
      Copy(h, d);
      return 0;
    case WM_PASTE:
      Paste(h, d);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(h) && SelMin(d) != SelMax(d)) ReplaceSel(h, d, u"", true, false);
      return 0;
    case WM_CONTEXTMENU:
      ContextMenu(h, d, lParam);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      UndoEdit(h, d);
      // A successful undo leaves a record for the redo, so the result is true then as well.
      return d->undo.valid;
    case EM_CANUNDO:
      return d->undo.valid;
    case EM_EMPTYUNDOBUFFER:
      d->undo = Undo{};
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on the selection, the limit, lines and scrolling.
LRESULT OnSelectionAndLines(HWND h, EditData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETSEL:
      return AnswerGetSel(SelMin(d), SelMax(d), wParam, lParam);
    case EM_SETSEL: {
      int a = static_cast<int>(wParam), b = static_cast<int>(lParam);
      int n = static_cast<int>(d->text.size());
      if (a < 0) {
        // The selection collapses to the caret, which stays where it is.
        SetSel(h, d, d->caret, d->caret, false);  // -1: no selection
        return 0;
      }
      // A negative end means the end of the text, so 0 and -1 select everything. The view is not
      // scrolled; EM_SCROLLCARET does that.
      if (b < 0) b = n;
      SetSel(h, d, a, b, false);
      return 0;
    }
    case EM_REPLACESEL:
      if (!lParam) return 0;
      // There is no read-only test, so a program can change text that the user can't. A zero
      // wParam leaves the undo record as it was.
      ReplaceSel(h, d, Filter(h, reinterpret_cast<LPCWSTR>(lParam)), wParam != 0, false);
      return 0;
    case EM_LIMITTEXT:
      // Zero stands for the largest limit. The minimum is taken before the cast, which could
      // otherwise drop high bits. Text already longer is not cut.
      d->limit = wParam == 0 ? kMaxLimit : static_cast<UINT>(std::min<WPARAM>(wParam, kMaxLimit));
      return 0;
    case EM_GETLIMITTEXT:
      return d->limit;
    case EM_GETLINECOUNT:
      return Multi(h) ? static_cast<LRESULT>(d->lines.size()) : 1;
    case EM_LINEINDEX:
      return LineStart(d->lines, wParam, [&] { return LineOf(d, d->caret); });
    case EM_LINEFROMCHAR: {
      int p = static_cast<int>(wParam);
      if (p < 0) p = SelMin(d);
      return LineOf(d, std::min(p, static_cast<int>(d->text.size())));
    }
    case EM_LINELENGTH: {
      int p = static_cast<int>(wParam);
      if (p < 0) {
        // the characters of the selected lines that are not selected
        int a = LineOf(d, SelMin(d)), b = LineOf(d, SelMax(d));
        // With lines {0,5,2} and {7,6,0} and a selection from 2 to 9, before is 2 and after is 4,
        // so the answer is 6.
        int before = SelMin(d) - d->lines[static_cast<size_t>(a)].start;
        const Line& lb = d->lines[static_cast<size_t>(b)];
        int after = std::max(0, lb.start + lb.len - SelMax(d));
        return before + after;
      }
      if (p > static_cast<int>(d->text.size())) return 0;
      return d->lines[static_cast<size_t>(LineOf(d, p))].len;
    }
    case EM_GETLINE: {
      if (!lParam) return 0;
      int line = Multi(h) ? static_cast<int>(wParam) : 0;
      if (line < 0 || line >= static_cast<int>(d->lines.size())) return 0;
      const Line& l = d->lines[static_cast<size_t>(line)];
      return CopyLineOut(d->text.data() + l.start, l.len, lParam);
    }
    case EM_GETFIRSTVISIBLELINE:
      // For a single line the answer is a character, not a line: the one found at the left edge of
      // the format rectangle.
      return Multi(h) ? d->topLine : PosInLine(h, d, 0, d->fmt.left);
    case EM_LINESCROLL:
      if (!Multi(h)) return FALSE;
      {
        int n = static_cast<int>(d->lines.size());
        // Here the last line may be scrolled right to the top, further than Scroll allows.
        int top = std::clamp(d->topLine + static_cast<int>(lParam), 0, std::max(0, n - 1));
        int off = std::max(0, d->xOffset + static_cast<int>(wParam) * std::max(1, CharWidth(d, u'x')));
        if (top != d->topLine || (off != d->xOffset && !Wraps(h))) {
          d->topLine = top;
          if (!Wraps(h)) d->xOffset = off;
          InvalidateRect(h, nullptr, FALSE);
          UpdateScrollBars(h, d);
          PlaceCaret(h, d);
        }
      }
      return TRUE;
    case EM_SCROLL: {
      if (!Multi(h)) return FALSE;
      int before = d->topLine;
      Scroll(h, d, SB_VERT, static_cast<int>(wParam), 0);
      // The low word holds how many lines the view really moved, which is 0 at either end of the
      // text.
      return MAKELRESULT(d->topLine - before, TRUE);
    }
    case EM_SCROLLCARET:
      ScrollToCaret(h, d);
      PlaceCaret(h, d);
      return TRUE;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on state, the password character, margins and positions.
LRESULT OnStateAndGeometry(HWND h, EditData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETMODIFY:
      return d->modified;
    case EM_SETMODIFY:
      d->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      SetStyleBit(h, ES_READONLY, wParam != 0);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      if (Multi(h)) return 0;
      d->pwChar = static_cast<WCHAR>(wParam);
      SetStyleBit(h, ES_PASSWORD, wParam != 0);
      // CharWidth measures the mask in place of the characters, so the caret's index stays while
      // its pixel position changes.
      d->widths.clear();
      Relayout(h, d);
      InvalidateRect(h, nullptr, FALSE);
      PlaceCaret(h, d);
      return 0;
    case EM_GETPASSWORDCHAR:
      return d->pwChar;
    case EM_SETMARGINS: {
      // A margin changes only if its flag is given, and EC_USEFONTINFO stands for one pixel here.
      if (wParam & EC_LEFTMARGIN) d->marginL = LOWORD(lParam) == EC_USEFONTINFO ? 1 : LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) d->marginR = HIWORD(lParam) == EC_USEFONTINFO ? 1 : HIWORD(lParam);
      d->fmtSet = false;
      ComputeFormatRect(h, d);
      Relayout(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case EM_GETMARGINS:
      return MAKELRESULT(d->marginL, d->marginR);
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = d->fmt;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      SetFormatRect(d, lParam, [&] { ComputeFormatRect(h, d); });
      Relayout(h, d);
      ScrollToCaret(h, d);
      // The variant without repaint differs only in this line, though ScrollToCaret may still
      // invalidate when the view moves.
      if (msg == EM_SETRECT) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case EM_POSFROMCHAR: {
      int p = static_cast<int>(wParam);
      // The position just past the last character is valid and gives the place where the caret
      // stands at the end of the text.
      if (p < 0 || p > static_cast<int>(d->text.size())) return -1;
      return PackPoint(PosOf(h, d, p));
    }
    case EM_CHARFROMPOS: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int p = PosFromPoint(h, d, pt);
      return PackCharAndLine(p, LineOf(d, p));
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<EditData>(h);
  // Messages can arrive before WM_NCCREATE and after WM_NCDESTROY, when there is no state. They
  // get the default handling, so the handlers may rely on d, apart from the creation case that
  // makes it.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_NCDESTROY:
    case WM_SIZE:
    case WM_GETDLGCODE:
      return OnLifetime(h, d, msg, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
      return OnPaintAndFont(h, d, msg, wParam, lParam);
    case WM_GETFONT:
    case WM_ENABLE:
      return CommonControlMessage(h, msg, d->font);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return OnWindowText(h, d, msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
      return OnFocusMouseAndScrolling(h, d, msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_CONTEXTMENU:
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_EMPTYUNDOBUFFER:
      return OnKeysAndEditing(h, d, msg, wParam, lParam);
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_LIMITTEXT:
    case EM_GETLIMITTEXT:
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET:
      return OnSelectionAndLines(h, d, msg, wParam, lParam);
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_SETREADONLY:
    case EM_SETPASSWORDCHAR:
    case EM_GETPASSWORDCHAR:
    case EM_SETMARGINS:
    case EM_GETMARGINS:
    case EM_GETRECT:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
      return OnStateAndGeometry(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
