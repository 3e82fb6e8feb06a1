// A plug-in bound at run time: the library loaded by name, its factory looked
// up and asked for the interface of one version; unloaded again (interface
// released, library freed) by Unload and by the destructor. UI thread only.
#pragma once

#include <cstdint>

#include "LastError.h"
#include "Library.h"
#include "afxbase.h"

template <class T>
class CTempldateHelperCheck {
 public:
  typedef T* (*PFN_Factory)(int32_t iVersion);

  CTempldateHelperCheck(const WCHAR* pszLibrary, const char* pszFactory, int32_t iVersion)
      : m_pszFactory(pszFactory), m_pszLibrary(pszLibrary), m_iVersion(iVersion) {
    m_szError[0] = 0;
  }
  virtual ~CTempldateHelperCheck() { Unload(); }
  CTempldateHelperCheck(const CTempldateHelperCheck&) = delete;
  CTempldateHelperCheck& operator=(const CTempldateHelperCheck&) = delete;

  // True when the interface exists afterwards; else the reason is in GetErrorText.
  bool Load() {
    Unload();
    try {
      if (!m_hModule) {
        m_hModule = LoadLibraryW(m_pszLibrary);
        if (!m_hModule) {
          SetError(Text(u"%s 加载失败, 错误代码:%ld!", m_pszLibrary, static_cast<long>(GetLastError())));
          return false;
        }
      }
      FARPROC proc = GetProcAddress(m_hModule, m_pszFactory);
      if (!proc) {
        SetError(Text(u"%s 组件创建函数 %S 不存在, 错误代码:%ld!", m_pszLibrary, m_pszFactory,
                      static_cast<long>(GetLastError())));
        return false;
      }
      T* p = reinterpret_cast<PFN_Factory>(proc)(m_iVersion);
      if (!p) {
        SetError(Text(u"%s 组件创建函数 %S 创建组件失败!", m_pszLibrary, m_pszFactory));
        return false;
      }
      m_pInterface = p;
      return true;
    } catch (...) {
      SetError(Text(u"%s 组件创建函数 %S 发生了异常错误!", m_pszLibrary, m_pszFactory));
      return false;
    }
  }

  bool Unload() {
    if (m_pInterface) {
      m_pInterface->Release();
      m_pInterface = nullptr;
    }
    if (m_hModule) {
      FreeLibrary(m_hModule);
      m_hModule = nullptr;
    }
    return true;
  }

  T* GetInterface() const { return m_pInterface; }
  const WCHAR* GetErrorText() const { return m_szError; }

 private:
  template <class... A>
  static CString Text(const WCHAR* pszFormat, A... args) {
    CString s;
    s.Format(pszFormat, args...);
    return s;
  }
  void SetError(const CString& StrText) {
    const int n = StrText.GetLength() < 255 ? StrText.GetLength() : 255;
    for (int i = 0; i < n; ++i) m_szError[i] = StrText[i];
    m_szError[n] = 0;
  }

  const char* m_pszFactory;
  const WCHAR* m_pszLibrary;
  HMODULE m_hModule = nullptr;
  T* m_pInterface = nullptr;
  WCHAR m_szError[256];
  int32_t m_iVersion;
};
