// The capital-flow view: records from extended ticks, requests, layout and
// the three panels.
#include "IoViewCapitalFlow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AbsCenterManager.h"
#include "ColorStep.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchPanel.h"
#include "MmiReqPlugIn.h"
#include "PluginFuncRight.h"

// Requests buy and sell figures for one merch, turns the answers into records and paints them as a
// pie, paired bars and a net-amount chart. A timer and a change of day mode send requests; answers
// land in m_aStored, RecalcShowData reduces that list to m_ShowData, and the panels take their
// figures from there. RecalcLayout sets the rectangles apart from this, and an empty rectangle
// means its part is not painted. Without the user right nothing is requested, accepted or laid
// out, and only a notice is painted.
IMPLEMENT_DYNCREATE(CIoViewCapitalFlow, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewCapitalFlow, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const bool s_bCapitalFlowRegistered = SetIoViewTypeClass(33407, RUNTIME_CLASS(CIoViewCapitalFlow));

constexpr COLORREF kCfWhite = RGB(255, 255, 255);

// Takes the same divisor as the numbers, so a title shows the unit exactly when its values were
// divided by more than 1.
CString CfUnit(float fDivisor) { return fDivisor > 1.f ? CString(u"万") : CString(); }

CSize CfExtent(CDC& dc, CFont* pFont, const CString& text) {
  CFont* old = pFont ? dc.SelectObject(pFont) : nullptr;
  const CSize s = dc.GetTextExtent(text);
  if (old) dc.SelectObject(old);
  return s;
}

}  // namespace

// ---- the record ----

bool T_CapitalFlowDataPseudo::operator==(const T_CapitalFlowDataPseudo& o) const {
  for (int i = 0; i < 16; ++i)
    if (m_afValues[i] != o.m_afValues[i]) return false;
  return true;
}

void T_CapitalFlowDataPseudo::Add(const T_CapitalFlowDataPseudo& o) {
  for (int i = 0; i < 16; ++i) m_afValues[i] += o.m_afValues[i];
}

// Regroups the tick's interleaved pairs into runs of four, which the panels index directly: 0 to 3
// buy volume, 4 to 7 sell volume, 8 to 11 buy amount, 12 to 15 sell amount, each from the largest
// order size down. For i = 1, tick values 2, 3, 12 and 13 go to slots 1, 5, 9 and 13.
T_CapitalFlowDataPseudo CIoViewCapitalFlow::TickExToCapitalFlow(const T_TickEx& t) {
  T_CapitalFlowDataPseudo r;
  const int buyVol[4] = {0, 2, 4, 6}, sellVol[4] = {1, 3, 5, 7};
  const int buyAmt[4] = {10, 12, 14, 16}, sellAmt[4] = {11, 13, 15, 17};
  for (int i = 0; i < 4; ++i) {
    r.m_afValues[i] = t.m_afValues[buyVol[i]];
    r.m_afValues[4 + i] = t.m_afValues[sellVol[i]];
    r.m_afValues[8 + i] = t.m_afValues[buyAmt[i]];
    r.m_afValues[12 + i] = t.m_afValues[sellAmt[i]];
    r.m_afValues[16 + i] = t.m_afValues[18 + i];
  }
  return r;
}

CIoViewCapitalFlow::CIoViewCapitalFlow() = default;
CIoViewCapitalFlow::~CIoViewCapitalFlow() = default;

bool CIoViewCapitalFlow::HasRight() const { return CPluginFuncRight::Instance().IsUserHasRight(kRight, false, false); }

int CIoViewCapitalFlow::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  SetTimer(kRequestTimer, kRequestPeriod, nullptr);
  return 0;
}

// ---- requests and answers ----

