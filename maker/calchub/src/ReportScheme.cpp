// The report column catalogue, the per-type defaults and grid_head.xml.
#include "ReportScheme.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "Market.h"
#include "Merch.h"
#include "PathFactory.h"
#include "RefusedFile.h"
#include "XmlReader.h"

namespace {

// The position of an entry in kKinds is its E_ReportHeader value, so entries must not be moved.
// Head files store the name and not the number; a renamed entry needs its old name added in
// GetReportHeaderEType, or stored columns of that name are dropped on loading.
struct T_Kind {
  const char16_t* name;
  int width;
};

// One entry per kind, in kind order.
const T_Kind kKinds[] = {
    {u"序号", 40},       {u"代码", 70},       {u"名称", 80},       {u"昨收", 60},       {u"昨结", 60},
    {u"开盘", 60},       {u"最新", 60},       {u"均价", 60},       {u"最高", 60},       {u"最低", 60},
    {u"现量", 60},       {u"总量", 70},       {u"金额", 80},       {u"持仓量", 70},     {u"涨跌", 60},
    {u"涨幅%", 60},      {u"振幅%", 60},      {u"量比", 50},       {u"比率", 60},       {u"涨速", 60},
    {u"委比", 60},       {u"委差", 60},       {u"静态市盈率", 70}, {u"五分钟涨幅", 70}, {u"委买委卖比", 70},
    {u"行情值26", 60},   {u"换手率%", 60},    {u"市盈率", 60},     {u"买入价", 60},     {u"卖出价", 60},
    {u"买量", 60},       {u"卖量", 60},       {u"增仓", 60},       {u"时间", 110},      {u"更新", 40},
    {u"扩展列35", 60},   {u"扩展列36", 60},   {u"扩展列37", 60},   {u"扩展列38", 60},   {u"扩展列39", 60},
    {u"扩展列40", 60},   {u"扩展列41", 60},   {u"扩展列42", 60},   {u"扩展列43", 60},   {u"扩展列44", 60},
    {u"扩展列45", 60},   {u"扩展列46", 60},   {u"扩展列47", 60},   {u"扩展列48", 60},   {u"溢价", 60},
    {u"扩展列50", 60},   {u"扩展列51", 60},   {u"扩展列52", 60},   {u"扩展列53", 60},   {u"扩展列54", 60},
    {u"扩展列55", 60},   {u"扩展列56", 60},   {u"扩展列57", 60},   {u"扩展列58", 60},   {u"扩展列59", 60},
    {u"杠杆比率", 60},   {u"扩展列61", 60},   {u"扩展列62", 60},   {u"扩展列63", 60},   {u"扩展列64", 60},
    {u"开仓量", 60},     {u"平仓量", 60},     {u"现开", 60},       {u"现平", 60},       {u"日增仓", 60},
    {u"内盘", 70},       {u"外盘", 70},       {u"扩展列72", 60},   {u"信号一", 50},     {u"信号二", 50},
    {u"行情值25", 60},   {u"总股本(万)", 80}, {u"流通股本(万)", 80}, {u"财务值6", 70},  {u"财务值7", 70},
    {u"财务值8", 70},    {u"财务值9", 70},    {u"财务值10", 70},   {u"每股收益", 70},   {u"每股净资产", 70},
    {u"财务值13", 70},   {u"财务值14", 70},   {u"流通市值(万)", 90}, {u"总市值(万)", 90}, {u"内外比", 60},
    {u"卖五价", 60},     {u"卖四价", 60},     {u"卖三价", 60},     {u"卖二价", 60},     {u"卖一价", 60},
    {u"卖五量", 60},     {u"卖四量", 60},     {u"卖三量", 60},     {u"卖二量", 60},     {u"卖一量", 60},
    {u"买五价", 60},     {u"买四价", 60},     {u"买三价", 60},     {u"买二价", 60},     {u"买一价", 60},
    {u"买五量", 60},     {u"买四量", 60},     {u"买三量", 60},     {u"买二量", 60},     {u"买一量", 60},
    {u"扩展列110", 60},  {u"扩展列111", 60},  {u"扩展列112", 60},  {u"扩展列113", 60},  {u"扩展列114", 60},
    {u"扩展列115", 60},  {u"扩展列116", 60},  {u"扩展列117", 60},  {u"扩展列118", 60},  {u"扩展列119", 60},
    {u"扩展列120", 60},  {u"扩展列121", 60},  {u"扩展列122", 60},  {u"扩展列123", 60},  {u"扩展列124", 60},
    {u"所属行业", 90},   {u"加入板块", 60},   {u"指标值2", 60},    {u"指标值3", 60},    {u"指标值4", 60},
    {u"指标值5", 60},    {u"指标值6", 60},    {u"指标值7", 60},    {u"指标值8", 60},    {u"指标值9", 60},
    {u"指标值10", 60},   {u"指标值11", 60},   {u"指标值12", 60},   {u"指标值13", 60},   {u"指标值14", 60},
    {u"指标值15", 60},   {u"指标值16", 60},   {u"指标值17", 60},   {u"指标值18", 60},   {u"指标值19", 60},
    {u"指标值20", 60},   {u"指标值21", 60},   {u"指标值22", 60},   {u"指标值23", 60},   {u"指标值24", 60},
    {u"指标值25", 60},   {u"指标值26", 60},   {u"标记时间", 70},   {u"标记价格", 70},   {u"标记后涨幅%", 80},
    {u"主力值1", 60},    {u"主力值2", 60},    {u"主力值3", 60},    {u"主力值4", 60},    {u"主力值5", 60},
    {u"主力值6", 60},    {u"主力值7", 60},    {u"主力值8", 60},    {u"主力值9", 60},    {u"主力值10", 60},
    {u"主力值11", 60},   {u"主力值12", 60},   {u"主力值13", 60},   {u"主力值14", 60},   {u"主力值15", 60},
    {u"备用列1", 60},    {u"备用列2", 60},    {u"备用列3", 60},    {u"备用列4", 60},    {u"备用列5", 60},
    {u"主力占流通比%", 90}, {u"资金流向", 70}, {u"周期资金流向", 80},
};

// Catches a missing or extra entry, but not two that have changed places.
static_assert(std::size(kKinds) == ERHCount, "one entry per kind");

// Indexed by report type. The array has a fixed size, so a name too few would compile and leave a
// null pointer at the end.
const char16_t* const kTypeNames[CReportScheme::kReportTypeCount] = {
    u"商品期货", u"沪深股票", u"金融期货", u"指数",     u"其他股票", u"外盘期货", u"香港股票", u"港股指数",
    u"现货",     u"外汇",     u"全球指数", u"债券",     u"期权",     u"自选股",   u"板块指数", u"选股详情",
    u"资金流向", u"选股结果", u"财务数据", u"主力数据", u"自选报价", u"综合"};

// The types that kTypeNames calls 商品期货, 金融期货 and 外盘期货.
bool IsFutureType(int t) { return t == 0 || t == 2 || t == 5; }
// The types that kTypeNames calls 香港股票 and 港股指数.
bool IsHKType(int t) { return t == 6 || t == 7; }

// The numbers are positions in kKinds, listed in column order from the left: 0, 1, 2, 6 are 序号,
// 代码, 名称, 最新. They are not checked against the table, so a change to kKinds must be followed here
// by hand.
std::vector<int> DefaultKinds(int t) {
  if (IsFutureType(t)) return {0, 1, 2, 6, 14, 15, 28, 29, 30, 31, 10, 11, 13, 32, 4, 5, 8, 9};
  if (IsHKType(t)) return {0, 1, 2, 6, 14, 15, 11, 12, 10, 28, 29, 3, 5, 8, 9, 16};
  switch (t) {
    case 3:
    case 10:
    case 14: return {0, 1, 2, 6, 14, 15, 11, 12, 3, 5, 8, 9, 16};
    case 9: return {0, 1, 2, 6, 14, 15, 28, 29, 3, 5, 8, 9, 16, 33};
    // 152 to 154 are 标记时间, 标记价格 and 标记后涨幅%.
    case 15: return {0, 1, 2, 6, 15, 152, 153, 154, 11, 12, 26, 27};
    case 16: return {0, 1, 2, 6, 15, 176, 177, 11, 12};
    case 17: return {0, 1, 2, 6, 15, 152, 153, 154};
    // 76 and 77 are the share counts, 83 and 84 the per-share values, 87 and 88 the market values
    // and 27 is 市盈率.
    case 18: return {0, 1, 2, 6, 15, 76, 77, 83, 84, 87, 88, 27};
    case 19: return {0, 1, 2, 6, 15, 155, 156, 157, 158, 159, 175};
    // Serves the types without a case of their own, among them 沪深股票, which is also the type
    // ClampType falls back to.
    default: return {0, 1, 2, 6, 15, 14, 11, 12, 10, 28, 29, 26, 17, 5, 3, 8, 9, 16, 27, 125};
  }
}

// kind indexes kKinds unchecked, so callers must pass 0 to ERHCount - 1. The name comes from the
// table, so a column found by an old name is stored under its present one.
T_HeadInfo Head(int kind, int width) {
  T_HeadInfo h;
  h.m_StrHeadName = kKinds[kind].name;
  h.m_iHeadWidth = width;
  h.m_eReportHeader = static_cast<E_ReportHeader>(kind);
  return h;
}

// Reads an integer attribute, or gives def when it is missing, empty, malformed or out of range;
// nothing is clamped. With bounds 0 to 2000, "80" gives 80, while "80px" and "2001" give def. def
// itself may lie outside the bounds, which lets a caller use -1 to detect a bad value.
long long Number(const TiXmlElement* e, const char* name, long long def, long long lo, long long hi) {
  const char* v = e->Attribute(name);
  if (!v || !*v) return def;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would make a
  // good number fail.
  errno = 0;
  long long n = std::strtoll(v, &end, 10);
  if (errno || *end || n < lo || n > hi) return def;
  return n;
}

// An unknown type becomes 1, not the nearest valid one: 500 and -3 both give 1.
int ClampType(int t) { return t >= 0 && t < CReportScheme::kReportTypeCount ? t : 1; }

}  // namespace

