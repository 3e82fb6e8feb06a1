#include "MonitorHooks.h"

namespace {
T_MonitorHooks g_MonitorHooks;
}

void SetMonitorHooks(const T_MonitorHooks& Hooks) { g_MonitorHooks = Hooks; }
const T_MonitorHooks& GetMonitorHooks() { return g_MonitorHooks; }
