/*
 * Shows a stack of graph bands for one merch: a caption, a trend judgement, money figures and a
 * suggested position. A one-second timer asks for data while the view is visible; day-bar updates
 * run two daily formulas whose results pick a picture, and plug-in answers fill the money graph.
 * These paths end in RedrawGraphs, which lets the graphs draw themselves and invalidates the
 * window, so that OnPaint only has to blit them. The judged merch may differ from the shown one:
 * GetTrendMerch decides, and day bars are requested and listened to for both.
 */
#include "IoViewGraph.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "DailyFormula.h"
#include "FormulaLib.h"
#include "IndexOutArray.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchPanel.h"
#include "MmiReqPlugIn.h"
#include "MmiRespPlugIn.h"
#include "PluginFuncRight.h"
#include "StringHelper.h"
#include "SysConfig.h"
#include "tinyxml.h"

IMPLEMENT_DYNCREATE(CIoViewGraph, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewGraph, CIoViewBase)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// Initialised for its side effect: the registration runs during static initialisation and ties the
// command id to this class.
const bool s_bGraphRegistered = SetIoViewTypeClass(CIoViewGraph::kCommandId, RUNTIME_CLASS(CIoViewGraph));

// FromFile can hand back an object even when loading failed, so status and width are checked and a
// bad one is deleted. The caller gets a usable image that it owns, or null.
Gdiplus::Image* Picture(const char16_t* pszFile) {
  auto* img = Gdiplus::Image::FromFile(pszFile);
  if (img && img->GetLastStatus() == Gdiplus::Ok && img->GetWidth() > 0) return img;
  delete img;
  return nullptr;
}

// A node that holds no bars counts as missing bars, so it still leads to a request.
bool HasDayBars(CMerch* m) {
  long index = -1;
  CMerchKLineNode* node = nullptr;
  return m && m->FindMerchKLineNode(EKTBDay, index, node) && node && node->m_KLines.GetSize() > 0;
}
}  // namespace

CIoViewGraph::CIoViewGraph()
    : m_aIndexs(CIoViewTrendAnalysis::IndexTable()) {
  m_pImgBear = Picture(u"image//TrendAnalysis//xiongshi.png");
  m_pImgBull = Picture(u"image//TrendAnalysis//niushi.png");
  m_pImgConsolidation = Picture(u"image//TrendAnalysis//zhengdangshi.png");
  m_pImg80 = Picture(u"image//TrendAnalysis//PercentEight.png");
  m_pImg50 = Picture(u"image//TrendAnalysis//PercentFive.png");
  m_pImg30 = Picture(u"image//TrendAnalysis//PercentThree.png");
  m_FontNotice.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
}

CIoViewGraph::~CIoViewGraph() {
  // The array owns its graphs. They go before the images, whose pointers OnCreate handed to them.
  for (INT_PTR i = 0; i < m_aGraphs.GetSize(); ++i) delete m_aGraphs[i];
  m_aGraphs.RemoveAll();
  for (Gdiplus::Image* p : {m_pImgBear, m_pImgBull, m_pImgConsolidation, m_pImg80, m_pImg50, m_pImg30}) delete p;
}

int CIoViewGraph::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  auto* caption = new CCaptionGraph(this);
  auto* analysis = new CAnalysisGraph(this);
  analysis->SetBorders(0, 1, 0, 0);
  // The slot is the state that UpdateTrendJudgement passes to SelectImage: 0 bull, 1 bear, 2 and 3
  // both consolidation.
  analysis->SetImage(0, m_pImgBull);
  analysis->SetImage(1, m_pImgBear);
  analysis->SetImage(2, m_pImgConsolidation);
  analysis->SetImage(3, m_pImgConsolidation);
  auto* money = new CDKMoneyGraph(this);
  money->SetBorders(0, 1, 0, 0);
  auto* suggest = new CSuggestVolumnGraph(this);
  suggest->SetBorders(0, 1, 0, 0);
  // The slots match the results of PositionFor: 1 for 30 %, 2 for 50 %, 3 for 80 %. Slot 0, no
  // advice, is given no picture here.
  suggest->SetImage(1, m_pImg30);
  suggest->SetImage(2, m_pImg50);
  suggest->SetImage(3, m_pImg80);
  // The order of adding is the order from top to bottom, since LayoutBands places the bands by
  // index.
  m_aGraphs.Add(caption);
  m_aGraphs.Add(analysis);
  m_aGraphs.Add(money);
  m_aGraphs.Add(suggest);
  SetTimer(kRequestTimer, 1000, nullptr);
  return 0;
}

