/*
 * Watches prices and bars and tells the registered receivers when a merch, an arbitrage spread or
 * a formula over a block of merchs meets its alarm conditions. The data centre calls the nested
 * listener, which hands price updates to OnMerchPriceUpdate and bar updates to EvaluateFormulars;
 * both remember the last outcome per condition, so that an alarm fires on the change and not on
 * each tick. Editing methods change the alarm maps and then call Notify, which renews the attended
 * merchs before the receivers hear of it. ToXml and FromXml keep the whole set per user, and
 * loading replaces the alarms only after the file has been read through.
 */
#include "AlarmCenterNew.h"

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "BlockManager.h"
#include "CodePage.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "FinanceData.h"
#include "IndexOutArray.h"
#include "IoViewListner.h"
#include "IndexContentXml.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "RefusedFile.h"
#include "RealtimePrice.h"
#include "XmlValue.h"
#include "XmlReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// ---- records ----

bool CAlarmConditions::operator==(const CAlarmConditions& o) const {
  return m_fPriceUp == o.m_fPriceUp && m_fPriceDown == o.m_fPriceDown && m_fRiseRate == o.m_fRiseRate &&
         m_fChangeHand == o.m_fChangeHand && m_fTrendCross == o.m_fTrendCross && m_fFallRate == o.m_fFallRate &&
         m_iFlag == o.m_iFlag;
}

// Looks at the six numbers only: conditions with a non-zero m_iFlag but no limits still count as
// empty, although operator== tells them apart.
bool CAlarmConditions::IsEmpty() const {
  return m_fPriceUp == 0.f && m_fPriceDown == 0.f && m_fRiseRate == 0.f && m_fChangeHand == 0.f && m_fTrendCross == 0.f &&
         m_fFallRate == 0.f;
}

// Order and identity of formulas within a set: names differing only in case are the same formula.
// GetNames follows this order, so the joined text does not depend on the order in which formulas
// were added.
bool T_FormularNameLess::operator()(const CFormularContent* a, const CFormularContent* b) const {
  return a->m_StrName.CompareNoCase(b->m_StrName) < 0;
}

// Deep copy: each set owns its own clones. The self-assignment test is needed because Clear frees
// the formulas that would then be cloned.
T_AlarmFormularCdts& T_AlarmFormularCdts::operator=(const T_AlarmFormularCdts& o) {
  if (this == &o) return *this;
  Clear();
  m_bOn = o.m_bOn;
  m_iNum = o.m_iNum;
  m_iCycle = o.m_iCycle;
  for (const CFormularContent* f : o.m_aFormulars) m_aFormulars.insert(f->Clone());
  return *this;
}

T_AlarmFormularCdts::~T_AlarmFormularCdts() { Clear(); }

void T_AlarmFormularCdts::Clear() {
  for (CFormularContent* f : m_aFormulars) delete f;
  m_aFormulars.clear();
}

// The joined names, such as "KDJ&MACD", serve as the key of a set within its block:
// GetFormularCdts, DelFormularAlarms and BeFormularCdtExsit compare this text without regard to
// case.
CString T_AlarmFormularCdts::GetNames() const {
  CString names;
  for (const CFormularContent* f : m_aFormulars) {
    if (!names.IsEmpty()) names += u"&";
    names += f->m_StrName;
  }
  return names;
}

// Stores a clone, so the caller keeps its own object. A formula of the same name is replaced,
// which lets newer parameters or text take the place of the old ones.
void T_AlarmFormularCdts::AddFormular(const CFormularContent& Content) {
  CFormularContent* copy = Content.Clone();
  // The lookup goes by name, not by address, so the fresh clone finds an older formula. That one
  // must leave before the insert, which would otherwise refuse the clone as a duplicate.
  auto it = m_aFormulars.find(copy);
  if (it != m_aFormulars.end()) {
    delete *it;
    m_aFormulars.erase(it);
  }
  m_aFormulars.insert(copy);
}

// ---- the data centre's side ----

class CAlarmCenterNew::CListener : public CIoViewListner {
 public:
  explicit CListener(CAlarmCenterNew& Owner) : m_owner(Owner) {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { m_owner.OnMerchPriceUpdate(pMerch); }
  void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag*) override { m_owner.OnMerchPriceUpdate(pMerch); }
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int) override { m_owner.OnMerchKLineUpdate(pMerch); }
  // Answers from the owner's current maps on each call: a merch counts when it has its own alarm,
  // is a leg of a watched arbitrage, or belongs to a block whose formula alarm is on.
  bool IsAttendMerchData(CMerch* pMerch, DWORD) override {
    if (m_owner.m_mapMerchAlarms.count(pMerch)) return true;
    for (const auto& [arb, c] : m_owner.m_mapArbitrageAlarms) {
      std::vector<CMerch*> merchs;
      arb->GetOtherMerchs(merchs, true);
      if (std::find(merchs.begin(), merchs.end(), pMerch) != merchs.end()) return true;
    }
    for (const auto& [block, cdts] : m_owner.m_mapFormularAlarms) {
      if (!cdts.m_bOn) continue;
      const T_Block* current = CUserBlockManager::Instance()->GetBlock(block->m_StrName);
      // Both the kept copy of the block and the user's present block of that name are searched,
      // since the block may have been edited since the alarm was set. EvaluateFormulars makes the
      // final choice between them.
      for (const T_Block* b : {static_cast<const T_Block*>(block), current})
        if (b && std::find(b->m_aMerchs.begin(), b->m_aMerchs.end(), pMerch) != b->m_aMerchs.end()) return true;
    }
    return false;
  }
  bool IsAttendMerchPush(CMerch* pMerch) override { return IsAttendMerchData(pMerch, 0); }
  // No list of its own: it is asked about every merch (IsAttendMerchData), so
  // that it hears of alarms added later; the pushes come through the owner
  // list (SyncAttends).

 private:
  CAlarmCenterNew& m_owner;
};

