// The recorder's tables: rows built on the UI thread from the data centre's
// copies, run by the save worker. Rows are keyed by market and code.
#include <algorithm>
#include <mutex>

#include "AbsCenterManager.h"
#include "DataBase.h"
#include "FileSystem.h"
#include "FloatFormat.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MmiRespQuote.h"
#include "RealtimePrice.h"
#include "RecordDataCenter.h"
#include "RecordJob.h"
#include "RecorderNames.h"
#include "Tick.h"

namespace {

// A decimals count outside 0 to 5 falls back to 0, so a merch set to 7 decimals is written as
// whole numbers.
CString WriterNum(float f, int decimals) { return Float2String(f, decimals >= 0 && decimals <= 5 ? decimals : 0); }

CString WriterMarket(int id) {
  CString s;
  s.Format(u"%d", id);
  return s;
}

// The separator goes before each name but the first: with an empty suffix, three columns give "a,
// b, c". The order of cols becomes the column order of the INSERT, so the bound values must follow
// it.
CString WriterJoin(const CString* const* cols, int n, const char16_t* suffix) {
  CString s;
  for (int i = 0; i < n; ++i) {
    if (i) s += u", ";
    s += *cols[i];
    s += suffix;
  }
  return s;
}

// WriterMarks(3) gives "?, ?, ?". The inserts ask for one mark more than their column list holds,
// because market is written ahead of the list.
CString WriterMarks(int n) {
  CString s;
  for (int i = 0; i < n; ++i) s += i ? u", ?" : u"?";
  return s;
}

// The futures nature of a trade from the change of holding d and volume v.
CString WriterTickNature(float d, float v, int direction) {
  auto t = [](const char16_t* key, const char16_t* text) { return LgTranslateText(key, text); };
  // Holding unchanged: the volume only changed hands, and the direction names the side. Direction
  // 2 goes with long opening and short closing, direction 1 with the reverse.
  if (d == 0) {
    if (direction == 2) return t(u"IoViewTimeSale_81_0", u"多换");
    if (direction == 1) return t(u"IoViewTimeSale_85_0", u"空换");
    return u"-";
  }
  // The whole volume was added to the holding, so both sides opened: v = 10, d = 10. The zero case
  // must be tested first, or a tick with no volume and no change would land here.
  if (d == v) return t(u"IoViewTimeSale_90_0", u"双开");
  // The mirror case, both sides closed: v = 10, d = -10.
  if (v == -d) return t(u"IoViewTimeSale_94_0", u"双平");
  // Holding grew by less than the volume: v = 10, d = 4 with direction 2 is a long opening. Other
  // directions give "-".
  if (d < v && d > 0) {
    if (direction == 2) return t(u"IoViewTimeSale_102_0", u"多开");
    if (direction == 1) return t(u"IoViewTimeSale_106_0", u"空开");
    return u"-";
  }
  // Holding fell, so the trade is named by the side that closed: v = 10, d = -4 with direction 2
  // is a short closing.
  if (d < v && d < 0) {
    if (direction == 2) return t(u"IoViewTimeSale_113_0", u"空平");
    if (direction == 1) return t(u"IoViewTimeSale_117_0", u"多平");
    return u"-";
  }
  // Reached when the holding rose by more than the volume, as with v = 10, d = 12, which no single
  // nature explains.
  return u"-";
}

}  // namespace

CString CRecordDataCenter::FormatDbTime(const CGmtTime& Time) {
  // The stamp is moved 28800 seconds ahead before its fields are read, so the text is UTC+8
  // whatever the zone of the machine: 20:00 GMT becomes 04:00 of the next day. SaveKLines looks
  // rows up by this exact text, so another format would no longer match the rows already stored.
  const CGmtTime t(Time.GetTime() + 8 * 3600);
  CString s;
  s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
           t.GetSecond());
  return s;
}

// Moving average of the closes. Bad arguments return 0 and leave pOut untouched; otherwise pOut
// receives iCount values.
int CRecordDataCenter::CalcMA(const CKLine* pBars, int iCount, int iParam, float* pOut) {
  if (!pBars || !pOut || iCount <= 0 || iParam <= 0) return 0;
  for (int i = 0; i < iCount; ++i) {
    // The first bars have a shorter window: closes 10, 12, 14, 16 with iParam 3 give 10, 11, 12,
    // 14. A caller that writes only the tail of a series must therefore pass the iParam - 1 bars
    // before it as well.
    const int m = std::min(i + 1, iParam);
    float sum = 0.f;
    for (int j = i - m + 1; j <= i; ++j) sum += pBars[j].m_fPriceClose;
    pOut[i] = sum / static_cast<float>(m);
  }
  return 1;
}

