// The labels of the block, merch and screening dialogs as their templates lay
// them out: each shown text, check box and radio button holds its text, whole,
// in the dialog font.
#include <string>

#include "DialogLabels.h"
#include "SelectionTestSupport.h"

namespace {

using SelectionLabels = seltest::SelectionTest;

TEST_F(SelectionLabels, EveryShownLabelHoldsItsText) {
  // every template of the resource file (531 and 532 are the radar's pages)
  const int ids[] = {158, 171, 173, 319, 331, 333, 499, 510, 511, 523, 524, 528,
                     529, 530, 531, 532, 533, 538, 745, 846, 847, 870, 894};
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