void CIoViewCapitalFlow::RequestViewData() {
  // Needs a merch, a center manager and the right; lacking one, it does nothing, and a later timer
  // tick tries again.
  if (!m_pMerchXml || !m_pCenterManager || !HasRight()) return;
  if (m_iDayMode == 0) {
    CMmiReqTickEx req;
    req.m_iMarketId = m_pMerchXml->m_iMarketId;
    req.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
    DoRequestViewData(&req, false, true);
  } else {
    CMmiReqHistoryTickEx req;
    req.m_iMarketId = m_pMerchXml->m_iMarketId;
    req.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
    DoRequestViewData(&req, false, true);
  }
  CMmiReqPushPlugInMerchData push;
  push.m_eCommTypePlugIn = ECTPIReqPushTickEx;
  push.m_iMarketId = m_pMerchXml->m_iMarketId;
  push.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  push.m_wPushKind = 4;
  DoRequestViewData(&push, false, true);
}

// Compares by identity: the tick's code and market are looked up and must lead to the very object
// shown, so late answers for a former merch are dropped.
bool CIoViewCapitalFlow::IsOwnTick(const T_TickEx& t) {
  CMerch* m = nullptr;
  return m_pCenterManager && m_pCenterManager->GetMerchManager().FindMerch(t.m_StrMerchCode, t.m_iMarketId, m) &&
         m == m_pMerchXml;
}

void CIoViewCapitalFlow::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  if (!pMsg || pMsg->m_eCommType != ECTRespPlugIn || !HasRight()) return;
  if (!m_pCenterManager || !m_pMerchXml) return;
  const auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(pMsg);
  if (!p) return;
  if (p->m_eCommTypePlugIn == ECTPIRespTickEx || p->m_eCommTypePlugIn == ECTPIPushTickEx) {
    if (const auto* r = dynamic_cast<const CMmiRespTickEx*>(p)) OnTickExResp(r->m_aTickEx);
  } else if (p->m_eCommTypePlugIn == ECTPIRespHistoryTickEx) {
    if (const auto* r = dynamic_cast<const CMmiRespHistoryTickEx*>(p)) OnHistoryTickExResp(r->m_aTickEx);
  }
}

void CIoViewCapitalFlow::OnTickExResp(const CArray<T_TickEx, const T_TickEx&>& aTicks) {
  for (INT_PTR i = 0; i < aTicks.GetSize(); ++i) {
    if (!IsOwnTick(aTicks[i])) continue;
    const T_CapitalFlowDataPseudo r = TickExToCapitalFlow(aTicks[i]);
    // Only the front record is replaced. In five-day mode a stored list A, B, C becomes T, B, C,
    // so the sum takes in the new tick T without another history request.
    if (m_aStored.empty())
      m_aStored.push_back(r);
    else
      m_aStored.front() = r;
    break;
  }
  RecalcShowData();
}

void CIoViewCapitalFlow::OnHistoryTickExResp(const CArray<T_TickEx, const T_TickEx&>& aTicks) {
  std::vector<T_CapitalFlowDataPseudo> days;
  for (INT_PTR i = 0; i < aTicks.GetSize(); ++i)
    if (IsOwnTick(aTicks[i])) days.push_back(TickExToCapitalFlow(aTicks[i]));
  // An answer with no records of this merch leaves the old list in place instead of blanking the
  // panels.
  if (!days.empty()) m_aStored = std::move(days);
  RecalcShowData();
}

// Mode 1 sums all stored records, any other mode shows the front one: with buy volumes 5 and 7
// stored, mode 1 gives 12 and mode 0 gives 5.
void CIoViewCapitalFlow::RecalcShowData() {
  T_CapitalFlowDataPseudo shown;
  if (!m_aStored.empty()) {
    if (m_iDayMode == 1)
      for (const T_CapitalFlowDataPseudo& r : m_aStored) shown.Add(r);
    else
      shown = m_aStored.front();
  }
  SetShowData(shown);
}

