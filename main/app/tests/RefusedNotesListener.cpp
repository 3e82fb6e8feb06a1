// The files a case's stores refused are that case's: what it left unnamed is
// dropped as it ends, so the terminal's telling (armed on the thread's next
// message pump) never opens its box in a later case with nobody to answer it.
#include <gtest/gtest.h>

#include "RefusedFile.h"

namespace {

class CRefusedNotesListener : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { TakeRefusedFiles(); }
};

const bool g_bListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CRefusedNotesListener);
  return true;
}();

}  // namespace
