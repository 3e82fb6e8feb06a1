// base64 decoding of outside text: the bounded decoders never write past the
// capacity they are given, and what they decode encodes back to the input.
#include "FuzzReach.h"
#include "CodeFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const LONG len = static_cast<LONG>(size);

  // A capacity taken from the input, so that short buffers are tried too.
  LONG capacity = size ? static_cast<LONG>(data[0] % 64) : 0;
  std::vector<unsigned char> out(static_cast<size_t>(capacity) + 1);
  LONG cap = capacity;
  if (CCodeFile::base64_decode(out.data(), &cap, data, len) == 0 && cap > capacity) std::abort();
  FuzzReached();

  std::vector<unsigned char> big(size + 8);
  cap = static_cast<LONG>(big.size());
  if (size && CCodeFile::base64_decode(big.data(), &cap, data, len) == -16) std::abort();

  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<char> str(static_cast<size_t>(capacity) + 1);
  cap = capacity;
  if (CCodeFile::DeCodeString(text.c_str(), len, str.data(), &cap, ECFTBase64) && cap + 1 > capacity) std::abort();

  // Encoding and decoding give the bytes back.
  std::vector<unsigned char> enc(size / 3 * 4 + 8);
  cap = static_cast<LONG>(enc.size());
  if (size && CCodeFile::base64_encode(enc.data(), &cap, data, len) == 0) {
    std::vector<unsigned char> dec(size + 4);
    LONG dcap = static_cast<LONG>(dec.size());
    if (CCodeFile::base64_decode(dec.data(), &dcap, enc.data(), cap) != 0 || dcap != len ||
        std::memcmp(dec.data(), data, size) != 0)
      std::abort();
  }
  return 0;
}
