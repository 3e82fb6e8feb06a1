// The big-order view: its two inner views under the tab bar.
#include "IoViewDaDanPaiHang.h"

#include <cstring>

#include "AbsCenterManager.h"
#include "DefaultElement.h"
#include "GuiTabSkin.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Merch.h"
#include "MerchPanel.h"

// Holds two inner views, a statistic and a ranking, under one tab bar and shows one of them at a
// time. OnCreate builds both with their scroll bars, so changing tabs only shows, hides and
// activates windows that already exist. A click on a tab and a call of SelectTab both end in
// OnTabChanged, and questions about merchs go through CurrentView to whichever inner view is
// shown. The merch kept here comes from OnVDataMerchChanged and supplies the frame title.
IMPLEMENT_DYNCREATE(CIoViewDaDanPaiHang, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDaDanPaiHang, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

const bool s_bDaDanRegistered = SetIoViewTypeClass(33371, RUNTIME_CLASS(CIoViewDaDanPaiHang));
CSize g_sizeDaDanTabs(-1, -1);  // the tab bar's wish size, taken once


}  // namespace

CIoViewDaDanPaiHang::CIoViewDaDanPaiHang() : m_pStatistic(std::make_unique<CIoViewTimeSaleStatistic>()) {}

// The windows are destroyed while the member objects behind them still exist, and the inner views
// go before the scroll bars they were given. The handle tests cover a view whose window was never
// created.
CIoViewDaDanPaiHang::~CIoViewDaDanPaiHang() {
  if (m_Rank.m_hWnd) m_Rank.DestroyWindow();
  if (m_pStatistic && m_pStatistic->m_hWnd) m_pStatistic->DestroyWindow();
  if (m_Tabs.m_hWnd) m_Tabs.DestroyWindow();
  if (m_BarStatistic.m_hWnd) m_BarStatistic.DestroyWindow();
  if (m_BarRank.m_hWnd) m_BarRank.DestroyWindow();
}

int CIoViewDaDanPaiHang::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // Both inner views get the centre manager before their windows are created, so it is already set
  // when their creation code runs.
  m_pStatistic->SetCenterManager(m_pCenterManager);
  m_Rank.SetCenterManager(m_pCenterManager);
  // All children start with an empty rectangle; OnSize gives them their places.
  CRect empty(0, 0, 0, 0);
  m_BarStatistic.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &empty, kStatisticBarId);
  m_BarRank.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &empty, kRankBarId);
  m_Tabs.Create(WS_CHILD | WS_VISIBLE, empty, this, kTabId);
  m_Tabs.SetALingTabs(CGuiTabWnd::ALN_TOP);
  m_Tabs.SetFontByName(u"Arial", 134);
  m_Tabs.SetFontHeight(-15);
  ApplyTabColors();
  m_Tabs.Addtab(u"大单统计", LgConvertTS(u"大单统计"), u"大单统计", u"", u"");
  m_Tabs.Addtab(u"大单排行", LgConvertTS(u"大单排行"), u"大单排行", u"", u"");
  m_pStatistic->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &empty, kStatisticId);
  m_pStatistic->LoadFaceFromScheme(m_pStatistic.get());
  m_pStatistic->SetHScrollBar(&m_BarStatistic);
  // Created without WS_VISIBLE, unlike the statistic, because tab 0 is the one selected at the
  // end.
  m_Rank.Create(WS_CHILD | SS_NOTIFY, this, &empty, kRankId);
  m_Rank.LoadFaceFromScheme(&m_Rank);
  m_Rank.SetHScrollBar(&m_BarRank);
  // Has to come last: OnTabChanged touches both inner views and both scroll bars.
  SelectTab(0);
  return 0;
}

void CIoViewDaDanPaiHang::ApplyTabColors() { ApplySkinTabColors(m_Tabs, GetIoViewColor(ESCBackground)); }

// ---- the tabs ----

CIoViewBase* CIoViewDaDanPaiHang::CurrentView() {
  // Any index other than 1 means the statistic, so there is a current view even when no tab is
  // selected. The cast gives both branches a common type.
  return GetCurTab() == 1 ? static_cast<CIoViewBase*>(&m_Rank) : m_pStatistic.get();
}