bool CRecordDataCenter::TruncateKLineTable(const CString& StrTable) {
  // the name comes from the configured period code, never from data
  return ExecLocked(u"DELETE FROM " + StrTable, {}, nullptr);
}

// Resolves a pushed code and market to the centre's own object, and gives null for a merch that is
// not in the recorded list. m_pCenter is used unchecked, so callers test it first.
CMerch* CRecordDataCenter::RecordedMerch(const CString& StrCode, int iMarketId) const {
  CMerch* merch = nullptr;
  if (!m_pCenter->GetMerchManager().FindMerch(StrCode, iMarketId, merch) || !merch) return nullptr;
  return std::find(m_aMerchs.begin(), m_aMerchs.end(), merch) != m_aMerchs.end() ? merch : nullptr;
}

// ---- quotes -------------------------------------------------------------------------------------

void CRecordDataCenter::OnRealtimePrice(const CRealtimePrice& Price, long, long, bool) {
  if (!m_pCenter || !m_bRunning) return;
  // The push serves only to find the merch; the row's values are read from the merch's own price
  // record.
  CMerch* merch = RecordedMerch(Price.m_StrMerchCode, Price.m_iMarketId);
  if (!merch || !merch->m_pRealtimePrice) return;
  const CRealtimePrice& p = *merch->m_pRealtimePrice;
  const int dec = merch->m_iSaveDec;
  Job job;
  job.kind = Job::Kind::Report;
  job.iMarketId = merch->m_iMarketId;
  job.StrCode = merch->m_StrMerchCode;
  const CString time = FormatDbTime(p.m_TimeCurrent.m_time);
  job.StrWhat = merch->m_StrMerchCode + u" " + time;
  // Values are matched to g_apReportColumns by position, so both lists must change together.
  // Market is left out here because RunJob adds it.
  job.aValues = {merch->m_StrMerchName,
                 merch->m_StrMerchCode,
                 WriterNum(p.m_fPriceOpen, dec),
                 WriterNum(p.m_fPriceHigh, dec),
                 WriterNum(p.m_fPriceLow, dec),
                 WriterNum(p.m_fPriceNew, dec),
                 WriterNum(p.m_fVolumeTotal, dec),
                 WriterNum(p.m_fHoldCur, dec),
                 WriterNum(p.m_fPricePrevClose, dec),
                 WriterNum(p.m_fPriceAvg, dec),
                 WriterNum(p.GetPreSettle(), dec),
                 WriterNum(p.m_fVolumeCur, dec),
                 WriterNum(p.m_fHoldCur - p.m_fHoldPrev, dec),
                 WriterNum(p.m_astBuyLevels[0].m_fPrice, dec),
                 WriterNum(p.m_astSellLevels[0].m_fPrice, dec),
                 WriterNum(p.m_astBuyLevels[0].m_fVolume, dec),
                 WriterNum(p.m_astSellLevels[0].m_fVolume, dec),
                 time};
  // The job carries finished text, so the worker needs no access to the live merch.
  QueueJob(std::move(job));
  // the newest bars of the merch, for the timed pass
  if (m_bRecordKLine) {
    // This lock also covers the readers in the timed pass, which may run while quotes arrive.
    std::lock_guard<std::mutex> g(m_lockSeries);
    for (auto& [type, need] : m_mapBarsNeeded) {
      long index = 0;
      CMerchKLineNode* node = nullptr;
      // A type with no node yet is skipped, and the series kept for it earlier stays as it was.
      if (!merch->FindMerchKLineNode(type, index, node) || !node || index < 0) continue;
      KeepSeriesLocked(merch, type, node->m_KLines);
    }
  }
}

