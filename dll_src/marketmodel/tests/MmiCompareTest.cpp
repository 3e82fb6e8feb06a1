// Merch keys, request sameness and the range relations of CompareReq.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "MmiReqExtend.h"
#include "MmiReqPlugIn.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"

namespace {

using R = CMmiCommBase::E_CompareResult;

// The date is fixed, so ranges differ by hour and minute alone.
CGmtTime CompareAt(int h, int m) { return CGmtTime(2024, 3, 1, h, m, 0, 0); }

// ---- merch keys ---------------------------------------------------------------

TEST(MmiMerchKey, OrderAndSamenessIgnoreCase) {
  CMerchKey def;
  EXPECT_EQ(def.IsSameMerch(0, _T("")), 1u);

  CMerchKey lower(1, _T("abc")), upper(1, _T("ABC"));
  EXPECT_EQ(lower.IsSameMerch(upper), 1u);
  // Neither key is less than the other, which is what std::map takes as equal; operator< has to
  // agree with IsSameMerch or a map would hold one merch twice.
  EXPECT_FALSE(lower < upper);
  EXPECT_FALSE(upper < lower);
  // The market id decides first, and the code counts only within one market.
  EXPECT_TRUE(CMerchKey(1, _T("zzz")) < CMerchKey(2, _T("aaa")));
  EXPECT_FALSE(CMerchKey(2, _T("aaa")) < CMerchKey(1, _T("zzz")));
  EXPECT_TRUE(CMerchKey(1, _T("ABD")) < CMerchKey(1, _T("abe")));
  EXPECT_EQ(lower.IsSameMerch(2, _T("abc")), 0u);
  // A null code is a permitted argument and simply does not match.
  EXPECT_EQ(lower.IsSameMerch(1, nullptr), 0u);

  std::map<CMerchKey, int> map;
  map[lower] = 1;
  map[upper] = 2;
  EXPECT_EQ(map.size(), 1u);
  // The second insertion overwrote the value under the existing key, so any spelling of the code
  // reads 2.
  EXPECT_EQ(map[CMerchKey(1, _T("aBc"))], 2);
}

// Two keys that differ only in period are equal in order and sameness, so they would collide in a
// map, although assignment does copy the period.
TEST(MmiMerchKey, PeriodTakesNoPartAndPushKindsAreCopied) {
  CPeriodMerchKey a(1, _T("600000"), 1), b(1, _T("600000"), 5);
  EXPECT_EQ(a.IsSameMerch(b), 1u);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  CPeriodMerchKey c;
  c = b;
  EXPECT_EQ(c.m_ucPeriod, 5);

  CPushMerchKey p;
  EXPECT_EQ(p.m_iMarketId, 0);
  EXPECT_EQ(p.m_uiPushKinds, 0u);
  p.m_iMarketId = 3;
  p.m_StrMerchCode = _T("x");
  p.m_uiPushKinds = 6;
  CPushMerchKey q;
  q = p;
  EXPECT_EQ(q.m_uiPushKinds, 6u);
  EXPECT_EQ(q.m_StrMerchCode, CString(_T("x")));
}

// ---- K-line and time-and-sales ranges ----------------------------------------------

CMmiReqMerchKLine KLine(E_ReqTimeType mode, CGmtTime a, CGmtTime b, int count = 0) {
  CMmiReqMerchKLine r;
  r.m_iMarketId = 1;
  r.m_StrMerchCode = _T("600000");
  r.m_eKLineType = EKTBMinute;
  r.m_eReqTimeType = mode;
  // A range request uses a and b and ignores count; the other modes use a as the anchor time with
  // count, and ignore b. That is why the count cases pass {} for b.
  if (mode == ERTYTimeRange) {
    r.m_TimeStart = a;
    r.m_TimeEnd = b;
  } else {
    r.m_TimeSpecify = a;
    r.m_iCount = count;
  }
  return r;
}

// One comparison: ok is the expected return of self.CompareReq(&other), and result says how self
// relates to other, so swapping the two turns contained into contains.
struct RangeCase {
  const char* name;
  CMmiReqMerchKLine self, other;
  UINT ok;
  R result;
};

TEST(MmiCompareReq, KLineRanges) {
  // Count requests are comparable only from the same anchor: 300 before 15:00 lie within 600
  // before 15:00, while an anchor of 14:00 gives 0 however the counts overlap. Touching the other
  // range from either side is an intersection, and ranges with a gap, 9:30-9:45 against
  // 10:00-11:00, are not comparable.
  const RangeCase cases[] = {
      {"contained", KLine(ERTYTimeRange, CompareAt(10, 0), CompareAt(11, 0)), KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(15, 0)), 1,
       CMmiCommBase::ECRContained},
      {"contains", KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(15, 0)), KLine(ERTYTimeRange, CompareAt(10, 0), CompareAt(11, 0)), 1,
       CMmiCommBase::ECRContains},
      {"same", KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(15, 0)), KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(15, 0)), 1,
       CMmiCommBase::ECRSame},
      {"intersect", KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(10, 30)), KLine(ERTYTimeRange, CompareAt(10, 0), CompareAt(11, 0)), 1,
       CMmiCommBase::ECRIntersect},
      {"intersect end", KLine(ERTYTimeRange, CompareAt(10, 0), CompareAt(11, 0)), KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(10, 30)), 1,
       CMmiCommBase::ECRIntersect},
      {"apart", KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(9, 45)), KLine(ERTYTimeRange, CompareAt(10, 0), CompareAt(11, 0)), 0,
       CMmiCommBase::ECRSame},
      {"count smaller", KLine(ERTYCountBefore, CompareAt(15, 0), {}, 300), KLine(ERTYCountBefore, CompareAt(15, 0), {}, 600), 1,
       CMmiCommBase::ECRContained},
      {"count larger", KLine(ERTYCountAfter, CompareAt(15, 0), {}, 600), KLine(ERTYCountAfter, CompareAt(15, 0), {}, 300), 1,
       CMmiCommBase::ECRContains},
      {"count equal", KLine(ERTYCountAfter, CompareAt(15, 0), {}, 300), KLine(ERTYCountAfter, CompareAt(15, 0), {}, 300), 1,
       CMmiCommBase::ECRSame},
      {"count other time", KLine(ERTYCountBefore, CompareAt(15, 0), {}, 300), KLine(ERTYCountBefore, CompareAt(14, 0), {}, 600), 0,
       CMmiCommBase::ECRSame},
      {"modes differ", KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(15, 0)), KLine(ERTYCountBefore, CompareAt(15, 0), {}, 300), 0,
       CMmiCommBase::ECRSame},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a value that the failing cases do not expect. They want ECRSame, so CompareReq
    // must write the result even when it returns 0, and a caller has to look at the return value
    // before trusting ECRSame.
    R result = CMmiCommBase::ECRIntersect;
    EXPECT_EQ(c.self.CompareReq(&c.other, result), c.ok);
    EXPECT_EQ(result, c.result);
  }

  // Unknown modes, other periods and other merchs are never comparable.
  CMmiReqMerchKLine a = KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(15, 0)), b = a;
  // Both sides get the same odd mode, so it is the mode itself that is refused and not a
  // difference between them.
  a.m_eReqTimeType = b.m_eReqTimeType = static_cast<E_ReqTimeType>(5);
  R result;
  EXPECT_EQ(a.CompareReq(&b, result), 0u);
  // Both requests are restored first, so each check below fails for one changed field alone.
  a = b = KLine(ERTYTimeRange, CompareAt(9, 30), CompareAt(15, 0));
  b.m_eKLineType = EKTBDay;
  EXPECT_EQ(a.CompareReq(&b, result), 0u);
  b = a;
  b.m_StrMerchCode = _T("600001");
  EXPECT_EQ(a.CompareReq(&b, result), 0u);
  CMmiReqMerchTimeSales ts;
  // A request of another type and a null pointer are both answered with 0.
  EXPECT_EQ(a.CompareReq(&ts, result), 0u);
  EXPECT_EQ(a.CompareReq(nullptr, result), 0u);
}

