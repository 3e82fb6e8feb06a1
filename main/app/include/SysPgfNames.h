// Fixed names other subsystems compare against or build file names from: the
// thirteen system pages, the default page, the data kinds of workspace files,
// the information-index columns and the web and note file names.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

struct T_SysPgfName {
  int32_t m_iIndex;
  CString m_StrName;
};

enum { KSysPgfNameCount = 13, KSysPgfDefaultIndex = 8, KInfoIndexColumnCount = 16 };
extern const T_SysPgfName g_aSysPgfNames[KSysPgfNameCount];

// 0..12: the name, TRUE; else FALSE with the output unchanged.
BOOL GetSysPgfNameByIndex(int iIndex, CString& StrName);
// The first page equal to the name ignoring case; 13 when none.
int GetSysPgfIndexByName(const CString& StrName);
// The system page a view command opens; -1 for a command without one.
int GetSysPgfIndexForIoView(int iIoViewId);
// A tool bar's button for a page name (pairs 1-0, 2-1, 3-2, 4-3); 0 none.
int GetToolBarButtonForPgf(const CString& StrName);

// "首页" until the page manager renames it to the name of system page 8.
extern CString g_StrDefaultPgfName;

// The data kinds of the XMLDATA root of workspace files (compared ignoring case).
extern const char16_t* const KStrWspKindWorkSpace;     // "WorkSpace"
extern const char16_t* const KStrWspKindChildFrame;    // "ChildFrame"
extern const char16_t* const KStrWspKindIoViewManger;  // "IoViewManger"

extern const char16_t* const g_aInfoIndexColumns[KInfoIndexColumnCount];

extern const char16_t* const KStrUrlConfigFile;   // "urlconfig.xml"
extern const char16_t* const KStrBlankUrl;        // "about:blank"
extern const char16_t* const KStrNoteIndexExt;    // ".nhd"
extern const char16_t* const KStrNoteContentExt;  // ".nct"
