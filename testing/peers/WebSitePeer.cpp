/*
 * Serves the web pages the terminal opens: news, stock profiles, calendars, exchange notices, Hong
 * Kong finance and help. The constructor registers the basic pages through AddPages; the Publish
 * methods then register pages that need a QuoteMarket or a profile source, some under paths
 * AddPages already uses. Page builders return HTML text, and Page wraps it in the common frame.
 * The bourse and Hong Kong handlers keep a reference to the market and compute at each request,
 * while the statistics files are computed once when published. Page time is now_ if set, else the
 * clock plus shift_.
 */
#include "WebSitePeer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NewsServerPeer.h"
#include "market/Holidays.h"

namespace peers {

namespace {

// Works character by character on the input, so the ampersands it writes are not escaped again,
// while "&lt;" in the input becomes "&amp;lt;" and shows as typed. UTF-8 bytes pass unchanged. The
// quotes are covered too, so the result also fits inside an attribute.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The page calls the bridge's "GetUser" and shows who the terminal says is signed on.
constexpr char kBridgeScript[] =
    "<script>\n"
    "function executeJSCallback(reply) {\n"
    "  new Image().src = '/bridge/answer?r=' + encodeURIComponent(reply);\n"
    "  var shown = reply;\n"
    "  try {\n"
    "    var user = JSON.parse(JSON.parse(reply).payload.result.data);\n"
    "    shown = (user.nickName || '') + '（' + (user.loginName || '') + '）';\n"
    "  } catch (e) {}\n"
    "  document.getElementById('bridge').textContent = '当前用户：' + shown;\n"
    "}\n"
    "if (typeof executeNative === 'function')\n"
    "  executeNative(JSON.stringify({ id: 'site-user', payload: { command: 'msg', content: 'GetUser', params: {} } }));\n"
    "else document.getElementById('bridge').textContent = '（未在终端中打开）';\n"
    "</script>\n";

// A query value as it goes into an address (letters, digits and "-._~" as they are).
std::string QueryText(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned on purpose: isalnum is undefined for negative values, and c >> 4 must be an index
  // from 0 to 15. A UTF-8 character gives one escape per byte, so "中" becomes %E4%B8%AD.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return out;
}

// Escapes the title itself but inserts the body as it is, so a caller must escape any outside text
// it puts into the body and must not escape the title.
std::string Page(const std::string& title, const std::string& body, bool bridge = false) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + Escape(title) +
      "</title>\n<style>body{background:#1e2428;color:#dfe3e6;font:14px sans-serif;margin:12px}"
      "h1{font-size:18px;color:#f0c020;margin:4px 0 10px}h2{font-size:15px;color:#7fb8ff;margin:12px 0 6px}"
      "a{color:#dfe3e6;text-decoration:none}a:hover{color:#f0c020}table{border-collapse:collapse}"
      "td,th{border:1px solid #3a4248;padding:3px 8px}th{color:#9aa4ab;font-weight:normal}"
      "li{margin:3px 0}.time{color:#9aa4ab;margin-left:8px}.up{color:#ff4040}.down{color:#40c040}"
      "#bridge{color:#9aa4ab;margin-top:12px}</style></head>\n<body>\n<h1>" +
      Escape(title) + "</h1>\n" + body;
  // The div has to precede the script, which looks it up by id as soon as it runs when the page is
  // opened outside the terminal.
  if (bridge) html += "<div id=\"bridge\">当前用户：…</div>\n" + std::string(kBridgeScript);
  return html + "</body></html>\n";
}

HttpAnswer Html(const std::string& html, int status = 200) { return {status, html, "text/html;charset=utf-8"}; }

// Item times read like "2026-12-01 08:30:00"; eleven characters from position 5 leave "12-01
// 08:30". The link carries the item's id, by which the article page finds it again.
std::string NewsList(const std::vector<NewsServerPeer::Item>& items) {
  std::string out = "<ul>\n";
  for (const auto& it : items)
    out += "<li><a href=\"/news/article.html?id=" + std::to_string(it.id) + "\">" + Escape(Utf8(it.title)) +
           "</a><span class=\"time\">" + Utf8(it.time).substr(5, 11) + "</span></li>\n";
  return out + "</ul>\n";
}

// Both categories' newest items, newest first.
std::vector<NewsServerPeer::Item> Latest(std::time_t newest, int count) {
  // Takes the full count from each category, since the newest items may all lie in one of them.
  auto items = NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, count, newest);
  auto more = NewsServerPeer::Items(NewsServerPeer::kFeaturedCategory, 0, count, newest);
  items.insert(items.end(), more.begin(), more.end());
  // Times are fixed-width text with the year first, so comparing strings compares times. On equal
  // times the stable sort leaves comment items before featured ones.
  std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.time > b.time; });
  // The minimum matters: resizing to a larger count would append empty items.
  items.resize(std::min<size_t>(items.size(), static_cast<size_t>(count)));
  return items;
}

