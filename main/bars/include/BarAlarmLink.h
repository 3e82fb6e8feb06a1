// What the status bar needs of the document's alarm centre: registering a
// receiver of its notices and three of its switches. The alarm centre
// installs itself here; without one the bar draws no bell and shows no alarm
// balloon. UI thread.
#pragma once

#include "AfxWin.h"

class CMerch;
class CArbitrage;

class IBarAlarmNotify {
 public:
  virtual ~IBarAlarmNotify() = default;
  virtual void OnAlarmStateChanged(void* pArgument, int iKind) = 0;
  virtual void OnMerchAlarm(CMerch* pMerch, const CString& StrText) = 0;
  virtual void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) = 0;
  virtual void OnAlarmOther() = 0;
};

class IBarAlarmCenter {
 public:
  virtual ~IBarAlarmCenter() = default;
  virtual void AddNotify(IBarAlarmNotify* pNotify) = 0;
  virtual void DelNotify(IBarAlarmNotify* pNotify) = 0;
  virtual bool GetAlarmFlag() = 0;
  virtual bool GetPromptFlag() = 0;   // true: no pop-up for merch alarms
  virtual DWORD GetAlarmtType() = 0;  // bit value 16: balloon notices
};

// The alarm centre of the UI thread, null while there is none.
void SetBarAlarmCenter(IBarAlarmCenter* pCenter);
IBarAlarmCenter* GetBarAlarmCenter();
