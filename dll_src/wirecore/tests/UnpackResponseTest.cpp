// Decoding of answers and pushes from byte examples.
#include "QuoteResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MmiRespHongKong.h"
#include "MmiRespIndex.h"
#include "MmiRespMarket.h"
#include "MmiRespPlugIn.h"
#include "MmiRespQuote.h"
#include "MmiRespSession.h"
#include "QuoteServer.h"

using peers::QuoteBody;
using peers::QuoteServer;

namespace {

// Packs quote packets byte by byte, runs them through UnpackQuotePacket and compares the messages,
// serials and result code with what was packed. Answer and PushOf wrap a body in a packet of kind
// 1 or 2, and Decode moves the messages from the engine's list into a Decoded that owns them, so a
// pointer from At lives as long as that object. On success the result is the number of bytes
// consumed, otherwise one of the EUP codes. Most expectations are written out by hand; the price
// records are also compared with a plain bit-by-bit reader and with a second decoding into reused
// quotes. Those kept quotes outlive a single decode, so tests that depend on them call
// DropKeptRooms first.
struct Decoded {
  long result = 0;
  std::vector<std::unique_ptr<CMmiCommBase>> msgs;
  std::vector<int32_t> serials;
  template <class T>
  T* At(size_t i = 0) {
    // Null covers both a missing message and one of another class, so a test asserts the pointer
    // before it reads members through it.
    return i < msgs.size() ? dynamic_cast<T*>(msgs[i].get()) : nullptr;
  }
};

Decoded Decode(const std::string& packet) {
  CMmiCommUnpackedArray list;
  Decoded d;
  d.result = UnpackQuotePacket(reinterpret_cast<const signed char*>(packet.data()), static_cast<long>(packet.size()), list);
  // Serials are stored beside the messages with the same index, because one packet can unpack into
  // several messages. For a refused packet the loop usually has nothing to take and msgs stays
  // empty.
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    d.msgs.emplace_back(list[i].m_pMmiComm);
    d.serials.push_back(list[i].m_iSerial);
  }
  // The pointers belong to d.msgs by now, so the list is emptied before it goes out of scope.
  list.RemoveAll();
  return d;
}

Decoded Answer(uint16_t command, const std::string& body, uint32_t serial = 7) {
  // The 1 is the packet kind for answers; PushOf passes 2 and a serial of 0. The same command
  // number can mean different things in the two kinds, so the choice of helper matters.
  return Decode(QuoteServer::Packet(command, serial, 1, body));
}
Decoded PushOf(uint16_t command, const std::string& body) { return Decode(QuoteServer::Packet(command, 0, 2, body)); }

// Codes travel in fixed-width fields filled up with zero bytes. resize also cuts, so a code longer
// than w would lose its end.
std::string Code(const std::string& c, size_t w = 16) {
  std::string f = c;
  f.resize(w, '\0');
  return f;
}

// A price record with the given optional bytes after a 46-byte head.
std::string PriceRecord(uint16_t updateKind, std::initializer_list<int> bits, const std::string& fields,
                        int headLength = 46, int extraLength = 0) {
  // Bit b lives in word b / 32 at position b % 32: bit 36 sets bit 4 of mask[1] and bit 48 sets
  // bit 16 of the same word.
  uint32_t mask[4] = {};
  for (int b : bits) mask[b / 32] |= 1u << (b % 32);
  QuoteBody r;
  // The announced lengths are independent of the bytes appended. A headLength other than 46 or a
  // positive extraLength therefore makes a record whose header disagrees with its content, which
  // several tests need.
  r.U16(static_cast<uint16_t>(46 + fields.size() + extraLength)).U16(static_cast<uint16_t>(headLength));
  // The fixed part places the time at byte 4, milliseconds at 8, market at 10, code at 12, update
  // kind at 28 and the four mask words at 30, ending at 46. Tests that patch a record afterwards
  // rely on these offsets.
  r.U32(1709550000).U16(250).U16(1).Bytes(Code("600000")).U16(updateKind);
  for (uint32_t w : mask) r.U32(w);
  return r.Str() + fields;
}

}  // namespace

TEST(UnpackDispatch, KindsCommandsAndResults) {
  // Kind 3 is neither answer nor push, so even a command that decodes as an answer gives the
  // unknown result.
  EXPECT_EQ(EUPUnknown, Decode(QuoteServer::Packet(61, 1, 3, QuoteBody().U32(1).Str())).result);
  // Command 253 has a decoder for pushes only, and 254 below only for answers, so each is refused
  // in the other kind. Lookup goes by the pair of kind and command.
  Decoded unknown = Answer(253, QuoteBody().U32(1).Str());
  EXPECT_EQ(EUPUnknown, unknown.result);
  EXPECT_TRUE(unknown.msgs.empty());
  EXPECT_EQ(EUPUnknown, Answer(10000, "").result);
  EXPECT_EQ(EUPUnknown, PushOf(254, QuoteServer::KickOutBody(1, 2, 3, "x")).result);
  Decoded bare = PushOf(255, "");
  // The header alone is 28 bytes, and a push without a body is complete with it.
  EXPECT_EQ(28, bare.result);
  ASSERT_EQ(1u, bare.msgs.size());
  EXPECT_EQ(ECTPushUpdateBlock, bare.msgs[0]->m_eCommType);
  Decoded symbol = PushOf(253, QuoteBody().U32(0).Str());
  ASSERT_NE(nullptr, symbol.At<CMmiPushUpdateSymbol>());

  const std::string p = QuoteServer::Packet(61, 42, 1, QuoteBody().U32(9).Str(), false, 0xABCD);
  // The packet is 28 header bytes plus a 4-byte body. 27 bytes do not hold the header and 31 miss
  // the last body byte; both mean that more input is needed, which must stay distinct from damage
  // so that a caller keeps waiting.
  EXPECT_EQ(EUPIncomplete, Decode(p.substr(0, 27)).result);
  EXPECT_EQ(EUPIncomplete, Decode(p.substr(0, 31)).result);
  Decoded ok = Decode(p + "trailing");  // bytes after the packet are not its business
  // 28 + 4 = 32, without the 8 trailing letters. A caller reading a stream can step by this value
  // to the next packet.
  EXPECT_EQ(32, ok.result);
  ASSERT_EQ(1u, ok.msgs.size());
  EXPECT_EQ(42, ok.serials[0]);
  EXPECT_EQ(static_cast<int32_t>(0xABCD), ok.msgs[0]->m_iReserved);  // the header value
  std::string badTag = p;
  // Changing the first byte spoils the header tag, which is reported as damage and not as an
  // unknown command.
  badTag[0] = 0x41;
  EXPECT_EQ(EUPDamaged, Decode(badTag).result);
  CMmiCommUnpackedArray list;
  EXPECT_EQ(EUPDamaged, UnpackQuotePacket(nullptr, 40, list));
  // Command 61 needs a 4-byte count. A body that its decoder refuses gives the same result as a
  // command without a decoder, so the many EUPUnknown checks below stand for refused bodies.
  std::string rejected = QuoteServer::Packet(61, 1, 1, "");  // a body too short for its decoder
  EXPECT_EQ(EUPUnknown, Decode(rejected).result);
}

TEST(UnpackDispatch, EveryCommandHasExactlyOneDecoder) {
  // The kind is part of the key because numbers such as 1009 and 2004 occur both as answers and as
  // pushes.
  std::map<std::pair<bool, int>, int> rows;  // (push, command) -> rows naming it
  for (const T_QuoteCommandRange& r : HandledQuoteCommands()) {
    ASSERT_LE(r.m_usFirst, r.m_usLast);
    // Ranges are inclusive at both ends. Two overlapping rows would raise a count to 2, and the
    // loop after this one would name the command.
    for (int c = r.m_usFirst; c <= r.m_usLast; ++c) ++rows[{r.m_bPush, c}];
  }
  for (const auto& [key, n] : rows) EXPECT_EQ(1, n) << (key.first ? "push " : "answer ") << key.second;

  struct Run {
    bool push;
    int first, last;
  };
  // When a command gets a new decoder, its number has to be added here too, or the size comparison
  // at the end fails.
  const Run expected[] = {
      {false, 1, 2},       {false, 61, 61},     {false, 254, 254},   {false, 300, 300},   {false, 350, 353},
      {false, 400, 400},   {false, 50, 57},     {false, 59, 59},     {false, 150, 157},   {false, 200, 210},
      {false, 1000, 1036}, {false, 1039, 1044}, {false, 2000, 2013}, {false, 3000, 3000}, {false, 4000, 4002},
      {false, 5000, 5004}, {true, 250, 253},    {true, 255, 255},    {true, 1009, 1009},  {true, 1011, 1011},
      {true, 1013, 1013},  {true, 1015, 1015},  {true, 1017, 1017},  {true, 1026, 1028},  {true, 1037, 1040},
      {true, 2004, 2004},  {true, 2007, 2007},  {true, 2011, 2011},
  };
  // Each listed command must be found in rows. As the runs do not overlap, equal totals then prove
  // that rows holds nothing beyond the list.
  size_t listed = 0;
  for (const Run& r : expected)
    for (int c = r.first; c <= r.last; ++c, ++listed)
      EXPECT_EQ(1u, rows.count({r.push, c})) << (r.push ? "push " : "answer ") << c << " has no decoder";
  EXPECT_EQ(listed, rows.size()) << "a decoder handles a command nobody sends";
}

TEST(UnpackDispatch, CompressedBodies) {
  const std::string body = QuoteBody().U32(4242).Str();
  // The first packet is built only to learn the compressed length z; its announced size of 0 plays
  // no part in that. What follows the 28 header bytes is the compressed body.
  const std::string probe = QuoteServer::ZlibPacket(61, 1, 1, body, 0);
  const uint32_t z = static_cast<uint32_t>(probe.size() - 28);
  // The announced size counts 16 more than the expanded body. 16 + 100 * z is the largest value
  // accepted, and one more is refused below, which bounds how much room a small packet can ask
  // for.
  Decoded accepted = Decode(QuoteServer::ZlibPacket(61, 1, 1, body, 16 + 100 * z));
  ASSERT_EQ(1u, accepted.msgs.size());
  EXPECT_EQ(4242, accepted.At<CMmiRespOnLineCount>()->m_iOnlineCount);
  EXPECT_EQ(EUPDamaged, Decode(QuoteServer::ZlibPacket(61, 1, 1, body, 16 + 100 * z + 1)).result);
  EXPECT_EQ(EUPDamaged, Decode(QuoteServer::ZlibPacket(61, 1, 1, body, 16)).result);  // nothing to expand into
  // announces less than it expands to (by less than the room the expansion is given to spare): refused
  EXPECT_EQ(EUPDamaged, Decode(QuoteServer::ZlibPacket(61, 1, 1, body, 16 + 3)).result);
  // announces more than it expands to: decoded from the bytes produced
  Decoded shorter = Decode(QuoteServer::ZlibPacket(61, 1, 1, body, 16 + 40));
  EXPECT_EQ(4242, shorter.At<CMmiRespOnLineCount>()->m_iOnlineCount);
  // a compressed packet without a body, and compression bytes other than 0 and 1
  EXPECT_EQ(EUPDamaged, Decode(QuoteServer::Header(0x40, 1, 16, 20, 61, 1, 1, 1)).result);
  std::string fifteen = QuoteServer::Packet(61, 1, 1, body);
  // Byte 2 of the header holds the compression kind. The body is left plain, so the refusal comes
  // from this value alone.
  fifteen[2] = 15;
  EXPECT_EQ(EUPDamaged, Decode(fifteen).result);
  EXPECT_EQ(1u, Decode(QuoteServer::Packet(61, 1, 1, body, true)).msgs.size());
}

