// The main window until the real main frame lands: an empty frame that
// answers the hot-key actions by doing nothing.
#pragma once

#include "AbsMainFrame.h"
#include "FrameWnd.h"

class CMinimalMainFrame : public CFrameWnd, public CAbsMainFrame {
 public:
  CMinimalMainFrame();
  ~CMinimalMainFrame() override;
  HWND GetFrameWindow() override { return GetSafeHwnd(); }
  BOOL ShowTimeSaleView() override { return FALSE; }
  BOOL ShowIoViewForCurrentMerch(int, int) override { return FALSE; }
  void ShowMerchByCode(int, const CString&, int) override {}
  BOOL SwitchChartPage(CWnd*) override { return FALSE; }
  BOOL SetF9MaxView(CWnd*) override { return FALSE; }
  void SwitchKLinePeriod(int) override {}
  void OpenMarketReport(int, int, int) override {}
  void OpenBlockReport(int, int, int) override {}
  void OpenBourseNotice(int) override {}
  void LoadNewsUrl() override {}
  bool HasTopToolBar() override { return false; }
  BOOL OpenPgfPageByName(const CString&, const CString&, int, int, int) override { return FALSE; }
  void ShowNotePadDlg(int) override {}
  void ShowReportRankForBlock(int) override {}
};
