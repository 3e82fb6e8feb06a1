/*
 * Gives a view's default XML element as text: its own type name, an empty merch code and market id
 * -1, printed without indentation.
 */
#include "DefaultElement.h"

#include "IoViewBase.h"
#include "StringHelper.h"
#include "tinyxml.h"

CString DefaultElementOf(CIoViewBase& View) {
  TiXmlElement e(CIoViewBase::GetXmlElementValue());
  e.SetAttribute(CIoViewBase::GetXmlElmAttrIoViewType(), qtstr::ToUtf8(View.GetXmlTypeName()).c_str());
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(CIoViewBase::GetXmlElmAttrMarketId(), -1);
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}
