// The document's alarm centre as the status bar sees it: the centre's notices
// passed on to the bar's receivers and its switches read through. Installed
// as the bar's alarm centre while the document's centre lives. UI thread only.
#pragma once

#include <vector>

#include "AlarmCenterNew.h"
#include "BarAlarmLink.h"

class CBarAlarmAdapter : public IBarAlarmCenter, public CAlarmNotify {
 public:
  explicit CBarAlarmAdapter(CAlarmCenterNew* pAlarmCenter);
  ~CBarAlarmAdapter() override;
  CBarAlarmAdapter(const CBarAlarmAdapter&) = delete;
  CBarAlarmAdapter& operator=(const CBarAlarmAdapter&) = delete;

  CAlarmCenterNew* GetAlarmCenter() const { return m_pAlarmCenter; }

  // IBarAlarmCenter
  void AddNotify(IBarAlarmNotify* pNotify) override;
  void DelNotify(IBarAlarmNotify* pNotify) override;
  bool GetAlarmFlag() override { return m_pAlarmCenter->GetAlarmFlag() != 0; }
  bool GetPromptFlag() override { return m_pAlarmCenter->GetPromptFlag() != 0; }
  DWORD GetAlarmtType() override { return static_cast<DWORD>(m_pAlarmCenter->GetAlarmtType()); }

  // CAlarmNotify
  void OnAlarmStateChanged(long lSubject, int iKind) override;
  void OnMerchAlarm(CMerch* pMerch, const CString& StrText) override;
  void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) override;
  void OnAlarmListChanged() override;

  // The hooks the document calls: the adapter made and installed for its
  // centre, and taken away again.
  static void Install(CAlarmCenterNew* pAlarmCenter);
  static void Remove(CAlarmCenterNew* pAlarmCenter);

 private:
  template <class Call>
  void Tell(Call call);

  CAlarmCenterNew* m_pAlarmCenter;
  std::vector<IBarAlarmNotify*> m_aNotifies;
};
