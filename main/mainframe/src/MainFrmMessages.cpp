// The frame's private messages: one table row per message, and the
// coalescing of realtime-price messages.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "AbsCenterManager.h"
#include "DlgManual.h"
#include "FaceScheme.h"
#include "FormulaHooks.h"
#include "HotKey.h"
#include "IoViewBase.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "Merch.h"
#include "QintorView.h"
#include "QintorDoc.h"
#include "SelectionHooks.h"
#include "WebHooks.h"

namespace {
// The condition a message's parameters must meet before its notice is forwarded. It does not
// decide who handles the message: a row that fails its condition still counts as handled in
// HandlePrivateMessage.
enum class When { Always, WParam, WParamAndRange3, BothNonZero, WParamNonNegative };

// One row turns a window message into the kind number that ForwardDataNotify passes on. The first
// row with a matching message is used, so a second row for the same message would have no effect.
struct T_KindRow {
  UINT message;
  int kind;
  When when;
};

// Messages that only hand a data change back to the data centre.
// clang-format off
const T_KindRow kKindRows[] = {
  {0x609, 29, When::Always},  {0x60A, 31, When::Always},  {0x60B, 31, When::Always},
  {0x613, 24, When::WParam},  {0x615, 28, When::WParam},  {0x616, 13, When::WParamAndRange3},
  {0x618, 33, When::BothNonZero}, {0x619, 12, When::WParam}, {0x61A, 10, When::WParam},
  {0x61B, 22, When::Always},  {0x61C, 25, When::WParam},  {0x61D, 23, When::WParam},
  {0x623, 18, When::Always},  {0x624, 14, When::Always},  {0x625, 16, When::Always},
  {0x626, 15, When::Always},  {0x627, 26, When::Always},  {0x62E, 36, When::WParam},
  {0x62F, 37, When::WParam},  {0x630, 39, When::WParam},  {0x631, 38, When::WParam},
  {0x632, 40, When::Always},  {0x633, 41, When::WParam},  {0x634, 42, When::WParam},
  {0x635, 43, When::WParamNonNegative}, {0x636, 32, When::WParam}, {0x637, 34, When::Always},
  {0x638, 35, When::Always},
};
// clang-format on

bool Applies(When when, WPARAM w, LPARAM l) {
  switch (when) {
    case When::Always: return true;
    case When::WParam: return w != 0;
    // For 0x616 the second parameter must be 0, 1 or 2. With a non-zero wParam, lParam 2 is
    // forwarded as kind 13 while 3 is dropped.
    case When::WParamAndRange3: return w != 0 && l >= 0 && l < 3;
    case When::BothNonZero: return w != 0 && l != 0;
    // WPARAM is unsigned, so without the cast this test would hold for each value. A sender's -1
    // turns negative again and is refused; 0 passes, which the plain WParam condition would not
    // allow.
    case When::WParamNonNegative: return static_cast<INT_PTR>(w) >= 0;
  }
  // Reached only by a value outside the enumerators; such a row forwards nothing.
  return false;
}

// Upper bounds for one call of OnRealtimePriceMsg: how many queued price messages it takes out,
// and how many of the distinct ones it forwards before it returns to the message loop.
constexpr int kDrainLimit = 50;
constexpr int kForwardLimit = 10;
}  // namespace

void CMainFrame::ForwardDataNotify(int iKind, CMerch* pMerch, int iParam) {
  // Kinds run from 1 to 43, the highest used in the table above. Others reach neither the tap nor
  // the data centre.
  if (iKind < 1 || iKind > 43) return;
  // The tap is told before the data centre and also when there is no centre, so it sees the notice
  // in both cases.
  if (m_dataNotifyTap) m_dataNotifyTap(iKind, pMerch, iParam);
  if (CAbsCenterManager* c = GetCenterManager()) c->DispatchDataNotify(iKind, pMerch, iParam);
}

