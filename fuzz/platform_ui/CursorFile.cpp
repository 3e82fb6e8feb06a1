// Cursor files as resources hold them: any bytes registered as a cursor (.cur)
// resource load as a cursor that draws, or give nothing.
#include "AfxWin.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x7A00));
  if (!QtRegisterResource(module, RT_GROUP_CURSOR, MAKEINTRESOURCEW(1), data, static_cast<DWORD>(size))) return 0;
  for (int px : {0, 16, 32}) {
    HANDLE h = LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_CURSOR, px, px, 0);
    if (!h) continue;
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
