// The main frame's market and block reports: which quote report shows a
// merch set (one of the active page, the report page of a locked page, one of
// another page, or a new report frame), the hot keys' two reports, and the
// frame's link that the reports use to reach it. UI thread only.
#include <filesystem>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "BlockConfig.h"
#include "BlockDesc.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"
#include "MainFrm.h"
#include "Market.h"
#include "MerchManager.h"
#include "PgfManager.h"
#include "QintorView.h"
#include "TabSplitWnd.h"
#include "AbsCenterManager.h"
#include "FileSystem.h"
#include "IoViewObject.h"
#include "IoViewTypeLookup.h"
#include "PathFactory.h"
#include "XmlReader.h"

namespace {

// The view when it is a quote report (none without the reports' port).
CIoViewBase* AsReport(CIoViewBase* p) {
  CReportPort* port = CReportPort::Get();
  return p && port && port->IsReport(p) ? p : nullptr;
}
// A report that may be given the set: not locked, and the watch list's only for a user block.
bool Takes(CIoViewBase* p, const T_BlockDesc& Desc) {
  CReportPort* port = CReportPort::Get();
  return !port->IsLocked(p) && (Desc.m_eType == T_BlockDesc::EBTUser || !port->ShowsUserBlocks(p));
}
bool ShowBlockEx(CIoViewBase* p, const T_BlockDesc& Desc, int iSortState, int iFlag) {
  return CReportPort::Get()->ShowBlockEx(p, Desc, iSortState, iFlag);
}
bool SetBlock(CIoViewBase* p, const T_BlockDesc& Desc) { return CReportPort::Get()->SetBlock(p, Desc); }

// Brings a report's child frame to the top (restored when minimised) and
// selects the report's tab in its view manager. A page that comes forward so
// has its shown views marked as a page opened by name has: they ask again for
// what they show (the views beside the report stood still otherwise).
void BringReportForward(CMainFrame& frame, CIoViewBase* pReport) {
  auto* child = dynamic_cast<CMPIChildFrame*>(pReport->GetParentFrame());
  if (child && child->m_hWnd) {
    if (child->IsIconic()) frame.MDIRestore(child);
    const bool behind = frame.GetActiveChildFrame() != child;
    frame.MDIActivate(child);
    if (behind) CPgfManager::Instance()->MarkShownIoViews(child);
  }
  if (CIoViewManager* m = pReport->GetOwnerManager())
    for (int i = 0; i < m->GetIoViewCount(); ++i)
      if (m->GetIoView(i) == pReport && i < m->GetTabWnd().GetCount()) m->GetTabWnd().SetCurtab(i, false);
}

bool FillMarketDesc(CAbsCenterManager* pCenter, int iMarketId, T_BlockDesc& Desc) {
  CMarket* market = nullptr;
  if (!pCenter || !pCenter->GetMerchManager().FindMarket(iMarketId, market) || !market) return false;
  Desc.m_eType = T_BlockDesc::EBTMarket;
  Desc.m_iMarketId = iMarketId;
  Desc.m_StrBlockName = market->m_MarketInfo.m_StrCnName;
  Desc.m_pMarket = market;
  return true;
}

bool FillBlockDesc(int iBlockId, T_BlockDesc& Desc) {
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(iBlockId);
  if (!block) return false;
  Desc.m_eType = T_BlockDesc::EBTBlockLogic;
  Desc.m_iMarketId = iBlockId;
  Desc.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  Desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  return true;
}

// What the reports ask of the frame: market and block tabs open through the
// frame's own choice of report, and the charts beside a report follow the
// index merch of its selection.
class CMainFrameReportSide : public CReportFrameSide {
 public:
  void OpenMarketOrBlock(int iId) override {
    if (CMainFrame* f = Frame()) f->OpenMarketOrBlock(iId);
  }
  void ShowIndexMerch(CIoViewBase* pReport, CMerch* pIndexMerch) override {
    if (CMainFrame* f = Frame()) f->ShowIndexMerchInCharts(pReport, pIndexMerch);
  }
  void GetRecentMerchs(CArray<CMerch*, CMerch*>& aMerchs) override {
    aMerchs.RemoveAll();
    CMainFrame* f = Frame();
    if (!f) return;
    CArray<T_RecentMerch> recent;
    f->GetRecentMerchs(recent);
    for (INT_PTR i = 0; i < recent.GetSize(); ++i)
      if (recent[i].m_pMerch) aMerchs.Add(recent[i].m_pMerch);
  }

