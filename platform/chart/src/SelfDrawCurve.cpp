#include "SelfDrawCurve.h"

#include "AfxString.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <cmath>

COLORREF CSelfDrawCurve::s_clrDefault = RGB(255, 255, 0);
int16_t CSelfDrawCurve::s_siDefaultThick = 1;
int16_t CSelfDrawCurve::s_siDefaultStyle = 0;

namespace {

bool ReadLong(const TiXmlElement* e, const char* name, long long& out) {
  const char* v = e->Attribute(name);
  if (!v || !*v) return false;
  char* end = nullptr;
  out = std::strtoll(v, &end, 10);
  return end && *end == 0;
}

bool ReadFloat(const TiXmlElement* e, const char* name, float& out) {
  const char* v = e->Attribute(name);
  if (!v || !*v) return false;
  char* end = nullptr;
  out = std::strtof(v, &end);
  return end && *end == 0 && std::isfinite(out);
}

std::string FloatText(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", double(f));
  return buf;
}

}  // namespace

bool CSelfDrawNode::_FromXml(const TiXmlElement* pElement) {
  if (!pElement) return false;
  long long type = 0, t1 = 0, t2 = 0, t3 = 0, style = 0, thick = 1, clr = 0;
  float p1 = 0.f, p2 = 0.f, p3 = 0.f;
  if (!ReadLong(pElement, "type", type) || !ReadLong(pElement, "time1", t1) || !ReadFloat(pElement, "price1", p1))
    return false;
  if (type < 0 || type >= ESDTCount || t1 < 0 || t1 > 0xFFFFFFFFLL) return false;
  if (pElement->Attribute("time2") && (!ReadLong(pElement, "time2", t2) || t2 < 0 || t2 > 0xFFFFFFFFLL))
    return false;
  if (pElement->Attribute("price2") && !ReadFloat(pElement, "price2", p2)) return false;
  if (pElement->Attribute("time3") && (!ReadLong(pElement, "time3", t3) || t3 < 0 || t3 > 0xFFFFFFFFLL)) return false;
  if (pElement->Attribute("price3") && !ReadFloat(pElement, "price3", p3)) return false;
  if (pElement->Attribute("style") && (!ReadLong(pElement, "style", style) || style < 0 || style > 1)) return false;
  if (pElement->Attribute("thick") && (!ReadLong(pElement, "thick", thick) || thick < 1 || thick > 3)) return false;
  if (pElement->Attribute("color") && (!ReadLong(pElement, "color", clr) || clr < 0 || clr > 0xFFFFFF)) return false;
  m_eType = int32_t(type);
  m_iTime1 = uint32_t(t1);
  m_fPrice1 = p1;
  m_iTime2 = uint32_t(t2);
  m_fPrice2 = p2;
  m_iTime3 = uint32_t(t3);
  m_fPrice3 = p3;
  m_siLineStyle = int16_t(style);
  m_siLineThick = int16_t(thick);
  m_sClrDefault = pElement->Attribute("color") ? COLORREF(clr) : CSelfDrawCurve::s_clrDefault;
  const char* text = pElement->Attribute("text");
  m_StrText = text ? qtstr::FromUtf8(text) : CString();
  return true;
}

void CSelfDrawNode::_ToXml(TiXmlElement* pElement) const {
  if (!pElement) return;
  pElement->SetAttribute("type", m_eType);
  pElement->SetAttribute("time1", std::to_string(m_iTime1).c_str());
  pElement->SetAttribute("price1", FloatText(m_fPrice1).c_str());
  pElement->SetAttribute("time2", std::to_string(m_iTime2).c_str());
  pElement->SetAttribute("price2", FloatText(m_fPrice2).c_str());
  if (m_iTime3 || m_fPrice3 != 0.f) {
    pElement->SetAttribute("time3", std::to_string(m_iTime3).c_str());
    pElement->SetAttribute("price3", FloatText(m_fPrice3).c_str());
  }
  pElement->SetAttribute("style", m_siLineStyle);
  pElement->SetAttribute("thick", m_siLineThick);
  pElement->SetAttribute("color", std::to_string(m_sClrDefault).c_str());
  if (!m_StrText.IsEmpty()) pElement->SetAttribute("text", qtstr::ToUtf8(m_StrText).c_str());
}
