// The plug-in's factory.
#include "NewsManager.h"

extern "C" __attribute__((visibility("default"))) CAbsNewsManager* GetTidingsObj() {
  return new (std::nothrow) CNewsManager;
}
