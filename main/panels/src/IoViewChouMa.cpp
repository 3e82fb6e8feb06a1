// The chip view's model: the registry row, the K-line link, the calculation
// and the workspace element.
#include "IoViewChouMa.h"

#include <cstring>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "ChouMaParamFile.h"
#include "DlgChouMaSetting.h"
#include "FinanceData.h"
#include "IoViewKLine.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchNodeUserData.h"
#include "MmiReqQuote.h"
#include "ReportScheme.h"
#include "StringHelper.h"

// Keeps a price distribution in step with a linked K-line view. NotifyChouMaViews hands cursor,
// axis and bar changes to the chip views in the same frame and group; these copy the bars and
// price axis into members. CalcChouMa turns bars, circulating shares and the current parameters
// into m_mapResult, which the painting code reads. Work that cannot be done yet is marked in
// m_bCalcPending and picked up by the next paint. The link in m_pKLineView has to be set before
// bars or axis are accepted.
IMPLEMENT_DYNCREATE(CIoViewChouMa, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewChouMa, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

void LoadParamFile(T_ChouMaParam& Param) { LoadChouMaParam(GetChouMaParamPath(), Param); }

// Views recalculate before the file is written, so a failed save costs only the stored copy and
// ends in a warning. They read GetChouMaParam() and not Param, so the new values must already be
// in force when this hook runs.
void OnParamChanged(const T_ChouMaParam& Param) {
  if (CMainFrame* f = CMainFrame::GetInstance()) {
    // Iterating the live array by reference works here because OnChouMaParamChanged only
    // calculates and invalidates, and opens or closes no view.
    const CArray<CIoViewBase*>& views = f->GetIoViews();
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (auto* v = dynamic_cast<CIoViewChouMa*>(views[i])) v->OnChouMaParamChanged();
  }
  const std::string path = GetChouMaParamPath();
  if (!SaveChouMaParam(path, Param))
    LgPromptBox(LgTranslateText(u"IoViewChouMa_save_0", u"筹码分布参数无法保存到文件: ") + qtstr::FromUtf8(path),
                MB_OK | MB_ICONWARNING);
}

// The initialiser is run for its side effects during static initialisation. Its order relative to
// statics of other source files is undefined, so the three registration calls must not depend on
// those being constructed.
const bool s_bRegistered = [] {
  SetChouMaParamHooks({&LoadParamFile, &OnParamChanged});
  CIoViewKLine::SetCursorLinkSink(&CIoViewChouMa::NotifyChouMaViews);
  return SetIoViewTypeClass(CIoViewChouMa::kCommandId, RUNTIME_CLASS(CIoViewChouMa));
}();

}  // namespace

CIoViewChouMa::CIoViewChouMa() = default;
CIoViewChouMa::~CIoViewChouMa() = default;

int CIoViewChouMa::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // Cells are 16 pixels wide and black is the mask colour, so black pixels come out transparent.
  // The result is not tested here because DrawButtons checks the handle and draws frames instead.
  m_ImageButtons.Create(515, 16, 0, RGB(0, 0, 0));
  return 0;
}

// ---- the view ----

void CIoViewChouMa::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The same pointer counts as no change. A new merch is only stored and repainted; the
  // distribution is recalculated when bars, axis, cursor time, parameters or finance data change.
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetAttendMerch(pMerch, 3);
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  if (m_hWnd) Invalidate();
}

bool CIoViewChouMa::FromXml(TiXmlElement* pElement) {
  if (!pElement) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  if (std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || std::strcmp(type, "IoViewChouMa") != 0) return false;
  // QueryIntAttribute leaves its target alone when the attribute is missing, so -1 remains as the
  // market id in that case.
  int iMarketId = -1;
  pElement->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  // A merch that cannot be found does not fail the load: the view stays without one and the
  // function still returns true. The same holds for the K-line search, which OnSize repeats while
  // no link exists.
  if (CMerch* m = FindMerchByKey(iMarketId, StrCode)) OnVDataMerchChanged(iMarketId, StrCode, m);
  FindKLineView();
  return true;
}

CString CIoViewChouMa::ToXml() {
  // the common attributes go through the XML library, so names are escaped
  TiXmlElement e = StartXml();
  return FinishXml(e) + u"\n";
}

// Element name and type string must equal what FromXml compares, or a newly created view could not
// be loaded from this text.
CString CIoViewChouMa::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewChouMa");
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  TiXmlPrinter p;
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

void CIoViewChouMa::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  if (m_pMerchXml) title += u" " + m_pMerchXml->m_StrMerchName;
  (void)title;  // the child frame keeps no title of its own
}

