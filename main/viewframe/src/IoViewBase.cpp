// The view base: fields, the data centre's questions, the request road with
// its pending-refresh timer, showing and readiness, activation.
#include "IoViewBase.h"

#include <cstring>

#include "AbsCenterManager.h"
#include "FormulaLib.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "IoViewObject.h"
#include "KeyRepeatLimiter.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiReqPlugIn.h"
#include "QintorView.h"
#include "TabSplitWnd.h"
#include "ViewFrameHost.h"

IMPLEMENT_DYNAMIC(CIoViewBase, CControlBase)

BEGIN_MESSAGE_MAP(CIoViewBase, CControlBase)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_CREATE()
ON_WM_TIMER()
ON_COMMAND_RANGE(33351, 33430, OnFrameCommand)
ON_COMMAND_RANGE(46900, 47900, OnFrameCommand)
ON_COMMAND_RANGE(34000, 34017, OnFrameCommand)
ON_COMMAND_RANGE(62000, 63000, OnMerchBlockCommand)
ON_COMMAND_RANGE(46012, 46020, OnMerchBlockCommand)
ON_COMMAND_RANGE(46074, 46075, OnMerchBlockCommand)
ON_COMMAND_RANGE(35146, 35149, OnMerchBlockCommand)
ON_MESSAGE(UM_IOVIEW_RELOAD, OnReloadMessage)
END_MESSAGE_MAP()

namespace {

template <class T>
T* Permanent(HWND h) {
  CWnd* w = h ? CWnd::FromHandlePermanent(h) : nullptr;
  return w && w->IsKindOf(T::GetThisClass()) ? static_cast<T*>(w) : nullptr;
}

// The nearest ancestor of kind T above pWnd (pWnd itself not tested).
template <class T>
T* Ancestor(const CWnd* pWnd) {
  for (HWND h = pWnd && pWnd->m_hWnd ? ::GetParent(pWnd->m_hWnd) : nullptr; h; h = ::GetParent(h))
    if (T* t = Permanent<T>(h)) return t;
  return nullptr;
}

// The four fonts shared by all views.
struct T_SharedFont {
  CFont font;
  LOGFONTW lf{};
  bool made = false;
};
T_SharedFont g_aFonts[IOVIEW_FONT_COUNT];

bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision &&
         std::char_traits<char16_t>::compare(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Another child frame is maximised over this one.
bool CoveredByMaximised(CMPIChildFrame* pOwn, CMDIFrameWnd* pMain) {
  BOOL bMax = FALSE;
  CMDIChildWnd* pActive = pMain->MDIGetActive(&bMax);
  if (!pActive || pActive == pOwn) return false;
  auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, pActive);
  return bMax || (pFrame && pFrame->IsMaximized());
}

}  // namespace

CIoViewBase::CIoViewBase() {
  std::memset(m_aIoViewColor, 0, sizeof m_aIoViewColor);
  m_clrIoViewExtra = m_aIoViewColor[0];
  if (CViewFrameHost* h = CViewFrameHost::Get()) m_iStyleIndex = h->GetDocStyleIndex();
}

CIoViewBase::~CIoViewBase() {
  if (m_pCenterManager) m_pCenterManager->RemoveViewListener(this);
  m_pCenterManager = nullptr;
  delete m_pKeyLimiter;
  m_pKeyLimiter = nullptr;
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->RemoveIoView(this);
  if (s_pActiveReportView == this) s_pActiveReportView = nullptr;
}

// ---- attended merchs ----

void CIoViewBase::IndexAttend() {
  m_mapAttend.clear();
  m_mapAttend.reserve(static_cast<size_t>(m_aSmartAttendMerchs.GetSize()));
  for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
    const CSmartAttendMerch& e = m_aSmartAttendMerchs[i];
    if (!e.m_pMerch) continue;
    T_AttendIndex& x = m_mapAttend[e.m_pMerch];
    x.uiKinds |= e.m_uiDataKinds;
    x.bPush = x.bPush || e.m_uiAttendParam != 0;
  }
}

void CIoViewBase::SetAttendMerchs(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aMerchs) {
  m_aSmartAttendMerchs.Copy(aMerchs);
  IndexAttend();
}

void CIoViewBase::SetAttendMerch(CMerch* pMerch, DWORD uiDataKinds) {
  ClearAttendMerchs();
  CSmartAttendMerch e;
  e.m_pMerch = pMerch;
  e.m_uiDataKinds = uiDataKinds;
  AddAttendMerch(e);
}

