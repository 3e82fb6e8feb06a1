// The update server on loopback: an HTTP server (HttpServicePeer's) that
// serves a signed update list, its signature, the speed-test file and the
// listed files below the list's base address. The list is made from the
// files added, with their size, CRC-16/X-25 and SHA-256, and signed with an
// Ed25519 key made at run time; the installation trusts the public key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HttpServicePeer.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace peers {

struct UpdateFileSpec {
  std::string path;     // list path, backslashes (UTF-8)
  std::string body;     // the file's bytes
  std::string version;  // "Version" of the list ("" = the decimal CRC-32 of the body)
  int coverType = 1;
  int impactUserPrivate = 0;
  // faults: a list that lies about the file
  int sizeDelta = 0;
  bool badSha = false;
};

class UpdateServerPeer {
 public:
  UpdateServerPeer();
  ~UpdateServerPeer();

  bool Start();
  void Stop();
  HttpServicePeer& Http() { return http_; }
  // The address of the list (what UpdateAddr.xml names).
  std::string ListUrl() const;
  std::string BaseUrl() const;
  // The public key (PEM) for the installation's "patcher.d\UpdateKey.pem".
  std::string PublicKeyPem() const;

  void SetUpdateTime(const std::string& t) { updateTime_ = t; }
  void SetForceUpdate(bool on) { force_ = on; }
  void AddFile(const UpdateFileSpec& f) { files_.push_back(f); }
  void AddSyncDir(const std::string& path) { syncDirs_.push_back(path); }
  void AddDesc(const std::string& d) { descs_.push_back(d); }
  // Extra text inside "UPGRADE" (for lists with raw entries).
  void SetExtraXml(const std::string& xml) { extra_ = xml; }
  // Serves the list and the files as they stand now.
  void Publish();
  // The list as published; the signature of other bytes (a forged list).
  std::string ListXml() const { return list_; }
  void ServeForgedList(const std::string& xml);
  std::string Sign(const std::string& bytes) const;

  static uint16_t Crc16X25(const std::string& bytes);
  static uint32_t Crc32(const std::string& bytes);
  static std::string Sha256Hex(const std::string& bytes);

 private:
  HttpServicePeer http_;
  EVP_PKEY* key_ = nullptr;
  std::string updateTime_ = "2026-12-01 08:00:00";
  bool force_ = false;
  std::vector<UpdateFileSpec> files_;
  std::vector<std::string> syncDirs_;
  std::vector<std::string> descs_;
  std::string extra_;
  std::string list_;
};

}  // namespace peers
