// The layer's own code-page helper for its readers that keep a text buffer.
#pragma once

#include "WinDef.h"

#include <string>
#include <string_view>

namespace qtsys {

// MultiToWide appending to out (nothing for a code page it does not know).
void AppendMultiToWide(UINT codePage, std::string_view text, std::u16string& out);

}  // namespace qtsys
