// The quote server's calendar and sessions: the market list's trading calendar and the sessions answer.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

std::vector<uint32_t> QuoteServer::Calendar() const {
  std::vector<uint32_t> days = market_->RecentTradingDays();
  for (uint32_t d = market_->Today() + 86400, added = 0; added < kCalendarAhead; d += 86400) {
    const uint32_t weekday = (d / 86400 + 4) % 7;  // 0 Sunday
    if (weekday == 0 || weekday == 6) continue;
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
      QuoteBody b;
      b.U32(7).Zero(8).U8(2);
      b.U8(1).U32(73800).U32(55800).U8(2).Zero(8).U32(75600).U32(9000).U32(32400).U32(36900);
      b.U8(9).U32(32400).U32(55800).U8(1).Zero(8).U32(34200).U32(41400);
      rq.Reply(57, b.Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
