#include "FormulaHooks.h"

namespace {
T_FormulaHooks g_FormulaHooks;
}

void SetFormulaHooks(const T_FormulaHooks& Hooks) { g_FormulaHooks = Hooks; }
const T_FormulaHooks& GetFormulaHooks() { return g_FormulaHooks; }