// These requests have a start and an end but no mode; 10:00-10:30 lies inside 9:00-11:00, and ab
// matches AB.
TEST(MmiCompareReq, TimeSalesRangesIgnoreCodeCase) {
  CMmiReqMerchTimeSales a, b;
  a.m_iMarketId = b.m_iMarketId = 1;
  a.m_StrMerchCode = _T("ab");
  b.m_StrMerchCode = _T("AB");
  a.m_TimeStart = CompareAt(10, 0);
  a.m_TimeEnd = CompareAt(10, 30);
  b.m_TimeStart = CompareAt(9, 0);
  b.m_TimeEnd = CompareAt(11, 0);
  R result;
  EXPECT_EQ(a.CompareReq(&b, result), 1u);
  EXPECT_EQ(result, CMmiCommBase::ECRContained);
}

// Builds a request for count rows from start, for whichever request type carries these fields. The
// default column 3 lets a test ask for another column by passing 4.
template <class T>
T Report(int start, int count, int sort = 3) {
  T r;
  r.m_iMarketId = 1;
  r.m_eSortField = sort;
  r.m_bDescending = 1;
  r.m_iStartPos = start;
  r.m_iCount = count;
  return r;
}

TEST(MmiCompareReq, ReportRows) {
  R result;
  // Rows 0-49 and 20-69 share 20-49, hence an intersection.
  auto a = Report<CMmiReqReport>(0, 50), b = Report<CMmiReqReport>(20, 50);
  EXPECT_EQ(a.CompareReq(&b, result), 1u);
  EXPECT_EQ(result, CMmiCommBase::ECRIntersect);
  // Same rows but another sort column: row numbers from different orders do not denote the same
  // merchs, so nothing is compared.
  b = Report<CMmiReqReport>(0, 50, 4);
  EXPECT_EQ(a.CompareReq(&b, result), 0u);
  // Rows 10-29 lie inside 0-49, and the reverse call must give the mirrored answer.
  b = Report<CMmiReqReport>(10, 20);
  EXPECT_EQ(a.CompareReq(&b, result), 1u);
  EXPECT_EQ(result, CMmiCommBase::ECRContains);
  EXPECT_EQ(b.CompareReq(&a, result), 1u);
  EXPECT_EQ(result, CMmiCommBase::ECRContained);
  b = Report<CMmiReqReport>(100, 20);
  EXPECT_EQ(a.CompareReq(&b, result), 0u);

  // The linked-main-merch request shares the body, but its sameness needs
  // all five fields, so only equal pages compare.
  auto m = Report<CMmiReqLinkMainMerch>(0, 50), n = Report<CMmiReqLinkMainMerch>(0, 50);
  EXPECT_EQ(m.CompareReq(&n, result), 1u);
  EXPECT_EQ(result, CMmiCommBase::ECRSame);
  // The rows overlap just as in the first report case, but here the start position belongs to
  // sameness, so the answer is 0.
  n = Report<CMmiReqLinkMainMerch>(20, 50);
  EXPECT_EQ(m.CompareReq(&n, result), 0u);

  // Block reports: same market, column and order are the same request; their rows compare as a
  // report's, so a board grown while its first request waits is not taken for that one.
  auto x = Report<CMmiReqBlockReport>(0, 10), y = Report<CMmiReqBlockReport>(50, 10);
  // Rows 0-9 and 50-59 count as the same request here, while CompareReq on this very pair returns
  // 0 in the table below. Code that must tell pages apart needs CompareReq.
  EXPECT_EQ(IsSameReqObject(&x, &y), 1u);
  const struct {
    const char* name;
    CMmiReqBlockReport self, other;
    UINT ok;
    R result;
  } blocks[] = {
      {"grown board", Report<CMmiReqBlockReport>(0, 40), Report<CMmiReqBlockReport>(0, 12), 1, CMmiCommBase::ECRContains},
      {"shrunk board", Report<CMmiReqBlockReport>(0, 12), Report<CMmiReqBlockReport>(0, 40), 1, CMmiCommBase::ECRContained},
      {"same rows", Report<CMmiReqBlockReport>(0, 12), Report<CMmiReqBlockReport>(0, 12), 1, CMmiCommBase::ECRSame},
      {"rows apart", x, y, 0, CMmiCommBase::ECRSame},
      {"other column", Report<CMmiReqBlockReport>(0, 12), Report<CMmiReqBlockReport>(0, 12, 4), 0, CMmiCommBase::ECRSame},
  };
  for (const auto& c : blocks) {
    SCOPED_TRACE(c.name);
    R got = CMmiCommBase::ECRIntersect;
    EXPECT_EQ(c.self.CompareReq(&c.other, got), c.ok);
    // The result is checked only for comparable pairs; in the two failing rows ECRSame is just a
    // filler.
    if (c.ok) {
      EXPECT_EQ(got, c.result);
    }
  }
}

