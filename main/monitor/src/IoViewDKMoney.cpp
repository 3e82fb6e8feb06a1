// The long/short money view: its request, answer, layout and painting.
#include "IoViewDKMoney.h"

#include <cmath>

#include "AbsCenterManager.h"
#include "ColorStep.h"
#include "GdiPlus.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchPanel.h"
#include "MmiReqPlugIn.h"
#include "MmiRespPlugIn.h"
#include "PluginFuncRight.h"

// Shows one merch's long and short money as two vertical bars with percentages and a legend. A
// merch change, an activation and a repeating timer lead to RequestViewData; the answer comes back
// separately through OnVDataPlugInResp, which fills m_afValues and invalidates the window. OnPaint
// draws from that array, elements 2 and 3 being the two percentages. The bar and legend rectangles
// are worked out by RecalcLayout on sizing, while the label rectangles are made anew in each
// paint, since they follow the fill height. The user's right is checked both before asking and
// before drawing.
IMPLEMENT_DYNCREATE(CIoViewDKMoney, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDKMoney, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The bool serves to run the registration during static initialisation, so type 33408 is tied to
// this class before any view of it is needed.
const bool s_bDKMoneyRegistered = SetIoViewTypeClass(33408, RUNTIME_CLASS(CIoViewDKMoney));

constexpr COLORREF kDkLabelColor = RGB(220, 220, 220);
constexpr COLORREF kDkBaseLine = RGB(48, 48, 54);
constexpr COLORREF kLegendLong = RGB(230, 70, 70), kLegendShort = RGB(51, 204, 102);

void DkMakeArial(CFont& font, int iWeight) {
  LOGFONTW lf{};
  // A negative height asks for 14 units of character height, without the internal leading that a
  // positive cell height includes.
  lf.lfHeight = -14;
  lf.lfWeight = iWeight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
  lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  lstrcpyW(lf.lfFaceName, u"Arial");
  font.CreateFontIndirect(&lf);
}

// Measures one full-width character, so callers can count their widths in Chinese characters. With
// a null font it measures whatever the DC has selected; otherwise the earlier font is put back, so
// the caller's DC is unchanged.
CSize DkMeasureChar(CDC& dc, CFont* pFont) {
  CFont* old = pFont ? dc.SelectObject(pFont) : nullptr;
  const CSize s = dc.GetTextExtent(CString(u"字"));
  if (old) dc.SelectObject(old);
  return s;
}

}  // namespace

CIoViewDKMoney::CIoViewDKMoney() {
  DkMakeArial(m_FontPlain, FW_NORMAL);
  DkMakeArial(m_FontBold, FW_BOLD);
}

CIoViewDKMoney::~CIoViewDKMoney() {
  m_FontPlain.DeleteObject();
  m_FontBold.DeleteObject();
}

int CIoViewDKMoney::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  for (float& v : m_afValues) v = 0.f;
  SetTimer(kRequestTimer, kRequestPeriod, nullptr);
  return 0;
}

// ---- rights ----

bool CIoViewDKMoney::HasRight() const { return CPluginFuncRight::Instance().IsUserHasRight(kRight, false, false); }

CString CIoViewDKMoney::GetRightText() const { return merchpanel::NoRightText(kRight); }

// ---- requests and answers ----

void CIoViewDKMoney::RequestViewData() {
  // without right 6 nothing is asked: the paint shows only the right text
  if (!m_pMerchXml || !m_pCenterManager || !HasRight()) return;
  CMmiReqDKMoney req;
  req.m_iMarketId = m_pMerchXml->m_iMarketId;
  req.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  req.m_wDKType = 2;
  m_pCenterManager->RequestData(&req, -1);
}

void CIoViewDKMoney::OnVDataPlugInResp(const CMmiCommBase* pMsg) {
  if (!pMsg || pMsg->m_eCommType != ECTRespPlugIn) return;
  const auto* r = dynamic_cast<const CMmiRespDKMoney*>(pMsg);
  if (!r || r->m_eCommTypePlugIn != ECTPIRespDKMoney) return;
  // When both amounts are practically zero, the percentages are dropped too: an answer of 0, 0,
  // 50, 50 is stored as four zeros, and both labels then read 0.00%.
  if (std::fabs(r->m_afDKMoney[0]) < 1e-7f && std::fabs(r->m_afDKMoney[1]) < 1e-7f)
    for (float& v : m_afValues) v = 0.f;
  else
    for (int i = 0; i < 4; ++i) m_afValues[i] = r->m_afDKMoney[i];
  Invalidate(FALSE);
}

// ---- the view ----

void CIoViewDKMoney::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!merchpanel::AttendMerch(this, iMarketId, StrMerchCode, pMerch, 2)) return;
  // Cleared before the new request, so the former merch's numbers are not shown under the new one
  // while its answer is on the way.
  for (float& v : m_afValues) v = 0.f;
  RequestViewData();
  if (m_hWnd) Invalidate(FALSE);
}

bool CIoViewDKMoney::FromXml(TiXmlElement* pElement) {
  if (!CommonFromXml(pElement)) return false;
  OnVDataForceUpdate();
  return true;
}

