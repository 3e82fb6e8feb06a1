/*
 * Lays out and paints one pane of a chart: curves, user drawings, grid, frame, title row with
 * buttons, and the texts of axis strips. PrepareDraw must run before Draw, because it settles the
 * value ranges and axes that Draw reads. DrawTitle works apart from Draw and records the button
 * rectangles that later hit tests use. An axis strip is the same class, but takes its divisions
 * from a source region. The region owns its curves and drawings and deletes them, while its data
 * source and dependent regions are only referred to. Title and button changes set a draw flag
 * instead of painting at once.
 */
#include "ChartRegion.h"

#include "ChartDrawer.h"
#include "ChartRegionData.h"
#include "CurveGeometry.h"
#include "IIoViewBase.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"
#include "SelfDrawCurve.h"
#include "FloatFormat.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

CChartRegion::CChartRegion(CRegionViewParam* pViewParam, CChartRegion** pOwnerSlot, const CString& StrName,
                           uint32_t uiFlag)
    : CRegion(pViewParam, StrName, uiFlag) {
  // The slot is filled during construction, so the caller's pointer is set as soon as the region
  // exists; a null slot is allowed.
  if (pOwnerSlot) *pOwnerSlot = this;
}

CChartRegion::~CChartRegion() { Destruct(); }

// The drag ends and the hover pointer is dropped before the curves they may refer to are deleted.
// The lists are emptied after the deletes, so a later run, such as the one from the destructor,
// finds nothing to free twice. The base class part comes last, after the view parameter has been
// used.
void CChartRegion::Destruct() {
  EndDrag();
  m_pHoverCurve = nullptr;
  // The view parameter is shared between regions, so a placement going on in another region is
  // left alone.
  if (CRegionViewParam* vp = GetViewParam(); vp && vp->GetMovingRegion() == this) {
    vp->SetMovingSelfDraw(nullptr, nullptr);
    vp->SetStateWord(vp->GetStateWord() & ~CHART_STATE_PLACING);
  }
  for (CChartCurve* c : m_aCurves) delete c;
  m_aCurves.clear();
  for (CSelfDrawCurve* d : m_aSelfDraws) delete d;
  m_aSelfDraws.clear();
  m_aBtns.clear();
  m_aYDependents.clear();
  m_pDataSource = nullptr;
  CRegion::Destruct();
}

// Null when there is no view parameter or it is of another type; callers have to test the result.
CChartRegionViewParam* CChartRegion::GetChartViewParam() const {
  return dynamic_cast<CChartRegionViewParam*>(GetViewParam());
}

// The region keeps ownership of the returned curve: free it through RemoveCurve, not with delete,
// or the list keeps a dead pointer.
CChartCurve* CChartRegion::CreateCurve(uint32_t uiFlag) {
  auto* c = new CChartCurve(*this, uiFlag);
  m_aCurves.push_back(c);
  return c;
}

CChartCurve* CChartRegion::GetCurve(int i) const {
  return i >= 0 && i < GetCurveNum() ? m_aCurves[size_t(i)] : nullptr;
}

// The pointer is compared before anything reads through it, so null or a curve of another region
// just gives false. On true the curve is gone and the caller's pointer is dead.
bool CChartRegion::RemoveCurve(CChartCurve* pCurve) {
  auto it = std::find(m_aCurves.begin(), m_aCurves.end(), pCurve);
  if (it == m_aCurves.end()) return false;
  m_aCurves.erase(it);
  // nothing keeps pointing at it
  if (m_pDragCurve == pCurve) EndDrag();
  if (m_pHoverCurve == pCurve) m_pHoverCurve = nullptr;
  // The picked curve is held in the chart data, outside this region, so it has to be cleared here
  // before the delete.
  if (IChartRegionData* data = GetChartData(); data && data->m_pCurvePick == pCurve) data->m_pCurvePick = nullptr;
  delete pCurve;
  return true;
}

// Finds the curve that sets the Y scale. A region with another data source asks that one, so an
// axis strip gets the curve of the pane it serves; the chain of sources must therefore end.
// Otherwise the curve flagged as axis wins, then the first curve, then null.
CChartCurve* CChartRegion::GetDependentCurve() const {
  if (m_pDataSource && m_pDataSource != this) return m_pDataSource->GetDependentCurve();
  for (CChartCurve* c : m_aCurves)
    if (c->CheckFlag(CHART_CURVE_AXIS)) return c;
  return m_aCurves.empty() ? nullptr : m_aCurves.front();
}

void CChartRegion::AddYDependentRegion(CChartRegion* pRegion) {
  if (!pRegion || pRegion == this) return;
  // Each region is listed once, which keeps the index access free of repeats.
  if (std::find(m_aYDependents.begin(), m_aYDependents.end(), pRegion) == m_aYDependents.end())
    m_aYDependents.push_back(pRegion);
}

void CChartRegion::RemoveYDependentRegion(CChartRegion* pRegion) {
  m_aYDependents.erase(std::remove(m_aYDependents.begin(), m_aYDependents.end(), pRegion), m_aYDependents.end());
}

CChartRegion* CChartRegion::GetYDependentRegion(int i) const {
  return i >= 0 && i < GetYDependentRegionNum() ? m_aYDependents[size_t(i)] : nullptr;
}

