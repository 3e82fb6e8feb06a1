// The alarm condition editor "预警条件" (536): the up- and down-break
// prices, the day's rise and turnover percents and the price/average cross
// of one merch, on a copy of its conditions. Modal, UI thread.
#pragma once

#include "AlarmCenterNew.h"
#include "DialogEx.h"

class CIoViewBase;

class CDlgAlarmModify : public CDialogEx {
 public:
  enum : UINT { IDD = 536, kIdUpper = 1442, kIdLower = 1443, kIdRise = 1444, kIdTurnover = 1445, kIdCross = 1114,
                kIdAllSettings = 3 };

  CDlgAlarmModify();
  void SetConditions(const CAlarmConditions& Conditions) { m_Conditions = Conditions; }
  void GetConditions(CAlarmConditions& Out) const { Out = m_Conditions; }
  // The rule OK applies to the edited numbers; empty when they are accepted.
  CString Validate();

  // The view's command "设置条件预警": the one selected merch's conditions
  // edited, then added or changed in the document's alarm centre, saved,
  // and alarms switched on. False when nothing was stored.
  static bool EditMerchAlarm(CMerch* pMerch);
  // Tests answer the modal run (null: DoModal).
  static inline std::function<INT_PTR(CDlgAlarmModify&)> s_fnRunner;

  CAlarmConditions m_Conditions;
  int32_t m_iCrossAlarm = 0;
  float m_fLowerBreak = 0, m_fUpperBreak = 0, m_fRisePercent = 0, m_fTurnoverPercent = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnAllSettings();
  DECLARE_MESSAGE_MAP()
};
