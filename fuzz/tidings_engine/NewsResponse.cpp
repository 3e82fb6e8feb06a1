// News answers as a connection's receive stream sees them: packets are cut
// and decoded from the front until one is incomplete or malformed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzReach.h"
#include "NewsPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const signed char* p = reinterpret_cast<const signed char*>(data);
  long left = static_cast<long>(size);
  while (left > 0) {
    CMmiNewsBase* object = nullptr;
    long serial = 0;
    long n = UnpackNewsPacket(p, left, object, serial);
    delete object;
    if (n <= 0) break;
    FuzzReached();
    p += n;
    left -= n;
  }
  // the field-text reader on its own, over the bytes as UTF-16LE
  std::vector<char16_t> text(size / 2 + 1, 0);
  for (size_t i = 0; i + 1 < size; i += 2) text[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  long infoType = -1, dataType = -1;
  ParseNewsFieldText(text.data(), infoType, dataType);
  return 0;
}
