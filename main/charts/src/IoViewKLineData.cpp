// The K-line view's data: the request pass, the ex-rights files, the series
// comparison and the rebuild of a merch node's shown series from the merch's
// base bars (copy, price adjustment, period merge, shown range).
#include <algorithm>
#include <cstring>
#include <utility>

#include "AbsCenterManager.h"
#include "ChartRegion.h"
#include "IoViewKLine.h"
#include "IndexParam.h"
#include "IoViewShare.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MmiNewsBase.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"
#include "ViewScopes.h"
#include "WeightData.h"

namespace {

bool SameBars(const CKLine* a, const CKLine* b, INT_PTR n) {
  return n <= 0 || std::memcmp(a, b, size_t(n) * sizeof(CKLine)) == 0;
}

// dst made src, written from iFirst on: the bars before it are src's byte for byte.
void CopyBarsFrom(CArray<CKLine>& dst, const CArray<CKLine>& src, INT_PTR iFirst) {
  if (iFirst <= 0) return dst.Copy(src);
  dst.SetSize(src.GetSize());
  for (INT_PTR i = iFirst; i < src.GetSize(); ++i) dst[i] = src[i];
}

CGmtTime ServerTime(CAbsCenterManager* p) { return p ? p->GetServerTime() : CGmtTime(int64_t(0)); }

}  // namespace

// ---- the request pass ----

void CIoViewKLine::LogSent(E_SentKind eKind, CMerch* pMerch, int iValue) {
  if (m_aSentLog.size() >= kSentLogSize) m_aSentLog.erase(m_aSentLog.begin());
  m_aSentLog.push_back({eKind, pMerch, iValue});
}

void CIoViewKLine::RequestViewData() {
  if (m_MerchParamArray.GetSize() == 0) return;
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || !p->m_pMerchNode) continue;
    CMerch* merch = p->m_pMerchNode;
    int base = 1;
    E_KLineTypeBase type = EKTBDay;
    long m = 1;
    if (!GetIntervalInfo(p->m_eTimeIntervalCompare, base, type, m)) return;
    if (base != p->m_eTimeIntervalFull) p->m_eTimeIntervalFull = static_cast<E_NodeTimeInterval>(base);

    // the newest bars: a bar of today is stamped with its period's end (the hour bar of 10:00 with
    // 10:30), so they are asked for up to a day on from now
    CGmtTime start(ServerTime(m_pCenterManager).GetTime() + 86400);
    const long n = std::max(1, m_iNodeCountPerScreen);
    const long wanted = std::max(long(kMinRequestBars) * m, n * m);
    long missing = wanted - long(p->m_aKLinesFull.GetSize());
    long amount = 0;
    // a forced pass refreshes the newest W bars of a node that holds some; a
    // node that holds none (a page just opened, which the frame always shows
    // through the forced update) is asked for as at a first show
    // bars the series held before the view asked (another view's, a time range of today) may end
    // before now: the first pass asks from now for those too; later ones ask for older bars
    const bool newestAsked = m_setNewestAsked.count({merch, int(type)}) != 0;
    const long held = long(p->m_aKLinesFull.GetSize());
    if (m_bForceUpdate && held > 0) {
      amount = wanted;
    } else if (missing > 0) {
      const int shown = p->m_pKLinesShow ? p->m_pKLinesShow->GetSize() : 0;
      if (held < shown) return;
      if (missing < 2 * n * m) missing *= 2;
      if (!newestAsked)
        amount = held + missing;
      else {
        if (shown > 0 && held > 0) start = p->m_aKLinesFull[0].m_TimeCurrent;
        amount = missing;
      }
    } else if (!newestAsked) {
      amount = held;
    }
    if (amount > 0) {
      CMmiReqMerchKLine req;
      req.m_iMarketId = merch->m_iMarketId;
      req.m_StrMerchCode = merch->m_StrMerchCode;
      req.m_eKLineType = type;
      req.m_eReqTimeType = ERTYCountBefore;
      req.m_TimeSpecify = start;
      req.m_iCount = static_cast<int32_t>(std::max(amount, long(kMinRequestBars)));
      DoRequestViewData(&req, false, true);
      LogSent(ESKBars, merch, req.m_iCount);
      if (start.GetTime() > ServerTime(m_pCenterManager).GetTime()) m_setNewestAsked.insert({merch, int(type)});
    }
    CMmiReqRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrMerchCode = merch->m_StrMerchCode;
    DoRequestViewData(&price, false, true);
    LogSent(ESKPrice, merch, 0);

    if (IsFutureMerch(merch)) continue;
    CMmiReqPublicFile finance;
    finance.m_iMarketId = merch->m_iMarketId;
    finance.m_StrMerchCode = merch->m_StrMerchCode;
    finance.m_ePublicFileType = EPFTFinance;
    finance.m_uiFileParam = 0;
    DoRequestViewData(&finance, false, true);
    LogSent(ESKFinance, merch, 1);

    if (!p->IsMainNode() || !m_pCenterManager) continue;
    const CGmtTime now = ServerTime(m_pCenterManager);
    auto it = m_mapLandMineRequest.find(merch);
    if (it != m_mapLandMineRequest.end() && now.GetTime() <= it->second.GetTime() + 5 * 60) continue;
    CMmiNewsReqLandMine mine;
    mine.m_iMarketId = merch->m_iMarketId;
    mine.m_StrMerchCode = merch->m_StrMerchCode;
    mine.m_iInfoIndex = 4;
    mine.m_iCount = 200;
    mine.m_iTimeType = 2;
    const CGmtTime next(now.GetTime() + 86400);
    mine.m_StrTime1.Format(u"%04d-%02d-%02d 00:00:00", next.GetYear(), next.GetMonth(), next.GetDay());
    m_pCenterManager->RequestNews(&mine, -1);
    LogSent(ESKLandMine, merch, mine.m_iCount);
    m_mapLandMineRequest[merch] = ServerTime(m_pCenterManager);
  }
  if (GetWeightMode() != 2) RequestWeightFiles();
}

