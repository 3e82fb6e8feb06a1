// The user drawings of a chart as the chart owns them: the context menu of a
// drawing and its commands (colour, coordinates, style and thickness,
// extension, copy, data labels, the golden section's levels, delete), the
// selection, removing drawings, and the Y-axis fit of a golden section's
// extension. Drawing and hit-testing them is the chart library's.
#include <cmath>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "CommonDialogs.h"
#include "DialogSDSetting.h"
#include "Merch.h"
#include "IoViewChart.h"
#include "KLineBParam.h"
#include "Language.h"
#include "NewMenu.h"
#include "RegionViewParam.h"

namespace {

// One row per drawing type: the Chinese caption and the translation key handed with it to
// TranslateText. GetSelfDrawTitle indexes the table by type number, so a row's position is its
// meaning and a new type needs its row at the matching place.
struct T_SelfDrawTitle {
  const char16_t* text;
  const char16_t* key;
};

// clang-format off
const T_SelfDrawTitle kTitles[] = {
  {u"线段", u"IoViewChart_4301_0"},        {u"直线", u"IoViewChart_4304_0"},
  {u"价格通道线", u"IoViewChart_4307_0"},  {u"平行直线", u"IoViewChart_4310_0"},
  {u"圆弧线", u"IoViewChart_4313_0"},      {u"黄金分割线", u"IoViewChart_4316_0"},
  {u"百分比线", u"IoViewChart_4319_0"},    {u"波段线", u"IoViewChart_4322_0"},
  {u"矩形", u"IoViewChart_4325_0"},        {u"矩形回归带", u"IoViewChart_4328_0"},
  {u"延长线型回归带", u"IoViewChart_4331_0"}, {u"线型回归带", u"IoViewChart_4334_0"},
  {u"周期线", u"IoViewChart_4337_0"},      {u"费波拉契线", u"IoViewChart_4340_0"},
  {u"阻速线", u"IoViewChart_4343_0"},      {u"江恩角度线", u"IoViewChart_4346_0"},
  {u"45°向上", u"UserBlockManager_898_0"}, {u"45°向下", u"UserBlockManager_899_0"},
  {u"竖线", u"UserBlockManager_900_0"},    {u"水平线", u"UserBlockManager_901_0"},
  {u"涨标记", u"IoViewChart_4349_0"},      {u"跌标记", u"IoViewChart_4352_0"},
  {u"文字注释", u"IoViewChart_4355_0"},    {u"最高价", u"UserBlockManager_896_0"},
  {u"最低价", u"UserBlockManager_897_0"},  {u"开盘价", u"UserBlockManager_905_0"},
  {u"收盘价", u"UserBlockManager_906_0"},  {u"设置颜色", u"UserBlockManager_902_0"},
};
// clang-format on

CString SdText(const char16_t* key, const char16_t* text) { return CLanguage::GetInistance().TranslateText(key, text); }

// Two decimals, rounded half up (toward the target's side).
float RoundUp2(float v) { return static_cast<float>(static_cast<long long>((v + 0.005f) * 100)) / 100.f; }
float RoundDown2(float v) { return static_cast<float>(static_cast<long long>((v - 0.005f) * 100)) / 100.f; }

}  // namespace

// Types outside the table, negative ones included, get the general caption instead of reading past
// the rows.
CString CIoViewChart::GetSelfDrawTitle(int iType) {
  if (iType >= 0 && iType < static_cast<int>(std::size(kTitles))) return SdText(kTitles[iType].key, kTitles[iType].text);
  return SdText(u"IoViewChart_4358_0", u"自画线");
}

CSelfDrawCurve* CIoViewChart::GetSelectedDrawing() {
  if (m_pSelectedSelfDraw) return m_pSelectedSelfDraw;
  return nullptr;
}

