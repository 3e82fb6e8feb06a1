// Resource scripts: any text compiles or is refused with a message, within
// the compiler's limits on nesting, INCLUDE depth and files read. Every file
// the script names (scripts, headers, pictures) reads as the input itself,
// so INCLUDE loops and diamonds are reached.
#include "FuzzReach.h"
#include "ResourceCompiler.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  qterm_rc::Result result;
  const bool ok = qterm_rc::Compile("fuzz.rc", {"inc"}, "F", false, &result, [&](const std::string&, std::string* out) {
    if (out) *out = text;
    return true;
  });
  if (ok != result.error.empty() || ok == result.code.empty()) std::abort();
  if (ok) FuzzReached();
  return 0;
}
