/*
 * Picks merchs on a worker thread, either by formula signals over their bars or by comparing
 * quote, finance and formula values with limits. One of the two setters chooses the mode, then
 * Start collects the inputs on the calling thread and launches Run, which hands over to
 * RunIndicator or RunValue. Progress and completion reach the window as posted texts, and the
 * found set is published under m_lockResults for GetResults. Stop raises a flag that the worker
 * reads before each merch, then joins it.
 */
#include "SelectStockCenter.h"

#include <fstream>

#include "AbsCenterManager.h"
#include "AbsDataManager.h"
#include "FinanceData.h"
#include "FormulaLib.h"
#include "IndexOutArray.h"
#include "KLine.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MessageCore.h"
#include "OfflineBars.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "TextCoding.h"
#include "TimeIntervalInfo.h"
#include "UtilTool.h"

namespace {

// These equal FLT_MIN and FLT_MAX. Formula output uses them to mark a point without a value, so
// they are compared exactly and must not enter a comparison as numbers.
constexpr float kNoValueLow = 1.1754944e-38f;
constexpr float kNoValueHigh = 3.4028235e38f;

CString g_StrUnit7677 = u"万股";
CString g_StrUnit787981 = u"万元";

bool IsNoValue(float v) { return v == kNoValueLow || v == kNoValueHigh; }

// The last value of an output line of a formula over the bars.
bool LastLineValue(CMerch* merch, const char16_t* formula, const char16_t* line, const CArray<CKLine>& bars,
                   float& out) {
  // Without the library, the formula or any bars the answer is false and out is left alone.
  CFormulaLib* lib = CFormulaLib::Existing();
  CFormularContent* content = lib ? lib->GetFomular(formula) : nullptr;
  if (!content || bars.GetSize() == 0) return false;
  T_IndexOutArray* r = formula_index(merch, content, bars, nullptr);
  bool ok = false;
  if (r) {
    for (int i = 0; i < r->iIndexNum && i < KMaxIndexOut; ++i)
      if (r->index[i].StrName.CompareNoCase(line) == 0 && r->index[i].iPointNum > 0) {
        out = r->index[i].pPoint[r->index[i].iPointNum - 1];
        // out is written even when the last point is a no-value mark, so callers must go by the
        // returned flag.
        ok = !IsNoValue(out);
        break;
      }
    delete r;
  }
  return ok;
}

}  // namespace

// ---- parameters and texts ----

bool T_ChooseStockParam::IsValid() const {
  if (m_setMerchs.empty() || m_mapFormulas.empty() || m_iBarCount < 1 || m_iPeriod < 0 || m_iPeriod > 13) return false;
  // A date range needs both times set and in order; equal times are accepted as a range of one
  // moment.
  if (m_bDateRange)
    return m_TimeStart.GetTime() > 0 && m_TimeEnd.GetTime() > 0 && m_TimeStart.GetTime() <= m_TimeEnd.GetTime();
  return true;
}

CString T_CustomSelectItem::GetName() const {
  // Ids from 1000 to 1002 stand for formula results and have no report header, so they must be
  // caught before the cast below.
  if (m_iId == 1000) return u"KDJ中的J值";
  if (m_iId == 1001) return u"RSI指标值";
  if (m_iId == 1002) return u"DMI中的ADX值";
  const CString name = CReportScheme::Instance()->GetReportHeaderCnName(static_cast<E_ReportHeader>(m_iId));
  return LgTranslateText(name, name);
}

CString T_CustomSelectItem::GetUnit() const {
  switch (m_iId) {
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 12:
    case 80:
    case 82:
    case 83:
    case 84:
    case 85: return u"元";
    case 11: return u"手";
    case 15:
    case 16: return u"%";
    case 76:
    // Ids 76 to 79 and 81 show units of ten thousand, which matches the division by 10000 in
    // RunValue. Change both together, or the typed limit and the compared value differ in scale.
    case 77: return g_StrUnit7677;
    case 78:
    case 79:
    case 81: return g_StrUnit787981;
    default: return CString();
  }
}

