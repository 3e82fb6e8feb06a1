/*
 * Loads the plug-in library and resolves nine exports into one static table shared by all callers.
 * The table is handed out whole or not at all, so callers need only test the returned pointer.
 */
#include "CustomStudiesBinding.h"

#include "Library.h"

#include <mutex>

namespace {

template <class F>
bool Bind(HMODULE h, const char* name, F& f) {
  f = reinterpret_cast<F>(GetProcAddress(h, name));
  return f != nullptr;
}

}  // namespace

const T_CustomStudiesApi* GetCustomStudies() {
  static T_CustomStudiesApi api;
  static bool ok = false;
  static std::once_flag once;
  // Runs once even when several threads call, and a failure is remembered: ok stays false and
  // later calls return null without another try.
  std::call_once(once, [] {
    HMODULE h = LoadLibraryW(u"customstudies.dll");
    if (!h) return;
    ok = Bind(h, "CCustomStudiesManager_GetCapital", api.GetCapital) &&
         Bind(h, "CCustomStudiesManager_GetTotalCapital", api.GetTotalCapital) &&
         Bind(h, "CCustomStudiesManager_GetHyzsCode", api.GetHyzsCode) &&
         Bind(h, "CCustomStudiesManager_GetExpData", api.GetExpData) &&
         Bind(h, "CCustomStudiesManager_GetTopRange", api.GetTopRange) &&
         Bind(h, "CCustomStudiesManager_GetLowRange", api.GetLowRange) &&
         Bind(h, "CCustomStudiesManager_GetFindHighOrLow", api.GetFindHighOrLow) &&
         Bind(h, "CCustomStudiesManager_GetFindHighOrLowBars", api.GetFindHighOrLowBars) &&
         Bind(h, "CCustomStudiesManager_WinnerFun", api.WinnerFun);
  });
  return ok ? &api : nullptr;
}
