// The peers' own defaults as qterm-servers serves them: the news desk's days,
// items and pushes, the web site's pages and its address table.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <tinyxml.h>
#include <unistd.h>

#include <zlib.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "ChildProgram.h"
#include "HttpServicePeer.h"
#include "NewsServerPeer.h"
#include "QuoteMarket.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "TradeClient.h"
#include "WebSitePeer.h"
#include "market/SimCommon.h"

namespace {

using peers::NewsServerPeer;
using peers::WebSitePeer;

// UTC seconds of a time written in UTC+8.
std::time_t At(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // timegm reads the fields as UTC, so taking off eight hours gives the instant at which a UTC+8
  // clock shows them; the machine's own time zone plays no part. At(2026, 12, 21, 0, 30) comes out
  // as 16:30 UTC on the 20th.
  return timegm(&tm) - 8 * 3600;
}

// Returns a connected blocking socket on the loopback address, or -1 when either step fails. The
// caller owns the descriptor and closes it.
int Connect(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  // A peer that stays silent makes recv fail after 20 seconds instead of hanging the test. The
  // read loops here take any result of zero or less as the end, so a timeout looks to them like a
  // close.
  timeval limit{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

// A status of 0 stands for no usable answer: no connection, a short send or a reply without a
// complete head. The head keeps its status line but not the blank line that ends it.
struct Reply {
  int status = 0;
  std::string head, body;
};

// One GET, read to the close.
Reply Get(uint16_t port, const std::string& target) {
  Reply r;
  const int fd = Connect(port);
  if (fd < 0) return r;
  // The read loop below ends when the peer closes. HTTP/1.1 keeps a connection open by default, so
  // without the close header a peer that does so would hold each call up to the receive limit.
  const std::string ask = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  // MSG_NOSIGNAL turns a connection already closed by the peer into an error return; otherwise
  // SIGPIPE would end the whole test program. A partial send counts as a failure too.
  if (::send(fd, ask.data(), ask.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(ask.size())) {
    ::close(fd);
    return r;
  }
  std::string all;
  char buf[8192];
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, static_cast<size_t>(n));
  ::close(fd);
  const size_t end = all.find("\r\n\r\n");
  // "HTTP/1.1 200" is 12 characters long and its code starts at offset 9, so the length check
  // keeps the atoi below inside the text. The body is then whatever follows the blank line, byte
  // for byte, with no transfer coding undone.
  if (end == std::string::npos || all.size() < 12) return r;
  r.status = std::atoi(all.c_str() + 9);
  r.head = all.substr(0, end);
  r.body = all.substr(end + 4);
  return r;
}

// The cases cover both limits on the newest time. During the day it is the moment itself, as at
// 10:00 on Friday; at 20:00, and through the whole weekend, it stays at Friday's 15:30. The Monday
// case fails if the weekday is taken from UTC, where it is still Sunday the 20th.
TEST(NewsDesk, TheMarketsDayIsTheLatestWeekdayInUtcPlus8AndItsNewsEndsAtHalfPastThree) {
  struct Case {
    const char* what;
    std::time_t now;
    const char* date;
    std::time_t newest;
  } cases[] = {
      {"a Friday morning", At(2026, 12, 18, 10, 0), "2026-12-18", At(2026, 12, 18, 10, 0)},
      {"a Friday evening", At(2026, 12, 18, 20, 0), "2026-12-18", At(2026, 12, 18, 15, 30)},
      {"a Saturday", At(2026, 12, 19, 11, 0), "2026-12-18", At(2026, 12, 18, 15, 30)},
      {"late on a Sunday", At(2026, 12, 20, 23, 59), "2026-12-18", At(2026, 12, 18, 15, 30)},
      // Monday 00:30 in UTC+8 is still Sunday in UTC
      {"just after a Monday began", At(2026, 12, 21, 0, 30), "2026-12-21", At(2026, 12, 21, 0, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NewsServerPeer::MarketDate(c.now), c.date);
    EXPECT_EQ(NewsServerPeer::NewestTime(c.now), c.newest);
  }
}

TEST(NewsDesk, EachCategoryListsItsItemsNewestFirstAndFindsThemByTheirIds) {
  const std::time_t newest = At(2026, 12, 18, 14, 7);
  for (int category : {NewsServerPeer::kFeaturedCategory, NewsServerPeer::kCommentCategory}) {
    SCOPED_TRACE(category);
    // Ten more than a category holds are asked for, so the size check shows that the list stops at
    // its end instead of padding or failing.
    const auto items = NewsServerPeer::Items(category, 0, NewsServerPeer::kItemsPerCategory + 10, newest);
    ASSERT_EQ(items.size(), static_cast<size_t>(NewsServerPeer::kItemsPerCategory));
    EXPECT_EQ(peers::Utf8(items[0].time).substr(0, 10), "2026-12-18");
    // Times are fixed-width text, "YYYY-MM-DD HH:MM:SS", so comparing them as strings orders them
    // as times. The comparisons of neighbours below rest on the same property, and being strict
    // they also rule out two items with one time.
    EXPECT_LE(peers::Utf8(items[0].time), "2026-12-18 14:07:00");
    std::set<int> ids;
    for (size_t i = 0; i < items.size(); ++i) {
      ids.insert(items[i].id);
      EXPECT_FALSE(items[i].title.empty());
      EXPECT_EQ(items[i].body.rfind(items[i].title, 0), 0u) << "a body opens with its title";
      if (i > 0) {
        EXPECT_LT(items[i].time, items[i - 1].time);
      }
    }
    // A set drops duplicates, so equal sizes mean that no id was given twice within the category.
    EXPECT_EQ(ids.size(), items.size());
    // a later page is the list's continuation; past the last item there is none
    const auto page = NewsServerPeer::Items(category, 100, 3, newest);
    ASSERT_EQ(page.size(), 3u);
    // The start position counts from zero: position 100 is the element items[100] of the full
    // list. This needs a category of more than 100 items, which the size check above ties to
    // kItemsPerCategory.
    EXPECT_EQ(page[0].id, items[100].id);
    EXPECT_TRUE(NewsServerPeer::Items(category, NewsServerPeer::kItemsPerCategory, 5, newest).empty());
    NewsServerPeer::Item found;
    // An id alone is enough to find an item, without its category. The same newest moment is
    // passed as for the list, so the title and the time can be compared exactly.
    ASSERT_TRUE(NewsServerPeer::FindItem(items[57].id, newest, found));
    EXPECT_EQ(found.title, items[57].title);
    EXPECT_EQ(found.time, items[57].time);
  }
  NewsServerPeer::Item none;
  // An unknown id is reported by the return value, and an unknown category gives an empty list;
  // neither is an error that throws.
  EXPECT_FALSE(NewsServerPeer::FindItem(1404, newest, none));
  EXPECT_FALSE(NewsServerPeer::FindItem(0, newest, none));
  EXPECT_TRUE(NewsServerPeer::Items(6, 0, 5, newest).empty());
}

TEST(NewsDesk, AFeaturedItemsContentIsItsArticleWhenTheSiteIsKnown) {
  const std::time_t newest = At(2026, 12, 18, 11, 0);
  const auto featured = NewsServerPeer::Items(NewsServerPeer::kFeaturedCategory, 0, 1, newest).at(0);
  const auto comment = NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 1, newest).at(0);
  const std::string site = "http://127.0.0.1:8123";
  const std::u16string address = peers::U16(site + "/news/article.html?id=" + std::to_string(featured.id));
  // Three combinations are told apart: a featured item with a site gives the article's address,
  // the same item without a site falls back on its body, and a comment gives its body even when
  // the site is known.
  EXPECT_NE(NewsServerPeer::ContentText(featured.id, newest, site).find(address), std::u16string::npos);
  EXPECT_NE(NewsServerPeer::ContentText(featured.id, newest).find(featured.body), std::u16string::npos);
  EXPECT_NE(NewsServerPeer::ContentText(comment.id, newest, site).find(comment.body), std::u16string::npos);
}

// A news client on a plain connection: the titles that come due are pushed, each once.
TEST(NewsDesk, TheTitlesThatComeDueArePushedOnce) {
  const std::time_t start = At(2026, 12, 18, 10, 1);
  NewsServerPeer news(start);
  news.SetEncoding(NewsServerPeer::kPlain);
  ASSERT_TRUE(news.Start());
  const int fd = Connect(news.Port());
  ASSERT_GE(fd, 0);
  // connect can return once the kernel has finished the handshake, before the server has accepted
  // the connection. Publishing at that point could find no client to push to, so the test waits
  // until the server counts this one.
  ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return news.OpenConnections() == 1; }));
  news.PublishDue(start + 30 * 60);  // 10:31: five comments (each 6 minutes), one featured (each 25)
  news.PublishDue(start + 30 * 60);
  news.PublishDue(start);  // time does not go back
  std::string got;
  char buf[4096];
  std::vector<std::u16string> titles;
  // TCP keeps no message borders: one recv may bring several pushes or only a part of one. The
  // bytes gather in got, the inner loop takes whole packets off the front, and an unfinished
  // packet stays for the next read. Five comments and one featured item make the six titles.
  while (titles.size() < 6) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ASSERT_GT(n, 0) << "pushes missing: " << titles.size();
    got.append(buf, static_cast<size_t>(n));
    peers::NewsRequest p;
    while (NewsServerPeer::ParseRequest(got, p)) {
      EXPECT_EQ(p.command, 150);
      // The title is read from the twelfth field. A push with fewer fields is kept as an empty
      // title, so the count still moves on and the comparison with the comments' titles below
      // shows the failure.
      titles.push_back(p.fields.size() > 11 ? p.fields[11] : u"");
      // A packet is a 22-byte header followed by its body, so both go before the next parse;
      // otherwise the same push would be read again without end.
      got.erase(0, 22 + p.bodyLength);
    }
  }
  ::close(fd);
  // The desk stays at 10:31 although the last call gave it 10:01, so an earlier time neither moves
  // it back nor makes titles due a second time.
  EXPECT_EQ(news.Newest(), start + 30 * 60);
  const auto comments = news.Items(NewsServerPeer::kCommentCategory, 0, 5);
  for (const auto& c : comments) EXPECT_NE(std::find(titles.begin(), titles.end(), c.title), titles.end());
  // Nothing left over means that all the bytes read made up whole packets.
  EXPECT_EQ(got.size(), 0u);
}

