// The quote server's calendar and sessions: the market list's trading calendar and the sessions answer.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

std::vector<uint32_t> QuoteServer::Calendar(uint16_t market) const {
  // the market's own open days (none on its holidays)
  std::vector<uint32_t> days = market_->RecentTradingDays(market);
  for (uint32_t d = market_->Today() + 86400, added = 0; added < kCalendarAhead; d += 86400) {
    if (!market_->OpenOn(market, d)) continue;
    days.push_back(d);
    days.erase(days.begin());  // the record holds twelve days
    ++added;
  }
  return days;
}

bool QuoteServer::AnswerCalendar(Answering& rq) {
  const uint16_t c = rq.r.command;
  switch (c) {
    case 57: {
      // a timetable for each market of futures, named by the market's id (the futures' merch field
      // 20): every day (kind 9) its start, its last close and its sessions, as the market trades them
      // (a night session, and a day that starts with it, from the evening before: negative seconds)
      QuoteBody b;
      for (const SimMarket& mk : market_->Markets()) {
        const std::vector<const SimMerch*> merchs = market_->MerchsOf(mk.id);
        if (mk.sessions.empty() || std::none_of(merchs.begin(), merchs.end(), [](const SimMerch* m) {
              return m->kind == SimKind::Future;
            }))
          continue;
        b.U32(TradeTimeIdOf(mk.id)).Zero(8).U8(1);
        const uint32_t close = mk.sessions.back().close;
        auto evening = [](uint32_t second) { return static_cast<uint32_t>(static_cast<int32_t>(second) - 86400); };
        b.U8(9).U32(mk.dayStart > close ? evening(mk.dayStart) : mk.dayStart).U32(close);
        b.U8(static_cast<uint8_t>(mk.sessions.size())).Zero(8);
        for (const SimSession& session : mk.sessions)
          b.U32(session.close < session.open ? evening(session.open) : session.open).U32(session.close);
      }
      rq.Reply(57, b.Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
