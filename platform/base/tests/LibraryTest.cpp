/*
 * Checks loading of plug-ins by their Windows names, the limit to the program folder, and the
 * modules built into the program itself. A name ending in .dll is mapped to the .so file beside
 * the program, whatever its case. Loads are counted per module, so each successful load needs its
 * own FreeLibrary before the module goes. Functions can also be registered under a module name and
 * are then found by GetProcAddress like exported ones.
 */
#include "Library.h"

#include "CodePage.h"
#include "LastError.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace {

using Library = qtest::TempInstallTest;

// Returns -1 when the entry is not found, so a failed lookup shows as a wrong answer instead of a
// call through null.
int CallAnswer(HMODULE h) {
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(h, "QtPlugAnswer"));
  return answer ? answer() : -1;
}

std::u16string Wide(const std::filesystem::path& p) { return qtsys::Utf8ToWide(p.string()); }

}  // namespace

TEST_F(Library, DllNameLoadsThePluginOfTheProgramFolder) {
  HMODULE h = LoadLibraryW(u"QtBaseTestPlug.DLL");
  ASSERT_NE(h, nullptr) << GetLastError();
  EXPECT_EQ(CallAnswer(h), 42);
  EXPECT_EQ(GetProcAddress(h, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetModuleHandleW(u"qtbasetestplug.dll"), h);
  // The ending may be left out. This load returns the same handle but adds a reference, so two
  // calls of FreeLibrary are needed below; GetModuleHandleW adds none.
  EXPECT_EQ(LoadLibraryW(u"qtbasetestplug"), h);  // a second reference

  WCHAR path[4096];
  DWORD n = GetModuleFileNameW(h, path, 4096);
  ASSERT_GT(n, 0u);
  std::filesystem::path file(qtsys::WideToUtf8(std::u16string(path, n)));
  EXPECT_EQ(file.filename(), "qtbasetestplug.so");
  // Both folders are resolved first, so symbolic links on the way cannot make them look different.
  EXPECT_EQ(std::filesystem::canonical(file.parent_path()), std::filesystem::canonical(qtsys::ProgramFolder()));

  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandleW(u"qtbasetestplug.dll"), h);  // still one reference
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandleW(u"qtbasetestplug.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // No reference is left, so the old handle is refused.
  EXPECT_FALSE(FreeLibrary(h));

  // a path into the program folder is fine
  std::u16string inside = Wide(std::filesystem::path(qtsys::ProgramFolder()) / "qtbasetestplug.dll");
  h = LoadLibraryW(inside.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(CallAnswer(h), 42);
  FreeLibrary(h);
}

TEST_F(Library, NothingOutsideTheProgramFolderIsLoaded) {
  std::filesystem::path plugin = std::filesystem::path(qtsys::ProgramFolder()) / "qtbasetestplug.so";
  // a copy in the current directory, one in a folder above it, one under an
  // absolute path elsewhere: none of them is taken
  std::filesystem::copy_file(plugin, InstallDir() / "x.so");
  std::filesystem::create_directory(InstallDir() / "sub");
  std::filesystem::copy_file(plugin, InstallDir() / "sub" / "x.so");
  // Makes the copy in the install folder the one that "..\x.dll" names, while sub/x.so is the one
  // in the current directory.
  std::filesystem::current_path(InstallDir() / "sub");
  // Every name here leads to a real copy of a working plug-in, so a refusal can only come from
  // where it lies.
  for (std::u16string name : {std::u16string(u"x.dll"), std::u16string(u"..\\x.dll"), std::u16string(u"../X.DLL"),
                              Wide(InstallDir() / "x.dll"), Wide(InstallDir() / "x.so")}) {
    SCOPED_TRACE(qtsys::WideToUtf8(name));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
  // climbing out of the program folder and back in is still the program folder
  std::u16string round =
      Wide(std::filesystem::path(qtsys::ProgramFolder())) + u"/../" +
      qtsys::Utf8ToWide(std::filesystem::path(qtsys::ProgramFolder()).filename().string()) + u"/qtbasetestplug.dll";
  // The path has the form folder/../name/plugin, which shows that it is judged by where it ends
  // and not refused for containing "..".
  HMODULE h = LoadLibraryW(round.c_str());
  EXPECT_NE(h, nullptr);
  if (h) FreeLibrary(h);
}

TEST(Modules, APluginThatRegistersBuiltinsWhileItLoadsIsLoaded) {
  // Shared with the thread, because a detached thread may still use the promise after this
  // function has gone on.
  auto loaded = std::make_shared<std::promise<HMODULE>>();
  std::future<HMODULE> done = loaded->get_future();
  std::thread([loaded] { loaded->set_value(LoadLibraryW(u"qtbaseregplug.dll")); }).detach();
  // Loading runs on its own thread so that a deadlock, such as the plug-in registering while the
  // loader holds its lock, shows up as a timeout. The thread is detached since joining a stuck one
  // would hang the test as well.
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "LoadLibraryW never returned";
    std::_Exit(1);  // the loader is stuck: nothing else can run
  }
  HMODULE h = done.get();
  ASSERT_NE(h, nullptr);
  auto loadedFlag = reinterpret_cast<int (*)()>(GetProcAddress(h, "QtRegPlugLoaded"));
  ASSERT_NE(loadedFlag, nullptr);
  EXPECT_EQ(loadedFlag(), 1);
  // The entry is looked up under the registered module name, not in the plug-in's own handle.
  auto entry = reinterpret_cast<int (*)()>(GetProcAddress(GetModuleHandleW(u"qtregtest.dll"), "QtRegEntry"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(), 7);
  // the registered function stays with its module: the plug-in stays loaded
}

TEST(Modules, ProgramAndBuiltinModules) {
  WCHAR path[4096];
  // A null module stands for the running program.
  DWORD n = GetModuleFileNameW(nullptr, path, 4096);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::filesystem::path(qtsys::WideToUtf8(std::u16string(path, n))),
            std::filesystem::canonical("/proc/self/exe"));
  WCHAR small[4];
  SetLastError(0);
  // A path that does not fit is cut: the return value is the buffer size of 4, of which three are
  // characters and one the terminator.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(small), std::u16string(path, 3));

  HMODULE k32 = GetModuleHandleW(u"KERNEL32.DLL");
  ASSERT_NE(k32, nullptr);
  EXPECT_EQ(GetProcAddress(k32, "wine_get_unix_file_name"), nullptr);
  // Static, because the registered function stays behind after the test returns, and because a
  // lambda without captures is needed to convert to a plain function pointer.
  static int called = 0;
  called = 0;  // a repeated run counts afresh
  qtsys::RegisterBuiltinProc(u"kernel32", "QtTestEntry", [] { ++called; });
  // Registered as "kernel32" and found as "Kernel32", so the case of a built-in module's name does
  // not matter either.
  FARPROC f = GetProcAddress(GetModuleHandleW(u"Kernel32"), "QtTestEntry");
  ASSERT_NE(f, nullptr);
  f();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(LoadLibraryW(u"uxtheme.dll"), nullptr);  // no such system library here
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}
