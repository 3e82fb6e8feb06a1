/*
 * Opens page frames under a resource id given per call, on the template's first document. For an
 * opening the template's id, menu and accelerators are swapped, LoadFrame runs with them, and the
 * old values come back. Loaded menus and accelerator tables are cached by id and belong to the
 * template until its destructor frees them. While many frames are closed, frame counting can be
 * put off and done once.
 */
#include "MPIDocTemplate.h"

#include "MPIChildFrame.h"

#include <vector>

CMPIDocTemplate::CMPIDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, nullptr) {}

CMPIDocTemplate::~CMPIDocTemplate() {
  for (auto& [id, m] : m_mapMenus) ::DestroyMenu(m);
  for (auto& [id, a] : m_mapAccels) ::DestroyAcceleratorTable(a);
}

CDocument* CMPIDocTemplate::CreateNewDocument() {
  CDocument* pDoc = CMultiDocTemplate::CreateNewDocument();
  if (pDoc && !pDoc->OnNewDocument()) {
    delete pDoc;
    return nullptr;
  }
  return pDoc;
}

CDocument* CMPIDocTemplate::OpenDocumentFile(LPCTSTR, BOOL) {
  POSITION pos = GetFirstDocPosition();
  return pos ? GetNextDoc(pos) : nullptr;
}

// The count is redone just on the change from true to false, so a second call with false does not
// recount.
void CMPIDocTemplate::SetDeferFrameCounts(bool bDefer) {
  const bool ending = m_bDeferFrameCounts && !bDefer;
  m_bDeferFrameCounts = bDefer;
  for (POSITION pos = GetFirstDocPosition(); pos;)
    if (CDocument* d = GetNextDoc(pos)) {
      d->DeferFrameCounts(bDefer ? TRUE : FALSE);
      if (ending) d->UpdateFrameCounts();
    }
}

CMPIDocTemplate* CMPIDocTemplate::OfFrame(CFrameWnd* pFrame) {
  if (!pFrame || !pFrame->m_hWnd) return nullptr;
  CDocument* d = pFrame->GetActiveDocument();
  // a frame never activated: the document of the first view inside it
  std::vector<HWND> todo{::GetWindow(pFrame->m_hWnd, GW_CHILD)};
  while (!d && !todo.empty()) {
    const HWND h = todo.back();
    todo.pop_back();
    if (!h) continue;
    // The sibling goes on the stack first, so the child is taken first and the walk goes depth
    // first.
    todo.push_back(::GetWindow(h, GW_HWNDNEXT));
    todo.push_back(::GetWindow(h, GW_CHILD));
    if (auto* v = DYNAMIC_DOWNCAST(CView, CWnd::FromHandlePermanent(h))) d = v->GetDocument();
  }
  return d ? dynamic_cast<CMPIDocTemplate*>(d->GetDocTemplate()) : nullptr;
}

CMPIChildFrame* CMPIDocTemplate::OpenChildFrame(UINT nIDResource) {
  POSITION pos = GetFirstDocPosition();
  CDocument* pDoc = pos ? GetNextDoc(pos) : nullptr;
  if (!pDoc) return nullptr;
  m_nUntitledCount = 0;
  const UINT savedId = m_nIDResource;
  HMENU savedMenu = m_hMenuShared;
  HACCEL savedAccel = m_hAccelTable;
  m_nIDResource = nIDResource;
  HINSTANCE hInst = AfxGetResourceHandle();
  auto m = m_mapMenus.find(nIDResource);
  if (m == m_mapMenus.end())
    if (HMENU h = ::LoadMenuW(hInst, MAKEINTRESOURCEW(nIDResource))) m = m_mapMenus.emplace(nIDResource, h).first;
  // If the resource has no menu, the template's own stays in use and nothing is cached for the id.
  if (m != m_mapMenus.end()) m_hMenuShared = m->second;
  auto a = m_mapAccels.find(nIDResource);
  if (a == m_mapAccels.end())
    if (HACCEL h = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(nIDResource)))
      a = m_mapAccels.emplace(nIDResource, h).first;
  if (a != m_mapAccels.end()) m_hAccelTable = a->second;
  CCreateContext ctx;
  ctx.m_pCurrentDoc = pDoc;
  ctx.m_pNewDocTemplate = this;
  auto* pFrame = static_cast<CMPIChildFrame*>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
  const BOOL ok = pFrame && pFrame->LoadFrame(nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &ctx);
  // Put back before ok is tested, so a failed load leaves the template unchanged too.
  m_nIDResource = savedId;
  m_hMenuShared = savedMenu;
  m_hAccelTable = savedAccel;
  if (!ok) return nullptr;  // a frame that failed to load deletes itself
  char16_t title[256] = {0};
  if (::LoadStringW(hInst, nIDResource, title, 256) > 0) pFrame->SetTitle(title);
  // A null document makes the update skip the frame numbering.
  InitialUpdateFrame(pFrame, m_bDeferFrameCounts ? nullptr : pDoc, FALSE);
  // Stays hidden until the caller has loaded the page; BuildChildFrame shows it.
  pFrame->ShowWindow(SW_HIDE);
  return pFrame;
}