// The user's market at 10:00: a stock's report figures follow its trades and its
// finance file (P/E, turnover, volume ratio, inner and outer volume); a Hong Kong
// company's file holds its earnings, dividend and the year's high and low.
// A landmine, dated on the trading day before the market's day, says in its title how long its text is
// (ConLen, the "(NB)" of the note pad) and its content
// answer carries that text.
TEST(NewsDesk, ALandminesTitleGivesTheSizeOfTheTextItsContentAnswers) {
  // Each field is ended by the character 1, not merely separated by it. Two in a row give an empty
  // field, which is kept because positions matter, and text after the last one is not a field.
  auto split = [](const std::u16string& text) {
    std::vector<std::u16string> f;
    for (size_t at = 0, end; (end = text.find(char16_t(1), at)) != std::u16string::npos; at = end + 1)
      f.push_back(text.substr(at, end - at));
    return f;
  };
  // the rows of a table: header counts, the special names and values, then the columns' names and rows
  auto rows = [&](const std::u16string& text) {
    // With k special names, n rows and c columns, the column names start at field 3 + k and the
    // first row at 3 + 2k + c. For k = 1, n = 2, c = 3 that is fields 4 to 6 for the names, 8 to
    // 10 and 11 to 13 for the rows, 14 fields in all. The at calls throw on a text that is too
    // short instead of reading past it.
    const std::vector<std::u16string> f = split(text);
    const size_t k = std::stoul(peers::Utf8(f.at(0))), n = std::stoul(peers::Utf8(f.at(1))),
                 c = std::stoul(peers::Utf8(f.at(2)));
    std::vector<std::map<std::u16string, std::u16string>> out(n);
    EXPECT_EQ(f.size(), 3 + 2 * k + c + n * c);
    for (size_t r = 0; r < n; ++r)
      for (size_t i = 0; i < c; ++i) out[r][f.at(3 + k + i)] = f.at(3 + 2 * k + c + r * c + i);
    return out;
  };
  // on a Monday the mines stand on the Friday before, on a Saturday on the Thursday
  struct Case {
    int day;
    const char16_t* date;
  };
  // Monday the 28th is its own market day, and the trading day before it is Friday the 25th.
  // Saturday the 26th first falls back to the market day of Friday the 25th, and the day before
  // that is Thursday the 24th.
  for (const Case& when : {Case{28, u"2026-12-25"}, Case{26, u"2026-12-24"}}) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900, tm.tm_mon = 11, tm.tm_mday = when.day, tm.tm_hour = 2;  // 10:00 UTC+8
    const std::time_t newest = NewsServerPeer::NewestTime(timegm(&tm));
    for (const auto& t : rows(NewsServerPeer::LandMineTitlesText(u"1", u"600123", newest)))
      EXPECT_EQ(t.at(u"UpdateTime").substr(0, 10), when.date);
  }
  // From here on the machine's clock sets the moment, so nothing below compares with a fixed date;
  // the checks only hold the titles and the contents against each other.
  const std::time_t newest = NewsServerPeer::NewestTime(std::time(nullptr));
  const auto titles = rows(NewsServerPeer::LandMineTitlesText(u"1", u"600123", newest));
  ASSERT_EQ(titles.size(), 2u);
  for (const auto& t : titles) {
    // InfoIndex is the link between the two tables: the id read from a title row is what the
    // content is asked by.
    const int id = std::stoi(peers::Utf8(t.at(u"InfoIndex")));
    const auto content = rows(NewsServerPeer::LandMineContentText(id, u"1", u"600123", newest));
    ASSERT_EQ(content.size(), 1u) << id;
    const std::u16string& text = content[0].at(u"Content");
    // The two checks together make the title row's Content a true beginning of the full text: it
    // stands at position 0 and is shorter.
    EXPECT_GT(text.size(), t.at(u"Content").size()) << "a body beyond its title";
    EXPECT_EQ(text.find(t.at(u"Content")), 0u);
    // ConLen is a count of bytes, while size() counts UTF-16 units of two bytes each: a text of
    // 100 units must be announced as "200".
    EXPECT_EQ(t.at(u"ConLen"), peers::U16(std::to_string(text.size() * 2)));
    EXPECT_EQ(content[0].at(u"ConLen"), t.at(u"ConLen"));
    // The checksum is only compared between the two tables here, not worked out anew from the
    // text.
    EXPECT_EQ(content[0].at(u"CRC32"), t.at(u"CRC32"));
    EXPECT_EQ(content[0].at(u"UpdateTime"), t.at(u"UpdateTime"));
  }
  // An unknown id still gets a well-formed table, one with no rows. A completely empty text would
  // make the rows helper throw at its first count.
  EXPECT_TRUE(rows(NewsServerPeer::LandMineContentText(4242, u"1", u"600123", newest)).empty());
}

TEST(Market, TheReportFiguresOfAStockAndAHongKongCompanyAreThere) {
  using peers::QuoteMarket;
  // The moment is a day and the seconds into it; 36000 is 10:00, early enough in the session that
  // the steps below still bring trades.
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                     QuoteMarket::Moment{QuoteMarket::kToday, 36000});
  for (uint16_t id : {1, 1001}) {
    const peers::SimMerch* stock = market.MerchsOf(id).at(3);
    SCOPED_TRACE(stock->code);
    const peers::SimQuote q = market.Quote(stock->index);
    const peers::SimFinance f = market.Finance(stock->index);
    ASSERT_GT(q.volumeTotal, 0);
    // A slot missing from the record reads as 0 here, so the assertion below reports it by name
    // instead of at() throwing. It also keeps the divisions by eps that follow away from zero.
    const float eps = f.slots.count(15) ? f.slots.at(15) : 0.f;
    ASSERT_GT(eps, 0) << "earnings per share";
    // The P/E is the last price over the earnings per share: a price of 10.00 with earnings of
    // 0.50 must read 20. It follows the last trade, not the previous close.
    EXPECT_NEAR(q.pe, q.last / eps, 0.01);
    EXPECT_GE(q.pe, 4.f);
    // Turnover is a percentage of the circulating shares, not of all shares: 2,000,000 traded out
    // of 400,000,000 gives 0.5.
    EXPECT_NEAR(q.turnover, q.volumeTotal / f.circulatingShares * 100, 0.01);
    EXPECT_GT(q.turnover, 0);
    EXPECT_GT(q.volumeRatio, 0);
    EXPECT_FLOAT_EQ(q.innerVolume + q.outerVolume, q.volumeTotal);
    // a trade moves them on
    for (int k = 0; k < 40; ++k) market.Step();
    // The quote is fetched again after the steps because q is a copy of the earlier state. The
    // finance record f is deliberately the old one: trading moves the price and the volume, while
    // the earnings and the share count stay.
    const peers::SimQuote later = market.Quote(stock->index);
    EXPECT_NEAR(later.turnover, later.volumeTotal / f.circulatingShares * 100, 0.01);
    EXPECT_NEAR(later.pe, later.last / eps, 0.01);
    EXPECT_FLOAT_EQ(later.innerVolume + later.outerVolume, later.volumeTotal);
  }
  const peers::SimMerch* company = nullptr;
  // The first company on the board with finance kind 1 is taken; kind 2 is the banks' form, with
  // other slots, as the next test shows. If there is none, the pointer stays null and the
  // assertion stops the test before it is used.
  for (const peers::SimMerch* m : market.MerchsOf(2002))
    if (!company && m->financeKind == 1) company = m;
  ASSERT_NE(company, nullptr);
  const peers::SimFinance f = market.Finance(company->index);
  const peers::SimQuote q = market.Quote(company->index);
  for (int slot : {14, 20, 21, 22, 65}) EXPECT_GT(f.slots.count(slot) ? f.slots.at(slot) : 0.f, 0) << slot;
  // Unlike the stocks above, this P/E is checked against the previous close, not the last price.
  // The tolerance is one per cent of that close, which leaves room for the rounding of both
  // factors.
  EXPECT_NEAR(f.slots.at(14) * q.pe, q.prevClose, q.prevClose * 0.01) << "the quote's P/E is of these earnings";
  EXPECT_GE(f.slots.at(21), f.slots.at(22));
  // the year's high and low are those of its day bars
  const std::vector<peers::SimBar> year = market.DayBarsBetween(company->index, QuoteMarket::kToday - 63 * 86400,
                                                                QuoteMarket::kToday - 1);
  // The start values let the first bar replace both. If no bar of the year came back they would
  // stay at 0 and 1e9, and the comparisons below would fail. The bars asked for end a second
  // before today, so today's unfinished bar has no part in the year's high and low.
  float high = 0, low = 1e9f;
  for (const peers::SimBar& b : year)
    if (b.time >= 1704067200) high = std::max(high, b.high), low = std::min(low, b.low);  // from 2024-01-01
  EXPECT_FLOAT_EQ(f.slots.at(21), high);
  EXPECT_FLOAT_EQ(f.slots.at(22), low);
}

