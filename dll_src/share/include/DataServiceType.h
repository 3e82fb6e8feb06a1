// The data-service bits that name a service in direct mode: the sign-on
// client reports them for a user, the quote engine connects by them.
#pragma once

#include <cstdint>

namespace auth {
enum E_DataServiceType : int32_t {
  EDSTNone = 0,
  EDSTBit1 = 1,
  EDSTBit2 = 2,
  EDSTBit4 = 4,
  EDSTBit8 = 8,
  EDSTBit16 = 16,
  EDSTBit32 = 32,
};
}  // namespace auth
