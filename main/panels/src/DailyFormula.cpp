#include "DailyFormula.h"

#include <cmath>
#include <cstring>

#include "FormulaLib.h"
#include "IndexOutArray.h"
#include "IoViewBase.h"
#include "KLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MmiReqQuote.h"
#include "StringHelper.h"
#include "tinyxml.h"

namespace dailyformula {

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
  req.m_TimeSpecify = CGmtTime(now.GetTime() + 86400);
  req.m_iCount = kDailyBars;
  pView->DoRequestViewData(&req);
}

CString MerchElement(CIoViewBase* pView, const char* pszType, bool bDefault) {
  if (bDefault) {
    TiXmlElement e(CIoViewBase::GetXmlElementValue());
    e.SetAttribute(CIoViewBase::GetXmlElmAttrIoViewType(), pszType);
    e.SetAttribute(CIoViewBase::GetXmlElmAttrMerchCode(), "");
    e.SetAttribute(CIoViewBase::GetXmlElmAttrMarketId(), -1);
    TiXmlPrinter printer;
    printer.SetIndent("");
    e.Accept(&printer);
    return qtstr::FromUtf8(printer.CStr());
  }
  TiXmlElement e = pView->StartXml();
  e.RemoveAttribute(CIoViewBase::GetXmlElmAttrTabName());
  e.RemoveAttribute(CIoViewBase::GetXmlElmAttrTabTradName());
  return pView->FinishXml(e) + u"\n";
}

bool MerchFromXml(CIoViewBase* pView, TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), CIoViewBase::GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != pView->GetXmlTypeName()) return false;
  pView->FontsFromXml(pElement);
  pView->ColorsFromXml(pElement);
  int iMarketId = -1;
  pElement->QueryIntAttribute(CIoViewBase::GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = pElement->Attribute(CIoViewBase::GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  pView->OnVDataMerchChanged(iMarketId, StrCode, pView->FindMerchByKey(iMarketId, StrCode));
  pView->OnVDataForceUpdate();
  return true;
}

}  // namespace dailyformula