void CIoViewDaDanPaiHang::SelectTab(int iTab) {
  if (!m_Tabs.m_hWnd || iTab < 0 || iTab >= m_Tabs.GetCount()) return;
  const int before = m_Tabs.GetCurtab();
  m_Tabs.SetCurtab(iTab);
  // A real change of tab is left to the notification that OnNotify handles. If the index stays the
  // same, such as choosing 0 while 0 is current, the switch is run by hand so that the windows
  // still get their right visibility.
  if (before == m_Tabs.GetCurtab()) OnTabChanged();
}

void CIoViewDaDanPaiHang::OnTabChanged() {
  if (GetCurTab() == 1) {
    m_Rank.ShowWindow(SW_SHOW);
    m_Rank.OnIoViewActive();
    m_pStatistic->OnIoViewDeactive();
    m_pStatistic->ShowWindow(SW_HIDE);
    m_BarStatistic.ShowWindow(SW_HIDE);
    m_Rank.UpdateHScrollBar();
    m_Rank.SetPeriodDays(m_iPeriod);
  } else {
    m_Rank.OnIoViewDeactive();
    m_Rank.ShowWindow(SW_HIDE);
    m_pStatistic->ShowWindow(SW_SHOW);
    m_pStatistic->OnIoViewActive();
    m_BarStatistic.ShowWindow(SW_SHOW);
    m_BarRank.ShowWindow(SW_HIDE);
  }
  Invalidate();
}

BOOL CIoViewDaDanPaiHang::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Notifications from the other children arrive here as well, so both the sender's id and the
  // code must match; the rest go to the base class.
  if (hdr && hdr->idFrom == kTabId && hdr->code == static_cast<UINT>(kGuiTabSelChange)) {
    OnTabChanged();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

// Reacts to any command id, and does so before the base class sees it. Only the ranking is
// reloaded here; with the statistic shown, the command just passes on.
BOOL CIoViewDaDanPaiHang::OnCommand(WPARAM wParam, LPARAM lParam) {
  // every command reloads the shown view over one day
  if (GetCurTab() == 1) m_Rank.SetPeriodDays(m_iPeriod);
  return CIoViewBase::OnCommand(wParam, lParam);
}

// ---- the view ----

void CIoViewDaDanPaiHang::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A null merch leaves the present one in place. Pointer, market and code are replaced together,
  // so they keep describing the same merch.
  if (!pMerch || pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

bool CIoViewDaDanPaiHang::FromXml(TiXmlElement* e) {
  // Element name and view type are both tested before anything is changed, so a foreign element
  // leaves the view as it was.
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || std::strcmp(type, "IoViewDaDanPaiHang") != 0) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  // QueryIntAttribute leaves its variable alone when the attribute is missing, so the values set
  // beforehand, -1 here and 0 for the tab, act as defaults.
  int iMarketId = -1;
  e->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = e->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  int select = 0;
  e->QueryIntAttribute("select", &select);
  if (select < 0 || select > m_Tabs.GetCount()) select = 0;
  // If the merch is not found, the null result is ignored by OnVDataMerchChanged and the rest of
  // the element still applies.
  OnVDataMerchChanged(iMarketId, StrCode, FindMerchByKey(iMarketId, StrCode));
  SelectTab(select);
  m_Tabs.SetBkGround(FALSE, GetIoViewColor(ESCBackground), 0, 0, 0, 0);
  return true;
}

CString CIoViewDaDanPaiHang::ToXml() {
  TiXmlElement e = StartXml();
  e.RemoveAttribute(GetXmlElmAttrTabName());
  e.RemoveAttribute(GetXmlElmAttrTabTradName());
  // FromXml reads this attribute back to reopen the same tab.
  e.SetAttribute("select", GetCurTab());
  return FinishXml(e) + u"\n";
}

CString CIoViewDaDanPaiHang::GetDefaultXml() { return DefaultElementOf("IoViewDaDanPaiHang"); }

void CIoViewDaDanPaiHang::UpdateFrameTitle() {
  m_StrTitle = u"大单组合";
  if (const T_IoViewObject* row = GetTypeObject()) m_StrTitle = row->m_StrMenuText;
  if (m_pMerchXml) m_StrTitle += u" " + m_pMerchXml->m_StrMerchName;
}

void CIoViewDaDanPaiHang::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  // Only the shown inner view follows; the other is activated by OnTabChanged when its tab is
  // chosen.
  if (CIoViewBase* v = CurrentView()) v->OnIoViewActive();
  CIoViewBase::OnIoViewActive();
  UpdateFrameTitle();
}

