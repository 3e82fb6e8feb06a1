// Text form of the times of news markers: "%04d-%02d-%02d %02d:%02d:%02d",
// written 8 hours ahead of GMT and read back as GMT fields.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "GmtTime.h"

CString GmtTime2LandMineString(const CGmtTime& time);
// 1 with the time set, 0 (time unchanged) for a malformed text.
DWORD LandMineString2GmtTime(const CString& text, CGmtTime& time);
