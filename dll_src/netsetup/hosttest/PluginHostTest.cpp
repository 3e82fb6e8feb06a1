// A host that links nothing of the plug-ins nor of the window layer loads the
// sign-on and configuration clients by name, as the terminal's launcher does.
#include "LastError.h"
#include "Library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

// the factories' own types: a call through another function type is undefined
namespace auth {
class iSignonGate;
}
namespace netsetup {
class iNetSetupClient;
}

namespace {

// LoadLibraryW on a thread of its own: a loader that never returns fails the
// test instead of hanging it.
HMODULE LoadWithin(const char16_t* name) {
  auto result = std::make_shared<std::promise<HMODULE>>();
  std::future<HMODULE> done = result->get_future();
  std::thread([result, name] { result->set_value(LoadLibraryW(name)); }).detach();
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "LoadLibraryW never returned";
    std::_Exit(1);  // the loader is stuck: nothing else can run
  }
  return done.get();
}

template <typename T>
const void* CallFactory(FARPROC entry, int32_t version) {
  return reinterpret_cast<T* (*)(int32_t)>(entry)(version);
}

struct Plugin {
  const char16_t* file;
  const char* factory;
  const void* (*call)(FARPROC, int32_t);
};

TEST(PluginHost, SignonAndConfigurationClientsLoadByName) {
  // clang-format off
  const Plugin plugins[] = {
    {u"signongate.dll", "GetSignonGateObj", CallFactory<auth::iSignonGate>},
    {u"netsetup.dll", "GetNetSetupObj", CallFactory<netsetup::iNetSetupClient>},
  };
  // clang-format on
  for (const Plugin& p : plugins) {
    SCOPED_TRACE(p.factory);
    HMODULE lib = LoadWithin(p.file);
    ASSERT_NE(lib, nullptr) << GetLastError();
    // the entry point answers (another version than its own gets no object)
    FARPROC factory = GetProcAddress(lib, p.factory);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(p.call(factory, 5), nullptr);
  }
}

}  // namespace
