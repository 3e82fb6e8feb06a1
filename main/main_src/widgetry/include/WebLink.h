// Links that controls open when clicked: only http and https addresses go
// to the shell; anything else (files, programs, other schemes) is refused
// and noted in the trace log.
#pragma once

#include "AfxWin.h"

bool IsWebLink(LPCTSTR lpszUrl);
// The shell's "open" of the address; FALSE when refused or when the shell
// could not open it. bExtended uses the extended shell call, without error
// messages.
BOOL OpenWebLink(LPCTSTR lpszUrl, int nShowCmd = SW_SHOWNORMAL, bool bExtended = false);