void CIoViewCapitalFlow::SetShowData(const T_CapitalFlowDataPseudo& Data) {
  // Data that compares equal causes no repaint, so the periodic answers don't redraw an unchanged
  // picture; m_iRepaints counts the accepted changes.
  if (Data == m_ShowData) return;
  m_ShowData = Data;
  ++m_iRepaints;
  if (m_hWnd) Invalidate(FALSE);
}

void CIoViewCapitalFlow::SetDayMode(int iMode) {
  if (iMode == m_iDayMode) return;
  m_iDayMode = iMode;
  RequestViewData();
  // Reduces the list already held, so the panels switch before the answer comes: going from mode 1
  // to 0 shows the front history record until then.
  RecalcShowData();
  if (m_hWnd) Invalidate(FALSE);
}

// ---- the view ----

void CIoViewCapitalFlow::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  if (pMerch) {
    m_iMarketIdXml = iMarketId;
    m_StrMerchCodeXml = StrMerchCode;
    SetAttendMerch(pMerch, 1);
  }
  if (m_hWnd) InvalidateRect(&m_RectTitle, FALSE);
  // Records of the former merch must not stand under the new name; clearing them and recalculating
  // resets the panels until an answer for the new one arrives.
  if (!m_aStored.empty()) {
    m_aStored.clear();
    RecalcShowData();
    if (m_hWnd) Invalidate(FALSE);
  }
}

bool CIoViewCapitalFlow::FromXml(TiXmlElement* pElement) { return merchpanel::MerchFromXml(this, pElement); }

CString CIoViewCapitalFlow::ToXml() {
  TiXmlElement e = StartXml();
  return FinishXml(e) + u"\n";
}

CString CIoViewCapitalFlow::GetDefaultXml() { return merchpanel::MerchElement(this, "IoViewCapitalFlow", true); }

void CIoViewCapitalFlow::UpdateFrameTitle() {}