// Fills the menu from the node's present state, so it has to be built anew for each showing. The
// ids used here are the ones that OnSelfDrawCommand, OnSelfDrawStyleCommand and
// OnGoldenExtendCommand switch on; change them together.
void CIoViewChart::BuildSelfDrawMenu(CNewMenu& Menu, CSelfDrawCurve* pCurve) {
  const CSelfDrawNode& n = pCurve->GetNode();
  const CString title = GetSelfDrawTitle(n.m_eType);
  Menu.AppendODMenu(SdText(u"IoViewChart_4375_0", u"设置颜色"), MF_STRING, 33478);
  Menu.AppendODMenu(SdText(u"IoViewChart_4376_0", u"设置坐标"), MF_STRING, 33479);
  CMenu style;
  style.CreatePopupMenu();
  style.AppendMenu(MF_STRING, 63080, SdText(u"UserBlockManager_903_1", u"实线"));
  style.AppendMenu(MF_STRING, 63081, SdText(u"UserBlockManager_903_2", u"虚线"));
  style.AppendMenu(MF_SEPARATOR);
  style.AppendMenu(MF_STRING, 63082, SdText(u"UserBlockManager_903_3", u"正常"));
  style.AppendMenu(MF_STRING, 63083, SdText(u"UserBlockManager_903_4", u"偏粗"));
  style.AppendMenu(MF_STRING, 63084, SdText(u"UserBlockManager_903_5", u"粗线"));
  // Detach hands the popup's handle to the parent menu, which destroys it with itself. Without it
  // the local CMenu would destroy the popup when this method returns.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(style.Detach()), SdText(u"UserBlockManager_903_0", u"设置线型"));
  Menu.AppendODMenu(u"", MF_SEPARATOR);
  switch (n.m_eType) {
    case ESDTLine:
      // The caption names what the click will do, so it is the opposite of the current state: an
      // extended line offers to cancel the extension.
      Menu.AppendODMenu(n.m_iExtend ? SdText(u"IoViewChart_4380_0", u"取消延伸") : SdText(u"IoViewChart_4379_0", u"延伸线段"),
                        MF_STRING, 33481);
      Menu.AppendODMenu(SdText(u"IoViewChart_4381_0", u"复制线段"), MF_STRING, 33482);
      Menu.AppendODMenu(n.m_bShowData ? SdText(u"IoViewChart_4383_0", u"隐藏数据") : SdText(u"IoViewChart_4382_0", u"显示数据"),
                        MF_STRING, 33483);
      break;
    case ESDTRectRegress:
      Menu.AppendODMenu(n.m_iExtend ? SdText(u"IoViewChart_4380_0", u"取消延伸") : SdText(u"IoViewChart_4379_0", u"延伸画线"),
                        MF_STRING, 33481);
      break;
    case ESDTGann:
      // For this type the flag reads the other way round: 1 offers to extend, and other values
      // offer to cancel.
      Menu.AppendODMenu(n.m_iExtend == 1 ? SdText(u"IoViewChart_4379_0", u"延伸画线") : SdText(u"IoViewChart_4380_0", u"取消延伸"),
                        MF_STRING, 33481);
      break;
    case ESDTGoldSection: {
      // For a golden section m_iExtend is a level, not a switch: 1 to 3 stand for the three
      // entries and put the check mark on one of them, 0 checks none.
      CMenu levels;
      levels.CreatePopupMenu();
      const char16_t* texts[] = {u"161.8%", u"261.8%", u"423.6%"};
      for (int i = 0; i < 3; ++i)
        levels.AppendMenu(MF_STRING | (n.m_iExtend == i + 1 ? MF_CHECKED : 0), static_cast<UINT_PTR>(8801 + i),
                          texts[i]);
      Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(levels.Detach()), SdText(u"IoViewChart_4378_0", u"延伸坐标到"));
      break;
    }
    default: break;
  }
  Menu.AppendODMenu(SdText(u"IoViewChart_4377_0", u"删除[") + title + u"]", MF_STRING, 33480);
}

// Records the region, the line and the click point before the menu opens. The chosen entry arrives
// as a command message to this window, and its handler knows the target only through these
// members.
void CIoViewChart::ShowSelfDrawMenu(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) {
  if (!m_pRegionMain || !pCurve) return;
  m_pSelfDrawMenuRegion = pRegion;
  if (!pCurve->GetRegion()) return;
  m_pSelectedSelfDraw = pCurve;
  if (pCurve->GetNode().m_eType < 0) return;  // a line without its record stays selected
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // Kept in client coordinates, because the copy command later hit-tests the new line at this
  // point. Only the local pt is converted to screen coordinates for the menu.
  m_PtSelfDrawMenu = CPoint(x, y);
  BuildSelfDrawMenu(menu, pCurve);
  CPoint pt(x, y);
  ClientToScreen(&pt);
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, this);
  menu.DestroyMenu();
}

