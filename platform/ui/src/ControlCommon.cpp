#include "ControlCommon.h"

#include "ImageList.h"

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

}  // namespace qtui::ctl
