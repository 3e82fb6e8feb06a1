// The alarm centre in a real data centre: its condition kinds over a table of
// price runs (one alarm per crossing), arbitrage and formula alarms, the
// receivers' notices, and alarms.xml saved and read back.
#include <gtest/gtest.h>

#include "AlarmCenterNew.h"
#include "BlockConfig.h"
#include "CodePage.h"
#include "FinanceData.h"
#include "IoViewListner.h"
#include "KitMarket.h"
#include "MerchKLineNode.h"
#include "TempInstall.h"

#include <string>
#include <vector>

namespace {

using kitmarket::CKitMarket;

// Keeps the notices in order of arrival, so tests can compare counts before and after a step.
// Pointers are stored as they come, not the objects behind them.
struct CAlarmRecorder : CAlarmNotify {
  void OnAlarmStateChanged(long lSubject, int iKind) override { states.emplace_back(lSubject, iKind); }
  void OnMerchAlarm(CMerch* pMerch, const CString& StrText) override { merchAlarms.emplace_back(pMerch, StrText); }
  void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) override {
    arbAlarms.emplace_back(pArbitrage, StrText);
  }
  void OnAlarmListChanged() override { ++listChanged; }
  std::vector<std::pair<long, int>> states;
  std::vector<std::pair<CMerch*, CString>> merchAlarms;
  std::vector<std::pair<CArbitrage*, CString>> arbAlarms;
  int listChanged = 0;
};

class AlarmCentre : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    market = std::make_unique<CKitMarket>();
    centre = std::make_unique<CAlarmCenterNew>(&market->Center());
    centre->AddNotify(&rec);
    centre->SetAlarmFlag(1);
  }
  void TearDown() override {
    // Undone in reverse: the centre was given the market's data centre by pointer. The arbitrage
    // manager is a singleton, so deleting it keeps one test's models out of the next.
    centre.reset();
    market.reset();
    CArbitrageManage::DelInstance();
    TempInstallTest::TearDown();
  }
  // A new quote of merch i, told to the views as the data centre tells them.
  void Price(int i, float price, float avg = 0.f, float volume = 0.f) {
    market->Harness().PumpPending();
    CRealtimePrice& q = market->Quote(i);
    // All three fields are written on each call; average and volume left out go back to 0 instead
    // of keeping the last values.
    q.m_fPriceNew = price;
    q.m_fPriceAvg = avg;
    q.m_fVolumeTotal = volume;
    // The notice carries the merch, not the price, so the quote has to be written first.
    market->Center().DispatchDataNotify(EDNKRealtimePrice, market->Merch(i), 0);
  }
  CString Path(const char* name) { return qtstr::FromUtf8((InstallDir() / name).string()); }

  std::unique_ptr<CKitMarket> market;
  std::unique_ptr<CAlarmCenterNew> centre;
  CAlarmRecorder rec;
};