CAlarmCenterNew::CAlarmCenterNew(CAbsCenterManager* pCenter) : m_pCenter(pCenter) {
  m_pListener = std::make_unique<CListener>(*this);
  if (m_pCenter) m_pCenter->AddViewListener(m_pListener.get());
}

// The arbitrage manager and the data centre are detached first, so that neither keeps a pointer to
// this object or its listener. The arbitrages are map keys held as raw pointers and have to be
// freed by hand.
CAlarmCenterNew::~CAlarmCenterNew() {
  if (CArbitrageManage* m = CArbitrageManage::Existing()) m->DetachAlarmCenter(this);
  if (m_pCenter) {
    m_pCenter->RemoveSmartAttendMerchs(KAlarmAttendOwner);
    m_pCenter->RemoveViewListener(m_pListener.get());
  }
  for (auto& [arb, c] : m_mapArbitrageAlarms) delete arb;
}

// ---- switches and receivers ----

void CAlarmCenterNew::SyncAttends() {
  if (!m_pCenter) return;
  m_pCenter->RemoveSmartAttendMerchs(KAlarmAttendOwner);
  std::set<CMerch*> merchs;
  for (const auto& [m, c] : m_mapMerchAlarms) merchs.insert(m);
  for (const auto& [arb, c] : m_mapArbitrageAlarms) {
    std::vector<CMerch*> legs;
    arb->GetOtherMerchs(legs, true);
    merchs.insert(legs.begin(), legs.end());
  }
  for (CMerch* m : merchs) {
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;  // realtime prices
    m_pCenter->AddSmartAttendMerch(a, KAlarmAttendOwner);
  }
}

// bListChanged says that alarms were added, changed or removed, not just the switches; the attend
// list is then brought up to date before a receiver can react.
void CAlarmCenterNew::Notify(long lSubject, int iKind, bool bListChanged) {
  if (bListChanged) SyncAttends();
  // Receivers may add or remove receivers from inside the callback, so the loop runs over a copy
  // and looks each one up in the live list before calling it. The second lookup covers a receiver
  // that unregisters during OnAlarmStateChanged.
  const std::vector<CAlarmNotify*> notifies = m_aNotifies;
  for (CAlarmNotify* n : notifies) {
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) == m_aNotifies.end()) continue;  // gone meanwhile
    n->OnAlarmStateChanged(lSubject, iKind);
    if (bListChanged && std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
      n->OnAlarmListChanged();
  }
}

void CAlarmCenterNew::SetAlarmFlag(int iFlag) {
  m_iAlarmFlag = iFlag ? 1 : 0;
  Notify(0, EASKFlags, false);
}

void CAlarmCenterNew::SetPromptFlag(int iFlag) {
  m_iPromptFlag = iFlag ? 1 : 0;
  Notify(0, EASKFlags, false);
}

void CAlarmCenterNew::SetAlarmType(int iType) {
  m_iAlarmType = iType;
  Notify(0, EASKFlags, false);
}

void CAlarmCenterNew::AddNotify(CAlarmNotify* pNotify) {
  if (pNotify && std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) == m_aNotifies.end())
    m_aNotifies.push_back(pNotify);
}

void CAlarmCenterNew::DelNotify(CAlarmNotify* pNotify) {
  m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}

// ---- merch alarms ----

bool CAlarmCenterNew::GetMerchFixAlarms(CMerch* pMerch, CAlarmConditions& Out) const {
  auto it = m_mapMerchAlarms.find(pMerch);
  if (it == m_mapMerchAlarms.end()) return false;
  Out = it->second;
  return true;
}

// Refuses a null merch, a merch that already has an alarm (ModifyMerchAlarms is for that) and an
// addition beyond KMaxAlarms. Old edge states are dropped, so a condition that already holds fires
// at the next price.
bool CAlarmCenterNew::AddMerchAlarms(CMerch* pMerch, const CAlarmConditions& Conditions) {
  if (!pMerch || m_mapMerchAlarms.count(pMerch) || m_mapMerchAlarms.size() >= KMaxAlarms) return false;
  m_mapMerchAlarms[pMerch] = Conditions;
  m_mapStates.erase(pMerch);
  Notify(reinterpret_cast<long>(pMerch), EASKMerchChanged, true);
  return true;
}