std::string F10Page(const HttpRequest& r, const NewsServerPeer::ProfileSource& source = {}) {
  const std::string code = r.QueryValue("code"), market = r.QueryValue("market");
  // Without a code there is nothing to look up, so the page ends here, without the bridge script.
  if (code.empty()) return Page("F10 资料", "<p>未指定证券代码。</p>\n");
  // the news server's F10 items of the merch, one section each
  std::string body;
  const auto& names = NewsServerPeer::F10ItemNames();
  for (size_t i = 0; i < names.size(); ++i) {
    body += "<h2>" + names[i] + "</h2>\n<table>\n";
    std::vector<std::string> lines =
        source ? source(i, peers::U16(market), peers::U16(code)) : std::vector<std::string>();
    // The built-in lines step in item by item: when no source was given, and also when the source
    // has nothing for this one item.
    if (lines.empty()) lines = NewsServerPeer::F10Lines(i, peers::U16(market), peers::U16(code));
    for (const std::string& line : lines) {
      // The full-width colon takes three bytes in UTF-8, hence the + 3 below: in "行业：银行" it is
      // found at byte 6 and the value starts at byte 9. The first colon splits the line, later
      // ones stay in the value, and a line without one fills both columns.
      const size_t colon = line.find("：");
      body += colon == std::string::npos
                  ? "<tr><td colspan=\"2\">" + Escape(line) + "</td></tr>\n"
                  : "<tr><th>" + Escape(line.substr(0, colon)) + "</th><td>" + Escape(line.substr(colon + 3)) +
                        "</td></tr>\n";
    }
    body += "</table>\n";
  }
  // as a user's F10 page, one that leads on: the merch's related news
  body += "<p><a href=\"/f10/related.html?market=" + QueryText(market) + "&amp;code=" + QueryText(code) +
          "\">个股关联资讯</a></p>\n";
  body += "<p class=\"time\">资料仅供参考，以公司公告为准。</p>\n";
  return Page("F10 资料 " + code, body, true);
}

// The economic calendar of the market's day: an event's published value shows from its time on
// (exchange time), "待公布" before it.
std::string CalendarPage(std::time_t now) {
  struct Event {
    const char* time;
    const char* region;
    const char* name;
    const char* before;
    const char* forecast;
    const char* actual;
    int stars;
  };
  static const Event kEvents[] = {
      {"09:30", "东湾", "东湾制造业景气指数", "50.2", "50.4", "50.6", 3},
      {"10:00", "东湾", "东湾社会消费品零售总额同比", "4.8%", "5.0%", "5.1%", 2},
      {"11:30", "南港", "南港出口同比", "3.2%", "2.8%", "2.5%", 2},
      {"14:00", "东湾", "东湾央行公开市场操作", "—", "—", "净投放 500 亿元", 3},
      {"16:00", "北辰", "北辰消费者信心指数", "98.1", "98.6", "98.9", 1},
      {"20:30", "西岭", "西岭非农就业人数(万人)", "18.7", "17.5", "16.9", 3},
      {"22:00", "西岭", "西岭服务业景气指数", "52.7", "52.3", "52.0", 2},
  };
  const std::time_t day = NewsServerPeer::MarketDayStartOf(now);
  const std::string date = NewsServerPeer::MarketDate(now);
  std::string body = "<p>" + date + "</p>\n<table>\n<tr><th>时间</th><th>地区</th><th>事件</th><th>重要性</th>"
                     "<th>前值</th><th>预测</th><th>公布</th></tr>\n";
  for (const Event& e : kEvents) {
    std::string stars;
    for (int i = 0; i < e.stars; ++i) stars += "★";
    // atoi stops at the colon, and the minutes start at character 3, so times must be written
    // "HH:MM" with two digits each. "09:30" gives 9 * 3600 + 30 * 60 = 34200 seconds after the
    // start of the market's day.
    const std::time_t at = day + std::atoi(e.time) * 3600 + std::atoi(e.time + 3) * 60;
    // An event whose time is exactly now already counts as published.
    body += std::string("<tr><td>") + e.time + "</td><td>" + e.region + "</td><td>" + e.name + "</td><td>" + stars +
            "</td><td>" + e.before + "</td><td>" + e.forecast + "</td><td>" + (at <= now ? e.actual : "待公布") +
            "</td></tr>\n";
  }
  return Page("财经日历", body + "</table>\n");
}

// The expert commentary: the desk's comment items, each under the analyst who wrote it,
// with the view taken.
std::string ExpertNewsPage(std::time_t newest) {
  static const char* const kExperts[] = {"林远舟", "程砚秋", "苏望川", "顾清和", "沈若岚", "陆知行"};
  static const char* const kViews[] = {"看多", "中性", "看空", "看多", "中性"};
  const auto items = NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 16, newest);
  std::string body = "<p>" + NewsServerPeer::MarketDate(newest) + " 分析师观点</p>\n<table>\n"
                     "<tr><th>时间</th><th>分析师</th><th>观点</th><th>标题</th></tr>\n";
  for (size_t i = 0; i < items.size(); ++i) {
    // The view hangs on the item's id, so an item keeps it from one request to the next. The
    // analyst hangs on the row and can change when newer items push it down. The divisors 5 and 6
    // are the lengths of the two tables and must change with them.
    const char* view = kViews[static_cast<size_t>(items[i].id) % 5];
    // The "up" class is red and "down" is green, as is usual for Chinese markets; the neutral view
    // gets no colour.
    const std::string cls = std::strcmp(view, "看多") == 0 ? " class=\"up\"" : std::strcmp(view, "看空") == 0 ? " class=\"down\"" : "";
    body += "<tr><td>" + Utf8(items[i].time).substr(11, 5) + "</td><td>" + kExperts[i % 6] + "</td><td" + cls + ">" +
            view + "</td><td><a href=\"/news/article.html?id=" + std::to_string(items[i].id) + "\">" +
            Escape(Utf8(items[i].title)) + "</a></td></tr>\n";
  }
  return Page("专家资讯", body + "</table>\n<p class=\"time\">观点仅代表分析师个人意见，不构成投资建议。</p>\n");
}

