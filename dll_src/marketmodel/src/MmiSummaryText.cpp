#include "MmiSummaryText.h"

namespace mmi {

CString TimeText(const CGmtTime& time) {
  CString text;
  text.Format(_T("%02d/%02d/%02d %02d:%02d:%02d"), time.GetYear(), time.GetMonth(), time.GetDay(),
              time.GetHour(), time.GetMinute(), time.GetSecond());
  return text;
}

LPCTSTR KLineTypeName(int32_t iType) {
  switch (iType) {
    case EKTBMinute:
      return _T("分钟");
    case EKTB5Min:
      return _T("5分钟");
    case EKTBHour:
      return _T("60分钟");
    case EKTBDay:
      return _T("日线");
    case EKTBMonth:
      return _T("月线");
    default:
      return _T("！错误的K线类型！");
  }
}

CString RangeText(int32_t iReqTimeType, const CGmtTime& start, const CGmtTime& end,
                  const CGmtTime& specify, int32_t iCount) {
  CString text;
  switch (iReqTimeType) {
    case 0:
      text = TimeText(start) + _T(" -> ") + TimeText(end);
      break;
    case 1:
      text.Format(_T("<- %d   "), iCount);
      text += TimeText(specify);
      break;
    case 2:
      text.Format(_T("-> %d   "), iCount);
      text += TimeText(specify);
      break;
    default:
      text = _T("！错误的请求类型！");
      break;
  }
  return text;
}

LPCTSTR SortFieldName(int32_t iSortField) {
  static const char16_t* const kNames[] = {
      u"涨跌幅", u"涨跌", u"涨速（5分钟）", u"最新价", u"均价", nullptr, u"现手", u"买价",
      u"卖价", u"总手", u"今开", u"昨收价", u"最高价", u"最低价", u"总金额", u"振幅",
      u"量比", u"委比", u"委差", u"内盘", u"外盘", u"内外盘比",
  };
  const int32_t n = static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]));
  if (iSortField < 0 || iSortField >= n || kNames[iSortField] == nullptr) return _T("！错误的排序类型！");
  return kNames[iSortField];
}

LPCTSTR OrderName(int32_t bDescending) { return bDescending ? _T("降序") : _T("升序"); }

CString MaskedText(const CString& text) { return text.IsEmpty() ? CString() : CString(_T("******")); }

bool RangeRelation(int64_t s, int64_t e, int64_t os, int64_t oe, CMmiCommBase::E_CompareResult& eResult) {
  if (s == os && e == oe) {
    eResult = CMmiCommBase::ECRSame;
  } else if (s >= os && e <= oe) {
    eResult = CMmiCommBase::ECRContained;
  } else if (s <= os && e >= oe) {
    eResult = CMmiCommBase::ECRContains;
  } else if ((s >= os && s <= oe) || (e >= os && e <= oe)) {
    eResult = CMmiCommBase::ECRIntersect;
  } else {
    return false;
  }
  return true;
}

}  // namespace mmi