TEST_F(AlarmCentre, ConditionKindsFireOncePerCrossing) {
  struct Step {
    float price, avg, volume;
  };
  // Worked through for up-break at 11: 10 and 10.5 are below, 11 fires as reaching the limit is
  // enough, 11.2 stays silent, 10.8 arms the alarm again and 11.1 fires, hence steps 2 and 5. A
  // limit passed already at the first quote fires at once, as 10 does over 9.
  struct Case {
    const char* name;
    CAlarmConditions c;
    std::vector<Step> steps;
    std::vector<int> fires;  // the steps that raise an alarm
    const char16_t* text;    // what the alarm's text starts with
  };
  auto cond = [](float up, float down, float rise, float turnover, float cross, float fall = 0) {
    CAlarmConditions c;
    c.m_fPriceUp = up, c.m_fPriceDown = down, c.m_fRiseRate = rise, c.m_fChangeHand = turnover, c.m_fTrendCross = cross;
    c.m_fFallRate = fall;
    return c;
  };
  // previous close 10, circulating shares 1,000,000
  // clang-format off
  const std::vector<Case> cases = {
    {"up-break", cond(11, 0, 0, 0, 0), {{10, 0, 0}, {10.5f, 0, 0}, {11, 0, 0}, {11.2f, 0, 0}, {10.8f, 0, 0}, {11.1f, 0, 0}},
     {2, 5}, u"上破 11.00"},
    {"up-break already passed", cond(9, 0, 0, 0, 0), {{10, 0, 0}, {10.2f, 0, 0}}, {0}, u"上破"},
    {"down-break", cond(0, 9, 0, 0, 0), {{10, 0, 0}, {9, 0, 0}, {8.5f, 0, 0}, {9.5f, 0, 0}, {8.9f, 0, 0}},
     {1, 4}, u"下破 9.00"},
    {"rise", cond(0, 0, 5, 0, 0), {{10.3f, 0, 0}, {10.5f, 0, 0}, {10.6f, 0, 0}, {10.4f, 0, 0}, {10.55f, 0, 0}},
     {1, 4}, u"涨幅超过 5.00%"},
    {"fall", cond(0, 0, 0, 0, 0, 4), {{9.7f, 0, 0}, {9.5f, 0, 0}, {9.4f, 0, 0}, {9.8f, 0, 0}, {9.5f, 0, 0}},
     {1, 4}, u"跌幅超过 4.00%"},
    {"turnover", cond(0, 0, 0, 2, 0), {{10, 0, 10000}, {10, 0, 20000}, {10, 0, 30000}}, {1}, u"换手率达到 2.00%"},
    {"cross", cond(0, 0, 0, 0, 1), {{10.2f, 10, 0}, {9.9f, 10, 0}, {9.8f, 10, 0}, {10.1f, 10, 0}, {10, 10, 0}, {10.2f, 10, 0}},
     {1, 3}, u"分时线"},
    {"cross off unless exactly 1", cond(0, 0, 0, 0, 0.5f), {{10.2f, 10, 0}, {9.9f, 10, 0}}, {}, u""},
    {"nothing set", cond(0, 0, 0, 0, 0), {{100, 0, 0}, {1, 0, 0}}, {}, u""},
  };
  // clang-format on
  CMerch* merch = market->Merch(0);
  // With this close a rise of 5 % is 10.5 and a fall of 4 % is 9.6. The rise row fires at 10.5,
  // stays silent at 10.6, is armed again by 10.4 and fires at 10.55. In the cross row 10 merely
  // touches the average, so going back up to 10.2 raises nothing.
  market->Quote(0).m_fPricePrevClose = 10.f;
  if (!merch->m_pFinanceDataNew) merch->m_pFinanceDataNew = new CFinanceDataNew;
  // 2 % turnover of 1,000,000 shares is a volume of 20,000, which the turnover row reaches at step
  // 1.
  merch->m_pFinanceDataNew->m_fCirculatingShares = 1000000.f;
  for (const Case& c : cases) {
    // Added anew and deleted for each case, so no case inherits an alarm that has already fired.
    ASSERT_TRUE(centre->AddMerchAlarms(merch, c.c)) << c.name;
    rec.merchAlarms.clear();
    std::vector<int> fired;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const size_t before = rec.merchAlarms.size();
      Price(0, c.steps[i].price, c.steps[i].avg, c.steps[i].volume);
      if (rec.merchAlarms.size() > before) fired.push_back(static_cast<int>(i));
      EXPECT_LE(rec.merchAlarms.size(), before + 1) << c.name << " step " << i;
    }
    EXPECT_EQ(fired, c.fires) << c.name;
    for (const auto& [m, text] : rec.merchAlarms) {
      EXPECT_EQ(m, merch);
      EXPECT_EQ(text.Find(c.text), 0) << c.name << ": " << CStringA(text).GetString();
    }
    ASSERT_TRUE(centre->DelMerchAlarms(merch));
  }
  EXPECT_EQ(rec.merchAlarms.size(), 0u);  // cleared at each case start; the last case fires nothing
}

