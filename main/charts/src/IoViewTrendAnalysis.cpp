// The market-trend judgement view: its index list, requests, the judgement
// by the formula "大势研判", the picture's layout and painting and its
// workspace element.
#include "IoViewTrendAnalysis.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>

#include "AbsCenterManager.h"
#include "FormulaLib.h"
#include "GdiPlus.h"
#include "ImageHelper.h"
#include "IndexOutArray.h"
#include "IoViewChart.h"
#include "IoViewObject.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "SmartAttendMerch.h"
#include "StringHelper.h"
#include "UtilTool.h"
#include "ViewTables.h"

// Shows which market trend currently holds as one of three pictures. The judged instrument is the
// view's own merch when that is a listed index, otherwise the default index. Daily bars are
// requested on a merch change outside the list and from a timer. Each K-line update then runs the
// formula over the stored bars, and the line with the latest valid value selects the picture. The
// choice is kept in m_iPicture and its place in m_RectImage, and painting only reads these two.
IMPLEMENT_DYNCREATE(CIoViewTrendAnalysis, CIoViewBase)

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewTrendAnalysis, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

namespace {

// The constant exists only so that the call runs during static initialisation and ties type 33396
// to this class. UpdateFrameTitle looks up its menu text by the same number.
const bool g_bAnalysisRow = SetIoViewTypeClass(33396, RUNTIME_CLASS(CIoViewTrendAnalysis));

// The order matters: m_apImages is filled in this order and later indexed directly by m_iPicture,
// so it must match the EP enumerators.
const char16_t* const kPictureFiles[3] = {u"image//TrendAnalysis//niushi.png", u"image//TrendAnalysis//xiongshi.png",
                                          u"image//TrendAnalysis//zhengdangshi.png"};

}  // namespace

CIoViewTrendAnalysis::CIoViewTrendAnalysis() = default;

// The window goes first, so no paint can reach a picture that is already freed. GDI+ must still be
// running when the images are deleted.
CIoViewTrendAnalysis::~CIoViewTrendAnalysis() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
  for (Gdiplus::Image*& p : m_apImages) {
    delete p;
    p = nullptr;
  }
}

const std::vector<T_TrendIndexKey>& CIoViewTrendAnalysis::IndexTable() {
  static const std::vector<T_TrendIndexKey> table = {{0, u"上证指数", u"000001"},
                                                     {1000, u"深圳指数", u"399001"},
                                                     {1000, u"创业指数", u"399006"},
                                                     {1000, u"沪深300", u"399300"}};
  return table;
}

int CIoViewTrendAnalysis::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  for (int i = 0; i < 3; ++i) {
    delete m_apImages[i];
    m_apImages[i] = Gdiplus::Image::FromFile(kPictureFiles[i]);
    // FromFile can return an object even when the file could not be loaded. Such an object is
    // dropped here, so later code needs only a null test.
    if (m_apImages[i] && m_apImages[i]->GetLastStatus() != Gdiplus::Ok) {
      delete m_apImages[i];
      m_apImages[i] = nullptr;
    }
  }
  m_aIndexs.clear();
  m_aIndexs = IndexTable();
  // 300000 ms, so the bars are requested again every five minutes.
  SetTimer(kTimerRequest, 300000, nullptr);
  return 0;
}

bool CIoViewTrendAnalysis::IsInIndexList(CMerch* pMerch) const {
  if (!pMerch) return false;
  // The key carries no name while every table row has one, so a match relies on the comparison
  // going by market and code alone.
  const T_TrendIndexKey k{pMerch->m_iMarketId, CString(), pMerch->m_StrMerchCode};
  const std::vector<T_TrendIndexKey>& list = m_aIndexs.empty() ? IndexTable() : m_aIndexs;
  return std::find(list.begin(), list.end(), k) != list.end();
}

// Returns null when the merch is not a listed index and the default one cannot be looked up, so
// callers must test the result.
CMerch* CIoViewTrendAnalysis::GetJudgedMerch() {
  if (IsInIndexList(m_pMerchXml)) return m_pMerchXml;
  if (!m_pCenterManager) return nullptr;
  CMerch* p = nullptr;
  if (!m_pCenterManager->GetMerchManager().FindMerch(m_StrDefaultCode, m_iDefaultMarketId, p)) return nullptr;
  return p;
}

