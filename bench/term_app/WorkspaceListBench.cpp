// The workspace-file list of a user with 200 workspaces (each file parsed
// once for its three root attributes), against a baseline that only parses
// the same 200 files.
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EtcXmlConfig.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "TextCoding.h"

namespace fs = std::filesystem;

namespace {
// A temporary directory tree with 200 workspace files, made the current directory while the object
// lives, because the baseline opens its folder by a relative path. The process id in the name
// keeps runs at the same time apart.
struct Installation {
  Installation() {
    dir = fs::temp_directory_path() / ("qterm-wsp-bench-" + std::to_string(getpid()));
    const fs::path ws = dir / "private/elm/workspace";
    fs::create_directories(ws);
    for (int i = 0; i < 200; ++i) {
      // The stream is a temporary, so each file is flushed and closed at the end of its statement.
      // File 7 is page7.wsp, with version 100.2.7 and the name Layout 7.
      std::ofstream(ws / ("page" + std::to_string(i) + ".wsp"))
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLDATA version=\"100.2." << i
          << "\" FileShowName=\"Layout " << i << "\" readonly=\"0\" data=\"WorkSpace\">"
          << std::string(40, ' ') << "<ChildFrame a=\"1\"><IoViewManger><IoView IoViewType=\"IoViewTrend\"/>"
          << "</IoViewManger></ChildFrame></XMLDATA>\n";
    }
    previous = fs::current_path();
    fs::current_path(dir);
  }
  ~Installation() {
    // Leaves the directory before deleting it, since the process would otherwise stand in a
    // removed one.
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  fs::path dir, previous;
};

// Both benchmarks share this one installation: the first call writes the files, and they are
// removed at program exit.
Installation& Inst() {
  static Installation inst;
  return inst;
}

void BM_Baseline_Parse200(benchmark::State& state) {
  // Has to come before the directory listing, which relies on the current directory set here.
  Inst();
  std::vector<CString> files;
  for (const auto& e : fs::directory_iterator("private/elm/workspace"))
    files.push_back(_A2W(e.path().string().c_str()));
  for (auto _ : state) {
    for (const CString& f : files) {
      // A fresh document per file, so building and freeing its nodes is part of the baseline.
      TiXmlDocument doc;
      LoadTiXmlDoc(doc, f.GetString(), TIXML_ENCODING_UTF8);
      benchmark::DoNotOptimize(doc.RootElement());
    }
  }
}
BENCHMARK(BM_Baseline_Parse200)->Unit(benchmark::kMillisecond);

void BM_LoadWorkspaceFiles200(benchmark::State& state) {
  Inst();
  // One app serves all iterations, and its construction is not timed.
  CQintorApp app;
  int32_t fromPublic = 0;
  for (auto _ : state) {
    app.LoadWorkspaceFiles(u"elm", fromPublic);
    benchmark::DoNotOptimize(app.m_aWspFileInfo.GetSize());
  }
}
BENCHMARK(BM_LoadWorkspaceFiles200)->Unit(benchmark::kMillisecond);
}  // namespace
