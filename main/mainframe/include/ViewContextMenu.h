// The views' shared right-click menus and merch commands: the default menu
// of a view, the builders derived views combine into their own menus, the
// view-group sub-menu, the commands a view hands on to the main frame and
// the merch and block commands with their enabling.
#pragma once

#include "AfxWin.h"

class CIoViewBase;

namespace viewmenu {

// The default menu (menu 417's first pop-up) for the view, ready to track;
// false when the menu cannot be loaded.
bool BuildDefaultMenu(CIoViewBase* pView, CMenu& Menu);
// Builds the default menu and tracks it at the cursor, owned by the main frame.
void ShowContextMenu(CIoViewBase* pView);

void AppendViewTypeMenu(CMenu* pMenu, bool bSplitLocked);
void AppendStdContextMenu(CIoViewBase* pView, CMenu* pMenu);
void AppendMerchContextMenu(CIoViewBase* pView, CMenu* pMenu);
void AppendReportContextMenu(CIoViewBase* pView, CMenu* pMenu, bool bWithFullScreen);
void AppendLayoutContextMenu(CIoViewBase* pView, CMenu* pMenu, bool bWithFullScreen);
void AppendViewGroupMenu(CIoViewBase* pView, CMenu* pMenu);

// 33351-33430, 46900-47900 and 34000-34017 go on to the main frame; true when posted.
bool ForwardToMainFrame(CIoViewBase* pView, UINT nId);
// 62000-62999 (user block n), the marks 46012-46020; true when the id is one of them.
bool OnMerchCommand(CIoViewBase* pView, UINT nId);
// 35146-35149: the selected merchs into or out of blocks; true when the id is one of them.
bool OnBlockCommand(CIoViewBase* pView, UINT nId);
// 1 enabled, 0 disabled, -1 no rule for the id.
int EnableRule(CIoViewBase* pView, UINT nId);

}  // namespace viewmenu
