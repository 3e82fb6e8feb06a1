// A language file as the terminal finds it in its "language" folder: loading
// it and looking texts up end without a crash, whatever the bytes.
#include "FuzzReach.h"
#include "CodePage.h"
#include "Language.h"
#include "UtilTool.h"
#include "FuzzInput.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process id keeps fuzz processes running side by side from overwriting each other's file.
  static const std::string name = "fuzz" + std::to_string(::getpid()) + ".xml";
  // Runs once, before the first Initialize: it prepares both folders and the setup file, and later
  // inputs only rewrite the language file.
  static const fs::path file = [] {
    const CString run = CUtilTool::GetInistance().GetCurrentRunPath();
    fs::path folder =
        fs::path(qtsys::WideToUtf8(std::u16string_view(run.GetString(), (size_t)run.GetLength()))) / "language";
    fs::create_directories(folder);
    static std::string dir =
        (fs::temp_directory_path() / ("marketmodel_lang_fuzz_" + std::to_string(::getpid()))).string();
    fs::create_directories(fs::path(dir) / "CONFIG");
    ::chdir(dir.c_str());  // the setup file lies below the current folder
    FILE* setup = std::fopen("CONFIG/LanguageSetup.xml", "wb");
    if (setup) {
      // The default id and the single item's Id are the same number, and the item's Name is the
      // file each input is written to; all three must stay in step.
      std::string text =
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA app=\"qintor\"><Language Default=\"3076\">"
          "<LanguageItem Id=\"3076\" Name=\"" +
          name + "\" Selected=\"1\"/></Language></XMLDATA>";
      std::fwrite(text.data(), 1, text.size(), setup);
      std::fclose(setup);
    }
    static fs::path made = folder / name;
    // The lambda captures nothing, so `made` and `dir` are statics. Both are constructed before
    // this registration, so the handler runs before they are destroyed. It removes just the one
    // file from the language folder, which may hold others.
    std::atexit([] {
      fs::remove(made);
      fs::remove_all(dir);
    });
    return made;
  }();
  if (!WriteInputFile(file, data, size)) return 0;
  CLanguage& lang = CLanguage::GetInistance();
  lang.Initialize(nullptr);
  FuzzReached();
  // The returned texts are ignored; the lookups only have to survive whatever was loaded.
  lang.TranslateText(u"MainFrm_1_0", u"default");
  lang.TranslateMenuString(u"128|0", u"default");
  lang.TranslateDiadlgString(1001, 103);
  // The language object is shared by all runs, so it is cleared before the next input is loaded.
  lang.Clear();
  return 0;
}
