/*
 * Reads and writes RGBA pictures as PNG through libpng, and compares a saved picture with a
 * reference on top of that. A check loads the actual file first, then either rewrites the
 * reference (when the environment asks for it) or loads the reference, compares sizes and then
 * pixels. A failed comparison leaves a side-by-side picture next to the actual file, and a later
 * pass removes it. Pictures, references and side-by-side files all go out through WritePng.
 */
#include "GoldenImage.h"

#include "TempInstall.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <string>
#include <system_error>

namespace qtest {

// Counts colours without their alpha, so pixels that differ only in alpha fall together.
uint32_t MostCommonColour(const RgbaImage& image) {
  std::unordered_map<uint32_t, size_t> counts;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      ++counts[uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16];
    }
  uint32_t best = 0;
  size_t most = 0;
  // The map's order is unspecified, so a tie goes to the smaller value: with as many red
  // (0x0000FF) as blue (0xFF0000) pixels the answer is red on each run.
  for (const auto& [colour, n] : counts)
    if (n > most || (n == most && colour < best)) {
      best = colour;
      most = n;
    }
  return best;
}

// The top byte is ignored. 0x102030 and 0x102838 differ by 0, 8 and 8, so they are near for
// channel 8 but not for 7.
bool ColoursNear(uint32_t a, uint32_t b, int channel) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > channel) return false;
  return true;
}

// The result is built aside and moved out at the end, so a failed read leaves *out as it was.
bool ReadPng(const std::filesystem::path& file, RgbaImage* out, std::string* error) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  // libpng's simplified interface wants the structure zeroed and the version set before the first
  // call.
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, file.string().c_str())) {
    if (error) *error = img.message;
    return false;
  }
  // Set between the two read calls: it makes libpng convert to four 8-bit channels, and
  // PNG_IMAGE_SIZE below computes the buffer from it.
  img.format = PNG_FORMAT_RGBA;
  RgbaImage result;
  result.width = int(img.width);
  result.height = int(img.height);
  result.pixels.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, result.pixels.data(), 0, nullptr)) {
    if (error) *error = img.message;
    png_image_free(&img);
    return false;
  }
  *out = std::move(result);
  return true;
}

namespace {

// Deflate level 3 without row filters: a screen writes in a fifth of the time of the library's
// defaults, at under twice their size (the tests write thousands of pictures for a person to look at).
bool WritePngFile(const std::string& path, const RgbaImage& image) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool written = false;  // (read after libpng's long jump on an error)
  // An error inside libpng jumps back here with a non-zero value, which skips the block and goes
  // on to the cleanup with written still false.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    const size_t stride = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
      png_write_row(png, const_cast<png_bytep>(image.pixels.data() + size_t(y) * stride));
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show only here; that counts as a
  // failed write too.
  const bool closed = std::fclose(fp) == 0;
  return written && closed;
}

}  // namespace

// Refuses an empty picture or a buffer that does not match its size, since the row pointers are
// computed from width and height alone. The picture appears under its name only once it is
// complete.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * image.height * 4)
    return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // a file linked from the build (an installation's plug-ins) is replaced, never written through
  if (std::filesystem::is_symlink(file, ec)) std::filesystem::remove(file, ec);
  // through a file of its own and a rename: the per-case and whole-program runs of one test
  // may write (and read back) the same picture at once
  static std::atomic<unsigned> s_serial{0};
  std::filesystem::path part = file;
  // The process id keeps two test processes apart, the counter two calls within one process. The
  // part file lies in the target's folder, so the rename stays on one file system.
  part += ".part" + std::to_string(::getpid()) + "-" + std::to_string(s_serial++);
  if (!WritePngFile(part.string(), image)) {
    std::filesystem::remove(part, ec);
    return false;
  }
  std::filesystem::rename(part, file, ec);
  // The rename resets ec on success, so errors of the earlier steps do not count here; a folder
  // that could not be made has already failed at opening the part file.
  if (!ec) return true;
  std::filesystem::remove(part, ec);
  return false;
}

std::filesystem::path GoldenPath(const std::string& name) {
  return SourceDir() / "testing" / "golden" / (name + ".png");
}