void CIoViewKLine::RequestOverlayKLines(CMerch* pMerch) {
  T_MerchNodeUserData* main = GetMainNode();
  if (!pMerch || !main) return;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long m = 1;
  if (!GetIntervalInfo(main->m_eTimeIntervalCompare, base, type, m)) return;
  CMmiReqMerchKLine req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_eKLineType = type;
  req.m_eReqTimeType = ERTYCountBefore;
  req.m_TimeSpecify = ServerTime(m_pCenterManager);
  req.m_iCount = static_cast<int32_t>(std::max(long(kMinRequestBars) * m, long(m_iNodeCountPerScreen) * m) * 2);
  DoRequestViewData(&req, false, true);
  LogSent(ESKBars, pMerch, req.m_iCount);
}

void CIoViewKLine::RequestWeightFiles() {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || !p->m_pMerchNode || IsFutureMerch(p->m_pMerchNode)) continue;
    CMerch* merch = p->m_pMerchNode;
    UpdateMerchTitle(p);
    RequestMerchWeight(*this, merch, m_mapWeightRead, true);
    LogSent(ESKWeight, merch, 0);
  }
}

// ---- the series comparison ----

int CIoViewKLine::CompareKLineSeries(const CArray<CKLine>& aOld, const CArray<CKLine>& aNew) {
  const INT_PTR o = aOld.GetSize(), n = aNew.GetSize();
  if (o == 0 || n == 0) return 3;
  const CKLine* a = aOld.GetData();
  const CKLine* b = aNew.GetData();
  if (o == n && o == kFullWindowBars) {
    if (SameBars(a, b, o)) return 0;
    return SameBars(a + 1, b, o - 1) ? 1 : 3;
  }
  if (o == n) {
    if (SameBars(a, b, o)) return 0;
    return SameBars(a, b, o - 1) ? 1 : 3;
  }
  if (n == o + 1) return SameBars(a, b, o) ? 2 : 3;
  return 3;
}

// ---- the rebuild ----

