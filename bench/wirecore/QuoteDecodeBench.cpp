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
// plain records made in one array, each field copied by its mask bit (two
// bytes for the books' order counts, one for the flags, eight for the two
// doubles) into a slot of its own, no plan and no objects.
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

void BM_HandDecodePeerPriceBaseline(benchmark::State& state) {
  const auto& p = PeerPrices(state.range(0) != 0);
  int width[118];
  for (int b = 0; b < 118; ++b) width[b] = BitWidth(b);
  std::vector<PlainQuote> out(kRecords);
  for (auto _ : state) {
    const uint8_t* body = p.data() + 28;
    const size_t bodyLen = p.size() - 28;
    size_t pos = 0, n = 0;
    while (pos + 46 <= bodyLen && n < out.size()) {
      const uint8_t* rec = body + pos;
      const size_t len = wire::Get16(rec), head = wire::Get16(rec + 2);
      if (len < 46 || len > bodyLen - pos) break;
      PlainQuote& q = out[n++];
      std::memset(&q, 0, sizeof q);
      q.time = wire::Get32(rec + 4);
      q.ms = wire::Get16(rec + 8);
      q.market = wire::Get16(rec + 10);
      std::memcpy(q.code, rec + 12, 16);
      const uint8_t* f = rec + head;
      for (int w = 0; w < 4; ++w) {
        uint32_t bits = q.mask[w] = wire::Get32(rec + 30 + 4 * w);
        while (bits) {
          const int bit = w * 32 + __builtin_ctz(bits);
          bits &= bits - 1;
          if (bit >= 118) break;
          const int wd = width[bit];
          if (wd == 4) q.v[bit] = wire::GetFloat(f);
          else if (wd == 2) q.v[bit] = static_cast<float>(wire::Get16(f));
          else if (wd == 1) q.v[bit] = f[0];
          else q.v[bit] = static_cast<float>(wire::Get64(f));
          f += wd;
        }
      }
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
