// Unpacking a downloaded archive: whatever the bytes, nothing is written
// outside the target folder and nothing crashes.
#include "FuzzReach.h"
#include "FolderOps.h"
#include "MyZip.h"
#include "FuzzInput.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    fs::path p = fs::temp_directory_path() / ("share_zip_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(p / "box" / "out");
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("share_zip_fuzz_" + std::to_string(::getpid()))); });
    return p;
  }();
  const fs::path box = root / "box";
  const fs::path zip = box / "in.zip";
  if (!WriteInputFile(zip, data, size)) return 0;

  CMyZip unzip;
  unzip.Zip_UnPackFiles(CString(qtstr::FromUtf8(zip.string())), CString(qtstr::FromUtf8((box / "out").string())),
                        nullptr);
  // Only the archive and the target folder may be in the box, and nothing
  // beside the box.
  for (const auto& e : fs::directory_iterator(box))
    if (e.path().filename() != "in.zip" && e.path().filename() != "out") std::abort();
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename() != "box") std::abort();
  // the target folder stays (making and removing it on every run cost a wait
  // on the file system each time); only what was unpacked goes
  std::error_code ec;
  std::vector<fs::path> unpacked;
  for (fs::directory_iterator it(box / "out", ec), end; !ec && it != end; it.increment(ec))
    unpacked.push_back(it->path());
  if (!unpacked.empty()) FuzzReached();
  for (const fs::path& p : unpacked) fs::remove_all(p);
  return 0;
}
