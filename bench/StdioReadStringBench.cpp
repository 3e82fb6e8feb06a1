// CStdioFile::ReadString into a buffer on one long line, beside fgets of the
// same bytes and fgets followed by the same GBK decoding (the fair baseline):
// all should grow linearly with the line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AfxFile.h"
#include "CodePage.h"

namespace {

std::string WriteLine(size_t length) {
  const std::string path = "/tmp/qterm-readstring-bench-" + std::to_string(length) + ".txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::string line(length, 'x');
  for (size_t i = 0; i < length; i += 50) line[i] = '\xCD', line[i + 1 < length ? i + 1 : i] = '\xF2';
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  std::fclose(f);
  return path;
}

void ReadStringBuffer(benchmark::State& state) {
  const std::string path = WriteLine(static_cast<size_t>(state.range(0)));
  std::vector<WCHAR> buf(static_cast<size_t>(state.range(0)) + 2);
  for (auto _ : state) {
    CStdioFile file;
    file.Open(qtstr::FromUtf8(path), CFile::modeRead);
    benchmark::DoNotOptimize(file.ReadString(buf.data(), static_cast<UINT>(buf.size())));
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

void FgetsBaseline(benchmark::State& state) {
  const std::string path = WriteLine(static_cast<size_t>(state.range(0)));
  std::vector<char> buf(static_cast<size_t>(state.range(0)) + 2);
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fgets(buf.data(), static_cast<int>(buf.size()), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

void FgetsGbkBaseline(benchmark::State& state) {
  const std::string path = WriteLine(static_cast<size_t>(state.range(0)));
  std::vector<char> buf(static_cast<size_t>(state.range(0)) + 2);
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fgets(buf.data(), static_cast<int>(buf.size()), f));
    std::u16string text = qtsys::MultiToWide(936, std::string_view(buf.data()));
    benchmark::DoNotOptimize(text.data());
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(ReadStringBuffer)->Arg(4 << 10)->Arg(40 << 10)->Arg(400 << 10);
BENCHMARK(FgetsBaseline)->Arg(4 << 10)->Arg(40 << 10)->Arg(400 << 10);
BENCHMARK(FgetsGbkBaseline)->Arg(4 << 10)->Arg(40 << 10)->Arg(400 << 10);
