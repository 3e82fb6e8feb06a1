// The hour glass's drawing: three header rows (date and volume, high, low),
// then one row per touched price from the highest down, one column per day
// or group; "没有数据" when the bars could not be had.
#include <algorithm>
#include <set>

#include "FaceScheme.h"
#include "FloatFormat.h"
#include "IoViewHourGlass.h"
#include "Language.h"
#include "MemDCEx.h"
#include "Merch.h"

namespace hourclass {

namespace {
constexpr COLORREF kHeaderText = RGB(43, 87, 154);
constexpr COLORREF kValueArea = RGB(216, 215, 221);
constexpr COLORREF kMostLetters = RGB(181, 179, 189);
constexpr COLORREF kCell = RGB(236, 236, 240);
constexpr COLORREF kLine = RGB(160, 160, 170);
constexpr int kTitleHeight = 20;

CString DateText(int t) {
  const CGmtTime g(static_cast<long long>(t) + 8 * 3600);
  CString s;
  s.Format(u"%02d-%02d", g.GetMonth(), g.GetDay());
  return s;
}
}  // namespace

LRESULT CIoViewHourGlass::OnMsgUpdate(WPARAM, LPARAM) {
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 1;
}

LRESULT CIoViewHourGlass::OnMsgPanel(WPARAM w, LPARAM) {
  m_bPanelEnabled = w != 0;
  return 1;
}

void CIoViewHourGlass::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(&dc, rc);
  if (!mem.IsValid()) {
    PaintAll(dc, rc);
    return;
  }
  PaintAll(mem, rc);
  mem.Swap();
}

void CIoViewHourGlass::PaintAll(CDC& dc, const CRect& rc) {
  CRect title = rc, data = rc;
  title.bottom = rc.top + kTitleHeight;
  data.top = title.bottom;
  dc.FillSolidRect(title, GetIoViewColor(ESCBackground));
  dc.FillSolidRect(data, RGB(250, 250, 252));
  dc.SetBkMode(TRANSPARENT);
  CFont* font = GetIoViewFontObject(0);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  m_StrStatus.Empty();
  if (m_pMerchXml) {
    dc.SetTextColor(GetIoViewColor(ESCText));
    CRect r = title;
    r.left += 4;
    dc.DrawText(m_pMerchXml->m_StrMerchName + u"  " + m_pMerchXml->m_StrMerchCode, r,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  const std::vector<T_HourGlassColumn> cols = GetColumns();
  if (GetCalcState() == EHGNoData) {
    m_StrStatus = LgTranslateText(u"IoViewHourGlass_0_0", u"没有数据");
    dc.SetTextColor(RGB(0, 0, 0));
    CRect r = data;
    dc.DrawText(m_StrStatus, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else if (!cols.empty()) {
    std::set<CString, CPriceKeyLess> prices;
    for (const T_HourGlassColumn& c : cols)
      for (const auto& [k, cell] : c.mapCells) prices.insert(k);
    const int rowH = dc.GetTextExtent(u"8").cy + 4;
    int labelW = dc.GetTextExtent(u"HighPrice").cx + 12;
    for (const CString& p : prices) labelW = std::max(labelW, static_cast<int>(dc.GetTextExtent(p).cx) + 12);
    std::vector<int> widths;
    for (const T_HourGlassColumn& c : cols) {
      int w = dc.GetTextExtent(u"[00-00 -> 00-00]   000000").cx + 12;
      for (const auto& [k, cell] : c.mapCells) w = std::max(w, static_cast<int>(dc.GetTextExtent(cell.second + u"★☆").cx) + 10);
      widths.push_back(w);
    }
    const int top = data.top + 4;
    auto cellRect = [&](int col, int row) {
      int x = rc.left + 2;
      if (col > 0) {
        x += labelW;
        for (int i = 0; i < col - 1; ++i) x += widths[i];
      }
      return CRect(x, top + row * rowH, x + (col == 0 ? labelW : widths[col - 1]), top + (row + 1) * rowH);
    };
    const char16_t* labels[3] = {u"Date", u"HighPrice", u"LowPrice"};
    for (int r = 0; r < 3; ++r) {
      CRect cr = cellRect(0, r);
      dc.FillSolidRect(cr, kCell);
      dc.SetTextColor(kHeaderText);
      dc.DrawText(labels[r], cr, (r == 0 ? DT_CENTER : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
    }
    int row = 3;
    std::vector<CString> order(prices.rbegin(), prices.rend());
    for (const CString& p : order) {
      CRect cr = cellRect(0, row++);
      dc.FillSolidRect(cr, kCell);
      dc.SetTextColor(kHeaderText);
      dc.DrawText(p, cr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (size_t c = 0; c < cols.size(); ++c) {
      const T_HourGlassColumn& col = cols[c];
      CString date = DateText(col.iFirstDay);
      if (col.iFirstDay != col.iLastDay || m_iMergeDays > 1) date += u" -> " + DateText(col.iLastDay);
      CString head;
      head.Format(u"[%s]   %s", date.GetString(), Float2MorvaneString(1, col.fVolume, m_iDecimals).GetString());
      const CString heads[3] = {head, Float2MorvaneString(0, col.fHigh, m_iDecimals),
                                Float2MorvaneString(0, col.fLow, m_iDecimals)};
      for (int r = 0; r < 3; ++r) {
        CRect cr = cellRect(static_cast<int>(c) + 1, r);
        dc.FillSolidRect(cr, kCell);
        dc.SetTextColor(kHeaderText);
        dc.DrawText(heads[r], cr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
      for (size_t r = 0; r < order.size(); ++r) {
        CRect cr = cellRect(static_cast<int>(c) + 1, static_cast<int>(r) + 3);
        auto it = col.mapCells.find(order[r]);
        if (it == col.mapCells.end()) continue;
        auto shade = col.mapShade.find(order[r]);
        if (shade != col.mapShade.end()) dc.FillSolidRect(cr, shade->second == 2 ? kValueArea : kMostLetters);
        CString text = it->second.second;
        auto mark = col.mapMarks.find(order[r]);
        if (mark != col.mapMarks.end()) text += mark->second == 0 ? u"★" : mark->second == 1 ? u"☆" : u"★☆";
        dc.SetTextColor(RGB(0, 0, 0));
        CRect tr = cr;
        tr.left += 3;
        dc.DrawText(text, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      }
    }
    // the grid lines
    CPen pen(PS_SOLID, 1, kLine);
    CPen* op = dc.SelectObject(&pen);
    const int rows = static_cast<int>(order.size()) + 3;
    const CRect last = cellRect(static_cast<int>(cols.size()), rows - 1);
    for (int r = 0; r <= rows; ++r) {
      dc.MoveTo(rc.left + 2, top + r * rowH);
      dc.LineTo(last.right, top + r * rowH);
    }
    for (int c = 0; c <= static_cast<int>(cols.size()); ++c) {
      const CRect cr = cellRect(c, 0);
      dc.MoveTo(cr.left, top);
      dc.LineTo(cr.left, last.bottom);
    }
    dc.MoveTo(last.right, top);
    dc.LineTo(last.right, last.bottom);
    dc.SelectObject(op);
  }
  if (old) dc.SelectObject(old);
}

}  // namespace hourclass