// The world's economic indicators: the latest figure of each region's main series
// beside the previous one, and when each was published.
std::string EconomicIndicatorsPage(std::time_t newest) {
  // The figures are text so that they appear as written ("0.50", not "0.5"); they are parsed just
  // to work out the change. daysAgo counts back from the day of the newest item, so the dates move
  // along with it.
  struct Indicator {
    const char* region;
    const char* name;
    const char* latest;
    const char* before;
    const char* unit;
    int daysAgo;
  };
  static const Indicator kIndicators[] = {
      {"东湾", "国内生产总值同比", "5.1", "4.9", "%", 48},     {"东湾", "居民消费价格指数同比", "0.8", "0.6", "%", 9},
      {"东湾", "工业增加值同比", "5.6", "5.3", "%", 5},        {"东湾", "制造业景气指数", "50.6", "50.2", "", 0},
      {"东湾", "城镇调查失业率", "5.0", "5.1", "%", 5},        {"南港", "出口同比", "2.5", "3.2", "%", 0},
      {"南港", "零售业总销货价值同比", "-1.2", "0.4", "%", 14}, {"南港", "失业率", "3.1", "3.0", "%", 18},
      {"北辰", "消费者信心指数", "98.1", "97.4", "", 30},      {"北辰", "工矿业生产指数环比", "0.7", "-0.3", "%", 12},
      {"北辰", "基准利率", "0.50", "0.50", "%", 40},           {"西岭", "非农就业人数", "18.7", "15.3", "万人", 13},
      {"西岭", "失业率", "4.1", "4.2", "%", 13},               {"西岭", "核心个人消费支出物价指数同比", "2.6", "2.7", "%", 20},
      {"西岭", "联邦基金目标利率上限", "4.50", "4.75", "%", 3}, {"西岭", "服务业景气指数", "52.7", "51.9", "", 15},
      {"北海", "国内生产总值环比", "0.3", "0.2", "%", 50},     {"北海", "调和消费者物价指数同比", "2.2", "2.0", "%", 17},
  };
  // Cuts to midnight UTC, so that stepping back by whole days of 86400 seconds does not depend on
  // the time of day.
  const std::time_t day = newest - newest % 86400;
  std::string body = "<table>\n<tr><th>地区</th><th>指标</th><th>最新</th><th>前值</th><th>变动</th><th>公布日期</th></tr>\n";
  for (const Indicator& i : kIndicators) {
    const double change = std::atof(i.latest) - std::atof(i.before);
    char delta[32];
    // The sign is always printed and two decimals hide the binary remainder: 5.1 against 4.9 shows
    // "+0.20". Two equal texts parse to equal numbers, so 0.50 against 0.50 is exactly zero, shows
    // "+0.00" and gets no colour.
    std::snprintf(delta, sizeof delta, "%+.2f", change);
    const std::string cls = change > 0 ? " class=\"up\"" : change < 0 ? " class=\"down\"" : "";
    body += std::string("<tr><td>") + i.region + "</td><td>" + i.name + "</td><td" + cls + ">" + i.latest + i.unit +
            "</td><td>" + i.before + i.unit + "</td><td" + cls + ">" + delta + "</td><td>" +
            NewsServerPeer::MarketDate(day - static_cast<std::time_t>(i.daysAgo) * 86400) + "</td></tr>\n";
  }
  return Page("世界经济指标", body + "</table>\n");
}

// The markets' days off from the market's day on: each region's holidays of the year,
// the next ones first.
std::string HolidaysPage(std::time_t newest) {
  const std::string today = NewsServerPeer::MarketDate(newest);
  const int year = std::atoi(today.substr(0, 4).c_str());
  struct Row {
    std::string date;
    const SimHoliday* h;
    const char* exchange;
  };
  std::vector<Row> rows;
  // a row for each exchange its region's holiday closes
  for (int y : {year, year + 1})
    for (const SimHoliday& h : HolidayTable()) {
      char date[16];
      // Zero-padded, year first, so that the text comparisons below order the dates correctly:
      // "2026-02-01" sorts before "2026-10-01", which "2026-2-1" would not.
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, h.month, h.day);
      // A holiday falling today is still listed.
      if (date >= today)
        for (const SimExchange& e : ExchangeTable())
          if (std::string(e.region) == h.region) rows.push_back({date, &h, e.name});
    }
  // Stable, so rows of the same date keep the order of the holiday and exchange tables.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.date < b.date; });
  // At most 24 rows; the minimum keeps resize from adding rows whose holiday pointer is null.
  rows.resize(std::min<size_t>(rows.size(), 24));
  std::string body = "<p>自 " + today + " 起的休市安排</p>\n<table>\n"
                     "<tr><th>日期</th><th>地区</th><th>市场</th><th>节日</th><th>休市天数</th><th>安排</th></tr>\n";
  for (const Row& r : rows)
    body += "<tr><td>" + r.date + "</td><td>" + r.h->region + "</td><td>" + r.exchange + "</td><td>" + r.h->name +
            "</td><td>" + std::to_string(r.h->days) + "</td><td>" + (r.h->days > 1 ? "全天休市，节后首日照常开市" : "全天休市") +
            "</td></tr>\n";
  return Page("国际休假表", body + "</table>\n");
}

