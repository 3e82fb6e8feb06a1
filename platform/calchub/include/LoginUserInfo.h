// The signed-in user's record, as the sign-on service answers it.
#pragma once

#include <cstdint>

#include "afxbase.h"

#ifndef QTERM_AUTH_LOGINUSERINFO
#define QTERM_AUTH_LOGINUSERINFO
struct T_LoginUserInfo {
  int32_t customerId = 0;
  int32_t groupId = 1;
  int32_t state = 0;
  int32_t loginErrorCount = 0;
  int32_t flag1 = 0;
  int32_t flag2 = 0;
  int32_t flag3 = 0;
  int32_t flag4 = 0;
  int32_t flag5 = 0;
  CString sessionCode;
  CString loginName;
  CString nickName;
  CString qq;
  CString mobile;
  CString iconUrl;
  CString wx;
  CString email;
  CString orgCode;
  CString platformCode;
  CString expiryDate;
  int32_t serviceType = 0;  // 2 = delayed quotes

  void Reset() { *this = T_LoginUserInfo(); }
};
#endif
