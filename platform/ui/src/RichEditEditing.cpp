// The rich edit's notifications, caret and scrolling, and changes of its text with undo.
#include "RichEditInternal.h"

#include "ControlCommon.h"

namespace qtui::ctl::richedit {

// ---- notifications -------------------------------------------------------------------------------------------

void Notify(HWND h, RichData* d, UINT code) {
  // Change, update and scroll codes reach the parent only if it asked for them in the event mask.
  // Other codes pass unfiltered.
  if (code == EN_CHANGE && !(d->eventMask & ENM_CHANGE)) return;
  if (code == EN_UPDATE && !(d->eventMask & ENM_UPDATE)) return;
  if ((code == EN_VSCROLL || code == EN_HSCROLL) && !(d->eventMask & ENM_SCROLL)) return;
  NotifyParent(h, static_cast<int>(code));
}

// Sums up the selection by counting object characters; what remains is text. One object among
// three letters gives SEL_OBJECT, SEL_TEXT and SEL_MULTICHAR, while two objects alone give
// SEL_OBJECT and SEL_MULTIOBJECT.
WORD SelType(RichData* d) {
  int a = SelMin(d), b = SelMax(d);
  if (a == b) return SEL_EMPTY;
  WORD t = 0;
  int objects = 0;
  for (int i = a; i < b; ++i)
    if (d->doc.Text()[static_cast<size_t>(i)] == kObjectChar) ++objects;
  if (objects) t |= objects > 1 ? SEL_MULTIOBJECT | SEL_OBJECT : SEL_OBJECT;
  if (b - a > objects) t |= (b - a - objects) > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT;
  return t;
}

void NotifySelChange(HWND h, RichData* d) {
  CHARRANGE cr{SelMin(d), SelMax(d)};
  if (cr.cpMin == d->notified.cpMin && cr.cpMax == d->notified.cpMax) return;
  // Remembered even when the parent isn't listening, so switching the event on later doesn't
  // report an old move. Callers may call this freely, because an unchanged range returns above.
  d->notified = cr;
  if (!(d->eventMask & ENM_SELCHANGE)) return;
  SELCHANGE sc{};
  sc.chrg = cr;
  sc.seltyp = SelType(d);
  NotifyParent(h, &sc.nmhdr, EN_SELCHANGE);
}

void RequestResize(HWND h, RichData* d, bool always) {
  if (!(d->eventMask & ENM_REQUESTRESIZE)) return;
  // contentHeight is valid only after a layout, so this comes before the comparison.
  Layout(h, d);
  if (!always && d->contentHeight == d->requested) return;
  // Storing the height asked for stops the same request from being repeated after each keystroke;
  // always overrides that.
  d->requested = d->contentHeight;
  REQRESIZE rr{};
  rr.rc = RECT{d->fmt.left, d->fmt.top, d->fmt.right, d->fmt.top + d->contentHeight};
  NotifyParent(h, &rr.nmhdr, EN_REQUESTRESIZE);
}

// ---- caret and scrolling --------------------------------------------------------------------------------------

void UpdateScrollBars(HWND h, RichData* d) {
  DWORD s = StyleBits(h);
  if (s & WS_VSCROLL) {
    Layout(h, d);
    // The range is inclusive, hence the minus one: 100 pixels of content with a page of 40 give
    // the range 0 to 99 and a last position of 60, the same limit SetScroll computes.
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS | ((s & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0U),
                  0,
                  std::max(0, d->contentHeight - 1),
                  static_cast<UINT>(VisibleHeight(d)),
                  d->scrollY,
                  0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  if (s & WS_HSCROLL) {
    Layout(h, d);
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, d->contentWidth),
                  static_cast<UINT>(std::max<LONG>(1, d->fmt.right - d->fmt.left)),
                  d->scrollX,
                  0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

int LineHeightAt(HWND h, RichData* d, int pos) {
  Layout(h, d);
  // Stands in for a line height while there are no lines, so the caret still has a size.
  if (d->lines.empty()) return 12;
  return d->lines[static_cast<size_t>(LineOf(d, pos))].height;
}

void PlaceCaret(HWND h, RichData* d) {
  // The caret is shared by the windows of a thread, so a control without the focus must leave it
  // alone.
  if (!d->focus) return;
  int lh = LineHeightAt(h, d, d->caret);
  if (lh != d->caretHeight) {
    d->caretHeight = lh;
    // CreateCaret replaces the old caret and the new one starts hidden, so ShowCaret has to
    // follow. Both run only when the line height changes.
    CreateCaret(h, nullptr, 1, lh);
    ShowCaret(h);
  }
  POINT p = PosOf(h, d, d->caret);
  SetCaretPos(p.x, p.y);
}

void SetScroll(HWND h, RichData* d, int y, int x) {
  Layout(h, d);
  int maxY = std::max(0, d->contentHeight - VisibleHeight(d));
  y = std::clamp(y, 0, std::max(0, std::max(maxY, d->scrollY)));
  y = std::clamp(y, 0, maxY);
  x = std::max(0, x);
  // A request that clamps to the current position ends here, without repaint or notification.
  if (y == d->scrollY && x == d->scrollX) return;
  bool v = y != d->scrollY, hz = x != d->scrollX;
  d->scrollY = y;
  d->scrollX = x;
  InvalidateRect(h, nullptr, FALSE);
  UpdateScrollBars(h, d);
  PlaceCaret(h, d);
  // Sent after the position, scroll bars and caret are updated, so a parent that queries the
  // control from its handler sees the new state.
  if (v) Notify(h, d, EN_VSCROLL);
  if (hz) Notify(h, d, EN_HSCROLL);
}

// Scrolls by the least that shows the caret's line: a line above goes to the top, one below to the
// bottom. With a line at 200, 16 high, 100 visible and scrollY 50, the new scrollY is 216 - 100 =
// 116.
void ScrollToCaret(HWND h, RichData* d) {
  Layout(h, d);
  if (d->lines.empty()) return;
  const VLine& l = d->lines[static_cast<size_t>(LineOf(d, d->caret))];
  int y = d->scrollY, vis = VisibleHeight(d);
  if (l.y < y)
    y = l.y;
  else if (l.y + l.height > y + vis)
    y = l.y + l.height - vis;
  int x = d->scrollX;
  // Sideways scrolling matters only when lines don't wrap, which shows as a huge wrap width.
  if (WrapWidth(h, d) >= INT_MAX / 8) {
    POINT p = PosOf(h, d, d->caret);
    // PosOf includes the current scroll, so it is added back to get a document position. A quarter
    // of the room is then left beside the caret: with room 200, x 100 and docX 500, x becomes 351
    // and the caret stands 149 pixels in.
    int room = d->fmt.right - d->fmt.left, docX = p.x - d->fmt.left + d->scrollX;
    if (docX < x)
      x = std::max(0, docX - room / 4);
    else if (docX >= x + room)
      x = docX - room + room / 4 + 1;
  }
  if (y != d->scrollY || x != d->scrollX) {
    // the caret may stand below the end of the scroll range for a moment
    d->scrollY = std::max(0, y);
    d->scrollX = x;
    InvalidateRect(h, nullptr, FALSE);
    UpdateScrollBars(h, d);
  }
}

void Changed(HWND h, RichData* d) {
  d->dirty = true;
  d->urlsDirty = true;
  InvalidateRect(h, nullptr, FALSE);
}

void SetSel(HWND h, RichData* d, int anchor, int caret, bool scroll) {
  int n = d->doc.Length();
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  if (anchor != d->anchor || caret != d->caret) {
    // Moving a bare caret changes no highlight, so a repaint is needed only if the old or the new
    // selection is not empty.
    if (SelMin(d) != SelMax(d) || anchor != caret) InvalidateRect(h, nullptr, FALSE);
    // The pending insert format belongs to the old caret place. Setting the same selection again
    // keeps it.
    d->insertFmt = -1;
  }
  // Stored before the calls below, which read the caret from d.
  d->anchor = anchor;
  d->caret = caret;
  if (scroll && d->focus) ScrollToCaret(h, d);
  PlaceCaret(h, d);
  NotifySelChange(h, d);
}

// ---- changing the text ------------------------------------------------------------------------------------------

UndoStep Record(RichData* d, int a, int b, int insertedLen, bool typing) {
  UndoStep u;
  u.a = a;
  u.insertedLen = insertedLen;
  // Copies the old content, so the step must be recorded before the document changes; insertedLen
  // is the length the new text will have.
  u.removed = d->doc.Slice(a, b);
  u.para = d->doc.ParagraphOf(a);
  int pb = d->doc.ParagraphOf(b);
  // Paragraph formats are kept beside the text, from the paragraph of a through that of b, and
  // UndoRedo puts them back separately.
  for (int p = u.para; p <= pb; ++p) u.paras.push_back(d->doc.Para(p));
  u.typing = typing;
  return u;
}

void PushUndo(RichData* d, UndoStep u) {
  // Redo steps hold positions in a text that is about to change, so they go even when undo is
  // switched off.
  d->redo.clear();
  if (d->undoLimit <= 0) return;
  d->undo.push_back(std::move(u));
  if (static_cast<int>(d->undo.size()) > d->undoLimit) d->undo.erase(d->undo.begin());
}

// Replaces [a, b) with the fragment; the step can be undone when canUndo.
void Change(HWND h, RichData* d, int a, int b, const Document& frag, bool canUndo, bool typing, bool takeLastPara) {
  if (canUndo) {
    bool merged = false;
    if (typing && a == b && !d->undo.empty() && d->redo.empty()) {
      UndoStep& last = d->undo.back();
      // Joins typing that continues where the last step ended. A letter typed at 5 gives a 5 and
      // length 1; the next, at 6, makes the length 2, and one undo removes both.
      if (last.typing && last.a + last.insertedLen == a) {
        last.insertedLen += frag.Length();
        merged = true;
      }
    }
    if (!merged) PushUndo(d, Record(d, a, b, frag.Length(), typing));
  }
  // The cached bitmaps are GDI handles that the map doesn't free, so they are deleted before it is
  // cleared.
  for (auto& b2 : d->bitmaps) DeleteObject(b2.second);
  d->bitmaps.clear();
  d->doc.Replace(a, b, frag, takeLastPara);
  d->modified = true;
  Changed(h, d);
}

void AfterTextChange(HWND h, RichData* d) {
  Notify(h, d, EN_UPDATE);
  Notify(h, d, EN_CHANGE);
  RequestResize(h, d, false);
  UpdateScrollBars(h, d);
}

bool Protected(HWND h, RichData* d, int a, int b, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!(d->eventMask & ENM_PROTECTED)) return false;
  int n = d->doc.Length();
  bool hit = false;
  for (int i = a; i < b && !hit; ++i) hit = (d->doc.FormatAt(i).effects & CFE_PROTECTED) != 0;
  // A bare insertion point counts as protected only between two protected characters, so typing at
  // either edge of a protected run is allowed.
  if (a == b && a > 0 && a < n)
    hit = (d->doc.FormatAt(a - 1).effects & CFE_PROTECTED) && (d->doc.FormatAt(a).effects & CFE_PROTECTED);
  if (!hit) return false;
  ENPROTECTED ep{};
  ep.msg = msg;
  ep.wParam = wParam;
  ep.lParam = lParam;
  ep.chrg = CHARRANGE{a, b};
  // The parent decides: a nonzero answer refuses the change.
  return NotifyParent(h, &ep.nmhdr, EN_PROTECTED) != 0;
}

int InsertFormat(RichData* d) {
  if (d->insertFmt >= 0) return d->insertFmt;
  int n = d->doc.Length();
  if (n == 0) return d->doc.Intern(d->defaultCf);
  int p = SelMin(d);
  int at = p > 0 ? p - 1 : 0;
  // Text normally takes the format of the character before it, but at the start of a paragraph
  // that is the previous mark, so the following character is used. In "ab", mark, "cd" with the
  // caret at 3, the format comes from "c".
  if (p > 0 && d->doc.Text()[static_cast<size_t>(at)] == kParaMark && p < n) at = p;
  CharFormat cf = d->doc.FormatAt(std::min(at, n - 1));
  // New text must not inherit the picture or the link of its neighbour.
  cf.picture = -1;
  cf.effects &= ~static_cast<DWORD>(CFE_LINK);
  return d->doc.Intern(cf);
}

// The user's or EM_REPLACESEL's change of the selection; false when nothing changed.
bool ReplaceSel(HWND h, RichData* d, Document frag, bool canUndo, bool typing, bool limit, UINT msg, WPARAM wParam,
                LPARAM lParam) {
  int a = SelMin(d), b = SelMax(d);
  if (Protected(h, d, a, b, msg, wParam, lParam)) return false;
  bool cut = false;
  if (limit) {
    // The selection is about to go, so it doesn't count against the limit: limit 10, length 9 and
    // 3 selected leave room for 4. If the text is already over the limit, the fragment is cut to
    // nothing.
    long long room = static_cast<long long>(d->limit) - (d->doc.Length() - (b - a));
    if (room < frag.Length()) {
      frag = frag.Slice(0, static_cast<int>(std::max<long long>(0, room)));
      cut = true;
    }
  }
  // A fragment cut to nothing still deletes a real selection; only with an empty one is there
  // nothing to do.
  if (frag.Length() == 0 && a == b) {
    if (cut) NotifyParent(h, EN_MAXTEXT);
    return false;
  }
  Change(h, d, a, b, frag, canUndo, typing);
  int pos = a + frag.Length();
  // The caret is settled before the notifications go out, since their handlers may ask for the
  // selection.
  d->anchor = d->caret = pos;
  d->insertFmt = -1;
  if (d->focus) ScrollToCaret(h, d);
  PlaceCaret(h, d);
  AfterTextChange(h, d);
  NotifySelChange(h, d);
  if (cut) NotifyParent(h, EN_MAXTEXT);
  return true;
}

Document TextFragment(RichData* d, std::u16string_view text) {
  int fi = InsertFormat(d);
  Document frag = FromText(text, d->doc.Format(fi));
  int pa = d->doc.ParagraphOf(SelMin(d));
  // Each inserted paragraph takes the format of the paragraph where the selection starts.
  for (int p = 0; p < frag.ParagraphCount(); ++p) frag.SetPara(p, d->doc.Para(pa));
  return frag;
}

void SetAllText(HWND h, RichData* d, Document frag, bool keepUndo) {
  if (keepUndo) {
    PushUndo(d, Record(d, 0, d->doc.Length(), frag.Length(), false));
  } else {
    // The old steps hold positions in the text being replaced and would damage the new one.
    d->undo.clear();
    d->redo.clear();
  }
  for (auto& b : d->bitmaps) DeleteObject(b.second);
  d->bitmaps.clear();
  d->doc.Replace(0, d->doc.Length(), frag, true);
  d->anchor = d->caret = 0;
  d->insertFmt = -1;
  d->scrollX = d->scrollY = 0;
  // Newly set text counts as unmodified, which is why this replaces the document directly instead
  // of going through Change.
  d->modified = false;
  Changed(h, d);
  PlaceCaret(h, d);
  AfterTextChange(h, d);
  NotifySelChange(h, d);
}

void UndoRedo(HWND h, RichData* d, bool redo) {
  auto& from = redo ? d->redo : d->undo;
  auto& to = redo ? d->undo : d->redo;
  if (from.empty() || ReadOnly(h)) return;
  UndoStep u = std::move(from.back());
  from.pop_back();
  int a = u.a, b = std::min(d->doc.Length(), u.a + u.insertedLen);
  // The opposite step is taken before the replacement. If "xy" was typed at 3, undo removes 3 to 5
  // and this step keeps "xy" with inserted length 0, so redo can put it back.
  UndoStep back = Record(d, a, b, u.removed.Length(), false);
  d->doc.Replace(a, b, u.removed);
  // Done after the text is back, as only then do the paragraph numbers match the recorded ones.
  for (size_t k = 0; k < u.paras.size() && u.para + static_cast<int>(k) < d->doc.ParagraphCount(); ++k)
    d->doc.SetPara(u.para + static_cast<int>(k), u.paras[k]);
  // Pushed directly, because PushUndo would clear the redo list while it is being used.
  to.push_back(std::move(back));
  for (auto& b2 : d->bitmaps) DeleteObject(b2.second);
  d->bitmaps.clear();
  d->modified = true;
  Changed(h, d);
  d->anchor = a;
  d->caret = a + u.removed.Length();
  d->insertFmt = -1;
  if (d->focus) ScrollToCaret(h, d);
  PlaceCaret(h, d);
  AfterTextChange(h, d);
  NotifySelChange(h, d);
}

}  // namespace qtui::ctl::richedit
