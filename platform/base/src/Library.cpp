/*
 * Implements the Win32 module calls over dlopen, dlsym and a registry of module records. An
 * HMODULE is the address of a record, and a handle passed in is looked up among the registered
 * ones before it is used. The registry starts with the program and an empty built-in KERNEL32;
 * RegisterBuiltinProc fills built-in modules, and a function must be registered there before
 * GetProcAddress can find it. Libraries are loaded from the program folder or a folder inside it.
 * One mutex guards the registry.
 */
#include "Library.h"

#include "CodePage.h"
#include "FileSystem.h"
#include "LastError.h"
#include "PluginFile.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

// One of three kinds: the program, a built-in (no dl, functions come from procs) or a loaded file.
// Just the last kind is counted by refs; it holds a single dlopen reference however high refs
// goes.
struct Module {
  void* dl = nullptr;
  std::string path;    // native file
  std::u16string key;  // upper-cased name without ".dll"
  int refs = 0;
  bool builtin = false;
  bool program = false;
  std::map<std::string, FARPROC> procs;  // built-in modules
};

// The set owns the records and decides which handles are valid; the program's record is in it as
// well.
struct Modules {
  std::mutex mu;
  std::set<Module*> all;
  Module* program = nullptr;
};

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  if (::realpath(p.c_str(), buf) == nullptr) return std::string();
  return buf;
}

std::string ExePath() {
  std::string exe = RealPath("/proc/self/exe");
  return exe.empty() ? std::string("/proc/self/exe") : exe;
}

Modules& M() {
  static Modules* m = [] {
    auto* mods = new Modules;  // lives as long as the process
    mods->program = new Module;
    mods->program->program = true;
    // A null name gives the handle of the program itself, through which dlsym also searches the
    // libraries loaded with it.
    mods->program->dl = ::dlopen(nullptr, RTLD_NOW);
    mods->program->path = ExePath();
    mods->all.insert(mods->program);
    auto* k32 = new Module;
    k32->builtin = true;
    k32->key = u"KERNEL32";
    mods->all.insert(k32);
    return mods;
  }();
  return *m;
}

bool EndsWithNoCase(std::u16string_view s, std::u16string_view tail) {
  // The size test must come first: with a tail longer than s the subtraction would wrap and substr
  // would throw.
  return s.size() >= tail.size() && qtsys::FoldNameCase(s.substr(s.size() - tail.size())) == qtsys::FoldNameCase(tail);
}

// "dir\Name.DLL" -> key "NAME"
std::u16string KeyOf(std::u16string_view name) {
  size_t sep = name.find_last_of(u"\\/");
  std::u16string base(sep == std::u16string_view::npos ? name : name.substr(sep + 1));
  while (!base.empty() && (base.back() == u'.' || base.back() == u' ')) base.pop_back();
  // Trailing dots and spaces are gone by now; otherwise "foo.dll." would miss this test and get a
  // key different from "foo.dll".
  if (EndsWithNoCase(base, u".dll")) base.resize(base.size() - 4);
  return qtsys::FoldNameCase(base);
}

// The program is passed over because its key is empty and would match a name that reduces to
// nothing, such as ".dll".
Module* FindByKey(Modules& m, const std::u16string& key) {
  for (Module* mod : m.all)
    if (!mod->program && mod->key == key) return mod;
  return nullptr;
}

// The handle is only compared with the set's members, not dereferenced, so a made-up value gives
// null. The registry's lock must be held.
Module* Valid(Modules& m, HMODULE h) {
  auto* mod = reinterpret_cast<Module*>(h);
  return m.all.count(mod) ? mod : nullptr;
}

// The '/' test keeps "/opt/app2" from counting as inside "/opt/app". Both paths must be resolved
// already, since the comparison is purely textual.
bool Inside(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

HMODULE LoadFailed(DWORD err) {
  SetLastError(err);
  return nullptr;
}

}  // namespace

