// What a formula computation hands back: one output per formula line, and the
// merch context it may need.
#pragma once

#include "FormulaInput.h"
#include "FormularContent.h"
#include "KLine.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKLineChanges;
class CMerch;
class CNodeData;

// Markers in the value arrays.
constexpr float KIndexValueEmpty = FLT_MAX;    // no value at this bar
constexpr float KIndexValueNone = FLT_MIN;     // no value to draw

// How an output line is drawn, one style per drawing function. The numbers are
// fixed: stored layouts and the curve builder rely on them. lParam2 is the
// colour of every style (a COLORREF; 0xFF000000, -1 and 0 as an output starts
// mean the view's colour for the line's place). Value arrays by style (main =
// pPoint, then pPointExtra1..3):
//   STICKLINE/RSTICKLINE (11, 22): a bar from main to extra1; lParam1 the
//     width in pixels (0 or -1 the bar width), bit 0x10000 of lParam1 hollow;
//     RSTICKLINE's values are 0-100 of the region's height, from its bottom.
//   DRAWKLINE (14): main high, extra1 open, extra2 low, extra3 close;
//     iKlineDrawType an E_IndexKlineDrawStyle.
//   DRAWKLINE2 (20): extra1 open, main close (a body without shadows).
//   DRAWTEXT (15): aStrExtraData[0] at every bar with a value (or one text per
//     bar when the list holds one per value); DRAWTEXTEX (21): aStrExtraData[k]
//     at bar k.
//   DRAWICON (12): lParam1 the icon number (1 up arrow, 2 down arrow, 3 smile,
//     4 frown, 5 buy flag, 6 sell flag; others a dot).
//   DRAWLINE (13) and POLYLINE (17): segments between bars with a value.
//   NOTITLE (16): drawn as a line; no name in the title.
enum E_IndexDrawStyle : int32_t {
  EIDSLine = 0,
  EIDSColorStick = 1,
  EIDSStick = 2,
  EIDSVolStick = 3,
  EIDSLineStick = 4,
  EIDSCrossDot = 5,
  EIDSCircleDot = 6,
  EIDSPointDot = 7,
  EIDSDotLine = 8,
  EIDSBuyCase = 9,
  EIDSSellCase = 10,
  EIDSStickLine = 11,
  EIDSDrawIcon = 12,
  EIDSDrawLine = 13,
  EIDSDrawKLine = 14,
  EIDSDrawText = 15,
  EIDSNoTitle = 16,
  EIDSPolyLine = 17,
  EIDSNoDraw = 18,
  EIDSDrawNumber = 19,  // the value itself as text
  EIDSDrawKLine2 = 20,
  EIDSDrawTextEx = 21,
  EIDSRStickLine = 22,
  EIDSCount = 23,
};

// Line form of an output (T_IndexOut::iStyleEx): LINETHICK1-9 in the low bits
// (0 the default single pixel), plus flags.
enum E_IndexDrawStyleEx : int32_t {
  EIDSENone = 0,
  EIDSEThickMask = 0x0F,
  EIDSEDotLine = 0x10,  // dotted
  EIDSENoText = 0x20,   // no value in the title
};

// Bar form of DRAWKLINE (T_IndexOut::iKlineDrawType), as the chart's K-line
// styles 0-4.
enum E_IndexKlineDrawStyle : int32_t {
  EIKDSNormal = 0,    // hollow rising bars, filled falling bars
  EIKDSFill = 1,      // all filled
  EIKDSEmpty = 2,     // all hollow
  EIKDSAmerican = 3,  // bars with open and close ticks
  EIKDSClose = 4,     // a close line
};

struct T_IndexOut {
  T_IndexOut() = default;
  ~T_IndexOut();
  T_IndexOut(const T_IndexOut&) = delete;
  T_IndexOut& operator=(const T_IndexOut&) = delete;

