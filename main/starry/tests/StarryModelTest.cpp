#include <gtest/gtest.h>

#include "IoViewStarry.h"

TEST(StarryUnits, DivisorTexts) { EXPECT_EQ(CIoViewStarry::GetUnitText(1e4), CString(u"[X 万]")); }
