// The plug-in's factory.
#include "ConfigManager.h"
#include "LastError.h"

#include <cstdio>

extern "C" __attribute__((visibility("default"))) netsetup::iNetSetupClient* GetNetSetupObj(int version) {
  if (version != NETSETUP_INTERFACE_VERSION) {
    char text[200];
    std::snprintf(text, sizeof text, "GetNetSetupObj: request version not match: %d!=%d\r\n", version,
                  NETSETUP_INTERFACE_VERSION);
    OutputDebugStringA(text);
    return nullptr;
  }
  return new (std::nothrow) netsetup::CConfigManager;
}
