// Saved K-line charts: the active K-line view's element written as a ".cht"
// file in the user's private K-line folder, listed, opened into the page
// "LoadKLine" and deleted; and the view creation from an element that
// opening uses. UI thread only.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "DlgKlineFiles.h"
#include "IoViewBase.h"
#include "IoViewObject.h"
#include "IoViewManager.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "SelectionHooks.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "PathFactory.h"
#include "QintorView.h"
#include "TabSplitWnd.h"
#include "ViewKinds.h"
#include "WorkspaceFile.h"
#include "XmlReader.h"
#include "LiveWnd.h"

namespace {

namespace fs = std::filesystem;

std::string KLineChartUtf8(const CString& s) { return qtstr::ToUtf8(s); }


// A chart name is one file name: no folders, no leading dot.
bool IsPlainName(const CString& StrName) {
  if (StrName.IsEmpty() || StrName[0] == u'.') return false;
  for (int i = 0; i < StrName.GetLength(); ++i)
    if (StrName[i] == u'/' || StrName[i] == u'\\' || StrName[i] < 0x20) return false;
  return true;
}

// Charts are read whole; a bigger file is refused.
constexpr std::uintmax_t kMaxChartBytes = 8u << 20;

}  // namespace

CString CMainFrame::GetKLineChartFolder() {
  // Without a data centre the folder is the one for an empty user name.
  CAbsCenterManager* c = GetCenterManager();
  return CPathFactory::GetPrivateKLinePath(c ? c->GetUserName() : CString());
}

bool CMainFrame::ListKLineChartFiles(std::map<CString, CString>& mapOut) {
  // Maps each chart's name without extension to its full path. False means there is no document. A
  // folder that is not there yet gives true with an empty map, because the error goes to ec and
  // the loop has nothing to walk.
  mapOut.clear();
  if (!GetDocument()) return false;
  CString folder = GetKLineChartFolder();
  folder.Replace(u"\\", u"/");
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(KLineChartUtf8(folder)), ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".cht") continue;
    mapOut[qtstr::FromUtf8(e.path().stem().string())] = qtstr::FromUtf8(e.path().string());
  }
  return true;
}

void CMainFrame::ShowKLineFilesDialog() {
  if (m_pKLineFilesDlg && m_pKLineFilesDlg->GetSafeHwnd()) {
    m_pKLineFilesDlg->FillList();
  } else {
    auto* dlg = new CDlgKlineFiles(this);
    if (!dlg->Create(IDD_KLINE_FILES, this)) {
      delete dlg;
      return;
    }
    // Kept only once Create has worked, so the member does not point at a dialog that was deleted.
    // An open dialog is refilled and shown again.
    m_pKLineFilesDlg = dlg;
  }
  m_pKLineFilesDlg->ShowWindow(SW_SHOW);
}

CIoViewBase* CMainFrame::ChartToSave() {
  // The active view wins if it is a K-line. Otherwise the active page's K-line is taken, provided
  // its window exists and is visible; a hidden one counts as no chart.
  CIoViewBase* view = GetActiveIoView();
  if (IsKLineView(view)) return view;
  view = FindKLineView(true);  // the active page's K-line, shown
  return IsKLineView(view) && ::IsWindow(view->m_hWnd) && view->IsWindowVisible() ? view : nullptr;
}

