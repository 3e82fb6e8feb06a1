// Request packing: headers and bodies byte for byte.
#include "QuoteRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Merch.h"
#include "Market.h"
#include "Breed.h"
#include "MmiReqExtend.h"
#include "MmiReqPlugIn.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "NetTestRegistry.h"
#include "QuotePacket.h"
#include "WireBytes.h"

namespace {

struct Packed {
  bool ok = false;
  uint16_t command = 0;
  std::vector<uint8_t> all;
  std::vector<uint8_t> body;
};

Packed Pack(const CMmiCommBase& req, long serial = 5) {
  Packed p;
  p.ok = PackRequestBytes(serial, &req, 15, p.all);
  if (p.ok) {
    p.command = wire::Get16(p.all.data() + 12);
    p.body.assign(p.all.begin() + 28, p.all.end());
  }
  return p;
}

std::string Hex(const std::vector<uint8_t>& v) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : v) {
    if (!s.empty()) s += ' ';
    s += d[b >> 4];
    s += d[b & 15];
  }
  return s;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> b;
  for (int x : v) b.push_back(static_cast<uint8_t>(x));
  return b;
}

// A code field of `width` bytes.
std::vector<uint8_t> Field(const std::string& text, size_t width) {
  std::vector<uint8_t> f(width, 0);
  for (size_t i = 0; i < text.size() && i < width; ++i) f[i] = static_cast<uint8_t>(text[i]);
  return f;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<uint8_t> Le32(uint32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

}  // namespace

TEST(PackRequest, HeaderCarriesCommandSerialLengthsAndCompressionByte) {
  CMmiReqMarketSnapshot r;
  r.m_iMarketId = 1000;
  std::vector<uint8_t> out;
  ASSERT_TRUE(PackRequestBytes(0x0A0B0C0D, &r, 15, out));
  ASSERT_EQ(30u, out.size());
  EXPECT_EQ(Hex(Bytes({0x40, 0, 15, 1, 18, 0, 0, 0, 0, 0, 0, 0, 153, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 0, 1, 0, 0,
                       0, 0, 0xE8, 0x03})),
            Hex(out));
  ASSERT_TRUE(PackRequestBytes(1, &r, 0, out));
  EXPECT_EQ(0, out[2]);  // the compression switch off
  CDataStream stream;
  ASSERT_EQ(1u, stream.Construct());
  ASSERT_EQ(1u, PackRequest(3, &r, 15, stream));
  EXPECT_EQ(30, stream.GetValidDataLength());
  CMmiReqMerchExtendData noBody;
  EXPECT_EQ(0u, PackRequest(4, &noBody, 15, stream));
  EXPECT_EQ(0, stream.GetValidDataLength());  // a failed packing leaves nothing behind
}

TEST(PackRequest, TypesWithoutAPacketAndMismatchedObjects) {
  CMmiReqMerchExtendData a;
  CMmiReqMerchF10 b;
  EXPECT_FALSE(Pack(a).ok);
  EXPECT_FALSE(Pack(b).ok);
  for (int type : {1045, 1047, 1049, 41, 43, 9999}) {
    CMmiReqMarketSnapshot r;
    r.m_eCommType = static_cast<E_CommType>(type);
    EXPECT_FALSE(Pack(r).ok) << type;
  }
  CMmiReqMarketSnapshot wrong;
  wrong.m_eCommType = ECTReqMerchKLine;  // the class does not match the type
  EXPECT_FALSE(Pack(wrong).ok);
  std::vector<uint8_t> out;
  EXPECT_FALSE(PackRequestBytes(1, nullptr, 15, out));
}

TEST(PackRequest, AuthenticationBody) {
  CMmiReqAuth r;
  r.m_uiUserId = 0x11223344;
  r.m_uiSession = 9;
  r.m_StrUserName = u"用户名称用户名称用户名称ABC";  // 24 GBK bytes and 3: cut to 20
  r.m_StrUserPwd = u"pw";
  r.m_uiAuthSvrId = 1;
  r.m_uiProductId = 2;
  r.m_uiSubProductId = 3;
  Packed p = Pack(r);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(2, p.command);
  ASSERT_EQ(68u, p.body.size());
  EXPECT_EQ(Hex(Le32(0x11223344)), Hex(std::vector<uint8_t>(p.body.begin(), p.body.begin() + 4)));
  CString name;
  ASSERT_EQ(1u, CharFieldToCString(1, reinterpret_cast<const char*>(p.body.data() + 8), 20, name));
  EXPECT_TRUE(name == u"用户名称用户名称用户");  // ten characters fill the 20 bytes
  EXPECT_EQ('p', p.body[28]);
  EXPECT_EQ('w', p.body[29]);
  EXPECT_EQ(0, p.body[30]);
  EXPECT_EQ(Hex(Cat({Le32(1), Le32(2), Le32(3), std::vector<uint8_t>(8, 0)})),
            Hex(std::vector<uint8_t>(p.body.begin() + 48, p.body.end())));
}

TEST(PackRequest, CatalogueAndAccountBodies) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CMmiCommBase>()> make;
    int command;
    std::vector<uint8_t> body;
  };
  const std::vector<Case> cases = {
      {"market info: own record, then the list",
       [] {
         auto r = std::make_unique<CMmiReqMarketInfo>();
         r->m_iMarketId = 0x102;
         r->m_iKeyValue = 0x1FF;
         CMarketKey k;
         k.m_iMarketId = 3;
         k.m_iKeyValue = 4;
         r->m_aMarketKeys.Add(k);
         return r;
       },
       50, Bytes({2, 1, 0xFF, 3, 0, 4})},
      {"brokers: the low byte of the first number",
       [] {
         auto r = std::make_unique<CMmiReqBroker>();
         r->m_iBreedId = 300;
         r->m_iMarketId = 0x12345;
         r->m_uiArg3 = 7;
         return r;
       },
       52, Cat({Bytes({44, 0, 0x45, 0x23}), Le32(7), std::vector<uint8_t>(16, 0)})},
      {"merch lists for market 1 and further markets 2 and 3",
       [] {
         auto r = std::make_unique<CMmiReqMerchInfo>();
         r->m_iMarketId = 1;
         r->m_aMarketIds.Add(2);
         r->m_aMarketIds.Add(3);
         return r;
       },
       51, Cat({Bytes({1, 0}), Field("-1", 16), Bytes({2, 0}), Field("-1", 16), Bytes({3, 0}), Field("-1", 16)})},
      {"server file",
       [] {
         auto r = std::make_unique<CMmiReqPublicFile>();
         r->m_iMarketId = 1000;
         r->m_StrMerchCode = u"000001";
         r->m_ePublicFileType = EPFTFinance;
         r->m_uiFileParam = 0x55;
         return r;
       },
       53, Cat({Bytes({0xE8, 3}), Field("000001", 16), Bytes({1}), Le32(0x55)})},
      {"logic block file",
       [] {
         auto r = std::make_unique<CMmiReqLogicBlockFile>();
         r->m_iFileParam = 9;
         return r;
       },
       54, Le32(9)},
      {"heartbeat: the texts are not sent",
       [] {
         auto r = std::make_unique<CMmiHeartPing>();
         r->m_StrText1 = u"secret";
         return r;
       },
       1, Le32(1)},
      {"upload of 10 bytes of type 7",
       [] {
         auto r = std::make_unique<CMmiReqUploadData>();
         r->m_uiDataType = 7;
         r->m_iLength = 10;
         r->m_pData = new BYTE[10];
         for (int i = 0; i < 10; ++i) r->m_pData[i] = static_cast<BYTE>(0xA0 + i);
         return r;
       },
       350, Bytes({7, 0, 10, 0, 0, 0, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9})},
      {"online count", [] { return std::make_unique<CMmiReqOnLineCount>(); }, 61, Le32(1)},
      {"spread table",
       [] {
         auto r = std::make_unique<CMmiReqSpreatTable>();
         r->m_iMarketId = 3000;
         return r;
       },
       55, Cat({Bytes({0xB8, 0x0B}), std::vector<uint8_t>(16, 0)})},
      {"AH table", [] { return std::make_unique<CMmiReqAHsym>(); }, 56, Le32(0)},
      {"trade times",
       [] {
         auto r = std::make_unique<CMmiReqTradeTime>();
         r->m_iTimeParam = 4;
         return r;
       },
       57, Cat({Le32(4), std::vector<uint8_t>(16, 0)})},
      {"institutional upload of no data: the head alone",
       [] {
         auto r = std::make_unique<CMmiReqUploadOrgExData>();
         r->m_uiOrgId = 8;
         r->m_uiDataType = 9;
         return r;
       },
       351, Cat({Le32(8), Le32(9), std::vector<uint8_t>(16, 0), Le32(0)})},
      {"user data",
       [] {
         auto r = std::make_unique<CMmiReqUserData>();
         r->m_uiDataType = 2;
         return r;
       },
       352, Cat({Le32(2), std::vector<uint8_t>(16, 0)})},
      {"institutional data",
       [] {
         auto r = std::make_unique<CMmiReqOrgExData>();
         r->m_uiOrgId = 5;
         r->m_uiDataType = 6;
         return r;
       },
       353, Cat({Le32(5), Le32(6), std::vector<uint8_t>(16, 0)})},
  };
  for (const Case& c : cases) {
    auto req = c.make();
    Packed p = Pack(*req);
    ASSERT_TRUE(p.ok) << c.what;
    EXPECT_EQ(c.command, p.command) << c.what;
    EXPECT_EQ(Hex(c.body), Hex(p.body)) << c.what;
  }
}

