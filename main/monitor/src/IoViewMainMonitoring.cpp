// The immediate-monitoring view and its floating window.
#include "IoViewMainMonitoring.h"

#include <cstring>

#include "AbsCenterManager.h"
#include "Breed.h"
#include "DlgMainMontiorInfo.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchPanel.h"
#include "MmiReqQuote.h"
#include "MmiRespPlugIn.h"
#include "NewMenu.h"
#include "QintorDoc.h"
#include "QintorView.h"
#include "ViewContextMenu.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"

// Hosts the monitoring panel dialog inside a view and, with a second class, hosts that view inside
// a floating dialog. The view owns the panel: sizes, quotes, plug-in messages, skin changes and
// XML reach the view first and go on to the panel while HasPanelWindow() holds. The dialog builds
// its view in OnInitDialog and sets the centre manager before creating the view's window, because
// OnCreate hands that manager to the panel. Child windows go in the OnDestroy handlers, the
// objects behind them later in the destructors.
IMPLEMENT_DYNCREATE(CIoViewMainMonitoring, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMainMonitoring, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// Runs during static initialisation, so type number 33422 is tied to this class before any startup
// code of the program asks for it.
const bool s_bMainMonitoringRegistered = SetIoViewTypeClass(33422, RUNTIME_CLASS(CIoViewMainMonitoring));
}  // namespace

CIoViewMainMonitoring::CIoViewMainMonitoring() = default;

CIoViewMainMonitoring::~CIoViewMainMonitoring() {
  delete m_pPanel;
  m_pPanel = nullptr;
}

// Tells a panel object from a panel with a live window: after OnDestroy the object still exists
// but this returns false. Code that passes work to the panel tests this first.
bool CIoViewMainMonitoring::HasPanelWindow() const { return m_pPanel && m_pPanel->m_hWnd && ::IsWindow(m_pPanel->m_hWnd); }

// Returning -1 makes Windows abandon the window. The panel object is made once, but its window is
// created whenever there is none, and the owner view is set first so that it is already known
// while the panel's window is being built.
int CIoViewMainMonitoring::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  if (!m_pPanel) m_pPanel = new CDlgMainMontiorInfo(m_pCenterManager);
  if (!HasPanelWindow()) {
    m_pPanel->SetOwnerView(this);
    m_pPanel->CreatePanel(this);
  }
  return 0;
}

void CIoViewMainMonitoring::OnDestroy() {
  if (HasPanelWindow()) m_pPanel->DestroyWindow();
  CIoViewBase::OnDestroy();
}

void CIoViewMainMonitoring::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // A minimised window reports 0 x 0; the panel then keeps its last size.
  if (HasPanelWindow() && cx > 0 && cy > 0) m_pPanel->MoveWindow(0, 0, cx, cy, TRUE);
}

void CIoViewMainMonitoring::OnPaint() {
  // Constructed before the early return because BeginPaint validates the update region; without it
  // a hidden view would keep receiving WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  merchpanel::PaintsNow(*this);
}

BOOL CIoViewMainMonitoring::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  return FALSE;
}

// ---- the view ----

BOOL CIoViewMainMonitoring::PreTranslateMessage(MSG* pMsg) { return CIoViewBase::PreTranslateMessage(pMsg); }

bool CIoViewMainMonitoring::BuildContextMenu(CMenu& Menu) {
  // The panel's items come first, then the view group and layout items. If the panel can't build
  // its part, nothing is appended and ShowContextMenu shows no menu.
  if (!CDlgMainMontiorInfo::BuildContextMenu(Menu)) return false;
  viewmenu::AppendViewGroupMenu(this, &Menu);
  AppendLayoutItems(Menu);
  return true;
}

void CIoViewMainMonitoring::ShowContextMenu() {
  CNewMenu menu;
  if (!BuildContextMenu(menu)) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CWnd* owner = AfxGetMainWnd();
  // The owner receives the menu's WM_COMMAND, so choices go to the main window, or to this view
  // when there is no main window.
  menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}