LRESULT CMainFrame::OnRealtimePriceMsg(CMerch* pMerch, int iParam) {
  if (pMerch) ForwardDataNotify(11, pMerch, iParam);
  // The trading panels are called even with a null merch, while the data notice and the
  // recent-merch dialog need a real one.
  TradePanelsRealtimePrice(pMerch);
  if (pMerch && m_pRecentMerchDlg && ::IsWindow(m_pRecentMerchDlg->m_hWnd))
    for (INT_PTR i = 0; i < m_recentMerchs.GetSize(); ++i) {
      CMerch* r = m_recentMerchs[i].m_pMerch;
      // Matched by market and code, ignoring case, and not by address, so an entry that holds
      // another object for the same merch is refreshed too. The pointer posted is the list's own.
      if (r && r->m_iMarketId == pMerch->m_iMarketId && r->m_StrMerchCode.CompareNoCase(pMerch->m_StrMerchCode) == 0)
        m_pRecentMerchDlg->PostMessage(0x63B, reinterpret_cast<WPARAM>(r), 0);  // the merch: the list may move first
    }
  // the queued price messages: duplicates merged, ten forwarded now, the rest
  // posted back with their own parameters so other messages come between
  std::vector<MSG> kept;
  std::unordered_set<CMerch*> seen;
  // The merch just handled counts as seen, so a queued repeat for it is dropped without being
  // forwarded again.
  if (pMerch) seen.insert(pMerch);
  MSG m;
  // The equal lower and upper message numbers take out price messages alone and leave the rest of
  // the queue in order. The limit ends the loop even when prices arrive as fast as they are read.
  for (int i = 0; i < kDrainLimit && ::PeekMessageW(&m, m_hWnd, UM_REALTIME_PRICE, UM_REALTIME_PRICE, PM_REMOVE); ++i) {
    auto* merch = reinterpret_cast<CMerch*>(m.wParam);
    // The first queued message of each merch is kept with its own lParam; later ones for that
    // merch and those with a null merch are discarded.
    if (merch && seen.insert(merch).second) kept.push_back(m);
  }
  // Example: 50 messages are taken out and 18 different merchs remain. Ten are forwarded now and
  // eight are posted back.
  const size_t now = std::min<size_t>(kept.size(), kForwardLimit);
  for (size_t i = 0; i < now; ++i) {
    ForwardDataNotify(11, reinterpret_cast<CMerch*>(kept[i].wParam), static_cast<int>(kept[i].lParam));
    TradePanelsRealtimePrice(reinterpret_cast<CMerch*>(kept[i].wParam));
  }
  // Posting back waits until the draining loop is over; done inside it, the same messages would be
  // taken out again in this call. They return behind what is already queued and are merged anew by
  // the next price message.
  for (size_t i = now; i < kept.size(); ++i) ::PostMessageW(m_hWnd, kept[i].message, kept[i].wParam, kept[i].lParam);
  return 0;
}

// Takes over the text from the sender: it is recorded first and then released with CalchubFree, so
// the sender must not use it after posting.
LRESULT CMainFrame::OnUserActionMsg(CString* pText) {
  if (!pText) return 0;
  RecordUserAction(*pText, 1);
  CalchubFree(pText);
  return 0;
}

// The result tells whether the message was taken; lResult is its answer and starts at 0, so a
// handler sets it only for another value. The handlers are asked in a fixed order and the first
// that returns true ends the search.
bool CMainFrame::HandlePrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  lResult = 0;
  // A cheap way out for ordinary window messages, which need not be compared with the table and
  // the handlers.
  if (message < 0x510 || message > 0xFAB) return false;
  for (const T_KindRow& row : kKindRows)
    if (row.message == message) {
      if (Applies(row.when, wParam, lParam))
        ForwardDataNotify(row.kind, reinterpret_cast<CMerch*>(wParam), static_cast<int>(lParam));
      // Returned also when the condition failed, so a message listed in the table never reaches
      // the handlers below.
      return true;
    }
  if (HandleSessionMessage(message, wParam, lParam, lResult)) return true;
  if (HandleDataNotice(message, wParam, lParam, lResult)) return true;
  // The order matters for the last one: HandleServiceAnswer releases the payload of nearly a whole
  // range of numbers, so a message with a handler of its own must be claimed before it gets there.
  return HandleFrameAction(message, wParam, lParam, lResult) ||
         HandleServiceMessage(message, wParam, lParam, lResult) ||
         HandleStatusMessage(message, wParam, lParam, lResult) || HandleFrameQuery(message, wParam, lParam, lResult) ||
         HandleServiceAnswer(message, wParam, lParam, lResult);
}

