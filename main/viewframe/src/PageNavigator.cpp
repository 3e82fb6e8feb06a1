/*
 * Decides which page, command or view answers a user's action, and leaves the doing to the caller.
 * Apart from TakeBackTarget, which shortens the manager's history, the functions work from their
 * arguments and fixed tables. Page numbers are indexes for PgfSysPageName, so the tables here
 * depend on the order of that name list. A merch choice is decided from the page first and then
 * from the kind of view.
 */
#include "PageNavigator.h"

#include <cstring>

#include "PgfManager.h"

namespace {

struct T_CommandPage {
  int iCommand;
  int iPage;
};
// clang-format off
const T_CommandPage kCommandPages[] = {
  {33351, 2}, {33352, 1}, {33353, 11}, {33356, 3}, {33358, 0}, {33376, 4},
  {33377, 5}, {33388, 9}, {33389, 10}, {33390, 12}, {33399, 7}, {33400, 6},
};
const char* const kSubViewHolders[] = {"CIoViewDuoGuTongLie", "CIoViewMultiCycleKline"};
const char* const kReportLike[] = {
  "CIoViewReport", "CIoViewWebCapitalFlow", "CIoViewOptionsReport", "CIoViewSort20", "CIoViewMainWarrantsReport",
  "CIoViewWarrantsReport", "CIoViewBlockReport", "CIoViewAHReport", "CIoViewDaDanPaiHang",
  // the watch list's page: its report lists the merchs as the reports do
  "CIoViewUserBlockManager",
};
// clang-format on
const int kChartPageIndexes[] = {1, 2, 9, 10, 11, 12};

}  // namespace

// -1 for an unknown command is out of PgfSysPageName's range, so SysPageNameOfCommand turns it
// into an empty name.
int CPageNavigator::SysPageOfCommand(int iViewCommand) {
  for (const T_CommandPage& r : kCommandPages)
    if (r.iCommand == iViewCommand) return r.iPage;
  return -1;
}

CString CPageNavigator::SysPageNameOfCommand(int iViewCommand) {
  return PgfSysPageName(SysPageOfCommand(iViewCommand));
}

// Covers fewer commands than kCommandPages: 33353 has page 11 there but gives -1 here.
int CPageNavigator::RecentSysPageIndex(int iViewCommand) {
  switch (iViewCommand) {
    case 33351: return 2;
    case 33352: return 1;
    case 33358: return 0;
    case 33388: return 9;
    case 33389: return 10;
    default: return -1;
  }
}

// The columns are trend, K-line and tick, and ChartPagesToOpen relies on that order; a page and
// its command must stay in the same column.
void CPageNavigator::ChartPages(bool bHongKong, CString aNames[3], int aCommands[3]) {
  const int pages[2][3] = {{2, 1, 11}, {10, 9, 12}};
  const int commands[2][3] = {{33351, 33352, 33353}, {33389, 33388, 33390}};
  for (int i = 0; i < 3; ++i) {
    aNames[i] = PgfSysPageName(pages[bHongKong][i]);
    aCommands[i] = commands[bHongKong][i];
  }
}

// On a chart page the next of the three is taken, wrapping at the end. Elsewhere iViewCommand
// picks the column and bHongKong the row: 33352 with bHongKong set gives 33388.
int CPageNavigator::SwitchChartTarget(const CString& StrActivePage, bool bHongKong, int iViewCommand) {
  CString names[3];
  int commands[3];
  ChartPages(bHongKong, names, commands);
  int target = 0;
  bool onCycle = false;
  for (int i = 0; i < 3 && !onCycle; ++i)
    if (StrActivePage == names[i]) target = (i + 1) % 3, onCycle = true;
  if (!onCycle) {
    const int plain[3] = {33351, 33352, 33353};
    for (int i = 0; i < 3; ++i)
      if (iViewCommand == plain[i]) target = i;
  }
  return commands[target];
}

int CPageNavigator::ChartPageCommandOf(const CString& StrActivePage, bool bHongKong) {
  CString names[3];
  int commands[3];
  ChartPages(bHongKong, names, commands);
  for (int i = 0; i < 3; ++i)
    if (StrActivePage == names[i]) return commands[i];
  return 0;
}

