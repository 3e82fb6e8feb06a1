// The user's private data: an archive the sign-on service names after a
// log-in, fetched and unpacked into the installation's "private" folder.
// Runs on the UI thread (the download blocks it, as the log-in expects).
#pragma once

#include <cstdint>

#include "AfxString.h"

enum class PrivateDataResult { Done, NoAddress, Refused, DownloadFailed, UnpackFailed };

// The log-in name as one file-name component: letters, digits, '.', '-' and
// '_' stay, every other byte of its UTF-8 form becomes %XX; "." and ".."
// and an empty name are escaped whole.
CString PrivateArchiveName(const CString& StrLoginName);
// The address must be https to the sign-on service's host (StrServiceHost).
// The archive is downloaded to "private/<name>.zip" under StrFolder,
// unpacked into a temporary folder first (no entry absolute, with "..", or a
// link), then moved into "private/". The archive goes after a good unpack.
// An archive larger than uiMaxBytes, or unpacking to more than that, fails.
constexpr uint64_t kPrivateDataMaxBytes = 64ull << 20;
PrivateDataResult FetchPrivateData(const CString& StrAddress, const CString& StrServiceHost,
                                   const CString& StrLoginName, const CString& StrFolder,
                                   uint64_t uiMaxBytes = kPrivateDataMaxBytes);
