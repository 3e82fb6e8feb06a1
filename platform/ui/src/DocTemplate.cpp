// CDocTemplate, CMultiDocTemplate, CSingleDocTemplate.
#include "DocTemplate.h"

#include "Accelerators.h"
#include "Menu.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <vector>

// Ties a document class, a frame class and a view class to one resource id and opens documents in
// frame windows with them. The base class creates the objects from their runtime classes and
// splits the resource string, while the derived classes decide where documents are kept: one in a
// list, the other in a single slot. Base loops reach that storage through GetFirstDocPosition and
// GetNextDoc, and AddDocument and RemoveDocument keep it in step with each document's back
// pointer. Opening in a new frame goes document, frame, content, then the initial update of the
// views.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() {
  // Windows destroys a menu together with the window it is attached to, so the handle may already
  // be dead here; IsMenu keeps it from being destroyed twice.
  if (m_hMenuShared && ::IsMenu(m_hMenuShared)) ::DestroyMenu(m_hMenuShared);
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

void CDocTemplate::LoadTemplate() {
  // A string that fails to load leaves the member empty, so a later call tries again and
  // GetDocString returns FALSE until then.
  if (m_strDocStrings.IsEmpty()) {
    std::u16string s;
    if (qtstr::LoadResourceString(m_nIDResource, s)) m_strDocStrings = s.c_str();
  }
}

// Fields are separated by newlines and counted from zero. With "A\nB\nC" and index 1, the loop
// finds the newline at 1 and sets start to 2, the next newline is at 3, and Mid(2, 1) gives "B".
// FALSE means either that the field is missing or that it is empty; rString is empty in both
// cases.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
  rString.Empty();
  int start = 0;
  for (int i = 0; i < static_cast<int>(index); ++i) {
    int nl = m_strDocStrings.Find(u'\n', start);
    if (nl < 0) return FALSE;
    start = nl + 1;
  }
  int end = m_strDocStrings.Find(u'\n', start);
  rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
  return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
  // The static_cast below relies on this check, because CreateObject returns a plain CObject.
  if (!m_pDocClass || !m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument))) return nullptr;
  CObject* obj = m_pDocClass->CreateObject();
  if (!obj) return nullptr;
  auto* doc = static_cast<CDocument*>(obj);
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (!m_pFrameClass || !m_pFrameClass->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd))) return nullptr;
  // Tested before the frame exists, so this failure leaves nothing to undo.
  if (m_pViewClass && !m_pViewClass->m_pfnCreateObject) return nullptr;  // a view that cannot be made
  // The context lives on the stack and is valid only during LoadFrame; code called from there must
  // not keep its address.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* obj = m_pFrameClass->CreateObject();
  if (!obj) return nullptr;
  auto* frame = static_cast<CFrameWnd*>(obj);
  // a failed LoadFrame has deleted the frame (PostNcDestroy)
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* doc = GetNextDoc(pos);
    // The first document that refuses stops the walk; those after it are not asked.
    if (doc && !doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // closing a document takes it off the list
  std::vector<CDocument*> docs;
  for (POSITION pos = GetFirstDocPosition(); pos;) docs.push_back(GetNextDoc(pos));
  for (CDocument* d : docs) {
    // Closing one document may take others with it, so each saved pointer is looked up in the
    // current list by address and used only if it is still there.
    bool still = false;
    for (POSITION pos = GetFirstDocPosition(); pos && !still;) still = GetNextDoc(pos) == d;
    if (still) d->OnCloseDocument();
  }
}

// An open document with the same path, ignoring case, wins over the filter test. A path that
// matches no filter is still yesAttemptForeign; noAttempt is returned only for a null or empty
// path.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
  rpDocMatch = nullptr;
  if (!lpszPathName || !*lpszPathName) return noAttempt;
  CString path = lpszPathName;
  for (POSITION pos = GetFirstDocPosition(); pos;) {
    CDocument* doc = GetNextDoc(pos);
    if (doc && doc->GetPathName().CompareNoCase(path) == 0) {
      rpDocMatch = doc;
      return yesAlreadyOpen;
    }
  }
  CString ext;
  if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
    // "*.ext;*.other" or ".ext"
    CString lower = path;
    lower.MakeLower();
    ext.MakeLower();
    int start = 0;
    while (start <= ext.GetLength()) {
      int semi = ext.Find(u';', start);
      CString one = semi < 0 ? ext.Mid(start) : ext.Mid(start, semi - start);
      // Dropping the star turns "*.ext" into ".ext", which is compared with the end of the lowered
      // path: "C:\A.EXT" becomes "c:\a.ext" and its last four characters match. An empty piece, as
      // after a trailing semicolon, is skipped, since it would match every path.
      one.TrimLeft(u'*');
      if (!one.IsEmpty() && lower.GetLength() >= one.GetLength() && lower.Right(one.GetLength()) == one)
        return yesAttemptNative;
      if (semi < 0) break;
      start = semi + 1;
    }
  }
  return yesAttemptForeign;
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

