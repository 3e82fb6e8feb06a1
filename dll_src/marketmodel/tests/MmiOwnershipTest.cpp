// What the message objects own: byte buffers copied deeply, and copies of
// the base fields.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "MmiRespSession.h"

namespace {

BYTE* Bytes(std::initializer_list<BYTE> b) {
  BYTE* p = new BYTE[b.size()];
  std::copy(b.begin(), b.end(), p);
  return p;
}

TEST(MmiOwnership, BaseCopiesKeepTheReservedValue) {
  CMmiReqBroker a;
  a.m_iReserved = 77;
  CMmiReqBroker b(a), c;
  c = a;
  EXPECT_EQ(b.m_iReserved, 77);
  EXPECT_EQ(c.m_iReserved, 77);
  EXPECT_EQ(CMmiReqMerchTimeSales().m_iReserved, 0);
}

// Requests that own a buffer: copies have their own bytes; a source without
// bytes gives a copy without a buffer.
template <class T>
void CheckRequestBuffer() {
  T src;
  src.m_uiDataType = 3;
  src.m_iLength = 4;
  src.m_pData = Bytes({1, 2, 3, 4});
  auto copy = std::make_unique<T>(src);
  T assigned;
  assigned.m_iLength = 2;
  assigned.m_pData = Bytes({9, 9});
  assigned = src;
  std::memset(src.m_pData, 0, 4);
  ASSERT_NE(copy->m_pData, nullptr);
  EXPECT_EQ(copy->m_iLength, 4);
  EXPECT_EQ(copy->m_pData[3], 4);
  ASSERT_NE(assigned.m_pData, nullptr);
  EXPECT_EQ(assigned.m_pData[0], 1);
  EXPECT_EQ(assigned.m_uiDataType, 3u);
  assigned = assigned;  // self-assignment keeps the bytes
  ASSERT_NE(assigned.m_pData, nullptr);
  EXPECT_EQ(assigned.m_pData[0], 1);

  T empty;
  T emptyCopy(empty);
  EXPECT_EQ(emptyCopy.m_pData, nullptr);
  EXPECT_EQ(emptyCopy.m_iLength, 0);
  assigned = empty;
  EXPECT_EQ(assigned.m_pData, nullptr);
  EXPECT_EQ(assigned.m_iLength, 0);

  // A length that claims bytes nobody allocated is not copied as a length.
  T claims;
  claims.m_iLength = 8;
  T claimsCopy(claims);
  EXPECT_EQ(claimsCopy.m_pData, nullptr);
  EXPECT_EQ(claimsCopy.m_iLength, 0);
}

TEST(MmiOwnership, RequestBuffersAreDeepCopies) {
  CheckRequestBuffer<CMmiReqUploadData>();
  CheckRequestBuffer<CMmiReqUploadOrgExData>();
  CheckRequestBuffer<CMmiReqMonitor>();
}

TEST(MmiOwnership, NetTestRequestCopiesItsBytes) {
  CMmiReqNetTest src;
  src.m_iLength = 3;
  src.m_pData = Bytes({5, 6, 7});
  std::unique_ptr<CMmiCommBase> clone(NewCopyCommReqObject(&src));
  auto* c = dynamic_cast<CMmiReqNetTest*>(clone.get());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->m_pData, src.m_pData);
  EXPECT_EQ(c->m_pData[2], 7);
}

// Buffer answers: a copy owns its own bytes; assignment keeps the target's
// reserved value (the speed-test answer's takes the source's).
template <class T, bool kAssignsReserved = false>
void CheckAnswerBuffer() {
  auto src = std::make_unique<T>();
  src->m_iReserved = 5;
  src->m_uiDataLen = 3;
  src->m_pData = Bytes({1, 2, 3});
  T copy(*src);
  T assigned;
  assigned.m_iReserved = 9;
  assigned.m_uiDataLen = 1;
  assigned.m_pData = Bytes({0});
  assigned = *src;
  src.reset();
  ASSERT_NE(copy.m_pData, nullptr);
  EXPECT_EQ(copy.m_uiDataLen, 3u);
  EXPECT_EQ(copy.m_pData[2], 3);
  EXPECT_EQ(copy.m_iReserved, 5);
  ASSERT_NE(assigned.m_pData, nullptr);
  EXPECT_EQ(assigned.m_pData[1], 2);
  EXPECT_EQ(assigned.m_iReserved, kAssignsReserved ? 5 : 9);

  T empty;
  assigned = empty;
  EXPECT_EQ(assigned.m_uiDataLen, 0u);
  EXPECT_EQ(assigned.m_pData, nullptr);
}

TEST(MmiOwnership, AnswerBuffersAreDeepCopies) {
  CheckAnswerBuffer<CMmiRespUserData>();
  CheckAnswerBuffer<CMmiRespOrgExData>();
  CheckAnswerBuffer<CMmiRespMonitor>();
  CheckAnswerBuffer<CMmiRespDownloadData>();
  CheckAnswerBuffer<CMmiRespNetTest, true>();
}

TEST(MmiOwnership, PushCodeSurvivesAssignmentOfAnswers) {
  CMmiRespUserData a, b;
  a.m_eCommType = static_cast<E_CommType>(1234);
  b = a;
  EXPECT_EQ(b.m_eCommType, 1234);
}

}  // namespace