CString CIoViewDKMoney::ToXml() { return merchpanel::MerchElement(this, "IoViewDKMoney", false); }
CString CIoViewDKMoney::GetDefaultXml() { return merchpanel::MerchElement(this, "IoViewDKMoney", true); }

// The fixed title is a fallback: the menu text of the type's row replaces it when there is one,
// and the merch name is added after either.
void CIoViewDKMoney::UpdateFrameTitle() {
  m_StrTitle = u"多空资金";
  if (const T_IoViewObject* row = GetTypeObject()) m_StrTitle = row->m_StrMenuText;
  if (m_pMerchXml) m_StrTitle += u" " + m_pMerchXml->m_StrMerchName;
}

void CIoViewDKMoney::OnIoViewActive() {
  SetFocus();
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  Invalidate(FALSE);
  // Asks at once on activation instead of waiting for the next timer tick.
  RequestViewData();
}

void CIoViewDKMoney::OnIoViewDeactive() {
  m_bActive = 0;
  Invalidate(FALSE);
}

void CIoViewDKMoney::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (m_hWnd) Invalidate(FALSE);
}

void CIoViewDKMoney::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequestTimer) RequestViewData();
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- layout and painting ----

void CIoViewDKMoney::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Splits the client area, less 10 pixels on each side, into ten columns: three empty, the long
// bar, two empty, the short bar, three empty. A client width of 420 leaves 400, so w is 40, the
// long bar runs from x 130 to 170 and the short one from 250 to 290. The legend takes the bottom
// strip, and the bars end where it begins.
void CIoViewDKMoney::RecalcLayout() {
  if (!m_hWnd) return;
  CRect r;
  GetClientRect(&r);
  r.DeflateRect(10, 10);
  CClientDC dc(this);
  const CSize ch = DkMeasureChar(dc, GetIoViewFontObject(0));
  m_RectLegend = r;
  m_RectLegend.top = r.bottom - 2 * ch.cy - 4;
  CRect m = r;
  // A full bar has its label above its top edge, so about one text line is kept free there.
  m.top = r.top + ch.cy + 4;
  m.bottom = m_RectLegend.top;
  const int w = m.Width() / 10;
  m_RectLong.SetRect(m.left + 3 * w, m.top, m.left + 4 * w, m.bottom);
  m_RectShort.SetRect(m_RectLong.right + 2 * w, m.top, m_RectLong.right + 3 * w, m.bottom);
}

int CIoViewDKMoney::FillHeight(int iBarHeight, float fPercent) {
  float p = fPercent;
  if (p > 100.f) p = 100.f;
  if (p < 1.f) p = 1.f;  // a minimum height keeps an empty side visible
  return static_cast<int>(iBarHeight * p / 100.f);
}

// The text clamps to 0..100, not to 1..100 as the fill does, so an empty side reads 0.00% beside
// its minimum fill.
CString CIoViewDKMoney::PercentText(float fPercent) {
  float p = fPercent;
  if (p > 100.f) p = 100.f;
  if (p < 0.f) p = 0.f;
  CString text;
  text.Format(u"%.2f%%", p);
  return text;
}

