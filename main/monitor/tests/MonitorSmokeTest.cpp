/*
 * Shows that the tests link and a day name parses.
 */
#include <gtest/gtest.h>

#include "MarketData.h"

TEST(MonitorSmoke, Builds) { EXPECT_EQ(CMarketData::ParseDayFileName(u"20240105.dat") > 0, true); }
