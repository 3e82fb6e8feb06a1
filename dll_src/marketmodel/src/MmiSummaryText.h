// Pieces of summary text shared by several message classes.
#pragma once

#include <cstring>

#include "GmtTime.h"
#include "MmiCommBase.h"

namespace mmi {

// The stored value of an enum field whose type has no fixed width (a server
// or a caller may have put any 32-bit value there).
template <class E>
int32_t StoredValue(const E& field) {
  static_assert(sizeof(E) == sizeof(int32_t), "32-bit enum");
  int32_t v;
  std::memcpy(&v, &field, sizeof(v));
  return v;
}

// "%02d/%02d/%02d %02d:%02d:%02d" of the GMT calendar fields (the year prints
// in full).
CString TimeText(const CGmtTime& time);

// Name of a stored K-line period, or the error words for any other value.
LPCTSTR KLineTypeName(int32_t iType);

// Range part of a K-line or time-and-sales request.
CString RangeText(int32_t iReqTimeType, const CGmtTime& start, const CGmtTime& end,
                  const CGmtTime& specify, int32_t iCount);

// Name of a report sort column, or the error words for any other value.
LPCTSTR SortFieldName(int32_t iSortField);

// "升序", or "降序" for a non-zero flag.
LPCTSTR OrderName(int32_t bDescending);

// A password or token shown as stars of a fixed length, empty text as empty.
CString MaskedText(const CString& text);

// Relation of range [s, e] to the other range [os, oe]; false when they do
// not meet.
bool RangeRelation(int64_t s, int64_t e, int64_t os, int64_t oe, CMmiCommBase::E_CompareResult& eResult);

// pszHead filled with the number of merchs (1 + further), the first merch's
// market and code, then "...[%d & \"%s\"]" with the last further merch.
template <class TArray>
CString MerchListText(LPCTSTR pszHead, int32_t iMarketId, const CString& StrCode, const TArray& aFurther) {
  CString text;
  text.Format(pszHead, static_cast<int>(aFurther.GetSize() + 1), iMarketId, StrCode.GetString());
  if (aFurther.GetSize() > 0) {
    const auto& last = aFurther[aFurther.GetSize() - 1];
    CString tail;
    tail.Format(_T("...[%d & \"%s\"]"), last.m_iMarketId, last.m_StrMerchCode.GetString());
    text += tail;
  }
  return text;
}

// The list pattern of the answers: head, then the first element, then
// "..." and the last element; elements between are never printed.
template <class TArray, class F>
CString ListText(const CString& head, const TArray& items, F element) {
  CString text = head;
  const INT_PTR n = items.GetSize();
  if (n >= 1) text += element(items[0]);
  if (n >= 2) text += CString(_T("...")) + element(items[n - 1]);
  return text;
}

}  // namespace mmi