TEST(PackRequest, CatalogueRefusals) {
  CMmiReqPublicFile file;
  file.m_ePublicFileType = static_cast<E_PublicFileType>(2);
  EXPECT_FALSE(Pack(file).ok);
  CMmiReqUploadData empty;
  EXPECT_FALSE(Pack(empty).ok);
  CMmiReqUploadOrgExData claims;
  claims.m_iLength = 4;  // a length without data
  EXPECT_FALSE(Pack(claims).ok);
  CMmiReqNetTest noData;
  EXPECT_FALSE(Pack(noData).ok);
}

TEST(PackRequest, NetTestsTravelByTokenAndEachAnswerFindsItsCopy) {
  CMmiReqNetTest a, b;
  a.m_iLength = 3;
  a.m_pData = new BYTE[3]{1, 2, 3};
  b.m_iLength = 2;
  b.m_pData = new BYTE[2]{9, 8};
  Packed pa = Pack(a), pb = Pack(b);
  ASSERT_TRUE(pa.ok && pb.ok);
  ASSERT_EQ(8u, pa.body.size());
  EXPECT_EQ(3u, wire::Get32(pa.body.data()));
  const uint32_t ta = wire::Get32(pa.body.data() + 4), tb = wire::Get32(pb.body.data() + 4);
  EXPECT_NE(ta, tb);
  std::vector<uint8_t> copy;
  ASSERT_TRUE(nettest::Take(tb, copy));
  EXPECT_EQ(Hex(Bytes({9, 8})), Hex(copy));
  ASSERT_TRUE(nettest::Take(ta, copy));
  EXPECT_EQ(Hex(Bytes({1, 2, 3})), Hex(copy));
  EXPECT_FALSE(nettest::Take(ta, copy));  // taken once
}

