/*
 * Parses and evaluates price formulas, values spreads of two or three merchs, and keeps the user's
 * list of such spreads on disk. A CArbitrage holds legs A, B and C; a leg is worth its merch's
 * price or the result of a formula that CFormulaReader evaluates. GetPrice feeds realtime quotes,
 * and CombineArbitrageKLine feeds bars, through the same CalcLegValue and CalcSpread.
 * CArbitrageManage is one shared object: Initialize must give it a centre before models can load,
 * since merchs are found through it. Adding, changing or deleting a model saves the file before
 * the listeners hear of it.
 */
#include "Arbitrage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AbsCenterManager.h"
#include "AlarmCenterNew.h"
#include "CodePage.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "RefusedFile.h"
#include "RealtimePrice.h"
#include "UtilTool.h"
#include "XmlValue.h"
#include "XmlReader.h"

#include <tinyxml.h>

// ---- the formula ----

namespace {

// Parentheses count as operators here, so they also end a name: "A(" reads as the name A and then
// a bracket.
bool IsOperatorChar(char16_t c) {
  return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'(' || c == u')';
}
// Other space characters, such as the full-width one, are not skipped and become part of a name.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A recursive-descent reader of the formula's grammar; names are runs of
// characters that are neither operators, parentheses nor spaces.
class CFormulaReader {
 public:
  // The text is held by reference and must outlive the reader. Both pointers may be null: pNames
  // collects each name with its position, repeats included, and pLookup supplies the values.
  CFormulaReader(const CString& StrText, std::vector<std::pair<CString, int>>* pNames,
                 const CArbitrageFormula::ValueLookup* pLookup = nullptr)
      : m_text(StrText), m_pNames(pNames), m_pLookup(pLookup) {}

  // Expression stops at the first character it cannot use, so leftover text has to be checked
  // here: "A B" reads A, then fails at position 2.
  bool Read() {
    Skip();
    if (m_pos >= m_text.GetLength()) return Fail(u"公式为空", 0);
    if (!Expression(m_value)) return false;
    Skip();
    if (m_pos < m_text.GetLength()) return Fail(u"多余的字符", m_pos);
    return true;
  }
  CString m_StrError;
  int m_iErrorPos = -1;
  double m_value = 0.0;
  bool m_bNoValue = false;  // a name without a value, or a division by zero

 private:
  // Bounds the recursion, and with it the stack. It counts the Factor calls in progress, signs as
  // well as brackets: "--A" takes three levels.
  static constexpr int kMaxDepth = 200;

