// The export of a chart's main series (trend points, K-line bars, tick
// points) to a new workbook.
#include <algorithm>

#include "AfxTime.h"
#include "AxisNode.h"
#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "FloatFormat.h"
#include "IoViewBase.h"
#include "Language.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "MessageBoxFront.h"
#include "NodeSequence.h"

using excelx::V;

namespace {

// The long one-line time text of a bar of that period, in local time, the
// weekday numbered from Sunday.
CString KLineTimeText(int64_t seconds, int iPeriod) {
  CString s;
  // A time of zero or less gives an empty text, so the time cell of such a bar stays blank.
  if (seconds <= 0) return s;
  const CTime t(seconds);
  // Minute-style periods show month, day and time, the others a date without a time. CTime counts
  // Sunday as 1, so under period 1 Wednesday 6 March 2024 reads 2024/3/6/4. A period outside the
  // list gives an empty text.
  switch (iPeriod) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 12:
    case 13: s.Format(u"%d/%d %d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute()); break;
    case 1: s.Format(u"%d/%d/%d/%d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetDayOfWeek()); break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: s.Format(u"%d/%d/%d", t.GetYear(), t.GetMonth(), t.GetDay()); break;
    default: break;
  }
  return s;
}

CString Number(float f, long decimals) { return Float2String(f, decimals, 0, 1, 0); }

// The first bar a K-line export writes: the last 200 of day-based charts,
// the last 1500 of minute-based ones.
int FirstExportedBar(int iCount, int iBaseInterval) {
  // With 250 day-based bars last is 249 and first becomes 50, so bars 50 to 249 are written, 200
  // in all. A count exactly at the limit is not trimmed.
  const int last = iCount - 1;
  int first = 0;
  switch (iBaseInterval) {
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      if (iCount > 200) first = last - 199;
      break;
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      if (iCount > 1500) first = last - 1499;
      break;
    // Intervals not listed above, 12 and 13 among them, are exported from bar 0 whatever the
    // count.
    default: break;
  }
  return std::max(first, 0);
}

// Figures go as numbers in the decimals they are shown with, so the sheet
// can sum and chart them; times and headers stay texts.
void WriteRow(excel::Range& cells, long row, std::initializer_list<CString> texts) {
  // Sheet columns count from 1. A text that does not parse as a shown figure, such as a header or
  // a time, is written unchanged by WriteShownValue.
  long column = 1;
  for (const CString& t : texts) excelx::WriteShownValue(cells, row, column++, t);
}

}  // namespace

// Starts Excel, asks for the path, fills a new workbook through FillNewWorkbook and lets EndExport
// end the instance and tell the result. Without user data or a merch it returns silently.
void ExportNodeSequenceToExcel(T_MerchNodeUserData* pUserData, CNodeSequence* pSequence, int iChartKind) {
  if (!pUserData || !pUserData->m_pMerchNode) return;
  CMerch* merch = pUserData->m_pMerchNode;
  excel::_Application app;
  // Excel is started before the path is asked for, so a machine where it cannot start is told at
  // once. From here on, each way out has to end the instance.
  if (!app.CreateDispatch(u"Excel.Application")) {
    excelx::ShowBox(excelx::kStartFailed, MB_OK);
    return;
  }
  const CString stamp = excelx::NowStamp(LgConvertTS(excelx::kStampFormat));
  CString proposed;
  proposed.Format(u"%s(%s)%s.xlsx", merch->m_StrMerchName.GetString(), merch->m_StrMerchCode.GetString(),
                  stamp.GetString());
  proposed = LgConvertTS(proposed);
  CString path;
  if (!excelx::AskSavePath(proposed, excelx::kWorkbookFilter, CString(), path)) {
    excelx::EndExcel(app);
    return;
  }
  const long decimals = merch->m_iSaveDec;
  const int period = pUserData->m_eTimeIntervalCompare;
  // A null sequence counts as empty. The loops below then never touch the pointer, and the
  // workbook holds just its headers.
  const int count = pSequence ? pSequence->GetSize() : 0;
  CString failure;
  // The callback captures locals by reference, which is sound because FillNewWorkbook runs it
  // before returning. Automation errors thrown inside it come back as Failed with their text in
  // failure.
  const excelx::FillResult filled = excelx::FillNewWorkbook(
      app, path,
      [&](excel::Range& cells) {
        cells.SetItem(V(1), V(1), COleVariant(LgConvertTS(u"代码") + merch->m_StrMerchCode));
        cells.SetItem(V(1), V(2), COleVariant(LgConvertTS(merch->m_StrMerchName)));
        CNodeData node;
        if (iChartKind == 0 || iChartKind == 2) {
          WriteRow(cells, 2, {LgConvertTS(u"时间"), LgConvertTS(u"价格"), LgConvertTS(u"成交量")});
          for (int i = 0; i < count; ++i) {
            // The row comes from the index, not from a running counter, so a point that cannot be
            // read leaves its row empty and the later ones keep their places.
            if (!pSequence->GetAt(i, node)) continue;
            WriteRow(
                cells, i + 3,
                {KLineTimeText(node.m_iID, period), Number(node.m_fClose, decimals), Number(node.m_fVolume, decimals)});
          }
          cells.GetRange(COleVariant(u"A1"), COleVariant(u"A1")).SetColumnWidth(V(20));
        } else if (iChartKind == 1) {
          // Report type 2 gets no volume and amount columns. The same flag must steer the header,
          // the rows and the width of the coloured range below.
          const bool volume = GetMerchReportType(merch) != 2;
          cells.SetItem(
              V(1), V(3),
              COleVariant(TimeInterval2String(pUserData->m_eTimeIntervalCompare, pUserData->m_iTimeUserMultipleMinutes,
                                              pUserData->m_iTimeUserMultipleDays) +
                          LgConvertTS(u"K线")));
          if (volume)
            WriteRow(cells, 2,
                     {LgConvertTS(u"时间"), LgConvertTS(u"开盘价"), LgConvertTS(u"最高价"), LgConvertTS(u"最低价"),
                      LgConvertTS(u"收盘价"), LgConvertTS(u"成交量"), LgConvertTS(u"成交额")});
          else
            WriteRow(cells, 2,
                     {LgConvertTS(u"时间"), LgConvertTS(u"开盘价"), LgConvertTS(u"最高价"), LgConvertTS(u"最低价"),
                      LgConvertTS(u"收盘价")});
          // The trimming goes by m_eTimeIntervalFull, while the time texts and the title use
          // m_eTimeIntervalCompare.
          const int first = FirstExportedBar(count, pUserData->m_eTimeIntervalFull);
          for (int j = first; j < count; ++j) {
            if (!pSequence->GetAt(j, node)) continue;
            // Rows 1 and 2 hold the title and headers, so the first exported bar lands on row 3.
            // With first at 50, bar 249 goes to row 202.
            const long row = j - first + 3;
            const CString time = KLineTimeText(node.m_iID, period);
            if (volume)
              WriteRow(cells, row,
                       {time, Number(node.m_fOpen, decimals), Number(node.m_fHigh, decimals),
                        Number(node.m_fLow, decimals), Number(node.m_fClose, decimals),
                        Number(node.m_fVolume, decimals), Number(node.m_fAmount, decimals)});
            else
              WriteRow(cells, row,
                       {time, Number(node.m_fOpen, decimals), Number(node.m_fHigh, decimals),
                        Number(node.m_fLow, decimals), Number(node.m_fClose, decimals)});
            // Excel colours are 0x00BBGGRR, so 255 is red, for a close below the open, and 65280
            // is green, for a close above it. An equal open and close keep -1 and get no fill.
            long fill = -1;
            if (node.m_fClose < node.m_fOpen)
              fill = 255;
            else if (node.m_fClose > node.m_fOpen)
              fill = 65280;
            if (fill >= 0) {
              CString from, to;
              from.Format(u"B%d", static_cast<int>(row));
              // The fill starts at B to leave the time cell plain, and ends at the last figure: G
              // with volume and amount, E without them.
              to.Format(volume ? u"G%d" : u"E%d", static_cast<int>(row));
              cells.GetRange(COleVariant(from), COleVariant(to)).GetInterior().SetColor(V(fill));
            }
          }
          cells.GetRange(COleVariant(u"A1"), COleVariant(u"A1")).SetColumnWidth(V(20));
        }
        // The callback never asks for the workbook to be discarded, so the result is either Saved
        // or Failed.
        return true;
      },
      1023, excelx::kExportFailed, failure);
  excelx::EndExport(app, filled, failure, LgConvertTS(excelx::kExportOk));
}