// ---- sameness rules -------------------------------------------------------------

TEST(MmiIsSame, RealtimeListsComparePositionByPositionWithoutCase) {
  CMmiReqRealtimePrice a, b;
  a.m_iMarketId = b.m_iMarketId = 1;
  a.m_StrMerchCode = _T("abc");
  b.m_StrMerchCode = _T("ABC");
  a.m_aAttachMerchs.Add(CMerchKey(2, _T("x")));
  b.m_aAttachMerchs.Add(CMerchKey(2, _T("X")));
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
  // Now b has one merch more. Checking both directions makes sure the shorter list is not accepted
  // as a match for the start of the longer one.
  b.m_aAttachMerchs.Add(CMerchKey(3, _T("y")));
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  EXPECT_EQ(IsSameReqObject(&b, &a), 0u);

  // The same two attached merchs in a different order make a different request, since position 0
  // holds x in one and y in the other.
  CMmiRegisterPushPrice p, q;
  p.m_iMarketId = q.m_iMarketId = 1;
  p.m_StrMerchCode = q.m_StrMerchCode = _T("abc");
  p.m_aAttachMerchs.Add(CMerchKey(2, _T("x")));
  p.m_aAttachMerchs.Add(CMerchKey(3, _T("y")));
  q.m_aAttachMerchs.Add(CMerchKey(3, _T("y")));
  q.m_aAttachMerchs.Add(CMerchKey(2, _T("x")));
  EXPECT_EQ(IsSameReqObject(&p, &q), 0u);
}

