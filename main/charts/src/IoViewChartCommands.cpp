// The chart's commands: the clicks of its bar buttons (periods, the trend and
// K-line views of the page, full screen, the price-adjustment menu, the main
// indicator, tabs, merch buttons, the user block, zoom and scroll), the
// more-periods pull-down, the indicator menu of the context menu and the
// browse list a report hands over.
#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "ChartRegion.h"
#include "DlgPullDown.h"
#include "FontFactory.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "IndexParam.h"
#include "IoViewChart.h"
#include "IoViewKLine.h"
#include "IoViewManager.h"
#include "IoViewTrend.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NewMenu.h"
#include "SkinManager.h"

namespace {

// Both ends count. The range also holds 32804, the more-periods button, so OnCommand has to test
// that id before it asks here.
bool IsPeriodId(UINT id) { return id >= 32790 && id <= 32805; }

}  // namespace

// The button maps are tried in a fixed order and the first one holding the id decides, so one
// number can mean different things on different bars. Branches that do not return end in
// OnChartCommand, which looks at the low word alone, while the id here is the whole wParam.
BOOL CIoViewChart::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = static_cast<UINT>(wParam);
  const int iId = static_cast<int>(id);
  const E_ChartKind k = GetChartKind();
  if (m_mapBtnTrend.count(iId)) {
    if (id == 1) OnFullScreenButton(1);
    if (id == 2) OnTrendCommand();
  } else if (m_mapBtnMerchList.count(iId)) {
    // An id below kMerchListFirstId turns into a huge size_t, so the one comparison with the list
    // size rejects both ends of the range.
    const size_t i = static_cast<size_t>(iId - kMerchListFirstId);
    if (m_pCenterManager && i < m_aSpecialMerchs.size()) {
      CMerch* p = nullptr;
      const T_SpecialMerchBtn& b = m_aSpecialMerchs[i];
      if (m_pCenterManager->GetMerchManager().FindTradeMerch(b.m_StrMerchCode, b.m_iMarketId, p) && p)
        if (CChartFrameLink* link = CChartFrameLink::Get()) link->ShowMerch(p, this);
    }
  } else if (m_mapBtnSecond.count(iId)) {
    if (id == 18) BrowseMerchByWheel(120);
    if (id == 20) BrowseMerchByWheel(-120);
  } else if (m_mapBtnKLine.count(iId)) {
    switch (id) {
      case 10: ToggleMainIndex(); break;
      case 11: OnFullScreenButton(11); break;
      case 12:
        if (HasDrawLineRight(true))
          if (CChartFrameLink* link = CChartFrameLink::Get()) link->ToggleDrawLineBar();
        break;
      case 17: ShowWeightMenu(); break;
      default: break;
    }
  } else {
    if (auto it = m_mapBottomBtn.find(iId); it != m_mapBottomBtn.end()) {
      // The caption is the argument of the action: an indicator name for 0, a page for 1, a group
      // for 2. Case 0 ends the command here; the others go on below.
      const CString cap = it->second.GetCaption();
      switch (it->second.GetOpenPgf()) {
        case 0:
          if (!AddIndex(cap, false, false, 1)) it->second.MouseLeave(TRUE);
          return TRUE;
        case 1:
          if (CChartFrameLink* link = CChartFrameLink::Get()) link->OpenPage(cap);
          break;
        case 2: ApplyIndexGroup(cap); break;
        default: break;
      }
    }
    if (m_mapBtnGeneral.count(iId)) {
      // This test must stay ahead of IsPeriodId, which accepts 32804 too and would send it on as a
      // period instead of opening the list.
      if (id == 32804) {
        ToggleMorePeriodsPullDown();
        return TRUE;
      }
      if (IsPeriodId(id)) return ExecutePeriodCommand(id) ? TRUE : FALSE;
      if (id == 0) return SwitchToTrendView() ? TRUE : FALSE;
      const bool bKLine = k == ECKKLine || k == ECKKLineArbitrage;
      switch (id) {
        case 25:
          if (CWnd* f = CChartFrameLink::Get() ? CChartFrameLink::Get()->GetMainFrameWnd() : nullptr) {
            // Membership of the block picks the command: 35147 when the merch is in it, 35146
            // otherwise, also for a chart without a merch. It is posted, so the frame handles it
            // after this click has returned.
            const bool bIn = m_pMerchXml && CUserBlockManager::Instance()->BeMerchInBlock(m_pMerchXml, u"我的自选");
            f->PostMessage(WM_COMMAND, bIn ? 35147 : 35146, 0);
          }
          break;
        case 32820: OnKeyUp(); return TRUE;
        case 32821: OnKeyDown(); return TRUE;
        case 32822:
          if (bKLine)
            OnKeyCtrlRight(5);
          else
            OnKeyLeft();
          return TRUE;
        case 32823:
          if (bKLine)
            OnKeyCtrlLeft(5);
          else
            OnKeyRight();
          return TRUE;
        default: break;
      }
    } else {
      // Ids found in none of the maps are sought in the list that ToggleMorePeriodsPullDown last
      // built. Being listed is the whole check; IsPeriodId is not asked here.
      for (const CNCButton& b : m_aPullDownBtns)
        if (b.GetControlId() == id) {
          ExecutePeriodCommand(id);
          break;
        }
    }
  }
  return OnChartCommand(wParam, lParam);
}

