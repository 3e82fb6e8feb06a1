#include "NewMenuSupport.h"

namespace menutest {

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUCHAR()
  ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

}  // namespace menutest
