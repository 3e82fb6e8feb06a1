// The compiler of the formula language, and the computation entry point.
//
// A formula is a list of statements ended by ';':
//   NAME: expr [, attr...]   an output line
//   NAME := expr             a hidden variable
//   expr [, attr...]         an output line without a name
// with comments {...} and //..., texts in single quotes, numbers, the
// parameters given with AddPara, earlier variables and the catalogue's
// functions. Operators, loosest first: OR ||, AND &&, comparisons
// (> < >= <= = == <> !=), + -, * /, unary - + NOT.
//
// Devide compiles the text into a program for a vector evaluator: one
// instruction per operation in evaluation order, each instruction's result a
// series of one value per bar (a constant is a series that never changes).
// Operands are earlier instructions, so the whole series is computed in one
// pass over the list, and after a new or changed last bar only the last value
// of each instruction is recomputed (recursive functions read their own
// previous value). Instructions that depend on later bars are flagged: they
// must be recomputed over the whole series.
#pragma once

#include "FormularContent.h"
#include "FormulaFunctions.h"
#include "FormulaInput.h"

#include <cstdint>
#include <string>
#include <vector>

// Token kinds, which the formula editor colours.
enum E_FormulaTokenKind : int32_t {
  EFTKFunction = 0,   // catalogue function or data name
  EFTKComment = 1,
  EFTKNumber = 2,
  EFTKParam = 3,      // a parameter given with AddPara
  EFTKAttribute = 4,  // colour and line-style words after a comma
  EFTKVariable = 5,   // an output or variable of the formula
  EFTKOperator = 6,   // operators and punctuation
  EFTKString = 7,
  EFTKSpace = 8,
  EFTKOther = 9,      // anything not understood
};

struct T_FormulaToken {
  int32_t m_iStart;  // character position in the text
  E_FormulaTokenKind m_eKind;
};

enum E_FormulaOp : uint8_t {
  EFOConst = 0,  // m_fValue
  EFOString,     // m_iIndex: the program's texts
  EFOParam,      // m_iIndex: parameter slot
  EFOFunc,       // m_iIndex: catalogue entry; arguments m_iArgs at m_iFirstArg
  EFONeg,
  EFONot,
  EFOAdd,
  EFOSub,
  EFOMul,
  EFODiv,
  EFOGt,
  EFOLt,
  EFOGe,
  EFOLe,
  EFOEq,
  EFONe,
  EFOAnd,
  EFOOr,
  EFOCrossMerch,   // m_iIndex: a data function (CLOSE...) of the merch whose code is text m_iRef
  EFOCrossPeriod,  // m_iIndex: a data function of the formula's merch at period m_iRef (E_NodeTimeInterval)
};

// Instruction flags.
constexpr DWORD KInstrLookAhead = 0x1;  // this value or one it reads depends on later bars
constexpr DWORD KInstrRecursive = 0x2;  // reads its own previous value
constexpr DWORD KInstrConstant = 0x4;   // the same for every bar (numbers, parameters, texts)
constexpr DWORD KInstrWhole = 0x8;      // this value or one it reads is recomputed over the whole series

struct T_FormulaInstr {
  E_FormulaOp m_eOp = EFOConst;
  DWORD m_dwFlags = 0;
  int32_t m_iIndex = -1;
  int32_t m_iFirstArg = 0;  // unary and binary operators too: their operands
  int32_t m_iArgs = 0;
  float m_fValue = 0.f;
  int32_t m_iPos = 0;  // text position, for messages
  int32_t m_iRef = -1;  // cross references: the merch code's text, or the period
};

enum E_FormulaStmtKind : int32_t {
  EFSKOutput = 0,   // NAME: expr
  EFSKVariable = 1, // NAME := expr (not drawn)
  EFSKBare = 2,     // expr, a line without a name
};

// Line-style bits of a statement's attributes.
constexpr DWORD KLineNoDraw = 0x1;
constexpr DWORD KLineNoText = 0x2;
constexpr DWORD KLineNoTitle = 0x4;
constexpr DWORD KLineDotLine = 0x8;
constexpr DWORD KLinePointDot = 0x10;

struct T_FormulaStmt {
  E_FormulaStmtKind m_eKind = EFSKOutput;
  CString m_StrName;
  int32_t m_iInstr = -1;     // the instruction whose series is the statement's value
  int32_t m_iStyle = -1;     // catalogue entry of a style word (STICK, COLORSTICK...), or -1
  DWORD m_dwColor = 0xFFFFFFFF;  // 0x00BBGGRR, or none
  int32_t m_iThick = -1;     // LINETHICK0-9, or -1
  DWORD m_dwLineFlags = 0;
  int32_t m_iPos = 0;
};