void CIoViewChart::OnSelfDrawCommand(UINT nId) {
  CSelfDrawCurve* c = m_pSelectedSelfDraw;
  if (!c || !m_pSelfDrawMenuRegion) return;
  CSelfDrawNode& n = c->GetNode();
  switch (nId) {
    case 33478: {
      CColorDialog dlg(n.m_sClrDefault, CC_FULLOPEN, this);
      // The node isn't touched here; the chosen colour travels in the posted message and is
      // applied by that message's handler.
      if (dlg.DoModal() == IDOK) PostMessage(kMsgSetSelfDrawColor, dlg.GetColor(), 0);
      break;
    }
    case 33479: {
      CChartCurve* dep = m_pSelfDrawMenuRegion->GetDependentCurve();
      float fMin = 0.f, fMax = 0.f;
      // The dialog gets the visible price range, so without a curve that has a range it isn't
      // opened at all.
      if (!dep || !dep->GetYMinMax(fMin, fMax)) return;
      float pMin = fMin, pMax = fMax;
      dep->AxisYToPriceY(fMin, pMin);
      dep->AxisYToPriceY(fMax, pMax);
      // The dialog works on the node itself through the pointer, so after OK only a redraw is left
      // to do.
      CDialogSDSetting dlg(&n, GetMainNode(), pMin, pMax, this);
      if (dlg.DoModal() == IDOK) {
        if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawCurvesAndLines);
        Invalidate();
      }
      break;
    }
    // The line is first looked up in the region of the menu, and only removed if that region still
    // holds it. The selection is cleared before the removal, since afterwards c and the reference
    // n point to freed memory.
    case 33480: {
      CChartRegion* r = m_pSelfDrawMenuRegion;
      bool found = false;
      for (int i = 0; i < r->GetSelfDrawCurveNum(); ++i)
        if (r->GetSelfDrawCurve(i) == c) found = true;
      if (found) {
        m_pSelectedSelfDraw = nullptr;
        r->RemoveSelfDrawCurve(c);  // the region frees the line
      }
      r->SetDrawFlag(kDrawCurvesAndLines);
      Invalidate();
      break;
    }
    case 33481:
      // Any non-zero value becomes 0, and 0 becomes 1. Golden sections don't get this entry; their
      // levels are set in OnGoldenExtendCommand.
      n.m_iExtend = n.m_iExtend ? 0 : 1;
      if (n.m_eType != ESDTGann) n.m_bChanged = 1;
      DelayRedraw();
      break;
    // Copying goes straight into dragging: the copy is registered as the moving line and follows
    // the mouse from the point where the menu was opened.
    case 33482: {
      if (m_PtSelfDrawMenu.x < 0 || m_PtSelfDrawMenu.y < 0 || !c->GetRegion()) return;
      CChartRegion* r = c->GetRegion();
      CSelfDrawCurve* copy = r->CopySelfDrawCurve(c);
      if (!copy) return;
      copy->HitTest(m_PtSelfDrawMenu);
      // Set after the hit test to override its result, so that the copy is moved as a whole even
      // if the menu point lay on one of its handles.
      copy->SetHitTest(CSelfDrawCurve::EHTBody);
      if (m_pRegionViewData) {
        m_pRegionViewData->SetMovingSelfDraw(copy, r);
        // The bit is added to the state word with OR, which leaves the other state bits as they
        // are.
        m_pRegionViewData->SetStateWord(m_pRegionViewData->GetStateWord() | 0x100000u);
      }
      SetRegionDataWord(1);
      r->ClipSelfDrawCursor(true);
      break;
    }
    case 33483:
      n.m_bShowData = n.m_bShowData ? 0 : 1;
      DelayRedraw();
      break;
    default: break;
  }
}

// Style and thickness are separate fields, so a choice in one group leaves the other alone. The
// values, 0 or 1 and 1 to 3, are also the ranges SelfDrawsFromXml accepts for the defaults.
void CIoViewChart::OnSelfDrawStyleCommand(UINT nId) {
  CSelfDrawCurve* c = m_pSelectedSelfDraw;
  if (!c) return;
  CSelfDrawNode& n = c->GetNode();
  switch (nId) {
    case 63080: n.m_siLineStyle = 0; break;
    case 63081: n.m_siLineStyle = 1; break;
    case 63082: n.m_siLineThick = 1; break;
    case 63083: n.m_siLineThick = 2; break;
    case 63084: n.m_siLineThick = 3; break;
    default: return;
  }
  DelayRedraw();
}

void CIoViewChart::OnGoldenExtendCommand(UINT nId) {
  CSelfDrawCurve* c = m_pSelectedSelfDraw;
  if (!c) return;
  static const float kRatios[] = {1.618f, 2.618f, 4.236f};
  // Checked before the id is used as an index: 8802 gives level 2 and kRatios[1], which is 2.618.
  if (nId < 8801 || nId > 8803) return;
  // the level the library shows is the one before the choice
  m_iGoldenLevelShown = c->GetGoldenLevelShown();
  c->GetNode().m_iExtend = static_cast<int32_t>(nId - 8800);
  FitGoldenExtension(kRatios[nId - 8801], c, true);
  // A negative value tells FitGoldenExtension to ask the curve for its shown level again.
  m_iGoldenLevelShown = -1;
}

