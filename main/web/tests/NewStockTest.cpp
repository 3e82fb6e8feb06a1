// The new-share lists from the sign-on service's JSON answers, through the
// manager and through the frame's 0xBCC message.
#include <gtest/gtest.h>

#include <string>

#include "NewStockManager.h"
#include "UiPump.h"
#include "WebHooks.h"

namespace {

// Counts how often the manager tells its listeners of new data.
struct CCountingNotify : CNewStockNotify {
  void OnNewStockUpdate() override { ++m_calls; }
  int m_calls = 0;
};

std::string Answer(const std::string& records, int code = 0) {
  // The records are pasted in as raw JSON, so a test can pass an array, an object or null. Code 0
  // marks a good answer.
  return "{\"code\":" + std::to_string(code) + ",\"message\":\"ok\",\"result\":{\"records\":" + records + "}}";
}

class NewStock : public ::testing::Test {
 protected:
  void SetUp() override { CNewStockManager::Instance().AddNotify(&m_notify); }
  void TearDown() override {
    // The manager outlives the fixture and holds the address of m_notify, so the listener has to
    // go before the fixture does. The two lists outlive it as well and are emptied for the next
    // test.
    CNewStockManager::Instance().RemoveNotify(&m_notify);
    CNewStockManager::Instance().SetData("", true);
    CNewStockManager::Instance().SetData("", false);
  }
  CCountingNotify m_notify;
};

TEST_F(NewStock, RecordsTakeEveryNumericTypeAndKeepMissingKeysEmpty) {
  CNewStockManager& m = CNewStockManager::Instance();
  EXPECT_TRUE(m.GetSafeHwnd() != nullptr);
  // Whole numbers arrive as 123.0 and prices as 12, so each field has to accept both forms. The
  // second record has no code and gives its price as a string; it is kept, with an empty code and
  // a price of 0.
  m.SetData(Answer("[{\"code\":\"301999\",\"stock_name\":\"恒远新材\",\"purchase_code\":\"370999\","
                   "\"pub_total\":123.0,\"pub_price\":12,\"pub_win_rate\":22.5,\"industry_win_rate\":30,"
                   "\"purchase_limit\":1.5,\"first_day_close_price\":40.25,\"net_pub_total\":4294967297,"
                   "\"purchase_date\":86400000,\"listed_date\":1700006400000.0,\"sign_date\":\"x\"},"
                   "{\"stock_name\":\"无码科技\",\"pub_price\":\"9.9\"}]")
                .c_str(),
            false);
  const auto& list = m.GetList(false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].m_StrCode, CString(u"301999"));
  EXPECT_EQ(list[0].m_StrStockName, CString(u"恒远新材"));
  EXPECT_EQ(list[0].m_StrPurchaseCode, CString(u"370999"));
  EXPECT_EQ(list[0].m_iPubTotal, 123);
  EXPECT_FLOAT_EQ(list[0].m_fPubPrice, 12.0f);
  EXPECT_FLOAT_EQ(list[0].m_fIndustryWinRate, 30.0f);
  EXPECT_FLOAT_EQ(list[0].m_fFirstDayClosePrice, 40.25f);
  // 4294967297 is 2^32 + 1, so 1 is left.
  EXPECT_EQ(list[0].m_iNetPubTotal, 1);  // low 32 bits
  // Dates come in milliseconds and are kept in seconds: 86400000 becomes 86400. A date that is not
  // a number, like sign_date, becomes 0.
  EXPECT_EQ(list[0].m_uiPurchaseDate, 86400u);
  EXPECT_EQ(list[0].m_uiListedDate, 1700006400u);
  EXPECT_EQ(list[0].m_uiSignDate, 0u);
  EXPECT_TRUE(list[1].m_StrCode.IsEmpty());
  EXPECT_FLOAT_EQ(list[1].m_fPubPrice, 0.0f);
  EXPECT_GE(m_notify.m_calls, 1);
}

TEST_F(NewStock, BadAnswersEmptyOnlyTheirOwnList) {
  CNewStockManager& m = CNewStockManager::Instance();
  const std::string one = Answer("[{\"code\":\"001888\"}]");
  // clang-format off
  const std::vector<std::string> bad = {
    Answer("[{\"code\":\"001888\"}]", 1),
    "{\"code\":0,\"result\":{\"records\":[]}}",        // no message
    Answer("{\"code\":\"001888\"}"),                    // records not an array
    "{\"code\":0,\"message\":\"\",\"result\":{}}",
    "not json",
    "",
  };
  // clang-format on
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    // Both lists are filled again in every round, so an empty one can only be the work of the bad
    // text and not a leftover of the round before.
    m.SetData(one.c_str(), true);
    m.SetData(one.c_str(), false);
    ASSERT_EQ(m.GetList(false).size(), 1u);
    m.SetData(text.c_str(), false);
    EXPECT_TRUE(m.GetList(false).empty());
    // The flag picks one of two separate lists, and a bad answer for one leaves the other's record
    // alone.
    EXPECT_EQ(m.GetList(true).size(), 1u);
  }
  m.SetData(Answer("null").c_str(), true);
  EXPECT_TRUE(m.GetList(true).empty());
  // A null pointer is accepted like an empty text.
  m.SetData(nullptr, true);
  EXPECT_TRUE(m.GetList(true).empty());
}

TEST_F(NewStock, ListenersAreKeptOnceAndTold) {
  CNewStockManager& m = CNewStockManager::Instance();
  CCountingNotify other;
  m.AddNotify(&other);
  // Were the listener kept twice, the single SetData below would count 2 calls.
  m.AddNotify(&other);
  m.AddNotify(nullptr);
  // An answer with no records is still news, and the listeners are told.
  m.SetData(Answer("[]").c_str(), true);
  EXPECT_EQ(other.m_calls, 1);
  // One removal is enough because the listener was kept once. It is a local object, so it has to
  // be gone from the manager before the test ends.
  m.RemoveNotify(&other);
  m.SetData(Answer("[]").c_str(), true);
  EXPECT_EQ(other.m_calls, 1);
}

TEST_F(NewStock, LibraryTakesTheFramesAnswers) {
  // loading the library installs the frame's hook for 0xBCC answers
  ASSERT_TRUE(GetWebHooks().pfnNewStockList != nullptr);
  // Calls the hook directly, without the frame's message. The flag picks the list as it does in
  // SetData, and the record shows up in the manager's list.
  GetWebHooks().pfnNewStockList(Answer("[{\"code\":\"688777\"}]").c_str(), true);
  ASSERT_EQ(CNewStockManager::Instance().GetList(true).size(), 1u);
  EXPECT_EQ(CNewStockManager::Instance().GetList(true)[0].m_StrCode, CString(u"688777"));
}

}  // namespace