// The request's own push kinds, 1 against 4, are ignored, whereas those of the listed merchs
// count: 2 against 2 matches, 2 against 3 does not.
TEST(MmiIsSame, CancellationComparesFurtherPushKindsOnly) {
  CMmiCancelAttendMerch a, b;
  a.m_iMarketId = b.m_iMarketId = 1;
  a.m_StrMerchCode = b.m_StrMerchCode = _T("600000");
  a.m_uiPushKinds = 1;
  b.m_uiPushKinds = 4;
  CPushMerchKey k;
  k.m_iMarketId = 2;
  k.m_StrMerchCode = _T("x");
  k.m_uiPushKinds = 2;
  a.m_aPushMerchs.Add(k);
  // Changes only the spelling of the listed code, which still has to match.
  k.m_StrMerchCode = _T("X");
  b.m_aPushMerchs.Add(k);
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
  b.m_aPushMerchs[0].m_uiPushKinds = 3;
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);

  CMmiCancelAttendMerch c;
  c = a;
  // Assignment carries the request's own push kinds although sameness ignores them.
  EXPECT_EQ(c.m_uiPushKinds, 1u);
  EXPECT_EQ(c.m_aPushMerchs.GetSize(), 1);
}

// A user name differing in one capital is another login, and so is a different password.
TEST(MmiIsSame, AuthUserNamesCompareWithCase) {
  CMmiReqAuth a, b;
  a.m_StrUserName = _T("guest");
  b.m_StrUserName = _T("Guest");
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  b.m_StrUserName = _T("guest");
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
  b.m_uiUserId = 9;  // not part of the rule
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
  b.m_StrUserPwd = _T("x");
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
}

