// The chart's smaller services: the marked interval, the Y-axis type and the
// right axis, axis frames, node-id stepping for the chart library, the volume
// colour setting, rounding helpers, the export, tips and the advertisement
// pop-up's owner link.
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "EtcXmlConfig.h"
#include "IoViewChart.h"
#include "MemDCEx.h"
#include "NodeSequence.h"

// ---- interval ----

void CIoViewChart::OnKeySpace() {
  // Turns the node under the active cross into a time and hands it to MarkIntervalNode. The cross
  // position indexes the shown K-lines of the first merch, and node ids are times.
  if (!m_pRegionMain || !m_pRegionMain->IsActiveCross()) return;
  T_MerchNodeUserData* p = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
  if (!p || !p->m_pKLinesShow) return;
  const int pos = m_pRegionMain->GetCrossNodePos();
  CNodeData n;
  if (pos < 0 || !p->m_pKLinesShow->GetAt(pos, n)) return;
  MarkIntervalNode(CGmtTime(int64_t(n.m_iID)));
}

// A time of -1 means that an end is not set. The first mark on an empty interval, say 200, is
// larger than -1, so order() swaps it into the end and the begin is free again. A second mark of
// 300 fills the begin and is swapped to give 200 to 300. With both ends set, further marks change
// nothing until ClearIntervalMark.
void CIoViewChart::MarkIntervalNode(const CGmtTime& Time) {
  auto order = [this] {
    if (m_TimeIntervalBegin.GetTime() > m_TimeIntervalEnd.GetTime()) std::swap(m_TimeIntervalBegin, m_TimeIntervalEnd);
  };
  if (m_TimeIntervalBegin.GetTime() == -1) {
    m_TimeIntervalBegin = Time;
    order();
  } else if (m_TimeIntervalEnd.GetTime() == -1) {
    m_TimeIntervalEnd = Time;
    order();
  }
}

// Both times must be set, otherwise the old interval stays. They are stored as given, so the
// caller has to pass them in order.
void CIoViewChart::SetInterval(const CGmtTime& Begin, const CGmtTime& End) {
  if (Begin.GetTime() == -1 || End.GetTime() == -1) return;
  m_TimeIntervalBegin = Begin;
  m_TimeIntervalEnd = End;
}

void CIoViewChart::SetIntervalBegin(const CGmtTime& Time) {
  if (m_TimeIntervalEnd.GetTime() != -1 && Time.GetTime() > m_TimeIntervalEnd.GetTime()) return;
  m_TimeIntervalBegin = Time;
}

// Refused when it lies before a begin that is set; equal times are allowed. As -1 is below such a
// begin, the end cannot be unset here while there is one, whereas SetIntervalBegin accepts -1.
void CIoViewChart::SetIntervalEnd(const CGmtTime& Time) {
  if (m_TimeIntervalBegin.GetTime() != -1 && Time.GetTime() < m_TimeIntervalBegin.GetTime()) return;
  m_TimeIntervalEnd = Time;
}

void CIoViewChart::ClearIntervalMark() {
  m_TimeIntervalBegin = CGmtTime(int64_t(-1));
  m_TimeIntervalEnd = CGmtTime(int64_t(-1));
  DelayRedraw();
}

void CIoViewChart::DrawIntervalMarks(CMemDCEx* pDC, CChartRegion* pRegion) {
  if (!pDC || !pRegion) return;
  CChartCurve* dep = pRegion->GetDependentCurve();
  CNodeSequence* seq = dep ? dep->GetNodes() : nullptr;
  if (!seq) return;
  for (const CGmtTime* t : {&m_TimeIntervalBegin, &m_TimeIntervalEnd}) {
    if (t->GetTime() == -1) continue;
    const uint32_t id = static_cast<uint32_t>(t->GetTime());
    // The node found is compared with the id once more, so a mark is drawn at its exact node or
    // not at all, for instance after a period change that has no node at that time.
    const int pos = seq->LookupEx(id);
    CNodeData n;
    if (pos < 0 || !seq->GetAt(pos, n) || n.m_iID != id) continue;
    int x = 0;
    if (!pRegion->NodePosToRegionX(pos, x)) continue;
    x = pRegion->RegionXToClient(x);
    const CRect rc = pRegion->GetRectRegion();
    pDC->_DrawDotLine(CPoint(x, rc.top), CPoint(x, rc.bottom), RGB(255, 255, 0), 3);
  }
}

// ---- Y axis ----

void CIoViewChart::SetAxisYType(int iType) {
  if (iType == m_iAxisYType) return;
  m_iAxisYType = iType;
  if (m_pRegionMain) {
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  }
}

void CIoViewChart::SetEnableRightY(bool bOn) {
  if ((m_bEnableRightY != 0) == bOn) return;
  m_bEnableRightY = bOn ? 1 : 0;
  AdjustRegionLayout(false);
  if (m_pRegionMain) m_pRegionMain->NestSizeAll();
}

