// What proxies answer: the readers of HTTP CONNECT, SOCKS4 and SOCKS5 replies
// never look past the bytes they are given and never claim more than came.
#include "FuzzReach.h"
#include "SocketClient.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;
  size_t end = 0;
  const int http = CSocketClient::ParseHttpProxyAnswer(reinterpret_cast<const char*>(data), size, &end);
  if (http >= 0 && (end > size || end < 2 || data[end - 1] != '\n')) std::abort();
  if (size >= 8) CSocketClient::Socks4Granted(data);
  const long socks5 = CSocketClient::Socks5ReplyLength(data, size);
  if (http >= 0 || socks5 > 0) FuzzReached();
  if (socks5 > 0 && (socks5 < 7 || socks5 > 4 + 1 + 255 + 2 || (data[3] == 0x03 && size < 5))) std::abort();
  return 0;
}
