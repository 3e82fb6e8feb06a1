// Scrambled settings files from outside: restoring one either gives a file
// that scrambles back to the very same bytes, or leaves the file untouched;
// a plain file scrambles and restores to itself.
#include "FuzzReach.h"
#include "CodeFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static const std::string file = [] {
    char tmpl[] = "/tmp/qterm-fuzz-code-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();
    return std::string(d) + "/settings.xml";
  }();
  CCodeFile::SetScrambleKey(CCodeFile::kDefaultScrambleKey);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const CString path(file.c_str());

  WriteAll(file, input);
  const DWORD restored = CCodeFile::DeCodeFile(path, ECFTScrambledFile);
  const std::string plain = ReadAll(file);
  if (!restored && plain != input) std::abort();
  if (restored) {
    FuzzReached();
    if (CCodeFile::EnCodeFile(path, ECFTScrambledFile) != 1 || ReadAll(file) != input) std::abort();
  }

  WriteAll(file, plain);
  if (CCodeFile::EnCodeFile(path, ECFTScrambledFile) != 1) std::abort();
  if (CCodeFile::DeCodeFile(path, ECFTScrambledFile) != 1 || ReadAll(file) != plain) std::abort();
  return 0;
}
