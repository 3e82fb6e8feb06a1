// qterm-servers: the loopback servers that stand in for the outside services
// when the terminal runs on one machine — the quote server with its simulated
// market, the news server, the message centre and the sign-on/configuration
// HTTP service, the trade server, the web site of the installation's pages.
// Each listens on 127.0.0.1 on a free port. Once all are up the program prints
// their addresses (and writes them to --addresses FILE, and the address table
// naming the web site's pages to --url-config FILE), then moves the market one
// step every --step-ms, pushing prices, ticks and level-2 queues to the
// registered terminals (and the news titles that come due), until SIGINT or
// SIGTERM, or until the process that started it goes. SIGUSR1 takes the trade
// server off the line (its connections closed, new ones refused) and SIGUSR2
// brings it back, its accounts and orders as they were. SIGRTMIN takes the
// quote server off the line (its port kept but no longer listening, so a
// connection is refused, and its connections closed) and SIGRTMIN+1 brings it
// back on the same port; with QTERM_QUOTE_SERVER_DOWN=1 in the environment it
// starts off the line.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HttpServicePeer.h"
#include "MessageCentrePeer.h"
#include "NewsServerPeer.h"
#include "QuoteServer.h"
#include "TradeServer.h"
#include "UpdateServerPeer.h"
#include "WebSitePeer.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
volatile sig_atomic_t g_tradeDown = 0;
void OnTradeSignal(int sig) { g_tradeDown = sig == SIGUSR1 ? 1 : 0; }
volatile sig_atomic_t g_quoteDown = 0;
int g_quoteDownSignal = 0;  // SIGRTMIN, read once before the handler is set
void OnQuoteSignal(int sig) { g_quoteDown = sig == g_quoteDownSignal ? 1 : 0; }

void Usage() {
  std::fprintf(stderr,
               "usage: qterm-servers [--step-ms N] [--seed N] [--layout exchange|small] [--addresses FILE]\n"
               "  --step-ms N       real milliseconds between looks at the clock; the market follows the exchange's\n"
               "                    time (zone +8) in steps of 3 s (default 1000; 0: the market stands)\n"
               "  --seed N          the simulated market's seed\n"
               "  --at HH:MM        start the market at that time of the latest day on or before today on which\n"
               "                    every market trades (no weekend, no exchange's holiday) and run on from there\n"
               "                    at the clock's pace; by default the market keeps the exchange's own time\n"
               "  --day YYYY-MM-DD  start the market on that day instead of today (with --at, at that time of\n"
               "                    its trading day); a running market crosses midnight into the next trading day\n"
               "  --layout L        the simulated market's markets: every market of an installation (exchange,\n"
               "                    the default) or the few the tests use (small)\n"
               "  --addresses FILE  also write the addresses there, as name=value lines\n"
               "  --update-key FILE write the update server's public key (PEM) there\n"
               "  --url-config FILE write the address table (urlconfig.xml) naming the web site's pages there\n"
               "  --account NAME=FILE  a sign-on account whose password is the first line of FILE\n"
               "                    (read at each log-in; other names log in with any password)\n"
               "signals: SIGUSR1/SIGUSR2 take the trade server off the line and back, SIGRTMIN/SIGRTMIN+1 the\n"
               "  quote server (QTERM_QUOTE_SERVER_DOWN=1: it starts off the line)\n");
}

bool ParseNumber(const char* text, unsigned long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

// "HH:MM" as seconds of the day.
bool ParseTimeOfDay(const char* text, long long& out) {
  unsigned h = 0, m = 0;
  char tail = 0;
  if (std::sscanf(text, "%2u:%2u%c", &h, &m, &tail) != 2 || h > 23 || m > 59) return false;
  out = h * 3600LL + m * 60LL;
  return true;
}

// "YYYY-MM-DD" as its midnight (seconds since 1970, the exchange's day read as UTC).
bool ParseDate(const char* text, long long& out) {
  unsigned y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text, "%4u-%2u-%2u%c", &y, &m, &d, &tail) != 3 || y < 1971 || y > 2099 || m < 1 || m > 12 || d < 1 ||
      d > 31)
    return false;
  std::tm tm{};
  tm.tm_year = static_cast<int>(y) - 1900;
  tm.tm_mon = static_cast<int>(m) - 1;
  tm.tm_mday = static_cast<int>(d);
  const time_t t = timegm(&tm);
  std::tm back{};
  gmtime_r(&t, &back);
  if (back.tm_mday != static_cast<int>(d)) return false;  // no such day of the month
  out = static_cast<long long>(t);
  return true;
}

// The file appears whole or not at all: readers poll for it.
bool WriteAtomically(const std::string& file, const std::string& text) {
  const std::string part = file + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!(out << text)) return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  return !ec;
}

