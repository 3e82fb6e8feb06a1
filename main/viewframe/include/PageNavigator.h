// The rules by which the main frame moves between pages: which system page a
// view command opens, the chart-page cycle (trend, K-line, tick), where a
// chosen merch goes, which chart pages are opened for it, the step back to
// the previous page, and what the exit sequence does. Pure rules over names,
// commands and flags, so they hold without a frame; the main frame carries
// them out. UI thread only (the history step uses the page manager).
#pragma once

#include <vector>

#include "AfxWin.h"

class CPgfManager;
struct T_PgfInfo;

class CPageNavigator {
 public:
  // ---- view commands and system pages ----
  // The system page index of a view command; -1 when it has none.
  static int SysPageOfCommand(int iViewCommand);
  // The name of the system page of a command; empty when it has none.
  static CString SysPageNameOfCommand(int iViewCommand);
  // The command whose page the history records when the frame moves to it
  // (33351, 33352, 33358, 33388, 33389); -1 for the others.
  static int RecentSysPageIndex(int iViewCommand);

  // ---- the chart pages ----
  // The three chart pages of a kind (trend, K-line, tick) and their commands.
  static void ChartPages(bool bHongKong, CString aNames[3], int aCommands[3]);
  // The page after the active one in the cycle; from a page outside it, the
  // page of the view's own kind (its command one of 33351..33353), else the
  // trend page. Returns the target command.
  static int SwitchChartTarget(const CString& StrActivePage, bool bHongKong, int iViewCommand);
  // The chart page command of the active page for a merch of that kind; 0
  // when the active page is no chart page of that kind.
  static int ChartPageCommandOf(const CString& StrActivePage, bool bHongKong);
  // The pages ShowMerchOnChartPage opens, in order, given which chart pages
  // of the merch's kind are open (names without regard to case).
  static std::vector<int> ChartPagesToOpen(const CString& StrActivePage, bool bHongKong, bool bTrendOpen,
                                           bool bKLineOpen, bool bTickOpen);

  // ---- a chosen merch ----
  // ShowsNoMerch: a view that cannot show a chosen merch (a fixed web page).
  enum class EViewKind { SelfTaking, SubViewHolder, Container, ReportLike, ShowsNoMerch };
  static EViewKind ViewKindOfClass(const char* pszClassName);
  enum class ESelect {
    ViewTakes,         // the active view takes it with its link group (a user's own page)
    OpenChartPage,     // open the chart page of the command
    SelfTake,          // the view takes it itself
    HandToSubView,     // the view's current sub-view takes it
    ShowOnChartPages,  // ShowMerchOnChartPage
  };
  struct T_Select {
    ESelect eAction = ESelect::ShowOnChartPages;
    int iCommand = 0;
  };
  // bUserOnlyPage: the active page is a user page that is no system page.
  // The kind is that of the view after a container on "行情" was replaced by
  // the first view of its current cell (UsesContainerFirstView).
  static T_Select DecideSelectMerch(bool bHasActiveView, bool bUserOnlyPage, const CString& StrPage, EViewKind eKind,
                                    bool bHongKong);
  static bool UsesContainerFirstView(const CString& StrPage, EViewKind eKind);

  // ---- back to the previous page ----
  // With two entries or more: drops the newest and gives the one before it
  // (still in the history); false with fewer.
  static bool TakeBackTarget(CPgfManager& Manager, T_PgfInfo& Target);

  // ---- exit ----
  struct T_ExitPlan {
    bool bRun = false;  // the preparation runs at all
    bool bOfferOfflineData = false;
    bool bSaveSchemesAndPages = false;
    bool bUploadUsage = false;  // needs the sign-on binder
    bool bSignOnSteps = false;  // the sign-on part of the log-out
  };
  struct T_ExitState {
    bool bHasApp = false, bHasDoc = false, bHasCenter = false, bHasSignonBinder = false;
    bool bOfflineLogin = false, bGuest = false;
    CString StrUserName;
    bool bProbeMerchFound = false, bAfterMarketOpen = false, bLocalDataComplete = true;
    bool bUsagePending = false;
  };
  static T_ExitPlan PlanExit(const T_ExitState& State);
  // The exit question is skipped when a restart is already under way.
  static bool NeedsExitQuestion(bool bRestart1, bool bRestart2, bool bRestart3) {
    return !(bRestart1 || bRestart2 || bRestart3);
  }
};