BOOL CIoViewMainMonitoring::TestKeyDown(UINT nChar, UINT, UINT) {
  // F7 counts as handled whenever the view is visible, even if no frame host or parent view is
  // found to maximise.
  if (nChar != VK_F7 || !IsWindowVisible()) return FALSE;
  if (CViewFrameHost* h = CViewFrameHost::Get())
    if (CQintorView* q = GetParentQintorView()) h->SetF9MaxView(q);
  return TRUE;
}

void CIoViewMainMonitoring::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The comparison is by pointer alone: the same merch arriving again leaves the stored market and
  // code untouched.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

// Builds the element from the base attributes less the two tab names, then merges in the panel's
// settings and, if asked, its rows as a child element.
CString CIoViewMainMonitoring::BuildXml(bool bWithRows) {
  TiXmlElement e = StartXml();
  e.RemoveAttribute(GetXmlElmAttrTabName());
  e.RemoveAttribute(GetXmlElmAttrTabTradName());
  if (HasPanelWindow()) {
    // the panel's settings and rows go through the XML writer: names from
    // servers and users cannot add attributes or elements
    const CString settings = u"<x" + m_pPanel->SettingsToXml() + u"/>";
    TiXmlDocument doc;
    ReadXmlText(doc, qtstr::ToUtf8(settings));
    if (TiXmlElement* s = doc.RootElement())
      for (TiXmlAttribute* a = s->FirstAttribute(); a; a = a->Next()) e.SetAttribute(a->Name(), a->Value());
    if (bWithRows) {
      const CString rows = m_pPanel->RowsToXml();
      if (!rows.IsEmpty()) {
        TiXmlDocument rd;
        ReadXmlText(rd, qtstr::ToUtf8(rows));
        // InsertEndChild stores a copy, so the rows outlive the local document they were parsed
        // into.
        if (rd.RootElement()) e.InsertEndChild(*rd.RootElement());
      }
    }
  }
  return FinishXml(e) + u"\n";
}

CString CIoViewMainMonitoring::ToXml() { return BuildXml(true); }

// The default element carries no merch and no rows, but does keep the panel's current settings.
// BuildXml takes no merch argument, so code and market are blanked for the call and put back
// afterwards; an early return in between would lose them.
CString CIoViewMainMonitoring::GetDefaultXml() {
  const CString code = m_StrMerchCodeXml;
  const int market = m_iMarketIdXml;
  m_StrMerchCodeXml.Empty();
  m_iMarketIdXml = -1;
  const CString xml = BuildXml(false);
  m_StrMerchCodeXml = code;
  m_iMarketIdXml = market;
  return xml;
}

bool CIoViewMainMonitoring::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  // An element without a type attribute is accepted; only one that names a different type is
  // refused.
  if (const char* type = pElement->Attribute(GetXmlElmAttrIoViewType()))
    if (qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  ColorsFromXml(pElement);
  FontsFromXml(pElement);
  // Colours and fonts have been applied by now, so the restore counts as done even without a panel
  // to take the remaining settings.
  if (!HasPanelWindow()) return true;
  m_pPanel->FromXml(pElement);
  return true;
}

void CIoViewMainMonitoring::UpdateFrameTitle() {
  // The fixed text is a fallback, replaced by the menu text when the type is registered. A merch
  // named ABC then gives "即时监察 ABC".
  m_StrTitle = u"即时监察";
  if (const T_IoViewObject* row = GetTypeObject()) m_StrTitle = row->m_StrMenuText;
  if (m_pMerchXml) m_StrTitle += u" " + m_pMerchXml->m_StrMerchName;
}

void CIoViewMainMonitoring::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  UpdateFrameTitle();
}

void CIoViewMainMonitoring::RequestViewData() {
  if (HasPanelWindow()) m_pPanel->RequestMonitorData();
}

