// Writes a whole file so that readers see the old content or the new one,
// never half of it: the bytes go to a temporary file beside the target,
// which then replaces the target. Missing folders are made.
#pragma once

#include "WinDef.h"

#include <cstddef>

// false (the target unchanged, no temporary file left) when a folder, the
// temporary file, a write or the replacing fails.
bool WriteFileReplacing(const WCHAR* path, const void* data, size_t size);
