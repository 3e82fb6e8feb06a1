// The body of the icon and cursor targets: any bytes registered as an icon or
// cursor resource load as a picture that draws at each asked size, or give
// nothing.
#pragma once

#include "FuzzReach.h"
#include "AfxWin.h"

#include <cstddef>
#include <cstdint>

inline int LoadIconResource(const uint8_t* data, size_t size, bool cursor) {
  if (size > (1 << 20)) return 0;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x7A00));
  if (!QtRegisterResource(module, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, MAKEINTRESOURCEW(1), data,
                          static_cast<DWORD>(size)))
    return 0;
  for (int px : {0, 16, 32}) {
    HANDLE h = LoadImageW(module, MAKEINTRESOURCEW(1), cursor ? IMAGE_CURSOR : IMAGE_ICON, px, px, 0);
    if (!h) continue;
    FuzzReached();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = SelectObject(dc, canvas);
    DrawIconEx(dc, 0, 0, static_cast<HICON>(h), 0, 0, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    DestroyIcon(static_cast<HICON>(h));
  }
  return 0;
}
