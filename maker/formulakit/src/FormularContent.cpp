/*
 * Holds one formula definition with its text, parameters, line values and extra Y values, and
 * moves it between memory, XML and a parameter snapshot. Each parameter has a declared default in
 * m_aParams and a current value in m_aDefaultVals; readers of the current value fall back to the
 * declared one when the array is shorter. XML carries only the declared defaults, so FromXml
 * rebuilds the current values after reading the parameters. CIndexParamData takes current values
 * out of a formula and later puts them back by parameter name.
 */
#include "FormularContent.h"

#include "FormulaLib.h"
#include "XmlValue.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

CFormularContent::CFormularContent() = default;
CFormularContent::~CFormularContent() = default;

// Resets every member first, so the flags must be set after the assignment. The flag value is the
// one FromXml uses when the attribute is missing.
void CFormularContent::InitNew() {
  *this = CFormularContent();
  m_dwFlag = KFormularSubChart | KFormularPeriodMask;
  m_bCanRename = TRUE;
}

void CFormularContent::Assign(const CFormularContent& other) {
  if (this != &other) *this = other;
}

// The caller owns the returned copy.
CFormularContent* CFormularContent::Clone() const { return new CFormularContent(*this); }

// The flag changes before the library is told, so the callback sees the new state. With no library
// in existence, only the flag changes.
void CFormularContent::AddOften() {
  m_bOften = TRUE;
  if (CFormulaLib* pLib = CFormulaLib::Existing()) pLib->OnOftenChanged(this);
}

void CFormularContent::ReMoveOften() {
  m_bOften = FALSE;
  if (CFormulaLib* pLib = CFormulaLib::Existing()) pLib->OnOftenChanged(this);
}

// Throws away current values and refills the array from the declared defaults.
void CFormularContent::InitDefaultValArray() {
  int n = std::clamp(m_iParamNum, 0, KMaxFormularParams);
  m_aDefaultVals.RemoveAll();
  for (int i = 0; i < n; ++i) m_aDefaultVals.Add(m_aParams[i].m_fDefault);
}

// Unlike InitDefaultValArray, this keeps values already present and only fits the array to the
// parameter count. With 2 values and 4 parameters, entries 2 and 3 are appended from the declared
// defaults; with 5 values, the last is cut.
void CFormularContent::AddDefaultValToArray() {
  int n = std::clamp(m_iParamNum, 0, KMaxFormularParams);
  if (m_aDefaultVals.GetSize() > n) m_aDefaultVals.SetSize(n);
  for (int i = static_cast<int>(m_aDefaultVals.GetSize()); i < n; ++i) m_aDefaultVals.Add(m_aParams[i].m_fDefault);
}

// Parameters are left to EqualParam, and the often, rename, hidden, restrict and special settings
// do not count as a difference.
BOOL CFormularContent::EqualFormulaData(const CFormularContent* p) const {
  if (!p) return FALSE;
  if (m_StrName != p->m_StrName || m_StrDesc != p->m_StrDesc || m_StrExplain != p->m_StrExplain ||
      m_StrFormular != p->m_StrFormular || m_dwFlag != p->m_dwFlag || m_eFormularType != p->m_eFormularType ||
      m_byteIndexStockType != p->m_byteIndexStockType || m_iLineNum != p->m_iLineNum ||
      m_iExtraYNum != p->m_iExtraYNum)
    return FALSE;
  // Both counts are known to be equal here, so one bound serves both objects. Values are compared
  // exactly, without tolerance.
  for (int i = 0; i < std::clamp(m_iLineNum, 0, KMaxFormularLines); ++i)
    if (m_aLines[i] != p->m_aLines[i]) return FALSE;
  for (int i = 0; i < std::clamp(m_iExtraYNum, 0, KMaxFormularExtraY); ++i)
    if (m_aExtraY[i] != p->m_aExtraY[i]) return FALSE;
  return TRUE;
}

// Compares declared parameters in order; differing current values in m_aDefaultVals go unnoticed.
BOOL CFormularContent::EqualParam(const CFormularContent* p) const {
  if (!p || m_iParamNum != p->m_iParamNum) return FALSE;
  for (int i = 0; i < std::clamp(m_iParamNum, 0, KMaxFormularParams); ++i)
    if (!(m_aParams[i] == p->m_aParams[i])) return FALSE;
  return TRUE;
}

