// Page files: a rescan of 500 page files, reading each file again (what a
// scan does without kept results, the baseline) beside a rescan that reuses
// the parsed files of an unchanged folder; and opening a page of 30 views
// through the page manager (file, element, frame, views) beside building the
// same frame from an element already in memory (the baseline), and beside
// reopening a page that is open (the frame is reused); and applying workspaces
// of 100, 400 and 800 frames and closing their frames (time per frame, and its
// ratio to the time per frame of a workspace of 10 frames).
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <chrono>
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

// Workspaces of n frames of one view each, applied to the desk and closed
// as the main frame closes its pages (WM_CLOSE to each frame).
std::string WorkspaceOf(World& w, int n) {
  const std::string path = (w.dir / ("帧" + std::to_string(n) + ".wsp")).string();
  if (std::filesystem::exists(path)) return path;
  std::vector<CString> frames;
  for (int i = 0; i < n; ++i) {
    CString e;
    e.Format(u"<ChildFrame GroupId=\"1\" zindex=\"%d\"><QintorView><IoViewManager GroupId=\"1\">"
             u"<IoView IoViewType=\"IoViewBench\"/></IoViewManager></QintorView></ChildFrame>",
             i);
    frames.push_back(e);
  }
  SaveUtf8TextFile(path.c_str(), CWorkspaceFile::BuildText(u"1", u"帧", false, T_WorkspacePlacement(), nullptr, frames));
  return path;
}

bool ApplyWorkspace(World& w, const std::string& path) {
  int apply = 0, loading = 0;
  const bool ok = CWorkspaceFile::Apply(path.c_str(), w.desk, w.tmpl, 128, apply, loading, nullptr) != 0;
  Pump();
  return ok;
}

void CloseFrames() {
  CPgfManager::Instance()->CloseAllButResident();
  Pump();
}

// The baseline: seconds per frame of applying (or closing) a workspace of
// 10 frames, over at least 50 ms of rounds.
double SecondsPerFrameOfTen(World& w, bool closing) {
  using Clock = std::chrono::steady_clock;
  const std::string path = WorkspaceOf(w, 10);
  double spent = 0;
  int rounds = 0;
  while (spent < 0.05 || rounds < 3) {
    const auto t0 = Clock::now();
    ApplyWorkspace(w, path);
    const auto t1 = Clock::now();
    CloseFrames();
    const auto t2 = Clock::now();
    spent += std::chrono::duration<double>(closing ? t2 - t1 : t1 - t0).count();
    ++rounds;
  }
  return spent / rounds / 10;
}

void ReportPerFrame(benchmark::State& state, int n, double seconds, double baseline) {
  const double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) / n : 0;
  state.counters["frames"] = n;
  state.counters["per_frame_us"] = perFrame * 1e6;
  state.counters["baseline_us"] = baseline * 1e6;
  // per frame at n over per frame at 10: 1 when the time is linear in the frames
  state.counters["ratio"] = baseline > 0 ? perFrame / baseline : 0;
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Applying a workspace of n frames (the frames' views painted): "ratio" is
// the time per frame over that of a workspace of 10 frames in the same run.
void BM_ApplyWorkspace(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  const std::string path = WorkspaceOf(w, n);
  const double baseline = SecondsPerFrameOfTen(w, false);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!ApplyWorkspace(w, path)) state.SkipWithError("apply");
    seconds += Since(t0);
    state.PauseTiming();
    CloseFrames();
    state.ResumeTiming();
  }
  ReportPerFrame(state, n, seconds, baseline);
}

// Closing the n frames of an applied workspace, as switching workspaces does
// first; "ratio" as above.
void BM_CloseWorkspaceFrames(benchmark::State& state) {
  World& w = TheWorld();
  const int n = static_cast<int>(state.range(0));
  const std::string path = WorkspaceOf(w, n);
  const double baseline = SecondsPerFrameOfTen(w, true);
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!ApplyWorkspace(w, path)) state.SkipWithError("apply");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    CloseFrames();
    seconds += Since(t0);
  }
  ReportPerFrame(state, n, seconds, baseline);
}

}  // namespace

BENCHMARK(BM_ScanReadingEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanKeepingParsedFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFrameFromElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPageOfThirtyViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenShownPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyWorkspace)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseWorkspaceFrames)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