// Every Hong Kong company's and bank's statements add up: profit after tax from its earnings and
// shares, the income statement falling from turnover to profit, the balance sheet's parts within
// its total assets, and the ratios the panel shows read from the same amounts.
TEST(Market, AHongKongFinanceFileIsOneCoherentSetOfStatements) {
  using peers::QuoteMarket;
  QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange,
                     QuoteMarket::Moment{QuoteMarket::kToday, 36000});
  // The counts make sure that both branches below ran at all; an empty board or a missing kind
  // would otherwise pass without a single check.
  int companies = 0, banks = 0;
  for (uint16_t id : {2002, 2003})
    for (const peers::SimMerch* m : market.MerchsOf(id)) {
      SCOPED_TRACE(m->code);
      ASSERT_NE(m->financeKind, 0) << "every board company files a report";
      const peers::SimFinance f = market.Finance(m->index);
      // A missing slot reads as 0 instead of throwing, so a gap in one statement shows up as a sum
      // that does not match, under the traced code of the share.
      auto at = [&](int slot) { return f.slots.count(slot) ? f.slots.at(slot) : 0.f; };
      const double shares = f.totalShares, equity = at(92), assets = at(88);
      // The amounts are floats with about seven significant digits, so the tolerance grows with
      // the amount: a profit of 2,000,000,000 is held to within 200,000. A fixed small tolerance
      // would fail on rounding alone.
      EXPECT_NEAR(at(79), at(14) * shares, at(79) * 1e-4) << "attributable profit from earnings per share";
      EXPECT_NEAR(at(77) - at(78), at(79), at(77) * 1e-4) << "profit before tax less tax";
      EXPECT_GT(at(78), 0);
      EXPECT_NEAR(equity, f.netAssetsPerShare * shares, equity * 1e-4);
      EXPECT_GT(assets, equity);
      EXPECT_NEAR(at(42), at(79) / equity * 100, 0.01) << "return on equity";
      // Banks file a different form. Their income, assets and deposits stand in slots 93 to 102,
      // so they get checks of their own and skip the company checks below; the checks above hold
      // for both kinds.
      if (m->financeKind == 2) {
        ++banks;
        EXPECT_NEAR(at(93) + at(94) - at(95) - at(96), at(77), at(77) * 1e-3) << "income less costs is the profit";
        // The balance sheet is checked from both sides: slots 98 to 100 are the parts the assets
        // consist of, while deposits, slot 102 and the equity are what stands against them. Both
        // sums must give the same total.
        EXPECT_NEAR(at(98) + at(99) + at(100), assets, assets * 1e-4);
        EXPECT_NEAR(at(101) + at(102) + equity, assets, assets * 1e-4);
        EXPECT_NEAR(at(57), at(98) / at(101) * 100, 0.01) << "loans to deposits";
        continue;
      }
      ++companies;
      EXPECT_GT(at(74), at(75)) << "turnover above operating profit";
      // This is the step down from operating profit to profit before tax: slot 75 less the
      // interest in 81 plus the amount in 76 gives slot 77, from which the tax in 78 was taken
      // above.
      EXPECT_NEAR(at(75) - at(81) + at(76), at(77), at(77) * 1e-3) << "operating profit less interest";
      EXPECT_NEAR(at(83) + at(84) + at(85), assets, assets * 1e-4) << "fixed, investments and current assets";
      EXPECT_LT(at(86) + at(87), at(85)) << "cash and inventories are current assets";
      // This is an upper bound, not a sum, because other liabilities may fill the rest. The added
      // 1 keeps a company whose two sides are equal from failing on rounding.
      EXPECT_LT(at(89) + at(91), assets - equity + 1) << "liabilities within assets less equity";
      EXPECT_NEAR(at(36), at(85) / at(89), 0.01) << "current ratio";
      EXPECT_NEAR(at(44), at(75) / at(74) * 100, 0.01) << "operating margin";
      // Price to net assets times net assets per share must give the price back. One bar ending
      // the second before today is the last finished trading day's, so the ratio does not move
      // with today's trades.
      EXPECT_NEAR(at(27) * f.netAssetsPerShare, market.DayBars(m->index, market.Today() - 1, 1).at(0).close, 0.01)
          << "price to net assets at the last close";
    }
  EXPECT_GT(companies, 0);
  EXPECT_GT(banks, 0);
}

TEST(WebSite, EveryAddressOfTheTableIsAPageOfTheSite) {
  WebSitePeer site(At(2026, 12, 18, 13, 0));
  ASSERT_TRUE(site.Start());
  const std::string base = site.BaseUrl();
  TiXmlDocument doc;
  doc.Parse(WebSitePeer::UrlConfigXml(base).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_FALSE(doc.Error());
  const TiXmlElement* list = doc.RootElement() ? doc.RootElement()->FirstChildElement("UrlAlias") : nullptr;
  ASSERT_NE(list, nullptr);
  size_t n = 0;
  // The counter runs along with the elements, so the table must hold the addresses in the order of
  // Addresses(), not just the same set. The bound inside the loop keeps the index valid if there
  // are too many, and the count after the loop catches too few.
  for (const TiXmlElement* e = list->FirstChildElement("Item"); e; e = e->NextSiblingElement("Item"), ++n) {
    const std::string alias = e->Attribute("Name"), url = e->Attribute("Url");
    SCOPED_TRACE(alias);
    ASSERT_LT(n, WebSitePeer::Addresses().size());
    EXPECT_EQ(alias, WebSitePeer::Addresses()[n].alias);
    // The slash is part of the test, so that a longer port number with the same beginning does not
    // pass. Cutting off the base then leaves a path that starts with "/", as a GET needs it.
    ASSERT_EQ(url.rfind(base + "/", 0), 0u);
    if (url.find("/download/") != std::string::npos) continue;  // a download base, not a page
    const Reply r = Get(site.Port(), url.substr(base.size()));
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.head.find("text/html"), std::string::npos);
    EXPECT_NE(r.body.find(std::string("<h1>")), std::string::npos);
  }
  EXPECT_EQ(n, WebSitePeer::Addresses().size());
  for (const char* path : {"/PCtgweb/newslist/index.html", "/ad/index.html"})
    EXPECT_EQ(Get(site.Port(), path).status, 200) << path;
  EXPECT_EQ(Get(site.Port(), "/nothing-here").status, 404);
}

