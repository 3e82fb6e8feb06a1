// Page files: a rescan of 500 page files, reading each file again (what a
// scan does without kept results, the baseline) beside a rescan that reuses
// the parsed files of an unchanged folder; and opening a page of 30 views
// through the page manager (file, element, frame, views) beside building the
// same frame from an element already in memory (the baseline), and beside
// reopening a page that is open (the frame is reused); and applying workspaces
// of 100, 200 and 400 frames (time per frame).
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AbsCenterManager.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "IoViewObject.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"
#include "PgfManager.h"
#include "SkinManager.h"
#include "ViewFrameHost.h"
#include "WorkspaceFile.h"

namespace {

class CBenchView : public CIoViewBase {
  DECLARE_DYNCREATE(CBenchView)

 public:
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* e) override { return CommonFromXml(e); }
  CString ToXml() override {
    TiXmlElement e = StartXml();
    return FinishXml(e);
  }
  CString GetDefaultXml() override { return ToXml(); }
  void UpdateFrameTitle() override {}
};
IMPLEMENT_DYNCREATE(CBenchView, CIoViewBase)

class CBenchDoc : public CDocument {
  DECLARE_DYNCREATE(CBenchDoc)
};
IMPLEMENT_DYNCREATE(CBenchDoc, CDocument)

class CBenchDesk : public CMDIFrameWnd, public CViewFrameHost {
 public:
  CAbsCenterManager* center = nullptr;
  CMDIFrameWnd* GetMDIFrame() override { return m_hWnd ? this : nullptr; }
  CAbsCenterManager* GetDocCenterManager() override { return center; }
};

const T_IoViewObject kTypes[] = {T_IoViewObject(33352, 0, 0, u"测试视图", u"測試視圖", u"测试视图", u"CS", u"",
                                                u"IoViewBench", 1, RUNTIME_CLASS(CBenchView), 0, -1)};

std::string PageText(int views, int tag) {
  // 30 views: five panes side by side and stacked, six tabs each
  std::string pane = "<QintorView><IoViewManager GroupId=\"1\">";
  for (int i = 0; i < views / 5; ++i)
    pane += "<IoView IoViewType=\"IoViewBench\" TABNAME=\"视图" + std::to_string(i) + "\"/>";
  pane += "</IoViewManager></QintorView>";
  std::string layout = pane;
  for (int i = 1; i < 5; ++i)
    layout = "<DualSplitWnd isH=\"" + std::to_string(i % 2) + "\" Scale=\"50\">" + layout + pane + "</DualSplitWnd>";
  return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"qintor\" "
         "data=\"ChildFrame\" tag=\"" +
         std::to_string(tag) + "\"><ChildFrame GroupId=\"1\" showCmd=\"3\">" + layout + "</ChildFrame></XMLDATA>\n";
}

struct World {
  World() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::filesystem::create_directories(dir / "workspace");
    std::filesystem::create_directories(dir / "config");
    std::filesystem::current_path(dir);
    for (int i = 0; i < 500; ++i)
      std::ofstream(dir / "workspace" / ("页面" + std::to_string(i) + ".pgf")) << PageText(5, i);
    std::ofstream(dir / "workspace" / "三十视图.pgf") << PageText(30, 0);
    app = std::make_unique<CWinApp>(u"看盘");
    CSkinManager::Ins().Initialize();
    CFaceScheme::SetIoViewObjects(1, kTypes);
    scheme = std::make_unique<CFaceScheme>();
    scheme->Contruct(u"ivo");
    center.reset(GetCenterManagerObj(1));
    desk = new CBenchDesk;
    desk->center = center.get();
    desk->Create(nullptr, u"bench", WS_OVERLAPPEDWINDOW);
    app->m_pMainWnd = desk;
    desk->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER);
    desk->ShowWindow(SW_SHOW);
    CViewFrameHost::Set(desk);
    tmpl = new CMPIDocTemplate(128, RUNTIME_CLASS(CBenchDoc), RUNTIME_CLASS(CMPIChildFrame));
    doc = tmpl->CreateNewDocument();
    doc->m_bAutoDelete = FALSE;
    CPgfManager* m = CPgfManager::Instance();
    m->SetFrameFactory([this, m](const CString& name, int) { return m->BuildChildFrame(tmpl, 128, name, nullptr); });
    m->SetUser(u"bench.user");
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "qterm-pagefiles-bench";
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<CFaceScheme> scheme;
  std::unique_ptr<CAbsCenterManager> center;
  CBenchDesk* desk = nullptr;
  CMPIDocTemplate* tmpl = nullptr;
  CDocument* doc = nullptr;
};

