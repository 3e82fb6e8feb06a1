#include "SysPgfNames.h"

// clang-format off
const T_SysPgfName g_aSysPgfNames[KSysPgfNameCount] = {
  {0, u"报价列表"}, {1, u"K线分析"}, {2, u"分时走势"}, {3, u"新闻资讯"}, {4, u"阶段排行"},
  {5, u"套利K线"}, {6, u"套利分时"}, {7, u"套利报价表"}, {8, u"行情"}, {9, u"港股K线"},
  {10, u"港股分时"}, {11, u"闪电图"}, {12, u"港股闪电图"},
};
namespace {
const int kPageViews[KSysPgfNameCount] = {33358, 33352, 33351, 33356, 33376, 33377, 33400, 33399, -1,
                                          33388, 33389, 33353, 33390};
const int kToolBarPairs[4][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
}  // namespace

const char16_t* const g_aInfoIndexColumns[KInfoIndexColumnCount] = {
  u"InfoIndex", u"ParentIndex", u"BeginPos", u"TotalCount", u"Market", u"Code", u"DataType", u"InfoType",
  u"ChildDataType", u"Title", u"Content", u"UpdateTime", u"CRC32", u"Author", u"Category", u"ConLen",
};
// clang-format on

CString g_StrDefaultPgfName = u"首页";

const char16_t* const KStrWspKindWorkSpace = u"WorkSpace";
const char16_t* const KStrWspKindChildFrame = u"ChildFrame";
const char16_t* const KStrWspKindIoViewManger = u"IoViewManger";
const char16_t* const KStrUrlConfigFile = u"urlconfig.xml";
const char16_t* const KStrBlankUrl = u"about:blank";
const char16_t* const KStrNoteIndexExt = u".nhd";
const char16_t* const KStrNoteContentExt = u".nct";

BOOL GetSysPgfNameByIndex(int iIndex, CString& StrName) {
  if (iIndex < 0 || iIndex >= KSysPgfNameCount) return FALSE;
  StrName = g_aSysPgfNames[iIndex].m_StrName;
  return TRUE;
}

int GetSysPgfIndexByName(const CString& StrName) {
  for (const T_SysPgfName& e : g_aSysPgfNames)
    if (e.m_StrName.CompareNoCase(StrName) == 0) return e.m_iIndex;
  return KSysPgfNameCount;
}

int GetSysPgfIndexForIoView(int iIoViewId) {
  for (int i = 0; i < KSysPgfNameCount; ++i)
    if (kPageViews[i] == iIoViewId) return i;
  return -1;
}

int GetToolBarButtonForPgf(const CString& StrName) {
  int index = GetSysPgfIndexByName(StrName);
  for (const auto& pair : kToolBarPairs)
    if (pair[1] == index) return pair[0];
  return 0;
}