  // Returns false so that a caller can fail in one statement. The callers pass a false straight up
  // without setting a new error, so the first error found is the one reported.
  bool Fail(const char16_t* pszText, int iPos) {
    m_StrError = pszText;
    m_iErrorPos = iPos;
    return false;
  }
  void Skip() {
    while (m_pos < m_text.GetLength() && IsSpace(m_text[m_pos])) ++m_pos;
  }
  // The loop folds from the left, so "9-3-2" gives (9-3)-2 = 4. Since Term takes in * and / first,
  // "2+3*4" gives 14.
  bool Expression(double& v) {
    if (!Term(v)) return false;
    for (Skip(); m_pos < m_text.GetLength() && (m_text[m_pos] == u'+' || m_text[m_pos] == u'-'); Skip()) {
      const bool minus = m_text[m_pos++] == u'-';
      double r = 0.0;
      if (!Term(r)) return false;
      v = minus ? v - r : v + r;
    }
    return true;
  }
  bool Term(double& v) {
    if (!Factor(v)) return false;
    for (Skip(); m_pos < m_text.GetLength() && (m_text[m_pos] == u'*' || m_text[m_pos] == u'/'); Skip()) {
      const bool divide = m_text[m_pos++] == u'/';
      double r = 0.0;
      if (!Factor(r)) return false;
      // A zero divisor marks the result as having no value but lets reading go on, so the rest of
      // the text is still checked. A syntax test, where names stand for 0, therefore accepts
      // "A/B".
      if (divide && r == 0.0) m_bNoValue = true;
      v = divide ? (r != 0.0 ? v / r : 0.0) : v * r;
    }
    return true;
  }
  // A sign binds tighter than * and /, and may be repeated: "-2*3" is (-2)*3, and "A*-B" is
  // accepted.
  bool Factor(double& v) {
    Skip();
    if (m_pos >= m_text.GetLength()) return Fail(u"表达式不完整", m_pos);
    // This return leaves the count raised, which does no harm because the failure ends the whole
    // read.
    if (++m_depth > kMaxDepth) return Fail(u"括号嵌套过深", m_pos);
    const char16_t c = m_text[m_pos];
    bool ok;
    if (c == u'-' || c == u'+') {
      ++m_pos;
      ok = Factor(v);
      if (c == u'-') v = -v;
    } else if (c == u'(') {
      // The position of the opening bracket is kept for the error: "(A+B" is reported at 0, not at
      // the end of the text.
      const int open = m_pos++;
      ok = Expression(v);
      if (ok) {
        Skip();
        if (m_pos >= m_text.GetLength() || m_text[m_pos] != u')') ok = Fail(u"缺少右括号", open);
        else ++m_pos;
      }
    } else if (IsOperatorChar(c)) {
      // Reached by an operator where a value should begin: "A+*B" fails at position 2, and "()" at
      // position 1.
      ok = Fail(u"缺少操作数", m_pos);
    } else {
      ok = Operand(v);
    }
    --m_depth;
    return ok;
  }
  bool Operand(double& v) {
    // Factor has already ruled out the end of the text, spaces and operators at this position, so
    // the word holds at least one character and word[0] below is valid.
    const int start = m_pos;
    while (m_pos < m_text.GetLength() && !IsOperatorChar(m_text[m_pos]) && !IsSpace(m_text[m_pos])) ++m_pos;
    const CString word = m_text.Mid(start, m_pos - start);
    // A number is made of digits with at most one point, so "12", "1.5" and ".5" pass. Exponents
    // do not: "1e5" is refused further down.
    bool number = !word.IsEmpty(), dot = false;
    for (int i = 0; i < word.GetLength() && number; ++i) {
      if (word[i] == u'.' && !dot) dot = true;
      else if (word[i] < u'0' || word[i] > u'9') number = false;
    }
    if (number && word != u".") {
      v = std::strtod(CStringA(word).GetString(), nullptr);
      return true;
    }
    // A name cannot begin with a digit; "3M" is reported as a bad number instead of being looked
    // up.
    if (word == u"." || (word[0] >= u'0' && word[0] <= u'9')) return Fail(u"非法的数字", start);
    if (m_pNames) m_pNames->emplace_back(word, start);
    float f = 0.f;
    // A name that the lookup does not know makes the result void, not the syntax wrong. With no
    // lookup the name reads as 0 and nothing is marked.
    if (m_pLookup && !(*m_pLookup)(word, f)) m_bNoValue = true;
    v = f;
    return true;
  }

  const CString& m_text;
  std::vector<std::pair<CString, int>>* m_pNames;
  const CArbitrageFormula::ValueLookup* m_pLookup;
  int m_pos = 0, m_depth = 0;
};

}  // namespace

void CArbitrageFormula::AddSpecialVarName(const CString& StrName) {
  if (StrName.IsEmpty()) return;
  if (std::find(m_aSpecialNames.begin(), m_aSpecialNames.end(), StrName) == m_aSpecialNames.end())
    m_aSpecialNames.push_back(StrName);
}

// Works without a lookup, so it judges the syntax alone. A success clears the error left by an
// earlier call and sets the position back to -1.
bool CArbitrageFormula::Parse(std::vector<std::pair<CString, int>>* pNames) {
  CFormulaReader reader(m_StrFormula, pNames);
  const bool ok = reader.Read();
  m_StrError = ok ? CString() : reader.m_StrError;
  m_iErrorPos = ok ? -1 : reader.m_iErrorPos;
  return ok;
}

bool CArbitrageFormula::TestFormula() { return Parse(nullptr); }

// Reads the text anew on each call and leaves the stored error alone. The calculation runs in
// double, and the result is tested again after narrowing because a finite double can exceed the
// float range. fOut is then already written, so callers must go by the return value.
bool CArbitrageFormula::Calc(const ValueLookup& Lookup, float& fOut) const {
  CFormulaReader reader(m_StrFormula, nullptr, &Lookup);
  if (!reader.Read() || reader.m_bNoValue || !std::isfinite(reader.m_value)) return false;
  fOut = static_cast<float>(reader.m_value);
  return std::isfinite(fOut);
}

// Checks the syntax first, then that each name maps to a non-null merch. The first name that does
// not is reported with its position in the formula.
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
  // emplace does not replace an existing entry, so a name the caller has already bound to a merch
  // keeps it; new names come in with null.
  for (const auto& [name, pos] : names) mapOut.emplace(name, nullptr);
  return true;
}