bool CAlarmCenterNew::ModifyMerchAlarms(CMerch* pMerch, const CAlarmConditions& Conditions) {
  auto it = m_mapMerchAlarms.find(pMerch);
  if (it == m_mapMerchAlarms.end()) return false;
  it->second = Conditions;
  m_mapStates.erase(pMerch);  // the new numbers are watched from the next price
  Notify(reinterpret_cast<long>(pMerch), EASKMerchChanged, true);
  return true;
}

bool CAlarmCenterNew::DelMerchAlarms(CMerch* pMerch) {
  if (!m_mapMerchAlarms.erase(pMerch)) return false;
  m_mapStates.erase(pMerch);
  Notify(reinterpret_cast<long>(pMerch), EASKMerchRemoved, true);
  return true;
}

// Only the states of merchs are erased, one by one, because m_mapStates also holds those of the
// arbitrage alarms, which stay.
void CAlarmCenterNew::DelAllMerchAlarms() {
  for (const auto& [m, c] : m_mapMerchAlarms) m_mapStates.erase(m);
  m_mapMerchAlarms.clear();
  Notify(0, EASKAllCleared, true);
}

// ---- arbitrage alarms ----

namespace {
// The map is keyed by the address of the centre's own copy, while callers pass arbitrages of their
// own; hence a linear search that compares by value.
template <class Map>
auto FindArbitrageAlarm(Map& map, const CArbitrage& Arbitrage) {
  return std::find_if(map.begin(), map.end(), [&](const auto& e) { return *e.first == Arbitrage; });
}
}  // namespace

// The centre keeps a copy of its own, whose address is the alarm's identity from here on: map key,
// key of the edge states and subject given to receivers.
bool CAlarmCenterNew::AddArbitrageAlarms(const CArbitrage& Arbitrage, const CAlarmConditions& Conditions) {
  if (Arbitrage.IsEmpty() || FindArbitrageAlarm(m_mapArbitrageAlarms, Arbitrage) != m_mapArbitrageAlarms.end() ||
      m_mapArbitrageAlarms.size() >= KMaxAlarms)
    return false;
  auto* copy = new CArbitrage(Arbitrage);
  m_mapArbitrageAlarms[copy] = Conditions;
  Notify(reinterpret_cast<long>(copy), EASKMerchChanged, true);
  return true;
}

bool CAlarmCenterNew::ModifyArbitrageAlarms(const CArbitrage& Arbitrage, const CAlarmConditions& Conditions) {
  auto it = FindArbitrageAlarm(m_mapArbitrageAlarms, Arbitrage);
  if (it == m_mapArbitrageAlarms.end()) return false;
  it->second = Conditions;
  m_mapStates.erase(it->first);
  Notify(reinterpret_cast<long>(it->first), EASKMerchChanged, true);
  return true;
}

// The entry leaves the map before Notify, so that the renewed attend list no longer counts its
// legs, and the object is freed only after it, so that no new arbitrage can take the same address
// while receivers are still comparing it.
bool CAlarmCenterNew::DelArbitrageAlarms(const CArbitrage& Arbitrage) {
  auto it = FindArbitrageAlarm(m_mapArbitrageAlarms, Arbitrage);
  if (it == m_mapArbitrageAlarms.end()) return false;
  CArbitrage* gone = it->first;
  m_mapArbitrageAlarms.erase(it);
  m_mapStates.erase(gone);
  Notify(reinterpret_cast<long>(gone), EASKArbitrageRemoved, true);  // receivers compare the address only
  delete gone;
  return true;
}

void CAlarmCenterNew::OnArbitrageRemoved(const CArbitrage& Arbitrage) { DelArbitrageAlarms(Arbitrage); }

// The kept object is overwritten in place: its address, and with it the map key and the subject
// known to receivers, stays the same. The states are dropped because they describe the spread of
// the former legs.
void CAlarmCenterNew::OnArbitrageChanged(const CArbitrage& Before, const CArbitrage& After) {
  auto it = FindArbitrageAlarm(m_mapArbitrageAlarms, Before);
  if (it == m_mapArbitrageAlarms.end()) return;
  *it->first = After;
  m_mapStates.erase(it->first);
  Notify(reinterpret_cast<long>(it->first), EASKMerchChanged, true);
}

// ---- formula alarms ----

T_Block* CAlarmCenterNew::FindBlock(const CString& StrName) const {
  for (const auto& b : m_aBlocks)
    if (b->m_StrName == StrName) return b.get();
  return nullptr;
}

// Returns the centre's own copy of a block, one per name. The formula map is keyed by its address,
// so an existing copy is overwritten instead of replaced, and holding blocks through unique_ptr
// keeps the addresses steady when the vector grows.
T_Block* CAlarmCenterNew::KeepBlock(const T_Block& Block) {
  if (T_Block* b = FindBlock(Block.m_StrName)) {
    *b = Block;  // the latest merchs
    return b;
  }
  m_aBlocks.push_back(std::make_unique<T_Block>(Block));
  return m_aBlocks.back().get();
}