TEST(UnpackMarketBodies, MarketsSessionsAndCalendar) {
  QuoteBody m;
  m.U16(0).U8(0);                   // an empty skipped entry: nothing to skip
  m.U16(8).U8(1).Bytes("12345");    // a skipped entry of 5 bytes
  QuoteBody rec;
  // Times of day are sent in seconds and kept in minutes: 73800 / 60 = 1230 and 55800 / 60 = 930.
  rec.U16(2000).U8(13).I8(-5).U32(73800).U32(55800);
  // The decoder has to turn the order round and cut each time to the start of its day: the last
  // one written, 1709510400 + 43200, must come out first as 1709510400.
  for (int i = 11; i >= 0; --i) rec.U32(1709510400u + 86400u * i + 43200u);  // newest first, at noon
  // The session count is the last byte before the session times, at 12 + 48 + 16 + 20 + 20 + 2 =
  // 118. The loop further down patches that offset, so a change to the fields before it must move
  // the offset as well.
  rec.Bytes(Code("CFF")).Bytes(Code("Futures", 20)).Gbk("期货", 20).U16(0).U8(2);
  // Both sessions lie after midnight in part or whole. 75600 gives 1260; the close at 9000 gives
  // 150, is moved on a day to 1590 and stored as its last minute, 1589. The second opens at 540 +
  // 1440 = 1980 and closes at 615 + 1440 - 1 = 2054, so minutes keep rising through a night.
  rec.U32(75600).U32(9000).U32(32400).U32(36900);
  QuoteBody body;
  body.U16(3).U8(1);  // skip flag with length 3
  // The entry length includes its own two bytes and the flag byte, hence the 3 added to the record
  // size.
  body.U16(static_cast<uint16_t>(3 + rec.Size())).U8(0).Bytes(rec.Str());
  Decoded d = Answer(50, body.Str());
  auto* msg = d.At<CMmiRespMarketInfo>();
  ASSERT_NE(nullptr, msg);
  ASSERT_EQ(1, msg->m_aMarketInfos.GetSize());
  const CMarketInfo& mk = *msg->m_aMarketInfos[0];
  EXPECT_EQ(2000, mk.m_iMarketId);
  EXPECT_EQ(1, mk.m_iMarketType);  // 13 is no report type
  EXPECT_EQ(-5, mk.m_iMarketAttr);
  EXPECT_EQ(1230, mk.m_iInitializePerDay);
  EXPECT_EQ(930, mk.m_iInitializeEnd);
  EXPECT_EQ(1, mk.m_iVolScale);
  EXPECT_TRUE(mk.m_StrMarketTag == u"CFF");
  EXPECT_TRUE(mk.m_StrCnName == u"期货");
  ASSERT_EQ(2, mk.m_aOCTimes.GetSize());
  EXPECT_EQ(1260, mk.m_aOCTimes[0].m_iTimeOpen);
  EXPECT_EQ(1589, mk.m_aOCTimes[0].m_iTimeClose);
  EXPECT_EQ(1980, mk.m_aOCTimes[1].m_iTimeOpen);
  EXPECT_EQ(2054, mk.m_aOCTimes[1].m_iTimeClose);
  ASSERT_EQ(12, mk.m_aRecentTradingDays.GetSize());
  // Written newest first at noon, the days are expected oldest first at the start of the day.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(1709510400u + 86400u * i, mk.m_aRecentTradingDays[i]);

  // a session count of 0 or 21 ends the list with the markets before it
  for (int count : {0, 21}) {
    // The sound market goes first and the patched copy second, so one market in the result shows
    // that the list stops there and keeps what it had.
    QuoteBody bad = rec;
    std::string s = bad.Str();
    s[118] = static_cast<char>(count);
    QuoteBody two;
    two.U16(static_cast<uint16_t>(3 + rec.Size())).U8(0).Bytes(rec.Str());
    two.U16(static_cast<uint16_t>(3 + s.size())).U8(0).Bytes(s);
    Decoded e = Answer(50, two.Str());
    ASSERT_NE(nullptr, e.At<CMmiRespMarketInfo>()) << count;
    EXPECT_EQ(1, e.At<CMmiRespMarketInfo>()->m_aMarketInfos.GetSize()) << count;
  }
  // a skipped entry longer than the body fails the message
  EXPECT_EQ(EUPUnknown, Answer(50, QuoteBody().U16(40).U8(1).Bytes("xx").Str()).result);
}

TEST(UnpackMarketBodies, MerchRecordsByPresenceMask) {
  auto record = [](uint32_t mask, const std::string& fields, int extra = 0) {
    QuoteBody r;
    // The head is 2 + 2 + 2 + 16 + 4 + 4 = 30 bytes. The two 32-bit words at its end are the
    // presence mask, with the second left at zero.
    r.U16(static_cast<uint16_t>(30 + fields.size() + extra)).U16(30).U16(1).Bytes(Code("600000")).U32(mask).U32(0);
    return r.Str() + fields;
  };
  // Bit 9 is a whole number in ten-thousandths: 123456 is read as 12.3456.
  const std::string scaled = record(1u << 9, QuoteBody().U32(123456).Str());
  // Fields follow in bit order, so the 20-byte name of bit 1 comes before the 16-bit mode of bit
  // 21. The display name has a bit of its own and stays empty.
  const std::string names = record((1u << 1) | (1u << 21), QuoteBody().Gbk("松禾银行", 20).U16(7).Str());
  Decoded d = Answer(51, scaled + names);
  auto* msg = d.At<CMmiRespMerchInfo>();
  ASSERT_NE(nullptr, msg);
  ASSERT_EQ(2, msg->m_aMerchInfos.GetSize());
  EXPECT_FLOAT_EQ(12.3456f, msg->m_aMerchInfos[0]->m_fMerchValue);
  EXPECT_TRUE(msg->m_aMerchInfos[0]->m_StrMerchCode == u"600000");
  EXPECT_TRUE(msg->m_aMerchInfos[1]->m_StrMerchName == u"松禾银行");
  EXPECT_EQ(7, msg->m_aMerchInfos[1]->m_iTradeTimeMode);
  EXPECT_TRUE(msg->m_aMerchInfos[1]->m_StrMerchDispName.IsEmpty());
  // fields that would run past the record: those within are taken, the record is still a merch
  const std::string cut = record((1u << 8) | (1u << 10), QuoteBody().U32(5).Str());
  Decoded c = Answer(51, cut);
  ASSERT_EQ(1, c.At<CMmiRespMerchInfo>()->m_aMerchInfos.GetSize());
  EXPECT_EQ(5u, c.At<CMmiRespMerchInfo>()->m_aMerchInfos[0]->m_uiMerchFlags);
  EXPECT_EQ(0, c.At<CMmiRespMerchInfo>()->m_aMerchInfos[0]->m_iMerchParam1);
  // a head length beyond the record length: checked before anything is taken
  std::string overHead = scaled;
  // The record is 34 bytes long and its head now claims 35. It still counts as a merch, an empty
  // one, and since the record length is intact the next record is found at byte 34.
  overHead[2] = static_cast<char>(scaled.size() + 1);
  Decoded h = Answer(51, overHead + names);
  ASSERT_EQ(2, h.At<CMmiRespMerchInfo>()->m_aMerchInfos.GetSize());
  EXPECT_EQ(0, h.At<CMmiRespMerchInfo>()->m_aMerchInfos[0]->m_iMarketId);
  EXPECT_TRUE(h.At<CMmiRespMerchInfo>()->m_aMerchInfos[0]->m_StrMerchCode.IsEmpty());
  EXPECT_FLOAT_EQ(0.f, h.At<CMmiRespMerchInfo>()->m_aMerchInfos[0]->m_fMerchValue);
  EXPECT_TRUE(h.At<CMmiRespMerchInfo>()->m_aMerchInfos[1]->m_StrMerchName == u"松禾银行");
  // 29 trailing bytes fail; a partial record of 30 bytes or more ends the list
  EXPECT_EQ(EUPUnknown, Answer(51, scaled + std::string(29, '\0')).result);
  // Thirty bytes are enough for a head, but the length says 60. That ends the list and keeps the
  // first merch, while fewer than 30 left over fail the whole message.
  std::string partial = scaled.substr(0, 30);
  partial[0] = 60;
  Decoded p = Answer(51, scaled + partial);
  ASSERT_NE(nullptr, p.At<CMmiRespMerchInfo>());
  EXPECT_EQ(1, p.At<CMmiRespMerchInfo>()->m_aMerchInfos.GetSize());
  // A record length of zero could never move the reader on, so it fails the message.
  std::string zero = scaled;
  zero[0] = 0;
  zero[1] = 0;
  EXPECT_EQ(EUPUnknown, Answer(51, zero).result);
  // snapshots
  Decoded s = Answer(153, QuoteBody().U16(1).U16(20).U16(30).U16(2).U16(4).U16(5).Str());
  // A snapshot is three 16-bit numbers, so twelve bytes give two: 1, 20, 30 and 2, 4, 5.
  ASSERT_EQ(2, s.At<CMmiRespMarketSnapshot>()->m_aSnapshots.GetSize());
  EXPECT_EQ(30, s.At<CMmiRespMarketSnapshot>()->m_aSnapshots[0].m_iSnapshotValue2);
}

TEST(UnpackCatalogueBodies, FilesAndTables) {
  auto publicFile = [](uint8_t kind, const std::string& data) {
    // The kind byte sits between the code and the file tag. Kinds 0 and 1 are accepted here and 2
    // is refused.
    return QuoteBody().U16(1).Bytes(Code("600000")).U8(kind).U32(9).U32(static_cast<uint32_t>(data.size())).Bytes(data).Str();
  };
  Decoded f = Answer(53, publicFile(1, "abcdef"));
  auto* file = f.At<CMmiRespPublicFile>();
  ASSERT_NE(nullptr, file);
  // The length comes from the field in front of the data and here equals all six bytes.
  EXPECT_EQ(6u, file->m_uiDataLen);
  EXPECT_EQ('f', file->m_pData[5]);
  EXPECT_EQ(9, file->m_iFileTag);
  EXPECT_EQ(EUPUnknown, Answer(53, publicFile(2, "ab")).result);
  Decoded empty = Answer(53, publicFile(0, ""));
  // A file of length zero is a valid message with no buffer at all, so a reader has to check the
  // length or the pointer first.
  EXPECT_EQ(nullptr, empty.At<CMmiRespPublicFile>()->m_pData);
  std::string shortFile = publicFile(0, "abcd");
  // One byte is taken off the end while the length still says 4, and the message is refused
  // instead of giving three bytes.
  shortFile.pop_back();
  EXPECT_EQ(EUPUnknown, Answer(53, shortFile).result);

  Decoded block = Answer(54, QuoteBody().U32(0).U32(2).Bytes("zzzz").Str());
  // The message is accepted but carries no data at an announced length of 2. With 3, in the next
  // case, the data is taken.
  EXPECT_EQ(0u, block.At<CMmiRespLogicBlockFile>()->m_uiDataLen);
  Decoded block3 = Answer(54, QuoteBody().U32(0).U32(3).Bytes("zzz").Str());
  EXPECT_EQ(3u, block3.At<CMmiRespLogicBlockFile>()->m_uiDataLen);

  QuoteBody trade;
  // Seconds become minutes as in the market sessions: 3600 gives 60 and 34200 gives 570, and the
  // close at 41400 gives 690 - 1 = 689, the last minute inside the session.
  trade.U32(7).Zero(8).U8(1).U8(1).U32(3600).U32(54000).U8(1).Zero(8).U32(34200).U32(41400);
  Decoded t = Answer(57, trade.Str());
  auto* times = t.At<CMmiRespTradeTime>();
  ASSERT_EQ(1, times->m_aTradeTimeInfos.GetSize());
  const T_ClientTradeTime& day = times->m_aTradeTimeInfos[0].m_aTradeDays[0];
  EXPECT_EQ(7, times->m_aTradeTimeInfos[0].m_iTradeTimeId);
  EXPECT_EQ(60, day.m_iInitMinute);
  EXPECT_EQ(570, day.m_aOCTimes[0].m_iTimeOpen);
  EXPECT_EQ(689, day.m_aOCTimes[0].m_iTimeClose);
  std::string inside = trade.Str();
  // The last four bytes are the closing time, so the record now ends inside a session and the
  // whole answer is refused.
  inside.resize(inside.size() - 4);
  EXPECT_EQ(EUPUnknown, Answer(57, inside).result);

  QuoteBody spread;
  // After the code and one number comes the item count 2, then two items of 8 bytes. The first
  // number of an item is where it starts, 0 and then 100.
  spread.U16(3000).Zero(16).U16(1).Zero(2).Bytes(Code("HKSP")).U32(5).U16(2).U32(0).U32(1).U32(100).U32(2);
  Decoded sp = Answer(55, spread.Str());
  auto* tables = sp.At<CMmiRespSpreatTable>();
  ASSERT_EQ(1, tables->m_aSpreatTables.GetSize());
  EXPECT_EQ(2, tables->m_aSpreatTables[0].m_aSpItems.GetSize());
  EXPECT_EQ(100, tables->m_aSpreatTables[0].m_aSpItems[1].m_iFrom);
  // The explicit length 17 keeps the zero byte and the letters after it in the body. The text must
  // stop at the zero byte.
  Decoded ah = Answer(56, std::string("600000:00001\0tail", 17));
  EXPECT_EQ("600000:00001", ah.At<CMmiRespAHsym>()->m_strAHData);
  // The length may equal the bytes left but not exceed them: 2 with two letters is taken, 3 with
  // the same two letters refused.
  Decoded broker = Answer(52, QuoteBody().U16(1).U16(2).U32(3).Zero(16).U32(2).Bytes("ok").Str());
  EXPECT_EQ(2u, broker.At<CMmiRespBroker>()->m_uiDataLen);
  EXPECT_EQ(EUPUnknown, Answer(52, QuoteBody().U16(1).U16(2).U32(3).Zero(16).U32(3).Bytes("ok").Str()).result);
}