// ---- the model ----

CArbitrage& CArbitrage::operator=(const CArbitrage& Other) {
  // Without this test, assigning a model to itself would go through the delete below on its own
  // formulas.
  if (this == &Other) return *this;
  for (int i = 0; i < 3; ++i) {
    T_ArbitrageMerch& mine = Leg(i);
    const T_ArbitrageMerch& theirs = Other.Leg(i);
    // Each leg owns its formula, so it is cloned, while merch pointers are shared. The clone is
    // made before the old formula is deleted: if the allocation throws, this leg still has a valid
    // one.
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

// True only when all three legs lack a merch; a half-filled model is not empty.
bool CArbitrage::IsEmpty() const { return !m_MerchA.m_pMerch && !m_MerchB.m_pMerch && !m_MerchC.m_pMerch; }

// Joins the leg names with the sign of the price mode: "A-B" for a difference, "A/B/C" for a
// three-leg ratio. operator< sorts by this text.
CString CArbitrage::GetShowName() const {
  const char16_t* sign = m_eArbPrice == EAPDiff ? u"-" : u"/";
  CString name;
  const int legs = IsNeedCMerch() ? 3 : 2;
  for (int i = 0; i < legs; ++i) {
    if (i > 0) name += sign;
    name += LegName(Leg(i).m_pMerch);
  }
  return name;
}

CString CArbitrage::LegName(const CMerch* pMerch) {
  // the full name: a short name may be shared by several merchs
  return pMerch ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch, EGMMNameFirst) : CString(u"-");
}

// Collects merchs without repeats or nulls, in a stable order: the legs first if asked for, then
// the extra merchs of legs A, B and C. The extra lists of all three legs are read even in a
// two-leg model.
void CArbitrage::GetOtherMerchs(std::vector<CMerch*>& aOut, bool bIncludeLegs) const {
  aOut.clear();
  if (bIncludeLegs)
    for (int i = 0; i < (IsNeedCMerch() ? 3 : 2); ++i)
      if (CMerch* m = Leg(i).m_pMerch; m && std::find(aOut.begin(), aOut.end(), m) == aOut.end()) aOut.push_back(m);
  for (int i = 0; i < 3; ++i)
    for (CMerch* m : Leg(i).m_aOtherMerch)
      if (m && std::find(aOut.begin(), aOut.end(), m) == aOut.end()) aOut.push_back(m);
}

namespace {
// Makes a missing formula and an empty one compare equal, matching CalcLegValue, which treats both
// as the merch's own value.
CString FormulaText(const T_ArbitrageMerch& Leg) { return Leg.m_pFormula ? Leg.m_pFormula->GetFormula() : CString(); }
}  // namespace

// Precision and the extra merch lists are left out of the identity. Models that differ only there
// count as the same one, so AddArbitrage refuses the second, while ModifyArbitrage can still
// change them in place.
bool CArbitrage::operator==(const CArbitrage& Other) const {
  if (m_eArbitrage != Other.m_eArbitrage || m_eArbPrice != Other.m_eArbPrice) return false;
  const int legs = IsNeedCMerch() ? 3 : 2;
  for (int i = 0; i < legs; ++i)
    if (Leg(i).m_pMerch != Other.Leg(i).m_pMerch || FormulaText(Leg(i)) != FormulaText(Other.Leg(i))) return false;
  return true;
}

// Sorts by the shown name, then by model and price mode. Formulas are not compared, so two models
// can be unequal under == with neither less than the other; an ordered set would merge them.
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

// Unlike Instance, does not create the manager; the result is null before the first Instance call
// and after DelInstance.
CArbitrageManage* CArbitrageManage::Existing() { return s_pManage; }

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
  // A model without merchs, or one equal to a stored one, is refused before anything is saved or
  // announced.
  if (Arbitrage.IsEmpty() || Find(Arbitrage) >= 0) return false;
  m_aArbitrages.push_back(Arbitrage);
  SaveChanges();
  // A listener may add or remove listeners while it is being called. The loop therefore walks a
  // copy, and looks each pointer up in the live list first so that one removed meanwhile is not
  // called. Those added during the round wait for the next change.
  const std::vector<CArbitrageNotify*> notifies = m_aNotifies;
  for (CArbitrageNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) n->OnArbitrageAdd(Arbitrage);
  return true;
}