// Gives the curves one shared range so they can be compared on the same scale. Curves of 10 to 20
// and 15 to 30 both get 10 to 30, while a curve flagged CHART_CURVE_NORANGE keeps its own range
// and doesn't widen the others. Returns false when no curve contributes to the shared range.
bool CChartRegion::CalcYRange() {
  bool any = false;
  float lo = 0.f, hi = 0.f;
  for (CChartCurve* c : m_aCurves) {
    float cmin = 0.f, cmax = 0.f;
    if (!c->CalcY(cmin, cmax)) {
      // Marks the curve as having no range. If other curves give a shared range, the last loop
      // replaces this mark, unless the curve is flagged out of the range.
      c->SetYMinMax(0.f, 0.f, false);
      continue;
    }
    if (c->CheckFlag(CHART_CURVE_NORANGE)) {
      c->SetYMinMax(cmin, cmax);
      continue;
    }
    // The first usable curve sets both ends; comparing it with the starting zeros would stretch a
    // range of 10 to 20 down to 0.
    lo = any ? std::min(lo, cmin) : cmin;
    hi = any ? std::max(hi, cmax) : cmax;
    any = true;
  }
  if (!any) return false;
  for (CChartCurve* c : m_aCurves)
    if (!c->CheckFlag(CHART_CURVE_NORANGE)) c->SetYMinMax(lo, hi);
  return true;
}

// From here on the region uses its own X axis instead of its source's. The raised count lets a
// reader of GetAxisXChanges notice that the axis was replaced.
void CChartRegion::SetAxisX(const CArray<CAxisNode>& aNodes, const CArray<CAxisDivide>& aDivides) {
  m_aAxisNodes.Copy(aNodes);
  m_aAxisXDivides.Copy(aDivides);
  m_bOwnAxisX = true;
  ++m_uAxisXChanges;
}

bool CChartRegion::SetAxisNodeTime(int i, uint32_t iTimeId) {
  // A borrowed axis is not written to through this region. A successful change is made in place
  // and leaves the change count as it is.
  if (!m_bOwnAxisX || i < 0 || i >= m_aAxisNodes.GetSize()) return false;
  m_aAxisNodes[i].m_iTimeId = iTimeId;
  return true;
}

// Count, nodes and divisions follow the same rule, own axis first and then the source's, so the
// three always describe the same axis.
uint64_t CChartRegion::GetAxisXChanges() const {
  if (!m_bOwnAxisX && m_pDataSource && m_pDataSource != this) return m_pDataSource->GetAxisXChanges();
  return m_uAxisXChanges;
}

// The reference is to the live array, whose content changes with the next SetAxisX or PrepareDraw;
// don't hold node pointers across those calls.
const CArray<CAxisNode>& CChartRegion::GetAxisNodes() const {
  if (!m_bOwnAxisX && m_pDataSource && m_pDataSource != this) return m_pDataSource->GetAxisNodes();
  return m_aAxisNodes;
}

const CArray<CAxisDivide>& CChartRegion::GetAxisXDivides() const {
  if (!m_bOwnAxisX && m_pDataSource && m_pDataSource != this) return m_pDataSource->GetAxisXDivides();
  return m_aAxisXDivides;
}

bool CChartRegion::NodePosToRegionX(int iPos, int& iRegionX) const {
  const CArray<CAxisNode>& nodes = GetAxisNodes();
  // On false the output keeps its old value, so callers must test the result or preset it.
  if (iPos < 0 || iPos >= nodes.GetSize()) return false;
  iRegionX = ClientXToRegion(nodes[iPos].m_iCenterPixel);
  return true;
}

bool CChartRegion::RegionXToNodePos(int iRegionX, int& iPos) const {
  const CArray<CAxisNode>& nodes = GetAxisNodes();
  const INT_PTR n = nodes.GetSize();
  if (n == 0) return false;
  // nodes lie left to right: the first whose end is at or past x
  const CAxisNode* first = nodes.GetData();
  const int x = RegionXToClient(iRegionX);
  // The search relies on end pixels in rising order. With ends at 9, 19 and 29, x = 10 gives node
  // 1, a point left of all nodes gives node 0, and x = 40 falls past the end and is taken back to
  // node 2.
  const CAxisNode* it = std::lower_bound(first, first + n, x,
                                         [](const CAxisNode& a, int x) { return a.m_iEndPixel < x; });
  iPos = it == first + n ? int(n - 1) : int(it - first);
  return true;
}

void CChartRegion::ActiveCross(bool bActive) {
  m_bActiveCross = bActive;
  // Switching the cross off also sets the title position to -1, so the titles return to the latest
  // values.
  if (!bActive) {
    m_PtCross = CPoint(-1, -1);
    m_iTitlePos = -1;
  }
}

void CChartRegion::SetSelfDrawType(int iType, IChartRegionData* pData) {
  m_iSelfDrawType = (iType >= 0 && iType < CHART_SELFDRAW_NONE - 1) ? iType : CHART_SELFDRAW_NONE;
  // The data pointer is kept only together with an accepted type, so no stale data stays behind
  // once the type falls back to none.
  m_pSelfDrawData = m_iSelfDrawType == CHART_SELFDRAW_NONE ? nullptr : pData;
}

// ---- titles and buttons ----

void CChartRegion::DrawIndexValueByMouseMove(int x, int y, bool bReset) {
  // Position -1 stands for no chosen bar; DrawTitle then shows the latest values.
  int pos = -1;
  const CRect c = GetRectCurves();
  if (bReset) {
    // A reset returns to the bar under the cross when one is active inside the curves' rectangle,
    // and otherwise to the latest values.
    if (m_bActiveCross && c.PtInRect(m_PtCross)) RegionXToNodePos(ClientXToRegion(m_PtCross.x), pos);
  } else if (c.PtInRect(CPoint(x, y)) || (x >= c.left && x < c.right)) {
    // Only x has to be within the curves' rectangle, so a mouse above or below it still picks the
    // bar in its column.
    RegionXToNodePos(ClientXToRegion(x), pos);
  }
  m_iTitlePos = pos;
  AddDrawFlag(CHART_DRAW_OVERLAY);
}