namespace {

// Unset, empty and "0" mean no; any other value means yes.
bool UpdateRequested() {
  const char* v = std::getenv("QTERM_UPDATE_GOLDEN");
  return v && *v && std::strcmp(v, "0") != 0;
}

// actual | gap | reference, with the differing pixels magenta in the gap row
// band under both: simple enough to read in any image viewer.
void WriteSideBySide(const std::filesystem::path& file, const RgbaImage& a, const RgbaImage& b,
                     const std::vector<bool>& differs) {
  const int gap = 4;
  RgbaImage out;
  out.width = a.width + gap + b.width;
  out.height = std::max(a.height, b.height);
  out.pixels.assign(size_t(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint8_t* p = out.At(x, y);
      const uint8_t* src = nullptr;
      // Marks replace pixels of the actual picture, in its own place on the left. With
      // 16-pixel-wide pictures the gap is columns 16 to 19 and the reference starts at column 20.
      if (x < a.width && y < a.height) {
        src = a.At(x, y);
        // An empty list means the sizes differed and no pixels were compared, so nothing is
        // marked.
        if (!differs.empty() && differs[size_t(y) * a.width + x]) {
          static const uint8_t magenta[4] = {255, 0, 255, 255};
          src = magenta;
        }
      } else if (x >= a.width + gap && y < b.height) {
        src = b.At(x - a.width - gap, y);
      }
      if (src) {
        std::memcpy(p, src, 4);
      } else {
        // Opaque grey fills the gap and the space below the shorter picture.
        p[0] = p[1] = p[2] = 128;
        p[3] = 255;
      }
    }
  WritePng(file, out);
}

}  // namespace

::testing::AssertionResult MatchesReferenceFile(const std::filesystem::path& actual,
                                                const std::filesystem::path& reference,
                                                GoldenTolerance tolerance) {
  RgbaImage a;
  std::string err;
  if (!ReadPng(actual, &a, &err))
    return ::testing::AssertionFailure() << "cannot read " << actual << ": " << err;
  // Comes after the actual file was read, so an unreadable one cannot replace a reference, and
  // before the reference is read, so a new one can be made.
  if (UpdateRequested()) {
    if (!WritePng(reference, a)) return ::testing::AssertionFailure() << "cannot write " << reference;
    return ::testing::AssertionSuccess() << "reference rewritten";
  }
  RgbaImage b;
  if (!ReadPng(reference, &b, &err))
    return ::testing::AssertionFailure() << "no reference " << reference << " (" << err
                                         << "); run with QTERM_UPDATE_GOLDEN=1 to write it";
  const std::filesystem::path diff = actual.string() + ".diff.png";
  // Must come before the pixel loop, which reads both pictures with the first one's bounds.
  if (a.width != b.width || a.height != b.height) {
    WriteSideBySide(diff, a, b, {});
    return ::testing::AssertionFailure() << actual << " is " << a.width << "x" << a.height << ", reference "
                                         << b.width << "x" << b.height << "; see " << diff;
  }
  std::vector<bool> differs(size_t(a.width) * a.height, false);
  size_t count = 0;
  int worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      int d = 0;
      // A pixel's difference is that of its worst channel, alpha included.
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
      worst = std::max(worst, d);
      if (d > tolerance.channel) {
        differs[size_t(y) * a.width + x] = true;
        ++count;
      }
    }
  // Both limits are inclusive: three pixels off by 40 pass with {40, 0} and with {0, 3}, and fail
  // with {39, 2}.
  if (count > tolerance.differing) {
    WriteSideBySide(diff, a, b, differs);
    return ::testing::AssertionFailure() << count << " pixels of " << actual << " differ from " << reference
                                         << " by more than " << tolerance.channel << " (largest " << worst
                                         << "); see " << diff;
  }
  // Clears the side-by-side file of an earlier failure, so one that exists belongs to a mismatch;
  // having none is no error.
  std::error_code ec;
  std::filesystem::remove(diff, ec);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesGolden(const std::filesystem::path& actual, const std::string& name,
                                         GoldenTolerance tolerance) {
  return MatchesReferenceFile(actual, GoldenPath(name), tolerance);
}

}  // namespace qtest