bool CArbitrageManage::ModifyArbitrage(const CArbitrage& Before, const CArbitrage& After) {
  const int at = Find(Before);
  if (at < 0) return false;
  // Finding the model itself is allowed: a change of precision alone leaves After equal to the
  // stored entry, so other == at.
  const int other = Find(After);
  if (other >= 0 && other != at) return false;  // it would hold the model twice
  // Copied from the list before the slot is overwritten. The stored entry is used rather than the
  // argument because == ignores precision, so the two may differ.
  const CArbitrage before = m_aArbitrages[static_cast<size_t>(at)];
  m_aArbitrages[static_cast<size_t>(at)] = After;
  SaveChanges();
  if (m_pAlarmCenter) m_pAlarmCenter->OnArbitrageChanged(before, After);
  const std::vector<CArbitrageNotify*> notifies = m_aNotifies;
  for (CArbitrageNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) n->OnArbitrageModify(before, After);
  return true;
}

bool CArbitrageManage::DelArbitrage(const CArbitrage& Arbitrage) {
  const int at = Find(Arbitrage);
  if (at < 0) return false;
  // The argument may refer to the very element being erased, so what follows works on this copy.
  const CArbitrage gone = m_aArbitrages[static_cast<size_t>(at)];
  m_aArbitrages.erase(m_aArbitrages.begin() + at);
  SaveChanges();
  if (m_pAlarmCenter) m_pAlarmCenter->OnArbitrageRemoved(gone);
  const std::vector<CArbitrageNotify*> notifies = m_aNotifies;
  for (CArbitrageNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) n->OnArbitrageDel(gone);
  return true;
}

// A merch matches as a leg or as an extra merch of a leg. Leg C's merch counts only in a three-leg
// model.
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

// The manager keeps the bare pointer and does not own it. A listener must call DelNotify before it
// is destroyed; adding it twice has no effect.
void CArbitrageManage::AddNotify(CArbitrageNotify* pNotify) {
  if (pNotify && std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) == m_aNotifies.end())
    m_aNotifies.push_back(pNotify);
}

void CArbitrageManage::DelNotify(CArbitrageNotify* pNotify) {
  m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}

// ---- prices ----

bool CArbitrage::CalcSpread(const float* pfLegs, float& fOut) const {
  const float a = pfLegs[0], b = pfLegs[1];
  double v;
  if (IsNeedCMerch()) {
    const float c = pfLegs[2];
    if (m_eArbPrice == EAPDiff)
      v = static_cast<double>(a) - 2.0 * b + c;
    else if (b == 0.f)
      return false;
    else
      v = (static_cast<double>(a) + c) / (2.0 * b);
  } else {
    if (m_eArbPrice == EAPDiff)
      v = static_cast<double>(a) - b;
    else if (b == 0.f)
      return false;
    else
      v = static_cast<double>(a) / b;
  }
  fOut = static_cast<float>(v);
  return std::isfinite(fOut);
}

// The caller's Value function decides which price is meant, so quotes and bars share this code. A
// leg with no formula text takes its merch's value directly.
bool CArbitrage::CalcLegValue(int iLeg, const std::function<bool(CMerch*, float&)>& Value, float& fOut) const {
  if (iLeg < 0 || iLeg > 2) return false;
  const T_ArbitrageMerch& leg = Leg(iLeg);
  if (!leg.m_pMerch) return false;
  if (!leg.m_pFormula || leg.m_pFormula->GetFormula().IsEmpty()) return Value(leg.m_pMerch, fOut);
  // by market and code; the merch's name is taken as an alias
  auto named = [&](const CMerch* m, const CString& StrName) {
    return m && (m->GetMerchCodeVarName().CompareNoCase(StrName) == 0 || m->GetMerchVarName().CompareNoCase(StrName) == 0);
  };
  // Names are matched without regard to case, the leg's own merch before the extra ones, and the
  // first match decides. A name that matches none returns false, which makes Calc fail for the
  // whole leg.
  auto lookup = [&](const CString& StrName, float& f) {
    if (named(leg.m_pMerch, StrName)) return Value(leg.m_pMerch, f);
    for (CMerch* m : leg.m_aOtherMerch)
      if (named(m, StrName)) return Value(m, f);
    return false;
  };
  return leg.m_pFormula->Calc(lookup, fOut);
}

