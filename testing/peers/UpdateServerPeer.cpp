/*
 * Builds an update list from the added files, signs it and hands list, signature and files to
 * http_ as ready answers. Set the files, directories and switches first and then call Publish:
 * later changes are not served until it is called again. The key pair is made in the constructor
 * and kept, so PublicKeyPem and Sign belong together for the object's whole life.
 */
#include "UpdateServerPeer.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zlib.h>

namespace peers {

namespace {
// Turns a list path into a URL path byte by byte: "bin\a b.txt" becomes "bin/a%20b.txt", and a
// UTF-8 character becomes one escape per byte. The unsigned loop variable keeps c >> 4 within 0 to
// 15.
std::string UspEncodePath(const std::string& listPath) {
  std::string out;
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : listPath) {
    if (c == '\\') {
      out += '/';
    } else if (c < 33 || c > 126) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
std::string UspEsc(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '&')
      o += "&amp;";
    else if (c == '<')
      o += "&lt;";
    else if (c == '>')
      o += "&gt;";
    else if (c == '"')
      o += "&quot;";
    else
      o += c;
  }
  return o;
}
}  // namespace

UpdateServerPeer::UpdateServerPeer() {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  // key_ stays null if OpenSSL cannot make the key; freeing a null key or context is allowed.
  if (ctx && EVP_PKEY_keygen_init(ctx) == 1) EVP_PKEY_keygen(ctx, &key_);
  EVP_PKEY_CTX_free(ctx);
}

UpdateServerPeer::~UpdateServerPeer() {
  http_.Stop();
  EVP_PKEY_free(key_);
}

bool UpdateServerPeer::Start() { return http_.Start(); }
void UpdateServerPeer::Stop() { http_.Stop(); }

std::string UpdateServerPeer::BaseUrl() const { return http_.BaseUrl() + "/files/"; }
std::string UpdateServerPeer::ListUrl() const { return http_.BaseUrl() + "/FileList/UpdateFileList.xml"; }

std::string UpdateServerPeer::PublicKeyPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, key_);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  // The pointer leads into the BIO's own buffer, so the text is copied before BIO_free.
  std::string pem(data, static_cast<size_t>(n));
  BIO_free(bio);
  return pem;
}

std::string UpdateServerPeer::Sign(const std::string& bytes) const {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::string sig(64, '\0');
  size_t len = sig.size();
  // Ed25519 does its own hashing, so no digest may be named and the message goes in with one call.
  // A signature is 64 bytes; on failure the result is empty.
  if (EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_) != 1 ||
      EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
    sig.clear();
  EVP_MD_CTX_free(ctx);
  return sig;
}

// Bit-reversed form of polynomial 0x1021, starting from and finally inverted with 0xFFFF.
// "123456789" gives 0x906E, and empty input gives 0.
uint16_t UpdateServerPeer::Crc16X25(const std::string& bytes) {
  uint16_t c = 0xFFFF;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0x8408) : static_cast<uint16_t>(c >> 1);
  }
  return static_cast<uint16_t>(c ^ 0xFFFF);
}

uint32_t UpdateServerPeer::Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string UpdateServerPeer::Sha256Hex(const std::string& bytes) {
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

void UpdateServerPeer::Publish() {
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<XMLDATA version=\"1.0\" app=\"qintor\">\r\n";
  x += "<UPGRADE UpdateTime=\"" + UspEsc(updateTime_) + "\" URL=\"" + UspEsc(BaseUrl()) + "\" ForceUpdate=\"" +
       (force_ ? "1" : "0") + "\">\r\n";
  if (!descs_.empty()) {
    x += "<UpdateContent>";
    for (const std::string& d : descs_) x += "<Desc>" + UspEsc(d) + "</Desc>";
    x += "</UpdateContent>\r\n";
  }
  for (const UpdateFileSpec& f : files_) {
    // The default version follows the content, so a changed body shows up as a new version without
    // being numbered by hand.
    const std::string version = f.version.empty() ? std::to_string(Crc32(f.body)) : f.version;
    // sizeDelta and badSha falsify the list entry alone; the body served below stays as added, so
    // the client's check sees a mismatch.
    x += "<File><Name>" + UspEsc(f.path) + "</Name><CoverType>" + std::to_string(f.coverType) + "</CoverType><Path>" +
         UspEsc(f.path) + "</Path><Version>" + UspEsc(version) + "</Version><LastVersion>0</LastVersion>" +
         "<Summary>test</Summary><FileSize>" + std::to_string(static_cast<int>(f.body.size()) + f.sizeDelta) +
         "</FileSize><CRCCheck>" + std::to_string(Crc16X25(f.body)) + "</CRCCheck><SHA256>" +
         (f.badSha ? Sha256Hex(f.body + "x") : Sha256Hex(f.body)) + "</SHA256><ImpactUserPrivate>" +
         std::to_string(f.impactUserPrivate) + "</ImpactUserPrivate></File>\r\n";
    http_.SetAnswer("/files/" + UspEncodePath(f.path), {200, f.body, "application/octet-stream"});
  }
  for (const std::string& d : syncDirs_) x += "<SyncDir><Path>" + UspEsc(d) + "</Path></SyncDir>\r\n";
  x += extra_;
  x += "</UPGRADE>\r\n</XMLDATA>\r\n";
  // The same string is kept, served and signed; a byte changed between these steps would break the
  // signature.
  list_ = x;
  http_.SetAnswer("/FileList/UpdateFileList.xml", {200, x, "text/xml"});
  http_.SetAnswer("/FileList/UpdateFileList.xml.sig", {200, Sign(x), "application/octet-stream"});
  http_.SetAnswer("/FileList/UpdateFileList.xml//FileList//ServerTest.txt",
                  {200, std::string(2048, 't'), "text/plain"});
}

void UpdateServerPeer::ServeForgedList(const std::string& xml) {
  // Replaces the list alone. The signature answer and ListXml still belong to the last published
  // list.
  http_.SetAnswer("/FileList/UpdateFileList.xml", {200, xml, "text/xml"});
}

}  // namespace peers
