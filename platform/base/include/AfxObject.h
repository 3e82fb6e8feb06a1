// The non-GUI core of MFC's object model: CObject and CRuntimeClass with the
// DECLARE_/IMPLEMENT_ DYNAMIC, DYNCREATE and SERIAL macros, the debug macros
// (ASSERT, VERIFY, TRACE) and the exception classes thrown as pointers
// (catch (CException* e) { e->Delete(); }).
#pragma once

#include "AfxString.h"
#include "WinDef.h"

class CObject;
class CArchive;
class CDumpContext;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes without a schema
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of the class, or nullptr when it is not dynamically creatable.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  // Every class with IMPLEMENT_DYNAMIC/DYNCREATE/SERIAL is found by its name.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
  static CRuntimeClass* FromName(LPCWSTR lpszClassName);
  static CObject* CreateObject(LPCSTR lpszClassName);
  static CObject* CreateObject(LPCWSTR lpszClassName);

  // The class as an archive names it: schema (WORD), name length (WORD), name.
  void Store(CArchive& ar) const;
  // The class named next in the archive and its stored schema; nullptr for a
  // name longer than 63 characters or one no class carries.
  static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a class for FromName (one static object per IMPLEMENT_ macro).
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

class CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

  BOOL IsSerializable() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext& dc) const {}

  static const CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass() { return RUNTIME_CLASS(CObject); }

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define DECLARE_DYNAMIC(class_name)                   \
 public:                                              \
  static const CRuntimeClass class##class_name;       \
  static CRuntimeClass* GetThisClass() { return RUNTIME_CLASS(class_name); } \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

// A schema or'ed with this loads objects stored with any schema number
// (CArchive::GetObjectSchema tells which).
#define VERSIONABLE_SCHEMA (0x80000000u)

// ar >> pTyped reads an object of the class or one derived from it.
CObject* AfxReadObjectOfClass(CArchive& ar, const CRuntimeClass* pClass);
#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define QT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                      \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                       wSchema, pfnNew, RUNTIME_CLASS(base_class_name)};   \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }              \
  static const AFX_CLASSINIT qt_classinit_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  QT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)         \
  CObject* class_name::CreateObject() { return new class_name; } \
  QT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
  CObject* class_name::CreateObject() { return new class_name; }                                   \
  QT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)        \
  [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                         \
    pOb = static_cast<class_name*>(AfxReadObjectOfClass(ar, RUNTIME_CLASS(class_name)));           \
    return ar;                                                                                     \
  }

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// ---- debug macros ----------------------------------------------------------------
// ASSERT reports a failed condition on standard error in debug builds (it does
// not stop the program) and is not evaluated in release builds; VERIFY always
// evaluates. TRACE writes only while the environment variable QTERM_TRACE is set.
void AfxAssertFailedLine(const char* file, int line, const char* expr);
#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#else
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
#endif
#define ASSERT_VALID(p) ASSERT((p) != nullptr)
#define ASSERT_KINDOF(class_name, p) ASSERT((p)->IsKindOf(RUNTIME_CLASS(class_name)))
#define ASSERT_POINTER(p, type) ASSERT((p) != nullptr)
#define ASSERT_NULL_OR_POINTER(p, type) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#ifndef _ASSERTE
#define _ASSERTE(f) ASSERT(f)
#endif
#ifndef ATLASSERT
#define ATLASSERT(f) ASSERT(f)
#endif

namespace qtafx {
bool TraceEnabled();
void TraceText(const std::u16string& text);
void TraceText(const std::string& text);
template <class... A>
void Trace(const char16_t* fmt, const A&... a) {
  if (!TraceEnabled()) return;
  std::u16string s;
  qtfmt::AppendV(s, fmt, qtfmt::Arg(a)...);
  TraceText(s);
}
template <class... A>
void Trace(const char* fmt, const A&... a) {
  if (!TraceEnabled()) return;
  std::string s;
  qtfmt::AppendV(s, fmt, qtfmt::Arg(a)...);
  TraceText(s);
}
}  // namespace qtafx

#define TRACE(...) ::qtafx::Trace(__VA_ARGS__)
#define TRACE0(s) ::qtafx::Trace(s)
#define TRACE1(s, a) ::qtafx::Trace(s, a)
#define TRACE2(s, a, b) ::qtafx::Trace(s, a, b)
#define TRACE3(s, a, b, c) ::qtafx::Trace(s, a, b, c)
#define ATLTRACE TRACE

// ---- exceptions ------------------------------------------------------------------
class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() : m_bAutoDelete(TRUE) {}
  explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
  // Frees a heap exception (those thrown with AfxThrow... are).
  void Delete();
  // The text of the error; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
  // No message box at this layer: the message goes to the trace and the result
  // is the button a message box would answer (IDOK = 1).
  virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

  BOOL m_bAutoDelete;
};

class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  CSimpleException() = default;
  explicit CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

 protected:
  virtual const char16_t* Message() const { return u"Unknown error."; }
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 protected:
  const char16_t* Message() const override { return u"Out of memory."; }
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 protected:
  const char16_t* Message() const override { return u"An unsupported operation was attempted."; }
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 protected:
  const char16_t* Message() const override { return u"Encountered an improper argument."; }
};

class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 protected:
  const char16_t* Message() const override { return u"A required resource was unavailable."; }
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowResourceException();

// MFC's exception macros over C++ exceptions (the exception is a pointer).
#define TRY try
#define CATCH(class_name, e) catch (class_name * e)
#define AND_CATCH(class_name, e) catch (class_name * e)
#define END_CATCH
#define CATCH_ALL(e) catch (CException * e)
#define AND_CATCH_ALL(e) catch (CException * e)
#define END_CATCH_ALL
#define THROW(e) throw e
#define THROW_LAST() throw
