// The "ToolbarWindow32" class: buttons laid out in rows, painted with the
// layer's GDI (or by the parent through custom draw), pressed and hot
// tracked with the mouse; with TBSTYLE_TOOLTIPS a tool tip whose tools are
// the buttons (by command id, their texts asked of the parent through
// TTN_GETDISPINFO); and CToolBarCtrl.
#include "ToolBarCtrl.h"

#include "ControlsInternal.h"
#include "Resources.h"

#include <algorithm>
#include <string>
#include <vector>

#ifndef CDIS_MARKED
// Implements the toolbar window: messages change a per-window TbData, Layout turns its buttons
// into rectangles, and painting, hit tests and the tip's tools read those rectangles. ToolBarProc
// creates and frees that state and sends each message to a handler for its group. A change that
// can move buttons has to run Layout again before the rectangles are used. Notifications go to the
// window set by TB_SETPARENT, or else the parent; its code may destroy the bar, so the state is
// fetched again after such calls. CToolBarCtrl is a thin wrapper that sends the messages.
#define CDIS_MARKED 0x0080
#define CDIS_INDETERMINATE 0x0100
#endif
#define I_IMAGENONE (-2)

namespace qtui::ctl {
namespace {

// Layout adds this width, ButtonDown tests against it and DrawButton paints in it, so the three
// agree on where the arrow part starts.
constexpr int kArrowWidth = 14;

// One button as the messages set it, plus the place Layout gave it. Its text comes from text when
// that is filled, else from the shared strings by index.
struct TbButton {
  // An index into the image lists; for a separator its width in pixels, where 0 or less means 8.
  int image = 0;
  int id = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = 0;
  DWORD_PTR data = 0;
  INT_PTR string = -1;
  std::u16string text;  // the text set through TB_SETBUTTONINFO or a text pointer
  int cx = 0;           // width set through TB_SETBUTTONINFO (0: automatic)
  // In client coordinates, valid since the last Layout; a hidden button has an empty one.
  RECT rc{};
};

// The state of one toolbar window, attached at WM_NCCREATE and detached at WM_NCDESTROY. Buttons
// are known by index inside and by command id in most messages, so hotIdx and pressIdx must be
// looked after when buttons come and go.
struct TbData {
  std::vector<TbButton> buttons;
  std::vector<std::u16string> strings;
  SIZE bitmap{16, 15};
  SIZE button{0, 0};  // 0: from the bitmap
  // Lent by the caller: the bar swaps these handles but does not destroy them. The list in own is
  // the one it frees.
  HIMAGELIST images = nullptr, hot = nullptr, disabled = nullptr;
  HIMAGELIST own = nullptr;  // made by TB_ADDBITMAP
  HWND notify = nullptr;
  HFONT font = nullptr;
  DWORD exStyle = 0;
  int indent = 0;
  int rows = 1;
  int hotIdx = -1;
  // The button held down with the mouse, -1 for none. While it is set the bar has taken the
  // capture and hot tracking rests.
  int pressIdx = -1;
  bool tracking = false;
  // The extent of the last layout, which TB_GETMAXSIZE reports and AutoSize uses for the height.
  SIZE max{0, 0};
  COLORSCHEME scheme{sizeof(COLORSCHEME), CLR_DEFAULT, CLR_DEFAULT};
  HWND tips = nullptr;      // the tool tip of the buttons
  bool ownTips = false;     // made by the bar (and destroyed with it)
  // Compared with the present buttons by SyncTips to tell which tools to delete, move or add.
  std::vector<int> tipIds;  // the commands that are tools of it
};

// Null before the state is attached and after it is detached, so code that has just let foreign
// code run tests the result.
TbData* D(HWND h) { return Data<TbData>(h); }

HWND Target(HWND h, TbData* d) { return d->notify ? d->notify : GetParent(h); }

// Fills in the header and returns the target's reply, 0 when there is no target. The target may
// change or destroy the bar, so d and references to buttons must not be used afterwards without a
// new look-up.
LRESULT Notify(HWND h, TbData* d, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = h;
  hdr->idFrom = static_cast<UINT_PTR>(IdOf(h));
  hdr->code = code;
  HWND t = Target(h, d);
  return t ? SendMessageW(t, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
}

// An index past the end of the strings gives an empty text, so buttons may be added before their
// strings.
std::u16string TextOf(const TbData* d, const TbButton& b) {
  if (!b.text.empty()) return b.text;
  if (b.string >= 0 && b.string < static_cast<INT_PTR>(d->strings.size())) return d->strings[static_cast<size_t>(b.string)];
  return {};
}

// A size set by message wins; until then it is the bitmap plus 7 each way, 23 by 22 for the
// starting bitmap of 16 by 15.
SIZE ButtonSize(const TbData* d) {
  if (d->button.cx > 0 && d->button.cy > 0) return d->button;
  return SIZE{d->bitmap.cx + 7, d->bitmap.cy + 7};
}

bool HasText(const TbData* d) {
  for (const auto& b : d->buttons)
    if (!(b.style & BTNS_SEP) && !TextOf(d, b).empty()) return true;
  return false;
}

// The first button with the id wins; -1 when there is none.
int IndexOf(const TbData* d, int id) {
  for (size_t i = 0; i < d->buttons.size(); ++i)
    if (d->buttons[i].id == id) return static_cast<int>(i);
  return -1;
}

// A whole-dropdown button shows its arrow in any case, a split one only when the extended style
// asks for arrows.
bool HasArrow(const TbData* d, const TbButton& b) {
  return (b.style & BTNS_WHOLEDROPDOWN) || ((b.style & BTNS_DROPDOWN) && (d->exStyle & TBSTYLE_EX_DRAWDDARROWS));
}

// Measures with the font that paints. The old font goes back into the DC before it is released, as
// in TextHeight.
int TextWidth(HWND h, const TbData* d, const std::u16string& s) {
  if (s.empty()) return 0;
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, PaintFont(d->font));
  SIZE sz{0, 0};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return sz.cx;
}

int TextHeight(HWND h, const TbData* d) {
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, PaintFont(d->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return tm.tmHeight;
}

void SyncTips(HWND h, TbData* d);

// Places the buttons from left to right with a running x and y, opening a new row at a wrap state
// or, with TBSTYLE_WRAPABLE, where the client width runs out. It then stores the row count and the
// extent and moves the tip's tools. It does not repaint; Relayout does both.
void Layout(HWND h, TbData* d) {
  DWORD style = StyleOf(h);
  RECT cr;
  GetClientRect(h, &cr);
  SIZE bs = ButtonSize(d);
  bool list = (style & TBSTYLE_LIST) != 0;
  bool text = HasText(d);
  int th = text ? TextHeight(h, d) + 2 : 0;
  // In list style the text stands beside the image, so the higher of the two counts; otherwise it
  // stands below and adds up. With a button height of 22 and a font height of 16, th is 18 and the
  // row is 24 or 40 high.
  int bh = list ? std::max<int>(bs.cy, th + 6) : bs.cy + th;
  // without TBSTYLE_LIST every text button is as wide as the widest text
  int common = bs.cx;
  if (text && !list)
    for (const auto& b : d->buttons)
      if (!(b.style & (BTNS_SEP | BTNS_AUTOSIZE))) common = std::max(common, TextWidth(h, d, TextOf(d, b)) + 6);
  // Leaves room for the divider line PaintAll draws along the top.
  int top = (style & CCS_NODIVIDER) ? 0 : 2;
  int x = d->indent, y = top, rowH = 0, maxX = 0;
  bool rowEmpty = true;
  d->rows = 1;
  for (auto& b : d->buttons) {
    if (b.state & TBSTATE_HIDDEN) {
      // Takes no room, and the empty rectangle cannot be hit.
      b.rc = RECT{x, y, x, y};
      continue;
    }
    int w;
    if (b.style & BTNS_SEP) {
      w = b.image > 0 ? b.image : 8;
    } else if (b.cx > 0) {
      // A width set by message is taken as it is, with no arrow width added.
      w = b.cx;
    } else {
      std::u16string t = TextOf(d, b);
      // The image keeps the plain button width and the text follows it: a text 40 wide beside a
      // button of 23 makes 67.
      if (list && !t.empty()) w = bs.cx + TextWidth(h, d, t) + 4;
      else if ((b.style & BTNS_AUTOSIZE) && !t.empty()) w = std::max<int>(bs.cx, TextWidth(h, d, t) + 6);
      else w = (b.style & BTNS_AUTOSIZE) ? bs.cx : common;
      if (HasArrow(d, b)) w += kArrowWidth;
    }
    // A row must hold something before it breaks, so a button wider than the bar stays alone in
    // its row. With a client width of 0, as before the first sizing, nothing wraps.
    if ((style & TBSTYLE_WRAPABLE) && !rowEmpty && x + w > cr.right && cr.right > 0) {
      x = d->indent;
      y += rowH;
      rowH = 0;
      rowEmpty = true;
      ++d->rows;
    }
    if ((b.style & BTNS_SEP) && (b.state & TBSTATE_WRAP)) {
      // a wrapped separator is a band between two rows
      int gap = std::max(4, w * 2 / 3);
      // Closes a row still open; after a button that wrapped itself, y already stands at the new
      // row. A separator 8 wide makes a gap of 5, and a narrow one at least 4.
      if (!rowEmpty) y += rowH;
      b.rc = RECT{0, y, 0, y + gap};
      y += gap;
      x = d->indent;
      rowH = 0;
      rowEmpty = true;
      ++d->rows;
      continue;
    }
    b.rc = RECT{x, y, x + w, y + bh};
    x += w;
    maxX = std::max(maxX, x);
    rowH = std::max(rowH, bh);
    rowEmpty = false;
    if (b.state & TBSTATE_WRAP) {
      x = d->indent;
      y += rowH;
      rowH = 0;
      rowEmpty = true;
      ++d->rows;
    }
  }
  // Adds the height of the last open row. When the last button wrapped, the count has already
  // moved on to a row that stays empty, so it is taken back by one.
  if (!rowEmpty) y += rowH;
  else if (d->rows > 1) --d->rows;
  // wrapped separators span the whole width
  for (auto& b : d->buttons)
    if ((b.style & BTNS_SEP) && (b.state & TBSTATE_WRAP) && !(b.state & TBSTATE_HIDDEN)) b.rc.right = std::max(maxX, 1);
  d->max = SIZE{maxX, y};
  SyncTips(h, d);
}

// The tip's tools follow the buttons: one per command, over its button.
void SyncTips(HWND h, TbData* d) {
  if (!d->tips || !IsWindow(d->tips)) return;
  // Gathers each command once, because a tool is known by its id and the tip could not tell two
  // with the same id apart.
  std::vector<int> ids;
  for (const auto& b : d->buttons)
    if (!(b.style & BTNS_SEP) && std::find(ids.begin(), ids.end(), b.id) == ids.end()) ids.push_back(b.id);
  // Tools whose command no longer has a button go first; otherwise the tip would still show over
  // their old places.
  for (int id : d->tipIds) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = h;
    ti.uId = static_cast<UINT_PTR>(id);
    SendMessageW(d->tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  for (int id : ids) {
    const TbButton& b = d->buttons[static_cast<size_t>(IndexOf(d, id))];
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = h;
    ti.uId = static_cast<UINT_PTR>(id);
    // A hidden button keeps its tool with an empty rectangle, so showing it again is just another
    // move.
    ti.rect = (b.state & TBSTATE_HIDDEN) ? RECT{0, 0, 0, 0} : b.rc;
    // The text is asked for when the tip shows, through a notification the bar passes on, so a
    // changed text needs no update here.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    bool known = std::find(d->tipIds.begin(), d->tipIds.end(), id) != d->tipIds.end();
    SendMessageW(d->tips, known ? TTM_NEWTOOLRECTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  d->tipIds = ids;
}

// Takes the bar's tools out of the tip and destroys the tip only if the bar made it; a tip lent
// through TB_SETTOOLTIPS lives on. The IsWindow test is needed because the bar's own tip is owned
// by the top-level window and can be gone before the bar.
void DropTips(HWND h, TbData* d) {
  if (d->tips && IsWindow(d->tips)) {
    for (int id : d->tipIds) {
      TTTOOLINFOW ti{};
      ti.cbSize = sizeof(ti);
      ti.hwnd = h;
      ti.uId = static_cast<UINT_PTR>(id);
      SendMessageW(d->tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    if (d->ownTips) DestroyWindow(d->tips);
  }
  d->tips = nullptr;
  d->ownTips = false;
  d->tipIds.clear();
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

void Relayout(HWND h, TbData* d) {
  Layout(h, d);
  Redraw(h);
}

// Separators are found too; callers that want a button test the style. The right and bottom edges
// of a rectangle do not belong to it, so neighbours never both match.
int HitIndex(const TbData* d, POINT p) {
  for (size_t i = 0; i < d->buttons.size(); ++i) {
    const auto& b = d->buttons[i];
    if (!(b.state & TBSTATE_HIDDEN) && PtInRect(&b.rc, p)) return static_cast<int>(i);
  }
  return -1;
}

void AutoSize(HWND h, TbData* d) {
  DWORD style = StyleOf(h);
  // The first layout gives the height the window needs; the one at the end is for the new width,
  // at which rows may break elsewhere.
  Layout(h, d);
  if (style & CCS_NORESIZE) return;
  HWND p = GetParent(h);
  RECT wr;
  GetWindowRect(h, &wr);
  if (p) MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&wr), 2);
  int height = d->max.cy + ((style & CCS_NODIVIDER) ? 0 : 0);
  // Keeps place and width and changes the height alone.
  if (style & CCS_NOPARENTALIGN) {
    SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (p) {
    RECT pr;
    GetClientRect(p, &pr);
    int y = ((style & CCS_BOTTOM) == CCS_BOTTOM) ? pr.bottom - height : 0;
    UINT f = SWP_NOZORDER | SWP_NOACTIVATE | ((style & CCS_NOMOVEY) ? SWP_NOMOVE : 0);
    SetWindowPos(h, nullptr, 0, y, pr.right, height, f);
  }
  Layout(h, d);
}

// Adds texts to the shared strings and returns through first the index of the first new one, or -1
// when the resource string cannot be loaded. Buttons refer to strings by index, so texts are
// appended and none is removed.
void AddStrings(TbData* d, HINSTANCE inst, LPARAM lp, LRESULT* first) {
  *first = static_cast<LRESULT>(d->strings.size());
  if (inst || IS_INTRESOURCE(lp)) {
    WCHAR buf[512];
    int n = LoadStringW(inst, static_cast<UINT>(lp), buf, 512);
    if (n <= 0) {
      *first = -1;
      return;
    }
    // a resource string lists its texts separated by its first character
    std::u16string s(buf, static_cast<size_t>(n));
    // For the string "/Open/Save" the separator is the slash: Open is added at the second slash,
    // Save after the loop. A trailing separator adds no empty text.
    char16_t sep = s[0];
    std::u16string cur;
    for (size_t i = 1; i < s.size(); ++i) {
      if (s[i] == sep) {
        d->strings.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(s[i]);
      }
    }
    if (!cur.empty()) d->strings.push_back(cur);
    return;
  }
  // Outside resources the texts stand one after the other, each with its zero, and an empty one
  // ends the list; the caller must supply that last zero.
  auto p = reinterpret_cast<LPCWSTR>(lp);
  while (*p) {
    std::u16string s(p);
    d->strings.push_back(s);
    p += s.size() + 1;
  }
}

TbButton FromTB(const TBBUTTON& t) {
  TbButton b;
  b.image = t.iBitmap;
  b.id = t.idCommand;
  b.state = t.fsState;
  b.style = t.fsStyle;
  b.data = t.dwData;
  // a value above 0xFFFF is a text pointer
  if (t.iString > 0xFFFF) b.text = reinterpret_cast<LPCWSTR>(t.iString);
  else b.string = t.iString;
  return b;
}

// The button's own text is not handed out: iString is then -1, and TB_GETBUTTONTEXT gives the
// text.
void ToTB(const TbButton& b, TBBUTTON* t) {
  *t = TBBUTTON{};
  t->iBitmap = b.image;
  t->idCommand = b.id;
  t->fsState = b.state;
  t->fsStyle = b.style;
  t->dwData = b.data;
  t->iString = b.string;
}

// Checking a check-group button unchecks its neighbours, so one of the run is checked at a time;
// unchecking touches nobody else.
void CheckInGroup(TbData* d, int i, bool on) {
  auto& b = d->buttons[static_cast<size_t>(i)];
  if (!on) {
    b.state &= ~TBSTATE_CHECKED;
    return;
  }
  b.state |= TBSTATE_CHECKED;
  // BTNS_CHECKGROUP is made of two bits, so both have to be there; a test for non-zero would also
  // let plain check buttons through.
  if ((b.style & BTNS_CHECKGROUP) != BTNS_CHECKGROUP) return;
  // the other buttons of the run of group buttons around it
  auto inGroup = [&](int k) {
    const auto& o = d->buttons[static_cast<size_t>(k)];
    return !(o.style & BTNS_SEP) && (o.style & BTNS_GROUP);
  };
  // Goes outwards both ways until a separator or a button outside a group. With two group buttons,
  // a separator and a third, checking the first clears the second and leaves the third.
  for (int k = i - 1; k >= 0 && inGroup(k); --k) d->buttons[static_cast<size_t>(k)].state &= ~TBSTATE_CHECKED;
  for (int k = i + 1; k < static_cast<int>(d->buttons.size()) && inGroup(k); ++k)
    d->buttons[static_cast<size_t>(k)].state &= ~TBSTATE_CHECKED;
}

// Translates the button's state bits for custom draw. Enabled turns over into disabled, and hot
// comes from hotIdx since it is not a state bit.
UINT ItemState(const TbData* d, int i) {
  const auto& b = d->buttons[static_cast<size_t>(i)];
  UINT s = 0;
  if (b.state & TBSTATE_CHECKED) s |= CDIS_CHECKED;
  if (b.state & TBSTATE_PRESSED) s |= CDIS_SELECTED;
  if (!(b.state & TBSTATE_ENABLED)) s |= CDIS_DISABLED;
  if (b.state & TBSTATE_INDETERMINATE) s |= CDIS_INDETERMINATE;
  if (b.state & TBSTATE_MARKED) s |= CDIS_MARKED;
  if (i == d->hotIdx) s |= CDIS_HOT;
  return s;
}

COLORREF Mix(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// Three lines of 5, 3 and 1 pixels make a triangle pointing down around cx, cy. LineTo leaves out
// its end point, hence the 3 on the right against the 2 on the left.
void DrawArrow(HDC dc, int cx, int cy, bool enabled) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int r = 0; r < 3; ++r) {
    MoveToEx(dc, cx - 2 + r, cy - 1 + r, nullptr);
    LineTo(dc, cx + 3 - r, cy - 1 + r);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Paints one button in layers: the checked background, the edge, the image, the text and the
// arrow. cdFlags is the parent's reply to the item's custom draw, whose TBCDRF_ bits turn off
// background, edges or the pressed offset.
void DrawButton(HWND h, TbData* d, HDC dc, int i, UINT cdFlags) {
  const auto& b = d->buttons[static_cast<size_t>(i)];
  DWORD style = StyleOf(h);
  bool flat = (style & TBSTYLE_FLAT) != 0, list = (style & TBSTYLE_LIST) != 0;
  RECT rc = b.rc;
  if (b.style & BTNS_SEP) {
    // A wrapped separator is a line across the band between two rows, an ordinary one an upright
    // line on flat bars. On other bars it is just a gap.
    if (b.state & TBSTATE_WRAP) {
      int y = (rc.top + rc.bottom) / 2 - 1;
      RECT line{rc.left + 2, y, rc.right - 2, y + 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    } else if (flat) {
      int x = (rc.left + rc.right) / 2 - 1;
      RECT line{x, rc.top + 2, x + 2, rc.bottom - 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  bool enabled = (b.state & TBSTATE_ENABLED) != 0;
  bool checked = (b.state & TBSTATE_CHECKED) != 0, pressed = (b.state & TBSTATE_PRESSED) != 0;
  bool hot = i == d->hotIdx && enabled;
  bool arrow = HasArrow(d, b);
  RECT face = rc;
  if (arrow) face.right -= kArrowWidth;
  // A checked button that is not pressed is filled with the colour halfway between face and
  // highlight.
  if (!(cdFlags & TBCDRF_NOBACKGROUND) && checked && !pressed) {
    RECT in = rc;
    InflateRect(&in, -1, -1);
    HBRUSH br = CreateSolidBrush(Mix(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT)));
    FillRect(dc, &in, br);
    DeleteObject(br);
  }
  if (!(cdFlags & TBCDRF_NOEDGES)) {
    UINT edge = 0;
    // A flat bar shows an edge for pressed, checked or hot buttons; otherwise a button at rest is
    // raised. The arrow part gets the same edge of its own.
    if (pressed || checked) edge = flat ? BDR_SUNKENOUTER : EDGE_SUNKEN;
    else if (!flat) edge = EDGE_RAISED;
    else if (hot) edge = BDR_RAISEDINNER;
    if (edge) {
      RECT e = face;
      DrawEdge(dc, &e, edge, BF_RECT);
      if (arrow) {
        RECT a{face.right, rc.top, rc.right, rc.bottom};
        DrawEdge(dc, &a, edge, BF_RECT);
      }
    }
  }
  SIZE bs = ButtonSize(d);
  std::u16string text = TextOf(d, b);
  int off = (pressed || checked) && !(cdFlags & TBCDRF_NOOFFSET) ? 1 : 0;
  int ix, iy;
  if (list) {
    ix = face.left + (bs.cx - d->bitmap.cx) / 2;
    iy = face.top + ((face.bottom - face.top) - d->bitmap.cy) / 2;
  } else {
    // The height beyond the plain button size belongs to the text. In a button 40 high with a size
    // of 22, th is 18 and the image is centred in the upper 22.
    int th = text.empty() ? 0 : (face.bottom - face.top) - bs.cy;
    ix = face.left + ((face.right - face.left) - d->bitmap.cx) / 2;
    iy = face.top + ((face.bottom - face.top - th) - d->bitmap.cy) / 2;
  }
  ix += off;
  iy += off;
  if (b.image != I_IMAGENONE && b.image >= 0) {
    HIMAGELIST list0 = d->images ? d->images : d->own;
    HIMAGELIST l = list0;
    // A disabled or hot button falls back to the normal list when its special list was not set.
    if (!enabled && d->disabled) l = d->disabled;
    else if (hot && d->hot) l = d->hot;
    if (l && b.image < ImageList_GetImageCount(l)) {
      // With no list for disabled buttons the image is taken out as an icon and drawn greyed; that
      // icon is a copy and has to be destroyed.
      if (!enabled && !d->disabled) {
        HICON ic = ImageList_GetIcon(l, b.image, ILD_NORMAL);
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(ic), 0, ix, iy, d->bitmap.cx, d->bitmap.cy,
                   DST_ICON | DSS_DISABLED);
        DestroyIcon(ic);
      } else {
        ImageList_Draw(l, b.image, dc, ix, iy, ILD_TRANSPARENT);
      }
    }
  }
  if (!text.empty()) {
    HGDIOBJ old = SelectObject(dc, PaintFont(d->font));
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF oc = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT tr = face;
    UINT dt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | ((b.style & BTNS_NOPREFIX) ? DT_NOPREFIX : 0);
    if (list) {
      tr.left += bs.cx;
      dt |= DT_LEFT;
    } else {
      // iy already holds the pressed offset, and the whole rectangle is moved by off below, so it
      // is taken out here to count once.
      tr.top = iy - off + d->bitmap.cy + 1;
      dt |= DT_CENTER;
    }
    OffsetRect(&tr, off, off);
    DrawCtlText(dc, text, &tr, dt, enabled);
    SetTextColor(dc, oc);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
  }
  if (arrow) DrawArrow(dc, rc.right - kArrowWidth / 2 + off, (rc.top + rc.bottom) / 2 + off, enabled);
}

// Clears the struct and sets the default colours for one drawing stage. The notification header is
// left to Notify, the item fields to the caller.
void FillCustomDraw(HWND h, NMTBCUSTOMDRAW* cd, DWORD stage, HDC dc, const RECT& rc) {
  *cd = NMTBCUSTOMDRAW{};
  cd->nmcd.dwDrawStage = stage;
  cd->nmcd.hdc = dc;
  cd->nmcd.rc = rc;
  cd->clrText = GetSysColor(COLOR_BTNTEXT);
  cd->clrBtnFace = GetSysColor(COLOR_BTNFACE);
  cd->clrBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  cd->clrHighlightHotTrack = GetSysColor(COLOR_HIGHLIGHT);
  cd->clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
  cd->nStringBkMode = TRANSPARENT;
  cd->nHLStringBkMode = OPAQUE;
  (void)h;
}

void PaintAll(HWND h, HDC dc) {
  TbData* d = D(h);
  if (!d) return;
  RECT cr;
  GetClientRect(h, &cr);
  NMTBCUSTOMDRAW cd;
  FillCustomDraw(h, &cd, CDDS_PREPAINT, dc, cr);
  // The parent's reply steers the rest: it can take over the painting, ask for a notification per
  // button and ask for one at the end.
  LRESULT r = Notify(h, d, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (!IsWindow(h) || !(d = D(h))) return;
  if (!(r & CDRF_SKIPDEFAULT)) {
    if (!(StyleOf(h) & CCS_NODIVIDER)) {
      RECT top{cr.left, cr.top, cr.right, cr.top + 2};
      DrawEdge(dc, &top, EDGE_ETCHED, BF_TOP);
    }
    for (size_t i = 0; i < d->buttons.size(); ++i) {
      const auto& b = d->buttons[i];
      if (b.state & TBSTATE_HIDDEN) continue;
      UINT flags = 0;
      LRESULT ir = 0;
      bool item = (r & CDRF_NOTIFYITEMDRAW) && !(b.style & BTNS_SEP);
      if (item) {
        NMTBCUSTOMDRAW icd;
        FillCustomDraw(h, &icd, CDDS_ITEMPREPAINT, dc, b.rc);
        icd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(b.id);
        icd.nmcd.uItemState = ItemState(d, static_cast<int>(i));
        icd.nmcd.lItemlParam = static_cast<LPARAM>(b.data);
        ir = Notify(h, d, &icd.nmcd.hdr, NM_CUSTOMDRAW);
        // The parent may have destroyed the bar or removed buttons while it was asked, so window,
        // state and index are checked before painting goes on.
        if (!IsWindow(h) || !(d = D(h)) || i >= d->buttons.size()) return;
        // The same reply carries the CDRF_ bits tested here and the TBCDRF_ bits that DrawButton
        // reads.
        flags = static_cast<UINT>(ir);
      }
      if (!(ir & CDRF_SKIPDEFAULT)) DrawButton(h, d, dc, static_cast<int>(i), flags);
      if (item && (ir & CDRF_NOTIFYPOSTPAINT)) {
        NMTBCUSTOMDRAW icd;
        FillCustomDraw(h, &icd, CDDS_ITEMPOSTPAINT, dc, d->buttons[i].rc);
        icd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(d->buttons[i].id);
        icd.nmcd.uItemState = ItemState(d, static_cast<int>(i));
        icd.nmcd.lItemlParam = static_cast<LPARAM>(d->buttons[i].data);
        Notify(h, d, &icd.nmcd.hdr, NM_CUSTOMDRAW);
        if (!IsWindow(h) || !(d = D(h))) return;
      }
    }
  }
  // Stands outside the block above, so a parent that did the whole painting itself can still ask
  // for this stage.
  if (r & CDRF_NOTIFYPOSTPAINT) {
    FillCustomDraw(h, &cd, CDDS_POSTPAINT, dc, cr);
    Notify(h, d, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// The parent is asked before and after erasing only with TBSTYLE_CUSTOMERASE. A transparent bar
// leaves the background as it is. TRUE is returned in each case, so the system does not erase
// again.
BOOL Erase(HWND h, HDC dc) {
  TbData* d = D(h);
  RECT cr;
  GetClientRect(h, &cr);
  LRESULT r = 0;
  bool custom = (StyleOf(h) & TBSTYLE_CUSTOMERASE) != 0;
  if (custom && d) {
    NMTBCUSTOMDRAW cd;
    FillCustomDraw(h, &cd, CDDS_PREERASE, dc, cr);
    r = Notify(h, d, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if (!IsWindow(h)) return TRUE;
  }
  if (!(r & CDRF_SKIPDEFAULT) && !(StyleOf(h) & TBSTYLE_TRANSPARENT)) FillRect(dc, &cr, GetSysColorBrush(COLOR_BTNFACE));
  if (custom && (r & CDRF_NOTIFYPOSTERASE) && (d = D(h))) {
    NMTBCUSTOMDRAW cd;
    FillCustomDraw(h, &cd, CDDS_POSTERASE, dc, cr);
    Notify(h, d, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
  return TRUE;
}

// Asks the target before changing the hot button; a non-zero reply keeps the old one. idx must be
// -1 or a valid index.
void SetHot(HWND h, TbData* d, int idx, DWORD why) {
  if (idx == d->hotIdx) return;
  NMTBHOTITEM hi{};
  hi.idOld = d->hotIdx >= 0 && d->hotIdx < static_cast<int>(d->buttons.size())
                 ? d->buttons[static_cast<size_t>(d->hotIdx)].id : 0;
  hi.idNew = idx >= 0 ? d->buttons[static_cast<size_t>(idx)].id : 0;
  // Going from no hot button to one is entering, from one to none is leaving; moving between two
  // buttons carries neither flag.
  hi.dwFlags = why | (d->hotIdx < 0 ? HICF_ENTERING : 0) | (idx < 0 ? HICF_LEAVING : 0);
  if (Notify(h, d, &hi.hdr, TBN_HOTITEMCHANGE)) return;  // non-zero refuses
  if (!(d = D(h))) return;
  d->hotIdx = idx;
  Redraw(h);
}

bool Hotable(const TbButton& b) { return !(b.style & BTNS_SEP) && (b.state & TBSTATE_ENABLED); }

void MouseMove(HWND h, TbData* d, POINT p) {
  // While a button is held, moving off it lifts it and moving back presses it again, and no other
  // button reacts.
  if (d->pressIdx >= 0) {
    if (d->pressIdx >= static_cast<int>(d->buttons.size())) return;
    auto& b = d->buttons[static_cast<size_t>(d->pressIdx)];
    bool in = PtInRect(&b.rc, p) != 0;
    BYTE was = b.state;
    if (in) b.state |= TBSTATE_PRESSED;
    else b.state &= ~TBSTATE_PRESSED;
    if (was != b.state) Redraw(h);
    return;
  }
  int i = HitIndex(d, p);
  if (i >= 0 && !Hotable(d->buttons[static_cast<size_t>(i)])) i = -1;
  // A request for WM_MOUSELEAVE serves once, so the flag is cleared when that message comes and
  // the next move asks again.
  if (!d->tracking) {
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, h, 0};
    TrackMouseEvent(&t);
    d->tracking = true;
  }
  if ((StyleOf(h) & TBSTYLE_FLAT) || d->hot) SetHot(h, d, i, HICF_MOUSE);
}

// A press either opens a drop-down at once or starts a click that ButtonUp finishes. Separators
// and disabled buttons ignore it.
void ButtonDown(HWND h, TbData* d, POINT p) {
  int i = HitIndex(d, p);
  if (i < 0) return;
  auto& b = d->buttons[static_cast<size_t>(i)];
  if ((b.style & BTNS_SEP) || !(b.state & TBSTATE_ENABLED)) return;
  // With drawn arrows a split button drops down only from its arrow part: if its right edge is at
  // 100, from x = 86 on. Without them the whole button does.
  bool drop = (b.style & BTNS_WHOLEDROPDOWN) ||
              ((b.style & BTNS_DROPDOWN) && (!(d->exStyle & TBSTYLE_EX_DRAWDDARROWS) || p.x >= b.rc.right - kArrowWidth));
  if (drop) {
    b.state |= TBSTATE_PRESSED;
    // Painted at once, since the target may run a menu inside the notification and the button
    // should look pressed all the while.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    NMTOOLBARW nt{};
    nt.iItem = b.id;
    ToTB(b, &nt.tbButton);
    nt.rcButton = b.rc;
    // Kept by id because the target may add or remove buttons, after which both the index and the
    // reference b would be stale.
    int id = b.id;
    Notify(h, d, &nt.hdr, TBN_DROPDOWN);
    if (!IsWindow(h) || !(d = D(h))) return;
    int k = IndexOf(d, id);
    if (k >= 0) d->buttons[static_cast<size_t>(k)].state &= ~TBSTATE_PRESSED;
    Redraw(h);
    return;
  }
  d->pressIdx = i;
  b.state |= TBSTATE_PRESSED;
  // With the capture the release arrives here even outside the window, so the press is ended
  // wherever the mouse is let go.
  SetCapture(h);
  Redraw(h);
}

void ButtonUp(HWND h, TbData* d, POINT p) {
  int i = d->pressIdx;
  if (i < 0) return;
  // Cleared before the capture is released: releasing sends WM_CAPTURECHANGED at once, and its
  // handler would take a set index for a cancelled press.
  d->pressIdx = -1;
  if (GetCapture() == h) ReleaseCapture();
  if (!(d = D(h)) || i >= static_cast<int>(d->buttons.size())) return;
  auto& b = d->buttons[static_cast<size_t>(i)];
  b.state &= ~TBSTATE_PRESSED;
  bool in = PtInRect(&b.rc, p) != 0;
  Redraw(h);
  // Letting go outside the button cancels the click.
  if (!in) return;
  if (b.style & BTNS_CHECK) {
    bool group = (b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    // A click flips a plain check button but only ever checks one in a group, so a group does not
    // lose its last check by a click.
    CheckInGroup(d, i, group ? true : !(b.state & TBSTATE_CHECKED));
  }
  int id = b.id;
  HWND t = Target(h, d);
  // Comes last, with the check already changed, so the handler sees the new state and may destroy
  // the bar: nothing of it is used afterwards. The id is cut to 16 bits to fit the message.
  if (t) SendMessageW(t, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(h));
}

// A button by command id (wParam) for the TB_ state messages.
TbButton* ById(TbData* d, WPARAM id) {
  // The pointer is good until buttons are added, removed or moved.
  int i = IndexOf(d, static_cast<int>(id));
  return i >= 0 ? &d->buttons[static_cast<size_t>(i)] : nullptr;
}

// Sets or clears one bit of a button's state. Hiding and showing move the others and need a
// layout; the remaining bits need a repaint only.
LRESULT SetState(HWND h, TbData* d, WPARAM id, BYTE bit, bool on) {
  TbButton* b = ById(d, id);
  if (!b) return FALSE;
  BYTE was = b->state;
  if (on) b->state |= bit;
  else b->state &= ~bit;
  if (bit == TBSTATE_HIDDEN && was != b->state) Layout(h, d);
  // A disabled button cannot stay hot, so it is dropped here without asking the target.
  if (!(b->state & TBSTATE_ENABLED) && d->hotIdx == IndexOf(d, static_cast<int>(id))) d->hotIdx = -1;
  Redraw(h);
  return TRUE;
}

// Reads or writes the fields named in dwMask of one button, found by command id or, with
// TBIF_BYINDEX, by position. Failure is FALSE when writing and -1 when reading, because reading
// returns the index and 0 is a valid one.
LRESULT ButtonInfo(HWND h, TbData* d, WPARAM wp, TBBUTTONINFOW* bi, bool set) {
  if (!bi || bi->cbSize < sizeof(TBBUTTONINFOW) - sizeof(int) - sizeof(LPWSTR)) return set ? FALSE : -1;
  int i = (bi->dwMask & TBIF_BYINDEX) ? static_cast<int>(wp) : IndexOf(d, static_cast<int>(wp));
  if (i < 0 || i >= static_cast<int>(d->buttons.size())) return set ? FALSE : -1;
  auto& b = d->buttons[static_cast<size_t>(i)];
  if (set) {
    if (bi->dwMask & TBIF_COMMAND) b.id = bi->idCommand;
    if (bi->dwMask & TBIF_IMAGE) b.image = bi->iImage;
    if (bi->dwMask & TBIF_STATE) b.state = bi->fsState;
    if (bi->dwMask & TBIF_STYLE) b.style = bi->fsStyle;
    if (bi->dwMask & TBIF_SIZE) b.cx = bi->cx;
    if (bi->dwMask & TBIF_LPARAM) b.data = bi->lParam;
    if (bi->dwMask & TBIF_TEXT) {
      // The button gets a copy of the text and lets go of its shared string; a null pointer leaves
      // it without text.
      b.text = bi->pszText ? std::u16string(bi->pszText) : std::u16string();
      b.string = -1;
    }
    Relayout(h, d);
    return TRUE;
  }
  if (bi->dwMask & TBIF_COMMAND) bi->idCommand = b.id;
  if (bi->dwMask & TBIF_IMAGE) bi->iImage = b.image;
  if (bi->dwMask & TBIF_STATE) bi->fsState = b.state;
  if (bi->dwMask & TBIF_STYLE) bi->fsStyle = b.style;
  // Reports the width the button was laid out with, not the one set by message, which is 0 for an
  // automatic width.
  if (bi->dwMask & TBIF_SIZE) bi->cx = static_cast<WORD>(b.rc.right - b.rc.left);
  if (bi->dwMask & TBIF_LPARAM) bi->lParam = b.data;
  if ((bi->dwMask & TBIF_TEXT) && bi->pszText && bi->cchText > 0) {
    std::u16string t = TextOf(d, b);
    // Cuts the text to fit: with room for 5 characters, 4 are copied and the zero follows.
    size_t n = std::min(t.size(), static_cast<size_t>(bi->cchText - 1));
    std::copy_n(t.begin(), n, bi->pszText);
    bi->pszText[n] = 0;
  }
  return i;
}

// Puts in a new list and returns the old one, which stays the caller's to destroy. Only the normal
// list is allowed to change the bitmap size, since it sets the measure for the others.
HIMAGELIST SwapList(HWND h, TbData* d, HIMAGELIST* slot, LPARAM lp, bool sizes) {
  HIMAGELIST old = *slot;
  *slot = reinterpret_cast<HIMAGELIST>(lp);
  if (sizes && *slot) {
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(*slot, &cx, &cy)) d->bitmap = SIZE{cx, cy};
  }
  Relayout(h, d);
  return old;
}

// With an instance nID names a bitmap resource, without one it is the bitmap handle itself. The
// return value is the index of the first image added.
LRESULT AddBitmap(HWND h, TbData* d, int count, const TBADDBITMAP* ab) {
  if (!ab) return -1;
  HBITMAP bmp = ab->hInst ? LoadBitmapW(ab->hInst, MAKEINTRESOURCEW(ab->nID)) : reinterpret_cast<HBITMAP>(ab->nID);
  if (!bmp) return -1;
  // The list is made on the first call with the bitmap size of that moment, so TB_SETBITMAPSIZE
  // has to come earlier.
  if (!d->own) d->own = ImageList_Create(d->bitmap.cx, d->bitmap.cy, ILC_COLOR32 | ILC_MASK, count, 4);
  int first = ImageList_AddMasked(d->own, bmp, RGB(192, 192, 192));
  // A bitmap loaded here is deleted here; one passed in as a handle remains the caller's.
  if (ab->hInst) DeleteObject(bmp);
  Relayout(h, d);
  return first;
}

// Painting, the font, size and style changes, and the tip's requests.
LRESULT OnPaintAndFont(HWND h, TbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NOTIFY: {
      // the tip's requests go on to the bar's parent
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      if (!nm || !d->tips || nm->hwndFrom != d->tips) return 0;
      HWND t = Target(h, d);
      // Passed on unchanged, so hwndFrom still names the tip, and a text the target fills in goes
      // straight back to it.
      return t ? SendMessageW(t, WM_NOTIFY, wp, lp) : 0;
    }
    case WM_ERASEBKGND: return Erase(h, reinterpret_cast<HDC>(wp));
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(h, msg, wp, [&](HDC dc) { PaintAll(h, dc); });
    case WM_SETFONT:
      // The font is borrowed; the bar does not delete it.
      d->font = reinterpret_cast<HFONT>(wp);
      Layout(h, d);
      if (LOWORD(lp)) Redraw(h);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    case WM_SIZE:
      // The width decides the rows only when the bar may wrap; otherwise a new size moves no
      // button.
      if (StyleOf(h) & TBSTYLE_WRAPABLE) Relayout(h, d);
      return 0;
    case WM_STYLECHANGED: Relayout(h, d); return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// The mouse: hot button, pressing and releasing.
LRESULT OnMouse(HWND h, TbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_MOUSEMOVE: MouseMove(h, d, pt); return 0;
    case WM_MOUSELEAVE:
      d->tracking = false;
      // A held button keeps the capture, and the hot button waits until it is released.
      if (d->pressIdx < 0) SetHot(h, d, -1, HICF_MOUSE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click and must count as a press, or
    // every other click would be lost.
    case WM_LBUTTONDBLCLK: ButtonDown(h, d, pt); return 0;
    case WM_LBUTTONUP: ButtonUp(h, d, pt); return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press ends without a command. The bar's own
      // release does not get here, as pressIdx is cleared first.
      if (d->pressIdx >= 0 && reinterpret_cast<HWND>(lp) != h) {
        if (d->pressIdx < static_cast<int>(d->buttons.size()))
          d->buttons[static_cast<size_t>(d->pressIdx)].state &= ~TBSTATE_PRESSED;
        d->pressIdx = -1;
        Redraw(h);
      }
      return 0;

  }
  return DefWindowProcW(h, msg, wp, lp);
}

// The buttons' states: enabled, checked, pressed, hidden, indeterminate, marked.
LRESULT OnButtonStates(HWND h, TbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TB_ENABLEBUTTON: return SetState(h, d, wp, TBSTATE_ENABLED, LOWORD(lp) != 0);
    case TB_CHECKBUTTON: {
      int i = IndexOf(d, static_cast<int>(wp));
      if (i < 0) return FALSE;
      // Not through SetState, because checking one button of a group has to clear its neighbours.
      CheckInGroup(d, i, LOWORD(lp) != 0);
      Redraw(h);
      return TRUE;
    }
    case TB_PRESSBUTTON: return SetState(h, d, wp, TBSTATE_PRESSED, LOWORD(lp) != 0);
    case TB_HIDEBUTTON: return SetState(h, d, wp, TBSTATE_HIDDEN, LOWORD(lp) != 0);
    case TB_INDETERMINATE: return SetState(h, d, wp, TBSTATE_INDETERMINATE, LOWORD(lp) != 0);
    case TB_MARKBUTTON: return SetState(h, d, wp, TBSTATE_MARKED, LOWORD(lp) != 0);
    case TB_ISBUTTONENABLED: { TbButton* b = ById(d, wp); return b && (b->state & TBSTATE_ENABLED); }
    case TB_ISBUTTONCHECKED: { TbButton* b = ById(d, wp); return b && (b->state & TBSTATE_CHECKED); }
    case TB_ISBUTTONPRESSED: { TbButton* b = ById(d, wp); return b && (b->state & TBSTATE_PRESSED); }
    case TB_ISBUTTONHIDDEN: { TbButton* b = ById(d, wp); return b && (b->state & TBSTATE_HIDDEN); }
    case TB_ISBUTTONINDETERMINATE: { TbButton* b = ById(d, wp); return b && (b->state & TBSTATE_INDETERMINATE); }
    case TB_GETSTATE: { TbButton* b = ById(d, wp); return b ? b->state : -1; }
    case TB_SETSTATE: {
      TbButton* b = ById(d, wp);
      if (!b) return FALSE;
      // The XOR leaves the bits that differ, and only hidden and wrap move buttons. The new value
      // replaces the whole state, so a caller that leaves out TBSTATE_ENABLED disables the button.
      bool relayout = ((b->state ^ LOWORD(lp)) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
      b->state = static_cast<BYTE>(LOWORD(lp));
      if (relayout) Layout(h, d);
      Redraw(h);
      return TRUE;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Adding, moving, reading and removing buttons; their ids, texts and places.
LRESULT OnButtons(HWND h, TbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TB_ADDBITMAP: return AddBitmap(h, d, static_cast<int>(wp), reinterpret_cast<const TBADDBITMAP*>(lp));
    case TB_ADDBUTTONSW:
    case TB_INSERTBUTTONW: {
      if (!lp) return FALSE;
      auto* tb = reinterpret_cast<const TBBUTTON*>(lp);
      if (msg == TB_ADDBUTTONSW) {
        for (UINT k = 0; k < static_cast<UINT>(wp); ++k) d->buttons.push_back(FromTB(tb[k]));
      } else {
        // A negative index, or one past the end, appends.
        size_t at = static_cast<int>(wp) < 0 ? d->buttons.size() : std::min<size_t>(wp, d->buttons.size());
        d->buttons.insert(d->buttons.begin() + static_cast<long>(at), FromTB(*tb));
        if (d->hotIdx >= static_cast<int>(at)) ++d->hotIdx;
      }
      Relayout(h, d);
      return TRUE;
    }
    case TB_DELETEBUTTON: {
      if (wp >= d->buttons.size()) return FALSE;
      int i = static_cast<int>(wp);
      d->buttons.erase(d->buttons.begin() + i);
      // Buttons behind the removed one move up, so an index above it goes down by one: hot 3
      // becomes 2 when button 1 is deleted.
      if (d->hotIdx == i) d->hotIdx = -1;
      else if (d->hotIdx > i) --d->hotIdx;
      if (d->pressIdx == i) {
        // Cleared before the capture goes, for the same reason as in ButtonUp.
        d->pressIdx = -1;
        if (GetCapture() == h) ReleaseCapture();
      } else if (d->pressIdx > i) {
        --d->pressIdx;
      }
      Relayout(h, d);
      return TRUE;
    }
    case TB_MOVEBUTTON: {
      if (wp >= d->buttons.size() || static_cast<size_t>(lp) >= d->buttons.size()) return FALSE;
      TbButton b = d->buttons[wp];
      d->buttons.erase(d->buttons.begin() + static_cast<long>(wp));
      // The button has been taken out already, so lp is its final index: moving 0 to 2 in A, B, C
      // gives B, C, A.
      d->buttons.insert(d->buttons.begin() + lp, b);
      d->hotIdx = -1;
      Relayout(h, d);
      return TRUE;
    }
    case TB_GETBUTTON:
      if (wp >= d->buttons.size() || !lp) return FALSE;
      ToTB(d->buttons[wp], reinterpret_cast<TBBUTTON*>(lp));
      return TRUE;
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(d->buttons.size());
    case TB_COMMANDTOINDEX: return IndexOf(d, static_cast<int>(wp));
    case TB_GETITEMRECT:
      if (wp >= d->buttons.size() || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = d->buttons[wp].rc;
      // For a hidden button the empty rectangle is still written, but the reply is FALSE.
      return !(d->buttons[wp].state & TBSTATE_HIDDEN);
    case TB_GETRECT: {
      TbButton* b = ById(d, wp);
      if (!b || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = b->rc;
      return TRUE;
    }
    case TB_SETCMDID:
      if (wp >= d->buttons.size()) return FALSE;
      d->buttons[wp].id = static_cast<int>(lp);
      return TRUE;
    case TB_CHANGEBITMAP: {
      TbButton* b = ById(d, wp);
      if (!b) return FALSE;
      b->image = static_cast<int>(lp);
      Redraw(h);
      return TRUE;
    }
    case TB_GETBITMAP: { TbButton* b = ById(d, wp); return b ? b->image : -1; }
    case TB_GETBUTTONINFOW: return ButtonInfo(h, d, wp, reinterpret_cast<TBBUTTONINFOW*>(lp), false);
    case TB_SETBUTTONINFOW: return ButtonInfo(h, d, wp, reinterpret_cast<TBBUTTONINFOW*>(lp), true);
    case TB_HITTEST: {
      if (!lp) return -1;
      int i = HitIndex(d, *reinterpret_cast<POINT*>(lp));
      if (i < 0) return -1;
      // A separator answers with its index made negative, less one: the one at index 2 gives -3.
      // Callers that want a button just test for a negative reply.
      return (d->buttons[static_cast<size_t>(i)].style & BTNS_SEP) ? -i - 1 : i;
    }
    case TB_GETHOTITEM: return d->hotIdx;
    case TB_SETHOTITEM: {
      int old = d->hotIdx;
      int i = static_cast<int>(wp);
      // Set directly, without the notification SetHot sends; an index out of range leaves no
      // button hot.
      d->hotIdx = (i >= 0 && i < static_cast<int>(d->buttons.size())) ? i : -1;
      Redraw(h);
      return old;
    }
    case TB_GETBUTTONTEXTW: {
      TbButton* b = ById(d, wp);
      if (!b) return -1;
      std::u16string t = TextOf(d, *b);
      // No buffer size is passed, so the caller must have room for the length plus a zero; a null
      // pointer asks for the length alone.
      if (lp) {
        std::copy(t.begin(), t.end(), reinterpret_cast<LPWSTR>(lp));
        reinterpret_cast<LPWSTR>(lp)[t.size()] = 0;
      }
      return static_cast<LRESULT>(t.size());
    }
    case TB_ADDSTRINGW: {
      LRESULT first = -1;
      if (!lp) return -1;
      AddStrings(d, reinterpret_cast<HINSTANCE>(wp), lp, &first);
      // Buttons added earlier may already point at the new strings, and their widths change now.
      Relayout(h, d);
      return first;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Sizes, rows, image lists, styles, padding, the tip window and the colour scheme.
LRESULT OnBarSettings(HWND h, TbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_SETBUTTONSIZE:
      // At least 1 each way, because ButtonSize takes 0 as not set and would go back to the
      // bitmap's size.
      d->button = SIZE{std::max(1, static_cast<int>(LOWORD(lp))), std::max(1, static_cast<int>(HIWORD(lp)))};
      Relayout(h, d);
      return TRUE;
    case TB_SETBITMAPSIZE:
      d->bitmap = SIZE{static_cast<int>(LOWORD(lp)), static_cast<int>(HIWORD(lp))};
      Relayout(h, d);
      return TRUE;
    case TB_GETBUTTONSIZE: {
      SIZE s = ButtonSize(d);
      return MAKELONG(s.cx, s.cy);
    }
    case TB_AUTOSIZE: AutoSize(h, d); return 0;
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(d->tips);
    case TB_SETTOOLTIPS: {
      HWND tips = reinterpret_cast<HWND>(wp);
      if (tips == d->tips) return 0;
      // Clears ownTips along with the tools, so the new tip counts as lent and is not destroyed
      // with the bar.
      DropTips(h, d);
      d->tips = tips && IsWindow(tips) ? tips : nullptr;
      SyncTips(h, d);
      return 0;
    }
    case TB_SETPARENT: {
      // Returns the window that got the notifications so far, which is the real parent when none
      // had been set.
      HWND old = Target(h, d);
      d->notify = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETROWS: return d->rows;
    case TB_SETROWS: return 0;
    case TB_SETINDENT:
      d->indent = static_cast<int>(wp);
      Relayout(h, d);
      return TRUE;
    case TB_SETIMAGELIST: return reinterpret_cast<LRESULT>(SwapList(h, d, &d->images, lp, true));
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images ? d->images : d->own);
    case TB_SETHOTIMAGELIST: return reinterpret_cast<LRESULT>(SwapList(h, d, &d->hot, lp, false));
    case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(d->hot);
    case TB_SETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(SwapList(h, d, &d->disabled, lp, false));
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(d->disabled);
    case TB_SETSTYLE: SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(lp)); Relayout(h, d); return 0;
    case TB_GETSTYLE: return StyleOf(h);
    case TB_SETBUTTONWIDTH: return TRUE;
    case TB_SETMAXTEXTROWS: return TRUE;
    case TB_GETTEXTROWS: return 1;
    case TB_GETMAXSIZE:
      if (!lp) return FALSE;
      *reinterpret_cast<SIZE*>(lp) = d->max;
      return TRUE;
    case TB_SETEXTENDEDSTYLE: {
      DWORD old = d->exStyle;
      d->exStyle = static_cast<DWORD>(lp);
      Relayout(h, d);
      return old;
    }
    case TB_GETEXTENDEDSTYLE: return d->exStyle;
    case TB_GETPADDING: return MAKELONG(7, 6);
    case TB_SETPADDING: return MAKELONG(7, 6);
    case CCM_SETCOLORSCHEME:
      if (lp) d->scheme = *reinterpret_cast<const COLORSCHEME*>(lp);
      Redraw(h);
      return 0;
    case CCM_GETCOLORSCHEME:
      if (!lp) return FALSE;
      *reinterpret_cast<COLORSCHEME*>(lp) = d->scheme;
      return TRUE;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

// Looks after the life of the state and sorts the other messages to their handlers. A message new
// to a handler also needs its case in the list here, or it goes to the default procedure.
LRESULT CALLBACK ToolBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  TbData* d = D(h);
  switch (msg) {
    case WM_NCCREATE:
      Attach<TbData>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CREATE:
      EnsureClassCursor(h, IDC_ARROW);
      if (d && (StyleOf(h) & TBSTYLE_TOOLTIPS)) {
        // A popup owned by the top-level window, so it can reach beyond the bar and goes when that
        // window goes.
        d->tips = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX, 0,
                                  0, 0, 0, GetAncestor(h, GA_ROOT), nullptr, nullptr, nullptr);
        d->ownTips = d->tips != nullptr;
      }
      Layout(h, D(h));
      return 0;
    case WM_NCDESTROY:
      // The last message the bar handles: tools and tip go first, then the list the bar made, then
      // the state itself, after which d is no longer valid.
      if (d) DropTips(h, d);
      if (d && d->own) ImageList_Destroy(d->own);
      Detach<TbData>(h);
      return DefWindowProcW(h, msg, wp, lp);
  }
  // Some messages arrive before WM_NCCREATE has attached the state; they get the default
  // treatment.
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  // The tip sees the mouse messages first, since it follows the pointer through them.
  // WM_MOUSELEAVE lies outside the mouse range and is named by itself. The state is fetched again
  // in case it went meanwhile.
  if (d->tips && ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE)) {
    MSG m{h, msg, wp, lp, 0, {0, 0}};
    SendMessageW(d->tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    d = D(h);
    if (!d) return 0;
  }
  switch (msg) {
    case WM_NOTIFY:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SIZE:
    case WM_STYLECHANGED:
      return OnPaintAndFont(h, d, msg, wp, lp);
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      return OnMouse(h, d, msg, wp, lp);
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE:
    case TB_MARKBUTTON:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE:
    case TB_GETSTATE:
    case TB_SETSTATE:
      return OnButtonStates(h, d, msg, wp, lp);
    case TB_ADDBITMAP:
    case TB_ADDBUTTONSW:
    case TB_INSERTBUTTONW:
    case TB_DELETEBUTTON:
    case TB_MOVEBUTTON:
    case TB_GETBUTTON:
    case TB_BUTTONCOUNT:
    case TB_COMMANDTOINDEX:
    case TB_GETITEMRECT:
    case TB_GETRECT:
    case TB_SETCMDID:
    case TB_CHANGEBITMAP:
    case TB_GETBITMAP:
    case TB_GETBUTTONINFOW:
    case TB_SETBUTTONINFOW:
    case TB_HITTEST:
    case TB_GETHOTITEM:
    case TB_SETHOTITEM:
    case TB_GETBUTTONTEXTW:
    case TB_ADDSTRINGW:
      return OnButtons(h, d, msg, wp, lp);
    case TB_BUTTONSTRUCTSIZE:
    case TB_SETBUTTONSIZE:
    case TB_SETBITMAPSIZE:
    case TB_GETBUTTONSIZE:
    case TB_AUTOSIZE:
    case TB_GETTOOLTIPS:
    case TB_SETTOOLTIPS:
    case TB_SETPARENT:
    case TB_GETROWS:
    case TB_SETROWS:
    case TB_SETINDENT:
    case TB_SETIMAGELIST:
    case TB_GETIMAGELIST:
    case TB_SETHOTIMAGELIST:
    case TB_GETHOTIMAGELIST:
    case TB_SETDISABLEDIMAGELIST:
    case TB_GETDISABLEDIMAGELIST:
    case TB_SETSTYLE:
    case TB_GETSTYLE:
    case TB_SETBUTTONWIDTH:
    case TB_SETMAXTEXTROWS:
    case TB_GETTEXTROWS:
    case TB_GETMAXSIZE:
    case TB_SETEXTENDEDSTYLE:
    case TB_GETEXTENDEDSTYLE:
    case TB_GETPADDING:
    case TB_SETPADDING:
    case CCM_SETCOLORSCHEME:
    case CCM_GETCOLORSCHEME:
      return OnBarSettings(h, d, msg, wp, lp);
  }
  return DefWindowProcW(h, msg, wp, lp);
}

namespace {
// Registers the window class while the program's static objects are set up, before a bar can be
// created by normal code. CS_DBLCLKS is what makes double clicks arrive as such.
const bool g_toolBarClass = RegisterControlClass(TOOLBARCLASSNAMEW, ToolBarProc, CS_DBLCLKS);
}  // namespace

}  // namespace qtui::ctl

// ---- CToolBarCtrl --------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TOOLBARCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CToolBarCtrl::CreateEx(CWnd* pParentWnd, DWORD dwExStyle, DWORD dwStyle, const RECT& rect, UINT nID) {
  return CWnd::CreateEx(dwExStyle, TOOLBARCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Defines the setter and getter for one kind of image list. The setter returns the list that was
// in place before, and a null pointer takes the list away.
#define QT_TB_LIST(Name, SetMsg, GetMsg)                                                                       \
  CImageList* CToolBarCtrl::Set##Name(CImageList* p) {                                                       \
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(                                              \
        SendMessage(SetMsg, 0, reinterpret_cast<LPARAM>(p ? p->GetSafeHandle() : nullptr))));                \
  }                                                                                                          \
  CImageList* CToolBarCtrl::Get##Name() const {                                                              \
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(GetMsg)));                        \
  }
QT_TB_LIST(ImageList, TB_SETIMAGELIST, TB_GETIMAGELIST)
QT_TB_LIST(HotImageList, TB_SETHOTIMAGELIST, TB_GETHOTIMAGELIST)
QT_TB_LIST(DisabledImageList, TB_SETDISABLEDIMAGELIST, TB_GETDISABLEDIMAGELIST)
#undef QT_TB_LIST
