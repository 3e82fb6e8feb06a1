/*
 * Downloads the signed update list and the files it names, and accepts only what passes its
 * checks. SortServersBySpeed may first move the quickest server to the front; FetchUpdateList then
 * tries servers in order until a list verifies against the public key in UpdateKey.pem.
 * DownloadUpdateFiles later fetches the entries and compares size, CRC-16 and SHA-256 with the
 * list, so trust in the files rests on the list's signature. Download addresses go through
 * IsAllowedUpdateUrl first. Working files live in the patcher folder, where a list gets its final
 * name only after verification.
 */
#include "UpdateDownload.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>

#include "AfxTime.h"
#include "Clock.h"
#include "FileSystem.h"
#include "MessageBox.h"
#include "UpdateCommon.h"

namespace {

// Copies the block ReadWholeFile allocates into the string and frees it with delete[]. A null
// block means failure, which includes an empty file, so callers never see true with zero bytes.
bool UdReadBytes(const CString& path, std::string* bytes, size_t maxBytes) {
  int len = 0;
  BYTE* block = ReadWholeFile(path, &len, static_cast<int>(maxBytes));
  if (!block) return false;
  bytes->assign(reinterpret_cast<const char*>(block), static_cast<size_t>(len));
  delete[] block;
  return true;
}

// Returns the lower-case host without user part or port, or an empty string when the scheme or a
// closing bracket is missing. With scheme HTTP and remainder me@LocalHost:80/a it yields http and
// localhost. The path, query and fragment go first, so an @ or colon inside them cannot affect the
// host.
CString UdHost(const CString& url, CString* scheme) {
  const int colon = url.Find(u"://");
  if (colon <= 0) return CString();
  *scheme = url.Left(colon);
  scheme->MakeLower();
  CString rest = url.Mid(colon + 3);
  const int end = rest.FindOneOf(u"/?#");
  if (end >= 0) rest = rest.Left(end);
  // The host begins after the last @. Without this cut, localhost@other would be judged by the
  // user part instead of the machine named.
  const int at = rest.ReverseFind(u'@');
  if (at >= 0) rest = rest.Mid(at + 1);
  // An IPv6 literal contains colons, so it must be taken whole before the port cut below. The
  // brackets stay on, which is the form IsAllowedUpdateUrl compares with.
  if (rest.Left(1) == u"[") {
    const int close = rest.Find(u']');
    return close > 0 ? rest.Left(close + 1) : CString();
  }
  const int port = rest.Find(u':');
  if (port >= 0) rest = rest.Left(port);
  rest.MakeLower();
  return rest;
}

}  // namespace

CString PercentEncodeUrl(const CString& url) {
  const std::string utf8 = qtstr::ToUtf8(url);
  std::string out;
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : utf8) {
    // Space, control bytes, DEL and non-ASCII bytes are escaped: a space (0x20) becomes %20, and
    // é, two bytes in UTF-8, becomes %C3%A9. The percent sign itself passes through, so sequences
    // that are already escaped are not escaped twice.
    if (c < 33 || c > 126) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return qtstr::FromUtf8(out);
}

// HTTPS is accepted for any host that parses, while plain HTTP is accepted only for the three
// loopback spellings. Both sides compare in lower case because UdHost has folded them.
bool IsAllowedUpdateUrl(const CString& url) {
  CString scheme;
  const CString host = UdHost(url, &scheme);
  if (host.IsEmpty()) return false;
  if (scheme == u"https") return true;
  return scheme == u"http" && (host == u"127.0.0.1" || host == u"localhost" || host == u"[::1]");
}

// Drops the query before adding the test path, since text appended after the question mark would
// become part of the query.
CString ServerTestUrl(const CString& entry) {
  const int q = entry.Find(u'?');
  const CString head = q > 0 ? entry.Left(q) : entry;
  return head + u"//FileList//ServerTest.txt";
}

// The suffix belongs to the path, so it goes before any query: list.xml?123 becomes
// list.xml.sig?123.
CString SignatureUrl(const CString& listUrl) {
  const int q = listUrl.Find(u'?');
  if (q < 0) return listUrl + u".sig";
  return listUrl.Left(q) + u".sig" + listUrl.Mid(q);
}

// Each byte gives two lower-case digits, high half first, so the 32-byte digest becomes 64
// characters.
std::string Sha256Hex(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < n; ++i) {
    hex += kHex[md[i] >> 4];
    hex += kHex[md[i] & 15];
  }
  return hex;
}