TEST_F(AlarmCentre, SwitchesReceiversAndOtherMerchs) {
  CAlarmConditions up;
  up.m_fPriceUp = 11.f;
  ASSERT_TRUE(centre->AddMerchAlarms(market->Merch(0), up));
  EXPECT_FALSE(centre->AddMerchAlarms(market->Merch(0), up));  // held already
  EXPECT_FALSE(centre->AddMerchAlarms(nullptr, up));
  EXPECT_FALSE(centre->ModifyMerchAlarms(market->Merch(1), up));
  Price(1, 20.f);  // a merch without an alarm
  EXPECT_TRUE(rec.merchAlarms.empty());
  centre->SetAlarmFlag(0);
  // 12 is past the limit while alarms are off. The same price raises the alarm once they are on,
  // so a crossing met while off is not used up.
  Price(0, 12.f);  // alarms off
  EXPECT_TRUE(rec.merchAlarms.empty());
  centre->SetAlarmFlag(1);
  Price(0, 12.f);
  EXPECT_EQ(rec.merchAlarms.size(), 1u);
  // a changed condition is watched afresh
  up.m_fPriceUp = 11.5f;
  ASSERT_TRUE(centre->ModifyMerchAlarms(market->Merch(0), up));
  // The price has not moved, but the modified alarm starts unfired, so 12 over 11.5 counts as new.
  Price(0, 12.f);
  EXPECT_EQ(rec.merchAlarms.size(), 2u);
  CAlarmConditions got;
  ASSERT_TRUE(centre->GetMerchFixAlarms(market->Merch(0), got));
  EXPECT_EQ(got.m_fPriceUp, 11.5f);
  EXPECT_FALSE(centre->GetMerchFixAlarms(market->Merch(1), got));

  // a receiver that leaves in its own call is not called again
  struct CLeaver : CAlarmRecorder {
    CAlarmCenterNew* centre = nullptr;
    // Deletes itself from the receivers while the centre is still handing out alarms. This also
    // takes the local object off the list before it goes out of scope.
    void OnMerchAlarm(CMerch* m, const CString& t) override {
      CAlarmRecorder::OnMerchAlarm(m, t);
      centre->DelNotify(this);
    }
  } leaver;
  leaver.centre = centre.get();
  centre->AddNotify(&leaver);
  // At 13 the upper limit is reached and the lower limit of 14 is undercut, so one quote raises
  // two alarms. rec goes from 2 to 4, while leaver is gone after the first.
  up.m_fPriceUp = 13.f;
  up.m_fPriceDown = 14.f;  // both at once: two alarms
  centre->ModifyMerchAlarms(market->Merch(0), up);
  Price(0, 13.f);
  EXPECT_EQ(leaver.merchAlarms.size(), 1u);
  EXPECT_EQ(rec.merchAlarms.size(), 4u);

  // notices: removal by subject, clearing, flags
  rec.states.clear();
  centre->SetPromptFlag(1);
  centre->SetAlarmType(EATDialog | EATStatusBar);
  ASSERT_TRUE(centre->DelMerchAlarms(market->Merch(0)));
  centre->AddMerchAlarms(market->Merch(1), up);
  centre->DelAllMerchAlarms();
  // Each setter reports the flags with subject 0. Removing or adding one merch alarm names the
  // merch by its address, and clearing them all sends one notice with subject 0 in place of a
  // removal for each.
  const std::vector<std::pair<long, int>> want = {{0, EASKFlags},
                                                  {0, EASKFlags},
                                                  {reinterpret_cast<long>(market->Merch(0)), EASKMerchRemoved},
                                                  {reinterpret_cast<long>(market->Merch(1)), EASKMerchChanged},
                                                  {0, EASKAllCleared}};
  EXPECT_EQ(rec.states, want);
  EXPECT_EQ(centre->GetPromptFlag(), 1);
  EXPECT_EQ(centre->GetAlarmtType(), EATDialog | EATStatusBar);
  EXPECT_TRUE(centre->GetAlarmMap().empty());
}

