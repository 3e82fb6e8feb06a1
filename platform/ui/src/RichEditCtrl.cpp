// The class library's rich edit class, the interface ids, and storages in memory.
#include "RichEdit.h"

#include "WideString.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

// QueryInterface below compares these ids by value, so one changed digit would turn a supported
// interface into E_NOINTERFACE.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IRichEditOleCallback = {0x00020D03, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const CLSID CLSID_StaticDib = {0x00000316, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// ---- storages ------------------------------------------------------------------------------------------------------

namespace {

// Makes the map key for an element name by raising a to z to capitals, so "Contents" and
// "CONTENTS" are one element. Letters outside ASCII keep their case. The string is read up to its
// terminator without a null test, so callers check the pointer first.
std::u16string Fold(LPCWSTR s) {
  std::u16string out(reinterpret_cast<const char16_t*>(s));
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

// A storage that keeps its sub-storages and streams in two maps under folded names. Its lifetime
// is governed by the reference count: the map holds one reference to each child, and callers hold
// their own.
class MemoryStorage final : public IStorage {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IStorage) {
      *ppv = static_cast<IStorage*>(this);
      // The pointer handed out counts as a new reference, which the caller gives back with
      // Release.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is copied to a local because refs_ no longer exists once the object has deleted
    // itself.
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  STDMETHODIMP CreateStorage(LPCWSTR name, DWORD mode, DWORD, DWORD, IStorage** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    // A name may have 1 to 31 characters: 31 pass, 32 give STG_E_INVALIDNAME. The null test has to
    // come first because the length is read through the pointer.
    if (!name || !name[0] || std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(name)) > 31)
      return STG_E_INVALIDNAME;
    std::u16string key = Fold(name);
    auto it = children_.find(key);
    if (it != children_.end()) {
      // An existing child is replaced only when STGM_CREATE is given. Releasing it drops just the
      // parent's reference, so a caller who still holds the old child can go on using it, detached
      // from this storage.
      if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
      it->second->Release();
      children_.erase(it);
    }
    auto* child = new MemoryStorage();
    children_[key] = child;  // the parent keeps one reference
    // The count starts at 1 for the map, and this raises it to 2 for the caller. Without it the
    // caller's Release would destroy a child that the map still points to.
    child->AddRef();
    *out = child;
    return S_OK;
  }
  STDMETHODIMP OpenStorage(LPCWSTR name, IStorage*, DWORD, void*, DWORD, IStorage** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (!name) return STG_E_INVALIDNAME;
    auto it = children_.find(Fold(name));
    if (it == children_.end()) return STG_E_FILENOTFOUND;
    // The caller gets the stored object itself, not a copy, so what one opener writes is seen by
    // the others.
    it->second->AddRef();
    *out = it->second;
    return S_OK;
  }
  STDMETHODIMP WriteStream(LPCWSTR name, const void* data, ULONG cb) override {
    if (!name || !name[0]) return STG_E_INVALIDNAME;
    if (!data && cb) return STG_E_INVALIDPOINTER;
    // Replaces the whole stream, creating it if the name is new; nothing is appended.
    streams_[Fold(name)].assign(static_cast<const char*>(data), cb);
    return S_OK;
  }
  STDMETHODIMP ReadStream(LPCWSTR name, void* data, ULONG cb, ULONG* read) override {
    if (!name) return STG_E_INVALIDNAME;
    auto it = streams_.find(Fold(name));
    if (it == streams_.end()) return STG_E_FILENOTFOUND;
    // Copies no more than the buffer holds, while read receives the full stream size. With 5 bytes
    // stored and cb 3, three bytes are copied and 5 is reported; cb 0 with a null buffer just asks
    // for the size.
    ULONG n = static_cast<ULONG>(std::min<size_t>(cb, it->second.size()));
    if (n && !data) return STG_E_INVALIDPOINTER;
    std::copy_n(it->second.data(), n, static_cast<char*>(data));
    if (read) *read = static_cast<ULONG>(it->second.size());
    return S_OK;
  }
  STDMETHODIMP DestroyElement(LPCWSTR name) override {
    if (!name) return STG_E_INVALIDNAME;
    std::u16string key = Fold(name);
    // Sub-storages are looked up before streams, and a child loses the parent's reference before
    // its entry goes.
    if (auto it = children_.find(key); it != children_.end()) {
      it->second->Release();
      children_.erase(it);
      return S_OK;
    }
    return streams_.erase(key) ? S_OK : STG_E_FILENOTFOUND;
  }
  STDMETHODIMP Commit(DWORD) override { return S_OK; }
  STDMETHODIMP Revert() override { return S_OK; }
  STDMETHODIMP_(ULONG) ElementCount() override { return static_cast<ULONG>(children_.size() + streams_.size()); }

 private:
  // Private, so the object can't live on the stack or be deleted from outside; Release is the way
  // to end it. Children that callers still hold survive the parent.
  ~MemoryStorage() {
    for (auto& c : children_) c.second->Release();
  }
  ULONG refs_ = 1;
  std::map<std::u16string, MemoryStorage*> children_;
  std::map<std::u16string, std::string> streams_;
};

}  // namespace

