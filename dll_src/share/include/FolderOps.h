// Folder creation and removal used across the system. Paths may use "\" or "/".
#pragma once

#include "AfxString.h"
#include "WinDef.h"

// Creates every missing folder of the path; the part after the last separator
// is taken as a file name and not created. 1 when the path exists or all
// creations succeeded.
int _tcheck_if_mkdir(const WCHAR* pszPath);
// Removes a folder with its content; entries whose names begin with "." stay
// (and so does the folder then).
void _tremove_dir(const WCHAR* pszFolder);
// Removes a folder with everything in it, read-only and dot-named entries too.
void DeleteDirectory(const CString& StrFolder);
