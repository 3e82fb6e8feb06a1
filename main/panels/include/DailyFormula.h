// What the formula-driven panels share: the last valid value of a named line
// of a formula evaluated over a merch's daily bars, the request of those bars,
// and the base of the panels that show one merch that way.
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <optional>

#include "AfxString.h"
#include "IoViewBase.h"

class CMerch;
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

}  // namespace dailyformula

// The base of a panel that shows one merch through a formula over its daily
// bars (the institutional cost, the position gauge): it asks for the bars,
// attends their kind (2), saves the plain element of its type, titles itself
// "<menu text> <merch name>" and locks its redrawing only (not its children).
class CIoViewDailyFormula : public CIoViewBase {
  DECLARE_DYNAMIC(CIoViewDailyFormula)

 public:
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  void OnSkinUpdateMsg(int iKind) override;
  bool OnUiUpdateMsg() override { return false; }

  bool IsAttendMerchData(CMerch*, DWORD uiDataKinds) override { return (uiDataKinds & m_uiAttendMask) != 0; }
  void OnVDataForceUpdate() override { RequestViewData(); }

 protected:
  // pszXmlType: the view's "IoViewType" (a literal).
  explicit CIoViewDailyFormula(const char* pszXmlType) : m_pszXmlType(pszXmlType) {}

  CString m_StrTitle;

 private:
  const char* m_pszXmlType;
  DWORD m_uiAttendMask = 2;
  bool m_bLocked = false;
};
