// The "Static" class: text (left, centred, right, without word wrap,
// simple, ellipses, vertically centred with SS_CENTERIMAGE), icons and
// bitmaps (STM_SETIMAGE; the control takes the image's size unless it
// centres the image or keeps its own size), filled and framed rectangles,
// etched lines and frames, owner draw (ODT_STATIC). Without SS_NOTIFY a
// static lets the mouse through to its parent; with it a press sends
// STN_CLICKED and a double click STN_DBLCLK.
#include "ControlsInternal.h"

namespace qtui::ctl {

namespace {

struct StaticData {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

SIZE ImageSize(HANDLE image, UINT type) {
  SIZE s{0, 0};
  if (!image) return s;
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    ICONINFO ii{};
    if (GetIconInfo(static_cast<HICON>(image), &ii)) {
      BITMAP bm{};
      if (GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof(bm), &bm)) {
        s.cx = bm.bmWidth;
        s.cy = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      }
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
    }
    return s;
  }
  BITMAP bm{};
  if (GetObjectW(image, sizeof(bm), &bm)) s = SIZE{bm.bmWidth, bm.bmHeight};
  return s;
}

void FitToImage(HWND h, StaticData* d) {
  DWORD style = StyleOf(h);
  if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) return;
  SIZE s = ImageSize(d->image, d->imageType);
  if (s.cx <= 0 || s.cy <= 0) return;
  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  int fx = (wr.right - wr.left) - cr.right, fy = (wr.bottom - wr.top) - cr.bottom;
  SetWindowPos(h, nullptr, 0, 0, s.cx + fx, s.cy + fy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintStatic(HWND h, HDC dc, StaticData* d) {
  DWORD style = StyleOf(h);
  UINT t = style & SS_TYPEMASK;
  RECT rc;
  GetClientRect(h, &rc);
  bool enabled = IsWindowEnabled(h) != FALSE;
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  switch (t) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      int c = t == SS_BLACKRECT ? COLOR_3DDKSHADOW : t == SS_GRAYRECT ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
      FillRect(dc, &rc, GetSysColorBrush(c));
      break;
    }
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      int c = t == SS_BLACKFRAME ? COLOR_3DDKSHADOW : t == SS_GRAYFRAME ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
      FrameRect(dc, &rc, GetSysColorBrush(c));
      break;
    }
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
      RECT r = rc;
      DrawEdge(dc, &r, EDGE_ETCHED, t == SS_ETCHEDHORZ ? BF_TOP : t == SS_ETCHEDVERT ? BF_LEFT : BF_RECT);
      break;
    }
    case SS_OWNERDRAW: {
      CtlColor(h, WM_CTLCOLORSTATIC, dc);
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_STATIC;
      dis.CtlID = static_cast<UINT>(IdOf(h));
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = enabled ? 0 : ODS_DISABLED;
      dis.hwndItem = h;
      dis.hDC = dc;
      dis.rcItem = rc;
      if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      break;
    }
    case SS_ICON:
    case SS_BITMAP: {
      HBRUSH br = CtlColor(h, WM_CTLCOLORSTATIC, dc);
      if (br) FillRect(dc, &rc, br);
      if (!d->image) break;
      SIZE s = ImageSize(d->image, d->imageType);
      int x = rc.left, y = rc.top, w = s.cx, ht = s.cy;
      if (style & SS_CENTERIMAGE) {
        x = (rc.left + rc.right - w) / 2;
        y = (rc.top + rc.bottom - ht) / 2;
      } else if (style & SS_REALSIZECONTROL) {
        w = rc.right - rc.left;
        ht = rc.bottom - rc.top;
      }
      if (d->imageType == IMAGE_BITMAP) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, d->image);
        StretchBlt(dc, x, y, w, ht, mem, 0, 0, s.cx, s.cy, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
      } else {
        DrawIconEx(dc, x, y, static_cast<HICON>(d->image), w, ht, 0, nullptr, DI_NORMAL);
      }
      break;
    }
    default: {  // text
      HBRUSH br = CtlColor(h, WM_CTLCOLORSTATIC, dc);
      if (br) FillRect(dc, &rc, br);
      std::u16string text = WindowText(h);
      if (text.empty()) break;
      UINT dt = DT_NOCLIP | DT_EXPANDTABS;
      if (t == SS_CENTER) dt |= DT_CENTER | DT_WORDBREAK;
      else if (t == SS_RIGHT) dt |= DT_RIGHT | DT_WORDBREAK;
      else if (t == SS_LEFT) dt |= DT_LEFT | DT_WORDBREAK;
      else dt |= DT_LEFT | DT_SINGLELINE;  // SS_LEFTNOWORDWRAP, SS_SIMPLE
      if (style & SS_NOPREFIX) dt |= DT_NOPREFIX;
      if (style & SS_EDITCONTROL) dt |= DT_EDITCONTROL;
      switch (style & SS_ELLIPSISMASK) {
        case SS_ENDELLIPSIS: dt |= DT_END_ELLIPSIS; break;
        case SS_PATHELLIPSIS: dt |= DT_PATH_ELLIPSIS; break;
        case SS_WORDELLIPSIS: dt |= DT_WORD_ELLIPSIS; break;
        default: break;
      }
      if (dt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) dt = (dt & ~(DT_WORDBREAK | DT_NOCLIP)) | DT_SINGLELINE;
      if (style & SS_CENTERIMAGE) dt = (dt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (t == SS_SIMPLE) dt = (dt & ~DT_NOCLIP);
      DrawCtlText(dc, text, &rc, dt, enabled);
      break;
    }
  }
  RestoreDC(dc, saved);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<StaticData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE: {
      Attach<StaticData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      DWORD style = StyleOf(h);
      if (style & SS_SUNKEN)
        SetWindowLongW(h, GWL_EXSTYLE, static_cast<LONG>(GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_STATICEDGE));
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_CREATE: {
      // an icon or bitmap static names its image in its title
      DWORD t = StyleOf(h) & SS_TYPEMASK;
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      if ((t == SS_ICON || t == SS_BITMAP) && cs && cs->lpszName && *cs->lpszName) {
        HINSTANCE inst = cs->hInstance;
        HANDLE img = t == SS_ICON ? static_cast<HANDLE>(LoadIconW(inst, cs->lpszName))
                                  : static_cast<HANDLE>(LoadBitmapW(inst, cs->lpszName));
        if (img) {
          d->image = img;
          d->imageType = t == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
          FitToImage(h, d);
        }
      }
      return 0;
    }
    case WM_NCDESTROY:
      Detach<StaticData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintStatic(h, dc, d); });
    case WM_NCHITTEST:
      if (!(StyleOf(h) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      if (StyleOf(h) & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      if (StyleOf(h) & SS_NOTIFY) NotifyParent(h, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (StyleOf(h) & SS_NOTIFY) NotifyParent(h, wParam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT: {
      DWORD t = StyleOf(h) & SS_TYPEMASK;
      if (t == SS_ICON || t == SS_BITMAP) return TRUE;
      LRESULT r = DefWindowProcW(h, msg, wParam, lParam);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case WM_STYLECHANGED:
      InvalidateRect(h, nullptr, FALSE);
      return DefWindowProcW(h, msg, wParam, lParam);
    case STM_SETIMAGE:
    case STM_SETICON: {
      UINT type = msg == STM_SETICON ? IMAGE_ICON : static_cast<UINT>(wParam);
      HANDLE img = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : lParam);
      HANDLE old = d->image;
      d->image = img;
      d->imageType = type;
      FitToImage(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(d->image);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
