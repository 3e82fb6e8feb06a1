/*
 * Fills the broker grids, slows down their refreshes and runs the right-click menu of a broker
 * cell. FillQueueSide lays out a merch's queued brokers and FillBrokerStocks the stocks of one
 * broker, and both leave in the cell data what a later click has to know. ShowBrokerMenu reads
 * that data back, leaves the broker's name with the main frame and sends the chosen command on;
 * ToggleFollow picks the name up from there. In CUpdateThrottle, Note records a refresh,
 * IsDeferred asks whether the next one must wait, and Reset forgets both.
 */
#include "BrokerQueue.h"

#include "AbsCenterManager.h"
#include "Clock.h"
#include "DlgFavBroker.h"
#include "FavBrokerManager.h"
#include "GridCtrl.h"
#include "IoViewBase.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiRespHongKong.h"
#include "NewMenu.h"
#include "RealtimeLevel2.h"
#include "UtilTool.h"

namespace hkbroker {

namespace {
// A function static exists from its first use, so a runner can be set even while other files'
// statics are being constructed.
MenuRunner& Runner() {
  static MenuRunner f;
  return f;
}
DialogRunner& DlgRunner() {
  static DialogRunner f;
  return f;
}
CMainFrame* Frame() { return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }
DWORD NowTick() { return static_cast<DWORD>(qtclock::NowMs()); }
}  // namespace

// Three steps give "-3s" on the buy side and "+3s" on the sell side.
CString SpreadText(bool bBuySide, int iSteps) {
  CString s;
  s.Format(u"%s%01ds", bBuySide ? u"-" : u"+", iSteps);
  return s;
}

// Empty for a number of 0 or below, a missing data centre or an unknown broker; FillQueueSide then
// shows the bare number.
CString BrokerName(CAbsCenterManager* pCenter, int iBrokerNo) {
  CBrokerInfo b;
  if (!pCenter || iBrokerNo <= 0 || !pCenter->FindBrokerByNumber(iBrokerNo, b)) return CString();
  return CUtilTool::GetInistance().GetBrokerName(b);
}

// Without level-2 data the grid stays as it was. Otherwise each position of the layout that has a
// cell is rewritten, so the tail of a longer earlier queue vanishes.
void FillQueueSide(CGridCtrl& Grid, CAbsCenterManager* pCenter, CMerch* pMerch, bool bBuySide,
                   const T_QueueLayout& Layout, bool bShowNumbers, const std::map<CString, COLORREF>& Favourites,
                   COLORREF clrBack, COLORREF clrText) {
  if (!pMerch || !pMerch->m_pRealtimeLevel2 || Layout.iRows <= 0) return;
  const CArray<T_BrokerNode>& queue =
      bBuySide ? pMerch->m_pRealtimeLevel2->m_aBuyBrokers : pMerch->m_pRealtimeLevel2->m_aSellBrokers;
  for (int p = 0; p < Layout.iPositions; ++p) {
    // Positions run down a column, then into the next: with 10 rows and a first column of 2,
    // position 13 lands in row 3, column 3.
    const int row = p % Layout.iRows, col = Layout.iFirstColumn + p / Layout.iRows;
    CGridCellBase* cell = Grid.GetCell(row, col);
    if (!cell) continue;
    if (p >= queue.GetSize()) {
      cell->SetText(u"");
      cell->SetData(0);
      cell->SetTipText(u"");
      cell->SetBackClr(clrBack);
      continue;
    }
    const T_BrokerNode& node = queue[p];
    CString text, tip;
    cell->SetBackClr(clrBack);
    if (node.m_iKind == T_BrokerNode::KBroker) {
      CString number;
      number.Format(u"%04d", node.m_iValue);
      const CString name = BrokerName(pCenter, node.m_iValue);
      // A positive value marks a broker's cell; ShowBrokerMenu reads the number from here,
      // whichever text is shown.
      cell->SetData(node.m_iValue);
      cell->SetState(cell->GetState() | GVIS_HASTIP);
      if (bShowNumbers) {
        text = number;
        tip = name;
      } else {
        text = name.IsEmpty() ? number : name;
        tip = number;
      }
      // Favourites are keyed by display name, so the colour is found in number mode too.
      auto fav = name.IsEmpty() ? Favourites.end() : Favourites.find(name);
      if (fav != Favourites.end()) cell->SetBackClr(fav->second);
    } else if (node.m_iKind == T_BrokerNode::KLevelMark) {
      text = SpreadText(bBuySide, node.m_iValue);
      // -1 tells a spread mark from an empty cell's 0; the menu takes both as no broker.
      cell->SetData(-1);
    } else {
      cell->SetData(0);
    }
    if (Layout.bAppendBlanks && !text.IsEmpty()) text += u"  ";
    cell->SetTextClr(clrText);
    cell->SetTextIfChanged(text);
    cell->SetTipText(tip);
    cell->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

// False, with Codes untouched, comes back only for a grid without cells. An unknown broker gives
// true, with the cells blanked and Codes holding rows * cols empty strings.
bool FillBrokerStocks(CGridCtrl& Grid, CAbsCenterManager* pCenter, int iBrokerNo, bool bBuySide, COLORREF clrText,
                      std::vector<CString>& Codes) {
  const int rows = Grid.GetRowCount(), cols = Grid.GetColumnCount();
  if (rows <= 0 || cols <= 0) return false;
  CBrokerInfo b;
  if (!pCenter || !pCenter->FindBrokerByNumber(iBrokerNo, b)) b = CBrokerInfo();
  const CArray<T_BrokerBSItem, const T_BrokerBSItem&>& list = bBuySide ? b.m_aBuyItems : b.m_aSellItems;
  Codes.assign(static_cast<size_t>(rows * cols), CString());
  for (int p = 0; p < rows * cols; ++p) {
    // With 20 rows, position 23 is row 3, column 1, and Codes[23] belongs to that cell.
    CGridCellBase* cell = Grid.GetCell(p % rows, p / rows);
    if (!cell) continue;
    CString text, tip;
    if (p < list.GetSize()) {
      const T_BrokerBSItem& it = list[p];
      text = it.m_StrMerchCode;
      if (it.m_iCount > 1) text.Format(u"%s-%d", it.m_StrMerchCode.GetString(), it.m_iCount);
      // A flagged item is a spread mark: "2" becomes "-2s" on the buy side, and its Codes entry
      // stays empty.
      if (it.m_iFlag != 0) {
        cell->SetData(-1);
        text = CString(bBuySide ? u"-" : u"+") + text + u"s";
      } else {
        cell->SetData(it.m_iMarketId);
        // the code is kept apart from a text that may carry a count
        Codes[static_cast<size_t>(p)] = it.m_StrMerchCode;
        CMerch* m = nullptr;
        if (pCenter && pCenter->GetMerchManager().FindMerch(it.m_StrMerchCode, it.m_iMarketId, m) && m)
          tip.Format(u"[%s] %s", it.m_StrMerchCode.GetString(),
                     CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst).GetString());
      }
    } else {
      cell->SetData(0);  // an emptied cell forgets its stock
    }
    cell->SetTextClr(clrText);
    cell->SetText(text);
    cell->SetTipText(tip);
    cell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  return true;
}

// ---- the throttle ----

bool CUpdateThrottle::IsDeferred(CWnd* pWnd, UINT_PTR nTimerId, CMerch* pMerch, bool bPerMerch) {
  if (m_dwTick == 0) return false;
  // In per-merch mode a switch to another merch is shown at once; only repeats for the noted one
  // wait.
  if (bPerMerch && pMerch != m_pMerch) return false;
  // The unsigned difference survives the wrap of the 32-bit tick: noted at 0xFFFFFFF0 and asked at
  // 0x10, it is 0x20, or 32 ms.
  if (NowTick() - m_dwTick > kThrottleMs) return false;
  // One timer serves the whole burst. Setting it again under the same id would restart its
  // countdown, and steady updates could hold the refresh off for good.
  if (!m_bPending) {
    m_bPending = true;
    if (pWnd && pWnd->GetSafeHwnd()) pWnd->SetTimer(nTimerId, kThrottleMs, nullptr);
  }
  return true;
}

// Also clears the pending flag, which Note leaves alone; while that flag is set, IsDeferred starts
// no new timer.
void CUpdateThrottle::Reset(CWnd* pWnd, UINT_PTR nTimerId) {
  if ((m_pMerch || m_dwTick || m_bPending) && pWnd && pWnd->GetSafeHwnd()) pWnd->KillTimer(nTimerId);
  m_pMerch = nullptr;
  m_dwTick = 0;
  m_bPending = false;
}

void CUpdateThrottle::Note(CMerch* pMerch) {
  m_pMerch = pMerch;
  m_dwTick = NowTick();
  // 0 means nothing noted, so a clock reading of exactly 0 is stored as 1.
  if (m_dwTick == 0) m_dwTick = 1;
}

// ---- menus and dialogs ----

void SetMenuRunner(MenuRunner f) { Runner() = std::move(f); }
// Returns the chosen command id instead of sending it, or 0 when the menu is dismissed.
UINT RunMenu(CMenu& Menu, CPoint ptScreen, CWnd* pOwner) {
  if (Runner()) return Runner()(Menu, ptScreen, pOwner);
  const UINT flags = TPM_LEFTALIGN | TPM_VERTICAL | TPM_RETURNCMD | TPM_NONOTIFY;
  // an owner-drawn menu draws its plain items too when it shows itself
  if (auto* drawn = DYNAMIC_DOWNCAST(CNewMenu, &Menu))
    return static_cast<UINT>(drawn->TrackPopupMenu(flags, ptScreen.x, ptScreen.y, pOwner));
  return static_cast<UINT>(Menu.TrackPopupMenu(flags, ptScreen.x, ptScreen.y, pOwner));
}
void SetDialogRunner(DialogRunner f) { DlgRunner() = std::move(f); }
INT_PTR RunDialog(CDialog& Dialog) { return DlgRunner() ? DlgRunner()(Dialog) : Dialog.DoModal(); }

CString GetMenuBroker() {
  CMainFrame* f = Frame();
  return f ? f->GetMenuBrokerName() : CString();
}
void SetMenuBroker(const CString& StrName) {
  if (CMainFrame* f = Frame()) f->SetMenuBrokerName(StrName);
}

// Tests the cells one by one, relative to the grid's window rectangle; iRow and iCol change only
// on a hit.
bool CellAtScreenPoint(CGridCtrl& Grid, CPoint ptScreen, int& iRow, int& iCol) {
  if (!Grid.GetSafeHwnd()) return false;
  CRect wr;
  Grid.GetWindowRect(&wr);
  const CPoint pt(ptScreen.x - wr.left, ptScreen.y - wr.top);
  for (int r = 0; r < Grid.GetRowCount(); ++r)
    for (int c = 0; c < Grid.GetColumnCount(); ++c) {
      CRect rc;
      if (Grid.GetCell(r, c) && Grid.GetCellRect(r, c, &rc) && rc.PtInRect(pt)) {
        iRow = r;
        iCol = c;
        return true;
      }
    }
  return false;
}

bool ShowBrokerMenu(CIoViewBase* pView, CGridCtrl& Grid, CPoint ptScreen, bool bShowNumbers,
                    const std::map<CString, COLORREF>& Favourites) {
  int row = -1, col = -1;
  if (!pView || !CellAtScreenPoint(Grid, ptScreen, row, col)) return false;
  CMainFrame* frame = Frame();
  if (!frame) return false;
  const LPARAM data = Grid.GetItemData(row, col);
  const CString name = data > 0 ? BrokerName(pView->GetCenterManager(), static_cast<int>(data)) : CString();
  // Set even when empty, so that a menu over a blank cell does not leave ToggleFollow the previous
  // broker.
  frame->SetMenuBrokerName(name);
  CLanguage& lg = CLanguage::GetInistance();
  // built as plain items, drawn by the owner-drawn menu as it shows itself
  CNewMenu shown;
  CMenu& menu = shown;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kShowNameCommand, u"显示经纪名称(&K)");
  menu.CheckMenuItem(kShowNameCommand, MF_BYCOMMAND | (bShowNumbers ? MF_UNCHECKED : MF_CHECKED));
  menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  CMenu follow;
  if (follow.CreatePopupMenu()) {
    CString text;
    if (name.IsEmpty())
      text.Format(u"%s[_]", lg.TranslateText(u"IoViewHKBuySellInfo_153_2", u"关注").GetString());
    else if (Favourites.count(name))
      text.Format(u"%s[%s]", lg.TranslateText(u"IoViewHKBuySellInfo_153_1", u"取消关注").GetString(), name.GetString());
    else
      text.Format(u"%s[%s]", lg.TranslateText(u"IoViewHKBuySellInfo_153_2", u"关注").GetString(), name.GetString());
    follow.AppendMenu(MF_STRING, kFollowCommand, text);
    follow.AppendMenu(MF_STRING, kColourCommand, lg.TranslateText(u"IoViewHKBuySellInfo_153_3", u"颜色"));
    // Detach gives the submenu to the parent menu, whose DestroyMenu frees both; the destructor of
    // follow must not destroy it a second time.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(follow.Detach()),
                    lg.TranslateText(u"IoViewHKBuySellInfo_153_0", u"关注经纪"));
  }
  pView->AppendLayoutItems(menu);
  // the cell's tip does not stay over the menu, nor after it (the grid never sees the right click)
  Grid.HideTips();
  const UINT chosen = RunMenu(menu, ptScreen, pView);
  Grid.HideTips();
  shown.DestroyMenu();
  // the view that opened the menu acts on it, whichever view is active
  if (chosen == kShowNameCommand)
    frame->SendMessage(WM_COMMAND, kShowNameCommand, 0);
  else if (chosen && !pView->PostLayoutCommand(chosen))
    pView->SendMessage(WM_COMMAND, chosen, 0);
  return true;
}

// Favourites only decides between following and unfollowing and is not changed here; the change
// goes to CFavBrokerManager.
void ToggleFollow(CIoViewBase* pView, CMerch* pMerch, const std::map<CString, COLORREF>& Favourites) {
  CMainFrame* frame = Frame();
  if (!pView || !pMerch || !frame) return;
  const CString name = frame->GetMenuBrokerName();
  CAbsCenterManager* c = pView->GetCenterManager();
  CBrokerInfo b;
  if (!c || name.IsEmpty() || !c->FindBrokerByName(name, b)) return;
  T_FavBroker fav;
  fav.m_pMerch = pMerch;
  fav.m_StrBrokerName = CUtilTool::GetInistance().GetBrokerName(b);
  if (!b.m_aBrokerNumbers.IsEmpty()) fav.m_iBrokerNo = b.m_aBrokerNumbers[0];
  if (Favourites.count(name)) {
    CFavBrokerManager::Instance()->RemoveFavBroker(fav);
  } else {
    fav.m_clrBroker = CFavBrokerManager::kDefaultColor;
    CFavBrokerManager::Instance()->AddFavBroker(fav);
  }
}

void EditFavouriteColours() {
  CDlgFavBroker dlg(nullptr);
  RunDialog(dlg);
}

}  // namespace hkbroker