// The frame's own steps: the keyboard spirit's answer, a restart, the server
// choice, refreshes, prices, windows and messages to show.
bool CMainFrame::HandleFrameAction(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  CAbsCenterManager* center = GetCenterManager();
  switch (message) {
    case UM_KEYSPIRIT_RESULT: lResult = OnKeySpiritResult(reinterpret_cast<CHotKey*>(wParam), lParam); return true;
    case 0x603:
      if (auto* text = reinterpret_cast<CString*>(wParam)) {
        // The text belongs to this handler. It is copied and deleted before the restart begins, so
        // nothing that happens during the restart can leave it behind.
        const CString notice = *text;
        delete text;
        RestartToLogin(notice, true);
      }
      return true;
    case 0x604:
      // the optimiser asks the user to choose a server from its states
      if (auto* states = reinterpret_cast<CArray<CServerState, CServerState&>*>(lParam)) {
        CDlgManual dlg(this);
        dlg.SetServers(*states);
        RunPageDialog(dlg);
      }
      return true;
    case 0x605: BroadcastGlobalRefresh(static_cast<int>(wParam)); return true;
    case UM_REALTIME_PRICE:
      lResult = OnRealtimePriceMsg(reinterpret_cast<CMerch*>(wParam), static_cast<int>(lParam));
      return true;
    case 0x642:
    case 0x643:
    case 0x644: {
      // The kinds fall as the message numbers rise: 0x642 gives 21, 0x643 gives 20 and 0x644 gives
      // 19. There is no test of wParam, so a null merch is passed on too.
      const int kind = message == 0x642 ? 21 : message == 0x643 ? 20 : 19;
      if (center) center->DispatchDataNotify(kind, reinterpret_cast<CMerch*>(wParam), static_cast<int>(lParam));
      if (m_dataNotifyTap) m_dataNotifyTap(kind, reinterpret_cast<CMerch*>(wParam), static_cast<int>(lParam));
      return true;
    }
    case 0x64A: lResult = OnUserActionMsg(reinterpret_cast<CString*>(wParam)); return true;
    case 0x510:
      // The handle may be stale by the time the message is read, hence the IsWindow test. The
      // answer is 1 whether or not a window was shown.
      if (HWND h = reinterpret_cast<HWND>(wParam); h && ::IsWindow(h) && !::IsWindowVisible(h))
        ::ShowWindow(h, SW_SHOW);
      lResult = 1;
      return true;
    case 0xBC2:
      // wParam points to a whole MSG that must stay valid while this runs. ProcessKeySpiritKey
      // applies its own tests for key, Ctrl and an open dialog.
      if (wParam) ProcessKeySpiritKey(reinterpret_cast<MSG*>(wParam));
      return true;
    case 0x629:
      if (auto* text = reinterpret_cast<CString*>(wParam)) {
        // Copied and freed first because the message box runs its own message loop and may stay
        // open for long.
        const CString shown = *text;
        delete text;
        LgMessageBox(shown, u"", MB_OK);
      }
      return true;
    default: return false;
  }
}

// The data centre's service messages, handed back to it.
bool CMainFrame::HandleServiceMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  // The centre can be null. Its messages are then still reported as handled, so they do not travel
  // on to the later handlers.
  CAbsCenterManager* center = GetCenterManager();
  switch (message) {
    case 0x60C:
      if (center) center->OnServiceMsg60C(wParam);
      return true;
    case 0x60D:
      if (center) center->OnServiceMsg60D(wParam);
      return true;
    // Accepted without any action; returning true keeps it from the handlers that follow.
    case 0x60E: return true;
    case 0x60F:
      if (center) center->OnServiceMsg60F();
      return true;
    case 0x610:
      if (center) center->OnServiceMsg610(wParam);
      return true;
    case 0x611:
      if (center) center->OnServiceMsg611(wParam);
      return true;
    case 0x612:
      if (center) center->OnServiceMsg612(wParam, lParam);
      return true;
    case 0x61E:
      if (auto* text = reinterpret_cast<CString*>(wParam)) {
        // The centre reads the text before it is deleted, so it must copy what it wants to keep.
        // Without a centre the text is still freed.
        if (center) center->OnServiceMsg61E(*text);
        delete text;
      }
      return true;
    case 0x63C:
      if (center) center->OnServiceMsg63C();
      return true;
    default: return false;
  }
}