CString T_CustomSelectItem::GetText() const {
  // -1, 0 and 1 are the comparisons RunValue knows; another code shows no sign here and selects
  // nothing there.
  const char16_t* sign = m_iCompare == -1 ? u"<" : (m_iCompare == 0 ? u"=" : (m_iCompare == 1 ? u">" : u""));
  CString text;
  text.Format(u"%s%s %.2f %s", GetName().GetString(), sign, m_fValue, GetUnit().GetString());
  return text;
}

void InitCustomSelectUnits() {
  g_StrUnit7677 = LgTranslateText(u"SelectStockStruct_205_0", u"万股");
  g_StrUnit787981 = LgTranslateText(u"SelectStockStruct_207_0", u"万元");
}

// ---- the centre ----

CSelectStockCenter::CSelectStockCenter(HWND hNotify, CAbsCenterManager* pCenter)
    : m_hNotify(hNotify), m_pCenter(pCenter) {
  // m_pCenter may still be null after this, so later users of it check first.
  if (!m_pCenter)
    if (CQintorDoc* doc = GetAppDocument()) m_pCenter = doc->m_pAbsCenterManager;
}

CSelectStockCenter::~CSelectStockCenter() { Stop(); }

void CSelectStockCenter::SetChooseParam(const T_ChooseStockParam& Param) {
  // A rejected parameter leaves the earlier mode and parameters in force.
  if (!Param.IsValid()) return;
  m_iMode = kModeIndicator;
  m_ChooseParam = Param;
}

void CSelectStockCenter::SetCustomParam(const T_CustomSelectParam& Param) {
  m_iMode = kModeValue;
  m_CustomParam = Param;
}

void CSelectStockCenter::Start() {
  // The old worker must have ended before its inputs are cleared, and assigning to a std::thread
  // that is still joinable would terminate the program.
  Stop();
  // the worker reads copies, never the market tree
  m_aInputs.clear();
  const std::set<CMerch*>& range = m_iMode == kModeIndicator ? m_ChooseParam.m_setMerchs : m_CustomParam.m_setMerchs;
  // Taken once, so that the whole range is judged against the same moment.
  const CGmtTime now = m_pCenter ? m_pCenter->GetServerTime() : CGmtTime();
  for (CMerch* m : range) {
    if (!m) continue;
    T_Input in;
    in.pMerch = m;
    in.iMarketId = m->m_iMarketId;
    in.StrCode = m->m_StrMerchCode;
    in.StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
    CMarketIOCTimeInfo info;
    in.bTradingDay = m->m_pMarket && m->m_pMarket->GetRecentTradingDay(now, info, *m);
    m_aInputs.push_back(in);
  }
  // Stop has just set this flag; it must be cleared before the thread starts, or the worker would
  // quit at the first merch.
  m_bStop = false;
  m_thread = std::thread([this] { Run(); });
}

void CSelectStockCenter::Stop() {
  m_bStop = true;
  // The join can last as long as the work on the current merch, since the flag is not read inside
  // it.
  if (m_thread.joinable()) m_thread.join();
}

void CSelectStockCenter::GetResults(std::set<CMerch*>& setOut) {
  std::lock_guard<std::mutex> g(m_lockResults);
  setOut = m_setResults;
}

void CSelectStockCenter::PostText(const CString& StrText, LPARAM lParam) {
  if (!m_hNotify) return;
  // PostMessageW returns before the window has read the text, so it needs its own heap copy. A
  // successful post passes ownership to the receiver; a failed one leaves it here to delete.
  // lParam is 0 for progress and 1 for done.
  CString* text = new CString(StrText);
  if (!PostMessageW(m_hNotify, kMsgSelect, reinterpret_cast<WPARAM>(text), lParam)) delete text;
}

void CSelectStockCenter::PostDone() { PostText(LgTranslateText(u"SelectStockCenter_355_0", u"选股完成"), 1); }

void CSelectStockCenter::Run() {
  if (m_iMode == kModeNone) return;
  {
    std::lock_guard<std::mutex> g(m_lockResults);
    m_setResults.clear();
  }
  std::set<CMerch*> found;
  if (m_iMode == kModeIndicator)
    RunIndicator(found);
  else
    RunValue(found);
  {
    std::lock_guard<std::mutex> g(m_lockResults);
    // Results appear in one step. A stopped run still publishes what it had found by then.
    m_setResults.swap(found);
  }
  // every run ends with its done message, whatever stopped it
  PostDone();
  m_bStop = true;
}

