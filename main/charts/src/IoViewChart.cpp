// The chart view base: construction, creation, the merch change, activation,
// destruction, the view-base operations and the common part of the element.
#include "IoViewChart.h"

#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "ChartRegion.h"
#include "DlgPullDown.h"
#include "FormulaLib.h"
#include "GdiPlus.h"
#include "IndexParam.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"
#include "SkinManager.h"
#include "StringHelper.h"

IMPLEMENT_DYNAMIC(CIoViewChart, CIoViewBase)

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewChart, CIoViewBase)
ON_WM_SHOWWINDOW()
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_RBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_COMMAND(32779, OnShowOptions)
ON_WM_MOUSELEAVE()
ON_MESSAGE(CIoViewChart::kMsgSetSelfDrawColor, OnSetSelfDrawColor)
ON_COMMAND_RANGE(33478, 33483, OnSelfDrawCommand)
ON_COMMAND_RANGE(8801, 8803, OnGoldenExtendCommand)
ON_COMMAND_RANGE(63080, 63084, OnSelfDrawStyleCommand)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(0x907, OnMsg907)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()
// clang-format on

CIoViewChart::CIoViewChart() {
  // the view base's client rectangle starts unset; the arrays start empty
  m_RectClient = CRect(-1, -1, -1, -1);
  m_uiChartFlag = 0;
  m_iAxisYType = 0;
  m_TimeIntervalBegin = CGmtTime(int64_t(-1));
  m_TimeIntervalEnd = CGmtTime(int64_t(-1));
}

// After OnDestroy the node array is already empty and the main region null, so the last two blocks
// then do nothing; they matter for a view whose window was never created.
CIoViewChart::~CIoViewChart() {
  m_aStoredIndexNames.RemoveAll();
  m_aStoredIndexRegions.RemoveAll();
  m_aStoredRegionHeights.RemoveAll();
  m_aStoredRegionRatios.RemoveAll();
  m_aStoredMainIndexFlags.RemoveAll();
  for (Gdiplus::Image*& p : m_apBarImages) {
    delete p;
    p = nullptr;
  }
  if (m_pDlgPullDown) {
    // The window goes before its object, while the object can still handle the destroy messages.
    if (::IsWindow(m_pDlgPullDown->m_hWnd)) m_pDlgPullDown->DestroyWindow();
    delete m_pDlgPullDown;
    m_pDlgPullDown = nullptr;
  }
  m_aDefaultIndexNames.RemoveAll();
  // The link would otherwise keep a pointer to a deleted view. It is cleared only when this view
  // is the owner, so another view's claim stays.
  if (CChartFrameLink* link = CChartFrameLink::Get(); link && link->GetAdvertiseOwner() == this) {
    link->SetAdvertiseOwner(nullptr);
    m_bOwnAdvertise = 0;
  }
  // a view destroyed without its window (never created) still frees its nodes
  for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p) continue;
    for (INT_PTR k = 0; k < p->aIndexs.GetSize(); ++k) {
      T_IndexParam* x = p->aIndexs[k];
      // The content goes back to the formula library under its kind, and only the parameter object
      // is deleted here.
      if (x && x->pContent)
        if (CFormulaLib* lib = CFormulaLib::Existing()) lib->RemoveAlloc(x->iKind, x->pContent);
      delete x;
    }
    delete p;
  }
  m_MerchParamArray.RemoveAll();
  if (m_pRegionMain) {
    // Must precede FreeAll: loose axes are taken off the main region's dependents, which needs the
    // main region alive.
    FreeLooseSubAxes();
    m_pRegionMain->FreeAll();
    delete m_pRegionMain;
    m_pRegionMain = nullptr;
  }
}

BOOL CIoViewChart::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the chart's own painting out of the areas its child windows cover, such as the data
  // window.
  cs.style |= WS_CLIPCHILDREN;
  return CIoViewBase::PreCreateWindow(cs);
}

