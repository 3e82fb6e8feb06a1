// What the terminal's static actions (the hot-key table) ask of the main
// frame. The main frame implements it and registers itself when it is
// created; until then (and after it is gone) no frame is registered and the
// actions do nothing.
#pragma once

#include "AfxWin.h"

class CAbsMainFrame {
 public:
  // The main window (posted commands go there); null when it has none.
  virtual HWND GetFrameWindow() = 0;
  virtual BOOL ShowTimeSaleView() = 0;
  virtual BOOL ShowIoViewForCurrentMerch(int iIoViewId, int iPageId) = 0;
  virtual void ShowMerchByCode(int iMarketId, const CString& StrCode, int iIoViewId) = 0;
  // pView null: the active view.
  virtual BOOL SwitchChartPage(CWnd* pView) = 0;
  virtual BOOL SetF9MaxView(CWnd* pView) = 0;
  // -1: the next period.
  virtual void SwitchKLinePeriod(int iCommand) = 0;
  virtual void OpenMarketReport(int iMarketId, int iSortField, int iUnused) = 0;
  virtual void OpenBlockReport(int iBlockId, int iSortField, int iUnused) = 0;
  virtual void OpenBourseNotice(int iExchange) = 0;
  virtual void LoadNewsUrl() = 0;
  // The top tool bar exists.
  virtual bool HasTopToolBar() = 0;
  virtual BOOL OpenPgfPageByName(const CString& StrName, const CString& StrSecond, int i1, int i2, int i3) = 0;
  // The note pad of that type, no time, no merch.
  virtual void ShowNotePadDlg(int iNoteType) = 0;
  // The composite ranking dialog for a block.
  virtual void ShowReportRankForBlock(int iBlockId) = 0;
  // The application's look at a key for the keyboard spirit.
  virtual void ProcessKeySpiritKey(MSG* pMsg) {}
  // A key the frame takes before the window that has the focus (an open
  // caption menu's Escape); TRUE when it took it.
  virtual BOOL TakeKeyBeforeFocus(MSG* pMsg) { return FALSE; }
  // The signed-in user's session begins (the frame is shown): its pages open.
  virtual void OnSessionStart(const CString& StrUserName) {}

 protected:
  virtual ~CAbsMainFrame() = default;
};

void SetAbsMainFrame(CAbsMainFrame* pFrame);
CAbsMainFrame* GetAbsMainFrame();
