// Opening a page by its name, for every window of the terminal: a page file
// of the page manager, or one of the four special names that show the
// standard page of a view type through the main frame.
#pragma once

#include "AfxString.h"

// 1 "报价列表", 2 "K线分析", 3 "分时走势", 4 "新闻资讯" (any letter case), else 0.
int GetSpecialPageKind(const CString& StrName);
// The view page of the kind through the main frame; 0 without one or for another kind.
int OpenSpecialPage(int iKind, int iValue);
int OpenSpecialPageByName(const CString& StrName, int iValue);
// 1 when the page or the special page opened; a name that is neither tells
// the user that the page file is missing.
int OpenPgfPageByName(const CString& StrName, CString StrParam, int iReopen, int iExtra, int iSpare);