 private:
  static CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(GetAbsMainFrame()); }
};

// The name of the first block of the user's block file; false when the file
// is missing, too large, broken or starts with something else.
bool ReadFirstUserBlockName(const CString& StrUser, CString& StrName) {
  constexpr std::uintmax_t kMaxBytes = 8u << 20;
  const std::string path = qtsys::NativePath(CPathFactory::GetUserBlocksFileFullName(StrUser).GetString());
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::string bytes;
  if (ec || size > kMaxBytes || !qtsys::ReadWholeFile(path, &bytes)) return false;
  TiXmlDocument doc;
  const TiXmlElement* root = ReadXmlText(doc, bytes) == XmlReadResult::Ok ? doc.RootElement() : nullptr;
  const TiXmlElement* first = root ? root->FirstChildElement() : nullptr;
  const char* name = first && first->ValueStr() == "block" ? first->Attribute("name") : nullptr;
  if (!name) return false;
  StrName = qtstr::FromUtf8(name);
  return true;
}

// The fixed view commands of the analysis menu of kind 1.
constexpr int kFixedAnalysisCommands[] = {33351, 33352, 33353, 33355, 33368, 33407, 33370, 33373, 33375, 33376, 33399};

CMainFrameReportSide g_ReportSide;

const bool g_bReportSideInstalled = [] {
  if (!CReportFrameSide::Get()) CReportFrameSide::Set(&g_ReportSide);
  return true;
}();

}  // namespace

void CMainFrame::OpenMarketReport(int iMarketId, int iSortState, int iFlag) {
  // a market the merch tree does not know: a report would refuse it, so no
  // report is opened or made for it
  T_BlockDesc desc;
  if (!FillMarketDesc(GetCenterManager(), iMarketId, desc)) return;
  ShowBlockInAnyReport(desc, iSortState, iFlag);
}

void CMainFrame::OpenBlockReport(int iBlockId, int iSortState, int iFlag) {
  T_BlockDesc desc;
  if (!FillBlockDesc(iBlockId, desc)) return;
  ShowBlockInAnyReport(desc, iSortState, iFlag);
}

void CMainFrame::ShowBlockInAnyReport(const T_BlockDesc& Desc, int iSortState, int iFlag) {
  if (!CReportPort::Get()) return;
  // a ranking (a sort type given) opens ranked by it, its header marked
  auto show = [&](CIoViewBase* p) {
    ShowBlockEx(p, Desc, iSortState, iFlag);
    if (iSortState >= 0) CReportPort::Get()->RankBySortType(p, iSortState);
  };
  // the watch list's report takes only the user's blocks (a short cut's market chosen there goes elsewhere)
  const bool user = Desc.m_eType == T_BlockDesc::EBTUser;
  CIoViewBase* report = AsReport(FindReportView(true, user));
  CMPIChildFrame* active = GetActiveChildFrame();
  if (!report && active && active->IsLockSplit()) {
    // a locked page keeps its layout: the report's own page shows the set
    CIoViewBase* paged = ShowSysViewPage(33358, nullptr, FALSE) ? AsReport(FindReportView(true, user)) : nullptr;
    if (paged) {
      show(paged);
      paged->ActivateIoView(CString());
      return;
    }
  }
  if (!report) report = AsReport(FindReportView(false, user));
  if (report) {
    BringReportForward(*this, report);
    show(report);
    return;
  }
  OpenNewReportFrame();
  if (CIoViewBase* made = AsReport(GetActiveIoView())) show(made);
}

