// The live Excel synchronisation as the main frame reaches it: term_excel
// installs the hooks when it loads; without them the commands do nothing.
// UI thread only.
#pragma once

struct T_ExcelSyncHooks {
  void (*pfnShowDialog)() = nullptr;  // the synchronised blocks' dialog
  void (*pfnShutdown)() = nullptr;    // the worker stopped, the view deleted
};
void SetExcelSyncHooks(const T_ExcelSyncHooks& Hooks);
const T_ExcelSyncHooks& GetExcelSyncHooks();