void CChartRegion::InitIndexBtn() {
  InitIndexBtn({{CHART_BTN_STRATEGY_LOW, u"抄底?大盘战略抄底"}, {CHART_BTN_STRATEGY_HIGH, u"逃顶?大盘战略逃顶"}});
}

// Index buttons and overlay buttons replace each other: setting one kind empties the other. The
// list of checked ids is not touched, so an id that comes back is still checked.
void CChartRegion::InitIndexBtn(const std::map<int, CString>& aExIndex) {
  m_bTitleValid = false;
  m_bIndexBtn = true;
  m_aExIndex = aExIndex;
  m_aExOverlay.clear();
  AddDrawFlag(CHART_DRAW_OVERLAY);
}

void CChartRegion::InitOverlayMerchBtn() {
  T_ExOverlayMerch a{0, u"000001", u"大盘A"}, b{1000, u"399001", u"大盘B"};
  InitOverlayMerchBtn({{CHART_BTN_OVERLAY_FIRST, a}, {CHART_BTN_OVERLAY_FIRST + 1, b}});
}

void CChartRegion::InitOverlayMerchBtn(const std::map<int, T_ExOverlayMerch>& aMerchs) {
  m_bTitleValid = false;
  m_bIndexBtn = true;
  m_aExOverlay.clear();
  // Ids outside the overlay range are dropped without notice.
  for (const auto& [id, m] : aMerchs)
    if (id >= CHART_BTN_OVERLAY_FIRST && id <= CHART_BTN_OVERLAY_LAST) m_aExOverlay[id] = m;
  m_aExIndex.clear();
  AddDrawFlag(CHART_DRAW_OVERLAY);
}

// Accepts only ids of the present extra buttons. An id is added to the checked list only when
// absent, so one erase is enough to uncheck it.
bool CChartRegion::CheckParticularBtnState(int iBtnId, bool bChecked) {
  if (!m_aExIndex.count(iBtnId) && !m_aExOverlay.count(iBtnId)) return false;
  auto it = std::find(m_aChecked.begin(), m_aChecked.end(), iBtnId);
  if (bChecked && it == m_aChecked.end()) m_aChecked.push_back(iBtnId);
  if (!bChecked && it != m_aChecked.end()) m_aChecked.erase(it);
  m_bTitleValid = false;
  AddDrawFlag(CHART_DRAW_OVERLAY);
  return true;
}

// Market and code must both match, as the same code may occur in two markets.
bool CChartRegion::CheckParticularBtnState(const CMerch* pMerch, bool bChecked) {
  if (!pMerch) return false;
  for (const auto& [id, m] : m_aExOverlay)
    if (m.m_iMarketId == pMerch->m_iMarketId && m.m_StrMerchCode == pMerch->m_StrMerchCode)
      return CheckParticularBtnState(id, bChecked);
  return false;
}

bool CChartRegion::IsBtnChecked(int iBtnId) const {
  return std::find(m_aChecked.begin(), m_aChecked.end(), iBtnId) != m_aChecked.end();
}

void CChartRegion::ResetOverMerchBtnState() {
  m_bTitleValid = false;
  // Only ids of present overlay buttons are unchecked; other checked ids stay.
  m_aChecked.erase(
      std::remove_if(m_aChecked.begin(), m_aChecked.end(), [&](int id) { return m_aExOverlay.count(id) != 0; }),
      m_aChecked.end());
  AddDrawFlag(CHART_DRAW_OVERLAY);
}

// Tests against the rectangles from the last DrawTitle, so it finds nothing before the first one.
// The result 0 means no button, and *ppCurve is then unchanged; for the extra buttons at the right
// end it is set to null.
int CChartRegion::BtnFromPoint(CPoint pt, CChartCurve** ppCurve) const {
  for (const T_Btn& b : m_aBtns)
    if (b.rect.PtInRect(pt)) {
      if (ppCurve) *ppCurve = b.pCurve;
      return b.iId;
    }
  return 0;
}

// The help and parameter ids repeat for each indicator; the rectangle returned is that of the
// first one drawn.
bool CChartRegion::GetBtnRect(int iBtnId, CRect& Rect) const {
  for (const T_Btn& b : m_aBtns)
    if (b.iId == iBtnId) {
      Rect = b.rect;
      return true;
    }
  return false;
}

void CChartRegion::SkinNotifyUpdate() {
  CArray<CRegion*> all;
  // Colours may differ everywhere after a skin change, so the whole tree is flagged from the root,
  // not just this region.
  GetRoot()->GetAllRegions(all);
  for (CRegion* r : all) r->AddDrawFlag(CHART_DRAW_ALL);
}

// ---- user drawings ----

void CChartRegion::AddSelfDrawCurve(CSelfDrawCurve* pCurve) {
  // The region takes ownership. A drawing listed twice would be deleted twice by Destruct, hence
  // the search.
  if (pCurve && std::find(m_aSelfDraws.begin(), m_aSelfDraws.end(), pCurve) == m_aSelfDraws.end())
    m_aSelfDraws.push_back(pCurve);
}