// Opens a new or existing document in a new frame; null and nothing left
// behind when a step fails.
CDocument* OpenInNewFrame(CDocTemplate* t, CDocument* doc, LPCTSTR lpszPathName, BOOL bMakeVisible, bool* ok) {
  *ok = false;
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // the frame's failure must not delete it under us
  CFrameWnd* frame = t->CreateNewFrame(doc, nullptr);
  // Restored before either outcome, so that a document that did get its frame keeps its normal
  // lifetime rule.
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    delete doc;
    return nullptr;
  }
  if (!lpszPathName) {
    t->SetDefaultTitle(doc);
    if (!bMakeVisible) doc->m_bEmbedded = TRUE;
    if (!doc->OnNewDocument()) {
      // The document is not deleted here, and with its auto-delete flag back in force it may go
      // with the frame's views; neither pointer may be used after this call.
      frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(lpszPathName)) {
      frame->DestroyWindow();
      return nullptr;
    }
    // Set only after the load has succeeded, so a failed open does not store the path here.
    doc->SetPathName(lpszPathName);
  }
  // Comes last, so that the views are first updated when the document already has its content.
  t->InitialUpdateFrame(frame, doc, bMakeVisible);
  *ok = true;
  return doc;
}

}  // namespace

// ---- CMultiDocTemplate ----------------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  // Called from this constructor because a virtual call made in the base constructor would not
  // reach this class's LoadTemplate.
  LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate() {
  // Each document leaves the list and loses its template pointer before it is deleted, so its
  // teardown cannot come back to this half-destroyed template through that pointer.
  while (!m_docList.IsEmpty()) {
    auto* doc = static_cast<CDocument*>(m_docList.RemoveHead());
    doc->m_pDocTemplate = nullptr;
    delete doc;
  }
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  if (m_nIDResource && !m_hMenuShared) {
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(m_nIDResource), RT_MENU);
    m_hMenuShared = ::LoadMenuW(inst, MAKEINTRESOURCEW(m_nIDResource));
    inst = AfxFindResourceHandle(MAKEINTRESOURCEW(m_nIDResource), RT_ACCELERATOR);
    m_hAccelTable = ::LoadAcceleratorsW(inst, MAKEINTRESOURCEW(m_nIDResource));
  }
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
  if (!rPos) return nullptr;
  return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  // The search keeps a document from being listed twice, which would make the destructor delete it
  // twice.
  if (!m_docList.Find(pDoc)) m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  bool ok;
  CDocument* result = OpenInNewFrame(this, doc, lpszPathName, bMakeVisible, &ok);
  // Counted only after success, so a number used for a failed new document is given out again.
  // With a count of 2 the next title ends in 3, and the one after it in 4 only if that document
  // opened.
  if (ok && !lpszPathName) ++m_nUntitledCount;
  return result;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName)) name = u"无标题";
  CString title;
  title.Format(u"%s%u", name.GetString(), m_nUntitledCount + 1);
  pDocument->SetTitle(title);
}

// ---- CSingleDocTemplate ---------------------------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  LoadTemplate();
}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) {
    CDocument* doc = m_pOnlyDoc;
    // The slot is emptied before the delete, so nothing that runs during it can find the dying
    // document here.
    m_pOnlyDoc = nullptr;
    doc->m_pDocTemplate = nullptr;
    delete doc;
  }
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  // The position is only a non-null token meaning that there is one document; it is never
  // dereferenced. GetNextDoc clears it, which ends a caller's loop after one pass.
  return m_pOnlyDoc ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* doc = rPos ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  // Replaces the pointer without deleting what was there; OpenDocumentFile creates a new document
  // only while the slot is empty.
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  if (!m_pOnlyDoc) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    bool ok;
    return OpenInNewFrame(this, doc, lpszPathName, bMakeVisible, &ok);
  }
  // the one document is reused in its frame
  CDocument* doc = m_pOnlyDoc;
  // Must come before the document is refilled, since its present content is lost after that. A
  // refusal leaves everything as it was.
  if (!doc->SaveModified()) return nullptr;
  if (!lpszPathName) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) return nullptr;
  } else {
    // Unlike the first open, a failure here destroys neither the document nor its frame; the
    // caller just gets null.
    if (!doc->OnOpenDocument(lpszPathName)) return nullptr;
    doc->SetPathName(lpszPathName);
  }
  POSITION pos = doc->GetFirstViewPosition();
  CView* view = doc->GetNextView(pos);
  // A document without a view has no frame to update and is still returned as opened.
  if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName)) name = u"无标题";
  pDocument->SetTitle(name);
}
