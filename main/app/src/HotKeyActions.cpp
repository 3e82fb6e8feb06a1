#include "HotKeyActions.h"

#include "AbsMainFrame.h"
#include "BlockConfig.h"
#include "EtcXmlConfig.h"
#include "FormulaHooks.h"
#include "WebHooks.h"

namespace {
CAbsMainFrame* g_pMainFrame = nullptr;

// Each action runs against the registered frame; none registered: nothing.
template <class F>
void WithFrame(F f) {
  if (CAbsMainFrame* frame = GetAbsMainFrame()) f(*frame);
}

void ShowMarket(int iMarket, int iSort) {
  WithFrame([&](CAbsMainFrame& f) { f.OpenMarketReport(iMarket, iSort, 0); });
}
void ShowBlock(int iBlock, int iSort) {
  WithFrame([&](CAbsMainFrame& f) { f.OpenBlockReport(iBlock, iSort, 0); });
}
void RankBlock(int iBlock) {
  WithFrame([&](CAbsMainFrame& f) { f.ShowReportRankForBlock(iBlock); });
}

void A01() {
  WithFrame([](CAbsMainFrame& f) { f.ShowTimeSaleView(); });
}
void A02() {
  WithFrame([](CAbsMainFrame& f) { f.ShowIoViewForCurrentMerch(33373, 0); });
}
void A03() {
  WithFrame([](CAbsMainFrame& f) { f.ShowMerchByCode(0, u"000001", 33351); });
}
void A04() {
  WithFrame([](CAbsMainFrame& f) { f.ShowMerchByCode(1000, u"399001", 33351); });
}
void A05() {
  WithFrame([](CAbsMainFrame& f) { f.SwitchChartPage(nullptr); });
}
void A06() {
  WithFrame([](CAbsMainFrame& f) {
    if (f.HasTopToolBar()) f.OpenPgfPageByName(u"自选股", CString(), 0, 0, 0);
  });
}
void A07() {
  WithFrame([](CAbsMainFrame& f) { f.SetF9MaxView(nullptr); });
}
void A08() {
  WithFrame([](CAbsMainFrame& f) { f.SwitchKLinePeriod(-1); });
}
void A10() {
  if (auto f10 = GetWebHooks().pfnWebF10) f10();
}
void A11() {
  WithFrame([](CAbsMainFrame& f) { f.OpenPgfPageByName(u"新闻资讯", CString(), 0, 0, 0); });
}
void A12() {
  // the chosen trade program (委托交易); without one, the terminal's own trading panel (实盘交易)
  WithFrame([](CAbsMainFrame& f) {
    CString program;
    const bool chosen = CEtcXmlConfig::Instance().ReadEtcConfig(u"TBWnd", u"trade", nullptr, program) && !program.IsEmpty();
    if (HWND h = f.GetFrameWindow()) ::PostMessage(h, WM_COMMAND, chosen ? 46912 : 3000, 0);
  });
}
void A1() { ShowMarket(1, -1); }
void A2() { ShowMarket(2, -1); }
void A3() { ShowMarket(1001, -1); }
void A4() { ShowMarket(1002, -1); }
void A5() { ShowMarket(5, -1); }
void A6() { ShowMarket(1006, -1); }
void A7() { ShowBlock(2000, -1); }
void A8() { ShowBlock(2007, -1); }
void A9() { ShowMarket(1004, -1); }
void A15() { ShowBlock(2010, -1); }
void A17() {
  WithFrame([](CAbsMainFrame& f) { f.ShowNotePadDlg(0); });
}
void A18() {
  WithFrame([](CAbsMainFrame& f) { f.ShowNotePadDlg(1); });
}
void A36() {
  // posted, not sent: the frame hands it on to the active view
  WithFrame([](CAbsMainFrame& f) {
    if (HWND h = f.GetFrameWindow()) ::PostMessage(h, WM_COMMAND, 46074, 0);
  });
}
void A60() { ShowBlock(2000, 0); }
void A61() { ShowMarket(1, 0); }
void A62() { ShowMarket(2, 0); }
void A63() { ShowMarket(1001, 0); }
void A64() { ShowMarket(1002, 0); }
void A65() { ShowMarket(5, 0); }
void A66() { ShowMarket(1006, 0); }
void A68() { ShowBlock(2007, 0); }
void A69() { ShowMarket(1004, 0); }
void A611() { ShowBlock(2010, 0); }
void A612() { ShowMarket(1008, 0); }
void A71() {
  WithFrame([](CAbsMainFrame& f) { f.OpenBourseNotice(0); });
}
void A72() {
  WithFrame([](CAbsMainFrame& f) { f.OpenBourseNotice(1); });
}
void A73() {
  WithFrame([](CAbsMainFrame& f) { f.OpenBourseNotice(2); });
}
void A74() {
  WithFrame([](CAbsMainFrame& f) { f.LoadNewsUrl(); });
}
void A80() {
  if (!GetAbsMainFrame()) return;
  RankBlock(CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId());
}
void A81() { RankBlock(2003); }
void A82() { RankBlock(2001); }
void A83() { RankBlock(2004); }
void A84() { RankBlock(2012); }
void A85() { RankBlock(2018); }
// The Shenzhen bond block (the Shanghai one is 2018).
void A86() { RankBlock(2019); }
void A88() { RankBlock(2007); }
void A89() { RankBlock(2005); }
void A811() { RankBlock(2010); }
void A812() { RankBlock(2006); }
}  // namespace