TEST(WebSite, PagesShowTheMerchTheNewsAndTheDayTheyAreAskedFor) {
  const std::time_t now = At(2026, 12, 18, 13, 0);
  WebSitePeer site(now);
  ASSERT_TRUE(site.Start());
  const Reply f10 = Get(site.Port(), "/show/f10view?categorycode=002&market=1&code=600123&webcode=x");
  EXPECT_EQ(f10.status, 200);
  EXPECT_NE(f10.body.find("600123"), std::string::npos);
  EXPECT_NE(f10.body.find("财务概况"), std::string::npos);
  // the figures are the news server's F10 items of the merch
  EXPECT_NE(f10.body.find(NewsServerPeer::F10Lines(3, u"1", u"600123").at(0).substr(std::string("每股收益：").size())),
            std::string::npos);
  EXPECT_NE(f10.body.find("executeNative"), std::string::npos) << "F10 asks the terminal through the bridge";
  // it leads on to the merch's related news, a page of its own
  EXPECT_NE(f10.body.find("href=\"/f10/related.html?market=1&amp;code=600123\""), std::string::npos);
  EXPECT_EQ(Get(site.Port(), "/f10/related.html?market=1&code=600123").status, 200);
  // what a page puts in is written as text
  EXPECT_EQ(Get(site.Port(), "/show/f10view?code=%3Cb%3E").body.find("<b>"), std::string::npos);

  // The fourth newest item is taken rather than the newest, so an article page that ignored its id
  // and showed the latest one would fail. It is worked out for the same moment the site was given;
  // another moment could name other items.
  const auto featured = NewsServerPeer::Items(NewsServerPeer::kFeaturedCategory, 3, 1, NewsServerPeer::NewestTime(now));
  const Reply article = Get(site.Port(), "/news/article.html?id=" + std::to_string(featured.at(0).id));
  EXPECT_EQ(article.status, 200);
  EXPECT_NE(article.body.find(peers::Utf8(featured[0].title)), std::string::npos);
  EXPECT_EQ(Get(site.Port(), "/news/article.html?id=1404").status, 404);
  EXPECT_NE(Get(site.Port(), "/news/index.html").body.find(peers::Utf8(featured[0].title)), std::string::npos);
  EXPECT_NE(Get(site.Port(), "/calendar/index.html").body.find("2026-12-18"), std::string::npos);
  EXPECT_NE(Get(site.Port(), "/help/index.html").body.find("键盘精灵"), std::string::npos);
  // the information pages are tables of their own, dated on the market's day
  const auto comment = NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 1, NewsServerPeer::NewestTime(now));
  // Each page is paired with a text that only fits its own content: a comment's title at this
  // moment, the market's date, a later holiday, or the script function that the page brings.
  const struct {
    const char* path;
    std::string shows;
  } kInfoPages[] = {
      {"/page/newsEx.html", peers::Utf8(comment.at(0).title)},
      {"/page/ecoIndicator.html", "2026-12-18"},
      {"/page/holidaySkedule.html", "2026-12-25"},
      {"/capitalflow/index.html", "function getCapitalInflowData"},
  };
  for (const auto& page : kInfoPages) {
    const Reply r = Get(site.Port(), page.path);
    EXPECT_EQ(r.status, 200) << page.path;
    EXPECT_NE(r.body.find(page.shows), std::string::npos) << page.path;
    EXPECT_EQ(r.body.find("演示内容"), std::string::npos) << page.path << " is a page of its own";
  }
  const Reply banner = Get(site.Port(), "/ad/banner.png");
  EXPECT_EQ(banner.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // a page's bridge reply comes back to the site
  EXPECT_EQ(Get(site.Port(), "/bridge/answer?r=%7B%22id%22%3A%22site-user%22%7D").status, 204);
  // The answer is stored with its percent codes undone: %7B becomes {, %22 a quotation mark and
  // %3A a colon. Comparing the whole vector also shows that it was recorded once and that no other
  // request added to it.
  EXPECT_EQ(site.BridgeAnswers(), std::vector<std::string>{"{\"id\":\"site-user\"}"});
}