CIoViewBase* CMainFrame::OpenBlockInReport(const T_BlockDesc& Desc, bool bActiveFrameOnly) {
  if (!CReportPort::Get()) return nullptr;
  const bool user = Desc.m_eType == T_BlockDesc::EBTUser;
  CIoViewBase* report = bActiveFrameOnly ? AsReport(FindReportView(true, user)) : nullptr;
  CMPIChildFrame* active = GetActiveChildFrame();
  // the watch list's page keeps its layout as a locked page does: another set goes to the report's page
  CIoViewBase* list = report || user ? nullptr : AsReport(FindReportView(true, true));
  const bool keepsList = list && CReportPort::Get()->ShowsUserBlocks(list);
  if (active && (!bActiveFrameOnly || (!report && (active->IsLockSplit() || keepsList)))) {
    if (ShowSysViewPage(33358, nullptr, FALSE)) {
      if (CIoViewBase* paged = AsReport(FindReportView(true, user))) {
        SetBlock(paged, Desc);
        paged->ActivateIoView(CString());
        return paged;
      }
    }
  }
  CIoViewBase* activeView = GetActiveIoView();
  if (CIoViewBase* r = AsReport(activeView); r && Takes(r, Desc)) report = r;
  if (!report) {
    const int group = activeView ? activeView->GetGroupId() : 0;
    CIoViewBase* found = group >= 1 && group <= 16 ? FindNearestIoView(33358, activeView, true, false, true, true, true)
                                                   : FindReportView(true, user);
    report = AsReport(found);
    if (report && !Takes(report, Desc)) report = nullptr;
    if (!report) {
      report = AsReport(CreateIoView(33358, true, nullptr));
      if (!report) return nullptr;
      SetBlock(report, Desc);
      BringReportForward(*this, report);
      report->ActivateIoView(Desc.m_StrBlockName);
      return report;
    }
  }
  BringReportForward(*this, report);
  // a tab splitter between the report and its frame shows the report's page
  CMPIChildFrame* child = dynamic_cast<CMPIChildFrame*>(report->GetParentFrame());
  CTabSplitWnd* tabs = nullptr;
  for (CWnd* w = report->GetParent(); w && w != child && !tabs; w = w->GetParent())
    tabs = dynamic_cast<CTabSplitWnd*>(w);
  if (tabs) tabs->SetPageByIoView(report);
  // a chart maximised beside the report on the same page steps back
  if (activeView && activeView != report && activeView->GetParentFrame() == child) {
    CQintorView* mine = FindQintorView(child, report);
    CQintorView* theirs = FindQintorView(child, activeView);
    const bool otherPage = tabs && tabs->GetIoViewPage(report) != tabs->GetIoViewPage(activeView);
    if (theirs && mine != theirs && theirs->IsF9MaxView() && !otherPage) SetF9MaxView(theirs);
  }
  ShowBlockEx(report, Desc, 0, 1);
  report->ActivateIoView(Desc.m_StrBlockName);
  return report;
}

CIoViewBase* CMainFrame::OpenBlockInPage(const CString& StrPage, const T_BlockDesc& Desc, bool bActiveFrameOnly) {
  if (!IsActivePage(StrPage)) OpenPage(StrPage);
  return OpenBlockInReport(Desc, bActiveFrameOnly);
}

CIoViewBase* CMainFrame::OpenMarketOrBlock(int iId) {
  CAbsCenterManager* center = GetCenterManager();
  if (!center) return nullptr;
  T_BlockDesc desc;
  if (!FillMarketDesc(center, iId, desc) && !FillBlockDesc(iId, desc)) return nullptr;
  return OpenBlockInReport(desc, true);
}