namespace {

// A quote field of a merch; 0 counts as none.
bool ArbitrageQuote(const CMerch* pMerch, float (*field)(const CRealtimePrice&), float& fOut) {
  if (!pMerch || !pMerch->m_pRealtimePrice) return false;
  fOut = field(*pMerch->m_pRealtimePrice);
  return fOut != 0.f && std::isfinite(fOut);
}

float QuoteLast(const CRealtimePrice& p) { return p.m_fPriceNew; }
float QuoteOpen(const CRealtimePrice& p) { return p.m_fPriceOpen; }
float QuotePrevClose(const CRealtimePrice& p) { return p.m_fPricePrevClose; }
float QuotePrevSettle(const CRealtimePrice& p) { return p.m_fPricePrevSettle; }
float QuoteAverage(const CRealtimePrice& p) { return p.m_fPriceAvg; }
float QuoteBid(const CRealtimePrice& p) { return p.GetBuyPrice(); }
float QuoteAsk(const CRealtimePrice& p) { return p.GetSellPrice(); }

}  // namespace

float CArbitrage::GetPrice(int iHead) const {
  const int legs = IsNeedCMerch() ? 3 : 2;
  for (int i = 0; i < legs; ++i)
    if (!Leg(i).m_pMerch) return KArbitragePriceNone;
  // the field each leg enters with: long legs (A, C) and the short leg (B)
  auto spread = [&](float (*longField)(const CRealtimePrice&), float (*shortField)(const CRealtimePrice&)) {
    float values[3] = {0.f, 0.f, 0.f};
    for (int i = 0; i < legs; ++i) {
      float (*field)(const CRealtimePrice&) = i == 1 ? shortField : longField;
      auto value = [field](CMerch* m, float& f) { return ArbitrageQuote(m, field, f); };
      if (!CalcLegValue(i, value, values[i])) return KArbitragePriceNone;
    }
    float out;
    return CalcSpread(values, out) ? out : KArbitragePriceNone;
  };
  switch (iHead) {
    // Buying the spread pays the ask for A and C and receives the bid for B; the quote spread
    // below is the reverse. With A at 100/101 and B at 50/51, the differences are 101 - 50 = 51
    // and 100 - 51 = 49.
    case EAHCounterSpread: return spread(QuoteAsk, QuoteBid);
    case EAHQuoteSpread: return spread(QuoteBid, QuoteAsk);
    case EAHLatestSpread: return spread(QuoteLast, QuoteLast);
    case EAHSpreadChange: {
      // In ratio mode this is the difference between two ratios, not a percentage. Both sides must
      // exist, or the none marker would enter the subtraction as if it were a price.
      const float now = spread(QuoteLast, QuoteLast), before = spread(QuotePrevClose, QuotePrevClose);
      return now == KArbitragePriceNone || before == KArbitragePriceNone ? KArbitragePriceNone : now - before;
    }
    case EAHPriceA:
    case EAHPriceB:
    case EAHPriceC: {
      // Relies on the three price heads being consecutive values. The result is the merch's own
      // last price, with the leg's formula left out; C in a two-leg model gives none.
      const int leg = iHead - EAHPriceA;
      float f;
      return leg < legs && ArbitrageQuote(Leg(leg).m_pMerch, QuoteLast, f) ? f : KArbitragePriceNone;
    }
    case EAHOpenSpread: return spread(QuoteOpen, QuoteOpen);
    case EAHPreCloseSpread: return spread(QuotePrevClose, QuotePrevClose);
    case EAHPreSettleSpread: return spread(QuotePrevSettle, QuotePrevSettle);
    case EAHSettleSpread: return spread(QuoteAverage, QuoteAverage);
    default: return KArbitragePriceNone;
  }
}

// ---- XML ----

namespace {

const char* const kArbLegElements[3] = {"LegA", "LegB", "LegC"};

// A null merch is written as market -1 with an empty code, which ArbitrageMerchFromXml turns down
// again.
void ArbitrageMerchToXml(TiXmlElement& e, const CMerch* pMerch) {
  e.SetAttribute("market", pMerch ? pMerch->m_iMarketId : -1);
  SetXmlText(&e, "code", pMerch ? pMerch->m_StrMerchCode : CString());
}

CMerch* ArbitrageMerchFromXml(const TiXmlElement& e, CAbsCenterManager* pCenter) {
  int market = -1;
  if (!pCenter || e.QueryIntAttribute("market", &market) != TIXML_SUCCESS) return nullptr;
  const CString code = GetXmlText(&e, "code");
  if (code.IsEmpty() || code.GetLength() > 32) return nullptr;
  CMerch* merch = nullptr;
  return pCenter->GetMerchManager().FindMerch(code, market, merch) ? merch : nullptr;
}

}  // namespace