// Drag, selection and a placement in progress may all refer to the drawing, so they are cleared
// before it is deleted. False means it isn't in this region and nothing was changed.
bool CChartRegion::RemoveSelfDrawCurve(CSelfDrawCurve* pCurve) {
  auto it = std::find(m_aSelfDraws.begin(), m_aSelfDraws.end(), pCurve);
  if (it == m_aSelfDraws.end()) return false;
  m_aSelfDraws.erase(it);
  if (m_pDragSelfDraw == pCurve) EndDrag();
  if (IChartRegionData* data = GetChartData(); data && data->GetSelectedDrawing() == pCurve)
    data->SetSelectedDrawing(nullptr);
  if (CRegionViewParam* vp = GetViewParam(); vp && vp->GetMovingSelfDraw() == pCurve) {
    vp->SetMovingSelfDraw(nullptr, nullptr);
    // The placing state has to end along with the drawing that was being placed.
    vp->SetStateWord(vp->GetStateWord() & ~CHART_STATE_PLACING);
  }
  delete pCurve;
  return true;
}

CSelfDrawCurve* CChartRegion::GetSelfDrawCurve(int i) const {
  return i >= 0 && i < GetSelfDrawCurveNum() ? m_aSelfDraws[size_t(i)] : nullptr;
}

namespace {

// The merch of the region's dependent curve, null when it has none.
CMerch* RegionMerch(const CChartRegion& r) {
  if (CChartCurve* dep = r.GetDependentCurve())
    if (CNodeSequence* seq = dep->GetNodes())
      if (T_MerchNodeUserData* user = seq->GetUserData()) return user->m_pMerchNode;
  return nullptr;
}

}  // namespace

// Decides whether a drawing belongs to the merch now shown. Without a merch in the region
// everything shows. A merch pointer in the drawing decides by identity; without one, market and
// code are compared, and a drawing with neither shows on every merch.
bool CChartRegion::ShowsSelfDraw(const CSelfDrawCurve* pCurve) const {
  if (!pCurve) return false;
  const CMerch* merch = RegionMerch(*this);
  const CSelfDrawNode& n = pCurve->GetNode();
  if (!merch) return true;
  if (n.m_pMerch) return n.m_pMerch == merch;
  if (n.m_iMarketId < 0 && n.m_StrMerchCode.IsEmpty()) return true;
  return n.m_iMarketId == merch->m_iMarketId && n.m_StrMerchCode == merch->m_StrMerchCode;
}

CString CChartRegion::GetSelfDrawXmlString() const {
  const CMerch* merch = RegionMerch(*this);
  std::string out;
  for (const CSelfDrawCurve* d : m_aSelfDraws) {
    TiXmlElement e(CHART_SELFDRAW_ELEMENT);
    // The node is a copy, so the market and code filled in below reach the text but not the
    // drawing itself.
    CSelfDrawNode node = d->GetNode();
    // the drawing's own merch, else the region's
    if (const CMerch* own = node.m_pMerch ? node.m_pMerch : merch; own && node.m_iMarketId < 0) {
      node.m_iMarketId = own->m_iMarketId;
      node.m_StrMerchCode = own->m_StrMerchCode;
    }
    node._ToXml(&e);
    TiXmlPrinter printer;
    // Indent and line breaks are emptied so that the elements follow each other directly. They are
    // joined without a common root element.
    printer.SetIndent("");
    printer.SetLineBreak("");
    e.Accept(&printer);
    out += printer.CStr();
  }
  return qtstr::FromUtf8(out.c_str());
}

int CChartRegion::AddSelfDrawXmlString(const CString& StrXml, CString* pStrError) {
  std::vector<CSelfDrawNode> nodes;
  // The text is read in full before anything is added, so -1 means the region is unchanged.
  // Otherwise the result is the number added, which may be lower than the number read because of
  // the limit below.
  if (!ReadSelfDrawXmlString(StrXml, nodes, pStrError)) return -1;
  CMerch* merch = RegionMerch(*this);
  int added = 0;
  for (CSelfDrawNode& n : nodes) {
    if (m_aSelfDraws.size() >= CHART_SELFDRAW_MAX_NODES) break;  // a region holds no more than a file
    // drawn on the region's merch when stored with it
    if (merch && n.m_iMarketId == merch->m_iMarketId && n.m_StrMerchCode == merch->m_StrMerchCode) n.m_pMerch = merch;
    AddSelfDrawCurve(new CSelfDrawCurve(this, n));
    ++added;
  }
  AddDrawFlag(CHART_DRAW_CURVES);
  return added;
}

// The source may belong to another region; the copy belongs to this one. No redraw is requested
// here.
CSelfDrawCurve* CChartRegion::CopySelfDrawCurve(const CSelfDrawCurve* pCurve) {
  if (!pCurve) return nullptr;
  auto* copy = new CSelfDrawCurve(this, pCurve->GetNode());
  m_aSelfDraws.push_back(copy);
  return copy;
}

bool CChartRegion::ClipSelfDrawCursor(bool bClip) {
  // The cursor clip holds for the whole desktop, not just this window, so a call with true needs a
  // later call with false.
  if (!bClip) return ::ClipCursor(nullptr) != FALSE;
  CRegionViewParam* vp = GetViewParam();
  CWnd* wnd = vp ? vp->GetParentWnd() : nullptr;
  if (!wnd || !::IsWindow(wnd->GetSafeHwnd())) return false;
  CRect r = GetRectCurves();
  // ClipCursor expects screen coordinates, while the region's rectangles are in client
  // coordinates.
  wnd->ClientToScreen(&r);
  return ::ClipCursor(&r) != FALSE;
}

// ---- drawing ----

