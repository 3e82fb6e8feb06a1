// The file version of the program, from the version record the build stamps
// into it.
#pragma once

#include "AfxString.h"

// "%d.%d.%d.%d" of the fixed file version; empty path: the program itself.
// Empty when the module has no version record (or is not the program).
CString GetFileVersionText(const CString& StrModulePath);
