// Ini files from outside: whatever a file holds, the profile calls answer
// within the buffers they are given, and writing one key keeps every section
// and value that could be read before.
#include "FuzzReach.h"
#include "Profile.h"
#include "FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Lists each section's name and lines as one text, so that two calls can be compared. The probe
// section is left out because the target writes it between the calls.
std::u16string Dump(const std::u16string& file) {
  std::vector<char16_t> names(8192);
  DWORD n = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), file.c_str());
  if (n >= names.size()) std::abort();
  std::u16string out;
  // Names lie end to end, each with its NUL, and an empty one ends the list: for "A", "BC" the
  // pointer moves 2, then 3, and stops.
  for (const char16_t* p = names.data(); *p; p += std::char_traits<char16_t>::length(p) + 1) {
    std::u16string section(p);
    if (section == u"FuzzProbe") continue;
    std::vector<char16_t> lines(8192);
    DWORD m = GetPrivateProfileSectionW(p, lines.data(), static_cast<DWORD>(lines.size()), file.c_str());
    if (m >= lines.size()) std::abort();
    out += u"[" + section + u"]\n" + std::u16string(lines.data(), m) + u"\n";
    // small buffers are cut, never overrun
    char16_t small[5];
    // A marker just past the 4 characters the call is told of; it must survive, and the count
    // stays at 3 or less because the terminator needs a place.
    small[4] = 0x7777;
    DWORD k = GetPrivateProfileStringW(p, nullptr, u"", small, 4, file.c_str());
    if (k > 3 || small[4] != 0x7777) std::abort();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  // Made once per process; later runs write to the same path.
  static const std::string file = [] {
    char tmpl[] = "/tmp/qterm-fuzz-ini-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();
    return std::string(d) + "/fuzz.ini";
  }();
  if (!WriteInputFile(file, data, size)) std::abort();
  const std::u16string wfile = Wide(file);
  // Must be taken before the probe is written, as the last check compares against it.
  const std::u16string before = Dump(wfile);
  GetPrivateProfileIntW(u"Main", u"Count", 7, wfile.c_str());
  if (!before.empty()) FuzzReached();
  if (!WritePrivateProfileStringW(u"FuzzProbe", u"key", u"value", wfile.c_str())) std::abort();
  char16_t back[16];
  // 5 is the length of "value" without its terminator.
  if (GetPrivateProfileStringW(u"FuzzProbe", u"key", u"", back, 16, wfile.c_str()) != 5) std::abort();
  if (Dump(wfile) != before) std::abort();
  return 0;
}
