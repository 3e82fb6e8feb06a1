// The main tool bar's commands: the item and group actions by id, the two
// pull-down lists (the user's pages and the user's blocks).
#include <algorithm>

#include "BlockDesc.h"
#include "IoViewBase.h"
#include "Merch.h"
#include "MerchManager.h"
#include "BlockManager.h"
#include "DlgHourGlass.h"
#include "DlgPullDown.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "MonitorHooks.h"
#include "NewTBChildWnd.h"
#include "NewTBWnd.h"
#include "PageByName.h"
#include "PgfManager.h"
#include "QintorView.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "StatusBarEx.h"
#include "SysConfig.h"
#include "WebUrl.h"

namespace {

// Null when the main window is missing or of another class, so the result needs a test unless a
// caller has already made it.
CMainFrame* TcFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The first entry with the id wins. The result points into the configuration's own list, so it is
// for use on the spot and not for keeping.
const T_ToolBarItem* TcNewItem(int iId) {
  if (CSysConfig* s = CSysConfig::Instance())
    for (const T_ToolBarItem& i : s->m_aToolBarItems)
      if (i.m_iId == iId) return &i;
  return nullptr;
}
const T_ToolBarOldItem* TcOldItem(int iId) {
  if (CSysConfig* s = CSysConfig::Instance())
    for (const T_ToolBarOldItem& i : s->m_aOldToolBarItems)
      if (i.m_iId == iId) return &i;
  return nullptr;
}

CMerch* TcActiveMerch(CMainFrame& f) {
  CIoViewBase* v = f.GetActiveIoView();
  return v ? v->GetIoViewMerch() : nullptr;
}

// The fallback when no view supplies a merch. It can still yield null, without a centre manager or
// when the lookup fails.
CMerch* TcDefaultMerch(CMainFrame& f) {
  CAbsCenterManager* c = f.GetCenterManager();
  CMerch* m = nullptr;
  if (c && c->GetMerchManager().FindMerch(u"00001", 2002, m)) return m;
  return nullptr;
}

void TcOpen(const char16_t* pszName) { OpenPgfPageByName(pszName, CString(), 0, 0, 0); }

// Posting rather than sending lets the running command handler return before the frame acts on the
// id.
void TcPostFrame(CMainFrame& f, UINT nId) { f.PostMessage(WM_COMMAND, nId, 0); }

}  // namespace

CMerch* CNewTBWnd::GetCurrentMerch() {
  CMainFrame* f = TcFrame();
  if (!f || !f->GetDocument()) return nullptr;
  if (CMerch* m = TcActiveMerch(*f)) return m;
  return TcDefaultMerch(*f);
}

CString CNewTBWnd::GetUserPageEntryName(UINT nId) const {
  auto it = m_mapUserPageNames.find(nId);
  return it == m_mapUserPageNames.end() ? CString() : it->second;
}