// The capital-flow page: the terminal hands it the merch's figures (executeJS with
// "getCapitalInflowData") and it draws the buy and sell comparison, the orders by size
// and the net inflow of each size (a net of no whole unit unsigned).
constexpr char kCapitalFlowBody[] =
    "<style>.bar{height:14px;display:inline-block;vertical-align:middle}.buy{background:#e04040}"
    ".sell{background:#30b040}td.num{text-align:right;min-width:90px}#flow table{width:100%}"
    "#flow td{padding:5px 8px}</style>\n"
    "<div id=\"flow\"><p id=\"state\">正在读取资金流向数据…</p></div>\n"
    "<script>\n"
    "function esc(t) { return String(t).replace(/[&<>\"']/g, function(c) { return '&#' + c.charCodeAt(0) + ';'; }); }\n"
    "function bar(cls, part, whole) {\n"
    "  var w = whole > 0 ? Math.max(2, Math.round(300 * part / whole)) : 2;\n"
    "  return '<span class=\"bar ' + cls + '\" style=\"width:' + w + 'px\"></span>';\n"
    "}\n"
    "function getCapitalInflowData(d) {\n"
    "  var c = (d.TradeComparison || [{}])[0], buy = +c.BuyAmount || 0, sell = +c.SellAmount || 0;\n"
    "  var h = '<h2>' + esc(d.Period || '') + '买卖对比</h2><table><tr><th>买入</th><td class=\"num up\">' + esc(c.BuyAmount) +\n"
    "    ' ' + esc(c.type || '') + '</td><td>' + bar('buy', buy, buy + sell) + '</td></tr><tr><th>卖出</th>' +\n"
    "    '<td class=\"num down\">' + esc(c.SellAmount) + ' ' + esc(c.type || '') + '</td><td>' + bar('sell', sell, buy + sell) +\n"
    "    '</td></tr></table>';\n"
    "  var rows = d.TransactionDetails || [], most = 0;\n"
    "  rows.forEach(function(r) { most = Math.max(most, +r.buy || 0, +r.sell || 0); });\n"
    "  h += '<h2>成交明细</h2><table><tr><th>单别</th><th>买入</th><th></th><th>卖出</th><th></th></tr>';\n"
    "  rows.forEach(function(r) {\n"
    "    h += '<tr><td>' + esc(r.name) + '</td><td class=\"num up\">' + esc(r.buy) + ' ' + esc(r.type || '') + '</td><td>' +\n"
    "      bar('buy', +r.buy || 0, most) + '</td><td class=\"num down\">' + esc(r.sell) + ' ' + esc(r.type || '') +\n"
    "      '</td><td>' + bar('sell', +r.sell || 0, most) + '</td></tr>';\n"
    "  });\n"
    "  h += '</table><h2>资金净流入</h2><table>';\n"
    "  (d.TradePureValue || []).forEach(function(r) {\n"
    "    var up = +r.PositiveNumber === 1, none = !(+r.value);\n"
    "    h += '<tr><td>' + esc(r.name) + '</td><td class=\"num ' + (none ? '' : up ? 'up' : 'down') + '\">' +\n"
    "      (up || none ? '' : '-') +\n"
    "      esc(r.value) + ' ' + esc(r.type || '') + '</td><td>' + (none ? '' : bar(up ? 'buy' : 'sell', +r.value, +r.max || 0)) +\n"
    "      '</td></tr>';\n"
    "  });\n"
    "  document.getElementById('flow').innerHTML = h + '</table>';\n"
    "}\n"
    "function updateUserConfig(c) {}\n"
    "function executeJS(text) {\n"
    "  var call = JSON.parse(text), p = call.payload || {};\n"
    "  if (p.name === 'getCapitalInflowData') getCapitalInflowData(p.params || {});\n"
    "  else if (p.name === 'updateUserConfig') updateUserConfig(p.params || {});\n"
    "}\n"
    "</script>\n";

// The help centre's page: how the terminal is used.
std::string HelpPage() {
  struct Key {
    const char* key;
    const char* what;
  };
  static const Key kKeys[] = {
      {"F1", "分笔成交明细"}, {"F2", "分价表"},       {"F3", "东湾综指走势"},   {"F4", "南岸成指走势"},
      {"F5", "分时走势与K线切换"}, {"F6", "自选股"}, {"F10", "个股背景资料"}, {"F12", "委托交易"},
  };
  std::string body =
      "<h2>键盘精灵</h2>\n<p>在任意窗口直接键入证券代码、名称拼音首字母或指标名称，"
      "在弹出的列表中选择后按回车即可打开。键入 06 打开自选股，61 打开涨幅排行，"
      "81 打开综合排名，18 打开投资日记。</p>\n<h2>快捷键</h2>\n<table>\n<tr><th>按键</th><th>功能</th></tr>\n";
  for (const Key& k : kKeys) body += std::string("<tr><td>") + k.key + "</td><td>" + k.what + "</td></tr>\n";
  body +=
      "</table>\n<h2>屏幕</h2>\n<p>“系统设置”菜单中可新设、开启、另存和删除自己的屏幕，"
      "并可把当前屏幕设为启动屏幕；系统自带的屏幕不能删除。</p>\n"
      "<h2>插入内容</h2>\n<p>在视图上点右键，选择“插入内容”可在当前屏幕加入其他视图，"
      "选择“关闭内容”将其移去。</p>\n<p class=\"time\">如有疑问，请咨询客服热线 400-000-0000。</p>\n";
  return Page("帮助说明", body);
}

// A picture of the advert: a gold band with a blue stripe on the dark face, as a PNG.
std::string BannerPng() {
  const uint32_t w = 600, h = 90;
  std::string rgb;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      // The limits are exclusive: the band covers x 31 to 569 and y 21 to 69.
      const bool band = y > 20 && y < 70 && x > 30 && x < 570;
      // The stripe is broken into blocks of 40 pixels, every other one blue: x 80 to 119 is blue,
      // 120 to 159 stays gold. It runs from y 41 to 49.
      const bool stripe = band && (x / 40) % 2 == 0 && y > 40 && y < 50;
      // One byte each for red, green and blue, in the order PNG_FORMAT_RGB expects; the rows
      // follow each other without padding.
      rgb += static_cast<char>(stripe ? 0x22 : band ? 0xF0 : 0x1E);
      rgb += static_cast<char>(stripe ? 0x7C : band ? 0xC0 : 0x24);
      rgb += static_cast<char>(stripe ? 0xED : band ? 0x20 : 0x28);
    }
  }
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = w;
  img.height = h;
  img.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call, without a buffer, just reports the size needed; the second one writes. A row
  // stride of 0 means tightly packed rows, here 1800 bytes. If either call fails the picture is
  // empty.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&img, png.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  // Cuts the buffer to the number of bytes really written.
  png.resize(size);
  return png;
}

