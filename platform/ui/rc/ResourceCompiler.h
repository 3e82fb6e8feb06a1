// The resource compiler as a function: a script (and what it includes)
// becomes the C++ source of a registration function. qterm_rc runs it on
// files; a reader given here supplies the files instead of the disk.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qterm_rc {

// Reads the file at path into *out; with out null only answers whether it
// exists. False when there is no such file.
using FileReader = std::function<bool(const std::string& path, std::string* out)>;

struct Result {
  std::string code;                // the generated source
  std::vector<std::string> files;  // every file read, the script first
  std::string error;               // "file:line: error: what" when compiling failed
};

// False with result->error set when the script is refused.
bool Compile(const std::string& script, const std::vector<std::string>& includeDirs, const std::string& function,
             bool autoRegister, Result* result, const FileReader& reader = nullptr);

}  // namespace qterm_rc
