#include "WebHooks.h"

namespace {
T_WebHooks g_WebHooks;
}

void SetWebHooks(const T_WebHooks& Hooks) { g_WebHooks = Hooks; }
const T_WebHooks& GetWebHooks() { return g_WebHooks; }
