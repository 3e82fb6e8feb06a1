// The shown labels of a dialog measured in their own fonts: static texts,
// check boxes and radio buttons that do not hold their text on their lines.
#pragma once

#include <string>
#include <vector>

#include "WindowPaint.h"

namespace qtest {

// One line per label that wraps, is cut at the side or at the bottom, or runs
// past the dialog's client area ("control 1295 分钟(1 - 720): ..."); empty
// when every label fits.
std::vector<std::string> LabelsThatDoNotFit(HWND hDialog);
// The same for each dialog template made as it is laid out ("dialog 410
// control 1295 ..."), a template that cannot be made a line of its own.
std::vector<std::string> TemplateLabelsThatDoNotFit(const std::vector<int>& aTemplateIds);

}  // namespace qtest