// An empty file still succeeds and gets the digest of zero bytes, so a file listed with size zero
// can pass the same comparison as the others.
bool FileSha256Hex(const CString& path, std::string* hex) {
  std::string bytes;
  FILE* f = _wfopen(path.GetString(), u"rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  *hex = Sha256Hex(bytes);
  return true;
}

// Checks a detached Ed25519 signature, which is exactly 64 raw bytes, over the list bytes as
// downloaded. Any change to those bytes, even in line ends, makes it fail, so verify before
// parsing or rewriting.
bool VerifyListSignature(const std::string& listBytes, const std::string& signature, const CString& keyPemPath) {
  if (signature.size() != 64) return false;
  std::string pem;
  if (!UdReadBytes(keyPemPath, &pem, 64 * 1024)) return false;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                          EVP_PKEY_free);
  // A PEM file can hold other key types; pinning the type keeps the key file from choosing the
  // algorithm.
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The digest argument stays null because Ed25519 does its own hashing, and it must be verified
  // in one call. OpenSSL reports success as exactly 1; zero and negative results both count as
  // refusal.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(listBytes.data()), listBytes.size()) == 1;
}

// A sink that returns false cancels the transfer through E_ABORT; without a sink the transfer runs
// on.
HRESULT AfxBindStatusCallback::OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode,
                                          LPCWSTR szStatusText) {
  if (m_pSink && !m_pSink->OnProgress(ulProgress, ulProgressMax, ulStatusCode, szStatusText)) return E_ABORT;
  return S_OK;
}

// With fewer than two servers there is nothing to compare, so the default result returns and no
// file is written. Otherwise the winner trades places with the first entry: if index 2 wins, a, b,
// c becomes c, b, a. m_nBest keeps the index from before the swap.
T_SpeedTestResult SortServersBySpeed(std::vector<CString>& servers, const CString& patcherFolder) {
  T_SpeedTestResult result;
  if (servers.size() < 2) return result;
  const CString testFile = patcherFolder + u"ServerTest.txt";
  CreateFolders(testFile);
  int best = -1;
  uint64_t bestMs = 0;
  for (size_t i = 0; i < servers.size(); ++i) {
    const CString url = ServerTestUrl(servers[i]);
    const uint64_t start = qtclock::NowMs();
    const bool ok = IsAllowedUpdateUrl(url) &&
                    URLDownloadToFileW(nullptr, url.GetString(), testFile.GetString(), 0, nullptr) == S_OK;
    const uint64_t elapsed = qtclock::NowMs() - start;
    if (best < 0 || elapsed < bestMs) {
      best = static_cast<int>(i);
      bestMs = elapsed;
    }
    CString line;
    line.Format(ok ? u"测速运行结果: %s，耗时%lu ms" : u"测速运行结果: %s，耗时%lu ms，下载文件失败",
                servers[i].GetString(), static_cast<unsigned long>(elapsed));
    result.m_aLines.push_back(qtstr::ToUtf8(line));
  }
  std::swap(servers[0], servers[best]);
  result.m_nBest = best;
  CString last;
  last.Format(u"选择最快服务器: %s", servers[0].GetString());
  result.m_aLines.push_back(qtstr::ToUtf8(last));
  std::string log;
  for (const std::string& l : result.m_aLines) log += l + "\r\n";
  WriteWholeFile(patcherFolder + u"SortServerResult.txt", log.data(), static_cast<int>(log.size()), false);
  DeleteFileForced(testFile);
  return result;
}

