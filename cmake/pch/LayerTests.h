// Precompiled for the test programs of the targets Layer.h serves.
#pragma once

#include "Tests.h"
#include "Layer.h"