// Captions get a fixed height and the other bands share the rest equally. If the caption height
// were 20, then one caption, three other bands and cy = 321 give other = 301 / 3 = 100; the bands
// start at 0, 20, 120 and 220, and the last takes 321 - 220 = 101, so the division's remainder
// leaves no gap at the bottom.
std::vector<CRect> CIoViewGraph::LayoutBands(const std::vector<int>& aKinds, int cx, int cy) {
  std::vector<CRect> out;
  const int n = static_cast<int>(aKinds.size());
  int k = 0;
  for (int kind : aKinds) k += kind == EGKCaption;
  const int other = n > k ? (cy - kCaptionHeight * k) / (n - k) : 0;
  int top = 0;
  for (int i = 0; i < n; ++i) {
    const int h = i == n - 1 ? cy - top : (aKinds[i] == EGKCaption ? kCaptionHeight : other);
    out.emplace_back(0, top, cx, top + h);
    top += h;
  }
  return out;
}

void CIoViewGraph::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // A minimised window reports size 0; the graphs then keep their earlier bands.
  if (cx == 0 || cy == 0) return;
  std::vector<int> kinds;
  for (INT_PTR i = 0; i < m_aGraphs.GetSize(); ++i) kinds.push_back(m_aGraphs[i]->GetKind());
  const std::vector<CRect> bands = LayoutBands(kinds, cx, cy);
  CClientDC dc(this);
  for (INT_PTR i = 0; i < m_aGraphs.GetSize(); ++i) m_aGraphs[i]->BeginDraw(&dc, bands[static_cast<size_t>(i)]);
  RedrawGraphs(true);
}

void CIoViewGraph::RedrawGraphs(bool bErase) {
  for (INT_PTR i = 0; i < m_aGraphs.GetSize(); ++i) m_aGraphs[i]->Draw();
  if (m_hWnd) InvalidateRect(nullptr, bErase ? TRUE : FALSE);
}

IGraph* CIoViewGraph::FindGraph(int iKind) {
  for (INT_PTR i = 0; i < m_aGraphs.GetSize(); ++i)
    if (m_aGraphs[i]->GetKind() == iKind) return m_aGraphs[i];
  return nullptr;
}

void CIoViewGraph::OnPaint() {
  // Created before any return: its constructor calls BeginPaint, which validates the update
  // region. Without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!merchpanel::PaintsNow(*this)) return;
  CRect rc;
  GetClientRect(&rc);
  if (!CPluginFuncRight::Instance().IsUserHasRight(kRight, false, false)) {
    dc.FillSolidRect(&rc, GetIoViewColor(0));
    CFont* old = dc.SelectObject(&m_FontNotice);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(249, 249, 148));
    CString text = u"不具备[";
    text += CPluginFuncRight::Instance().GetUserRightName(kRight);
    text += u"]权限, ";
    text += CSysConfig::Instance()->GetRightPromptText();
    dc.DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
    return;
  }
  for (INT_PTR i = 0; i < m_aGraphs.GetSize(); ++i) m_aGraphs[i]->Blit(&dc);
}

