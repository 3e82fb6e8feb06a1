#include "UserNoteInfo.h"

void T_UserNoteInfo::ResetUserNote() {
  m_MerchKey = CMerchKey();
  m_StrTitle.Empty();
  m_StrContent.Empty();
  m_uiId = 0;
  m_iWeather = 0;
  m_Time = CGmtTime::GetTickCount();
}
