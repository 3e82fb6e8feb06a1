// One statement for the recorder's save worker: a Report row (an upsert: the
// exists query, then the update or the insert) or a Ticks row, with its
// values in the insert's column order.
#pragma once

#include <vector>

#include "AfxString.h"
#include "RecordDataCenter.h"

struct CRecordDataCenter::Job {
  enum class Kind { Report, Tick } kind = Kind::Tick;
  std::vector<CString> aValues;
  CString StrWhat;  // for the diagnostics
  int iMarketId = 0;
  CString StrCode;
};