// Fills the bar from the bottom row upward with one colour step for each row, then writes the
// percentage into rcLabel, which the caller must have placed already.
void CIoViewDKMoney::DrawBar(CDC& dc, const CRect& rcBar, float fPercent, CRect& rcLabel, COLORREF clrBottom,
                             COLORREF clrTop) {
  CRect f = rcBar;
  f.top = rcBar.bottom - FillHeight(rcBar.Height(), fPercent);
  const int h = f.Height();
  CColorStep step;
  // The fill can come out as 0 rows in a low bar, so the colour range is given at least one step.
  step.InitColorRange(static_cast<unsigned long>(clrBottom), static_cast<unsigned long>(clrTop), h > 0 ? h : 1, false);
  for (int i = 0; i < h; ++i) {
    const COLORREF c = step.NextColor();
    // The cap replaces the last three rows and ends the loop. With h = 50, rows 0 to 46 are plain,
    // and at i = 47 the cap is drawn from f.top downward in that step's colour, overlapping the
    // rows just below. A fill of 4 rows or fewer has no space for it and stays square.
    if (h > 4 && i == h - 3) {
      // the rounded cap of the bar's top
      Gdiplus::Graphics g(dc.GetSafeHdc());
      g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      Gdiplus::Color col;
      col.SetFromCOLORREF(c);
      Gdiplus::SolidBrush brush(col);
      Gdiplus::Pen pen(col, 1.f);
      const int x = f.left, y = f.top, wd = f.Width() - 1, ht = 4;
      g.FillPie(&brush, Gdiplus::Rect(x, y, 4, 4), 180.f, 90.f);
      g.FillPie(&brush, Gdiplus::Rect(x + wd - 4, y, 4, 4), 270.f, 90.f);
      g.FillRectangle(&brush, x, y + 1, wd, ht - 2);
      g.FillRectangle(&brush, x + 1, y, wd - 2, ht - 2);
      g.DrawArc(&pen, Gdiplus::Rect(x, y, 4, 4), 180.f, 90.f);
      g.DrawArc(&pen, Gdiplus::Rect(x + wd - 4, y, 4, 4), 270.f, 90.f);
      g.DrawLine(&pen, x + 2, y, x + wd - 2, y);
      g.DrawLine(&pen, x, y + 2, x, y + ht);
      g.DrawLine(&pen, x + wd, y + 2, x + wd, y + ht);
      g.DrawLine(&pen, x, y + ht, x + wd, y + ht);
      break;
    }
    const int row = f.bottom - 1 - i;
    dc.FillSolidRect(f.left, row, f.Width(), 1, c);
  }
  CFont* old = dc.SelectObject(&m_FontBold);
  dc.SetTextColor(kDkLabelColor);
  const CString text = PercentText(fPercent);
  // The label rectangle sets the position more than the width; DT_NOCLIP lets a text wider than it
  // appear whole.
  dc.DrawText(text, &rcLabel, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  dc.SelectObject(old);
}

void CIoViewDKMoney::DrawLegend(CDC& dc) {
  CFont* small = GetIoViewFontObject(1);
  const CSize ch = DkMeasureChar(dc, small);
  const int cx12 = static_cast<int>(1.2 * ch.cx);
  const int itemW = static_cast<int>(3 * 1.2 * ch.cx + 10);
  struct Item {
    const CRect* bar;
    const char16_t* text;
    COLORREF clr;
  };
  const Item items[] = {{&m_RectLong, u"多方", kLegendLong}, {&m_RectShort, u"空方", kLegendShort}};
  CFont* old = small ? dc.SelectObject(small) : nullptr;
  dc.SetTextColor(kDkLabelColor);
  CRect longText;
  for (int k = 0; k < 2; ++k) {
    const Item& it = items[k];
    // x is the right end of an item centred on its bar. With a character width of 14, cx12 is 16
    // and itemW is 60; for a bar from 130 to 170 this gives x = 180, a text from 148 to 180 and a
    // marker starting at 132.
    const int x = it.bar->right - it.bar->Width() / 2 + itemW / 2;
    CRect t(x - 2 * cx12, m_RectLegend.top, x, m_RectLegend.top + ch.cy + 4);
    if (k == 0) longText = t;
    dc.DrawText(CString(it.text), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Both passes test the long item's position, so in a narrow window the two markers disappear
    // together.
    if (longText.left - cx12 > 0) {
      CPen pen(PS_SOLID, 1, it.clr);
      CBrush brush(it.clr);
      CPen* op = dc.SelectObject(&pen);
      CBrush* ob = dc.SelectObject(&brush);
      const int left = t.left - cx12;
      const int top = t.top + (t.Height() - 10) / 2;
      dc.RoundRect(left, top, left + 10, top + 10, 5, 5);
      // The old pen and brush go back before the local ones are destroyed, as GDI objects must not
      // be deleted while selected.
      dc.SelectObject(op);
      dc.SelectObject(ob);
    }
  }
  if (old) dc.SelectObject(old);
}

void CIoViewDKMoney::OnPaint() {
  merchpanel::PaintBuffered(*this, GetIoViewColor(ESCBackground), [this](CDC& mem, const CRect& rc) {
    if (!HasRight()) {
      merchpanel::DrawNoRightText(mem, rc, kRight, GetIoViewFontObject(1), GetIoViewColor(ESCText));
      return;
    }
    // Without a merch only the background remains.
    if (!m_pMerchXml) return;
    const CSize ch = DkMeasureChar(mem, &m_FontBold);
    // Puts a label beside its bar with its lower edge at the top of the fill: for a bar bottom of
    // 300, a height of 200 and 50 percent, that edge is at 200. The long label lies left of its
    // bar and the short one right, so both keep clear of the gap's centre.
    auto label = [&](const CRect& bar, float p, bool bLong) {
      CRect l;
      const int bottom = bar.bottom - FillHeight(bar.Height(), p);
      if (bLong) {
        l.right = bar.left - 5;
        l.left = l.right - 20;
      } else {
        l.left = bar.right + 5;
        l.right = l.left + 2 * ch.cx;
      }
      l.bottom = bottom;
      l.top = bottom - static_cast<int>(1.2 * ch.cy);
      return l;
    };
    m_RectLongLabel = label(m_RectLong, m_afValues[2], true);
    m_RectShortLabel = label(m_RectShort, m_afValues[3], false);
    DrawBar(mem, m_RectLong, m_afValues[2], m_RectLongLabel, kLongBottom, kLongTop);
    DrawBar(mem, m_RectShort, m_afValues[3], m_RectShortLabel, kShortBottom, kShortTop);
    CPen pen(PS_SOLID, 1, kDkBaseLine);
    CPen* op = mem.SelectObject(&pen);
    const int tenth = rc.Width() / 10;
    // A rectangle's bottom is exclusive, so this line runs directly under the lowest filled row of
    // both bars.
    mem.MoveTo(tenth, m_RectLong.bottom);
    mem.LineTo(9 * tenth, m_RectLong.bottom);
    mem.SelectObject(op);
    DrawLegend(mem);
  });
}
