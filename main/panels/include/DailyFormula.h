// What the formula-driven panels share: the last valid value of a named line
// of a formula evaluated over a merch's daily bars, the request of those bars,
// and the plain "IoView" element of a view that keeps only its merch.
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <optional>

#include "AfxString.h"

class CIoViewBase;
class CMerch;
class TiXmlElement;
struct T_IndexOutArray;

namespace dailyformula {

// Daily bars asked for: enough for the longest formula window (60 days).
constexpr int kDailyBars = 200;

// The last valid value of every line of the result whose name is one of
// aNames (without regard to case); a later line of a name overwrites an
// earlier one, a line without a valid value leaves its name out.
std::map<CString, float> LastValues(const T_IndexOutArray& Result, std::initializer_list<const char16_t*> aNames);

// The formula evaluated over the merch's daily bars: null when the merch has
// no daily bar, the library no such formula or the evaluation no result.
T_IndexOutArray* EvaluateDaily(CMerch* pMerch, const char16_t* pszFormula);

// Asks the data centre for the merch's daily bars through the view.
void RequestDailyBars(CIoViewBase* pView, CMerch* pMerch);

// The element of a view that keeps only its merch: "IoView", "IoViewType",
// "MerchCode", "MakretId", then the face (bFace) or nothing.
CString MerchElement(CIoViewBase* pView, const char* pszType, bool bDefault);
// Reads that element back into the view (false unless it is the view's).
bool MerchFromXml(CIoViewBase* pView, TiXmlElement* pElement);

}  // namespace dailyformula