bool CIoViewKLine::IsTradingDayKnown(CMerch* pMerch) {
  if (!pMerch || !pMerch->m_pMarket || !m_pCenterManager) return false;
  CMarketIOCTimeInfo info;
  return pMerch->m_pMarket->GetRecentTradingDay(ServerTime(m_pCenterManager), info, *pMerch) != 0;
}

bool CIoViewKLine::MergesBars(const T_MerchNodeUserData* pNode) {
  switch (static_cast<int>(pNode->m_eTimeIntervalCompare)) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 9: return false;
    default: return true;
  }
}

bool CIoViewKLine::MergeByPeriod(T_MerchNodeUserData* pNode, const CArray<CKLine>& aBars, CArray<CKLine>& aOut) {
  aOut.RemoveAll();
  CMerch* merch = pNode->m_pMerchNode;
  switch (static_cast<int>(pNode->m_eTimeIntervalCompare)) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 9: aOut.Copy(aBars); return true;
    case 3: CMerchKLineNode::CombinMinuteN(merch, 15, aBars, aOut); return true;
    case 4: CMerchKLineNode::CombinMinuteN(merch, 30, aBars, aOut); return true;
    case 6: CMerchKLineNode::CombinMinuteN(merch, pNode->m_iTimeUserMultipleMinutes, aBars, aOut); return true;
    case 7: CMerchKLineNode::CombinDayN(aBars, pNode->m_iTimeUserMultipleDays, aOut); return true;
    case 8: CMerchKLineNode::CombinWeek(aBars, aOut); return true;
    case 10: CMerchKLineNode::CombinMonthN(aBars, 3, aOut); return true;
    case 11: CMerchKLineNode::CombinMonthN(aBars, 12, aOut); return true;
    case 12: CMerchKLineNode::CombinMinuteN(merch, 180, aBars, aOut); return true;
    case 13: CMerchKLineNode::CombinMinuteN(merch, 240, aBars, aOut); return true;
    default: return false;
  }
}

bool CIoViewKLine::GetShownTimeRange(CGmtTime& First, CGmtTime& Last) {
  First = CGmtTime(int64_t(0));
  Last = CGmtTime(int64_t(0));
  T_MerchNodeUserData* p = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
  if (!p) return true;
  const long f = p->m_iShowPosInFullList;
  const long l = f + p->m_iShowCountInFullList - 1;
  const long count = static_cast<long>(p->m_aKLinesCompare.GetSize());
  if (l < f || f < 0 || f >= count || l >= count) return true;
  First = p->m_aKLinesCompare[f].m_TimeCurrent;
  Last = p->m_aKLinesCompare[l].m_TimeCurrent;
  return l == count - 1;
}

