/*
 * Sets a refused file aside under a time-stamped name in the same folder and records the pair of
 * paths for someone to collect. KeepRefusedFile does both steps; NoteRefusedFile can also be
 * called alone. The notes sit in one mutex-guarded list that TakeRefusedFiles empties, and an
 * optional listener is told of each new entry.
 */
#include "RefusedFile.h"

#include <time.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>

// Local time as 8 digits, a hyphen and 6 digits, 15 characters in all. localtime_r fills the
// caller's own tm, so threads do not share a result.
std::string LocalStamp() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// For "a.cfg" and ".bad" the first try is "a.cfg.bad-" plus the stamp, then the same with "-2" up
// to "-99"; if all are taken, the path is empty. The name is only free at the time of the check,
// so the caller must create it without replacing.
std::filesystem::path FreeStampedName(const std::filesystem::path& file, const std::string& suffix) {
  const std::string stamp = suffix + "-" + LocalStamp();
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path kept = file;
    kept += n == 1 ? stamp : stamp + "-" + std::to_string(n);
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) return kept;
  }
  return {};
}

namespace {

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  char bx[8192], by[8192];
  while (true) {
    x.read(bx, sizeof bx);
    y.read(by, sizeof by);
    if (x.gcount() != y.gcount() || std::memcmp(bx, by, static_cast<size_t>(x.gcount())) != 0) return false;
    // A short read sets the fail state, so both streams must end in the same round. With exactly
    // 8192 bytes, the second round reads 0 from each and gives true.
    if (!x || !y) return !x && !y;
  }
}

// A copy kept before with the same bytes (a file refused again unchanged needs no second copy).
std::filesystem::path SameCopy(const std::filesystem::path& file, const std::string& suffix) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  const std::string prefix = file.filename().string() + suffix + "-";
  // A bare file name has no parent path, and an empty path cannot be listed.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path p = it->path();
    if (p.filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code e2;
    // The size is compared first, so only files of equal length are read through.
    if (std::filesystem::is_regular_file(p, e2) && std::filesystem::file_size(p, e2) == size && !e2 &&
        SameBytes(file, p))
      return p;
  }
  return {};
}

}  // namespace

namespace {
// bounded: a run refusing more than this many files names the first ones
constexpr size_t kMaxNotes = 64;
std::mutex g_notesMutex;
std::vector<T_RefusedNote> g_notes;
std::atomic<void (*)()> g_listener{nullptr};

// Returns where the file now lies, or an empty path if it could not be kept. Only Copy looks for
// an earlier identical copy.
std::filesystem::path Keep(const std::filesystem::path& file, const std::string& suffix, KeepRefused how) {
  if (how == KeepRefused::Copy)
    if (std::filesystem::path same = SameCopy(file, suffix); !same.empty()) return same;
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
  // With copy_options::none an existing target is an error, so a name taken since the check is not
  // overwritten.
  if (!std::filesystem::copy_file(file, kept, std::filesystem::copy_options::none, ec) || ec) return {};
  return kept;
}
}  // namespace

// The refusal is noted even when keeping failed; the note then has an empty kept path.
std::filesystem::path KeepRefusedFile(const std::filesystem::path& file, const std::string& suffix, KeepRefused how) {
  const std::filesystem::path kept = Keep(file, suffix, how);
  NoteRefusedFile(file, kept);
  return kept;
}

void NoteRefusedFile(const std::filesystem::path& file, const std::filesystem::path& kept) {
  {
    std::lock_guard<std::mutex> g(g_notesMutex);
    // A pair already waiting in the list is neither added again nor announced. Once the list has
    // been taken, the same pair can be noted anew.
    for (const T_RefusedNote& n : g_notes)
      if (n.m_File == file && n.m_Kept == kept) return;
    if (g_notes.size() >= kMaxNotes) return;
    g_notes.push_back({file, kept});
  }
  // Called after the lock is released, so the listener may itself call TakeRefusedFiles without
  // deadlock. It runs on the thread that noted the file.
  if (void (*noted)() = g_listener.load()) noted();
}

std::vector<T_RefusedNote> TakeRefusedFiles() {
  std::lock_guard<std::mutex> g(g_notesMutex);
  // Hands over the whole list and leaves an empty one, so each note is delivered once.
  return std::exchange(g_notes, {});
}

// A null pointer turns the announcement off.
void SetRefusedFileListener(void (*pfnNoted)()) { g_listener.store(pfnNoted); }