bool CIoViewMainMonitoring::OnUiUpdateMsg() {
  if (!HasPanelWindow()) return false;
  m_pPanel->OnLanguageChanged();
  return true;
}

void CIoViewMainMonitoring::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (!HasPanelWindow()) return;
  if (iKind == 0) m_pPanel->OnFontChanged();
  if (iKind == 1) m_pPanel->RefreshColors();
  if (iKind == 2) m_pPanel->OnSkinChanged();
}

// ---- the data centre ----

void CIoViewMainMonitoring::OnVDataForceUpdate() {
  // The flag is set only once a panel window exists, so a call that comes too early doesn't use up
  // the single refresh.
  if (!HasPanelWindow() || m_bOnce) return;
  m_bOnce = true;
  m_pPanel->RefreshColors();
}

void CIoViewMainMonitoring::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  // The type tag is compared before the dynamic_cast, so other messages are turned away cheaply.
  // Replies and server pushes share one handler.
  if (!pMsg || pMsg->m_eCommType != ECTRespPlugIn || !HasPanelWindow()) return;
  const auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(pMsg);
  if (p && (p->m_eCommTypePlugIn == ECTPIRespMainMonitor || p->m_eCommTypePlugIn == ECTPIPushMainMonitor))
    m_pPanel->OnMonitorData(pMsg);
}

bool CIoViewMainMonitoring::IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) {
  if (CIoViewBase::IsAttendMerchData(pMerch, uiDataKinds)) return true;
  // Besides what the base class attends to, realtime prices are wanted for each merch in the
  // panel's range; those updates then arrive in OnVDataRealtimePriceUpdate.
  return (uiDataKinds & EDKFRealtimePrice) && HasPanelWindow() && m_pPanel->IsInRange(pMerch);
}

void CIoViewMainMonitoring::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (HasPanelWindow()) m_pPanel->OnRangeQuote(pMerch);
}

bool CIoViewMainMonitoring::RequestPanelData(CMmiCommBase* pReq, bool bForce) {
  return DoRequestViewData(pReq, bForce, true);
}

void CIoViewMainMonitoring::RefreshRangePrices() {
  // The attended merchs are cleared before the new range prices are requested, so the old list
  // does not carry over.
  ClearAttendMerchs();
  if (HasPanelWindow()) m_pPanel->RequestRangePrices(-1, CString());
}

void CIoViewMainMonitoring::RequestFinanceFile(CMerch* pMerch) {
  if (!pMerch) return;
  CMmiReqPublicFile req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrMerchCode = pMerch->m_StrMerchCode;
  req.m_ePublicFileType = EPFTFinance;
  req.m_uiFileParam = 0;
  DoRequestViewData(&req, true, true);
}

// ---- the floating window ----