void CSelectStockCenter::RunIndicator(std::set<CMerch*>& out) {
  CAbsDataManager* data = m_pCenter ? m_pCenter->GetDataManager() : nullptr;
  if (!data) return;
  const T_ChooseStockParam& p = m_ChooseParam;
  int baseInterval = 0, baseType = 0;
  long multiple = 0;
  if (!GetTimeIntervalInfo(0, 0, p.m_iPeriod, &baseInterval, &baseType, &multiple)) return;
  for (const T_Input& in : m_aInputs) {
    if (m_bStop) return;
    PostText(in.StrName, 0);
    CArray<CKLine> read, bars;
    ReadOfflineBars(*data, in.iMarketId, in.StrCode, baseType, 0, -1, read);
    if (read.GetSize() == 0 || !in.bTradingDay) continue;
    // Periods 3 and 4 are built by combining minutes into 15 and 30, periods 10 and 11 by
    // combining months into 3 and 12; the others use the bars as read.
    if (p.m_iPeriod == 3 || p.m_iPeriod == 4)
      CMerchKLineNode::CombinMinuteN(in.pMerch, p.m_iPeriod == 3 ? 15 : 30, read, bars);
    else if (p.m_iPeriod == 10 || p.m_iPeriod == 11)
      CMerchKLineNode::CombinMonthN(read, p.m_iPeriod == 10 ? 3 : 12, bars);
    else
      bars.Copy(read);
    const INT_PTR n = bars.GetSize();
    // One flag per bar, telling whether the formulas so far signal there. If no formula gives a
    // usable result, they stay 0 and the merch is not selected.
    std::vector<char> flags(static_cast<size_t>(n), 0);
    bool first = true;
    for (const auto& [name, formula] : p.m_mapFormulas) {
      T_IndexOutArray* r = formula ? formula_index(in.pMerch, formula, bars, nullptr) : nullptr;
      // Only a result with a single line and one point per bar can be matched to the flags by
      // index. Others are passed over, and first stays true until a usable one comes.
      if (r && r->iIndexNum == 1 && r->index[0].iPointNum == n) {
        for (INT_PTR i = 0; i < n; ++i) {
          const float v = r->index[0].pPoint[i];
          // A no-value point clears the bar under m_bAnd but changes nothing under "or": with a
          // flag of 1 from the first formula, it gives 0 in the first case and leaves 1 in the
          // second.
          const bool none = IsNoValue(v);
          const char signal = !none && v != 0.f;
          if (first)
            flags[i] = none ? 0 : signal;
          else if (p.m_bAnd)
            flags[i] = none ? 0 : (flags[i] && signal);
          else if (!none)
            flags[i] = flags[i] || signal;
        }
        first = false;
      }
      delete r;
    }
    bool selected = false;
    // s is the first bar at or after the start and e the last at or before the end. A range lying
    // between two bars gives s > e, which the test below turns into no selection.
    const long s = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, p.m_TimeStart);
    const long e = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(bars, p.m_TimeEnd);
    if (p.m_bDateRange) {
      if (s >= 0 && e >= 0 && s <= e)
        for (long i = s; i <= e && !selected; ++i) selected = flags[i] != 0;
    } else {
      // With 100 bars and a count of 5 this looks at bars 95 to 99; a count above n starts at bar
      // 0.
      for (INT_PTR i = std::max<INT_PTR>(0, n - p.m_iBarCount); i < n && !selected; ++i) selected = flags[i] != 0;
    }
    if (selected) out.insert(in.pMerch);
  }
}

