// The Hong Kong views' context menus, opened by a right click as a user opens
// them: the price panel's, the A/H report's list menu and the broker panel's
// broker menu, each with a sub-menu, are drawn in the skin's menu colours.
#include <filesystem>
#include <functional>
#include <vector>

#include "GoldenImage.h"
#include "HKTestSupport.h"
#include "BrokerQueue.h"
#include "IoViewAHReport.h"
#include "IoViewBigLucky.h"
#include "IoViewHKBuySellInfo.h"
#include "IoViewHKPrice.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "WindowInput.h"
#include "WindowPicture.h"

namespace {

class HKMenus : public hktest::HKFrame {};

// A right click on a grid, as a user gives it, 20 px in and 8 or 28 px down
// (one click after another in one place would be a double click).
void RightClick(CWnd& grid) {
  static int clicks = 0;
  CRect rc;
  grid.GetWindowRect(&rc);
  const POINT at{rc.left + 20, rc.top + (clicks++ % 2 ? 28 : 8)};
  QtInjectMouse(grid.m_hWnd, WM_MOUSEMOVE, at);
  QtInjectMouse(grid.m_hWnd, WM_RBUTTONDOWN, at);
  QtInjectMouse(grid.m_hWnd, WM_RBUTTONUP, at);
  mftest::Pump(20);
}

TEST_F(HKMenus, EachViewsMenuOpenedByARightClickDrawsInTheSkinsColours) {
  auto* price = OpenByCommand<CIoViewHKPrice>(33366);
  auto* ah = OpenByCommand<CIoViewAHReport>(33421);
  auto* broker = OpenByCommand<CIoViewHKBuySellInfo>(33365);
  ASSERT_NE(price, nullptr);
  ASSERT_NE(ah, nullptr);
  ASSERT_NE(broker, nullptr);
  ASSERT_TRUE(Until([&] { return ah->GetGrid().GetRowCount() > 2 && broker->GetBrokerGrid().GetRowCount() > 0; }));
  ApplySkinMenuColors();
  // each view's page brought to the front, then the click on its grid
  auto on = [&](CIoViewBase* v, CWnd& grid) {
    return [this, v, &grid] {
      if (CMPIChildFrame* page = v->GetParentChildFrame()) m_pFrame->MDIActivate(page);
      v->ActivateIoView(CString());
      mftest::Pump();
      RightClick(grid);
    };
  };
  // the broker menu opens as the button goes down: only with a sub-menu
  // opened does its loop take the button's release, as a user's would
  struct Case {
    const char* name;
    std::function<void()> open;
    int subItem;               // 标记当前商品, 插入内容, 关注经纪
    std::vector<size_t> rows;  // texts of each window
  };
  const Case cases[] = {
      {"hk-price-menu", on(price, price->GetGrid()), -1, {14}},
      {"hk-price-menu-marks", on(price, price->GetGrid()), 6, {14, 8}},
      {"hk-ah-menu", on(ah, ah->GetGrid()), -1, {12}},
      {"hk-ah-menu-insert", on(ah, ah->GetGrid()), 0, {12, 20}},
      {"hk-broker-menu-follow", on(broker, broker->GetBrokerGrid()), 2, {4, 2}},
  };
  for (const Case& c : cases) {
    const auto files = qtest::SaveOpenMenuPictures(c.open, c.name, c.subItem);
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, c.rows, c.name);
  }
}

// 大利市's broker menu with its 关注经纪 sub-menu, and 新大利市's (which has none), in the skin's colours.
TEST_F(HKMenus, TheBigLuckyPanelsBrokerMenusDrawInTheSkinsColours) {
  ApplySkinMenuColors();
  struct Case {
    UINT command;
    const char* name;
    bool follow;               // the 关注经纪 sub-menu opened too
    std::vector<size_t> rows;  // texts of each window
  };
  const Case cases[] = {{33379, "hk-biglucky-menu", true, {12, 2}}, {33361, "hk-biglucky-new-menu", false, {12}}};
  for (const auto& [command, name, follow, rows] : cases) {
    SCOPED_TRACE(name);
    auto* v = OpenByCommand<CIoViewBigLucky>(command);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Until([&] { return v->GetPageGrid().GetSafeHwnd() && v->GetPageGrid().GetRowCount() > 3; }));
    auto open = [this, v] {
      if (CMPIChildFrame* page = v->GetParentChildFrame()) m_pFrame->MDIActivate(page);
      v->ActivateIoView(CString());
      mftest::Pump();
      RightClick(v->GetPageGrid());
    };
    const auto files = follow ? qtest::SaveOpenMenuPictures(open, name, qtest::MenuHolding{hkbroker::kFollowCommand})
                              : qtest::SaveOpenMenuPictures(open, name);
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, rows, name);
  }
}

}  // namespace