bool CIoViewKLine::UpdateMainMerchKLine(T_MerchNodeUserData* pNode, bool bForce) {
  if (!pNode || m_MerchParamArray.GetSize() == 0 || m_MerchParamArray[0] != pNode) return false;
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(pNode->m_eTimeIntervalFull, base, type, multiple)) return false;
  CMerch* merch = pNode->m_pMerchNode;
  if (!merch) return false;
  CNodeRangeWatch watch(this, pNode);

  CGmtTime firstTime, lastTime;
  const bool atEnd = GetShownTimeRange(firstTime, lastTime);

  long index = -1;
  CMerchKLineNode* series = nullptr;
  if (!merch->FindMerchKLineNode(type, index, series) || !series || series->m_KLines.GetSize() == 0) {
    pNode->m_aKLinesFull.RemoveAll();
    pNode->ClearCompare();
    if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
    return true;
  }
  const CArray<CKLine>& S = series->m_KLines;
  const CArray<CKLine>& R = pNode->m_aKLinesFull;
  const INT_PTR s = S.GetSize(), r = R.GetSize();
  // the first bar the series holds otherwise than the last rebuild took it
  const INT_PTR rawFirst = CKLineChanges::FirstDifference(R, S);
  if (r > 1 && s - r >= 0 && s - r < 3 && rawFirst >= r - 1) {
    const bool lastDiffers = rawFirst < r;
    const bool appended = s != r;
    if (!lastDiffers && !appended && !m_bSaneRecompute && !bForce) return true;
  }

  // the price adjustment and the trading-day check come first: the raw bars
  // are committed only when the rebuild can finish, so a failed pass is tried
  // again by the next update instead of finding an equal head
  // (the series itself is read where no adjustment or merge changes it: no copy of every bar per push)
  const CArray<CKLine>* work = &S;
  CArray<CKLine> adjusted;
  const int mode = GetWeightMode();
  if ((mode == 0 || mode == 1) &&
      CMerchKLineNode::WeightKLine(S, merch->m_aWeightDatas, mode == 0 ? 1 : 0, adjusted, 1))
    work = &adjusted;
  if (!IsTradingDayKnown(merch)) return false;
  CArray<CKLine> merged;
  const bool merges = MergesBars(pNode);
  if (merges) MergeByPeriod(pNode, *work, merged);
  const CArray<CKLine>& combined = merges ? merged : *work;

  // the compared bars are written from the first that differs byte for byte
  // (those before it are equal), told as one change from it
  const INT_PTR firstChanged = CKLineChanges::FirstDifference(pNode->m_aKLinesCompare, combined);
  const uint64_t told = pNode->m_CompareChanges.Revision();
  // the indicators' nodes stay until their curves are built again below: a push
  // that moved only the newest bar writes that bar's nodes in place
  ClearMerchNodeDataKeeping(false, pNode);
  CopyBarsFrom(pNode->m_aKLinesFull, S, rawFirst);
  CopyBarsFrom(pNode->m_aKLinesCompare, combined, firstChanged);
  pNode->m_CompareChanges.Retold(told, firstChanged);
  ++m_iFullRebuilds;
  if (m_pExpertTrade) m_pExpertTrade->UpdateAll(pNode->m_aKLinesCompare);
  // the trading system's and the colour formula's outputs over the series
  m_pTradeResult.reset(m_pTradeFormula ? formula_index(merch, m_pTradeFormula, pNode->m_aKLinesCompare, nullptr)
                                       : nullptr);
  m_pColorResult.reset(m_pColorFormula ? formula_index(merch, m_pColorFormula, pNode->m_aKLinesCompare, nullptr)
                                       : nullptr);
  RebuildSaneIndex(pNode);

  const int n = std::max(1, m_iNodeCountPerScreen);
  const int count = static_cast<int>(combined.GetSize());
  int first = 0, shown = 0;
  auto rightAlign = [&] {
    if (count <= n) {
      first = 0;
      shown = count;
    } else {
      first = count - n;
      shown = n;
    }
  };
  auto noneShown = [&] {
    if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
    return true;
  };
  if (atEnd) {
    if (count == 0) return noneShown();
    rightAlign();
  } else {
    // a start kept from before the series' first bar (another period's window) holds no place in it
    const long i = count > 0 && firstTime < combined[0].m_TimeCurrent
                       ? -1
                       : CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(combined, firstTime);
    if (i >= 0 && i < count && count - i > n) {
      first = static_cast<int>(i);
      shown = n;
    } else {
      if (count == 0) return noneShown();
      rightAlign();
    }
  }

  const bool ok = pNode->UpdateShowData(first, shown);
  if (!ok && pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
  if (ok) {
    pNode->m_iShowPosInFullList = first;
    pNode->m_iShowCountInFullList = shown;
  }
  // indicators over the new window (computed once the window is in place: an
  // indicator added before the first bars came is computed over them)
  for (INT_PTR k = 0; k < pNode->aIndexs.GetSize(); ++k)
    if (T_IndexParam* x = pNode->aIndexs[k]; x && RecreateIndexCurves(x, pNode) == 0)
      for (CIndexNodeList* l : x->aIndexLines)  // curves not built keep no nodes of the old series
        if (l && l->m_pNodes) l->m_pNodes->RemoveAll();
  if (ok) ColorBarsByFormula(pNode, first, shown);
  if (HasMainForceWarning(pNode)) CalcMainForceWarnings(pNode);
  m_Outline.SetKLineData(pNode->m_aKLinesShow, pNode->m_aKLinesCompare);
  ApplyAxisYType(0);
  if (!ok) return false;
  RefreshCrossDataWindow();
  PostCursorLink(3, 0.f, 0);
  return true;
}

