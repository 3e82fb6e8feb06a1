#include "ControlCommon.h"

#include "ControlsInternal.h"
#include "ImageList.h"

#include <algorithm>

namespace qtui::ctl {

LRESULT CommonControlMessage(HWND h, UINT msg, HFONT font) {
  switch (msg) {
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font);
    case WM_ENABLE:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    default:
      return 0;
  }
}

TEXTMETRICW FontMetrics(HFONT f) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, PaintFont(f));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  DeleteDC(dc);
  return tm;
}

int FontHeight(HFONT f) {
  const TEXTMETRICW tm = FontMetrics(f);
  return tm.tmHeight > 0 ? tm.tmHeight : 12;
}

int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int ThumbPosition(HWND h, int bar, WPARAM wParam) {
  int thumb = static_cast<short>(HIWORD(wParam));
  if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) {
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (GetScrollInfo(h, bar, &si)) thumb = si.nTrackPos;
  }
  return thumb;
}

std::optional<int> ScrollTarget(UINT code, int pos, int line, int page, std::optional<int> end, int thumb) {
  switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return end;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return thumb;
    default: return std::nullopt;
  }
}

HIMAGELIST MakeCheckStrip(CheckStrip kind) {
  const int sz = 16;
  const int first = kind == CheckStrip::BlankFirst ? 0 : 1;  // 0 blank, 1 cleared, 2 checked
  HIMAGELIST il = ImageList_Create(sz, sz, ILC_COLOR32 | ILC_MASK, 3 - first, 0);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  for (int i = first; i < 3; ++i) {
    HBITMAP bmp = CreateCompatibleBitmap(screen, sz, sz);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT r{0, 0, sz, sz};
    HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &r, key);
    DeleteObject(key);
    if (i > 0) {
      RECT box{2, 2, 15, 15};
      DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (i == 2 ? DFCS_CHECKED : 0));
    }
    SelectObject(dc, old);
    ImageList_AddMasked(il, bmp, RGB(255, 0, 255));
    DeleteObject(bmp);
  }
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return il;
}

void FillBarBackground(HDC dc, const RECT& r, COLORREF bk) {
  HBRUSH brush = bk == CLR_DEFAULT ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(bk);
  FillRect(dc, &r, brush);
  if (bk != CLR_DEFAULT) DeleteObject(brush);
}

}  // namespace qtui::ctl