BEGIN_MESSAGE_MAP(CDlgImmediateMonitoring, CDialog)
ON_WM_SHOWWINDOW()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgImmediateMonitoring::CDlgImmediateMonitoring(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgImmediateMonitoring::~CDlgImmediateMonitoring() {
  // The window must go while this is still the most derived class: its OnDestroy then runs and
  // takes down the view's window before the view is deleted. In the base destructor that handler
  // would no longer be reached.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  delete m_pView;
  m_pView = nullptr;
}

// An existing window counts as success and pParent is then ignored. Otherwise Create runs
// OnInitDialog before it returns.
bool CDlgImmediateMonitoring::CreateWindowOnce(CWnd* pParent) { return m_hWnd || Create(IDD, pParent); }

BOOL CDlgImmediateMonitoring::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pView = new CIoViewMainMonitoring;
  if (CQintorDoc* doc = GetAppDocument()) m_pView->SetCenterManager(doc->m_pAbsCenterManager);
  m_pView->SetDialogMode(1);
  const CRect empty(0, 0, 0, 0);
  if (!m_pView->Create(WS_CHILD | WS_VISIBLE, this, &empty, kViewId)) {
    // With the pointer cleared, the remaining steps and later messages treat the dialog as having
    // no view.
    delete m_pView;
    m_pView = nullptr;
  }
  SetWindowText(LgTranslateText(u"dlgImmediateMonitroing_1", u"即时监察"));
  ModifyStyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
  // 855 x 500 is the outer size; the view gets the smaller client rectangle, read after the
  // resize.
  SetWindowPos(nullptr, 0, 0, 855, 500, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow();
  CRect rc;
  GetClientRect(&rc);
  if (m_pView) m_pView->MoveWindow(&rc);
  // Comes last because it needs the panel window, which exists only once the view has been
  // created.
  WatchFirstStockMarket();
  return TRUE;
}

void CDlgImmediateMonitoring::WatchFirstStockMarket() {
  CDlgMainMontiorInfo* panel = m_pView && m_pView->HasPanelWindow() ? m_pView->GetPanel() : nullptr;
  CQintorDoc* doc = GetAppDocument();
  // An already chosen range or a running watch is left alone. Since m_bRunning is false past this
  // point, ToggleMonitoring below can only start the watch.
  if (!panel || panel->m_iRangeId != -1 || panel->m_bRunning || !doc || !doc->m_pAbsCenterManager) return;
  // opened with nothing chosen: the first A-share market, its hits of the day so far and then as they come
  for (CBreed* breed : doc->m_pAbsCenterManager->GetMerchManager().m_BreedListPtr) {
    if (!breed) continue;
    for (CMarket* market : breed->m_MarketListPtr) {
      if (!market || market->m_MarketInfo.m_iMarketType != 1 || market->m_MerchsPtr.GetSize() == 0) continue;
      panel->m_iRangeKind = 0;
      panel->m_iRangeId = market->m_MarketInfo.m_iMarketId;
      panel->m_StrRangeName = LgConvertTS(market->m_MarketInfo.m_StrCnName);
      panel->m_aRangeMerchs.RemoveAll();
      // The range fields are written to the controls before the start, so the controls show what
      // is being watched.
      panel->WriteControls();
      panel->ToggleMonitoring();
      // Leaves both loops; going on would toggle the monitoring again at the next matching market.
      return;
    }
  }
}

void CDlgImmediateMonitoring::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the view exists.
  if (m_pView && m_pView->m_hWnd) m_pView->MoveWindow(0, 0, cx, cy, TRUE);
  Invalidate();
}

void CDlgImmediateMonitoring::OnPaint() { CPaintDC dc(this); }

// Centred on its owner before it is shown: a window manager places the window where it is when it is mapped
// and may keep it there whatever moves come after.
void CDlgImmediateMonitoring::OnShowWindow(BOOL bShow, UINT nStatus) {
  if (bShow) CenterWindow();
  CDialog::OnShowWindow(bShow, nStatus);
}

void CDlgImmediateMonitoring::OnDestroy() {
  if (m_pView && m_pView->m_hWnd) m_pView->DestroyWindow();
  CDialog::OnDestroy();
}

BOOL CDlgImmediateMonitoring::PreTranslateMessage(MSG* pMsg) {
  // Swallowed for each window whose messages pass through here, so no control sees the right
  // button go down.
  if (pMsg->message == WM_RBUTTONDOWN) return TRUE;
  // Escape hides the window wherever its focus is (the lists take every key themselves)
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    // Hidden, not destroyed: the view and panel keep their state, and CreateWindowOnce returns
    // true without building anything.
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

bool CDlgImmediateMonitoring::UiNotifyUpdate() {
  if (m_hWnd) SetWindowText(LgTranslateText(u"dlgImmediateMonitroing_1", u"即时监察"));
  return false;
}

void CDlgImmediateMonitoring::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  // Of the skin notifications only kind 2 sets the title again.
  if (static_cast<int>(eKind) == 2) UiNotifyUpdate();
}
