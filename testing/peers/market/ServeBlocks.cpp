// The quote server's blocks: the logic-block file, block statistics and rankings, the block plug-in.
#include "QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/ServeCommon.h"

namespace peers {
using namespace serve;

std::string QuoteServer::LogicBlockFile() const { return ToGbk(LogicBlockText()); }

std::string QuoteServer::LogicBlockText() const {
  if (market_->GetLayout() != QuoteMarket::Layout::Exchange) {
    // collections with ids, blocks with and without, a merch in two blocks, a code of no market
    std::string text =
        "[行业板块|801]\n"
        "金融|8101=0:600000,0:600001,1000:000001\n"
        "制造|8102=0:600001,0:600002,0:999999\n"
        "[概念板块|802]\n"
        "新材料=1000:000002,0:600003\n";
    auto range = [](int from, int to) {
      std::string list;
      for (int i = from; i < to; ++i) list += (list.empty() ? "0:" : ",0:") + std::to_string(600000 + i);
      return list;
    };
    text += "[大单板块|76]\n沪市精选|7601=" + range(0, 40) + "\n沪市其他|7602=" + range(40, 60) + "\n";
    return text;
  }
  auto codes = [&](std::initializer_list<uint16_t> markets) {
    std::string list;
    for (uint16_t id : markets)
      for (const SimMerch* m : market_->MerchsOf(id))
        list += (list.empty() ? "" : ",") + std::to_string(id) + ":" + m->code;
    return list;
  };
  std::string text = "[市场分类|2]\n";
  // clang-format off
  const struct { const char* name; int id; std::initializer_list<uint16_t> markets; } classes[] = {
    {"东南A股", 2000, {1, 3, 1001, 1004, 1008}}, {"东湾B股", 2001, {2}},   {"港股主板", 2002, {2002}},
    {"东湾A股", 2003, {1}},                      {"南岸A股", 2004, {1001}}, {"南岸中小", 2005, {1004}},
    {"南岸创业", 2006, {1008}},                  {"东南B股", 2007, {2, 1002}}, {"港股权证", 2010, {2004, 2007}},
    {"南岸B股", 2012, {1002}},                   {"东南债券", 2018, {5, 1006}}, {"东南基金", 2019, {4, 1009}},
    {"东湾科创", 2020, {3}},
  };
  // clang-format on
  for (const auto& c : classes)
    text += std::string(c.name) + "|" + std::to_string(c.id) + "=" + codes(c.markets) + "\n";
  const std::vector<const SimMerch*> a = market_->MerchsOf(1), b = market_->MerchsOf(1001);
  auto pick = [&](size_t from, size_t step) {
    std::string list;
    for (size_t i = from; i < a.size() && i < b.size(); i += step)
      list += (list.empty() ? "" : ",") + std::string("1:") + a[i]->code + ",1001:" + b[i]->code;
    return list;
  };
  // every stock of the A and B markets in one industry, read from its name's tail
  // clang-format off
  const struct { const char* name; int id; std::initializer_list<const char*> tails; } industries[] = {
    {"金融", 8101, {"银行", "证券"}}, {"制造", 8102, {"汽车", "钢铁", "化工"}}, {"能源", 8103, {"能源", "电力"}},
    {"科技", 8104, {"科技"}},         {"地产", 8105, {"地产"}},                 {"医药", 8106, {"医药"}},
  };
  // clang-format on
  text += "[行业板块|801]\n";
  for (const auto& ind : industries) {
    std::string list;
    for (uint16_t id : {1, 2, 3, 1001, 1002, 1004, 1008})
      for (const SimMerch* m : market_->MerchsOf(id))
        for (const char* tail : ind.tails)
          if (m->kind == SimKind::Stock && m->name.find(tail) != std::string::npos) {
            list += (list.empty() ? "" : ",") + std::to_string(id) + ":" + m->code;
            break;
          }
    text += std::string(ind.name) + "|" + std::to_string(ind.id) + "=" + list + "\n";
  }
  text += "[概念板块|802]\n新材料|8201=" + pick(2, 6) + "\n数字经济|8202=" + pick(4, 8) + "\n";
  text += "[地区板块|4]\n东岸|401=" + pick(5, 4) + "\n南岸|402=" + pick(6, 5) + "\n";
  text += "[风格板块|5]\n大盘|501=" + pick(0, 3) + "\n小盘|502=" + pick(1, 4) + "\n";
  // the Hong Kong blocks of the market statistics: the indices' members with the styles, the main
  // board with the big-order blocks (ids 76xx)
  std::string hongKong76;
  for (const QuoteMarket::HongKongBlock& blk : market_->HongKongBlocks()) {
    std::string list;
    for (const SimMerch* m : blk.members) list += (list.empty() ? "" : ",") + std::to_string(m->market) + ":" + m->code;
    (blk.id / 100 == 76 ? hongKong76 : text) += blk.name + "|" + std::to_string(blk.id) + "=" + list + "\n";
  }
  auto first = [&](uint16_t market, size_t from, size_t to) {
    const std::vector<const SimMerch*> all = market_->MerchsOf(market);
    std::string list;
    for (size_t i = from; i < to && i < all.size(); ++i)
      list += (list.empty() ? "" : ",") + std::to_string(market) + ":" + all[i]->code;
    return list;
  };
  text += "[大单板块|76]\n东湾精选|7601=" + first(1, 0, 40) + "\n东湾其他|7602=" + first(1, 40, 60) + "\n";
  text += "南岸精选|7603=" + first(1001, 0, 40) + "\n南岸其他|7604=" + first(1001, 40, 60) + "\n";
  text += "科创精选|7605=" + first(3, 0, 16) + "\n中小精选|7606=" + first(1004, 0, 20) + "\n";
  text += "创业精选|7607=" + first(1008, 0, 20) + "\n东湾B股精选|7608=" + first(2, 0, 12) + "\n";
  text += "南岸B股精选|7609=" + first(1002, 0, 12) + "\n" + hongKong76;
  return text;
}

std::vector<QuoteServer::LogicBlockEntry> QuoteServer::LogicBlocks() const {
  std::vector<LogicBlockEntry> out;
  const std::string text = LogicBlockText();
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t eq = line.find('='), bar = line.find('|');
    if (line.empty() || line[0] == '[' || eq == std::string::npos || bar == std::string::npos || bar > eq) continue;
    LogicBlockEntry b;
    b.name = line.substr(0, bar);
    b.id = std::atoi(line.substr(bar + 1, eq - bar - 1).c_str());
    size_t from = eq + 1;
    while (from < line.size()) {
      size_t comma = line.find(',', from);
      if (comma == std::string::npos) comma = line.size();
      const std::string item = line.substr(from, comma - from);
      from = comma + 1;
      const size_t colon = item.find(':');
      if (colon == std::string::npos) continue;
      if (const SimMerch* m = market_->Find(static_cast<uint16_t>(std::atoi(item.c_str())), item.substr(colon + 1)))
        b.members.push_back(m);
    }
    if (b.id > 0) out.push_back(std::move(b));
  }
  return out;
}