void CIoViewBase::AddAttendMerch(const CSmartAttendMerch& Entry) {
  CSmartAttendMerch e = Entry;
  m_aSmartAttendMerchs.Add(e);
  if (!e.m_pMerch) return;
  T_AttendIndex& x = m_mapAttend[e.m_pMerch];
  x.uiKinds |= e.m_uiDataKinds;
  x.bPush = x.bPush || e.m_uiAttendParam != 0;
}

void CIoViewBase::ClearAttendMerchs() {
  m_aSmartAttendMerchs.RemoveAll();
  m_mapAttend.clear();
}

bool CIoViewBase::IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) {
  auto it = m_mapAttend.find(pMerch);
  if (it != m_mapAttend.end() && (it->second.uiKinds & uiDataKinds)) return true;
  return uiDataKinds == 8 || IsAttendAllMerchData();
}

bool CIoViewBase::IsAttendMerchPush(CMerch* pMerch) {
  auto it = m_mapAttend.find(pMerch);
  return it != m_mapAttend.end() && it->second.bPush;
}

void CIoViewBase::GetSmartAttendMerchs(CArray<CSmartAttendMerch, CSmartAttendMerch&>& aOut) {
  aOut.Append(m_aSmartAttendMerchs);
}

int CIoViewBase::GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) {
  aOut.RemoveAll();
  for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i) {
    const CSmartAttendMerch& e = m_aSmartAttendMerchs[i];
    if (!e.m_pMerch) continue;
    T_AttendMerchKey k;
    k.m_iMarketId = e.m_pMerch->m_iMarketId;
    k.m_uiDataKinds = e.m_uiDataKinds;
    aOut.Add(k);
  }
  return static_cast<int>(m_aSmartAttendMerchs.GetSize());
}

bool CIoViewBase::HasAttendFlags(CMerch* pMerch, DWORD uiFlags) {
  const DWORD tag = static_cast<DWORD>(GetListenerTag());
  return uiFlags != 0 && (uiFlags & tag) == uiFlags && IsAttendMerchData(pMerch, uiFlags);
}

void CIoViewBase::RefreshOrMarkPending() {
  if (m_hWnd && IsWindowVisible())
    OnVDataForceUpdate();
  else
    m_bRefreshPending = 1;
}

// ---- the request road ----

bool CIoViewBase::DoRequestViewData(CMmiCommBase* pReq, bool bForce, bool bMarkPending) {
  if (pReq && m_pCenterManager && (bForce || IsReadyForRequest())) {
    m_pCenterManager->RequestViewData(pReq, -1, 0);
    return true;
  }
  if (bMarkPending) m_bRefreshPending = 1;
  return false;
}

void CIoViewBase::RequestAttendMerchIndex() {
  CMmiReqMerchIndex index;
  CMmiReqPushPlugInMerchData push;
  if (!BuildAttendRequests(m_aSmartAttendMerchs, index, push, 1)) return;
  DoRequestViewData(&index, false, true);
  DoRequestViewData(&push, false, true);
}

bool CIoViewBase::BuildAttendRequests(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aAttends,
                                      CMmiReqMerchIndex& Req, CMmiReqPushPlugInMerchData& Push, uint16_t wPushKind) {
  bool first = true;
  for (INT_PTR i = 0; i < aAttends.GetSize(); ++i) {
    const CMerch* m = aAttends[i].m_pMerch;
    if (!m) continue;
    if (first) {
      Req.m_iMarketId = Push.m_iMarketId = m->m_iMarketId;
      Req.m_StrMerchCode = Push.m_StrMerchCode = m->m_StrMerchCode;
      Push.m_wPushKind = wPushKind;
      first = false;
      continue;
    }
    Req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    T_ReqPushMerchData entry;
    entry.m_iMarketId = m->m_iMarketId;
    entry.m_StrMerchCode = m->m_StrMerchCode;
    entry.m_wPushKind = wPushKind;
    Push.m_aPushMerchs.Add(entry);
  }
  return !first;
}

void CIoViewBase::StartRequestTimer(bool bRestart) {
  if (!m_hWnd) return;
  KillTimer(kRequestTimerId);
  if (bRestart) SetTimer(kRequestTimerId, kRequestTimerPeriod, nullptr);
}

// The listener is registered once however often the same centre is bound;
// a change of centre leaves none behind on the old one.
void CIoViewBase::SetCenterManager(CAbsCenterManager* pCenter) {
  if (m_pCenterManager && m_pCenterManager != pCenter) m_pCenterManager->RemoveViewListener(this);
  m_pCenterManager = pCenter;
  if (m_pCenterManager) m_pCenterManager->AddViewListener(this);
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AddIoView(this);
}