CReportScheme* CReportScheme::Instance() {
  static CReportScheme* p = new CReportScheme();
  return p;
}

// Fills in the built-in types at once, so the heads can be read before Construct has run.
CReportScheme::CReportScheme() { ResetToDefaults(); }

void CReportScheme::GetDefaultHeads(int iReportType, CHeadInfoArray& aHeads) {
  aHeads.RemoveAll();
  for (int k : DefaultKinds(ClampType(iReportType))) {
    T_HeadInfo h = Head(k, kKinds[k].width);
    aHeads.Add(h);
  }
}

// Also removes the user's own heads, since all three maps are cleared before the built-in types
// are filled in.
void CReportScheme::ResetToDefaults() {
  m_mapHeads.clear();
  m_mapFixed.clear();
  m_mapUserHeadNames.clear();
  for (int t = 0; t < kReportTypeCount; ++t) {
    GetDefaultHeads(t, m_mapHeads[t]);
    m_mapFixed[t] = kFixedColumns;
  }
}

// Collects everything in local maps and replaces the scheme only at the end, so a false return
// leaves it as it was. After a successful load, built-in types that the file does not name have
// their defaults.
bool CReportScheme::LoadFromBytes(const std::string& bytes) {
  TiXmlDocument doc;
  const bool read =
      ReadXmlText(doc, bytes, TIXML_ENCODING_UTF8, XmlReadBounds{16u << 20, kMaxXmlNesting, true}) == XmlReadResult::Ok;
  const TiXmlElement* root = read ? doc.RootElement() : nullptr;
  if (!root || std::string(root->Value()) != GetXmlRootElement()) return false;
  std::map<int, CHeadInfoArray> heads;
  std::map<int, int> fixed;
  std::map<int, CString> userNames;
  for (const TiXmlElement* r = root->FirstChildElement("report"); r; r = r->NextSiblingElement("report")) {
    // Types from kReportTypeCount up are the user's heads, at most kMaxUserHeads numbers; a
    // missing or bad type comes back as -1 and the report is skipped.
    const long long t = Number(r, "type", -1, 0, kReportTypeCount + kMaxUserHeads - 1);
    // The first report of a type wins; later ones are ignored.
    if (t < 0 || heads.count(static_cast<int>(t))) continue;
    if (t >= kReportTypeCount) {
      // a user's head has its own name
      const char* name = r->Attribute("name");
      if (!name || !*name) continue;
      userNames[static_cast<int>(t)] = qtstr::FromUtf8(name);
    }
    // Creates the entry even if no column below is accepted, so such a report ends up with an
    // empty head and not with the defaults.
    CHeadInfoArray& a = heads[static_cast<int>(t)];
    for (const TiXmlElement* h = r->FirstChildElement("head"); h; h = h->NextSiblingElement("head")) {
      const char* name = h->Attribute("name");
      if (!name) continue;
      E_ReportHeader k = GetReportHeaderEType(qtstr::FromUtf8(name));
      // Unknown column names are dropped one by one; the rest of the report is kept.
      if (k == ERHCount) continue;
      bool repeated = false;
      // Compared by kind and not by name, so an old and a new name of the same column count as a
      // repeat.
      for (const T_HeadInfo& o : a) repeated = repeated || o.m_eReportHeader == k;
      if (repeated) continue;
      T_HeadInfo head = Head(k, static_cast<int>(Number(h, "width", kKinds[k].width, 0, 2000)));
      a.Add(head);
    }
    // Read after the columns because their number is the upper bound: with 5 columns, "7" falls
    // back to kFixedColumns. That default is not held to the bound here; GetReportHeadInfoList
    // cuts it when the head is read.
    fixed[static_cast<int>(t)] = static_cast<int>(Number(r, "fixed", kFixedColumns, 0, a.GetSize()));
  }
  ResetToDefaults();
  for (auto& [t, a] : heads) {
    m_mapHeads[t].Copy(a);
    m_mapFixed[t] = fixed[t];
  }
  m_mapUserHeadNames = std::move(userNames);
  return true;
}

