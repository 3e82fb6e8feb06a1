// The self-selected block view: the report or the add-stocks panel.
#include "IoViewUserBlockManager.h"

#include <cstring>

#include "AbsCenterManager.h"
#include "DefaultElement.h"
#include "IoViewTypes.h"
#include "MainFrm.h"
#include "Merch.h"
#include "QintorDoc.h"
#include "ReportBlockDesc.h"
#include "TextStandIn.h"

// Keeps two child views in one client area, a report on the user's default block and a text panel,
// and shows the report while that block holds merchs and the panel while it is empty. OnCreate
// builds both children and opens the block in the report, and UpdateShownView, run on each resize,
// makes the choice. Activation, merch lookup and merch location go to the child that GetShownView
// picks. Fonts and colours belong to this view and are pushed down to the children, so a change
// here must be followed by CopyFaceToInnerViews.
IMPLEMENT_DYNCREATE(CIoViewUserBlockManager, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewUserBlockManager, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The initialiser runs at static initialisation, which ties type 33416 to this class without any
// explicit call; the bool exists to carry that call.
const bool s_bUserBlockViewRegistered = SetIoViewTypeClass(33416, RUNTIME_CLASS(CIoViewUserBlockManager));

// Stands in for the add-stocks panel until it is built: it says how to add.
class CAddUserBlockStandIn : public CTextStandInView {
 protected:
  CString StandInText() override { return u"自选股为空，请添加自选股"; }
};

}  // namespace

// The panel object exists from construction on, which is why later methods test its window handle
// but not the pointer. The observer registration is undone in the destructor.
CIoViewUserBlockManager::CIoViewUserBlockManager() : m_pPanel(std::make_unique<CAddUserBlockStandIn>()) {
  CUserBlockManager::Instance()->AddObserver(this);
}

// Observing ends first, so no block notification reaches a view whose children are going away. The
// handle tests cover a view that was destroyed without its child windows having been created.
CIoViewUserBlockManager::~CIoViewUserBlockManager() {
  CUserBlockManager::Instance()->DelObserver(this);
  if (m_Report.m_hWnd) m_Report.DestroyWindow();
  if (m_pPanel && m_pPanel->m_hWnd) m_pPanel->DestroyWindow();
}

int CIoViewUserBlockManager::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // The children get their centre manager before their windows are created. Without a document or
  // a manager both windows are still made, but the block's buttons stay off.
  if (GetAppDocument() && m_pCenterManager) {
    m_Report.SetCenterManager(m_pCenterManager);
    m_pPanel->SetCenterManager(m_pCenterManager);
    m_pPanel->SetOwnerManager(GetOwnerManager());
  }
  const CRect empty(0, 0, 0, 0);
  m_Report.Create(0x50000100, this, &empty, kReportId);
  if (m_Report.m_hWnd && GetAppDocument() && m_pCenterManager)
    m_Report.SetShowUserBlock(true);  // the block's buttons under its rows, no tab bar
  m_pPanel->Create(0x40000100, this, &empty, kPanelId);
  CopyFaceToInnerViews();
  OpenDefaultBlock();
  return 0;
}

// Needs the report's window, so OnCreate calls it after creating the report; without the window it
// does nothing.
void CIoViewUserBlockManager::OpenDefaultBlock() {
  if (!m_Report.m_hWnd) return;
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTUser;
  d.m_StrBlockName = CUserBlockManager::GetDefaultUserOptionsBlockName();
  m_Report.OpenBlock(d);
}

// Assigns the values once and sets up no link, so it has to run again after each change of face:
// on creation, after a skin update and after reading the XML.
void CIoViewUserBlockManager::CopyFaceToInnerViews() {
  for (CIoViewBase* v : {static_cast<CIoViewBase*>(&m_Report), m_pPanel.get()}) {
    for (int i = 0; i < ESCCount; ++i) v->m_aIoViewColor[i] = m_aIoViewColor[i];
    for (int i = 0; i < ESFCount; ++i) v->m_aIoViewFont[i] = m_aIoViewFont[i];
  }
}

// IsWindowVisible also looks at the parent windows. While this view itself is hidden the report
// therefore does not count as shown, and the panel is returned.
CIoViewBase* CIoViewUserBlockManager::GetShownView() {
  if (m_Report.m_hWnd && m_Report.IsWindowVisible()) return &m_Report;
  return m_pPanel.get();
}

// A missing block, a failed query or a missing child window leaves the display as it was. Only a
// successful query with no merchs leads to the panel.
void CIoViewUserBlockManager::UpdateShownView() {
  const CString name = CUserBlockManager::GetDefaultUserOptionsBlockName();
  CUserBlockManager* u = CUserBlockManager::Instance();
  if (!u->GetBlock(name)) return;
  CArray<CMerch*, CMerch*> merchs;
  if (!u->GetMerchsInBlock(name, merchs)) return;
  if (!m_Report.m_hWnd || !m_pPanel->m_hWnd) return;
  // The child going out is deactivated before it is hidden, and the one coming in is shown before
  // it is activated.
  if (merchs.GetSize() > 0) {
    m_pPanel->OnIoViewDeactive();
    m_pPanel->ShowWindow(SW_HIDE);
    m_Report.ShowWindow(SW_SHOW);
    m_Report.OnIoViewActive();
    m_Report.DelayRequestRealtimeData();
  } else {
    // The focus is read before anything is hidden, because hiding the report can change it.
    // IsChild does not count the window itself, hence the separate comparison with the report's
    // own handle.
    const HWND focus = ::GetFocus();
    const bool hadFocus = focus && (focus == m_Report.m_hWnd || ::IsChild(m_Report.m_hWnd, focus));
    m_pPanel->ShowWindow(SW_SHOW);
    m_pPanel->OnIoViewActive();
    m_Report.OnIoViewDeactive();
    m_Report.ShowWindow(SW_HIDE);
    // the keys go on to the shown view (the keyboard spirit opens from there), not to the hidden report
    if (hadFocus) SetFocus();
  }
}

