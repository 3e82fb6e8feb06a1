/*
 * Turns closing prices into a fast and a slow exponential average and walks them bar by bar into
 * nodes that carry a position state, figures and a trend. The averages come first, since the node
 * functions turn down lines whose length differs from the bar count. A node past warm-up depends
 * on the one before it, so history is built from the oldest bar on, while the latest bar can be
 * redone from its predecessor alone. The statistics replay the stored states as trades, and the
 * text functions word one node.
 */
#include "SaneIndex.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSaneFast = 10;
constexpr int kSaneSlow = 30;
constexpr float kSaneStop = 0.03f;  // a close this far beyond the slow line ends the position
constexpr int kSaneLines = 3;       // fast, slow, close

enum class SanePosition { Flat, Long, Short };

// The position left after a bar, not the one it began with: closing a long to open a short counts
// as Short. Plain closes, waiting and warm-up fall to Flat.
SanePosition PositionOf(int32_t state) {
  switch (state) {
    case ESISHoldLong:
    case ESISOpenLong:
    case ESISCloseShortOpenLong: return SanePosition::Long;
    case ESISHoldShort:
    case ESISOpenShort:
    case ESISCloseLongOpenShort: return SanePosition::Short;
    default: return SanePosition::Flat;
  }
}

bool IsSignalState(int32_t state) {
  return state == ESISOpenLong || state == ESISCloseLong || state == ESISCloseLongOpenShort || state == ESISOpenShort ||
         state == ESISCloseShort || state == ESISCloseShortOpenLong;
}

bool SaneLinesFit(const T_IndexOutArray* pEMA, INT_PTR n) {
  if (!pEMA || pEMA->iIndexNum < kSaneLines || n <= 0) return false;
  for (int k = 0; k < kSaneLines; ++k)
    if (pEMA->index[k].iPointNum != n || !pEMA->index[k].pPoint) return false;
  return true;
}

// The figures of bar i that do not depend on the position.
void FillSaneFigures(const T_IndexOutArray& ema, INT_PTR i, T_SaneIndexNode& node) {
  const float* fast = ema.index[0].pPoint;
  const float* slow = ema.index[1].pPoint;
  const float close = ema.index[2].pPoint[i];
  node.m_fLineValue = fast[i];
  node.m_fPrice = close;
  node.m_fIntensity = slow[i] != 0.f ? (fast[i] - slow[i]) / slow[i] * 100.f : 0.f;
  node.m_fUpDown = i > 0 && fast[i - 1] != 0.f ? (fast[i] - fast[i - 1]) / fast[i - 1] * 100.f : 0.f;
  if (fast[i] >= slow[i])
    node.m_eSaneTrendState = close >= fast[i] ? ESTSRise : ESTSRiseWeak;
  else
    node.m_eSaneTrendState = close <= fast[i] ? ESTSFall : ESTSFallWeak;
  node.m_iTrendValue = 1;
  if (i > 0 && fast[i] > slow[i] && fast[i] > fast[i - 1]) node.m_iTrendValue = 0;
  if (i > 0 && fast[i] < slow[i] && fast[i] < fast[i - 1]) node.m_iTrendValue = 2;
}