// The file name and mode are ignored, since the storage lives in memory alone. The new object's
// first reference belongs to the caller.
HRESULT StgCreateDocfile(LPCWSTR, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen) {
  if (!ppstgOpen) return STG_E_INVALIDPOINTER;
  *ppstgOpen = nullptr;
  if (reserved) return STG_E_INVALIDFLAG;
  (void)grfMode;
  *ppstgOpen = new MemoryStorage();
  return S_OK;
}

// ---- CRichEditCtrl ---------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The rich edit window class must be registered before a window of that class can be created.
  AfxInitRichEdit2();
  return CWnd::Create(RICHEDIT_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CRichEditCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  AfxInitRichEdit2();
  return CWnd::CreateEx(dwExStyle, RICHEDIT_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const {
  POINTL pt{0, 0};
  // This message takes the point to fill in wParam and the character index in lParam, and the
  // answer comes back through the struct.
  SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), lChar);
  return CPoint(pt.x, pt.y);
}

CPoint CRichEditCtrl::PosFromChar(UINT nChar) const { return GetCharPos(static_cast<long>(nChar)); }

int CRichEditCtrl::CharFromPos(CPoint pt) const {
  POINTL p{pt.x, pt.y};
  return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)));
}

int CRichEditCtrl::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  if (!lpszBuffer || nMaxLength <= 0) return 0;
  // The message has no parameter for the buffer size, so the size travels in the buffer's first
  // element and is overwritten by the text.
  lpszBuffer[0] = static_cast<TCHAR>(nMaxLength);
  return GetLine(nIndex, lpszBuffer);
}

BOOL CRichEditCtrl::CanUndoAndClear() {
  // Asked before the buffer is emptied, as afterwards the answer would be no.
  BOOL can = CanUndo();
  EmptyUndoBuffer();
  return can;
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
  CHARRANGE cr{0, 0};
  GetSel(cr);
  nStartChar = cr.cpMin;
  nEndChar = cr.cpMax;
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  CHARRANGE cr{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
  SetSel(cr);
}

CString CRichEditCtrl::GetSelText() const {
  CHARRANGE cr{0, 0};
  GetSel(cr);
  CString s;
  // The buffer gets one extra place for the terminator. The count returned by the message then
  // sets the string's length.
  int n = std::max<int>(0, cr.cpMax - cr.cpMin);
  LPTSTR buf = s.GetBuffer(n + 1);
  LRESULT got = SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf));
  s.ReleaseBuffer(static_cast<int>(got));
  return s;
}

long CRichEditCtrl::GetTextLengthEx(DWORD dwFlags, UINT uCodePage) const {
  // A code page of -1 stands for UTF-16, which is 1200.
  GETTEXTLENGTHEX gl{dwFlags, uCodePage == static_cast<UINT>(-1) ? 1200U : uCodePage};
  return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl)));
}

int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
  int n = static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
  // A negative or too large end means the end of the text: with 10 characters, the range 4 to -1
  // becomes 4 to 10 and yields six.
  if (nLast < 0 || nLast > n) nLast = n;
  int count = std::max(0, nLast - nFirst);
  TEXTRANGEW tr{{nFirst, nLast}, refString.GetBuffer(count + 1)};
  LRESULT got = SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
  refString.ReleaseBuffer(static_cast<int>(got));
  return static_cast<int>(got);
}

namespace {

template <class T>
DWORD GetCf(const CRichEditCtrl* c, WPARAM which, T& cf) {
  // The control tells CHARFORMAT from CHARFORMAT2 by cbSize alone, so it is set here from the type
  // and callers needn't fill it in.
  cf.cbSize = sizeof(T);
  return static_cast<DWORD>(c->SendMessage(EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&cf)));
}

template <class T>
BOOL SetCf(CRichEditCtrl* c, WPARAM which, T& cf) {
  // Writing the size is why the setters take a non-const reference.
  cf.cbSize = sizeof(T);
  return static_cast<BOOL>(c->SendMessage(EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&cf)));
}

}  // namespace

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const { return GetCf(this, SCF_DEFAULT, cf); }
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2& cf) const { return GetCf(this, SCF_DEFAULT, cf); }
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const { return GetCf(this, SCF_SELECTION, cf); }
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& cf) const { return GetCf(this, SCF_SELECTION, cf); }
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) { return SetCf(this, SCF_DEFAULT, cf); }
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT2& cf) { return SetCf(this, SCF_DEFAULT, cf); }
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) { return SetCf(this, SCF_SELECTION, cf); }
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2& cf) { return SetCf(this, SCF_SELECTION, cf); }
// With SCF_WORD an empty selection grows to the word around the caret; a real selection is used as
// it is.
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf) { return SetCf(this, SCF_SELECTION | SCF_WORD, cf); }
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT2& cf) { return SetCf(this, SCF_SELECTION | SCF_WORD, cf); }

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const {
  // sizeof on the reference gives the size of the struct itself, which differs between the two
  // overloads and selects the version.
  pf.cbSize = sizeof(pf);
  return static_cast<DWORD>(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& pf) const {
  pf.cbSize = sizeof(pf);
  return static_cast<DWORD>(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf) {
  pf.cbSize = sizeof(pf);
  return static_cast<BOOL>(SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2& pf) {
  pf.cbSize = sizeof(pf);
  return static_cast<BOOL>(SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}