IIoViewBase* CChartRegion::ViewBase() const {
  // Looks in the view parameter first, then in the drawers of the curves, then in the source
  // region. The last step serves axis strips, which may have no curves to ask.
  if (CChartRegionViewParam* vp = GetChartViewParam())
    if (IIoViewBase* v = vp->GetChartBrige().pIoViewBase) return v;
  for (CChartCurve* c : m_aCurves)
    if (c->GetDrawer() && c->GetDrawer()->GetIoView()) return c->GetDrawer()->GetIoView();
  if (const CChartRegion* src = AxisSource(); src && src != this) return src->ViewBase();
  return nullptr;
}

COLORREF CChartRegion::Color(int iIndex) const {
  IIoViewBase* v = ViewBase();
  return v ? v->GetIoViewColor(iIndex) : ChartDefaultColor(iIndex);
}

// Having a data source is enough to count as an axis strip, which means no title row, no curves
// drawn and no axis calculation.
bool CChartRegion::IsAxisRegion() const { return m_pDataSource || CheckFlag(CHART_REGION_AXIS); }

CChartRegion* CChartRegion::AxisSource() const {
  if (m_pDataSource && m_pDataSource != this) return m_pDataSource;
  // Without an explicit source the parent region serves; the result is null if the parent isn't a
  // chart region.
  return dynamic_cast<CChartRegion*>(GetParent());
}

CRect CChartRegion::GetRectTitle() const {
  const CRect& r = GetRectRegion();
  if (GetTopSkip() <= 0 || IsAxisRegion()) return CRect(0, 0, 0, 0);
  // The title never reaches below the region: with top 100, skip 16 and bottom 110 it ends at 110.
  return CRect(r.left, r.top, r.right, std::min(r.bottom, LONG(r.top + GetTopSkip())));
}

// Works in a fixed order: value ranges first, because the Y axis is computed from them, then the X
// axis, then the Y axis, and last the waiting cross, which needs the new nodes. Axis strips return
// at once, as they read the results from their source.
void CChartRegion::PrepareDraw(CDC* pDC) {
  if (IsAxisRegion()) return;
  // value ranges: the view's chart data sets them, else each region joins its
  // curves
  CChartRegionViewParam* vp = GetChartViewParam();
  CChartCurve* dep = GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  if (!vp || !vp->GetChartBrige().pChartRegionData || (dep && !dep->GetYMinMax(lo, hi))) CalcYRange();
  if (!vp) return;
  CArray<CAxisNode> nodes;
  CArray<CAxisDivide> xdiv;
  vp->OnCalcXAxis(this, nodes, xdiv);
  // If the view supplies neither nodes nor divisions, the former X axis stays in use and the
  // change count stands still.
  if (nodes.GetSize() > 0 || xdiv.GetSize() > 0) {
    // the view's new axis taken over, not copied (a node a shown bar)
    m_aAxisNodes = std::move(nodes);
    m_aAxisXDivides = std::move(xdiv);
    m_bOwnAxisX = true;
    ++m_uAxisXChanges;
  }
  CArray<CAxisDivide> ydiv;
  vp->OnCalcYAxis(this, pDC, ydiv);
  if (ydiv.GetSize() == 0) CalcDefaultAxisY(ydiv);
  SetAxisYDivides(ydiv);
  if (m_iCrossAfterDraw >= 0) {
    const int pos = m_iCrossAfterDraw;
    // Cleared before the call, so the request is carried out once.
    m_iCrossAfterDraw = -1;
    FlyCrossToNode(pos, false);
  }
}

// Builds evenly spaced Y divisions at round values for a view that supplies none. A range of 10 to
// 12 on 200 rows allows 6 lines, so the raw step is 0.33 and the next round step is 0.5, giving
// lines at 10, 10.5, 11, 11.5 and 12.
bool CChartRegion::CalcDefaultAxisY(CArray<CAxisDivide>& aDivides) const {
  aDivides.RemoveAll();
  CChartCurve* dep = GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  // The negated test also refuses a range that is not a number, which would upset the logarithm
  // below.
  if (!dep || !dep->GetYMinMax(lo, hi) || !(hi > lo)) return false;
  const CRect c = GetRectCurves();
  const int rows = c.Height();
  if (rows < 20) return false;
  // a round step giving a line every 30 rows or more
  const int lines = std::max(1, rows / 30);
  const double raw = (double(hi) - lo) / lines;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * mag >= raw) {
      step = m * mag;
      break;
    }
  const bool percent = dep->GetAxisYType() == EAYTPercent;
  float base = 0.f;
  const bool hasBase = dep->GetEffectivePriceBaseY(base) && base > 0.f;
  // Decimals follow the step: 0.05 needs two, a step of 1 or more needs none, and six is the
  // limit.
  const int decimals = step >= 1.0 ? 0 : std::min(6, int(std::ceil(-std::log10(step))));
  // large values (volumes, amounts) in 万 or 亿, one unit for the whole axis
  const double top = std::max(std::fabs(double(lo)), std::fabs(double(hi)));
  const double unit = percent ? 1.0 : top >= 1e8 ? 1e8 : top >= 1e4 ? 1e4 : 1.0;
  // The unit word is cut from the end of a formatted sample of ten units.
  const CString unitWord = unit > 1.0 ? Float2String(float(unit * 10), 0, 1).Right(1) : CString();
  // With a top of 12000 and a step of 2000 the step is 0.2 units, so one decimal is shown. The
  // small subtraction keeps a rounding error in the logarithm from adding a decimal.
  const int unitDecimals = unit > 1.0 ? std::clamp(int(std::ceil(-std::log10(step / unit) - 1e-9)), 0, 2) : 0;
  // Starts at the first multiple of the step inside the range, so 10.3 with step 0.5 starts at
  // 10.5. The tolerance keeps the top line when repeated adding ends slightly above it.
  for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-6; v += step) {
    if (std::fabs(v) < step * 1e-6) v = 0.0;  // no "-0" from the stepping
    int y = 0;
    if (!dep->AxisYToRegionY(float(v), y)) continue;
    CAxisDivide d;
    d.m_iPosPixel = y;
    d.m_eLineStyle = EADLineDot;
    d.m_eLevelLine = EADLOne;
    d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = Color(ECCText);
    float price = float(v);
    // On a percent axis v is a fraction, not a price, so it is converted before the left text is
    // made.
    if (percent) dep->AxisYToPriceY(float(v), price);
    // left: the price; right: the change from the base in percent
    const int pd = percent ? 2 : decimals;
    if (unit > 1.0 && price == 0.f)
      d.m_DivideText1.m_StrText = u"0";
    else if (unit > 1.0)
      d.m_DivideText1.m_StrText.Format(u"%.*f%s", unitDecimals, double(price) / unit, unitWord.GetString());
    else
      d.m_DivideText1.m_StrText.Format(u"%.*f", pd, double(price));
    // A tiny negative value can round to "-0.00"; a text made up of only minus, zeros and point
    // loses its sign.
    if (d.m_DivideText1.m_StrText.Left(1) == u"-" && d.m_DivideText1.m_StrText.SpanIncluding(u"-0.") ==
                                                          d.m_DivideText1.m_StrText)
      d.m_DivideText1.m_StrText.Delete(0);
    if (percent || hasBase) {
      // With a base of 10, a price of 10.5 gives 5.00%. On a percent axis the value already is the
      // change and only needs scaling.
      double pc = percent ? v * 100.0 : (double(price) - base) * 100.0 / base;
      // Changes that would print as zero become exactly zero, so they get neither a minus sign nor
      // the rise or fall colour.
      if (std::fabs(pc) < 0.005) pc = 0.0;
      d.m_DivideText2.m_StrText.Format(u"%.2f%%", pc);
      if (hasBase)
        d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = pc > 0   ? Color(ECCRise)
                                                                      : pc < 0 ? Color(ECCFall)
                                                                               : Color(ECCText);
    } else {
      d.m_DivideText2.m_StrText = d.m_DivideText1.m_StrText;
    }
    aDivides.Add(d);
  }
  return aDivides.GetSize() > 0;
}

