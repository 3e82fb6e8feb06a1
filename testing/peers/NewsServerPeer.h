// A news server on loopback: 22-byte news headers, UTF-16LE field texts,
// answers plain, zlib-compressed and/or scrambled, the commands the news
// engine uses (heartbeat, news list, information queries, push subscriptions,
// pushed titles, error answers), and the fault switches of the base.
#pragma once

#include <array>
#include <functional>

#include "LoopbackServer.h"

namespace peers {

struct NewsRequest {
  uint16_t command = 0;
  uint32_t serial = 0;
  uint8_t version = 0;
  uint8_t encoding = 0;
  uint32_t bodyLength = 0;
  std::vector<std::u16string> fields;  // body split at U+0001 (trailing U+0000 dropped)
  std::string raw;                     // the whole packet as received
  // Value of a key field of an information query ("" when absent).
  std::u16string Key(const std::u16string& name) const;
};

struct NewsAnswer {
  uint16_t command = 0;
  std::u16string text;  // field text; empty with body=false gives a header-only packet
  bool body = true;
  // When set, sent as they stand in place of the packet (a broken answer); {serial} bytes 12-15 are the request's.
  std::string raw;
};

class NewsServerPeer : public LoopbackServer {
 public:
  using Key = std::array<uint8_t, 8>;
  static const Key kDefaultKey;

  // Encoding bytes of answers: low nibble 0 plain / 1 zlib; high nibble 1 scrambled.
  enum : uint8_t { kPlain = 0x00, kZlib = 0x01, kScrambledPlain = 0x10, kScrambledZlib = 0x11 };

  NewsServerPeer() = default;
  ~NewsServerPeer() override { Stop(); }

  void SetEncoding(uint8_t encoding) { encoding_ = encoding; }
  void SetKey(const Key& key);
  // Information queries are answered with command 200.
  void SetErrorAnswers(bool on) { errors_ = on; }
  // Replaces the built-in answers (called on the connection's thread).
  void SetResponder(std::function<std::vector<NewsAnswer>(const NewsRequest&)> r);

  // Pushes a news title (command 150, InfoType 6) to every open connection.
  void PushTitle(int infoIndex, const std::u16string& title);
  // The same with the item's own id and its "UpdateTime" (what the text news view needs to show it).
  void PushTitle(int infoIndex, int id, const std::u16string& title, const std::u16string& time);

  std::vector<NewsRequest> Requests() const;
  int RequestCount(uint16_t command) const;

  // Building blocks, also for tests and fuzz seeds.
  static std::u16string FieldText(const std::vector<std::u16string>& fields);
  static std::string Packet(uint16_t command, uint32_t serial, uint8_t encoding, const std::u16string& text,
                            const Key& key = kDefaultKey, bool body = true);
  static std::u16string TitleListText(int infoIndex, int begin, int count);
  static std::u16string ContentText(int infoIndex);
  // An F10 answer: the tree of five items (info index 2, items 101..105) or one item's text.
  static std::u16string F10Text(int infoIndex, const std::u16string& market, const std::u16string& code);
  // Two landmine titles of a merch (a landmine query of info index 4), on 2024-01-02 at 10:31 and 13:05.
  static std::u16string LandMineTitlesText(const std::u16string& market, const std::u16string& code);
  static std::vector<NewsAnswer> DefaultAnswers(const NewsRequest& r, bool errors);
  static bool ParseRequest(const std::string& packet, NewsRequest& out);

 protected:
  void Serve(Connection& c) override;

 private:
  void SendPush(const std::u16string& text);
  std::atomic<uint8_t> encoding_{kScrambledZlib};
  std::atomic<bool> errors_{false};
  Key key_ = kDefaultKey;
  std::function<std::vector<NewsAnswer>(const NewsRequest&)> responder_;
  std::vector<NewsRequest> requests_;
};

std::u16string U16(const std::string& utf8);  // ASCII/UTF-8 to UTF-16 for building texts

}  // namespace peers