// The caller's block is used for its name only; the map is searched with the centre's own copy. A
// block can hold several sets, told apart by their joined names. Null when the block or the set is
// not held.
T_AlarmFormularCdts* CAlarmCenterNew::GetFormularCdts(T_Block* pBlock, const CString& StrNames) {
  if (!pBlock) return nullptr;
  T_Block* mine = FindBlock(pBlock->m_StrName);
  auto range = m_mapFormularAlarms.equal_range(mine);
  for (auto it = range.first; mine && it != range.second; ++it)
    if (it->second.GetNames().CompareNoCase(StrNames) == 0) return &it->second;
  return nullptr;
}

// Falls back on the kept copy, so an alarm can still be added to a block that the block manager no
// longer knows.
bool CAlarmCenterNew::AddFormularAlarms(const CString& StrBlockName, const T_AlarmFormularCdts& Cdts) {
  T_Block* block = CUserBlockManager::Instance()->GetBlock(StrBlockName);
  if (!block) block = FindBlock(StrBlockName);
  return AddFormularAlarms(block, Cdts);
}

// Refuses an empty set, a set the block already holds under the same names, and a block or an
// alarm beyond the limits. The map stores a copy of the set under the kept block.
bool CAlarmCenterNew::AddFormularAlarms(T_Block* pBlock, const T_AlarmFormularCdts& Cdts) {
  if (!pBlock || Cdts.m_aFormulars.empty() || GetFormularCdts(pBlock, Cdts.GetNames())) return false;
  if (!CanAddFormularAlarms({}, pBlock) || m_mapFormularAlarms.size() >= KMaxAlarms) return false;
  m_mapFormularAlarms.emplace(KeepBlock(*pBlock), Cdts);
  Notify(0, EASKFormular, true);
  return true;
}

// StrNames picks the set to change, Cdts is its new content. The new names may equal those of the
// set itself, as when only the cycle or the switch changes, but not those of another set of the
// block.
bool CAlarmCenterNew::ModifyFormularAlarms(T_Block* pBlock, const CString& StrNames, const T_AlarmFormularCdts& Cdts) {
  T_AlarmFormularCdts* held = GetFormularCdts(pBlock, StrNames);
  if (!held || Cdts.m_aFormulars.empty()) return false;
  const T_AlarmFormularCdts* other = GetFormularCdts(pBlock, Cdts.GetNames());
  if (other && other != held) return false;  // the block would hold it twice
  // Cdts may be the held set itself when the caller edited it in place through GetFormularCdts;
  // then there is nothing to copy.
  if (held != &Cdts) *held = Cdts;
  Notify(0, EASKFormular, true);
  return true;
}

bool CAlarmCenterNew::DelFormularAlarms(const CString& StrBlockName, const CString& StrNames) {
  T_Block* mine = FindBlock(StrBlockName);
  auto range = m_mapFormularAlarms.equal_range(mine);
  for (auto it = range.first; mine && it != range.second; ++it) {
    if (it->second.GetNames().CompareNoCase(StrNames) != 0) continue;
    m_mapFormularAlarms.erase(it);
    Notify(0, EASKFormular, true);
    return true;
  }
  return false;
}

void CAlarmCenterNew::DelAllFormularAlarms() {
  m_mapFormularAlarms.clear();
  m_mapFormularStates.clear();
  Notify(0, EASKFormular, true);
}

// The limit counts blocks, not sets: a block that already has an alarm is always accepted.
// aPending names blocks the caller is about to add. With A and B held and C and D pending, a
// question about D counts A, B and C, so D is accepted when the limit is above 3.
bool CAlarmCenterNew::CanAddFormularAlarms(const std::vector<T_Block*>& aPending, T_Block* pBlock) const {
  if (!pBlock) return false;
  std::set<CString> names;
  for (const auto& [block, cdts] : m_mapFormularAlarms) names.insert(block->m_StrName);
  if (names.count(pBlock->m_StrName)) return true;
  for (const T_Block* b : aPending)
    if (b) names.insert(b->m_StrName);
  names.erase(pBlock->m_StrName);
  return static_cast<int>(names.size()) < KMaxFormularAlarmBlocks;
}

// Tells whether the block already holds the set that results from toggling pFormular in Cdts. From
// "KDJ&MACD", toggling MACD looks for "KDJ", and toggling RSI looks for "KDJ&MACD&RSI". It works
// on a copy, so Cdts stays as it is.
bool CAlarmCenterNew::BeFormularCdtExsit(T_Block* pBlock, const T_AlarmFormularCdts& Cdts,
                                         const CFormularContent* pFormular) const {
  if (!pBlock || !pFormular) return false;
  T_AlarmFormularCdts switched = Cdts;
  auto it = std::find_if(switched.m_aFormulars.begin(), switched.m_aFormulars.end(), [&](const CFormularContent* f) {
    return f->m_StrName.CompareNoCase(pFormular->m_StrName) == 0;
  });
  if (it != switched.m_aFormulars.end()) {
    delete *it;
    switched.m_aFormulars.erase(it);
  } else {
    switched.AddFormular(*pFormular);
  }
  const CString names = switched.GetNames();
  T_Block* mine = FindBlock(pBlock->m_StrName);
  auto range = m_mapFormularAlarms.equal_range(mine);
  for (auto e = range.first; mine && e != range.second; ++e)
    if (e->second.GetNames().CompareNoCase(names) == 0) return true;
  return false;
}