// Takes the commands of the indicator's context menu and whatever OnCommand passed on. LOWORD
// drops a notification code in the high word; ids not listed go to the base class.
BOOL CIoViewChart::OnChartCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case 32781: ExportDataToExcel(); return TRUE;
    case 32784:
      // DeleteCurve takes the whole indicator of the curve along, so the pick is cleared right
      // after it and later commands find nothing selected.
      if (m_pCurvePick && m_pRegionPick) {
        DeleteCurve(m_pCurvePick);
        m_pCurvePick = nullptr;
        if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
        Invalidate();
      }
      return TRUE;
    case 32786: EditCurveFormula(); return TRUE;
    case 32813: ShowIndexHelp(); return TRUE;
    case 32814: AdjustCurveIndexParams(); return TRUE;
    default: break;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

bool CIoViewChart::HasDrawLineRight(bool bPrompt) {
  CChartFrameLink* link = CChartFrameLink::Get();
  return !link || link->HasFuncRight(u"HX", bPrompt);
}

void CIoViewChart::OnFullScreenButton(int iId) {
  CChartFrameLink* link = CChartFrameLink::Get();
  if (!link) return;
  link->ToggleF9MaxView();
  // Read after the toggle, so the caption names what the next click does: restore while the view
  // is maximized, full screen otherwise.
  const bool bMax = link->IsF9Maximized();
  const char16_t* s = bMax ? u"还原" : u"全屏";
  const char16_t* t = bMax ? u"還原" : u"全屏";
  auto set = [&](std::map<int, CNCButton>& m, int id) {
    if (auto it = m.find(id); it != m.end()) {
      it->second.SetCaption(s, TRUE, TRUE);
      it->second.SetCaption(t, TRUE, FALSE);
    }
  };
  if (iId == 11) set(m_mapBtnKLine, 11);
  set(m_mapBtnTrend, 1);
}

void CIoViewChart::ShowWeightMenu() {
  // the price-adjustment pop-up of the K-line menu: its three modes, the
  // current one checked, opened below the button for the main frame
  auto it = m_mapBtnKLine.find(17);
  if (it == m_mapBtnKLine.end()) return;
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return;
  CLanguage& lg = CLanguage::GetInistance();
  menu.AppendODMenu(lg.TranslateText(u"IoViewKLine_weight_0", u"前复权 CTRL+V"), MF_STRING, 34807);
  menu.AppendODMenu(lg.TranslateText(u"IoViewKLine_weight_1", u"后复权 CTRL+B"), MF_STRING, 34808);
  menu.AppendODMenu(lg.TranslateText(u"IoViewKLine_weight_2", u"不复权"), MF_STRING, 34809);
  // The ids follow the weight modes in order, so mode 0 checks 34807 and mode 2 checks 34809; a
  // new mode has to keep that row unbroken.
  menu.CheckMenuItem(static_cast<UINT>(34807 + GetWeightMode()), MF_BYCOMMAND | MF_CHECKED);
  CRect rc;
  it->second.GetRect(rc);
  CPoint pt(rc.left, rc.bottom);
  ClientToScreen(&pt);
  CWnd* owner = CChartFrameLink::Get() ? CChartFrameLink::Get()->GetMainFrameWnd() : nullptr;
  menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}

