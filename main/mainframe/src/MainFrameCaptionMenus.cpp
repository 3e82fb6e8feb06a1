// The caption menus: the menu tables (group 1 from the configured quote
// menus, the fixed groups of the other buttons and their sub-menus), the
// pull-down windows that show them, the check marks of the setting
// sub-menus and the item lookups. UI thread only.
#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "DlgPullDown.h"
#include "FaceScheme.h"
#include "FontFactory.h"
#include "Language.h"
#include "MainFrm.h"
#include "PinYin.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "SysConfig.h"

namespace {

// The ids a configured menu may take.
constexpr int kFirstConfigItem = 2100, kLastConfigItem = 2199;
// One counter hands these ids out across all configured menus, so together they share 99 sub-items
// (2200 to 2298).
constexpr int kFirstConfigSubItem = 2200, kLastConfigSubItem = 2298;

struct T_FixedItem {
  int id;
  const char16_t* simple;
  const char16_t* traditional;
  const char16_t* right;  // null: the pinyin initials; u"" none
  // A positive value is the group this item opens and 0 means none. A negative value, as on 2530,
  // gives the item the sub-menu picture and flag, yet FixedSubGroup answers 0 for it, so no
  // pull-down is attached.
  int subGroup;
};

struct T_FixedGroup {
  int group;
  std::vector<T_FixedItem> items;
};

// clang-format off
const std::vector<T_FixedGroup>& FixedGroups() {
  // Built once, on the first call. The order of the rows is the order on screen, and the first and
  // last rows of a group get pictures of their own in BuildCaptionMenus, so moving a row can
  // change its look.
  static const std::vector<T_FixedGroup> groups = {
    {2, {{2300, u"公式管理", u"公式管理", nullptr, 0}, {2301, u"阶段排行", u"階段排行", u"JDPH", 0},
         {2302, u"套利", u"套利", nullptr, 0}, {2303, u"市场雷达", u"市場雷達", nullptr, 0},
         {2304, u"条件预警", u"條件預警", nullptr, 0}, {2305, u"选股器", u"選股器", u"", 31},
         {2308, u"多股同列", u"多股同列", nullptr, 0}, {2309, u"多周期同列", u"多週期同列", nullptr, 0},
         {2310, u"大利市", u"大利市", u"", 32}, {2314, u"基本数据", u"基本數據", nullptr, 0},
         {2315, u"港股成交统计", u"港股成交統計", nullptr, 0}, {2316, u"四度空间", u"四度空間", nullptr, 0},
         {2317, u"市场轮廓", u"市場輪廓", nullptr, 0}, {2318, u"今日vcm关注", u"今日vcm關注", u"JRGZ", 0},
         {2319, u"盈亏试算", u"盈虧試算", nullptr, 0}, {2320, u"主力监控", u"主力監控", nullptr, 0},
         {2321, u"即时监察", u"即時監察", nullptr, 0}, {2322, u"综合排名", u"綜合排名", u"", 0},
         {2323, u"指标选股", u"指標選股", u"", 0}, {2327, u"操盘回测", u"操盤回測", u"", 0},
         {2328, u"分笔导出", u"分筆導出", u"", 0}, {2329, u"经纪监察", u"經紀監察", u"", 0},
         {2326, u"交易", u"交易", u"", 40}}},
    {40, {{2340, u"委托交易", u"委託交易", u"", 0}, {2341, u"交易设置", u"交易設置", u"", 0},
          {2342, u"实盘交易", u"實盤交易", u"", 0}, {2343, u"模拟交易", u"模擬交易", u"", 0}}},
    {3, {{2330, u"港股账户", u"港股帳戶", nullptr, 0}, {2331, u"国际期货账户", u"國際期貨帳戶", nullptr, 0}}},
    {4, {{2401, u"专家资讯", u"專家資訊", nullptr, 0}, {2402, u"港股财务资讯", u"港股財務資訊 ", nullptr, 0},
         {2403, u"世界经济指标", u"世界經濟指標", nullptr, 0},
         {2405, u"Norlet TV CHANNEL", u"Norlet TV CHANNEL", nullptr, 33},
         {2404, u"国际休假表", u"國際休假表", nullptr, 0}, {2409, u"投资日记", u"投資日記", u"", 0},
         {2410, u"信息地雷", u"信息地雷", u"", 0}}},
    {5, {{2501, u"数据下载", u"數據下載", nullptr, 0}, {2502, u"在线升级", u"在綫升級", nullptr, 0},
         {2503, u"自动连线", u"自動連綫", nullptr, 34}, {2506, u"断开连线", u"斷開連綫", nullptr, 0},
         {2507, u"工具栏", u"工具欄", nullptr, 35}, {2531, u"计算器", u"珠算盤", u"", 0},
         {2530, u"vcm设置", u"vcm設置", u"JRGZ", -1}, {2510, u"屏幕设置", u"屏幕設置", nullptr, 36},
         {2518, u"栏目设置", u"欄目設置", nullptr, 0}, {2519, u"语言设置", u"語言設置", nullptr, 37},
         {2522, u"皮肤", u"皮膚", nullptr, 38}, {2525, u"字型", u"字型", nullptr, 39},
         {2529, u"风格设置", u"風格設置", nullptr, 0}, {2532, u"Excel同步管理", u"Excel同步管理", u"", 0}}},
    {6, {{2551, u"免责声明", u"免責聲明", nullptr, 0}, {2552, u"权限说明", u"權限說明", u"", 0},
         {2553, u"帮助说明", u"幫助說明", nullptr, 0}, {2554, u"关于", u"關於", nullptr, 0},
         {2555, u"下载teamviewer", u"下載teamviewer", nullptr, 0}}},
    {31, {{2306, u"条件选股器", u"條件選股器", nullptr, 0}, {2307, u"定制选股器", u"定制選股器", nullptr, 0}}},
    {32, {{2311, u"大利市", u"大利市", u"DLS", 0}, {2312, u"小大利市", u"小大利市", u"XIAODLS", 0},
          {2313, u"新大利市", u"新大利市", u"XINDLS", 0}}},
    {33, {{2406, u"早间财经", u"早間財經", nullptr, 0}, {2407, u"午间快讯", u"午間快訊", nullptr, 0},
          {2408, u"收市点评", u"收市點評", nullptr, 0}}},
    {34, {{2504, u"开启", u"開啟", nullptr, 0}, {2505, u"关闭", u"關閉", nullptr, 0}}},
    {35, {{2508, u"显示", u"顯示", nullptr, 0}, {2509, u"隐藏", u"隱藏", nullptr, 0}}},
    {36, {{2511, u"新设屏幕", u"新設屏幕", nullptr, 0}, {2512, u"开启屏幕", u"開啟屏幕", nullptr, 0},
          {2513, u"储存屏幕", u"儲存屏幕", nullptr, 0}, {2514, u"另存屏幕", u"另存屏幕", nullptr, 0},
          {2515, u"删除屏幕", u"刪除屏幕", nullptr, 0}, {2516, u"设为启动屏幕", u"設為啟動屏幕", nullptr, 0},
          {2517, u"恢复系统屏幕", u"恢復系統屏幕", nullptr, 0}}},
    {37, {{2520, u"繁体语言", u"繁體語言", nullptr, 0}, {2521, u"简体语言", u"簡體語言", nullptr, 0}}},
    {38, {{2523, u"深色皮肤", u"深色皮膚", nullptr, 0}, {2524, u"浅色皮肤", u"淺色皮膚", nullptr, 0}}},
    {39, {{2526, u"字体放大", u"字體放大", nullptr, 0}, {2527, u"字体缩小", u"字體縮小", nullptr, 0},
          {2528, u"粗体", u"粗體", nullptr, 0}}},
  };
  return groups;
}
// clang-format on

// The sub-menu group each fixed item opens.
int FixedSubGroup(int iId) {
  // The first row with the id decides, so ids must be unique across the groups. 2305 gives 31,
  // while 2530 with its -1 gives 0, the same as an id that is not in the table.
  for (const T_FixedGroup& g : FixedGroups())
    for (const T_FixedItem& i : g.items)
      if (i.id == iId) return i.subGroup > 0 ? i.subGroup : 0;
  return 0;
}

// ShowCaptionMenu both measures this text and looks up an existing sub-menu by it, so the two must
// agree on the language.
CString ItemCaption(const CMainFrame::T_MenuItem& Item, bool bSimplified) {
  return bSimplified ? Item.m_StrSimple : Item.m_StrTraditional;
}

}  // namespace

