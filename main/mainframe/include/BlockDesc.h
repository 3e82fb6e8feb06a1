// A merch set for a quote report, as the frame, the block dialogs and the
// tool bars build it: the report's own record.
#pragma once

#include "ReportBlockDesc.h"