int CIoViewChart::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 makes the window creation fail.
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  m_TipWnd.Create(this);

  // the data window: hidden, two columns, grey right-aligned text
  if (!m_GridDataWindow.Create(CRect(0, 0, 0, 0), this, kDataWindowId, 0x50010000)) return -1;
  m_GridDataWindow.SetCallBack(this);
  m_GridDataWindow.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  m_GridDataWindow.SetListMode(FALSE);
  if (CGridDefaultCell* c = m_GridDataWindow.GetDefaultCell(FALSE, FALSE)) {
    c->SetBackClr(0);
    c->SetTextClr(0xA0A0A0);
    c->SetFormat(0x826);
  }
  m_GridDataWindow.SetGridBkColor(GetIoViewColor(ESCChartAxisLine));
  m_GridDataWindow.SetColumnCount(2);

  // A parent set earlier is kept.
  if (m_pRegionViewData && !m_pRegionViewData->GetParentWnd()) m_pRegionViewData->SetParentWnd(this);
  CreateRegions();
  // Such a view has its regions and data window, but no key limiter, tool bars, pull-down or
  // outline observer.
  if (m_bNoBars) return 0;

  // The two arrow keys and the two wheel directions go through the same limiter.
  const long keys[] = {VK_DOWN, VK_UP, CKeyRepeatLimiter::kWheelDown, CKeyRepeatLimiter::kWheelUp};
  m_KeyLimiter.AddKeys(keys, 4);
  if (m_bShowTopToolBar) CreateTopBar();
  if (m_bShowIndexToolBar) CreateBottomBar();
  LayoutBars();

  if (!m_pDlgPullDown) {
    m_pDlgPullDown = new CDlgPullDown(this);
    m_pDlgPullDown->Create(this);
  }
  m_Outline.Init(m_hWnd, true, CSkinManager::Ins().GetSkinType(), 100000);
  m_Outline.AddObserver(this);
  return 0;
}

// Tears down while the window still exists: nodes first, then loose axes, then the region tree,
// and the base class last. The destructor relies on the array being empty and the main region null
// afterwards.
void CIoViewChart::OnDestroy() {
  m_Outline.RemoveObserver(this);
  if (::IsWindow(m_TipWnd.m_hWnd)) m_TipWnd.DestroyWindow();
  m_GridDataWindow.DeleteAllItems();
  if (m_pRegionMain) {
    while (m_MerchParamArray.GetSize() > 0) {
      // When the removal is refused the entry is dropped from the array anyway; otherwise the loop
      // would meet it at index 0 forever.
      if (!RemoveMerchNode(0)) m_MerchParamArray.RemoveAt(0);
    }
    FreeLooseSubAxes();
    m_pRegionMain->FreeAll();
    delete m_pRegionMain;
    m_pRegionMain = nullptr;
    m_pRegionSeparator = nullptr;
    // These pointed to regions that are gone now; null makes later checks such as those in
    // ForEachChartRegion skip them.
    m_pRegionXBottom = m_pRegionYLeft = m_pRegionYRight = m_pRegionLeftBottom = m_pRegionRightBottom = nullptr;
    m_SubRegions.RemoveAll();
    m_pRegionPick = nullptr;
    m_pCurvePick = nullptr;
  }
  CIoViewBase::OnDestroy();
}

// Having no parent is the ownership test: a region with a parent belongs to the tree that FreeAll
// releases, and deleting it here too would free it twice. Call it before FreeAll and while
// m_pRegionMain is alive.
void CIoViewChart::FreeLooseSubAxes() {
  // axis regions that were never split into the nest (the left axes of the
  // sub-regions outside minute-trend charts) are the chart's to delete
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    for (CChartRegion** pp : {&m_SubRegions[i].m_pSubRegionYLeft, &m_SubRegions[i].m_pSubRegionYRight})
      if (*pp && !(*pp)->GetParent()) {
        // The sub-region must forget the axis before it is deleted, or its dependent list would
        // hold a dangling pointer.
        if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->RemoveYDependentRegion(*pp);
        (*pp)->Destruct();
        delete *pp;
        *pp = nullptr;
      }
  // and the fixed regions before the first split put them into it
  auto loose = [this](auto*& p) {
    // The pointer is taken by reference, so the member itself becomes null. The parameter is
    // generic because the members have different region types; only those that are chart regions
    // can be dependents of the main region.
    if (!p || static_cast<CRegion*>(p) == m_pRegionMain || p->GetParent()) return;
    if (auto* c = dynamic_cast<CChartRegion*>(static_cast<CRegion*>(p)); c && m_pRegionMain)
      m_pRegionMain->RemoveYDependentRegion(c);
    p->Destruct();
    delete p;
    p = nullptr;
  };
  loose(m_pRegionXBottom), loose(m_pRegionYLeft), loose(m_pRegionYRight), loose(m_pRegionLeftBottom);
  loose(m_pRegionRightBottom), loose(m_pRegionSeparator);
}

