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
  for (const std::string& fault :
       qtest::TemplateLabelsThatDoNotFit({158, 171, 173, 319, 331, 333, 499, 510, 511, 523, 524, 528,
                                          529, 530, 531, 532, 533, 538, 745, 846, 847, 870, 894}))
    ADD_FAILURE() << fault;
}

}  // namespace
