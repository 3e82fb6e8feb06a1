// Precompiled for every test program when QTERM_PCH is on.
#pragma once

#include "Std.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
