// The K-line view's region context menu: the coordinate-type menu on the left
// Y axis, the axis-line menu on the right Y axis, and the K-line menu on the
// main region and the sub-regions (periods, price adjustment, indicators,
// hints, sub-regions, overlays, coordinates, candle style, drawing tools).
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "ExpertTrade.h"
#include "IoViewKLine.h"
#include "Language.h"
#include "Merch.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"

namespace {

// Builds the popup for a clicked region out of id and text tables and shows it at the cursor.
// OnRegionMenu first stores the clicked region, and any sub-region it belongs to, in members;
// BuildRegionMenu then reads those members to choose its entries, so the picks must be set before
// it runs. The left axis menu returns its choice and is handled on the spot, while the other menus
// send their command ids to this view. Several ids are a base plus a member's value, so the ticks
// stay right only while the ids keep the order of those values.
struct T_Item {
  UINT id;  // 0: a separator
  const char16_t* text;
};

// Through the menu's own AppendMenu: a CNewMenu draws its items itself.
template <class Menu>
void AppendItems(Menu& m, std::initializer_list<T_Item> items) {
  // An entry with id 0 never has its text read, which is why the tables can pass nullptr there.
  for (const T_Item& i : items)
    if (i.id == 0)
      m.AppendMenu(MF_SEPARATOR);
    else
      m.AppendMenu(MF_STRING, i.id, LgConvertTS(i.text));
}

// Detach gives the handle up, so the local CMenu does not destroy the popup on return. The caller
// owns it until it is appended to a parent menu, which then destroys it along with itself.
HMENU Popup(std::initializer_list<T_Item> items) {
  CMenu m;
  m.CreatePopupMenu();
  AppendItems(m, items);
  return m.Detach();
}

}  // namespace

// The table is built on the first call and returned by reference after that. The rows may be shown
// in any order, but each id must stay 32790 plus its period value, because BuildRegionMenu finds
// the row to tick by that sum.
const std::vector<std::pair<UINT, const char16_t*>>& CIoViewKLine::PeriodMenuItems() {
  static const std::vector<std::pair<UINT, const char16_t*>> items = {
      {32790, u"1分钟"}, {32792, u"5分钟"}, {32793, u"15分钟"}, {32794, u"30分钟"}, {32795, u"60分钟"},
      {32796, u"多分钟"}, {0, nullptr},     {32791, u"日线"},   {32797, u"多日线"}, {32798, u"周线"},
      {32799, u"月线"},  {32800, u"季度线"}, {32801, u"年线"}};
  return items;
}

// A null region means the main one. The first curve flagged as a price curve wins, in index order;
// the result is null if there is none.
CChartCurve* CIoViewKLine::FindPriceCurve(CChartRegion* pRegion) {
  CChartRegion* r = pRegion ? pRegion : m_pRegionMain;
  if (!r) return nullptr;
  for (int i = 0; i < r->GetCurveNum(); ++i)
    if (r->GetCurve(i)->CheckFlag(CHART_CURVE_PRICE)) return r->GetCurve(i);
  return nullptr;
}