TEST(PackRequest, QuoteDataBodies) {
  CMmiReqMerchKLine days;
  days.m_iMarketId = 1;
  days.m_StrMerchCode = u"600000";
  days.m_eKLineType = EKTBDay;
  days.m_eReqTimeType = ERTYCountBefore;
  days.m_TimeSpecify = CGmtTime(static_cast<int64_t>(0x1'6000'0000));  // only the low 32 bits travel
  days.m_iCount = 100;
  Packed p = Pack(days);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(152, p.command);
  EXPECT_EQ(Hex(Cat({Bytes({10, 0, 1, 0}), Field("600000", 16), Bytes({2}), Le32(0x60000000), Le32(100)})),
            Hex(p.body));
  CMmiReqMerchKLine range = days;
  range.m_eKLineType = EKTB5Min;
  range.m_eReqTimeType = ERTYTimeRange;
  range.m_TimeStart = CGmtTime(static_cast<int64_t>(1000));
  range.m_TimeEnd = CGmtTime(static_cast<int64_t>(2000));
  p = Pack(range);
  EXPECT_EQ(Hex(Cat({Bytes({2, 0, 1, 0}), Field("600000", 16), Bytes({0}), Le32(1000), Le32(2000)})), Hex(p.body));
  range.m_eKLineType = static_cast<E_KLineTypeBase>(5);
  EXPECT_FALSE(Pack(range).ok);
  range.m_eKLineType = EKTBMinute;
  range.m_eReqTimeType = static_cast<E_ReqTimeType>(3);
  EXPECT_FALSE(Pack(range).ok);

  CMmiReqMerchTimeSales ts;
  ts.m_iMarketId = 2;
  ts.m_StrMerchCode = u"X";
  ts.m_eReqTimeType = ERTYCountAfter;
  ts.m_TimeSpecify = CGmtTime(static_cast<int64_t>(77));
  ts.m_iCount = 5;
  p = Pack(ts);
  EXPECT_EQ(151, p.command);
  EXPECT_EQ(Hex(Cat({Bytes({7, 2, 0}), Field("X", 16), Bytes({1}), Le32(77), Le32(5)})), Hex(p.body));

  CMmiReqReport report;
  report.m_iMarketId = 1;
  report.m_eSortField = 3;
  report.m_bDescending = TRUE;
  report.m_iStartPos = 0;
  report.m_iCount = 50;
  p = Pack(report);
  EXPECT_EQ(150, p.command);
  EXPECT_EQ("01 00 03 01 00 00 00 00 32 00 00 00", Hex(p.body));
  CMmiReqLinkMainMerch link;
  link.m_iMarketId = 1;
  link.m_eSortField = 3;
  link.m_bDescending = TRUE;
  link.m_iCount = 50;
  p = Pack(link);
  EXPECT_EQ(59, p.command);
  EXPECT_EQ("01 00 01 03 00 00 00 00 32 00 00 00", Hex(p.body));
  CMmiReqBlockReport block;
  block.m_iMarketId = 0x10007;
  p = Pack(block);
  EXPECT_EQ(154, p.command);
  EXPECT_EQ("07 00 00 00 00 00 00 00 00 00 00 00", Hex(p.body));

  for (auto [req, command, reserve] : std::vector<std::tuple<std::shared_ptr<CMmiCommBase>, int, bool>>{
           {std::make_shared<CMmiReqRealtimeLevel2>(), 201, false}, {std::make_shared<CMmiReqOddLot>(), 208, true},
           {std::make_shared<CMmiReqLinkMerch>(), 155, true},       {std::make_shared<CMmiReqFreeText>(), 156, true},
           {std::make_shared<CMmiReqMerchSummary>(), 157, true},    {std::make_shared<CMmiReqBrokerInOut>(), 209, true}}) {
    p = Pack(*req);
    ASSERT_TRUE(p.ok) << command;
    EXPECT_EQ(command, p.command);
    EXPECT_EQ(reserve ? 34u : 18u, p.body.size()) << command;
  }
}

