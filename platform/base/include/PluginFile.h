// The file a library name stands for in a folder: "Name.dll" or a bare
// "Name" is "Name.so" or "libName.so" there, found whatever the case of its
// name; any other name is the file itself. The rule LoadLibrary loads by.
#pragma once
#include <string>
#include <string_view>

namespace qtsys {

// The regular file's native path, or empty when there is none. A name
// holding a folder separator finds nothing.
std::string FindLibraryFile(const std::string& folder, std::u16string_view name);

}  // namespace qtsys
