// One news title as the data centre delivers it to the views.
#pragma once

#include <cstdint>

#include "afxbase.h"

struct T_NewsInfo {
  int32_t m_iInfoIndex = 0;  // the category ("InfoIndex")
  int32_t m_iIndexId = 0;    // id in the news engine; > 0 for items that can be opened
  CString m_StrTitle;
  CString m_StrTimeUpdate;   // "YYYY-MM-DD hh:mm:ss"
};

// One news content as the data centre posts it to the main frame (0x620).
struct T_NewsContent {
  int32_t m_iIndexId = 0;  // the item asked for
  CString m_StrContent;    // empty: the item has gone
  CString m_StrTimeUpdate;
};