TEST(PackRequest, MerchListsAndPushRegistrations) {
  CMmiReqRealtimePrice price;
  price.m_iMarketId = 1;
  price.m_StrMerchCode = u"600000";
  price.m_aAttachMerchs.Add(CMerchKey(1000, u"000001"));
  Packed p = Pack(price);
  EXPECT_EQ(207, p.command);
  EXPECT_EQ(Hex(Cat({Bytes({1, 0}), Field("600000", 16), Bytes({0xE8, 3}), Field("000001", 16)})), Hex(p.body));
  CMmiReqRealtimeTick tick;
  tick.m_iMarketId = 1;
  tick.m_StrMerchCode = u"A";
  p = Pack(tick);
  EXPECT_EQ(206, p.command);
  EXPECT_EQ(Hex(Cat({Bytes({1, 0}), Field("A", 16), Bytes({7})})), Hex(p.body));
  CMmiRegisterPushTick regTick;
  regTick.m_aAttachMerchs.Add(CMerchKey(2, u"B"));
  p = Pack(regTick);
  EXPECT_EQ(204, p.command);
  EXPECT_EQ(38u, p.body.size());
  CMmiRegisterPushLevel2 regL2;
  EXPECT_EQ(203, Pack(regL2).command);

  CMmiRegisterPushPrice none;
  none.m_iMarketId = -1;
  p = Pack(none);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(202, p.command);
  EXPECT_EQ(28u, p.all.size());  // registers nothing: the header alone
  none.m_aAttachMerchs.Add(CMerchKey(1, u"600000"));
  none.m_aAttachMerchs.Add(CMerchKey(1, u"600001"));
  p = Pack(none);
  ASSERT_EQ(54u, p.body.size());
  EXPECT_EQ(Hex(Cat({Bytes({0xFF, 0xFF}), Field("", 16)})), Hex(std::vector<uint8_t>(p.body.begin(), p.body.begin() + 18)));

  CMmiCancelAttendMerch cancel;
  cancel.m_iMarketId = 1;
  cancel.m_StrMerchCode = u"600000";
  cancel.m_uiPushKinds = 3;
  CPushMerchKey more;
  more.m_iMarketId = 2;
  more.m_StrMerchCode = u"C";
  more.m_uiPushKinds = 4;
  cancel.m_aPushMerchs.Add(more);
  p = Pack(cancel);
  EXPECT_EQ(205, p.command);
  ASSERT_EQ(38u, p.body.size());
  EXPECT_EQ(3, p.body[18]);
  EXPECT_EQ(4, p.body[37]);
  cancel.m_uiPushKinds = 1;
  EXPECT_EQ(2, Pack(cancel).body[18]);
  cancel.m_uiPushKinds = 8;
  EXPECT_FALSE(Pack(cancel).ok);

  CMmiReqBrokerBuySell brokers;
  brokers.m_aFirstIds.Add(0x10203);
  brokers.m_aSecondIds.Add(5);
  brokers.m_aSecondIds.Add(6);
  p = Pack(brokers);
  EXPECT_EQ(210, p.command);
  EXPECT_EQ(Hex(Cat({std::vector<uint8_t>(16, 0), Bytes({1, 2, 3, 2, 5, 0, 6, 0})})), Hex(p.body));
  for (int i = 0; i < 255; ++i) brokers.m_aFirstIds.Add(i);
  EXPECT_FALSE(Pack(brokers).ok);  // 256 do not fit the one-byte count
}