// Answers false only when a file exists but cannot be read or parsed; a missing file is a normal
// start with defaults. Listeners are told in either case.
bool CReportScheme::Construct(const CString& StrUser) {
  m_StrPath = CPathFactory::GetGridHeadFilePath(StrUser);
  // Needed before the file is looked at: with a missing or refused file, the heads of the user
  // loaded before would otherwise stay.
  ResetToDefaults();
  const std::string native = qtsys::NativePath(m_StrPath.GetString());
  std::string bytes;
  std::error_code ec;
  bool ok = true;
  // With the error code passed in, a failed check does not throw and counts as no file.
  if (std::filesystem::exists(native, ec)) {
    if (!qtsys::ReadWholeFile(native, &bytes) || !LoadFromBytes(bytes)) {
      // Put aside because the next save writes to the same path.
      KeepRefusedFile(native, ".bad", KeepRefused::Copy);
      ok = false;
    }
  }
  NotifyAll();
  return ok;
}

bool CReportScheme::SaveDataToXml() {
  // The path is set by Construct; until then there is nowhere to save to.
  if (m_StrPath.IsEmpty()) return false;
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "grid_head");
  for (const auto& [t, a] : m_mapHeads) {
    // LinkEndChild takes over the element, so it is allocated here and not deleted.
    auto* r = new TiXmlElement("report");
    r->SetAttribute("type", t);
    // Only the user's heads carry a name, and LoadFromBytes skips one that has none; built-in
    // names come from kTypeNames.
    if (t >= kReportTypeCount) r->SetAttribute("name", qtstr::ToUtf8(HeadName(t)));
    r->SetAttribute("fixed", m_mapFixed[t]);
    for (const T_HeadInfo& h : a) {
      auto* e = new TiXmlElement("head");
      e->SetAttribute("name", qtstr::ToUtf8(h.m_StrHeadName));
      e->SetAttribute("width", h.m_iHeadWidth);
      r->LinkEndChild(e);
    }
    root->LinkEndChild(r);
  }
  const std::string native = qtsys::NativePath(m_StrPath.GetString());
  std::error_code ec;
  // An error here is not reported by itself; it shows when the save below fails.
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  return SaveTiXmlDoc(doc, m_StrPath.GetString());
}

