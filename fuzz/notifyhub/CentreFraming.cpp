// Message-centre receive framing: messages are cut from the front of the
// buffered stream until one is incomplete or the bytes are not a message.
#include <cstdint>
#include <string>

#include "FuzzReach.h"
#include "HttpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* p = reinterpret_cast<const char*>(data);
  long left = static_cast<long>(size);
  while (left > 0) {
    std::string body;
    long n = http_client::CHttpClient::FrameHttpMessage(p, left, body);
    if (n <= 0) break;
    FuzzReached();
    p += n;
    left -= n;
  }
  std::string value;
  http_client::CHttpClient::GetHttpHeaderField(std::string(reinterpret_cast<const char*>(data), size),
                                               "Content-Length", value);
  return 0;
}
