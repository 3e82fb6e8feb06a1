// The web-side windows' menus, opened as a user opens them: the note pad's
// by a right click on its list, the picture view's by its right button's
// release (with its 插入内容) and the F10 window's overflow menu by a click on
// its more button. Each open menu window is drawn in the skin's menu colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DlgF10.h"
#include "DlgNotePad.h"
#include "GoldenImage.h"
#include "IoViewManager.h"
#include "QRCodeViews.h"
#include "QintorView.h"
#include "MainFrm.h"
#include "Merch.h"
#include "NewMenu.h"
#include "NewsServerPeer.h"
#include "QintorApp.h"
#include "UiPump.h"
#include "UserNoteMap.h"
#include "WebWindowsTestSupport.h"
#include "WindowInput.h"
#include "WindowPicture.h"

using namespace webtest;

namespace {

class WebMenus : public WebWindowsTest {
 protected:
  void TearDown() override {
    if (CDlgNotePad* p = GetNotePadDlg()) {
      m_pFrame->ShowInContainerBar(nullptr);
      p->ShowWindow(SW_HIDE);
    }
    CUserNoteStore::Instance().RemoveAll();
    WebWindowsTest::TearDown();
  }
};

// A click of `button` (WM_LBUTTONDOWN or WM_RBUTTONDOWN) at a screen point of
// a window.
void ClickAt(HWND under, POINT at, UINT button) {
  QtInjectMouse(under, WM_MOUSEMOVE, at);
  QtInjectMouse(under, button, at);
  QtInjectMouse(under, button + 1, at);
  qtest::PumpMessages(20);
}

TEST_F(WebMenus, EachWindowsMenuOpenedAsAUserOpensItDrawsInTheSkinsColours) {
  CMerch* merch = MerchAt(1);
  ASSERT_NE(merch, nullptr);
  CMPIChildFrame* page = OpenPage();
  using mftest::CTestView;
  auto* view = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(view, nullptr);
  view->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
  // the note pad, docked
  m_pFrame->SendMessage(WM_COMMAND, 46009, 0);
  qtest::PumpMessages(10);
  CDlgNotePad* pad = GetNotePadDlg();
  ASSERT_NE(pad, nullptr);
  // the picture view in a page of its own
  CMPIChildFrame* qrPage = OpenPage();
  CIoViewManager& manager = PaneOf(qrPage)->GetManager();
  auto* qr = static_cast<CIoViewQRCode*>(RUNTIME_CLASS(CIoViewQRCode)->CreateObject());
  qr->SetCenterManager(&m_pHarness->Center());
  qr->SetOwnerManager(&manager);
  const CRect none(0, 0, 0, 0);
  ASSERT_TRUE(qr->Create(WS_CHILD | WS_VISIBLE, &manager, &none, CIoViewManager::kViewId));
  manager.AddView(qr);
  manager.SetCurTab(manager.GetViewCount() - 1);
  manager.ShowCurrentTabView();
  qtest::PumpMessages(20);
  ASSERT_FALSE(qr->IsSplitLocked());
  // the F10 window with more tabs than fit: the rest go to the more button
  auto* f10 = new CDlgF10(view, merch, m_pFrame);
  ASSERT_TRUE(f10->Create(CDlgF10::IDD, m_pFrame));
  std::vector<std::u16string> f = {u"2", u"10", u"2", u"Market", u"Code", u"InfoIndex", u"Content",
                                   peers::U16(std::to_string(merch->m_iMarketId)), merch->m_StrMerchCode.GetString()};
  for (int i = 0; i < 10; ++i) {
    f.push_back(peers::U16(std::to_string(201 + i)));
    f.push_back(peers::U16("栏目" + std::to_string(i)));
  }
  f10->OnF10Answer(CString(peers::NewsServerPeer::FieldText(f).c_str()));
  f10->DrawContent();
  CRect win, client;
  f10->GetWindowRect(&win);
  f10->GetClientRect(&client);
  const int w = f10->GetTabWidth();
  f10->SetWindowPos(nullptr, 0, 0, 5 * w + 12 + w / 2 + (win.Width() - client.Width()), 400, SWP_NOMOVE | SWP_NOZORDER);
  f10->ShowWindow(SW_SHOW);
  f10->DrawContent();
  ASSERT_TRUE(f10->IsMoreShown());
  ApplySkinMenuColors();

  int clicks = 0;  // one click after another in one place would be a double click
  auto onPad = [&] {
    m_pFrame->MDIActivate(page);
    CRect r;
    pad->GetList().GetWindowRect(&r);
    ClickAt(pad->GetList().m_hWnd, {r.left + 20, r.top + 10 + (clicks++ % 2) * 12}, WM_RBUTTONDOWN);
  };
  auto onQr = [&] {
    f10->ShowWindow(SW_HIDE);
    m_pFrame->MDIActivate(qrPage);
    qtest::PumpMessages(5);
    // the view's own button-up (no view command makes this view: a test page holds it)
    qr->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(30, 30 + (clicks++ % 2) * 12));
  };
  auto onMore = [&] {
    f10->ShowWindow(SW_SHOW);
    f10->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    qtest::PumpMessages(5);
    CPoint at = f10->GetMoreRect().CenterPoint();
    f10->ClientToScreen(&at);
    ClickAt(f10->m_hWnd, {at.x, at.y + (clicks++ % 2)}, WM_LBUTTONDOWN);
  };
  const struct {
    const char* name;
    std::function<void()> open;
    int subItem;
    std::vector<size_t> rows;  // texts of each window
  } cases[] = {{"note-pad-menu", onPad, -1, {4}},
               {"qrcode-view-menu-insert", onQr, 1, {3, 20}},
               {"f10-more-menu", onMore, -1, {5}}};
  for (const auto& c : cases) {
    const auto files = qtest::SaveOpenMenuPictures(c.open, c.name, c.subItem);
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, c.rows, c.name);
  }
  f10->SendMessage(WM_CLOSE);
}

}  // namespace