CString CFormularContent::DefaultParamToString() const {
  int n = std::clamp(m_iParamNum, 0, KMaxFormularParams);
  // No parameters gives an empty string rather than an empty pair of brackets.
  if (n == 0) return CString();
  CString StrOut(u"(");
  for (int i = 0; i < n; ++i) {
    float f = i < m_aDefaultVals.GetSize() ? m_aDefaultVals[i] : m_aParams[i].m_fDefault;
    if (i) StrOut += u",";
    StrOut += qtstr::FromUtf8(FormatXmlFloat(f));
  }
  StrOut += u")";
  return StrOut;
}

// A plain text scan that does not parse the formula, so the word counts wherever it appears in the
// text.
BOOL CFormularContent::BeNeedScreenKLineNum() const {
  // SCREENUM as a whole word, in any case
  static const char16_t kWord[] = u"screenum";
  const int n = m_StrFormular.GetLength();
  auto isIdent = [](char16_t c) {
    // Characters from 0x80 up count as part of a word, so a non-ASCII letter touching the match
    // rejects it.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c >= 0x80;
  };
  for (int i = 0; i + 8 <= n; ++i) {
    bool match = true;
    for (int k = 0; k < 8 && match; ++k) {
      char16_t c = m_StrFormular[i + k];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      match = c == kWord[k];
    }
    // Both neighbours must be outside a word or past the end of the text: "screenum+1" matches,
    // "MYSCREENUM" and "screenum2" do not.
    if (match && (i == 0 || !isIdent(m_StrFormular[i - 1])) && (i + 8 == n || !isIdent(m_StrFormular[i + 8])))
      return TRUE;
  }
  return FALSE;
}

// EISTAll on either side acts as a wildcard.
bool CFormularContent::IsIndexStockTypeMatched(int iStockType) const {
  if (iStockType == EISTAll || m_byteIndexStockType == EISTAll) return true;
  return m_byteIndexStockType == iStockType;
}

// Returns a new element that the caller must own or hand to a document.
TiXmlElement* CFormularContent::ToXml() const {
  auto* p = new TiXmlElement(KXmlFormulaElement);
  SetXmlText(p, "name", m_StrName);
  SetXmlText(p, "desc", m_StrDesc);
  p->SetAttribute("type", static_cast<int>(m_eFormularType));
  SetXmlDword(p, "flag", m_dwFlag);
  p->SetAttribute("stock", m_byteIndexStockType);
  p->SetAttribute("often", m_bOften ? 1 : 0);
  p->SetAttribute("rename", m_bCanRename ? 1 : 0);
  // These three are written only when non-zero; FromXml reads a missing one as 0, so nothing is
  // lost.
  if (m_bHidden) p->SetAttribute("hidden", 1);
  if (m_byteRestrict) p->SetAttribute("restrict", m_byteRestrict);
  if (m_iSpecialKind) p->SetAttribute("special", m_iSpecialKind);
  SetXmlText(p, "text", m_StrFormular);
  SetXmlText(p, "explain", m_StrExplain);
  for (int i = 0; i < std::clamp(m_iParamNum, 0, KMaxFormularParams); ++i) {
    const T_FormularParam& para = m_aParams[i];
    TiXmlElement e("para");
    SetXmlText(&e, "name", para.m_StrName);
    SetXmlText(&e, "desc", para.m_StrDesc);
    SetXmlText(&e, "note", para.m_StrNote);
    SetXmlFloat(&e, "max", para.m_fMax);
    SetXmlFloat(&e, "min", para.m_fMin);
    SetXmlFloat(&e, "default", para.m_fDefault);
    SetXmlFloat(&e, "v4", para.m_fValue4);
    // TinyXML inserts a copy, so the local element may go out of scope.
    p->InsertEndChild(e);
  }
  for (int i = 0; i < std::clamp(m_iLineNum, 0, KMaxFormularLines); ++i) {
    TiXmlElement e("line");
    SetXmlFloat(&e, "value", m_aLines[i]);
    p->InsertEndChild(e);
  }
  for (int i = 0; i < std::clamp(m_iExtraYNum, 0, KMaxFormularExtraY); ++i) {
    TiXmlElement e("ydiv");
    SetXmlFloat(&e, "value", m_aExtraY[i]);
    p->InsertEndChild(e);
  }
  return p;
}

