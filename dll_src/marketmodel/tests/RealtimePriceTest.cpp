/*
 * Checks the quote snapshot, the broker queues and the pool that hands out quotes. The snapshot
 * tests start from Filled, whose numbers shift with its base, so a copied field can be told from a
 * kept one; Slots then lays a quote out as raw fields to prove that each mask bit moves its own
 * field. The queue tests write broker lists as short strings through List and read them back
 * through Text. The pool test depends on order: it first drops kept rooms, then follows one room
 * from block to block and across a thread.
 */
#include "RealtimePrice.h"

#include "RealtimeLevel2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A snapshot with a distinct value in every field.
CRealtimePrice Filled(float base) {
  // Only the float and double values depend on the base. Market, code, time, trade flag, level
  // counts and text are the same for every base, so a test that needs them to differ has to change
  // them itself.
  CRealtimePrice p;
  p.m_uiTradeFlag = 1;
  p.m_iMarketId = 1;
  p.m_StrMerchCode = _T("600000");
  p.m_TimeCurrent = CMsTime(CGmtTime(1709600000), 5);
  float v = base;
  // The numbers run on from field to field: with base 0 the new price is 1, the open 2 and the
  // high 3. Tests rely on the first of these.
  for (float* f : {&p.m_fPriceNew, &p.m_fPriceOpen, &p.m_fPriceHigh, &p.m_fPriceLow, &p.m_fPriceAvg,
                   &p.m_fPricePrevClose, &p.m_fPricePrevSettle, &p.m_fVolumeCur, &p.m_fVolumeTotal, &p.m_fAmountTotal,
                   &p.m_fHoldPrev, &p.m_fQuoteValue1, &p.m_fHoldCur, &p.m_fQuoteValue2, &p.m_fVolumeExtra1,
                   &p.m_fVolumeExtra2})
    *f = v += 1.f;
  for (float& f : p.m_afExtValues) f = v += 1.f;
  for (int k = 0; k < 12; ++k) {
    // Braces evaluate their items from left to right, so the price takes the lower number and the
    // volume the next one. With parentheses as function arguments the order would not be fixed.
    p.m_astBuyLevels[k] = T_RealtimeLevel{v += 1.f, v += 1.f, k + 1};
    p.m_astSellLevels[k] = T_RealtimeLevel{v += 1.f, v += 1.f, k + 2};
  }
  p.m_StrQuoteText = _T("Q");
  for (float& f : p.m_afExtValues2) f = v += 1.f;
  p.m_dExtValue1 = v += 1.f;
  p.m_dExtValue2 = v += 1.f;
  for (float& f : p.m_afExtValues3) f = v += 1.f;
  return p;
}

TEST(RealtimePriceTest, ConstructionClearsTheSnapshot) {
  CRealtimePrice p;
  // An unset market is -1, not 0.
  EXPECT_EQ(p.m_iMarketId, -1);
  EXPECT_EQ(p.m_fPriceNew, 0.f);
  EXPECT_EQ(p.m_astSellLevels[11].m_iCount, 0);
  EXPECT_TRUE(p.m_Mask.IsEmpty());
  // 24 bytes give the mask room for 192 bits.
  EXPECT_EQ(sizeof(p.m_Mask), 24u);
}

// Bit 1 stands for the new price and bit 10 for the total volume. The update differs in its other
// prices and its time as well, yet none of that may come over, nor may the update's partial flag
// and mask.
TEST(RealtimePriceTest, PartCopyOfBits1And10ChangesOnlyThem) {
  CRealtimePrice target = Filled(0.f);
  const CRealtimePrice before = target;
  CRealtimePrice update = Filled(1000.f);
  update.m_StrMerchCode = _T("600000");
  update.m_uiPartial = 1;
  update.m_TimeCurrent = CMsTime(CGmtTime(1709609999));
  update.m_Mask.SetBit(1);
  update.m_Mask.SetBit(10);
  ASSERT_TRUE(target.PartCopy(update));
  EXPECT_EQ(target.m_fPriceNew, update.m_fPriceNew);
  EXPECT_EQ(target.m_fVolumeTotal, update.m_fVolumeTotal);
  // The expected quote is the old one with just the two marked fields replaced, so one comparison
  // covers the remaining fields that operator== looks at.
  CRealtimePrice expect = before;
  expect.m_fPriceNew = update.m_fPriceNew;
  expect.m_fVolumeTotal = update.m_fVolumeTotal;
  EXPECT_TRUE(target == expect);
  // Checked one by one because operator== does not compare the average price, and the flag and
  // mask belong to the message rather than to the stored quote.
  EXPECT_EQ(target.m_fPriceAvg, before.m_fPriceAvg);
  EXPECT_EQ(target.m_uiPartial, before.m_uiPartial);
  EXPECT_TRUE(target.m_Mask.IsEmpty());
  EXPECT_TRUE(target.m_TimeCurrent == before.m_TimeCurrent);
}