// Writes only the legs the model uses, so whatever leg C holds in a two-leg model is not stored.
// Indent and line breaks are switched off to get the text on one line.
CString CArbitrage::ToXml() const {
  TiXmlElement root(KArbitrageXmlElement);
  root.SetAttribute("model", m_eArbitrage);
  root.SetAttribute("spread", m_eArbPrice);
  root.SetAttribute("precision", m_iSaveDec);
  for (int i = 0; i < (IsNeedCMerch() ? 3 : 2); ++i) {
    const T_ArbitrageMerch& leg = Leg(i);
    TiXmlElement e(kArbLegElements[i]);
    ArbitrageMerchToXml(e, leg.m_pMerch);
    if (leg.m_pFormula) SetXmlText(&e, "formula", leg.m_pFormula->GetFormula());
    for (const CMerch* m : leg.m_aOtherMerch) {
      if (!m) continue;
      TiXmlElement other("Merch");
      ArbitrageMerchToXml(other, m);
      e.InsertEndChild(other);
    }
    root.InsertEndChild(e);
  }
  TiXmlPrinter printer;
  printer.SetIndent("");
  printer.SetLineBreak("");
  root.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

bool CArbitrage::FromXml(const TiXmlElement* pElement, CAbsCenterManager* pCenter) {
  if (!pElement || std::strcmp(pElement->Value(), KArbitrageXmlElement) != 0) return false;
  // Everything is read into a local model and assigned at the end, so a refused element leaves
  // this object as it was.
  CArbitrage read;
  if (pElement->QueryIntAttribute("model", &read.m_eArbitrage) != TIXML_SUCCESS ||
      pElement->QueryIntAttribute("spread", &read.m_eArbPrice) != TIXML_SUCCESS ||
      pElement->QueryIntAttribute("precision", &read.m_iSaveDec) != TIXML_SUCCESS)
    return false;
  if ((read.m_eArbitrage != EABTwoMerch && read.m_eArbitrage != EABThreeMerch) ||
      (read.m_eArbPrice != EAPDiv && read.m_eArbPrice != EAPDiff) || read.m_iSaveDec < 1 || read.m_iSaveDec > 4)
    return false;
  const int legs = read.IsNeedCMerch() ? 3 : 2;
  for (int i = 0; i < legs; ++i) {
    const TiXmlElement* e = pElement->FirstChildElement(kArbLegElements[i]);
    if (!e) return false;
    T_ArbitrageMerch& leg = read.Leg(i);
    leg.m_pMerch = ArbitrageMerchFromXml(*e, pCenter);
    if (!leg.m_pMerch) return false;
    // The same merch may not serve as two legs.
    for (int j = 0; j < i; ++j)
      if (read.Leg(j).m_pMerch == leg.m_pMerch) return false;
    int others = 0;
    for (const TiXmlElement* m = e->FirstChildElement("Merch"); m; m = m->NextSiblingElement("Merch")) {
      // Exactly the maximum is still accepted; one more refuses the whole model.
      if (++others > KMaxArbitrageOtherMerchs) return false;
      CMerch* merch = ArbitrageMerchFromXml(*m, pCenter);
      if (!merch) return false;
      leg.m_aOtherMerch.push_back(merch);
    }
    if (e->Attribute("formula")) {
      const CString text = GetXmlText(e, "formula");
      if (text.GetLength() > KMaxArbitrageFormulaLength) return false;
      // Held by a smart pointer until the checks are passed, so that the early return frees it;
      // after release the leg owns it.
      auto formula = std::make_unique<CArbitrageFormula>();
      formula->SetFormula(text);
      // Only the syntax is tested. A name that fits none of the leg's merchs still loads, and
      // shows up later as a leg without a value.
      if (!text.IsEmpty() && !formula->TestFormula()) return false;
      formula->AddSpecialVarName(leg.m_pMerch->GetMerchCodeVarName());
      for (CMerch* m : leg.m_aOtherMerch) formula->AddSpecialVarName(m->GetMerchCodeVarName());
      leg.m_pFormula = formula.release();
    }
  }
  *this = read;
  return true;
}

// ---- the manager's files and bars ----

void CArbitrageManage::Initialize(CAbsCenterManager* pCenter, CAlarmCenterNew* pAlarmCenter) {
  m_pCenter = pCenter;
  m_pAlarmCenter = pAlarmCenter;
  const CString user = pCenter ? pCenter->GetUserName() : CString();
  m_StrSavePath = user.IsEmpty() ? CString() : CPathFactory::GetArbitragePath(user);
  if (!m_StrSavePath.IsEmpty() && LoadArbitrageFile(m_StrSavePath)) return;
  if (!m_StrSavePath.IsEmpty() && PathFileExists(m_StrSavePath.GetString())) {
    // refused: kept aside, so that the next save does not write over it
    KeepRefusedFile(qtsys::NativePath(m_StrSavePath.GetString()), ".bad", KeepRefused::Move);
  }
  LoadArbitrageFile(CPathFactory::GetArbitragePublicPath());
}

// A call from a centre other than the attached one is ignored. The models go because their merch
// pointers were found through that centre. They are cleared without saving, and the path is
// emptied so that a later change cannot write the emptied list over the user's file.
void CArbitrageManage::DetachCenter(const CAbsCenterManager* pCenter) {
  if (!pCenter || m_pCenter != pCenter) return;
  m_pCenter = nullptr;
  m_aArbitrages.clear();
  m_StrSavePath.Empty();
}

// The list is replaced only once the file has been read; a false leaves it untouched. A valid root
// without entries is a success, so a user who deleted every model does not get the public list
// back.
bool CArbitrageManage::LoadArbitrageFile(const CString& StrPath) {
  TiXmlDocument doc;
  CString error;
  if (!LoadXmlFile(doc, StrPath, error)) {
    if (PathFileExists(StrPath.GetString()))
      TRACE(u"Arbitrage file %s refused: %s\n", StrPath.GetString(), error.GetString());
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Value(), GetXmlRootElement()) != 0) {
    TRACE(u"Arbitrage file %s refused: no XMLDATA root\n", StrPath.GetString());
    return false;
  }
  std::vector<CArbitrage> read;
  for (const TiXmlElement* e = root->FirstChildElement(KArbitrageXmlElement); e;
       e = e->NextSiblingElement(KArbitrageXmlElement)) {
    if (static_cast<int>(read.size()) >= KMaxArbitrages) break;
    CArbitrage a;
    if (!a.FromXml(e, m_pCenter)) continue;  // a leg this installation does not know, or a bad entry
    if (std::find(read.begin(), read.end(), a) == read.end()) read.push_back(a);
  }
  m_aArbitrages = std::move(read);
  return true;
}

