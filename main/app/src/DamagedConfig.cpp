#include "DamagedConfig.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <tinyxml.h>

#include "AfxWin.h"
#include "MessageBoxFront.h"
#include "RefusedFile.h"
#include "TextCoding.h"
#include "XmlReader.h"

namespace {
// far beyond any real configuration file; a larger one is not read whole
constexpr std::uintmax_t kMaxConfigBytes = 16u << 20;

// Why the file cannot be read as an XML document ("" when it can).
std::string ReadProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return "";  // missing or unreadable: not ours to judge
  if (size == 0) return "the file is empty";
  if (size > kMaxConfigBytes) return "the file is too large";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TiXmlDocument doc;
  XmlReadBounds bounds;
  bounds.maxBytes = kMaxConfigBytes;
  const XmlReadResult r = ReadXmlText(doc, text, TIXML_ENCODING_UTF8, bounds);
  if (r != XmlReadResult::Ok) return XmlReadResultText(r);
  if (!doc.RootElement()) return "no root element";
  return "";
}

}  // namespace

std::vector<T_DamagedConfig> KeepDamagedConfigFiles(const std::vector<std::string>& aFiles) {
  std::vector<T_DamagedConfig> damaged;
  for (const std::string& name : aFiles) {
    const std::filesystem::path file(name);
    const std::string problem = ReadProblem(file);
    if (problem.empty()) continue;
    T_DamagedConfig d{name, "", problem};
    std::filesystem::path kept = file;
    kept += ".damaged-" + LocalStamp();
    for (int n = 2; std::filesystem::exists(kept) && n < 100; ++n) {
      kept = file;
      kept += ".damaged-" + LocalStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file, kept, ec);
    if (!ec) d.m_StrKept = kept.string();
    if (d.m_StrKept.empty())
      std::fprintf(stderr, "quoteterm: %s cannot be read (%s) and cannot be moved aside (%s); it is left out\n",
                   name.c_str(), problem.c_str(), ec.message().c_str());
    else
      std::fprintf(stderr, "quoteterm: %s cannot be read (%s); kept as %s, going on from the defaults\n",
                   name.c_str(), problem.c_str(), d.m_StrKept.c_str());
    std::fflush(stderr);
    NoteRefusedFile(file, d.m_StrKept);
    damaged.push_back(d);
  }
  return damaged;
}

bool ReportUnwritableConfigFolder(const std::string& StrFolder) {
  if (!std::filesystem::is_directory(StrFolder) || ::access(StrFolder.c_str(), W_OK | X_OK) == 0) return true;
  std::fprintf(stderr, "quoteterm: the configuration folder %s cannot be written; settings changed now will not be kept\n",
               StrFolder.c_str());
  std::fflush(stderr);
  return false;
}

namespace {
bool g_bTelling = false;  // a box is up: files refused meanwhile wait for it to close
bool g_bTellArmed = false;
bool g_bHeld = false;  // through a log-in, until its box

void Merge(std::vector<T_DamagedConfig>& aInto, const T_DamagedConfig& d) {
  for (const T_DamagedConfig& have : aInto)
    if (have.m_StrFile == d.m_StrFile && have.m_StrKept == d.m_StrKept) return;
  aInto.push_back(d);
}

void CALLBACK TellArmed(HWND, UINT, UINT_PTR nId, DWORD) {
  ::KillTimer(nullptr, nId);
  g_bTellArmed = false;
  if (!g_bHeld) TellDamagedUserFiles({});
}
}  // namespace

void TellDamagedUserFiles(const std::vector<T_DamagedConfig>& aDamaged) {
  if (g_bTelling) {
    for (const T_DamagedConfig& d : aDamaged) NoteRefusedFile(d.m_StrFile, d.m_StrKept);
    return;
  }
  std::vector<T_DamagedConfig> all;
  for (const T_DamagedConfig& d : aDamaged) Merge(all, d);
  g_bTelling = true;
  for (;;) {
    for (const T_RefusedNote& n : TakeRefusedFiles()) Merge(all, {n.m_File.string(), n.m_Kept.string(), ""});
    if (all.empty()) break;
    CString text;
    for (const T_DamagedConfig& d : all) {
      const CString file = qtstr::FromUtf8(std::filesystem::path(d.m_StrFile).filename().string());
      CString line;
      if (d.m_StrKept.empty())
        line.Format(u"“%s”已损坏，无法读取，也未能另存。\n", file.GetString());
      else
        line.Format(u"“%s”已损坏，无法读取，原文件已另存为：\n%s\n", file.GetString(),
                    qtstr::FromUtf8(std::filesystem::absolute(d.m_StrKept).lexically_normal().string()).GetString());
      text += line;
    }
    all.clear();
    text += u"现改用默认设置。";
    CWinApp* app = AfxGetApp();
    LgMessageBox(text, app && app->m_pszAppName ? CString(app->m_pszAppName) : CString(), MB_ICONEXCLAMATION);
  }
  g_bTelling = false;
}

void TellRefusedFilesSoon() {
  if (g_bTellArmed) return;
  g_bTellArmed = ::SetTimer(nullptr, 0, 0, TellArmed) != 0;
}

void HoldRefusedFileTelling(bool bHold) { g_bHeld = bHold; }
