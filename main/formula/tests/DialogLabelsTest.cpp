// The labels of the formula and analysis dialogs as their templates lay them
// out: each shown text, check box and radio button holds its text on one line,
// whole, in the dialog font.
#include <string>

#include "DialogLabels.h"
#include "FormulaTestSupport.h"

namespace {

using formulatest::FormulaTest;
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
    for (const std::string& fault : qtest::LabelsThatDoNotFit(d.m_hWnd)) ADD_FAILURE() << "dialog " << id << " " << fault;
    d.DestroyWindow();
  }
  ::DestroyWindow(host);
}

}  // namespace