TEST(RealtimePriceTest, PartCopyMapsEveryBit) {
  const struct {
    int bit;
    float CRealtimePrice::*field;
  } single[] = {{2, &CRealtimePrice::m_fPriceOpen},       {5, &CRealtimePrice::m_fPriceAvg},
                {7, &CRealtimePrice::m_fPricePrevClose},  {8, &CRealtimePrice::m_fPricePrevSettle},
                {14, &CRealtimePrice::m_fHoldCur},        {17, &CRealtimePrice::m_fVolumeExtra2}};
  // A fresh target for each bit, so that a field taken over in an earlier round can't hide a wrong
  // mapping.
  for (const auto& s : single) {
    CRealtimePrice target = Filled(0.f), update = Filled(500.f);
    update.m_Mask.SetBit(s.bit);
    ASSERT_TRUE(target.PartCopy(update));
    EXPECT_EQ(target.*s.field, update.*s.field) << s.bit;
  }
  // further values: bit 25 carries value 9, bit 26 value 8
  CRealtimePrice target = Filled(0.f), update = Filled(500.f);
  // These two bits run against the array order: bit 25 fills index 8 and bit 26 fills index 7.
  // Index 7 must therefore stay as it was here.
  update.m_Mask.SetBit(25);
  ASSERT_TRUE(target.PartCopy(update));
  EXPECT_EQ(target.m_afExtValues[8], update.m_afExtValues[8]);
  EXPECT_NE(target.m_afExtValues[7], update.m_afExtValues[7]);
  // book: sell level 3 volume is bit 86, buy level 12 count bit 71
  target = Filled(0.f);
  // The update is used again, so bit 25 has to go first; otherwise it would still be applied along
  // with the new bits.
  update.m_Mask.Clear();
  update.m_Mask.SetBit(86);
  update.m_Mask.SetBit(71);
  // Bit 108 is the quote text and bit 114 the second double value. The first double must stay
  // unchanged, which would catch a mapping that is off by one.
  update.m_Mask.SetBit(108);
  update.m_Mask.SetBit(114);
  update.m_StrQuoteText = _T("new");
  ASSERT_TRUE(target.PartCopy(update));
  EXPECT_EQ(target.m_astSellLevels[2].m_fVolume, update.m_astSellLevels[2].m_fVolume);
  EXPECT_NE(target.m_astSellLevels[2].m_fPrice, update.m_astSellLevels[2].m_fPrice);
  EXPECT_EQ(target.m_astBuyLevels[11].m_iCount, update.m_astBuyLevels[11].m_iCount);
  EXPECT_EQ(CString(target.m_StrQuoteText), CString(_T("new")));
  EXPECT_EQ(target.m_dExtValue2, update.m_dExtValue2);
  EXPECT_NE(target.m_dExtValue1, update.m_dExtValue1);
}

// Every plain field of a quote but its identity and time, as a slot of 4 or 8 bytes.
std::vector<std::pair<const void*, size_t>> Slots(const CRealtimePrice& p) {
  // The result holds pointers into p, so it is valid only as long as p lives and shows later
  // changes to it. Two lists from different quotes match index by index because the fields are
  // added in a fixed order.
  std::vector<std::pair<const void*, size_t>> out;
  auto add = [&](const auto& field) { out.emplace_back(&field, sizeof(field)); };
  add(p.m_uiTradeFlag);
  for (const float* f : {&p.m_fPriceNew, &p.m_fPriceOpen, &p.m_fPriceHigh, &p.m_fPriceLow, &p.m_fPriceAvg,
                         &p.m_fPricePrevClose, &p.m_fPricePrevSettle, &p.m_fVolumeCur, &p.m_fVolumeTotal,
                         &p.m_fAmountTotal, &p.m_fHoldPrev, &p.m_fQuoteValue1, &p.m_fHoldCur, &p.m_fQuoteValue2,
                         &p.m_fVolumeExtra1, &p.m_fVolumeExtra2})
    add(*f);
  for (const float& f : p.m_afExtValues) add(f);
  for (const T_RealtimeLevel* side : {p.m_astBuyLevels, p.m_astSellLevels})
    for (int k = 0; k < CRealtimePrice::KLevelCount; ++k) {
      add(side[k].m_fPrice);
      add(side[k].m_fVolume);
      add(side[k].m_iCount);
    }
  for (const float& f : p.m_afExtValues2) add(f);
  add(p.m_dExtValue1);
  add(p.m_dExtValue2);
  for (const float& f : p.m_afExtValues3) add(f);
  return out;
}

