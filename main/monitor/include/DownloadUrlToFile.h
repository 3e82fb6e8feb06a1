// A file download to a path: the folder is made, an existing file replaced
// only by a whole answer. 1 on success, -1 when the old file cannot be
// removed, -2 when the download fails. The progress object may cancel.
#pragma once

#include "AfxString.h"
#include "UrlMon.h"

int DownloadUrlToFile(const CString& StrUrl, const CString& StrPath, IBindStatusCallback* pProgress, BOOL bClearCache);
