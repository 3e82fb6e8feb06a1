#include "Arbitrage.h"

#include <algorithm>
#include <memory>

#include "Merch.h"

// ---- the formula ----

namespace {

bool IsOperatorChar(char16_t c) {
  return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'(' || c == u')';
}
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A recursive-descent reader of the formula's grammar; names are runs of
// characters that are neither operators, parentheses nor spaces.
class CFormulaReader {
 public:
  CFormulaReader(const CString& StrText, std::vector<std::pair<CString, int>>* pNames)
      : m_text(StrText), m_pNames(pNames) {}

  bool Read() {
    Skip();
    if (m_pos >= m_text.GetLength()) return Fail(u"公式为空", 0);
    if (!Expression()) return false;
    Skip();
    if (m_pos < m_text.GetLength()) return Fail(u"多余的字符", m_pos);
    return true;
  }
  CString m_StrError;
  int m_iErrorPos = -1;

 private:
  static constexpr int kMaxDepth = 200;

  bool Fail(const char16_t* pszText, int iPos) {
    m_StrError = pszText;
    m_iErrorPos = iPos;
    return false;
  }
  void Skip() {
    while (m_pos < m_text.GetLength() && IsSpace(m_text[m_pos])) ++m_pos;
  }
  bool Expression() {
    if (!Term()) return false;
    for (Skip(); m_pos < m_text.GetLength() && (m_text[m_pos] == u'+' || m_text[m_pos] == u'-'); Skip()) {
      ++m_pos;
      if (!Term()) return false;
    }
    return true;
  }
  bool Term() {
    if (!Factor()) return false;
    for (Skip(); m_pos < m_text.GetLength() && (m_text[m_pos] == u'*' || m_text[m_pos] == u'/'); Skip()) {
      ++m_pos;
      if (!Factor()) return false;
    }
    return true;
  }
  bool Factor() {
    Skip();
    if (m_pos >= m_text.GetLength()) return Fail(u"表达式不完整", m_pos);
    if (++m_depth > kMaxDepth) return Fail(u"括号嵌套过深", m_pos);
    const char16_t c = m_text[m_pos];
    bool ok;
    if (c == u'-' || c == u'+') {
      ++m_pos;
      ok = Factor();
    } else if (c == u'(') {
      const int open = m_pos++;
      ok = Expression();
      if (ok) {
        Skip();
        if (m_pos >= m_text.GetLength() || m_text[m_pos] != u')') ok = Fail(u"缺少右括号", open);
        else ++m_pos;
      }
    } else if (IsOperatorChar(c)) {
      ok = Fail(u"缺少操作数", m_pos);
    } else {
      ok = Operand();
    }
    --m_depth;
    return ok;
  }
  bool Operand() {
    const int start = m_pos;
    while (m_pos < m_text.GetLength() && !IsOperatorChar(m_text[m_pos]) && !IsSpace(m_text[m_pos])) ++m_pos;
    const CString word = m_text.Mid(start, m_pos - start);
    bool number = !word.IsEmpty(), dot = false;
    for (int i = 0; i < word.GetLength() && number; ++i) {
      if (word[i] == u'.' && !dot) dot = true;
      else if (word[i] < u'0' || word[i] > u'9') number = false;
    }
    if (number && word != u".") return true;
    if (word == u"." || (word[0] >= u'0' && word[0] <= u'9')) return Fail(u"非法的数字", start);
    if (m_pNames) m_pNames->emplace_back(word, start);
    return true;
  }

  const CString& m_text;
  std::vector<std::pair<CString, int>>* m_pNames;
  int m_pos = 0, m_depth = 0;
};

}  // namespace

void CArbitrageFormula::AddSpecialVarName(const CString& StrName) {
  if (StrName.IsEmpty()) return;
  if (std::find(m_aSpecialNames.begin(), m_aSpecialNames.end(), StrName) == m_aSpecialNames.end())
    m_aSpecialNames.push_back(StrName);
}

