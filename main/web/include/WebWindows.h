// What the frame's hooks reach in the web windows' library: news pages as
// featured-news tabs, the web windows of the frame's commands, the
// advertisement windows at the start of the user's work and as the frame
// moves, and their shut-down at the program's exit. UI thread only.
#pragma once

#include "AfxWin.h"

class CDlgAdversitingBoard;
class CDlgAdvertise;

bool ShowFeaturedNewsTab(const CString& StrTitle, const CString& StrUrl);
bool OpenFrameWebWindow(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl, const RECT& rc);
// The board with the home advertisement (when it has a link) and, for the
// operator's "Vip" setting, the analyst pop-up over the K-line charts.
void OnWebSessionStarted(CWnd* pFrame);
void OnFrameMoved();
void CloseWebWindows();
// The chart side of the analyst pop-up; once per process.
void InstallWebWindowOpeners();
CDlgAdversitingBoard* GetAdvertBoard();
CDlgAdvertise* GetAnalystPopup();