// The holidays page names every exchange a holiday closes: on the last day of the year each
// market of both layouts finds its own exchange, of its region, closed on New Year's Day.
TEST(WebSite, TheHolidaysPageNamesEveryMarketsOwnExchangeOnItsRegionsHolidays) {
  WebSitePeer site(At(2026, 12, 31, 10, 0));
  ASSERT_TRUE(site.Start());
  const Reply page = Get(site.Port(), "/page/holidaySkedule.html");
  ASSERT_EQ(page.status, 200);
  std::set<std::string> rows;  // date, region, exchange, holiday
  // The four groups are the first four cells of a row. The pattern stops after the fourth, so a
  // row may go on with further cells, but a cell with markup inside it does not match.
  const std::regex row("<tr><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td>");
  for (auto it = std::sregex_iterator(page.body.begin(), page.body.end(), row); it != std::sregex_iterator(); ++it)
    rows.insert((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str());
  // Both layouts are walked because their markets may differ, while the page is the same for both
  // and was built from the date alone.
  for (const QuoteMarket::Layout layout : {QuoteMarket::Layout::Exchange, QuoteMarket::Layout::Small}) {
    const QuoteMarket market(QuoteMarket::kDefaultSeed, layout, {peers::sim::DayOf(20261231), 10 * 3600});
    for (const peers::SimMarket& m : market.Markets()) {
      SCOPED_TRACE(std::to_string(m.id) + " " + m.name);
      EXPECT_TRUE(m.region == "东湾" || m.region == "南港") << m.region;
      // The key is put together just as the rows were, from date, region, exchange and holiday
      // with single spaces. A market whose exchange is listed under the other region therefore
      // fails, even if the name itself is on the page.
      EXPECT_EQ(rows.count("2027-01-01 " + m.region + " " + m.exchange + " 元旦"), 1u)
          << "its exchange \"" << m.exchange << "\" closed on New Year's Day";
    }
  }
}

// The economic calendar shows an event's published value from the event's time on.
TEST(WebSite, TheEconomicCalendarPublishesAnEventsValueFromItsTimeOn) {
  const struct {
    int hour, minute;
    const char* event;
    const char* value;
    bool published;
  } cases[] = {
      {10, 5, "东湾社会消费品零售总额同比", "5.1%", true},
      {10, 5, "南港出口同比", "2.5%", false},
      {10, 5, "东湾央行公开市场操作", "净投放 500 亿元", false},
      {14, 0, "东湾央行公开市场操作", "净投放 500 亿元", true},
      {22, 30, "西岭服务业景气指数", "52.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.hour));
    // A site gets its moment when it is built, so each case has one of its own. The open market
    // operation appears twice for that reason: still pending at 10:05 and published at 14:00.
    WebSitePeer site(At(2026, 12, 18, c.hour, c.minute));
    ASSERT_TRUE(site.Start());
    const std::string page = Get(site.Port(), "/calendar/index.html").body;
    const size_t row = page.find(c.event);
    ASSERT_NE(row, std::string::npos);
    // Only the text from the event's name to the end of its table row is searched, so a value or a
    // pending mark of another event cannot decide the result. The two checks below then ask for
    // exactly one of the two: the value or 待公布.
    const std::string cells = page.substr(row, page.find("</tr>", row) - row);
    EXPECT_EQ(cells.find(c.value) != std::string::npos, c.published) << cells;
    EXPECT_EQ(cells.find("待公布") != std::string::npos, !c.published) << cells;
  }
}

// After the Hong Kong close the statistics hold today's file too, from today's bars.
TEST(WebSite, TheHongKongDailyStatisticsHoldTodayAfterTheClose) {
  // The two moments, 15:00 and 16:30, lie on either side of kHongKongDayDone. The site is given
  // the same time of day as the market: 59400 seconds become 16 hours and 1800 / 60 = 30 minutes.
  for (const uint32_t second : {15u * 3600, 16u * 3600 + 1800}) {
    SCOPED_TRACE(second);
    peers::QuoteServer quotes(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                              {peers::QuoteMarket::kToday, second});
    const peers::QuoteMarket& market = quotes.Market();
    WebSitePeer site(At(2024, 3, 4, static_cast<int>(second / 3600), static_cast<int>(second % 3600 / 60)));
    site.PublishMarketStatistics(market);
    ASSERT_TRUE(site.Start());
    const std::string flag = Get(site.Port(), "/download/marketdata/historyflag.xml").body;
    const bool closed = second > WebSitePeer::kHongKongDayDone;
    EXPECT_EQ(flag.find("20240304.dat") != std::string::npos, closed) << flag;
    // The previous trading day, Friday the 1st, must be listed in both cases; only today's file
    // depends on the close.
    EXPECT_NE(flag.find("20240301.dat"), std::string::npos) << flag;
    if (!closed) continue;
    const std::string today = Get(site.Port(), "/download/marketdata/20240304.dat").body;
    ASSERT_GE(today.size(), 24u);
    int32_t r[4];
    // The bytes are copied out because the data of a string need not be aligned for integers. The
    // first four integers of a record are the block's id and its numbers of rising, falling and
    // unchanged members.
    std::memcpy(r, today.data(), sizeof r);
    // Today's count is worked out from the finished bar of today against the close of the last
    // trading day before it, for the one block that the first record names.
    int rise = 0;
    for (const auto& b : market.HongKongBlocks())
      if (b.id == r[0])
        for (const peers::SimMerch* m : b.members)
          rise += market.TodayBar(m->index).close > market.DayBars(m->index, market.Today() - 1, 1).at(0).close;
    EXPECT_EQ(r[1], rise);
    EXPECT_GT(r[1] + r[2] + r[3], 0);
  }
}

// qterm-servers names the web site beside the other servers and writes the address
// table of its pages; the site and the news desk answer as the peers do.
TEST(WebSite, TheHongKongDailyStatisticsAreTheMarketsDaysWithTheirBlocksCounts) {
  peers::QuoteServer quotes(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                            {peers::QuoteMarket::kToday, 36000});
  const peers::QuoteMarket& market = quotes.Market();
  WebSitePeer site(At(2024, 3, 4, 10, 0));
  // The statistics are published before the site starts, so its very first answer already has
  // them.
  site.PublishMarketStatistics(market);
  ASSERT_TRUE(site.Start());
  const Reply flag = Get(site.Port(), "/download/marketdata/historyflag.xml?r=1");
  ASSERT_EQ(flag.status, 200);
  TiXmlDocument doc;
  doc.Parse(flag.body.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr) << flag.body;
  // the trading days of the last month and this one before today (2024-03-04): February's
  std::vector<std::string> names;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("file"); e; e = e->NextSiblingElement("file"))
    names.push_back(e->Attribute("name"));
  ASSERT_GE(names.size(), 18u) << flag.body;
  EXPECT_EQ(names.front().substr(0, 6), "202402");
  EXPECT_EQ(names.back(), "20240301.dat");
  // each file is whole (its CRC-32 the flag's) and counts each block's members by their day's move
  std::map<int, std::vector<const peers::SimMerch*>> members;
  // The members are kept by block id, so that each record of a file can be checked against the
  // block it names, whatever the order of the records.
  for (const auto& b : market.HongKongBlocks()) members[b.id] = b.members;
  int files = 0;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("file"); e; e = e->NextSiblingElement("file")) {
    const std::string name = e->Attribute("name");
    const Reply day = Get(site.Port(), "/download/marketdata/" + name);
    ASSERT_EQ(day.status, 200) << name;
    // The flag gives the CRC-32 as a decimal number. It is worked out over the body as served, so
    // a file cut short or altered on its way fails here before its records are read.
    EXPECT_EQ(std::to_string(crc32(0L, reinterpret_cast<const Bytef*>(day.body.data()), static_cast<uInt>(day.body.size()))),
              e->Attribute("crc32"))
        << name;
    // Four blocks of 24 bytes each make 96 bytes: four 32-bit integers followed by two floats. The
    // loop below steps by the same 24, so this check also keeps its copies inside the body.
    ASSERT_EQ(day.body.size(), 4u * 24) << name;
    std::tm tm{};
    tm.tm_year = std::stoi(name.substr(0, 4)) - 1900, tm.tm_mon = std::stoi(name.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(name.substr(6, 2));
    // The file name is the day, and midnight UTC of it is how the daily bars are stamped:
    // "20240301.dat" becomes the time that bars.back().time is compared with.
    const uint32_t when = static_cast<uint32_t>(timegm(&tm));
    std::set<int> blocks;
    for (size_t at = 0; at < day.body.size(); at += 24) {
      int32_t r[4];
      float flow[2];
      std::memcpy(r, day.body.data() + at, sizeof r);
      std::memcpy(flow, day.body.data() + at + 16, sizeof flow);
      blocks.insert(r[0]);
      ASSERT_TRUE(members.count(r[0])) << r[0];
      int rise = 0, fall = 0, flat = 0;
      float in = 0, out = 0;
      for (const peers::SimMerch* m : members[r[0]]) {
        const std::vector<peers::SimBar> bars = market.DayBars(m->index, when, 2);
        // Two bars are needed, the day's and the one before it. A member without an earlier bar,
        // or whose latest bar is of another day, is in none of the three counts, so they may add
        // up to less than the block's members.
        if (bars.size() < 2 || bars.back().time != when) continue;
        const float move = bars.back().close - bars.front().close;
        // The day's amount goes in with the direction of the move: a rising member's to the
        // inflow, a falling one's to the outflow, and an unchanged one's to neither. The narrow
        // band around zero counts as no move.
        if (move > 1e-6f) ++rise, in += bars.back().amount;
        else if (move < -1e-6f) ++fall, out += bars.back().amount;
        else ++flat;
      }
      EXPECT_EQ(r[1], rise) << name << " " << r[0];
      EXPECT_EQ(r[2], fall) << name << " " << r[0];
      EXPECT_EQ(r[3], flat) << name << " " << r[0];
      EXPECT_GT(r[1] + r[2] + r[3], 0) << name << " " << r[0];
      EXPECT_FLOAT_EQ(flow[0], in);
      EXPECT_FLOAT_EQ(flow[1], out);
    }
    // With room for only four records in a file, this set also shows that no block comes twice.
    EXPECT_EQ(blocks, (std::set<int>{7634, 7700, 7701, 7702})) << name;
    ++files;
  }
  EXPECT_EQ(files, static_cast<int>(names.size()));
  // the terminal names the blocks from the market's logic block file
  const std::string blocks = quotes.LogicBlockText();
  for (const char* line : {"港股主板|7634=", "港联成份|7700=", "港联综合成份|7701=", "港企成份|7702="})
    EXPECT_NE(blocks.find(line), std::string::npos) << line;
}

// 71-73 and 74 open these pages (the installation's information addresses)
TEST(WebSite, TheExchangesNoticesAreTheMarketsAbnormalMovesAndTheInstantNewsTheDesksNewest) {
  peers::QuoteServer quotes(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                            {peers::QuoteMarket::kToday, 36000});
  const peers::QuoteMarket& market = quotes.Market();
  const std::time_t now = At(2024, 3, 4, 10, 0);
  WebSitePeer site(now);
  site.PublishBourseNotices(market);
  ASSERT_TRUE(site.Start());
  size_t shown = 0;
  for (int exchange : {0, 1, 2}) {
    SCOPED_TRACE(exchange);
    // every share of the exchange whose close moved 4 % or more over three trading days, on the
    // exchange's own days (its holidays left out)
    const std::vector<uint32_t> days = market.RecentTradingDays(exchange == 2 ? 2002 : exchange == 1 ? 1001 : 1);
    // One set is worked out from the bars and the other from the notices. Comparing them whole
    // finds both a missing notice and one without a move behind it; the market is part of the key
    // because a code alone need not be unique.
    std::set<std::pair<uint32_t, std::string>> moved, noticed;
    for (const peers::SimMerch& m : market.Merchs()) {
      // The exchange follows from the market's number divided by 1000: market 1 gives 0 and market
      // 1001 gives 1. The Hong Kong shares are told by their kind and by the market's own breed
      // number, as 2 is only the page's number for them.
      const bool listed = exchange == 2 ? m.kind == peers::SimKind::HongKong && m.market / 1000 == market.HongKongBreed()
                                        : m.kind == peers::SimKind::Stock && m.market / 1000 == exchange;
      if (!listed) continue;
      for (uint32_t day : days) {
        // Four bars span three daily moves, from the first close to the last: 10.00 to 10.50 is 5
        // % and counts, as does a fall of that size. A share with fewer bars, or with none on the
        // day itself, is left out.
        const std::vector<peers::SimBar> bars = market.DayBars(m.index, day, 4);
        if (bars.size() == 4 && bars.back().time == day && std::fabs(bars[3].close / bars[0].close - 1.f) >= 0.04f)
          moved.insert({day, std::to_string(m.market) + ":" + m.code});
      }
    }
    const std::vector<WebSitePeer::Notice> notices = WebSitePeer::BourseNotices(market, exchange);
    const Reply page = Get(site.Port(), "/news/bourse.html?bigmarketid=" + std::to_string(exchange));
    ASSERT_EQ(page.status, 200);
    for (const WebSitePeer::Notice& n : notices) {
      noticed.insert({n.day, std::to_string(n.market) + ":" + n.code});
      EXPECT_NE(page.body.find(n.title), std::string::npos) << n.title;
      EXPECT_LT(n.day, market.Today() + 86400u);
    }
    EXPECT_EQ(noticed, moved);
    // Notices of the same day may stand in any order, so neighbours only have to be not newer than
    // the one before.
    for (size_t i = 1; i < notices.size(); ++i) EXPECT_GE(notices[i - 1].day, notices[i].day) << "newest first";
    shown += notices.size();
  }
  // Without this the test would pass on a market with no moves at all, where both sets are empty
  // for every exchange.
  EXPECT_GT(shown, 0u);
  // A missing exchange number and an unknown one are both answered with 404, not with an empty
  // list.
  EXPECT_EQ(Get(site.Port(), "/news/bourse.html").status, 404);
  EXPECT_EQ(Get(site.Port(), "/news/bourse.html?bigmarketid=9").status, 404);
  const auto newest = NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 1, NewsServerPeer::NewestTime(now));
  const Reply instant = Get(site.Port(), "/news/instant.html");
  EXPECT_EQ(instant.status, 200);
  EXPECT_NE(instant.body.find(peers::Utf8(newest.at(0).title)), std::string::npos);
  EXPECT_NE(instant.body.find("2024-03-04"), std::string::npos);
}

