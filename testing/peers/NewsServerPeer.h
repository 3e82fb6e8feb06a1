// A news server on loopback: 22-byte news headers, UTF-16LE field texts,
// answers plain, zlib-compressed and/or scrambled, the commands the news
// engine uses (heartbeat, news list, information queries, push subscriptions,
// pushed titles, error answers), and the fault switches of the base.
#pragma once

#include <array>
#include <ctime>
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

  // The two text news categories the terminal lists: "精品资讯" and "实时解盘".
  static constexpr int kFeaturedCategory = 3, kCommentCategory = 4;
  // Items a category holds (the newest first), and the minutes between two of them.
  static constexpr int kItemsPerCategory = 400;
  static int IntervalMinutes(int category) { return category == kFeaturedCategory ? 25 : 6; }

  // The desk's newest items are those up to `now` (default: the clock at construction).
  explicit NewsServerPeer(std::time_t now = std::time(nullptr));
  ~NewsServerPeer() override { Stop(); }

  // The market's day at `now`: the latest weekday on or before today in UTC+8, "YYYY-MM-DD".
  static std::string MarketDate(std::time_t now);
  // The start (midnight in UTC+8) of that day.
  static std::time_t MarketDayStartOf(std::time_t now);
  // The time of the newest items at `now`: now itself on the market's day, capped at
  // 15:30 of that day (the day's last word), and that time on a day off.
  static std::time_t NewestTime(std::time_t now);
  std::time_t Newest() const;

  // An item of the desk: ids are the category times 100000 plus its slot's last five
  // digits (a slot is one interval since 1970).
  struct Item {
    int id = 0;
    int category = 0;
    std::u16string title;
    std::u16string time;  // "YYYY-MM-DD HH:MM:SS", UTC+8
    std::u16string body;  // the text, paragraphs apart by blank lines
  };
  // The items `begin`.. of a category, newest first, with the newest at `newest`.
  static std::vector<Item> Items(int category, int begin, int count, std::time_t newest);
  // An item by id; false when the desk holds none of that id.
  static bool FindItem(int id, std::time_t newest, Item& out);
  std::vector<Item> Items(int category, int begin, int count) const { return Items(category, begin, count, Newest()); }

  // The web site whose article pages the featured items' contents name ("" : they
  // answer their text, as the comments do).
  void SetSiteBase(const std::string& baseUrl);
  // Moves the desk on to `now`, pushing the title of each item that came due on the way.
  void PublishDue(std::time_t now);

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
  static std::u16string TitleListText(int infoIndex, int begin, int count, std::time_t newest);
  // The content answer of an item (no row when the desk has none of the id); a featured
  // item's content is its article's address when a site base is given.
  static std::u16string ContentText(int id, std::time_t newest, const std::string& siteBase = {});
  std::u16string TitleList(int infoIndex, int begin, int count) const;
  std::u16string Content(int id) const;
  // An F10 answer: the tree of five items (info index 2, items 101..105) or one item's text
  // (its heading, the merch's code, then its lines), dated on the market's day at `newest`.
  // An item's lines from `lines` where it gives some (the market's figures), the invented ones else.
  using ProfileSource =
      std::function<std::vector<std::string>(size_t item, const std::u16string& market, const std::u16string& code)>;
  static std::u16string F10Text(int infoIndex, const std::u16string& market, const std::u16string& code,
                                std::time_t newest = std::time(nullptr), const ProfileSource& lines = {});
  // The F10 items' headings, and an item's lines for a merch (figures invented from its code;
  // the web site's F10 page shows the same).
  static const std::vector<std::string>& F10ItemNames();
  static std::vector<std::string> F10Lines(size_t item, const std::u16string& market, const std::u16string& code);
  // The F10 lines of the merchs the source knows from it (the quote server's market).
  void SetProfileSource(ProfileSource source);
  // The day a merch's landmines stand on: the trading day before the market's day at `newest`
  // (its midnight in UTC+8).
  static std::time_t LandMineDayStart(std::time_t newest);
  // Two landmine titles of a merch (a landmine query of info index 4), at 10:31 and 13:05 (UTC+8) of
  // that day.
  static std::u16string LandMineTitlesText(const std::u16string& market, const std::u16string& code,
                                           std::time_t newest);
  // A landmine's text (a landmine query of its number): its kind and body, with its size (ConLen),
  // CRC32 and time as its title gives them; no row for a number the desk does not hold.
  static std::u16string LandMineContentText(int id, const std::u16string& market, const std::u16string& code,
                                            std::time_t newest);
  // The built-in answers, the desk's items up to `newest`.
  static std::vector<NewsAnswer> DefaultAnswers(const NewsRequest& r, bool errors, std::time_t newest,
                                                const std::string& siteBase = {});
  // The built-in answers of this peer (its desk, its site base, its error switch): for a
  // responder that changes a few answers and leaves the rest as they are.
  std::vector<NewsAnswer> Answers(const NewsRequest& r) const;
  static bool ParseRequest(const std::string& packet, NewsRequest& out);

 protected:
  void Serve(Connection& c) override;

 private:
  void SendPush(const std::u16string& text);
  std::atomic<uint8_t> encoding_{kScrambledZlib};
  std::atomic<bool> errors_{false};
  Key key_ = kDefaultKey;
  std::function<std::vector<NewsAnswer>(const NewsRequest&)> responder_;
  ProfileSource profile_;
  std::vector<NewsRequest> requests_;
  std::time_t newest_ = 0;
  std::string siteBase_;
};

std::u16string U16(const std::string& utf8);  // ASCII/UTF-8 to UTF-16 for building texts
std::string Utf8(const std::u16string& text);

}  // namespace peers
