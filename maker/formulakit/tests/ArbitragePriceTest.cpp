// Arbitrage prices from the legs' quotes (ratio and difference, butterfly,
// leg formulas, missing quotes), the combined bars (a leg without a bar at a
// time gives no bar there), the model's XML and Arbitrage.xml, with hostile
// files refused.
#include <gtest/gtest.h>

#include "Arbitrage.h"
#include "CodePage.h"
#include "KitMarket.h"
#include "TempInstall.h"

#include <tinyxml.h>

#include <string>

namespace {

using kitmarket::CKitMarket;

void ArbQuote(CRealtimePrice& q, float last, float bid, float ask, float open, float prevClose, float prevSettle,
              float avg) {
  q.m_fPriceNew = last;
  q.m_astBuyLevels[0].m_fPrice = bid;
  q.m_astSellLevels[0].m_fPrice = ask;
  q.m_fPriceOpen = open;
  q.m_fPricePrevClose = prevClose;
  q.m_fPricePrevSettle = prevSettle;
  q.m_fPriceAvg = avg;
}

class ArbitragePrices : public ::testing::Test {
 protected:
  void SetUp() override {
    //            last   bid    ask    open   pclose psettle avg
    ArbQuote(m.Quote(0), 110.f, 109.f, 111.f, 105.f, 100.f, 101.f, 108.f);
    ArbQuote(m.Quote(1), 100.f, 99.f, 101.f, 104.f, 98.f, 97.f, 102.f);
    ArbQuote(m.Quote(2), 95.f, 94.f, 96.f, 90.f, 92.f, 93.f, 94.f);
  }
  void TearDown() override { CArbitrageManage::DelInstance(); }
  CArbitrage Model(int model, int spread) {
    CArbitrage a;
    a.m_MerchA.m_pMerch = m.Merch(0);
    a.m_MerchB.m_pMerch = m.Merch(1);
    if (model == EABThreeMerch) a.m_MerchC.m_pMerch = m.Merch(2);
    a.m_eArbitrage = model;
    a.m_eArbPrice = spread;
    return a;
  }
  CKitMarket m;
};

TEST_F(ArbitragePrices, RatioAgainstDifferenceAndButterflyForEveryHead) {
  struct Case {
    int head;
    double ratio, diff, flyRatio, flyDiff;
  };
  // long legs A and C, short leg B; the butterfly is (A + C) / 2B or A - 2B + C
  // clang-format off
  const Case cases[] = {
    {EAHCounterSpread,   111.0 / 99,  12.0, (111.0 + 96) / 198, 111.0 - 198 + 96},
    {EAHQuoteSpread,     109.0 / 101,  8.0, (109.0 + 94) / 202, 109.0 - 202 + 94},
    {EAHLatestSpread,    1.1,         10.0, (110.0 + 95) / 200, 5.0},
    {EAHSpreadChange,    1.1 - 100.0 / 98, 8.0, (205.0 / 200) - (192.0 / 196), 5.0 - (100.0 - 196 + 92)},
    {EAHPriceA,          110.0,      110.0, 110.0, 110.0},
    {EAHPriceB,          100.0,      100.0, 100.0, 100.0},
    {EAHOpenSpread,      105.0 / 104,  1.0, (105.0 + 90) / 208, 105.0 - 208 + 90},
    {EAHPreCloseSpread,  100.0 / 98,   2.0, 192.0 / 196, 100.0 - 196 + 92},
    {EAHPreSettleSpread, 101.0 / 97,   4.0, 194.0 / 194, 101.0 - 194 + 93},
    {EAHSettleSpread,    108.0 / 102,  6.0, 202.0 / 204, 108.0 - 204 + 94},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_NEAR(Model(0, EAPDiv).GetPrice(c.head), c.ratio, 1e-4) << c.head;
    EXPECT_NEAR(Model(0, EAPDiff).GetPrice(c.head), c.diff, 1e-4) << c.head;
    EXPECT_NEAR(Model(1, EAPDiv).GetPrice(c.head), c.flyRatio, 1e-4) << c.head;
    EXPECT_NEAR(Model(1, EAPDiff).GetPrice(c.head), c.flyDiff, 1e-4) << c.head;
  }
  // leg C's price only for a butterfly
  EXPECT_EQ(Model(0, EAPDiv).GetPrice(EAHPriceC), KArbitragePriceNone);
  EXPECT_FLOAT_EQ(Model(1, EAPDiv).GetPrice(EAHPriceC), 95.f);
  EXPECT_EQ(Model(0, EAPDiv).GetPrice(EAHName), KArbitragePriceNone);
  EXPECT_EQ(Model(0, EAPDiv).GetPrice(12), KArbitragePriceNone);
}

TEST_F(ArbitragePrices, AMissingQuoteGivesNoPriceNotAStaleOne) {
  CArbitrage pair = Model(0, EAPDiff), fly = Model(1, EAPDiff);
  m.Quote(1).m_astBuyLevels[0].m_fPrice = 0.f;  // no bid, and no further value to fall back on
  EXPECT_EQ(pair.GetPrice(EAHCounterSpread), KArbitragePriceNone);
  EXPECT_NE(pair.GetPrice(EAHQuoteSpread), KArbitragePriceNone);
  m.Quote(2).m_fPriceNew = 0.f;
  EXPECT_EQ(fly.GetPrice(EAHLatestSpread), KArbitragePriceNone);
  EXPECT_NE(pair.GetPrice(EAHLatestSpread), KArbitragePriceNone);  // leg C is no leg of a pair
  delete m.Merch(1)->m_pRealtimePrice;
  m.Merch(1)->m_pRealtimePrice = nullptr;
  for (int head = EAHCounterSpread; head < EAHCount; ++head)
    if (head != EAHPriceA && head != EAHPriceC) {
      EXPECT_EQ(pair.GetPrice(head), KArbitragePriceNone) << head;
    }
  // a ratio over a short leg of 0 has no value
  CArbitrage ratio = Model(0, EAPDiv);
  m.Quote(1).m_fPriceNew = 0.f;
  EXPECT_EQ(ratio.GetPrice(EAHLatestSpread), KArbitragePriceNone);
  CArbitrage half;
  half.m_MerchA.m_pMerch = m.Merch(0);
  EXPECT_EQ(half.GetPrice(EAHLatestSpread), KArbitragePriceNone);
}

TEST_F(ArbitragePrices, LegFormulasConvertTheLegsPrice) {
  CArbitrage a = Model(0, EAPDiff);
  // leg A in another unit: half its price plus a third of Quillby's
  a.m_MerchA.m_pFormula = new CArbitrageFormula;
  a.m_MerchA.m_pFormula->SetFormula(u"甲市_Halvor / 2 + (乙市_QUILLBY) / 3");  // names ignore case
  a.m_MerchA.m_aOtherMerch = {m.Merch(2)};
  EXPECT_NEAR(a.GetPrice(EAHLatestSpread), 110.0 / 2 + 95.0 / 3 - 100.0, 1e-4);
  EXPECT_FLOAT_EQ(a.GetPrice(EAHPriceA), 110.f);  // the leg's own price
  std::vector<CMerch*> all;
  a.GetOtherMerchs(all, true);
  EXPECT_EQ(all, (std::vector<CMerch*>{m.Merch(0), m.Merch(1), m.Merch(2)}));
  m.Quote(2).m_fPriceNew = 0.f;  // the formula's merch has no price
  EXPECT_EQ(a.GetPrice(EAHLatestSpread), KArbitragePriceNone);
  a.m_MerchA.m_pFormula->SetFormula(u"甲市_Halvor / (乙市_Marrow)");  // a merch the leg does not name
  EXPECT_EQ(a.GetPrice(EAHLatestSpread), KArbitragePriceNone);

  struct Case {
    const char16_t* text;
    bool ok;
    float value;
  };
  // clang-format off
  const Case cases[] = {
    {u"x * 2 - 1", true, 7.f}, {u"-(x) / 8", true, -0.5f}, {u"(x + y) * (x - y)", true, 15.f},
    {u"x / (y - 1)", false, 0.f}, {u"x / z", false, 0.f}, {u"x +", false, 0.f}, {u"1.5 * 2", true, 3.f},
  };
  // clang-format on
  const CArbitrageFormula::ValueLookup lookup = [](const CString& name, float& v) {
    if (name == u"x")
      v = 4.f;
    else if (name == u"y")
      v = 1.f;
    else
      return false;
    return true;
  };
  for (const Case& c : cases) {
    CArbitrageFormula f;
    f.SetFormula(c.text);
    float v = -99.f;
    EXPECT_EQ(f.Calc(lookup, v), c.ok) << CStringA(CString(c.text)).GetString();
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value);
    }
  }
}