// Everything is read into a local object and assigned at the end, so a false return leaves this
// object untouched.
bool CFormularContent::FromXml(const TiXmlElement* p) {
  if (!p || p->ValueStr() != KXmlFormulaElement) return false;
  CString StrName = GetXmlText(p, "name");
  StrName.Trim();
  // A name made only of blanks is refused as well, because trimming comes first.
  if (StrName.IsEmpty()) return false;
  CFormularContent c;
  c.m_StrName = StrName;
  c.m_StrDesc = GetXmlText(p, "desc");
  int iType = GetXmlInt(p, "type", 0);
  // Out-of-range types become EFTNormal, keeping the cast within the known enum values.
  c.m_eFormularType = (iType >= 0 && iType < EFTCount) ? static_cast<E_FormularType>(iType) : EFTNormal;
  c.m_dwFlag = GetXmlDword(p, "flag", KFormularSubChart | KFormularPeriodMask);
  int iStock = GetXmlInt(p, "stock", 0);
  c.m_byteIndexStockType = static_cast<BYTE>((iStock >= 0 && iStock <= EISTStock) ? iStock : 0);
  c.m_bOften = GetXmlInt(p, "often", 0) ? TRUE : FALSE;
  c.m_bCanRename = GetXmlInt(p, "rename", 0) ? TRUE : FALSE;
  c.m_bHidden = GetXmlInt(p, "hidden", 0) ? TRUE : FALSE;
  // Only the low byte survives, so 256 reads as 0.
  c.m_byteRestrict = static_cast<BYTE>(GetXmlInt(p, "restrict", 0) & 0xFF);
  c.m_iSpecialKind = GetXmlInt(p, "special", 0);
  c.m_StrFormular = GetXmlText(p, "text");
  c.m_StrExplain = GetXmlText(p, "explain");
  for (const TiXmlElement* e = p->FirstChildElement(); e; e = e->NextSiblingElement()) {
    // The three child kinds may be mixed in any order, each keeping its own sequence. Entries
    // beyond a kind's maximum are dropped without failing the load.
    if (e->ValueStr() == "para" && c.m_iParamNum < KMaxFormularParams) {
      T_FormularParam& para = c.m_aParams[c.m_iParamNum++];
      para.m_StrName = GetXmlText(e, "name");
      para.m_StrName.MakeLower();
      para.m_StrDesc = GetXmlText(e, "desc");
      para.m_StrNote = GetXmlText(e, "note");
      para.m_fMax = GetXmlFloat(e, "max", KFormularParamAbsent);
      para.m_fMin = GetXmlFloat(e, "min", KFormularParamAbsent);
      para.m_fDefault = GetXmlFloat(e, "default", KFormularParamAbsent);
      para.m_fValue4 = GetXmlFloat(e, "v4", 0.f);
    } else if (e->ValueStr() == "line" && c.m_iLineNum < KMaxFormularLines) {
      c.m_aLines[c.m_iLineNum++] = GetXmlFloat(e, "value", 0.f);
    } else if (e->ValueStr() == "ydiv" && c.m_iExtraYNum < KMaxFormularExtraY) {
      c.m_aExtraY[c.m_iExtraYNum++] = GetXmlFloat(e, "value", 0.f);
    }
  }
  // Must follow the loop, since it depends on the final parameter count and defaults.
  c.InitDefaultValArray();
  *this = c;
  return true;
}

void CIndexParamData::IndexContentToParam(const CFormularContent& content) {
  m_StrIndexName = content.m_StrName;
  m_iParamNum = std::clamp(content.m_iParamNum, 0, KMaxFormularParams);
  for (int i = 0; i < m_iParamNum; ++i) {
    m_aStrParamName[i] = content.m_aParams[i].m_StrName;
    m_aParamValue[i] = i < content.m_aDefaultVals.GetSize() ? content.m_aDefaultVals[i] : content.m_aParams[i].m_fDefault;
  }
  // Clears unused slots so that names from an earlier, longer formula do not linger.
  for (int i = m_iParamNum; i < KMaxFormularParams; ++i) {
    m_aStrParamName[i].Empty();
    m_aParamValue[i] = 0.f;
  }
}

void CIndexParamData::IndexParamToContent(CFormularContent& content) const {
  // Gives the array one entry per parameter, which makes the indexed write below valid, and drops
  // earlier current values. Parameters without a match therefore end up at their declared default.
  content.InitDefaultValArray();
  content.AddDefaultValToArray();
  const int n = std::clamp(content.m_iParamNum, 0, KMaxFormularParams);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < std::clamp(m_iParamNum, 0, KMaxFormularParams); ++k) {
      // Matching by name lets values survive reordering: a stored "n" in slot 0 reaches "N" in
      // position 2. The first match wins.
      if (m_aStrParamName[k].CompareNoCase(content.m_aParams[i].m_StrName) == 0) {
        // The declared default is overwritten too, so ToXml will save the applied value.
        content.m_aParams[i].m_fDefault = m_aParamValue[k];
        content.m_aDefaultVals[i] = m_aParamValue[k];
        break;
      }
    }
  }
}
