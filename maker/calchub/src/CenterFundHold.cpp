// The fund holdings of every stock, one data set from the quote server: GBK
// text, one fund record a line, "market,code,fund name,current holding,company
// ratio,fund ratio,previous holding,listed share". Read whole or not at all,
// within bounds; it replaces the data centre's map and each merch whose
// records changed is told (kind 33, the answer's type). A whole answer is kept
// as the offline folder's FundHold.dat, which an offline start reads back.
//
// Thread contract: UI thread only, like the market tree.
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "CenterManager.h"
#include "FileSystem.h"
#include "Merch.h"
#include "MmiRespIndex.h"
#include "PathFactory.h"
#include "TextCoding.h"
#include "TraceLog.h"

namespace {

constexpr size_t kMaxFundHoldBytes = 8u << 20;
constexpr int kMaxFundRecords = 200000;
constexpr int kMaxFundsPerMerch = 100;
constexpr int kMaxFundNameLength = 64;

bool SameFunds(const CFundHoldArray& a, const CFundHoldArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i].m_StrFundName != b[i].m_StrFundName || a[i].m_fHold != b[i].m_fHold ||
        a[i].m_fCompanyRatio != b[i].m_fCompanyRatio || a[i].m_fFundRatio != b[i].m_fFundRatio ||
        a[i].m_fPrevHold != b[i].m_fPrevHold || a[i].m_fListedShare != b[i].m_fListedShare)
      return false;
  return true;
}

// One number of a record: finite, not negative.
bool FundFigure(const CString& StrText, float& fOut) {
  std::string s;
  for (int i = 0; i < StrText.GetLength(); ++i) {
    const char16_t c = StrText[i];
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-')) return false;
    s.push_back(static_cast<char>(c));
  }
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0 || v > 3.0e38) return false;
  fOut = static_cast<float>(v);
  return true;
}

}  // namespace

bool CCenterManager::MergeFundHolds(const CMmiRespFundHold& Resp) {
  CheckUiThread("MergeFundHolds");
  if (!Resp.m_pData || Resp.m_uiDataLen == 0 || Resp.m_uiDataLen > kMaxFundHoldBytes) return false;
  const std::string bytes(reinterpret_cast<const char*>(Resp.m_pData), Resp.m_uiDataLen);
  if (!ReadFundHolds(bytes)) return false;
  const CString path = CPathFactory::GetFundHoldFileFullName();
  const std::string native = qtsys::NativePath(path.GetString());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  if (!qtsys::WriteFileAtomically(native, bytes))
    CTraceLog::Ptr()->TraceLog(u"calchub: writing the fund holdings to %s failed; the old file stays", path);
  return true;
}

bool CCenterManager::LoadFundHoldsForOffline() {
  CheckUiThread("LoadFundHoldsForOffline");
  const std::string native = qtsys::NativePath(CPathFactory::GetFundHoldFileFullName().GetString());
  std::error_code ec;
  const auto size = std::filesystem::file_size(native, ec);
  if (ec || size == 0 || size > kMaxFundHoldBytes) return false;
  std::string bytes;
  return qtsys::ReadWholeFile(native, &bytes) && bytes.size() <= kMaxFundHoldBytes && ReadFundHolds(bytes);
}

bool CCenterManager::ReadFundHolds(const std::string& bytes) {
  std::u16string wide;
  if (!Gbk32ToUnicode(std::string(bytes.c_str()).c_str(), wide)) return false;
  const CString all(wide.c_str(), static_cast<int>(wide.size()));

  CFundHoldMap read;
  int records = 0;
  for (int pos = 0; pos < all.GetLength();) {
    int end = all.Find(u'\n', pos);
    if (end < 0) end = all.GetLength();
    CString line = all.Mid(pos, end - pos);
    pos = end + 1;
    line.Trim();
    if (line.IsEmpty()) continue;
    std::vector<CString> f;
    for (int at = 0; at <= line.GetLength() && f.size() <= 8;) {
      int comma = line.Find(u',', at);
      if (comma < 0) comma = line.GetLength();
      f.push_back(line.Mid(at, comma - at));
      at = comma + 1;
    }
    // a broken file is refused whole: the holdings already read stay as they were
    if (f.size() != 8 || ++records > kMaxFundRecords) return false;
    f[2].Trim();
    if (f[2].IsEmpty() || f[2].GetLength() > kMaxFundNameLength) return false;
    T_FundHold h;
    h.m_StrFundName = f[2];
    if (!FundFigure(f[3], h.m_fHold) || !FundFigure(f[4], h.m_fCompanyRatio) || !FundFigure(f[5], h.m_fFundRatio) ||
        !FundFigure(f[6], h.m_fPrevHold) || !FundFigure(f[7], h.m_fListedShare))
      return false;
    float market = 0;
    if (!FundFigure(f[0], market) || market != std::floor(market) || market > 65535) return false;
    CMerch* merch = FindMerch(static_cast<int32_t>(market), f[1]);
    if (!merch) continue;  // a merch the tree lacks
    CFundHoldArray& funds = read[merch];
    if (funds.GetSize() >= kMaxFundsPerMerch) return false;
    funds.Add(h);
  }
  std::vector<CMerch*> changed;
  for (const auto& [merch, funds] : read)
    if (auto it = m_mapFundHold.find(merch); it == m_mapFundHold.end() || !SameFunds(it->second, funds))
      changed.push_back(merch);
  for (const auto& [merch, funds] : m_mapFundHold)
    if (!read.count(merch)) changed.push_back(merch);
  m_mapFundHold.swap(read);
  for (CMerch* m : changed) PostDataNotify(EDNKMerchData, m, ECTRespFundHold);
  return true;
}