std::string QuoteServer::LogicBlockRecord(const LogicBlockEntry& blk) const {
  // the members' average rise (%) today and over 3, 5 and 10 days (the price now against the close
  // that many trading days before today), the leader's rise, rising and falling counts, the sums
  double sum = 0, sums[3] = {};
  float best = -1e9f, amount = 0.f, volume = 0.f;
  uint32_t up = 0, down = 0;
  std::string leader;
  const uint32_t today = market_->Today();
  const uint32_t spans[3] = {3, 5, 10};
  for (const SimMerch* m : blk.members) {
    const SimQuote q = market_->Quote(m->index);
    const float price = q.last > 0 ? q.last : q.prevClose;
    const float rise = q.prevClose > 0 && q.last > 0 ? (q.last - q.prevClose) / q.prevClose * 100.f : 0.f;
    sum += rise;
    up += rise > 0;
    down += rise < 0;
    amount += q.amount;
    volume += q.volumeTotal;
    if (rise > best) best = rise, leader = m->name;
    const std::vector<SimBar> days = market_->DayBars(m->index, today - 1, 10);
    for (size_t k = 0; k < 3; ++k) {
      const SimBar* from = days.size() >= spans[k] ? &days[days.size() - spans[k]] : days.empty() ? nullptr : &days.front();
      if (from && from->close > 0 && price > 0) sums[k] += (price / from->close - 1.0) * 100.0;
    }
  }
  const double n = blk.members.empty() ? 1.0 : static_cast<double>(blk.members.size());
  QuoteBody b;
  b.U16(60).I16(static_cast<int16_t>(blk.id)).Gbk(leader, 20);
  b.F32(static_cast<float>(sum / n)).F32(blk.members.empty() ? 0.f : best);
  for (double s : sums) b.F32(static_cast<float>(s / n));
  b.U32(up).U32(down).F32(amount).F32(volume);
  return b.Str();
}

