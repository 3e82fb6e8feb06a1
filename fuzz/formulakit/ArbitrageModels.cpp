// An Arbitrage.xml of any bytes, read for a user logged in to the loopback
// quote server (whose merchs are the legs): whatever models the manager reads
// are saved, read back as the same models and saved again to the same file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Arbitrage.h"
#include "CodePage.h"
#include "FuzzInput.h"
#include "FuzzLoggedIn.h"
#include "FuzzReach.h"

namespace {

// A manager over the logged-in centre holding the models of the file; false when it refuses it.
bool ReadModels(FuzzLoggedInWorld& w, const std::filesystem::path& file, std::vector<CArbitrage>& models) {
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
  // the manager goes before the centre and the server
  FuzzLoggedInWorld& w = TheFuzzLoggedInWorld([] { CArbitrageManage::DelInstance(); });
  if (!w.ready) std::abort();  // no input could reach the reader
  const std::filesystem::path& dir = FuzzFolder();
  const std::filesystem::path input = dir / "input.xml", saved = dir / "saved.xml", again = dir / "again.xml";
  if (!WriteInputFile(input, data, size)) return 0;
  std::vector<CArbitrage> read, back;
  if (!ReadModels(w, input, read)) return 0;
  if (!read.empty()) FuzzReached();
  if (!CArbitrageManage::Instance()->SaveArbitrageFile(qtstr::FromUtf8(saved.string()))) std::abort();
  if (!ReadModels(w, saved, back) || back.size() != read.size()) std::abort();
  for (size_t i = 0; i < read.size(); ++i)
    if (!(back[i] == read[i]) || back[i].ToXml() != read[i].ToXml()) std::abort();
  if (!CArbitrageManage::Instance()->SaveArbitrageFile(qtstr::FromUtf8(again.string())) ||
      FuzzFileBytes(again) != FuzzFileBytes(saved))
    std::abort();
  CArbitrageManage::DelInstance();
  return 0;
}
