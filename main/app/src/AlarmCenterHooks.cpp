#include "AlarmCenterHooks.h"

namespace {
T_AlarmCenterHooks g_AlarmCenterHooks;
}  // namespace

void SetAlarmCenterHooks(const T_AlarmCenterHooks& Hooks) { g_AlarmCenterHooks = Hooks; }
const T_AlarmCenterHooks& GetAlarmCenterHooks() { return g_AlarmCenterHooks; }

#include "AlarmWindowHooks.h"

namespace {
T_AlarmWindowHooks g_AlarmWindowHooks;
}  // namespace

void SetAlarmWindowHooks(const T_AlarmWindowHooks& Hooks) { g_AlarmWindowHooks = Hooks; }
const T_AlarmWindowHooks& GetAlarmWindowHooks() { return g_AlarmWindowHooks; }
