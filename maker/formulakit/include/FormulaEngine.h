// The formula evaluator: computes a compiled formula over bars, one series of
// floats per instruction, and recomputes only the newest bar after a push.
//
// Values: KIndexValueEmpty (FLT_MAX) marks a bar without a value (the warm-up
// of MA(X,N) for its first N-1 bars, DRAWNULL, a division by zero); every
// operation gives an empty value where an operand is empty. Drawing outputs
// carry KIndexValueNone (FLT_MIN) where they draw nothing.
//
// Cross-merch and cross-period references, the reference index (INDEXC...),
// DYNAINFO and FINANCE are read from a data source; the special functions
// (CAPITAL, TOPRANGE, COST, WINNER...) from the special indicator plug-in,
// bound by name.
#pragma once

#include "FormularCompute.h"
#include "IndexOutArray.h"

#include <memory>
#include <utility>
#include <vector>

class CMerch;

// What the evaluator asks of the data centre. Called on the computing thread.
class CIndexDataSource {
 public:
  virtual ~CIndexDataSource() = default;
  // The bars of a merch at a period (E_NodeTimeInterval, with the user minutes
  // and days of the computation), oldest first: the merch named by its code
  // (as a formula writes it, "000001" or "SH000001"), or the formula's own
  // merch when the code is empty. False when there are none.
  virtual bool GetBars(const CString& StrCode, CMerch* pOwn, int iPeriod, long lUserMinutes, long lUserDays,
                       std::vector<Kline>& aBars) = 0;
  // A value of the merch's latest quote (DYNAINFO(n)) and of its finance data
  // (FINANCE(n)); false when there is none.
  virtual bool GetDynaInfo(CMerch* pMerch, int iItem, float& fValue);
  virtual bool GetFinance(CMerch* pMerch, int iItem, float& fValue);
};

// The data source answered by the data centre given to SetIndexDataSource.
CIndexDataSource* GetCenterIndexDataSource();
// A source of the caller's own (tests, tools) in place of the data centre's;
// null goes back to the data centre.
void SetFormulaDataSource(CIndexDataSource* pSource);
CIndexDataSource* GetActiveIndexDataSource();

class CFormulaEngine {
 public:
  CFormulaEngine();
  ~CFormulaEngine();
  CFormulaEngine(const CFormulaEngine&) = delete;
  CFormulaEngine& operator=(const CFormulaEngine&) = delete;

  // Compiles a text (any case) with parameter values; false with the
  // compiler's error position and text.
  bool Compile(const CString& StrText, const std::vector<std::pair<CString, float>>& aParams);
  // A formula's text with its parameter values (the value array, else the
  // defaults; a formula whose name holds "MA" computes with 2 for values
  // outside 1..1000).
  bool Compile(const CFormularContent& content);
  const CFormularComputeParent& GetCompiler() const { return *m_pCompiler; }

  // The merch, its extra information and the data source (null: the active
  // one) that later computations read.
  void SetContext(CMerch* pMerch, const MerchExtraInfo* pExtra, CIndexDataSource* pSource = nullptr);

  // The whole series; false when nothing is compiled.
  bool Compute(const Kline* pBars, int iCount);
  // After the newest bar changed (same count) or one bar was appended (one
  // more), the newest bar only; the result equals Compute over the same bars.
  // Anything else computes the whole series.
  bool UpdateLast(const Kline* pBars, int iCount);
  int GetBarCount() const { return m_iCount; }
  // Whether the last UpdateLast recomputed only the newest bar of every
  // instruction without a look-ahead or whole-series function.
  bool LastUpdateWasIncremental() const { return m_bIncremental; }

  // The output lines (output and bare statements, drawings included).
  int GetOutputCount() const { return static_cast<int>(m_aOutputs.size()); }
  const T_FormulaStmt& GetOutputStmt(int iOutput) const;
  // An output's values: array 0 the main one, 1-3 the extra arrays of the
  // drawing functions (null where there is none). GetBarCount() values each,
  // valid until the next computation.
  const float* GetOutputValues(int iOutput, int iArray = 0) const;
  // The entry of the drawing function of an output, or -1.
  int GetOutputDrawing(int iOutput) const;
  // A text argument of an output's drawing function (DRAWTEXT).
  CString GetOutputText(int iOutput) const;
  // A constant argument of an output's drawing function (its value at the
  // newest bar), or fDefault when there is no such argument.
  float GetOutputArg(int iOutput, int iArg, float fDefault) const;

  struct Impl;

 private:
  std::unique_ptr<CFormularComputeParent> m_pCompiler;
  std::unique_ptr<Impl> m_pImpl;
  std::vector<int> m_aOutputs;  // statement index per output
  // (the broadcast values of constant outputs live in the implementation)
  int m_iCount = 0;
  bool m_bIncremental = false;
};

// Fills an output array from a computed engine (styles, colours, names).
void FillIndexOutArray(const CFormulaEngine& engine, const CFormularContent* pContent, T_IndexOutArray& out);