bool CIoViewBase::IsReadyForRequest() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return false;
  CMPIChildFrame* pFrame = GetParentChildFrame();
  if (!pFrame) return true;
  CViewFrameHost* h = CViewFrameHost::Get();
  CMDIFrameWnd* pMain = h ? h->GetMDIFrame() : nullptr;
  if (!pMain) return IsWindowVisible() != FALSE;
  if (CoveredByMaximised(pFrame, pMain)) return false;
  int bShown = m_bShowInContainer;
  if (m_pIoViewManager) {
    const int iTab = m_pIoViewManager->GetCurTab();
    if (iTab < 0 || iTab >= m_pIoViewManager->GetViewCount()) return false;
    CIoViewBase* pAtTab = m_pIoViewManager->GetView(iTab);
    if (pAtTab != this && pAtTab && pAtTab->m_hWnd == ::GetParent(m_hWnd)) bShown = pAtTab->m_bShowInContainer;
  }
  if (!pFrame->IsReady() || pFrame->IsLoading()) return false;
  return bShown && IsWindowVisible();
}

bool CIoViewBase::IsShowing() {
  CMPIChildFrame* pFrame = GetParentChildFrame();
  CViewFrameHost* h = CViewFrameHost::Get();
  CMDIFrameWnd* pMain = h ? h->GetMDIFrame() : nullptr;
  if (!pFrame || !pMain) return m_hWnd && IsWindowVisible();
  if (CoveredByMaximised(pFrame, pMain)) return false;
  if (m_pIoViewManager) {
    CIoViewBase* pAtTab = m_pIoViewManager->GetView(m_pIoViewManager->GetCurTab());
    if (!pAtTab) return false;
    if (pAtTab->m_StrTabShowName != m_StrTabShowName) return false;
  }
  return m_hWnd && IsWindowVisible();
}

// ---- window messages ----

int CIoViewBase::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBase::OnCreate(lpcs) == -1) return -1;
  if (CViewFrameHost* h = CViewFrameHost::Get()) m_iViewNumber = h->TakeViewNumber();
  m_pKeyLimiter = new CKeyRepeatLimiter;
  const long keys[] = {VK_PRIOR, VK_NEXT};
  m_pKeyLimiter->AddKeys(keys, 2);
  SetTimer(kRequestTimerId, kRequestTimerPeriod, nullptr);
  PostMessage(UM_IOVIEW_RELOAD, 0, 0);
  return 0;
}

LRESULT CIoViewBase::OnReloadMessage(WPARAM, LPARAM) {
  m_iDerivedValue2 = 1;
  OnReloadMerchData();
  return 0;
}

void CIoViewBase::OnSize(UINT nType, int cx, int cy) {
  CControlBase::OnSize(nType, cx, cy);
  GetClientRect(&m_RectClient);
}

void CIoViewBase::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* pOld = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, m_bSizing ? RGB(0, 0, 255) : RGB(0, 0, 0));
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(pOld);
}

void CIoViewBase::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequestTimerId && m_bRefreshPending && IsReadyForRequest()) {
    OnVDataForceUpdate();
    m_bRefreshPending = 0;
  }
  CControlBase::OnTimer(nIDEvent);
}

void CIoViewBase::OnFrameCommand(UINT nID) {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (CMDIFrameWnd* f = h ? h->GetMDIFrame() : nullptr) f->PostMessage(WM_COMMAND, nID, 0);
}

void CIoViewBase::PostToFrame(UINT nCommand) { OnFrameCommand(nCommand); }

void CIoViewBase::OnMerchBlockCommand(UINT nID) {
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->OnViewMerchCommand(this, nID);
}

void CIoViewBase::PostNcDestroy() {
  if (CViewFrameHost* h = CViewFrameHost::Get()) {
    if (h->GetKeySpiritTarget() == this) h->SetKeySpiritTarget(nullptr, 6);
    h->CloseViewOwnedWindows(this);
  }
  CControlBase::PostNcDestroy();
}

// ---- the chart library's questions ----

COLORREF CIoViewBase::GetIoViewColor(int iIndex) {
  return iIndex >= 0 && iIndex < IOVIEW_COLOR_COUNT ? m_aIoViewColor[iIndex] : m_aIoViewColor[0];
}

