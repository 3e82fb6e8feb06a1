/*
 * Keeps one copy of the selection hooks for others to fetch.
 */
#include "SelectionHooks.h"

namespace {
T_SelectionHooks g_SelectionHooks;
}

void SetSelectionHooks(const T_SelectionHooks& Hooks) { g_SelectionHooks = Hooks; }
const T_SelectionHooks& GetSelectionHooks() { return g_SelectionHooks; }