TEST(PackRequest, IndexDataBodies) {
  CMmiReqDelPushGeneralNormal del;
  del.m_iMarketId = 1000;
  Packed p = Pack(del);
  EXPECT_EQ(2006, p.command);
  EXPECT_EQ("E8 03", Hex(p.body));
  CMmiReqMerchTrendIndex trend;
  trend.m_iMarketId = 1;
  trend.m_StrMerchCode = u"ABCDEFGHIJKL";
  p = Pack(trend);
  EXPECT_EQ(2002, p.command);
  EXPECT_EQ(Hex(Cat({Bytes({1, 0}), Field("ABCDEFGHIJ", 10)})), Hex(p.body));
  CMmiReqFundHold fund;
  fund.m_iFundParam = 0x42;
  p = Pack(fund);
  EXPECT_EQ(3000, p.command);
  EXPECT_EQ("01 00 42 00 00 00", Hex(p.body));
  struct {
    std::shared_ptr<CMmiCommBase> req;
    int command;
  } table[] = {{std::make_shared<CMmiReqGeneralNormal>(), 2000},        {std::make_shared<CMmiReqGeneralFinance>(), 2001},
               {std::make_shared<CMmiReqMerchAution>(), 2003},          {std::make_shared<CMmiReqAddPushGeneralNormal>(), 2004},
               {std::make_shared<CMmiReqUpdatePushGeneralNormal>(), 2005}, {std::make_shared<CMmiReqAddPushMerchTrendIndex>(), 2007},
               {std::make_shared<CMmiReqUpdatePushMerchTrendIndex>(), 2008}, {std::make_shared<CMmiReqDelPushMerchTrendIndex>(), 2009},
               {std::make_shared<CMmiReqMinuteBS>(), 2010},             {std::make_shared<CMmiReqAddPushMinuteBS>(), 2011},
               {std::make_shared<CMmiReqUpdatePushMinuteBS>(), 2012},   {std::make_shared<CMmiReqDelPushMinuteBS>(), 2013}};
  for (auto& t : table) {
    p = Pack(*t.req);
    ASSERT_TRUE(p.ok) << t.command;
    EXPECT_EQ(t.command, p.command);
  }
}

