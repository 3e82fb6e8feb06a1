#include "Meter.h"

#include "MemDC.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CMeter, CStatic)

BEGIN_MESSAGE_MAP(CMeter, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr double kPi = 3.14159265358979323846;

int Rnd(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

CPoint OnRay(int cx, int cy, double degrees, double d) {
  const double a = degrees * kPi / 180.0;
  return CPoint(Rnd(cx + std::cos(a) * d), Rnd(cy - std::sin(a) * d));
}

void MakeArial(CFont& font, int height) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfPitchAndFamily = FF_SWISS;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6);
  font.CreateFontIndirect(&lf);
}

}  // namespace

CMeter::CMeter() = default;

CMeter::~CMeter() { ReconstructControl(); }

void CMeter::UpdateNeedle(double dValue) {
  m_dCurrentValue = dValue;
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CMeter::SetNeedleColor(COLORREF clr) {
  m_colorNeedle = clr;
  ReconstructControl();
}

void CMeter::SetRange(double dMin, double dMax) {
  m_dMinValue = dMin;
  m_dMaxValue = dMax;
  ReconstructControl();
}

void CMeter::SetScaleDecimals(int nDecimals) {
  m_nScaleDecimals = nDecimals;
  ReconstructControl();
}

void CMeter::SetUnits(const CString& StrUnits) {
  m_strUnits = StrUnits;
  ReconstructControl();
}

void CMeter::SetValueDecimals(int nDecimals) {
  m_nValueDecimals = nDecimals;
  ReconstructControl();
}

void CMeter::SetColorTick(int bColorTick) {
  m_bColorTick = bColorTick;
  ReconstructControl();
}

void CMeter::SetTicks(int nTicks) {
  m_nTicks = nTicks;
  ReconstructControl();
}

void CMeter::SetSubTicks(int nSubTicks) {
  m_nSubTicks = nSubTicks;
  ReconstructControl();
}

void CMeter::SetAngleRange(int nStart, int nEnd) {
  m_nStartAngleDeg = nStart;
  m_nEndAngleDeg = nEnd;
  ReconstructControl();
}

void CMeter::ReconstructControl() {
  if (m_bFace) {
    m_dcBackground.SelectObject(m_pbitmapOldBackground);
    m_dcBackground.DeleteDC();
    m_bitmapBackground.DeleteObject();
    m_bFace = false;
  }
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CMeter::OnSize(UINT nType, int cx, int cy) {
  CStatic::OnSize(nType, cx, cy);
  ReconstructControl();
}

double CMeter::NeedleAngle() const {
  const double S = m_nStartAngleDeg, sweep = m_nStartAngleDeg + 360.0 - m_nEndAngleDeg;
  // an empty range points at its minimum
  const double span = m_dMaxValue - m_dMinValue;
  double a = span == 0 ? S : S - sweep * (m_dCurrentValue - m_dMinValue) / span;
  const double lo = std::min(S, m_nEndAngleDeg - 360.0), hi = std::max(S, m_nEndAngleDeg - 360.0);
  if (!(a >= lo)) a = a != a ? S : lo;  // NaN from infinite values: the start
  if (a > hi) a = hi;
  return a;
}

void CMeter::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  m_rectDial = client;
  if (m_rectDial.Height() > m_rectDial.Width()) {
    const int d = m_rectDial.Height() - m_rectDial.Width();
    m_rectDial.top += d / 2;
    m_rectDial.bottom -= d / 2;
  } else {
    const int d = m_rectDial.Width() - m_rectDial.Height();
    m_rectDial.left += d / 2;
    m_rectDial.right -= d / 2;
  }
  const int side = m_rectDial.Width() >= m_rectDial.Height() ? m_rectDial.Width() : m_rectDial.Height();
  m_nRadius = side * 9 / 18;
  m_nCenterX = (m_rectDial.left + m_rectDial.right) / 2;
  m_nCenterY = (m_rectDial.top + m_rectDial.bottom) / 2 + side * 9 / 180;
  if (!m_bFace) {
    m_dcBackground.CreateCompatibleDC(&dc);
    m_bitmapBackground.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    m_pbitmapOldBackground = m_dcBackground.SelectObject(&m_bitmapBackground);
    m_dcBackground.FillSolidRect(&client, RGB(0, 0, 0));  // a new bitmap is black
    DrawMeterBackground(&m_dcBackground, m_rectDial);
    m_bFace = true;
  }
  CMemDC mem(&dc, client);
  mem.BitBlt(0, 0, client.Width(), client.Height(), &m_dcBackground, 0, 0, SRCCOPY);
  DrawNeedle(&mem);
  DrawNode(&mem);
  DrawValue(&mem);
}

void CMeter::DrawMeterBackground(CDC* pDC, CRect& rect) {
  const int r = m_nRadius, cx = m_nCenterX, cy = m_nCenterY;
  const int S = m_nStartAngleDeg, E = m_nEndAngleDeg;
  const int sweep = S + 360 - E;
  // ticks of 0 or less would divide by zero: one tick each
  const int T = std::max(1, m_nTicks), U = std::max(1, m_nSubTicks);
  m_nHub = r / 20;
  const int ri = r * 8 / 10;

  CPen arc(PS_SOLID, 2, m_clrInnerArc);
  CPen* oldPen = pDC->SelectObject(&arc);
  const CPoint from = OnRay(cx, cy, E - 360, ri), to = OnRay(cx, cy, S, ri);
  pDC->Arc(cx - r / 2, cy - r / 2, cx + r / 2, cy + r / 2, from.x, from.y, to.x, to.y);

  int step = sweep * 100 / (T * U);
  if (step <= 0) step = 1;
  std::vector<CPoint> outer;
  CPen tick(PS_SOLID, 2, RGB(255, 255, 255));
  pDC->SelectObject(&tick);
  const double dOut = r - 2 * (r / 18);
  const double dSub = ri + ((r - r / 18) - ri) / 2;
  std::vector<CPoint> mainInner;
  int v = 0;
  for (int a = S * 100; a >= (E - 360) * 100; a -= step, ++v) {
    const double deg = a / 100.0;
    const CPoint o = OnRay(cx, cy, deg, dOut);
    const CPoint i = OnRay(cx, cy, deg, v % U == 0 ? ri : dSub);
    outer.push_back(o);
    if (v % U == 0) mainInner.push_back(i);
    pDC->MoveTo(o);
    pDC->LineTo(i);
    if (outer.size() > 100000) break;
  }
  m_rgnBoundary.DeleteObject();
  if (outer.size() >= 3) m_rgnBoundary.CreatePolygonRgn(outer.data(), static_cast<int>(outer.size()), ALTERNATE);
  pDC->SelectObject(oldPen);

  m_rectValue = CRect(cx - r / 2, cy + r / 5, cx + r / 2, cy + r / 2);

  CFont font;
  MakeArial(font, r / 6);
  CFont* oldFont = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrScaleText);
  const int R = r;
  for (int k = 0; k <= T && k < static_cast<int>(mainInner.size()); ++k) {
    CString text;
    text.Format(u"%.*lf", m_nScaleDecimals, m_dMinValue + (m_dMaxValue - m_dMinValue) * k / T);
    const double w = S - static_cast<double>(k) * U * sweep / (T * U);
    CPoint p = mainInner[static_cast<size_t>(k)];
    UINT align;
    if (w > 190) {
      align = TA_BOTTOM;
      p.y += R / 12;
    } else if (w > 170) {
      align = TA_BASELINE;
      p.y += R / 18;
    } else if (w > 135) {
      align = TA_BASELINE;
      p.y += R / 12;
    } else if (w > 100) {
      align = TA_LEFT;
      p.x -= R / 24;
      p.y -= R / 48;
    } else if (w > 80) {
      align = TA_CENTER;
    } else if (w > 45) {
      align = TA_BOTTOM | TA_RIGHT;
      p.x += R / 18;
      p.y += R / 6;
    } else if (w > 10) {
      align = TA_BASELINE | TA_RIGHT;
      p.y += R / 12;
    } else if (w > -10) {
      align = TA_BASELINE | TA_RIGHT;
      p.y += R / 18;
    } else {
      align = TA_BOTTOM | TA_RIGHT;
      p.y += R / 12;
    }
    pDC->SetTextAlign(align);
    pDC->TextOut(p.x, p.y, text);
  }
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  pDC->SelectObject(oldFont);
  (void)rect;
}

