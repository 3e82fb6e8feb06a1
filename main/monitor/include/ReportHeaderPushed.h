// Whether a partial quote push changed what a report column shows.
#pragma once

#include "RealtimePrice.h"
#include "WinDef.h"

// FALSE for a null bit set; kinds above 124 never.
BOOL IsReportHeaderPushed(int iHeader, BOOL bFuture, const T_QuotePushFlag* pFlag);
