// The market profile's drawing: one row per price level from the highest
// down, with the price, the volume and a volume bar under the period letters;
// the value area shaded with its share of the volume; status texts while
// loading and calculating.
#include <algorithm>

#include "FaceScheme.h"
#include "FloatFormat.h"
#include "IoViewMarketProfile.h"
#include "Language.h"
#include "Merch.h"
#include "MerchPanel.h"

namespace {
// These colours are fixed, while the header takes its background from the colour scheme.
constexpr COLORREF kDataArea = RGB(198, 223, 255);
constexpr COLORREF kBar = RGB(148, 207, 255);
constexpr COLORREF kValueArea = RGB(166, 223, 204);
constexpr COLORREF kLatest = RGB(255, 0, 0);
constexpr int kGap = 30;
}  // namespace

// Answers the posts of CalculatePass on the window thread. Progress is recorded when w is 1 and a
// total is set; a resumed pass has a total of 0 and just causes the redraw.
LRESULT CIoViewMarketProfile::OnMsgUpdate(WPARAM w, LPARAM) {
  if (w == 1 && m_iProgressTotal.load() > 0) m_aProgressSeen.emplace_back(m_iProgressDone.load(), m_iProgressTotal.load());
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

void CIoViewMarketProfile::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // PaintAll draws on the DC it is handed, so it must not rely on the window's own DC.
  if (merchpanel::PaintThroughMemory(dc, rc, [this](CDC& d, const CRect& r) { PaintAll(d, r); }))
    m_Header.InvalidateEdit();
}