// Routes a command by id range. Except in the branches that return TRUE, the command still goes on
// to CWnd::OnCommand after the action here, so a new branch has to choose between the two.
BOOL CNewTBWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (!AfxGetApp() || !TcFrame()) return CWnd::OnCommand(wParam, lParam);
  if (lParam == 1) return TRUE;
  if (id >= 11000 && id <= 11100) {
    OnGroupCommand(id, wParam, lParam);
    return CWnd::OnCommand(wParam, lParam);
  }
  if (id >= 12400 && id <= 12500) {
    CArray<T_Block, T_Block&> blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    // Reverses the numbering of ShowUserBlockMenu: id 12405 opens index 5, and 12500, the end of
    // the range, index 100.
    OpenUserBlock(static_cast<int>(id) - 12400);
    return blocks.GetSize() == 0 ? TRUE : CWnd::OnCommand(wParam, lParam);
  }
  if (id == 12600) {
    TcPostFrame(*TcFrame(), 32901);
    return CWnd::OnCommand(wParam, lParam);
  }
  // 8017 also lies within 8000 to 8090, so this test has to stay ahead of the range test;
  // ItemAction has no case for it.
  if (id == 8017) {
    ShowUserBlockMenu();
    return TRUE;
  }
  if (id >= 8000 && id <= 8090) {
    OnItemCommand(m_aItems, id, wParam, lParam);
    return CWnd::OnCommand(wParam, lParam);
  }
  if (id >= 12201 && id <= 12300) {
    // the entry opens the page it was made for, by the page's recorded name
    const CString name = GetUserPageEntryName(id);
    if (!name.IsEmpty()) OpenPgfPageByName(name, CString(), 0, 0, 0);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// An id acts only if a button in aButtons carries it, the configuration lists it and the frame
// grants the item's right. TRUE is returned for a refused right alone, and OnCommand ignores the
// result.
BOOL CNewTBWnd::OnItemCommand(std::vector<CNCButton>& aButtons, UINT nId, WPARAM wParam, LPARAM lParam) {
  const bool found = std::any_of(aButtons.begin(), aButtons.end(),
                                 [nId](const CNCButton& b) { return b.GetControlId() == nId; });
  const T_ToolBarItem* item = found ? TcNewItem(static_cast<int>(nId)) : nullptr;
  CMainFrame* f = TcFrame();
  if (!item || !f) return FALSE;
  if (!f->HasFuncRight(item->m_StrCode, true)) return TRUE;
  if (nId == 8016)
    ShowUserPageMenu();
  else
    ItemAction(static_cast<int>(nId));
  return FALSE;
}

// Dereferences the frame unchecked, so it may be called only after a test such as the one in
// OnItemCommand. Ids without a case do nothing.
void CNewTBWnd::ItemAction(int iId) {
  CMainFrame& f = *TcFrame();
  switch (iId) {
    case 8000: f.ShowUrlInPage(u"AB盘分析", CWebUrl(u"alias://abMarketAnalysis").GetUrl(), true); break;
    case 8001:
      if (CMerch* m = GetCurrentMerch())
        f.ShowMerchPage(CReportScheme::IsHKMerch(m) ? 33389 : 33351, m->m_StrMerchCode, m->m_iMarketId);
      break;
    case 8002: f.ShowUrlInPage(u"经纪追踪", CWebUrl(u"alias://brokerageTracking").GetUrl(), true); break;
    case 8003: f.ShowImmediateMonitoring(); break;
    case 8004: TcOpen(u"大利市"); break;
    case 8005: TcPostFrame(f, 32921); break;
    case 8006: TcPostFrame(f, 2306); break;
    case 8007:
      if (auto* bar = dynamic_cast<CStatusBarEx*>(&f.GetStatusBar()); bar && bar->GetSafeHwnd())
        bar->ShowAlarmDialog(true);
      break;
    case 8008: f.OpenHKFinanceInfoPage(); break;
    case 8009: TcOpen(u"资金排名"); break;
    case 8010:
      if (CPgfManager* m = CPgfManager::Instance()) m->OpenPgf(u"港股成交统计", 0, 0, CString(), 0);
      break;
    case 8012: {
      CMerch* m = TcActiveMerch(f);
      if (!m) m = TcDefaultMerch(f);
      ShowDetailWindow(m && CReportScheme::IsHKMerch(m) ? 1 : 0);
      break;
    }
    case 8013: ShowDetailWindow(2); break;
    case 8015: ShowHourGlassDlg(TcActiveMerch(f)); break;
    default: break;
  }
}

// Offers the merch to the hook first, and shows the dialog itself if there is no hook, no merch or
// the hook returns false. Either way the dialog must already have a window, as the method
// otherwise returns before reaching the hook.
void CNewTBWnd::ShowDetailWindow(int iKind) {
  CMainFrame& f = *TcFrame();
  CWnd* w = f.GetDetailInfoDlg();
  if (!w || !w->GetSafeHwnd()) return;
  CRect rc(100, 300, 1500, 1200);
  CRect mdi(0, 0, 0, 0);
  if (f.m_hWndMDIClient) ::GetClientRect(f.m_hWndMDIClient, &mdi);
  // Height and width shrink independently: a client area 1300 wide and 900 high gives left 200 and
  // right 1100 but keeps top 300 and bottom 1200. With no MDI client both sizes stay 0, so the
  // small rectangle is taken.
  if (mdi.Height() < 800) rc.top = 200, rc.bottom = 650;
  if (mdi.Width() < 1400) rc.left = 200, rc.right = 1100;
  CMerch* merch = TcActiveMerch(f);
  if (!merch) merch = TcDefaultMerch(f);
  CRect screen = rc;
  f.ClientToScreen(&screen);
  // the window shows the merch in the list of the kind (0 ticks, 1 minute prices, 2 volume by price)
  if (auto show = GetMonitorHooks().pfnShowMerchDetail; show && merch && show(iKind, merch, screen)) {
    w->CenterWindow(&f);
    return;
  }
  w->MoveWindow(&rc);
  w->ShowWindow(SW_SHOW);
  w->CenterWindow(&f);
}

BOOL CNewTBWnd::OnGroupCommand(UINT nId, WPARAM, LPARAM) {
  const bool found =
      std::any_of(m_aGroup.begin(), m_aGroup.end(), [nId](const CNCButton& b) { return b.GetControlId() == nId; });
  const T_ToolBarOldItem* item = found ? TcOldItem(static_cast<int>(nId)) : nullptr;
  CMainFrame* f = TcFrame();
  if (!item || !f) return FALSE;
  if (!f->HasFuncRight(item->m_StrCode, true)) return TRUE;
  GroupAction(static_cast<int>(nId));
  return FALSE;
}

void CNewTBWnd::GroupAction(int iId) {
  CMainFrame& f = *TcFrame();
  // Split commands need an active page whose parent frame is a CMPIChildFrame with its split
  // unlocked; a parent of another class counts as not allowed.
  auto splitAllowed = [&f]() {
    CView* page = f.GetActiveQintorView();
    CMPIChildFrame* frame = page ? DYNAMIC_DOWNCAST(CMPIChildFrame, page->GetParentFrame()) : nullptr;
    return page && frame && !frame->IsLockSplit();
  };
  switch (iId) {
    case 11000: TcPostFrame(f, 34501); break;
    case 11001: TcOpen(u"行情"); break;
    case 11002: f.OnActiveViewCommand(34012); break;
    case 11003: TcOpen(u"自选股"); break;
    case 11004: f.OnSavePageAs(); break;
    case 11005:
    case 11007:
      if (CMerch* m = GetCurrentMerch()) {
        const bool hk = CReportScheme::IsHKMerch(m);
        f.ShowMerchPage(iId == 11005 ? (hk ? 33388 : 33352) : (hk ? 33390 : 33353), m->m_StrMerchCode,
                        m->m_iMarketId);
      }
      break;
    case 11006:
      if (splitAllowed()) f.OnActiveViewCommand(34009);
      break;
    case 11008:
      if (splitAllowed()) f.OnActiveViewCommand(34010);
      break;
    case 11009: TcPostFrame(f, 32901); break;
    case 11010: f.SetF9MaxView(static_cast<CWnd*>(nullptr)); break;
    case 11011:
      if (CMainFrame::ITradePanelPort* p = CMainFrame::GetTradePanelPort()) p->RunProfitLossBook(f);
      break;
    case 11012: TcPostFrame(f, 35150); break;
    case 11013: f.ConnectServers(); break;
    case 11014: f.OnActiveViewCommand(34006); break;
    case 11015: f.DisconnectServers(); break;
    case 11016: f.OnActiveViewCommand(34007); break;
    case 11017: f.RequestActiveFrameViews(); break;
    case 11018: f.ToggleGroupLink(); break;
    case 11019: f.SaveChartFile(); break;
    case 11020: f.ToggleDrawLineBar(); break;
    case 11021: f.ShowKLineFilesDialog(); break;
    default: break;
  }
}

// ---- pull-down lists ----

CNCButton CNewTBWnd::MakePullDownEntry(const CString& StrCaption, const CString& StrCaption2, UINT nId, int& y) {
  Gdiplus::Image* pic = nullptr;
  if (auto it = m_mapNewImages.find(50); it != m_mapNewImages.end()) pic = it->second;
  const int w = pic ? static_cast<int>(pic->GetWidth()) : 90;
  // A third of the picture's height makes one entry, matching the 3 handed to CreateButton: a
  // picture 96 high gives 32.
  const int h = pic ? static_cast<int>(pic->GetHeight()) / 3 : 31;
  CNCButton b;
  CRect r(0, y, w, y + h);
  b.CreateButton(StrCaption.GetString(), &r, m_pPullDown, pic, 3, nId);
  b.SetCaption(StrCaption2, FALSE, FALSE);
  b.SetShowCaption(TRUE, FALSE);
  b.SetNoWrap();
  if (!m_PullDownFont.m_StrName.IsEmpty()) b.SetFont(m_PullDownFont);
  b.SetTextOffPos(CPoint(15, 0));
  unsigned long c1 = 0xFFFFFF, c2 = 0xFFFFFF, c3 = 0xFFFFFF;
  CSkinManager::Ins().GetThreeColor(static_cast<E_SkinThreeColor>(7), c1, c2, c3);
  b.SetTextColor(c1, c2, c3);
  // y is input and output, so successive calls stack their entries. Without a picture they start
  // at 0, 31, 62.
  y += h;
  return b;
}

// Sizes the window to m_aPullDown, so the caller fills that list first and checks the window.
// Width is the widest entry, height the sum: two entries of 90 by 31 under a button with screen
// left 500 and bottom 40 give 502, 42 to 592, 104.
void CNewTBWnd::PlacePullDown(UINT nAnchorId, const CString& StrTitle) {
  // If no button in m_aRight has the id, this empty rectangle converts to the tool bar's client
  // origin and the list opens there.
  CRect anchor(0, 0, 0, 0);
  for (const CNCButton& b : m_aRight)
    if (b.GetControlId() == nAnchorId) anchor = b.GetRect();
  ClientToScreen(&anchor);
  int w = 0, h = 0;
  for (const CNCButton& b : m_aPullDown) {
    w = std::max(w, b.GetRect().Width());
    h += b.GetRect().Height();
  }
  const CRect rc(anchor.left + 2, anchor.bottom + 2, anchor.left + 2 + w, anchor.bottom + 2 + h);
  m_pPullDown->SetTextPair(StrTitle, StrTitle);
  m_pPullDown->MoveWindow(&rc);
  m_pPullDown->SetButtons(m_aPullDown, rc);
  m_pPullDown->ShowWindow(SW_SHOW);
}

void CNewTBWnd::ShowUserPageMenu() {
  if (!m_pPullDown || !m_pPullDown->GetSafeHwnd()) return;
  if (m_pPullDown->IsWindowVisible()) {
    m_pPullDown->ShowWindow(SW_HIDE);
    return;
  }
  if (!AfxGetApp()) return;
  const CString title = LgConvertTS(u"自定屏幕");
  m_aPullDown.clear();
  // The names go together with the entries, so an id from an earlier list cannot open a page that
  // is no longer shown.
  m_mapUserPageNames.clear();
  PgfFileMap pages;
  if (CPgfManager* m = CPgfManager::Instance()) m->GetUserOnlyPgfs(pages);
  CLanguage& lg = CLanguage::GetInistance();
  int y = 0;
  UINT id = 12201;
  for (const auto& [key, info] : pages) {
    // Skipped pages use up no id: pages A, null, B give A 12201 and B 12202. Ids past 12300 would
    // fall outside the range OnCommand handles, so at most 100 pages are listed.
    if (info.strName == u"null" || id > 12300) continue;
    m_aPullDown.push_back(MakePullDownEntry(lg.ConvertTS(info.strName, true), lg.ConvertTS(info.strName, false), id, y));
    // The name is recorded unconverted because the page is opened by it, while the captions pass
    // through the language conversion.
    m_mapUserPageNames[id] = info.strName;
    ++id;
  }
  if (!m_aPullDown.empty()) {
    PlacePullDown(8016, title);
    return;
  }
  CMainFrame* f = TcFrame();
  if (LgMessageBox(u"您还没有自定义屏幕, 是否新建屏幕?", AfxGetAppName(), MB_YESNO) == IDYES && f)
    TcPostFrame(*f, 2511);
}

void CNewTBWnd::ShowUserBlockMenu() {
  if (!m_pPullDown || !m_pPullDown->GetSafeHwnd()) return;
  if (m_pPullDown->IsWindowVisible()) {
    m_pPullDown->ShowWindow(SW_HIDE);
    return;
  }
  if (!AfxGetApp()) return;
  const CString title = CLanguage::GetInistance().IsChinese() ? u"我的板块" : u"我的板塊";
  m_aPullDown.clear();
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  int y = 0;
  // n up to 100 allows 101 entries with ids 12400 to 12500, the exact range OnCommand hands to
  // OpenUserBlock.
  for (INT_PTR n = 0; n < blocks.GetSize() && n <= 100; ++n) {
    const CString name = LgConvertTS(blocks[n].m_StrName);
    m_aPullDown.push_back(MakePullDownEntry(name, name, static_cast<UINT>(12400 + n), y));
  }
  const CString last = LgConvertTS(u"自定义板块");
  // Added even without blocks, so the list is never empty. 12600 lies outside the block range and
  // has its own branch in OnCommand.
  m_aPullDown.push_back(MakePullDownEntry(last, last, 12600, y));
  PlacePullDown(8017, title);
}

// Reads the blocks anew, so the index relies on GetBlocks giving the order it gave when the list
// was built.
void CNewTBWnd::OpenUserBlock(int iIndex) {
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  if (blocks.GetSize() == 0) return;
  // An index out of range falls back to the first block: with 3 blocks, index 7 opens block 0,
  // which exists because an empty list has returned above.
  if (iIndex < 0 || iIndex >= blocks.GetSize()) iIndex = 0;
  T_BlockDesc desc;
  desc.m_eType = T_BlockDesc::EBTUser;
  desc.m_StrBlockName = blocks[iIndex].m_StrName;
  desc.m_iMarketId = -1;
  desc.m_aMerchs.Copy(blocks[iIndex].m_aMerchs);
  if (CMainFrame* f = TcFrame()) f->OpenBlockInPage(u"自选股", desc, true);
}
