// The answer store: parses each answer of the sign-on service into the part
// of the store that its kind owns. Parse operations run on the client's
// worker thread; the getters on the host's threads, each under the lock that
// guards what it reads.
#pragma once

#include "ServiceDispose.h"

#include <json/json.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace auth {

// The parts of an answer every kind shares.
enum class EnvelopeResult { Ok, Empty, Failed };

class CUserAuthParser : public iServiceDispose {
 public:
  CUserAuthParser();
  ~CUserAuthParser();
  CUserAuthParser(const CUserAuthParser&) = delete;
  CUserAuthParser& operator=(const CUserAuthParser&) = delete;

  // iServiceDispose
  T_LoginUserInfo* GetUserInfo() override;
  void GetMarketGroupList(T_MarketGroup** ppList, int* pCount) override;
  void GetMarketList(T_MarketInfo** ppList, int* pCount) override;
  void GetServerList(T_ServerInfo** ppList, int* pCount) override;
  void GetRightList(T_Right** ppList, int* pCount) override;
  void GetTipList(T_TipInfo** ppList, int* pCount) override;
  T_TimingMsg* GetTimingMsg() override;
  void GetAdvertList(T_AdvertInfo** ppList, int* pCount) override;
  void GetBottomMarketList(T_BottomMarket** ppList, int* pCount) override;
  T_BannerInfo* GetBannerInfo() override;
  int GetToolbarVersion() override;
  bool GetUserStockList(T_UserStock** ppList, int* pCount) override;
  bool IsToolbarUpdated() override;
  std::string GetSessionCodeUtf8() override;
  std::u16string GetPlatformCode() override;
  std::u16string GetOrgCode() override;
  int GetServerInfoState() override;
  std::string GetFileAnswer() override;
  IRightsTable* GetRightsTable() override;
  void CopyUserInfo(T_LoginUserInfo& out) override;
  void CopyTimingMsg(T_TimingMsg& out) override;
  void CopyBannerInfo(T_BannerInfo& out) override;

  void SetOrgCode(const std::u16string& orgCode);
  void Reset();

  // Envelope helpers.
  static EnvelopeResult CheckEnvelope(const char* answer, std::u16string* failure);
  static bool IsCodeOk(const Json::Value& root);
  static bool IsCodeSessionInvalid(const Json::Value& root);
  static bool HasResult(const Json::Value& root);
  static std::u16string GetMessageText(const Json::Value& root);
  // Parses a text (comments allowed, any root); false when it is no JSON.
  static bool ParseJson(const char* text, Json::Value& root);

  // The parse operations: the answer's UTF-8 text (never null) and the error
  // text to fill; true when the answer was accepted.
  bool IsSessionInvalid(const char* answer, std::u16string& error);
  bool ParseLogin(const char* answer, std::u16string& error);
  bool ParseCustInfo(const char* answer, std::u16string& error);
  bool ParseLogout(const char* answer, std::u16string& error);
  bool ParseCheckSession(const char* answer, std::u16string& error);
  bool ParseUpdateUserStock(const char* answer, std::u16string& error);
  bool ParseUserStock(const char* answer, std::u16string& error);
  bool ParseAddUserStock(const char* answer, std::u16string& error);
  bool ParseDeleteUserStock(const char* answer, std::u16string& error);
  bool ParseAdvert(const char* answer, std::u16string& error);
  bool ParseTimingMsg(const char* answer, std::u16string& error);
  bool ParsePermission(const char* answer, std::u16string& error);
  bool ParseTip(const char* answer, std::u16string& error);
  bool ParseServerInfo(const char* answer, std::u16string& error);
  bool ParseBanner(const char* answer, std::u16string& error);
  bool ParseBottom(const char* answer, std::u16string& error);
  bool ParseToolbar(const char* answer, std::u16string& error);
  bool ParseSaveUserRecord(const char* answer, std::u16string& error);
  bool ParseFileAnswer(bool isData, const char* answer, std::u16string& error);
  bool ParseSubscribe(const char* answer, std::u16string& error);

  // The markets map key of an order number and a parent market code.
  static int32_t MarketKey(int32_t orderNo, int32_t parentMarketCode);
  // The service bit of a "serverType".
  static int32_t ServiceTypeOf(int32_t serverType);

 private:
  // Steps shared by the list answers: envelope, parse, code, result. true with
  // the root when the answer may be read; else false with the error set.
  bool Accept(const char* answer, std::u16string& error, Json::Value& root, bool needResult = true);
  // The acknowledgement answers: envelope, parse, code.
  bool Acknowledge(const char* answer, std::u16string& error);

  template <class T, class Container>
  void CopyOut(const Container& src, T** ppList, int* pCount);

  std::mutex m_userLock;       // the user record
  std::mutex m_userStockLock;  // the user-stock text
  std::mutex m_serverLock;     // market groups, markets, servers, server state
  std::mutex m_dataLock;       // everything else

  T_LoginUserInfo m_userInfo;
  std::map<int32_t, T_MarketGroup> m_marketGroups;
  std::map<int32_t, T_MarketInfo> m_markets;
  std::map<int32_t, T_ServerInfo> m_servers;
  std::vector<T_Right> m_rights;
  std::vector<T_TipInfo> m_tips;
  T_TimingMsg m_timingMsg;
  T_BannerInfo m_banner;
  std::vector<T_AdvertInfo> m_adverts;
  std::vector<T_BottomMarket> m_bottomMarkets;
  int m_toolbarVersion = 0;
  bool m_toolbarUpdated = false;
  int m_serverInfoState = 0;
  std::string m_userStockText;
  std::string m_fileAnswer;
};

}  // namespace auth
