// The file version of the program or of a module, from the version record
// the build stamps into it.
#pragma once

#include "AfxString.h"

// "%d.%d.%d.%d" of the fixed file version; empty path: the program itself; a
// plug-in by its name ("tidings.dll") or a module file by its path. Empty
// when the module has no version record.
CString GetFileVersionText(const CString& StrModulePath);