TEST(QtermServers, TheWebSiteIsNamedAndItsAddressTableWritten) {
  qtest::TempDir dir;
  const std::filesystem::path addresses = dir.path() / "servers.txt", table = dir.path() / "urlconfig.xml";
  // at the tests' pinned moment: nothing here needs the machine's clock
  qtest::ChildProgram servers(
      {(qtest::ProgramDir() / "qterm-servers").string(), "--step-ms", "0", "--day", "2024-03-04", "--at", "10:00",
       "--addresses", addresses.string(), "--url-config", table.string(), "--layout", "small"},
      {}, dir.path() / "servers.log");
  ASSERT_TRUE(servers.Started());
  // The addresses file is the sign that the servers are up. The address table is read further down
  // without a wait of its own, so the program has to have written it by the time this file
  // appears.
  ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return std::filesystem::exists(addresses); }, 60000))
      << servers.Log();
  std::ifstream in(addresses);
  std::string line, web;
  while (std::getline(in, line))
    if (line.rfind("web=", 0) == 0) web = line.substr(4);
  // If the file had no web line the string is empty, and the test stops here before the port is
  // cut from it.
  ASSERT_EQ(web.rfind("http://127.0.0.1:", 0), 0u) << web;
  EXPECT_EQ(qtest::ReadFile(table), WebSitePeer::UrlConfigXml(web));
  const uint16_t port = static_cast<uint16_t>(std::stoi(web.substr(web.rfind(':') + 1)));
  const Reply index = Get(port, "/news/index.html");
  EXPECT_EQ(index.status, 200);
  EXPECT_NE(index.body.find("精品资讯"), std::string::npos);
  EXPECT_EQ(servers.Terminate(), 0);
}

// qterm-servers --at: the news desk and the site's pages are at the market's
// moment, not at the clock's (at 10:00 the desk listed the day's items up to 15:30).
// --day starts the market on that day (with --at, at that time of it): the site's calendar is that
// day's, published up to then, and its Hong Kong finance and F10 pages the market's own.
TEST(QtermServers, TheMarketStartsOnTheDayAskedFor) {
  qtest::TempDir dir;
  const std::filesystem::path addresses = dir.path() / "servers.txt";
  qtest::ChildProgram servers({(qtest::ProgramDir() / "qterm-servers").string(), "--step-ms", "0", "--day",
                               "2026-12-31", "--at", "09:45", "--addresses", addresses.string()},
                              {}, dir.path() / "servers.log");
  ASSERT_TRUE(servers.Started());
  ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return std::filesystem::exists(addresses); }, 60000))
      << servers.Log();
  std::ifstream in(addresses);
  uint16_t web = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("web=", 0) == 0) web = static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
  ASSERT_NE(web, 0) << qtest::ReadFile(addresses);
  const std::string page = Get(web, "/calendar/index.html").body;
  EXPECT_NE(page.find("2026-12-31"), std::string::npos) << page;
  // The market stands at 09:45 of the day asked for, between two releases of the calendar, so one
  // figure must be shown and the other not. A site running on the machine's clock would fail one
  // of these checks.
  EXPECT_NE(page.find("50.6"), std::string::npos) << "the 09:30 figure is out";
  EXPECT_EQ(page.find("5.1%"), std::string::npos) << "the 10:00 one is not";
  // 港股财务资讯 is the asked Hong Kong share's summary from the market, not the desk's news list
  const std::string hk = Get(web, "/news/hk.html?userid=x&language=S&stockcode=00002").body;
  EXPECT_NE(hk.find("<th>每股盈利</th>"), std::string::npos) << hk;
  // On the last day of 2026 the newest annual results are those of 2025, so the page follows the
  // day given on the command line.
  EXPECT_NE(hk.find("<th>业绩</th><td>2025/12 全年</td>"), std::string::npos) << hk;
  // the F10 page names the industry the market's block file gives the share
  peers::QuoteServer same(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange, {1798675200u, 35100});
  // The child's market cannot be looked into from here, so the test builds an equal one from the
  // same seed, layout and moment; 35100 seconds are 09:45. The figures of both agree only as long
  // as these match the child's arguments and its default layout.
  const peers::SimMerch* share = same.Market().Find(1, "600000");
  ASSERT_NE(share, nullptr);
  // The industry blocks are those whose id divided by 100 gives 81, that is 8100 to 8199. A share
  // in none of them leaves the name empty, and the assertion below stops the test before the page
  // is searched for it.
  std::string industry;
  for (const peers::QuoteServer::LogicBlockEntry& b : same.LogicBlocks())
    if (b.id / 100 == 81 && std::count(b.members.begin(), b.members.end(), share)) industry = b.name;
  ASSERT_FALSE(industry.empty());
  const std::string f10 = Get(web, "/show/f10view?market=1&code=600000").body;
  EXPECT_NE(f10.find("<th>所属行业</th><td>" + industry + "</td>"), std::string::npos) << f10;
  EXPECT_EQ(servers.Terminate(), 0);
}