bool CArbitrageFormula::Parse(std::vector<std::pair<CString, int>>* pNames) {
  CFormulaReader reader(m_StrFormula, pNames);
  const bool ok = reader.Read();
  m_StrError = ok ? CString() : reader.m_StrError;
  m_iErrorPos = ok ? -1 : reader.m_iErrorPos;
  return ok;
}

bool CArbitrageFormula::TestFormula() { return Parse(nullptr); }

bool CArbitrageFormula::TestFormula(const VariableMap& mapVariables) {
  std::vector<std::pair<CString, int>> names;
  if (!Parse(&names)) return false;
  for (const auto& [name, pos] : names) {
    auto it = mapVariables.find(name);
    if (it == mapVariables.end() || !it->second) {
      m_StrError.Format(u"未知的商品变量 %s", name.GetString());
      m_iErrorPos = pos;
      return false;
    }
  }
  return true;
}

bool CArbitrageFormula::GetUnInitializedVariables(VariableMap& mapOut) {
  std::vector<std::pair<CString, int>> names;
  if (!Parse(&names)) return false;
  for (const auto& [name, pos] : names) mapOut.emplace(name, nullptr);
  return true;
}

// ---- the model ----

CArbitrage& CArbitrage::operator=(const CArbitrage& Other) {
  if (this == &Other) return *this;
  for (int i = 0; i < 3; ++i) {
    T_ArbitrageMerch& mine = Leg(i);
    const T_ArbitrageMerch& theirs = Other.Leg(i);
    std::unique_ptr<CArbitrageFormula> copy(theirs.m_pFormula ? new CArbitrageFormula(*theirs.m_pFormula) : nullptr);
    delete mine.m_pFormula;
    mine.m_pFormula = copy.release();
    mine.m_pMerch = theirs.m_pMerch;
    mine.m_aOtherMerch = theirs.m_aOtherMerch;
  }
  m_eArbitrage = Other.m_eArbitrage;
  m_eArbPrice = Other.m_eArbPrice;
  m_iSaveDec = Other.m_iSaveDec;
  return *this;
}

CArbitrage::~CArbitrage() {
  for (int i = 0; i < 3; ++i) {
    delete Leg(i).m_pFormula;
    Leg(i).m_pFormula = nullptr;
  }
}

bool CArbitrage::IsEmpty() const { return !m_MerchA.m_pMerch && !m_MerchB.m_pMerch && !m_MerchC.m_pMerch; }

CString CArbitrage::GetShowName() const {
  const char16_t* sign = m_eArbPrice == EAPDiff ? u"-" : u"/";
  CString name;
  const int legs = IsNeedCMerch() ? 3 : 2;
  for (int i = 0; i < legs; ++i) {
    if (i > 0) name += sign;
    const CMerch* merch = Leg(i).m_pMerch;
    name += merch ? merch->m_StrMerchName : CString(u"-");
  }
  return name;
}

void CArbitrage::GetOtherMerchs(std::vector<CMerch*>& aOut) const {
  aOut.clear();
  for (int i = 0; i < 3; ++i)
    for (CMerch* m : Leg(i).m_aOtherMerch)
      if (m && std::find(aOut.begin(), aOut.end(), m) == aOut.end()) aOut.push_back(m);
}

namespace {
CString FormulaText(const T_ArbitrageMerch& Leg) { return Leg.m_pFormula ? Leg.m_pFormula->GetFormula() : CString(); }
}  // namespace

bool CArbitrage::operator==(const CArbitrage& Other) const {
  if (m_eArbitrage != Other.m_eArbitrage || m_eArbPrice != Other.m_eArbPrice) return false;
  const int legs = IsNeedCMerch() ? 3 : 2;
  for (int i = 0; i < legs; ++i)
    if (Leg(i).m_pMerch != Other.Leg(i).m_pMerch || FormulaText(Leg(i)) != FormulaText(Other.Leg(i))) return false;
  return true;
}