namespace {

// A grid line: solid, or dotted or dashed with a pen (one call a line).
void GridLine(CDC* dc, CPoint from, CPoint to, COLORREF c, int style) {
  if (style == EADLineNone) return;
  if (style == EADLineSolid) {
    // A grid line has no extent in one direction; the minimum of 1 makes it one pixel thick.
    dc->FillSolidRect(from.x, from.y, std::max(1, int(to.x - from.x)), std::max(1, int(to.y - from.y)), c);
    return;
  }
  CPen pen(style == EADLineDot ? PS_DOT : style == EADLineDash ? PS_DASH : PS_DASHDOT, 1, c);
  CPen* old = dc->SelectObject(&pen);
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->MoveTo(from);
  dc->LineTo(to);
  dc->SetBkMode(mode);
  // The old pen must be back in the device context before the local pen is destroyed on return.
  dc->SelectObject(old);
}

}  // namespace

// Paints from back to front: background, grid, frame, curves, user drawings. When the view draws
// the grid itself, background and grid lines are left out here so its picture isn't painted over.
void CChartRegion::Draw(CDC* pDC) {
  if (!pDC) return;
  m_bTitleValid = false;  // the overlay is taken from this picture again
  const CRect& r = GetRectRegion();
  if (!m_bViewDrawsGrid) pDC->FillSolidRect(&r, Color(ECCBackground));
  if (IsAxisRegion()) {
    if (!m_bViewDrawsGrid) DrawAxisTexts(pDC);
    return;
  }
  const COLORREF axis = Color(ECCAxisLine);
  const CRect c = GetRectCurves();
  // grid: Y divisions across, X divisions down the curves' rectangle
  for (const CAxisDivide& d : m_aAxisYDivides) {
    const int y = RegionYToClient(d.m_iPosPixel);
    // Divisions on the edge of the curves' rectangle are not drawn.
    if (!m_bViewDrawsGrid && y > c.top && y < c.bottom - 1)
      GridLine(pDC, CPoint(c.left, y), CPoint(c.right, y), axis, d.m_eLineStyle);
  }
  for (const CAxisDivide& d : GetAxisXDivides()) {
    const int x = RegionXToClient(d.m_iPosPixel);
    if (!m_bViewDrawsGrid && x > c.left && x < c.right - 1)
      GridLine(pDC, CPoint(x, c.top), CPoint(x, c.bottom), axis, d.m_eLineStyle);
  }
  // frame: top, left and right edges (the region below draws the bottom)
  pDC->FillSolidRect(r.left, r.top, r.Width(), 1, axis);
  pDC->FillSolidRect(r.left, r.top, 1, r.Height(), axis);
  pDC->FillSolidRect(r.right - 1, r.top, 1, r.Height(), axis);
  // Only a region with nothing around it draws its own bottom edge.
  if (!GetParent() || GetRoot() == this) pDC->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, axis);
  const int saved = pDC->SaveDC();
  // Curves and drawings may run beyond the visible range; the clip keeps them off the title and
  // the neighbouring strips until RestoreDC lifts it.
  pDC->IntersectClipRect(&c);
  for (CChartCurve* curve : m_aCurves) curve->Draw(pDC);
  IChartRegionData* data = GetChartData();
  CSelfDrawCurve* selected = data ? data->GetSelectedDrawing() : nullptr;
  for (CSelfDrawCurve* d : m_aSelfDraws)
    if (ShowsSelfDraw(d)) d->Draw(pDC, d == selected);
  pDC->RestoreDC(saved);
}