// Works as a switch with a memory in m_StrMainIndexName. A main indicator found on the main node
// is remembered and passed to AddIndex with true; with none found, the sane-index flag is switched
// off, or on again if its fixed name is the remembered one; otherwise the remembered name, or MA
// if there is none, is passed with false.
void CIoViewChart::ToggleMainIndex() {
  T_MerchNodeUserData* p = GetMainNode();
  if (p)
    for (INT_PTR i = p->aIndexs.GetSize() - 1; i >= 0; --i) {
      T_IndexParam* x = p->aIndexs[i];
      if (!x || !x->bMainIndex) continue;
      CFormularContent* f = FindFormula(x->GetName());
      if (!f || !(f->m_dwFlag & 0x100000)) continue;
      m_StrMainIndexName = x->GetName();
      AddIndex(m_StrMainIndexName, true, false, 1);
      return;
    }
  if (GetShowSaneIndexFlag()) {
    SetShowSaneIndexFlag(false);
    m_StrMainIndexName = u"Vanto指标";
    DelayRedraw();
    return;
  }
  if (m_StrMainIndexName == u"Vanto指标") {
    SetShowSaneIndexFlag(true);
    m_aMenuTexts.RemoveAll();
    DelayRedraw();
    return;
  }
  if (m_StrMainIndexName.IsEmpty()) m_StrMainIndexName = u"MA";
  AddIndex(m_StrMainIndexName, false, false, 1);
}

// Uses the view with id 33351 if the manager has one and creates it otherwise. True means that
// merch and main frame exist; a view that is no CIoViewTrend is just not activated.
bool CIoViewChart::SwitchToTrendView() {
  if (!m_pMerchXml) return false;
  CChartFrameLink* link = CChartFrameLink::Get();
  if (!link || !link->GetMainFrameWnd()) return false;
  CIoViewBase* v = m_pIoViewManager ? m_pIoViewManager->FindIoViewById(33351) : nullptr;
  if (!v) v = link->CreateIoView(33351, m_pIoViewManager);
  if (auto* t = dynamic_cast<CIoViewTrend*>(v)) t->ActivateIoView(CString());
  return true;
}

// Returns 1 when the period was taken over and 0 when not, which OnCommand hands back as TRUE or
// FALSE. A trend chart does not change its own period: it brings up the K-line view 33352 and
// sends the command there.
int CIoViewChart::ExecutePeriodCommand(UINT nId) {
  CChartFrameLink* link = CChartFrameLink::Get();
  const E_ChartKind k = GetChartKind();
  // a K-line chart (the arbitrage one too) takes its own period, with or without a frame
  if (k == ECKKLine || k == ECKKLineArbitrage) {
    if (link && link->GetMainFrameWnd()) ActivateIoView(CString());
    OnPeriodCommand(nId);
    return 1;
  }
  if (!link || !link->GetMainFrameWnd()) return 0;
  if (k == ECKTrend) {
    if (!m_pMerchXml) return 0;
    CIoViewBase* v = m_pIoViewManager ? m_pIoViewManager->FindIoViewById(33352) : nullptr;
    // Remembers whether the view is new, because ShowDefaultIndicators goes to a fresh K-line
    // view; an existing one keeps the indicators it has.
    const bool made = !v;
    if (!v) v = link->CreateIoView(33352, m_pIoViewManager);
    if (auto* c = dynamic_cast<CIoViewChart*>(v); c && c->GetChartKind() == ECKKLine) {
      c->ActivateIoView(CString());
      c->OnPeriodCommand(nId);
      if (auto* kline = dynamic_cast<CIoViewKLine*>(c); kline && made) kline->ShowDefaultIndicators();
    }
    return 1;
  }
  return 0;
}