void CIoViewGraph::OnTimer(UINT_PTR nIDEvent) {
  // polled only while the view is on screen
  if (nIDEvent == kRequestTimer && IsWindowVisible()) RequestViewData();
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- requests ----

void CIoViewGraph::RequestViewData() {
  // Money is asked for at every call, day bars only while a merch has none, so polling stops
  // asking for bars once they are there.
  RequestDKMoney();
  RequestIndexKLine();
}

void CIoViewGraph::RequestDKMoney() {
  if (!m_pMerchXml || !m_pCenterManager) return;
  CMmiReqDKMoney req;
  req.m_iMarketId = m_pMerchXml->m_iMarketId;
  req.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  req.m_wDKType = 2;
  m_pCenterManager->RequestViewData(&req, -1, 0);
}

void CIoViewGraph::RequestDayBars(CMerch* pMerch) {
  if (pMerch && !HasDayBars(pMerch)) dailyformula::RequestDailyBars(this, pMerch);
}

void CIoViewGraph::RequestIndexKLine() {
  // the bars each analysis reads: the judged index's and the merch's own
  RequestDayBars(GetTrendMerch());
  RequestDayBars(m_pMerchXml);
}

// A merch listed in the index table is judged by itself, any other by the composite index. Callers
// must accept null, as there may be no shown merch or no centre manager.
CMerch* CIoViewGraph::GetTrendMerch() {
  if (!m_pMerchXml) return nullptr;
  const T_TrendIndexMerch key{m_pMerchXml->m_iMarketId, CString(), m_pMerchXml->m_StrMerchCode};
  for (const T_TrendIndexMerch& k : m_aIndexs)
    if (k == key) return m_pMerchXml;
  return m_pCenterManager ? FindMerchByKey(m_iCompositeMarket, m_StrCompositeCode) : nullptr;
}

// ---- the analyses ----

bool CIoViewGraph::IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) {
  if (!pMerch || (uiDataKinds & 2u) == 0) return false;
  return pMerch == m_pMerchXml || pMerch == GetTrendMerch();
}

void CIoViewGraph::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || (pMerch != m_pMerchXml && pMerch != GetTrendMerch())) return;
  // Both results are taken before the test: calling the second update inside the || would skip it
  // whenever the first returned true.
  const bool a = UpdateTrendJudgement();
  const bool b = UpdateSuggestPosition();
  if (a || b) RedrawGraphs(false);
}

bool CIoViewGraph::UpdateTrendJudgement() {
  CMerch* judged = GetTrendMerch();
  if (!judged) return false;
  // The unique_ptr takes over the array and frees it on return. With no result, or fewer than four
  // lines, the earlier state and picture stay.
  std::unique_ptr<T_IndexOutArray> out(dailyformula::EvaluateDaily(judged, u"大势研判"));
  if (out && out->iIndexNum >= 4) {
    // no line with a valid value judges nothing (not bull)
    m_iTrendState = CIoViewTrendAnalysis::PickWinningLine(*out);
    if (auto* g = static_cast<CAnalysisGraph*>(FindGraph(EGKAnalysis))) {
      g->SelectImage(m_iTrendState);
      RedrawGraphs(false);
    }
  }
  return true;
}

// Upper bounds belong to the lower step: 30 gives 1, 30.5 and 50 give 2, 60 gives 3.
int CIoViewGraph::PositionFor(float v, bool bValid) {
  if (!bValid) return 0;  // no value advises nothing (not 80 %)
  if (v > 0.1f && v <= 30.f) return 1;
  if (v > 30.f && v <= 50.f) return 2;
  return 3;
}

