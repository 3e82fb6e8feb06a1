// Realtime price records decoded per second (the goal is 20 M records a second
// on one core), in the quote peer's own records (full ones in an answer, partial
// ones in a push) and in short fixed ones, and K-line blocks of 10,000 bars
// decoded, each beside a memcpy of the same bytes in the same run; the peer's
// records also beside a hand loop that copies their fields into plain records
// (on a loaded machine the rate alone says little: compare with that loop).
// A packet's quotes are those kept from the packet before (the decoder's steady
// state); one case makes them new for every packet.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "MmiRespQuote.h"
#include "QuoteServer.h"
#include "QuotePacket.h"
#include "QuoteResponse.h"
#include "WireBytes.h"

namespace {

constexpr int kRecords = 100;  // price records per answer, as a push of a busy market carries them
constexpr int kBars = 10000;

std::vector<uint8_t> Packet(uint16_t command, const std::vector<uint8_t>& body) {
  T_QuotePackHeader h;
  h.m_usCommand = command;
  h.m_ucKind = quote::EPKResponse;
  h.m_uiLen = static_cast<uint32_t>(16 + body.size());
  std::vector<uint8_t> p(28);
  h.Write(p.data());
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

// An answer of fixed records: latest, open, high, low, volume, amount and
// the best bid and ask.
const std::vector<uint8_t>& PriceAnswer() {
  static std::vector<uint8_t> p = [] {
    std::vector<uint8_t> body;
    wire::Writer w(body);
    uint32_t mask[4] = {};
    const int bits[] = {1, 2, 3, 4, 10, 11, 36, 48, 72, 84};
    for (int b : bits) mask[b / 32] |= 1u << (b % 32);
    for (int i = 0; i < kRecords; ++i) {
      w.U16(46 + 4 * 10);
      w.U16(46);
      w.U32(1709550000 + i);
      w.U16(static_cast<uint16_t>(i % 1000));
      w.U16(1);
      uint8_t* code = w.Reserve(16);
      std::memcpy(code, "600000", 6);
      w.U16(1);
      for (uint32_t m : mask) w.U32(m);
      for (int f = 0; f < 10; ++f) w.F32(10.f + 0.01f * static_cast<float>(f + i % 50));
    }
    return Packet(207, body);
  }();
  return p;
}

const std::vector<uint8_t>& KLineAnswer() {
  static std::vector<uint8_t> p = [] {
    std::vector<uint8_t> body;
    wire::Writer w(body);
    w.U16(1);
    uint8_t* code = w.Reserve(16);
    std::memcpy(code, "600000", 6);
    w.U32(1);
    w.Zero(8);
    w.U32(0);
    // plausible minute bars in time order, as a server sends them (the decoder checks them)
    for (int i = 0; i < kBars; ++i) {
      const float price = 10.f + 0.1f * static_cast<float>(i % 7);
      w.U32(1420416000u + 60u * static_cast<uint32_t>(i));
      w.F32(price);         // open
      w.F32(price + 0.2f);  // high
      w.F32(price - 0.2f);  // low
      w.F32(price + 0.1f);  // close
      w.F32(100.f);         // volume
      w.F32(100.f * price);
      w.F32(0.f);  // hold
      w.F32(price);
      w.U16(static_cast<uint16_t>(i));
      w.U16(0);
    }
    return Packet(152, body);
  }();
  return p;
}

// The quote peer's records of its first merchs: full ones (an answer, 207) or
// partial ones (a push, 251), ten levels of the book each.
const std::vector<uint8_t>& PeerPrices(bool full) {
  static const auto make = [](bool whole) {
    peers::QuoteServer server;
    std::string body;
    const size_t merchs = server.Market().Merchs().size();
    for (int i = 0; i < kRecords; ++i) body += server.PriceRecord(static_cast<size_t>(i) % merchs, whole);
    const std::string p = peers::QuoteServer::Packet(whole ? 207 : 251, 1, whole ? 1 : 2, body);
    return std::vector<uint8_t>(p.begin(), p.end());
  };
  static const std::vector<uint8_t> answer = make(true), push = make(false);
  return full ? answer : push;
}

long Decode(const std::vector<uint8_t>& p) {
  CMmiCommUnpackedArray list;
  const long n = UnpackQuotePacket(reinterpret_cast<const signed char*>(p.data()), static_cast<long>(p.size()), list);
  FreeUnpackedList(list);
  return n;
}

void BM_DecodeRealtimePriceRecords(benchmark::State& state) {
  const auto& p = PriceAnswer();
  for (auto _ : state) benchmark::DoNotOptimize(Decode(p));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
BENCHMARK(BM_DecodeRealtimePriceRecords);

void BM_MemcpyRealtimePriceBaseline(benchmark::State& state) {
  const auto& p = PriceAnswer();
  std::vector<uint8_t> out(p.size());
  for (auto _ : state) {
    std::memcpy(out.data(), p.data(), p.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
BENCHMARK(BM_MemcpyRealtimePriceBaseline);

void BM_DecodePeerPriceRecords(benchmark::State& state) {
  const auto& p = PeerPrices(state.range(0) != 0);
  CMmiCommUnpackedArray check;
  UnpackQuotePacket(reinterpret_cast<const signed char*>(p.data()), static_cast<long>(p.size()), check);
  if (check.GetSize() != 1 ||
      static_cast<CMmiRespRealtimePrice*>(check[0].m_pMmiComm)->m_aRealtimePrices.GetSize() != kRecords)
    state.SkipWithError("the records did not decode");
  FreeUnpackedList(check);
  for (auto _ : state) benchmark::DoNotOptimize(Decode(p));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
// 1: full records in an answer, 0: partial ones in a push
BENCHMARK(BM_DecodePeerPriceRecords)->Arg(1)->Arg(0);

// The same with no quotes kept from packet to packet: each packet's quotes made
// new (as the decoder did before it filled kept ones).
void BM_DecodePeerPriceRecordsIntoNewQuotes(benchmark::State& state) {
  const auto& p = PeerPrices(state.range(0) != 0);
  for (auto _ : state) {
    CRealtimePriceBlock::DropKeptRooms();
    benchmark::DoNotOptimize(Decode(p));
  }
  CRealtimePriceBlock::DropKeptRooms();
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
BENCHMARK(BM_DecodePeerPriceRecordsIntoNewQuotes)->Arg(1)->Arg(0);

void BM_MemcpyPeerPriceBaseline(benchmark::State& state) {
  const auto& p = PeerPrices(state.range(0) != 0);
  std::vector<uint8_t> out(p.size());
  for (auto _ : state) {
    std::memcpy(out.data(), p.data(), p.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
BENCHMARK(BM_MemcpyPeerPriceBaseline)->Arg(1)->Arg(0);

// The fair floor of the decoder: the same records walked by a hand loop into
// plain records made in one array, as tightly as one would write it by hand:
// the fields a mask names are laid out once per mask (the plans of the last
// few masks kept: a market's kinds of merch each have their own), runs of four-byte fields copied at once into
// their slots, the others (two bytes for the books' order counts, one for the
// flags, eight for the two doubles) widened one by one; a slot counts only
// where its mask bit is set, so nothing is cleared.
struct PlainQuote {
  uint32_t time;
  uint16_t ms, market;
  char code[16];
  uint32_t mask[4];
  float v[118];
};

int BitWidth(int bit) {
  if (bit == 0 || bit == 28) return 1;
  if ((bit >= 60 && bit < 72) || (bit >= 96 && bit < 108)) return 2;
  if (bit == 113 || bit == 114) return 8;
  return 4;
}

// A mask's plan: runs of four-byte fields (count fields from the field bytes
// at `from` into the slots from `slot`), the two-byte moves, and the rest.
struct PlanStep {
  uint16_t from, slot, count;
  uint8_t width;
};
struct KeptPlan {
  uint32_t mask[4] = {~0u, ~0u, ~0u, ~0u};
  size_t need = 0;  // the bytes the fields take
  std::vector<PlanStep> runs, counts, rest;
};

void MakePlan(KeptPlan& plan) {
  plan.runs.clear();
  plan.counts.clear();
  plan.rest.clear();
  size_t from = 0;
  for (int bit = 0; bit < 118; ++bit) {
    if (!(plan.mask[bit / 32] >> (bit % 32) & 1u)) continue;
    const int wd = BitWidth(bit);
    const PlanStep step{static_cast<uint16_t>(from), static_cast<uint16_t>(bit), 1, static_cast<uint8_t>(wd)};
    if (wd == 4 && !plan.runs.empty() && plan.runs.back().from + 4u * plan.runs.back().count == from &&
        plan.runs.back().slot + plan.runs.back().count == bit)
      ++plan.runs.back().count;
    else
      (wd == 4 ? plan.runs : wd == 2 ? plan.counts : plan.rest).push_back(step);
    from += static_cast<size_t>(wd);
  }
  plan.need = from;
}

void BM_HandDecodePeerPriceBaseline(benchmark::State& state) {
  const auto& p = PeerPrices(state.range(0) != 0);
  std::vector<PlainQuote> out(kRecords);
  KeptPlan kept[8];
  size_t next = 0;
  for (auto _ : state) {
    const uint8_t* body = p.data() + 28;
    const size_t bodyLen = p.size() - 28;
    size_t pos = 0, n = 0;
    const KeptPlan* plan = &kept[0];
    while (pos + 46 <= bodyLen && n < out.size()) {
      const uint8_t* rec = body + pos;
      const size_t len = wire::Get16(rec), head = wire::Get16(rec + 2);
      if (len < 46 || len > bodyLen - pos || head > len) break;
      PlainQuote& q = out[n++];
      q.time = wire::Get32(rec + 4);
      q.ms = wire::Get16(rec + 8);
      q.market = wire::Get16(rec + 10);
      std::memcpy(q.code, rec + 12, 16);
      for (int w = 0; w < 4; ++w) q.mask[w] = wire::Get32(rec + 30 + 4 * w);
      if (std::memcmp(q.mask, plan->mask, sizeof q.mask) != 0) {
        plan = nullptr;
        for (const KeptPlan& k : kept)
          if (std::memcmp(q.mask, k.mask, sizeof q.mask) == 0) plan = &k;
        if (!plan) {
          KeptPlan& k = kept[next++ % std::size(kept)];
          std::memcpy(k.mask, q.mask, sizeof q.mask);
          MakePlan(k);
          plan = &k;
        }
      }
      if (plan->need > len - head) break;
      const uint8_t* f = rec + head;
      // little-endian floats, as on the wire
      for (const PlanStep& st : plan->runs) std::memcpy(&q.v[st.slot], f + st.from, 4u * st.count);
      for (const PlanStep& st : plan->counts) q.v[st.slot] = static_cast<float>(wire::Get16(f + st.from));
      for (const PlanStep& st : plan->rest)
        q.v[st.slot] = st.width == 1 ? f[st.from] : static_cast<float>(wire::Get64(f + st.from));
      pos += len;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
BENCHMARK(BM_HandDecodePeerPriceBaseline)->Arg(1)->Arg(0);

void BM_DecodeKLineBlock(benchmark::State& state) {
  const auto& p = KLineAnswer();
  CMmiCommUnpackedArray check;
  UnpackQuotePacket(reinterpret_cast<const signed char*>(p.data()), static_cast<long>(p.size()), check);
  if (check.GetSize() != 1 ||
      static_cast<CMmiRespMerchKLine*>(check[0].m_pMmiComm)->m_MerchKLineNode.m_KLines.GetSize() != kBars)
    state.SkipWithError("the block did not decode");
  FreeUnpackedList(check);
  for (auto _ : state) benchmark::DoNotOptimize(Decode(p));
  state.SetItemsProcessed(state.iterations() * kBars);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
BENCHMARK(BM_DecodeKLineBlock);

void BM_MemcpyKLineBaseline(benchmark::State& state) {
  const auto& p = KLineAnswer();
  std::vector<uint8_t> out(p.size());
  for (auto _ : state) {
    std::memcpy(out.data(), p.data(), p.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBars);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.size()));
}
BENCHMARK(BM_MemcpyKLineBaseline);

}  // namespace