TEST_F(AlarmCentre, ArbitrageAlarmsWatchTheSpreadAndFollowTheModels) {
  CArbitrage arb;
  arb.m_MerchA.m_pMerch = market->Merch(0);
  arb.m_MerchB.m_pMerch = market->Merch(2);
  arb.m_eArbPrice = EAPDiff;
  CArbitrageManage* mgr = CArbitrageManage::Instance();
  // The manager needs the centre's address to pass on changed and deleted models, which the second
  // half relies on.
  mgr->Initialize(&market->Center(), centre.get());
  ASSERT_TRUE(mgr->AddArbitrage(arb));
  CAlarmConditions c;
  c.m_fPriceUp = 5.f;
  c.m_fPriceDown = -5.f;
  ASSERT_TRUE(centre->AddArbitrageAlarms(arb, c));
  EXPECT_FALSE(centre->AddArbitrageAlarms(arb, c));
  Price(0, 100.f);  // leg B has no quote: no spread, no alarm
  EXPECT_TRUE(rec.arbAlarms.empty());
  Price(2, 96.f);   // 4
  Price(0, 101.f);  // 5: up-break
  Price(2, 95.f);   // 6: still above
  Price(2, 107.f);  // -6: down-break
  Price(2, 90.f);   // 11: up-break again
  // The spread runs 4, 5, 6, -6, 11 against limits of 5 and -5. Dropping to -6 fires the lower
  // limit and arms the upper one, so 11 gives the third alarm.
  ASSERT_EQ(rec.arbAlarms.size(), 3u);
  EXPECT_EQ(rec.arbAlarms[0].second.Find(u"价差上破"), 0);
  EXPECT_EQ(rec.arbAlarms[1].second.Find(u"价差下破"), 0);
  EXPECT_TRUE(*rec.arbAlarms[0].first == arb);
  // the model changes: the alarm follows; the model goes: so does its alarm
  CArbitrage changed = arb;
  changed.m_MerchB.m_pMerch = market->Merch(3);
  ASSERT_TRUE(mgr->ModifyArbitrage(arb, changed));
  ASSERT_EQ(centre->GetArbitrageMap().size(), 1u);
  EXPECT_TRUE(*centre->GetArbitrageMap().begin()->first == changed);
  const long subject = reinterpret_cast<long>(centre->GetArbitrageMap().begin()->first);
  rec.states.clear();
  ASSERT_TRUE(mgr->DelArbitrage(changed));
  EXPECT_TRUE(centre->GetArbitrageMap().empty());
  ASSERT_FALSE(rec.states.empty());
  EXPECT_EQ(rec.states.back(), std::make_pair(subject, static_cast<int>(EASKArbitrageRemoved)));
  // the alarm centre goes before the manager: later changes do not reach it
  centre.reset();
  EXPECT_TRUE(mgr->AddArbitrage(arb));
  EXPECT_TRUE(mgr->DelArbitrage(arb));
}

CFormularContent AlarmFormula(const char16_t* name, const char16_t* text) {
  CFormularContent f;
  f.m_StrName = name;
  f.m_StrFormular = text;
  f.m_eFormularType = EFTCdtChose;
  return f;
}

// Replaces the whole run rather than adding to it, so callers repeat the earlier closes. Times
// restart at the same value and go up by a day, which gives a longer run the same times for the
// bars it shares with a shorter one. The first node is taken to be the day line, and is created as
// such if there is none.
void AlarmDayBars(CMerch* merch, std::initializer_list<float> closes) {
  if (merch->m_aKLinesForMerch.IsEmpty()) {
    auto* node = new CMerchKLineNode;
    node->m_eKLineTypeBase = EKTBDay;
    merch->m_aKLinesForMerch.Add(node);
  }
  CArray<CKLine>& bars = merch->m_aKLinesForMerch[0]->m_KLines;
  bars.RemoveAll();
  int64_t t = 1700000000;
  for (float c : closes) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t += 86400);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = c;
    bars.Add(k);
  }
}

