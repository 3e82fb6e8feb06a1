/*
 * Defines the recorder's configuration path, its table and column names, and three lists that put
 * the columns in order. The lists hold addresses of the strings above them, so a renamed column
 * changes in every list at once. One set of hooks is kept beside them for other code to install
 * and fetch.
 */
#include "RecorderNames.h"

const CString g_StrRecorderConfigFile = u"./sqlconfig.xml";
const CString g_StrTableTicks = u"Ticks";
const CString g_StrTableReport = u"Report";
const CString g_StrTableKLine = u"KLine";
const CString g_StrColCode = u"code";
const CString g_StrColName = u"name";
const CString g_StrColTime = u"time";
const CString g_StrColPriceOpen = u"priceopen";
const CString g_StrColPriceHigh = u"pricehigh";
const CString g_StrColPriceLow = u"pricelow";
const CString g_StrColPriceClose = u"priceclose";
const CString g_StrColPricePreClose = u"pricepreclose";
const CString g_StrColPriceAvg = u"priceavg";
const CString g_StrColPricePreAvg = u"pricepreavg";
const CString g_StrColVolume = u"volume";
const CString g_StrColVolumeCur = u"volumecur";
const CString g_StrColHold = u"hold";
const CString g_StrColHoldDif = u"holddif";
const CString g_StrColBuyPrice1 = u"buyprice1";
const CString g_StrColBuyVolume1 = u"buyvolume1";
const CString g_StrColSellPrice1 = u"sellprice1";
const CString g_StrColSellVolume1 = u"sellvolume1";
const CString g_StrColProperty = u"property";
const CString g_StrColMa1 = u"ma1";
const CString g_StrColMa2 = u"ma2";
const CString g_StrColMa3 = u"ma3";

// Appends the number to the common K-line name, so 5 gives "KLine5".
CString GetRecorderKLineTable(int iNumber) {
  CString name;
  name.Format(u"%s%d", g_StrTableKLine.GetString(), iNumber);
  return name;
}

// clang-format off
const CString* const g_apTickColumns[KTickColumnCount] = {
  &g_StrColName, &g_StrColCode, &g_StrColPriceClose, &g_StrColPriceAvg, &g_StrColVolumeCur, &g_StrColHoldDif,
  &g_StrColProperty, &g_StrColTime};
// The order is part of the data: a position here stands for one column. Too few names for
// KReportColumnCount still compile and leave null pointers at the end, while too many do not
// compile.
const CString* const g_apReportColumns[KReportColumnCount] = {
  &g_StrColName, &g_StrColCode, &g_StrColPriceOpen, &g_StrColPriceHigh, &g_StrColPriceLow, &g_StrColPriceClose,
  &g_StrColVolume, &g_StrColHold, &g_StrColPricePreClose, &g_StrColPriceAvg, &g_StrColPricePreAvg,
  &g_StrColVolumeCur, &g_StrColHoldDif, &g_StrColBuyPrice1, &g_StrColSellPrice1, &g_StrColBuyVolume1,
  &g_StrColSellVolume1, &g_StrColTime};
// Starts with code and then name, the reverse of the two lists above, so positions cannot be
// shared between lists.
const CString* const g_apKLineColumns[KKLineColumnCount] = {
  &g_StrColCode, &g_StrColName, &g_StrColTime, &g_StrColPriceOpen, &g_StrColPriceHigh, &g_StrColPriceLow,
  &g_StrColPriceClose, &g_StrColPriceAvg, &g_StrColVolume, &g_StrColHold, &g_StrColMa1, &g_StrColMa2, &g_StrColMa3};
// clang-format on

namespace {
T_RecorderHooks g_RecorderHooks;
}  // namespace

// The hooks are copied, so the caller's structure may go away afterwards.
void SetRecorderHooks(const T_RecorderHooks& Hooks) { g_RecorderHooks = Hooks; }
const T_RecorderHooks& GetRecorderHooks() { return g_RecorderHooks; }
