// The export of a merch's ticks (time, nature, price, volume) to a new
// workbook.
#include "AfxTime.h"
#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "FloatFormat.h"
#include "Language.h"
#include "MerchInfo.h"
#include "MessageBoxFront.h"
#include "PluginFuncRight.h"
#include "Tick.h"
#include "UtilTool.h"

using excelx::V;

namespace {

constexpr int kTickExportRight = 323;

CString NatureMark(const CMerchInfo& info, const CTick& tick) {
  const int kind = tick.m_eTradeKind;
  const bool special = kind == 5 || kind == 6 || kind == 8 || kind == 21 || kind == 40 || kind == 200;
  if (info.m_iMarketId >= 2001 && info.m_iMarketId <= 2020 && !special) return u"T";
  if (tick.m_eTradeDirection == 1) return u"B";
  if (tick.m_eTradeDirection == 2) return u"A";
  return CString();
}

}  // namespace

void ExportTicksToExcel(CMerchInfo* pMerchInfo, CArray<CTick>* pTicks, const CString* pStrDay, unsigned long bCompact) {
  if (!pMerchInfo || !pTicks || pTicks->IsEmpty() || !pStrDay || pStrDay->IsEmpty()) return;
  if (!CPluginFuncRight::Instance().IsUserHasRight(kTickExportRight, true)) return;
  excel::_Application app;
  if (!app.CreateDispatch(u"Excel.Application")) {
    excelx::ShowBox(LgTranslateText(u"IoViewShare_1668_0", excelx::kStartFailed), MB_OK | MB_ICONWARNING);
    return;
  }
  const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerchInfo, EGMMDispFirst);
  CString proposed;
  proposed.Format(u"%s(%s)%s.xlsx", name.GetString(), pMerchInfo->m_StrMerchCode.GetString(),
                  excelx::NowStamp(LgTranslateText(u"IoViewShare_1675_0", excelx::kStampFormat)).GetString());
  CString path;
  if (!excelx::AskSavePath(proposed, LgTranslateText(u"IoViewShare_1680_1", excelx::kWorkbookFilter),
                           excelx::PrivateExcelFolder(), path)) {
    excelx::EndExcel(app);
    return;
  }
  CString failure;
  const excelx::FillResult filled = excelx::FillNewWorkbook(
      app, path,
      [&](excel::Range& cells) {
        cells.SetHorizontalAlignment(V(-4108));
        cells.SetItem(V(1), V(1),
                      COleVariant(LgTranslateText(u"IoViewShare_1546_0", u"代码") + pMerchInfo->m_StrMerchCode));
        cells.SetItem(V(1), V(2), COleVariant(name));
        cells.SetItem(V(1), V(3), COleVariant(*pStrDay));
        cells.SetItem(V(2), V(1), COleVariant(LgTranslateText(u"IoViewTimeSale_609_0", u"时间")));
        cells.SetItem(V(2), V(2), COleVariant(LgTranslateText(u"IoViewTimeSale_700_0", u"性质")));
        cells.SetItem(V(2), V(3), COleVariant(LgTranslateText(u"IoViewTimeSale_622_0", u"价格")));
        cells.SetItem(V(2), V(4), COleVariant(LgTranslateText(u"IoViewTimeSale_629_0", u"单量")));
        for (int i = 0; i < pTicks->GetSize(); ++i) {
          const CTick& tick = pTicks->GetAt(i);
          const int64_t seconds = tick.m_TimeCurrent.m_time.m_time;
          if (seconds <= 0) continue;
          const CTime local(seconds);
          CString time;
          time.Format(u"%02d:%02d", local.GetHour(), local.GetMinute());
          const long row = 3 + i;
          cells.SetItem(V(row), V(1), COleVariant(time));
          cells.SetItem(V(row), V(2), COleVariant(NatureMark(*pMerchInfo, tick)));
          excelx::WriteShownValue(cells, row, 3, Float2String(tick.m_fPriceNew, pMerchInfo->m_iSaveDec, 0, 1, 0),
                                  tick.m_fPriceNew);
          excelx::WriteShownValue(cells, row, 4, Float2MorvaneString2(bCompact, tick.m_fVolume, 0, 1, 0),
                                  tick.m_fVolume);
        }
        return true;
      },
      1024, LgTranslateText(u"IoViewShare_1874_0", excelx::kExportFailed), failure);
  excelx::EndExport(app, filled, failure, LgTranslateText(u"IoViewShare_1894_0", excelx::kExportOk));
}
