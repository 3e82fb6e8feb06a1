// CObject, CRuntimeClass, the class registry, debug output and exceptions.
#include "AfxObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

// Builds the runtime class tree and lets code look up, create and test objects by class. Static
// AFX_CLASSINIT objects push class records into one mutex-guarded list as the program starts, and
// FromName searches that list for the CreateObject overloads. Kind tests never touch the list:
// they climb the m_pBaseClass links until the null that ends the chain here. Below that sit trace
// output to stderr and exceptions, which are thrown as heap pointers and freed through Delete.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             nullptr};
static const AFX_CLASSINIT qt_classinit_CObject(RUNTIME_CLASS(CObject));

namespace {
struct Registry {
  std::mutex mu;
  std::vector<CRuntimeClass*> classes;
};
// The local static is built on first use, so static AFX_CLASSINIT objects in other source files
// can register whatever order they are constructed in.
Registry& Classes() {
  static Registry r;
  return r;
}
}  // namespace

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
  Registry& r = Classes();
  std::lock_guard<std::mutex> g(r.mu);
  // Stores the pointer itself, so the class record must outlive the registry's use.
  r.classes.push_back(pNewClass);
}

CObject* CRuntimeClass::CreateObject() const {
  if (!m_pfnCreateObject) {
    TRACE("Error: cannot create an object of class %hs: it is not DECLARE_DYNCREATE.\n", m_lpszClassName);
    return nullptr;
  }
  // An exception from the factory becomes a null result, the same answer as for a class with no
  // factory.
  try {
    return m_pfnCreateObject();
  } catch (...) {
    return nullptr;
  }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (!pBaseClass) return FALSE;
  // The walk starts at this class, so a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return TRUE;
  return FALSE;
}

// Linear search under the lock; if two classes share a name, the one registered first wins.
CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  Registry& r = Classes();
  std::lock_guard<std::mutex> g(r.mu);
  for (CRuntimeClass* c : r.classes)
    if (strcmp(c->m_lpszClassName, lpszClassName) == 0) return c;
  return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  return FromName(qtstr::ToUtf8(lpszClassName).c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

void CObject::Serialize(CArchive&) {}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  return (pObject && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}

void AfxAssertFailedLine(const char* file, int line, const char* expr) {
  // Prints and returns, so execution goes on after a failed assertion.
  fprintf(stderr, "ASSERT failed: %s (%s:%d)\n", expr, file, line);
}

namespace qtafx {
bool TraceEnabled() {
  const char* v = getenv("QTERM_TRACE");
  // Unset, empty and exactly "0" mean off; other text, even "00", means on.
  return v && *v && strcmp(v, "0") != 0;
}
void TraceText(const std::u16string& text) { TraceText(qtstr::ToUtf8(text.c_str())); }
void TraceText(const std::string& text) {
  fwrite(text.data(), 1, text.size(), stderr);
  fflush(stderr);
}
}  // namespace qtafx

// ---- exceptions ------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)

void CException::Delete() {
  // Only a positive m_bAutoDelete frees the object, and after that the caller must not touch it.
  if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  // Leaves an empty string behind, and the FALSE makes ReportError print nothing.
  if (lpszError && nMaxError) *lpszError = 0;
  return FALSE;
}

int CException::ReportError(UINT, UINT) {
  char16_t text[512];
  if (GetErrorMessage(text, 512)) qtafx::Trace(u"%s\n", text);
  return 1;
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || !nMaxError) return FALSE;
  // Copies at most nMaxError - 1 units and a terminator, so long messages are cut.
  lstrcpynW(lpszError, Message(), static_cast<int>(nMaxError));
  return TRUE;
}

void AfxThrowMemoryException() { throw new CMemoryException(); }
void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }
void AfxThrowUserException() { throw new CUserException(); }
void AfxThrowResourceException() { throw new CResourceException(); }