// ---- evaluation ----

bool CAlarmCenterNew::Edge(const void* pSubject, int iCondition, bool bHolds) {
  int& state = m_mapStates[pSubject][iCondition];
  const bool fire = bHolds && state != 1;
  state = bHolds ? 1 : 2;
  return fire;
}

// Used for price alarms and for formula alarms alike. As in Notify, receivers may unregister
// during the calls, hence the copy and the lookup.
void CAlarmCenterNew::FireMerch(CMerch* pMerch, const CString& StrText) {
  const std::vector<CAlarmNotify*> notifies = m_aNotifies;
  for (CAlarmNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) n->OnMerchAlarm(pMerch, StrText);
}

void CAlarmCenterNew::FireArbitrage(CArbitrage* pArbitrage, const CString& StrText) {
  const std::vector<CAlarmNotify*> notifies = m_aNotifies;
  for (CAlarmNotify* n : notifies)
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
      n->OnArbitrageAlarm(pArbitrage, StrText);
}

namespace {

CString AlarmNumber(float f, int iDec) {
  CString fmt, out;
  // Builds the format first: 3 decimals give "%.3f" and 12.5 becomes "12.500". A negative count
  // falls back to 2 and anything above 6 is cut to 6.
  fmt.Format(u"%%.%df", iDec < 0 ? 2 : iDec > 6 ? 6 : iDec);
  out.Format(fmt.GetString(), static_cast<double>(f));
  return out;
}

}  // namespace

// While the alarm flag is 0 nothing is evaluated and the edge states stay as they were. A price
// update serves the merch's own alarm and then each arbitrage that has the merch as a leg.
void CAlarmCenterNew::OnMerchPriceUpdate(CMerch* pMerch) {
  if (!m_iAlarmFlag || !pMerch || !pMerch->m_pRealtimePrice) return;
  const CRealtimePrice& q = *pMerch->m_pRealtimePrice;
  const float price = q.m_fPriceNew;
  auto it = m_mapMerchAlarms.find(pMerch);
  // A price of 0 means there is no quote to judge; it would otherwise meet a lower limit at once.
  if (it != m_mapMerchAlarms.end() && price > 0.f) {
    const CAlarmConditions c = it->second;  // receivers may change the alarms
    const int dec = pMerch->m_iSaveDec;
    std::vector<CString> texts;
    // A limit of 0 is not watched, and the short circuit keeps Edge from recording a state for it.
    // The numbers 1 to 6 are the condition slots within the subject's states and must stay
    // distinct.
    if (c.m_fPriceUp > 0.f && Edge(pMerch, 1, price >= c.m_fPriceUp))
      texts.push_back(u"上破 " + AlarmNumber(c.m_fPriceUp, dec));
    if (c.m_fPriceDown > 0.f && Edge(pMerch, 2, price <= c.m_fPriceDown))
      texts.push_back(u"下破 " + AlarmNumber(c.m_fPriceDown, dec));
    if (c.m_fRiseRate != 0.f && q.m_fPricePrevClose > 0.f) {
      // Percent against the previous close: from 10 to 10.6 is a rise of 6, which meets a limit of
      // 5. The test above keeps out a division by 0.
      const float rise = (price - q.m_fPricePrevClose) / q.m_fPricePrevClose * 100.f;
      if (Edge(pMerch, 3, rise >= c.m_fRiseRate)) texts.push_back(u"涨幅超过 " + AlarmNumber(c.m_fRiseRate, 2) + u"%");
    }
    if (c.m_fFallRate > 0.f && q.m_fPricePrevClose > 0.f) {
      const float fall = (q.m_fPricePrevClose - price) / q.m_fPricePrevClose * 100.f;
      if (Edge(pMerch, 6, fall >= c.m_fFallRate)) texts.push_back(u"跌幅超过 " + AlarmNumber(c.m_fFallRate, 2) + u"%");
    }
    // Without finance data the share count is 0 and the turnover condition is skipped. Otherwise a
    // total volume of 500 on 10000 shares is 5 percent.
    const float shares = pMerch->m_pFinanceDataNew ? pMerch->m_pFinanceDataNew->GetCirculatingShares() : 0.f;
    if (c.m_fChangeHand > 0.f && shares > 0.f && Edge(pMerch, 4, q.m_fVolumeTotal / shares * 100.f >= c.m_fChangeHand))
      texts.push_back(u"换手率达到 " + AlarmNumber(c.m_fChangeHand, 2) + u"%");
    if (c.m_fTrendCross == 1.f && q.m_fPriceAvg > 0.f && price != q.m_fPriceAvg) {
      // Slot 5 does not go through Edge: it keeps the side of the average the price was last on, 1
      // above, -1 below, 0 unknown. The first price only records its side, and a price equal to
      // the average leaves it alone, so with an average of 10 the prices 9.9, 10, 10.1 report one
      // upward crossing.
      int& side = m_mapStates[pMerch][5];
      const int now = price > q.m_fPriceAvg ? 1 : -1;
      if (side != 0 && side != now) texts.push_back(now > 0 ? u"分时线上穿均线" : u"分时线下穿均线");
      side = now;
    }
    // The texts were gathered before any receiver is called, because a receiver may delete this
    // alarm; the remaining texts are then dropped.
    for (const CString& t : texts) {
      if (!m_mapMerchAlarms.count(pMerch)) break;
      FireMerch(pMerch, t);
    }
  }
  // The affected arbitrages are collected first, since receivers may change the map while alarms
  // fire; each is looked up again by address before it is used.
  std::vector<CArbitrage*> arbs;
  for (const auto& [arb, c] : m_mapArbitrageAlarms) {
    std::vector<CMerch*> merchs;
    arb->GetOtherMerchs(merchs, true);
    if (std::find(merchs.begin(), merchs.end(), pMerch) != merchs.end()) arbs.push_back(arb);
  }
  for (CArbitrage* arb : arbs) {
    auto a = m_mapArbitrageAlarms.find(arb);
    if (a == m_mapArbitrageAlarms.end()) continue;
    const CAlarmConditions c = a->second;
    const float spread = arb->GetPrice(EAHLatestSpread);
    if (spread == KArbitragePriceNone) continue;  // a leg without a quote: nothing known
    std::vector<CString> texts;
    // A spread can be negative, and so can its limits; therefore 0 alone means not watched, where
    // the merch prices ask for a limit above 0.
    if (c.m_fPriceUp != 0.f && Edge(arb, 1, spread >= c.m_fPriceUp))
      texts.push_back(u"价差上破 " + AlarmNumber(c.m_fPriceUp, arb->m_iSaveDec));
    if (c.m_fPriceDown != 0.f && Edge(arb, 2, spread <= c.m_fPriceDown))
      texts.push_back(u"价差下破 " + AlarmNumber(c.m_fPriceDown, arb->m_iSaveDec));
    for (const CString& t : texts) {
      if (!m_mapArbitrageAlarms.count(arb)) break;
      FireArbitrage(arb, t);
    }
  }
}