// ---- the tables ----

void CMainFrame::BuildCaptionMenus() {
  // Starting from empty keeps a second call from appending every item twice. It also ends the life
  // of pointers that GetMenuGroup gave out earlier.
  m_mapMenuGroups.clear();
  // group 1 and its sub-menus from the configured quote menus
  if (CSysConfig* config = CSysConfig::Instance()) {
    // This reference is held while further groups are inserted below, so the map type has to keep
    // references to its elements valid, as std::map does.
    std::vector<T_MenuItem>& g1 = m_mapMenuGroups[1];
    // subId runs on from one menu to the next. withSubs counts only the menus that have sub-items,
    // and GetSubMenuGroup repeats that count to find the same group again.
    int subId = kFirstConfigSubItem, withSubs = 0;
    for (size_t i = 0; i < config->m_aQuoteMenus.size() && kFirstConfigItem + static_cast<int>(i) <= kLastConfigItem;
         ++i) {
      T_QuoteMenu& entry = config->m_aQuoteMenus[i];
      // The id follows from the position, so the fourth menu gets 2103. It is written back into
      // the configuration because GetSubMenuGroup and GetConfigMenuEntry search there, not in the
      // menu tables.
      entry.m_iCmdId = kFirstConfigItem + static_cast<int>(i);
      T_MenuItem item;
      item.m_iCommandId = entry.m_iCmdId;
      item.m_StrSimple = entry.m_StrSimpleName;
      item.m_StrTraditional = entry.m_StrTraditionalName;
      item.m_iImageType = entry.m_iPic;
      if (!entry.m_aItems.empty()) {
        item.m_bHasSubMenu = true;
        item.m_iImageType = 6;
        // Configured sub-menus take the groups from 10 upward. The fixed sub-menu groups start at
        // 31, which leaves 10 to 30, room for 21 of them.
        std::vector<T_MenuItem>& sub = m_mapMenuGroups[10 + withSubs];
        ++withSubs;
        for (T_QuoteMenuItem& s : entry.m_aItems) {
          // ids past the range are left without a command
          if (subId > kLastConfigSubItem) {
            // The zero also wipes an id left by an earlier build. Such an item gets no row in the
            // table, so it does not appear in the sub-menu.
            s.m_iCmdId = 0;
            continue;
          }
          // With three menus holding two, no and four sub-items, the first gets group 10 with ids
          // 2200 and 2201, the second no group, and the third group 11 with ids 2202 to 2205.
          s.m_iCmdId = subId++;
          T_MenuItem si;
          si.m_iCommandId = s.m_iCmdId;
          si.m_StrSimple = s.m_StrSimpleName;
          si.m_StrTraditional = s.m_StrTraditionalName;
          si.m_iImageType = s.m_iPic;
          sub.push_back(si);
        }
      }
      g1.push_back(item);
    }
  }
  for (const T_FixedGroup& g : FixedGroups()) {
    std::vector<T_MenuItem>& items = m_mapMenuGroups[g.group];
    for (size_t k = 0; k < g.items.size(); ++k) {
      const T_FixedItem& f = g.items[k];
      T_MenuItem item;
      item.m_iCommandId = f.id;
      item.m_StrSimple = f.simple;
      item.m_StrTraditional = f.traditional;
      item.m_StrRightCode = f.right ? CString(f.right) : ConvertHZToPY(CString(f.simple));
      item.m_bHasSubMenu = f.subGroup != 0;
      // A sub-menu item keeps type 6 wherever it stands, as 2326 does at the end of group 2.
      // Otherwise the first row gets 2, the last 3 and those between 7. In group 3 that makes 2330
      // type 2 and 2331 type 3. A lone row would count as the first.
      item.m_iImageType = item.m_bHasSubMenu ? 6 : k == 0 ? 2 : k + 1 == g.items.size() ? 3 : 7;
      items.push_back(item);
    }
  }
}