TEST(UnpackRealtimePrices, RecordsAndMask) {
  // bits 36 and 48 only: bid price and volume of level 1
  const std::string fields = QuoteBody().F32(10.5f).F32(300.f).Str();
  Decoded push = PushOf(251, PriceRecord(0, {36, 48}, fields));
  auto* pp = push.At<CMmiPushPrice>();
  ASSERT_NE(nullptr, pp);
  ASSERT_EQ(1, pp->m_aRealtimePrices.GetSize());
  const CRealtimePrice& q = *pp->m_aRealtimePrices[0];
  // Update kind 0 marks a pushed quote as partial. The same record sent as an answer below reads
  // 0, because only pushes carry parts.
  EXPECT_EQ(1u, q.m_uiPartial);
  EXPECT_FLOAT_EQ(10.5f, q.m_astBuyLevels[0].m_fPrice);
  EXPECT_FLOAT_EQ(300.f, q.m_astBuyLevels[0].m_fVolume);
  // A field whose mask bit is clear stays at its reset value, so zero here means not sent; the
  // mask tells that from a real zero.
  EXPECT_EQ(0.f, q.m_fPriceNew);
  EXPECT_EQ(-1.f, q.m_afExtValues[12]);  // values 30 and 31 read -1 when absent
  EXPECT_EQ(-1.f, q.m_afExtValues[13]);
  EXPECT_TRUE(q.m_Mask.IsBitSet(36) && q.m_Mask.IsBitSet(48) && !q.m_Mask.IsBitSet(1));
  EXPECT_EQ(250u, q.m_TimeCurrent.m_milliseconds);
  EXPECT_TRUE(q.m_StrMerchCode == u"600000");
  Decoded resp = Answer(200, PriceRecord(0, {36, 48}, fields));
  EXPECT_EQ(0u, resp.At<CMmiRespRealtimePrice>()->m_aRealtimePrices[0]->m_uiPartial);

  // the trading state, bits 25 and 26, and the values after the books
  auto one = [](std::initializer_list<int> bits, const std::string& f) {
    // The quote is returned by value because d owns the original and frees it when the lambda
    // returns.
    Decoded d = Answer(207, PriceRecord(1, bits, f));
    return *d.At<CMmiRespRealtimePrice>()->m_aRealtimePrices[0];
  };
  // The trading state is folded to its low two bits, except that 9 becomes 4: 6 & 3 = 2, while 9 &
  // 3 would have given 1.
  EXPECT_EQ(4.f, one({28}, QuoteBody().U8(9).Str()).m_afExtValues[10]);
  EXPECT_EQ(2.f, one({28}, QuoteBody().U8(6).Str()).m_afExtValues[10]);
  CRealtimePrice q2526 = one({25, 26}, QuoteBody().F32(25.f).F32(26.f).Str());
  EXPECT_EQ(25.f, q2526.m_afExtValues[8]);  // value 25 in the ninth (ExtValueBit(9) == 25)
  EXPECT_EQ(26.f, q2526.m_afExtValues[7]);                                            // value 26 in the eighth
  // Bit 6 has four bytes on the wire but no member, so it is filled with ones: were it not stepped
  // over, the level count 12 and all that follows would be read from the wrong place. Bit 113 is a
  // signed 64-bit number, hence -5 and not a huge value.
  CRealtimePrice tail = one({0, 6, 60, 108, 113, 117}, QuoteBody().U8(3).U32(0xFFFFFFFF).U16(12).Bytes(std::string("AB\0\0", 4)).U64(static_cast<uint64_t>(-5)).F32(1.25f).Str());
  EXPECT_EQ(3u, tail.m_uiTradeFlag);
  EXPECT_EQ(12, tail.m_astBuyLevels[0].m_iCount);
  EXPECT_TRUE(tail.m_StrQuoteText == u"AB");
  EXPECT_EQ(-5.0, tail.m_dExtValue1);
  // Bits 115 to 117 fill m_afExtValues3 from the start, so 117 lands in element 2.
  EXPECT_EQ(1.25f, tail.m_afExtValues3[2]);

  // spare bytes, a record longer than what is left, a bad head, a zero length
  const std::string full = PriceRecord(1, {1}, QuoteBody().F32(9.f).Str());
  // 45 bytes are one short of a record head, so they are ignored as spare bytes.
  Decoded spare = Answer(207, full + std::string(45, 'x'));
  EXPECT_EQ(1, spare.At<CMmiRespRealtimePrice>()->m_aRealtimePrices.GetSize());
  // The record announces 46 + 4 + 250 = 300 bytes and is cut to 200. Reading stops at it and keeps
  // the one before.
  std::string longer = PriceRecord(1, {1}, QuoteBody().F32(9.f).Str(), 46, 250);
  longer.resize(200);
  Decoded stop = Answer(207, full + longer);
  EXPECT_EQ(1, stop.At<CMmiRespRealtimePrice>()->m_aRealtimePrices.GetSize());
  // The head claims 60 bytes in a record of 50. The record length can still be trusted to find the
  // next one, which is read normally.
  Decoded badHead = Answer(207, PriceRecord(1, {1}, QuoteBody().F32(9.f).Str(), 60) + full);
  ASSERT_EQ(1, badHead.At<CMmiRespRealtimePrice>()->m_aRealtimePrices.GetSize());  // skipped, not a quote of zeros
  EXPECT_EQ(9.f, badHead.At<CMmiRespRealtimePrice>()->m_aRealtimePrices[0]->m_fPriceNew);
  std::string zero = full;
  // With a zero length the reader would stay where it is, so the message is refused.
  zero[0] = 0;
  zero[1] = 0;
  EXPECT_EQ(EUPUnknown, Answer(207, zero).result);
  // fields beyond the record keep their reset values
  std::string cut = PriceRecord(1, {1, 2}, QuoteBody().F32(9.f).Str());
  Decoded cutDecoded = Answer(207, cut);
  EXPECT_EQ(9.f, cutDecoded.At<CMmiRespRealtimePrice>()->m_aRealtimePrices[0]->m_fPriceNew);
  EXPECT_EQ(0.f, cutDecoded.At<CMmiRespRealtimePrice>()->m_aRealtimePrices[0]->m_fPriceOpen);
  // an unusable text coding fails the message
  EXPECT_EQ(EUPUnknown, Decode(QuoteServer::Packet(207, 1, 1, full, false, 0, 2)).result);
}