// Applies one bit at a time and compares all slots with the state before. Every plain bit must
// change exactly one slot, no slot may be changed by two bits, and at the end no slot may be left
// over. Together this makes the mapping one to one, so a new quote field needs its own bit and an
// entry in Slots.
TEST(RealtimePriceTest, EachMaskBitTakesOverOneFieldOfItsOwn) {
  // bits 0..117 less bit 6 and the text's bit 108 mark one field each, and no two the same
  CRealtimePrice update = Filled(500.f);
  // Filled gives the same counts for every base. Without this shift a copied count would look
  // unchanged and its bit would seem to do nothing.
  for (int k = 0; k < CRealtimePrice::KLevelCount; ++k) {
    update.m_astBuyLevels[k].m_iCount += 100;
    update.m_astSellLevels[k].m_iCount += 100;
  }
  // The trade flag and the text don't depend on the base either, so they are made different by
  // hand.
  update.m_uiTradeFlag = 7;
  update.m_StrQuoteText = _T("new");
  const CRealtimePrice before = Filled(0.f);
  const auto slotsBefore = Slots(before);
  // For each slot the bit that changed it, or -1 while none has.
  std::vector<int> takenBy(slotsBefore.size(), -1);
  // The loop goes on past the last used bit, since bits without a field must be accepted and
  // change nothing.
  for (int bit = 0; bit < T_QuotePushFlag::KBitCount; ++bit) {
    CRealtimePrice target = before;
    update.m_Mask.Clear();
    update.m_Mask.SetBit(bit);
    ASSERT_TRUE(target.PartCopy(update));
    const auto slots = Slots(target);
    int changed = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      // Compares raw bytes, which works for floats, doubles and integers alike.
      if (std::memcmp(slots[i].first, slotsBefore[i].first, slots[i].second) == 0) continue;
      ++changed;
      EXPECT_EQ(takenBy[i], -1) << "bits " << takenBy[i] << " and " << bit << " take over one field";
      EXPECT_EQ(std::memcmp(slots[i].first, Slots(update)[i].first, slots[i].second), 0) << bit;
      takenBy[i] = bit;
    }
    // Bit 6 and the bits past the last used one change nothing. The text bit changes no slot
    // because the text is not among them; it is checked separately below.
    const bool plain = bit <= ERPBLastUsed && bit != 6 && bit != ERPBQuoteText;
    EXPECT_EQ(changed, plain ? 1 : 0) << bit;
    EXPECT_EQ(CString(target.m_StrQuoteText), CString(bit == ERPBQuoteText ? _T("new") : _T("Q"))) << bit;
  }
  for (size_t i = 0; i < takenBy.size(); ++i) EXPECT_NE(takenBy[i], -1) << "field " << i << " has no bit";
}

// Market and code both have to match, and a refusal leaves the target as it was: its new price is
// still Filled(0)'s 1. Codes match without regard to case, so "ABC" updates "abc".
TEST(RealtimePriceTest, PartCopyRefusesAnotherMerch) {
  CRealtimePrice target = Filled(0.f), update = Filled(100.f);
  update.m_Mask.SetBit(1);
  update.m_StrMerchCode = _T("600000");
  target.m_StrMerchCode = _T("600000");
  update.m_iMarketId = 2;
  EXPECT_FALSE(target.PartCopy(update));
  EXPECT_EQ(target.m_fPriceNew, 1.f);
  update.m_iMarketId = 1;
  target.m_StrMerchCode = _T("abc");
  update.m_StrMerchCode = _T("ABC");
  EXPECT_TRUE(target.PartCopy(update));
  EXPECT_EQ(target.m_fPriceNew, update.m_fPriceNew);
}