// 即时新闻: the desk's newest items of both categories with their dates and times.
std::string InstantNewsPage(std::time_t newest) {
  std::string body = "<p>" + NewsServerPeer::MarketDate(newest) + "</p>\n<table>\n<tr><th>时间</th><th>标题</th></tr>\n";
  // Sixteen characters of the time keep the date, hour and minute and drop the seconds.
  for (const auto& it : Latest(newest, 40))
    body += "<tr><td>" + Utf8(it.time).substr(0, 16) + "</td><td><a href=\"/news/article.html?id=" +
            std::to_string(it.id) + "\">" + Escape(Utf8(it.title)) + "</a></td></tr>\n";
  return Page("即时新闻", body + "</table>\n");
}

// Indexed by the same number 0 to 2 that BourseNotices takes as its exchange, so the order is
// fixed.
const char* const kExchanges[] = {"东湾交易所", "南岸交易所", "港联交易所"};

// Takes a day as seconds since 1970 and reads it in UTC, so the machine's time zone cannot move
// the date: 86400 gives "1970-01-02".
std::string DateText(uint32_t day) {
  const std::time_t t = day;
  std::tm d{};
  gmtime_r(&t, &d);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
  return text;
}

}  // namespace

// Derives the notices from the day bars and stores nothing, so the same market state gives the
// same notices. An exchange outside 0 to 2 gives an empty list.
std::vector<WebSitePeer::Notice> WebSitePeer::BourseNotices(const QuoteMarket& market, int exchange) {
  std::vector<Notice> out;
  if (exchange < 0 || exchange > 2) return out;
  // the exchange's listed shares (breed = market id / 1000), the Hong Kong boards for the third
  std::vector<const SimMerch*> listed;
  // Integer division drops the board within the exchange: market id 1 gives 0 and 2002 gives 2.
  // The kind test leaves out everything that is not a share, such as an index.
  for (const SimMerch& m : market.Merchs())
    if (m.market / 1000 == (exchange == 2 ? market.HongKongBreed() : exchange) &&
        (m.kind == SimKind::Stock || m.kind == SimKind::HongKong))
      listed.push_back(&m);
  // a share whose close moved 4 % or more over three trading days: the exchange's notice of the third
  // (the exchange's own days)
  const std::vector<uint32_t> days =
      listed.empty() ? market.RecentTradingDays() : market.RecentTradingDays(listed.front()->market);
  // From the newest day back, so the list comes out newest first without sorting.
  for (auto d = days.rbegin(); d != days.rend(); ++d) {
    for (const SimMerch* m : listed) {
      // Three days' movement needs four closes: the one before the first day and those of the
      // three days.
      const std::vector<SimBar> bars = market.DayBars(m->index, *d, 4);
      // Skips a share with too short a history, one that has no bar on this very day, and one
      // whose first close could not be divided by.
      if (bars.size() < 4 || bars.back().time != *d || bars.front().close <= 0) continue;
      // With closes running from 10.00 to 10.45 the move is 0.045, above the limit, and the notice
      // says "+4.50%". Falls count the same through fabs and keep their minus sign in the text.
      const float move = bars.back().close / bars.front().close - 1.f;
      if (std::fabs(move) < 0.04f) continue;
      char pct[16];
      std::snprintf(pct, sizeof pct, "%+.2f%%", move * 100.f);
      out.push_back({*d, m->market, m->code,
                     m->name + "（" + m->code + "）：关于股票交易异常波动的公告",
                     "本所监测到" + m->name + "（" + m->code + "）" + DateText(*d) + "前连续三个交易日收盘价涨跌幅偏离累计达到" +
                         pct + "，属于股票交易异常波动情形。"});
    }
  }
  return out;
}

void WebSitePeer::PublishBourseNotices(const QuoteMarket& market) {
  // made at each request: the market's days are read when a user asks for them
  SetHandler("/news/bourse.html", [&market](const HttpRequest& r) {
    const std::string id = r.QueryValue("bigmarketid");
    // Accepts exactly one digit from 0 to 2. An empty value, "3" or "01" becomes -1 and is
    // answered with a 404 page, so e can index kExchanges below.
    const int e = id.size() == 1 && id[0] >= '0' && id[0] <= '2' ? id[0] - '0' : -1;
    if (e < 0) return Html(Page("交易所公告", "<p>未指定交易所。</p>\n"), 404);
    std::string body = "<table>\n<tr><th>日期</th><th>公告</th></tr>\n";
    const std::vector<Notice> notices = BourseNotices(market, e);
    for (const Notice& n : notices)
      body += "<tr><td>" + DateText(n.day) + "</td><td>" + Escape(n.title) + "<br><span class=\"time\">" +
              Escape(n.text) + "</span></td></tr>\n";
    if (notices.empty()) body += "<tr><td colspan=\"2\">近期无公告。</td></tr>\n";
    return Html(Page(std::string(kExchanges[e]) + "公告", body + "</table>\n"));
  });
}

void WebSitePeer::PublishProfiles(NewsServerPeer::ProfileSource source) {
  // Registers the path AddPages set up without a source. The source is moved into the handler,
  // which keeps it alive and calls it while serving requests, so whatever it refers to must live
  // as long.
  SetHandler("/show/f10view", [source = std::move(source)](const HttpRequest& r) { return Html(F10Page(r, source)); });
}

