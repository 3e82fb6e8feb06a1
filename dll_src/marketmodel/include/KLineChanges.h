// What a writer of a bar array says it changed: each change takes the next
// revision and notes the first bar it may have changed (0 for a whole
// replacement). A reader that remembers the revision it last saw asks which
// bars may have changed since; the answer is only as true as the writers are
// in telling every change.
#pragma once

#include <array>
#include <cstdint>

#include "Containers.h"
#include "KLine.h"

class CKLineChanges {
 public:
  CKLineChanges();
  CKLineChanges(const CKLineChanges&) = delete;
  CKLineChanges& operator=(const CKLineChanges&) = delete;

  // Bars from iFirst on may differ from the last revision's.
  void Changed(INT_PTR iFirst);
  // Stands for the array's old contents in aOld: the first bar of aNew that
  // differs from it, byte for byte (aNew's size when none does), is told.
  void Replaced(const CArray<CKLine>& aOld, const CArray<CKLine>& aNew);
  // The changes after revision uSince, taken together, left the bars before
  // iFirst as they stood at uSince: told as one change. A reader that saw a
  // revision between is sent to compare every bar.
  void Retold(uint64_t uSince, INT_PTR iFirst);

  // Unique among the stamps of the process, never 0.
  uint64_t Series() const { return m_uSeries; }
  uint64_t Revision() const { return m_uRevision; }
  // The lowest first bar told by the changes after revision uSince, in
  // iFirst; false when the notes no longer reach back that far or uSince is
  // not a revision of this stamp.
  bool FirstChangedSince(uint64_t uSince, INT_PTR& iFirst) const;

  // The first bar from which a and b differ byte for byte (the shorter size when none does before it).
  static INT_PTR FirstDifference(const CArray<CKLine>& a, const CArray<CKLine>& b);

 private:
  static constexpr size_t KNotes = 32;
  uint64_t m_uSeries;
  uint64_t m_uRevision = 0;
  struct T_Note {
    INT_PTR iFirst = 0;
    bool bPassed = false;  // retold with others: no reader may start from it
  };
  std::array<T_Note, KNotes> m_aNotes{};  // by revision modulo KNotes
};