// The pointer leads into the table itself and holds until the next BuildCaptionMenus. An unknown
// group gives null, but a known one can still be empty, so callers check both.
const std::vector<CMainFrame::T_MenuItem>* CMainFrame::GetMenuGroup(int iGroup) const {
  auto it = m_mapMenuGroups.find(iGroup);
  return it == m_mapMenuGroups.end() ? nullptr : &it->second;
}

// For a configured menu the group number is not stored but counted again, in the order
// BuildCaptionMenus used. The configured list must therefore stay unchanged between the two, or
// the number points at another menu's items.
int CMainFrame::GetSubMenuGroup(int iCommandId) const {
  if (iCommandId >= kFirstConfigItem && iCommandId <= kLastConfigItem) {
    CSysConfig* config = CSysConfig::Instance();
    if (!config) return 0;
    int withSubs = 0;
    for (const T_QuoteMenu& e : config->m_aQuoteMenus) {
      if (e.m_iCmdId == iCommandId) return e.m_aItems.empty() ? 0 : 10 + withSubs;
      if (!e.m_aItems.empty()) ++withSubs;
    }
    return 0;
  }
  // Configured sub-items (2200 to 2298) come here too and get 0, as the fixed table has no such
  // ids; a sub-menu never opens a further one from them.
  return FixedSubGroup(iCommandId);
}