void CSelectStockCenter::RunValue(std::set<CMerch*>& out) {
  CAbsDataManager* data = m_pCenter ? m_pCenter->GetDataManager() : nullptr;
  const T_CustomSelectParam& p = m_CustomParam;
  for (const T_Input& in : m_aInputs) {
    if (m_bStop) return;
    PostText(in.StrName, 0);
    CRealtimePrice q;
    CFinanceData finance;
    bool haveFinance = false;
    CArray<CKLine> days;
    if (data) {
      data->ReadOfflineRealtimePrice(in.iMarketId, in.StrCode, q);
      std::ifstream f(_UnicodeToUtf8(data->GetPublishFilePath(1, in.iMarketId, in.StrCode).GetString()),
                      std::ios::binary);
      // A file shorter than the word block makes the read fail, so a partly filled record is not
      // used.
      haveFinance = f && f.read(reinterpret_cast<char*>(finance.m_auiWords), sizeof(finance.m_auiWords)) &&
                    f.gcount() == static_cast<std::streamsize>(sizeof(finance.m_auiWords));
      ReadOfflineBars(*data, in.iMarketId, in.StrCode, EKTBDay, 0, -1, days);
    }
    // An empty item list leaves this false and selects nothing.
    bool outcome = false;
    for (INT_PTR k = 0; k < p.m_aItems.GetSize(); ++k) {
      const T_CustomSelectItem& item = p.m_aItems[k];
      float v = 0.f;
      bool valid = false;
      const float prev = q.m_fPricePrevClose, latest = q.m_fPriceNew;
      switch (item.m_iId) {
        case 3:
          // Zero counts as no quote here and in the other plain quote cases, so "less than" does
          // not pick merchs without a price.
          v = prev;
          valid = v != 0;
          break;
        case 5:
          v = q.m_fPriceOpen;
          valid = v != 0;
          break;
        case 6:
          v = latest;
          valid = v != 0;
          break;
        case 8:
          v = q.m_fPriceHigh;
          valid = v != 0;
          break;
        case 9:
          v = q.m_fPriceLow;
          valid = v != 0;
          break;
        case 11:
          v = q.m_fVolumeTotal;
          valid = v != 0;
          break;
        case 12:
          v = q.m_fAmountTotal;
          valid = v != 0;
          break;
        case 15:
          // Checked before dividing by prev. A previous close of 10 and a latest price of 10.5
          // give 5 percent.
          valid = prev != 0 && latest != 0;
          if (valid) v = (latest - prev) * 100.f / prev;
          break;
        case 16:
          valid = prev != 0 && q.m_fPriceHigh != 0;
          // High 11, low 9.5 and previous close 10 give 15 percent.
          if (valid) v = (q.m_fPriceHigh - q.m_fPriceLow) * 100.f / prev;
          break;
        case 17:
          v = q.m_fQuoteValue2;
          valid = v != 0;
          break;
        case 26:
          v = q.m_afExtValues[CRealtimePrice::ExtValueBit(7) - ERPBExtValueFirst];
          valid = v != 0;
          break;
        case 27:
          v = q.m_afExtValues[CRealtimePrice::ExtValueBit(6) - ERPBExtValueFirst];
          valid = v != 0;
          break;
        case 1000: valid = LastLineValue(in.pMerch, u"KDJ", u"J", days, v); break;
        case 1001: valid = LastLineValue(in.pMerch, u"RSI", u"RSI2", days, v); break;
        case 1002: valid = LastLineValue(in.pMerch, u"DMI", u"ADX", days, v); break;
        default:
          if (item.m_iId >= 76 && item.m_iId <= 86 && haveFinance) {
            // The words hold raw float bits, hence the copy instead of a conversion. Id 78 reads
            // word 2, and 25000 there becomes 2.5. Unlike the quote cases, zero is a valid value.
            memcpy(&v, &finance.m_auiWords[item.m_iId - 76], sizeof(float));
            if (item.m_iId <= 79 || item.m_iId == 81) v /= 10000.f;
            valid = true;
          }
      }
      const bool holds =
          valid && ((item.m_iCompare == -1 && v < item.m_fValue) || (item.m_iCompare == 0 && v == item.m_fValue) ||
                    (item.m_iCompare == 1 && v > item.m_fValue));
      // The first item sets the outcome by itself; starting from false would make "and" fail for
      // good.
      if (k == 0) {
        outcome = holds;
      } else if (p.m_bAnd) {
        outcome = outcome && holds;
      } else {
        outcome = outcome || holds;
      }
      // Once "and" has failed, the remaining items, which may run whole formulas, cannot change
      // it.
      if (p.m_bAnd && !outcome) break;
    }
    if (outcome) out.insert(in.pMerch);
  }
}