const LOGFONT* CIoViewBase::GetIoViewFont(int iIndex) {
  return &m_aIoViewFont[iIndex >= 0 && iIndex < IOVIEW_FONT_COUNT ? iIndex : 0];
}

CFont* CIoViewBase::GetIoViewFontObject(int iIndex) {
  if (iIndex < 0 || iIndex >= IOVIEW_FONT_COUNT) iIndex = 0;
  T_SharedFont& f = g_aFonts[iIndex];
  const LOGFONTW& want = m_aIoViewFont[iIndex];
  if (f.made && SameFont(f.lf, want)) return &f.font;
  f.font.DeleteObject();
  f.made = f.font.CreateFontIndirect(&want) != FALSE;
  f.lf = want;
  return &f.font;
}

bool CIoViewBase::IsNestedView() { return m_hWnd && Permanent<CIoViewBase>(::GetParent(m_hWnd)) != nullptr; }

void CIoViewBase::OnSkinUpdateMsg(int iKind) {
  CFaceScheme* s = CFaceScheme::Instance();
  if (!s) return;
  if (iKind == 0) {
    CFontNode fonts[ESFCount];
    s->GetNowUseFonts(fonts);
    for (int i = 0; i < ESFCount; ++i) m_aIoViewFont[i] = fonts[i].m_stLogfont;
  } else if (iKind == 1) {
    unsigned long colors[ESCCount];
    s->GetNowUseColors(colors);
    for (int i = 0; i < ESCCount; ++i) m_aIoViewColor[i] = colors[i];
  }
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- place in the window tree ----

CQintorView* CIoViewBase::GetParentQintorView() { return Ancestor<CQintorView>(this); }
CMPIChildFrame* CIoViewBase::GetParentChildFrame() { return Ancestor<CMPIChildFrame>(this); }

int CIoViewBase::GetGroupId() {
  if (m_pIoViewManager)
    return m_pIoViewManager->m_hWnd && ::IsWindow(m_pIoViewManager->m_hWnd) ? m_pIoViewManager->GetGroupId() : 0;
  CWnd* pParent = m_hWnd ? GetParent() : nullptr;
  if (CIoViewManager* m = pParent ? Ancestor<CIoViewManager>(pParent) : nullptr) return m->GetGroupId();
  return 0;
}

void CIoViewBase::SetSizingState(int bSizing) {
  const int old = m_bSizing;
  m_bSizing = bSizing;
  if (old && !bSizing) OnVDataForceUpdate();
}

bool CIoViewBase::IsInViewSizing() {
  CQintorView* v = GetParentQintorView();
  return v && v->IsBorderDragging();
}

bool CIoViewBase::IsActiveIoView() {
  CMPIChildFrame* pFrame = GetParentChildFrame();
  if (!pFrame) return false;
  CView* pActive = pFrame->GetActiveQintorView();
  auto* q = DYNAMIC_DOWNCAST(CQintorView, pActive);
  return q && q->GetManager().GetActiveIoView() == this;
}

void CIoViewBase::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (const T_IoViewObject* t = GetTypeObject(); t && t->m_bReportView) s_pActiveReportView = this;
}

bool CIoViewBase::IsSplitLocked() {
  CMPIChildFrame* f = GetParentChildFrame();
  return !f || f->IsLockSplit();
}

void CIoViewBase::ActivateIoView(const CString& StrTabText) {
  CMPIChildFrame* pFrame = GetParentChildFrame();
  CViewFrameHost* h = CViewFrameHost::Get();
  CMDIFrameWnd* pMain = h ? h->GetMDIFrame() : nullptr;
  if (!pFrame || !pMain) return;
  if (CTabSplitWnd* t = Ancestor<CTabSplitWnd>(this)) t->SetPageByIoView(this);
  CQintorView* pOwn = GetParentQintorView();
  if (CQintorView* pMax = pFrame->GetF9MaxView(); pMax && pMax != pOwn) h->SetF9MaxView(pMax);
  if (m_pIoViewManager) {
    const int i = m_pIoViewManager->FindView(this);
    if (i < 0) return;
    m_pIoViewManager->SetCurTab(i);
    m_pIoViewManager->ShowCurrentTabView();
  }
  OnActivateWithTab(StrTabText);
  pMain->MDIActivate(pFrame);
  if (pOwn) {
    if (pFrame->IsIconic()) pFrame->ShowWindow(SW_SHOWNA);
    pFrame->SetActiveView(pOwn);
  }
}

