/*
 * Measures the visible static texts, check boxes and radio buttons of a dialog in their own fonts
 * and gathers a message for each way one overflows. One function walks the direct children of a
 * dialog that already exists; the other makes dialogs from templates, one at a time under an
 * unshown host window, and hands each to the first. Nothing stops at the first fault, and one
 * label can add up to three.
 */
#include "DialogLabels.h"

#include <algorithm>

#include "AfxWin.h"

namespace qtest {

std::vector<std::string> LabelsThatDoNotFit(HWND hDialog) {
  std::vector<std::string> faults;
  RECT client{};
  ::GetClientRect(hDialog, &client);
  for (HWND c = ::GetWindow(hDialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char16_t cls[32] = {};
    ::GetClassNameW(c, cls, 32);
    const std::u16string kind(cls);
    const LONG style = ::GetWindowLongW(c, GWL_STYLE);
    const LONG type = style & 0xF;
    const bool box = kind == u"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                                           type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE);
    // Tests the control's own visible bit, not whether it is on screen, so labels of a dialog
    // under an unshown host still count. Statics above SS_RIGHT are skipped.
    if (!(style & WS_VISIBLE) || !(box || (kind == u"Static" && type <= SS_RIGHT))) continue;
    const int length = ::GetWindowTextLengthW(c);
    if (length <= 0) continue;
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(c, text.data(), length + 1)));
    // the widest of its lines, and how many
    HDC dc = ::GetDC(c);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(c, WM_GETFONT, 0, 0)));
    int widest = 0, lines = 0;
    // "ab\r\ncd" gives two lines, measured without their "\r\n". With <=, a text ending in a
    // newline counts one more, empty line.
    for (size_t from = 0; from <= text.size();) {
      size_t end = text.find(u'\n', from);
      if (end == std::u16string::npos) end = text.size();
      size_t stop = end > from && text[end - 1] == u'\r' ? end - 1 : end;
      SIZE extent{};
      ::GetTextExtentPoint32W(dc, text.data() + from, static_cast<int>(stop - from), &extent);
      widest = std::max(widest, static_cast<int>(extent.cx));
      ++lines;
      from = end + 1;
    }
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(c, dc);
    RECT rc{};
    ::GetClientRect(c, &rc);
    // The control's client area in the dialog's coordinates: the rectangle is mapped as two
    // points.
    RECT at = rc;
    ::MapWindowPoints(c, hDialog, reinterpret_cast<POINT*>(&at), 2);
    const int room = rc.right - rc.left - (box ? 16 : 0);  // a box's mark and its gap
    const std::string name = "control " + std::to_string(::GetDlgCtrlID(c)) + " " + qtstr::ToUtf8(text.c_str()) + ": ";
    if (widest > room)
      faults.push_back(name + "wraps or is cut (" + std::to_string(widest) + " px in " + std::to_string(room) + ")");
    if (tm.tmHeight * lines > rc.bottom - rc.top)
      faults.push_back(name + "glyphs cut at the bottom (" + std::to_string(tm.tmHeight * lines) + " px in " +
                       std::to_string(rc.bottom - rc.top) + ")");
    const int used = at.left + (box ? 16 : 0) + widest;  // a right-aligned text ends at the control's end
    // Text is clipped at its control, so the smaller of both ends counts. With the dialog ending
    // at 400 and a control from 300 to 500, an 80 px text passes (380) and a 120 px one fails
    // (420).
    if (at.top < client.top || at.top + tm.tmHeight > client.bottom || at.left < client.left ||
        std::min<int>(type == SS_RIGHT && !box ? at.right : used, at.right) > client.right)
      faults.push_back(name + "runs past the dialog");
  }
  return faults;
}

std::vector<std::string> TemplateLabelsThatDoNotFit(const std::vector<int>& aTemplateIds) {
  std::vector<std::string> faults;
  HWND host = ::CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1200, 900, nullptr, nullptr, nullptr, nullptr);
  for (int id : aTemplateIds) {
    CDialog d;
    // Without a host, each id is reported as not made.
    if (!host || !d.Create(id, CWnd::FromHandle(host))) {
      faults.push_back("dialog " + std::to_string(id) + " not made");
      continue;
    }
    for (const std::string& fault : LabelsThatDoNotFit(d.m_hWnd))
      faults.push_back("dialog " + std::to_string(id) + " " + fault);
    d.DestroyWindow();
  }
  if (host) ::DestroyWindow(host);
  return faults;
}

}  // namespace qtest
