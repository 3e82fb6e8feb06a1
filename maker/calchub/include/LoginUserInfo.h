// The signed-in user as the data centre knows it: the sign-on service's
// record (one record type with the sign-on client) and the quote-service kind.
#pragma once

#include <cstdint>

#include "ServiceDispose.h"

// The quote service the user has: what the quote server that authenticated
// the user says in the word after the session of its answer (2 delayed, any
// other value realtime); none before that and offline.
enum E_QuoteServiceKind : int32_t {
  EQSKNone = 0,
  EQSKRealtime = 1,
  EQSKDelayed = 2,
};

struct T_LoginUser {
  T_LoginUserInfo m_Info;
  int32_t m_iServiceType = EQSKNone;  // E_QuoteServiceKind

  void Reset() { *this = T_LoginUser(); }
};
