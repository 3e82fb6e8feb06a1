// The plug-in's entry points, looked up by name by the formula library: one
// per member of CCustomStudiesManager.
#include "CustomStudiesManager.h"

extern "C" {

// The C linkage keeps the C++ parameter types out of the symbol name, so a lookup by the plain
// name succeeds; the default visibility keeps the symbol exported even when the library is built
// with hidden symbols.
__attribute__((visibility("default"))) float CCustomStudiesManager_GetCapital(const CMerch* p) {
  return CCustomStudiesManager::GetCapital(p);
}
__attribute__((visibility("default"))) float CCustomStudiesManager_GetTotalCapital(const CMerch* p) {
  return CCustomStudiesManager::GetTotalCapital(p);
}
__attribute__((visibility("default"))) long CCustomStudiesManager_GetHyzsCode(const CMerch* p) {
  return CCustomStudiesManager::GetHyzsCode(p);
}
// The period arrives as a plain int and is cast to the enum without a range check here, so
// GetExpData receives unknown numbers as they come.
__attribute__((visibility("default"))) void CCustomStudiesManager_GetExpData(const CMerch* p, long lUserMinutes,
                                                                             long lUserDays, int iInterval,
                                                                             CArray<CKLine>* pBars) {
  // GetExpData is not static, so a temporary manager serves the call and is destroyed at the end
  // of the statement; members set in it do not last until the next call.
  CCustomStudiesManager().GetExpData(p, lUserMinutes, lUserDays, static_cast<E_NodeTimeInterval>(iInterval), pBars);
}
__attribute__((visibility("default"))) long CCustomStudiesManager_GetTopRange(tagINPUT_INFO* p) {
  return CCustomStudiesManager::GetTopRange(p);
}
__attribute__((visibility("default"))) long CCustomStudiesManager_GetLowRange(tagINPUT_INFO* p) {
  return CCustomStudiesManager::GetLowRange(p);
}
__attribute__((visibility("default"))) long CCustomStudiesManager_GetFindHighOrLow(tagINPUT_INFO* p, bool bHigh) {
  return CCustomStudiesManager::GetFindHighOrLow(p, bHigh);
}
__attribute__((visibility("default"))) long CCustomStudiesManager_GetFindHighOrLowBars(tagINPUT_INFO* p, bool bHigh) {
  return CCustomStudiesManager::GetFindHighOrLowBars(p, bHigh);
}
// The number f selects the study, for example 21 or 45, and the values come back through the block
// p rather than through the return value.
__attribute__((visibility("default"))) int CCustomStudiesManager_WinnerFun(tagINPUT_INFO* p, const CMerch* m, int f) {
  return CCustomStudiesManager().WinnerFun(p, m, f);
}
}