// Tries each allowed server until one delivers a list that verifies and can be moved into place.
// The download goes to a .part name, so a failed attempt leaves an earlier list at the final name
// alone.
ListFetch FetchUpdateList(const std::vector<CString>& servers, const CString& patcherFolder) {
  const CString target = patcherFolder + u"UpdateFileList.xml";
  const CString fetched = patcherFolder + u"UpdateFileList.xml.part";
  const CString sigFile = patcherFolder + u"UpdateFileList.xml.sig";
  CreateFolders(target);
  // Set once some server has delivered a list that was not accepted, whether the signature was
  // absent or wrong, or the file could not be read or moved. NoServer therefore means that no list
  // was downloaded at all.
  bool badSignature = false;
  for (const CString& url : servers) {
    if (!IsAllowedUpdateUrl(url)) continue;
    if (URLDownloadToFileW(nullptr, url.GetString(), fetched.GetString(), 0, nullptr) != S_OK) continue;
    const CString sigUrl = SignatureUrl(url);
    std::string list, sig;
    const bool gotSig = URLDownloadToFileW(nullptr, sigUrl.GetString(), sigFile.GetString(), 0, nullptr) == S_OK &&
                        UdReadBytes(sigFile, &sig, 1024);
    const bool gotList = UdReadBytes(fetched, &list, 16 * 1024 * 1024);
    DeleteFileForced(sigFile);
    if (gotSig && gotList && VerifyListSignature(list, sig, patcherFolder + u"UpdateKey.pem")) {
      // MoveFileW does not replace an existing file, so the old list has to go first.
      DeleteFileForced(target);
      const bool moved = MoveFileW(fetched.GetString(), target.GetString()) != FALSE;
      if (moved) return ListFetch::Ok;
    }
    badSignature = true;
    DeleteFileForced(fetched);
  }
  return badSignature ? ListFetch::BadSignature : ListFetch::NoServer;
}

// Stops at the first entry that fails, shows one message and returns false; files accepted before
// it stay in the download folder. Both page and sink may be null, and without a box function the
// system message box is used.
bool DownloadUpdateFiles(HWND owner, const std::vector<T_UpdateFile>& list, CGetFileCallback* page, CBindStatusCB* sink,
                         const UpdateBoxFn& box) {
  auto show = [&](const CString& text) {
    if (box)
      box(owner, text, u"错误", MB_ICONERROR | MB_OK);
    else
      MessageBoxW(owner, text.GetString(), u"错误", MB_ICONERROR | MB_OK);
  };
  if (page) page->SetTotal(static_cast<int>(list.size()));
  for (const T_UpdateFile& e : list) {
    const CString local = CString(u".\\patcher.d\\DownLoad\\") + e.m_StrPath;
    CString text;
    // The path check must come before CreateFolders and the download, because both use the path
    // from the list to write to disk.
    if (!IsSafeListFile(e.m_StrPath)) {
      text.Format(u"文件[%s]路径错误", e.m_StrPath.GetString());
      show(text);
      return false;
    }
    CreateFolders(local);
    if (page) page->OnFileStart(e.m_nFileSize);
    AfxBindStatusCallback callback(sink);
    // Stays -1 when the address is refused or the transfer fails, and becomes 0 when the transfer
    // reports success but leaves no file. The page and the failure message both receive this
    // value.
    int result = -1;
    if (IsAllowedUpdateUrl(e.m_StrURL) &&
        URLDownloadToFileW(nullptr, PercentEncodeUrl(e.m_StrURL).GetString(), local.GetString(), 0, &callback) == S_OK)
      result = FileExists(local) ? static_cast<int>(GetFileLength(local)) : 0;
    if (page) page->OnFileEnd(e.m_nFileSize, result);
    // The checks run from cheap to costly and the first failure sets the text. The CRC from the
    // list is cut to 16 bits, so -1 compares as 65535. An entry without a SHA-256 is refused, not
    // waved through.
    std::string sha;
    // an empty file arrives when the list says it is empty
    if (result < 0 || (result < 1 && e.m_nFileSize != 0))
      text.Format(u"下载[%s]失败, 请检查网络 %d", e.m_StrURL.GetString(), result);
    else if (result != e.m_nFileSize)
      text.Format(u"文件[%s]长度错误, 请检查网络 %d %d", e.m_StrURL.GetString(), e.m_nFileSize, result);
    else if (FileCrc16(local) != (static_cast<unsigned>(e.m_nCRCCheck) & 0xFFFF))
      text.Format(u"文件[%s]校验错误, 更新已被拒绝", e.m_StrURL.GetString());
    else if (!FileSha256Hex(local, &sha) || e.m_StrSha256.IsEmpty() ||
             CString(qtstr::FromUtf8(sha)).CompareNoCase(e.m_StrSha256) != 0)
      text.Format(u"文件[%s]校验错误, 更新已被拒绝", e.m_StrURL.GetString());
    if (!text.IsEmpty()) {
      DeleteFileForced(local);  // a file that failed its checks is never applied
      show(text);
      return false;
    }
  }
  return true;
}
