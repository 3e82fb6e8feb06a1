// Icon files as resources hold them (.ico).
#include "IconResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return LoadIconResource(data, size, false); }