TEST_F(AlarmCentre, FormulaAlarmsOfABlockFireWhenTheirConditionTurnsTrue) {
  T_Block block;
  block.m_StrName = u"Wren 精选";
  block.m_aMerchs.Add(market->Merch(0));
  block.m_aMerchs.Add(market->Merch(1));
  T_AlarmFormularCdts cdts;
  cdts.AddFormular(AlarmFormula(u"Above10", u"close>10"));
  cdts.AddFormular(AlarmFormula(u"above10", u"close>12"));  // the same name: replaces it
  cdts.AddFormular(AlarmFormula(u"Rising", u"close>ref(close,1)"));
  cdts.m_iCycle = 1;  // day
  // Names match without regard to case, and the later formula wins, so from here on the threshold
  // is 12 and not 10.
  EXPECT_EQ(cdts.GetNames(), CString(u"above10&Rising"));
  EXPECT_FALSE(centre->AddFormularAlarms(&block, T_AlarmFormularCdts()));  // no formula
  ASSERT_TRUE(centre->AddFormularAlarms(&block, cdts));
  EXPECT_FALSE(centre->AddFormularAlarms(&block, cdts));  // the same names again
  T_AlarmFormularCdts* held = centre->GetFormularCdts(&block, u"ABOVE10&rising");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->m_bOn, 0);

  auto kline = [&](int i) {
    // the data centre's own steps first (its attends read again after a change)
    market->Harness().PumpPending();
    market->Center().DispatchDataNotify(EDNKMerchKLine, market->Merch(i), 0);
  };
  // 13 is above 12 and above the 11 before it, so both formulas are true.
  AlarmDayBars(market->Merch(0), {11, 13});
  kline(0);
  EXPECT_TRUE(rec.merchAlarms.empty());  // switched off
  held->m_bOn = 1;
  ASSERT_TRUE(centre->ModifyFormularAlarms(&block, u"above10&Rising", *held));
  kline(0);
  ASSERT_EQ(rec.merchAlarms.size(), 2u);  // both conditions hold
  kline(0);
  EXPECT_EQ(rec.merchAlarms.size(), 2u);  // still true: no new alarm
  // 12 is neither above 12 nor above 13, so both turn false and are armed again; 12.5 then makes
  // both true and lifts the count from 2 to 4.
  AlarmDayBars(market->Merch(0), {11, 13, 12});
  kline(0);
  EXPECT_EQ(rec.merchAlarms.size(), 2u);  // both false now
  AlarmDayBars(market->Merch(0), {11, 13, 12, 12.5f});
  kline(0);
  ASSERT_EQ(rec.merchAlarms.size(), 4u);
  EXPECT_EQ(rec.merchAlarms[3].first, market->Merch(0));
  // These bars would satisfy both formulas, so silence shows that block membership decides.
  AlarmDayBars(market->Merch(2), {20, 30});  // not in the block
  kline(2);
  EXPECT_EQ(rec.merchAlarms.size(), 4u);

  // switching a formula in the set: the result the block holds already counts as existing
  const CFormularContent rising = AlarmFormula(u"RISING", u"close>ref(close,1)");
  // Taking RISING out of the set leaves above10 alone. The block holds no such set yet, so the
  // answer is false; once that set has been added, the same question gives true.
  EXPECT_FALSE(centre->BeFormularCdtExsit(&block, *held, &rising));
  T_AlarmFormularCdts only;
  only.AddFormular(AlarmFormula(u"above10", u"close>12"));
  ASSERT_TRUE(centre->AddFormularAlarms(&block, only));
  EXPECT_TRUE(centre->BeFormularCdtExsit(&block, *centre->GetFormularCdts(&block, u"above10&Rising"), &rising));

  // at most ten blocks, the pending ones counted; a block with alarms may take more
  std::vector<std::unique_ptr<T_Block>> pending;
  std::vector<T_Block*> pendingPtrs;
  // Nine pending blocks and the one with alarms make ten, so another is refused. With eight there
  // is room for a tenth. The block with alarms counts once although it holds two sets, and asking
  // for it again adds nothing.
  for (int i = 0; i < 9; ++i) {
    pending.push_back(std::make_unique<T_Block>());
    pending.back()->m_StrName.Format(u"Pending %d", i);
    pendingPtrs.push_back(pending.back().get());
  }
  T_Block another;
  another.m_StrName = u"Another";
  EXPECT_FALSE(centre->CanAddFormularAlarms(pendingPtrs, &another));
  pendingPtrs.pop_back();
  EXPECT_TRUE(centre->CanAddFormularAlarms(pendingPtrs, &another));
  pendingPtrs.push_back(pending.back().get());
  EXPECT_TRUE(centre->CanAddFormularAlarms(pendingPtrs, &block));

  EXPECT_TRUE(centre->DelFormularAlarms(u"Wren 精选", u"above10"));
  EXPECT_FALSE(centre->DelFormularAlarms(u"Wren 精选", u"above10"));
  EXPECT_EQ(centre->GetFormularMap().size(), 1u);
  centre->DelAllFormularAlarms();
  EXPECT_TRUE(centre->GetFormularMap().empty());
}

