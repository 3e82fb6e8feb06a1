// What the big-order ranking and statistics views share about the figures of a
// period (one, three, five or ten days): the figure request and the push
// registration for a list of merchs, the plug-in messages that carry figures,
// and the cache of the latest record of each merch.
//
// A view takes only the figures of its own period: answers 1052 of that
// period, pushes 1031 for one day and 1058, 1059, 1060 for three, five and ten
// days. (Records carry no period, so a push another view registered for
// another period would otherwise overwrite the figures.)
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <vector>

#include "MmiReqPlugIn.h"
#include "MmiRespPlugIn.h"

class CAbsCenterManager;
class CMerch;

class CTimeSalePeriodData {
 public:
  // The plug-in command of the push registration of a period; 1018 (the
  // registration's own) for any other value.
  static E_CommTypePlugIn PushCommandOf(int iPeriodDays);
  // The requests carry a merch code in a field of this many bytes.
  static constexpr int kCodeFieldSize = 10;
  // Fills both requests for the merchs (null entries and codes longer than
  // the field skipped, the first taken into the head fields); false when no
  // merch was taken.
  static bool BuildFigureRequests(const std::vector<CMerch*>& aMerchs, int iPeriodDays, CMmiReqPeriodTickEx& Figures,
                                  CMmiReqPushPlugInMerchData& Push);
  // The figure records of a plug-in message for a view of the period; null for
  // other types, commands and periods. A 1031 push is copied into `Local`.
  static const CArray<T_TickEx, const T_TickEx&>* FiguresOf(const CMmiCommBase* pMsg, int iPeriodDays,
                                                            CMmiRespPeriodTickEx& Local);
  // The server's period ranking a plug-in message carries; null for any other message.
  static const CMmiRespPeriodMerchSort* SortAnswerOf(const CMmiCommBase* pMsg);
  // Stores the records whose merch the data centre knows (and `accept` takes);
  // returns the merchs stored, in record order.
  template <class Accept>
  std::vector<CMerch*> Store(CAbsCenterManager* pCenter, const CArray<T_TickEx, const T_TickEx&>& aRecords,
                             Accept accept);
  std::vector<CMerch*> Store(CAbsCenterManager* pCenter, const CArray<T_TickEx, const T_TickEx&>& aRecords) {
    return Store(pCenter, aRecords, [](CMerch*) { return true; });
  }
  // The merch's latest record, a zero record without one.
  const T_TickEx& Get(CMerch* pMerch) const;
  bool Has(CMerch* pMerch) const { return m_mapFigures.count(pMerch) != 0; }
  size_t Count() const { return m_mapFigures.size(); }

 private:
  CMerch* FindMerch(CAbsCenterManager* pCenter, const T_TickEx& Record) const;
  std::map<CMerch*, T_TickEx> m_mapFigures;
};

template <class Accept>
std::vector<CMerch*> CTimeSalePeriodData::Store(CAbsCenterManager* pCenter,
                                                const CArray<T_TickEx, const T_TickEx&>& aRecords, Accept accept) {
  std::vector<CMerch*> stored;
  if (!pCenter || aRecords.GetSize() == 0) return stored;
  for (INT_PTR i = 0; i < aRecords.GetSize(); ++i) {
    CMerch* m = FindMerch(pCenter, aRecords[i]);
    if (!m || !accept(m)) continue;
    m_mapFigures[m] = aRecords[i];
    stored.push_back(m);
  }
  return stored;
}