// Widens the price axis so that the chosen extension level fits in, or gives the fixed bound up
// when it is no longer needed. Without pCurve the selected line is used. Returns false, with
// nothing changed, for other drawing types, for level 0 and when an unforced call finds the level
// already shown.
bool CIoViewChart::FitGoldenExtension(float fRatio, CSelfDrawCurve* pCurve, bool bForce) {
  CSelfDrawCurve* c = pCurve ? pCurve : m_pSelectedSelfDraw;
  if (!c || !m_pRegionMain) return false;
  CSelfDrawNode& n = c->GetNode();
  if (n.m_eType != ESDTGoldSection || n.m_iExtend == 0) return false;
  float top = 0.f, bottom = 0.f;
  if (CChartCurve* dep = m_pRegionMain->GetDependentCurve()) {
    float a = 0.f, b = 0.f;
    if (dep->GetYMinMax(a, b)) {
      dep->AxisYToPriceY(a, bottom);
      dep->AxisYToPriceY(b, top);
    }
  }
  const float p1 = n.m_fPrice1, p2 = n.m_fPrice2;
  const float d = std::fabs((p2 - p1) * fRatio);
  // The later point is the base, and the extension runs from it back past the earlier one. With 10
  // first, 12 later and ratio 1.618, d is 3.236, the base is 12, down is true and the target is
  // 8.764.
  const bool secondLater = n.m_iTime1 < n.m_iTime2;
  const float base = secondLater ? p2 : p1, other = secondLater ? p1 : p2;
  const bool down = base > other;
  float target = down ? base - d : base + d;
  const int shown = m_iGoldenLevelShown >= 0 ? m_iGoldenLevelShown : c->GetGoldenLevelShown();
  float levelPrice = 0.f;
  const bool hasLevel = c->GetGoldenLevelPrice(n.m_iExtend, levelPrice);
  bool changed = false;
  if (!down) {
    if (!bForce && n.m_iExtend <= shown) return false;
    // Reached with a level at or below the shown one only when bForce is set. If the axis top
    // already lies above that level, the fixed top is dropped.
    if (n.m_iExtend <= shown && hasLevel && top > levelPrice) {
      m_KLineParam.UseMaxTop = 0;
    } else {
      // With 12 first and 10 later the target is 13.236; times 1.01 that is 13.368, stored as
      // 13.37, so the level doesn't stick to the edge.
      target = RoundUp2(target * 1.01f);
      m_KLineParam.UseMaxTop = 1;
      m_KLineParam.UseDefYMaxTop = target;
    }
    changed = true;
  } else {
    if (!bForce && n.m_iExtend <= shown) return false;
    if (n.m_iExtend <= shown && hasLevel && bottom < levelPrice) {
      m_KLineParam.UseMinLow = 0;
    } else {
      // The factor depends on the sign because the bound has to move down: 8.764 becomes 8.676 and
      // then 8.67, while -2 becomes -2.02.
      target = RoundDown2(target < 0 ? target * 1.01f : target * 0.99f);
      m_KLineParam.UseMinLow = 1;
      m_KLineParam.UseDefYMinLow = target;
    }
    changed = true;
  }
  if (changed) {
    if (m_pMerchXml) {
      // The parameters are filed under market and code, so both are filled in before SetParam.
      m_KLineParam.iMarketId = m_pMerchXml->m_iMarketId;
      m_KLineParam.MerchCode = m_pMerchXml->m_StrMerchCode;
    }
    CKLineBParamMgr::Instance().SetParam(m_KLineParam);
    n.m_bChanged = 1;
    DelayRedraw();
  }
  return changed;
}

void CIoViewChart::ClearRegionSelfDraws(CChartRegion* pRegion) {
  if (!pRegion) return;
  // Takes the first line each time, since the list shrinks with every removal. A refused removal
  // ends the loop, which would otherwise run forever on the same line.
  while (pRegion->GetSelfDrawCurveNum() > 0) {
    CSelfDrawCurve* c = pRegion->GetSelfDrawCurve(0);
    // Must come before the removal, or the selection would point to a freed line.
    if (c == m_pSelectedSelfDraw) m_pSelectedSelfDraw = nullptr;
    if (!pRegion->RemoveSelfDrawCurve(c)) break;  // the region frees the line
  }
  pRegion->SetDrawFlag(kDrawCurvesAndLines);
  // Lines may be cleared while the chart has no window yet; Invalidate needs one.
  if (m_hWnd) Invalidate();
}

void CIoViewChart::ClearAllSelfDraws() {
  if (!m_pRegionMain) return;
  ClearRegionSelfDraws(m_pRegionMain);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) ClearRegionSelfDraws(m_SubRegions[i].m_pSubRegionMain);
}
