#include "VersionText.h"

#include <cstring>

#include "Library.h"
#include "PluginFile.h"
#include "Resources.h"
#include "UpdateCommon.h"

namespace {

// A plug-in's name ("signongate.dll", any case, or the bare name) is its file
// beside the program, as LoadLibrary finds it; a path is taken as it is.
CString ModuleFile(const CString& StrModule) {
  if (StrModule.Find(u'/') >= 0 || StrModule.Find(u'\\') >= 0) return StrModule;
  const std::string file = qtsys::FindLibraryFile(qtsys::ProgramFolder(), StrModule.GetString());
  return file.empty() ? StrModule : qtstr::FromUtf8(file);
}

CString FormatVersion(DWORD dwMS, DWORD dwLS) {
  CString text;
  text.Format(u"%d.%d.%d.%d", HIWORD(dwMS), LOWORD(dwMS), HIWORD(dwLS), LOWORD(dwLS));
  return text;
}

}  // namespace

CString GetFileVersionText(const CString& StrModulePath) {
  CString text;
  if (!StrModulePath.IsEmpty()) {
    // a module's record, read from its file
    CModuleVersion version;
    if (!version.LoadVersionInfo(ModuleFile(StrModulePath))) return text;
    return FormatVersion(version.dwFileVersionMS, version.dwFileVersionLS);
  }
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_VERSION);
  if (res == nullptr) return text;
  HGLOBAL data = LoadResource(nullptr, res);
  const BYTE* bytes = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
  DWORD size = SizeofResource(nullptr, res);
  if (bytes == nullptr) return text;
  // the fixed record starts with its signature, on a 32-bit boundary
  for (DWORD off = 0; off + 16 <= size; off += 4) {
    DWORD words[4];
    std::memcpy(words, bytes + off, sizeof words);
    if (words[0] != 0xFEEF04BD) continue;
    text = FormatVersion(words[2], words[3]);
    break;
  }
  return text;
}
