// One note of the investment diary: the record that the diary's store
// (main/web) keeps per merch and that the K-line reads for its marks.
#pragma once

#include <cstdint>

#include "AfxString.h"
#include "GmtTime.h"
#include "MmiMerchKey.h"

struct T_UserNoteInfo {
  CMerchKey m_MerchKey;
  uint32_t m_uiId = 0;
  CGmtTime m_Time;
  CString m_StrTitle;
  int32_t m_iWeather = 0;
  CString m_StrContent;

  // Merch cleared, texts empty, id and weather 0, time now.
  void ResetUserNote();
};