// ---- the merch change ----

void CIoViewChart::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  // This call can change state: a merch outside the browse list is either refused here or makes
  // the list go away.
  if (!CheckMerchInList(pMerch)) return;
  const int iType = GetMerchReportType(pMerch);
  m_bMerchReportType14 = (iType == 1 || iType == 4) ? 1 : 0;

  CMerch* pOld = m_pMerchXml;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = pMerch->m_iMarketId;
  m_StrMerchCodeXml = pMerch->m_StrMerchCode;
  // The previous close belonged to the old merch and must not be used with the new one.
  m_fPrevClose = 0.f;

  if (pOld) {
    const int i = FindAttendMerchIndex(pOld);
    if (i >= 0) {
      // The list is edited as a copy and set back whole, without the old merch, which the chart no
      // longer follows as its main one.
      CArray<CSmartAttendMerch, CSmartAttendMerch&> a;
      a.Copy(GetAttendMerchs());
      a.RemoveAt(i);
      SetAttendMerchs(a);
    }
  }

  // Keeps the market index overlaid on the main merch. Between two merchs with the same index the
  // overlay stays and is only asked for again if missing; with different indices the old one is
  // removed and the timer is set for the new one. An index that is itself the main merch gets no
  // overlay.
  if (m_bAutoAddExpCmp) {
    CMerch* pOldIndex = pOld ? GetMarketIndexMerch(pOld) : nullptr;
    CMerch* pNewIndex = GetMarketIndexMerch(pMerch);
    if (pOldIndex != pNewIndex) {
      if (pOldIndex) RemoveSubMerch(pOldIndex);
      if (pNewIndex && pNewIndex != pMerch && m_hWnd) SetTimer(kTimerAutoOverlay, 10, nullptr);
    } else if (pNewIndex && pNewIndex != pMerch) {
      bool bHave = false;
      for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && !m_MerchParamArray[i]->IsMainNode() &&
            m_MerchParamArray[i]->m_pMerchNode == pNewIndex)
          bHave = true;
      if (!bHave && m_hWnd) SetTimer(kTimerAutoOverlay, 10, nullptr);
    }
  }

  // The new main merch may have been an overlay until now and must not appear twice. The loop runs
  // from the end because a removal shifts the entries behind it.
  for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (p && !p->IsMainNode() && p->m_pMerchNode == pMerch) RemoveSubMerch(pMerch);
  }

  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = static_cast<DWORD>(m_iAttendKinds);
  a.m_uiAttendParam = 1;
  AddAttendMerch(a);
  HideAllTips();
  (void)iMarketId;
  (void)StrMerchCode;
}

// Only registers the merch for data; no node is created here. False for null and for a merch
// already attended, which includes the main one, as OnVDataMerchChanged attends it through the
// same list.
bool CIoViewChart::AddCompareMerch(CMerch* pMerch) {
  if (!pMerch || FindAttendMerchIndex(pMerch) >= 0) return false;
  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = static_cast<DWORD>(m_iAttendKinds);
  a.m_uiAttendParam = 1;
  AddAttendMerch(a);
  return true;
}

int CIoViewChart::FindAttendMerchIndex(CMerch* pMerch) {
  const auto& a = GetAttendMerchs();
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i].m_pMerch == pMerch) return static_cast<int>(i);
  return -1;
}