void CIoViewChouMa::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (m_hWnd) SetFocus();
  UpdateFrameTitle();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewChouMa::OnIoViewDeactive() {
  m_bActive = 0;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The lock is a flag and not a counter: two calls to LockRedraw are undone by one UnlockRedraw.
// WM_SETREDRAW with TRUE does not repaint by itself, so a caller that changed something while
// locked must also invalidate.
void CIoViewChouMa::LockRedraw() {
  if (m_bLockRedraw) return;
  m_bLockRedraw = 1;
  if (m_hWnd) SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewChouMa::UnlockRedraw() {
  if (!m_bLockRedraw) return;
  m_bLockRedraw = 0;
  if (m_hWnd) SendMessage(WM_SETREDRAW, TRUE, 0);
}

// The finance file carries the circulating shares CalcChouMa needs as capital. Its arrival is
// handled in OnVDataPublicFileUpdate, which recalculates.
void CIoViewChouMa::RequestViewData() {
  if (!m_pMerchXml) return;
  CMmiReqPublicFile finance;
  finance.m_iMarketId = m_pMerchXml->m_iMarketId;
  finance.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  finance.m_ePublicFileType = EPFTFinance;
  DoRequestViewData(&finance, false, true);
}

bool CIoViewChouMa::OnUiUpdateMsg() {
  if (m_hWnd) Invalidate();
  return false;
}

void CIoViewChouMa::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if ((iKind == 0 || iKind == 2) && m_hWnd) RecalcLayout();
}

void CIoViewChouMa::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (!pMerch || pMerch != m_pMerchXml || iFileType != EPFTFinance) return;
  CalcChouMa();
  if (m_hWnd) Invalidate();
}

void CIoViewChouMa::OnChouMaParamChanged() {
  if (!m_pMerchXml) return;
  CalcChouMa();
  if (m_hWnd) Invalidate();
}

// ---- the K-line link ----

void CIoViewChouMa::FindKLineView() {
  // An existing link is kept. The nearest view is tried first, then the views of the owning
  // manager in index order.
  if (m_pKLineView) return;
  CIoViewKLine* found = nullptr;
  if (CMainFrame* f = CMainFrame::GetInstance())
    found = dynamic_cast<CIoViewKLine*>(f->FindNearestIoView(33352, this, true, false, true, true, true));
  // The exact runtime class comparison makes the static_cast valid, and it also passes over
  // classes derived from CIoViewKLine.
  if (!found)
    if (CIoViewManager* m = GetOwnerManager())
      for (int i = 0; i < m->GetIoViewCount() && !found; ++i)
        if (CIoViewBase* v = m->GetIoView(i); v && v->GetRuntimeClass() == RUNTIME_CLASS(CIoViewKLine))
          found = static_cast<CIoViewKLine*>(v);
  if (found) AttachKLineView(found);
}

void CIoViewChouMa::AttachKLineView(CIoViewKLine* pView) {
  if (!pView) return;
  // The pointer must be set first, since both calls below ignore a view that is not the linked
  // one. Bars go before the axis because SyncKLineAxis may calculate at once from m_aKLines.
  m_pKLineView = pView;
  CopyKLines(pView);
  SyncKLineAxis(pView);
}

void CIoViewChouMa::CopyKLines(CIoViewKLine* pView) {
  if (!pView || pView != m_pKLineView) return;
  T_MerchNodeUserData* node = pView->GetMainNode();
  if (!node) return;
  m_aKLines.Copy(node->m_aKLinesFull);
  // The calculation is deferred to PaintAll, so several bar updates between two paints cost one
  // calculation.
  m_bCalcPending = 1;
  if (m_hWnd) Invalidate();
}