// Turns volumes into lots by dividing by the lot size: 12300 becomes 123 and a level's 1000
// becomes 10, while prices stay. A size of 1 changes nothing.
TEST(RealtimePriceTest, ReviseVolume) {
  CRealtimePrice whole;
  whole.m_fVolumeTotal = 12300.f;
  whole.m_fVolumeCur = 500.f;
  whole.m_astSellLevels[4].m_fVolume = 1000.f;
  whole.m_astBuyLevels[4].m_fPrice = 700.f;
  whole.ReviseVolume(100);
  EXPECT_EQ(whole.m_fVolumeTotal, 123.f);
  EXPECT_EQ(whole.m_fVolumeCur, 5.f);
  EXPECT_EQ(whole.m_astSellLevels[4].m_fVolume, 10.f);
  EXPECT_EQ(whole.m_astBuyLevels[4].m_fPrice, 700.f);
  whole.ReviseVolume(1);
  EXPECT_EQ(whole.m_fVolumeTotal, 123.f);

  CRealtimePrice partial;
  partial.m_uiPartial = 1;
  partial.m_fVolumeTotal = 12300.f;
  partial.m_fVolumeCur = 500.f;
  // In a partial quote only the volumes marked in the mask are divided. Bit 9 marks the current
  // volume, so 500 becomes 5, and the unmarked total stays at 12300.
  partial.m_Mask.SetBit(9);
  partial.ReviseVolume(100);
  EXPECT_EQ(partial.m_fVolumeTotal, 12300.f);
  EXPECT_EQ(partial.m_fVolumeCur, 5.f);
}

// A price of 0 counts as missing and the next one steps in. The average falls back to the previous
// settlement and then to the previous close; the settlement falls back to the previous close and
// then to the new price. The fields are filled from the last resort upwards, so each check sees
// the next better source take over.
TEST(RealtimePriceTest, FallbackPrices) {
  CRealtimePrice p;
  p.m_fPriceNew = 9.f;
  EXPECT_EQ(p.GetPreSettle(), 9.f);
  p.m_fPricePrevClose = 8.f;
  EXPECT_EQ(p.GetAvgValue(), 8.f);
  EXPECT_EQ(p.GetPreSettle(), 8.f);
  p.m_fPricePrevSettle = 7.f;
  EXPECT_EQ(p.GetAvgValue(), 7.f);
  p.m_fPriceAvg = 6.f;
  EXPECT_EQ(p.GetAvgValue(), 6.f);
  // Index 16 stands in for the best buy price and index 17 for the best sell price while the first
  // book level has no price. Once that level is set to 5.6, it wins over the 5.5.
  p.m_afExtValues[16] = 5.5f;
  p.m_afExtValues[17] = 6.5f;
  EXPECT_EQ(p.GetBuyPrice(), 5.5f);
  EXPECT_EQ(p.GetSellPrice(), 6.5f);
  p.m_astBuyLevels[0].m_fPrice = 5.6f;
  EXPECT_EQ(p.GetBuyPrice(), 5.6f);
  p.SetExtIntValue(3);
  EXPECT_EQ(p.GetExtIntValue(), 3);
}

// Clears what belongs to one trading day, including the book, the text and the mask, but keeps the
// identity and the values carried over from before: previous close, previous settlement, holds and
// the first quote value.
TEST(RealtimePriceTest, InitMerchPriceKeepsTheReferences) {
  CRealtimePrice p = Filled(0.f);
  p.m_Mask.SetBit(3);
  const CRealtimePrice before = p;
  p.InitMerchPrice();
  EXPECT_EQ(p.m_fPriceNew, 0.f);
  EXPECT_EQ(p.m_fVolumeTotal, 0.f);
  EXPECT_EQ(p.m_astBuyLevels[3].m_fVolume, 0.f);
  EXPECT_EQ(p.m_afExtValues[0], 0.f);
  EXPECT_TRUE(p.m_StrQuoteText.IsEmpty());
  EXPECT_TRUE(p.m_Mask.IsEmpty());
  EXPECT_EQ(p.m_fPricePrevClose, before.m_fPricePrevClose);
  EXPECT_EQ(p.m_fPricePrevSettle, before.m_fPricePrevSettle);
  EXPECT_EQ(p.m_fHoldPrev, before.m_fHoldPrev);
  EXPECT_EQ(p.m_fHoldCur, before.m_fHoldCur);
  EXPECT_EQ(p.m_fQuoteValue1, before.m_fQuoteValue1);
  EXPECT_EQ(p.m_iMarketId, before.m_iMarketId);
}