struct T_FormulaProgram {
  std::vector<T_FormulaInstr> m_aInstr;
  std::vector<int32_t> m_aArgs;       // operand lists of the instructions
  std::vector<CString> m_aStrings;    // quoted texts
  std::vector<T_FormulaStmt> m_aStmts;
  bool m_bLookAhead = false;          // some output depends on later bars

  void Clear() { *this = T_FormulaProgram(); }
};

// A result line: the values of one output, as a computation leaves them.
struct T_RLineItem {
  int32_t m_iValue = 0;
  float m_fValue = 0.f;
  CString m_StrText;
};

struct T_RLine {
  std::vector<float> m_aValues;  // one per bar
  int32_t m_iFirst = -1;         // first and last bar with a value; -1 before any computation
  int32_t m_iLast = -1;
  std::vector<float> m_aValues2;
  uint16_t m_usCount2 = 0;
  int32_t m_iAttr = 0;
  uint16_t m_usAttr2 = 0;
  CString m_StrName;
  std::vector<T_RLineItem> m_aItems;
};

constexpr int KMaxFormulaOutputs = 64;
constexpr int KMaxFormulaNesting = 200;

class CFormularComputeParent {
 public:
  CFormularComputeParent();
  explicit CFormularComputeParent(const CString& StrText);
  virtual ~CFormularComputeParent();
  CFormularComputeParent(const CFormularComputeParent&) = delete;
  CFormularComputeParent& operator=(const CFormularComputeParent&) = delete;

  // 0 accepted, 1 too many (16 are held), 2 the name is repeated or is a
  // keyword (a function, colour or style word) or no name.
  int AddPara(const CString& StrName, float fValue);
  int GetParaNum() const { return static_cast<int>(m_aParaNames.size()); }

  // Compiles the text; 0 when it compiled, else 1 with the error position and
  // text set. The tokens are kept either way (up to the error).
  int Devide();
  int GetErrorPos() const { return m_iErrorPos; }
  const CString& GetErrorText() const { return m_StrError; }

  // The output lines (named, bare and drawing statements; not variables).
  int GetOutputNum() const { return static_cast<int>(m_aOutputNames.size()); }
  const CString& GetOutputName(int i) const { return m_aOutputNames.at(static_cast<size_t>(i)); }
  const std::vector<CString>& GetOutputNames() const { return m_aOutputNames; }
  const std::vector<T_FormulaToken>& GetTokens() const { return m_aTokens; }

  // What a formula type allows of the outputs: 0 fine, 1 no output,
  // 2 more than one output (condition formulas), 3 an output that is none of
  // ENTERLONG, EXITLONG, ENTERSHORT, EXITSHORT in any case (trade formulas).
  int CheckTypeRules(E_FormularType eType) const;

  // After compiling a lower-cased copy of StrOriginal: the statement and
  // output names as the original writes them.
  void TakeNameCase(const CString& StrOriginal);

  // The result lines, one per output line.
  int GetRlineNum() const { return static_cast<int>(m_aRLines.size()); }
  T_RLine* GetRline(int i);

  const T_FormulaProgram& GetProgram() const { return m_program; }
  const CString& GetText() const { return m_StrText; }
  const std::vector<float>& GetParaValues() const { return m_aParaValues; }
  const std::vector<CString>& GetParaNames() const { return m_aParaNames; }

 protected:
  CString m_StrText;
  std::vector<CString> m_aParaNames;  // lower case
  std::vector<float> m_aParaValues;
  int m_iErrorPos = -1;
  CString m_StrError;
  std::vector<CString> m_aOutputNames;
  std::vector<T_FormulaToken> m_aTokens;
  std::vector<T_RLine> m_aRLines;
  T_FormulaProgram m_program;
};

class CFormularCompute : public CFormularComputeParent {
 public:
  // The range of bars to compute (first and last index), the bars (or null
  // to compile only) and the text.
  CFormularCompute(int iFirst, int iLast, const Kline* pBars, const CString& StrText);
  ~CFormularCompute() override;

  int m_iFirst;
  int m_iLast;
  const Kline* m_pBars;
};

struct INPUT_PARAM {
  int nLast = 0;                       // index of the last bar
  const Kline* pBars = nullptr;        // nLast + 1 bars
  CFormularContent* pFormular = nullptr;
  int nFirst = 0;
  void* pReserved = nullptr;
};

// Compiles and computes a formula (its parameter values) over the bars
// 0..nLast; 0 with a compute object set that the caller deletes, whose result
// lines hold the values; non-zero (no object) when it cannot be computed.
int ComputeFormu2(CFormularCompute*& pCompute, INPUT_PARAM& input);