World& TheWorld() {
  static World* w = new World();  // kept to the end of the process
  return *w;
}

void Pump() {
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
}

void BM_ScanReadingEveryFile(benchmark::State& state) {
  TheWorld();
  CPgfManager* m = CPgfManager::Instance();
  for (auto _ : state) {
    m->DropFileCache();
    m->ReloadPgfs();
  }
  state.counters["files"] = 501;
}

void BM_ScanKeepingParsedFiles(benchmark::State& state) {
  TheWorld();
  CPgfManager* m = CPgfManager::Instance();
  m->ReloadPgfs();
  for (auto _ : state) m->ReloadPgfs();
  state.counters["files"] = 501;
}

void BM_BuildFrameFromElement(benchmark::State& state) {
  World& w = TheWorld();
  TiXmlDocument d;
  d.Parse(PageText(30, 0).c_str());
  TiXmlElement* e = d.RootElement()->FirstChildElement();
  for (auto _ : state) {
    CMPIChildFrame* f = w.tmpl->OpenChildFrame(128);
    f->FromXml(e);
    f->ShowWindow(SW_SHOWMAXIMIZED);
    Pump();
    f->DestroyWindow();
    Pump();
  }
}

void BM_OpenPageOfThirtyViews(benchmark::State& state) {
  TheWorld();
  CPgfManager* m = CPgfManager::Instance();
  for (auto _ : state) {
    CMPIChildFrame* f = m->OpenPgf(u"三十视图", 0, 0, u"", 1);
    Pump();
    if (!f) state.SkipWithError("open");
    m->ClosePgfFrames(u"三十视图", false);
    Pump();
  }
}

void BM_ReopenShownPage(benchmark::State& state) {
  TheWorld();
  CPgfManager* m = CPgfManager::Instance();
  m->OpenPgf(u"三十视图", 0, 0, u"", 1);
  Pump();
  for (auto _ : state) {
    m->OpenPgf(u"三十视图", 0, 0, u"", 1);
    Pump();
  }
  m->ClosePgfFrames(u"三十视图", false);
  Pump();
}

// A workspace of n frames of one view each applied to the desk (then the
// frames closed): the time per frame stays the same as n grows.
void BM_ApplyWorkspace(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  std::vector<CString> frames;
  for (int i = 0; i < n; ++i) {
    CString e;
    e.Format(u"<ChildFrame GroupId=\"1\" zindex=\"%d\"><QintorView><IoViewManager GroupId=\"1\">"
             u"<IoView IoViewType=\"IoViewBench\"/></IoViewManager></QintorView></ChildFrame>",
             i);
    frames.push_back(e);
  }
  const std::string path = (w.dir / ("帧" + std::to_string(n) + ".wsp")).string();
  SaveUtf8TextFile(path.c_str(), CWorkspaceFile::BuildText(u"1", u"帧", false, T_WorkspacePlacement(), nullptr, frames));
  for (auto _ : state) {
    int apply = 0, loading = 0;
    if (!CWorkspaceFile::Apply(path.c_str(), w.desk, w.tmpl, 128, apply, loading, nullptr))
      state.SkipWithError("apply");
    Pump();
    state.PauseTiming();
    std::vector<HWND> open;
    for (HWND c = ::GetWindow(w.desk->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) open.push_back(c);
    for (HWND c : open) ::DestroyWindow(c);
    Pump();
    state.ResumeTiming();
  }
  state.counters["frames"] = n;
  state.counters["per_frame_us"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ScanReadingEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanKeepingParsedFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFrameFromElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPageOfThirtyViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenShownPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyWorkspace)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
