// The landmine list of the note pad: which of a merch's landmine titles are
// listed (all of them, or those of one market day) and the text of a line.
// Update times are texts "yyyy-mm-dd hh:mm:ss" on the exchange's clock (the
// news server's keys), as the charts' times are read as GMT. UI thread only.
#pragma once

#include <map>

#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "LandMine.h"

typedef std::multimap<CString, CLandMineTitle> T_LandMineTitleMap;

// bAllTitles 1: every title, from the map's last key to its first; 0: the
// titles whose update time lies within the market's day of tmDay (a chart
// time: its GMT fields are the exchange's clock), whatever the machine's zone.
void BuildLandMineArray(const T_LandMineTitleMap& mapTitles, int32_t bAllTitles, CGmtTime tmDay,
                        CArray<CLandMineTitle, const CLandMineTitle&>& aTitles);
// "<date or time>  <title> (<length>B)": the key's date with bAllTitles 1,
// its time with 0, as the exchange's clock gives them.
CString GetLandMineLineText(const CLandMineTitle& title, int32_t bAllTitles);
