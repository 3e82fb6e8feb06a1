#include "TradeAppDownload.h"

#include <json/json.h>
#include <openssl/evp.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "FileSystem.h"
#include "FolderOps.h"
#include "MyZip.h"
#include "PathFactory.h"
#include "UrlMon.h"
#include "WinHttpClient.h"
#include "XmlReader.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

struct T_Origin {
  std::string scheme, host, port;
};

bool Origin(const std::string& url, T_Origin& o) {
  const size_t s = url.find("://");
  if (s == std::string::npos) return false;
  o.scheme = Lower(url.substr(0, s));
  size_t end = url.find_first_of("/?#", s + 3);
  std::string auth = url.substr(s + 3, end == std::string::npos ? std::string::npos : end - s - 3);
  if (auth.empty() || auth.find('@') != std::string::npos) return false;
  const size_t colon = auth.rfind(':');
  o.host = Lower(colon == std::string::npos ? auth : auth.substr(0, colon));
  o.port = colon == std::string::npos ? (o.scheme == "https" ? "443" : "80") : auth.substr(colon + 1);
  return !o.host.empty();
}

class CProgress : public IBindStatusCallback {
 public:
  CProgress(HWND h, const std::atomic<bool>& cancel) : m_hWnd(h), m_Cancel(cancel) {}
  HRESULT OnProgress(ULONG done, ULONG max, ULONG, LPCWSTR) override {
    if (m_Cancel) return E_ABORT;
    if (m_hWnd) ::PostMessageW(m_hWnd, kMsgTradeDownloadProgress, done / 2048, (max / 2048) & 0xFFFF);
    return S_OK;
  }

 private:
  HWND m_hWnd;
  const std::atomic<bool>& m_Cancel;
};

bool Exists(const CString& path) { return std::filesystem::exists(std::filesystem::path(path.Str())); }

}  // namespace

std::string FileSha256(const CString& StrPath) {
  FILE* f = std::fopen(qtstr::ToUtf8(StrPath).c_str(), "rb");
  if (!f) return {};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) EVP_DigestUpdate(ctx, buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(ctx, md, &len);
  EVP_MD_CTX_free(ctx);
  if (!ok) return {};
  std::string hex;
  char two[3];
  for (unsigned i = 0; i < len; ++i) {
    std::snprintf(two, sizeof two, "%02x", md[i]);
    hex += two;
  }
  return hex;
}

std::string TrustedPackageDigest(const T_TradeAppInfo& App) {
  TiXmlDocument doc;
  if (ReadXmlFile(doc, CPathFactory::GetPublicConfigPath() + u"tradeTrust.xml", TIXML_ENCODING_UTF8) !=
          XmlReadResult::Ok ||
      !doc.RootElement())
    return {};
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("program"); e;
       e = e->NextSiblingElement("program")) {
    const char* s = e->Attribute("shortcut");
    const char* u = e->Attribute("url");
    const char* d = e->Attribute("sha256");
    if (s && u && d && qtstr::FromUtf8(s).CompareNoCase(App.shortcut) == 0 && qtstr::FromUtf8(u) == App.url &&
        std::string(d).size() == 64)
      return Lower(d);
  }
  return {};
}

bool IsTradeSetOrigin(const CString& StrPageUrl, const CString& StrTradeSetUrl) {
  T_Origin page, trusted;
  return Origin(qtstr::ToUtf8(StrPageUrl), page) && Origin(qtstr::ToUtf8(StrTradeSetUrl), trusted) &&
         page.scheme == "https" && trusted.scheme == "https" && page.host == trusted.host && page.port == trusted.port;
}

bool ParseTradeChoice(const std::string& StrJson, T_TradeAppInfo& App) {
  if (StrJson.size() > 65536) return false;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  Json::Value v;
  if (!r->parse(StrJson.data(), StrJson.data() + StrJson.size(), &v, nullptr) || !v.isObject()) return false;
  auto text = [&](const char* k) { return v[k].isString() ? qtstr::FromUtf8(v[k].asString()) : CString(); };
  T_TradeAppInfo a;
  a.brokerName = text("StrBrokerName");
  a.appName = text("StrAppName");
  a.shortcut = text("StrShortcut");
  // the type as a number or as its decimal text
  const Json::Value& type = v["iType"];
  a.type = type.isInt() ? type.asInt() : type.isString() ? std::atoi(type.asCString()) : 1;
  a.run = text("StrRun");
  a.url = text("StrUrl");
  a.logo = text("StrLogo");
  if (!IsSafeTradeApp(a)) return false;
  App = a;
  return true;
}

CString TradeLogoPath(const CString& StrLogo) { return CString(u"./image/Broker/") + StrLogo; }