bool CIoViewKLine::UpdateSubMerchKLine(T_MerchNodeUserData* pNode, bool bForce) {
  if (m_MerchParamArray.GetSize() == 0 || !pNode || m_MerchParamArray[0] == pNode || !pNode->m_pMerchNode) return false;
  CMerch* merch = pNode->m_pMerchNode;
  RemovePendingSubMerch(merch);
  int base = 1;
  E_KLineTypeBase type = EKTBDay;
  long multiple = 1;
  if (!GetIntervalInfo(pNode->m_eTimeIntervalFull, base, type, multiple)) return false;
  CGmtTime firstTime, lastTime;
  GetShownTimeRange(firstTime, lastTime);
  const long oldFirst = pNode->m_iShowPosInFullList, oldCount = pNode->m_iShowCountInFullList;

  long index = -1;
  CMerchKLineNode* series = nullptr;
  if (!merch->FindMerchKLineNode(type, index, series) || !series || series->m_KLines.GetSize() == 0) {
    pNode->m_aKLinesFull.RemoveAll();
    pNode->ClearCompare();
    if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
    pNode->m_iShowPosInFullList = pNode->m_iShowCountInFullList = 0;
    return true;
  }
  const int changed = bForce ? 1 : CompareKLineSeries(series->m_KLines, pNode->m_aKLinesFull);
  bool replaced = false;
  if (changed) {
    CArray<CKLine> work;
    work.Copy(series->m_KLines);
    const int mode = GetWeightMode();
    if (mode == 0 || mode == 1) {
      CArray<CKLine> adjusted;
      if (CMerchKLineNode::WeightKLine(work, merch->m_aWeightDatas, mode == 0 ? 1 : 0, adjusted, 0))
        work = std::move(adjusted);
    }
    // as for the main node: nothing is committed before the check passes
    if (!IsTradingDayKnown(merch)) return false;
    CArray<CKLine> merged;
    MergeByPeriod(pNode, work, merged);
    pNode->m_aKLinesFull.Copy(series->m_KLines);
    if (CompareKLineSeries(merged, pNode->m_aKLinesCompare) != 0) {
      pNode->SetCompare(merged);
      replaced = true;
    }
  }
  const CArray<CKLine>& C = pNode->m_aKLinesCompare;
  const long i1 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(C, firstTime);
  const long i2 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(C, lastTime);
  if (i1 >= 0 && i2 >= i1 && i2 < C.GetSize()) {
    const long count = i2 - i1 + 1;
    if (replaced || i1 != oldFirst || count != oldCount) {
      pNode->UpdateShowData(static_cast<int>(i1), static_cast<int>(count));
      pNode->m_iShowPosInFullList = i1;
      pNode->m_iShowCountInFullList = count;
    }
    return true;
  }
  if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
  pNode->m_iShowPosInFullList = pNode->m_iShowCountInFullList = 0;
  return false;
}

void CIoViewKLine::RequestMerchWeight(CIoViewBase& View, CMerch* pMerch, std::map<CMerch*, DWORD>& mapRead,
                                      bool bReadFile) {
  if (!pMerch) return;
  if (bReadFile && mapRead.find(pMerch) == mapRead.end()) {
    CArray<CWeightData> weights;
    DWORD crc = 0;
    if (ReadMerchWeightFile(pMerch, weights, crc)) {
      mapRead[pMerch] = crc;
      pMerch->m_aWeightDatas.Copy(weights);
    }
  }
  CMmiReqPublicFile req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_ePublicFileType = EPFTWeight;
  auto it = mapRead.find(pMerch);
  req.m_uiFileParam = it != mapRead.end() ? it->second : 0;
  View.DoRequestViewData(&req, false, true);
}