// These two request types tell hk00700 from HK00700, so a caller must spell a code the same way
// each time for a repeat to be recognised.
TEST(MmiIsSame, HongKongRequestsCompareCodesWithCase) {
  CMmiReqOddLot a, b;
  a.m_iMarketId = b.m_iMarketId = 5;
  a.m_StrMerchCode = _T("hk00700");
  b.m_StrMerchCode = _T("HK00700");
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  b.m_StrMerchCode = _T("hk00700");
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);

  // The market ids stay at their defaults and agree, so the code alone decides.
  CMmiReqMinuteBS m, n;
  m.m_StrMerchCode = _T("a");
  n.m_StrMerchCode = _T("A");
  EXPECT_EQ(IsSameReqObject(&m, &n), 0u);

  // The core requests compare codes without case.
  CMmiReqRealtimeLevel2 l, o;
  l.m_StrMerchCode = _T("a");
  o.m_StrMerchCode = _T("A");
  EXPECT_EQ(IsSameReqObject(&l, &o), 1u);
}

// A merch's ex-rights asked while its finance is waited on is a request of its own: taken as the same, it
// was never sent and a price-adjusted chart stayed unadjusted.
TEST(MmiIsSame, APublicFileIsOneKindOfOneMerch) {
  // Makes one file request; crc goes into m_uiFileParam and is left at 0 unless a case needs it to
  // differ.
  auto file = [](int32_t market, const char16_t* code, E_PublicFileType kind, uint32_t crc = 0) {
    CMmiReqPublicFile r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    r.m_ePublicFileType = kind;
    r.m_uiFileParam = crc;
    return r;
  };
  // The first row differs in the file parameter, 0 against 7, and is still the same request;
  // market, code without case and file kind decide.
  const struct {
    const char* name;
    CMmiReqPublicFile a, b;
    UINT same;
  } cases[] = {
      {"one file", file(0, u"000002", EPFTWeight), file(0, u"000002", EPFTWeight, 7), 1},
      {"codes without case", file(3, u"ab01", EPFTFinance), file(3, u"AB01", EPFTFinance), 1},
      {"ex-rights and finance", file(0, u"000002", EPFTFinance), file(0, u"000002", EPFTWeight), 0},
      {"another merch", file(0, u"000002", EPFTWeight), file(0, u"000003", EPFTWeight), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSameReqObject(&c.a, &c.b), c.same);
    // Sameness has to hold in both directions, whichever request was made first.
    EXPECT_EQ(IsSameReqObject(&c.b, &c.a), c.same);
  }
}

// For the first three types even two untouched objects are different requests, so a repeat is not
// taken for one already made. The heart ping is the opposite: two pings match although only one
// carries a text.
TEST(MmiIsSame, NeverSameEvenWhenIdentical) {
  CMmiReqGeneralNormal a, b;
  a.m_iMarketId = b.m_iMarketId = 1000;
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  CMmiReqAddPushMinuteBS p, q;
  EXPECT_EQ(IsSameReqObject(&p, &q), 0u);
  CMmiReqNetTest s, t;
  EXPECT_EQ(IsSameReqObject(&s, &t), 0u);
  CMmiHeartPing h1, h2;
  h1.m_StrText1 = _T("a");
  EXPECT_EQ(IsSameReqObject(&h1, &h2), 1u);
}

TEST(MmiIsSame, BrokerQueueListsCompareElementByElement) {
  CMmiReqBrokerBuySell a, b;
  a.m_aFirstIds.Add(1);
  a.m_aSecondIds.Add(2);
  b.m_aFirstIds.Add(1);
  // b still lacks the second id, so equal first lists are not enough; both lists must agree in
  // length and content.
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  b.m_aSecondIds.Add(2);
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
  b.m_aSecondIds[0] = 3;
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
}

// Buffers of the upload, organisation-upload and monitor requests.
template <class T>
void SetBuffer(T& r, uint32_t type, std::initializer_list<BYTE> bytes, bool withBuffer = true) {
  // Frees the buffer of an earlier call, since tests refill the same object. The pointer must
  // therefore be null or come from new[].
  delete[] r.m_pData;
  r.m_pData = nullptr;
  r.m_uiDataType = type;
  // The length is set even when withBuffer is false, which is how a test gets a length with no
  // bytes behind it.
  r.m_iLength = static_cast<int32_t>(bytes.size());
  if (withBuffer && bytes.size() > 0) {
    r.m_pData = new BYTE[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), r.m_pData);
  }
}