// Draws the header background and then either a status text or the rows. It also sets values used
// elsewhere: the clamped first row and m_bCanScrollDown for the wheel, and the status text and
// share that were really painted.
void CIoViewMarketProfile::PaintAll(CDC& dc, const CRect& rc) {
  CRect header = rc, data = rc;
  header.bottom = m_Header.HeaderBottom(rc);
  data.top = header.bottom;
  dc.FillSolidRect(header, GetIoViewColor(ESCBackground));
  dc.FillSolidRect(data, kDataArea);
  dc.SetBkMode(TRANSPARENT);
  CFont* font = GetIoViewFontObject(0);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  m_fPaintedShare = 0.f;
  m_StrStatus.Empty();
  auto centred = [&](const CString& s) {
    m_StrStatus = s;
    dc.SetTextColor(RGB(0, 0, 0));
    CRect r = data;
    dc.DrawText(s, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  // Stays 0 while a status is shown, so the wheel cannot scroll down rows that are not there.
  m_bCanScrollDown = 0;
  const int state = GetCalcState();
  if (!m_pMerchXml) {
  } else if (state == EPCSRequesting) {
    centred(u"Loading...");
  } else if (state == EPCSCalculating) {
    CString s = u"Calculating...";
    // The count appears for full passes, for example [1200/5000]; a resumed pass keeps the plain
    // text.
    if (m_iProgressTotal.load() > 0) s.Format(u"Calculating...[%d/%d]", m_iProgressDone.load(), m_iProgressTotal.load());
    centred(s);
  } else {
    // rows below holds pointers into this copy, so it has to outlive them.
    const T_ProfileLevels levels = GetLevels();
    if (levels.empty()) {
      centred(LgTranslateText(u"IoViewMarketProfile_0_0", u"今天未有交易数据"));
    } else {
      // highest price first
      std::vector<const std::pair<const CString, T_MarketProfileLevel>*> rows;
      for (auto it = levels.rbegin(); it != levels.rend(); ++it) rows.push_back(&*it);
      std::vector<float> volumes;
      float largest = 0.f;
      int widestVolume = 0;
      int largestLetters = 0;
      // Measures before drawing, since column widths and the bar scale depend on the whole
      // profile, not on the visible rows alone. That keeps the columns still while scrolling.
      for (auto* r : rows) {
        volumes.push_back(r->second.m_fVolume);
        const CString v = Float2MorvaneString(GetStyleIndex(), r->second.m_fVolume, 0);
        widestVolume = std::max(widestVolume, static_cast<int>(dc.GetTextExtent(v).cx));
        if (r->second.m_fVolume > largest) {
          largest = r->second.m_fVolume;
          largestLetters = dc.GetTextExtent(r->second.m_StrLetters).cx;
        }
      }
      std::vector<bool> in;
      float share = 0.f;
      // volumes has the order of rows, so in[i] tells whether rows[i] belongs to the value area.
      ProfileValueArea(volumes, m_iValueArea, in, share);
      const CSize key = dc.GetTextExtent(rows.back()->first);
      const int rowHeight = key.cy + 5;
      const int priceWidth = key.cx + 50 + dc.GetTextExtent(u"★☆").cx;
      const int volumeWidth = widestVolume + 5;
      // The bar scale is the letter width of the row with the largest volume plus 2; on equal
      // volumes the higher row supplies it.
      const int barScale = largestLetters + 2;
      // rows from the first visible one, under the edit and the strip
      int top = rc.top + m_Header.m_RectEdit.Height() + m_Header.PanelHeight() + 45;
      // A new profile can be shorter than the old one: first row 40 with 25 rows becomes 24. rows
      // is not empty here, so the upper bound is at least 0, as std::clamp needs.
      m_iFirstRow = std::clamp(m_iFirstRow, 0, static_cast<int>(rows.size()) - 1);
      CRect area;
      for (size_t i = static_cast<size_t>(m_iFirstRow); i < rows.size() && top < rc.bottom; ++i, top += rowHeight) {
        // A row that reaches the bottom edge may be cut off, so scrolling down is allowed.
        if (top + rowHeight >= rc.bottom) m_bCanScrollDown = 1;
        const T_MarketProfileLevel& lv = rows[i]->second;
        CRect price(rc.left, top, rc.left + priceWidth, top + rowHeight);
        if (in[i]) {
          dc.FillSolidRect(price, kValueArea);
          // Grows one rectangle over the visible shaded rows; the share is later centred in its
          // height.
          area.IsRectEmpty() ? (void)(area = price) : (void)area.UnionRect(area, price);
        }
        CString text = rows[i]->first;
        if (lv.m_iMark == 0) text = u"★" + text;
        else if (lv.m_iMark == 1) text = u"☆" + text;
        else if (lv.m_iMark == 2) text = u"★☆" + text;
        dc.SetTextColor(lv.m_iMark == 1 || lv.m_iMark == 2 ? kLatest : RGB(0, 0, 0));
        CRect pt = price;
        pt.right -= 4;
        dc.DrawText(text, pt, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        CRect vol(price.right + kGap, top, price.right + kGap + volumeWidth, top + rowHeight);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(Float2MorvaneString(GetStyleIndex(), lv.m_fVolume, 0), vol, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        CRect letters(vol.right + kGap, top, rc.right, top + rowHeight);
        const int bar = ProfileBarWidth(barScale, lv.m_fVolume, largest);
        // The bar goes down before the letters, which would otherwise be hidden under it.
        if (bar > 0) dc.FillSolidRect(CRect(letters.left, top + 1, letters.left + bar, top + rowHeight - 1), kBar);
        dc.DrawText(lv.m_StrLetters, letters, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        CPen pen(PS_DOT, 1, RGB(128, 128, 128));
        CPen* op = dc.SelectObject(&pen);
        dc.MoveTo(rc.left, top + rowHeight - 1);
        dc.LineTo(rc.right, top + rowHeight - 1);
        // The pen is destroyed at the end of the iteration, so the old one must be selected back
        // first.
        dc.SelectObject(op);
      }
      // once scrolled, the wheel goes on until the last row is the top row
      if (m_iFirstRow > 0) m_bCanScrollDown = 1;
      // Comes last because it overrides the rules above: with 30 rows and first row 29, nothing is
      // left to scroll to.
      if (m_iFirstRow + 1 >= static_cast<int>(rows.size())) m_bCanScrollDown = 0;
      // The share is printed when at least one shaded row is in view; 0.7 appears as 70%.
      if (share > 0.f && !area.IsRectEmpty()) {
        CString s;
        s.Format(u"%.0f%%", share * 100.f);
        CRect r = area;
        r.left += 2;
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(s, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        m_fPaintedShare = share;
      }
    }
  }
  if (old) dc.SelectObject(old);
}
