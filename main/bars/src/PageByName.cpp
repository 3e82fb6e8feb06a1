/*
 * Opens program pages from their display name. A name is looked up among the system pages first,
 * and four of those map to kinds 1 to 4, which open as frame views by command id; other names go
 * to the page manager. A result of 1 means opened and 0 means not.
 */
#include "PageByName.h"

#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "PgfManager.h"
#include "SysPgfNames.h"

namespace {

CMainFrame* PbnFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

}  // namespace

int GetSpecialPageKind(const CString& StrName) {
  struct Row {
    int index, kind;
  };
  static const Row kRows[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  const int index = GetSysPgfIndexByName(StrName);
  for (const Row& r : kRows)
    if (r.index == index) return r.kind;
  return 0;
}

int OpenSpecialPage(int iKind, int) {
  // Slot 0 is a filler so that the kind indexes directly: kind 2 gives 33352.
  static const int kCommands[] = {0, 33358, 33352, 33351, 33356};
  if (iKind < 1 || iKind > 4) return 0;
  CMainFrame* f = PbnFrame();
  if (!f) return 0;
  return f->OpenViewPage(kCommands[iKind], nullptr, true) != nullptr ? 1 : 0;
}

int OpenSpecialPageByName(const CString& StrName, int iValue) {
  const int kind = GetSpecialPageKind(StrName);
  return kind ? OpenSpecialPage(kind, iValue) : 0;
}

int OpenPgfPageByName(const CString& StrName, CString StrParam, int iReopen, int iExtra, int) {
  const int kind = GetSpecialPageKind(StrName);
  CPgfManager* m = CPgfManager::Instance();
  T_PgfFileInfo info;
  const bool known = m && m->QueryPgf(StrName, &info);
  if (!known && kind == 0) {
    CWnd* main = AfxGetMainWnd();
    LgMessageBoxOwner(main ? main->GetSafeHwnd() : nullptr, u"页面文件缺失，请确认是否已经安装!", u"错误",
                      MB_ICONERROR | MB_OK);
    return 0;
  }
  // A built-in kind wins even if the manager knows the name. Past this line known is true, so m is
  // not null.
  if (kind) return OpenSpecialPageByName(StrName, iReopen);
  if (!m->OpenPgf(StrName, iReopen, iExtra, StrParam, 0)) return 0;
  // a page brought forward marks its tab as one made anew does
  if (CMainFrame* f = PbnFrame()) f->MarkPageTab(StrName, false);
  return 1;
}