void CIoViewChart::ToggleMorePeriodsPullDown() {
  if (!m_pDlgPullDown || !::IsWindow(m_pDlgPullDown->m_hWnd)) return;
  if (m_pDlgPullDown->IsWindowVisible()) {
    m_pDlgPullDown->ShowWindow(SW_HIDE);
    return;
  }
  // Rebuilt at each opening, so colours and the checked period match the current state. OnCommand
  // searches this list, so it has to hold the very ids the window shows.
  m_aPullDownBtns.clear();
  COLORREF f[3] = {}, t[3] = {};
  unsigned long a = 0, b = 0, c = 0;
  CSkinManager::Ins().GetThreeColor(4, a, b, c);
  f[0] = a, f[1] = b, f[2] = c;
  CSkinManager::Ins().GetThreeColor(5, a, b, c);
  t[0] = a, t[1] = b, t[2] = c;
  int y = 0, w = 90;
  for (const CNCButton& item : m_aMorePeriodItems) {
    Gdiplus::Image* img = item.GetImage();
    int iw = 90, ih = 31;
    if (img && img->GetWidth() > 0) {
      iw = static_cast<int>(img->GetWidth());
      ih = static_cast<int>(img->GetHeight()) / 3;
    }
    CNCButton btn;
    CRect rc(0, y, iw, y + ih);
    btn.CreateButton(item.GetCaption(TRUE).GetString(), &rc, m_pDlgPullDown, img, 3, item.GetControlId());
    btn.SetCaption(item.GetCaption(FALSE), FALSE, FALSE);
    btn.SetFont(gFontFactory.GetExistFontName(u"Arial"), 9.0f);
    if (!img) btn.SetTextBkgColor(f[0], f[1], f[2]);
    btn.SetTextColor(t[0], t[1], t[2]);
    // Period ids start at 32790, so shown period 5 checks the button 32795. The arbitrage chart
    // gets no check mark.
    if (GetChartKind() == ECKKLine && static_cast<int>(item.GetControlId()) == 32790 + GetShownPeriod())
      btn.SetCheckStatus(TRUE, FALSE);
    m_aPullDownBtns.push_back(btn);
    y += ih;
    w = iw;
  }
  auto it = m_mapBtnGeneral.find(32804);
  if (it == m_mapBtnGeneral.end()) return;
  CRect rb;
  it->second.GetRect(rb);
  CPoint pt(rb.left, rb.bottom + 1);
  ClientToScreen(&pt);
  m_pDlgPullDown->SetTextPair(CString(), CString());
  m_pDlgPullDown->SetButtons(m_aPullDownBtns, CRect(pt.x, pt.y, pt.x + w, pt.y + y));
  m_pDlgPullDown->MoveWindow(pt.x, pt.y, w, y);
  m_pDlgPullDown->ShowWindow(SW_SHOW);
}

// ---- the indicator menu ----

CString CIoViewChart::FormatMenuItemText(const CString& StrName, const CString& StrDescription, bool bPadAlways) {
  auto width = [](const CString& s) {
    int w = 0;
    for (int i = 0; i < s.GetLength(); ++i) w += s[i] <= 127 ? 1 : 2;
    return w;
  };
  // Widths are counted in columns, two for a character above 127. The name fills 14 columns and
  // the description ends at column 28: for MA and 均线 the gap is 12, the description takes 4, so 12
  // + 14 - 4 = 22 blanks go between. A name of 14 columns or more gets a single blank.
  const int gap = 14 - width(StrName);
  CString out = StrName;
  if (gap > 0) {
    if (bPadAlways || !StrDescription.IsEmpty()) {
      const int blanks = gap + 14 - width(StrDescription);
      for (int i = 0; i < blanks; ++i) out += u' ';
    }
    out += StrDescription;
  } else {
    out += u' ';
    out += StrDescription;
  }
  return out;
}

