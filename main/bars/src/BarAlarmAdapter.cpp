/*
 * Relays the alarm centre's notices to the registered receivers and keeps the one installed
 * adapter in a function-local slot. Install first takes away the old adapter, then publishes the
 * new one through SetBarAlarmCenter. The adapter is subscribed to its centre from construction to
 * destruction, so the centre must outlive it.
 */
#include "BarAlarmAdapter.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<CBarAlarmAdapter>& BarAlarmAdapterSlot() {
  static std::unique_ptr<CBarAlarmAdapter> adapter;
  return adapter;
}
}  // namespace

CBarAlarmAdapter::CBarAlarmAdapter(CAlarmCenterNew* pAlarmCenter) : m_pAlarmCenter(pAlarmCenter) {
  m_pAlarmCenter->AddNotify(this);
}

CBarAlarmAdapter::~CBarAlarmAdapter() { m_pAlarmCenter->DelNotify(this); }

// Null and repeated receivers are dropped, so a single DelNotify undoes however many adds came
// before.
void CBarAlarmAdapter::AddNotify(IBarAlarmNotify* pNotify) {
  if (pNotify && std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) == m_aNotifies.end())
    m_aNotifies.push_back(pNotify);
}

void CBarAlarmAdapter::DelNotify(IBarAlarmNotify* pNotify) {
  m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}

// A receiver may leave while it is told: each is told from a copy, if still registered.
template <class Call>
void CBarAlarmAdapter::Tell(Call call) {
  for (IBarAlarmNotify* n : std::vector<IBarAlarmNotify*>(m_aNotifies))
    if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end()) call(n);
}

void CBarAlarmAdapter::OnAlarmStateChanged(long lSubject, int iKind) {
  Tell([&](IBarAlarmNotify* n) { n->OnAlarmStateChanged(reinterpret_cast<void*>(lSubject), iKind); });
}
void CBarAlarmAdapter::OnMerchAlarm(CMerch* pMerch, const CString& StrText) {
  Tell([&](IBarAlarmNotify* n) { n->OnMerchAlarm(pMerch, StrText); });
}
void CBarAlarmAdapter::OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) {
  Tell([&](IBarAlarmNotify* n) { n->OnArbitrageAlarm(pArbitrage, StrText); });
}
void CBarAlarmAdapter::OnAlarmListChanged() {
  Tell([](IBarAlarmNotify* n) { n->OnAlarmOther(); });
}

void CBarAlarmAdapter::Install(CAlarmCenterNew* pAlarmCenter) {
  Remove(nullptr);
  if (!pAlarmCenter) return;
  BarAlarmAdapterSlot() = std::make_unique<CBarAlarmAdapter>(pAlarmCenter);
  SetBarAlarmCenter(BarAlarmAdapterSlot().get());
}

// Null takes away whichever adapter is installed. A centre other than the adapter's own changes
// nothing, so a late call for an old centre leaves its successor's adapter in place.
void CBarAlarmAdapter::Remove(CAlarmCenterNew* pAlarmCenter) {
  std::unique_ptr<CBarAlarmAdapter>& adapter = BarAlarmAdapterSlot();
  if (!adapter || (pAlarmCenter && adapter->GetAlarmCenter() != pAlarmCenter)) return;
  // The link is cleared before the adapter is destroyed, so it can't dangle, and only if it still
  // points here.
  if (GetBarAlarmCenter() == adapter.get()) SetBarAlarmCenter(nullptr);
  adapter.reset();
}
