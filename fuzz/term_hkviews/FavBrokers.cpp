// A favbroker.xml of any bytes, read for a user logged in to the loopback quote
// server: reading it never fails hard, and what the store holds after the read
// is written and read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FavBrokerManager.h"
#include "FileSystem.h"
#include "FuzzInput.h"
#include "FuzzLoggedIn.h"
#include "FuzzReach.h"
#include "PathFactory.h"
#include "TextCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20)) return 0;
  // the store lets go of the centre before the centre goes
  FuzzLoggedInWorld& w = TheFuzzLoggedInWorld([] { CFavBrokerManager::SetCenterManagerForTest(nullptr); });
  if (!w.ready) std::abort();  // no input could reach the reader
  CAbsCenterManager& center = w.harness->Center();
  CFavBrokerManager::SetCenterManagerForTest(&center);
  static const std::filesystem::path file =
      qtsys::NativePath(CPathFactory::GetFavBrokerPath(center.GetUserName()).GetString());
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // the copies kept aside by the last run
  std::filesystem::create_directories(folder);
  if (!WriteInputFile(file, data, size)) return 0;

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