TEST(PackRequest, PlugInAndMonitorBodies) {
  CMmiReqMerchIndex index;
  index.m_iMarketId = 1;
  index.m_StrMerchCode = u"600000";
  index.m_aAttachMerchs.Add(CMerchKey(2, u"B"));
  index.m_aAttachMerchs.Add(CMerchKey(3, u"C"));
  Packed p = Pack(index);
  EXPECT_EQ(1000, p.command);
  EXPECT_EQ(64u, p.all.size());
  EXPECT_EQ(Hex(Cat({Bytes({1, 0}), Field("600000", 10)})), Hex(std::vector<uint8_t>(p.body.begin(), p.body.begin() + 12)));
  CMmiReqDapanState state;
  p = Pack(state);
  EXPECT_EQ(1008, p.command);
  EXPECT_EQ(28u, p.all.size());
  CMmiReqBlockSort sort;
  sort.m_iSortType = 205;
  sort.m_bDescending = 1;
  sort.m_iBeginPos = 2;
  sort.m_iCount = 3;
  p = Pack(sort);
  EXPECT_EQ(1003, p.command);
  EXPECT_EQ("00 00 00 01 02 00 00 00 03 00 00 00", Hex(p.body));
  sort.m_iSortType = 203;
  EXPECT_EQ(203, Pack(sort).body[2]);
  CMmiReqUpdatePushPlugInBlockData update;
  for (long id : {1L, 2L, 0x10003L}) update.m_aBlockIds.Add(id);
  p = Pack(update);
  EXPECT_EQ(1012, p.command);
  EXPECT_EQ("01 00 02 00 03 00", Hex(p.body));
  CMmiReqRemovePushPlugInMerchData remove;
  remove.m_iPushKind = 3;
  EXPECT_FALSE(Pack(remove).ok);
  remove.m_iPushKind = 2;
  remove.m_aMerchKeys.Add(CMerchKey(1, u"X"));
  p = Pack(remove);
  EXPECT_EQ(1020, p.command);
  EXPECT_EQ(12u, p.body.size());
  CMmiReqPeriodMerchSort period;
  period.m_iMarketId = 1;
  period.m_iSortType = 4;
  period.m_ucPeriod = 5;
  p = Pack(period);
  EXPECT_EQ(1025, p.command);
  EXPECT_EQ("01 00 04 00 00 00 00 00 00 00 00 00 05", Hex(p.body));
  CMmiReqPushPlugInMerchData push;
  push.m_eCommTypePlugIn = ECTPIReqPushPeriodTickEx5;
  push.m_iMarketId = 1;
  push.m_wPushKind = 2;
  p = Pack(push);
  EXPECT_EQ(1027, p.command);
  EXPECT_EQ(14u, p.body.size());
  CMmiReqUpdatePushPlugInMerchData mainMonitor(ECTPIReqUpdatePushMainMonitor);  // 1028: no packet
  EXPECT_FALSE(Pack(mainMonitor).ok);
  CMmiReqUpdatePushPlugInMerchData tickEx(ECTPIReqUpdatePushTickEx);
  EXPECT_EQ(1016, Pack(tickEx).command);
  CMmiReqPushPlugInChooseStock choose;
  choose.m_eCommTypePlugIn = ECTPIReqUpdatePushChooseStock;  // 1036: no packet
  EXPECT_FALSE(Pack(choose).ok);
  CMmiReqPeriodTickEx periodTick;
  periodTick.m_iMarketId = 1;
  periodTick.m_ucPeriod = 3;
  periodTick.m_aPeriodMerchs.Add(CPeriodMerchKey(2, u"Z", 10));
  p = Pack(periodTick);
  EXPECT_EQ(1024, p.command);
  EXPECT_EQ(26u, p.body.size());
  EXPECT_EQ(10, p.body[25]);
  CMmiReqBlockHLMerchs hl;
  hl.m_iSelector = 0x102;
  hl.m_iSubSelector = 7;
  EXPECT_EQ("02 01 07", Hex(Pack(hl).body));

  CMmiReqMonitor monitor;
  monitor.m_uiDataType = 4;
  monitor.m_iLength = 10;
  monitor.m_pData = new BYTE[10]();
  p = Pack(monitor);
  EXPECT_EQ(5004, p.command);
  EXPECT_EQ(10u, p.body.size());
  monitor.m_uiDataType = 5;
  EXPECT_FALSE(Pack(monitor).ok);
}

TEST(PackRequest, BarSelectionSendsTheMerchsItHolds) {
  CBreed breed;
  CMarket* market = new CMarket(breed);
  market->m_MarketInfo.m_iMarketId = 1;
  breed.AddMarket(market);
  CMerchInfo info;
  info.m_iMarketId = 1;
  info.m_StrMerchCode = u"600000";
  market->AddMerch(info);
  CMmiReqMerchBss bss;
  bss.m_iSelector = 9;
  bss.m_iSubSelector = 2;
  bss.m_aMerchs.Add(market->m_MerchsPtr[0]);
  bss.m_aMerchs.Add(nullptr);  // counted, but sends no record
  Packed p = Pack(bss);
  EXPECT_EQ(4000, p.command);
  EXPECT_EQ(Hex(Cat({Le32(9), Bytes({2}), Le32(2), Bytes({1, 0}), Field("600000", 10)})), Hex(p.body));
}
