#include "OleRichEditCtrl.h"

#include "CodePage.h"
#include "FloatFormat.h"

#include <string>

IMPLEMENT_DYNAMIC(COleRichEditCtrl, CRichEditCtrl)

BEGIN_MESSAGE_MAP(COleRichEditCtrl, CRichEditCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

// ---- the object callback --------------------------------------------------------------------------

COleRichEditCtrl::CRichEditOleCallbackImpl::CRichEditOleCallbackImpl() {
  // without a root no object gets a storage; the control then goes on without it
  if (StgCreateDocfile(nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0,
                       &m_pStorage) != S_OK)
    m_pStorage = nullptr;
}

COleRichEditCtrl::CRichEditOleCallbackImpl::~CRichEditOleCallbackImpl() {
  if (m_pStorage) m_pStorage->Release();
}

STDMETHODIMP COleRichEditCtrl::CRichEditOleCallbackImpl::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IRichEditOleCallback) {
    *ppvObject = this;
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleRichEditCtrl::CRichEditOleCallbackImpl::AddRef() { return ++m_dwRef; }

STDMETHODIMP_(ULONG) COleRichEditCtrl::CRichEditOleCallbackImpl::Release() {
  const ULONG left = --m_dwRef;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP COleRichEditCtrl::CRichEditOleCallbackImpl::GetNewStorage(LPSTORAGE* lplpstg) {
  if (!lplpstg) return E_INVALIDARG;
  *lplpstg = nullptr;
  if (!m_pStorage) return E_FAIL;
  const std::string name = "REOLEStorage" + std::to_string(++m_iNumStorages);
  const std::u16string wide(name.begin(), name.end());
  return m_pStorage->CreateStorage(wide.c_str(), STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE,
                                   0, 0, lplpstg);
}

STDMETHODIMP COleRichEditCtrl::CRichEditOleCallbackImpl::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* lphmenu) {
  if (lphmenu) *lphmenu = nullptr;
  return S_OK;
}

// ---- the control ------------------------------------------------------------------------------------

namespace {

DWORD CALLBACK ReadFileChunk(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
  auto* file = reinterpret_cast<CFile*>(dwCookie);
  *pcb = cb > 0 ? static_cast<LONG>(file->Read(pbBuff, static_cast<UINT>(cb))) : 0;
  return 0;
}

}  // namespace

COleRichEditCtrl::~COleRichEditCtrl() {
  // the control holds its own reference while its window lives
  if (m_pCallback) m_pCallback->Release();
}

void COleRichEditCtrl::CreateCallback() {
  if (!m_pCallback) m_pCallback = new CRichEditOleCallbackImpl();
}

void COleRichEditCtrl::PreSubclassWindow() {
  CRichEditCtrl::PreSubclassWindow();
  CreateCallback();
  m_bCallbackSet = SetOLECallback(m_pCallback);
}

int COleRichEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CRichEditCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_bCallbackSet) {
    CreateCallback();
    m_bCallbackSet = SetOLECallback(m_pCallback);
  }
  return 0;
}

long COleRichEditCtrl::StreamInRtf(CFile& file) {
  EDITSTREAM es{};
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
  es.pfnCallback = ReadFileChunk;
  return StreamIn(SF_RTF, es);
}

bool COleRichEditCtrl::ReadRtfFile(LPCTSTR lpszPath) {
  CFile file;
  if (!lpszPath || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) return false;
  return StreamInRtf(file) > 0;
}

long COleRichEditCtrl::StreamInFromResource(UINT nResId, LPCTSTR lpszResType) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(nResId), lpszResType);
  if (!res) return 0;
  HGLOBAL loaded = ::LoadResource(module, res);
  const DWORD size = ::SizeofResource(module, res);
  auto* bytes = static_cast<BYTE*>(loaded ? ::LockResource(loaded) : nullptr);
  if (!bytes || !size) return 0;
  CMemFile file(bytes, size);
  return StreamInRtf(file);
}

void COleRichEditCtrl::SetOneFormat(LPCTSTR lpszFace, COLORREF clrText, COLORREF clrBack) {
  LOGFONTW lf{};
  if (IsTraditionalSys()) {
    lf.lfHeight = 13;
    lf.lfWidth = 5;
  } else {
    lf.lfHeight = 18;
  }
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = FF_SWISS;
  if (lpszFace) lstrcpynW(lf.lfFaceName, lpszFace, LF_FACESIZE);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  SetFont(&m_font);
  SetBackgroundColor(FALSE, clrBack);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  GetDefaultCharFormat(cf);
  cf.dwMask = CFM_COLOR;
  cf.dwEffects &= ~CFE_AUTOCOLOR;
  cf.crTextColor = clrText;
  SetDefaultCharFormat(cf);
}