bool CIoViewChart::BuildIndexMenu(CNewMenu* pMenu) {
  if (!pMenu || !m_pRegionPick) return false;
  CFormulaLib* lib = CFormulaLib::instance();
  if (!lib) return false;
  m_aMenuNames.RemoveAll();
  int stockType = 0;
  if (m_pMerchXml) stockType = GetMerchReportType(m_pMerchXml) == 3 ? 1 : 2;
  auto accept = [&](CFormularContent* f, bool bSystem) {
    if (!f || (bSystem && f->m_iSpecialKind != 0)) return false;
    if (!(f->m_dwFlag & (0x100000 | 0x200000))) return false;
    if (!f->IsIndexStockTypeMatched(stockType)) return false;
    return lib->BeIndexShow(f->m_StrName) != FALSE;
  };
  // the ids stop at kMaxIndexMenuItems, below the ranges of the other menus
  auto add = [&](CMenu& sub, CFormularContent* f) {
    if (m_aMenuNames.GetSize() >= kMaxIndexMenuItems) return;
    // The id is the base plus the position the name is about to take, so the entry with id base +
    // 5 is m_aMenuNames[5]. The name must be added after the append; the other order would shift
    // the ids by one.
    sub.AppendMenu(MF_STRING, static_cast<UINT_PTR>(kIndexMenuBase + m_aMenuNames.GetSize()),
                   FormatMenuItemText(f->m_StrName, f->m_StrDesc, true));
    m_aMenuNames.Add(f->m_StrName);
  };
  auto appendGroup = [&](const T_IndexGroupItem& g, bool bSystem) {
    CMenu sub;
    if (!sub.CreatePopupMenu()) return;
    std::vector<CFormularContent*> a, b;
    for (CFormularContent* f : g.m_aFormulars) {
      if (!accept(f, bSystem)) continue;
      if (!bSystem || (f->m_dwFlag & 0x100000))
        a.push_back(f);
      else
        b.push_back(f);
    }
    if (bSystem) {
      auto byName = [](CFormularContent* x, CFormularContent* y) { return x->m_StrName.CompareNoCase(y->m_StrName) < 0; };
      std::stable_sort(a.begin(), a.end(), byName);
      std::stable_sort(b.begin(), b.end(), byName);
    }
    for (CFormularContent* f : a) add(sub, f);
    if (!a.empty() && !b.empty()) sub.AppendMenu(MF_SEPARATOR);
    for (CFormularContent* f : b) add(sub, f);
    if (sub.GetMenuItemCount() == 0) {
      sub.DestroyMenu();
      return;
    }
    // Detach hands the handle to the parent menu, which destroys its submenus along with itself.
    // Without it the CMenu destructor would destroy the submenu at the end of this lambda.
    pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), g.m_StrName);
  };
  for (const T_IndexGroupItem& g : lib->GetSysIndexGroups())
    if (!g.m_aFormulars.empty()) appendGroup(g, true);
  for (const T_IndexGroupItem& g : lib->GetUserIndexGroups()) appendGroup(g, false);
  // The groups were appended behind an item that the caller's menu is expected to bring at
  // position 0; that item goes now. An empty menu would lose its first group here.
  pMenu->RemoveMenu(0, MF_BYPOSITION);
  return true;
}

// ---- the browse list ----

void CIoViewChart::SetBrowseList(const CArray<CMerch*>& aMerchs) {
  // Market and code are kept instead of pointers, so the list does not depend on how long the
  // merch objects live. The given order is kept, since NextBrowseMerch steps through it.
  m_aLimitMerchs.clear();
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
    if (CMerch* p = aMerchs[i]) {
      T_LimitMerch m;
      m.m_iMarketId = p->m_iMarketId;
      m.m_StrMerchCode = p->m_StrMerchCode;
      m_aLimitMerchs.push_back(m);
    }
}

bool CIoViewChart::IsMerchInBrowseList(CMerch* pMerch) const {
  if (!pMerch) return false;
  for (const T_LimitMerch& m : m_aLimitMerchs)
    if (m.m_StrMerchCode == pMerch->m_StrMerchCode && m.m_iMarketId == pMerch->m_iMarketId) return true;
  return false;
}

// Steps one entry from the current merch and stops at the ends instead of wrapping. With four
// entries and the current one at 2, next gives 3 and previous 1; from 3, next gives 4, clamped
// back to 3. Without a current merch the first entry is taken.
CMerch* CIoViewChart::NextBrowseMerch(bool bPrevious) {
  if (m_aLimitMerchs.empty() || !m_pCenterManager) return nullptr;
  const int n = static_cast<int>(m_aLimitMerchs.size());
  // the current merch is found by market and code: an index and a stock of
  // the same code are different entries
  auto same = [this](const T_LimitMerch& m) {
    return m.m_StrMerchCode == m_pMerchXml->m_StrMerchCode && m.m_iMarketId == m_pMerchXml->m_iMarketId;
  };
  int index = 0;
  if (m_pMerchXml) {
    if (bPrevious) {
      // This search stops at 0 even without a match, so an unlisted merch ends at the first entry;
      // the forward search runs up to n and ends at the last one.
      int k = n - 1;
      while (k >= 1 && !same(m_aLimitMerchs[size_t(k)])) --k;
      index = k - 1;
    } else {
      int k = 0;
      while (k < n && !same(m_aLimitMerchs[size_t(k)])) ++k;
      index = k + 1;
    }
  }
  index = std::clamp(index, 0, n - 1);
  return FindMerchByCodeAndMarket(m_aLimitMerchs[size_t(index)].m_iMarketId, m_aLimitMerchs[size_t(index)].m_StrMerchCode);
}