  int32_t iPointNum = 0;
  float* pPoint = nullptr;          // iPointNum values, oldest first
  float* pPointExtra1 = nullptr;
  float* pPointExtra2 = nullptr;
  float* pPointExtra3 = nullptr;
  CString StrName;
  CString StrExtraData;
  CStringArray aStrExtraData;
  E_IndexDrawStyle eIndexDrawType = EIDSLine;
  int32_t iStyleEx = 0;
  long lParam1 = 0;
  long lParam2 = 0;                 // colour for the stick-line styles
  int32_t iKlineDrawType = 0;
  DWORD dwColor = 0xFFFFFFFF;       // colour formulas; -1 is the rise colour
};

constexpr int KMaxIndexOut = 256;

struct T_IndexOutArray {
  T_IndexOutArray() = default;
  T_IndexOutArray(const T_IndexOutArray&) = delete;
  T_IndexOutArray& operator=(const T_IndexOutArray&) = delete;

  int32_t iStatus = 0;  // 1 computed
  int32_t iIndexNum = 0;
  T_IndexOut index[KMaxIndexOut];
};

struct MerchExtraInfo {
  long lShowNum = 0;
  long lShowFirst = 0;
  int32_t iPeriod = 0;
  long lUserMinutes = 0;
  long lUserDays = 0;
  CMerch* pMerch = nullptr;
  CString StrRefIndexCode;  // 399001/399101/399102 for breed 1, else 000001
  CNodeData* pNode = nullptr;
};

// Computes a formula over bars (oldest first) for a merch; a new result that
// the caller deletes, or null when the formula cannot be computed.
T_IndexOutArray* formula_index(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines,
                               MerchExtraInfo* pExtra);

class CFormulaEngine;

// A formula kept computed over a chart's bars. Compute answers as
// formula_index does; when the formula, its parameters, the merch and the
// extra information are those of the last call and only the newest bar moved
// or one was appended, only the newest bar is computed again. The bars before
// it are compared with those computed; with the bars' change stamp, when the
// writer told changes since the last call, only those from the first bar it
// told.
class CIndexComputation {
 public:
  CIndexComputation();
  ~CIndexComputation();
  CIndexComputation(const CIndexComputation&) = delete;
  CIndexComputation& operator=(const CIndexComputation&) = delete;

  T_IndexOutArray* Compute(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines,
                           MerchExtraInfo* pExtra, const CKLineChanges* pChanges = nullptr);
  // Compute's figures in a result the computation keeps (null when the formula
  // cannot be computed), valid until the next call or Reset. After a newest-bar
  // update of a formula that draws plain lines only the newest figure of each
  // line is written again (the others are those the engine kept).
  const T_IndexOutArray* ComputeKept(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines,
                                     MerchExtraInfo* pExtra, const CKLineChanges* pChanges = nullptr);
  // Whether the last Compute took the newest-bar update.
  bool LastWasIncremental() const { return m_bIncremental; }
  // Whether the last ComputeKept wrote only the newest figure of each line
  // into the result it kept (no other figure, size or text of it changed).
  bool LastKeptOnlyNewest() const { return m_bKeptOnlyNewest; }
  // The next Compute computes the whole series.
  void Reset();

 private:
  // Bars [from, n) are those computed.
  bool SameHead(const CArray<CKLine>& aKLines, size_t from, size_t n) const;
  // The first bar that may differ from those computed: 0 unless the stamp
  // tells changes since the last call.
  size_t FirstToCompare(const CKLineChanges* pChanges) const;
  // Brings the engine to the bars: false when the formula cannot be computed.
  bool Advance(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines, MerchExtraInfo* pExtra,
               const CKLineChanges* pChanges);
  // The kept result's newest figures written again; false when it cannot be (then it is filled whole).
  bool RefreshKept();

  std::unique_ptr<CFormulaEngine> m_pEngine;
  std::u16string m_StrKey;  // formula, parameters and context of the computed series
  std::u16string m_StrScratchKey;  // the key of the call under way
  std::vector<Kline> m_aBars;
  bool m_bIncremental = false;
  bool m_bKeptOnlyNewest = false;
  std::unique_ptr<T_IndexOutArray> m_pKept;  // in step with the engine, or null
  std::vector<int> m_aKeptRoom;              // points allocated for each kept line
  uint64_t m_uSeenSeries = 0;                // the change stamp of the computed bars and its revision
  uint64_t m_uSeenRevision = 0;
};