namespace {

// Gives the bytes a field takes on the wire. One-byte fields are the flag and the trading state,
// two-byte ones the level counts of both book sides, eight-byte ones the two whole numbers at 113
// and 114; others take four. The reader and both generators share it, so a wrong width would shift
// all fields behind it.
int FieldWidth(int bit) {
  if (bit == 0 || bit == 28) return 1;
  if ((bit >= 60 && bit < 72) || (bit >= 96 && bit < 108)) return 2;
  if (bit == 113 || bit == 114) return 8;
  return 4;
}

// A record decoded bit by bit, the way the decoder read records before it kept
// a plan per mask: fields in bit order, each into the member its bit names.
CRealtimePrice ByBit(const std::string& rec, bool push) {
  auto* r = reinterpret_cast<const uint8_t*>(rec.data());
  // Values are put together from single bytes, low byte first, which depends neither on alignment
  // nor on the byte order of the machine.
  auto get16 = [&](size_t at) { return static_cast<uint32_t>(r[at] | r[at + 1] << 8); };
  auto get32 = [&](size_t at) { return get16(at) | get16(at + 2) << 16; };
  auto getFloat = [&](size_t at) {
    uint32_t u = get32(at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  };
  CRealtimePrice q;
  // These two have to start at -1 since zero would read as a sent value; the fields of bits 30 and
  // 31 overwrite them when present.
  q.m_afExtValues[12] = q.m_afExtValues[13] = -1.f;
  q.m_TimeCurrent.m_time = CGmtTime(static_cast<int64_t>(get32(4)));
  q.m_TimeCurrent.m_milliseconds = get16(8);
  q.m_iMarketId = static_cast<int32_t>(get16(10));
  // The code ends at the first zero byte or after 16 letters, so a full-width code needs no
  // terminator.
  for (size_t i = 12; i < 28 && r[i]; ++i) q.m_StrMerchCode.Str() += static_cast<char16_t>(r[i]);
  q.m_uiPartial = push && get16(28) == 0 ? 1 : 0;
  for (int i = 0; i < 4; ++i) q.m_Mask.m_auiFlags[i] = get32(30 + 4 * i);
  // The table is indexed by bit - 7, so its order is the wire order of bits 7 to 17. Moving an
  // entry would break the comparison for that bit.
  float* dayValues[] = {&q.m_fPricePrevClose, &q.m_fPricePrevSettle, &q.m_fVolumeCur,    &q.m_fVolumeTotal,
                        &q.m_fAmountTotal,    &q.m_fHoldPrev,        &q.m_fQuoteValue1,  &q.m_fHoldCur,
                        &q.m_fQuoteValue2,    &q.m_fVolumeExtra1,    &q.m_fVolumeExtra2};
  float* dayPrices[] = {&q.m_fPriceNew, &q.m_fPriceOpen, &q.m_fPriceHigh, &q.m_fPriceLow, &q.m_fPriceAvg};
  // Fields start where the head says it ends and not at a fixed 46. A record with a head of 50 has
  // four bytes to pass over.
  size_t pos = get16(2);
  for (int bit = 0; bit < 128; ++bit) {
    if (!q.m_Mask.IsBitSet(bit)) continue;
    const size_t width = static_cast<size_t>(FieldWidth(bit));
    // Bits from 118 on have no field, and the first field that does not fit ends the reading even
    // if a narrower one behind it would. Both rules are what the decoder has to match.
    if (bit >= 118 || pos + width > rec.size()) break;
    const size_t f = pos;
    pos += width;
    // Each book block spans twelve bits, so the level is the offset within its block: bit 49 gives
    // 13 % 12 = 1, the second level, and so does bit 85 with 49 % 12.
    const int k = bit >= 36 && bit < 108 ? (bit - 36) % 12 : 0;
    // Bits 6 and 32 match none of the branches below. Their bytes have been counted in pos
    // already, so they are skipped without a trace.
    if (bit == 0) q.m_uiTradeFlag = r[f];
    else if (bit <= 5) *dayPrices[bit - 1] = getFloat(f);
    else if (bit >= 7 && bit <= 17) *dayValues[bit - 7] = getFloat(f);
    else if (bit == 28) q.m_afExtValues[10] = static_cast<float>(r[f] == 9 ? 4 : r[f] & 3);
    else if (bit >= 18 && bit <= 35 && bit != 32) q.m_afExtValues[bit == 25 ? 8 : bit == 26 ? 7 : bit - 18] = getFloat(f);
    else if (bit >= 36 && bit < 48) q.m_astBuyLevels[k].m_fPrice = getFloat(f);
    else if (bit >= 48 && bit < 60) q.m_astBuyLevels[k].m_fVolume = getFloat(f);
    else if (bit >= 60 && bit < 72) q.m_astBuyLevels[k].m_iCount = static_cast<int32_t>(get16(f));
    else if (bit >= 72 && bit < 84) q.m_astSellLevels[k].m_fPrice = getFloat(f);
    else if (bit >= 84 && bit < 96) q.m_astSellLevels[k].m_fVolume = getFloat(f);
    else if (bit >= 96 && bit < 108) q.m_astSellLevels[k].m_iCount = static_cast<int32_t>(get16(f));
    else if (bit == 108) for (size_t i = f; i < f + 4 && r[i]; ++i) q.m_StrQuoteText.Str() += static_cast<char16_t>(r[i]);
    else if (bit >= 109 && bit <= 112) q.m_afExtValues2[bit - 109] = getFloat(f);
    else if (bit == 113 || bit == 114) {
      // The high half is widened before the shift, since shifting a 32-bit value by 32 is
      // undefined. The cast to signed comes before the conversion to double so that negative
      // numbers survive.
      const auto v = static_cast<int64_t>(get32(f) | static_cast<uint64_t>(get32(f + 4)) << 32);
      (bit == 113 ? q.m_dExtValue1 : q.m_dExtValue2) = static_cast<double>(v);
    } else if (bit >= 115) q.m_afExtValues3[bit - 115] = getFloat(f);
  }
  return q;
}

bool SameRecord(const CRealtimePrice& a, const CRealtimePrice& b) {
  // The further terms name members explicitly, so they are compared whatever == covers. memcmp
  // works on bits: it tells 0 from -0 and accepts equal NaNs.
  return a == b && a.m_fPriceAvg == b.m_fPriceAvg && a.m_uiTradeFlag == b.m_uiTradeFlag &&
         a.m_uiPartial == b.m_uiPartial && std::memcmp(a.m_afExtValues2, b.m_afExtValues2, sizeof a.m_afExtValues2) == 0 &&
         std::memcmp(a.m_afExtValues3, b.m_afExtValues3, sizeof a.m_afExtValues3) == 0 &&
         std::memcmp(a.m_Mask.m_auiFlags, b.m_Mask.m_auiFlags, sizeof a.m_Mask.m_auiFlags) == 0;
}

}  // namespace

TEST(UnpackRealtimePrices, RecordsMatchBitByBitDecoding) {
  // masks dense and sparse, with bits past the last field, records cut anywhere in
  // their fields, more masks in one packet than the decoder keeps plans for
  std::mt19937 rng(20261218);
  // Even rounds go out as pushes and odd ones as answers, so the partial mark is tried both ways.
  // The seed is fixed, so a failing round and record number can be reproduced.
  for (int round = 0; round < 60; ++round) {
    const bool push = round % 2 == 0;
    std::vector<std::string> records;
    for (int n = 0; n < 9; ++n) {
      std::vector<int> bits;
      // The index (round + n) % 4 moves on with each record, so the nine records of one packet go
      // through all four densities and the decoder has to switch masks between neighbours.
      const unsigned density = std::vector<unsigned>{10, 50, 90, 100}[static_cast<size_t>(round + n) % 4];
      for (int bit = 0; bit < 128; ++bit)
        if (rng() % 100 < density && (bit < 118 || rng() % 8 == 0)) bits.push_back(bit);
      QuoteBody f;
      for (int bit : bits) {
        if (bit >= 118) break;
        switch (FieldWidth(bit)) {
          // Values from 0 to 11 include 9, which the trading state treats specially, and others
          // that lose their upper bits.
          case 1: f.U8(static_cast<uint8_t>(rng() % 12)); break;
          case 2: f.U16(static_cast<uint16_t>(rng())); break;
          case 8: f.U64(static_cast<uint64_t>(static_cast<int64_t>(rng() % 2000) - 1000)); break;
          default:
            if (bit == 108) f.Bytes(std::string("XY\0\0Z", 2 + rng() % 3).append(4, '\0').substr(0, 4));
            else f.F32(static_cast<float>(rng() % 100000) / 8.f - 1000.f);
        }
      }
      std::string fields = f.Str();
      // The cut happens before PriceRecord computes the length, so the record is sound in itself
      // and merely shorter than its mask promises.
      if (rng() % 3 == 0) fields.resize(rng() % (fields.size() + 1));  // cut inside the fields
      // One record in four gets a head of 50 bytes. Its four extra bytes are passed at the front
      // of the fields and filled with 0x7F, so reading them as a field would show up at once.
      const int extraHead = rng() % 4 == 0 ? 4 : 0;
      std::string rec = PriceRecord(static_cast<uint16_t>(rng() % 2), {}, std::string(static_cast<size_t>(extraHead), '\x7F') + fields,
                                    46 + extraHead);
      // PriceRecord takes its bits as an initializer list, which cannot be made from a vector at
      // run time. The record is therefore built with an empty mask, and the real one is written
      // over byte 30 onwards, low byte first.
      uint32_t mask[4] = {};
      for (int b : bits) mask[b / 32] |= 1u << (b % 32);
      for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) rec[30 + 4 * w + i] = static_cast<char>(mask[w] >> (8 * i));
      records.push_back(rec);
    }
    std::string body;
    for (const std::string& r : records) body += r;
    Decoded d = push ? PushOf(251, body) : Answer(207, body);
    ASSERT_EQ(1u, d.msgs.size()) << "round " << round;
    // Both message classes hold the same array type, so one reference serves either kind and d
    // keeps the quotes alive.
    const CArray<CRealtimePrice*, CRealtimePrice*>& got =
        push ? d.At<CMmiPushPrice>()->m_aRealtimePrices : d.At<CMmiRespRealtimePrice>()->m_aRealtimePrices;
    // Cut records must still be quotes, so as many come out as went in; otherwise the index below
    // would compare different records.
    ASSERT_EQ(static_cast<INT_PTR>(records.size()), got.GetSize()) << "round " << round;
    for (size_t i = 0; i < records.size(); ++i)
      EXPECT_TRUE(SameRecord(*got[static_cast<INT_PTR>(i)], ByBit(records[i], push))) << "round " << round << ", record " << i;
  }
}

namespace {

// Every figure of two quotes, bit for bit.
bool SameFigures(const CRealtimePrice& a, const CRealtimePrice& b) {
  // Compares the raw memory from one member up to another. This holds only while plain figures lie
  // between them: a string or pointer member added in those ranges would make equal quotes differ
  // by its address, and padding would add undefined bytes.
  auto bytes = [](const CRealtimePrice& q, const void* from, const void* to) {
    return std::string(static_cast<const char*>(from), static_cast<const char*>(to));
  };
  // Strings are compared through their text because their objects may hold buffer addresses. The
  // two byte ranges then cover the figures before the text and those after it, up to the end of
  // the mask.
  return a.m_uiTradeFlag == b.m_uiTradeFlag && a.m_uiPartial == b.m_uiPartial && a.m_iMarketId == b.m_iMarketId &&
         a.m_StrMerchCode.Str() == b.m_StrMerchCode.Str() && a.m_TimeCurrent == b.m_TimeCurrent &&
         a.m_StrQuoteText.Str() == b.m_StrQuoteText.Str() &&
         bytes(a, &a.m_fPriceNew, &a.m_StrQuoteText) == bytes(b, &b.m_fPriceNew, &b.m_StrQuoteText) &&
         bytes(a, &a.m_afExtValues2, &a.m_Mask + 1) == bytes(b, &b.m_afExtValues2, &b.m_Mask + 1);
}

const CArray<CRealtimePrice*, CRealtimePrice*>& PricesOf(Decoded& d) {
  // A shared empty array stands in when the packet gave no price message, so callers can ask for
  // its size without a null check. Otherwise the reference points into d and must not outlive it.
  static const CArray<CRealtimePrice*, CRealtimePrice*> none;
  if (auto* push = d.At<CMmiPushPrice>()) return push->m_aRealtimePrices;
  if (auto* answer = d.At<CMmiRespRealtimePrice>()) return answer->m_aRealtimePrices;
  return none;
}

}  // namespace