// An active chart page is the sole answer. If all three are open, the K-line page alone is;
// otherwise the open ones come first and the K-line page last, so trend alone gives 33351, 33352
// when bHongKong is false.
std::vector<int> CPageNavigator::ChartPagesToOpen(const CString& StrActivePage, bool bHongKong, bool bTrendOpen,
                                                  bool bKLineOpen, bool bTickOpen) {
  CString names[3];
  int commands[3];
  ChartPages(bHongKong, names, commands);
  if (const int c = ChartPageCommandOf(StrActivePage, bHongKong)) return {c};
  const int trend = commands[0], kline = commands[1], tick = commands[2];
  if (bTrendOpen && bKLineOpen && bTickOpen) return {kline};
  std::vector<int> out;
  if (bTrendOpen) out.push_back(trend);
  if (bKLineOpen) out.push_back(kline);
  if (bTickOpen) out.push_back(tick);
  out.push_back(kline);
  return out;
}

// Names must match exactly, case included; a null or unlisted class counts as SelfTaking.
CPageNavigator::EViewKind CPageNavigator::ViewKindOfClass(const char* pszClassName) {
  if (!pszClassName) return EViewKind::SelfTaking;
  if (std::strcmp(pszClassName, "CIoViewContainer") == 0) return EViewKind::Container;
  for (const char* n : kSubViewHolders)
    if (std::strcmp(pszClassName, n) == 0) return EViewKind::SubViewHolder;
  for (const char* n : kReportLike)
    if (std::strcmp(pszClassName, n) == 0) return EViewKind::ReportLike;
  return EViewKind::SelfTaking;
}

bool CPageNavigator::UsesContainerFirstView(const CString& StrPage, EViewKind eKind) {
  return eKind == EViewKind::Container && StrPage == PgfSysPageName(8);
}

// The order of the tests decides: a view that shows no merch, a page only the user has, a chart
// page, then the kind of view. Changing it changes the action where several tests hold.
CPageNavigator::T_Select CPageNavigator::DecideSelectMerch(bool bHasActiveView, bool bUserOnlyPage,
                                                           const CString& StrPage, EViewKind eKind, bool bHongKong) {
  T_Select s;
  if (!bHasActiveView) return s;
  // a view that shows no merch leaves it to the chart pages, on any page
  if (eKind == EViewKind::ShowsNoMerch) return s;
  if (bUserOnlyPage) {
    s.eAction = ESelect::ViewTakes;
    return s;
  }
  for (int index : kChartPageIndexes) {
    if (StrPage != PgfSysPageName(index)) continue;
    if (const int c = ChartPageCommandOf(StrPage, bHongKong)) {
      s.eAction = ESelect::OpenChartPage;
      s.iCommand = c;
    }
    // a chart page of the other kind: the merch's own chart pages
    return s;
  }
  switch (eKind) {
    case EViewKind::SelfTaking: s.eAction = ESelect::SelfTake; break;
    case EViewKind::SubViewHolder:
    case EViewKind::Container: s.eAction = ESelect::HandToSubView; break;
    case EViewKind::ReportLike:
    case EViewKind::ShowsNoMerch: s.eAction = ESelect::ShowOnChartPages; break;
  }
  return s;
}

// The last entry is the page now shown, so two are needed. That entry is removed, and the one
// before it becomes the target but stays listed: [A, B] gives A and leaves [A].
bool CPageNavigator::TakeBackTarget(CPgfManager& Manager, T_PgfInfo& Target) {
  CArray<T_PgfInfo> history;
  Manager.CopyPgfHistory(history);
  if (history.GetSize() < 2) return false;
  Manager.RemoveFromPgfHistory(CString());
  Manager.CopyPgfHistory(history);
  Target = history[history.GetSize() - 1];
  return true;
}

CPageNavigator::T_ExitPlan CPageNavigator::PlanExit(const T_ExitState& s) {
  T_ExitPlan p;
  // the schemes, pages and alarms are saved whether or not the sign-on binder
  // is there; only the sign-on steps need it
  p.bRun = s.bHasApp && s.bHasDoc && s.bHasCenter;
  if (!p.bRun) return p;
  // A probe merch that was found stops the offer unless bAfterMarketOpen is set; complete local
  // data stops it in either case.
  p.bOfferOfflineData = !s.bOfflineLogin && !s.bGuest && !s.StrUserName.IsEmpty() &&
                        (!s.bProbeMerchFound || s.bAfterMarketOpen) && !s.bLocalDataComplete;
  p.bSaveSchemesAndPages = true;
  p.bUploadUsage = s.bUsagePending && s.bHasSignonBinder;
  p.bSignOnSteps = s.bHasSignonBinder;
  return p;
}
