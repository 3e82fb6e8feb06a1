// The labels of the formula and analysis dialogs as their templates lay them
// out: each shown text, check box and radio button holds its text on one line,
// whole, in the dialog font.
#include <string>

#include "DialogLabels.h"
#include "FormulaTestSupport.h"

namespace {

using DialogLabels = formulatest::FormulaTest;

TEST_F(DialogLabels, EveryShownLabelHoldsItsTextOnOneLine) {
  // every template of the two resource files (335 and 748 are child windows)
  for (const std::string& fault : qtest::TemplateLabelsThatDoNotFit(
           {131, 183, 260, 335, 410, 443, 444, 471, 476, 521, 525, 526, 541, 604, 706, 720, 740, 746, 748, 758, 809}))
    ADD_FAILURE() << fault;
}

}  // namespace