// An empty list means no limit. A merch outside the list is refused, unless m_bDropBrowseList is
// set: then the whole list is cleared and the merch accepted, after which BrowseListStep has
// nothing to step through.
bool CIoViewChart::CheckMerchInList(CMerch* pMerch) {
  if (m_aLimitMerchs.empty() || !pMerch) return true;
  for (const T_LimitMerch& m : m_aLimitMerchs)
    if (m.m_iMarketId == pMerch->m_iMarketId && m.m_StrMerchCode == pMerch->m_StrMerchCode) return true;
  if (!m_bDropBrowseList) return false;
  m_aLimitMerchs.clear();
  return true;
}

CMerch* CIoViewChart::FindMerchByCodeAndMarket(int iMarketId, const CString& StrCode) {
  if (!m_pCenterManager) return nullptr;
  CMerch* p = nullptr;
  // The out pointer counts only when FindMerch reports success.
  return m_pCenterManager->GetMerchManager().FindMerch(StrCode, iMarketId, p) ? p : nullptr;
}

// Steps through the browse list as a ring and returns the next entry that can be found. Null when
// the list is empty, when pFrom is not in it, or when no other entry is found.
CMerch* CIoViewChart::BrowseListStep(CMerch* pFrom, bool bPrevious) {
  if (m_aLimitMerchs.empty() || !pFrom) return nullptr;
  const int n = static_cast<int>(m_aLimitMerchs.size());
  int at = -1;
  // No break at a match, so for a merch listed twice the later position counts.
  for (int i = 0; i < n; ++i)
    if (m_aLimitMerchs[size_t(i)].m_iMarketId == pFrom->m_iMarketId &&
        m_aLimitMerchs[size_t(i)].m_StrMerchCode == pFrom->m_StrMerchCode)
      at = i;
  if (at < 0) return nullptr;
  // every entry is tried once at most, the ones the data centre lacks skipped
  for (int k = 1; k < n + 1; ++k) {
    // Adding n before the second remainder keeps the index positive: with n = 4, at = 0 and one
    // step back, -1 % 4 is -1, plus 4 is 3, the last entry.
    const int j = ((bPrevious ? at - k : at + k) % n + n) % n;
    // Back at the start after a full round; the merch itself is never returned as its own
    // neighbour.
    if (j == at) break;
    if (CMerch* m =
            FindMerchByCodeAndMarket(m_aLimitMerchs[size_t(j)].m_iMarketId, m_aLimitMerchs[size_t(j)].m_StrMerchCode))
      return m;
  }
  return nullptr;
}

// ---- activation ----

void CIoViewChart::OnIoViewActive() {
  // While the frame loads nothing is done and the pending flags stay set, so a later activation
  // still catches up.
  if (CChartFrameLink* link = CChartFrameLink::Get(); link && link->IsFrameLoading()) return;
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (m_hWnd) SetFocus();
  // Catches up on a time-sales update left pending. The flag is cleared after the call, and also
  // when there is no merch to update.
  if (m_uiChartFlag & kFlagTickPending) {
    if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml, 0);
    m_uiChartFlag &= ~kFlagTickPending;
  }
  if (m_uiChartFlag & kFlagKLinePending) {
    if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml, 0);
    m_uiChartFlag &= ~kFlagKLinePending;
  }
  if (::IsWindow(m_GridDataWindow.m_hWnd) && m_GridDataWindow.IsWindowVisible()) {
    CRect rc;
    m_GridDataWindow.GetClientRect(&rc);
    // The client rectangle starts at 0,0, so it is moved by the data window's position before it
    // becomes the clip rectangle.
    rc.OffsetRect(m_PtDataWindow);
    SetDataWindowClipRect(rc);
  }
}

