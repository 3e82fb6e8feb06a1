// The library's application object: it creates nothing and reads nothing.
#include "WinApp.h"

class CWidgetryApp : public CWinApp {
 public:
  BOOL InitInstance() override { return CWinApp::InitInstance(); }
};

CWidgetryApp theWidgetryApp;