// A false result means the menu must not be shown: it can come after some entries have already
// been added, when the list of all indicators fails to build.
bool CIoViewKLine::BuildRegionMenu(CNewMenu& Menu) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !m_pMerchXml || !Menu.CreatePopupMenu()) return false;
  const bool main = m_pRegionPick == m_pRegionMain;
  CLanguage& lg = CLanguage::GetInistance();
  // The popup handle passed in becomes part of Menu and is destroyed with it, so callers hand over
  // a detached handle.
  auto add = [&](HMENU h, const char16_t* key, const char16_t* text) {
    Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(h), LgConvertTS(lg.TranslateText(key, text)));
  };

  CMenu periods;
  periods.CreatePopupMenu();
  for (const auto& [id, text] : PeriodMenuItems())
    if (id == 0)
      periods.AppendMenu(MF_SEPARATOR);
    else
      periods.AppendMenu(MF_STRING, id, LgConvertTS(text));
  // A period value of 1 ticks 32791, the 日线 row, although that row stands seventh in the list.
  periods.CheckMenuItem(32790 + p->m_eTimeIntervalCompare, MF_BYCOMMAND | MF_CHECKED);
  add(periods.Detach(), u"IoViewKLine_4981_0", u"选择周期");
  // Only report types 1 and 4 get the price adjustment submenu. Weight modes 0, 1 and 2 tick
  // 34807, 34808 and 34809.
  const int type = GetMerchReportType(m_pMerchXml);
  if (type == 1 || type == 4) {
    CMenu weight;
    weight.Attach(Popup({{34807, u"前复权 CTRL+V"}, {34808, u"后复权 CTRL+B"}, {0, nullptr}, {34809, u"不复权"}}));
    weight.CheckMenuItem(34807 + GetWeightMode(), MF_BYCOMMAND | MF_CHECKED);
    add(weight.Detach(), u"IoViewKLine_2808_0", u"复权处理");
  }
  add(Popup({{32786, u"编辑指标公式"}, {32813, u"指标用法注释"}, {32814, u"调整指标参数"}, {32784, u"删除当前指标"}}),
      u"IoViewKLine_3540_0", u"当前指标");
  // the owner-drawn items' data live with the object until the next menu; it
  // keeps its handle, so that it draws them while the menu is open
  m_pRegionMenuAll = std::make_unique<CNewMenu>();
  m_pRegionMenuAll->CreatePopupMenu();
  m_pRegionMenuAll->AppendMenu(MF_STRING, 1, u"-");
  if (!BuildAllIndexMenu(m_pRegionMenuAll.get())) return false;
  add(m_pRegionMenuAll->m_hMenu, u"IoViewKLine_3547_0", u"所有指标");
  AppendItems(Menu, {{32815, u"清除指标"}, {0, nullptr}, {32819, u"叠加主图指标"}});
  CMenu common;
  common.CreatePopupMenu();
  // With no common indicators the popup has no parent to take it over, so it is destroyed here and
  // the entry is left out.
  if (BuildCommonIndexMenu(&common) > 0)
    add(common.Detach(), u"IoViewKLine_3554_0", u"常用指标");
  else
    common.DestroyMenu();
  CMenu expert;
  expert.CreatePopupMenu();
  // Trade types 1 to 5 map to ids 34427 to 34431. Nothing is ticked while there is no expert trade
  // object.
  for (int t = 1; t <= 5; ++t) {
    expert.AppendMenu(MF_STRING, 34426 + t, LgConvertTS(CExpertTrade::GetTradeString(t)));
    if (m_pExpertTrade && m_pExpertTrade->GetTradeType() == t) expert.CheckMenuItem(34426 + t, MF_BYCOMMAND | MF_CHECKED);
  }
  add(expert.Detach(), u"IoViewKLine_3574_0", u"专家交易提示");

  CString exportText = lg.TranslateText(u"IoViewKLine_3685_0", u"导出[") +
                       CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml) +
                       lg.TranslateText(u"IoViewKLine_3685_1", u"]到Excel");
  Menu.AppendMenu(MF_STRING, 32781, exportText);
  // The entry is offered with up to five sub-regions, so a sixth can be added but not a seventh.
  const bool roomForMore = GetSubRegionCount() <= 5;
  if (roomForMore) Menu.AppendMenu(MF_STRING, 32782, LgConvertTS(u"增加副图"));
  // A click on a sub-region always offers the deletion; a click on the main region does so only
  // while an earlier sub-region pick is still a valid index.
  if (!main || (m_iPickSubRegion >= 0 && m_iPickSubRegion < GetSubRegionCount()))
    Menu.AppendMenu(MF_STRING, 32783, LgConvertTS(u"删除副图"));
  AppendItems(Menu, {{0, nullptr}, {46051, u"区间统计"}});
  add(Popup({{46003, u"添加指定品种  CTRL+O"}, {46005, u"删除所有叠加  CTRL+G"}}), u"IoViewKLine_3590_0", u"叠加品种");
  if (p->m_eTimeIntervalCompare == ENTIDay) Menu.AppendMenu(MF_STRING, 46053, LgConvertTS(u"历史同步回忆     Enter"));
  if (main) {
    CMenu axis;
    axis.Attach(Popup({{46055, u"普通坐标"}, {46056, u"百分比坐标"}, {46057, u"对数坐标"}}));
    // Axis types 0, 1 and 2 tick 46055, 46056 and 46057; the draw styles below count up from 32807
    // in the same way.
    axis.CheckMenuItem(46055 + m_iAxisYType, MF_BYCOMMAND | MF_CHECKED);
    add(axis.Detach(), u"IoViewKLine_3600_0", u"主图坐标");
    CMenu style;
    style.Attach(Popup({{32807, u"K线(空心阳线)"}, {32808, u"K线(实心阳线)"}, {32809, u"美国线"}, {32810, u"收盘线"},
                        {32811, u"宝塔线"}}));
    style.CheckMenuItem(32807 + m_iDrawStyle, MF_BYCOMMAND | MF_CHECKED);
    add(style.Detach(), u"IoViewKLine_3624_0", u"主图类型");
  }
  add(Popup({{33497, u"线段"}, {33498, u"直线"}, {0, nullptr}, {33499, u"价格通道线"}, {33500, u"平行直线"},
             {33501, u"圆弧线"}, {0, nullptr}, {33502, u"黄金分割线"}, {33503, u"百分比线"}, {33504, u"波段线"},
             {0, nullptr}, {33505, u"矩形"}, {0, nullptr}, {33506, u"矩形回归带"}, {33507, u"延长线型回归带"},
             {33508, u"线型回归带"}, {0, nullptr}, {33509, u"周期线"}, {33510, u"费波拉契线"}, {33511, u"阻速线"},
             {33512, u"江恩角度线"}, {0, nullptr}, {33517, u"涨标记"}, {33518, u"跌标记"}, {33519, u"文字注释"},
             {0, nullptr}, {33520, u"最高价"}, {33521, u"最低价"}, {33522, u"开盘价"}, {33523, u"收盘价"},
             {0, nullptr}, {33526, u"删除全部"}}),
      u"IoViewKLine_3733_0", u"自画线");
  // the page's layout: other content here, or this content and its window closed
  if (!IsSplitLocked()) {
    CMenu insert;
    insert.CreatePopupMenu();
    // Without a frame host the submenu is still added, but this step puts nothing into it.
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, false);
    Menu.AppendMenu(MF_SEPARATOR);
    add(insert.Detach(), u"IoViewBase_1907_0", u"插入内容");
    AppendItems(Menu, {{34013, u"关闭内容"}, {34012, u"关闭窗口"}});
  }
  return true;
}

