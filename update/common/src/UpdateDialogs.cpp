/*
 * Turns a plain array of item records into an in-memory Win32 dialog template, and wraps the
 * wide-character message box for CString arguments.
 */
#include "UpdateDialogs.h"

#include "MessageBox.h"

std::vector<BYTE> BuildUpdateDialogTemplate(const char16_t* caption, DWORD style, short cx, short cy,
                                            const T_UpdDlgItem* items, size_t count) {
  QtDialogTemplate t;
  // DS_SETFONT declares that a point size and face name follow in the template, so it must
  // accompany the two font fields set below.
  t.style = style | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption ? caption : u"";
  t.pointSize = 9;
  t.face = u"宋体";
  for (size_t i = 0; i < count; ++i) {
    QtDialogItem d;
    d.style = WS_CHILD | items[i].m_dwStyle;
    d.x = items[i].x, d.y = items[i].y, d.cx = items[i].cx, d.cy = items[i].cy;
    d.id = static_cast<DWORD>(items[i].m_nId);
    d.className = items[i].m_pszClass;
    d.text = items[i].m_pszText;
    t.items.push_back(d);
  }
  return QtBuildDialogTemplate(t);
}

int UpdateMessageBox(HWND owner, const CString& text, const CString& caption, UINT type) {
  return ::MessageBoxW(owner, text.GetString(), caption.GetString(), type);
}