TEST(UnpackRealtimePrices, ARecordDecodedIntoAKeptQuoteReadsAsInANewOne) {
  QuoteServer server;
  const auto& merchs = server.Market().Merchs();
  // The size doubles as the not-found value, and the loop stops once hk differs from it, so the
  // first fitting merch wins. The assertion below stops the test if there was none.
  size_t hk = merchs.size();  // a Hong Kong share with its closing auction and volatility control
  for (size_t i = 0; i < merchs.size() && hk == merchs.size(); ++i)
    if (merchs[i].kind == peers::SimKind::HongKong && (merchs[i].flags & 1024) && (merchs[i].flags & 512)) hk = i;
  ASSERT_LT(hk, merchs.size());
  auto peerRecords = [&](std::initializer_list<size_t> which, bool full, bool extras = false) {
    // Records are joined in the order given, which is also the order in which their quotes are
    // expected.
    std::string body;
    for (size_t i : which) body += server.PriceRecord(i, full, extras);
    return body;
  };
  // a record that fills every field with figures of its own: what a kept quote holds before it is used again
  auto busy = [](int n) {
    std::string body;
    for (int r = 0; r < n; ++r) {
      QuoteBody f;
      // Bits run upwards as the wire order demands, and the figures are non-zero and differ by bit
      // and record. Anything the next decoding fails to reset is then visible as a leftover.
      for (int bit = 0; bit < 118; ++bit) {
        if (bit == 0 || bit == 28) f.U8(static_cast<uint8_t>(1 + r % 3));
        else if ((bit >= 60 && bit < 72) || (bit >= 96 && bit < 108)) f.U16(static_cast<uint16_t>(700 + bit));
        else if (bit == 108) f.Bytes(std::string("QZ\0\0", 4));
        else if (bit == 113 || bit == 114) f.U64(static_cast<uint64_t>(1700000000 + bit));
        else f.F32(static_cast<float>(bit) + 0.25f * static_cast<float>(r + 1));
      }
      std::string rec = PriceRecord(1, {}, f.Str());
      // Fourteen bytes of 0xFF set bits 0 to 111 and 0x3F adds six more, 112 to 117: the 118
      // fields written above and none beyond.
      for (int i = 0; i < 16; ++i) rec[30 + i] = static_cast<char>(i < 14 ? 0xFF : i == 14 ? 0x3F : 0);
      rec.replace(12, 8, std::string("ZZQ77001", 8));  // a longer code than the peers' own
      body += rec;
    }
    return body;
  };
  const std::string whole = server.PriceRecord(0, true);
  std::string cut = server.PriceRecord(1, true);
  // After the cut the two length bytes are rewritten, low byte first. Without that the record
  // would announce more than it has and swallow the start of the record after it.
  cut.resize(cut.size() - 37);
  cut[0] = static_cast<char>(cut.size() & 0xFF);
  cut[1] = static_cast<char>(cut.size() >> 8);
  struct Case {
    const char* what;
    std::function<std::string()> records;
    bool push;
    // Used to fill at least as many quotes beforehand as the case can need.
    int count;  // records in the packet, skipped ones too
    std::vector<std::u16string> codes = {};  // the codes read, where the case is about them
  };
  // The lambdas run when the loop reaches their case, not here. Two of them step the market first,
  // so the server's state moves on from case to case and their order influences the bytes
  // produced.
  const std::vector<Case> cases = {
      {"first records of merchs, whole", [&] { return peerRecords({0, 1, 2, 3}, true); }, false, 4},
      {"a Hong Kong share's whole record", [&] { return peerRecords({hk}, true); }, false, 1},
      {"later records of merchs, pushed parts", [&] { server.StepMarket(); return peerRecords({0, 1, 2, 3}, false); },
       true, 4},
      {"a Hong Kong share's pushed part with its auction",
       [&] { server.StepMarket(); return peerRecords({hk}, false, true); }, true, 1},
      {"partial masks: one book level, the trading state, the text and a double",
       [&] {
         // The three masks share no bit, so a plan or a figure carried over from one record to the
         // next would be noticed.
         return PriceRecord(0, {36, 48}, QuoteBody().F32(10.5f).F32(300.f).Str()) +
                PriceRecord(0, {28, 108, 114}, QuoteBody().U8(9).Bytes(std::string("B\0\0\0", 4)).U64(42).Str()) +
                PriceRecord(0, {1, 61, 97}, QuoteBody().F32(9.f).U16(5).U16(6).Str());
       },
       true, 3},
      {"a record cut inside its fields, a whole one after it", [&] { return cut + whole; }, false, 2},
      {"codes of one to sixteen letters",
       [&] {
         // The lengths 1, 7, 8, 15 and 16 lie at and around multiples of eight, where a reader
         // that copies in words would go wrong. The last one fills its field and has no zero byte
         // behind it.
         std::string body;
         for (const char* code : {"Q", "QT00017", "QT000178", "QT0001785512345", "QT00017855123456"}) {
           std::string rec = PriceRecord(1, {1}, QuoteBody().F32(9.f).Str());
           // All 16 bytes are replaced with the padded code, so no letters of the built-in one
           // remain behind a shorter code.
           rec.replace(12, 16, Code(code));
           body += rec;
         }
         return body;
       },
       false, 5, {u"Q", u"QT00017", u"QT000178", u"QT0001785512345", u"QT00017855123456"}},
      {"a skipped record before a whole one",
       [&] { return PriceRecord(1, {1}, QuoteBody().F32(9.f).Str(), 60) + whole; }, false, 2},
      {"book sides of two to twelve levels, with their counts or without, after day values in long runs",
       [&] {
         // Bid depth runs from 2 to 12 while the ask side gets 14 - n levels: n = 2 gives 12 asks,
         // n = 7 gives 7, n = 12 gives 2. That makes eleven records, the count stated for the
         // case.
         std::string body;
         for (int n = 2; n <= 12; ++n) {
           const int asks = std::clamp(14 - n, 2, 12);
           // An ordered set is needed because the levels are inserted across blocks, 36, 48, 60,
           // 37 and so on, while the fields must be written in rising bit order.
           std::set<int> bits;
           for (int b = 1; b <= 24; ++b)
             if (b != 6) bits.insert(b);
           for (int k = 0; k < n; ++k) {  // counts on the bid side for an odd n, on the ask side for an even one
             bits.insert({36 + k, 48 + k});
             if (n % 2) bits.insert(60 + k);
           }
           for (int k = 0; k < asks; ++k) {
             bits.insert({72 + k, 84 + k});
             if (n % 2 == 0) bits.insert(96 + k);
           }
           QuoteBody f;
           for (int bit : bits) {
             if (FieldWidth(bit) == 2) f.U16(static_cast<uint16_t>(900 + bit + n));
             else f.F32(static_cast<float>(bit) + 0.5f * static_cast<float>(n));
           }
           std::string rec = PriceRecord(1, {}, f.Str());
           // Sets the bit directly in the bytes of the mask: bit 36 goes to byte 30 + 4 = 34 as
           // 0x10.
           for (int b : bits) rec[30 + b / 8] = static_cast<char>(rec[30 + b / 8] | (1 << (b % 8)));
           body += rec;
         }
         return body;
       },
       false, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Quotes left by the previous case are given up first; otherwise the reference decoding below
    // would itself run into used ones and could share the error it should reveal.
    CRealtimePriceBlock::DropKeptRooms();
    // Called once and kept, because a case that steps the market would give other bytes the second
    // time.
    const std::string records = c.records();
    auto packet = [&](const std::string& body) { return c.push ? PushOf(251, body) : Answer(207, body); };
    // This result stays alive to the end of the case, so its quotes are not handed back and
    // overwritten while they serve as the reference.
    Decoded fresh = packet(records);  // into new quotes: none is kept yet
    const auto& want = PricesOf(fresh);
    ASSERT_GT(want.GetSize(), 0) << c.what;
    // Addresses are kept for comparison only. The quotes behind them are released at the end of
    // the block and must not be read through these.
    std::vector<const void*> keptAt;
    {
      // Filled with busy figures and released at the closing brace. The order matters: the quotes
      // must have been let go before the packet is decoded again, or new ones would be made.
      Decoded earlier = Answer(207, busy(c.count));
      const auto& held = PricesOf(earlier);
      ASSERT_EQ(c.count, held.GetSize()) << c.what;
      for (const CRealtimePrice* q : held) keptAt.push_back(q);
    }  // its quotes are kept, with their figures
    Decoded again = packet(records);
    const auto& got = PricesOf(again);
    ASSERT_EQ(want.GetSize(), got.GetSize()) << c.what;
    // Comparing the two decodings alone would pass if both read a code wrongly in the same way, so
    // the codes are checked against the expected text as well.
    for (size_t i = 0; i < c.codes.size() && i < static_cast<size_t>(got.GetSize()); ++i) {
      EXPECT_EQ(c.codes[i], want[static_cast<INT_PTR>(i)]->m_StrMerchCode.Str());
      EXPECT_EQ(c.codes[i], got[static_cast<INT_PTR>(i)]->m_StrMerchCode.Str());
    }
    for (INT_PTR i = 0; i < got.GetSize(); ++i) {
      // Quotes are reused in the order in which they were held. A skipped record must not use one
      // up: in that case the single quote is expected at the first address.
      EXPECT_EQ(keptAt[static_cast<size_t>(i)], got[i]) << c.what << ": record " << i << " was not decoded into a kept quote";
      EXPECT_TRUE(SameFigures(*want[i], *got[i])) << c.what << ": record " << i;
    }
  }
  // the figures themselves: a pushed part leaves what it does not carry at zero, the absent IEP at -1
  CRealtimePriceBlock::DropKeptRooms();
  { Decoded earlier = Answer(207, busy(1)); }
  // The quote used here held busy figures a moment ago, so the zeros below prove a reset and not
  // fresh memory.
  Decoded part = PushOf(251, PriceRecord(0, {36, 48}, QuoteBody().F32(10.5f).F32(300.f).Str()));
  const CRealtimePrice& q = *PricesOf(part)[0];
  EXPECT_EQ(10.5f, q.m_astBuyLevels[0].m_fPrice);
  EXPECT_EQ(0, q.m_astBuyLevels[0].m_iCount);
  EXPECT_EQ(0.f, q.m_fPriceNew);
  EXPECT_EQ(0.f, q.m_astSellLevels[11].m_fVolume);
  EXPECT_EQ(-1.f, q.m_afExtValues[12]);
  EXPECT_EQ(0u, q.m_uiTradeFlag);
  EXPECT_TRUE(q.m_StrQuoteText.IsEmpty());
  EXPECT_EQ(0.0, q.m_dExtValue2);
  EXPECT_TRUE(q.m_StrMerchCode == u"600000");
  EXPECT_FALSE(q.m_Mask.IsBitSet(1));
}

TEST(UnpackTickKLine, TicksBarsAndQueues) {
  // The 16-bit number packs two values: the upper ten bits are milliseconds and the lower six an
  // order within them. 0xF985 gives 998 and 5, 0x40 gives 1 and 0. A tick is 24 bytes.
  auto tick = [](uint16_t msNumber) {
    return QuoteBody().U32(1709550000).U16(msNumber).U8(2).F32(10.f).F32(200.f).F32(2000.f).F32(5.f).U8(1).Str();
  };
  QuoteBody ts;
  // The two letters at the end are less than a tick and must neither add one nor fail the message.
  ts.U16(1).Bytes(Code("600000")).Zero(8).U32(0x77).Bytes(tick(0xF985)).Bytes(tick(0x40)).Bytes("xx");
  Decoded d = Answer(151, ts.Str());
  auto* sales = d.At<CMmiRespMerchTimeSales>();
  ASSERT_EQ(2, sales->m_MerchTimeSales.m_Ticks.GetSize());  // the last 2 bytes are ignored
  const CTick& t0 = sales->m_MerchTimeSales.m_Ticks[0];
  EXPECT_EQ(998u, t0.m_TimeCurrent.m_milliseconds);
  EXPECT_EQ(5u, t0.m_TimeCurrent.m_subOrder);
  EXPECT_EQ(2, t0.m_eTradeKind);
  EXPECT_EQ(2000.f, t0.m_fAmount);
  EXPECT_EQ(5.f, t0.m_fHold);
  EXPECT_EQ(1, t0.m_eTradeDirection);
  EXPECT_EQ(0x77u, sales->m_MerchTimeSales.m_uiDataFlag);

  auto kline = [](uint32_t kind, float low = 0.5f) {
    QuoteBody k;
    // Kind 10 is read as day bars and 20 as month bars, while 5 is refused. The word after the
    // eight zero bytes is the data flag, 3.
    k.U16(1).Bytes(Code("600000")).U32(kind).Zero(8).U32(3);
    // The prices go out as open, high, low, close, here 1, 4, low and 2. The default low of 0.5
    // makes a sound bar.
    k.U32(1709510400).F32(1).F32(4).F32(low).F32(2).F32(100).F32(1000).F32(7).F32(1.5f).U16(11).U16(12);
    return k.Str();
  };
  Decoded kl = Answer(152, kline(10));
  const CMerchKLineNode& node = kl.At<CMmiRespMerchKLine>()->m_MerchKLineNode;
  EXPECT_EQ(EKTBDay, node.m_eKLineTypeBase);
  ASSERT_EQ(1, node.m_KLines.GetSize());
  const CKLine& bar = node.m_KLines[0];
  EXPECT_EQ(1.f, bar.m_fPriceOpen);
  EXPECT_EQ(4.f, bar.m_fPriceHigh);
  EXPECT_EQ(0.5f, bar.m_fPriceLow);
  EXPECT_EQ(2.f, bar.m_fPriceClose);
  EXPECT_EQ(7.f, bar.m_fHold);
  EXPECT_EQ(1.5f, bar.m_fPriceAvg);
  EXPECT_EQ(11, bar.m_usExtra1);
  EXPECT_EQ(3u, node.m_uiDataFlag);
  // sound bars are checked once here and marked for the merge; faulty ones go on unmarked
  EXPECT_TRUE(node.HasCheckedMark());
  // A low of 5 over a high of 4 does not fail the message: the bar is delivered, but the node
  // lacks the mark.
  Decoded spoilt = Answer(152, kline(10, 5.f));  // low above high
  const CMerchKLineNode& faulty = spoilt.At<CMmiRespMerchKLine>()->m_MerchKLineNode;
  ASSERT_EQ(1, faulty.m_KLines.GetSize());
  EXPECT_FALSE(faulty.HasCheckedMark());
  CMerchKLineNode series;
  series.m_eKLineTypeBase = EKTBDay;
  // Merging checks unmarked bars itself and takes none of the faulty node, then takes the one bar
  // of the sound node into the same series.
  EXPECT_EQ(0u, series.ProcessKLindData(faulty));
  EXPECT_EQ(1u, series.ProcessKLindData(node));
  EXPECT_EQ(EUPUnknown, Answer(152, kline(5)).result);
  EXPECT_EQ(EKTBMonth, Answer(152, kline(20)).At<CMmiRespMerchKLine>()->m_MerchKLineNode.m_eKLineTypeBase);

  auto pushRecord = [&](const std::string& code) { return QuoteBody().U16(1).Bytes(Code(code)).Bytes(tick(0x41)).Str(); };
  // A tick push is split into one message for each record. The serial 66 and the reserved value 5
  // stand once in the header and must be copied to all three.
  Decoded three = Decode(QuoteServer::Packet(250, 66, 2, pushRecord("A") + pushRecord("B") + pushRecord("C"), false, 5));
  ASSERT_EQ(3u, three.msgs.size());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(66, three.serials[i]);
    EXPECT_EQ(5, three.msgs[i]->m_iReserved);
    EXPECT_EQ(ECTPushTick, three.msgs[i]->m_eCommType);
  }
  EXPECT_TRUE(three.At<CMmiPushTick>(2)->m_StrMerchCode == u"C");
  EXPECT_EQ(2u, PushOf(250, pushRecord("A") + pushRecord("B")).msgs.size());
  // The second record keeps its 18 bytes of market and code but has no tick. It is dropped and the
  // first one is still delivered; the next case has nothing whole to deliver and is refused.
  EXPECT_EQ(1u, PushOf(250, pushRecord("A") + pushRecord("B").substr(0, 18)).msgs.size());
  EXPECT_EQ(EUPUnknown, PushOf(250, pushRecord("A").substr(0, 10)).result);

  auto level2 = [](uint8_t sides, uint8_t n1, uint8_t n2, int items, int lengthDelta = 0) {
    QuoteBody b;
    // The fixed part is 45 bytes and an item takes 3. items is given apart from n1 and n2, and
    // lengthDelta shifts the announced length, so the header can contradict the content.
    b.U16(static_cast<uint16_t>(45 + 3 * (n1 + n2) + lengthDelta)).U16(1).Bytes(Code("00001")).U32(1709550000).U16(3);
    b.Zero(16).U8(sides).U8(n1).U8(n2);
    for (int i = 0; i < items; ++i) b.U16(static_cast<uint16_t>(1000 + i)).U8(i == items - 1 ? 1 : 0);
    return b.Str();
  };
  // Five items are sent though the counts say 2 and 1. An answer takes the bid count as given and
  // treats the rest as asks, so 3 asks come out and the last item, marked with kind 1, is at index
  // 2.
  Decoded answer = Answer(201, level2(3, 2, 1, 5));
  const CRealtimeLevel2& l2 = answer.At<CMmiRespRealtimeLevel2>()->m_RealtimeLevel2;
  ASSERT_EQ(2, l2.m_aBuyBrokers.GetSize());
  ASSERT_EQ(3, l2.m_aSellBrokers.GetSize());
  EXPECT_EQ(1001, l2.m_aBuyBrokers[1].m_iValue);
  EXPECT_EQ(1, l2.m_aSellBrokers[2].m_iKind);
  EXPECT_EQ(3, l2.m_iQueueParam);
  EXPECT_EQ(EUFAll, l2.m_iSideState);  // an answer carries both sides
  // Pushes are stricter: the second record has 45 + 6 = 51 bytes and announces 54, so it gives no
  // message.
  Decoded pushes = PushOf(252, level2(0, 0, 3, 3) + level2(3, 1, 1, 2, 3));
  ASSERT_EQ(1u, pushes.msgs.size());  // the second record's length disagrees with its counts
  EXPECT_EQ(0, pushes.At<CMmiPushLevel2>()->m_RealtimeLevel2.m_aBuyBrokers.GetSize());
  EXPECT_EQ(3, pushes.At<CMmiPushLevel2>()->m_RealtimeLevel2.m_aSellBrokers.GetSize());
  EXPECT_EQ(EUPUnknown, PushOf(252, "").result);
  // no valid record: decoded, with no message
  const std::string broken = level2(3, 1, 1, 2, 3);
  // The whole packet counts as consumed, which lets a stream go on behind it; an empty body above
  // is refused instead.
  Decoded none = PushOf(252, broken);
  EXPECT_EQ(static_cast<long>(QuoteServer::Packet(252, 0, 2, broken).size()), none.result);
  EXPECT_TRUE(none.msgs.empty());
  // the sides a push carries: flags (bit 0 bid, bit 1 ask) and counts
  struct Side {
    uint8_t flags, n1, n2;
    // A side counts as carried if its flag is set or its count is not zero: flags 0 with three
    // asks means the ask side, and flags 2 without items means it too, now empty.
    int32_t state;
  } sides[] = {
      {0, 0, 3, EUFSell}, {2, 0, 0, EUFSell}, {1, 2, 0, EUFBuy}, {1, 0, 0, EUFBuy},
      {3, 0, 0, EUFAll},  {0, 1, 1, EUFAll},  {3, 2, 2, EUFAll},
  };
  for (const Side& c : sides) {
    Decoded d = PushOf(252, level2(c.flags, c.n1, c.n2, c.n1 + c.n2));
    ASSERT_EQ(1u, d.msgs.size());
    EXPECT_EQ(c.state, d.At<CMmiPushLevel2>()->m_RealtimeLevel2.m_iSideState)
        << int(c.flags) << " " << int(c.n1) << " " << int(c.n2);
  }

  // Each of these needs at least a 4-byte word, so two letters are refused.
  for (uint16_t c : {202, 203, 204, 205, 206}) {
    EXPECT_EQ(1u, Answer(c, QuoteBody().U32(0).Str()).msgs.size()) << c;
    EXPECT_EQ(EUPUnknown, Answer(c, "ab").result) << c;
  }
}