// The node of bar i from the node of bar i - 1 (null for the first bar).
T_SaneIndexNode SaneNodeAt(bool bFuture, bool bComplete, const T_IndexOutArray& ema, const CArray<CKLine>& aKLines,
                           INT_PTR i, const T_SaneIndexNode* pPrev) {
  T_SaneIndexNode node;
  node.m_TimeKLine = aKLines[i].m_TimeCurrent;
  FillSaneFigures(ema, i, node);
  const float* fast = ema.index[0].pPoint;
  const float* slow = ema.index[1].pPoint;
  // Bars 0 to 30 are warm-up, so bar 31 is the first that can signal. Returning here also keeps a
  // null pPrev and index i - 1 out of the code below.
  if (i <= kSaneSlow || !pPrev || fast[i] == KIndexValueEmpty || slow[i] == KIndexValueEmpty) {
    node.m_eSaneIndexState = ESISWarmUp;
    node.m_fStability = 0.f;
    return node;
  }
  const SanePosition pos = PositionOf(pPrev->m_eSaneIndexState);
  int32_t state;
  // A bar still in progress carries the position on but gives no signal, since its close can still
  // move: after ESISOpenLong it reads ESISHoldLong.
  if (!bComplete) {
    state = pos == SanePosition::Long ? ESISHoldLong : pos == SanePosition::Short ? ESISHoldShort : ESISNone;
  } else {
    // A cross needs strict inequality now and equality or the other side before. A gap of -1, 0, 1
    // crosses up at the third bar, not at the second.
    const bool crossUp = fast[i] > slow[i] && fast[i - 1] <= slow[i - 1];
    const bool crossDown = fast[i] < slow[i] && fast[i - 1] >= slow[i - 1];
    const float close = ema.index[2].pPoint[i];
    if (pos == SanePosition::Long) {
      // The cross is tested ahead of the stop, so a futures bar that meets both reverses instead
      // of merely closing. With the slow line at 100 the stop takes a close below about 97.
      if (crossDown)
        state = bFuture ? ESISCloseLongOpenShort : ESISCloseLong;
      else if (close < slow[i] * (1.f - kSaneStop))
        state = ESISCloseLong;
      else
        state = ESISHoldLong;
    } else if (pos == SanePosition::Short) {
      if (crossUp)
        state = ESISCloseShortOpenLong;
      else if (close > slow[i] * (1.f + kSaneStop))
        state = ESISCloseShort;
      else
        state = ESISHoldShort;
    } else {
      // After a stop the position is flat, and the lines must cross again before a new one opens;
      // staying above the slow line is not enough. Without bFuture a downward cross opens nothing.
      if (crossUp)
        state = ESISOpenLong;
      else if (crossDown && bFuture)
        state = ESISOpenShort;
      else
        state = ESISNone;
    }
  }
  node.m_eSaneIndexState = state;
  // Counts bars since the last signal, or since warm-up: a signal is 0, the next bar without one
  // is 1.
  node.m_fStability = IsSignalState(state) ? 0.f : pPrev->m_fStability + 1.f;
  return node;
}

void SetSaneLine(T_IndexOut& out, const char16_t* pszName, const CArray<float>& values) {
  out.StrName = pszName;
  out.iPointNum = static_cast<int32_t>(values.GetSize());
  out.pPoint = new float[values.GetSize()];
  for (INT_PTR i = 0; i < values.GetSize(); ++i) out.pPoint[i] = values[i];
}

}  // namespace

bool T_SaneIndexNode::operator==(const T_SaneIndexNode& o) const {
  return m_eSaneIndexState == o.m_eSaneIndexState && m_eSaneTrendState == o.m_eSaneTrendState &&
         m_fIntensity == o.m_fIntensity && m_fStability == o.m_fStability && m_fUpDown == o.m_fUpDown &&
         m_fLineValue == o.m_fLineValue && m_fPrice == o.m_fPrice && m_TimeKLine == o.m_TimeKLine &&
         m_iTrendValue == o.m_iTrendValue;
}

namespace {

// The lines at bar i from those at bar i - 1: one recurrence for a whole
// computation and an update.
void SaneLinesAt(const CArray<CKLine>& aKLines, INT_PTR i, float* fast, float* slow, float* close) {
  const float c = aKLines[i].m_fPriceClose;
  close[i] = c;
  // Weighs the new close with 2 / (period + 1), and the first close seeds both lines. Closes of 10
  // and 21 give a fast value of (42 + 90) / 11 = 12. Bars must come in rising order, as the value
  // at i - 1 is read.
  fast[i] = i == 0 ? c : (2.f * c + (kSaneFast - 1) * fast[i - 1]) / (kSaneFast + 1);
  slow[i] = i == 0 ? c : (2.f * c + (kSaneSlow - 1) * slow[i - 1]) / (kSaneSlow + 1);
}

}  // namespace

T_IndexOutArray* CalcIndexEMAForSane(const CArray<CKLine>& aKLines) {
  const INT_PTR n = aKLines.GetSize();
  if (n <= 0) return nullptr;
  CArray<float> fast, slow, close;
  fast.SetSize(n);
  slow.SetSize(n);
  close.SetSize(n);
  for (INT_PTR i = 0; i < n; ++i) SaneLinesAt(aKLines, i, fast.GetData(), slow.GetData(), close.GetData());
  auto* p = new T_IndexOutArray;
  p->iStatus = 1;
  p->iIndexNum = kSaneLines;
  SetSaneLine(p->index[0], u"EMAFAST", fast);
  SetSaneLine(p->index[1], u"EMASLOW", slow);
  SetSaneLine(p->index[2], u"CLOSE", close);
  return p;
}

