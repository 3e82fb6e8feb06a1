// A file of the source tree for a benchmark: under QTERM_SOURCE_DIR when set,
// else under the tree the program was built from, else above the program
// (which lies in the build tree's bin folder). Empty when none holds it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

inline std::filesystem::path BenchSourceFile(const std::filesystem::path& rel) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* src = std::getenv("QTERM_SOURCE_DIR"); src && *src) {
    if (fs::exists(fs::path(src) / rel, ec)) return fs::path(src) / rel;
  }
#ifdef QTERM_BENCH_SOURCE_DIR
  if (fs::exists(fs::path(QTERM_BENCH_SOURCE_DIR) / rel, ec)) return fs::path(QTERM_BENCH_SOURCE_DIR) / rel;
#endif
  for (auto dir = fs::read_symlink("/proc/self/exe", ec).parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / rel, ec)) return dir / rel;
    if (dir == dir.parent_path()) break;
  }
  return {};
}
