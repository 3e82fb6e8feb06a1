// The installation's web site on loopback: plain pages of its own for every
// address the terminal names by alias (F10 of a merch, the news pages and
// their articles, the economic calendar, the advert, the featured news, the
// status bar's scrolling news, and a page for each other service), in
// Chinese, dated on the market's day. Pages that the terminal's bridge
// answers call one native function and show the answer; the page also sends
// it back to the site ("/bridge/answer?r=<reply>") for a test to read.
#pragma once

#include <ctime>

#include "HttpServicePeer.h"
#include "Installation.h"
#include "NewsServerPeer.h"
#include "QuoteMarket.h"

namespace peers {

class WebSitePeer : public HttpServicePeer {
 public:
  // An alias of the address table and the site's path (with its query) it names: the
  // installation's table (testing/support Installation.h), one for both.
  using Address = qinstall::T_Alias;
  // Every alias the site serves, in table order.
  static const std::vector<Address>& Addresses();
  // Paths served besides the aliases' (pages the terminal reaches by changing an alias's path).
  static const std::vector<std::string>& OtherPaths();

  // The news on the pages is the news desk's at `now` (0: at the clock's time of each
  // request, `shift` seconds on: a market started at another moment of its day).
  explicit WebSitePeer(std::time_t now = 0, std::time_t shift = 0);
  ~WebSitePeer() override { Stop(); }

  // The address table (config/urlconfig.xml) naming the site's pages under baseUrl.
  static std::string UrlConfigXml(const std::string& baseUrl);
  // The replies the pages sent back, decoded, oldest first.
  std::vector<std::string> BridgeAnswers() const;

  // The Hong Kong market's daily statistics of that market, published as the terminal's market
  // data download (alias marketData): a flag file listing the day files with their CRC-32 and one
  // file per trading day of this month and the last before today, a 24-byte record per block
  // (its id, rising, falling and unchanged members, the inflow and outflow: the amounts of its
  // rising and of its falling members). The market outlives the site's serving.
  void PublishMarketStatistics(const QuoteMarket& market);
  // The second of the market's day from which today's statistics are published (16:10).
  static constexpr uint32_t kHongKongDayDone = 58200;
  // A day's file as published (the records of the blocks kMarketStatisticsBlocks names).
  static std::string MarketStatisticsDay(const QuoteMarket& market, uint32_t day);
  // The blocks the statistics cover: their ids, of the market's logic blocks (QuoteServer).
  static const std::vector<int>& MarketStatisticsBlocks();

  // The exchanges' notices (bigmarketid 0 the Eastbay exchange, 1 the Southshore, 2 the Hong Kong
  // one) of the market's recent trading days, newest day first: a notice of abnormal trading for
  // each share whose close moved 4 % or more over three trading days (from the close before them).
  struct Notice {
    uint32_t day = 0;
    uint16_t market = 0;
    std::string code, title, text;
  };
  static std::vector<Notice> BourseNotices(const QuoteMarket& market, int exchange);
  // Serves them at /news/bourse.html?bigmarketid=N (the information address of 71, 72 and 73;
  // 74 opens /news/instant.html, the desk's newest items). The market outlives the site's serving.
  void PublishBourseNotices(const QuoteMarket& market);
  // The F10 page of the merchs the source knows from it (the quote server's market), as the news
  // server's F10 items give them.
  void PublishProfiles(NewsServerPeer::ProfileSource source);

 private:
  void AddPages();
  std::time_t Newest() const;
  const std::time_t now_, shift_;
};

}  // namespace peers
