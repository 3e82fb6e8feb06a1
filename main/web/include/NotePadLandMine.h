// The landmine list of the note pad: which of a merch's landmine titles are
// listed (all of them, or those of one local day) and the text of a line.
// Update times are GMT texts "yyyy-mm-dd hh:mm:ss". UI thread only.
#pragma once

#include <map>

#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "LandMine.h"

typedef std::multimap<CString, CLandMineTitle> T_LandMineTitleMap;

// bAllTitles 1: every title, from the map's last key to its first; 0: the
// titles whose update time lies within the local calendar day of tmDay.
void BuildLandMineArray(const T_LandMineTitleMap& mapTitles, int32_t bAllTitles, CGmtTime tmDay,
                        CArray<CLandMineTitle, const CLandMineTitle&>& aTitles);
// "<local date or time>  <title> (<length>B)": the date with bAllTitles 1,
// the time with 0.
CString GetLandMineLineText(const CLandMineTitle& title, int32_t bAllTitles);