bool CIoViewGraph::UpdateSuggestPosition() {
  auto* g = static_cast<CAnalysisGraph*>(FindGraph(EGKSuggest));
  if (!m_pMerchXml || !HasDayBars(m_pMerchXml) || !g) return false;
  std::unique_ptr<T_IndexOutArray> out(dailyformula::EvaluateDaily(m_pMerchXml, u"建议仓位"));
  if (!out) return false;
  // a valid value is more than 1e-7
  float v = 0.f;
  bool valid = false;
  // Bounded by the reported count and by the array's capacity. The lines share v, so if several
  // carry the name, the last one with a valid point wins.
  for (int i = 0; i < out->iIndexNum && i < KMaxIndexOut; ++i) {
    const T_IndexOut& line = out->index[i];
    if (line.StrName.CompareNoCase(u"仓位") != 0 || !line.pPoint) continue;
    // Searched from the last point back, passing over FLT_MAX: for the points 20, 45, FLT_MAX the
    // value is 45, and PositionFor gives 2.
    for (int k = line.iPointNum - 1; k >= 0; --k)
      if (line.pPoint[k] != FLT_MAX && line.pPoint[k] > 1e-7f) {
        v = line.pPoint[k];
        valid = true;
        break;
      }
  }
  m_iPosition = PositionFor(v, valid);
  g->SelectImage(m_iPosition);
  RedrawGraphs(false);
  return m_iPosition != 0;
}

void CIoViewGraph::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  const auto* r = dynamic_cast<const CMmiRespDKMoney*>(pMsg);
  if (!r || r->m_eCommTypePlugIn != ECTPIRespDKMoney) return;
  // another view's merch is not this one's money
  if (!m_pMerchXml || r->m_iMarketId != m_pMerchXml->m_iMarketId ||
      r->m_StrMerchCode.CompareNoCase(m_pMerchXml->m_StrMerchCode) != 0)
    return;
  ++m_iMoneyAnswers;
  // The first two figures decide whether there is data at all: 0, 0, 5, 3 is shown as four zeros,
  // while 1, 0, 5, 3 is taken as it stands.
  const bool none = std::fabs(r->m_afDKMoney[0]) < 1e-7f && std::fabs(r->m_afDKMoney[1]) < 1e-7f;
  for (int i = 0; i < 4; ++i) m_afMoney[i] = none ? 0.f : r->m_afDKMoney[i];
  if (auto* g = static_cast<CDKMoneyGraph*>(FindGraph(EGKMoney)))
    g->SetData(m_afMoney[0], m_afMoney[1], m_afMoney[2], m_afMoney[3]);
  RedrawGraphs(true);
}

// ---- the view ----

void CIoViewGraph::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!merchpanel::AttendMerch(this, iMarketId, StrMerchCode, pMerch, 2)) return;
  // the earlier merch's money is not this one's
  for (float& f : m_afMoney) f = 0.f;
  if (auto* g = static_cast<CDKMoneyGraph*>(FindGraph(EGKMoney))) g->SetData(0.f, 0.f, 0.f, 0.f);
  UpdateFrameTitle();
  // Only bars are asked for here; money follows with the next timer tick or activation. Bars
  // already held cause no request, so the recalculation is called directly afterwards instead of
  // waiting for an update.
  RequestIndexKLine();
  OnVDataMerchKLineUpdate(pMerch, 0);
}

bool CIoViewGraph::FromXml(TiXmlElement* pElement) { return merchpanel::MerchFromXml(this, pElement); }
CString CIoViewGraph::ToXml() { return merchpanel::MerchElement(this, "IoViewGraph", false); }

void CIoViewGraph::UpdateFrameTitle() {
  m_StrTitle = GetIoViewMenuText(this);
  if (m_pMerchXml) m_StrTitle += u" " + m_pMerchXml->m_StrMerchName;
}

void CIoViewGraph::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  RequestViewData();
}

void CIoViewGraph::LockRedraw() {
  // The lock is a flag, not a counter: after two LockRedraw calls a single UnlockRedraw turns
  // drawing on again.
  if (m_bLocked) return;
  m_bLocked = true;
  SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewGraph::UnlockRedraw() {
  if (!m_bLocked) return;
  m_bLocked = false;
  SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewGraph::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Painting only blits, so the graphs must draw again before new skin colours can show.
  RedrawGraphs(true);
}