// Notices for the status bar and the tool bars.
bool CMainFrame::HandleStatusMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (message) {
    case 0x601:
      if (m_pStatusPort) m_pStatusPort->UpdateTickerValues();
      lResult = 1;
      return true;
    case 0x622:
      // The bar is redrawn without erasing its background, and only once it has a window; the kind
      // 17 notice goes out either way.
      if (GetStatusBar().m_hWnd) GetStatusBar().Invalidate(FALSE);
      ForwardDataNotify(17, reinterpret_cast<CMerch*>(wParam), static_cast<int>(lParam));
      return true;
    case 0x647:
    case 0x648:
      // The port shows these two notices when it is there. The text in pane 0 is the fallback, and
      // it too needs a status bar with a window.
      if (m_pStatusPort) {
        if (message == 0x647)
          m_pStatusPort->ShowSlowServerNotice(true);
        else
          m_pStatusPort->ShowUnstableNetworkNotice(true);
      } else if (m_wndStatusBar.m_hWnd) {
        m_wndStatusBar.SetPaneText(0, message == 0x647 ? u"与服务器连接不流畅!" : u"网络状况不稳定");
      }
      return true;
    case 0x902:
      if (s_pBarsPort) s_pBarsPort->EnableDrawLineButtons();
      lResult = 1;
      return true;
    default: return false;
  }
}

// Questions to the frame, answered in lResult.
bool CMainFrame::HandleFrameQuery(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  CAbsCenterManager* center = GetCenterManager();
  switch (message) {
    case 0x702: {
      CWnd* root = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam));
      CWnd* target = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam));
      CWnd* found = nullptr;
      // Two zero handles ask for the active view; with at least one given, the search uses it.
      // Handles of windows that MFC does not hold in its permanent map turn into null pointers.
      // The answer is a window handle, or 0 if no view was found.
      if (wParam || lParam)
        found = FindQintorView(root, target);
      else
        found = GetActiveQintorView();
      lResult = reinterpret_cast<LRESULT>(found ? found->m_hWnd : nullptr);
      return true;
    }
    case 0x711:
      // Without a scheme the answer stays 0, as set by HandlePrivateMessage.
      if (CFaceScheme* f = CFaceScheme::Instance()) lResult = f->GetSysColor(static_cast<E_SysColor>(wParam));
      return true;
    case 0x712:
      if (CFaceScheme* f = CFaceScheme::Instance())
        lResult = reinterpret_cast<LRESULT>(f->GetSysFontObject(static_cast<E_SysFont>(wParam)));
      return true;
    case 0x713: lResult = 128; return true;
    // The answer is a plain pointer, usable only by code in this process, and is 0 while there is
    // no data centre.
    case 0x909: lResult = reinterpret_cast<LRESULT>(center); return true;
    default: return false;
  }
}

// Answers of the services with a payload: handed on where this build has a
// taker, then freed.
bool CMainFrame::HandleServiceAnswer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  switch (message) {
    case 0xBCC: {
      // a new-share list answer: the data centre's multi-byte text, lParam the list flag
      CStringA* text = reinterpret_cast<CStringA*>(wParam);
      // The hook runs before the text is released and gets a pointer into it, so it has to copy
      // what it needs beyond the call.
      if (text && GetWebHooks().pfnNewStockList) GetWebHooks().pfnNewStockList(text->GetString(), lParam != 0);
      CalchubFree(text);
      return true;
    }
    case 0x64C:
      // no indicator table of rights in this build: the indicator may be used
      CalchubFree(reinterpret_cast<void*>(wParam));
      lResult = 1;
      return true;
    // Both parameters go to the waiting engine as they came, and nothing is freed here. The range
    // test at the end leaves this number out as well.
    case 0xBC3:
      // an answered indicator-selection request, for the engine that waits for it
      if (auto answer = GetFormulaHooks().pfnSelectionAnswer) answer(wParam, lParam);
      return true;
    case 0xBC7:
    case 0xBC9:
    case 0xBCA:
      // the platform's stock-selection answers go to the smart-model store, then are freed
      if (auto answer = GetSelectionHooks().pfnChooseAnswer) answer(message, wParam, lParam);
      CalchubFree(reinterpret_cast<void*>(wParam));
      CalchubFree(reinterpret_cast<void*>(lParam));
      return true;
    // Leaves the switch without returning, so that the range test below still sees the message.
    default: break;
  }
  // Example: 0xBC8 has no case above, lies in the range and is not excepted, so both payloads are
  // freed and it counts as handled. 0xBC5 is excepted: nothing is freed and false is returned.
  if (message >= 0xBBD && message <= 0xBCC && message != 0xBC2 && message != 0xBC3 && message != 0xBC5 &&
      message != 0xBC6) {
    // service answers whose handlers are not part of this build: the data
    // centre's payloads are freed (anything else is left alone by CalchubFree)
    CalchubFree(reinterpret_cast<void*>(wParam));
    CalchubFree(reinterpret_cast<void*>(lParam));
    return true;
  }
  return false;
}