namespace qtsys {

std::string ProgramFolder() {
  std::string exe = ExePath();
  size_t slash = exe.rfind('/');
  // For "/app" the slash is at 0 and substr would give an empty string, so the root is named
  // outright.
  return slash == 0 ? "/" : exe.substr(0, slash);
}

// "Foo" and "Foo.dll" both try Foo.so and then libFoo.so, while a name with another dot, such as
// "libz.so.1", is tried just as it stands. The result is the native path of the first match, or
// empty.
std::string FindLibraryFile(const std::string& folder, std::u16string_view name) {
  std::u16string base(name);
  while (!base.empty() && (base.back() == u'.' || base.back() == u' ')) base.pop_back();
  std::vector<std::u16string> candidates;
  bool dllName = EndsWithNoCase(base, u".dll");
  std::u16string stem = dllName ? base.substr(0, base.size() - 4) : base;
  if (dllName || stem.find(u'.') == std::u16string::npos) {
    candidates.push_back(stem + u".so");
    candidates.push_back(u"lib" + stem + u".so");
  } else {
    candidates.push_back(base);
  }
  for (const auto& c : candidates) {
    // A separator would let the name step into another directory than `folder`.
    if (c.find(u'/') != std::u16string::npos || c.find(u'\\') != std::u16string::npos) continue;
    qtsys::PathLookup l = qtsys::LookupPathUtf8(folder + "/" + qtsys::WideToUtf8(c));
    struct stat st;
    // Only regular files pass; a device or a pipe of the right name is skipped.
    if (!l.exists || l.isDir || ::stat(l.native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    return l.native;
  }
  return std::string();
}

// Creates the built-in module on first use, and registering a name again replaces the earlier
// function. A key already held by a loaded file is left untouched.
void RegisterBuiltinProc(const char16_t* moduleName, const char* procName, FARPROC proc) {
  if (moduleName == nullptr || procName == nullptr) return;
  Modules& m = M();
  std::lock_guard<std::mutex> g(m.mu);
  std::u16string key = KeyOf(moduleName);
  Module* mod = FindByKey(m, key);
  if (mod == nullptr) {
    mod = new Module;
    mod->builtin = true;
    mod->key = key;
    m.all.insert(mod);
  }
  if (!mod->builtin) return;
  mod->procs[procName] = proc;
}

}  // namespace qtsys

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
  if (lpLibFileName == nullptr || lpLibFileName[0] == 0) return LoadFailed(ERROR_INVALID_PARAMETER);
  std::u16string_view name(lpLibFileName);
  size_t sep = name.find_last_of(u"\\/");
  std::u16string key = KeyOf(name);
  Modules& m = M();
  // The registry's lock is not held while dlopen runs: a library's static
  // initialisers may register built-in functions or load libraries themselves.
  std::unique_lock<std::mutex> g(m.mu);
  if (sep == std::u16string_view::npos) {
    if (Module* mod = FindByKey(m, key)) {
      // Built-in modules are not counted, which matches FreeLibrary leaving them alone.
      if (!mod->builtin) ++mod->refs;
      return reinterpret_cast<HMODULE>(mod);
    }
  }
  g.unlock();
  std::string folder = RealPath(qtsys::ProgramFolder());
  if (folder.empty()) return LoadFailed(ERROR_MOD_NOT_FOUND);
  std::string dir = folder;
  if (sep != std::u16string_view::npos) {
    // only a folder inside the program folder may be named
    std::u16string dirPart(name.substr(0, sep + 1));
    WCHAR full[4096];
    DWORD n = GetFullPathNameW(dirPart.c_str(), 4096, full, nullptr);
    // A result of 4096 or more is the size the path would have needed, not a path in the buffer.
    if (n == 0 || n >= 4096) return LoadFailed(ERROR_MOD_NOT_FOUND);
    qtsys::PathLookup l = qtsys::LookupPath(std::u16string_view(full, n));
    // Links are resolved before the containment test, so a linked folder is judged by where it
    // leads.
    dir = l.exists && l.isDir ? RealPath(l.native) : std::string();
    if (dir.empty() || !Inside(dir, folder)) {
      OutputDebugStringA("LoadLibrary: a library outside the program folder is refused\n");
      return LoadFailed(ERROR_MOD_NOT_FOUND);
    }
  }
  const std::string file =
      qtsys::FindLibraryFile(dir, sep == std::u16string_view::npos ? name : name.substr(sep + 1));
  if (file.empty()) return LoadFailed(ERROR_MOD_NOT_FOUND);
  // RTLD_NOW makes an unresolved symbol fail here and not at some later call; RTLD_LOCAL keeps the
  // library's symbols out of the look-ups of others.
  void* dl = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (dl == nullptr) {
    const char* why = ::dlerror();
    OutputDebugStringA(("LoadLibrary: " + file + ": " + (why ? why : "cannot load") + "\n").c_str());
    return LoadFailed(ERROR_MOD_NOT_FOUND);
  }
  g.lock();
  // dlopen returns the same handle for a file that is already open, so this also catches another
  // thread that loaded it while the lock was released. The extra dlopen reference is given back
  // and refs counts the load instead.
  for (Module* mod : m.all) {
    if (mod->dl == dl && !mod->program) {
      ::dlclose(dl);  // the same file under another name
      ++mod->refs;
      return reinterpret_cast<HMODULE>(mod);
    }
  }
  auto* mod = new Module;
  mod->dl = dl;
  mod->path = file[0] == '/' ? file : RealPath(file);
  mod->key = key;
  mod->refs = 1;
  m.all.insert(mod);
  return reinterpret_cast<HMODULE>(mod);
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  if (lpLibFileName == nullptr) return LoadFailed(ERROR_INVALID_PARAMETER);
  return LoadLibraryW(qtsys::MultiToWide(CP_ACP, lpLibFileName).c_str());
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE, DWORD) { return LoadLibraryW(lpLibFileName); }

BOOL FreeLibrary(HMODULE hLibModule) {
  Modules& m = M();
  std::lock_guard<std::mutex> g(m.mu);
  Module* mod = Valid(m, hLibModule);
  if (mod == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The program and built-in modules cannot be unloaded; freeing them succeeds without effect.
  if (mod->builtin || mod->program) return TRUE;
  if (--mod->refs == 0) {
    ::dlclose(mod->dl);
    m.all.erase(mod);
    delete mod;
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  Modules& m = M();
  std::lock_guard<std::mutex> g(m.mu);
  Module* mod = hModule == nullptr ? m.program : Valid(m, hModule);
  if (mod == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // Values below 0x10000 are ordinals in Win32, not string pointers; look-up by ordinal is not
  // offered, and reading such a value as a string would crash.
  if (lpProcName == nullptr || reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (mod->builtin) {
    auto it = mod->procs.find(lpProcName);
    if (it != mod->procs.end()) return it->second;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* sym = ::dlsym(mod->dl, lpProcName);
  if (sym == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC f;
  static_assert(sizeof f == sizeof sym);
  // The bytes are copied because C++ does not guarantee a cast from an object pointer to a
  // function pointer.
  std::memcpy(&f, &sym, sizeof f);
  return f;
}

// Finds modules that are already registered and does not raise their count, so the result needs no
// FreeLibrary.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  Modules& m = M();
  std::lock_guard<std::mutex> g(m.mu);
  if (lpModuleName == nullptr) return reinterpret_cast<HMODULE>(m.program);
  if (Module* mod = FindByKey(m, KeyOf(lpModuleName))) return reinterpret_cast<HMODULE>(mod);
  return LoadFailed(ERROR_MOD_NOT_FOUND);
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  if (lpModuleName == nullptr) return GetModuleHandleW(nullptr);
  return GetModuleHandleW(qtsys::MultiToWide(CP_ACP, lpModuleName).c_str());
}

namespace {

bool ModulePath(HMODULE h, std::string* path) {
  Modules& m = M();
  std::lock_guard<std::mutex> g(m.mu);
  Module* mod = h == nullptr ? m.program : Valid(m, h);
  if (mod == nullptr) return false;
  // A built-in has no file, so a path is composed for it, such as "/opt/app/KERNEL32.DLL".
  if (mod->builtin)
    *path = qtsys::ProgramFolder() + "/" + qtsys::WideToUtf8(mod->key) + ".DLL";
  else
    *path = mod->path;
  return true;
}

// `size` is in characters and includes the terminator. "abcd" with size 3 stores "ab", returns 3
// and sets the error; with size 5 it fits and the result is 4.
template <class C>
DWORD CopyPath(const std::basic_string<C>& s, C* out, DWORD size) {
  if (out == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (s.size() + 1 > size) {
    std::memcpy(out, s.data(), (size - 1) * sizeof(C));
    out[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(out, s.c_str(), (s.size() + 1) * sizeof(C));
  return static_cast<DWORD>(s.size());
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::string path;
  if (!ModulePath(hModule, &path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyPath(qtsys::Utf8ToWide(path), lpFilename, nSize);
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  std::string path;
  if (!ModulePath(hModule, &path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyPath(path, lpFilename, nSize);  // narrow paths are UTF-8
}
