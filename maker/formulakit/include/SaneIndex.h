// The signal index: a fast and a slow exponential average of the
// close, a position that opens and closes on their crossings (and closes on a
// stop below or above the slow line), one node per bar. Bars oldest first.
// Pure functions over the caller's arrays; any thread.
//
// Node states: 0 flat, 1 holding long, 3 holding short, 7 warming up (no
// signal); 2 open long, 4 close long, 6 open short, 8 close short, 5 close long
// and open short, 9 close short and open long. Without futures (no short
// selling) only 0, 1, 2, 4 and 7 occur. A signal is taken only on a complete
// bar: the newest bar of a series whose last bar is still open keeps the
// position of the bar before it.
#pragma once

#include "IndexOutArray.h"
#include "KLine.h"

#include <cstdint>

enum E_SaneIndexState : int32_t {
  ESISNone = 0,
  ESISHoldLong = 1,
  ESISOpenLong = 2,
  ESISHoldShort = 3,
  ESISCloseLong = 4,
  ESISCloseLongOpenShort = 5,
  ESISOpenShort = 6,
  ESISWarmUp = 7,
  ESISCloseShort = 8,
  ESISCloseShortOpenLong = 9,
};

// Pen of the line: 0 rising (red), 1 rising but the close below the fast line
// (blue), 2 falling (green), 3 falling but the close above the fast line
// (yellow).
enum E_SaneTrendState : int32_t { ESTSRise = 0, ESTSRiseWeak = 1, ESTSFall = 2, ESTSFallWeak = 3 };

struct T_SaneIndexNode {
  int32_t m_eSaneIndexState = ESISWarmUp;  // E_SaneIndexState
  int32_t m_eSaneTrendState = ESTSRise;    // E_SaneTrendState
  float m_fIntensity = 0.f;                // fast over slow line, in percent
  float m_fStability = 0.f;                // bars since the position last changed
  float m_fUpDown = 0.f;                   // change of the fast line over the bar, in percent
  float m_fLineValue = 0.f;                // the drawn line (the fast average)
  float m_fPrice = 0.f;                    // the bar's close
  CGmtTime m_TimeKLine;                    // the bar's time
  int32_t m_iTrendValue = 1;               // 0 rising, 2 falling, 1 neither

  bool operator==(const T_SaneIndexNode& o) const;
  bool operator!=(const T_SaneIndexNode& o) const { return !(*this == o); }
};

// The averages: output 0 the fast line, 1 the slow line, one value per bar
// (KIndexValueEmpty before the first bar). Null for no bars; the caller
// deletes the result.
T_IndexOutArray* CalcIndexEMAForSane(const CArray<CKLine>& aKLines);
// The averages of pEMA brought to the bars, of which the first iUnchanged
// are those they were computed from: only the bars after them are computed
// again (the same values as a whole computation). Returns pEMA, or, when it
// does not hold those bars, a whole computation (pEMA deleted).
T_IndexOutArray* UpdateIndexEMAForSane(const CArray<CKLine>& aKLines, T_IndexOutArray* pEMA, INT_PTR iUnchanged);

// Every node again from the first bar; false when the averages do not match
// the bars.
bool CalcHistorySaneIndex(bool bFuture, bool bLastComplete, const T_IndexOutArray* pEMA, const CArray<CKLine>& aKLines,
                          CArray<T_SaneIndexNode>& aNodes);
// The node of the newest bar only, from the node before it: iMode 0 takes the
// newest bar as closed (its signal counts), 1 as still open. The node array
// is cut or grown to the bars. bSignal tells whether the node carries a
// signal. False when the nodes before the newest bar are missing or the
// averages do not match the bars.
bool CalcLatestSaneIndex(int iMode, bool bFuture, const T_IndexOutArray* pEMA, const CArray<CKLine>& aKLines,
                         CArray<T_SaneIndexNode>& aNodes, const CGmtTime& Time, bool& bSignal);
// Only the newest bar's price moved: its node takes the new line, trend and
// figures and keeps its state. True when the node changed.
bool UpDateLatestIndexForSane(const T_IndexOutArray* pEMA, CArray<T_SaneIndexNode>& aNodes);

// The signals of the last iWindow nodes as trades (an open position is valued
// at fLastClose): bars looked at, trades, won and lost trades, the share of
// won trades, the compounded return and the average return of a trade
// (fractions). False for no nodes or a window below 1.
bool StatisticaSaneValues2(int iWindow, float fLastClose, int& iBarCount, const CArray<T_SaneIndexNode>& aNodes,
                           int& iTradeCount, int& iWinCount, int& iLoseCount, float& fAccuracy, float& fReturn,
                           float& fAverage);

// Bars at the start without a signal (the slow average's length); the first
// signal can come at bar GetMaxMoveNums() + 1.
int GetMaxMoveNums();

CString GetNodeStateString(bool bFuture, const T_SaneIndexNode& Node);
CString GetSaneNodeIntensityString(const T_SaneIndexNode& Node);
CString GetSaneNodeStabilityString(const T_SaneIndexNode& Node);
CString GetSaneNodeUpDownString(const T_SaneIndexNode& Node);
// The tip of a node: time, signal, line value (with the merch's decimals) and
// the three figures, one per line.
CString GetNodeTip(bool bFuture, int iSaveDec, const T_SaneIndexNode& Node);