void CMeter::DrawNeedle(CDC* pDC) {
  const int r = m_nRadius, cx = m_nCenterX, cy = m_nCenterY;
  const double a = NeedleAngle();
  const double s = std::sin(a * kPi / 180.0), c = std::cos(a * kPi / 180.0);
  const double l = 10.0 * m_nHub;
  const CPoint p1(cx - static_cast<int>(s * l / 8), cy - static_cast<int>(c * l / 8));
  const CPoint p3(cx + static_cast<int>(s * l / 8), cy + static_cast<int>(c * l / 8));
  const CPoint tip(Rnd(cx + c * r * 0.95), Rnd(cy - s * r * 0.95));
  const CPoint tail(Rnd(cx - c * r / 6.0), Rnd(cy + s * r / 6.0));
  const POINT needle[4] = {p1, tip, p3, tail};
  if (m_rgnBoundary.GetSafeHandle()) pDC->SelectClipRgn(&m_rgnBoundary);
  CBrush brush(m_colorNeedle);
  CPen pen(PS_SOLID, 1, m_colorNeedle);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->Polygon(needle, 4);
  pDC->SelectClipRgn(nullptr);
  CPen edge2(PS_SOLID, 2, m_clrNeedleEdge2), edge1(PS_SOLID, 1, m_clrNeedleEdge1);
  const CPoint& first = a > 90 ? p1 : p3;
  const CPoint& second = a > 90 ? p3 : p1;
  pDC->SelectObject(&edge2);
  pDC->MoveTo(tip);
  pDC->LineTo(first);
  pDC->LineTo(tail);
  pDC->SelectObject(&edge1);
  pDC->MoveTo(tip);
  pDC->LineTo(second);
  pDC->LineTo(tail);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CMeter::DrawNode(CDC* pDC) {
  const int g = m_nHub;
  if (g <= 0) return;
  CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
  for (int n = 3 * g / 4; n >= 0; --n) {
    const int grey = 255 - n * 255 * 4 / (3 * g);
    CPen pen(PS_SOLID, 1, RGB(grey, grey, grey));
    CPen* old = pDC->SelectObject(&pen);
    pDC->Ellipse(m_nCenterX - n, m_nCenterY - n, m_nCenterX + n + 1, m_nCenterY + n + 1);
    pDC->SelectObject(old);
  }
  pDC->SelectObject(oldBrush);
}

void CMeter::DrawValue(CDC* pDC) {
  const int r = m_nRadius;
  CString text;
  text.Format(u"%.*lf%%", m_nValueDecimals, m_dCurrentValue);
  CFont font;
  MakeArial(font, r / 5);
  CFont* old = pDC->SelectObject(&font);
  pDC->SetBkColor(m_clrValueBk);
  pDC->SetTextColor(m_clrValueText);
  pDC->SetTextAlign(TA_CENTER | TA_TOP);
  pDC->TextOut(m_rectValue.CenterPoint().x, m_rectValue.CenterPoint().y + r / 5, text);
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  pDC->SelectObject(old);
}