void CIoViewKLine::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x,
                                int y) {
  m_aAllowNames.RemoveAll();
  if (!IsRegionsInited() || !GetMainNode() || !m_pMerchXml || !pRegion) return;
  m_pRegionPick = pRegion;
  m_pCurvePick = nullptr;
  const int sub = FindSubRegion(pRegion);
  // Clicking another sub-region makes it the picked one and repaints. A click elsewhere keeps the
  // former pick.
  if (sub >= 0 && sub != m_iPickSubRegion) {
    m_iPickSubRegion = sub;
    m_pRegionMain->AddDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
  CPoint pt(x, y);
  // TrackPopupMenu expects screen coordinates, while x and y are relative to this window.
  ClientToScreen(&pt);
  CLanguage& lg = CLanguage::GetInistance();
  // the axes' menus are drawn as the K-line menu is
  if (pRegion == m_pRegionYLeft) {
    CNewMenu m;
    m.CreatePopupMenu();
    m.AppendMenu(MF_STRING, 100, LgConvertTS(lg.TranslateText(u"IoViewKLine_3481_0", u"普通坐标")));
    m.AppendMenu(MF_STRING, 101, LgConvertTS(lg.TranslateText(u"IoViewKLine_3482_0", u"百分比坐标")));
    m.AppendMenu(MF_STRING, 102, LgConvertTS(lg.TranslateText(u"IoViewKLine_3483_0", u"对数坐标")));
    m.CheckMenuItem(100 + m_iAxisYType, MF_BYCOMMAND | MF_CHECKED);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, which
    // the test below filters out. Choosing 102 sets axis type 2.
    const UINT r = m.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, pt.x, pt.y, this);
    if (r >= 100) SetAxisYType(static_cast<int>(r) - 100);
    return;
  }
  if (pRegion == m_pRegionYRight) {
    if (m_MerchParamArray.GetSize() > 1) return;  // not with overlaid merchs
    CNewMenu m;
    m.CreatePopupMenu();
    AppendItems(m, {{63085, u"恢复默认Y轴坐标"}, {63086, u"调整Y轴高点"}, {63087, u"调整Y轴低点"}, {0, nullptr},
                    {63088, u"设置坐标增量"}, {63090, u"恢复默认坐标增量"}});
    // The default entry is ticked only when neither the top nor the low of the axis is overridden.
    if (!m_KLineParam.UseMaxTop && !m_KLineParam.UseMinLow) m.CheckMenuItem(63085, MF_BYCOMMAND | MF_CHECKED);
    m.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, this);
    return;
  }
  if (pRegion != m_pRegionMain && sub < 0) return;
  // A click beside the curves falls back to the region's price curve; the pick can still be null
  // if the region has none.
  m_pCurvePick = pCurve ? pCurve : FindPriceCurve(pRegion);
  (void)fValue;
  (void)pNode;
  CNewMenu menu;
  if (!BuildRegionMenu(menu)) return;
  // The choice reaches this view as a command message, so the picked region and curve are left set
  // in the members after this method ends.
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, this);
  menu.DestroyMenu();
}
