// CStdioFile::ReadString into a buffer on one long line, beside fgets of the
// same bytes and fgets followed by the same GBK decoding (the fair baseline):
// all should grow linearly with the line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AfxFile.h"
#include "CodePage.h"
#include "CodePageAppend.h"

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

// A file of many short lines ending in "\r\n", read line by line in text mode
// with ReadString into a CString, beside fgets of each line and fgets of each
// line followed by the same GBK decoding into one kept string (the fair
// baseline; its line ends are taken off by hand, as the text stream does).
std::string WriteLines(size_t bytes) {
  const std::string path = "/tmp/qterm-readlines-bench-" + std::to_string(bytes) + ".txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  size_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    // a record line of the kind the terminal keeps: digits, letters and GBK text
    std::string line = std::to_string(600000 + i % 5000) + ",\xC4\xA3\xC4\xE2\xB9\xC9\xB7\xDD" +
                       std::string(static_cast<size_t>(10 + i % 40), 'a') + "," + std::to_string(i) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
    written += line.size();
  }
  std::fclose(f);
  return path;
}

void ReadStringLines(benchmark::State& state) {
  const std::string path = WriteLines(static_cast<size_t>(state.range(0)));
  CString line;
  for (auto _ : state) {
    CStdioFile file;
    file.Open(qtstr::FromUtf8(path), CFile::modeRead | CFile::typeText);
    while (file.ReadString(line)) benchmark::DoNotOptimize(line.GetString());
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

void FgetsLinesBaseline(benchmark::State& state) {
  const std::string path = WriteLines(static_cast<size_t>(state.range(0)));
  char buf[512];
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    while (std::fgets(buf, sizeof buf, f)) benchmark::DoNotOptimize(buf);
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

void FgetsGbkLinesBaseline(benchmark::State& state) {
  const std::string path = WriteLines(static_cast<size_t>(state.range(0)));
  char buf[512];
  std::u16string text;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    while (std::fgets(buf, sizeof buf, f)) {
      size_t n = std::strlen(buf);
      while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) --n;
      text.clear();
      qtsys::AppendMultiToWide(936, std::string_view(buf, n), text);
      benchmark::DoNotOptimize(text.data());
    }
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(ReadStringBuffer)->Arg(4 << 10)->Arg(40 << 10)->Arg(400 << 10);
BENCHMARK(FgetsBaseline)->Arg(4 << 10)->Arg(40 << 10)->Arg(400 << 10);
BENCHMARK(FgetsGbkBaseline)->Arg(4 << 10)->Arg(40 << 10)->Arg(400 << 10);
BENCHMARK(ReadStringLines)->Arg(40 << 10)->Arg(400 << 10)->Arg(4 << 20);
BENCHMARK(FgetsLinesBaseline)->Arg(40 << 10)->Arg(400 << 10)->Arg(4 << 20);
BENCHMARK(FgetsGbkLinesBaseline)->Arg(40 << 10)->Arg(400 << 10)->Arg(4 << 20);
