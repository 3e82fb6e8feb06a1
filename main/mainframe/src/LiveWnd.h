// Whether a class-library window still has its window.
#pragma once

#include "AfxWin.h"

inline bool IsLive(CWnd* w) { return w && w->m_hWnd && ::IsWindow(w->m_hWnd); }