// Takes over pEMA: it is either updated and returned or deleted and replaced, so the caller must
// go on with the returned pointer alone. iUnchanged counts the leading bars whose values still
// hold; it may be 0, which recomputes all. With no bars the old array is deleted and null comes
// back.
T_IndexOutArray* UpdateIndexEMAForSane(const CArray<CKLine>& aKLines, T_IndexOutArray* pEMA, INT_PTR iUnchanged) {
  const INT_PTR n = aKLines.GetSize();
  bool fits = pEMA && n > 0 && iUnchanged >= 0 && iUnchanged <= n && pEMA->iIndexNum >= kSaneLines;
  for (int k = 0; fits && k < kSaneLines; ++k)
    fits = pEMA->index[k].pPoint && pEMA->index[k].iPointNum >= iUnchanged;
  if (!fits) {
    delete pEMA;
    return CalcIndexEMAForSane(aKLines);
  }
  for (int k = 0; k < kSaneLines; ++k) {
    T_IndexOut& line = pEMA->index[k];
    if (line.iPointNum == n) continue;
    // another count of bars: the kept values in an array of the new size
    float* grown = new float[static_cast<size_t>(n)];
    // Values from iUnchanged on stay unset here and are filled by the loop below. Going from 100
    // to 101 bars with iUnchanged 99 keeps 0 to 98 and computes 99 and 100.
    std::copy(line.pPoint, line.pPoint + std::min<INT_PTR>(iUnchanged, n), grown);
    delete[] line.pPoint;
    line.pPoint = grown;
    line.iPointNum = static_cast<int32_t>(n);
  }
  for (INT_PTR i = iUnchanged; i < n; ++i)
    SaneLinesAt(aKLines, i, pEMA->index[0].pPoint, pEMA->index[1].pPoint, pEMA->index[2].pPoint);
  return pEMA;
}

bool CalcHistorySaneIndex(bool bFuture, bool bLastComplete, const T_IndexOutArray* pEMA, const CArray<CKLine>& aKLines,
                          CArray<T_SaneIndexNode>& aNodes) {
  const INT_PTR n = aKLines.GetSize();
  if (!SaneLinesFit(pEMA, n)) return false;
  aNodes.SetSize(n);
  for (INT_PTR i = 0; i < n; ++i)
    aNodes[i] = SaneNodeAt(bFuture, i < n - 1 || bLastComplete, *pEMA, aKLines, i, i > 0 ? &aNodes[i - 1] : nullptr);
  return true;
}

bool CalcLatestSaneIndex(int iMode, bool bFuture, const T_IndexOutArray* pEMA, const CArray<CKLine>& aKLines,
                         CArray<T_SaneIndexNode>& aNodes, const CGmtTime& Time, bool& bSignal) {
  (void)Time;  // the caller has decided whether the bar is closed
  bSignal = false;
  const INT_PTR n = aKLines.GetSize();
  if (!SaneLinesFit(pEMA, n) || aNodes.GetSize() < n - 1) return false;
  if (n >= 2 && aNodes[n - 2].m_TimeKLine != aKLines[n - 2].m_TimeCurrent) return false;  // other bars
  aNodes.SetSize(n);
  aNodes[n - 1] = SaneNodeAt(bFuture, iMode == 0, *pEMA, aKLines, n - 1, n >= 2 ? &aNodes[n - 2] : nullptr);
  bSignal = IsSignalState(aNodes[n - 1].m_eSaneIndexState);
  return true;
}

bool UpDateLatestIndexForSane(const T_IndexOutArray* pEMA, CArray<T_SaneIndexNode>& aNodes) {
  const INT_PTR n = aNodes.GetSize();
  if (!SaneLinesFit(pEMA, n)) return false;
  // Works on a copy and leaves state and stability as they were, so a moving price refreshes the
  // figures without changing the signal. True means that something differs.
  T_SaneIndexNode node = aNodes[n - 1];
  FillSaneFigures(*pEMA, n - 1, node);
  if (node == aNodes[n - 1]) return false;
  aNodes[n - 1] = node;
  return true;
}

