// Cursor files as resources hold them (.cur).
#include "IconResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return LoadIconResource(data, size, true); }