// The first line of a file, "" when it cannot be read.
std::string FirstLine(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long stepMs = 1000, seed = peers::QuoteMarket::kDefaultSeed;
  long long atSecond = -1;  // --at: the market's second of the day to start at
  long long atDay = -1;     // --day: the day to start on (its midnight)
  std::string addressFile, updateKeyFile, urlConfigFile;
  peers::QuoteMarket::Layout layout = peers::QuoteMarket::Layout::Exchange;
  std::vector<std::pair<std::string, std::string>> accounts;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--step-ms" && hasValue && ParseNumber(argv[i + 1], stepMs)) {
      ++i;
    } else if (a == "--seed" && hasValue && ParseNumber(argv[i + 1], seed)) {
      ++i;
    } else if (a == "--at" && hasValue && ParseTimeOfDay(argv[i + 1], atSecond)) {
      ++i;
    } else if (a == "--day" && hasValue && ParseDate(argv[i + 1], atDay)) {
      ++i;
    } else if (a == "--update-key" && hasValue) {
      updateKeyFile = argv[++i];
    } else if (a == "--url-config" && hasValue) {
      urlConfigFile = argv[++i];
    } else if (a == "--layout" && hasValue &&
               (std::strcmp(argv[i + 1], "exchange") == 0 || std::strcmp(argv[i + 1], "small") == 0)) {
      layout = std::strcmp(argv[++i], "small") == 0 ? peers::QuoteMarket::Layout::Small
                                                    : peers::QuoteMarket::Layout::Exchange;
    } else if (a == "--addresses" && hasValue) {
      addressFile = argv[++i];
    } else if (a == "--account" && hasValue && std::strchr(argv[i + 1], '=')) {
      const std::string v = argv[++i];
      accounts.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
    } else {
      Usage();
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }

  // ends with whoever started it, even when that one is killed outright
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) return 0;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  struct sigaction trade_sa {};
  trade_sa.sa_handler = OnTradeSignal;
  ::sigaction(SIGUSR1, &trade_sa, nullptr);
  ::sigaction(SIGUSR2, &trade_sa, nullptr);
  g_quoteDownSignal = SIGRTMIN;
  const char* quoteDown = std::getenv("QTERM_QUOTE_SERVER_DOWN");
  g_quoteDown = quoteDown && std::strcmp(quoteDown, "1") == 0 ? 1 : 0;
  struct sigaction quote_sa {};
  quote_sa.sa_handler = OnQuoteSignal;
  ::sigaction(SIGRTMIN, &quote_sa, nullptr);
  ::sigaction(SIGRTMIN + 1, &quote_sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  // the exchange's day and time, or the day and the time of the trading day asked for, from which
  // the market runs on at the clock's pace
  peers::QuoteMarket::Moment start = peers::QuoteMarket::ExchangeNow();
  int64_t offset = 0;
  if (atSecond >= 0 || atDay >= 0) {
    peers::QuoteMarket::Moment at{atDay >= 0 ? static_cast<uint32_t>(atDay) : start.day,
                                  atSecond >= 0 ? static_cast<uint32_t>(atSecond) : start.second};
    // today's time of day on the latest day every market trades; a day asked for, its latest weekday
    if (atSecond >= 0 && atDay < 0)
      at.day = peers::QuoteMarket::LatestDayEveryMarketTrades(at.day);
    else if (atSecond >= 0)
      while ((at.day / 86400 + 4) % 7 == 0 || (at.day / 86400 + 4) % 7 == 6) at.day -= 86400;  // Sunday, Saturday
    offset = static_cast<int64_t>(at.Time()) - static_cast<int64_t>(start.Time());
    start = at;
  }
  const auto marketNow = [offset] {
    return static_cast<uint32_t>(static_cast<int64_t>(peers::QuoteMarket::ExchangeNow().Time()) + offset);
  };
  peers::QuoteServer quotes(seed, layout, start);
  if (layout == peers::QuoteMarket::Layout::Exchange) quotes.Market().AddOptionMarkets();  // the options T-quote's chain
  // the news desk and the site's pages at the market's moment (--at)
  peers::NewsServerPeer news(std::time(nullptr) + offset);
  peers::MessageCentrePeer centre;
  peers::HttpServicePeer signon;
  for (const auto& [name, file] : accounts) signon.AddAccount(name, [file = file] { return FirstLine(file); });
  peers::TradeServer trade;  // the demo commodities, any account, the demo accounts' holdings
  trade.SetQuoteMarket(&quotes.Market());  // and the market's 东湾A股 shares at its prices
  // openings and closes stamped at the market's moment (the exchange's fields back to UTC)
  trade.Simulator().SetClock([marketNow] { return static_cast<std::time_t>(marketNow()) - 8 * 3600; });
  // the sign-on's accounts trade in the simulated mode under their own names
  // the terminal's simulated trading logs in as the user the sign-on names, whatever was typed
  trade.AddDemoAccount(qtstr::FromUtf8(peers::HttpServicePeer::kLoginName));
  for (const auto& [name, file] : accounts) trade.AddDemoAccount(qtstr::FromUtf8(name));
  peers::UpdateServerPeer update;  // an empty signed list: nothing to update
  peers::WebSitePeer web(0, offset);
  web.PublishMarketStatistics(quotes.Market());  // the Hong Kong daily statistics (the exchange layout's)
  web.PublishBourseNotices(quotes.Market());
  web.PublishHongKongFinance(quotes.Market());
  // the F10 items of the market's shares from its own figures
  auto profiles = [&quotes](size_t item, const std::u16string& market, const std::u16string& code) {
    return quotes.ProfileLines(item, peers::Utf8(market), peers::Utf8(code));
  };
  news.SetProfileSource(profiles);
  web.PublishProfiles(profiles);
  if (!quotes.Start() || (g_quoteDown != 0 && !quotes.SetOffLine(true)) || !news.Start() || !centre.Start() || !signon.Start() || !trade.Start() || !update.Start() ||
      !web.Start()) {
    std::fprintf(stderr, "qterm-servers: cannot listen on 127.0.0.1\n");
    return 1;
  }
  // the featured news open as the site's articles; the adverts are its pages
  news.SetSiteBase(web.BaseUrl());
  signon.SetSiteBase(web.BaseUrl());
  const std::string text =
      "quote=127.0.0.1:" + std::to_string(quotes.Port()) + "\nnews=127.0.0.1:" + std::to_string(news.Port()) +
      "\ncentre=127.0.0.1:" + std::to_string(centre.Port()) + "\nsignon=" + signon.BaseUrl() +
      "\ntrade=127.0.0.1:" + std::to_string(trade.Port()) + "\nupdate=" + update.ListUrl() + "\nweb=" +
      web.BaseUrl() + "\n";
  update.Publish();
  if (!urlConfigFile.empty() && !WriteAtomically(urlConfigFile, peers::WebSitePeer::UrlConfigXml(web.BaseUrl()))) {
    std::fprintf(stderr, "qterm-servers: cannot write %s\n", urlConfigFile.c_str());
    return 1;
  }
  if (!updateKeyFile.empty() && !WriteAtomically(updateKeyFile, update.PublicKeyPem())) {
    std::fprintf(stderr, "qterm-servers: cannot write %s\n", updateKeyFile.c_str());
    return 1;
  }
  if (!addressFile.empty() && !WriteAtomically(addressFile, text)) {
    std::fprintf(stderr, "qterm-servers: cannot write %s\n", addressFile.c_str());
    return 1;
  }
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);

  bool tradeDown = false;
  const auto followSignals = [&] {
    if ((g_quoteDown != 0) != quotes.OffLine() && !quotes.SetOffLine(g_quoteDown != 0)) {
      std::fprintf(stderr, "qterm-servers: the quote server cannot listen on 127.0.0.1:%u again\n",
                   static_cast<unsigned>(quotes.Port()));
      g_quoteDown = 1;  // off the line until the next SIGRTMIN+1
    }
    if ((g_tradeDown != 0) == tradeDown) return;
    tradeDown = g_tradeDown != 0;
    trade.SetDropOnAccept(tradeDown);
    if (tradeDown) trade.CloseClients();
  };
  auto next = std::chrono::steady_clock::now();
  while (!g_stop) {
    followSignals();
    if (stepMs == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
    next += std::chrono::milliseconds(stepMs);
    while (!g_stop && std::chrono::steady_clock::now() < next) {  // answers a signal within 50 ms
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(next - std::chrono::steady_clock::now(),
                                                                                std::chrono::milliseconds(50)));
      followSignals();
    }
    if (!g_stop) {
      const uint32_t day = quotes.Market().Today(), before = quotes.Market().Now();
      quotes.StepMarketTo(marketNow());
      // a new trading day, the day before's Hong Kong statistics among them, and today's after the close
      const uint32_t done = day + peers::WebSitePeer::kHongKongDayDone;
      if (quotes.Market().Today() != day || (before < done && quotes.Market().Now() >= done))
        web.PublishMarketStatistics(quotes.Market());
      news.PublishDue(std::time(nullptr) + offset);
    }
  }
  web.Stop();
  trade.Stop();
  signon.Stop();
  centre.Stop();
  news.Stop();
  quotes.Stop();
  return 0;
}