bool CArbitrageManage::SaveArbitrageFile(const CString& StrPath) const {
  if (StrPath.IsEmpty()) return false;
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "arbitrage");
  for (const CArbitrage& a : m_aArbitrages) {
    TiXmlDocument one;
    // ToXml returns text, so each model is parsed back into an element; InsertEndChild puts a copy
    // of it into the document, and the temporary one may go.
    ReadXmlText(one, qtstr::ToUtf8(a.ToXml()), TIXML_ENCODING_UTF8);
    if (one.RootElement()) root->InsertEndChild(*one.RootElement());
  }
  return SaveTiXmlDoc(doc, StrPath.GetString());
}

// A failed write is only traced: the change stays in memory and the next one tries again.
void CArbitrageManage::SaveChanges() const {
  if (!m_StrSavePath.IsEmpty() && !SaveArbitrageFile(m_StrSavePath))
    TRACE(u"Arbitrage file %s could not be written\n", m_StrSavePath.GetString());
}

namespace {

// Equal times count as out of order. An empty series, or one with a single bar, passes.
bool ArbitrageBarsAscending(const CArray<CKLine>& bars) {
  for (INT_PTR i = 1; i < bars.GetSize(); ++i)
    if (!(bars[i - 1].m_TimeCurrent < bars[i].m_TimeCurrent)) return false;
  return true;
}

}  // namespace