// Type, length and bytes all have to agree; a changed last byte or type 8 instead of 7 is enough
// to differ.
TEST(MmiIsSame, UploadsAreSameOnlyWithEqualBuffers) {
  CMmiReqUploadData a, b;
  SetBuffer(a, 7, {1, 2, 3, 4});
  SetBuffer(b, 7, {1, 2, 3, 4});
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
  SetBuffer(b, 7, {1, 2, 3, 5});
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  SetBuffer(b, 7, {1, 2, 3, 4}, false);  // the length without the bytes
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  // The missing buffer is tried on either side, so the comparison must check both pointers before
  // reading bytes.
  EXPECT_EQ(IsSameReqObject(&b, &a), 0u);
  SetBuffer(b, 8, {1, 2, 3, 4});
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);

  CMmiReqUploadOrgExData o, p;
  SetBuffer(o, 1, {9});
  SetBuffer(p, 1, {9});
  EXPECT_EQ(IsSameReqObject(&o, &p), 1u);
  p.m_uiOrgId = 2;
  EXPECT_EQ(IsSameReqObject(&o, &p), 0u);
  // Puts the organisation id back, so that the next check can fail only for the missing buffer.
  p.m_uiOrgId = 0;
  SetBuffer(p, 1, {9}, false);
  EXPECT_EQ(IsSameReqObject(&o, &p), 0u);
}

// With length 0 the pointers are not compared: one side has a buffer, the other null, and the two
// are the same. Once there is a length, the bytes decide.
TEST(MmiIsSame, MonitorBuffersMatterOnlyWithALength) {
  CMmiReqMonitor a, b;
  SetBuffer(a, 2, {});
  SetBuffer(b, 2, {});
  // Allocated with new[] because the next SetBuffer call releases it with delete[].
  a.m_pData = new BYTE[1]{1};  // a stray buffer with length 0
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
  SetBuffer(a, 2, {1, 2, 3, 4});
  SetBuffer(b, 2, {1, 2, 3, 5});
  EXPECT_EQ(IsSameReqObject(&a, &b), 0u);
  SetBuffer(b, 2, {1, 2, 3, 4});
  EXPECT_EQ(IsSameReqObject(&a, &b), 1u);
}

// ---- plug-in sameness ---------------------------------------------------------

