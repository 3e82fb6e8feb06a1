#include "NewsTableText.h"

#include <climits>

namespace {

const WCHAR kSeparator = 0x0001;

// Field names of the table; they compare exactly.
const WCHAR* const kInfoIndex = u"InfoIndex";
const WCHAR* const kBeginPos = u"BeginPos";
const WCHAR* const kTotalCount = u"TotalCount";
const WCHAR* const kMarket = u"Market";
const WCHAR* const kCode = u"Code";
const WCHAR* const kDataType = u"DataType";
const WCHAR* const kInfoType = u"InfoType";
const WCHAR* const kChildDataType = u"ChildDataType";
const WCHAR* const kContent = u"Content";
const WCHAR* const kUpdateTime = u"UpdateTime";
const WCHAR* const kCRC32 = u"CRC32";
const WCHAR* const kAuthor = u"Author";
const WCHAR* const kCategory = u"Category";
const WCHAR* const kConLen = u"ConLen";

enum Field { kFieldInfoIndex, kFieldConLen, kFieldContent, kFieldCRC32, kFieldUpdateTime, kFieldDropped,
             kFieldMarket, kFieldCode };

bool SpecialField(const CString& name, Field& field) {
  if (name == kInfoIndex) field = kFieldInfoIndex;
  else if (name == kMarket) field = kFieldMarket;
  else if (name == kCode) field = kFieldCode;
  else if (name == kBeginPos || name == kTotalCount) field = kFieldDropped;
  else return false;
  return true;
}

bool ColumnField(const CString& name, Field& field) {
  if (name == kInfoIndex) field = kFieldInfoIndex;
  else if (name == kConLen) field = kFieldConLen;
  else if (name == kContent) field = kFieldContent;
  else if (name == kCRC32) field = kFieldCRC32;
  else if (name == kUpdateTime) field = kFieldUpdateTime;
  else if (name == kDataType || name == kInfoType || name == kChildDataType || name == kAuthor || name == kCategory)
    field = kFieldDropped;
  else return false;
  return true;
}

// Reads the item at pos up to the next separator and moves past it; false
// when no separator follows.
bool NextItem(const WCHAR* text, int n, int& pos, CString& item) {
  for (int i = pos; i < n; ++i) {
    if (text[i] == kSeparator) {
      item = CString(text + pos, i - pos);
      pos = i + 1;
      return true;
    }
  }
  return false;
}

CString Rest(const WCHAR* text, int n, int pos) { return pos < n ? CString(text + pos, n - pos) : CString(); }

// The five leading fields shared by titles and contents.
template <class T>
void Store(T& record, Field field, const CString& value) {
  switch (field) {
    case kFieldInfoIndex: {
      const int v = LandMineDigitsToInt(value);
      if (v != -1) record.m_iInfoIndex = v;
      break;
    }
    case kFieldConLen:
      record.m_iConLen = LandMineDigitsToInt(value);
      break;
    case kFieldContent:
      record.m_StrContent = value;
      break;
    case kFieldCRC32:
      record.m_StrCRC32 = value;
      break;
    case kFieldUpdateTime:
      record.m_StrUpdateTime = value;
      break;
    default:
      break;
  }
}

}  // namespace

int LandMineDigitsToInt(const WCHAR* pszText) {
  if (pszText == nullptr) return -1;
  int64_t value = 0;
  for (const WCHAR* p = pszText; *p; ++p) {
    if (*p < u'0' || *p > u'9') return -1;
    value = value * 10 + (*p - u'0');
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

int LandMineDigitsToInt(const CString& StrText) { return LandMineDigitsToInt(StrText.GetString()); }

UINT ParaseLandMineString(const WCHAR* pszText, int32_t& iMarketId, CString& StrMerchCode,
                          std::vector<CLandMineTitle>& aTitles, CLandMineContent& Content, CString& StrError) {
  aTitles.clear();
  Content.Clear();
  iMarketId = -1;
  StrMerchCode.Empty();
  StrError.Empty();

  int n = 0;
  if (pszText != nullptr)
    while (pszText[n] != 0 && n < INT_MAX) ++n;
  if (n < 1) {
    StrError = _T("传入字符串长度错误");
    return 0;
  }

  int pos = 0;
  CString item;

  // Header: up to three counts.
  int counts[3] = {0, 0, 0};
  for (int read = 0; pos < n && read < 3; ++read) {
    if (!NextItem(pszText, n, pos, item)) {
      StrError.Format(_T("在当前字符串 %s 中找不到分隔符"), Rest(pszText, n, pos).GetString());
      return 0;
    }
    const int v = LandMineDigitsToInt(item);
    if (v == -1) {
      StrError.Format(_T("字符串 %s 应该是纯数字字符串"), item.GetString());
      return 0;
    }
    counts[read] = v;
  }
  const int nSpecials = counts[0], nRows = counts[1], nColumns = counts[2];

  // Every name and value needs its own separator, so the lists below grow
  // only as far as the text reaches.
  std::vector<Field> specials;
  for (int i = 0; i < nSpecials; ++i) {
    if (!NextItem(pszText, n, pos, item)) {
      StrError.Format(_T("解析特殊字段名: 在当前字符串 %s 中找不到分隔符"), Rest(pszText, n, pos).GetString());
      return 0;
    }
    Field field;
    if (!SpecialField(item, field)) {
      StrError.Format(_T("非法的特殊字段名: %s"), item.GetString());
      return 0;
    }
    specials.push_back(field);
  }

  std::vector<Field> columns;
  for (int i = 0; i < nColumns; ++i) {
    if (!NextItem(pszText, n, pos, item)) {
      StrError.Format(_T("解析普通字段名: 在当前字符串 %s 中找不到分隔符"), Rest(pszText, n, pos).GetString());
      return 0;
    }
    Field field;
    if (!ColumnField(item, field)) {
      StrError.Format(_T("非法的普通字段名: %s"), item.GetString());
      return 0;
    }
    columns.push_back(field);
  }

  int iTableInfoIndex = -1;
  for (Field field : specials) {
    if (!NextItem(pszText, n, pos, item)) {
      StrError.Format(_T("解析特殊字段值: 在当前字符串 %s 中找不到分隔符"), Rest(pszText, n, pos).GetString());
      return 0;
    }
    if (field == kFieldInfoIndex) {
      iTableInfoIndex = LandMineDigitsToInt(item);
      if (iTableInfoIndex == -1) {
        StrError = _T("特殊字段InfoIndex 解析错误");
        return 0;
      }
    } else if (field == kFieldMarket) {
      const int v = LandMineDigitsToInt(item);
      if (v == -1) {
        StrError = _T("市场号解析错误");
        return 0;
      }
      iMarketId = v;
    } else if (field == kFieldCode) {
      StrMerchCode = item;
    }
  }

  // Rows. A table without columns has nothing in its rows.
  if (nColumns == 0) return 1;
  const bool bTitles = iTableInfoIndex == 4;
  for (int row = 0; row < nRows; ++row) {
    CLandMineTitle title;
    for (int col = 0; col < nColumns; ++col) {
      if (!NextItem(pszText, n, pos, item)) {
        StrError.Format(_T("解析普通字段值: 在当前字符串 %s 中找不到分隔符, 表格第 %d 行, %d 列"),
                        Rest(pszText, n, pos).GetString(), row, col);
        return 0;
      }
      if (bTitles)
        Store(title, columns[static_cast<size_t>(col)], item);
      else
        Store(Content, columns[static_cast<size_t>(col)], item);
    }
    if (bTitles) aTitles.push_back(title);
  }
  return 1;
}
