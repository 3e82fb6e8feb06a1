// The function catalogue of the formula language: 13 group headings, each
// followed by its functions, in the order the function picker lists them.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <cstdint>

struct T_FormulaFunctionEntry {
  CString m_StrDisplay;  // "MA(X,N)---计算X的N天移动平均值"; a heading: its name
  int32_t m_iGroupFlag;  // -1 heading, 0 function
  CString m_StrHelp;     // lines end with CR LF
};

enum E_FormulaFunctionKind : int32_t {
  EFFKHeading = 0,
  EFFKValue,     // a value per bar, with or without arguments
  EFFKDrawing,   // a drawing function: a whole statement only
  EFFKStyle,     // a line style word after a comma
  EFFKColour,    // a colour word after a comma
};

// What the compiler knows of a catalogue function.
constexpr DWORD KFuncLookAhead = 0x1;  // a bar's value depends on later bars
constexpr DWORD KFuncRecursive = 0x2;  // a bar's value depends on its own previous value
constexpr DWORD KFuncWhole = 0x4;      // recomputed over the whole series when the last bar changes

struct T_FormulaFunctionInfo {
  int32_t m_iEntry = -1;        // index in the catalogue
  int32_t m_iGroup = -1;        // index of its heading among the 13
  CString m_StrName;            // upper case, as in the signature
  int32_t m_iArgs = 0;          // the most arguments
  int32_t m_iMinArgs = 0;       // the fewest (the same as m_iArgs but for a few drawing functions)
  int32_t m_iTextArg = -1;      // the argument that takes a quoted text, or -1
  E_FormulaFunctionKind m_eKind = EFFKValue;
  DWORD m_dwFlags = 0;
};

// The catalogue's entries come first; the names the dialect knows beyond it
// (C, O, EXPMA, RGB, DRAWBAND...) follow, not listed by the function picker.
constexpr int KFormulaFunctionEntries = 157;
constexpr int KFormulaFunctionGroups = 13;

int GetFormulaFunctionCount();
const T_FormulaFunctionEntry& GetFormulaFunction(int iEntry);
const T_FormulaFunctionInfo& GetFormulaFunctionInfo(int iEntry);
// Catalogue entries and the further names together.
int GetFormulaFunctionInfoCount();
inline bool IsCatalogueFunction(const T_FormulaFunctionInfo& f) { return f.m_iEntry < KFormulaFunctionEntries; }
// The function of a name in any letter case, or null.
const T_FormulaFunctionInfo* FindFormulaFunction(const CString& StrName);
// The signature of an entry: its display text up to "---".
CString GetFormulaFunctionSignature(int iEntry);
