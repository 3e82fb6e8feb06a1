// What a test changes in the process goes back when it ends: the pictures it
// registered and the replaceable clock's speed and offset.
#include "PictureSupport.h"

#include <gtest/gtest.h>

#include "Clock.h"

namespace wtest {

std::vector<UINT>& TestPngIds() {
  static std::vector<UINT> ids;
  return ids;
}

namespace {

class CTestPicturesListener : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (UINT id : TestPngIds()) QtUnregisterResource(nullptr, u"PNG", MAKEINTRESOURCEW(id));
    TestPngIds().clear();
    qtclock::Reset();
  }
};

const bool g_listening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CTestPicturesListener);
  return true;
}();

}  // namespace
}  // namespace wtest