void CReportScheme::GetReportHeadInfoList(int iReportType, CHeadInfoArray& aHeads, int& iFixedCols) {
  // A known user head keeps its number; any other number goes through ClampType, so a deleted
  // head's number gives the columns of type 1.
  const int t = m_mapUserHeadNames.count(iReportType) ? iReportType : ClampType(iReportType);
  aHeads.Copy(m_mapHeads[t]);
  // Never more fixed columns than there are columns: 3 fixed with 2 columns gives 2.
  iFixedCols = std::min<int>(m_mapFixed[t], static_cast<int>(aHeads.GetSize()));
}

E_ReportHeader CReportScheme::GetReportHeaderEType(const CString& StrName) {
  // Built once, on the first call. ERHCount serves as the "not found" answer, so callers must test
  // for it before indexing kKinds.
  static const std::map<CString, int> byName = [] {
    std::map<CString, int> m;
    for (int k = 0; k < ERHCount; ++k) m.emplace(CString(kKinds[k].name), k);
    // the names the two warrant columns had before, as stored head files may hold them
    m.emplace(CString(u"扩展列49"), 49);
    m.emplace(CString(u"扩展列60"), 60);
    return m;
  }();
  auto it = byName.find(StrName);
  return it == byName.end() ? ERHCount : static_cast<E_ReportHeader>(it->second);
}