CArray<CKLine> ArbBars(std::initializer_list<std::pair<int64_t, float>> bars) {
  CArray<CKLine> out;
  for (const auto& [t, close] : bars) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t);
    k.m_fPriceOpen = close - 1.f;
    k.m_fPriceClose = close;
    k.m_fPriceAvg = close - 0.5f;
    k.m_fPriceHigh = close + 2.f;
    k.m_fPriceLow = close - 2.f;
    k.m_fVolume = close * 10.f;
    k.m_fAmount = 1.f;
    k.m_fHold = close;
    out.Add(k);
  }
  return out;
}

TEST_F(ArbitragePrices, CombinedBarsLeaveOutTimesALegMisses) {
  std::map<CMerch*, CArray<CKLine>> legs;
  legs[m.Merch(0)] = ArbBars({{60, 11}, {120, 12}, {180, 13}, {240, 14}});
  legs[m.Merch(1)] = ArbBars({{60, 10}, {180, 10}, {240, 7}, {300, 8}});  // no bar at 120
  CArray<CKLine> a, b, spread;
  CArbitrageManage* mgr = CArbitrageManage::Instance();
  ASSERT_TRUE(mgr->CombineArbitrageKLine(Model(0, EAPDiff), legs, a, b, spread));
  ASSERT_EQ(spread.GetSize(), 3);  // 60, 180, 240: nothing at 120, not B's bar of 60 again
  EXPECT_EQ(spread[1].m_TimeCurrent.GetTime(), 180);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceClose, 1.f);
  EXPECT_FLOAT_EQ(spread[1].m_fPriceClose, 3.f);
  EXPECT_FLOAT_EQ(spread[2].m_fPriceClose, 7.f);
  EXPECT_FLOAT_EQ(spread[2].m_fPriceOpen, 7.f);  // 13 - 6
  EXPECT_FLOAT_EQ(spread[2].m_fPriceAvg, 7.f);
  EXPECT_FLOAT_EQ(spread[2].m_fVolume, 70.f);  // the smaller leg volume
  EXPECT_FLOAT_EQ(spread[2].m_fAmount, 2.f);
  ASSERT_EQ(a.GetSize(), 3);
  ASSERT_EQ(b.GetSize(), 3);
  EXPECT_FLOAT_EQ(a[1].m_fPriceClose, 13.f);
  EXPECT_FLOAT_EQ(b[1].m_fPriceClose, 10.f);

  ASSERT_TRUE(mgr->CombineArbitrageKLine(Model(0, EAPDiv), legs, a, b, spread));
  ASSERT_EQ(spread.GetSize(), 3);
  EXPECT_FLOAT_EQ(spread[2].m_fPriceClose, 2.f);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceHigh,
                  std::max({spread[0].m_fPriceOpen, spread[0].m_fPriceClose, spread[0].m_fPriceAvg}));

  // the butterfly needs its third leg's series
  EXPECT_FALSE(mgr->CombineArbitrageKLine(Model(1, EAPDiff), legs, a, b, spread));
  EXPECT_EQ(spread.GetSize(), 0);
  legs[m.Merch(2)] = ArbBars({{60, 5}, {180, 6}});
  ASSERT_TRUE(mgr->CombineArbitrageKLine(Model(1, EAPDiff), legs, a, b, spread));
  ASSERT_EQ(spread.GetSize(), 2);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceClose, 11.f - 20.f + 5.f);
  EXPECT_FLOAT_EQ(spread[1].m_fPriceClose, 13.f - 20.f + 6.f);

  // a formula merch is needed as much as a leg
  CArbitrage f = Model(0, EAPDiff);
  f.m_MerchB.m_pFormula = new CArbitrageFormula;
  f.m_MerchB.m_pFormula->SetFormula(u"甲市_Ormand + 乙市_Marrow");
  f.m_MerchB.m_aOtherMerch = {m.Merch(3)};
  EXPECT_FALSE(mgr->CombineArbitrageKLine(f, legs, a, b, spread));
  legs[m.Merch(3)] = ArbBars({{180, 1}, {240, 2}});
  ASSERT_TRUE(mgr->CombineArbitrageKLine(f, legs, a, b, spread));
  ASSERT_EQ(spread.GetSize(), 2);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceClose, 13.f - 11.f);
  EXPECT_FLOAT_EQ(b[0].m_fPriceClose, 11.f);  // leg B's formula value

  // bars out of time order are refused
  legs[m.Merch(1)] = ArbBars({{180, 10}, {60, 10}});
  EXPECT_FALSE(mgr->CombineArbitrageKLine(Model(0, EAPDiff), legs, a, b, spread));
}

