#include <gtest/gtest.h>

// Each test process sees the whole headless environment.
#include <cstdlib>
TEST(Env, All) { ASSERT_NE(getenv("FONTCONFIG_FILE"), nullptr); ASSERT_NE(getenv("QTERM_PROGRAM_DIR"), nullptr); ASSERT_NE(getenv("XDG_RUNTIME_DIR"), nullptr); EXPECT_STREQ(getenv("QT_QPA_PLATFORM"), "offscreen"); }