void CMainFrame::OpenBlockInReport(int iType, int iBlockId, const CString& StrBlockName, const CArray<CMerch*>& aMerchs,
                                   bool bActiveFrameOnly) {
  T_BlockDesc desc;
  desc.m_eType = iType;
  desc.m_iMarketId = iBlockId;
  desc.m_StrBlockName = StrBlockName;
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) desc.m_aMerchs.Add(aMerchs[i]);
  if (iType == T_BlockDesc::EBTMarket) FillMarketDesc(GetCenterManager(), iBlockId, desc);
  OpenBlockInReport(desc, bActiveFrameOnly);
}

void CMainFrame::GetNewChildFrameRect(CRect& rcOut) {
  CMPIChildFrame* active = GetActiveChildFrame();
  if (!active || !active->m_hWnd) {
    rcOut = CRect(-24, -40, 0, 0);
    return;
  }
  active->GetWindowRect(&rcOut);
  ScreenToClient(&rcOut);
}

void CMainFrame::OpenNewReportFrame() {
  CMPIChildFrame* before = GetActiveChildFrame();
  const bool maximised = before && before->IsMaximized();
  CMPIChildFrame* frame = OpenTemplateChildFrame();
  if (!frame) return;
  CRect rc;
  GetNewChildFrameRect(rc);
  // a report that never becomes a window gives the new view its element
  CReportPort* port = CReportPort::Get();
  std::unique_ptr<CIoViewBase> fresh(port ? port->MakeFreshReport() : nullptr);
  const CString xml = CMPIChildFrame::MakeNewChildFrameXml(1, rc.left, rc.top, rc.right, rc.bottom, fresh.get());
  fresh.reset();
  ShowNewChildFrame(frame, xml);
  if (maximised && !frame->IsMaximized()) frame->PostMessage(0xC37);
}

void CMainFrame::ShowIndexMerchInCharts(CIoViewBase* pReport, CMerch* pIndexMerch) {
  if (!pIndexMerch) return;
  CArray<CIoViewBase*> klines, trends;
  FindIoViewsByCmd(klines, 33352, nullptr, false, -1);
  FindIoViewsByCmd(trends, 33351, nullptr, false, -1);
  if (klines.GetSize() == 0 || trends.GetSize() == 0) return;
  for (CArray<CIoViewBase*>* list : {&klines, &trends})
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      CIoViewBase* v = (*list)[i];
      OnGroupMerchChanged(v->GetGroupId(), pIndexMerch, nullptr);
      v->RefreshOrMarkPending();
    }
}

// ---- report-type and block-menu commands, the user-block report ----

int CMainFrame::GetBlockIdOfCommand(UINT nCmd) {
  if (s_pToolBarBlocks) return s_pToolBarBlocks->GetBlockIdOfCommand(nCmd);
  // a command the block menu never bound opens nothing (not market 0)
  for (INT_PTR i = 0; i < m_blockMenuInfos.GetSize(); ++i)
    if (m_blockMenuInfos[i].m_iCommandId != 0 && static_cast<UINT>(m_blockMenuInfos[i].m_iCommandId) == nCmd)
      return m_blockMenuInfos[i].m_iBlockId;
  return -1;
}

void CMainFrame::OnReportMenuCommand(UINT nCmd) {
  if (!HasTopToolBar()) return;
  if (nCmd < 46080 || nCmd > 46100) {
    const int id = GetBlockIdOfCommand(nCmd);
    if (id >= 0) OpenMarketOrBlock(id);
    return;
  }
  CMPIChildFrame* active = GetActiveChildFrame();
  if (!active || active->IsLockSplit()) return;
  CIoViewBase* report = CreateIoView(33358, true, nullptr);
  if (!report) return;
  report->SelectTabClass(static_cast<int>(nCmd) - 46080);
  if (nCmd == 46089)
    if (CReportPort* port = CReportPort::Get()) port->ShowUserBlockTabs(report);
}