// Two quotes can be equal and still differ in trade flag, average price or mask, so equality does
// not mean an identical copy. Book levels count down to the last one, the text counts with its
// case, and the time counts to the millisecond.
TEST(RealtimePriceTest, EqualityComparesTheWholeBooks) {
  const CRealtimePrice a = Filled(0.f);
  CRealtimePrice b = a;
  EXPECT_TRUE(a == b);
  b.m_StrMerchCode = _T("600000");
  b.m_uiTradeFlag = 9;   // not compared
  b.m_fPriceAvg = 1234;  // not compared
  b.m_Mask.SetBit(4);    // not compared
  EXPECT_TRUE(a == b);
  b.m_astSellLevels[7].m_iCount += 1;
  EXPECT_FALSE(a == b);
  b = a;
  b.m_astBuyLevels[11].m_fVolume += 1.f;
  EXPECT_FALSE(a == b);
  b = a;
  b.m_StrQuoteText = _T("q");
  EXPECT_FALSE(a == b);
  b = a;
  b.m_TimeCurrent.m_milliseconds += 1;
  EXPECT_FALSE(a == b);
}

// Brokers as letters (A = 1, ...), a level mark as |n.
CArray<T_BrokerNode> List(const std::string& text) {
  // Blanks only separate. A mark takes the one character after the bar as its level, so a bar must
  // be followed by a single digit. A letter leaves the node's kind at its default.
  CArray<T_BrokerNode> out;
  for (size_t i = 0; i < text.size(); ++i) {
    T_BrokerNode node;
    if (text[i] == '|') {
      node.m_iKind = T_BrokerNode::KLevelMark;
      node.m_iValue = text[++i] - '0';
    } else if (text[i] != ' ') {
      node.m_iValue = text[i] - 'A' + 1;
    } else {
      continue;
    }
    out.Add(node);
  }
  return out;
}

std::string Text(const CArray<T_BrokerNode>& list) {
  // Writes the form that List reads, with one blank between nodes, so results can be compared with
  // the strings in the tables.
  std::string out;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (!out.empty()) out += ' ';
    if (list[i].m_iKind == T_BrokerNode::KLevelMark)
      out += "|" + std::to_string(list[i].m_iValue);
    else
      out += (char)('A' + list[i].m_iValue - 1);
  }
  return out;
}

// A mark closes its level: the brokers before |1 are level 1. A level named in the update replaces
// the stored one, even with no brokers, and other levels stay. Brokers after the last mark belong
// to the next level and get a mark of their own: "E" alone becomes "E |1", and "B |3 C" ends in "C
// |4". The result is sorted by level, and an empty update changes nothing.
TEST(RealtimeLevel2Test, CombineListReplacesTheLevelsOfTheUpdate) {
  const struct {
    const char* stored;
    const char* update;
    const char* merged;
  } cases[] = {
      {"A B |1 C |2", "D |2", "A B |1 D |2"},
      {"A B |1 C |2", "E", "E |1 C |2"},
      {"A B |1 C |2", "|1", "|1 C |2"},
      {"A |1", "B |3 C", "A |1 B |3 C |4"},
      {"", "A |2 B |1", "B |1 A |2"},
      {"A |1", "", "A |1"},
  };
  for (const auto& c : cases) {
    CRealtimeLevel2 level2;
    level2.m_aBuyBrokers.Copy(List(c.stored));
    // The 1 selects the buy side, whose list is read back on the next line.
    level2.CombineList(1, List(c.update));
    EXPECT_EQ(Text(level2.m_aBuyBrokers), c.merged) << c.stored << " + " << c.update;
  }
}

