#include "ExcelSyncHooks.h"

namespace {
T_ExcelSyncHooks g_ExcelSyncHooks;
}  // namespace

void SetExcelSyncHooks(const T_ExcelSyncHooks& Hooks) { g_ExcelSyncHooks = Hooks; }
const T_ExcelSyncHooks& GetExcelSyncHooks() { return g_ExcelSyncHooks; }