void CIoViewUserBlockManager::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  CRect rc;
  GetClientRect(&rc);
  // An empty client area, as when minimised, keeps the children's last size; the choice of child
  // is still refreshed.
  if (!rc.IsRectEmpty()) {
    if (m_Report.m_hWnd) m_Report.MoveWindow(&rc, TRUE);
    if (m_pPanel->m_hWnd) m_pPanel->MoveWindow(&rc, TRUE);
  }
  UpdateShownView();
}

void CIoViewUserBlockManager::OnPaint() {
  // The paint DC has to be constructed even though nothing is drawn with it: it validates the
  // update region, and without that WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (IsInViewSizing() || IsFrozen())
    LockRedraw();
  else
    UnlockRedraw();
}

// ---- the view ----

void CIoViewUserBlockManager::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A null merch leaves the stored merch, market and code untouched, so a code that cannot be
  // resolved does not wipe the last good one.
  if (!pMerch || pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewUserBlockManager::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (CIoViewBase* v = GetShownView()) v->OnIoViewActive();
  CIoViewBase::OnIoViewActive();
  UpdateFrameTitle();
  Invalidate();
}

void CIoViewUserBlockManager::OnIoViewDeactive() {
  m_bActive = 0;
  if (CIoViewBase* v = GetShownView()) v->OnIoViewDeactive();
  Invalidate();
}

void CIoViewUserBlockManager::OnIoViewShowing() {
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->RequestUserBlockSync();
}

CMerch* CIoViewUserBlockManager::FindNextMerch(CMerch* pMerch, int bPrevious) {
  if (CIoViewBase* v = GetShownView()) return v->FindNextMerch(pMerch, bPrevious);
  return CIoViewBase::FindNextMerch(pMerch, bPrevious);
}

void CIoViewUserBlockManager::LocateMerch(CMerch* pMerch) {
  if (CIoViewBase* v = GetShownView()) v->LocateMerch(pMerch);
}

CMerch* CIoViewUserBlockManager::GetIoViewMerch() {
  if (CIoViewBase* v = GetShownView()) return v->GetIoViewMerch();
  return m_pMerchXml;
}

CMerch* CIoViewUserBlockManager::GetCurrentMerch() {
  CIoViewBase* v = GetShownView();
  CMerch* m = v ? v->GetCurrentMerch() : nullptr;
  // Falls back to the stored merch when the shown child has none, unlike GetIoViewMerch, which
  // passes on the child's answer even when it is null.
  return m ? m : m_pMerchXml;
}

void CIoViewUserBlockManager::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 2 means both others: each child gets 0 and then 1. Kinds outside 0 to 2 stop after the
  // base class.
  if (iKind < 0 || iKind > 2) return;
  for (CIoViewBase* v : {static_cast<CIoViewBase*>(&m_Report), m_pPanel.get()}) {
    if (iKind == 0) v->OnSkinUpdateMsg(0);
    if (iKind == 1) v->OnSkinUpdateMsg(1);
    if (iKind == 2) v->OnSkinUpdateMsg(0), v->OnSkinUpdateMsg(1);
  }
  // Copied after the children have handled the message, so this view's fonts and colours win over
  // what they loaded themselves.
  if (iKind != 0) CopyFaceToInnerViews();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The element name and view type are checked before anything is changed, so a foreign element
// returns false with the view intact. The face is copied to the children near the end, once fonts
// and colours have been read.
bool CIoViewUserBlockManager::FromXml(TiXmlElement* e) {
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  int v = 0;
  if (e->QueryIntAttribute("tabClassId", &v) == TIXML_SUCCESS) {
    m_iTabClassId = v;
    if (m_Report.m_hWnd) m_Report.SelectTabClass(v);
  }
  if (e->QueryIntAttribute("DBClickNewChart", &v) == TIXML_SUCCESS) m_bDblClickNewChart = v ? 1 : 0;
  // Stays -1 when the element has no market attribute.
  int iMarketId = -1;
  e->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = e->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  OnVDataMerchChanged(iMarketId, StrCode, FindMerchByKey(iMarketId, StrCode));
  CopyFaceToInnerViews();
  if (m_Report.m_hWnd) m_Report.DelayRequestRealtimeData();
  return true;
}

CString CIoViewUserBlockManager::ToXml() {
  TiXmlElement e = StartXml();
  // The tab names set by StartXml are dropped here; the two attributes added below are the ones
  // FromXml reads back.
  e.RemoveAttribute(GetXmlElmAttrTabName());
  e.RemoveAttribute(GetXmlElmAttrTabTradName());
  e.SetAttribute("tabClassId", m_iTabClassId);
  e.SetAttribute("DBClickNewChart", m_bDblClickNewChart ? 1 : 0);
  return FinishXml(e) + u"\n";
}

CString CIoViewUserBlockManager::GetDefaultXml() { return DefaultElementOf("IoViewUserBlockManager"); }
