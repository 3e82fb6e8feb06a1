// Sign-on service answers: every parse operation of the answer store over the
// same bytes (envelopes and records), the stock list read back, and the form
// encoding over the bytes taken as a request document.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "FuzzReach.h"
#include "ClientNet.h"
#include "UserAuthParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool inTemp = [] {
    // the tool-bar answer writes a file below the current folder
    char dir[] = "/tmp/qterm-fuzz-signon-XXXXXX";
    return mkdtemp(dir) && chdir(dir) == 0;
  }();
  if (!inTemp) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  const char* answer = text.c_str();
  using P = bool (auth::CUserAuthParser::*)(const char*, std::u16string&);
  static const P parsers[] = {
      &auth::CUserAuthParser::IsSessionInvalid,    &auth::CUserAuthParser::ParseLogin,
      &auth::CUserAuthParser::ParseLogout,         &auth::CUserAuthParser::ParseCheckSession,
      &auth::CUserAuthParser::ParseUpdateUserStock, &auth::CUserAuthParser::ParseUserStock,
      &auth::CUserAuthParser::ParseAdvert,         &auth::CUserAuthParser::ParseTimingMsg,
      &auth::CUserAuthParser::ParsePermission,     &auth::CUserAuthParser::ParseTip,
      &auth::CUserAuthParser::ParseServerInfo,     &auth::CUserAuthParser::ParseBanner,
      &auth::CUserAuthParser::ParseBottom,         &auth::CUserAuthParser::ParseToolbar,
      &auth::CUserAuthParser::ParseSaveUserRecord, &auth::CUserAuthParser::ParseSubscribe,
  };
  auth::CUserAuthParser store;
  for (P p : parsers) {
    std::u16string error;
    if ((store.*p)(answer, error)) FuzzReached();
  }
  std::u16string error;
  store.ParseFileAnswer(true, answer, error);
  T_UserStock* stocks = nullptr;
  int n = 0;
  if (store.GetUserStockList(&stocks, &n)) store.FreeArray(stocks);
  T_ServerInfo* servers = nullptr;
  store.GetServerList(&servers, &n);
  store.FreeArray(servers);

  auth::T_AuthRequest request;
  request.document = text;
  auth::CClientNet::FlattenCmdToForm(request);
  return 0;
}
