#include "UiNotifyCenter.h"

#include <algorithm>
#include <vector>

namespace {

// The registry of price receivers; reached only from the receivers.
class CRealtimePriceNotifyCenter {
 public:
  static CRealtimePriceNotifyCenter& Instance() {
    static CRealtimePriceNotifyCenter center;
    return center;
  }
  bool Register(IRealtimePriceNotifyMsg* p) {
    if (p == nullptr || std::find(m_list.begin(), m_list.end(), p) != m_list.end()) return false;
    m_list.push_back(p);
    return true;
  }
  void UnRegister(IRealtimePriceNotifyMsg* p) { m_list.remove(p); }

 private:
  std::list<IRealtimePriceNotifyMsg*> m_list;
};

}  // namespace

IUiNotifyMsg::IUiNotifyMsg() { CUiNotifyCenter::GetInistance().Register(this); }
IUiNotifyMsg::IUiNotifyMsg(const IUiNotifyMsg&) {}
IUiNotifyMsg::~IUiNotifyMsg() { CUiNotifyCenter::GetInistance().UnRegister(this); }

CUiNotifyCenter& CUiNotifyCenter::GetInistance() {
  static CUiNotifyCenter center;
  return center;
}

CUiNotifyCenter::~CUiNotifyCenter() { m_listNotify.clear(); }

bool CUiNotifyCenter::IsNotifyMsgIn(IUiNotifyMsg* p) const {
  if (p == nullptr) return false;
  for (const Entry& e : m_listNotify)
    if (e.pMsg == p) return true;
  return false;
}

bool CUiNotifyCenter::Register(IUiNotifyMsg* p) {
  if (p == nullptr || IsNotifyMsgIn(p)) return false;
  m_listNotify.push_back({p, ++m_uiNextSerial});
  return true;
}

void CUiNotifyCenter::UnRegister(IUiNotifyMsg* p) {
  if (p == nullptr || m_listNotify.empty()) return;
  m_listNotify.remove_if([p](const Entry& e) { return e.pMsg == p; });
}

// Walks a snapshot, so receivers may register or unregister others (or
// themselves) from their handlers: a receiver unregistered before its turn
// is skipped, one registered during the walk waits for the next broadcast.
template <class Call>
void CUiNotifyCenter::Broadcast(Call call) {
  const std::vector<Entry> snapshot(m_listNotify.begin(), m_listNotify.end());
  for (const Entry& e : snapshot) {
    if (e.pMsg == nullptr) continue;
    const bool still = std::any_of(m_listNotify.begin(), m_listNotify.end(), [&e](const Entry& x) {
      return x.pMsg == e.pMsg && x.uiSerial == e.uiSerial;
    });
    if (still) call(e.pMsg);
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
