// A favbroker.xml of any bytes, read for a user logged in to the loopback quote
// server: reading it never fails hard, and what the store holds after the read
// is written and read back to the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "CalchubHarness.h"
#include "FavBrokerManager.h"
#include "FileSystem.h"
#include "FuzzInput.h"
#include "FuzzReach.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "TextCoding.h"

namespace {

struct World {
  peers::QuoteServer server;
  std::unique_ptr<calchubtest::CCalchubHarness> harness;
  std::unique_ptr<calchubtest::CFrameStandIn> frame;
  std::filesystem::path file;
  bool ready = false;
};

// A folder of its own as the installation and a user logged in over the
// default market; the folder goes when the process ends.
World& TheWorld() {
  static World* w = [] {
    static World* world = new World;
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz_fav_brokers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config");
    std::filesystem::current_path(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    // the centre and the server stop before the folder goes
    std::atexit([] {
      CFavBrokerManager::SetCenterManagerForTest(nullptr);
      world->frame.reset();
      world->harness.reset();
      world->server.Stop();
    });
    if (!world->server.Start()) return world;
    world->harness = std::make_unique<calchubtest::CCalchubHarness>();
    CAbsCenterManager& center = world->harness->Center();
    world->frame = std::make_unique<calchubtest::CFrameStandIn>(center);
    if (!calchubtest::LogInToQuoteServers(center, {&world->server}, *world->frame)) return world;
    CFavBrokerManager::SetCenterManagerForTest(&center);
    world->file = qtsys::NativePath(CPathFactory::GetFavBrokerPath(center.GetUserName()).GetString());
    world->ready = !center.GetUserName().IsEmpty();
    return world;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20)) return 0;
  World& w = TheWorld();
  if (!w.ready) std::abort();  // no input could reach the reader
  const std::filesystem::path folder = w.file.parent_path();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // the copies kept aside by the last run
  std::filesystem::create_directories(folder);
  if (!WriteInputFile(w.file, data, size)) return 0;

  CFavBrokerManager& store = *CFavBrokerManager::Instance();
  store.ResetForTest();
  if (!store.LoadFavBrokers()) return 0;
  FuzzReached();
  const CString text = store.BuildFileText();
  if (!store.SaveFavBrokers()) std::abort();
  store.ResetForTest();
  if (!store.LoadFavBrokers() || store.BuildFileText() != text) std::abort();
  store.ResetForTest();
  return 0;
}
