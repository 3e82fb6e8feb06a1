// The suggested-position gauge: evaluation, pictures, layout and painting.
#include "IoViewSuggestPosition.h"

#include <cfloat>
#include <cmath>

#include "FormulaLib.h"
#include "ImageHelper.h"
#include "IndexOutArray.h"
#include "IoViewTypes.h"
#include "KLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchPanel.h"
#include "MmiReqQuote.h"
#include "PluginFuncRight.h"

// Turns the last value of a formula run over the day bars into one of three gauge pictures and
// paints it centred in the view. A merch change clears the picture, evaluates the bars already
// held and then requests day bars; when bars arrive, OnVDataMerchKLineUpdate evaluates again and
// passes the value through LastPosition, PictureFor and SetPicture into m_eCurrent. Painting works
// from m_eCurrent, the loaded pictures and m_RectPicture, so a change of state has to lay out and
// redraw. The pictures are loaded in OnCreate and belong to the view until its destructor.
IMPLEMENT_DYNCREATE(CIoViewSuggestPosition, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSuggestPosition, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The constant is there for its initialiser, which ties type number 33410 to this class during
// static initialisation.
const bool s_bSuggestRegistered = SetIoViewTypeClass(33410, RUNTIME_CLASS(CIoViewSuggestPosition));

// A gauge drawn when the shipped picture is missing: a half dial from green
// to red with the needle at the percentage.
Gdiplus::Image* DrawGauge(int iPercent) {
  auto* bmp = new Gdiplus::Bitmap(160, 110);
  Gdiplus::Graphics g(bmp);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.Clear(Gdiplus::Color(0, 0, 0, 0));
  // This circle is centred on (80, 80) and reaches down to y = 150, below the 110 pixel bitmap;
  // the arcs cover its upper half alone, so nothing is cut off.
  const Gdiplus::Rect dial(10, 10, 140, 140);
  const struct {
    float from, sweep;
    Gdiplus::Color c;
  } bands[] = {{180.f, 54.f, Gdiplus::Color(51, 204, 102)},
               {234.f, 36.f, Gdiplus::Color(230, 200, 60)},
               {270.f, 90.f, Gdiplus::Color(230, 70, 70)}};
  for (const auto& b : bands) {
    Gdiplus::Pen pen(b.c, 12.f);
    g.DrawArc(&pen, dial, b.from, b.sweep);
  }
  // GDI+ angles run clockwise, while this one is the usual counter-clockwise angle, hence the
  // subtraction for y below. At 30 % it is 126 degrees and the tip lands near (49, 38), in line
  // with the end of the green band at 180 + 54 = 234 degrees.
  const double a = 3.14159265358979 * (1.0 - iPercent / 100.0);
  const float cx = 80.f, cy = 80.f;
  Gdiplus::Pen needle(Gdiplus::Color(220, 220, 220), 3.f);
  g.DrawLine(&needle, cx, cy, cx + static_cast<float>(52 * std::cos(a)), cy - static_cast<float>(52 * std::sin(a)));
  Gdiplus::SolidBrush hub(Gdiplus::Color(220, 220, 220));
  g.FillEllipse(&hub, 74, 74, 12, 12);
  Gdiplus::Font font(u"Arial", 14.f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
  Gdiplus::StringFormat fmt;
  fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
  CString text;
  text.Format(u"%d%%", iPercent);
  g.DrawString(text.GetString(), text.GetLength(), &font, Gdiplus::RectF(0.f, 88.f, 160.f, 22.f), &fmt, &hub);
  return bmp;
}

}  // namespace

CIoViewSuggestPosition::CIoViewSuggestPosition() = default;

CIoViewSuggestPosition::~CIoViewSuggestPosition() {
  for (Gdiplus::Image*& p : m_apPictures) {
    delete p;
    p = nullptr;
  }
}

// FromFile can return an object whose status is an error, so the pointer alone proves nothing. The
// caller owns the result, whether it was loaded or drawn.
Gdiplus::Image* CIoViewSuggestPosition::LoadPicture(const char16_t* pszFile, int iPercent) {
  auto* img = Gdiplus::Image::FromFile(pszFile);
  if (img && img->GetLastStatus() == Gdiplus::Ok && img->GetWidth() > 0) return img;
  delete img;
  return DrawGauge(iPercent);
}

int CIoViewSuggestPosition::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // Each slot's percentage matches its file, so a drawn replacement gives the same advice as the
  // picture would.
  m_apPictures[EP80] = LoadPicture(u"image//TrendAnalysis//PercentEight.png", 80);
  m_apPictures[EP50] = LoadPicture(u"image//TrendAnalysis//PercentFive.png", 50);
  m_apPictures[EP30] = LoadPicture(u"image//TrendAnalysis//PercentThree.png", 30);
  return 0;
}

// ---- evaluation ----

float CIoViewSuggestPosition::LastPosition(const T_IndexOutArray& r) {
  float v = 0.f;
  for (int i = 0; i < r.iIndexNum && i < KMaxIndexOut; ++i) {
    const T_IndexOut& line = r.index[i];
    if (line.StrName.CompareNoCase(u"仓位") != 0 || !line.pPoint) continue;
    // The search runs backwards to the newest usable point, skipping FLT_MAX and values that are
    // practically zero: 20, 45, FLT_MAX, 0 gives 45. If several lines carry the name, the last one
    // with a usable point wins; with none the result stays 0.
    for (int k = line.iPointNum - 1; k >= 0; --k) {
      const float x = line.pPoint[k];
      if (x != FLT_MAX && x > 0.0000001f) {
        v = x;
        break;
      }
    }
  }
  return v;
}