TEST(QtermServers, TheNewsIsAtTheMarketsMomentOfTheDay) {
  qtest::TempDir dir;
  const std::filesystem::path addresses = dir.path() / "servers.txt";
  qtest::ChildProgram servers({(qtest::ProgramDir() / "qterm-servers").string(), "--step-ms", "0", "--at", "10:00",
                               "--addresses", addresses.string()},
                              {}, dir.path() / "servers.log");
  ASSERT_TRUE(servers.Started());
  ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return std::filesystem::exists(addresses); }, 60000))
      << servers.Log();
  std::ifstream in(addresses);
  uint16_t news = 0, web = 0;
  for (std::string line; std::getline(in, line);) {
    const auto port = [&] { return static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1))); };
    if (line.rfind("news=", 0) == 0) news = port();
    if (line.rfind("web=", 0) == 0) web = port();
  }
  ASSERT_TRUE(news && web) << qtest::ReadFile(addresses);
  // the market's day is the latest day every market trades (in UTC+8); its times between the news
  // of an interval before 10:00 and 10:00
  const uint32_t exchangeNow = static_cast<uint32_t>(std::time(nullptr)) + 8 * 3600;
  // The market counts its days in seconds of the UTC+8 clock, while MarketDate takes real UTC
  // seconds. Taking off eight hours converts between them, and adding twelve puts the moment at
  // noon, well inside the day.
  const std::string day = NewsServerPeer::MarketDate(
      static_cast<std::time_t>(peers::QuoteMarket::LatestDayEveryMarketTrades(exchangeNow)) - 8 * 3600 + 12 * 3600);
  const std::regex stamp("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
  // Gives the latest time stamp in a text, by string comparison, as the stamps have a fixed width.
  // A text without stamps gives an empty string, which fails the lower bound below.
  auto newestOf = [&](const std::string& text) {
    std::string newest;
    for (std::sregex_iterator m(text.begin(), text.end(), stamp), end; m != end; ++m)
      newest = std::max(newest, m->str());
    return newest;
  };
  for (int category : {NewsServerPeer::kFeaturedCategory, NewsServerPeer::kCommentCategory}) {
    SCOPED_TRACE(category);
    // a title list: the category's first 20 items
    const int fd = Connect(news);
    ASSERT_GE(fd, 0);
    // The request is a table in the same field form: three names, one row count and no columns,
    // then the three values, here the category, the start position 0 and a count of 20.
    const std::string ask =
        NewsServerPeer::Packet(51, 7, NewsServerPeer::kPlain,
                               NewsServerPeer::FieldText({u"3", u"1", u"0", u"InfoIndex", u"BeginPos", u"Count",
                                                          peers::U16(std::to_string(category)), u"0", u"20"}));
    ASSERT_EQ(::send(fd, ask.data(), ask.size(), MSG_NOSIGNAL), static_cast<ssize_t>(ask.size()));
    std::string got;
    char buf[8192];
    // The body's length stands in bytes 2 to 4, lowest first: 0x10, 0x02, 0x00 is 528, so 550
    // bytes are awaited with the 22 of the header. The first condition comes first for a reason:
    // those bytes may only be read once the header is there.
    while (got.size() < 22 ||
           got.size() < 22 + size_t(uint8_t(got[2]) | uint8_t(got[3]) << 8 | uint8_t(got[4]) << 16)) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      ASSERT_GT(n, 0) << "no answer";
      got.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // the answer unscrambled and inflated as the terminal's news engine reads it
    std::string wire = got.substr(22);
    // Byte 16 tells how the body was packed: a 1 in its upper half means scrambled, a 1 in its
    // lower half compressed. The scrambling was laid over the compressed bytes, so it has to be
    // undone first.
    const uint8_t encoding = uint8_t(got[16]);
    if (encoding >> 4 == 1)
      for (size_t i = 0; i < wire.size(); ++i) {
        // The two halves of the byte are swapped before the key is applied, 0x3A becoming 0xA3; in
        // the other order the result would differ. The key's eight bytes repeat along the body.
        const uint8_t b = uint8_t(wire[i]);
        wire[i] = char(uint8_t((b << 4) | (b >> 4)) ^ NewsServerPeer::kDefaultKey[i % 8]);
      }
    std::string plain = wire;
    if ((encoding & 0x0F) == 1) {
      // Bytes 6 to 8 hold the size of the unpacked text, lowest first. It sizes the buffer, and
      // uncompress then replaces it with the length really written; a text larger than announced
      // is refused with an error, not written past the end.
      uLongf size = uint8_t(got[6]) | uint8_t(got[7]) << 8 | uint8_t(got[8]) << 16;
      plain.assign(size, '\0');
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&plain[0]), &size, reinterpret_cast<const Bytef*>(wire.data()),
                           wire.size()),
                Z_OK);
      plain.resize(size);
    }
    std::u16string text;
    // The text is UTF-16 with the low byte first, so two bytes make one unit. The loop condition
    // leaves out a single byte at the end.
    for (size_t i = 0; i + 1 < plain.size(); i += 2) text += char16_t(uint8_t(plain[i]) | uint8_t(plain[i + 1]) << 8);
    const std::string newest = newestOf(peers::Utf8(text));
    const int interval = NewsServerPeer::IntervalMinutes(category);
    char earliest[8];
    // 600 is 10:00 in minutes of the day. An interval of 25 minutes gives 575, so "09:35"; one of
    // 6 gives "09:54". A desk at the right moment has an item later than that and none after
    // 10:00.
    std::snprintf(earliest, sizeof earliest, "%02d:%02d", (600 - interval) / 60, (600 - interval) % 60);
    EXPECT_LE(newest, day + " 10:00:00");
    EXPECT_GT(newest, day + " " + earliest + ":00");
  }
  // the site's news list is the desk's (its items' times as "MM-DD HH:MM")
  const Reply list = Get(web, "/news/index.html");
  EXPECT_EQ(list.status, 200);
  const std::regex shown("class=\"time\">(\\d\\d-\\d\\d \\d\\d:\\d\\d)<");
  std::string latest;
  for (std::sregex_iterator m(list.body.begin(), list.body.end(), shown), end; m != end; ++m)
    latest = std::max(latest, (*m)[1].str());
  EXPECT_LE(latest, day.substr(5) + " 10:00");
  // The list shows its times without the year, so the first five characters of the day are cut off
  // before comparing. Whichever items it holds, the latest must be from the last ten minutes
  // before 10:00.
  EXPECT_GT(latest, day.substr(5) + " 09:50");
  EXPECT_EQ(servers.Terminate(), 0);
}

}  // namespace

namespace {

// The answers a trade log-in and a position query bring, kept for the test.
class TradeAnswers : public CTradeNotify {
 public:
  // Each answer stores its data and raises its flag in one step under the lock, so a test that
  // sees the flag also sees the data that belongs to it.
  void OnRespConnected() override { Hit([&] { connected = true; }); }
  void OnRespLoginAnswer(const T_TradeLoginAnswer& a) override { Hit([&] { login = a, loggedIn = true; }); }
  void OnRespPositionDetails(const std::vector<T_TradePositionDetail>& l) override {
    Hit([&] { details = l, answered = true; });
  }
  template <class P>
  bool Wait(P pred) {
    std::unique_lock<std::mutex> g(m);
    // The condition is checked before waiting and again after each wake-up, always under the lock,
    // so an answer that came before the call is not missed and a stray wake-up does no harm. After
    // 60 seconds without it the result is false, which the tests assert on.
    return cv.wait_for(g, std::chrono::seconds(60), pred);
  }
  // Guards the flags and the answers below. They are public so that a test's condition can read
  // them inside Wait.
  std::mutex m;
  std::condition_variable cv;
  bool connected = false, loggedIn = false, answered = false;
  T_TradeLoginAnswer login;
  std::vector<T_TradePositionDetail> details;

 private:
  void Hit(const std::function<void()>& keep) {
    {
      // The inner block lets go of the lock before the waiter is woken; otherwise the waiter would
      // wake only to block on the same mutex.
      std::lock_guard<std::mutex> g(m);
      keep();
    }
    cv.notify_all();
  }
};

}  // namespace

// qterm-servers --day/--at: the trade server stamps its openings at the
// market's moment in the exchange's zone (the demo holdings opened at the
// first log-in read 10:31 of the day asked for, not the machine's clock).
TEST(QtermServers, TheTradeServersTimesAreTheMarketsMoment) {
  qtest::TempDir dir;
  const std::filesystem::path addresses = dir.path() / "servers.txt";
  qtest::ChildProgram servers({(qtest::ProgramDir() / "qterm-servers").string(), "--step-ms", "0", "--day",
                               "2026-12-31", "--at", "10:31", "--addresses", addresses.string()},
                              {}, dir.path() / "servers.log");
  ASSERT_TRUE(servers.Started());
  ASSERT_TRUE(peers::LoopbackServer::WaitFor([&] { return std::filesystem::exists(addresses); }, 60000))
      << servers.Log();
  std::ifstream in(addresses);
  int port = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("trade=", 0) == 0) port = std::stoi(line.substr(line.rfind(':') + 1));
  ASSERT_NE(port, 0) << qtest::ReadFile(addresses);
  // The object is declared before the client and outlives it: the client is told of it by pointer
  // and is released further down, while this is still in scope.
  TradeAnswers answers;
  CTradeClient* client = CreateTradeClient();
  client->SetNotifyer(&answers);
  // A non-zero result only says that the attempt was begun; the connection itself is reported
  // through OnRespConnected. The log-in and the query work the same way, so each is followed by a
  // wait for its own flag before the next step.
  ASSERT_NE(client->Connect(u"127.0.0.1", port, false, nullptr), 0);
  ASSERT_TRUE(answers.Wait([&] { return answers.connected; }));
  T_TradeLoginReq login;
  login.account = qtstr::FromUtf8(peers::HttpServicePeer::kLoginName);
  login.password = u"Fennel-31";
  ASSERT_NE(client->Login(&login), 0);
  ASSERT_TRUE(answers.Wait([&] { return answers.loggedIn; }));
  T_TradePositionReq req;
  // The account and both session texts come from the log-in's answer, which is why the query
  // cannot be put together before that answer has arrived.
  req.account = answers.login.account;
  req.sessionText1 = answers.login.sessionText1;
  req.sessionText2 = answers.login.sessionText2;
  ASSERT_NE(client->QueryPositionDetails(&req), 0);
  ASSERT_TRUE(answers.Wait([&] { return answers.answered; }));
  // The connection is ended and the client released before the details are looked at, so no
  // callback is left to change them while they are read without the lock.
  client->Disconnect();
  client->Release();
  ASSERT_FALSE(answers.details.empty()) << "the demo holdings";
  // The prefix takes any minute from 10:30 to 10:39 of the day asked for, so the exact minute of
  // the log-in does not matter, while a stamp from the machine's clock would fail.
  for (const T_TradePositionDetail& d : answers.details)
    EXPECT_EQ(qtstr::ToUtf8(d.openTime).rfind("2026-12-31 10:3", 0), 0u) << qtstr::ToUtf8(d.openTime);
  EXPECT_EQ(servers.Terminate(), 0);
}