TEST(MmiIsSamePlugIn, Rules) {
  CMmiReqLogicBlock a, b;
  // The kinds -1 and 7 differ and are ignored; the block ids decide.
  a.m_iReqKind = -1;
  b.m_iReqKind = 7;
  a.m_aBlockIds.Add(3);
  b.m_aBlockIds.Add(3);
  EXPECT_EQ(IsSamePlugInReqObject(&a, &b), 1u);
  b.m_aBlockIds.Add(4);
  EXPECT_EQ(IsSamePlugInReqObject(&a, &b), 0u);

  CMmiReqMerchIndex i, j;
  i.m_iMarketId = j.m_iMarketId = 1;
  i.m_StrMerchCode = _T("abc");
  j.m_StrMerchCode = _T("ABC");  // plug-in codes compare with case
  EXPECT_EQ(IsSamePlugInReqObject(&i, &j), 0u);
  j.m_StrMerchCode = _T("abc");
  i.m_aAttachMerchs.Add(CMerchKey(2, _T("x")));
  j.m_aAttachMerchs.Add(CMerchKey(2, _T("x")));
  // The general function reaches the plug-in rule too: attached codes are compared with case here,
  // unlike in the realtime price request.
  EXPECT_EQ(IsSameReqObject(&i, &j), 1u);
  j.m_aAttachMerchs[0].m_StrMerchCode = _T("X");
  EXPECT_EQ(IsSameReqObject(&i, &j), 0u);

  CMmiReqPeriodTickEx p, q;
  // The period of the request itself counts, even though the periods inside its merch keys do not.
  p.m_ucPeriod = q.m_ucPeriod = 3;
  p.m_aPeriodMerchs.Add(CPeriodMerchKey(1, _T("a"), 1));
  q.m_aPeriodMerchs.Add(CPeriodMerchKey(1, _T("a"), 5));  // element periods are not compared
  EXPECT_EQ(IsSamePlugInReqObject(&p, &q), 1u);
  q.m_ucPeriod = 5;
  EXPECT_EQ(IsSamePlugInReqObject(&p, &q), 0u);

  CMmiReqMainMonitor m, n;
  T_ReqMainMonitor e;
  // Equal but for the number of rows asked, 20 against 10, which makes them different requests.
  e.m_iCount = 20;
  m.m_aMonitorMerchs.Add(e);
  e.m_iCount = 10;
  n.m_aMonitorMerchs.Add(e);
  EXPECT_EQ(IsSamePlugInReqObject(&m, &n), 0u);

  CMmiReqPeriodMerchSort s, t;
  // 0x103 and 0x003 share the low byte 3.
  s.m_ucPeriod = 0x103;
  t.m_ucPeriod = 0x003;  // only the 8-bit period counts
  EXPECT_EQ(IsSamePlugInReqObject(&s, &t), 1u);
  t.m_iSortType = 1;
  EXPECT_EQ(IsSamePlugInReqObject(&s, &t), 0u);

  CMmiReqMerchBss x, y;
  // Made-up addresses that no code may dereference: merchs are compared by pointer, and a rule
  // that looked inside one would read invalid memory.
  CMerch* m1 = reinterpret_cast<CMerch*>(0x1000);
  x.m_aMerchs.Add(m1);
  y.m_aMerchs.Add(m1);
  EXPECT_EQ(IsSamePlugInReqObject(&x, &y), 1u);
  y.m_aMerchs[0] = reinterpret_cast<CMerch*>(0x2000);
  EXPECT_EQ(IsSamePlugInReqObject(&x, &y), 0u);

  // Different plug-in types are never the same.
  CMmiReqMerchSort ms;
  CMmiReqBlockSort bs;
  EXPECT_EQ(IsSamePlugInReqObject(&ms, &bs), 0u);
  // Answers never match.
  CMmiReqDapanState d1, d2;
  // Otherwise these are two untouched requests of one type; marking both as answers is what rules
  // out a match.
  d1.m_eCommType = d2.m_eCommType = ECTRespPlugIn;
  EXPECT_EQ(IsSamePlugInReqObject(&d1, &d2), 0u);
}

// ---- clones carry the source's fields -----------------------------------------------

TEST(MmiClone, KLineCloneCarriesEveryField) {
  CMmiReqMerchKLine src = KLine(ERTYCountBefore, CompareAt(15, 0), {}, 300);
  src.m_eKLineType = EKTBDay;
  src.m_iReserved = 42;
  // The copy is a new object that the caller owns, hence the unique_ptr. It comes back as the base
  // type, so the cast below also proves that the concrete type survived.
  std::unique_ptr<CMmiCommBase> p(NewCopyCommReqObject(&src));
  auto* k = dynamic_cast<CMmiReqMerchKLine*>(p.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->m_eCommType, ECTReqMerchKLine);
  EXPECT_EQ(k->m_iReserved, 42);
  EXPECT_EQ(k->m_iMarketId, 1);
  EXPECT_EQ(k->m_StrMerchCode, CString(_T("600000")));
  EXPECT_EQ(k->m_eKLineType, EKTBDay);
  EXPECT_EQ(k->m_eReqTimeType, ERTYCountBefore);
  EXPECT_TRUE(k->m_TimeSpecify == CompareAt(15, 0));
  EXPECT_EQ(k->m_iCount, 300);
  R result;
  // The clone must still be comparable with its source, which would fail if the period, mode,
  // anchor or code had been lost.
  EXPECT_EQ(k->CompareReq(&src, result), 1u);
  EXPECT_EQ(result, CMmiCommBase::ECRSame);
}

