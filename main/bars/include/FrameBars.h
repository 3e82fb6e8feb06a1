// The bars the bar library gives the main frame: the main tool bar in the
// rebar, the caption tool bar with the page tabs, the left tool bar, the
// shortcut-menu tool bar and the drawing-line bar; the frame owns them
// through this port and destroys them with itself.
#pragma once

#include <memory>

#include "MainFrm.h"

class CNewTBWnd;
class CNewCaptionTBWnd;
class CLeftToolBar;
class CShortCutMenuToolBar;

class CFrameBars : public CMainFrame::IFrameBarsPort, public CMainFrame::IPageTabBar {
 public:
  static CFrameBars& Get();

  bool CreateBars(CMainFrame& frame, CReBar& rebar) override;
  void DestroyBars(CMainFrame& frame) override;
  bool HasMainToolBar() override;
  int OpenPageByName(const CString& StrName, const CString& StrParam, int iReopen, int iExtra) override;
  int ToggleDrawLineBar() override;
  bool HideDrawLineBar() override;
  void EnableDrawLineButtons() override;
  void SaveToolbarType() override;
  bool RunBarCommand(UINT nId) override;

  void AddPageTab(const CString& StrName) override;
  void CheckPageButton(const CString& StrName) override;

  CNewTBWnd* GetMainToolBar() const { return m_pToolBar.get(); }
  CNewCaptionTBWnd* GetCaptionBar() const { return m_pCaption.get(); }
  CLeftToolBar* GetLeftBar() const { return m_pLeft.get(); }
  CShortCutMenuToolBar* GetShortCutBar() const { return m_pShortCut.get(); }

 private:
  std::unique_ptr<CNewTBWnd> m_pToolBar;
  std::unique_ptr<CNewCaptionTBWnd> m_pCaption;
  std::unique_ptr<CLeftToolBar> m_pLeft;
  std::unique_ptr<CShortCutMenuToolBar> m_pShortCut;
};