void CMainFrame::OpenUserBlockReport() {
  CReportPort* port = CReportPort::Get();
  if (!port) return;
  CIoViewBase* report = AsReport(FindReportView(true));
  if (!report && ShowSysViewPage(33358, nullptr, FALSE)) report = AsReport(FindReportView(true));
  if (!report) return;
  BringReportForward(*this, report);
  report->ActivateIoView(CString());
  if (port->SelectTabOfKind(report, T_BlockDesc::EBTUser)) return;
  CAbsCenterManager* center = GetCenterManager();
  CString name;
  if (!center || !ReadFirstUserBlockName(center->GetUserName(), name)) return;
  T_BlockDesc desc;
  desc.m_eType = T_BlockDesc::EBTUser;
  desc.m_StrBlockName = name;
  port->ShowBlockEx(report, desc, 0, 1);
  port->SelectTabOfKind(report, T_BlockDesc::EBTUser);
}

// ---- the analysis menus ----

CNewMenu* CMainFrame::GetAnalysisMenu(int iKind) {
  CNewMenu& menu = iKind != 0 ? m_menuAnalysis1 : m_menuAnalysis2;
  if (!menu.m_hMenu) menu.CMenu::CreatePopupMenu();
  return &menu;
}

void CMainFrame::BuildAnalysisMenus() {
  CNewMenu* views = GetAnalysisMenu(0);
  CNewMenu* fixed = GetAnalysisMenu(1);
  // filled once: a second call leaves them as they are
  if (views->GetMenuItemCount() == 0) {
    CAbsCenterManager* center = GetCenterManager();
    const DWORD mask = center ? center->GetViewTypeMask() : 0;
    for (int i = 0; i < GetIoViewTypeCount(); ++i) {
      const T_IoViewObject* row = GetIoViewTypeInfoAt(i);
      if (!row || row->m_nID == 33376) continue;
      const char* cls = row->m_pRuntimeClass ? row->m_pRuntimeClass->m_lpszClassName : nullptr;
      if (cls && std::string_view(cls) == "CIoViewReport") continue;
      if (static_cast<DWORD>(row->m_nMenuMask) & mask)
        views->AppendODMenu(row->m_StrMenuText, 0, static_cast<UINT_PTR>(row->m_nID), -1);
    }
  }
  if (fixed->GetMenuItemCount() == 0) {
    for (int id : kFixedAnalysisCommands)
      if (const T_IoViewObject* row = FindIoViewTypeInfoById(id))
        fixed->AppendMenu(MF_STRING, static_cast<UINT_PTR>(id), row->m_StrMenuText);
    fixed->AppendMenu(MF_STRING, 46029, u"综合排名");
    fixed->AppendMenu(MF_SEPARATOR);
    fixed->AppendMenu(MF_STRING, 46071, u"多周期同列");
    fixed->AppendMenu(MF_STRING, 46072, u"多合约同列");
  }
  RebuildAnalysisMenu(0);
}

void CMainFrame::RebuildAnalysisMenu(BOOL bLockSplit) {
  if (!m_menuMain.m_hMenu) return;
  CNewMenu* analysis = GetAnalysisMenu(bLockSplit);
  for (int i = 0; i < static_cast<int>(m_menuMain.GetMenuItemCount()); ++i) {
    CString text;
    m_menuMain.GetMenuText(static_cast<UINT>(i), text, MF_BYPOSITION);
    if (text.GetLength() > 1024 || text != u"分析(&F)") continue;
    CMenu* sub = m_menuMain.GetSubMenu(i);
    if (sub && sub->m_hMenu == analysis->m_hMenu) return;
    m_menuMain.RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
    m_menuMain.InsertMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(analysis->m_hMenu),
                          text);
    if (m_hWnd) ::DrawMenuBar(m_hWnd);
    return;
  }
}
