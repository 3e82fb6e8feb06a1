// The trend buttons' record, captions and table of rows.
#include "TrendBtn.h"

#include "FontFactory.h"
#include "IoViewTrend.h"
#include "Language.h"

namespace {

struct T_Caption {
  const char16_t* key;
  const char16_t* text;
};

// A button's type is its position here, so the order must not change; the numbers inside the keys
// do not follow it.
constexpr T_Caption kCaptions[] = {
    {u"IoViewTrend_11161_0", u"成交量"},   {u"IoViewTrend_11162_0", u"成交额"}, {u"IoViewTrend_11163_0", u"指标"},
    {u"IoViewTrend_11164_0", u"量比"},     {u"IoViewTrend_11170_0", u"风警线"}, {u"IoViewTrend_11165_0", u"买卖力道"},
    {u"IoViewTrend_11166_0", u"竞价图"},   {u"IoViewTrend_11167_0", u"多空指标"}, {u"IoViewTrend_11168_0", u"涨跌率"},
    {u"IoViewTrend_11169_0", u"价格模型"},
};

}  // namespace

T_TrendBtn::T_TrendBtn() { btn.CreateButton(u"", nullptr, nullptr, 0, 20, BTN_PARALLELOGRAM); }

// The id depends on the type alone, so buttons of one type share an id across report types and
// nReportType tells them apart.
T_TrendBtn::T_TrendBtn(int iType, int iReportType, CWnd* pParent)
    : nId(iType + kFirstId), nType(iType), nReportType(iReportType) {
  const CString StrCaption = GetCaption(iType);
  btn.CreateButton(StrCaption.GetString(), nullptr, pParent, UINT(nId), 20, BTN_PARALLELOGRAM);
  btn.SetTextOffPos(CPoint(0, 2));
  btn.EnableDrawEx(1);
  // One factory, made on first use, serves every button built here.
  static CFontFactory fonts;
  btn.SetFont(fonts.GetExistFontName(u"Arial"), 9.0f, Gdiplus::FontStyleRegular);
}

CString T_TrendBtn::GetCaption(int iType) {
  // A type outside the table gives an empty caption instead of reading past the array.
  if (iType < 0 || iType >= int(std::size(kCaptions))) return CString();
  return CLanguage::GetInistance().TranslateText(kCaptions[iType].key, kCaptions[iType].text);
}

const std::vector<T_TrendBtn>& T_TrendBtn::Table() {
  // Built once, on the first call, and then shared; the captions are fetched at that time.
  static const std::vector<T_TrendBtn> table = [] {
    // Each pair is a button type and its report type.
    constexpr int kRows[][2] = {{0, 4}, {2, 4}, {3, 4}, {5, 4}, {6, 4}, {4, 4}, {0, 3},
                                {2, 3}, {7, 3}, {8, 3}, {0, 0}, {2, 0}, {0, 22}, {2, 22}};
    std::vector<T_TrendBtn> out;
    for (const auto& [type, kind] : kRows) out.emplace_back(type, kind, nullptr);
    out.front().btn.SetDrawExLine(false, true);
    return out;
  }();
  return table;
}

// Report types 3 and 0 have rows of their own; any other value, 22 included, maps to 4.
int T_TrendBtn::RowKindOf(int iReportType) { return iReportType == 3 || iReportType == 0 ? iReportType : 4; }

CString TrendTextOf(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}