// The flag decides which broker lists are taken over, whereas market and queue parameter come over
// even when only the sell side is named. An unknown flag leaves the buy list alone.
TEST(RealtimeLevel2Test, UpdateValueBySide) {
  CRealtimeLevel2 level2, update;
  level2.InitClear();
  EXPECT_EQ(level2.m_iQueueParam, 3);
  level2.m_aBuyBrokers.Copy(List("A |1"));
  level2.m_aSellBrokers.Copy(List("B |1"));
  update.m_iMarketId = 2000;
  update.m_StrMerchCode = _T("00700");
  update.m_iQueueParam = 5;
  update.m_aBuyBrokers.Copy(List("C |1"));
  update.m_aSellBrokers.Copy(List("D |1"));
  level2.UpdateValue(update, EUFSell);
  EXPECT_EQ(Text(level2.m_aBuyBrokers), "A |1");
  EXPECT_EQ(Text(level2.m_aSellBrokers), "D |1");
  EXPECT_EQ(level2.m_iMarketId, 2000);
  EXPECT_EQ(level2.m_iQueueParam, 5);
  level2.UpdateValue(update, (E_UpdataFlag)7);
  EXPECT_EQ(Text(level2.m_aBuyBrokers), "A |1");
  level2.UpdateValue(update, EUFAll);
  EXPECT_EQ(Text(level2.m_aBuyBrokers), "C |1");
  // a push by its side state: the side not sent keeps its book, a side sent empty is emptied
  update.m_aSellBrokers.RemoveAll();
  update.m_aBuyBrokers.Copy(List("E |1"));
  update.m_iSideState = EUFBuy;
  level2.UpdateValue(update, static_cast<E_UpdataFlag>(update.m_iSideState));
  EXPECT_EQ(Text(level2.m_aBuyBrokers), "E |1");
  EXPECT_EQ(Text(level2.m_aSellBrokers), "D |1");
  update.m_iSideState = EUFAll;
  level2.UpdateValue(update, static_cast<E_UpdataFlag>(update.m_iSideState));
  EXPECT_EQ(Text(level2.m_aSellBrokers), "");
}

}  // namespace

// A block that goes away leaves its room of quotes behind for a later block. Next reports through
// its argument whether the quote still holds old values, so a caller that sees true must overwrite
// or clear what it doesn't want; Add does the clearing itself.
TEST(RealtimePriceBlockTest, AGoneBlocksQuotesAreHandedOutAgainEvenAcrossThreads) {
  // Rooms left by other tests would make the first quotes count as kept, so they are dropped
  // first.
  CRealtimePriceBlock::DropKeptRooms();
  std::vector<CRealtimePrice*> first;
  {
    CRealtimePriceBlock block;
    block.Reserve(3);
    for (int i = 0; i < 3; ++i) {
      // Set to the opposite of what is expected, so the check also proves that Next writes the
      // flag.
      bool kept = true;
      first.push_back(block.Next(kept));
      EXPECT_FALSE(kept);
      *first.back() = Filled(static_cast<float>(i + 1));
    }
    bool kept = false;
    EXPECT_EQ(nullptr, block.Next(kept));  // the room is full
    EXPECT_TRUE(block.Holds(first[2]));
  }
  // a smaller block takes the room, and its quotes as they were left; a new one past them
  {
    CRealtimePriceBlock block;
    // Two fit into the room of three left behind, so the same addresses come back, starting with
    // the first.
    block.Reserve(2);
    bool kept = false;
    CRealtimePrice* q = block.Next(kept);
    EXPECT_EQ(first[0], q);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Filled(1.f), *q);
    EXPECT_TRUE(block.Holds(q));
    EXPECT_FALSE(block.Holds(first[2]));  // not handed out by this block
    const CRealtimePrice elsewhere;
    EXPECT_FALSE(block.Holds(&elsewhere));  // nor a quote of no block, wherever it lies
    // Add hands out a quote of its own values even from a kept room
    CRealtimePrice* fresh = block.Add();
    EXPECT_EQ(first[1], fresh);
    EXPECT_EQ(CRealtimePrice(), *fresh);
  }
  // a block given back on another thread is taken here
  std::thread([] {
    // Five is more than the first room's three, and the four asked for below again exceed three
    // but fit into five. The quote found later can thus only come from this block, which is gone
    // once join returns.
    CRealtimePriceBlock block;
    block.Reserve(5);
    bool kept = false;
    *block.Next(kept) = Filled(7.f);
  }).join();
  CRealtimePriceBlock block;
  block.Reserve(4);
  bool kept = false;
  const CRealtimePrice* q = block.Next(kept);
  EXPECT_TRUE(kept);
  EXPECT_EQ(Filled(7.f), *q);
  CRealtimePriceBlock::DropKeptRooms();
}
