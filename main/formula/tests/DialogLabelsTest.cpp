// The labels of the formula and analysis dialogs as their templates lay them
// out: each shown text, check box and radio button holds its text on one line,
// whole, in the dialog font.
#include <string>

#include "FormulaTestSupport.h"
#include "TextCoding.h"

namespace {

using formulatest::FormulaTest;
using formulatest::TextOf;
using DialogLabels = FormulaTest;

TEST_F(DialogLabels, EveryShownLabelHoldsItsTextOnOneLine) {
  // every template of the two resource files (335 and 748 are child windows)
  const int ids[] = {131, 183, 260, 335, 410, 443, 444, 471, 476, 521, 525,
                     526, 541, 604, 706, 720, 740, 746, 748, 758, 809};
  HWND host = ::CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1200, 900, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  for (int id : ids) {
    CDialog d;
    if (!d.Create(id, CWnd::FromHandle(host))) {
      ADD_FAILURE() << "dialog " << id;
      continue;
    }
    for (HWND c = ::GetWindow(d.m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      char16_t cls[32] = {};
      ::GetClassNameW(c, cls, 32);
      const std::u16string kind(cls);
      const LONG style = ::GetWindowLongW(c, GWL_STYLE);
      const LONG type = style & 0xF;
      const bool box = kind == u"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                                             type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE);
      if (!(style & WS_VISIBLE) || !(box || (kind == u"Static" && type <= SS_RIGHT))) continue;
      const CString text = TextOf(c);
      if (text.IsEmpty()) continue;
      CWnd* w = CWnd::FromHandle(c);
      CClientDC dc(w);
      CFont* old = dc.SelectObject(w->GetFont());
      const CSize extent = dc.GetTextExtent(text);
      TEXTMETRICW tm{};
      dc.GetTextMetrics(&tm);
      dc.SelectObject(old);
      CRect rc;
      w->GetClientRect(&rc);
      const int room = rc.Width() - (box ? 16 : 0);  // a box's mark and its gap
      EXPECT_LE(extent.cx, room) << "dialog " << id << " control " << ::GetDlgCtrlID(c) << " " << qtstr::ToUtf8(text)
                                 << ": wraps or is cut";
      EXPECT_LE(tm.tmHeight, rc.Height()) << "dialog " << id << " control " << ::GetDlgCtrlID(c) << " "
                                          << qtstr::ToUtf8(text) << ": glyphs cut at the bottom";
    }
    d.DestroyWindow();
  }
  ::DestroyWindow(host);
}

}  // namespace