// Positions are stored relative to the source region, so the source converts them to client
// coordinates, in which this strip then draws. The split direction selects a Y strip at the left
// or right, or else an X strip.
void CChartRegion::DrawAxisTexts(CDC* pDC) {
  CChartRegion* src = AxisSource();
  const CRect& r = GetRectRegion();
  const COLORREF axis = Color(ECCAxisLine);
  IIoViewBase* view = ViewBase();
  CFont* font = view ? view->GetIoViewFontObject(0) : nullptr;
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  pDC->SetBkMode(TRANSPARENT);
  const int dir = GetSplitDirection();
  if (dir == EDLeft || dir == EDRight) {
    const bool left = dir == EDLeft;
    pDC->FillSolidRect(left ? r.right - 1 : r.left, r.top, 1, r.Height(), axis);
    if (src) {
      for (const CAxisDivide& d : src->GetAxisYDivides()) {
        if (!d.m_bShowText) continue;
        const int y = src->RegionYToClient(d.m_iPosPixel);
        if (y < r.top || y >= r.bottom) continue;
        // Each side prefers its own text, the first at the left and the second at the right, and
        // uses the other one when its own is empty.
        const CAxisDivide::T_DivideText& t =
            left ? (d.m_DivideText1.m_StrText.IsEmpty() ? d.m_DivideText2 : d.m_DivideText1)
                 : (d.m_DivideText2.m_StrText.IsEmpty() ? d.m_DivideText1 : d.m_DivideText2);
        pDC->FillSolidRect(left ? r.right - 4 : r.left, y, 4, 1, axis);
        if (t.m_StrText.IsEmpty()) continue;
        const CSize size = pDC->GetTextExtent(t.m_StrText);
        const int ty = std::clamp(int(y - size.cy / 2), int(r.top), int(r.bottom - size.cy));
        const int tx = left ? r.right - 6 - size.cx : r.left + 6;
        pDC->SetTextColor(t.m_lTextColor);
        pDC->TextOut(tx, ty, t.m_StrText);
      }
    }
  } else {
    pDC->FillSolidRect(r.left, r.top, r.Width(), 1, axis);
    if (src) {
      // The lowest integer lets the first text pass the overlap test, and adding 6 to it can't
      // overflow.
      int lastRight = INT32_MIN;
      for (const CAxisDivide& d : src->GetAxisXDivides()) {
        const int x = src->RegionXToClient(d.m_iPosPixel);
        if (x < r.left || x >= r.right) continue;
        pDC->FillSolidRect(x, r.top, 1, 4, axis);
        const CAxisDivide::T_DivideText& t = d.m_DivideText1;
        if (!d.m_bShowText || t.m_StrText.IsEmpty()) continue;
        const CSize size = pDC->GetTextExtent(t.m_StrText);
        int tx = (t.m_uiTextAlign & DT_RIGHT)    ? x - size.cx - 2
                 : (t.m_uiTextAlign & DT_CENTER) ? x - size.cx / 2
                                                 : x + 2;
        tx = std::clamp(tx, int(r.left), int(r.right - size.cx));
        // Needs divisions ordered from left to right. If the last text ended at 100, one starting
        // at 104 is skipped and one at 106 is drawn. The tick is already drawn, so a skipped text
        // still leaves its mark.
        if (tx < lastRight + 6) continue;  // no overlapping texts
        pDC->SetTextColor(t.m_lTextColor);
        pDC->TextOut(tx, r.top + 2, t.m_StrText);
        lastRight = tx + size.cx;
      }
    }
  }
  if (oldFont) pDC->SelectObject(oldFont);
}

// Tells the view which bar the titles are about: the middle of the chosen bar, or the right edge
// of the curves when none is chosen.
CPoint CChartRegion::TitlePoint() const {
  const CRect c = GetRectCurves();
  int x = 0;
  if (m_iTitlePos >= 0 && NodePosToRegionX(m_iTitlePos, x)) return CPoint(RegionXToClient(x), (c.top + c.bottom) / 2);
  return CPoint(c.right - 1, (c.top + c.bottom) / 2);
}

