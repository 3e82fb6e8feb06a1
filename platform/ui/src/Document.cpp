// CDocument.
#include "Document.h"

#include "CommonDialogs.h"
#include "DocTemplate.h"
#include "AfxFile.h"
#include "MessageBox.h"
#include "View.h"
#include "WinApp.h"

#include <unordered_set>
#include <vector>

// Keeps a document's views, title, path and modified flag in step and carries out the file
// commands. The view list and the m_pDocument pointer of a listed view change together, and
// OnChangedViewList runs after AddView or RemoveView changes the list. Saving goes from the
// commands through DoSave to OnSaveDocument, which a failure leaves with the old path in place.
// Closing destroys the frames until the list is empty and, for an auto-deleting document, ends
// with the object deleting itself, so callers must not touch it afterwards.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // views outliving the document forget it
  for (POSITION pos = m_viewList.GetHeadPosition(); pos;) static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
  m_viewList.RemoveAll();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : u"";
  UpdateFrameCounts();
}

// The title becomes the part after the last separator of either kind. For "C:\docs\a.txt" cut is 7
// and Mid(8) gives "a.txt"; with no separator cut is -1 and the whole string is taken.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName ? lpszPathName : u"";
  int cut = std::max(m_strPathName.ReverseFind(u'\\'), m_strPathName.ReverseFind(u'/'));
  SetTitle(m_strPathName.Mid(cut + 1));
  if (bAddToMRU && !m_strPathName.IsEmpty()) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
  }
}

// Moves rPosition on to the next entry, so it turns null once the last view has been returned and
// the following call yields nullptr.
CView* CDocument::GetNextView(POSITION& rPosition) const {
  if (!rPosition) return nullptr;
  return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

namespace {
// Views mostly leave in the reverse order they came (frames closed top
// first), so the search starts at the tail.
POSITION FindFromTail(const CPtrList& list, void* p) {
  for (POSITION pos = list.GetTailPosition(); pos;) {
    // GetPrev steps pos back before the comparison, so the position of the entry under test is
    // kept here.
    POSITION at = pos;
    if (list.GetPrev(pos) == p) return at;
  }
  return nullptr;
}
}  // namespace

void CDocument::AddView(CView* pView) {
  // a view listed here names this document
  if (!pView || (pView->m_pDocument == this && FindFromTail(m_viewList, pView))) return;
  // Leaving the old document goes through RemoveView, which may close and delete that document if
  // this was its last view.
  if (pView->m_pDocument && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

// The view's pointer is cleared before the notification, and nothing follows the notification
// because it may delete this document.
void CDocument::RemoveView(CView* pView) {
  POSITION pos = pView && pView->m_pDocument == this ? FindFromTail(m_viewList, pView) : nullptr;
  if (!pos) return;
  m_viewList.RemoveAt(pos);
  pView->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // a view's update may close another view: walk a copy
  std::vector<CView*> views;
  for (POSITION pos = m_viewList.GetHeadPosition(); pos;) views.push_back(static_cast<CView*>(m_viewList.GetNext(pos)));
  for (CView* v : views)
    if (v != pSender && m_viewList.Find(v)) v->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList() {
  if (m_viewList.IsEmpty() && m_bAutoDelete) {
    OnCloseDocument();
    // With auto-delete on, the object is gone by now, so no member may be read.
    return;
  }
  if (!m_bDeferFrameCounts) UpdateFrameCounts();
}

// Numbers the distinct frames with a visible view from 1 up, or gives -1 to a lone frame. Views in
// frames A, B, A give A 1 and B 2.
void CDocument::UpdateFrameCounts() {
  std::vector<CFrameWnd*> frames;  // in the order of their first views
  std::unordered_set<CFrameWnd*> seen;
  for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
    CView* v = static_cast<CView*>(m_viewList.GetNext(pos));
    if (!v->GetSafeHwnd() || !v->IsWindowVisible()) continue;
    CFrameWnd* f = v->GetParentFrame();
    if (f && seen.insert(f).second) frames.push_back(f);
  }
  int n = 0;
  for (CFrameWnd* f : frames) {
    f->m_nWindow = frames.size() > 1 ? ++n : -1;
    f->OnUpdateFrameTitle(TRUE);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  CFile file;
  // The file is tried before DeleteContents, so a path that can't be opened leaves the present
  // contents alone.
  if (!lpszPathName || !file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  file.Close();
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  CFile file;
  if (!lpszPathName || !file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite)) return FALSE;
  file.Close();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  BOOL autoDelete = m_bAutoDelete;
  // With the flag still set, the removal of the last view would enter this method again through
  // OnChangedViewList.
  m_bAutoDelete = FALSE;  // not while the frames go
  while (!m_viewList.IsEmpty()) {
    CView* view = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* frame = view->GetSafeHwnd() ? view->GetParentFrame() : nullptr;
    if (frame) {
      PreCloseFrame(frame);
      frame->DestroyWindow();
    } else if (view->GetSafeHwnd()) {
      view->DestroyWindow();
    }
    // a view that is still listed (no window, no frame) is let go here
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) RemoveView(view);
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT) {
  CString text;
  text.Format(bSaving ? u"无法保存文件 %s。" : u"无法打开文件 %s。", lpszPathName ? lpszPathName : u"");
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// TRUE means the caller may go on. "No" returns TRUE with the modified flag still set; "Yes"
// passes on the result of the save, so a cancelled file dialog also stops the close.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
  CString prompt;
  prompt.Format(u"是否保存对 %s 的更改?", name.GetString());
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
  // only the last frame of the document asks
  for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
    CView* v = static_cast<CView*>(m_viewList.GetNext(pos));
    CFrameWnd* f = v->GetSafeHwnd() ? v->GetParentFrame() : nullptr;
    if (f && f != pFrame) return TRUE;
  }
  return SaveModified();
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  CString path = lpszPathName ? lpszPathName : u"";
  if (path.IsEmpty()) {
    CFileDialog dlg(FALSE, nullptr, m_strTitle);
    if (dlg.DoModal() != IDOK) return FALSE;
    path = dlg.GetPathName();
    if (path.IsEmpty()) return FALSE;
  }
  if (!OnSaveDocument(path)) {
    ReportSaveLoadException(path, nullptr, TRUE, 0);
    return FALSE;
  }
  // The path is replaced only after a successful save, and the title changes with it.
  if (bReplace) SetPathName(path);
  return TRUE;
}

// DoSave copies the string before SetPathName changes m_strPathName, so the pointer holds for as
// long as it is needed.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString()); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The document's own message map comes first; the template sees only what was not handled here.
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
