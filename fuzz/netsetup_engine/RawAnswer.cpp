// The configuration client's reading of a raw HTTP answer (status line,
// headers, chunked or sized body, or anything else a server may send): every
// request is answered to its sink, without a crash.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "FuzzReach.h"
#include "../signongate_engine/RawHttpPeer.h"
#include "CodePage.h"
#include "ConfigManager.h"

namespace {

class Sink : public netsetup::iNetSetupNotify {
 public:
  void Wait() {
    std::unique_lock<std::mutex> g(m_);
    cv_.wait(g, [&] { return done_; });
    done_ = false;
  }
  void OnAdSetting(bool, const WCHAR*) override { Done(); }
  void OnCommonText(bool, const WCHAR*) override { Done(); }
  void OnQuoteTableTab(bool, const WCHAR*) override { Done(); }
  void OnToolbarFile(bool, const WCHAR*) override { Done(); }
  void OnDownloadUserData(bool, const WCHAR*) override { Done(); }
  void OnUploadUserData(bool, const WCHAR*) override { Done(); }

 private:
  void Done() {
    std::lock_guard<std::mutex> g(m_);
    done_ = true;
    cv_.notify_all();
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzpeer::RawHttpPeer peer;
  static Sink sink;
  static netsetup::CConfigManager* client = [] {
    auto* c = new netsetup::CConfigManager;  // lives as long as the process
    std::u16string url = qtsys::Utf8ToWide(peer.BaseUrl() + "/netsetup/api");
    c->SetUrl(url.c_str());
    c->SetNotify(&sink);
    return c;
  }();
  peer.SetAnswer(std::string(reinterpret_cast<const char*>(data), size));
  // the kind whose answer only fills texts: no file is written
  if (client->QueryCommonText(u"T")) {
    sink.Wait();
    FuzzReached();
  }
  return 0;
}