// Replaces the kept copy of one series with the tail of aBars. The caller must hold m_lockSeries,
// which guards both m_mapSeries and m_mapWritten.
void CRecordDataCenter::KeepSeriesLocked(CMerch* pMerch, E_KLineTypeBase eType, const CArray<CKLine>& aBars) {
  auto need = m_mapBarsNeeded.find(eType);
  // At least one bar is kept, even when the type is not listed or its need is zero. With 500 bars
  // and a need of 20, the tail starts at index 480.
  const INT_PTR keep = std::max(need != m_mapBarsNeeded.end() ? need->second : 1, 1);
  const INT_PTR n = aBars.GetSize();
  INT_PTR from = std::max<INT_PTR>(0, n - keep);
  // the bars not yet written by every period of the type (a database away for a while leaves
  // them waiting), with the bars their averages need before them
  for (const T_RecordCircle& c : m_setCircles) {
    if (c.m_eKLineTypeBase != eType || c.m_iMultiple != 1) continue;
    auto w = m_mapWritten.find({pMerch, c.m_iCircle});
    if (w == m_mapWritten.end()) continue;
    // The walk back includes the last written bar itself, since it may have changed after it was
    // written. If that bar is index 450 of 500 and keep is 20, from becomes 431: 19 bars to fill
    // the averages, then 450 to 499.
    INT_PTR first = n;
    while (first > 0 && aBars[first - 1].m_TimeCurrent.GetTime() >= w->second) --first;
    from = std::min(from, std::max<INT_PTR>(0, first - (keep - 1)));
  }
  CArray<CKLine>& series = m_mapSeries[{pMerch, static_cast<int>(eType)}];
  // Cleared before the copy, so repeated quotes do not pile up the same bars.
  series.RemoveAll();
  for (INT_PTR i = from; i < n; ++i) series.Add(aBars[i]);
}

// The mark only moves forward: after 10:05 is noted, a late note of 10:00 changes nothing. It
// takes m_lockSeries itself, a non-recursive mutex, so it must not be called with that lock held.
void CRecordDataCenter::NoteWritten(CMerch* pMerch, int iCircle, int64_t iTime) {
  std::lock_guard<std::mutex> g(m_lockSeries);
  auto [it, made] = m_mapWritten.try_emplace({pMerch, iCircle}, iTime);
  if (!made) it->second = std::max(it->second, iTime);
}

void CRecordDataCenter::OnRealtimeTick(const CMmiPushTick& Push, long) {
  if (!m_pCenter || !m_bRunning) return;
  CMerch* merch = RecordedMerch(Push.m_StrMerchCode, Push.m_iMarketId);
  if (!merch || !merch->m_pMerchTimeSales) return;
  const CArray<CTick>& ticks = merch->m_pMerchTimeSales->m_Ticks;
  const int dec = merch->m_iSaveDec;
  for (const CTick& pushed : Push.m_aTicks) {
    // The pushed tick supplies just its time; the row is built from the stored tick, because the
    // change of holding needs the stored neighbour before it.
    const long i = CMerchTimeSales::QuickFindTickByTime(ticks, pushed.m_TimeCurrent, 0);
    if (i < 0) {
      WriteLog(u"未找到此分笔记录:%s %s", merch->m_StrMerchName.GetString(),
               FormatDbTime(pushed.m_TimeCurrent.m_time).GetString());
      continue;
    }
    const CTick& tick = ticks[i];
    // the first tick of the day counts from the opening holding
    const float prevHold =
        i > 0 ? ticks[i - 1].m_fHold : (merch->m_pRealtimePrice ? merch->m_pRealtimePrice->m_fHoldPrev : tick.m_fHold);
    // Holding 1200 after 1180 gives d = 20. For the first tick without a price record, the tick's
    // own holding is the base, so d is 0.
    const float d = tick.m_fHold - prevHold;
    Job job;
    job.kind = Job::Kind::Tick;
    job.iMarketId = merch->m_iMarketId;
    job.StrCode = merch->m_StrMerchCode;
    const CString time = FormatDbTime(tick.m_TimeCurrent.m_time);
    job.StrWhat = merch->m_StrMerchName + u" " + time;
    // In the order of g_apTickColumns. When there is no price record the average is an empty text,
    // which keeps the later values in their columns.
    job.aValues = {merch->m_StrMerchName,
                   merch->m_StrMerchCode,
                   WriterNum(tick.m_fPriceNew, dec),
                   merch->m_pRealtimePrice ? WriterNum(merch->m_pRealtimePrice->m_fPriceAvg, dec) : CString(),
                   WriterNum(tick.m_fVolume, dec),
                   Float2String(d, 0, 0, 1),
                   WriterTickNature(d, tick.m_fVolume, tick.m_eTradeDirection),
                   time};
    QueueJob(std::move(job));
  }
}