TEST_F(AlarmCentre, AlarmsAreSavedAndReadBack) {
  CAlarmConditions a, b;
  a.m_fPriceUp = 12.5f;
  a.m_fPriceDown = 9.25f;
  a.m_fTrendCross = 1.f;
  // 3.3f is not exactly 3.3, so the saved text must carry enough digits to read back as the same
  // float.
  b.m_fRiseRate = 3.3f;
  b.m_fChangeHand = 7.f;
  b.m_fFallRate = 4.5f;
  b.m_iFlag = 2;
  ASSERT_TRUE(centre->AddMerchAlarms(market->Merch(0), a));
  ASSERT_TRUE(centre->AddMerchAlarms(market->Merch(3), b));
  CArbitrage arb;
  arb.m_MerchA.m_pMerch = market->Merch(1);
  arb.m_MerchB.m_pMerch = market->Merch(2);
  ASSERT_TRUE(centre->AddArbitrageAlarms(arb, a));
  T_Block block;
  // Quotes, angle brackets, an ampersand and Chinese characters, so the name survives only with
  // proper escaping and encoding.
  block.m_StrName = u"Wren \"<&>\" 精选";
  T_AlarmFormularCdts cdts;
  cdts.AddFormular(AlarmFormula(u"Above10", u"close>10"));
  cdts.m_bOn = 1;
  cdts.m_iCycle = 4;
  ASSERT_TRUE(centre->AddFormularAlarms(&block, cdts));
  centre->SetPromptFlag(1);
  centre->SetAlarmType(EATCustomSound | EATStatusBar);
  ASSERT_TRUE(centre->ToXml(Path("alarms.xml")));

  // Built on the same data centre, so merchs read from the file are the same objects and the maps
  // can be compared directly. The arbitrage model and the block are compared by value and by name.
  CAlarmCenterNew back(&market->Center());
  ASSERT_TRUE(back.FromXml(Path("alarms.xml")));
  EXPECT_EQ(back.GetAlarmFlag(), 1);
  EXPECT_EQ(back.GetPromptFlag(), 1);
  EXPECT_EQ(back.GetAlarmtType(), EATCustomSound | EATStatusBar);
  EXPECT_EQ(back.GetAlarmMap(), centre->GetAlarmMap());
  ASSERT_EQ(back.GetArbitrageMap().size(), 1u);
  EXPECT_TRUE(*back.GetArbitrageMap().begin()->first == arb);
  EXPECT_EQ(back.GetArbitrageMap().begin()->second, a);
  ASSERT_EQ(back.GetFormularMap().size(), 1u);
  EXPECT_EQ(back.GetFormularMap().begin()->first->m_StrName, block.m_StrName);
  const T_AlarmFormularCdts& f = back.GetFormularMap().begin()->second;
  EXPECT_EQ(f.m_bOn, 1);
  EXPECT_EQ(f.m_iCycle, 4);
  ASSERT_EQ(f.m_aFormulars.size(), 1u);
  EXPECT_EQ((*f.m_aFormulars.begin())->m_StrFormular, CString(u"close>10"));

  // bad files: nothing read, the alarms held stay
  for (const std::string& text :
       {std::string(), std::string("<XMLDATA><Merch market=\"100\""), std::string("<?xml version=\"1.0\"?><Other/>")}) {
    // An empty file, one cut off inside a tag, and a well-formed one with another root element.
    // Each must fail before the two alarms held are touched.
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "bad.xml", text));
    EXPECT_FALSE(back.FromXml(Path("bad.xml")));
    EXPECT_EQ(back.GetAlarmMap().size(), 2u);
  }
  // entries it cannot use are skipped: unknown merchs, numbers that are no numbers
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "odd.xml",
                               "<XMLDATA><Merch market=\"100\" code=\"nosuch\" up=\"1\"/>"
                               "<Merch market=\"100\" code=\"600102\" up=\"inf\"/>"
                               "<Merch market=\"100\" code=\"600102\" up=\"3\"/><Formular block=\"\"/></XMLDATA>"));
  // A usable file replaces what was held: the two earlier merch alarms go, and of the entries
  // above just the one with up 3 is taken.
  ASSERT_TRUE(back.FromXml(Path("odd.xml")));
  ASSERT_EQ(back.GetAlarmMap().size(), 1u);
  EXPECT_EQ(back.GetAlarmMap().begin()->first, market->Merch(1));
}

