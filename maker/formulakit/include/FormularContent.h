// One formula of the formula library: an indicator, a coloured K-line, a
// condition-selection or a trade formula, with its parameters, reference lines
// and marks; and the parameter block that the charts copy in and out.
#pragma once

#include "AfxString.h"
#include "Containers.h"
#include "WinDef.h"

#include <cstdint>

class TiXmlElement;

enum E_FormularType : int32_t {
  EFTNormal = 0,      // technical indicator
  EFTClrKLine = 1,    // coloured K-line
  EFTCdtChose = 2,    // condition stock selection
  EFTTradeChose = 3,  // trade system
  EFTCount = 4,
};

// Which merchs a formula applies to (the flag passed by the callers).
enum E_IndexStockType : int32_t {
  EISTAll = 0,
  EISTIndex = 1,
  EISTStock = 2,
};

// Flag word bits.
constexpr DWORD KFormularMainChart = 0x100000;
constexpr DWORD KFormularSubChart = 0x200000;
// The usable-period bits (one per chart period; 0x800 is never used).
constexpr DWORD KFormularPeriodMask = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 |
                                      0x1000 | 0x2000 | 0x4000;

enum E_SpecialIndexKind : int32_t {
  ESIKNone = 0,
  ESIKFeature = 1,  // the feature group's own indicators
  ESIKMa = 2,       // lines named after their parameter values ("MA5")
  ESIKSignal = 3,   // buy and sell signals drawn as marks
};

constexpr int KMaxFormularParams = 16;
constexpr int KMaxFormularLines = 7;
constexpr int KMaxFormularExtraY = 4;
// A parameter value that was never given.
constexpr float KFormularParamAbsent = -1000.f;

struct T_FormularParam {
  CString m_StrName;  // lower case
  CString m_StrDesc;
  CString m_StrNote;
  float m_fMax = KFormularParamAbsent;
  float m_fMin = KFormularParamAbsent;
  float m_fDefault = KFormularParamAbsent;
  float m_fValue4 = 0.f;

  bool operator==(const T_FormularParam& other) const = default;
};

class CFormularContent {
 public:
  CFormularContent();
  CFormularContent(const CFormularContent& other) = default;
  CFormularContent& operator=(const CFormularContent& other) = default;
  virtual ~CFormularContent();

  // A fresh formula for the editor: sub-chart, every period, name editable.
  void InitNew();
  void Assign(const CFormularContent& other);
  void Assign(const CFormularContent* pOther) {
    if (pOther) Assign(*pOther);
  }
  // A new copy owned by the caller.
  CFormularContent* Clone() const;

  // The common mark, kept durable by the library when the formula is one of
  // its own.
  void AddOften();
  void ReMoveOften();

  // The default-value array holds the value of each parameter that a chart
  // computes with: InitDefaultValArray fills it anew from the parameter
  // defaults; AddDefaultValToArray brings it to the parameter count, appending
  // defaults and dropping extra values.
  void InitDefaultValArray();
  void AddDefaultValToArray();

  // 1 when name, texts, type, flag word, applicability and lines agree.
  BOOL EqualFormulaData(const CFormularContent* pOther) const;
  // 1 when the parameters agree (count, names, ranges, defaults, texts).
  BOOL EqualParam(const CFormularContent* pOther) const;
  // "(12,26,9)": the parameter values; empty without parameters.
  CString DefaultParamToString() const;
  // Non-zero when the text uses the number of bars on screen (SCREENUM).
  BOOL BeNeedScreenKLineNum() const;
  // The formula applies to merchs of this kind (0 matches everything).
  bool IsIndexStockTypeMatched(int iStockType) const;

  // The element form kept in the store files and export files, and back;
  // FromXml returns false for an element that is no formula (nothing set).
  TiXmlElement* ToXml() const;
  bool FromXml(const TiXmlElement* pElement);

  CString m_StrName;
  CString m_StrDesc;      // short description
  CString m_StrExplain;   // explanation
  CString m_StrFormular;  // formula text
  DWORD m_dwFlag = 0;
  E_FormularType m_eFormularType = EFTNormal;
  BYTE m_byteIndexStockType = EISTAll;

  int32_t m_iParamNum = 0;
  T_FormularParam m_aParams[KMaxFormularParams];
  int32_t m_iLineNum = 0;
  float m_aLines[KMaxFormularLines] = {};
  int32_t m_iExtraYNum = 0;
  float m_aExtraY[KMaxFormularExtraY] = {};

  BOOL m_bOften = FALSE;     // common mark
  BOOL m_bSystem = FALSE;    // from the system store (modified copies too)
  BOOL m_bModify = FALSE;    // a modified copy of a system formula
  BOOL m_bCanRename = FALSE; // name editable
  BOOL m_bHidden = FALSE;    // not offered in the indicator menus
  BYTE m_byteRestrict = 0;   // 1: left out of the further-indicator lists
  int32_t m_iSpecialKind = 0;  // E_SpecialIndexKind; non-zero for the special system indicators

  CArray<float> m_aDefaultVals;
};

// A formula's parameter values, as a chart copies them out and back.
class CIndexParamData {
 public:
  CIndexParamData() = default;
  // Takes name and parameter values (the default-value array where it covers
  // the parameters, else the defaults).
  void IndexContentToParam(const CFormularContent& content);
  // Writes the values back as defaults and value array; parameters are
  // matched by name, so a formula whose parameters changed keeps the rest.
  void IndexParamToContent(CFormularContent& content) const;

  CString m_StrIndexName;
  int32_t m_iParamNum = 0;
  CString m_aStrParamName[KMaxFormularParams];
  float m_aParamValue[KMaxFormularParams] = {};
};
