// The registry store read from an outside file: whatever the file holds, the
// calls answer without crashing, and a change writes back every key and value
// that could be read.
#include "FuzzReach.h"
#include "Registry.h"
#include "FuzzInput.h"
#include "WideString.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string Folder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/qterm-fuzz-reg-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();
    return std::string(d);
  }();
  return dir;
}

// The keys and values below a key, as text, without the fuzzer's own key.
void Dump(HKEY key, int depth, std::u16string* out) {
  if (depth > 8) return;
  for (DWORD i = 0;; ++i) {
    char16_t name[300];
    DWORD cch = 300, type = 0;
    BYTE data[600];
    DWORD cb = sizeof data;
    LSTATUS r = RegEnumValueW(key, i, name, &cch, nullptr, &type, data, &cb);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) break;
    *out += u"v:" + std::u16string(name, cch) + u"=" + std::u16string(1, char16_t(u'0' + type % 10));
    if (r == ERROR_SUCCESS)
      for (DWORD b = 0; b < cb; ++b) *out += char16_t(data[b] + 1);
    *out += u'\n';
  }
  for (DWORD i = 0;; ++i) {
    char16_t name[300];
    DWORD cch = 300;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    std::u16string sub(name, cch);
    if (depth == 0 && _wcsicmp(name, u"FuzzProbe") == 0) continue;  // the store is case-blind
    *out += u"k:" + sub + u"\n";
    if (sub.find(u'\0') != std::u16string::npos) continue;  // no call can open it by name
    HKEY child = nullptr;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
      Dump(child, depth + 1, out);
      RegCloseKey(child);
    }
  }
}

std::u16string DumpAll() {
  std::u16string out;
  Dump(HKEY_CURRENT_USER, 0, &out);
  out += u"--\n";
  Dump(HKEY_LOCAL_MACHINE, 0, &out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  static const std::string store = [] {
    std::string s = Folder() + "/registry";
    ::setenv("QTERM_REGISTRY_FILE", s.c_str(), 1);
    return s;
  }();
  {
    if (!WriteInputFile(store, data, size)) std::abort();
  }
  const std::u16string before = DumpAll();
  if (!before.empty()) FuzzReached();

  HKEY probe = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"FuzzProbe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &probe, nullptr) !=
      ERROR_SUCCESS)
    return 0;
  const DWORD value = 0x5eed;
  if (RegSetValueExW(probe, u"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) != ERROR_SUCCESS)
    std::abort();
  DWORD back = 0, cb = 4, type = 0;
  if (RegQueryValueExW(probe, u"n", nullptr, &type, reinterpret_cast<BYTE*>(&back), &cb) != ERROR_SUCCESS ||
      type != REG_DWORD || back != value)
    std::abort();
  RegCloseKey(probe);
  // what was read survives the write
  if (DumpAll() != before) std::abort();
  return 0;
}
