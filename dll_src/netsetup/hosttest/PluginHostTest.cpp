// A host that links nothing of the plug-ins nor of the window layer loads the
// sign-on and configuration clients by name, as the terminal's launcher does.
#include "LastError.h"
#include "Library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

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

struct Plugin {
  const char16_t* file;
  const char* factory;
};

TEST(PluginHost, SignonAndConfigurationClientsLoadByName) {
  // clang-format off
  const Plugin plugins[] = {
    {u"signongate.dll", "GetSignonGateObj"},
    {u"netsetup.dll", "GetNetSetupObj"},
  };
  // clang-format on
  for (const Plugin& p : plugins) {
    SCOPED_TRACE(p.factory);
    HMODULE lib = LoadWithin(p.file);
    ASSERT_NE(lib, nullptr) << GetLastError();
    // the entry point answers (another version than its own gets no object)
    using Factory = void* (*)(int);
    auto factory = reinterpret_cast<Factory>(GetProcAddress(lib, p.factory));
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory(5), nullptr);
  }
}

}  // namespace