// Builds three lists that share one index: leg A, leg B and the spread; leg C has no list of its
// own. False means a leg without a merch, or a merch whose series is missing or out of order. True
// can still come with empty lists, when no time is common to all.
bool CArbitrageManage::CombineArbitrageKLine(const CArbitrage& Arbitrage,
                                             const std::map<CMerch*, CArray<CKLine>>& mapKLines, CArray<CKLine>& aOut1,
                                             CArray<CKLine>& aOut2, CArray<CKLine>& aOut3) const {
  aOut1.RemoveAll();
  aOut2.RemoveAll();
  aOut3.RemoveAll();
  std::vector<CMerch*> merchs;
  Arbitrage.GetOtherMerchs(merchs, true);
  const int legs = Arbitrage.IsNeedCMerch() ? 3 : 2;
  for (int i = 0; i < legs; ++i)
    if (!Arbitrage.Leg(i).m_pMerch) return false;
  std::map<CMerch*, const CArray<CKLine>*> series;
  for (CMerch* m : merchs) {
    auto it = mapKLines.find(m);
    if (it == mapKLines.end() || !ArbitrageBarsAscending(it->second)) return false;
    series[m] = &it->second;
  }
  const CArray<CKLine>& first = *series[Arbitrage.Leg(0).m_pMerch];
  std::map<CMerch*, const CKLine*> at;
  // Leg A's bars set the times, and a time counts only if every merch has a bar there. With A at
  // 1, 2, 3 and B at 2, 3, 4, bars come out for 2 and 3.
  for (INT_PTR i = 0; i < first.GetSize(); ++i) {
    const CGmtTime t = first[i].m_TimeCurrent;
    bool complete = true;
    for (const auto& [m, bars] : series) {
      const long k = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(*bars, t);
      // The search returns a bar at or after t, so an equal time has to be checked for separately.
      if (k < 0 || k >= bars->GetSize() || (*bars)[k].m_TimeCurrent != t) {
        complete = false;  // this merch has no bar at that time: no spread bar
        break;
      }
      at[m] = &(*bars)[k];
    }
    if (!complete) continue;
    // the legs' values of one bar field, and their spread
    float legValue[3][3] = {};  // field (open, close, average) x leg
    float spread[3];
    bool ok = true;
    for (int f = 0; f < 3 && ok; ++f) {
      auto value = [&](CMerch* m, float& v) {
        const CKLine& k = *at[m];
        // Unlike a realtime quote, a price of 0 is a valid value here; only non-finite ones drop
        // the bar.
        v = f == 0 ? k.m_fPriceOpen : f == 1 ? k.m_fPriceClose : k.m_fPriceAvg;
        return std::isfinite(v);
      };
      for (int l = 0; l < legs && ok; ++l) ok = Arbitrage.CalcLegValue(l, value, legValue[f][l]);
      if (ok) {
        float v[3] = {legValue[f][0], legValue[f][1], legValue[f][2]};
        ok = Arbitrage.CalcSpread(v, spread[f]);
      }
    }
    if (!ok) continue;
    auto legBar = [&](int l) {
      // Starts from the merch's own bar, so time, volume, hold and amount stay the merch's, while
      // the prices are replaced by the leg's calculated values.
      CKLine k = *at[Arbitrage.Leg(l).m_pMerch];
      k.m_fPriceOpen = legValue[0][l];
      k.m_fPriceClose = legValue[1][l];
      k.m_fPriceAvg = legValue[2][l];
      // High and low come from the three calculated values. The merchs' own extremes need not fall
      // at the same moment, and a formula that subtracts would turn a high into a low.
      k.m_fPriceHigh = std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
      k.m_fPriceLow = std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
      return k;
    };
    aOut1.Add(legBar(0));
    aOut2.Add(legBar(1));
    CKLine s;
    s.m_TimeCurrent = t;
    s.m_fPriceOpen = spread[0];
    s.m_fPriceClose = spread[1];
    s.m_fPriceAvg = spread[2];
    // With a spread that opens at 5, closes at 7 and averages 6, the high is 7 and the low 5.
    s.m_fPriceHigh = std::max({spread[0], spread[1], spread[2]});
    s.m_fPriceLow = std::min({spread[0], spread[1], spread[2]});
    // A starting value for the minimum below, which at least two legs then replace. Volume and
    // hold follow the scarcest leg, so 300 and 120 give 120, while amounts are added up.
    s.m_fVolume = s.m_fHold = FLT_MAX;
    for (int l = 0; l < legs; ++l) {
      const CKLine& k = *at[Arbitrage.Leg(l).m_pMerch];
      s.m_fVolume = std::min(s.m_fVolume, k.m_fVolume);
      s.m_fHold = std::min(s.m_fHold, k.m_fHold);
      s.m_fAmount += k.m_fAmount;
    }
    aOut3.Add(s);
  }
  return true;
}