class ArbitrageFiles : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    CArbitrageManage::DelInstance();
    TempInstallTest::TearDown();
  }
  CString Path(const char* name) { return qtstr::FromUtf8((InstallDir() / name).string()); }
  void Write(const char* name, const std::string& text) { ASSERT_TRUE(qtest::WriteFile(InstallDir() / name, text)); }
};

TEST_F(ArbitrageFiles, ModelsGoToArbitrageXmlAndComeBack) {
  CKitMarket m;
  CArbitrage pair;
  pair.m_MerchA.m_pMerch = m.Merch(0);
  pair.m_MerchB.m_pMerch = m.Merch(2);
  pair.m_eArbPrice = EAPDiff;
  pair.m_iSaveDec = 3;
  pair.m_MerchB.m_pFormula = new CArbitrageFormula;
  pair.m_MerchB.m_pFormula->SetFormula(u"乙市_Quillby * 6.5 + 甲市_Ormand & \"<x>\"");  // escaped, refused below
  CArbitrage fly;
  fly.m_MerchA.m_pMerch = m.Merch(1);
  fly.m_MerchB.m_pMerch = m.Merch(2);
  fly.m_MerchC.m_pMerch = m.Merch(3);
  fly.m_eArbitrage = EABThreeMerch;
  fly.m_iSaveDec = 4;

  // a formula that does not parse is refused when read back
  {
    TiXmlDocument doc;
    doc.Parse(CStringA(pair.ToXml()).GetString());
    CArbitrage back;
    EXPECT_FALSE(back.FromXml(doc.RootElement(), &m.Center()));
  }
  pair.m_MerchB.m_pFormula->SetFormula(u"乙市_Quillby * 6.5 + (甲市_Ormand)");
  pair.m_MerchB.m_aOtherMerch = {m.Merch(1)};

  CArbitrageManage* mgr = CArbitrageManage::Instance();
  mgr->SetSavePath(Path("Arbitrage-user.xml"));
  ASSERT_TRUE(mgr->AddArbitrage(pair));
  ASSERT_TRUE(mgr->AddArbitrage(fly));  // each change is saved at once
  CArbitrageManage::DelInstance();

  mgr = CArbitrageManage::Instance();
  mgr->Initialize(&m.Center(), nullptr);  // no user: the public file, which is missing
  std::vector<CArbitrage> held;
  mgr->GetArbitrageDatas(held);
  EXPECT_TRUE(held.empty());
  ASSERT_TRUE(mgr->LoadArbitrageFile(Path("Arbitrage-user.xml")));
  mgr->GetArbitrageDatas(held);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_TRUE(held[0] == pair);
  EXPECT_TRUE(held[1] == fly);
  EXPECT_EQ(held[0].m_iSaveDec, 3);
  EXPECT_EQ(held[1].m_iSaveDec, 4);
  ASSERT_NE(held[0].m_MerchB.m_pFormula, nullptr);
  EXPECT_EQ(held[0].m_MerchB.m_aOtherMerch, std::vector<CMerch*>{m.Merch(1)});
  EXPECT_EQ(held[0].m_MerchB.m_pFormula->GetSpecialVarNames().size(), 2u);
}