// Runs one queued job on the database. The result tells whether the row was written; bLost is
// handed to each statement so the caller can tell a lost connection from a refused statement.
bool CRecordDataCenter::RunJob(const Job& job, bool& bLost) {
  const CString market = WriterMarket(job.iMarketId);
  bool ok = false;
  if (job.kind == Job::Kind::Report) {
    // The row count decides between update and insert, which keeps one Report row per market and
    // code.
    int rows = 0;
    const bool found = ExecLocked(u"SELECT code FROM " + g_StrTableReport + u" WHERE market = ? AND code = ?",
                                  {market, job.StrCode}, &rows, &bLost);
    if (found)
      WriteLog(u"查询到有 %s 的行情数据共 %d 条记录", job.StrCode.GetString(), rows);
    else
      WriteLog(u"查询 %s 的 行情数据失败!", job.StrCode.GetString());
    // a failed query is no answer: no insert after it
    if (!found) return false;
    if (found && rows > 0) {
      // every column but market and code, the name included (a renamed merch keeps its row)
      std::vector<CString> values;
      CString set;
      for (int i = 0; i < KReportColumnCount; ++i) {
        // The column is recognised by address, not by text, so g_apReportColumns must point at
        // g_StrColCode itself. The index still counts the skipped column, which keeps aValues in
        // step.
        if (g_apReportColumns[i] == &g_StrColCode) continue;
        if (!set.IsEmpty()) set += u", ";
        set += *g_apReportColumns[i] + u" = ?";
        values.push_back(job.aValues[static_cast<size_t>(i)]);
      }
      // These two fill the marks of the WHERE clause, so they must come after all the SET values.
      values.push_back(market);
      values.push_back(job.StrCode);
      ok = ExecLocked(u"UPDATE " + g_StrTableReport + u" SET " + set + u" WHERE market = ? AND code = ?", values,
                      nullptr, &bLost);
      WriteLog(ok ? u"更新一条行情记录: %s 成功" : u"更新一条行情记录: %s 失败", job.StrWhat.GetString());
    } else {
      std::vector<CString> values{market};
      values.insert(values.end(), job.aValues.begin(), job.aValues.end());
      ok = ExecLocked(u"INSERT INTO " + g_StrTableReport + u" (market, " +
                          WriterJoin(g_apReportColumns, KReportColumnCount, u"") + u") VALUES (" +
                          WriterMarks(KReportColumnCount + 1) + u")",
                      values, nullptr, &bLost);
      WriteLog(ok ? u"新增一条行情记录: %s 成功" : u"新增一条行情记录: %s 失败", job.StrWhat.GetString());
    }
  } else if (job.kind == Job::Kind::Tick) {
    // Ticks are appended without an exists query, unlike Report rows.
    std::vector<CString> values{market};
    values.insert(values.end(), job.aValues.begin(), job.aValues.end());
    ok = ExecLocked(u"INSERT INTO " + g_StrTableTicks + u" (market, " +
                        WriterJoin(g_apTickColumns, KTickColumnCount, u"") + u") VALUES (" +
                        WriterMarks(KTickColumnCount + 1) + u")",
                    values, nullptr, &bLost);
    WriteLog(ok ? u"成功记录分笔数据: %s" : u"记录分笔数据失败: %s", job.StrWhat.GetString());
  }
  return ok;
}

// ---- K-lines ------------------------------------------------------------------------------------