void CIoViewChart::DrawAxisFrames(CDC* pDC) {
  if (!pDC) return;
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
  // The old pen has to be selected back at the end, because the local pen is destroyed on return
  // and must not be in the device context then.
  CPen* pOld = pDC->SelectObject(&pen);
  if (m_pRegionLeftBottom) {
    CRect r = m_pRegionLeftBottom->GetRectRegion();
    r.left -= 1;
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&r);
    pDC->SelectObject(pOldBrush);
  }
  if (m_pRegionRightBottom) {
    const CRect r = m_pRegionRightBottom->GetRectRegion();
    pDC->MoveTo(r.left, r.top);
    pDC->LineTo(r.right, r.top);
  }
  pDC->SelectObject(pOld);
}

// ---- node ids ----

bool CIoViewChart::OffsetNodeId(uint32_t& iId, int iOffset) {
  // Moves an id by a number of nodes, not of seconds: from position 10 an offset of -3 gives the
  // id at position 7. A target outside the sequence is refused rather than clamped, and iId
  // changes on success alone.
  if (!m_pRegionMain || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0]) return false;
  CNodeSequence* seq = m_MerchParamArray[0]->m_pKLinesShow;
  if (!seq) return false;
  const int pos = seq->LookupEx(iId);
  if (pos < 0) return false;
  const int to = pos + iOffset;
  CNodeData n;
  if (to < 0 || to >= seq->GetSize() || !seq->GetAt(to, n)) return false;
  iId = n.m_iID;
  return true;
}

bool CIoViewChart::GetXAxisCursorText(CString& StrText, const CString& StrCursor) {
  StrText = StrCursor;
  return true;
}

// ---- volume colours ----

bool CIoViewChart::IsShowVolBuySellColor() {
  CString s;
  if (!CEtcXmlConfig::Instance().ReadEtcConfig(u"IoViewTrend", u"ShowVolBuySellColor", nullptr, s)) return false;
  return _wtoi(s.GetString()) != 0;
}

void CIoViewChart::SetShowVolBuySellColor(bool bOn) {
  // The stored setting is compared first, so an unchanged value causes no write and no message.
  // The write comes before the broadcast so that a receiver reading the setting gets the new
  // value.
  if (IsShowVolBuySellColor() == bOn) return;
  CEtcXmlConfig::Instance().WriteEtcConfig(u"IoViewTrend", u"ShowVolBuySellColor", bOn ? u"1" : u"0");
  if (CChartFrameLink* link = CChartFrameLink::Get()) link->BroadcastToFrame(kMsgVolColorChanged);
}

// ---- rounding ----

int CIoViewChart::CountDigits(int n) {
  if (n < 0) return -1;
  int d = 0;
  while (n > 0) {
    ++d;
    n /= 10;
  }
  return d;
}

// Rounds down to the leading digit or to a half step above it: 1780 has u = 1000 and a second
// digit of 7, giving 1500, while 1320 gives 1000. The test for two digits keeps u / 10 from
// becoming a zero divisor; a single digit is returned unchanged.
int CIoViewChart::RoundToHalfMagnitude(int n) {
  if (n < 0) return -1;
  const int digits = CountDigits(n);
  int u = 1;
  for (int i = 1; i < digits; ++i) u *= 10;
  if (digits >= 2 && (n / (u / 10)) % 10 >= 5) return (n / u) * u + u / 2;
  return (n / u) * u;
}

// The step comes from the digits of r, and the result lies above v even when v is a multiple: with
// r = 250 the step is 100, so 730 and 700 both give 800.
int CIoViewChart::CeilToMagnitude(int v, int r) {
  if (v < 0 || r < 0) return -1;
  const int digits = CountDigits(r);
  int u = 1;
  for (int i = 1; i < digits; ++i) u *= 10;
  const long long res = (static_cast<long long>(v) / u + 1) * u;
  return res < v ? v : static_cast<int>(res);
}

// ---- export ----

CNodeSequence* CIoViewChart::GetExportSequence(T_MerchNodeUserData** ppNode) {
  // The output is cleared first, so it is null whenever no sequence is returned. Export nodes that
  // carry user data win over the K-lines shown for the main merch.
  if (ppNode) *ppNode = nullptr;
  if (m_pExportNodes && m_pExportNodes->GetUserData()) {
    if (ppNode) *ppNode = m_pExportNodes->GetUserData();
    return m_pExportNodes;
  }
  T_MerchNodeUserData* pMain = GetMainNode();
  if (!pMain || !pMain->m_pKLinesShow) return nullptr;
  if (ppNode) *ppNode = pMain;
  return pMain->m_pKLinesShow;
}