TEST(UnpackReports, PagesRankingsAndLists) {
  // A key is a market and a 16-byte code, 18 bytes in all.
  auto key = [](uint16_t m, const std::string& c) { return QuoteBody().U16(m).Bytes(Code(c)).Str(); };
  const std::string head = QuoteBody().U16(1).U8(3).U8(1).U32(0).U32(50).Str();
  // The third key is cut after 5 bytes and left out, while the two whole ones stay.
  Decoded page = Answer(150, head + key(1, "600000") + key(1, "600001") + key(1, "600002").substr(0, 5));
  auto* r = page.At<CMmiRespReport>();
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(2, r->m_aMerchKeys.GetSize());
  EXPECT_EQ(3, r->m_iSortType);
  EXPECT_EQ(1, r->m_bDescending);
  EXPECT_EQ(1, Answer(154, head + key(2, "X")).At<CMmiRespBlockReport>()->m_iBlockId);

  // The market is signed, and -1 must not come back as 65535. Sort type 205 is refused; byte 2,
  // patched below to 203, is where it stands behind the two market bytes.
  const std::string sortHead = QuoteBody().I16(-1).U8(205).U8(1).U32(2).U32(3).Str();
  EXPECT_EQ(EUPUnknown, Answer(1003, sortHead).result);
  std::string ok = sortHead;
  ok[2] = static_cast<char>(203);
  // Three ids of two bytes and a stray byte, which is ignored.
  Decoded blocks = Answer(1003, ok + QuoteBody().U16(4).U16(5).U16(6).U8(7).Str());
  auto* bs = blocks.At<CMmiRespBlockSort>();
  ASSERT_EQ(3, bs->m_aBlockIds.GetSize());
  EXPECT_EQ(-1, bs->m_iMarketId);
  EXPECT_EQ(203, bs->m_iSortType);
  Decoded merchSort = Answer(1002, QuoteBody().I16(-2).U8(4).U8(0).U32(1).U32(9).Str() + key(1, "A"));
  EXPECT_EQ(-2, merchSort.At<CMmiRespMerchSort>()->m_iMarketId);
  // This form has one more byte, the period, between the head and the keys. Reading it as the sort
  // answer above would shift the key by one.
  Decoded period = Answer(1025, QuoteBody().I16(1).U8(4).U8(0).U32(1).U32(9).U8(5).Str() + key(1, "A"));
  EXPECT_EQ(5u, period.At<CMmiRespPeriodMerchSort>()->m_ucPeriod);

  std::string nine;
  // Nine keys against a claimed ten are refused, and the same bytes with a count of nine are
  // accepted: here the count must be covered by the body.
  for (int i = 0; i < 9; ++i) nine += key(1, "M" + std::to_string(i));
  EXPECT_EQ(EUPUnknown, Answer(59, QuoteBody().U32(1).U32(10).Str() + nine).result);
  EXPECT_EQ(9, Answer(59, QuoteBody().U32(1).U32(9).Str() + nine).At<CMmiRespLinkMainMerch>()->m_aMerchKeys.GetSize());
  // The count also limits from above. Three keys follow but only two are taken, and with a count
  // of 0 none.
  Decoded hl = Answer(4002, QuoteBody().U16(8).U8(2).U32(2).Str() + key(1, "A") + key(1, "B") + key(1, "C"));
  EXPECT_EQ(2, hl.At<CMmiRespBlockHLMerchs>()->m_aMerchKeys.GetSize());
  EXPECT_EQ(0, Answer(4002, QuoteBody().U16(8).U8(2).U32(0).Str() + key(1, "A")).At<CMmiRespBlockHLMerchs>()->m_aMerchKeys.GetSize());
  // The leading key names the merch asked for and is not part of the list, which starts after
  // sixteen bytes and its own count.
  Decoded link = Answer(155, key(1, "600000") + std::string(16, '\0') + QuoteBody().U16(2).Str() + key(1, "A") + key(2, "B"));
  EXPECT_EQ(2, link.At<CMmiRespLinkMerch>()->m_aMerchKeys.GetSize());
  EXPECT_EQ(EUPUnknown, Answer(155, key(1, "600000") + std::string(16, '\0') + QuoteBody().U16(3).Str() + key(1, "A")).result);

  // Push 1017 and answer 1007 share a class; the plug-in type tells them apart.
  Decoded choose = PushOf(1017, QuoteBody().U16(9).Str() + key(1, "A"));
  auto* cs = choose.At<CMmiRespChooseStock>();
  ASSERT_NE(nullptr, cs);
  EXPECT_EQ(ECTPIPushChooseStock, cs->m_eCommTypePlugIn);
  EXPECT_EQ(9u, cs->m_wChooseType);
  // Unlike the report pages, a key cut short here refuses the whole message.
  EXPECT_EQ(EUPUnknown, PushOf(1017, QuoteBody().U16(9).Str() + key(1, "A") + key(1, "B").substr(0, 4)).result);
  EXPECT_EQ(ECTPIRespChooseStock, Answer(1007, QuoteBody().U16(9).Str()).At<CMmiRespChooseStock>()->m_eCommTypePlugIn);
}

