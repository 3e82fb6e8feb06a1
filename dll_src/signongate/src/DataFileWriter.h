// Writing a received file: its missing folders are made, then the bytes are
// written. Paths are narrow texts in the ANSI code page, "\" or "/" separated.
#pragma once

#include <cstddef>

namespace auth {

// Makes every missing folder above the last component of the path (the last
// one too when the path ends in a separator); true when the path exists or no
// folder failed. Paths of 512 bytes or more are refused.
bool MakeDirectories(const char* path);
// MakeDirectories, then the bytes: in replace mode into a temporary file that
// then replaces the file (a failed write leaves the old content), in append
// mode behind what the file holds. False when the file cannot be opened or a
// write fails.
bool WriteDataFile(const char* path, const void* data, size_t length, bool append);

}  // namespace auth