TEST(MmiClone, PlugInClonesKeepTheirFieldsAndType) {
  CMmiReqBlockOverView ov;
  ov.m_iSelector = 9;
  // The general clone function handles plug-in requests as well and keeps their concrete type.
  std::unique_ptr<CMmiCommBase> p(NewCopyCommReqObject(&ov));
  auto* o = dynamic_cast<CMmiReqBlockOverView*>(p.get());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->m_iSelector, 9);

  CMmiReqPushPlugInMerchData push;
  // Differs from the type a new object starts with, so a clone that merely constructed and
  // assigned would be caught.
  push.m_eCommTypePlugIn = ECTPIReqPushMainMonitor;
  push.m_iMarketId = 1;
  push.m_wPushKind = 2;
  T_ReqPushMerchData d;
  d.m_iMarketId = 2;
  d.m_StrMerchCode = _T("x");
  d.m_wPushKind = 2;
  push.m_aPushMerchs.Add(d);
  // Assignment copies own fields only; the clone still gets the type.
  CMmiReqPushPlugInMerchData assigned;
  assigned = push;
  // Still the constructor's type: assigning a push request to an existing object does not change
  // which push it stands for.
  EXPECT_EQ(assigned.m_eCommTypePlugIn, ECTPIReqPushMerchIndex);
  std::unique_ptr<CMmiCommBasePlugIn> c(NewCopyCommPlugInReqObject(&push));
  auto* cp = dynamic_cast<CMmiReqPushPlugInMerchData*>(c.get());
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->m_eCommTypePlugIn, ECTPIReqPushMainMonitor);
  ASSERT_EQ(cp->m_aPushMerchs.GetSize(), 1);
  EXPECT_EQ(cp->m_aPushMerchs[0].m_StrMerchCode, CString(_T("x")));

  CMmiReqRemovePushPlugInMerchData rm(ECTPIReqUpdatePushTickEx);
  // The constructor argument does not become the type of a removal request, whereas the update
  // request below takes the type it is given.
  EXPECT_EQ(rm.m_eCommTypePlugIn, ECTPIReqRemovePushMerchData);
  CMmiReqUpdatePushPlugInMerchData up(ECTPIReqUpdatePushMainMonitor);
  up.m_aMerchKeys.Add(CMerchKey(1, _T("a")));
  std::unique_ptr<CMmiCommBasePlugIn> uc(NewCopyCommPlugInReqObject(&up));
  auto* u = dynamic_cast<CMmiReqUpdatePushPlugInMerchData*>(uc.get());
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->m_eCommTypePlugIn, ECTPIReqUpdatePushMainMonitor);
  EXPECT_EQ(u->m_aMerchKeys.GetSize(), 1);
}

TEST(MmiClone, PlugInDefaultsAndAssignmentKinds) {
  // A push and its removal start with the same kind, so a default removal names what a default
  // push asked for.
  EXPECT_EQ(CMmiReqPushPlugInBlockData().m_iPushKind, 4096);
  EXPECT_EQ(CMmiReqRemovePushPlugInBlockData().m_iPushKind, 4096);
  EXPECT_EQ(CMmiReqMerchBss().m_iSelector, 0);
  EXPECT_EQ(CMmiReqMerchBss().m_iSubSelector, 0);
  EXPECT_EQ(CMmiReqBlockOverView().m_iSelector, 0);
  EXPECT_EQ(CMmiReqBlockHLMerchs().m_iSelector, 0);

  CMmiReqMerchIndex src;
  src.m_iReserved = 5;
  // Copy construction brings the reserved value along, unlike assignment between two requests of
  // this same type, tested at the end.
  CMmiReqMerchIndex copy(src);
  EXPECT_EQ(copy.m_eCommType, ECTReqPlugIn);
  EXPECT_EQ(copy.m_eCommTypePlugIn, ECTPIReqMerchIndex);
  EXPECT_EQ(copy.m_iReserved, 5);

  // "base too": the target takes the source's codes and reserved value.
  CMmiReqMainMasukura m1, m2;
  m1.m_iReserved = 7;
  m1.m_iMarketId = 3;
  // Whether the reserved value follows an assignment depends on the request type: it does here and
  // does not for CMmiReqMerchIndex, so code that needs it must not rely on assignment in general.
  m2 = m1;
  EXPECT_EQ(m2.m_iReserved, 7);
  EXPECT_EQ(m2.m_iMarketId, 3);
  // own fields only: the target keeps its reserved value.
  CMmiReqMerchIndex i1, i2;
  i1.m_iReserved = 7;
  i2 = i1;
  EXPECT_EQ(i2.m_iReserved, 0);
}

}  // namespace
