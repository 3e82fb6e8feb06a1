#include "UiNotifyCenter.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// The registry of price receivers; reached only from the receivers.
class CRealtimePriceNotifyCenter {
 public:
  static CRealtimePriceNotifyCenter& Instance() {
    static CRealtimePriceNotifyCenter center;
    return center;
  }
  bool Register(IRealtimePriceNotifyMsg* p) { return p != nullptr && m_set.insert(p).second; }
  void UnRegister(IRealtimePriceNotifyMsg* p) { m_set.erase(p); }

 private:
  std::unordered_set<IRealtimePriceNotifyMsg*> m_set;
};

}  // namespace

IUiNotifyMsg::IUiNotifyMsg() { CUiNotifyCenter::GetInistance().Register(this); }
IUiNotifyMsg::IUiNotifyMsg(const IUiNotifyMsg&) {}
IUiNotifyMsg::~IUiNotifyMsg() { CUiNotifyCenter::GetInistance().UnRegister(this); }

CUiNotifyCenter& CUiNotifyCenter::GetInistance() {
  static CUiNotifyCenter center;
  return center;
}

CUiNotifyCenter::~CUiNotifyCenter() {
  m_mapIndex.clear();
  m_listNotify.clear();
}

bool CUiNotifyCenter::Register(IUiNotifyMsg* p) {
  if (p == nullptr || m_mapIndex.count(p)) return false;
  m_mapIndex.emplace(p, m_listNotify.insert(m_listNotify.end(), Entry{p, ++m_uiNextSerial}));
  return true;
}

void CUiNotifyCenter::UnRegister(IUiNotifyMsg* p) {
  const auto at = m_mapIndex.find(p);
  if (at == m_mapIndex.end()) return;
  m_listNotify.erase(at->second);
  m_mapIndex.erase(at);
}

// Walks a snapshot, so receivers may register or unregister others (or
// themselves) from their handlers: a receiver unregistered before its turn
// is skipped, one registered during the walk waits for the next broadcast.
template <class Call>
void CUiNotifyCenter::Broadcast(Call call) {
  const std::vector<Entry> snapshot(m_listNotify.begin(), m_listNotify.end());
  for (const Entry& e : snapshot) {
    const auto at = m_mapIndex.find(e.pMsg);
    if (at != m_mapIndex.end() && at->second->uiSerial == e.uiSerial) call(e.pMsg);
  }
}

bool CUiNotifyCenter::SendUiUpdateMsg() {
  Broadcast([](IUiNotifyMsg* p) { p->UiNotifyUpdate(); });
  return true;
}

bool CUiNotifyCenter::SendSkinUpdateMsg(const E_SkinFaceUpdate& eKind) {
  Broadcast([&eKind](IUiNotifyMsg* p) { p->SkinNotifyUpdate(eKind); });
  return true;
}

IRealtimePriceNotifyMsg::IRealtimePriceNotifyMsg() { CRealtimePriceNotifyCenter::Instance().Register(this); }

IRealtimePriceNotifyMsg::~IRealtimePriceNotifyMsg() {
  m_aAttachMerchs.RemoveAll();
  CRealtimePriceNotifyCenter::Instance().UnRegister(this);
}

void IRealtimePriceNotifyMsg::SetAttachMerchs(const CArray<CMerch*, CMerch*>& a) {
  m_aAttachMerchs.RemoveAll();
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != nullptr) m_aAttachMerchs.Add(a[i]);
}

void IRealtimePriceNotifyMsg::GetAttachMerchs(CArray<CMerch*, CMerch*>& a) const {
  a.RemoveAll();
  for (INT_PTR i = 0; i < m_aAttachMerchs.GetSize(); ++i) a.Add(m_aAttachMerchs[i]);
}

bool IRealtimePriceNotifyMsg::IsAttendTheMerch(CMerch* p) const {
  if (p == nullptr) return false;
  for (INT_PTR i = 0; i < m_aAttachMerchs.GetSize(); ++i)
    if (m_aAttachMerchs[i] == p) return true;
  return false;
}
