// Dynamic libraries: LoadLibrary / GetProcAddress / FreeLibrary over dlopen.
//
// "name.dll" (any case; "name" alone alike) is the plug-in file "name.so" (or
// the shared library "libname.so") in the program folder, the folder of the
// running executable, and nowhere else: no search path is consulted. A name
// with a folder is refused (ERROR_MOD_NOT_FOUND) unless that folder lies inside
// the program folder. Plug-ins export their entry points as extern "C".
//
// System libraries the callers ask for by name ("kernel32.dll", ...) are
// built-in modules of the layer: GetModuleHandle and GetProcAddress answer for
// the functions the layer registers for them, and nothing else.
#pragma once

#include "WinDef.h"

#include <string>

// The generic function pointer (void (*)() converts to any function pointer
// type without a cast-function-type warning).
typedef void (*FARPROC)();

HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
BOOL FreeLibrary(HMODULE hLibModule);
// lpProcName by name only; an ordinal gives ERROR_PROC_NOT_FOUND.
// hModule NULL is the program itself.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// A module already loaded, or a built-in one; NULL is the program.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
// NULL: the running program. The path is native (absolute, "/"-separated).
// A buffer too small gets the path cut to nSize - 1 characters, the result is
// nSize and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

#define LoadLibrary LoadLibraryW
#define LoadLibraryEx LoadLibraryExW
#define GetModuleHandle GetModuleHandleW
#define GetModuleFileName GetModuleFileNameW

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

namespace qtsys {

// The folder of the running executable (native, without a final "/").
std::string ProgramFolder();

// Adds a function to a built-in module ("kernel32", "msimg32.dll", ...; the
// module is made on first use). Later registrations of a name replace earlier.
void RegisterBuiltinProc(const char16_t* moduleName, const char* procName, FARPROC proc);

}  // namespace qtsys