bool CArbitrage::operator<(const CArbitrage& Other) const {
  const int order = GetShowName().Compare(Other.GetShowName());
  if (order != 0) return order < 0;
  if (m_eArbitrage != Other.m_eArbitrage) return m_eArbitrage < Other.m_eArbitrage;
  return m_eArbPrice < Other.m_eArbPrice;
}

// ---- the manager ----

namespace {
CArbitrageManage* s_pManage = nullptr;
}

CArbitrageManage* CArbitrageManage::Instance() {
  if (!s_pManage) s_pManage = new CArbitrageManage;
  return s_pManage;
}

void CArbitrageManage::DelInstance() {
  delete s_pManage;
  s_pManage = nullptr;
}

int CArbitrageManage::Find(const CArbitrage& Arbitrage) const {
  for (size_t i = 0; i < m_aArbitrages.size(); ++i)
    if (m_aArbitrages[i] == Arbitrage) return static_cast<int>(i);
  return -1;
}

bool CArbitrageManage::AddArbitrage(const CArbitrage& Arbitrage) {
  if (Arbitrage.IsEmpty() || Find(Arbitrage) >= 0) return false;
  m_aArbitrages.push_back(Arbitrage);
  const std::vector<CArbitrageNotify*> notifies = m_aNotifies;
  for (CArbitrageNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) n->OnArbitrageAdd(Arbitrage);
  return true;
}

bool CArbitrageManage::ModifyArbitrage(const CArbitrage& Before, const CArbitrage& After) {
  const int at = Find(Before);
  if (at < 0) return false;
  const int other = Find(After);
  if (other >= 0 && other != at) return false;  // it would hold the model twice
  const CArbitrage before = m_aArbitrages[static_cast<size_t>(at)];
  m_aArbitrages[static_cast<size_t>(at)] = After;
  const std::vector<CArbitrageNotify*> notifies = m_aNotifies;
  for (CArbitrageNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) n->OnArbitrageModify(before, After);
  return true;
}

bool CArbitrageManage::DelArbitrage(const CArbitrage& Arbitrage) {
  const int at = Find(Arbitrage);
  if (at < 0) return false;
  const CArbitrage gone = m_aArbitrages[static_cast<size_t>(at)];
  m_aArbitrages.erase(m_aArbitrages.begin() + at);
  const std::vector<CArbitrageNotify*> notifies = m_aNotifies;
  for (CArbitrageNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) n->OnArbitrageDel(gone);
  return true;
}

void CArbitrageManage::GetArbitrageDatasByMerch(CMerch* pMerch, std::vector<CArbitrage>& aOut) const {
  aOut.clear();
  if (!pMerch) return;
  for (const CArbitrage& a : m_aArbitrages) {
    std::vector<CMerch*> others;
    a.GetOtherMerchs(others);
    const bool leg = a.m_MerchA.m_pMerch == pMerch || a.m_MerchB.m_pMerch == pMerch ||
                     (a.IsNeedCMerch() && a.m_MerchC.m_pMerch == pMerch);
    if (leg || std::find(others.begin(), others.end(), pMerch) != others.end()) aOut.push_back(a);
  }
}

void CArbitrageManage::GetArbitrageMerchs(std::vector<CMerch*>& aOut) const {
  aOut.clear();
  auto add = [&](CMerch* m) {
    if (m && std::find(aOut.begin(), aOut.end(), m) == aOut.end()) aOut.push_back(m);
  };
  for (const CArbitrage& a : m_aArbitrages) {
    for (int i = 0; i < (a.IsNeedCMerch() ? 3 : 2); ++i) add(a.Leg(i).m_pMerch);
    std::vector<CMerch*> others;
    a.GetOtherMerchs(others);
    for (CMerch* m : others) add(m);
  }
}

void CArbitrageManage::AddNotify(CArbitrageNotify* pNotify) {
  if (pNotify && std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) == m_aNotifies.end())
    m_aNotifies.push_back(pNotify);
}

void CArbitrageManage::DelNotify(CArbitrageNotify* pNotify) {
  m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}