TEST(UnpackMerchDetails, TextsOddLotsAndBrokerQueues) {
  // The time is a double in seconds and loses its fraction when kept, so .75 is cut off. A text
  // length of zero gives an empty text, not a refusal.
  Decoded text = Answer(156, QuoteBody().U16(1).Bytes(Code("00001")).F64(1500000000.75).I16(-3).U32(0).Str());
  auto* ft = text.At<CMmiRespFreeText>();
  ASSERT_NE(nullptr, ft);
  EXPECT_TRUE(ft->m_StrFreeText.IsEmpty());
  EXPECT_EQ(-3, ft->m_iTextValue);
  EXPECT_EQ(1500000000, ft->m_Time.m_time.GetTime());
  // Two characters take four bytes in this coding, and the length field counts bytes. 4 is
  // therefore right and 5, below, is one past the end.
  const std::string words = QuoteServer::ToGbk("公告");
  Decoded text2 = Answer(156, QuoteBody().U16(1).Bytes(Code("00001")).F64(1.0).I16(3).U32(4).Bytes(words).Str());
  EXPECT_TRUE(text2.At<CMmiRespFreeText>()->m_StrFreeText == u"公告");
  EXPECT_EQ(EUPUnknown, Answer(156, QuoteBody().U16(1).Bytes(Code("00001")).F64(1.0).I16(3).U32(5).Bytes(words).Str()).result);
  // 0.0 / 0.0 is NaN, which cannot be turned into a whole number of seconds, so the message is
  // refused.
  EXPECT_EQ(EUPUnknown, Answer(156, QuoteBody().U16(1).Bytes(Code("00001")).F64(0.0 / 0.0).I16(3).U32(0).Str()).result);
  Decoded summary = Answer(157, QuoteBody().U16(1).Bytes(Code("00001")).Zero(16).U32(2).Bytes("ok").Str());
  EXPECT_TRUE(summary.At<CMmiRespMerchSummary>()->m_StrSummary == u"ok");

  QuoteBody odd;
  // The last two bytes are the entry counts, none to buy and two to sell. An empty first side must
  // leave the second one starting at the right place.
  odd.Zero(2).U32(3000).Bytes(Code("00001")).F64(1500000000.75).I16(7).Zero(16).U8(0).U8(2);
  odd.U16(100).U16(3).F32(1.5f).U16(200).U16(4).F32(1.6f);
  Decoded ol = Answer(208, odd.Str());
  auto* lots = ol.At<CMmiRespOddLot>();
  ASSERT_NE(nullptr, lots);
  EXPECT_EQ(0, lots->m_aBuyOddLots.GetSize());
  ASSERT_EQ(2, lots->m_aSellOddLots.GetSize());
  EXPECT_EQ(200, lots->m_aSellOddLots[1].m_iValue1);
  EXPECT_EQ(7, lots->m_iOddLotValue);
  EXPECT_EQ(1500000000, lots->m_Time.m_time.GetTime());

  // broker buy/sell: a short queue fails the message instead of reading the other side from its bytes
  QuoteBody bs;
  // An item takes 20 bytes. Three buy items need 60 and only 40 follow.
  bs.U16(1).U16(2).Zero(16).U16(3).U16(0).Bytes(std::string(40, '\0'));
  EXPECT_EQ(EUPUnknown, Answer(210, bs.Str()).result);
  QuoteBody good;
  // Counts of 1 and 1, then the buy item with flag 1 and count 2 and an empty code, then the sell
  // item with the market and code checked below.
  good.U16(1).U16(2).Zero(16).U16(1).U16(1).U8(1).U8(2).U16(0).Bytes(Code("")).U8(0).U8(0).U16(3000).Bytes(Code("00005"));
  Decoded queues = Answer(210, good.Str());
  auto* q = queues.At<CMmiRespBrokerBuySell>();
  ASSERT_NE(nullptr, q);
  EXPECT_EQ(1, q->m_aBuyItems[0].m_iFlag);
  EXPECT_EQ(2, q->m_aBuyItems[0].m_iCount);
  EXPECT_EQ(3000, q->m_aSellItems[0].m_iMarketId);
  EXPECT_TRUE(q->m_aSellItems[0].m_StrMerchCode == u"00005");

  QuoteBody io;
  io.U16(3000).Bytes(Code("00001")).Zero(16).U8(2);
  // Each group has its own kind and count and then 10 bytes per item. The figures are rounded, not
  // cut: 1500.4 gives 1500 and -2.6 gives -3, where cutting would give -2.
  io.Zero(2).U8(1).U16(1).Zero(16).U16(1234).F32(1500.4f).F32(-2.6f);
  io.Zero(2).U8(2).U16(2).Zero(16).U16(1);
  EXPECT_EQ(EUPUnknown, Answer(209, io.Str()).result);  // the second group is cut short
  // Appending the missing 18 bytes completes the two items, so the same body is now accepted.
  io.F32(1).F32(2).U16(2).F32(3).F32(4);
  Decoded inout = Answer(209, io.Str());
  auto* items = inout.At<CMmiRespBrokerInOut>();
  ASSERT_EQ(2, items->m_aBrokerIOItems.GetSize());
  EXPECT_EQ(1234, items->m_aBrokerIOItems[0].m_aBrokerIOs[0].m_iBrokerNo);
  EXPECT_EQ(1500, items->m_aBrokerIOItems[0].m_aBrokerIOs[0].m_iIOValue1);  // figures kept as whole numbers
  EXPECT_EQ(-3, items->m_aBrokerIOItems[0].m_aBrokerIOs[0].m_iIOValue2);
  EXPECT_EQ(2, items->m_aBrokerIOItems[1].m_iKind);
}

TEST(UnpackIndexStats, SeriesAndFigures) {
  auto record = [](uint32_t key, size_t size) {
    QuoteBody r;
    // The known part of a record is 4 + 20 + 8 + 16 = 48 bytes. A larger size only adds zeros at
    // the end.
    r.U32(key);
    for (int i = 0; i < 5; ++i) r.F32(static_cast<float>(i + 1));
    for (int i = 0; i < 4; ++i) r.U16(static_cast<uint16_t>(10 + i));
    for (int i = 0; i < 4; ++i) r.F32(static_cast<float>(100 + i));
    r.Zero(size - 48);
    return r.Str();
  };
  // Three records are announced and two sent. The list still gets three entries and the last keeps
  // its zeros, so here a short body is not refused.
  Decoded gn = Answer(2000, QuoteBody().U16(1).U16(3).U16(48).Str() + record(1, 48) + record(2, 48));
  auto* g = gn.At<CMmiRespGeneralNormal>();
  ASSERT_EQ(3, g->m_aGeneralNormals.GetSize());
  EXPECT_EQ(2, g->m_aGeneralNormals[1].m_iTime);
  EXPECT_EQ(13, g->m_aGeneralNormals[1].m_aiCounts[3]);
  EXPECT_EQ(0, g->m_aGeneralNormals[2].m_iTime);
  // The step from record to record is the size given in the head, 56, and not the 48 bytes read.
  // Stepping by 48 would take the second record from the padding of the first.
  Decoded wide = PushOf(2004, QuoteBody().U16(1).U16(2).U16(56).Str() + record(1, 56) + record(2, 56));
  EXPECT_EQ(ECTPushGeneralNormal, wide.msgs[0]->m_eCommType);
  EXPECT_EQ(103.f, wide.At<CMmiRespGeneralNormal>()->m_aGeneralNormals[1].m_afValues2[3]);

  // The code field is 10 bytes here and filled to the end, so it has no terminator. The count
  // behind it is 2 for all three uses of this head.
  const std::string seriesHead = QuoteBody().U16(1).Bytes(Code("600000ABCD", 10)).U16(2).Zero(2).Str();
  // One entry is sent against a count of 2 and two come out. The auction case has three entries
  // and gives two, so the count decides in both directions.
  Decoded trend = PushOf(2007, seriesHead + QuoteBody().U32(5).F32(1).F32(2).F32(3).Str());
  ASSERT_EQ(ECTPushMerchTrendIndex, trend.msgs[0]->m_eCommType);
  EXPECT_TRUE(trend.At<CMmiRespMerchTrendIndex>()->m_StrMerchCode == u"600000ABCD");
  EXPECT_EQ(2, trend.At<CMmiRespMerchTrendIndex>()->m_aTrendIndexes.GetSize());
  QuoteBody auction;
  for (int i = 0; i < 3; ++i) auction.U32(static_cast<uint32_t>(i)).F32(1).F32(2).U8(1);
  EXPECT_EQ(2, Answer(2003, seriesHead + auction.Str()).At<CMmiRespMerchAuction>()->m_aAuctions.GetSize());
  EXPECT_EQ(ECTPushMinuteBS, PushOf(2011, seriesHead).msgs[0]->m_eCommType);
  QuoteBody finance;
  // Four bytes and seven floats make 32; one byte less is refused, since these figures are not a
  // list that could be shortened.
  finance.Zero(2).U16(5);
  for (int i = 0; i < 7; ++i) finance.F32(static_cast<float>(i));
  EXPECT_EQ(6.f, Answer(2001, finance.Str()).At<CMmiRespGeneralFinance>()->m_afFinanceValues[6]);
  EXPECT_EQ(EUPUnknown, Answer(2001, finance.Str().substr(0, 31)).result);

  // A length of zero leaves the data pointer null. Ten announced bytes with nine present are
  // refused.
  Decoded none = Answer(3000, QuoteBody().Zero(2).U32(4).U32(0).Str());
  EXPECT_EQ(nullptr, none.At<CMmiRespFundHold>()->m_pData);
  EXPECT_EQ(EUPUnknown, Answer(3000, QuoteBody().Zero(2).U32(4).U32(10).Bytes("123456789").Str()).result);
}

TEST(UnpackPlugIn, PlugInBodies) {
  auto logic = [](uint16_t length, int16_t id) {
    QuoteBody b;
    // These fields add up to 60 bytes. A third record announcing 58 ends the list below and the
    // two before it are kept.
    b.U16(length).I16(id).Gbk("板块", 20);
    for (int i = 0; i < 5; ++i) b.F32(1.f);
    b.U32(2).U32(3).F32(4).F32(5);
    return b.Str();
  };
  Decoded lb = Answer(1001, logic(60, -3) + logic(60, 4) + logic(58, 5));
  auto* blocks = lb.At<CMmiRespLogicBlock>();
  ASSERT_EQ(2, blocks->m_aLogicBlocks.GetSize());
  EXPECT_EQ(-3, blocks->m_aLogicBlocks[0].m_iBlockId);
  EXPECT_TRUE(blocks->m_aLogicBlocks[0].m_StrBlockName == u"板块");
  EXPECT_EQ(ECTPIPushLogicBlock, PushOf(1011, logic(60, 1)).At<CMmiRespLogicBlock>()->m_eCommTypePlugIn);

  auto tickEx = [] {
    QuoteBody b;
    b.Zero(2).U16(1).Bytes(Code("600000", 10));
    for (int i = 0; i < 26; ++i) b.F32(static_cast<float>(i));
    // A record is 2 + 2 + 10 + 26 * 4 + 8 = 126 bytes.
    b.U32(27).F32(28.f);
    return b.Str();
  };
  Decoded hist = Answer(1006, tickEx());
  // The last float was sent as 28 but reads 0 in this history answer, while the whole number
  // before it is taken as sent.
  EXPECT_EQ(0.f, hist.At<CMmiRespHistoryTickEx>()->m_aTickEx[0].m_fValue28);
  EXPECT_EQ(27, hist.At<CMmiRespHistoryTickEx>()->m_aTickEx[0].m_iValue27);
  // The answer starts with the period in a byte of its own. The push below has no such byte: its
  // period stays 0 and its plug-in type identifies it.
  Decoded period = Answer(1024, QuoteBody().U8(3).Str() + tickEx() + tickEx());
  EXPECT_EQ(3u, period.At<CMmiRespPeriodTickEx>()->m_ucPeriod);
  EXPECT_EQ(2, period.At<CMmiRespPeriodTickEx>()->m_aTickEx.GetSize());
  Decoded pushed = PushOf(1027, tickEx() + tickEx());
  EXPECT_EQ(ECTPIPushPeriodTickEx5, pushed.At<CMmiRespPeriodTickEx>()->m_eCommTypePlugIn);
  EXPECT_EQ(0u, pushed.At<CMmiRespPeriodTickEx>()->m_ucPeriod);
  EXPECT_EQ(EUPUnknown, Answer(1005, tickEx().substr(0, 100)).result);

  EXPECT_EQ(EUPUnknown, Answer(4000, QuoteBody().U32(1).U32(1).U8(0).U8(1).Str()).result);
  Decoded bss = Answer(4000, QuoteBody().U32(1).U32(2).U8(2).U8(1).Zero(4).U16(1).Bytes(Code("A", 10)).U8(2).F32(1).F32(2).Str());
  EXPECT_EQ(2, bss.At<CMmiRespMerchBss>()->m_aBssNodes[0].m_afValues.GetSize());
  Decoded monitor = Answer(5003, std::string(40, 'm'));
  auto* mon = monitor.At<CMmiRespMonitor>();
  ASSERT_NE(nullptr, mon);
  // The kind is the distance of the command from 5000, so 5003 gives 3.
  EXPECT_EQ(3u, mon->m_uiMonitorKind);
  EXPECT_EQ(40u, mon->m_uiDataLen);
  // The data is followed by a zero byte that the length of 40 does not count, so index 40 may be
  // read.
  EXPECT_EQ(0, mon->m_pData[40]);
  Decoded flag = Answer(2012, QuoteBody().U8(1).Str());
  auto* f = flag.At<CMmiRespPlugInPushFlag>();
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(1, f->m_iPushFlag);
  // Plug-in messages share one communication type and are told apart by the second field. Both
  // have to be right for a message to be dispatched.
  EXPECT_EQ(ECTPIRespPushFlag, f->m_eCommTypePlugIn);
  EXPECT_EQ(ECTRespPlugIn, f->m_eCommType);
  EXPECT_EQ(EUPUnknown, Answer(1008, "").result);
  QuoteBody index;
  index.Zero(2).U16(1).Bytes(Code("X", 10)).U8(1).U8(2);
  for (int i = 0; i < 26; ++i) index.U32(0x7FC00001u);  // kept bit for bit, NaNs too
  Decoded idx = PushOf(1009, index.Str());
  auto* mi = idx.At<CMmiRespMerchIndex>();
  ASSERT_NE(nullptr, mi);
  EXPECT_EQ(ECTPIPushMerchIndex, mi->m_eCommTypePlugIn);
  uint32_t bits;
  // A NaN differs from itself, so the value is copied out and compared as bits. 0x7FC00001 also
  // shows that the extra bit in the NaN survived.
  memcpy(&bits, &mi->m_aIndexData[0].m_afIndex[25], 4);
  EXPECT_EQ(0x7FC00001u, bits);
  QuoteBody main;
  // After market and code comes the item count, 1, and the item itself with its one-byte last
  // value.
  main.U16(1).Bytes(Code("X", 10)).U16(1).U32(5).F32(1).F32(2).U8(3);
  Decoded mm = Answer(1004, main.Str());
  ASSERT_EQ(1u, mm.At<CMmiRespMainMonitor>()->m_aMonitorData.size());
  EXPECT_EQ(3, mm.At<CMmiRespMainMonitor>()->m_aMonitorData[0].m_aItems[0].m_ucValue4);
  QuoteBody over;
  over.U8(0).U16(7).U32(1).U32(2).U32(3).F32(1).F32(2).F32(3).F32(4);
  EXPECT_EQ(7, Answer(4001, over.Str()).At<CMmiRespBlockOverView>()->m_aOverView[0].m_iBlockId);
}

