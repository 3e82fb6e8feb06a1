// The sign-on client's reading of a raw HTTP answer (status line, headers,
// chunked or sized body, or anything else a server may send): the exchange
// ends, bounded, without a crash.
#include <cstdint>
#include <string>

#include "FuzzReach.h"
#include "ClientNet.h"
#include "CodePage.h"
#include "RawHttpPeer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzpeer::RawHttpPeer peer;
  static const std::u16string url = qtsys::Utf8ToWide(peer.BaseUrl() + "/customer/login");
  peer.SetAnswer(std::string(reinterpret_cast<const char*>(data), size));
  auth::CWinHttpRequest http;
  auth::CByteBuffer answer;
  if (http.Open(url)) http.SendAndReceive(u"Content-Type: application/x-www-form-urlencoded", "mobile=a&pwd=b", answer);
  http.Close();
  if (answer.Length() > auth::CWinHttpRequest::kMaxAnswerBytes) __builtin_trap();
  if (answer.Length() > 0) FuzzReached();
  return 0;
}
