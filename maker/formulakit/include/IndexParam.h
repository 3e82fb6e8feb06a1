// An indicator shown in a chart: the record a merch node keeps per indicator,
// with one output entry per formula line.
#pragma once

#include "FormularContent.h"

#include <cstdint>
#include <memory>

class CChartRegion;
class CIndexComputation;
class CChartCurve;
class CNodeSequence;

// One output line of a shown indicator.
class CIndexNodeList {
 public:
  CString m_StrExtraData;        // "SCREEN_ACCORDING" and similar
  CStringArray m_aStrExtraData;  // texts of text-drawing lines
  CChartCurve* m_pCurve = nullptr;
  CNodeSequence* m_pNodes = nullptr;
};

struct T_IndexParam {
  T_IndexParam();
  ~T_IndexParam();
  T_IndexParam(const T_IndexParam&) = delete;
  T_IndexParam& operator=(const T_IndexParam&) = delete;

  // The name as a CString, and set from one (cut at 255 characters).
  CString GetName() const { return CString(strIndexName); }
  void SetName(const CString& StrName);

  WCHAR strIndexName[256];
  int32_t iKind = 0;                   // formula kind given to AllocContent
  CChartRegion* pRegion = nullptr;
  CFormularContent* pContent = nullptr;  // from AllocContent
  BOOL bMainIndex = FALSE;
  long lShowBegin = 0;
  long lShowEnd = 0;
  DWORD dwRight = 1;                   // 0 when the user lacks the right
  BOOL bScreenAccording = FALSE;       // needs the bars on screen
  CArray<CIndexNodeList*> aIndexLines;  // owned
  // What the lines' curves were last built over: the shown range [iStart,
  // iEnd) of iBars bars in pRegion (iBars -1: not built whole).
  struct T_CurvesBuilt {
    int iStart = 0, iEnd = 0, iBars = -1;
    CChartRegion* pRegion = nullptr;
  } CurvesBuilt;
  // The formula kept computed over the shown series, made on first use.
  CIndexComputation& Computation();

 private:
  std::unique_ptr<CIndexComputation> m_pComputation;
};
