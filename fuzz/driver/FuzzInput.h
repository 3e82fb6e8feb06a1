// Hands a fuzz input to a reader of files: the bytes are written as a new file
// each run (the last run's file removed first). Truncating or renaming over a
// file written a moment before makes the file system flush it, a wait on every
// run that made file-reading targets the slowest tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

inline bool WriteInputFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written;
}