std::vector<WebSitePeer::HongKongNotice> WebSitePeer::HongKongNotices(const QuoteMarket& market,
                                                                      const std::string& first) {
  std::vector<HongKongNotice> out;
  const std::vector<uint32_t> days = market.RecentTradingDays(2002);  // the boards' days, today last
  for (uint16_t id : {2002, 2003})
    for (const SimMerch* m : market.MerchsOf(id)) {
      // Leaves out instruments without finance figures before Finance is asked for them; one with
      // figures but no named result period has nothing to announce and is left out below.
      if (m->financeKind == 0) continue;
      const SimFinance f = market.Finance(m->index);
      if (f.results.empty()) continue;
      // A missing slot reads as 0, so its figure prints as 0.000.
      auto slot = [&](int k) { return f.slots.count(k) ? f.slots.at(k) : 0.f; };
      char figures[160];
      std::snprintf(figures, sizeof figures, "：每股盈利 %.3f 港元，每股股息 %.3f 港元", slot(14), slot(20));
      HongKongNotice n;
      // Spreads the notices over the recent days by share index, so that a share keeps its day as
      // long as the day list is the same. With 20 days, index 43 leaves 3 and takes days[16], the
      // fourth newest.
      n.day = days[days.size() - 1 - m->index % days.size()];
      n.code = m->code;
      n.title = m->name + "（" + m->code + "）公布" + f.results + "业绩" + figures;
      out.push_back(n);
    }
  // the newest first, the asked share's before all
  std::stable_sort(out.begin(), out.end(), [&](const HongKongNotice& a, const HongKongNotice& b) {
    // Decides when exactly one of the two belongs to the asked share; otherwise the newer day
    // wins. An empty first matches no listed code and leaves plain date order. Equal days keep the
    // order of the boards.
    if ((a.code == first) != (b.code == first)) return a.code == first;
    return a.day > b.day;
  });
  return out;
}

void WebSitePeer::PublishHongKongFinance(const QuoteMarket& market) {
  // made at each request: the figures of the market's day when a user asks
  SetHandler("/news/hk.html", [&market](const HttpRequest& r) {
    const std::string code = r.QueryValue("stockcode");
    // The address names no board, so both Hong Kong boards are tried, 2002 first.
    const SimMerch* m = market.Find(2002, code);
    if (!m) m = market.Find(2003, code);
    std::string body;
    // An unknown share and one without figures both get the short message instead of the table;
    // the notices below appear in either case.
    if (m && m->financeKind != 0) {
      const SimFinance f = market.Finance(m->index);
      auto slot = [&](int k) { return f.slots.count(k) ? f.slots.at(k) : 0.f; };
      auto fixed = [](double v, int digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", digits, v);
        return std::string(text);
      };
      body += "<h2>" + Escape(m->name) + "（" + Escape(m->code) + "）财务摘要</h2>\n<table>\n";
      // Large amounts are shown in Chinese units: the share count is divided by 1e4, so 250000000
      // reads "25000.00 万股", and the market value by 1e8, so 3200000000 reads "32.00 亿港元". Slots
      // without a value show as zero.
      const std::pair<const char*, std::string> rows[] = {
          {"业绩", f.results},
          {"财政年度", f.fiscalYear},
          {"货币", f.currency},
          {"每股盈利", fixed(slot(14), 3) + " 港元"},
          {"每股股息", fixed(slot(20), 3) + " 港元"},
          {"股息率", fixed(slot(65), 2) + "%"},
          {"每股资产净值", fixed(f.netAssetsPerShare, 2) + " 港元"},
          {"总股本", fixed(f.totalShares / 1e4, 2) + " 万股"},
          {"市值", fixed(slot(60) / 1e8, 2) + " 亿港元"},
          {"年内最高", fixed(slot(21), 3)},
          {"年内最低", fixed(slot(22), 3)},
          {"52周变动", fixed(slot(24), 2) + "%"},
      };
      for (const auto& [name, value] : rows)
        body += "<tr><th>" + std::string(name) + "</th><td>" + Escape(value) + "</td></tr>\n";
      body += "</table>\n";
    } else {
      // The code comes straight from the address and goes into the body, which Page does not
      // escape, hence the Escape here.
      body +=
          "<p>" + (code.empty() ? std::string("未指定证券代码。") : "暂无" + Escape(code) + "的财务资料。") + "</p>\n";
    }
    body += "<h2>港股公告</h2>\n<table>\n<tr><th>日期</th><th>公告</th></tr>\n";
    // The asked share's own notices lead the list; for an unknown share the empty text leaves it
    // in date order.
    for (const HongKongNotice& n : HongKongNotices(market, m ? m->code : std::string()))
      body += "<tr><td>" + DateText(n.day) + "</td><td>" + Escape(n.title) + "</td></tr>\n";
    return Html(Page("港股财务资讯", body + "</table>\n"));
  });
}

const std::vector<WebSitePeer::Address>& WebSitePeer::Addresses() { return qinstall::WebAliases(); }

// Kept by hand beside the handlers, so a new path has to be added here too. AddPages serves these
// except "/news/bourse.html", which answers once PublishBourseNotices has run.
const std::vector<std::string>& WebSitePeer::OtherPaths() {
  static const std::vector<std::string> kPaths = {"/show/f10view", "/PCtgweb/newslist/index.html",
                                                  "/news/article.html", "/ad/index.html", "/ad/banner.png",
                                                  "/news/instant.html", "/news/bourse.html"};
  return kPaths;
}

// A now of 0 means the running clock moved by shift; any other value freezes the site at that
// moment, and shift is then ignored.
WebSitePeer::WebSitePeer(std::time_t now, std::time_t shift)
    : HttpServicePeer(Canned::None), now_(now), shift_(shift) {
  AddPages();
}

// Called inside the handlers rather than once at the start, so with the running clock the news
// moves on between requests.
std::time_t WebSitePeer::Newest() const {
  return NewsServerPeer::NewestTime(now_ ? now_ : std::time(nullptr) + shift_);
}

std::string WebSitePeer::UrlConfigXml(const std::string& baseUrl) { return qinstall::UrlConfigXml(baseUrl); }