void CAlarmCenterNew::OnMerchKLineUpdate(CMerch* pMerch) {
  if (!m_iAlarmFlag || !pMerch) return;
  EvaluateFormulars(pMerch);
}

void CAlarmCenterNew::EvaluateFormulars(CMerch* pMerch) {
  // the cycles' base series and merge
  static const struct {
    E_KLineTypeBase base;
    long minutes;  // > 0: merged from one-minute bars
  } kCycles[6] = {{EKTBMinute, 0}, {EKTBDay, 0}, {EKTB5Min, 0}, {EKTBMinute, 15}, {EKTBMinute, 30}, {EKTBHour, 0}};
  std::vector<std::pair<CString, CString>> fired;  // block & formula, text
  for (auto& [block, cdts] : m_mapFormularAlarms) {
    if (!cdts.m_bOn || cdts.m_iCycle < 0 || cdts.m_iCycle > 5) continue;
    const T_Block* current = CUserBlockManager::Instance()->GetBlock(block->m_StrName);
    // The user's present block decides which merchs are covered; the kept copy serves only when
    // the block manager has no block of that name.
    const T_Block& b = current ? *current : *block;
    if (std::find(b.m_aMerchs.begin(), b.m_aMerchs.end(), pMerch) == b.m_aMerchs.end()) continue;
    long index = -1;
    CMerchKLineNode* node = nullptr;
    // Without bars for this cycle the set is passed over and its states stay unchanged, so missing
    // data does not count as a condition that ended.
    if (!pMerch->FindMerchKLineNode(kCycles[cdts.m_iCycle].base, index, node) || !node || node->m_KLines.IsEmpty())
      continue;
    // Declared outside the merge branch because bars may point to it while the formulas are
    // computed.
    CArray<CKLine> merged;
    const CArray<CKLine>* bars = &node->m_KLines;
    if (kCycles[cdts.m_iCycle].minutes > 0) {
      CMerchKLineNode::CombinMinuteN(pMerch, kCycles[cdts.m_iCycle].minutes, node->m_KLines, merged);
      bars = &merged;
    }
    // Each formula of the set is judged and reported by itself; the "&" in the names does not
    // require them to hold together.
    for (CFormularContent* f : cdts.m_aFormulars) {
      std::unique_ptr<T_IndexOutArray> out(formula_index(pMerch, f, *bars, nullptr));
      bool holds = false;
      if (out && out->iStatus == 1 && out->iIndexNum > 0) {
        // The last output line is the result and its newest point decides. 0, the two marker
        // values and non-finite numbers count as not holding.
        const T_IndexOut& line = out->index[out->iIndexNum - 1];
        const float v = line.iPointNum > 0 ? line.pPoint[line.iPointNum - 1] : 0.f;
        holds = v != 0.f && v != KIndexValueEmpty && v != KIndexValueNone && std::isfinite(v);
      }
      // The state belongs to merch, block and formula name and uses the values of Edge: newest
      // results 0, 1, 1, 0, 1 on successive updates fire twice.
      int& state = m_mapFormularStates[{pMerch, block->m_StrName + u"&" + f->m_StrName}];
      if (holds && state != 1) fired.emplace_back(block->m_StrName, u"公式预警 " + f->m_StrName);
      state = holds ? 1 : 2;
    }
  }
  // Fired only after the walk over m_mapFormularAlarms, since a receiver may add or delete formula
  // alarms and so invalidate the iteration.
  for (const auto& [blockName, text] : fired) FireMerch(pMerch, text);
}

