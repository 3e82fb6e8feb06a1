// The quote server's news and pages: announcements, profiles and fund holdings.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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
