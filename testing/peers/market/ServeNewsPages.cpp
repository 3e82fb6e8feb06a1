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
  std::string text;
  for (const SimMerch& m : market_->Merchs()) {
    if (m.kind != SimKind::Stock || m.index % 5 != 0) continue;
    const int funds = 1 + static_cast<int>(m.index / 5 % 12);
    for (int f = 0; f < funds; ++f) {
      char line[160];
      const double hold = 1e6 * (funds - f) + 1000.0 * static_cast<double>(m.index % 97);
      std::snprintf(line, sizeof line, "%u,%s,%s基金,%.0f,%.4f,%.4f,%.0f,%.4f\n", m.market, m.code.c_str(),
                    kFunds[(m.index + f) % 12], hold, 0.001 * (f + 1), 0.002 * (funds - f), hold * 0.9,
                    (funds - f) / (funds * (funds + 1) / 2.0));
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