CIoViewSuggestPosition::E_Picture CIoViewSuggestPosition::PictureFor(float v) {
  // no value shows no advice (the 80 % picture would advise a heavy position)
  if (v <= 0.0000001f) return EPNone;
  // The upper bounds are inclusive: 30 gives EP30, 30.5 gives EP50, 50 still gives EP50 and 50.1
  // falls through to EP80.
  if (v > 0.1f && v <= 30.f) return EP30;
  if (v > 30.f && v <= 50.f) return EP50;
  return EP80;
}

void CIoViewSuggestPosition::SetPicture(E_Picture e) {
  m_eCurrent = e;
  RecalcLayout();
  // RDW_UPDATENOW paints before this returns, so m_eCurrent and the rectangle must already be set.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Every early return leaves the shown picture as it is. A result that has lines but no usable
// value does change it, to EPNone.
void CIoViewSuggestPosition::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_KLines.GetSize() == 0) return;
  CFormulaLib* lib = CFormulaLib::instance();
  CFormularContent* formula = lib ? lib->GetFomular(u"建议仓位") : nullptr;
  if (!formula) return;
  T_IndexOutArray* result = formula_index(pMerch, formula, node->m_KLines, nullptr);
  if (!result) return;
  if (result->iIndexNum > 0) SetPicture(PictureFor(LastPosition(*result)));
  // The result array is owned here and freed once its value has been read.
  delete result;
}

// ---- the view ----

void CIoViewSuggestPosition::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // the day bars feed the formula: those kept already, then the ones asked for
  if (!merchpanel::AttendMerch(this, iMarketId, StrMerchCode, pMerch, 3)) return;
  // Cleared first, because the evaluation below can return without setting a picture, and the
  // previous merch's advice would then stay on screen.
  SetPicture(EPNone);
  OnVDataMerchKLineUpdate(pMerch, 0);
  RequestViewData();
}

void CIoViewSuggestPosition::RequestViewData() {
  if (!m_pMerchXml) return;
  merchpanel::RequestDayBars(this, kDayBars);
}

bool CIoViewSuggestPosition::FromXml(TiXmlElement* pElement) { return merchpanel::MerchFromXml(this, pElement); }
CString CIoViewSuggestPosition::ToXml() { return merchpanel::MerchElement(this, "IoViewSuggestPosition", false); }
CString CIoViewSuggestPosition::GetDefaultXml() {
  return merchpanel::MerchElement(this, "IoViewSuggestPosition", true);
}

void CIoViewSuggestPosition::OnIoViewActive() {
  SetFocus();
  m_bActive = IsActiveIoView() ? 1 : 0;
  Invalidate();
}

void CIoViewSuggestPosition::OnIoViewDeactive() {
  m_bActive = 0;
  Invalidate();
}

void CIoViewSuggestPosition::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (m_hWnd) Invalidate();
}

// ---- layout and painting ----

void CIoViewSuggestPosition::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// The 80 % picture sets the size for all three. A 300 x 205 client area becomes 300 x 200 below
// the top margin, then the middle 200 x 200 square; a 160 x 110 picture is placed at (70, 45).
void CIoViewSuggestPosition::RecalcLayout() {
  Gdiplus::Image* p80 = m_apPictures[EP80];
  if (!m_hWnd || !p80) return;
  CRect a;
  GetClientRect(&a);
  a.top += 5;
  if (a.Height() > a.Width()) {
    const int d = (a.Height() - a.Width()) / 2;
    a.top += d, a.bottom -= d;
  } else if (a.Width() > a.Height()) {
    const int d = (a.Width() - a.Height()) / 2;
    a.left += d, a.right -= d;
  }
  const int w = std::min<int>(static_cast<int>(p80->GetWidth()), a.Width());
  const int h = std::min<int>(static_cast<int>(p80->GetHeight()), a.Height());
  const int left = a.left + (a.Width() - w) / 2;
  const int top = a.top + (a.Height() - h - 10) / 2;
  m_RectPicture.SetRect(left, top, left + w, top + h);
}

void CIoViewSuggestPosition::OnPaint() {
  merchpanel::PaintBuffered(*this, GetIoViewColor(0), [this](CDC& dc, const CRect& rc) {
    // The right is checked at each paint, so a change shows with the next redraw. With the right
    // but no advice, just the background is painted.
    if (!CPluginFuncRight::Instance().IsUserHasRight(kRight, false, false)) {
      merchpanel::DrawNoRightText(dc, rc, kRight, GetIoViewFontObject(1), GetIoViewColor(1));
    } else if (m_eCurrent != EPNone && m_apPictures[m_eCurrent]) {
      Gdiplus::Graphics g(dc.GetSafeHdc());
      DrawImage(g, m_apPictures[m_eCurrent],
                Gdiplus::Rect(m_RectPicture.left, m_RectPicture.top, m_RectPicture.Width(), m_RectPicture.Height()), 1,
                0, 0);
    }
  });
}
