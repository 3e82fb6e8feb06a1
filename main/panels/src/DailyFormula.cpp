/*
 * Evaluates a named formula over a merch's daily bars and holds the common base of the views that
 * show such results. A view first requests the bars; once they are in the merch's daily node the
 * formula can be evaluated, and the last usable value of each wanted line is read from the output.
 * The base view supplies the XML, title, activation and redraw handling around this, working on
 * the merch in m_pMerchXml.
 */
#include "DailyFormula.h"

#include <cmath>
#include <cstring>

#include "FormulaLib.h"
#include "IndexOutArray.h"
#include "IoViewBase.h"
#include "IoViewTypeLookup.h"
#include "KLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchPanel.h"
#include "MmiReqQuote.h"
#include "StringHelper.h"
#include "tinyxml.h"

namespace dailyformula {

// Line names match without regard to case, but the map's key is the caller's spelling. Each line
// is searched from its end past empty and non-finite points: 12, 15, empty gives 15. A line
// without a usable point gets no entry, so callers must look the name up rather than expect 0.
std::map<CString, float> LastValues(const T_IndexOutArray& r, std::initializer_list<const char16_t*> aNames) {
  std::map<CString, float> out;
  for (int i = 0; i < r.iIndexNum && i < KMaxIndexOut; ++i) {
    const T_IndexOut& line = r.index[i];
    for (const char16_t* name : aNames) {
      if (line.StrName.CompareNoCase(name) != 0 || !line.pPoint) continue;
      for (int k = line.iPointNum - 1; k >= 0; --k) {
        const float v = line.pPoint[k];
        if (v == KIndexValueEmpty || !std::isfinite(v)) continue;
        out[name] = v;
        break;
      }
    }
  }
  return out;
}

// Null when there is no merch, no daily bar yet or no formula of that name; callers must check.
T_IndexOutArray* EvaluateDaily(CMerch* pMerch, const char16_t* pszFormula) {
  if (!pMerch) return nullptr;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_KLines.GetSize() == 0) return nullptr;
  CFormulaLib* lib = CFormulaLib::instance();
  CFormularContent* formula = lib ? lib->GetFomular(pszFormula) : nullptr;
  if (!formula) return nullptr;
  return formula_index(pMerch, formula, node->m_KLines, nullptr);
}

void RequestDailyBars(CIoViewBase* pView, CMerch* pMerch) {
  if (!pView || !pMerch) return;
  CMmiReqMerchKLine req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_eKLineType = EKTBDay;
  req.m_eReqTimeType = ERTYCountBefore;
  CGmtTime now;
  pView->GetServerTime(now);
  // The count runs back from a day (86400 seconds) after the server's time, so today's bar is not
  // cut off.
  req.m_TimeSpecify = CGmtTime(now.GetTime() + 86400);
  req.m_iCount = kDailyBars;
  pView->DoRequestViewData(&req);
}

}  // namespace dailyformula

IMPLEMENT_DYNAMIC(CIoViewDailyFormula, CIoViewBase)

bool CIoViewDailyFormula::FromXml(TiXmlElement* pElement) { return merchpanel::MerchFromXml(this, pElement); }
CString CIoViewDailyFormula::ToXml() { return merchpanel::MerchElement(this, m_pszXmlType, false); }
CString CIoViewDailyFormula::GetDefaultXml() { return merchpanel::MerchElement(this, m_pszXmlType, true); }

void CIoViewDailyFormula::UpdateFrameTitle() {
  m_StrTitle = GetIoViewMenuText(this);
  if (m_pMerchXml) m_StrTitle += u" " + m_pMerchXml->m_StrMerchName;
}

void CIoViewDailyFormula::OnIoViewActive() {
  SetFocus();
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  Invalidate();
}

void CIoViewDailyFormula::OnIoViewDeactive() {
  m_bActive = 0;
  Invalidate();
}

// The flag makes repeated calls harmless but does not count them: after two locks a single unlock
// turns drawing on again.
void CIoViewDailyFormula::LockRedraw() {
  if (m_bLocked) return;
  m_bLocked = true;
  SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewDailyFormula::UnlockRedraw() {
  if (!m_bLocked) return;
  m_bLocked = false;
  SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewDailyFormula::RequestViewData() { dailyformula::RequestDailyBars(this, m_pMerchXml); }

void CIoViewDailyFormula::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (m_hWnd) Invalidate();
}