TEST(UnpackPlugIn, MainForceAndCapitalFlowRecords) {
  auto masukura = [](const char* code) {
    QuoteBody b;
    b.Zero(2).U16(1000).Bytes(Code(code, 10));
    // The middle value is written unsigned and read signed: group 4 gives 5.5, -11 and -6.25,
    // which proves both sign handling and the step of 12 bytes. The record is 14 + 60 = 74 bytes,
    // so the cut to 73 further down is one short.
    for (int g = 0; g < 5; ++g) b.F32(1.5f + g).U32(static_cast<uint32_t>(-7 - g)).F32(-2.25f - g);
    return b.Str();
  };
  auto flow = [](const char* code) {
    QuoteBody b;
    b.Zero(2).U16(0).Bytes(Code(code, 10));
    // Signs alternate with the index; the last value, v = 5, is -2.5.
    for (int v = 0; v < 6; ++v) b.F32(v % 2 ? -0.5f * v : 0.5f * v);
    return b.Str();
  };
  Decoded mf = Answer(1035, masukura("000001") + masukura("000002"));
  auto* m = mf.At<CMmiRespMainMasukura>();
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(ECTPIRespMainMasukura, m->m_eCommTypePlugIn);
  ASSERT_EQ(2, m->m_aMasukura.GetSize());
  EXPECT_EQ(1000, m->m_aMasukura[1].m_iMarketId);
  EXPECT_TRUE(m->m_aMasukura[1].m_StrMerchCode == u"000002");
  EXPECT_EQ(5.5f, m->m_aMasukura[0].m_aGroups[4].m_fValue1);
  EXPECT_EQ(-11, m->m_aMasukura[0].m_aGroups[4].m_iValue2);
  EXPECT_EQ(-6.25f, m->m_aMasukura[0].m_aGroups[4].m_fValue3);
  EXPECT_EQ(10017, static_cast<int>(PushOf(1037, masukura("X")).At<CMmiRespMainMasukura>()->m_eCommTypePlugIn));

  Decoded cf = Answer(1036, flow("600000"));
  auto* c = cf.At<CMmiRespHistoryMerchCapitalFlow>();
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(ECTPIRespHistoryMerchCapitalFlow, c->m_eCommTypePlugIn);
  ASSERT_EQ(1, c->m_aCapitalFlow.GetSize());
  EXPECT_EQ(-2.5f, c->m_aCapitalFlow[0].m_afValues[5]);
  EXPECT_EQ(10021, static_cast<int>(PushOf(1038, flow("X")).At<CMmiRespHistoryMerchCapitalFlow>()->m_eCommTypePlugIn));
  // a record cut short refuses the whole answer; an empty one is an empty list
  EXPECT_EQ(EUPUnknown, Answer(1035, masukura("A").substr(0, 73)).result);
  EXPECT_EQ(EUPUnknown, Answer(1036, flow("A") + flow("B").substr(0, 20)).result);
  EXPECT_EQ(0, Answer(1036, "").At<CMmiRespHistoryMerchCapitalFlow>()->m_aCapitalFlow.GetSize());
}

TEST(UnpackPlugIn, SelectionStateShortMonitorMoneyAndStrategyPicks) {
  Decoded st = Answer(1039, QuoteBody().U32(0x15).Str());
  auto* status = st.At<CMmiRespChooseStockStatus>();
  ASSERT_NE(nullptr, status);
  EXPECT_EQ(0x15, status->m_iStatus);

  QuoteBody events;
  // An entry has a market, a 10-byte code and its own event count, then 18 bytes for each event.
  // Entries differ in length, so the next one is found only by reading the count properly.
  events.U16(1).Bytes(Code("600000", 10)).U16(2);
  events.U32(1000).F32(9.5f).F32(1e5f).U8(1).U8(2).F32(3.25f);
  events.U32(1060).F32(9.6f).F32(2e5f).U8(0).U8(0).F32(0.f);
  // An entry without events is kept, with an empty list.
  events.U16(1001).Bytes(Code("000002", 10)).U16(0);
  Decoded monitor = Answer(1040, events.Str());
  auto* m = monitor.At<CMmiRespShortMonitor>();
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(ECTPIRespShortMonitor, m->m_eCommTypePlugIn);
  ASSERT_EQ(2u, m->m_aEntries.size());
  EXPECT_TRUE(m->m_aEntries[0].m_MerchKey.m_StrMerchCode == u"600000");
  ASSERT_EQ(2u, m->m_aEntries[0].m_aEvents.size());
  EXPECT_EQ((T_ShortMonitorEvent{1000, 9.5f, 1e5f, 1, 2, 3.25f}), m->m_aEntries[0].m_aEvents[0]);
  EXPECT_EQ(1060, m->m_aEntries[0].m_aEvents[1].m_llTime);
  EXPECT_EQ(1001, m->m_aEntries[1].m_MerchKey.m_iMarketId);
  EXPECT_TRUE(m->m_aEntries[1].m_aEvents.empty());
  // The event layout travels as answer 1040 and push 1039. Push 1040 is another message, a reset
  // with an empty body, so number and kind must be looked up together.
  EXPECT_EQ(ECTPIPushShortMonitor, PushOf(1039, events.Str()).At<CMmiRespShortMonitor>()->m_eCommTypePlugIn);
  Decoded rs = PushOf(1040, "");
  auto* reset = rs.At<CMmiRespShortMonitor>();
  ASSERT_NE(nullptr, reset);
  EXPECT_EQ(ECTPIPushShortMonitorReset, reset->m_eCommTypePlugIn);
  // a count of events beyond the body refuses the whole answer
  EXPECT_EQ(EUPUnknown, Answer(1040, QuoteBody().U16(1).Bytes(Code("X", 10)).U16(60000).Str()).result);

  for (uint16_t c : {1041, 1042})
    EXPECT_EQ(1, Answer(c, QuoteBody().U8(1).Str()).At<CMmiRespPlugInPushFlag>()->m_iPushFlag);
  // All four floats are required; a body with one is refused and not filled up with zeros.
  Decoded dk = Answer(1043, QuoteBody().F32(1.f).F32(3.f).F32(25.f).F32(75.f).Str());
  auto* money = dk.At<CMmiRespDKMoney>();
  ASSERT_NE(nullptr, money);
  EXPECT_EQ(75.f, money->m_afDKMoney[3]);
  EXPECT_EQ(EUPUnknown, Answer(1043, QuoteBody().F32(1.f).Str()).result);

  QuoteBody picks;
  // Strategy 3, a count of 2, then keys with 16-byte codes, where the other plug-in records in
  // these tests use 10.
  picks.U32(3).U32(2).U16(1).Bytes(Code("600003")).U16(1).Bytes(Code("600010"));
  Decoded pk = Answer(1044, picks.Str());
  auto* p = pk.At<CMmiRespCRTEStategyChooseStock>();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(3, p->m_iStrategyId);
  ASSERT_EQ(2, p->m_aMerchKeys.GetSize());
  EXPECT_TRUE(p->m_aMerchKeys[1].m_StrMerchCode == u"600010");
}

TEST(UnpackSessionAnswers, ErrorsKickOutsAndData) {
  // Code 5 is reported as 0 while 31 passes unchanged, so an error code need not arrive as it was
  // sent.
  EXPECT_EQ(0, Answer(300, QuoteServer::ErrorBody(5, "x")).At<CMmiRespError>()->m_iErrorCode);
  EXPECT_EQ(31, Answer(300, QuoteServer::ErrorBody(31, "x")).At<CMmiRespError>()->m_iErrorCode);
  // A text of 260 bytes is refused although the body holds all of it, so the limit is on the text
  // and not on the packet. A length of zero is fine here.
  EXPECT_EQ(EUPUnknown, Answer(300, QuoteBody().U32(1).U32(0).U32(260).Bytes(std::string(260, 'a')).Str()).result);
  EXPECT_TRUE(Answer(300, QuoteBody().U32(1).U32(0).U32(0).Str()).At<CMmiRespError>()->m_StrErrorText.IsEmpty());
  // The kick-out answer is refused when its last word, the text length, is zero, unlike the error
  // answer above.
  EXPECT_EQ(EUPUnknown, Answer(254, QuoteBody().U32(1).U32(2).U32(3).U32(0).Str()).result);
  Decoded user = Answer(352, QuoteBody().U32(4).Zero(16).U32(0).Str());
  auto* ud = user.At<CMmiRespUserData>();
  ASSERT_NE(nullptr, ud);
  EXPECT_EQ(0u, ud->m_uiDataLen);
  // Even without data there is a buffer with a terminating zero, so the pointer may be read as
  // text. The file and fund answers leave it null instead.
  ASSERT_NE(nullptr, ud->m_pData);
  EXPECT_EQ(0, ud->m_pData[0]);
  EXPECT_EQ(EUPUnknown, Answer(352, QuoteBody().U32(4).Zero(16).U32(3).Bytes("ab").Str()).result);
  Decoded org = Answer(353, QuoteBody().U32(1).U32(2).Zero(16).U32(2).Bytes("ok").Str());
  EXPECT_EQ(2u, org.At<CMmiRespOrgExData>()->m_uiOrgId);
  EXPECT_EQ('k', org.At<CMmiRespOrgExData>()->m_pData[1]);
  Decoded net = Answer(400, QuoteBody().U32(10).U32(0xDEAD).Str());  // a token nobody registered
  ASSERT_NE(nullptr, net.At<CMmiRespNetTest>());
  EXPECT_EQ(nullptr, net.At<CMmiRespNetTest>()->m_pData);
  EXPECT_EQ(1u, Answer(350, QuoteBody().U32(0).Str()).msgs.size());
  EXPECT_EQ(1u, Answer(351, QuoteBody().U32(0).Str()).msgs.size());
  // 4 + 7 = 11 bytes, one fewer than required, so the limit is tested right at its edge.
  EXPECT_EQ(EUPUnknown, Answer(2, QuoteBody().U32(1).Zero(7).Str()).result);  // the auth answer needs 12 bytes
  Decoded auth = Answer(2, QuoteBody().U32(0x51).U32(2).U32(0xA0B0C0D0).Str());
  ASSERT_NE(nullptr, auth.At<CMmiRespAuth>());
  EXPECT_EQ(0x51u, auth.At<CMmiRespAuth>()->m_uiSessionId);
  EXPECT_EQ(2u, auth.At<CMmiRespAuth>()->m_uiReserved1);  // the two words after the session, as they came
  EXPECT_EQ(0xA0B0C0D0u, auth.At<CMmiRespAuth>()->m_uiReserved2);
  EXPECT_EQ(ECTRespHeart, Answer(1, QuoteBody().U32(1).Str()).msgs[0]->m_eCommType);
}