// The view attends its merch and, for the judgement's K-line updates, the
// index it judges (the data centre tells a view only what it attends).
void CIoViewTrendAnalysis::AttendJudged() {
  CArray<CSmartAttendMerch, CSmartAttendMerch&> attend;
  CSmartAttendMerch own;
  own.m_pMerch = m_pMerchXml;
  own.m_uiDataKinds = 1;
  attend.Add(own);
  // A listed index is its own judged merch, and this test keeps it from being added twice.
  if (CMerch* judged = GetJudgedMerch(); judged && judged != m_pMerchXml) {
    CSmartAttendMerch index;
    index.m_pMerch = judged;
    index.m_uiDataKinds = DWORD(m_iAttendKinds);
    attend.Add(index);
  }
  SetAttendMerchs(attend);
}

// A null pIndex is allowed: the default market and code are then sent, so bars can be requested
// before the index is found as a merch.
void CIoViewTrendAnalysis::RequestBars(CMerch* pIndex, bool bForce) {
  CMmiReqMerchKLine req;
  req.m_iMarketId = pIndex ? pIndex->m_iMarketId : m_iDefaultMarketId;
  req.m_StrMerchCode = pIndex ? pIndex->m_StrMerchCode : m_StrDefaultCode;
  req.m_eKLineType = EKTBDay;
  req.m_eReqTimeType = ERTYCountBefore;
  req.m_TimeSpecify = m_pCenterManager ? m_pCenterManager->GetServerTime() : CGmtTime::GetTickCount();
  req.m_iCount = 300;
  DoRequestViewData(&req, bForce, true);
}

void CIoViewTrendAnalysis::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A null or unchanged merch leaves the stored market, code and attendance as they were.
  if (pMerch == m_pMerchXml || !pMerch) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  AttendJudged();
  if (!IsInIndexList(pMerch)) RequestBars(GetJudgedMerch(), true);
}

void CIoViewTrendAnalysis::RequestViewData() {
  if (!m_pMerchXml) return;
  CMerch* judged = GetJudgedMerch();
  if (IsInIndexList(m_pMerchXml)) judged = m_pMerchXml;
  RequestBars(judged, false);
}

void CIoViewTrendAnalysis::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerRequest) {
    RequestViewData();
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTrendAnalysis::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (m_pMerchXml && pMerch) JudgeTrend();
}

int CIoViewTrendAnalysis::PickWinningLine(const T_IndexOutArray& Out) {
  int winner = -1, best = -1;
  for (int i = 0; i < 4 && i < Out.iIndexNum; ++i) {
    const T_IndexOut& line = Out.index[i];
    int last = -1;
    for (int k = line.iPointNum - 1; line.pPoint && k >= 0; --k) {
      const float v = line.pPoint[k];
      if (v != FLT_MAX && v > 1e-7f) {
        last = k;
        break;
      }
    }
    if (last > best) best = last, winner = i;
  }
  return winner;
}

void CIoViewTrendAnalysis::JudgeTrend() {
  CMerch* judged = GetJudgedMerch();
  if (!judged) return;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!judged->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_KLines.GetSize() == 0) return;
  CFormularContent* formula = CIoViewChart::FindFormula(u"大势研判");
  if (!formula) return;
  T_IndexOutArray* out = formula_index(judged, formula, node->m_KLines, nullptr);
  if (!out) return;
  // -2 marks a result with fewer than four lines, which leaves the present picture alone, while -1
  // clears it. The pick must come before the delete because it reads the points held by out.
  const int winner = out->iIndexNum >= 4 ? PickWinningLine(*out) : -2;
  delete out;
  if (winner == -2) return;
  ++m_iJudgements;
  // no line with a valid value: the judgement failed, no picture says otherwise
  m_iPicture = winner < 0 ? EPNone : winner == 0 ? EPBull : winner == 1 ? EPBear : EPRange;
  LayoutImage();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

// Centres the picture in the largest centred square below a 5 pixel top margin. The range picture
// sets the size for all three. For a 400x205 client area the square is 200 wide from x=100, y=5; a
// 120x120 picture then lands at left 140, top 5+(200-120-10)/2=40. The 10 lifts it 5 pixels above
// the middle.
void CIoViewTrendAnalysis::LayoutImage() {
  Gdiplus::Image* range = m_apImages[EPRange];
  if (!range || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  rc.top += 5;
  if (rc.Height() > rc.Width()) {
    const int d = (rc.Height() - rc.Width()) / 2;
    rc.top += d;
    rc.bottom -= d;
  } else if (rc.Width() > rc.Height()) {
    const int d = (rc.Width() - rc.Height()) / 2;
    rc.left += d;
    rc.right -= d;
  }
  // A picture larger than the square is cut down to its side, a smaller one keeps its own size.
  const int w = std::min(int(range->GetWidth()), int(rc.Width()));
  const int h = std::min(int(range->GetHeight()), int(rc.Height()));
  m_RectImage.left = rc.left + (rc.Width() - w) / 2;
  m_RectImage.top = rc.top + (rc.Height() - h - 10) / 2;
  m_RectImage.right = m_RectImage.left + w;
  m_RectImage.bottom = m_RectImage.top + h;
}

void CIoViewTrendAnalysis::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutImage();
}

