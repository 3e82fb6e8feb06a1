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
// Makes the folder (and the missing ones above it) the user's alone: the folders
// from the first one named "private" down to it 0700, and every folder and file
// already beneath that first one too (0700, 0600). 1 when all of it is done.
int MakePrivateFolder(const CString& StrFolder);