bool CMainFrame::GetConfigMenuEntry(int iCommandId, T_QuoteMenu& Entry) const {
  CSysConfig* config = CSysConfig::Instance();
  // Entry is left untouched whenever the answer is false.
  if (!config || iCommandId < kFirstConfigItem || iCommandId > kLastConfigItem) return false;
  for (const T_QuoteMenu& e : config->m_aQuoteMenus)
    if (e.m_iCmdId == iCommandId) {
      Entry = e;
      return true;
    }
  return false;
}

bool CMainFrame::GetConfigSubMenuEntry(int iCommandId, T_QuoteMenuItem& Entry) const {
  CSysConfig* config = CSysConfig::Instance();
  // The range check matters for 0: sub-items that got no command all carry that id, and a search
  // for it would otherwise return the first of them.
  if (!config || iCommandId < kFirstConfigSubItem || iCommandId > kLastConfigSubItem) return false;
  for (const T_QuoteMenu& e : config->m_aQuoteMenus)
    for (const T_QuoteMenuItem& s : e.m_aItems)
      if (s.m_iCmdId == iCommandId) {
        Entry = s;
        return true;
      }
  return false;
}

bool CMainFrame::GetMenuItem(int iCommandId, T_MenuItem& Item) const {
  // Ids outside this range are refused without a search, which covers the configured ones as well
  // as those of group 6 (2551 to 2555).
  if (iCommandId < 2300 || iCommandId > 2549) return false;
  for (const auto& [group, items] : m_mapMenuGroups)
    for (const T_MenuItem& i : items)
      if (i.m_iCommandId == iCommandId) {
        Item = i;
        return true;
      }
  return false;
}

// ---- the pull-downs ----

Gdiplus::Image* CMainFrame::GetPullDownImage(int iImageType) const {
  // The type is turned into a skin image number here, and the first place of that number in
  // kLoaded, plus 10, is the index into m_menuImages. Type 6 gives 15, found at place 4, so index
  // 14; type 2 gives 13, found at place 1, so index 11. Both arrays must change together with the
  // load order.
  static const int kNumberOfType[] = {13, 14, 13, 14, 13, 14, 15, 16, 13};
  if (iImageType < 0 || iImageType > 8) iImageType = 7;
  // the nine pull-down pictures follow the ten caption pictures, by skin image number
  static const int kLoaded[] = {14, 13, 14, 13, 15, 16, 14, 13, 13};
  for (int i = 0; i < 9; ++i)
    if (kLoaded[i] == kNumberOfType[iImageType]) {
      const size_t at = 10 + static_cast<size_t>(i);
      // Callers must expect null: a row of the main pull-down then falls back to 90 by 31 pixels,
      // and a sub-menu row is dropped.
      if (at >= m_menuImages.size()) return nullptr;
      Gdiplus::Image* p = m_menuImages[at];
      return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0 ? p : nullptr;
    }
  return nullptr;
}

CWnd* CMainFrame::GetCaptionPullDown() const { return m_pPullDownDlg.get(); }