void CIoViewTrendAnalysis::OnPaint() {
  // Constructed before the sizing test, because it validates the update region; without that,
  // Windows would keep sending WM_PAINT after the early return.
  CPaintDC dc(this);
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, GetIoViewColor(0));
  mem.SetBkMode(TRANSPARENT);
  // A negative m_iPicture means there is nothing to show, and only the background is painted.
  if (m_iPicture >= 0 && m_apImages[m_iPicture] && !m_RectImage.IsRectEmpty()) {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    DrawImage(g, m_apImages[m_iPicture],
              Gdiplus::Rect(m_RectImage.left, m_RectImage.top, m_RectImage.Width(), m_RectImage.Height()), 1, 0, 0);
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the memory DC before both are destroyed, since GDI does not delete a
  // bitmap that is still selected.
  mem.SelectObject(old);
}

void CIoViewTrendAnalysis::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (m_hWnd) Invalidate();
}

void CIoViewTrendAnalysis::OnIoViewActive() {
  if (m_hWnd) SetFocus();
  m_bActive = IsActiveIoView();
  UpdateFrameTitle();
  if (m_hWnd) Invalidate();
}

void CIoViewTrendAnalysis::OnIoViewDeactive() {
  m_bActive = false;
  if (m_hWnd) Invalidate();
}

void CIoViewTrendAnalysis::UpdateFrameTitle() {
  const T_IoViewObject* info = FindIoViewTypeInfoById(33396);
  CString StrTitle = info ? info->m_StrMenuText : CString(u"大势研判");
  if (m_pMerchXml) StrTitle += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml);
  if (CMPIChildFrame* f = GetParentChildFrame()) f->SetWindowText(StrTitle);
}

// The flag makes repeated calls harmless: WM_SETREDRAW goes out only when the state really
// changes, here and in UnlockRedraw.
void CIoViewTrendAnalysis::LockRedraw() {
  if (m_bLockRedraw || !m_hWnd) return;
  m_bLockRedraw = 1;
  SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewTrendAnalysis::UnlockRedraw() {
  if (!m_bLockRedraw || !m_hWnd) return;
  m_bLockRedraw = 0;
  SendMessage(WM_SETREDRAW, TRUE, 0);
}

// ---- the workspace element (TinyXML: codes cannot break it) ----

CString CIoViewTrendAnalysis::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("IoViewType", qtstr::ToUtf8(GetIoViewXmlTypeName(this)).c_str());
  e.SetAttribute("MerchCode", qtstr::ToUtf8(m_StrMerchCodeXml).c_str());
  // FromXml reads the same attribute name, spelling included. If only one side changed, the market
  // would come back as -1.
  e.SetAttribute("MakretId", m_iMarketIdXml);
  ColorsToXml(e);
  FontsToXml(e);
  return FinishXml(e);
}

CString CIoViewTrendAnalysis::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute("IoViewType", qtstr::ToUtf8(GetIoViewXmlTypeName(this)).c_str());
  e.SetAttribute("MerchCode", "");
  e.SetAttribute("MakretId", -1);
  return FinishXml(e);
}

// An element with another tag or view type is refused before anything in the view changes. After
// that the result is true even if the merch is not found, in which case the lookup's null reaches
// OnVDataMerchChanged and is ignored there.
bool CIoViewTrendAnalysis::FromXml(TiXmlElement* pElement) {
  if (!pElement || std::string(pElement->Value()) != GetXmlElementValue()) return false;
  const char* type = pElement->Attribute("IoViewType");
  if (!type || qtstr::FromUtf8(type) != GetIoViewXmlTypeName(this)) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  int market = -1;
  if (const char* m = pElement->Attribute("MakretId")) market = std::atoi(m);
  const char* c = pElement->Attribute("MerchCode");
  const CString StrCode = c ? qtstr::FromUtf8(c) : CString();
  CMerch* merch = nullptr;
  if (m_pCenterManager) m_pCenterManager->GetMerchManager().FindMerch(StrCode, market, merch);
  OnVDataMerchChanged(market, StrCode, merch);
  OnVDataForceUpdate();
  return true;
}
