#include "InstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

#include "CodeFile.h"
#include "Library.h"
#include "TextCoding.h"

namespace {
const char16_t kPrefix[] = u"QtrmGd01";  // eight letters and digits, the same in every build
CString Folder(const CString& path) {
  int a = path.ReverseFind(u'/'), b = path.ReverseFind(u'\\');
  int cut = std::max(a, b);
  return cut < 0 ? CString() : path.Left(cut);
}
}  // namespace

CString CInstanceMutex::MakeName(const CString& StrModulePath) {
  int a = StrModulePath.ReverseFind(u'/'), b = StrModulePath.ReverseFind(u'\\');
  std::vector<unsigned char> bytes;
  if (std::max(a, b) >= 0) {
    CString folder = Folder(StrModulePath);
    for (int i = 0; i < folder.GetLength(); ++i) {
      bytes.push_back(static_cast<unsigned char>(folder[i] & 0xFF));
      bytes.push_back(static_cast<unsigned char>(folder[i] >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
  }
  static const char kNone = 0;  // zero bytes, not the null pointer's all-ones answer
  const char* data = bytes.empty() ? &kNone : reinterpret_cast<const char*>(bytes.data());
  DWORD crc = CCodeFile::crc_32(data, static_cast<int>(bytes.size()));
  CString name;
  name.Format(u"%s,%08X", kPrefix, crc);
  return name;
}

CInstanceMutex::CInstanceMutex() {
  WCHAR path[1024] = {0};
  GetModuleFileNameW(nullptr, path, 1024);
  m_StrName = MakeName(path);
  m_StrFolder = _Unicode2MultiChar(Folder(path).GetString(), 65001);
}

CInstanceMutex::~CInstanceMutex() { Release(); }

std::string CInstanceMutex::LockFilePath(const std::string& StrFolder, const CString& StrName) {
  return StrFolder + "/." + _Unicode2MultiChar(StrName.GetString(), 65001) + ".lock";
}

CInstanceMutex::AcquireResult CInstanceMutex::Acquire() {
  if (m_fd >= 0) return AcquireResult::Taken;
  int fd = ::open(LockFilePath(m_StrFolder, m_StrName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return AcquireResult::CannotWrite;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return AcquireResult::HeldByAnother;
  }
  m_fd = fd;
  return AcquireResult::Taken;
}

void CInstanceMutex::Release() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}
