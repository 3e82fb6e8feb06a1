#include "MinimalMainFrame.h"

#include "GdiPlus.h"
#include "QintorApp.h"

CMinimalMainFrame::CMinimalMainFrame() { SetAbsMainFrame(this); }

CMinimalMainFrame::~CMinimalMainFrame() {
  if (GetAbsMainFrame() == this) SetAbsMainFrame(nullptr);
  // the frame shuts down the application's GDI+
  if (CQintorApp* app = GetQintorApp(); app && app->m_gdiplusToken) {
    Gdiplus::GdiplusShutdown(app->m_gdiplusToken);
    app->m_gdiplusToken = 0;
  }
}
