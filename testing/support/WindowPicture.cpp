#include "WindowPicture.h"

#include "AfxWin.h"
#include "TempInstall.h"
#include "UiPump.h"

namespace qtest {

bool SaveWindowPicture(HWND hDrawn, HWND hSaved, const std::string& name) {
  ::RedrawWindow(hDrawn, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages(300);
  return QtSaveWindowImage(hSaved, (PictureDir() / name).u16string().c_str()) != FALSE;
}

}  // namespace qtest
