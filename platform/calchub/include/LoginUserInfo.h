// The signed-in user as the data centre knows it: the sign-on service's
// record (one record type with the sign-on client) and the quote-service kind.
#pragma once

#include <cstdint>

#include "ServiceDispose.h"

struct T_LoginUser {
  T_LoginUserInfo m_Info;
  int32_t m_iServiceType = 0;  // 2 = delayed quotes

  void Reset() { *this = T_LoginUser(); }
};
