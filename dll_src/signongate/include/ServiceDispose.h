// The sign-on client's answer store as the host sees it, and the records it
// hands out. Arrays handed out are new copies that belong to the caller, who
// frees them with FreeArray (the plug-in and the host share one heap).
#pragma once

#include <cstdint>
#include <string>

#include "DataServiceType.h"
#include "WinDef.h"

// The signed-in user.
struct T_LoginUserInfo {
  int32_t customerId = 0;
  int32_t groupId = 1;
  int32_t state = 0;
  int32_t loginErrorCount = 0;
  int32_t flag1 = 0, flag2 = 0, flag3 = 0, flag4 = 0;
  int32_t flag5 = 0;
  std::u16string sessionCode;
  std::u16string loginName;
  std::u16string nickName;
  std::u16string qq;
  std::u16string mobile;
  std::u16string iconUrl;
  std::u16string wx;
  std::u16string email;
  std::u16string orgCode;
  std::u16string platformCode;
  std::u16string expiryDate;
};

struct T_MarketGroup {
  int32_t orderNo = 0;
  int32_t marketCode = 0;
  std::u16string marketName;
};

struct T_MarketInfo {
  int32_t orderNo = 0;
  int32_t parentMarketCode = 0;
  int32_t marketCode = 0;
  std::u16string marketName;
  std::u16string marketCodeText;
};

struct T_ServerInfo {
  int32_t serverId = 0;
  int32_t serviceType = 0;
  WCHAR serverName[64] = {};
  WCHAR ip[64] = {};
  int32_t serverPort = 0;
  int32_t httpPort = 0;
  int32_t reserved = 0;
  int32_t maxConnection = 0;
  int32_t serverNetId = 0;
  WCHAR serverKey[64] = {};
  int32_t serverState = 1;
};

struct T_TipInfo {
  int32_t funId = 0;
  int32_t tipsId = 0;
  std::u16string tipstiTile;
  std::u16string tipsImgUrl;
  std::u16string tipsLink;
};

struct T_TimingMsg {
  std::u16string msgTitle;
  std::u16string msgContent;
  std::u16string msgLink;
};

struct T_AdvertInfo {
  std::u16string code;
  std::u16string name;
  std::u16string remark;
  std::u16string adpic;
  std::u16string adlink;
  int32_t advertId = 0;
  int32_t modId = 0;
  int32_t status = 0;
};

struct T_BottomMarket {
  int32_t nindex = 0;
  std::u16string marketCode;
  std::u16string marketName;
};

struct T_BannerInfo {
  std::u16string serviceTel;
  std::u16string content;
};

struct T_UserStock {
  int32_t id = 0;
  int32_t markId = 0;
  std::u16string code;
  std::u16string name;
};

namespace auth {

class IRightsTable;

// One user right of the permission answer.
struct T_Right {
  int32_t hasFun = 0;
  int32_t funId = 0;
  int32_t modId = 0;
  int32_t bindObjId = 0;
  int32_t funType = 0;
  int32_t funsyStype = 0;
  std::u16string funCode;
  std::u16string funName;
  std::u16string bindObjName;
};

class iServiceDispose {
 public:
  // The record itself; it changes when a log-in answer arrives. Callers on
  // other threads use CopyUserInfo.
  virtual T_LoginUserInfo* GetUserInfo() = 0;
  virtual void GetMarketGroupList(T_MarketGroup** ppList, int* pCount) = 0;
  virtual void GetMarketList(T_MarketInfo** ppList, int* pCount) = 0;
  virtual void GetServerList(T_ServerInfo** ppList, int* pCount) = 0;
  virtual void GetRightList(T_Right** ppList, int* pCount) = 0;
  virtual void GetTipList(T_TipInfo** ppList, int* pCount) = 0;
  // The record itself (see GetUserInfo); CopyTimingMsg copies it safely.
  virtual T_TimingMsg* GetTimingMsg() = 0;
  virtual void GetAdvertList(T_AdvertInfo** ppList, int* pCount) = 0;
  virtual void GetBottomMarketList(T_BottomMarket** ppList, int* pCount) = 0;
  // The record itself (see GetUserInfo); CopyBannerInfo copies it safely.
  virtual T_BannerInfo* GetBannerInfo() = 0;
  virtual int GetToolbarVersion() = 0;
  // false (outputs untouched) until an accepted answer brought stocks.
  virtual bool GetUserStockList(T_UserStock** ppList, int* pCount) = 0;
  virtual bool IsToolbarUpdated() = 0;
  virtual std::string GetSessionCodeUtf8() = 0;
  virtual std::u16string GetPlatformCode() = 0;
  virtual std::u16string GetOrgCode() = 0;
  virtual int GetServerInfoState() = 0;
  virtual std::string GetFileAnswer() = 0;
  virtual IRightsTable* GetRightsTable() = 0;
  // Copies taken under the store's locks.
  virtual void CopyUserInfo(T_LoginUserInfo& out) = 0;
  virtual void CopyTimingMsg(T_TimingMsg& out) = 0;
  virtual void CopyBannerInfo(T_BannerInfo& out) = 0;

  // Frees an array handed out above and clears the pointer.
  template <class T>
  void FreeArray(T*& p) {
    delete[] p;
    p = nullptr;
  }

 protected:
  ~iServiceDispose() = default;
};

}  // namespace auth