// Gathers what the bridge script sent back: it requests an image from "/bridge/answer" with the
// terminal's reply as "r". The handler there keeps nothing, so the request log is the one record.
std::vector<std::string> WebSitePeer::BridgeAnswers() const {
  std::vector<std::string> out;
  for (const HttpRequest& r : Requests())
    if (r.path == "/bridge/answer") out.push_back(r.QueryValue("r"));
  return out;
}

// Used as a filter. The records in a day's file follow the order of HongKongBlocks, not the order
// of this list.
const std::vector<int>& WebSitePeer::MarketStatisticsBlocks() {
  static const std::vector<int> kBlocks = {7634, 7700, 7702, 7701};
  return kBlocks;
}

// Gives one record of 24 bytes per block: four 32-bit integers (block id, shares risen, fallen,
// unchanged) and two floats (turnover of the risen, of the fallen). They are copied from memory as
// they lie, so the byte order is the machine's own. A block without countable shares still gets
// its record, with zeros.
std::string WebSitePeer::MarketStatisticsDay(const QuoteMarket& market, uint32_t day) {
  std::string out;
  for (const QuoteMarket::HongKongBlock& blk : market.HongKongBlocks()) {
    if (std::find(MarketStatisticsBlocks().begin(), MarketStatisticsBlocks().end(), blk.id) ==
        MarketStatisticsBlocks().end())
      continue;
    int32_t record[4] = {blk.id, 0, 0, 0};
    float flows[2] = {0.f, 0.f};
    for (const SimMerch* m : blk.members) {
      // the day's bar and the one before it (today's as it stands)
      std::vector<SimBar> bars = market.DayBars(m->index, day, 2);
      // For the running day the last finished bar is fetched separately, with day - 1 as the
      // second before midnight, and the bar as it stands now is put behind it.
      if (day == market.Today()) {
        bars = market.DayBars(m->index, day - 1, 1);
        bars.push_back(market.TodayBar(m->index));
      }
      // A new share without an earlier close, or one that did not trade on the day, counts in none
      // of the three columns.
      if (bars.size() < 2 || bars.back().time != day) continue;
      const float before = bars.front().close, close = bars.back().close;
      // The result is also the index into record: a close of 10.2 after 10.0 gives 1, 9.8 gives 2,
      // an equal one 3. The tolerance keeps tiny float differences from counting as a move.
      const int moved = close > before + 1e-6f ? 1 : close < before - 1e-6f ? 2 : 3;
      ++record[moved];
      // Subtracting 1 turns risen and fallen into flow 0 and 1; the turnover of unchanged shares
      // goes into neither.
      if (moved < 3) flows[moved - 1] += bars.back().amount;
    }
    out.append(reinterpret_cast<const char*>(record), sizeof record);
    out.append(reinterpret_cast<const char*>(flows), sizeof flows);
  }
  return out;
}