int CRecordDataCenter::SaveKLines(int iMarketId, const CString& StrCode, const CString& StrName, int iDecimals,
                                  const CString& StrTable, const CKLine* pBars, int iCount, const float* pMA1,
                                  const float* pMA2, const float* pMA3, bool bRowByRow, bool* pLost) {
  // Cleared before any early return, so refused input is not taken for a lost connection.
  if (pLost) *pLost = false;
  if (StrCode.IsEmpty() || StrTable.IsEmpty() || !pBars || iCount <= 0 || !pMA1 || !pMA2 || !pMA3) {
    WriteLog(u"待记录的数据非法, 记录失败...");
    return 0;
  }
  const CString market = WriterMarket(iMarketId);
  // Held from BEGIN to COMMIT or ROLLBACK, so other code that takes this lock cannot slip a
  // statement into the transaction.
  std::lock_guard<std::mutex> g(m_lockDb);
  if (!m_pDataBase) return 0;
  // a lost connection is counted (and maybe reopened) by the layer: either tells a failure of the connection
  const uint32_t failures = m_pDataBase->m_uiFailureCount, lastFailure = m_pDataBase->m_uiLastFailureTime;
  // one transaction: a whole series is written in one step, or none of it
  const bool begun = m_pDataBase->Execute(u"BEGIN");
  // If BEGIN fails, the loop and the COMMIT are both skipped and the failure branch runs without a
  // ROLLBACK.
  bool ok = begun;
  for (int j = 0; ok && j < iCount; ++j) {
    const CKLine& b = pBars[j];
    const CString time = FormatDbTime(b.m_TimeCurrent);
    // These ten values keep the order of the price, volume, holding and average columns in both
    // statements below; a new column must be added to all three places.
    const std::vector<CString> values{WriterNum(b.m_fPriceOpen, iDecimals), WriterNum(b.m_fPriceHigh, iDecimals),
                                      WriterNum(b.m_fPriceLow, iDecimals),  WriterNum(b.m_fPriceClose, iDecimals),
                                      WriterNum(b.m_fPriceAvg, iDecimals),  WriterNum(b.m_fVolume, iDecimals),
                                      WriterNum(b.m_fHold, iDecimals),      WriterNum(pMA1[j], iDecimals),
                                      WriterNum(pMA2[j], iDecimals),        WriterNum(pMA3[j], iDecimals)};
    CRecordSet rs;
    // a failed query is no answer: nothing is inserted after it
    if (bRowByRow &&
        !m_pDataBase->Execute(
            (u"SELECT code FROM " + StrTable + u" WHERE market = ? AND code = ? AND time = ?").GetString(),
            std::vector<CString>{market, StrCode, time}, &rs)) {
      ok = false;
      break;
    }
    // Without bRowByRow no query is made, the record set stays empty and each bar is inserted.
    if (bRowByRow && rs.GetRecordCount() > 0) {
      // Fourteen values for fourteen marks: the name, the ten numbers, then market, code and time
      // for the WHERE clause.
      std::vector<CString> v = values;
      v.insert(v.begin(), StrName);
      v.push_back(market);
      v.push_back(StrCode);
      v.push_back(time);
      ok = m_pDataBase->Execute(
          (u"UPDATE " + StrTable +
           u" SET name = ?, priceopen = ?, pricehigh = ?, pricelow = ?, priceclose = ?, priceavg = ?, volume = ?, "
           u"hold = ?, ma1 = ?, ma2 = ?, ma3 = ? WHERE market = ? AND code = ? AND time = ?")
              .GetString(),
          v, nullptr);
      WriteLog(ok ? u"更新 %s 的 K 线数据 %s 成功!" : u"更新 %s 的 K 线数据 %s 失败!", StrCode.GetString(),
               time.GetString());
    } else {
      // Market comes first, then the columns of g_apKLineColumns, which must begin with code, name
      // and time to match.
      std::vector<CString> v{market, StrCode, StrName, time};
      v.insert(v.end(), values.begin(), values.end());
      ok = m_pDataBase->Execute(
          (u"INSERT INTO " + StrTable + u" (market, " + WriterJoin(g_apKLineColumns, KKLineColumnCount, u"") +
           u") VALUES (" + WriterMarks(KKLineColumnCount + 1) + u")")
              .GetString(),
          v, nullptr);
      WriteLog(ok ? u"插入成功!" : u"插入失败!");
    }
  }
  // A failed COMMIT counts as a failed save and goes through the same rollback.
  if (ok) ok = m_pDataBase->Execute(u"COMMIT");
  if (!ok) {
    // Copied before the ROLLBACK, whose own result may replace the error text.
    const CString why = m_pDataBase->m_strError;
    if (begun) m_pDataBase->Execute(u"ROLLBACK");
    // The counters are compared as well because a connection that dropped and was reopened in
    // between no longer reports itself as lost.
    if (pLost)
      *pLost = m_pDataBase->IsConnectionLost() || m_pDataBase->m_uiFailureCount != failures ||
               m_pDataBase->m_uiLastFailureTime != lastFailure;
    WriteLog(u"记录 %s 的 K 线数据失败: %s", StrCode.GetString(), why.GetString());
  }
  return ok ? 1 : 0;
}

