// The application's document management: the templates, opening and
// creating documents, the recent-file list in the profile, and the
// questions before the program ends.
#include "DocTemplate.h"

#include "Menu.h"
#include "View.h"
#include "WinApp.h"

#include <vector>

namespace {

// Keeps an application's document templates and its recent-file list in one CDocManager, created
// when a template is first added or the profile settings are loaded. CWinApp's methods walk the
// templates to open, save, count and close documents. LoadStdProfileSettings must run with a
// nonzero limit before AddToRecentFileList has any effect, because a limit of 0 turns the list
// off. Changes to the list are written back to the profile at once, and the menu is rebuilt from
// it on update.
constexpr const char16_t* kRecentSection = u"Recent File List";
constexpr int kMaxPath = 260;

}  // namespace

// The application's templates and recent files.
class CDocManager {
 public:
  CPtrList templates;
  std::vector<CString> recent;
  UINT maxRecent = 0;

  // The list holds plain pointers; only templates with m_bAutoDelete set are owned and deleted
  // here, the rest remain their creator's.
  ~CDocManager() {
    while (!templates.IsEmpty()) {
      auto* t = static_cast<CDocTemplate*>(templates.RemoveHead());
      if (t->m_bAutoDelete) delete t;
    }
  }
};

namespace {

CDocManager* Manager(CWinApp* app) {
  if (!app->m_pDocManager) app->m_pDocManager = new CDocManager;
  return app->m_pDocManager;
}

// A recent-file entry worth keeping: a path of sane length without control
// characters.
bool UsablePath(const CString& s) {
  // The longest path kept has 259 characters.
  if (s.IsEmpty() || s.GetLength() >= kMaxPath) return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < 0x20) return false;
  return true;
}

}  // namespace

void AfxFreeDocManager(CWinApp* pApp) {
  if (!pApp) return;
  delete pApp->m_pDocManager;
  pApp->m_pDocManager = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (!pTemplate) return;
  CDocManager* m = Manager(this);
  // Adding a template twice is harmless: it is neither loaded nor listed again, which also
  // prevents a double delete in the destructor.
  if (m->templates.Find(pTemplate)) return;
  pTemplate->LoadTemplate();
  m->templates.AddTail(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_pDocManager ? m_pDocManager->templates.GetHeadPosition() : nullptr;
}

// Moves pos on to the next template. A null pos or a missing manager yields null, which OnFileNew
// relies on when there are no templates.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  if (!pos || !m_pDocManager) return nullptr;
  return static_cast<CDocTemplate*>(m_pDocManager->templates.GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  if (!lpszFileName || !*lpszFileName || !m_pDocManager) return nullptr;
  CDocTemplate* best = nullptr;
  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  CDocument* open = nullptr;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
    CDocTemplate* t = GetNextDocTemplate(pos);
    CDocument* match = nullptr;
    CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
    // The strict comparison lets the earliest added template win a tie. The matching document is
    // taken along with its template, so the two always belong together.
    if (c > bestMatch) {
      bestMatch = c;
      best = t;
      open = match;
    }
    if (c == CDocTemplate::yesAlreadyOpen) break;
  }
  if (open) {
    // the open document's frame comes to the front
    POSITION vp = open->GetFirstViewPosition();
    if (CView* v = open->GetNextView(vp)) {
      if (CFrameWnd* f = v->GetParentFrame()) f->ActivateFrame();
    }
    return open;
  }
  return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew() {
  POSITION pos = GetFirstDocTemplatePosition();
  if (CDocTemplate* t = GetNextDocTemplate(pos)) t->OpenDocumentFile(nullptr);
}

BOOL CWinApp::SaveAllModified() {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
    // The first template that reports failure ends the walk, and later ones are not asked.
    if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() {
  int n = 0;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
    CDocTemplate* t = GetNextDocTemplate(pos);
    for (POSITION d = t->GetFirstDocPosition(); d; t->GetNextDoc(d)) ++n;
  }
  return n;
}

void CWinApp::OnAppExit() {
  // Closing goes through the main window's WM_CLOSE, so its handler takes part in the exit.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_CLOSE);
}

// ---- the recent-file list ---------------------------------------------------------------------------

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  CDocManager* m = Manager(this);
  // Each entry needs its own command id, so the limit is capped at the size of the MRU id range,
  // both ends included.
  m->maxRecent = std::min<UINT>(nMaxMRU, ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1);
  m->recent.clear();
  for (UINT i = 0; i < m->maxRecent; ++i) {
    CString key;
    key.Format(u"File%u", i + 1);
    CString path = GetProfileString(kRecentSection, key);
    // entries that are empty, overlong, hold control characters or repeat
    // an earlier one are skipped
    if (!UsablePath(path)) continue;
    bool dup = false;
    for (const CString& e : m->recent) dup = dup || e.CompareNoCase(path) == 0;
    if (!dup) m->recent.push_back(path);
  }
}

