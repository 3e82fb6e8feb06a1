#include "ControlCommon.h"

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

}  // namespace qtui::ctl