void CIoViewBase::SetKeySpiritOwner(bool bSet, int iKind) {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!h) return;
  if (bSet)
    h->SetKeySpiritTarget(this, iKind);
  else if (h->GetKeySpiritTarget() == this)
    h->SetKeySpiritTarget(nullptr, 6);
}

bool CIoViewBase::ShowKeySpirit(const CRect& rcClient) {
  CViewFrameHost* h = CViewFrameHost::Get();
  if (!h || !h->GetMDIFrame()) return true;
  CRect rc = rcClient;
  if (m_hWnd) ClientToScreen(&rc);
  if (h->OpenKeySpirit(this, rc)) SetKeySpiritOwner(true, 1);
  return true;
}

bool CIoViewBase::GetServerTime(CGmtTime& Time) {
  CAbsCenterManager* c = m_pCenterManager;
  if (!c)
    if (CViewFrameHost* h = CViewFrameHost::Get()) c = h->GetDocCenterManager();
  if (!c) return false;
  Time = c->GetServerTime();
  return true;
}

CMerch* CIoViewBase::FindMerchByKey(int iMarketId, const CString& StrCode) {
  if (!m_pCenterManager) return nullptr;
  CMerch* p = nullptr;
  return m_pCenterManager->GetMerchManager().FindMerch(StrCode, iMarketId, p) ? p : nullptr;
}

int CIoViewBase::MerchKeysToMerchs(const CArray<CMerchKey>& aKeys, CArray<CMerch*>& aMerchs, bool bSkipMissing) {
  int found = 0;
  for (INT_PTR i = 0; i < aKeys.GetSize(); ++i) {
    CMerch* p = FindMerchByKey(aKeys[i].m_iMarketId, aKeys[i].m_StrMerchCode);
    if (p) ++found;
    if (p || !bSkipMissing) aMerchs.Add(p);
  }
  return found;
}

void CIoViewBase::ApplyFaceToScheme() {
  CFaceScheme* s = CFaceScheme::Instance();
  if (!s) return;
  unsigned long colors[ESCCount];
  for (int i = 0; i < ESCCount; ++i) colors[i] = m_aIoViewColor[i];
  s->SetNowUseColors(colors);
  CFontNode fonts[ESFCount];
  for (int i = 0; i < ESFCount; ++i) fonts[i].SetFont(&m_aIoViewFont[i]);
  s->SetNowUseFonts(fonts);
}

void CIoViewBase::SetManagerIndex(int iIndex) {
  if (m_pIoViewManager && iIndex >= 0 && iIndex < m_pIoViewManager->GetViewCount()) m_iManagerIndex = iIndex;
}

bool CIoViewBase::CheckIndexRight(const CString& StrName, int) {
  CViewFrameHost* h = CViewFrameHost::Get();
  return !h || !h->GetMDIFrame() || h->CheckIndexRight(StrName);
}

CFormularContent* CIoViewBase::FindFormula(const CString& StrName) {
  CFormulaLib* lib = CFormulaLib::instance();
  return lib && !StrName.IsEmpty() ? lib->GetFomular(StrName) : nullptr;
}

const T_IoViewObject* CIoViewBase::GetTypeObject() { return GetIoViewTypeInfo(this); }

CString CIoViewBase::GetXmlTypeName() {
  const T_IoViewObject* t = GetTypeObject();
  return t ? t->m_StrXmlName : CString();
}

void CIoViewBase::GetSelectMerchs(CArray<CMerch*>& aMerchs) {
  aMerchs.RemoveAll();
  if (CMerch* p = GetCurrentMerch()) aMerchs.Add(p);
}

void CIoViewBase::LockRedraw() {
  if (m_bLockRedraw) return;
  if (m_hWnd && IsWindowVisible()) {
    SendMessage(WM_SETREDRAW, FALSE, 0);
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(c)) continue;
      if (CIoViewBase* v = Permanent<CIoViewBase>(c)) v->LockRedraw();
      ::SendMessageW(c, WM_SETREDRAW, FALSE, 0);
    }
  }
  m_bLockRedraw = 1;
}

void CIoViewBase::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  if (m_hWnd && IsWindowVisible()) {
    SendMessage(WM_SETREDRAW, TRUE, 0);
    Invalidate(TRUE);
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(c)) continue;
      ::SendMessageW(c, WM_SETREDRAW, TRUE, 0);
      if (CIoViewBase* v = Permanent<CIoViewBase>(c)) v->UnlockRedraw();
    }
  }
  m_bLockRedraw = 0;
}
