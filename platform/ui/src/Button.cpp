// The "Button" class: push and default push buttons, check boxes (two- and
// three-state, automatic or not), radio buttons (automatic ones keep their
// WS_GROUP group exclusive), group boxes and owner-drawn buttons; images
// (BS_BITMAP/BS_ICON), BS_PUSHLIKE, BS_FLAT, BS_MULTILINE and the
// alignments; the mouse (press, drag out and back, release), Space, the
// arrows in a radio group, the focus rectangle, and NM_CUSTOMDRAW (pre- and
// post-paint) for push buttons, check boxes and radio buttons.
#include "ControlsInternal.h"

namespace qtui::ctl {

namespace {

// State of one button window, attached at WM_NCCREATE and detached at WM_NCDESTROY. tracking and
// spaceDown remember which input began a press, while pushed is only the look at the moment:
// dragging out clears pushed but leaves tracking set, so dragging back presses again.
struct ButtonData {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focus = false;
  bool spaceDown = false;
  bool tracking = false;
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

// The types are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bits of BS_DEFPUSHBUTTON (1)
// and BS_CHECKBOX (2). They must be masked and compared for equality.
UINT TypeOf(DWORD style) { return style & BS_TYPEMASK; }
bool IsCheck(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool IsPush(UINT t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_PUSHBOX; }

// Tells the dialog manager how to treat the button: which one is the default, which can become it,
// and which are radio buttons. Clicked and ArrowInGroup also rely on the radio bit to pick out
// group members. A group box answers as static.
UINT DialogCode(DWORD style) {
  UINT t = TypeOf(style);
  if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (IsPush(t) || t == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (t == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

UINT TextFormat(DWORD style, UINT t, bool pushLike) {
  UINT dt = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
  // so the masked values are compared whole. No horizontal bit means centred for push buttons and
  // left for the rest; no vertical bit means centred for all.
  UINT h = style & BS_CENTER, v = style & BS_VCENTER;
  bool push = IsPush(t) || t == BS_OWNERDRAW || pushLike;
  if (h == BS_LEFT) dt |= DT_LEFT;
  else if (h == BS_RIGHT) dt |= DT_RIGHT;
  else if (h == BS_CENTER || (h == 0 && push)) dt |= DT_CENTER;
  if (v == BS_TOP) dt |= DT_TOP;
  else if (v == BS_BOTTOM) dt |= DT_BOTTOM;
  else dt |= DT_VCENTER;
  return dt;
}

// Moves a multi-line text block vertically inside rc (DT_VCENTER and
// DT_BOTTOM only work on single lines).
void PlaceBlock(HDC dc, const std::u16string& text, RECT* rc, UINT dt) {
  if (dt & DT_SINGLELINE) return;
  RECT calc = *rc;
  // The height is measured without the vertical flags. In a rectangle 40 high, a block of 16
  // leaves 24: DT_VCENTER moves the top down by 12, DT_BOTTOM by 24.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, (dt & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
  int h = calc.bottom - calc.top, space = (rc->bottom - rc->top) - h;
  // Text too tall for the rectangle keeps its top edge, so the first lines stay visible.
  if (space <= 0) return;
  if (dt & DT_BOTTOM) rc->top += space;
  else if (dt & DT_VCENTER) rc->top += space / 2;
  rc->bottom = rc->top + h;
}

void DrawImageOrText(HWND h, HDC dc, ButtonData* d, RECT rc, UINT dt, bool enabled) {
  DWORD style = StyleOf(h);
  // With an image style but no image set yet, the window text is drawn.
  if ((style & (BS_BITMAP | BS_ICON)) && d->image) {
    int w = 0, ht = 0;
    if (d->imageType == IMAGE_ICON) {
      ICONINFO ii{};
      BITMAP bm{};
      if (GetIconInfo(static_cast<HICON>(d->image), &ii)) {
        if (GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof(bm), &bm)) {
          w = bm.bmWidth;
          // An icon without a colour bitmap has its two masks stacked in one bitmap, so a 32 by 64
          // mask belongs to an icon 32 high.
          ht = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        }
        // GetIconInfo creates these bitmaps for the caller; without the deletes each paint would
        // leak GDI objects.
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
      }
    } else {
      BITMAP bm{};
      if (GetObjectW(d->image, sizeof(bm), &bm)) {
        w = bm.bmWidth;
        ht = bm.bmHeight;
      }
    }
    // The image follows the same flags as the text. DT_LEFT and DT_TOP are zero and cannot be
    // tested, so they are what remains when the others are off.
    int x = (dt & DT_RIGHT) ? rc.right - w : (dt & DT_CENTER) ? (rc.left + rc.right - w) / 2 : rc.left;
    int y = (dt & DT_BOTTOM) ? rc.bottom - ht : (dt & DT_VCENTER) ? (rc.top + rc.bottom - ht) / 2 : rc.top;
    UINT flags = (d->imageType == IMAGE_ICON ? DST_ICON : DST_BITMAP) | (enabled ? DSS_NORMAL : DSS_DISABLED);
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(d->image), 0, x, y, w, ht, flags);
    return;
  }
  std::u16string text = WindowText(h);
  if (text.empty()) return;
  PlaceBlock(dc, text, &rc, dt);
  DrawCtlText(dc, text, &rc, dt, enabled);
}

// The message is sent, not posted, because the structure and the DC are valid only during the
// call. A button without a parent draws nothing here.
void SendDrawItem(HWND h, HDC dc, ButtonData* d, UINT action) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(IdOf(h));
  dis.itemID = 0;
  dis.itemAction = action;
  dis.itemState = (d->pushed ? ODS_SELECTED : 0) | (d->focus ? ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
  dis.hwndItem = h;
  dis.hDC = dc;
  GetClientRect(h, &dis.rcItem);
  HWND p = GetParent(h);
  if (p) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void DrawButton(HWND h, HDC dc, ButtonData* d, UINT ownerAction) {
  DWORD style = StyleOf(h);
  UINT t = TypeOf(style);
  bool enabled = IsWindowEnabled(h) != FALSE;
  bool pushLike = (style & BS_PUSHLIKE) && (IsCheck(t) || IsRadio(t));
  RECT rc;
  GetClientRect(h, &rc);
  int saved = SaveDC(dc);
  // The font is selected before the colour request, so the parent is handed a DC that already has
  // it. RestoreDC at each exit undoes both.
  SelectObject(dc, PaintFont(d->font));
  bool push = IsPush(t) || pushLike;
  HBRUSH br = CtlColor(h, (push || t == BS_OWNERDRAW) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc);
  if (t == BS_OWNERDRAW) {
    // Only a full draw fills the background; for a focus or selection change the owner finds its
    // earlier picture still there.
    if (ownerAction == ODA_DRAWENTIRE && br) FillRect(dc, &rc, br);
    // The owner gets the DC as it was before the font and colours were set, and a second save
    // keeps its own changes from leaking out.
    RestoreDC(dc, saved);
    saved = SaveDC(dc);
    SendDrawItem(h, dc, d, ownerAction);
    RestoreDC(dc, saved);
    return;
  }
  if (push) {
    // A checked push-like button stays down after the mouse is released, which is how it shows its
    // check.
    bool down = d->pushed || (pushLike && d->check == BST_CHECKED);
    RECT r = rc;
    // The dark frame of the default button takes one pixel on each side, and everything below
    // works in the smaller rectangle.
    if (t == BS_DEFPUSHBUTTON && !pushLike) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    if (style & BS_FLAT) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      RECT in = r;
      InflateRect(&in, -1, -1);
      FillRect(dc, &in, down ? GetSysColorBrush(COLOR_3DLIGHT) : br);
    } else if (d->pushed) {
      // pressed: a flat shadow frame, the face shifted by one pixel
      FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
      RECT in = r;
      InflateRect(&in, -1, -1);
      FillRect(dc, &in, br);
    } else {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_CHECKED : 0));
    }
    // A default button of 75 by 23 has r = (1, 1, 74, 22), which gives a content area of (5, 4,
    // 70, 19), and (6, 5, 71, 20) when it is down.
    RECT tr = r;
    InflateRect(&tr, -4, -3);
    if (down) OffsetRect(&tr, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    DrawImageOrText(h, dc, d, tr, TextFormat(style, t, pushLike), enabled);
    if (d->focus) {
      // Taken from r and not from tr, so the focus rectangle stays in place when the content
      // shifts.
      RECT f = r;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
    RestoreDC(dc, saved);
    return;
  }
  if (t == BS_GROUPBOX) {
    // the frame and the caption only: the controls inside show through
    std::u16string text = WindowText(h);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = rc;
    // The top line runs through the middle of the caption: with a text height of 16 the frame
    // starts 8 pixels down.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      RECT tr{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
      UINT dt = DT_SINGLELINE | DT_TOP;
      UINT hAlign = style & BS_CENTER;
      RECT calc = tr;
      DrawTextW(dc, text.c_str(), -1, &calc, dt | DT_CALCRECT);
      // A long caption is limited to the space between the 8 pixel margins. In a box 200 wide, a
      // centred caption of 60 starts at 70 and a right-aligned one at 132.
      int w = std::min<int>(calc.right - calc.left, tr.right - tr.left);
      if (hAlign == BS_CENTER) tr.left = (rc.left + rc.right - w) / 2;
      else if (hAlign == BS_RIGHT) tr.left = tr.right - w;
      tr.right = tr.left + w;
      // The frame is already drawn, so the strip behind the caption is filled again, two pixels
      // wider on each side, to break the line.
      RECT gap{tr.left - 2, tr.top, tr.right + 2, tr.bottom};
      if (br) FillRect(dc, &gap, br);
      DrawCtlText(dc, text, &tr, dt, enabled);
    }
    RestoreDC(dc, saved);
    return;
  }
  // check box and radio button: the box, then the text beside it
  if (br) FillRect(dc, &rc, br);
  const int box = 13;
  bool leftText = (style & BS_LEFTTEXT) != 0;
  RECT boxRc = rc;
  UINT v = style & BS_VCENTER;
  // The vertical style places the box as well as the text. In a client area 21 high, the default
  // puts it from 4 to 17.
  int top = v == BS_TOP ? rc.top : v == BS_BOTTOM ? rc.bottom - box : (rc.top + rc.bottom - box) / 2;
  boxRc.top = top;
  boxRc.bottom = top + box;
  if (leftText) boxRc.left = rc.right - box;
  else boxRc.right = rc.left + box;
  UINT kind = IsRadio(t) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  // Only the three-state types draw the third state; it needs its own frame kind, not just the
  // checked flag.
  if ((t == BS_3STATE || t == BS_AUTO3STATE) && d->check == BST_INDETERMINATE) kind = DFCS_BUTTON3STATE | DFCS_CHECKED;
  else if (d->check) kind |= DFCS_CHECKED;
  if (d->pushed) kind |= DFCS_PUSHED;
  if (!enabled) kind |= DFCS_INACTIVE;
  if (style & BS_FLAT) kind |= DFCS_FLAT;
  DrawFrameControl(dc, &boxRc, DFC_BUTTON, kind);
  // Four pixels separate box and text: with the box on the left the text starts at 17. With
  // BS_LEFTTEXT in a width of 100, the box covers 87 to 100 and the text ends at 83.
  RECT tr = rc;
  if (leftText) tr.right = boxRc.left - 4;
  else tr.left = boxRc.right + 4;
  UINT dt = TextFormat(style, t, false);
  if (!(style & BS_CENTER)) dt = (dt & ~(DT_CENTER | DT_RIGHT)) | (leftText ? DT_LEFT : DT_LEFT);
  SetBkMode(dc, TRANSPARENT);
  std::u16string text = WindowText(h);
  if (!text.empty() || (style & (BS_BITMAP | BS_ICON))) {
    DrawImageOrText(h, dc, d, tr, dt, enabled);
    // The focus rectangle encloses the text, so a button with only an image and no text shows
    // none.
    if (d->focus && !text.empty()) {
      RECT calc = tr;
      // Measured without alignment so that only the size matters; the rectangle is then placed by
      // the same flags the text was drawn with.
      DrawTextW(dc, text.c_str(), -1, &calc, (dt & ~(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
      int w = calc.right - calc.left, ht = calc.bottom - calc.top;
      RECT f = tr;
      if (dt & DT_CENTER) f.left = (tr.left + tr.right - w) / 2;
      else if (dt & DT_RIGHT) f.left = tr.right - w;
      f.right = std::min<LONG>(f.left + w, tr.right);
      f.top = (dt & DT_VCENTER) ? (tr.top + tr.bottom - ht) / 2 : (dt & DT_BOTTOM) ? tr.bottom - ht : tr.top;
      f.bottom = f.top + ht;
      InflateRect(&f, 1, 1);
      // Growing by a pixel can cross the client edge, so the rectangle is cut back to it.
      IntersectRect(&f, &f, &rc);
      DrawFocusRect(dc, &f);
    }
  }
  RestoreDC(dc, saved);
}

// The parent may draw before the button (CDRF_SKIPDEFAULT: instead of it)
// and after it (CDRF_NOTIFYPOSTPAINT). Owner-drawn buttons and group boxes
// do not ask.
void PaintButton(HWND h, HDC dc, ButtonData* d, UINT ownerAction = ODA_DRAWENTIRE) {
  const UINT t = TypeOf(StyleOf(h));
  if (t == BS_OWNERDRAW || t == BS_GROUPBOX) {
    DrawButton(h, dc, d, ownerAction);
    return;
  }
  NMCUSTOMDRAW cd{};
  cd.dwDrawStage = CDDS_PREPAINT;
  cd.hdc = dc;
  GetClientRect(h, &cd.rc);
  cd.uItemState = (d->pushed ? CDIS_SELECTED : 0) | (d->focus ? CDIS_FOCUS : 0) |
                  (IsWindowEnabled(h) ? 0 : CDIS_DISABLED) | (d->check == BST_CHECKED ? CDIS_CHECKED : 0) |
                  (d->check == BST_INDETERMINATE ? CDIS_INDETERMINATE : 0) | (t == BS_DEFPUSHBUTTON ? CDIS_DEFAULT : 0);
  // The font is selected for the parent's pre-paint step, and the restore drops whatever the
  // parent changed in the DC before the default drawing begins.
  const int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  const LRESULT r = NotifyParent(h, &cd.hdr, NM_CUSTOMDRAW);
  RestoreDC(dc, saved);
  if (!IsWindow(h) || Data<ButtonData>(h) != d) return;  // the parent destroyed it
  if (!(r & CDRF_SKIPDEFAULT)) DrawButton(h, dc, d, ownerAction);
  // Independent of CDRF_SKIPDEFAULT: a parent returning both flags still gets the post-paint call.
  if (r & CDRF_NOTIFYPOSTPAINT) {
    cd.dwDrawStage = CDDS_POSTPAINT;
    NotifyParent(h, &cd.hdr, NM_CUSTOMDRAW);
  }
}

// No erase is requested, as WM_ERASEBKGND does nothing here and painting fills what it needs.
void Redraw(HWND h) { InvalidateRect(h, nullptr, FALSE); }

void SetPushed(HWND h, ButtonData* d, bool on) {
  // Mouse moves call this again and again; without the test each of them would repaint.
  if (d->pushed == on) return;
  d->pushed = on;
  // An owner-drawn button is painted at once, so that the parent receives ODA_SELECT. Through
  // invalidation it would see only a full draw.
  if (TypeOf(StyleOf(h)) == BS_OWNERDRAW && IsWindowVisible(h)) {
    HDC dc = GetDC(h);
    PaintButton(h, dc, d, ODA_SELECT);
    ReleaseDC(h, dc);
    return;
  }
  Redraw(h);
}

void SetCheck(HWND h, ButtonData* d, UINT check) {
  DWORD style = StyleOf(h);
  UINT t = TypeOf(style);
  if (!IsCheck(t) && !IsRadio(t)) return;
  // States are brought into the range of the type: 2 on a two-state box or a radio button becomes
  // 1, and so does a value such as 7 on a three-state box.
  if (check == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (IsRadio(t)) {
    // the checked radio button is the tab stop of its group
    DWORD ns = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (ns != style) SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(ns));
  }
  // Tested after the tab stop is updated, so setting the same check again can still repair
  // WS_TABSTOP.
  if (d->check == check) return;
  d->check = check;
  Redraw(h);
}

// What a click does before BN_CLICKED: automatic buttons change their check.
void Clicked(HWND h, ButtonData* d) {
  // The check changes first and the parent is notified last, so a BN_CLICKED handler reads the new
  // state. That handler may destroy the button, which is why callers return without touching d
  // afterwards. A three-state box goes 0, 1, 2 and back to 0.
  UINT t = TypeOf(StyleOf(h));
  if (t == BS_AUTOCHECKBOX) SetCheck(h, d, d->check ? BST_UNCHECKED : BST_CHECKED);
  else if (t == BS_AUTO3STATE) SetCheck(h, d, (d->check + 1) % 3);
  else if (t == BS_AUTORADIOBUTTON) {
    // The others are cleared by message, since their state lives in their own windows. Only
    // automatic radio buttons are touched; other controls in the group keep their state.
    for (HWND o : GroupOf(h))
      if (o != h && (SendMessageW(o, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
          TypeOf(StyleOf(o)) == BS_AUTORADIOBUTTON)
        SendMessageW(o, BM_SETCHECK, BST_UNCHECKED, 0);
    SetCheck(h, d, BST_CHECKED);
  }
  NotifyParent(h, BN_CLICKED);
}

// The arrows move through the radio buttons of a group (the dialog manager
// does it first where there is one).
bool ArrowInGroup(HWND h, UINT vk) {
  std::vector<HWND> group = GroupOf(h);
  std::vector<HWND> usable;
  for (HWND o : group)
    if (IsWindowVisible(o) && IsWindowEnabled(o) && (SendMessageW(o, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
      usable.push_back(o);
  // With no other button to move to, or when h itself is not among the usable ones, false lets the
  // key go on to default handling.
  if (usable.size() < 2) return false;
  auto it = std::find(usable.begin(), usable.end(), h);
  if (it == usable.end()) return false;
  size_t i = static_cast<size_t>(it - usable.begin());
  bool back = vk == VK_UP || vk == VK_LEFT;
  size_t n = usable.size();
  // The movement wraps around. With three buttons, going back from index 0 gives (0 + 3 - 1) % 3 =
  // 2, and going forward from 2 gives 0. Adding n keeps the unsigned value from dropping below
  // zero.
  HWND next = usable[back ? (i + n - 1) % n : (i + 1) % n];
  SetFocus(next);
  // An automatic button is checked and its parent notified through the usual click; other radio
  // types only receive the focus.
  if (TypeOf(StyleOf(next)) == BS_AUTORADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
  return true;
}

// Creation, destruction, painting, font, text, enabling, style and the keyboard cues.
LRESULT OnLifetimeAndPaint(HWND h, ButtonData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // d is null for this message alone, because the state is created here, before default handling
    // can send anything that needs it.
    case WM_NCCREATE:
      Attach<ButtonData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      return DefWindowProcW(h, msg, wParam, lParam);
    // After Detach, d must not be used; messages that arrive later find no data and get default
    // handling.
    case WM_NCDESTROY:
      Detach<ButtonData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DialogCode(StyleOf(h));
    // Claims the background as erased, which avoids flicker, as the drawing code fills it. A group
    // box leaves its inside untouched.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintButton(h, dc, d); });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw(h);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case WM_UPDATEUISTATE: {
      // Default handling comes first because it stores the new text or state that the redraw will
      // show.
      LRESULT r = DefWindowProcW(h, msg, wParam, lParam);
      Redraw(h);
      return r;
    }
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Pressing with the mouse or the space bar, focus and the group box's hit test.
LRESULT OnMouseKeysAndFocus(HWND h, ButtonData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDBLCLK: {
      DWORD style = StyleOf(h);
      UINT t = TypeOf(style);
      // These kinds report a double click and do not start a second press. For the others it
      // counts as an ordinary press, so a check box clicked quickly twice toggles twice.
      if ((style & BS_NOTIFY) || IsRadio(t) || t == BS_USERBUTTON || t == BS_OWNERDRAW) {
        NotifyParent(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
      if (TypeOf(StyleOf(h)) == BS_GROUPBOX) return 0;
      SetFocus(h);
      // Capture keeps moves and the release coming after the pointer has left the button.
      SetCapture(h);
      d->tracking = true;
      SetPushed(h, d, true);
      return 0;
    case WM_MOUSEMOVE:
      if (d->tracking && GetCapture() == h) {
        RECT rc;
        GetClientRect(h, &rc);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetPushed(h, d, PtInRect(&rc, pt) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!d->tracking) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
      // otherwise take the release for a cancelled press.
      d->tracking = false;
      // Remembered before SetPushed clears it. A click needs both the pushed look and a release
      // inside the client area, so releasing outside cancels.
      bool was = d->pushed;
      SetPushed(h, d, false);
      if (GetCapture() == h) ReleaseCapture();
      RECT rc;
      GetClientRect(h, &rc);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (was && PtInRect(&rc, pt)) Clicked(h, d);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture: the press is dropped without a click.
      if (d->tracking && reinterpret_cast<HWND>(lParam) != h) {
        d->tracking = false;
        SetPushed(h, d, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && TypeOf(StyleOf(h)) != BS_GROUPBOX) {
        // Bit 30 is set when the key was already down, so holding Space does not press again.
        if (!(lParam & (1 << 30))) {  // not a repeat
          d->spaceDown = true;
          SetPushed(h, d, true);
        }
        return 0;
      }
      if ((wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT) &&
          IsRadio(TypeOf(StyleOf(h))) && ArrowInGroup(h, static_cast<UINT>(wParam)))
        return 0;
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_KEYUP:
      // A release counts only if the press began here; a Space pressed in another window before
      // the focus moved is ignored.
      if (wParam == VK_SPACE && d->spaceDown) {
        d->spaceDown = false;
        bool was = d->pushed;
        SetPushed(h, d, false);
        if (was) Clicked(h, d);
        return 0;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_SETFOCUS:
      d->focus = true;
      // As in SetPushed, an owner-drawn button is painted directly so the parent learns that the
      // focus is what changed.
      if (TypeOf(StyleOf(h)) == BS_OWNERDRAW && IsWindowVisible(h)) {
        HDC dc = GetDC(h);
        PaintButton(h, dc, d, ODA_FOCUS);
        ReleaseDC(h, dc);
      } else {
        Redraw(h);
      }
      if (StyleOf(h) & BS_NOTIFY) NotifyParent(h, BN_SETFOCUS);
      return 0;
    case WM_NCHITTEST:
      // Passes the mouse on to windows of the same thread beneath, so the group box does not block
      // the controls it surrounds.
      if (TypeOf(StyleOf(h)) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcW(h, msg, wParam, lParam);
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The check and push states, the style, a click and the image.
LRESULT OnButtonMessages(HWND h, ButtonData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case BM_GETCHECK:
      return d->check;
    case BM_SETCHECK:
      SetCheck(h, d, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE:
      // The check takes the low two bits, with BST_PUSHED (4) and BST_FOCUS (8) added: checked,
      // pressed and focused gives 13.
      return d->check | (d->pushed ? BST_PUSHED : 0) | (d->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, d, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = StyleOf(h);
      // Only the low word, which holds the button styles, is replaced; WS_VISIBLE, WS_TABSTOP and
      // the other window styles are in the high word and stay.
      DWORD ns = (style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
      if (ns != style) SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(ns));
      if (lParam) Redraw(h);
      return 0;
    }
    case BM_CLICK: {
      // Sent messages reach a disabled window too, so the test has to be made here.
      if (!IsWindowEnabled(h)) return 0;
      // as Windows does: a press and a release on the button itself
      SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      // An lParam of 0 is the client point (0, 0), which lies inside unless the client area is
      // empty, so the release counts as a click.
      SendMessageW(h, WM_LBUTTONUP, 0, 0);
      return 0;
    }
    case BM_SETIMAGE: {
      HANDLE old = d->image;
      d->image = reinterpret_cast<HANDLE>(lParam);
      d->imageType = static_cast<UINT>(wParam);
      Redraw(h);
      // The previous handle goes back to the caller, and this handler does not delete it.
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(d->image);
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

// Finds the window's state and passes each message to the handler for its group. WM_KILLFOCUS is
// dealt with here because it ends whatever press is under way.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<ButtonData>(h);
  // Some messages arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state; the
  // handlers below use d without checking it.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_NCDESTROY:
    case WM_GETDLGCODE:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case WM_UPDATEUISTATE:
      return OnLifetimeAndPaint(h, d, msg, wParam, lParam);
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_NCHITTEST:
      return OnMouseKeysAndFocus(h, d, msg, wParam, lParam);
    case BM_GETCHECK:
    case BM_SETCHECK:
    case BM_GETSTATE:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK:
    case BM_SETIMAGE:
    case BM_GETIMAGE:
      return OnButtonMessages(h, d, msg, wParam, lParam);
    case WM_KILLFOCUS:
      d->focus = false;
      // A later release of Space is then no click.
      d->spaceDown = false;
      if (d->tracking && GetCapture() == h) {
        // Reset before ReleaseCapture for the same reason as on button release: WM_CAPTURECHANGED
        // comes back immediately.
        d->tracking = false;
        ReleaseCapture();
      }
      // Written directly and not through SetPushed, so an owner-drawn button gets one ODA_FOCUS
      // draw showing both changes.
      d->pushed = false;
      if (TypeOf(StyleOf(h)) == BS_OWNERDRAW && IsWindowVisible(h)) {
        HDC dc = GetDC(h);
        PaintButton(h, dc, d, ODA_FOCUS);
        ReleaseDC(h, dc);
      } else {
        Redraw(h);
      }
      if (StyleOf(h) & BS_NOTIFY) NotifyParent(h, BN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