// The same alarms write the same file, whatever order they were set in.
TEST_F(AlarmCentre, TheSameAlarmsWriteTheSameFileInAnyOrder) {
  CAlarmConditions c;
  c.m_fPriceUp = 5.f;
  CArbitrage one, two;
  one.m_MerchA.m_pMerch = market->Merch(1);
  one.m_MerchB.m_pMerch = market->Merch(2);
  two.m_MerchA.m_pMerch = market->Merch(3);
  two.m_MerchB.m_pMerch = market->Merch(0);
  T_Block first, second;
  first.m_StrName = u"Wren 甲";
  second.m_StrName = u"Wren 乙";
  T_AlarmFormularCdts cdts;
  cdts.AddFormular(AlarmFormula(u"Above10", u"close>10"));
  std::string written[2];
  // The second run swaps the order of the Add calls, so equal files show that the writer does not
  // follow the order of adding.
  for (int order = 0; order < 2; ++order) {
    CAlarmCenterNew c2(&market->Center());
    ASSERT_TRUE(c2.AddArbitrageAlarms(order ? two : one, c));
    ASSERT_TRUE(c2.AddArbitrageAlarms(order ? one : two, c));
    ASSERT_TRUE(c2.AddFormularAlarms(order ? &second : &first, cdts));
    ASSERT_TRUE(c2.AddFormularAlarms(order ? &first : &second, cdts));
    const std::string name = "order" + std::to_string(order) + ".xml";
    ASSERT_TRUE(c2.ToXml(Path(name.c_str())));
    written[order] = qtest::ReadFile(InstallDir() / name);
  }
  // Two empty files would be equal too, so that case is ruled out first.
  EXPECT_FALSE(written[0].empty());
  EXPECT_EQ(written[0], written[1]);
}

}  // namespace