void SetAbsMainFrame(CAbsMainFrame* pFrame) { g_pMainFrame = pFrame; }
CAbsMainFrame* GetAbsMainFrame() { return g_pMainFrame; }

// clang-format off
T_HotKeyAction g_aHotKeyActions[KHotKeyActionCount] = {
  {u"01", VK_F1, A01, u"分笔成交明细"},
  {u"02", VK_F2, A02, u"分价表"},
  {u"03", VK_F3, A03, u"上证指数"},
  {u"04", VK_F4, A04, u"深证成指"},
  {u"05", VK_F5, A05, u"图表类型切换"},
  {u"06", VK_F6, A06, u"自选"},
  {u"07", VK_F7, A07, u"子视图最大化"},
  {u"08", VK_F8, A08, u"切换周期"},
  {u"10", VK_F10, A10, u"背景资料"},
  {u"11", VK_F11, A11, u"资讯"},
  {u"12", VK_F12, A12, u"交易设置"},
  {u"1", -1, A1, u"上证Ａ股"},
  {u"2", -1, A2, u"上证Ｂ股"},
  {u"3", -1, A3, u"深证Ａ股"},
  {u"4", -1, A4, u"深证Ｂ股"},
  {u"5", -1, A5, u"上证债券"},
  {u"6", -1, A6, u"深证债券"},
  {u"7", -1, A7, u"沪深Ａ股"},
  {u"8", -1, A8, u"沪深Ｂ股"},
  {u"9", -1, A9, u"中小企业"},
  {u"15", -1, A15, u"沪深权证"},
  {u"17", -1, A17, u"信息地雷"},
  {u"18", -1, A18, u"投资日记"},
  {u"36", -1, A36, u"重股持仓基金"},
  {u"60", -1, A60, u"沪深A股涨幅排行"},
  {u"61", -1, A61, u"上证A股涨幅排行"},
  {u"62", -1, A62, u"上证B股涨幅排行"},
  {u"63", -1, A63, u"深证A股涨幅排行"},
  {u"64", -1, A64, u"深证B股涨幅排行"},
  {u"65", -1, A65, u"上证债券涨幅排行"},
  {u"66", -1, A66, u"深证债券涨幅排行"},
  {u"67", -1, A60, u"沪深A股涨幅排行"},
  {u"68", -1, A68, u"沪深B涨幅排行"},
  {u"69", -1, A69, u"中小企业涨幅排行"},
  {u"611", -1, A611, u"深沪权证涨幅排行"},
  {u"612", -1, A612, u"创业板涨幅排行"},
  {u"71", -1, A71, u"上交所公告"},
  {u"72", -1, A72, u"深交所公告"},
  {u"73", -1, A73, u"港交所公告"},
  {u"74", -1, A74, u"即时新闻"},
  {u"80", -1, A80, u"深沪A综合排名"},
  {u"81", -1, A81, u"沪A综合排名"},
  {u"82", -1, A82, u"沪B综合排名"},
  {u"83", -1, A83, u"深A综合排名"},
  {u"84", -1, A84, u"深B综合排名"},
  {u"85", -1, A85, u"沪债综合排名"},
  {u"86", -1, A86, u"深债综合排名"},
  {u"88", -1, A88, u"深沪B综合排名"},
  {u"89", -1, A89, u"中小企业综合排名"},
  {u"811", -1, A811, u"深沪权证综合排名"},
  {u"812", -1, A812, u"创业板综合排名"},
};
// clang-format on

const T_HotKeyAction* FindHotKeyActionByVirtualKey(int iKeyCode) {
  for (const T_HotKeyAction& e : g_aHotKeyActions)
    if (e.m_iKeyCode == iKeyCode) return &e;
  return nullptr;
}

const T_HotKeyAction* FindHotKeyActionByKey(const CString& StrKey) {
  for (const T_HotKeyAction& e : g_aHotKeyActions)
    if (e.m_StrKey == StrKey) return &e;
  return nullptr;
}

const T_HotKeyAction* GetHotKeyAction(int iIndex) { return &g_aHotKeyActions[iIndex]; }
int GetHotKeyActionCount() { return KHotKeyActionCount; }

BOOL RunHotKeyAction(int iKeyCode) {
  const T_HotKeyAction* e = FindHotKeyActionByVirtualKey(iKeyCode);
  if (e == nullptr) return FALSE;
  e->m_pfnAction();
  return TRUE;
}

bool CanHotKeyActionAct(const T_HotKeyAction& Entry) {
  if (!Entry.m_pfnAction) return false;
  const CString& k = Entry.m_StrKey;
  // the actions that run through a library's hook act only with it loaded
  if (k == u"10") return GetWebHooks().pfnWebF10 != nullptr;
  if (k == u"17" || k == u"18") return GetWebHooks().pfnShowNotePad != nullptr;
  if (k.GetLength() >= 2 && k[0] == u'8') return GetFormulaHooks().pfnShowReportRank != nullptr;
  return true;
}

void AppendHotKeyActionHotKeys(CArray<CHotKey, CHotKey&>& aHotKeys) {
  for (const T_HotKeyAction& e : g_aHotKeyActions) {
    if (!CanHotKeyActionAct(e)) continue;  // an entry that cannot act is not offered
    CHotKey key;
    key.m_StrKey = e.m_StrKey;
    key.m_StrName = e.m_StrName;
    key.m_eHotKeyType = EHKTShortCut;
    key.m_StrParam1 = e.m_StrKey;
    aHotKeys.Add(key);
  }
}
