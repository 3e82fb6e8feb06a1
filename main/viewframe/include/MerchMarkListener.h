// The listener of the merch marks' changes, and the road to the mark store
// that registers it. The store's library installs the road when it loads;
// until then listening does nothing and no listener is called.
#pragma once

#include <cstdint>

#include "IoViewBase.h"

class CMerchMarkChangeListener;

// How a listener reaches the store: its add and remove.
struct T_MarkStoreRoad {
  void (*pfnAdd)(CMerchMarkChangeListener* pListener) = nullptr;
  void (*pfnRemove)(CMerchMarkChangeListener* pListener) = nullptr;
};

class CMerchMarkChangeListener {
 public:
  // Leaves the store, so a listener destroyed while registered is never called.
  virtual ~CMerchMarkChangeListener();
  // A merch's mark changed; Previous is the mark it had (type 7: none).
  virtual void OnMerchMarkChanged(int32_t iMarketId, const CString& StrCode, const T_MarkData& Previous) = 0;

  static void SetStoreRoad(const T_MarkStoreRoad& Road) { s_Road = Road; }

  // Registers with the store (once however often it is called) and leaves it.
  void ListenToMarks();
  void StopListeningToMarks();

 private:
  static inline T_MarkStoreRoad s_Road;
};