void CMainFrame::SaveChartFile() {
  if (!GetDocument()) return;
  // Checked before the name is asked for. ExportKLineChart looks the chart up again when it
  // writes.
  if (!ChartToSave()) {
    LgMessageBox(u"当前页面没有K线图, 请先打开要保存的K线图。", AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  auto ask = GetSelectionHooks().pfnAskName;
  CString name;
  const CString title = CLanguage::GetInistance().TranslateText(u"MainFrm_10890_0", u"请输入文件名");
  // A bad name asks again, while a cancelled question or a missing hook ends the loop without
  // saving. Declining to overwrite also leaves, without a second question.
  while (ask && ask(this, title, name)) {
    if (!IsPlainName(name)) {
      LgMessageBox(u"文件名不能含有 / 或 \\, 也不能以 . 开头。", AfxGetAppName(), MB_OK | MB_ICONWARNING);
      continue;
    }
    std::map<CString, CString> charts;
    ListKLineChartFiles(charts);
    if (charts.count(name)) {
      const bool yes = m_fnOverwrite ? m_fnOverwrite(name)
                                     : LgMessageBox(CLanguage::GetInistance().TranslateText(u"MainFrm_10890_1",
                                                                                            u"文件已存在, 是否覆盖?"),
                                                    AfxGetAppName(), MB_YESNO) == IDYES;
      if (!yes) return;
    }
    // ExportKLineChart refuses an existing name unless m_fnOverwrite agrees, so it is given a
    // function that says yes for this one call. The previous function has to go back afterwards,
    // or later exports would overwrite without asking.
    const OverwriteQuestion kept = m_fnOverwrite;
    m_fnOverwrite = [](const CString&) { return true; };  // answered above
    const bool saved = ExportKLineChart(name);
    m_fnOverwrite = kept;
    if (!saved) LgMessageBox(u"K线图保存失败。", AfxGetAppName(), MB_OK | MB_ICONWARNING);
    return;
  }
}

bool CMainFrame::ExportKLineChart(const CString& StrName) {
  CIoViewBase* view = ChartToSave();
  if (!GetDocument() || !view || !IsPlainName(StrName)) return false;
  const CString folder = GetKLineChartFolder();
  CString file;
  // The name follows the folder directly, so the folder must end with a separator.
  file.Format(u"%s%s.cht", folder.GetString(), StrName.GetString());
  std::map<CString, CString> charts;
  ListKLineChartFiles(charts);
  if (charts.count(StrName)) {
    // no answer keeps the old file
    if (!m_fnOverwrite || !m_fnOverwrite(StrName)) return false;
  }
  std::error_code ec;
  // An error here is not acted on by itself; without the folder, the save below is what fails.
  fs::create_directories(fs::path(KLineChartUtf8(folder)), ec);
  // the new file replaces the old one in one step
  return SaveUtf8TextFile(KLineChartUtf8(file).c_str(), view->ToXml());
}

bool CMainFrame::OpenKLineChartFile(const CString& StrName) {
  // The name is looked up in the listing and not joined to a path, so only a chart that is in the
  // folder can be opened.
  std::map<CString, CString> charts;
  ListKLineChartFiles(charts);
  auto it = charts.find(StrName);
  if (it == charts.end()) return false;
  const fs::path path(KLineChartUtf8(it->second));
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  // The limit is 8 << 20, or 8388608 bytes, and a file of exactly that size still passes. The size
  // is checked before the file is read into memory.
  if (ec || size > kMaxChartBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // LoadPendingView takes its input from these two members. They are borrowed for the call and put
  // back, so a view already waiting there is not lost.
  const CString saved = m_StrPendingViewXml;
  const int savedCmd = m_iPendingViewCmd;
  m_StrPendingViewXml = qtstr::FromUtf8(bytes.str());
  m_iPendingViewCmd = 33352;
  LoadPendingView();
  m_StrPendingViewXml = saved;
  m_iPendingViewCmd = savedCmd;
  // True says the file was read and handed over; LoadPendingView returns nothing that could be
  // passed on.
  return true;
}

bool CMainFrame::DeleteKLineChartFile(const CString& StrName) {
  std::map<CString, CString> charts;
  ListKLineChartFiles(charts);
  auto it = charts.find(StrName);
  if (it == charts.end()) return false;
  std::error_code ec;
  fs::remove(fs::path(KLineChartUtf8(it->second)), ec);
  return true;
}

void CMainFrame::LoadPendingView() {
  if (m_StrPendingViewXml.IsEmpty() || m_iPendingViewCmd < 1) return;
  OpenPgfPageByName(u"LoadKLine", CString(), 0, 0, 0);
  // Looked for only after the page was opened, since both searches go by what is active now. The
  // manager of the page's K-line comes first, then that of the active view window.
  CIoViewManager* manager = nullptr;
  if (CIoViewBase* k = FindKLineView(true)) manager = k->GetOwnerManager();
  if (!manager)
    if (auto* q = dynamic_cast<CQintorView*>(GetActiveQintorView())) manager = &q->GetManager();
  if (!manager) return;
  const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?> \n" + KLineChartUtf8(m_StrPendingViewXml);
  TiXmlDocument doc;
  // Text that does not parse creates no view, but the page opened above stays open.
  if (ReadXmlText(doc, text, TIXML_ENCODING_UTF8) != XmlReadResult::Ok || !doc.RootElement()) return;
  // The element belongs to doc and goes with it when this function returns, so the new view must
  // not keep the pointer.
  CreateIoViewFromXml(m_iPendingViewCmd, manager, doc.RootElement());
}

CIoViewBase* CMainFrame::FindKLineView(bool bActiveFrameOnly) {
  CMPIChildFrame* frame = GetActiveChildFrame();
  if (!GetCenterManager() || !frame) return nullptr;
  CTabSplitWnd* split = nullptr;
  if (HWND first = ::GetWindow(frame->m_hWnd, GW_CHILD))
    split = DYNAMIC_DOWNCAST(CTabSplitWnd, CWnd::FromHandlePermanent(first));
  CIoViewBase* last = nullptr;
  for (INT_PTR i = m_ioViews.GetSize() - 1; i >= 0; --i) {
    CIoViewBase* v = m_ioViews[i];
    if (!IsKLineView(v) || (bActiveFrameOnly && v->GetParentChildFrame() != frame)) continue;
    // Without a tab split the first match from the end of the list is enough. With one, only the
    // page on show counts: GetPage starts at 0 and GetIoViewPage at 1, so shown page 0 matches a
    // view on page 1.
    if (!split) return v;
    if (split->GetIoViewPage(v) == split->GetPage() + 1) return v;
    if (!last) last = v;
  }
  return split ? nullptr : last;
}

CIoViewBase* CMainFrame::CreateIoViewFromXml(int iCommandId, CIoViewManager* pManager, TiXmlElement* pElement) {
  if (!pElement) return nullptr;
  // With no child window open, one is made first, so that the searches below can find a manager.
  if (m_hWndMDIClient && !::GetWindow(m_hWndMDIClient, GW_CHILD)) OnWindowNew();
  const T_IoViewObject* row = FindTypeById(iCommandId);
  if (!row || !row->m_pRuntimeClass) return nullptr;
  CIoViewManager* manager = pManager;
  if (!manager)
    if (CIoViewBase* active = GetActiveIoView()) manager = active->GetOwnerManager();
  if (!manager)
    if (auto* q = dynamic_cast<CQintorView*>(GetActiveQintorView())) manager = &q->GetManager();
  if (!IsLive(manager)) return nullptr;
  for (int i = 0; i < manager->GetViewCount(); ++i) {
    CIoViewBase* old = manager->GetView(i);
    // The new view replaces the first one of the same class or of a class derived from it. It
    // leaves the manager's list and tabs while i still fits both, then its window goes, then the
    // object. The loop must stop there, because the indexes have shifted.
    if (old && old->IsKindOf(row->m_pRuntimeClass)) {
      manager->RemoveIoView(i);
      manager->DeleteTab(i);
      if (IsLive(old)) old->DestroyWindow();
      delete old;
      break;
    }
  }
  CObject* obj = row->m_pRuntimeClass->CreateObject();
  CIoViewBase* view = obj ? DYNAMIC_DOWNCAST(CIoViewBase, obj) : nullptr;
  if (!view) {
    delete obj;
    return nullptr;
  }
  view->SetCenterManager(GetCenterManager());
  view->SetOwnerManager(manager);
  CRect rc;
  manager->GetClientRect(&rc);
  // The view is not in the manager yet, so deleting it here leaves no pointer behind. The view it
  // was to replace is already gone by now.
  if (!view->Create(0x50000100, manager, &rc, 10204)) {
    delete view;
    return nullptr;
  }
  view->FromXml(pElement);
  // Set after FromXml, so the tab names come from the registry row whatever the element holds, and
  // before AddView, so they are in place when the manager takes the view.
  view->m_StrTabShowName = row->m_StrSimpName;
  view->m_StrTabShowTradName = row->m_StrTradName;
  manager->AddView(view);
  view->UpdateFrameTitle();
  const int index = manager->FindView(view);
  // If the view is not found or its index has no tab, the first tab is shown.
  manager->SetCurTab(index >= 0 && index < manager->GetTabCount() ? index : 0);
  manager->ShowCurrentTabView();
  if (CQintorView* q = view->GetParentQintorView())
    q->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // Sends each live view its present client size as a WM_SIZE, so they all run their size handling
  // again after the tabs changed.
  for (int i = 0; i < manager->GetViewCount(); ++i) {
    CIoViewBase* v = manager->GetView(i);
    if (!IsLive(v)) continue;
    CRect c;
    v->GetClientRect(&c);
    v->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width(), c.Height()));
  }
  // Cleared because it may still hold the window of the view destroyed above.
  m_hLastActiveIoView = nullptr;
  return view;
}