// Replays the last iWindow nodes as trades at the node prices. A position opened before the window
// is unknown here, so its close signal is passed over; one still open at the end is closed at
// fLastClose. With no trades the result is still true and the three ratios stay at 0.
bool StatisticaSaneValues2(int iWindow, float fLastClose, int& iBarCount, const CArray<T_SaneIndexNode>& aNodes,
                           int& iTradeCount, int& iWinCount, int& iLoseCount, float& fAccuracy, float& fReturn,
                           float& fAverage) {
  iBarCount = iTradeCount = iWinCount = iLoseCount = 0;
  fAccuracy = fReturn = fAverage = 0.f;
  const INT_PTR n = aNodes.GetSize();
  if (n <= 0 || iWindow < 1) return false;
  const INT_PTR first = n > iWindow ? n - iWindow : 0;
  iBarCount = static_cast<int>(n - first);
  SanePosition pos = SanePosition::Flat;
  float entry = 0.f;
  double growth = 1.0, sum = 0.0;
  auto close = [&](float exit) {
    if (pos == SanePosition::Flat || entry <= 0.f) return;
    // Long from 10 to 11 is +0.1, short from 11 to 12.1 is -0.1: growth is 1.1 * 0.9 = 0.99, so
    // fReturn is about -0.01, fAverage 0 and fAccuracy 0.5. A result of exactly 0 counts as a
    // loss.
    const double r = pos == SanePosition::Long ? (exit - entry) / entry : (entry - exit) / entry;
    ++iTradeCount;
    (r > 0 ? iWinCount : iLoseCount)++;
    growth *= 1.0 + r;
    sum += r;
    pos = SanePosition::Flat;
  };
  for (INT_PTR i = first; i < n; ++i) {
    const T_SaneIndexNode& node = aNodes[i];
    const int32_t s = node.m_eSaneIndexState;
    // The close goes first: a reversal settles the old trade at this price before entry and pos
    // are overwritten by the new one.
    if (s == ESISCloseLong || s == ESISCloseShort || s == ESISCloseLongOpenShort || s == ESISCloseShortOpenLong)
      close(node.m_fPrice);
    if (s == ESISOpenLong || s == ESISCloseShortOpenLong) pos = SanePosition::Long, entry = node.m_fPrice;
    if (s == ESISOpenShort || s == ESISCloseLongOpenShort) pos = SanePosition::Short, entry = node.m_fPrice;
  }
  close(fLastClose);
  if (iTradeCount > 0) {
    fAccuracy = static_cast<float>(iWinCount) / static_cast<float>(iTradeCount);
    fReturn = static_cast<float>(growth - 1.0);
    fAverage = static_cast<float>(sum / iTradeCount);
  }
  return true;
}

int GetMaxMoveNums() { return kSaneSlow; }

// Stock and futures differ in wording for long states; short states have one wording, since
// SaneNodeAt opens shorts for futures alone.
CString GetNodeStateString(bool bFuture, const T_SaneIndexNode& Node) {
  switch (Node.m_eSaneIndexState) {
    case ESISNone: return u"观望";
    case ESISHoldLong: return bFuture ? u"持多" : u"持股";
    case ESISOpenLong: return bFuture ? u"开多" : u"买入";
    case ESISHoldShort: return u"持空";
    case ESISCloseLong: return bFuture ? u"平多" : u"卖出";
    case ESISCloseLongOpenShort: return u"平多开空";
    case ESISOpenShort: return u"开空";
    case ESISCloseShort: return u"平空";
    case ESISCloseShortOpenLong: return u"平空开多";
    default: return u"--";
  }
}

CString GetSaneNodeIntensityString(const T_SaneIndexNode& Node) {
  if (Node.m_eSaneIndexState == ESISWarmUp) return u"--";
  const float v = Node.m_fIntensity;
  return v >= 3.f ? u"强势" : v >= 1.f ? u"偏强" : v > -1.f ? u"平衡" : v > -3.f ? u"偏弱" : u"弱势";
}

CString GetSaneNodeStabilityString(const T_SaneIndexNode& Node) {
  if (Node.m_eSaneIndexState == ESISWarmUp) return u"--";
  return Node.m_fStability >= 10.f ? u"稳定" : Node.m_fStability >= 3.f ? u"较稳" : u"不稳";
}

CString GetSaneNodeUpDownString(const T_SaneIndexNode& Node) {
  if (Node.m_eSaneIndexState == ESISWarmUp) return u"--";
  return Node.m_fUpDown > 0.f ? u"上涨" : Node.m_fUpDown < 0.f ? u"下跌" : u"持平";
}

CString GetNodeTip(bool bFuture, int iSaveDec, const T_SaneIndexNode& Node) {
  const CGmtTime local(Node.m_TimeKLine.GetTime() + 8 * 3600);  // the markets' own clock
  CString fmt, value, tip;
  // Builds the number format first: 2 decimals turn it into %.2f, and values outside 0 to 6 are
  // clamped.
  fmt.Format(u"%%.%df", iSaveDec < 0 ? 0 : iSaveDec > 6 ? 6 : iSaveDec);
  value.Format(fmt.GetString(), static_cast<double>(Node.m_fLineValue));
  tip.Format(u"时间: %04d-%02d-%02d %02d:%02d\n信号: %s\n数值: %s\n强度: %s\n稳定: %s\n涨跌: %s", local.GetYear(),
             local.GetMonth(), local.GetDay(), local.GetHour(), local.GetMinute(),
             GetNodeStateString(bFuture, Node).GetString(), value.GetString(),
             GetSaneNodeIntensityString(Node).GetString(), GetSaneNodeStabilityString(Node).GetString(),
             GetSaneNodeUpDownString(Node).GetString());
  return tip;
}