bool FetchTradeLogoAsync(const CString& StrBase, const CString& StrLogo, HWND hNotify) {
  T_TradeAppInfo probe;
  probe.shortcut = probe.url = u"x";
  probe.logo = StrLogo;
  probe.run = u"x";
  if (!IsSafeTradeApp(probe) || qtstr::ToUtf8(StrBase).rfind("https://", 0) != 0) return false;
  const CString file = TradeLogoPath(StrLogo);
  if (Exists(file)) return false;
  const CString url = StrBase + u"/logo/" + StrLogo;
  std::thread([url, file, hNotify] {
    _tcheck_if_mkdir(file);
    const CString part = file + u".part";
    CWinHttpClient http(u"Mozilla/5.0");
    http.SetTimeouts(CWinHttpClient::kMinConnectMs, CWinHttpClient::kMinReceiveMs);
    if (http.DownloadFile(url, part) != CWinHttpClient::kDone) {
      ::DeleteFileW(part);
      return;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(part.Str()), std::filesystem::path(file.Str()), ec);
    if (!ec && hNotify) ::PostMessageW(hNotify, kMsgTradeLogoReady, 0, 0);
  }).detach();
  return true;
}

T_TradeDownloadJob CTradeAppDownload::MakeJob(const CTradeAppList& List, const T_TradeAppInfo& App,
                                              const CString& StrBase, HWND hNotify, WPARAM Cookie) {
  T_TradeDownloadJob j;
  j.base = StrBase;
  j.packageFolder = CString(u"./zip/trade/") + App.shortcut + u"/";
  j.programFolder = List.ProgramFolder(App);
  j.app = App;
  j.digest = TrustedPackageDigest(App);
  j.notify = hNotify;
  j.cookie = Cookie;
  return j;
}

E_TradeDownloadResult CTradeAppDownload::Run(const T_TradeDownloadJob& J, const std::atomic<bool>& Cancel) {
  auto done = [&](E_TradeDownloadResult r) {
    if (J.notify) ::PostMessageW(J.notify, kMsgTradeDownloadDone, J.cookie, r);
    return r;
  };
  if (!IsSafeTradeApp(J.app)) return done(ETDVerifyFailed);
  if (qtstr::ToUtf8(J.base).rfind("https://", 0) != 0) return done(ETDNotHttps);
  if (J.digest.empty()) return done(ETDNoTrustedDigest);
  _tcheck_if_mkdir(J.packageFolder);
  const CString package = J.packageFolder + J.app.url;
  // a package on disk is used only when it still has the trusted digest
  if (Exists(package) && FileSha256(package) != J.digest) ::DeleteFileW(package);
  if (!Exists(package)) {
    CString address;
    address.Format(u"%s/%s/%s?rd=%d", (LPCTSTR)J.base, (LPCTSTR)J.app.shortcut, (LPCTSTR)J.app.url,
                   (int32_t)std::time(nullptr));
    CProgress progress(J.notify, Cancel);
    const HRESULT hr = URLDownloadToFileW(nullptr, address, package, 0, &progress);
    if (Cancel) return done(ETDCancelled);
    if (FAILED(hr)) return done(ETDFetchFailed);
  }
  if (FileSha256(package) != J.digest) {
    ::DeleteFileW(package);
    return done(ETDVerifyFailed);
  }
  if (Cancel) return done(ETDCancelled);
  CMyZip zip;
  if (!zip.Zip_UnPackFiles(package, J.programFolder, J.notify)) return done(ETDUnpackFailed);
  return done(ETDInstalled);
}

void CTradeAppDownload::Start(const T_TradeDownloadJob& Job) {
  Stop();
  auto state = std::make_shared<State>();
  m_pState = state;
  m_Thread = std::thread([state, Job] {
    Run(Job, state->cancel);
    state->done = true;
  });
}

void CTradeAppDownload::Stop() {
  if (!m_Thread.joinable()) return;
  m_pState->cancel = true;
  for (int i = 0; i < 200 && !m_pState->done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (m_pState->done)
    m_Thread.join();
  else
    m_Thread.detach();
  m_pState.reset();
}

bool CheckTradeAppBeforeStart(const CTradeAppList& List, const T_TradeAppInfo& App) {
  if (!IsSafeTradeApp(App) || !App.isDownload) return false;
  const std::string digest = TrustedPackageDigest(App);
  const CString package = CString(u"./zip/trade/") + App.shortcut + u"/" + App.url;
  if (digest.empty() || FileSha256(package) != digest) return false;
  std::error_code ec;
  const auto folder = std::filesystem::weakly_canonical(std::filesystem::path(List.ProgramFolder(App).Str()), ec);
  const auto file = std::filesystem::weakly_canonical(std::filesystem::path(List.ProgramFile(App).Str()), ec);
  if (ec || !std::filesystem::is_regular_file(file)) return false;
  const auto rel = file.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}
