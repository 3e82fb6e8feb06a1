#include "ProfitLossTables.h"

#include "AbsCenterManager.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"

CTableBase::CTableBase(const CModleBase& Prototype)
    : m_StrTableName(Prototype.TableName), m_Heads(Prototype.HeadInfos) {}

CTableBase::~CTableBase() = default;

int CTableBase::AddModle(CModleBase* pModle) {
  if (!pModle) return 0;
  m_Records.emplace_back(pModle);
  return (int)m_Records.size() - 1;
}

bool CTableBase::RemoveModleAt(int iIndex) {
  if (iIndex < 0 || iIndex >= GetModleCount()) return false;
  m_Records.erase(m_Records.begin() + iIndex);
  return true;
}

void CTableBase::RemoveAll() { m_Records.clear(); }

CModleBase* CTableBase::GetModleAt(int iIndex) const {
  return iIndex < 0 || iIndex >= GetModleCount() ? nullptr : m_Records[iIndex].get();
}

T_TableHeadInfo CTableBase::GetHeadAt(int iIndex) const {
  if (iIndex < 0 || iIndex >= GetHeadCount()) return T_TableHeadInfo(CString(), CString(), -1, 1);
  return m_Heads[iIndex];
}

float CTableBase::GetCurrentPrice(const CString& StrCode) {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  if (!center || StrCode.IsEmpty()) return 0;
  CMerch* merch = nullptr;
  center->GetMerchManager().FindMerch(StrCode, merch);
  if (!merch || !merch->m_pRealtimePrice) return 0;
  const float p = merch->m_pRealtimePrice->m_fPriceNew;
  return p > 0 ? p : 0;
}

bool CTableBase::WriteToFile(CFile& File) const {
  CBookWriter w(File);
  w.Int32((int32_t)m_Records.size());
  for (const auto& r : m_Records) {
    if (auto* h = dynamic_cast<const CModleHoldings*>(r.get())) h->WriteToFile(File);
    if (auto* p = dynamic_cast<const CModleProfitLoss*>(r.get())) p->WriteToFile(File);
    if (auto* t = dynamic_cast<const CModleTransaction*>(r.get())) t->WriteToFile(File);
  }
  return true;
}

bool CTableBase::ReadFromFile(CFile& File, E_BookLayout eLayout) {
  CBookReader r(File);
  int32_t count = 0;
  if (!r.Int32(count) || count < 0) return false;
  std::unique_ptr<CModleBase> kind(NewRecord());
  if ((ULONGLONG)count > r.Left() / BookRecordMinSize(*kind, eLayout)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<CModleBase> rec(NewRecord());
    bool ok = false;
    if (auto* h = dynamic_cast<CModleHoldings*>(rec.get())) ok = h->ReadFromFile(File, eLayout);
    if (auto* p = dynamic_cast<CModleProfitLoss*>(rec.get())) ok = p->ReadFromFile(File, eLayout);
    if (auto* t = dynamic_cast<CModleTransaction*>(rec.get())) ok = t->ReadFromFile(File, eLayout);
    if (!ok) return false;
    AddModle(rec.release());
  }
  return true;
}