// Computes the files now and gives the handlers copies, so later changes in the market show up
// just after another call.
void WebSitePeer::PublishMarketStatistics(const QuoteMarket& market) {
  const std::string base = "/download/marketdata/";
  // the trading days of this month and the last, before today, and today once the Hong Kong market has
  // closed (16:10, after its closing auction; none on its holiday)
  const std::time_t today = market.Today();
  std::tm now{};
  gmtime_r(&today, &now);
  std::tm first = now;
  // In January the month becomes -1, which timegm turns into December of the year before. Clearing
  // the time of day keeps the first day's bar, stamped at midnight, inside the range.
  first.tm_mday = 1, first.tm_mon -= 1, first.tm_hour = first.tm_min = first.tm_sec = 0;
  const uint32_t from = static_cast<uint32_t>(timegm(&first));
  std::vector<uint32_t> days;
  // The first share of board 2002 stands for the whole board's calendar: days on which it has no
  // bar get no file. An empty board leaves no past days.
  if (const std::vector<const SimMerch*> main = market.MerchsOf(2002); !main.empty())
    for (const SimBar& b : market.DayBarsBetween(main.front()->index, from, market.Today() - 1)) days.push_back(b.time);
  if (market.OpenOn(2002, market.Today()) && market.Now() >= market.Today() + kHongKongDayDone &&
      market.Now() < market.Today() + 86400)
    days.push_back(market.Today());
  std::string flag = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files>\n";
  for (uint32_t day : days) {
    const std::time_t t = day;
    std::tm d{};
    gmtime_r(&t, &d);
    char name[40];
    std::snprintf(name, sizeof name, "%04d%02d%02d.dat", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
    const std::string bytes = MarketStatisticsDay(market, day);
    // Taken over the very bytes served and written in decimal, so a client can check its download
    // against the index.
    const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    flag += std::string("<file name=\"") + name + "\" crc32=\"" + std::to_string(crc) + "\"/>\n";
    // The bytes are captured by value, since the loop's variable is gone when a request comes.
    SetHandler(base + name, [bytes](const HttpRequest&) { return HttpAnswer{200, bytes, "application/octet-stream"}; });
  }
  flag += "</files>\n";
  // The index is registered after the files it names, so a client that reads it can already fetch
  // them.
  SetHandler(base + "historyflag.xml", [flag](const HttpRequest&) { return HttpAnswer{200, flag, "text/xml"}; });
}

void WebSitePeer::AddPages() {
  // Wraps a page builder into a handler that answers with status 200 and HTML. Pages that can
  // fail, and answers that are not HTML, call SetHandler directly.
  auto fixed = [this](const std::string& path, std::function<std::string(const HttpRequest&)> page) {
    SetHandler(path, [page = std::move(page)](const HttpRequest& r) { return Html(page(r)); });
  };
  fixed("/show/f10view", [](const HttpRequest& r) { return F10Page(r); });
  fixed("/f10/related.html", [this](const HttpRequest& r) {
    const std::time_t newest = Newest();
    const std::string code = r.QueryValue("code");
    // The code appears in the title alone; the list is the general comment news, the same for
    // every share.
    return Page("关联资讯 " + code,
                NewsList(NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 12, newest)));
  });
  fixed("/news/index.html", [this](const HttpRequest&) {
    const std::time_t newest = Newest();
    return Page("新闻资讯",
                "<h2>精品资讯</h2>\n" +
                    NewsList(NewsServerPeer::Items(NewsServerPeer::kFeaturedCategory, 0, 12, newest)) +
                    "<h2>实时解盘</h2>\n" +
                    NewsList(NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 12, newest)),
                true);
  });
  fixed("/PCtgweb/newslist/index.html",
        [this](const HttpRequest&) {
    const std::time_t newest = Newest(); return Page("资讯列表", NewsList(Latest(newest, 40))); });
  fixed("/news/branch.html", [this](const HttpRequest& r) {
    // The branch id likewise just labels the page and does not filter the items.
    const std::time_t newest = Newest();
    const std::string tree = r.QueryValue("treeID");
    return Page(tree.empty() ? "资讯栏目" : "资讯栏目 " + tree, NewsList(Latest(newest, 20)));
  });
  fixed("/news/stock.html", [this](const HttpRequest& r) {
    const std::time_t newest = Newest();
    const std::string name = r.QueryValue("stockName"), code = r.QueryValue("stockCode");
    return Page(name + (code.empty() ? "" : "（" + code + "）") + "个股资讯",
                NewsList(NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 10, newest)));
  });
  fixed("/news/scroll.html", [this](const HttpRequest&) {
    const std::time_t newest = Newest();
    std::string line;
    for (const auto& it : NewsServerPeer::Items(NewsServerPeer::kCommentCategory, 0, 8, newest))
      line += Escape(Utf8(it.title)) + "　　";
    return Page("滚动资讯", "<marquee scrollamount=\"3\">" + line + "</marquee>\n");
  });
  // General featured news, the page for a site without a market; PublishHongKongFinance registers
  // the same path.
  fixed("/news/hk.html", [this](const HttpRequest&) {
    const std::time_t newest = Newest();
    return Page("港股资讯", NewsList(NewsServerPeer::Items(NewsServerPeer::kFeaturedCategory, 0, 10, newest)));
  });
  SetHandler("/news/article.html", [this](const HttpRequest& r) {
    const std::time_t newest = Newest();
    NewsServerPeer::Item it;
    // A missing or non-numeric id becomes 0 through atoi and is looked up like any other; an id
    // that finds nothing gets the 404 page.
    if (!NewsServerPeer::FindItem(std::atoi(r.QueryValue("id").c_str()), newest, it))
      return Html(Page("资讯", "<p>抱歉，您访问的页面已经失效。</p>\n"), 404);
    std::string body = "<p class=\"time\">" + Utf8(it.time) + "</p>\n";
    std::string text = Utf8(it.body);
    // Cuts the text at blank lines. For "A\n\nB" the first round takes "A" and moves to 3, the
    // second finds no break, takes "B" up to 4 and moves to 6, which ends the loop. Single line
    // breaks stay inside their paragraph.
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\n\n", at);
      if (end == std::string::npos) end = text.size();
      body += "<p>" + Escape(text.substr(at, end - at)) + "</p>\n";
      at = end + 2;
    }
    return Html(Page(Utf8(it.title), body, true));
  });
  fixed("/news/instant.html", [this](const HttpRequest&) { return InstantNewsPage(Newest()); });
  // Passes the current moment and not Newest, because the page compares it with the hour of each
  // event.
  fixed("/calendar/index.html", [this](const HttpRequest&) { return CalendarPage(now_ ? now_ : std::time(nullptr) + shift_); });
  fixed("/help/index.html", [](const HttpRequest&) { return HelpPage(); });
  fixed("/page/newsEx.html", [this](const HttpRequest&) { return ExpertNewsPage(Newest()); });
  fixed("/page/ecoIndicator.html", [this](const HttpRequest&) { return EconomicIndicatorsPage(Newest()); });
  fixed("/page/holidaySkedule.html", [this](const HttpRequest&) { return HolidaysPage(Newest()); });
  fixed("/capitalflow/index.html", [](const HttpRequest&) { return Page("资金流向", kCapitalFlowBody); });
  fixed("/ad/index.html", [](const HttpRequest&) {
    return Page("开户有礼", "<p>即日起在线开户，即享行情终端全部功能体验。</p>\n<p>详情请咨询客服热线 400-000-0000。</p>\n");
  });
  // The picture is drawn once, at registration, and the handler returns the stored bytes.
  SetHandler("/ad/banner.png", [png = BannerPng()](const HttpRequest&) { return HttpAnswer{200, png, "image/png"}; });
  // An empty 204 is enough: the reply travels in the address and is read from the request log by
  // BridgeAnswers.
  SetHandler("/bridge/answer", [](const HttpRequest&) { return HttpAnswer{204, "", ""}; });
  // the other services: a page that says what it is
  for (const Address& a : Addresses()) {
    const std::string path = a.path;
    // rfind with position 0 tests whether the path starts with the prefix. Other aliases are left
    // alone here, so a new one outside these groups needs a handler of its own.
    if (path.rfind("/page/", 0) != 0 && path.rfind("/live/", 0) != 0 && path != "/quant/index.html" && path != "/")
      continue;
    // These have real pages, registered above; without the exception the placeholder would be
    // registered for the same path after them.
    if (path == "/page/newsEx.html" || path == "/page/ecoIndicator.html" || path == "/page/holidaySkedule.html")
      continue;
    const std::string title = a.title;
    // The title is captured as a copy, so the handler does not depend on the loop's variables.
    fixed(path, [title](const HttpRequest&) {
      return Page(title, "<p>" + title + "服务由本机站点提供，当前为演示内容。</p>\n");
    });
  }
}

}  // namespace peers
