#include "DefaultElement.h"

#include "IoViewBase.h"
#include "StringHelper.h"
#include "tinyxml.h"

CString DefaultElementOf(CIoViewBase& View) { return DefaultElementOf(qtstr::ToUtf8(View.GetXmlTypeName()).c_str()); }

CString DefaultElementOf(const char* pszXmlType) {
  TiXmlElement e(CIoViewBase::GetXmlElementValue());
  e.SetAttribute(CIoViewBase::GetXmlElmAttrIoViewType(), pszXmlType);
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMarketId(), -1);
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}
