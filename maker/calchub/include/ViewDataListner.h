// A listener for answers to its own requests, matched by serial, and for
// realtime prices. Calls come on the UI thread.
#pragma once

#include "MmiCommBase.h"
#include "MmiReqQuote.h"
#include "afxbase.h"

class CMerch;
class CRealtimePrice;
class CMmiRespMerchKLine;
class CMmiRespMerchTimeSales;
class CMmiPushTick;

class CViewDataListner {
 public:
  CViewDataListner() = default;
  CViewDataListner(const CViewDataListner&) = default;
  CViewDataListner& operator=(const CViewDataListner&) = default;
  virtual ~CViewDataListner() = default;

  virtual void OnDataRespMerchTimeSales(int iSerial, const CMmiRespMerchTimeSales* pResp) {}
  virtual void OnDataRespMerchKLine(int iSerial, const CMmiRespMerchKLine* pResp) {}
  virtual void OnRealtimePrice(const CRealtimePrice& Price, long lParam1, long lParam2, bool bFlag) {}
  virtual void OnRealtimePriceGroup(long lKind, long lSerial, const CArray<CMerch*, CMerch*>& aMerchs) {}
  virtual void OnVDataPublicFileUpdate(int iSerial, CMerch* pMerch, E_PublicFileType eType) {}
  // Pushed ticks, after they joined the merch's time-and-sales.
  virtual void OnRealtimeTick(const CMmiPushTick& Push, long lParam) {}
  // Whether the listener takes messages of that type.
  virtual bool IsAttendCommType(E_CommType eType) { return false; }
  virtual void OnDataServiceConnected(long lServiceId) {}
  virtual void OnDataServiceDisconnected(long lServiceId) {}
};