CString CReportScheme::GetReportHeaderCnName(E_ReportHeader eKind) {
  return eKind >= 0 && eKind < ERHCount ? CString(kKinds[eKind].name) : CString();
}

int CReportScheme::GetReportColDefaultWidth(E_ReportHeader eKind) {
  return eKind >= 0 && eKind < ERHCount ? kKinds[eKind].width : 60;
}

bool CReportScheme::IsFuture(int iReportType) { return IsFutureType(iReportType); }
bool CReportScheme::IsHKMerch(int iReportType) { return IsHKType(iReportType); }
bool CReportScheme::IsFuture(const CMerch* pMerch) {
  // The market's type is tested with the same numbers as the report types; a merch without a
  // market answers false.
  return pMerch && pMerch->m_pMarket && IsFutureType(pMerch->m_pMarket->m_MarketInfo.m_iMarketType);
}
bool CReportScheme::IsHKMerch(const CMerch* pMerch) {
  return pMerch && pMerch->m_pMarket && IsHKType(pMerch->m_pMarket->m_MarketInfo.m_iMarketType);
}

void CReportScheme::SaveColumnWidth(int iReportType, int iColumn, int iWidth) {
  CHeadInfoArray& a = m_mapHeads[ClampType(iReportType)];
  // A bad column or a negative width changes nothing and saves nothing; a width of 0 is accepted.
  if (iColumn < 0 || iColumn >= a.GetSize() || iWidth < 0) return;
  a[iColumn].m_iHeadWidth = iWidth;
  // Each accepted change writes the whole file, and listeners are not told.
  SaveDataToXml();
}

void CReportScheme::GetValiateReportHeads(int iReportType, CHeadInfoArray& aHeads) {
  int fixed = 0;
  GetReportHeadInfoList(iReportType, aHeads, fixed);
}

CString CReportScheme::GetReportTypeCnName(int iReportType) {
  return iReportType >= 0 && iReportType < kReportTypeCount ? CString(kTypeNames[iReportType]) : CString();
}

void CReportScheme::GetAllReportHeadData(std::map<int, CHeadInfoArray>& mapOut, int) {
  mapOut.clear();
  for (const auto& [t, a] : m_mapHeads) mapOut[t].Copy(a);
}

CString CReportScheme::HeadName(int iType) const {
  if (iType >= 0 && iType < kReportTypeCount) return CString(kTypeNames[iType]);
  auto it = m_mapUserHeadNames.find(iType);
  return it == m_mapUserHeadNames.end() ? CString() : it->second;
}

void CReportScheme::GetAllHeadNames(CArray<CString, const CString&>& aNames) {
  aNames.RemoveAll();
  for (const auto& [t, a] : m_mapHeads)
    if (const CString name = HeadName(t); !name.IsEmpty()) aNames.Add(name);
}

void CReportScheme::GetAllReportHeadData(std::map<CString, T_HeadNode>& mapOut, int) {
  mapOut.clear();
  for (const auto& [t, a] : m_mapHeads) {
    // Empty for a user's head without a stored name; such a head is left out.
    const CString name = HeadName(t);
    if (name.IsEmpty()) continue;
    T_HeadNode& n = mapOut[name];
    n.m_aHeadInfos.Copy(a);
    n.m_iFixedCols = std::min<int>(m_mapFixed[t], static_cast<int>(a.GetSize()));
    // Set for the built-in types, which ReSetAllReportHeadData never deletes.
    n.m_iProtected = t < kReportTypeCount ? 1 : 0;
    n.m_iFlag = 1;
    // ReSetAllReportHeadData finds the head by this number; the map key serves only as the name of
    // a user's head.
    n.m_iReportType = t;
    n.m_StrHeadName = name;
  }
}

// valid is emptied first, so it must not be the same array as aHeads. Unknown names are dropped
// and names are brought to their present form; a width of 0 or less becomes the kind's default,
// whereas a file may store 0.
void CReportScheme::ValidColumns(const CHeadInfoArray& aHeads, CHeadInfoArray& valid) {
  valid.RemoveAll();
  for (const T_HeadInfo& h : aHeads) {
    E_ReportHeader k = GetReportHeaderEType(h.m_StrHeadName);
    if (k == ERHCount) continue;
    T_HeadInfo c = Head(k, h.m_iHeadWidth > 0 ? h.m_iHeadWidth : kKinds[k].width);
    valid.Add(c);
  }
}

