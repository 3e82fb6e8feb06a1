// The plug-in's factory.
#include "AuthManager.h"
#include "LastError.h"

#include <cstdio>

extern "C" __attribute__((visibility("default"))) auth::iSignonGate* GetSignonGateObj(int32_t version) {
  if (version != SIGNONGATE_INTERFACE_VERSION) {
    char text[200];
    std::snprintf(text, sizeof text, "GetSignonGateObj: request version not match: %d!=%d\r\n", version,
                  SIGNONGATE_INTERFACE_VERSION);
    OutputDebugStringA(text);
    return nullptr;
  }
  return new (std::nothrow) auth::CAuthManager;
}
