// Blocks, report schemes, rights and the server optimiser: declared for their
// callers, built in later parts. Until then every query answers empty, null,
// 0 or false, and nothing is written.
#include <algorithm>

#include "BlockConfig.h"
#include "BlockManager.h"
#include "OptimizeServer.h"
#include "PluginFuncRight.h"
#include "ReportScheme.h"