bool QuoteServer::AnswerBlocks(Answering& rq) {
  QuoteMarket& mk = rq.mk;
  const QuoteRequest& r = rq.r;
  const uint16_t c = rq.r.command;
  switch (c) {
    case 1001: {
      rq.in.U16();
      QuoteBody b;
      const std::vector<LogicBlockEntry> blocks = LogicBlocks();
      if (!rq.in.Has(2))  // no id asked: every block of the logic-block file
        for (const LogicBlockEntry& blk : blocks) b.Bytes(LogicBlockRecord(blk));
      while (rq.in.Has(2)) {
        // a block of the file from its members; an id of no block gets a record of its own
        const uint16_t id = rq.in.U16();
        auto known = std::find_if(blocks.begin(), blocks.end(), [&](const LogicBlockEntry& e) { return e.id == id; });
        if (known != blocks.end()) {
          b.Bytes(LogicBlockRecord(*known));
          continue;
        }
        b.U16(60).I16(static_cast<int16_t>(id)).Gbk("板块" + std::to_string(id), 20);
        for (int v = 0; v < 5; ++v) b.F32(static_cast<float>(id + v));
        b.U32(id * 2u).U32(id * 3u).F32(0.5f).F32(0.25f);
      }
      rq.Reply(1001, b.Str());
      return true;
    }
    case 1003: {
      rq.in.U16();
      uint8_t kind = rq.in.U8();
      const uint8_t desc = rq.in.U8();
      const uint32_t start = rq.in.U32(), count = rq.in.U32();
      if (kind < 201 || kind > 204) kind = 201;
      QuoteBody b;
      b.I16(0).U8(kind).U8(desc).U32(start).U32(count);
      std::vector<LogicBlockEntry> blocks = LogicBlocks();
      if (blocks.empty()) {
        for (uint32_t i = 0; i < count && i < 50; ++i) b.U16(static_cast<uint16_t>(start + i + 1));
      } else {
        // ranked by the statistic of the kind: 201 rise, 202 leader's rise, 203 rising count, 204 turnover
        std::vector<std::pair<float, int>> ranked;
        for (const LogicBlockEntry& blk : blocks) {
          const std::string rec = LogicBlockRecord(blk);
          auto f32 = [&](size_t off) {
            float v;
            std::memcpy(&v, rec.data() + off, 4);
            return v;
          };
          const float key = kind == 201 ? f32(24) : kind == 202 ? f32(28) : kind == 203 ? static_cast<float>(Le32(rec.data() + 44)) : f32(52);
          ranked.emplace_back(key, blk.id);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [&](const auto& x, const auto& y) { return desc ? x.first > y.first : x.first < y.first; });
        for (uint32_t i = start; i < ranked.size() && i - start < count; ++i) b.U16(static_cast<uint16_t>(ranked[i].second));
      }
      rq.Reply(1003, b.Str());
      return true;
    }
    case 4000: {
      const uint32_t value = rq.in.U32();
      const uint8_t kind = rq.in.U8();
      const uint32_t count = rq.in.U32();
      QuoteBody b;
      b.U32(value ? value : 1).U32(count ? count : 1).U8(2).U8(kind);
      for (size_t at = 9; at + 12 <= r.body.size(); at += 12)
        b.Zero(4).U16(Le16(r.body.data() + at)).Field(FieldText(r.body.data() + at + 2, 10), 10).U8(2).F32(1.f).F32(2.f);
      rq.Reply(4000, b.Str());
      return true;
    }
    case 4001: {
      QuoteBody b;
      b.U8(0);
      for (uint16_t id = 1; id <= 3; ++id) b.U16(id).U32(id).U32(id * 2u).U32(id * 3u).F32(1.f).F32(2.f).F32(3.f).F32(4.f);
      rq.Reply(4001, b.Str());
      return true;
    }
    case 4002: {
      const uint16_t value = rq.in.U16();
      const uint8_t kind = rq.in.U8();
      QuoteBody b;
      // three merchs of the first market from the value's place among them
      const std::vector<const SimMerch*> all = mk.MerchsOf(0);
      const size_t n = std::min<size_t>(3, all.size());
      b.U16(value).U8(kind).U32(static_cast<uint32_t>(n));
      for (size_t i = 0; i < n; ++i) PutKey(b, *all[(value % 50 + i) % all.size()]);
      rq.Reply(4002, b.Str());
      return true;
    }
    default: break;
  }
  return false;
}

}  // namespace peers