void CIoViewChouMa::SyncKLineAxis(CIoViewKLine* pView) {
  if (!pView || pView != m_pKLineView || !pView->m_hWnd) return;
  CChartRegion* region = pView->GetMainRegion();
  CChartCurve* curve = region ? region->GetDependentCurve() : nullptr;
  CPriceToAxisYObject axis;
  if (!curve || !curve->GetAxisYCalcObject(axis)) return;
  m_AxisObject = axis;
  // The two windows have different client origins, so the rectangle is kept in screen coordinates
  // and RecalcLayout maps it into this window.
  CRect rc = region->GetRectCurves();
  pView->ClientToScreen(&rc);
  m_RectKLineRegion = rc;
  float top = 0.f, bottom = 0.f;
  // Both ends must convert before either is stored, which keeps maximum and minimum from the same
  // axis state.
  if (axis.AxisYToPriceY(axis.GetAxisMax(), top) && axis.AxisYToPriceY(axis.GetAxisMin(), bottom)) {
    m_fPriceMax = top;
    m_fPriceMin = bottom;
  }
  // Without a window the axis and prices are still remembered. Otherwise the layout must precede
  // the calculation, because CalcChouMa refuses a chart without height.
  if (!m_hWnd) return;
  RecalcLayout();
  CalcChouMa();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewChouMa::OnKLineCursorMoved(CIoViewKLine* pView, float fPrice, int iTime) {
  if (!pView || pView != m_pKLineView) return;
  // Only another bar time changes which bars count and needs a recalculation. A time of 0, or the
  // time already analysed, merely moves the price and redraws one text line.
  if (iTime != 0 && iTime != m_iAnalysedTime) {
    m_fCursorPrice = fPrice;
    m_iAnalysedTime = iTime;
    CalcChouMa();
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return;
  }
  SetCursorPrice(fPrice);
}

void CIoViewChouMa::SetCursorPrice(float fPrice) {
  if (fPrice == m_fCursorPrice) return;
  m_fCursorPrice = fPrice;
  if (m_hWnd && IsWindowVisible()) DrawCursorProfitLine(nullptr);
}

void CIoViewChouMa::NotifyChouMaViews(const T_KLineCursorLink& Link) {
  auto* kline = dynamic_cast<CIoViewKLine*>(Link.pView);
  if (!kline || !kline->m_hWnd || !::IsWindow(kline->m_hWnd)) return;
  CMPIChildFrame* frame = kline->GetParentChildFrame();
  const int group = kline->GetGroupId();
  CMainFrame* main = CMainFrame::GetInstance();
  if (!frame || group < 0 || !main) return;
  // a copy: a reaction may open or close views
  CArray<CIoViewBase*> views;
  views.Copy(main->GetIoViews());
  for (INT_PTR i = 0; i < views.GetSize(); ++i) {
    auto* chip = dynamic_cast<CIoViewChouMa*>(views[i]);
    // groups are matched by equality: group 3 does not follow group 1
    if (!chip || !chip->m_hWnd || chip->GetParentChildFrame() != frame || chip->GetGroupId() != group) continue;
    switch (Link.iKind) {
      case ECNAttach: chip->AttachKLineView(kline); break;
      case ECNAxisChanged: chip->SyncKLineAxis(kline); break;
      case ECNCursorMoved: chip->OnKLineCursorMoved(kline, Link.fPrice, Link.iTime); break;
      case ECNKLineChanged:
      case ECNCursorLeft: chip->CopyKLines(kline); break;
      default: break;
    }
  }
}

// ---- the calculation ----

void CIoViewChouMa::CalcChouMa() {
  if (!m_pMerchXml) return;
  // A hidden view does no work but remembers that it owes a calculation, which PaintAll makes up
  // for.
  if (!m_hWnd || !IsWindowVisible()) {
    m_bCalcPending = 1;
    return;
  }
  // Returning here leaves m_bCalcPending as it was, so a pending calculation is tried again once
  // chart and price range are usable.
  if (m_RectChart.Height() <= 0 || !(m_fPriceMax - m_fPriceMin > 0)) return;
  m_bCalcPending = 0;
  float capital = 0.f;
  // bars count their volumes in shares, as the float is counted: a bar turns over volume / float
  if (m_pMerchXml->m_pFinanceDataNew) capital = m_pMerchXml->m_pFinanceDataNew->GetCirculatingShares();
  m_fUsedCapital = capital;
  const int n = static_cast<int>(m_aKLines.GetSize());
  if (n == 0) {
    m_mapResult.clear();
    // Indexing creates an empty entry 0. PaintAll then finds the entry but no slots and draws no
    // distribution.
    m_mapResult[0];
    m_iUsedBars = 0;
    return;
  }
  int last = static_cast<int>(CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(
      m_aKLines, CGmtTime(static_cast<int64_t>(m_iAnalysedTime))));
  // A time that matches no bar falls back to the newest one, and m_iAnalysedTime follows so that
  // the date shown fits the bars used.
  if (last < 0 || last >= n) {
    last = n - 1;
    m_iAnalysedTime = static_cast<int>(m_aKLines[last].m_TimeCurrent.GetTime());
  }
  // The window ends at the analysed bar and reaches back at most kMaxBars. If kMaxBars were 100
  // and last 249, count would be 100 and first 150, covering bars 150 to 249.
  const int count = std::min(last + 1, kMaxBars);
  const int first = last + 1 - count;
  m_iUsedBars = count;
  const T_ChouMaParam param = GetChouMaParam();
  T_ChouMaCalcParam calc;
  calc.m_iType = param.iAlgorithm;
  calc.m_fDecay = param.fDecay;
  calc.m_fRate = param.fDefaultTurnover;
  calc.m_uiSlots = static_cast<uint32_t>(param.iFourth);
  const CKLine* bars = m_aKLines.GetData() + first;
  switch (m_iMode) {
    case ECMAll: CalcChouMaFenBu(bars, count, capital, {0}, &calc, m_mapResult); break;
    case ECMFar:
      CalcChouMaFenBu(bars, count, capital, std::vector<int>(param.aFarPeriods.begin(), param.aFarPeriods.end()), &calc,
                      m_mapResult);
      break;
    default:
      CalcChouMaFenBuRecent(bars, count, capital,
                            std::vector<int>(param.aNearPeriods.begin(), param.aNearPeriods.end()), &calc, m_mapResult);
      break;
  }
}

const CKLine* CIoViewChouMa::AnalysedBar() const {
  const int n = static_cast<int>(m_aKLines.GetSize());
  if (n == 0) return nullptr;
  const long i = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(
      m_aKLines, CGmtTime(static_cast<int64_t>(m_iAnalysedTime)));
  return &m_aKLines[(i >= 0 && i < n) ? i : n - 1];
}

int CIoViewChouMa::PriceDecimals() const { return m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2; }
