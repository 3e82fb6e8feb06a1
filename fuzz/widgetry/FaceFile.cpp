// An IoViewFace file of any bytes: reading it never fails hard, and what a
// scheme holds after the read is written and read back by a new scheme to the
// same text.
#include "FuzzReach.h"
#include "FaceScheme.h"
#include "FileSystem.h"
#include "FuzzInput.h"
#include "IoViewObject.h"
#include "PathFactory.h"
#include "SkinManager.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// (outside the anonymous namespace: their run-time class functions are
// virtual and reached only through the table)
class CFuzzTrend : public CObject {
  DECLARE_DYNAMIC(CFuzzTrend)
};
IMPLEMENT_DYNAMIC(CFuzzTrend, CObject)
class CFuzzKLine : public CObject {
  DECLARE_DYNAMIC(CFuzzKLine)
};
IMPLEMENT_DYNAMIC(CFuzzKLine, CObject)

namespace {

const T_IoViewObject kViews[] = {
    T_IoViewObject(33351, 0, 0, u"分时走势", u"分時走勢", u"分时走势", u"分", u"", u"IoViewTrend", 1,
                   RUNTIME_CLASS(CFuzzTrend), 0, -1),
    T_IoViewObject(33352, 0, 0, u"Ｋ线分析", u"Ｋ線分析", u"Ｋ线分析", u"K", u"", u"IoViewKLine", 1,
                   RUNTIME_CLASS(CFuzzKLine), 0, -1),
};

// A folder of its own as the installation, the white skin's file in its public
// configuration; the user's private copy is where the schemes write. It goes
// when the process ends.
const std::filesystem::path& Installation() {
  static const std::filesystem::path* dir = [] {
    auto* d =
        new std::filesystem::path(std::filesystem::temp_directory_path() / ("fuzz_face_" + std::to_string(getpid())));
    std::filesystem::create_directories(*d / "config");
    std::filesystem::current_path(*d);
    CFaceScheme::SetIoViewObjects(2, kViews);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return d;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Installation();
  const CString name = CSkinManager::Ins().GetIoViewFaceFileName();
  // where the reader reads: the installation's folder of that name in whatever case it has
  const std::string file = qtsys::NativePath((CPathFactory::GetPublicConfigPath() + name).GetString());
  const std::string own = qtsys::NativePath(CSkinManager::Ins().GetIoViewFacePath(u"fuzz").GetString());
  std::remove(own.c_str());
  if (!WriteInputFile(file, data, size)) return 0;

  CFaceScheme read;
  read.Contruct(u"fuzz");  // reads the file
  FuzzReached();
  const CString written = read.IoViewFaceObjectToXml();
  if (written.IsEmpty()) std::abort();  // the user's copy could not be written
  CFaceScheme back;
  back.Contruct(u"fuzz");  // reads the user's copy
  if (back.IoViewFaceObjectFromXml() != 1 || back.IoViewFaceObjectToXml() != written) std::abort();
  std::remove(own.c_str());
  std::remove(file.c_str());
  return 0;
}
