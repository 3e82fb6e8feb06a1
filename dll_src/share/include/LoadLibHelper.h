// Loads a library and resolves one function of it for the holder's life.
#pragma once

#include "Library.h"
#include "WinDef.h"

class CLoadLibHelper {
 public:
  CLoadLibHelper(const WCHAR* pszLibFile, const char* pszProcName) {
    m_hModule = pszLibFile ? LoadLibraryW(pszLibFile) : nullptr;
    if (m_hModule && pszProcName) m_pProc = GetProcAddress(m_hModule, pszProcName);
  }
  ~CLoadLibHelper() {
    if (m_hModule) FreeLibrary(m_hModule);
    m_hModule = nullptr;
  }
  CLoadLibHelper(const CLoadLibHelper&) = delete;
  CLoadLibHelper& operator=(const CLoadLibHelper&) = delete;

  HMODULE m_hModule = nullptr;
  FARPROC m_pProc = nullptr;
};
