// Precompiled, when QTERM_PCH is on, for the libraries and test programs that
// link both the window layer (platform_ui) and the market model: beside the
// standard headers, the headers nearly all of their sources reach (the
// class library's surface, share's time and paths, the market records).
// Every header here has a name no other folder uses, so a source that
// includes it by name gets this one, as without the precompiled header.
#pragma once

#include "Std.h"

// platform/base and platform/ui
#include "AfxWin.h"
#include "GdiPlus.h"
#include "ImageList.h"
// dll_src/share
#include "DataServiceType.h"
#include "FloatFormat.h"
#include "GmtTime.h"
#include "HotKey.h"
#include "PathFactory.h"
#include "TextCoding.h"
// dll_src/marketmodel
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "Tick.h"
#include "UiNotifyCenter.h"
