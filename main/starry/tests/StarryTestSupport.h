// The starry-folder tests' fixture: the started terminal under the folder's
// own scheme and window.
#pragma once

#include "TerminalWorld.h"

namespace starrytest {

using qtest::CViewHost;
using qtest::PictureDir;
using qtest::Pump;
using qtest::PumpWhileAdvancing;

class StarryTest : public qtest::TerminalTest {
 protected:
  StarryTest() : TerminalTest({u"星空测试", u"sty", u"星空"}) {}
};

}  // namespace starrytest