TEST_F(ArbitrageFiles, HostileFilesAreRefused) {
  CKitMarket m;
  CArbitrageManage* mgr = CArbitrageManage::Instance();
  mgr->Initialize(&m.Center(), nullptr);
  CArbitrage kept;
  kept.m_MerchA.m_pMerch = m.Merch(0);
  kept.m_MerchB.m_pMerch = m.Merch(1);
  ASSERT_TRUE(mgr->AddArbitrage(kept));
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA version=\"1.0.0.1\" app=\"qintor\">";
  const std::string good =
      "<Arbitrage model=\"0\" spread=\"1\" precision=\"2\"><LegA market=\"100\" code=\"600101\"/>"
      "<LegB market=\"200\" code=\"000201\"/></Arbitrage>";
  std::string deep = head;
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  std::string manyOthers = "<Arbitrage model=\"0\" spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"600101\">";
  for (int i = 0; i < 40; ++i) manyOthers += "<Merch market=\"200\" code=\"000202\"/>";
  manyOthers += "</LegA><LegB market=\"200\" code=\"000201\"/></Arbitrage>";
  // whole files refused: the models held stay
  const std::vector<std::string> refused = {
      "",
      "not xml at all",
      head,
      deep,
      "<?xml version=\"1.0\"?><Other>" + good + "</Other>",
      std::string("\xff\xfe<XMLDATA/>", 12),
  };
  for (const std::string& text : refused) {
    Write("bad.xml", text);
    EXPECT_FALSE(mgr->LoadArbitrageFile(Path("bad.xml"))) << text.substr(0, 40);
    std::vector<CArbitrage> held;
    mgr->GetArbitrageDatas(held);
    ASSERT_EQ(held.size(), 1u);
  }
  // entries refused one by one: only the good one is read
  const std::vector<std::string> entries = {
      "<Arbitrage model=\"7\" spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"600101\"/><LegB market=\"200\" "
      "code=\"000201\"/></Arbitrage>",
      "<Arbitrage model=\"0\" spread=\"3\" precision=\"2\"><LegA market=\"100\" code=\"600101\"/><LegB market=\"200\" "
      "code=\"000201\"/></Arbitrage>",
      "<Arbitrage model=\"0\" spread=\"0\" precision=\"9\"><LegA market=\"100\" code=\"600101\"/><LegB market=\"200\" "
      "code=\"000201\"/></Arbitrage>",
      "<Arbitrage model=\"0\" spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"600101\"/><LegB market=\"100\" "
      "code=\"600101\"/></Arbitrage>",
      "<Arbitrage model=\"1\" spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"600101\"/><LegB market=\"200\" "
      "code=\"000201\"/></Arbitrage>",
      "<Arbitrage model=\"0\" spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"999999\"/><LegB market=\"200\" "
      "code=\"000201\"/></Arbitrage>",
      "<Arbitrage model=\"0\" spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"600101\" formula=\"((1\"/><LegB "
      "market=\"200\" code=\"000201\"/></Arbitrage>",
      "<Arbitrage model=\"0\" spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"600101\" formula=\"" +
          std::string(3000, '1') + "\"/><LegB market=\"200\" code=\"000201\"/></Arbitrage>",
      "<Arbitrage spread=\"0\" precision=\"2\"><LegA market=\"100\" code=\"600101\"/><LegB market=\"200\" "
      "code=\"000201\"/></Arbitrage>",
      manyOthers,
  };
  std::string file = head;
  for (const std::string& e : entries) file += e;
  file += good + good + "</XMLDATA>";  // the same model twice is read once
  Write("mixed.xml", file);
  ASSERT_TRUE(mgr->LoadArbitrageFile(Path("mixed.xml")));
  std::vector<CArbitrage> held;
  mgr->GetArbitrageDatas(held);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].m_MerchB.m_pMerch, m.Merch(2));
  EXPECT_EQ(held[0].m_eArbPrice, EAPDiff);
}

}  // namespace
