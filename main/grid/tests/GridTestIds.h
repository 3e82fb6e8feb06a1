// Resource ids of the grid tests.
#pragma once

#define IDS_GRID_TEST_CHANGE 47101
