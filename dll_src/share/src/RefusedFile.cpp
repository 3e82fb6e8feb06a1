#include "RefusedFile.h"

#include <time.h>

#include <system_error>

namespace {

std::string LocalStamp() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

std::filesystem::path FreeStampedName(const std::filesystem::path& file, const std::string& suffix) {
  const std::string stamp = suffix + "-" + LocalStamp();
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path kept = file;
    kept += n == 1 ? stamp : stamp + "-" + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) return kept;
  }
  return {};
}

std::filesystem::path KeepRefusedFile(const std::filesystem::path& file, const std::string& suffix, KeepRefused how) {
  const std::filesystem::path kept = FreeStampedName(file, suffix);
  if (kept.empty()) return {};
  std::error_code ec;
  if (how == KeepRefused::Move) {
    // link then unlink: a name taken meanwhile is never replaced (a rename where links are not made)
    std::filesystem::create_hard_link(file, kept, ec);
    if (!ec) {
      std::filesystem::remove(file, ec);
      return kept;
    }
    ec.clear();
    std::filesystem::rename(file, kept, ec);
    return ec ? std::filesystem::path() : kept;
  }
  if (!std::filesystem::copy_file(file, kept, std::filesystem::copy_options::none, ec) || ec) return {};
  return kept;
}