bool CIoViewChart::ExportDataToExcel() {
  T_MerchNodeUserData* pNode = nullptr;
  CNodeSequence* seq = GetExportSequence(&pNode);
  CChartFrameLink* link = CChartFrameLink::Get();
  if (!seq || !pNode || !link) return false;
  return link->ExportNodeData(pNode, seq, m_eChartKind);
}

// ---- tips ----

int CIoViewChart::HideAllTips() {
  if (::IsWindow(m_TipWnd.m_hWnd)) m_TipWnd.Hide();
  if (m_pRegionMain) m_pRegionMain->HideTip();
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->HideTip();
  return static_cast<int>(m_SubRegions.GetSize());
}

// ---- the advertisement pop-up ----

void CIoViewChart::AttachAdvertiseDlg(CIoViewChart* pChart) {
  CChartFrameLink* link = CChartFrameLink::Get();
  if (!link) return;
  // The old owner's flag is cleared before the new one is set. In the other order, attaching the
  // chart that already owns the pop-up would leave its flag at 0.
  if (auto* old = static_cast<CIoViewChart*>(link->GetAdvertiseOwner())) old->m_bOwnAdvertise = 0;
  link->SetAdvertiseOwner(pChart);
  if (pChart) pChart->m_bOwnAdvertise = 1;
}

void CIoViewChart::SetAdvertiseDlgFont(const LOGFONT& lf) {
  if (CChartFrameLink* link = CChartFrameLink::Get()) link->SetAdvertiseFont(lf);
}

void CIoViewChart::HideAdvertiseDlg() {
  CChartFrameLink* link = CChartFrameLink::Get();
  if (link && link->GetAdvertiseOwner() == this) link->HideAdvertise();
}

void CIoViewChart::ShowAdvertiseDlg() {
  CChartFrameLink* link = CChartFrameLink::Get();
  if (link && link->GetAdvertiseOwner() == this && m_bViewShown && m_bWantAdvertise) link->ShowAdvertise();
}

void CIoViewChart::OnShowWindow(BOOL bShow, UINT nStatus) {
  CIoViewBase::OnShowWindow(bShow, nStatus);
  if (bShow) {
    m_bViewShown = 1;
  } else {
    OnAdvertiseParentHidden();
  }
}

void CIoViewChart::OnAdvertiseParentHidden() {
  m_bViewShown = 0;
  HideAdvertiseDlg();
}

// Tests done before a step, so work already finished returns 0. A failing step is counted: if the
// third one fails, the result is 3. A result of maxSteps does not tell whether the work was
// finished, as done is not asked after the last step.
int CIoViewChart::RunBoundedSteps(const std::function<bool()>& done, const std::function<bool()>& step, int maxSteps) {
  int n = 0;
  while (n < maxSteps && !done()) {
    ++n;
    if (!step()) break;
  }
  return n;
}

// ---- axis labels ----

void CIoViewChart::PlaceAxisLabelRows(CRect& rc, int y, int h, UINT uiAlign) {
  // Changes the rows of rc and leaves its columns alone. With y = 100 and h = 12, centred gives 94
  // to 107, bottom 88 to 100 and the default 100 to 112.
  if (uiAlign & DT_VCENTER)
    rc.top = y - h / 2, rc.bottom = y + h / 2 + 1;
  else if (uiAlign & DT_BOTTOM)
    rc.top = y - h, rc.bottom = y;
  else
    rc.top = y, rc.bottom = y + h;
}

std::pair<int, int> CIoViewChart::TimeLabelColumns(int x, int w, UINT uiAlign) {
  // Five pixels are added on both sides of the text: x = 100 and w = 40 give 75 to 125 centred, 55
  // to 105 right-aligned and 95 to 145 otherwise.
  if (uiAlign & DT_CENTER) return {x - w / 2 - 5, x + w / 2 + 5};
  if (uiAlign & DT_RIGHT) return {x - w - 5, x + 5};
  return {x - 5, x + w + 5};
}

// The list holds the free stretches of the axis, and a label must fit wholly into one of them.
// Taking 40 to 60 out of 0 to 100 leaves 0 to 39 and 61 to 100; a rest that spans 10 or less is
// dropped. The rests go to the end, so the list is not sorted, and a refusal leaves it unchanged.
bool CIoViewChart::TakeLabelSpan(std::vector<std::pair<int, int>>& aSpans, int l, int r) {
  for (size_t k = 0; k < aSpans.size(); ++k) {
    if (l < aSpans[k].first || r > aSpans[k].second) continue;
    const auto old = aSpans[k];
    aSpans.erase(aSpans.begin() + long(k));
    if (l - 1 - old.first > 10) aSpans.emplace_back(old.first, l - 1);
    if (old.second - (r + 1) > 10) aSpans.emplace_back(r + 1, old.second);
    return true;
  }
  return false;
}
