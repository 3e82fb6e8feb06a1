/*
 * Loads and saves one user's chip-distribution parameters as an XML document with a single param
 * element: the scalars are its attributes and the two period lists are cycleArray children told
 * apart by id. Loading replaces out-of-range numbers with fixed fallbacks, so the calculation gets
 * values within its limits. Saving builds the whole document in memory and then writes it in one
 * atomic step. The path depends on the logged-in user and is empty without a document, in which
 * case both directions return false.
 */
#include "ChouMaParamFile.h"

#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "AbsCenterManager.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "RefusedFile.h"
#include "StringHelper.h"
#include "XmlReader.h"

namespace {

// Rebuilds the list from scratch, starting with the single entry 0. Cycles 5, -3 and 20 in the
// file give 0 plus the insertions of 5 and 20; entries that are missing, not numeric or not
// positive are skipped.
void ReadPeriods(const TiXmlElement* pArray, std::vector<int32_t>& aOut) {
  aOut.assign(1, 0);
  for (const TiXmlElement* c = pArray->FirstChildElement("cycle"); c; c = c->NextSiblingElement("cycle")) {
    int v = 0;
    if (c->QueryIntAttribute("cycle", &v) != TIXML_SUCCESS || v <= 0) continue;
    InsertChouMaPeriod(aOut, v);
  }
}

void WritePeriods(TiXmlElement& Param, int iId, const std::vector<int32_t>& aPeriods) {
  TiXmlElement arr("cycleArray");
  arr.SetAttribute("id", iId);
  // A 0 in the list is written too; ReadPeriods skips it and puts its own 0 back, so a round trip
  // does not double it.
  for (int32_t p : aPeriods) {
    TiXmlElement c("cycle");
    c.SetAttribute("cycle", p);
    arr.InsertEndChild(c);
  }
  Param.InsertEndChild(arr);
}

std::string Printf(const char* pszFormat, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pszFormat, v);
  return buf;
}

}  // namespace

// On false Param is untouched. On true only the attributes and lists found in the file are
// overwritten, so the caller should pass it filled with defaults.
bool LoadChouMaParam(const std::string& StrPathUtf8, T_ChouMaParam& Param) {
  if (StrPathUtf8.empty()) return false;
  TiXmlDocument doc;
  const XmlReadResult read = ReadXmlFile(doc, qtstr::FromUtf8(StrPathUtf8), TIXML_ENCODING_UTF8);
  const TiXmlElement* root = read == XmlReadResult::Ok ? doc.RootElement() : nullptr;
  const TiXmlElement* param = root ? root->FirstChildElement("param") : nullptr;
  if (!param) {
    // a file that is there and refused is kept (and told) before the next change replaces it
    if (read != XmlReadResult::Missing) KeepRefusedFile(qtsys::NativePathUtf8(StrPathUtf8), ".bad", KeepRefused::Copy);
    return false;
  }
  double d = 0;
  int i = 0;
  if (param->QueryDoubleAttribute("tradeRateRatio", &d) == TIXML_SUCCESS)
    Param.fDecay = !(d >= 0.1 && d <= 10) ? 1.0f : static_cast<float>(d);  // NaN too
  // outside 0..1 the calculation would refuse the whole set: the even spread
  if (param->QueryIntAttribute("chengBenFenBuSuanFa", &i) == TIXML_SUCCESS) Param.iAlgorithm = (i < 0 || i > 1) ? 0 : i;
  // 400 to 800 is kept; 900, for example, becomes 600.
  if (param->QueryIntAttribute("divide", &i) == TIXML_SUCCESS) Param.iFourth = (i < 400 || i > 800) ? 600 : i;
  if (param->QueryDoubleAttribute("defaultTradeRate", &d) == TIXML_SUCCESS)
    Param.fDefaultTurnover = !(d >= 0 && d <= 0.999) ? 0.001f : static_cast<float>(d);
  // A list absent from the file keeps the caller's periods; of two with the same id the later one
  // wins.
  for (const TiXmlElement* a = param->FirstChildElement("cycleArray"); a; a = a->NextSiblingElement("cycleArray")) {
    int id = -1;
    if (a->QueryIntAttribute("id", &id) != TIXML_SUCCESS) continue;
    if (id == 0) ReadPeriods(a, Param.aFarPeriods);
    else if (id == 1) ReadPeriods(a, Param.aNearPeriods);
  }
  return true;
}

bool SaveChouMaParam(const std::string& StrPathUtf8, const T_ChouMaParam& Param) {
  if (StrPathUtf8.empty()) return false;
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "ChouMaFenBu");
  if (!root) return false;
  TiXmlElement param("param");
  param.SetAttribute("tradeRateRatio", Printf("%f", Param.fDecay).c_str());
  param.SetAttribute("chengBenFenBuSuanFa", Param.iAlgorithm);
  param.SetAttribute("divide", Param.iFourth);
  param.SetAttribute("defaultTradeRate", Printf("%f", Param.fDefaultTurnover).c_str());
  WritePeriods(param, 0, Param.aFarPeriods);
  WritePeriods(param, 1, Param.aNearPeriods);
  // TinyXML inserts a copy, so param must be complete by now.
  root->InsertEndChild(param);
  TiXmlPrinter printer;
  doc.Accept(&printer);
  const std::string native = qtsys::NativePathUtf8(StrPathUtf8);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  return qtsys::WriteFileAtomically(native, printer.CStr());
}

std::string GetChouMaParamPath() {
  CQintorDoc* doc = GetAppDocument();
  if (!doc || !doc->m_pAbsCenterManager) return std::string();
  // the factory reduces the user name to one safe folder name
  return qtstr::ToUtf8(CPathFactory::GetChouMaParamFullName(doc->m_pAbsCenterManager->GetUserName()));
}
