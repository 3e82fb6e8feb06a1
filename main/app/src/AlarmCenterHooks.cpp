#include "AlarmCenterHooks.h"

namespace {
T_AlarmCenterHooks g_AlarmCenterHooks;
}  // namespace

void SetAlarmCenterHooks(const T_AlarmCenterHooks& Hooks) { g_AlarmCenterHooks = Hooks; }
const T_AlarmCenterHooks& GetAlarmCenterHooks() { return g_AlarmCenterHooks; }