void CWinApp::SaveStdProfileSettings() {
  if (!m_pDocManager || m_pDocManager->maxRecent == 0) return;
  CDocManager* m = m_pDocManager;
  for (UINT i = 0; i < m->maxRecent; ++i) {
    CString key;
    key.Format(u"File%u", i + 1);
    // Writing null to the unused slots removes their old values, so a shortened list does not
    // bring stale paths back at the next load.
    if (i < m->recent.size()) WriteProfileString(kRecentSection, key, m->recent[i]);
    else WriteProfileString(kRecentSection, key, nullptr);
  }
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  CDocManager* m = m_pDocManager;
  if (!m || m->maxRecent == 0 || !lpszPathName) return;
  CString path = lpszPathName;
  if (!UsablePath(path)) return;
  // A path already listed, compared without regard to case, moves to the front instead of
  // repeating: a, b, c plus B becomes B, a, c.
  for (size_t i = 0; i < m->recent.size(); ++i) {
    if (m->recent[i].CompareNoCase(path) == 0) {
      m->recent.erase(m->recent.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  m->recent.insert(m->recent.begin(), path);
  if (m->recent.size() > m->maxRecent) m->recent.resize(m->maxRecent);
  SaveStdProfileSettings();
}

int CWinApp::GetRecentFileCount() const {
  return m_pDocManager ? static_cast<int>(m_pDocManager->recent.size()) : 0;
}

CString CWinApp::GetRecentFile(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetRecentFileCount()) return CString();
  return m_pDocManager->recent[static_cast<size_t>(nIndex)];
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  int index = static_cast<int>(nID) - ID_FILE_MRU_FIRST;
  if (index < 0 || index >= GetRecentFileCount()) return FALSE;
  CString path = GetRecentFile(index);
  // The entry is looked up again by path rather than by index, so the right one goes even if the
  // list changed during the attempt. The command counts as handled even when opening fails.
  if (!OpenDocumentFile(path) && m_pDocManager) {
    // a file that no longer opens leaves the list
    auto& r = m_pDocManager->recent;
    for (size_t i = 0; i < r.size(); ++i) {
      if (r[i].CompareNoCase(path) == 0) {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    SaveStdProfileSettings();
  }
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  CMenu* menu = pCmdUI->m_pMenu;
  int n = GetRecentFileCount();
  if (!menu || !menu->GetSafeHmenu()) {
    pCmdUI->Enable(n > 0);
    return;
  }
  // the entries replace the placeholder item and the entries shown before
  UINT max = m_pDocManager ? m_pDocManager->maxRecent : 0;
  // The entries are deleted by command id, at least one even when the limit is 0, so repeated
  // updates do not pile up copies.
  for (UINT i = 0; i < std::max<UINT>(max, 1); ++i) menu->DeleteMenu(ID_FILE_MRU_FIRST + i, MF_BYCOMMAND);
  if (n == 0) {
    menu->InsertMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, u"最近的文件");
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
    return;
  }
  for (int i = 0; i < n; ++i) {
    CString path = GetRecentFile(i);
    path.Replace(u"&", u"&&");  // an ampersand in a path is no mnemonic
    CString text;
    // The number is the mnemonic: the first entry for C:\a&b.txt reads "&1 C:\a&&b.txt".
    text.Format(u"&%d %s", i + 1, path.GetString());
    menu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FIRST + static_cast<UINT>(i),
                     text);
  }
  // the walk goes on after the inserted entries
  pCmdUI->m_nIndex += static_cast<UINT>(n - 1);
  pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
  pCmdUI->m_bEnableChanged = TRUE;
}
