// The grids of this folder's views take their colours and fonts from the view
// that holds them: a finder put in front of the one installed before.
#pragma once

class CWnd;

namespace ticks {
// Puts the finder in front (once; again after another finder replaced it).
void InstallGridLook();
// A view of this folder.
bool IsTicksView(CWnd* pWnd);
}  // namespace ticks