// ---- alarms.xml ----

namespace {

void AlarmConditionsToXml(TiXmlElement& e, const CAlarmConditions& c) {
  SetXmlFloat(&e, "up", c.m_fPriceUp);
  SetXmlFloat(&e, "down", c.m_fPriceDown);
  SetXmlFloat(&e, "rise", c.m_fRiseRate);
  SetXmlFloat(&e, "turnover", c.m_fChangeHand);
  SetXmlFloat(&e, "cross", c.m_fTrendCross);
  SetXmlFloat(&e, "fall", c.m_fFallRate);
  e.SetAttribute("flag", c.m_iFlag);
}

// An absent attribute reads as 0, which leaves that condition unwatched. The result is false when
// a number is not finite, and the caller then skips the whole entry. The attribute names must
// match those in AlarmConditionsToXml.
bool AlarmConditionsFromXml(const TiXmlElement& e, CAlarmConditions& c) {
  c.m_fPriceUp = GetXmlFloat(&e, "up", 0.f);
  c.m_fPriceDown = GetXmlFloat(&e, "down", 0.f);
  c.m_fRiseRate = GetXmlFloat(&e, "rise", 0.f);
  c.m_fChangeHand = GetXmlFloat(&e, "turnover", 0.f);
  c.m_fTrendCross = GetXmlFloat(&e, "cross", 0.f);
  c.m_fFallRate = GetXmlFloat(&e, "fall", 0.f);
  c.m_iFlag = GetXmlInt(&e, "flag", 0);
  for (float f : {c.m_fPriceUp, c.m_fPriceDown, c.m_fRiseRate, c.m_fChangeHand, c.m_fTrendCross, c.m_fFallRate})
    if (!std::isfinite(f)) return false;
  return true;
}

}  // namespace

bool CAlarmCenterNew::ToXml() {
  const CString user = m_pCenter ? m_pCenter->GetUserName() : CString();
  return !user.IsEmpty() && ToXml(CPathFactory::GetAlarmMerchPath(user));
}

// The user's own file. False without a logged-in user name, for a missing file and for a refused
// one; only the last is moved aside.
bool CAlarmCenterNew::FromXml() {
  const CString user = m_pCenter ? m_pCenter->GetUserName() : CString();
  if (user.IsEmpty()) return false;
  const CString path = CPathFactory::GetAlarmMerchPath(user);
  if (FromXml(path)) return true;
  if (PathFileExists(path.GetString())) {
    // refused: kept aside, so that the next save does not write over it
    KeepRefusedFile(qtsys::NativePath(path.GetString()), ".bad", KeepRefused::Move);
  }
  return false;
}

bool CAlarmCenterNew::ToXml(const CString& StrPath) const {
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "alarms");
  TiXmlElement settings("Settings");
  settings.SetAttribute("on", m_iAlarmFlag);
  settings.SetAttribute("noprompt", m_iPromptFlag);
  settings.SetAttribute("type", m_iAlarmType);
  root->InsertEndChild(settings);
  for (const auto& [merch, c] : m_mapMerchAlarms) {
    TiXmlElement e("Merch");
    e.SetAttribute("market", merch->m_iMarketId);
    SetXmlText(&e, "code", merch->m_StrMerchCode);
    AlarmConditionsToXml(e, c);
    root->InsertEndChild(e);
  }
  // the maps are keyed by address: the file takes an order of their own texts, so that
  // the same alarms always write the same file
  std::vector<std::pair<std::string, const CAlarmConditions*>> arbitrages;
  for (const auto& [arb, c] : m_mapArbitrageAlarms) arbitrages.emplace_back(qtstr::ToUtf8(arb->ToXml()), &c);
  std::sort(arbitrages.begin(), arbitrages.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [text, c] : arbitrages) {
    TiXmlElement e("ArbitrageAlarm");
    AlarmConditionsToXml(e, *c);
    TiXmlDocument one;
    // The arbitrage's text form is parsed back, so that it is stored as a child element and not as
    // escaped text. A text that gives no element drops this alarm from the file.
    ReadXmlText(one, text, TIXML_ENCODING_UTF8);
    if (!one.RootElement()) continue;
    e.InsertEndChild(*one.RootElement());
    root->InsertEndChild(e);
  }
  std::vector<std::pair<const T_Block*, const T_AlarmFormularCdts*>> formulars;
  for (const auto& [block, cdts] : m_mapFormularAlarms) formulars.emplace_back(block, &cdts);
  // A stable sort keeps the sets of one block in the order the map holds them.
  std::stable_sort(formulars.begin(), formulars.end(),
            [](const auto& a, const auto& b) { return a.first->m_StrName < b.first->m_StrName; });
  for (const auto& [block, pCdts] : formulars) {
    const T_AlarmFormularCdts& cdts = *pCdts;
    TiXmlElement e("Formular");
    SetXmlText(&e, "block", block->m_StrName);
    e.SetAttribute("on", cdts.m_bOn);
    e.SetAttribute("num", cdts.m_iNum);
    e.SetAttribute("cycle", cdts.m_iCycle);
    for (const CFormularContent* f : cdts.m_aFormulars) {
      TiXmlElement* fe = f->ToXml();
      if (!fe) continue;
      // LinkEndChild takes over the element that ToXml allocated, whereas InsertEndChild stores a
      // copy of the local ones.
      e.LinkEndChild(fe);
    }
    root->InsertEndChild(e);
  }
  return SaveTiXmlDoc(doc, StrPath.GetString());
}