// Writes one fetched node to the table of each matching period. True means there is nothing to
// retry; false means the connection was lost, and the node is then not dropped, so it can be
// fetched again.
bool CRecordDataCenter::SaveAnsweredNode() {
  CMerchKLineNode node;
  if (!FetchKLineNode(node)) return true;
  CMerch* merch = nullptr;
  // The map leads from merch to key, so the way back from market and code is a walk through it.
  for (auto& [m, key] : m_mapMerchKeys)
    if (key.first == node.m_iMarketId && key.second == node.m_StrMerchCode) merch = m;
  if (!merch || node.m_KLines.IsEmpty()) {
    DropKLineNode();
    return true;
  }
  const auto& name = m_mapMerchNames[merch];
  const int n = static_cast<int>(node.m_KLines.GetSize());
  const CKLine* bars = node.m_KLines.GetData();
  std::vector<float> ma[3];
  int params[3];
  {
    // The three periods are copied together under the lock, so they belong to one setting, and the
    // lock is free again before the averages are computed.
    std::lock_guard<std::mutex> g(m_lockMA);
    params[0] = m_iMA1, params[1] = m_iMA2, params[2] = m_iMA3;
  }
  for (int k = 0; k < 3; ++k) {
    // Sized and zeroed even when the period is 0, because SaveKLines refuses null arrays and reads
    // one average per bar. A period that is switched off is thus stored as 0.
    ma[k].assign(static_cast<size_t>(n), 0.f);
    if (params[k]) CalcMA(bars, n, params[k], ma[k].data());
  }
  for (const T_RecordCircle& c : m_setCircles) {
    if (c.m_eKLineTypeBase != node.m_eKLineTypeBase) continue;
    if (c.m_iMultiple != 1) {
      // a derived period's bars are not its base's: nothing is written rather than wrong bars
      WriteLog(u"周期%d 需要合并基本周期的K 线, 不记录", c.m_iCircle);
      continue;
    }
    bool lost = false;
    // the whole series again after a reconnect: a table written before the loss is updated, not doubled
    if (SaveKLines(node.m_iMarketId, node.m_StrMerchCode, name.first, name.second, c.m_StrTableName, bars, n,
                   ma[0].data(), ma[1].data(), ma[2].data(), true, &lost))
      NoteWritten(merch, c.m_iCircle, bars[n - 1].m_TimeCurrent.GetTime());
    else if (lost)
      return false;
  }
  DropKLineNode();
  // exchange reads and clears the flag in one step, so the recovery is logged once per loss.
  if (m_iDbLost.exchange(0) != 0) WriteLog(u"数据库连接恢复, 写入暂存的数据");
  return true;
}

