// A rich edit that takes in embedded objects through its own object callback
// (each gets a storage of an in-memory root), loads RTF from files or
// resources and sets one font and colour for all of its text.
#pragma once

#include "AfxWin.h"
#include "RichEdit.h"

class COleRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(COleRichEditCtrl)
 public:
  COleRichEditCtrl() = default;
  ~COleRichEditCtrl() override;

  // true when at least one character was read; false when the file does not open.
  bool ReadRtfFile(LPCTSTR lpszPath);
  // The characters read; 0 when the resource is missing.
  long StreamInFromResource(UINT nResId, LPCTSTR lpszResType);
  void SetOneFormat(LPCTSTR lpszFace, COLORREF clrText, COLORREF clrBack);

  // The callback's object, for its owner; null before the window.
  IRichEditOleCallback* GetOleCallback() const { return m_pCallback; }

  class CRichEditOleCallbackImpl;

 protected:
  void PreSubclassWindow() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

  void CreateCallback();
  long StreamInRtf(CFile& file);

  IRichEditOleCallback* m_pCallback = nullptr;
  BOOL m_bCallbackSet = FALSE;
  CFont m_font;
};

// The object callback: hands out sub-storages "REOLEStorage1", "REOLEStorage2",
// ... of a root storage in memory; everything else it answers with 0.
class COleRichEditCtrl::CRichEditOleCallbackImpl final : public IRichEditOleCallback {
 public:
  CRichEditOleCallbackImpl();
  STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetNewStorage(LPSTORAGE* lplpstg) override;
  STDMETHODIMP QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return S_OK; }
  STDMETHODIMP GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* lphmenu) override;

  IStorage* GetRootStorage() const { return m_pStorage; }
  int GetStorageCount() const { return m_iNumStorages; }

 private:
  ~CRichEditOleCallbackImpl();

  ULONG m_dwRef = 1;
  int m_iNumStorages = 0;
  IStorage* m_pStorage = nullptr;
};