// Always returns a usable button, so callers can set a check mark without testing whether the id
// exists.
CNCButton& CMainFrame::FindMenuButton(std::vector<CNCButton*>& aButtons, UINT nId) {
  for (CNCButton* b : aButtons)
    if (b && b->GetControlId() == nId) return *b;
  static CNCButton s_empty;
  s_empty = CNCButton();
  return s_empty;
}

// A sub-menu is known only by its caption in the given language; with equal captions the first one
// wins. The cast relies on m_aSubMenus holding nothing but CDlgPullDown objects.
CWnd* CMainFrame::FindSubMenu(const CString& StrCaption, bool bSimplified) {
  for (auto& sub : m_aSubMenus) {
    auto* p = static_cast<CDlgPullDown*>(sub.get());
    if (p->GetTextPair(bSimplified) == StrCaption) return p;
  }
  return nullptr;
}

// The pointers lead to the buttons the window itself holds, so they are good only until its next
// SetButtons. A null window gives an empty list.
std::vector<CNCButton*> CMainFrame::PullDownButtonsOf(CWnd* pPullDown) {
  std::vector<CNCButton*> out;
  if (auto* p = static_cast<CDlgPullDown*>(pPullDown))
    for (CNCButton& b : p->GetButtons()) out.push_back(&b);
  return out;
}

void CMainFrame::HideCaptionMenus() {
  for (auto& sub : m_aSubMenus)
    if (sub->m_hWnd && sub->IsWindowVisible()) sub->ShowWindow(SW_HIDE);
  if (m_pPullDownDlg && m_pPullDownDlg->m_hWnd && m_pPullDownDlg->IsWindowVisible()) m_pPullDownDlg->ShowWindow(SW_HIDE);
  // The windows are only hidden and stay available for reuse; -1 tells the next ShowCaptionMenu
  // that no button's menu is open.
  m_iOpenPullDown = -1;
}

void CMainFrame::RefreshSubMenuChecks(CWnd* pSubMenu, int iGroup) {
  auto* sub = static_cast<CDlgPullDown*>(pSubMenu);
  if (!sub) return;
  std::vector<CNCButton*> buttons = PullDownButtonsOf(sub);
  CQintorDoc* doc = GetDocument();
  // Marks exactly one of two opposite items: the first id when the condition holds, the second
  // when not. Without a document, for instance, group 34 marks 2505.
  auto pair = [&](UINT on, UINT off, bool first) {
    FindMenuButton(buttons, on).SetCheckStatus(first, FALSE);
    FindMenuButton(buttons, off).SetCheckStatus(!first, FALSE);
  };
  switch (iGroup) {
    case 34: pair(2504, 2505, doc && doc->m_bAutoLogin != 0); break;
    case 35: pair(2508, 2509, m_wndReBar.m_hWnd && m_wndReBar.IsWindowVisible()); break;
    case 37: pair(2521, 2520, CLanguage::GetInistance().IsChinese() != 0); break;
    case 38: pair(2523, 2524, CSkinManager::Ins().GetSkinType() == ESTBlack); break;
    case 39:
      FindMenuButton(buttons, 2528)
          .SetCheckStatus(CFaceScheme::Instance() && CFaceScheme::Instance()->m_bFontBold, FALSE);
      break;
    default: break;
  }
  if (sub->m_hWnd) sub->Invalidate(FALSE);
}