// Takes an edited set of heads. Built-in types not given keep their columns, while the user's
// heads not given are removed.
void CReportScheme::ReSetAllReportHeadData(const std::map<CString, T_HeadNode>& mapIn) {
  std::map<int, CString> userNames;
  std::map<int, CHeadInfoArray> heads;
  std::map<int, int> fixed;
  for (const auto& [name, node] : mapIn) {
    const int t = node.m_iReportType;
    // Two entries with the same type number do not merge: the first in name order is taken.
    if (t < 0 || t >= kReportTypeCount + kMaxUserHeads || heads.count(t)) continue;
    if (t >= kReportTypeCount) {
      if (name.IsEmpty()) continue;
      userNames[t] = name;
    }
    ValidColumns(node.m_aHeadInfos, heads[t]);
    // Bounded by both kMaxFixedColumns and the columns that passed: a request for 10 on a head
    // with 3 valid columns gives at most 3.
    fixed[t] = std::clamp<int>(node.m_iFixedCols, 0, std::min<int>(kMaxFixedColumns, heads[t].GetSize()));
  }
  // the user's heads not given were deleted
  for (auto it = m_mapHeads.begin(); it != m_mapHeads.end();)
    if (it->first >= kReportTypeCount && !userNames.count(it->first)) {
      // The key is read from the iterator, so this must come before the erase that invalidates it.
      m_mapFixed.erase(it->first);
      it = m_mapHeads.erase(it);
    } else {
      ++it;
    }
  for (auto& [t, a] : heads) {
    m_mapHeads[t].Copy(a);
    m_mapFixed[t] = fixed[t];
  }
  // Moved only now, since the loop that deletes heads still looks names up in userNames.
  m_mapUserHeadNames = std::move(userNames);
  // Saved before listeners are told; they are told even if the save fails.
  SaveDataToXml();
  NotifyAll();
}

void CReportScheme::GetHead(bool, CHeadInfoArray& aHeads) {
  aHeads.RemoveAll();
  for (int k = 0; k < ERHCount; ++k) {
    T_HeadInfo h = Head(k, kKinds[k].width);
    aHeads.Add(h);
  }
}

// Gives the names not in aShown, in kind order. The comparison is by present name, so an old name
// in aShown does not hide its column.
void CReportScheme::GetHead(const CArray<CString, const CString&>& aShown, CArray<CString, const CString&>& aOthers) {
  aOthers.RemoveAll();
  for (const T_Kind& k : kKinds) {
    CString name(k.name);
    if (std::find(aShown.begin(), aShown.end(), name) == aShown.end()) aOthers.Add(name);
  }
}

void CReportScheme::ReSetAllReportHeadData(const std::map<int, CHeadInfoArray>& mapIn) {
  for (const auto& [t, a] : mapIn) {
    // This form carries no names, so it changes built-in types only and leaves the user's heads
    // alone.
    if (t < 0 || t >= kReportTypeCount) continue;
    CHeadInfoArray valid;
    ValidColumns(a, valid);
    m_mapHeads[t].Copy(valid);
    // the head keeps its fixed count as far as its new columns go
    auto kept = m_mapFixed.find(t);
    const int fixed = kept == m_mapFixed.end() ? kFixedColumns : kept->second;
    // A head with 3 fixed columns that now gets 2 columns has 2 fixed.
    m_mapFixed[t] = std::min<int>(fixed, static_cast<int>(valid.GetSize()));
  }
  SaveDataToXml();
  NotifyAll();
}

bool CReportScheme::IsExportNeedNegativeSign(E_ReportHeader eKind) {
  // the signed change columns keep their minus in an export
  return eKind == 14 || eKind == 15 || eKind == 16 || eKind == 25 || eKind == 75 || eKind == 154 ||
         (eKind >= 127 && eKind <= 151);
}

void CReportScheme::AddNotify(CReportSchemeNotify* p) {
  if (p && std::find(m_aNotifies.begin(), m_aNotifies.end(), p) == m_aNotifies.end()) m_aNotifies.Add(p);
}

void CReportScheme::DelNotify(CReportSchemeNotify* p) {
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i] == p) {
      m_aNotifies.RemoveAt(i);
      return;
    }
}

void CReportScheme::NotifyAll() {
  // A listener may add or remove listeners while it is being told, so the loop runs over a copy.
  // Each one is looked up again just before its call, so one removed meanwhile is not called, and
  // one added meanwhile waits for the next change.
  CArray<CReportSchemeNotify*, CReportSchemeNotify*> snapshot(m_aNotifies);
  for (CReportSchemeNotify* p : snapshot)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), p) != m_aNotifies.end()) p->OnReportHeadChanged();
}