void CIoViewChart::OnIoViewDeactive() {
  m_bActive = 0;
  if (m_pRegionMain) m_pRegionMain->HideTip();
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->HideTip();
  // Paints at once instead of waiting for the next paint message, so the hidden tips leave the
  // screen immediately.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// True until the regions are set up and at least one merch node is there, false from then on.
bool CIoViewChart::FilterKeyMessage(MSG*) { return !(IsRegionsInited() && m_MerchParamArray.GetSize() > 0); }

bool CIoViewChart::IsCrossCursorShown() { return m_pRegionMain && m_pRegionMain->IsActiveCross(); }

// Escape first closes a shown draw-line bar: when one was hidden the answer is false and the base
// class is not asked. With no bar to hide the base class decides.
bool CIoViewChart::AllowEscapeAction() { return !HideShownDrawLineBar() && CIoViewBase::AllowEscapeAction(); }

bool CIoViewChart::HideShownDrawLineBar() {
  CChartFrameLink* link = CChartFrameLink::Get();
  return link && link->HideDrawLineBar();
}

// One line per region, the main one first, its titles joined by single blanks. A region without
// titles still gives an empty line, but a null region gives none, so a line's position need not
// match the sub-region's index.
void CIoViewChart::GetTitleTexts(CStringArray& aTexts) {
  aTexts.RemoveAll();
  auto add = [&](CChartRegion* r) {
    if (!r) return;
    CString line;
    for (const CString& t : r->GetTitleTexts()) line += (line.IsEmpty() ? CString() : CString(u" ")) + t;
    aTexts.Add(line);
  };
  add(m_pRegionMain);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) add(m_SubRegions[i].m_pSubRegionMain);
}

void CIoViewChart::RedrawAll() {
  // Invalidate alone would not be enough, since regions without the flag are not drawn.
  SetDrawFlagAll(kDrawAll);
  if (m_hWnd) Invalidate();
}

void CIoViewChart::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // Called after the base class has taken the index, so that the new style is in place.
  OnStyleChanged();
}

void CIoViewChart::OnShowOptions() {
  if (CChartFrameLink* link = CChartFrameLink::Get())
    if (HWND h = link->GetOptionsWindow()) ::PostMessage(h, WM_COMMAND, 32779, 0);
}

// The colour becomes the default of all self-drawn curves, as the value is static, and is also
// given to the selected curve, which is then deselected. Without a main region neither happens.
LRESULT CIoViewChart::OnSetSelfDrawColor(WPARAM wParam, LPARAM) {
  if (m_pRegionMain) {
    CSelfDrawCurve::s_clrDefault = static_cast<COLORREF>(wParam);
    if (m_pSelectedSelfDraw) {
      m_pSelectedSelfDraw->GetNode().m_sClrDefault = static_cast<COLORREF>(wParam);
      m_pSelectedSelfDraw = nullptr;
    }
  }
  DelayRedraw();
  return 0;
}

// The qualified name is needed: unqualified, the call would resolve to this function and recurse
// without end.
HCURSOR CIoViewChart::ExchangeDrawCursor(HCURSOR hCursor) { return IChartRegionData::ExchangeDrawCursor(hCursor); }

// Visits the main region, its left and right axes, and each sub-region with its two axes; f is
// never given null. The bottom axis, the corners and the separator are not visited, so use
// SetDrawFlagAll to mark regions for drawing.
void CIoViewChart::ForEachChartRegion(const std::function<void(CChartRegion*)>& f) {
  for (CChartRegion* r : {m_pRegionMain, m_pRegionYLeft, m_pRegionYRight}) {
    if (r) f(r);
  }
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
    const T_SubRegion& s = m_SubRegions[i];
    for (CChartRegion* r : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
      if (r) f(r);
  }
}

void CIoViewChart::SetDrawFlagAll(uint32_t uiFlag) {
  // the chart library draws only the regions that carry the flag: the main
  // region and the sub-regions carry it with their axes and corners
  if (!m_pRegionMain) return;
  CArray<CRegion*> all;
  m_pRegionMain->GetAllRegions(all);
  for (INT_PTR i = 0; i < all.GetSize(); ++i) all[i]->SetDrawFlag(uiFlag);
}

// A view without a manager has no rival and counts as active; otherwise the view base answers.
bool CIoViewChart::IsActiveInManager() {
  if (!m_pIoViewManager) return true;
  return IsActiveIoView();
}
