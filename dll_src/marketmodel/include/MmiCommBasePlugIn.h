// Base of the plug-in messages (message type 72 for requests, 73 for
// responses) and their own code space.
#pragma once

#include "MmiCommBase.h"
#include "MmiDeclare.h"

// Plug-in type: names the service and the direction. A response built from a
// push carries the push code in place of the answer code.
enum E_CommTypePlugIn : int32_t {
  ECTPIReqMerchIndex = 1000,
  ECTPIRespMerchIndex = 1001,
  ECTPIReqLogicBlock = 1002,
  ECTPIRespLogicBlock = 1003,
  ECTPIReqMerchSort = 1004,
  ECTPIRespMerchSort = 1005,
  ECTPIReqBlockSort = 1006,
  ECTPIRespBlockSort = 1007,
  ECTPIReqMainMonitor = 1008,
  ECTPIRespMainMonitor = 1009,
  ECTPIReqTickEx = 1010,
  ECTPIRespTickEx = 1011,
  ECTPIReqHistoryTickEx = 1012,
  ECTPIRespHistoryTickEx = 1013,
  ECTPIReqChooseStock = 1014,
  ECTPIRespChooseStock = 1015,
  ECTPIReqDapanState = 1016,
  ECTPIRespDapanState = 1017,
  ECTPIReqPushMerchIndex = 1018,        // CMmiReqPushPlugInMerchData
  ECTPIPushMerchIndex = 1019,           // CMmiRespMerchIndex
  ECTPIReqUpdatePushMerchIndex = 1020,  // CMmiReqUpdatePushPlugInMerchData
  ECTPIReqPushLogicBlock = 1022,        // CMmiReqPushPlugInBlockData
  ECTPIPushLogicBlock = 1023,           // CMmiRespLogicBlock
  ECTPIReqUpdatePushLogicBlock = 1024,  // CMmiReqUpdatePushPlugInBlockData
  ECTPIReqPushMainMonitor = 1026,       // CMmiReqPushPlugInMerchData
  ECTPIPushMainMonitor = 1027,          // CMmiRespMainMonitor
  ECTPIReqUpdatePushMainMonitor = 1028, // CMmiReqUpdatePushPlugInMerchData
  ECTPIReqPushTickEx = 1030,            // CMmiReqPushPlugInMerchData, period 1
  ECTPIPushTickEx = 1031,               // CMmiRespTickEx
  ECTPIReqUpdatePushTickEx = 1032,      // CMmiReqUpdatePushPlugInMerchData
  ECTPIReqPushChooseStock = 1034,       // CMmiReqPushPlugInChooseStock
  ECTPIPushChooseStock = 1035,          // CMmiRespChooseStock
  ECTPIReqUpdatePushChooseStock = 1036, // known to the quote engine's dispatch only
  ECTPIReqRemovePushMerchData = 1038,   // CMmiReqRemovePushPlugInMerchData
  ECTPIReqRemovePushBlockData = 1040,   // CMmiReqRemovePushPlugInBlockData
  ECTPIReqRemovePushChooseStock = 1042, // CMmiReqRemovePushPlugInChooseStock
  ECTPIRespPushFlag = 1044,             // CMmiRespPlugInPushFlag
  ECTPIReqMerchBss = 1045,
  ECTPIRespMerchBss = 1046,
  ECTPIReqBlockOverView = 1047,
  ECTPIRespBlockOverView = 1048,
  ECTPIReqBlockHLMerchs = 1049,
  ECTPIRespBlockHLMerchs = 1050,
  ECTPIReqPeriodTickEx = 1051,
  ECTPIRespPeriodTickEx = 1052,
  ECTPIReqPeriodMerchSort = 1053,
  ECTPIRespPeriodMerchSort = 1054,
  ECTPIReqPushPeriodTickEx3 = 1055,   // CMmiReqPushPlugInMerchData, period 3
  ECTPIReqPushPeriodTickEx5 = 1056,   // period 5
  ECTPIReqPushPeriodTickEx10 = 1057,  // period 10
  ECTPIPushPeriodTickEx3 = 1058,      // CMmiRespPeriodTickEx pushed for 1055
  ECTPIPushPeriodTickEx5 = 1059,      // for 1056
  ECTPIPushPeriodTickEx10 = 1060,     // for 1057

  // Second range: never cloned, never equal.
  ECTPIReqChooseStockStatus = 10001,
  ECTPIRespChooseStockStatus = 10002,
  ECTPIReqShortMonitor = 10003,
  ECTPIRespShortMonitor = 10004,
  ECTPIReqPushShortMonitor = 10005,  // CMmiReqPushPlugInMerchData
  ECTPIPushShortMonitor = 10006,     // CMmiRespShortMonitor: new events
  ECTPIPushShortMonitorReset = 10007,  // CMmiRespShortMonitor: start again, no entries
  ECTPIReqDKMoney = 10008,
  ECTPIRespDKMoney = 10009,
  ECTPIReqCRTEStategyChooseStock = 10010,
  ECTPIRespCRTEStategyChooseStock = 10011,
  ECTPIReqMainMasukura = 10014,
  ECTPIRespMainMasukura = 10015,
  ECTPIReqHistoryMerchCapitalFlow = 10018,
  ECTPIRespHistoryMerchCapitalFlow = 10019,
};

class CMmiCommBasePlugIn : public CMmiCommBase {
  MMI_MESSAGE_DEFAULT_COPY(CMmiCommBasePlugIn)

  E_CommTypePlugIn m_eCommTypePlugIn = static_cast<E_CommTypePlugIn>(0);  // set by every derived constructor
};

// A new copy of a plug-in request chosen by its plug-in type, or null. The
// caller deletes the result.
CMmiCommBasePlugIn* NewCopyCommPlugInReqObject(const CMmiCommBasePlugIn* pSrc);

// 1 when the two plug-in requests ask for the same data, else 0.
UINT IsSamePlugInReqObject(const CMmiCommBasePlugIn* p1, const CMmiCommBasePlugIn* p2);