void CMainFrame::ShowCaptionMenu(const T_CaptionMenu& Menu) {
  if (!m_pPullDownDlg) {
    auto dlg = std::make_unique<CDlgPullDown>(this);
    if (!dlg->Create(this)) return;
    m_pPullDownDlg = std::move(dlg);
  }
  auto* pull = static_cast<CDlgPullDown*>(m_pPullDownDlg.get());
  // a second click on the open menu's button closes it; another button's opens that one instead
  if (pull->IsWindowVisible()) {
    // Has to be read before HideCaptionMenus, which sets m_iOpenPullDown to -1.
    const bool same = m_iOpenPullDown == Menu.m_iPullDownIndex;
    HideCaptionMenus();
    if (same) return;
  }
  const std::vector<T_MenuItem>* items = GetMenuGroup(Menu.m_iGroup);
  if (!items || items->empty()) return;  // a menu without items shows nothing
  // Tells whether this button's menu has been completed before. If so, its sub-menu windows are
  // looked up and moved; if not, they are created.
  const bool shownBefore = m_mapShownMenus.count(Menu.m_iPullDownIndex) != 0;
  // These hold bare pointers to buttons that the SetButtons calls below replace, so they are
  // emptied first and refilled afterwards.
  m_mapPullDownButtons.clear();
  m_aPullDownButtons.clear();
  m_aLastSubButtons.clear();
  const char16_t* fontName = gFontFactory.GetExistFontName(u"SimSun");
  unsigned long c1 = 0xFFFFFF, c2 = 0xFFFFFF, c3 = 0xFFFFFF;
  CSkinManager::Ins().GetThreeColor(7, c1, c2, c3);
  auto style = [&](CNCButton& b, const T_MenuItem& item) {
    b.SetCaption(item.m_StrSimple, FALSE, TRUE);
    b.SetCaption(item.m_StrTraditional, FALSE, FALSE);
    b.SetFont(fontName ? fontName : u"宋体", 8.7f);
    b.SetTextColor(c1, c2, c3);
    b.SetTextOffPos(CPoint(15, 0));
    b.SetNeedDBuffering(FALSE);
  };
  auto place = [](CWnd* pWnd, const CRect& rc) {
    pWnd->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  };

  // as wide as the longest caption needs after its offset, clear of a sub-menu's arrow
  int textRoom = 0;
  {
    CClientDC dc(this);
    Gdiplus::Graphics g(dc.GetSafeHdc());
    const Gdiplus::FontFamily family(fontName ? fontName : u"宋体");
    // Face and size must match what style gives the buttons, or the measured width will not fit
    // the drawn caption.
    const Gdiplus::Font font(&family, 8.7f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    for (const T_MenuItem& item : *items) {
      const CString caption = ItemCaption(item, Menu.m_bSimplified);
      Gdiplus::RectF measured;
      g.MeasureString(caption.GetString(), caption.GetLength(), &font, Gdiplus::PointF(0, 0), &measured);
      // the caption is centred in the item's width moved right by its offset (15): twice the
      // offset and the arrow's room on both sides
      const int arrow = GetSubMenuGroup(item.m_iCommandId) != 0 ? 28 : 4;
      // A caption measuring 60.2 counts as 61. With a sub-menu it needs 61 + 30 + 56 = 147 pixels,
      // without one 61 + 30 + 8 = 99.
      textRoom = std::max(textRoom, static_cast<int>(std::ceil(measured.Width)) + 2 * 15 + 2 * arrow);
    }
  }
  int y = 0, width = 0;
  std::vector<CNCButton> made;
  const size_t count = items->size();
  for (size_t k = 0; k < count; ++k) {
    const T_MenuItem& item = (*items)[k];
    Gdiplus::Image* image = GetPullDownImage(item.m_iImageType);
    const int w = std::max(image ? static_cast<int>(image->GetWidth()) : 90, textRoom);
    // The picture stacks three button states, matching the 3 passed to CreateButton, so a picture
    // 93 pixels high makes a row of 31.
    const int h = image ? static_cast<int>(image->GetHeight()) / 3 : 31;
    CRect rc(0, y, w, y + h);
    // The reference is good for this pass only, as the next emplace_back may move the buttons.
    CNCButton& b = made.emplace_back();
    b.CreateButton(item.m_StrSimple.GetString(), &rc, pull, image, image ? 3 : 0, static_cast<UINT>(item.m_iCommandId));
    style(b, item);
    if (const int group = GetSubMenuGroup(item.m_iCommandId); group != 0) {
      // The sub-menu opens one pixel to the right of the row, and 10 pixels below its top once the
      // rectangle is set. With the menu at (100, 40), w 147, h 31 and k 2, sx is 248, sy 102 and
      // the window's top 112. The product k * h counts on rows of equal height.
      const int sx = Menu.m_rcScreen.left + w + 1, sy = Menu.m_rcScreen.top + static_cast<int>(k) * h;
      auto* sub = static_cast<CDlgPullDown*>(FindSubMenu(ItemCaption(item, Menu.m_bSimplified), Menu.m_bSimplified));
      if (!shownBefore || !sub) {
        auto fresh = std::make_unique<CDlgPullDown>(this);
        if (fresh->Create(pull)) {
          sub = fresh.get();
          // Moving the owner does not move the window object, so sub stays valid. If Create fails,
          // sub keeps what FindSubMenu found, possibly null, hence the test further down.
          m_aSubMenus.push_back(std::move(fresh));
          std::vector<CNCButton> subButtons;
          int sh = 0, sw = 0;
          if (const std::vector<T_MenuItem>* subItems = GetMenuGroup(group))
            for (const T_MenuItem& si : *subItems) {
              Gdiplus::Image* simg = GetPullDownImage(si.m_iImageType);
              if (!simg) continue;  // an item without a picture is left out of a sub-menu
              const int iw = static_cast<int>(simg->GetWidth()), ih = static_cast<int>(simg->GetHeight()) / 3;
              CRect src(0, sh, iw, sh + ih);
              CNCButton& sb = subButtons.emplace_back();
              sb.CreateButton(si.m_StrSimple.GetString(), &src, sub, simg, 3, static_cast<UINT>(si.m_iCommandId));
              style(sb, si);
              // Each row's size has to be reported before GetTotalSize is used for the window's
              // height below.
              sub->AddItemSize(ih, iw);
              sw = std::max(sw, iw);
              sh += ih;
            }
          // This caption pair is what FindSubMenu compares on the next showing.
          sub->SetTextPair(item.m_StrSimple, item.m_StrTraditional);
          sub->SetButtons(subButtons, CRect(sx, sy + 10, sx + sw, sy + 10 + sub->GetTotalSize()));
          // Taken from the window after SetButtons, since the local subButtons ends with this
          // block.
          m_aLastSubButtons = PullDownButtonsOf(sub);
          for (CNCButton* sb : m_aLastSubButtons) m_mapPullDownButtons[sb->GetControlId()] = sb;
        }
      } else {
        // A reused sub-menu keeps its buttons and size and only moves to the row's current place.
        const CRect old = sub->GetRect();
        sub->SetButtons(sub->GetButtons(), CRect(sx, sy + 10, sx + old.Width(), sy + 10 + old.Height()));
      }
      if (sub) {
        place(sub, sub->GetRect());
        // Done on every showing, because the settings may have changed since the sub-menu was
        // built.
        RefreshSubMenuChecks(sub, group);
        b.AddChildMenu(sub);
      }
    }
    // The caption of 2506 follows bit 0 of m_connectFlags. This must come after style, which has
    // just set the captions from the table.
    if (Menu.m_iGroup == 5 && item.m_iCommandId == 2506) {
      const bool connected = (m_connectFlags & 1u) != 0;
      b.SetCaption(connected ? u"断开连线" : u"重新连线", FALSE, TRUE);
      b.SetCaption(connected ? u"斷開連綫" : u"重新連綫", FALSE, FALSE);
    }
    width = std::max(width, w);
    y += h;
  }
  pull->SetTextPair(Menu.m_StrSimple, Menu.m_StrTraditional);
  const CRect rcPull(Menu.m_rcScreen.left, Menu.m_rcScreen.top, Menu.m_rcScreen.left + width, Menu.m_rcScreen.top + y);
  pull->SetButtons(made, rcPull);
  m_aPullDownButtons = PullDownButtonsOf(pull);
  for (CNCButton* b : m_aPullDownButtons) m_mapPullDownButtons[b->GetControlId()] = b;
  place(pull, rcPull);
  // Reached only when the menu was really built, so an early return leaves it unmarked. The
  // presence of the key is what shownBefore tests, not the caption stored.
  m_mapShownMenus[Menu.m_iPullDownIndex] = Menu.m_bSimplified ? Menu.m_StrSimple : Menu.m_StrTraditional;
  m_iOpenPullDown = Menu.m_iPullDownIndex;
  // Shown without activation, so the frame keeps the focus. The sub-menus were only placed and
  // tied to their rows through AddChildMenu; they are not shown here.
  pull->ShowWindow(SW_SHOWNOACTIVATE);
  pull->Invalidate(FALSE);
}