void CChartRegion::DrawTitle(CDC* pDC) {
  // Emptied even if no title follows, so hit tests can't find buttons from an earlier picture.
  m_aBtns.clear();
  m_aTitleTexts.clear();
  const CRect title = GetRectTitle();
  if (title.IsRectEmpty()) return;
  IIoViewBase* view = ViewBase();
  CFont* font = view ? view->GetIoViewFontObject(0) : nullptr;
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  pDC->SetBkMode(TRANSPARENT);
  CChartRegionViewParam* vp = GetChartViewParam();
  const int textTop = title.top + 2;
  int x = title.left + 4;
  auto put = [&](const CString& text, COLORREF clr) {
    if (text.IsEmpty()) return;
    m_aTitleTexts.push_back(text);
    pDC->SetTextColor(clr);
    pDC->TextOut(x, textTop, text);
    x += pDC->GetTextExtent(text).cx + 8;
  };
  // Draws one button and moves bx on for the next. From the right, bx is the button's right edge:
  // with bx = 400 and a text 20 wide the button covers 374 to 400, and the next one ends at 371.
  auto button = [&](int id, const CString& text, CChartCurve* curve, int& bx, bool fromRight) {
    const CSize size = pDC->GetTextExtent(text);
    const int w = size.cx + 6, h = std::min(int(title.Height()) - 2, int(size.cy) + 2);
    const int left = fromRight ? bx - w : bx;
    CRect b(left, title.top + 1, left + w, title.top + 1 + h);
    const bool checked = IsBtnChecked(id);
    if (checked) pDC->FillSolidRect(&b, Color(ECCAxisLine));
    CBrush frame(Color(ECCAxisLine));
    pDC->FrameRect(&b, &frame);
    pDC->SetTextColor(checked ? Color(ECCKLineKeep) : Color(ECCText));
    pDC->TextOut(b.left + 3, b.top + 1, text);
    m_aBtns.push_back({id, b, curve, text});
    bx = fromRight ? left - 3 : b.right + 3;
  };
  put(m_StrTitle, Color(ECCText));
  // the indicators with volume sticks: all their figures whole
  std::vector<CString> volumeGroups;
  for (CChartCurve* c : m_aCurves)
    if (auto* d = dynamic_cast<CIndexDrawer*>(c->GetDrawer()); d && d->GetDrawStyle() == EIDSVolStick)
      volumeGroups.push_back(c->GetGroupTitle());
  for (CChartCurve* c : m_aCurves) {
    CChartDrawer* drawer = c->GetDrawer();
    CNodeSequence* seq = c->GetNodes();
    if (c->CheckFlag(CHART_CURVE_TITLE) && !c->GetGroupTitle().IsEmpty()) {
      put(c->GetGroupTitle(), Color(ECCText));
      if (m_bIndexBtn && dynamic_cast<CIndexDrawer*>(drawer)) {
        // Takes back half of the gap left by the group title, so the buttons sit close to the name
        // they belong to.
        x -= 4;
        button(CHART_BTN_INDEX_HELP, u"?", c, x, false);
        button(CHART_BTN_INDEX_PARAM, u"参", c, x, false);
        x += 4;
      }
    }
    if (!seq || seq->GetName().IsEmpty() || !drawer) continue;
    auto* index = dynamic_cast<CIndexDrawer*>(drawer);
    if (index && (index->GetDrawStyle() == EIDSNoTitle || index->GetDrawStyle() == EIDSNoDraw)) {
      // Curves that are not drawn still have their figures listed; only the no-title style leaves
      // them out.
      if (index->GetDrawStyle() == EIDSNoTitle) continue;
    }
    CString text = seq->GetNamePrefix() + seq->GetName() + seq->GetWeightName();
    // the main merch's bars are named with their period and adjustment; their
    // values are in the data window
    T_MerchNodeUserData* user = seq->GetUserData();
    const int style = drawer->GetDrawStyle();
    const bool mainBars = !index && user && user->IsMainNode() && style != CChartDrawer::EKDSTrendPrice &&
                          style != CChartDrawer::EKDSAvgPrice && style != CChartDrawer::EKDSTick;
    CString postfix;
    // A postfix from the view replaces the built-in figure. The third argument tells it that no
    // bar is chosen and the latest value is wanted.
    if (vp && vp->OnGetCurveTitlePostfixString(c, TitlePoint(), m_iTitlePos < 0, postfix)) {
      text += postfix;
    } else if (!mainBars && (!index || !(index->GetDrawStyleEx() & EIDSENoText))) {
      CNodeData node;
      bool have = false;
      if (m_iTitlePos >= 0) {
        // With a chosen bar its own value is used. Without one, the sequence's ready postfix goes
        // first, then the value of the last valid node.
        have = seq->GetAt(m_iTitlePos, node) && node.IsValid();
      } else if (!seq->GetNamePostfix().IsEmpty()) {
        text += seq->GetNamePostfix();
      } else {
        have = c->GetValidBackNode(0, node);
      }
      if (have && std::isfinite(node.m_fClose) && node.m_fClose != KIndexValueEmpty && seq->GetFigureText()) {
        text += u":" + seq->GetFigureText()(node.m_fClose);
      } else if (have && std::isfinite(node.m_fClose) && node.m_fClose != KIndexValueEmpty) {
        int decimals = 2;
        if (user && user->m_pMerchNode && !index) decimals = user->m_pMerchNode->m_iSaveDec;
        if (index && std::find(volumeGroups.begin(), volumeGroups.end(), c->GetGroupTitle()) != volumeGroups.end())
          decimals = 0;  // volumes are whole numbers
        // an indicator's big figures whole, as its title reads without the cross
        if (index && std::fabs(node.m_fClose) >= 1000.f && std::fabs(node.m_fClose) < 1e5f) decimals = 0;
        text += u":";
        text += vp ? vp->OnGetValueText(node.m_fClose, decimals, 0) : CString();
      } else if (m_iTitlePos >= 0) {
        // The dash shows that the chosen bar has no value; without a chosen bar the name stands
        // alone.
        text += u":-";
      }
    }
    put(text, drawer->GetTitleColor(*c));
  }
  // extra buttons at the right end
  int bx = title.right - 4;
  // Buttons are placed from the right edge inwards, so the reversed order makes the ids rise from
  // left to right.
  for (auto it = m_aExOverlay.rbegin(); it != m_aExOverlay.rend(); ++it)
    button(it->first, it->second.m_StrCaption, nullptr, bx, true);
  for (auto it = m_aExIndex.rbegin(); it != m_aExIndex.rend(); ++it) {
    const CString& info = it->second;
    // Only the part before the question mark is the caption: "抄底?大盘战略抄底" is drawn as "抄底". A text
    // without the mark is drawn whole.
    const int q = info.Find(u'?');
    button(it->first, q >= 0 ? info.Left(q) : info, nullptr, bx, true);
  }
  if (oldFont) pDC->SelectObject(oldFont);
}

