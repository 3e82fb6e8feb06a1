// The quote server's news and pages: announcements, profiles and fund holdings.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

std::string QuoteServer::FundHoldFile() const {
  static const char* const kFunds[] = {"松禾成长", "青岚价值", "澄湖稳健", "蓝屿优选", "禾川红利", "墨溪精选",
                                       "岭望动力", "云栖蓝筹", "星澜回报", "石泉均衡", "松禾远见", "青岚领航"};
  // every share (report type 1) is held by two to twelve funds, the first the most: each holding a
  // part of its float in whole hundreds, its company ratio the holding over the total shares, the
  // fund's own ratio the holding's value at the close over a fund of some billions, its listed share
  // the holding over all the holdings listed
  std::string text;
  for (const SimMerch& m : market_->Merchs()) {
    const SimMarket* mk = market_->FindMarket(m.market);
    if (m.kind != SimKind::Stock || !mk || mk->reportType != 1) continue;
    const SimFinance f = market_->Finance(m.index);
    if (f.totalShares <= 0 || f.circulatingShares <= 0) continue;
    const double close = market_->Quote(m.index).prevClose;
    const int funds = 2 + static_cast<int>(m.index % 11);
    std::vector<double> holds;
    for (int k = 0; k < funds; ++k) {
      const double part = 0.002 * (funds - k) + 0.0005 * static_cast<double>((m.index + k) % 3);
      holds.push_back(std::max(100.0, std::round(f.circulatingShares * part / 100.0) * 100.0));
    }
    double listed = 0;
    for (double h : holds) listed += h;
    for (int k = 0; k < funds; ++k) {
      const double hold = holds[static_cast<size_t>(k)];
      const double before = std::max(100.0, std::round(hold * (0.8 + 0.05 * ((m.index + k) % 9)) / 100.0) * 100.0);
      const double assets = 2e9 + 5e8 * static_cast<double>((m.index * 7 + k) % 13);
      char line[200];
      std::snprintf(line, sizeof line, "%u,%s,%s基金,%.0f,%.6f,%.6f,%.0f,%.6f\n", m.market, m.code.c_str(),
                    kFunds[(m.index + k) % 12], hold, hold / f.totalShares, std::min(0.1, hold * close / assets), before,
                    hold / listed);
      text += line;
    }
  }
  return ToGbk(text);
}

namespace {

std::string Fixed(double v, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

// a count or an amount in 亿 from a hundred million on, in 万 below
std::string Large(double v, const char* unit) {
  return std::fabs(v) >= 1e8 ? Fixed(v / 1e8, 2) + " 亿" + unit : Fixed(v / 1e4, 2) + " 万" + unit;
}

}  // namespace

std::vector<std::string> QuoteServer::ProfileLines(size_t item, const std::string& market, const std::string& code) const {
  const SimMerch* m = market_->Find(static_cast<uint16_t>(std::atoi(market.c_str())), code);
  if (!m) return {};
  const SimMarket* mk = market_->FindMarket(m->market);
  const bool share = m->kind == SimKind::Stock && mk && mk->reportType == 1;
  const bool hongKong = m->kind == SimKind::HongKong && m->financeKind != 0;
  if (!share && !hongKong) return {};
  const SimFinance f = market_->Finance(m->index);
  if (f.totalShares <= 0) return {};
  // the industry of the block file (a Hong Kong company's from its name)
  std::string industry = "综合";
  if (share) {
    for (const LogicBlockEntry& b : LogicBlocks())
      if (b.id / 100 == 81 && std::find(b.members.begin(), b.members.end(), m) != b.members.end()) {
        industry = b.name;
        break;
      }
  } else {
    for (const char* tail : {"地产", "置业", "银行", "保险", "能源", "航运", "电讯"})
      if (m->name.find(tail) != std::string::npos) industry = tail == std::string("置业") ? "地产" : tail;
  }
  const char* money = hongKong ? "港元" : "元";
  // the year's earnings are its finance record's per share over its total shares
  const double eps = share ? (f.slots.count(15) ? f.slots.at(15) : 0.f) : (f.slots.count(14) ? f.slots.at(14) : 0.f);
  const double profit = eps * f.totalShares;
  const uint64_t h = std::hash<std::string>{}(market + ":" + code);
  const double margin = 0.05 + static_cast<double>(h % 15) / 100.0;  // net profit over revenue
  const double revenue = profit / margin;
  static const char* const kPlaces[] = {"东湾市", "南港市", "北辰市", "青峦市", "云岭市"};
  switch (item) {
    case 0:
      return {"证券代码：" + code, "所属行业：" + industry, std::string("注册地：") + kPlaces[(h >> 8) % std::size(kPlaces)],
              "上市日期：" + std::to_string(1995 + h % 20) + "-0" + std::to_string(1 + h % 9) + "-1" + std::to_string(h % 10)};
    case 1:
      return {"股东户数：" + std::to_string(20000 + h % 180000) + " 户",
              "前十大股东合计持股：" + Fixed(30 + static_cast<double>(h % 450) / 10.0, 2) + "%",
              "总股本：" + Large(f.totalShares, "股"), "流通股：" + Large(f.circulatingShares, "股")};
    case 2:
      return {"主营业务收入：" + Large(revenue, money), "毛利率：" + Fixed(margin * 100 + 10 + static_cast<double>(h % 200) / 10.0, 2) + "%",
              "主营构成：主营产品 " + std::to_string(60 + h % 30) + "%，其他业务 " + std::to_string(40 - h % 30) + "%"};
    case 3:
      return {"每股收益：" + Fixed(eps, 3) + " " + money, "每股净资产：" + Fixed(f.netAssetsPerShare, 2) + " " + money,
              "营业收入：" + Large(revenue, money), "净利润：" + Large(profit, money),
              "净资产收益率：" + Fixed(f.netAssetsPerShare > 0 ? eps / f.netAssetsPerShare * 100 : 0, 2) + "%"};
    case 4: {
      // the cash paid of the ex-rights records, the last of them first
      double per10 = 0, paid = 0;
      for (const SimExRight& x : market_->ExRights(m->index))
        if (x.cashDividend > 0) {
          per10 = x.cashDividend / 1000.0;
          paid += per10 / 10.0 * f.totalShares;
        }
      if (per10 <= 0) return {"最近一次分红：无", "上市以来累计分红：0.00 " + std::string(money)};
      return {"最近一次分红：每10股派 " + Fixed(per10, 1) + " " + money + "（含税）", "上市以来累计分红：" + Large(paid, money)};
    }
    default: return {};
  }
}

bool QuoteServer::AnswerNewsPages(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const QuoteRequest& r = rq.r;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 156: case 157: {
      const SimMerch* m = rq.MerchAt(r.body, 0, 16);
      if (!m) break;
      const std::string text = ToGbk((c == 156 ? "公告: " : "简介: ") + m->name);
      QuoteBody b;
      PutKey(b, *m);
      if (c == 156)
        b.F64(mk.Now()).I16(1);
      else
        b.Zero(16);
      b.U32(static_cast<uint32_t>(text.size())).Bytes(text);
      rq.Reply(c, b.Str());
      return true;
    }
    case 3000: {
      rq.in.U16();
      const uint32_t value = rq.in.U32();
      const std::string data = FundHoldFile();
      rq.Reply(3000, QuoteBody().Zero(2).U32(value).U32(static_cast<uint32_t>(data.size())).Bytes(data).Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