// Writes the new bars of each recorded merch and period, at most once a minute. Returns 0 when
// nothing is due and 1 after a pass, even if some saves failed.
int CRecordDataCenter::RecordTimedKLines() {
  if (!m_pCenter || !m_bRecordKLine) return 0;
  const uint32_t now = timeGetTime(), last = m_uiLastTimedPass.load();
  // 0xFFFFFFFF stands for no pass yet and lets the first one through at once. The unsigned
  // subtraction survives the wrap of timeGetTime: last 0xFFFFFF00 and now 0x100 give 512 ms.
  if (last != 0xFFFFFFFFu && now - last < 60000) return 0;
  int params[3];
  {
    std::lock_guard<std::mutex> g(m_lockMA);
    params[0] = m_iMA1, params[1] = m_iMA2, params[2] = m_iMA3;
  }
  for (CMerch* merch : m_aMerchs) {
    const auto& key = m_mapMerchKeys[merch];
    const auto& name = m_mapMerchNames[merch];
    WriteLog(u"开始定时记录%s 的数据", key.second.GetString());
    for (const T_RecordCircle& c : m_setCircles) {
      WriteLog(u"周期为%d %d", c.m_iCircle, static_cast<int>(c.m_eKLineTypeBase));
      if (c.m_iMultiple != 1) continue;
      auto need = m_mapBarsNeeded.find(c.m_eKLineTypeBase);
      if (need == m_mapBarsNeeded.end()) {
        WriteLog(u"没有找到这个周期的数据0!!!");
        continue;
      }
      std::vector<CKLine> bars;
      int64_t written = 0;
      bool known = false;
      {
        // Bars and mark are copied under one lock, so they fit each other, and the lock is
        // released before the slow database work that would otherwise hold up incoming quotes.
        std::lock_guard<std::mutex> g(m_lockSeries);
        auto it = m_mapSeries.find({merch, static_cast<int>(c.m_eKLineTypeBase)});
        if (it != m_mapSeries.end()) bars.assign(it->second.GetData(), it->second.GetData() + it->second.GetSize());
        auto w = m_mapWritten.find({merch, c.m_iCircle});
        if ((known = w != m_mapWritten.end())) written = w->second;
      }
      if (bars.empty()) {
        WriteLog(u"没有找到这个周期的数据3!!!");
        continue;
      }
      const int n = static_cast<int>(bars.size());
      // from the last bar written (it may have changed since) to the newest; the newest alone the first time
      int from = n - 1;
      // With bars from 10:00 to 10:05 and 10:03 as the mark, from stops at index 3, and 10:03,
      // 10:04 and 10:05 are written.
      if (known) {
        while (from > 0 && bars[static_cast<size_t>(from) - 1].m_TimeCurrent.GetTime() >= written) --from;
        // Even the oldest kept bar is newer than the mark, so bars between them may be absent; the
        // gap is logged and the kept ones are written.
        if (from == 0 && bars[0].m_TimeCurrent.GetTime() > written)
          WriteLog(u"%s 的K 线自 %s 起不全, 从 %s 记录", key.second.GetString(),
                   FormatDbTime(CGmtTime(written)).GetString(), FormatDbTime(bars[0].m_TimeCurrent).GetString());
      }
      // Averages run over all the kept bars, not just those to be written, so that the bars before
      // from can fill the windows.
      std::vector<float> ma[3];
      for (int m = 0; m < 3; ++m) {
        ma[m].assign(static_cast<size_t>(n), 0.f);
        if (params[m]) CalcMA(bars.data(), n, params[m], ma[m].data());
      }
      WriteLog(u"计算成功, 写入数据库");
      bool lost = false;
      // Bars and averages are shifted by the same from to stay aligned. Row by row is needed
      // because the first bar may already be in the table.
      if (SaveKLines(key.first, key.second, name.first, name.second, c.m_StrTableName, bars.data() + from, n - from,
                     ma[0].data() + from, ma[1].data() + from, ma[2].data() + from, true, &lost) ||
          !lost) {
        // written, or refused for itself: the next pass starts from the newest bar
        NoteWritten(merch, c.m_iCircle, bars.back().m_TimeCurrent.GetTime());
        if (!lost && m_iDbLost.exchange(0) != 0) WriteLog(u"数据库连接恢复, 写入暂存的数据");
      } else {
        // the database has gone: the bars wait for the next pass after the reconnect
        OnDatabaseLost();
      }
    }
  }
  // Taken after the work, so the minute counts from the end of a pass: one that lasts 20 seconds
  // is followed by the next no sooner than 80 seconds after it began.
  m_uiLastTimedPass = timeGetTime();
  return 1;
}

CRecordDataCenter* CreateRecorderIfConfigured(CAbsCenterManager* pCenter) {
  // Mode 0 tests only that the file exists, not that it can be read. Without it there is no
  // recorder and the caller gets null.
  if (!pCenter || _waccess(g_StrRecorderConfigFile.GetString(), 0) != 0) return nullptr;
  // The caller owns the result; RecorderHookDestroy is the matching release.
  auto* recorder = new CRecordDataCenter(pCenter);
  recorder->Start();  // it stays whether or not it starts
  return recorder;
}

// The main frame reaches the recorder through these.
namespace {
void* RecorderHookCreate(CAbsCenterManager* pCenter) { return CreateRecorderIfConfigured(pCenter); }
// p must be a non-null pointer that RecorderHookCreate returned, since it is cast back and used
// unchecked.
void RecorderHookTimer(void* p, UINT_PTR uId) { static_cast<CRecordDataCenter*>(p)->OnTimer(uId); }
void RecorderHookDestroy(void* p) {
  auto* recorder = static_cast<CRecordDataCenter*>(p);
  // Stopped before the delete, so that the recorder is shut down while its members still exist.
  recorder->Stop();
  delete recorder;
}
// The variable exists for its initialiser, which installs the hooks during static initialisation;
// the comma expression then yields true. The order across source files is not fixed, so
// SetRecorderHooks must not depend on globals that another file sets up at run time.
[[maybe_unused]] const bool g_bRecorderHooksInstalled =
    (SetRecorderHooks({&RecorderHookCreate, &RecorderHookTimer, &RecorderHookDestroy}), true);
}  // namespace
