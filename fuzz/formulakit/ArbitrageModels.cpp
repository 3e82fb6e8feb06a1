// An Arbitrage.xml of any bytes, read for a user logged in to the loopback
// quote server (whose merchs are the legs): whatever models the manager reads
// are saved, read back as the same models and saved again to the same file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Arbitrage.h"
#include "CalchubHarness.h"
#include "CodePage.h"
#include "FuzzInput.h"
#include "FuzzReach.h"
#include "QuoteServer.h"

namespace {

struct ArbWorld {
  peers::QuoteServer server;
  std::unique_ptr<calchubtest::CCalchubHarness> harness;
  std::unique_ptr<calchubtest::CFrameStandIn> frame;
  std::filesystem::path dir;
  bool ready = false;
};

// A folder of its own as the installation and a user logged in over the
// default market; the folder goes when the process ends.
ArbWorld& TheArbWorld() {
  static ArbWorld* w = [] {
    static ArbWorld* world = new ArbWorld;
    world->dir = std::filesystem::temp_directory_path() / ("fuzz_arbitrage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(world->dir / "config");
    std::filesystem::current_path(world->dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(world->dir, ec);
    });
    // the manager, the centre and the server stop before the folder goes
    std::atexit([] {
      CArbitrageManage::DelInstance();
      world->frame.reset();
      world->harness.reset();
      world->server.Stop();
    });
    if (!world->server.Start()) return world;
    world->harness = std::make_unique<calchubtest::CCalchubHarness>();
    CAbsCenterManager& center = world->harness->Center();
    world->frame = std::make_unique<calchubtest::CFrameStandIn>(center);
    world->ready = calchubtest::LogInToQuoteServers(center, {&world->server}, *world->frame);
    return world;
  }();
  return *w;
}

std::string ArbFileBytes(const std::filesystem::path& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// A manager over the logged-in centre holding the models of the file; false when it refuses it.
bool ReadModels(ArbWorld& w, const std::filesystem::path& file, std::vector<CArbitrage>& models) {
  CArbitrageManage::DelInstance();
  CArbitrageManage* mgr = CArbitrageManage::Instance();
  mgr->Initialize(&w.harness->Center(), nullptr);
  mgr->SetSavePath(CString());  // nothing the target does writes the user's file
  const bool read = mgr->LoadArbitrageFile(qtstr::FromUtf8(file.string()));
  mgr->GetArbitrageDatas(models);
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  ArbWorld& w = TheArbWorld();
  if (!w.ready) std::abort();  // no input could reach the reader
  const std::filesystem::path input = w.dir / "input.xml", saved = w.dir / "saved.xml", again = w.dir / "again.xml";
  if (!WriteInputFile(input, data, size)) return 0;
  std::vector<CArbitrage> read, back;
  if (!ReadModels(w, input, read)) return 0;
  if (!read.empty()) FuzzReached();
  if (!CArbitrageManage::Instance()->SaveArbitrageFile(qtstr::FromUtf8(saved.string()))) std::abort();
  if (!ReadModels(w, saved, back) || back.size() != read.size()) std::abort();
  for (size_t i = 0; i < read.size(); ++i)
    if (!(back[i] == read[i]) || back[i].ToXml() != read[i].ToXml()) std::abort();
  if (!CArbitrageManage::Instance()->SaveArbitrageFile(qtstr::FromUtf8(again.string())) ||
      ArbFileBytes(again) != ArbFileBytes(saved))
    std::abort();
  CArbitrageManage::DelInstance();
  return 0;
}