namespace {

using peers::QuoteMarket;
using peers::QuoteServer;

// A share's F10 items, as the news server and the web site's page give them once the servers wire
// the market in, are its own figures: the industry of the block file, the share counts and the
// earnings per share of its finance record (whose P/E the quote carries), the net profit they make
// over the total shares; a merch the market has no figures of keeps the invented items.
TEST(WebSite, AShareProfileIsTheMarketsOwnFigures) {
  QuoteServer quotes(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {QuoteMarket::kToday, 37800});
  const QuoteMarket& market = quotes.Market();
  // The function holds quotes by reference, and the site and the desk are given it to call later.
  // The server is therefore declared first, so that it is destroyed after both of them.
  const NewsServerPeer::ProfileSource source = [&quotes](size_t item, const std::u16string& mk,
                                                         const std::u16string& code) {
    return quotes.ProfileLines(item, peers::Utf8(mk), peers::Utf8(code));
  };
  WebSitePeer site(At(2024, 3, 4, 10, 30));
  site.PublishProfiles(source);
  ASSERT_TRUE(site.Start());
  // This desk is never started: its answers are asked for by direct calls below, with no
  // connection in between.
  NewsServerPeer desk(At(2024, 3, 4, 10, 30));
  desk.SetProfileSource(source);
  // Takes the text after a label and its full-width colon, up to a line end or the start of a tag.
  // A missing label gives an empty string, which reads as 0 in the checks of numbers.
  auto value = [](const std::string& text, const std::string& label) {
    const size_t at = text.find(label + "：");
    if (at == std::string::npos) return std::string();
    const size_t from = at + label.size() + std::string("：").size();
    return text.substr(from, text.find_first_of("\r\n<", from) - from);
  };
  // atof stops at the first character that is not part of a number, so a unit behind the figure
  // does no harm: "12.5亿" reads 12.5.
  auto number = [](const std::string& text) { return std::atof(text.c_str()); };
  struct Case {
    uint16_t market;
    const char* code;
  };
  for (const Case& c : {Case{1, "600000"}, Case{1001, "000001"}, Case{1008, "300005"}, Case{3, "688003"}}) {
    SCOPED_TRACE(c.code);
    const peers::SimMerch* m = market.Find(c.market, c.code);
    ASSERT_NE(m, nullptr);
    const std::u16string mk = peers::U16(std::to_string(c.market)), code = peers::U16(c.code);
    std::string items;
    for (int item = 101; item <= 105; ++item)
      items += peers::Utf8(NewsServerPeer::F10Text(item, mk, code, At(2024, 3, 4, 10, 30), source));
    const peers::SimFinance f = market.Finance(m->index);
    std::string industry;
    for (const QuoteServer::LogicBlockEntry& b : quotes.LogicBlocks())
      if (b.id / 100 == 81 && std::count(b.members.begin(), b.members.end(), m)) industry = b.name;
    ASSERT_FALSE(industry.empty());
    EXPECT_EQ(value(items, "所属行业"), industry);
    const std::string total = value(items, "总股本"), floating = value(items, "流通股");
    // The unit in the text sets the scale: 亿 is a hundred million and otherwise ten thousand is
    // taken, so "12.5亿" becomes 1,250,000,000. The tolerance of a ten-thousandth is for the digits
    // rounded away in the text.
    auto shares = [&](const std::string& t) { return number(t) * (t.find("亿") != std::string::npos ? 1e8 : 1e4); };
    EXPECT_NEAR(shares(total), f.totalShares, f.totalShares * 0.0001);
    EXPECT_NEAR(shares(floating), f.circulatingShares, f.circulatingShares * 0.0001);
    const double eps = number(value(items, "每股收益"));
    EXPECT_NEAR(eps, f.slots.at(15), 0.0005);
    const peers::SimQuote q = market.Quote(m->index);
    // eps was read back from the rounded text, so the P/E worked out from it can differ a little
    // from the quote's; one per cent allows for that.
    EXPECT_NEAR(q.last / eps, q.pe, q.pe * 0.01) << "the P/E the quote carries";
    const std::string profit = value(items, "净利润");
    // The net profit must be the earnings per share times all shares, not the circulating ones.
    // The fixed 10,000 added to the one per cent covers a small profit, where the last digit of
    // the text weighs more.
    EXPECT_NEAR(number(profit) * (profit.find("亿") != std::string::npos ? 1e8 : 1e4), eps * f.totalShares,
                std::fabs(eps * f.totalShares) * 0.01 + 1e4);
    // the news server's answers to the items' queries say the same
    std::string answered;
    for (int item = 101; item <= 105; ++item) {
      peers::NewsRequest query;
      query.command = 51;
      // Five names are announced, with one row and no columns, and the five values follow in the
      // order of the names: the item, the market, the code, the start and the count.
      query.fields = {u"5", u"1", u"0", u"InfoIndex", u"Market", u"Code", u"BeginPos", u"Count",
                      peers::U16(std::to_string(item)), mk, code, u"0", u"1"};
      const std::vector<peers::NewsAnswer> answers = desk.Answers(query);
      ASSERT_EQ(answers.size(), 1u) << item;
      answered += peers::Utf8(answers[0].text);
    }
    EXPECT_EQ(value(answered, "所属行业"), industry);
    EXPECT_EQ(value(answered, "总股本"), total);
    EXPECT_EQ(value(answered, "每股收益"), value(items, "每股收益"));
    // the web site's page says the same
    const Reply page = Get(site.Port(), "/show/f10view?market=" + std::to_string(c.market) + "&code=" + c.code);
    EXPECT_EQ(page.status, 200);
    // The page is searched for the very text of the item, unit included, so it has to round and
    // write the figure the same way and not merely hold the same amount.
    EXPECT_NE(page.body.find("<th>总股本</th><td>" + total + "</td>"), std::string::npos);
    EXPECT_NE(page.body.find("<th>所属行业</th><td>" + industry + "</td>"), std::string::npos);
  }
  // an index has no profile of the market: the invented items stay
  EXPECT_EQ(peers::Utf8(NewsServerPeer::F10Text(104, u"0", u"000001", At(2024, 3, 4, 10, 30), source)),
            peers::Utf8(NewsServerPeer::F10Text(104, u"0", u"000001", At(2024, 3, 4, 10, 30))));
}

}  // namespace

namespace {

// 港股财务资讯 (the page the installation names newsHk) shows the asked Hong Kong share's finance
// summary from its record and the Hong Kong companies' results notices of the market's recent
// days, the share's first; no Eastbay news.
TEST(WebSite, TheHongKongFinancePageShowsTheSharesFiguresAndHongKongNotices) {
  for (uint32_t day : {QuoteMarket::kToday, 1798675200u /* 2026-12-31 */}) {
    QuoteMarket market(QuoteMarket::kDefaultSeed, QuoteMarket::Layout::Exchange, {day, 37800});
    // The day is midnight on the UTC+8 clock written as seconds, so adding 37800 gives 10:30 on
    // that clock and taking off eight hours the real instant. The market and the site then stand
    // at the same moment.
    WebSitePeer site(static_cast<std::time_t>(day) + 37800 - 8 * 3600);
    site.PublishHongKongFinance(market);
    ASSERT_TRUE(site.Start());
    const peers::SimMerch* share = market.Find(2002, "00002");
    ASSERT_NE(share, nullptr);
    ASSERT_NE(share->financeKind, 0);
    const peers::SimFinance f = market.Finance(share->index);
    const Reply page = Get(site.Port(), "/news/hk.html?userid=x&language=S&stockcode=00002");
    ASSERT_EQ(page.status, 200);
    // The page writes the earnings with three decimals and the currency, so the expected cell is
    // formatted the same way: 1.5 becomes "1.500 港元".
    char eps[32];
    std::snprintf(eps, sizeof eps, "%.3f 港元", f.slots.at(14));
    EXPECT_NE(page.body.find("<th>每股盈利</th><td>" + std::string(eps) + "</td>"), std::string::npos);
    EXPECT_NE(page.body.find("<th>业绩</th><td>" + f.results + "</td>"), std::string::npos);
    // the last full year before the market's day
    const int year = static_cast<int>(day == QuoteMarket::kToday ? 2022 : 2025);
    EXPECT_EQ(f.results, std::to_string(year) + "/12 全年");
    const std::vector<WebSitePeer::HongKongNotice> notices = WebSitePeer::HongKongNotices(market, "00002");
    // There must be well more notices than the asked share alone would give, and that share's must
    // still come first.
    ASSERT_GT(notices.size(), 10u);
    EXPECT_EQ(notices.front().code, "00002");
    for (const WebSitePeer::HongKongNotice& n : notices) {
      EXPECT_LE(n.day, market.Today()) << n.title;
      // The notices may come from either Hong Kong board, so a code found on neither would be one
      // the market does not know.
      EXPECT_TRUE(market.Find(2002, n.code) || market.Find(2003, n.code)) << n.code;
      EXPECT_NE(page.body.find(n.title), std::string::npos) << n.title;
    }
    const auto eastbay = NewsServerPeer::Items(NewsServerPeer::kFeaturedCategory, 0, 10,
                                               NewsServerPeer::NewestTime(day + 37800 - 8 * 3600));
    // The ten newest featured titles of the same moment are looked for and must all be missing,
    // which fails if the page falls back on the desk's general news list.
    for (const auto& it : eastbay) EXPECT_EQ(page.body.find(peers::Utf8(it.title)), std::string::npos);
  }
}

}  // namespace
