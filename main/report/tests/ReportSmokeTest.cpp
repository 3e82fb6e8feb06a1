/*
 * Pins the report view's grid control id by building against its header.
 */
#include <gtest/gtest.h>

#include "IoViewReport.h"

TEST(ReportSmoke, Builds) { EXPECT_EQ(CIoViewReport::kIdGrid, 31053); }