// Reads everything into local containers first. An unreadable file or a wrong root element returns
// false with the present alarms and switches untouched; a bad single entry is skipped and the rest
// is still loaded.
bool CAlarmCenterNew::FromXml(const CString& StrPath) {
  TiXmlDocument doc;
  CString error;
  if (!LoadXmlFile(doc, StrPath, error)) return false;
  const TiXmlElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Value(), GetXmlRootElement()) != 0) return false;
  std::map<CMerch*, CAlarmConditions> merchs;
  std::map<CArbitrage*, CAlarmConditions> arbs;
  std::vector<std::pair<T_Block, T_AlarmFormularCdts>> formulars;
  // A file without Settings loads with alarms switched off and keeps the present type.
  int on = 0, noPrompt = 0, type = m_iAlarmType;
  if (const TiXmlElement* s = root->FirstChildElement("Settings")) {
    on = GetXmlInt(s, "on", 0) ? 1 : 0;
    noPrompt = GetXmlInt(s, "noprompt", 0) ? 1 : 0;
    type = GetXmlInt(s, "type", type) & 0x1F;
  }
  size_t count = 0;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    // Bounds the work on an oversized file: elements of any name count, and the rest is ignored.
    if (++count > 3 * KMaxAlarms) break;
    CAlarmConditions c;
    const char* name = e->Value();
    if (std::strcmp(name, "Merch") == 0) {
      int market = -1;
      CMerch* merch = nullptr;
      if (!m_pCenter || e->QueryIntAttribute("market", &market) != TIXML_SUCCESS || !AlarmConditionsFromXml(*e, c))
        continue;
      if (!m_pCenter->GetMerchManager().FindMerch(GetXmlText(e, "code"), market, merch) || !merch) continue;
      // For a merch listed twice the later entry wins; for equal arbitrages further down the first
      // one stays.
      merchs[merch] = c;
    } else if (std::strcmp(name, "ArbitrageAlarm") == 0) {
      auto arb = std::make_unique<CArbitrage>();
      if (!AlarmConditionsFromXml(*e, c) || !arb->FromXml(e->FirstChildElement(KArbitrageXmlElement), m_pCenter))
        continue;
      if (std::any_of(arbs.begin(), arbs.end(), [&](const auto& a) { return *a.first == *arb; })) continue;
      arbs[arb.release()] = c;
    } else if (std::strcmp(name, "Formular") == 0) {
      T_Block block;
      block.m_StrName = GetXmlText(e, "block");
      if (block.m_StrName.IsEmpty()) continue;
      // A block the manager knows comes with its present merchs; otherwise only the name is kept,
      // and the alarm covers nothing until such a block exists.
      if (const T_Block* b = CUserBlockManager::Instance()->GetBlock(block.m_StrName)) block = *b;
      T_AlarmFormularCdts cdts;
      cdts.m_bOn = GetXmlInt(e, "on", 0) ? 1 : 0;
      cdts.m_iNum = GetXmlInt(e, "num", 0);
      cdts.m_iCycle = GetXmlInt(e, "cycle", 2);
      if (cdts.m_iCycle < 0 || cdts.m_iCycle > 5) cdts.m_iCycle = 2;
      int formulas = 0;
      // The limit of 64 counts formula elements read, including those that FromXml refuses.
      for (const TiXmlElement* f = e->FirstChildElement(KXmlFormulaElement); f && formulas < 64;
           f = f->NextSiblingElement(KXmlFormulaElement), ++formulas) {
        CFormularContent content;
        if (content.FromXml(f) && !content.m_StrName.IsEmpty()) cdts.AddFormular(content);
      }
      if (!cdts.m_aFormulars.empty()) formulars.emplace_back(block, cdts);
    }
  }
  // From here nothing can fail any more. The old arbitrages are freed by hand, since the move
  // below only discards their pointers, and the emptied states let loaded conditions that already
  // hold fire at the next update.
  for (auto& [arb, c] : m_mapArbitrageAlarms) delete arb;
  m_mapMerchAlarms = std::move(merchs);
  m_mapArbitrageAlarms = std::move(arbs);
  m_mapFormularAlarms.clear();
  m_mapStates.clear();
  m_mapFormularStates.clear();
  for (auto& [block, cdts] : formulars) {
    T_Block* mine = KeepBlock(block);
    // A set that repeats the names of one already loaded for the block is dropped.
    if (!GetFormularCdts(mine, cdts.GetNames())) m_mapFormularAlarms.emplace(mine, cdts);
  }
  m_iAlarmFlag = on;
  m_iPromptFlag = noPrompt;
  m_iAlarmType = type;
  Notify(0, EASKFlags, true);
  return true;
}