void CIoViewDaDanPaiHang::OnIoViewDeactive() {
  m_bActive = 0;
  if (CIoViewBase* v = CurrentView()) v->OnIoViewDeactive();
}

CMerch* CIoViewDaDanPaiHang::FindNextMerch(CMerch* pMerch, int bPrevious) {
  CIoViewBase* v = CurrentView();
  return v ? v->FindNextMerch(pMerch, bPrevious) : nullptr;
}

void CIoViewDaDanPaiHang::LocateMerch(CMerch* pMerch) {
  if (CIoViewBase* v = CurrentView()) v->LocateMerch(pMerch);
}

CMerch* CIoViewDaDanPaiHang::GetIoViewMerch() {
  CIoViewBase* v = CurrentView();
  return v ? v->GetIoViewMerch() : nullptr;
}

void CIoViewDaDanPaiHang::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kinds 0 to 2 reach both inner views, the hidden one included, so it has the new look when its
  // tab is opened. Kind 2 also reloads the scroll bars' resources and the tab colours.
  if (iKind < 0 || iKind > 2) return;
  m_pStatistic->OnSkinUpdateMsg(iKind);
  m_Rank.OnSkinUpdateMsg(iKind);
  if (iKind == 2) {
    m_BarStatistic.InitResurceId();
    m_BarRank.InitResurceId();
    ApplyTabColors();
  }
  if (m_hWnd) Invalidate();
}

// ---- layout and painting ----

void CIoViewDaDanPaiHang::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // Sizing can arrive before the tab bar exists, or with no area at all; the children then keep
  // their places.
  if (cx <= 0 || cy <= 0 || !m_Tabs.m_hWnd) return;
  // Measured at the first usable sizing and shared by all views of this class, with a negative
  // width meaning not yet taken.
  if (g_sizeDaDanTabs.cx < 0) g_sizeDaDanTabs = m_Tabs.GetWindowWishSize();
  CRect rc;
  GetClientRect(&rc);
  // For a wish size of 160 by 22 in a client area of 500 by 400, the tabs take 160 by 26, the
  // inner views run from y 24 to 378, and the scroll bars share the strip from 378 to 390.
  CRect tabs(rc.left, rc.top, rc.right, rc.top + g_sizeDaDanTabs.cy + 4);
  if (rc.Width() > g_sizeDaDanTabs.cx) tabs.right = rc.left + g_sizeDaDanTabs.cx;
  m_Tabs.MoveWindow(&tabs);
  const CRect inner(rc.left, 24, rc.right, rc.bottom - g_sizeDaDanTabs.cy);
  m_pStatistic->MoveWindow(&inner);
  m_Rank.MoveWindow(&inner);
  const CRect bar(rc.left, inner.bottom, rc.right, inner.bottom + 12);
  m_BarStatistic.MoveWindow(&bar);
  m_BarRank.MoveWindow(&bar);
}

void CIoViewDaDanPaiHang::OnPaint() {
  // Constructed before the test below, so the update region is validated even when nothing is
  // drawn; otherwise Windows would keep sending WM_PAINT.
  CPaintDC paint(this);
  if (!merchpanel::PaintsNow(*this)) return;
  CRect rc;
  GetClientRect(&rc);
  // Before the first sizing the wish height is still -1, and the maximum turns it into 0, giving a
  // band of 25 pixels.
  const int h = std::max<LONG>(0, g_sizeDaDanTabs.cy) + 25;
  paint.FillSolidRect(rc.left, rc.top, rc.Width(), h, GetIoViewColor(ESCBackground));
}