void CIoViewCapitalFlow::OnIoViewActive() {
  SetFocus();
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnIoViewDeactive() {
  m_bActive = 0;
  Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kinds 0 and 2 lay out again because the rectangles are derived from text sizes; kind 1 only
  // repaints.
  if (iKind == 0 || iKind == 2) RecalcLayout();
  if ((iKind == 0 || iKind == 1 || iKind == 2) && m_hWnd) Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnTimer(UINT_PTR nIDEvent) {
  // A view that is not showing sends no requests, and this return also keeps other timers from the
  // base class.
  if (!IsShowing()) return;
  if (nIDEvent == kRequestTimer) RequestViewData();
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewCapitalFlow::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (!m_RectDaySwitch.IsRectEmpty() && m_RectDaySwitch.PtInRect(pt)) {
    // The switch is split at its middle, just as OnPaint draws it: with left 100 and width 80, x =
    // 139 picks mode 0 and x = 140 picks mode 1.
    const int middle = m_RectDaySwitch.left + m_RectDaySwitch.Width() / 2;
    SetDayMode(pt.x < middle ? 0 : 1);
  }
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

// ---- layout ----

void CIoViewCapitalFlow::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewCapitalFlow::RecalcLayout() {
  // All rectangles are emptied first, so each early return below leaves the remaining parts
  // unpainted rather than at their old places.
  m_RectTitle.SetRectEmpty();
  m_RectDaySwitch.SetRectEmpty();
  m_RectComparison.SetRectEmpty();
  m_RectDetail.SetRectEmpty();
  m_RectNet.SetRectEmpty();
  if (!m_hWnd || !HasRight()) return;
  CRect r;
  GetClientRect(&r);
  r.DeflateRect(2, 2);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  CClientDC dc(this);
  const CSize s1 = dc.GetTextExtent(CString(u"资金流向  固定商品标  一日  五日 "));
  const CSize s2 = dc.GetTextExtent(CString(u" 一日 "));
  r.right = r.left + s1.cx;
  m_RectDaySwitch.SetRect(r.right - 2 * s2.cx, r.top, r.right, r.top + s2.cy + 8);
  if (m_RectDaySwitch.Width() < r.Width())
    m_RectTitle.SetRect(r.left, r.top, m_RectDaySwitch.left, m_RectDaySwitch.bottom);
  r.top = m_RectDaySwitch.bottom + 10;
  if (r.Height() <= 0) return;
  m_RectComparison.SetRect(r.left, r.top, r.right, r.top + s2.cy + 160);
  r.top = m_RectComparison.bottom;
  if (r.Height() <= 0) return;
  // The detail part takes half of what is left but at least its minimum, even past the window's
  // bottom; the net part gets any rest. With s2.cy = 16 and a client height of 600, the comparison
  // spans 36 to 212, the detail 212 to 405 and the net 405 to 598.
  const int h = std::max<int>(r.Height() / 2, s2.cy + 160);
  m_RectDetail.SetRect(r.left, r.top, r.right, r.top + h);
  r.top = m_RectDetail.bottom;
  if (r.Height() >= 1) m_RectNet = r;
}

// ---- painting ----

void CIoViewCapitalFlow::OnPaint() {
  merchpanel::PaintBuffered(*this, GetIoViewColor(ESCBackground), [this](CDC& dc, const CRect& rc) {
    if (!HasRight()) {
      merchpanel::DrawNoRightText(dc, rc, kRight, GetIoViewFontObject(1), GetIoViewColor(ESCText));
      return;
    }
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    if (!m_RectTitle.IsRectEmpty()) {
      dc.SetTextColor(GetIoViewColor(ESCVolumn2));
      CString name = u"资金流向";
      if (const T_IoViewObject* row = GetTypeObject()) name = row->m_StrMenuText;
      CRect t = m_RectTitle;
      dc.DrawText(name, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      if (m_pMerchXml) {
        CRect m = m_RectTitle;
        m.left += dc.GetTextExtent(name).cx + 6;
        DrawMerchTitle(&dc, m_pMerchXml, m, false, nullptr);
      }
    }
    if (!m_RectDaySwitch.IsRectEmpty()) {
      CRect left = m_RectDaySwitch, right = m_RectDaySwitch;
      left.right = right.left = m_RectDaySwitch.left + m_RectDaySwitch.Width() / 2;
      dc.SetTextColor(GetIoViewColor(m_iDayMode == 0 ? ESCVolumn2 : ESCText));
      dc.DrawText(CString(u"一日"), &left, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      dc.SetTextColor(GetIoViewColor(m_iDayMode == 1 ? ESCVolumn2 : ESCText));
      dc.DrawText(CString(u"五日"), &right, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      CPen axis(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
      CPen* op = dc.SelectObject(&axis);
      dc.MoveTo(0, m_RectDaySwitch.bottom);
      dc.LineTo(rc.right, m_RectDaySwitch.bottom);
      dc.SelectObject(op);
    }
    if (!m_RectComparison.IsRectEmpty()) DrawComparison(dc);
    if (!m_RectDetail.IsRectEmpty() && m_RectDetail.Height() > 0) DrawDetail(dc);
    if (!m_RectNet.IsRectEmpty() && m_RectNet.Height() > 0) DrawNet(dc);
    if (old) dc.SelectObject(old);
  });
}

void CIoViewCapitalFlow::DrawComparison(CDC& dc) {
  const float* v = m_ShowData.m_afValues;
  const float buy = v[0] + v[1] + v[2] + v[3];
  const float sell = v[4] + v[5] + v[6] + v[7];
  const float div = Divisor(sell);
  float pieBuy = buy, total = buy + sell;
  // With no volume at all the pie is drawn half and half, which avoids dividing by zero, while the
  // labels still use the real sums.
  if (total == 0.f) pieBuy = 1.f, total = 2.f;
  const float realTotal = buy + sell;
  const CRect& a = m_RectComparison;
  CString title;
  title.Format(u"%s买卖对比(%s股)", GetDayText().GetString(), CfUnit(div).GetString());
  dc.SelectObject(GetIoViewFontObject(0));
  dc.SetTextColor(GetIoViewColor(ESCText));
  CRect t(a.left, a.top, a.right, a.bottom - 150);
  dc.DrawText(title, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const CPoint c(a.CenterPoint().x, a.bottom - 75);
  const int r = 75;
  CPen edge(PS_SOLID, 1, GetIoViewColor(ESCBackground));
  CBrush fall(GetIoViewColor(ESCFall)), rise(GetIoViewColor(ESCRise));
  CPen* op = dc.SelectObject(&edge);
  CBrush* ob = dc.SelectObject(&fall);
  // The whole disc is painted in the sell colour and the buy share is laid over it, so sell needs
  // no angle of its own.
  dc.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
  dc.SelectObject(&rise);
  const float share = pieBuy / total;
  if (share >= 1.f) {
    dc.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
  } else if (share > 0.f) {
    // Pie runs counter-clockwise from the three o'clock point, and the sine is subtracted because
    // y grows downwards. A share of 0.25 gives 90 degrees and an end at (c.x, c.y - 75), so the
    // upper right quarter is filled.
    const double angle = share * 2.0 * 3.14159265358979;
    const CPoint start(c.x + r, c.y);
    const CPoint end(c.x + static_cast<int>(std::lround(r * std::cos(angle))),
                     c.y - static_cast<int>(std::lround(r * std::sin(angle))));
    dc.Pie(c.x - r, c.y - r, c.x + r, c.y + r, start.x, start.y, end.x, end.y);
  }
  dc.SelectObject(op);
  dc.SelectObject(ob);
  dc.SelectObject(GetIoViewFontObject(1));
  dc.SetTextColor(kCfWhite);
  const float pctBase = realTotal == 0.f ? 1.f : realTotal;
  CString top, bottom;
  top.Format(u"%0.0f(%0.0f%%)", buy / div, buy * 100.f / pctBase);
  bottom.Format(u"%0.0f(%0.0f%%)", sell / div, sell * 100.f / pctBase);
  CRect rt(c.x + 10, a.bottom - 150, a.right, c.y - 4);
  dc.DrawText(top, &rt, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
  CRect rb(c.x + 10, c.y + 4, a.right, a.bottom);
  dc.DrawText(bottom, &rb, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

// Splits the row into quarters: label in the first, a full-scale bar across the next two, the
// number just behind the bar's end. fValue and fScale must share one divisor. In a row 400 wide,
// 50 on a scale of 100 gives a bar of 100 pixels.
void CIoViewCapitalFlow::DrawVolumeBar(CDC& dc, const CRect& row, const CString& StrLabel, float fValue, float fScale,
                                       COLORREF clr) {
  const int saved = dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  dc.SetBkColor(GetIoViewColor(ESCBackground));
  dc.SelectObject(GetIoViewFontObject(1));
  if (fScale == 0.f) fScale = 1.f;
  const int q = row.Width() / 4;
  dc.SetTextColor(GetIoViewColor(ESCText));
  CRect label(row.left, row.top, row.left + q - 5, row.bottom);
  dc.DrawText(StrLabel, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  const int x0 = row.left + q;
  int length = static_cast<int>(2.f * q * fValue / fScale);
  if (length <= 1) length = 1;
  const int top = row.top + 1, bottom = row.bottom - 1;
  const int hh = std::max(1, (bottom - top) / 2);
  CColorStep step;
  step.InitColorRange(static_cast<unsigned long>(clr), static_cast<unsigned long>(kCfWhite), hh, true);
  // Each line takes the next colour, so the shading depends on drawing in order from the top; the
  // range was set up with hh steps, half the bar's height.
  for (int y = top; y < bottom; ++y) dc.FillSolidRect(x0, y, length, 1, static_cast<COLORREF>(step.NextColor()));
  CString text;
  text.Format(u"%0.0f", fValue);
  CRect vt(x0 + length + 5, row.top, row.right, row.bottom);
  dc.DrawText(text, &vt, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  dc.RestoreDC(saved);
}

void CIoViewCapitalFlow::DrawDetail(CDC& dc) {
  const float* v = m_ShowData.m_afValues;
  // Starting at 1 keeps the scale above zero when all volumes are zero. One maximum for all eight
  // bars makes their lengths comparable.
  float mx = 1.f;
  for (int i = 0; i < 8; ++i) mx = std::max(mx, v[i]);
  const float div = Divisor(mx);
  const char16_t* labels[8] = {u"超大单", u"(机构)", u"大单", u"(大户)", u"中单", u"(中户)", u"小单", u"(小户)"};
  const CRect& a = m_RectDetail;
  const int hL = CfExtent(dc, GetIoViewFontObject(1), u"最小高度").cy;
  const int hT = CfExtent(dc, GetIoViewFontObject(0), u"最小高度").cy;
  const int need = hT + 10 + (hL + 2) * 8;
  const int spare = (a.Height() - need) / 5;
  const int u = a.Height() / 14;
  int titleH, rowH, gap;
  // The first way shares the height by fourteenths: two for the title, eight rows, four gaps. It
  // is used when the text fits or no room is spare; otherwise rows get their minimum and the spare
  // goes to title and gaps. With hL = 14 and hT = 16, height 280 gives title 40, row 20, gap 20,
  // while height 210 has u = 15, under the 16 a row needs, and gives 37, 16, 11.
  if ((u >= hL + 2 && 2 * u >= hT + 10) || spare < 1)
    titleH = 2 * u, rowH = u, gap = u;
  else
    titleH = hT + 10 + spare, rowH = hL + 2, gap = spare;
  CString title;
  title.Format(u"%s成交明细(%s股)", GetDayText().GetString(), CfUnit(div).GetString());
  dc.SelectObject(GetIoViewFontObject(0));
  dc.SetTextColor(GetIoViewColor(ESCText));
  CRect t(a.left, a.top, a.right, a.top + titleH);
  dc.DrawText(title, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  int y = a.top + titleH;
  for (int i = 0; i < 4; ++i) {
    DrawVolumeBar(dc, CRect(a.left, y, a.right, y + rowH), labels[2 * i], v[i] / div, mx / div, GetIoViewColor(ESCRise));
    y += rowH;
    DrawVolumeBar(dc, CRect(a.left, y, a.right, y + rowH), labels[2 * i + 1], v[4 + i] / div, mx / div,
                  GetIoViewColor(ESCFall));
    y += rowH + gap;
  }
}

void CIoViewCapitalFlow::DrawNetBar(CDC& dc, const CRect& col, int iZeroY, const CString& StrLabel, float fValue,
                                    float fScale, COLORREF clr) {
  const int saved = dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  dc.SetBkColor(GetIoViewColor(ESCBackground));
  dc.SelectObject(GetIoViewFontObject(1));
  // A zero net counts as up, and maxPos is 0 when no net is positive, so the scale can arrive as
  // zero.
  if (fScale == 0.f) fScale = 1.f;
  CString text;
  text.Format(u"%0.0f", std::fabs(fValue));
  const int h = dc.GetTextExtent(text).cy + 4;
  CRect bar, textRect;
  if (fValue >= 0.f) {
    const int n = static_cast<int>(std::max(1.f, (iZeroY - col.top) * fValue / fScale));
    bar.SetRect(col.left, iZeroY - n, col.right, iZeroY);
    textRect.SetRect(col.left, bar.top - h, col.right, bar.top);
  } else {
    // The scale has to be negative here too, so that the quotient is a positive length: -5 on a
    // scale of -10 with 60 pixels below the axis gives 30.
    const int n = static_cast<int>(std::max(1.f, (col.bottom - iZeroY) * fValue / fScale));
    bar.SetRect(col.left, iZeroY + 1, col.right, iZeroY + 1 + n);
    // A bar below the axis has its number just above the axis, which keeps it away from the label
    // under the column.
    textRect.SetRect(col.left, iZeroY - h, col.right, iZeroY);
  }
  CColorStep step;
  step.InitColorRange(static_cast<unsigned long>(clr), static_cast<unsigned long>(kCfWhite), std::max(1, bar.Width() / 2),
                      true);
  for (int x = bar.left; x < bar.right; ++x)
    dc.FillSolidRect(x, bar.top, 1, bar.Height(), static_cast<COLORREF>(step.NextColor()));
  dc.SetTextColor(GetIoViewColor(ESCText));
  dc.DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  CRect label(col.left, col.bottom, col.right, col.bottom + h);
  dc.DrawText(StrLabel, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  dc.RestoreDC(saved);
}

void CIoViewCapitalFlow::DrawNet(CDC& dc) {
  const float* v = m_ShowData.m_afValues;
  float net[4], maxPos = 0.f, minNeg = 0.f;
  for (int i = 0; i < 4; ++i) {
    net[i] = v[8 + i] - v[12 + i];
    maxPos = std::max(maxPos, net[i]);
    minNeg = std::min(minNeg, net[i]);
  }
  const float div = Divisor(std::max(maxPos, -minNeg));
  float range = maxPos - minNeg;
  if (range == 0.f) range = 1.f;
  const CRect& a = m_RectNet;
  // Half the width goes to the four bars and half to the five gaps around them: 400 pixels give
  // gaps of 40 and bars of 50.
  const int gap = (a.Width() / 2) / 5;
  const int barW = (a.Width() / 2) / 4;
  CString title;
  title.Format(u"%s买卖净额(%s元)", GetDayText().GetString(), CfUnit(div).GetString());
  dc.SelectObject(GetIoViewFontObject(0));
  dc.SetTextColor(GetIoViewColor(ESCText));
  const int titleH = dc.GetTextExtent(title).cy + 6;
  CRect t(a.left, a.top, a.right, a.top + titleH);
  dc.DrawText(title, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect chart(a.left, t.bottom + 4, a.right, a.bottom);
  const int hl = CfExtent(dc, GetIoViewFontObject(1), u"123超大单").cy;
  // Keeps room outside the chart for the number over the tallest bar and the labels below the
  // columns, which DrawNetBar draws beyond the column.
  chart.top += (2 * hl + 6) / 2;
  chart.bottom -= (2 * hl + 6) / 2;
  if (chart.Height() <= 0) return;
  // The axis divides the height in the ratio of the largest gain to the largest loss, so both
  // sides have the same pixels per unit: maxPos 30, minNeg -10 and height 200 put it 150 below the
  // top.
  int zeroY = static_cast<int>(chart.top + chart.Height() * maxPos / range);
  // With no positive net the axis would lie on the chart's top edge; one step down leaves a pixel
  // above it for bars of zero.
  if (zeroY == chart.top) ++zeroY;
  CPen axis(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
  CPen* op = dc.SelectObject(&axis);
  dc.MoveTo(chart.left, zeroY);
  dc.LineTo(chart.right, zeroY);
  dc.SelectObject(op);
  const char16_t* labels[4] = {u"超大单", u"大单", u"中单", u"小单"};
  int x = chart.left;
  for (int i = 0; i < 4; ++i) {
    x += gap;
    const CRect col(x, chart.top, x + barW, chart.bottom);
    const bool up = net[i] >= 0.f;
    DrawNetBar(dc, col, zeroY, labels[i], net[i] / div, (up ? maxPos : minNeg) / div,
               GetIoViewColor(up ? ESCRise : ESCFall));
    x += barW;
  }
}
