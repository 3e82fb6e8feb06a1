// The frame's part of the market-data recorder: made once on the notice
// that every market is synchronised, its timer handed on, stopped and
// deleted when the frame goes (through the hooks term_excel installs; a
// stand-in of them here, since the frame does not link that library).
#include "MainFrameTestSupport.h"
#include "MainFrm.h"
#include "ExcelSyncHooks.h"
#include "RecorderNames.h"

using namespace mftest;

namespace {

struct RecorderJoinLog {
  int made = 0, timers = 0, gone = 0;
  CAbsCenterManager* center = nullptr;
  bool configured = true;
};
RecorderJoinLog g_recorderJoin;
int g_recorderJoinObject = 0;

void* RecorderJoinCreate(CAbsCenterManager* c) {
  if (!g_recorderJoin.configured) return nullptr;
  ++g_recorderJoin.made;
  g_recorderJoin.center = c;
  return &g_recorderJoinObject;
}
void RecorderJoinTimer(void* p, UINT_PTR id) {
  if (p == &g_recorderJoinObject && id == 1000) ++g_recorderJoin.timers;
}
void RecorderJoinDestroy(void* p) {
  if (p == &g_recorderJoinObject) ++g_recorderJoin.gone;
}

class RecorderJoin : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_saved = GetRecorderHooks();
    g_recorderJoin = RecorderJoinLog();
    SetRecorderHooks({&RecorderJoinCreate, &RecorderJoinTimer, &RecorderJoinDestroy});
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    SetRecorderHooks(m_saved);
  }
  T_RecorderHooks m_saved;
};

TEST_F(RecorderJoin, MadeOnceOnSynchronisationTimedAndEndedWithTheFrame) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->SendMessage(WM_TIMER, 1000, 0);  // no recorder yet: nothing to hand on
  EXPECT_EQ(g_recorderJoin.timers, 0);
  m_pFrame->SendMessage(0x62B, 0, 0);
  m_pFrame->SendMessage(0x62B, 0, 0);
  EXPECT_EQ(g_recorderJoin.made, 1);
  EXPECT_EQ(g_recorderJoin.center, m_pFrame->GetCenterManager());
  EXPECT_EQ(m_pFrame->GetRecorder(), &g_recorderJoinObject);
  m_pFrame->SendMessage(WM_TIMER, 1000, 0);
  EXPECT_EQ(g_recorderJoin.timers, 1);
  m_pFrame->DestroyWindow();
  m_pFrame = nullptr;
  EXPECT_EQ(g_recorderJoin.gone, 1);
}

TEST_F(RecorderJoin, WithoutAConfigurationNoneIsMade) {
  g_recorderJoin.configured = false;
  ASSERT_TRUE(CreateFrame());
  m_pFrame->SendMessage(0x62B, 0, 0);
  EXPECT_EQ(m_pFrame->GetRecorder(), nullptr);
  m_pFrame->DestroyWindow();
  m_pFrame = nullptr;
  EXPECT_EQ(g_recorderJoin.gone, 0);
}

int g_syncDialogs = 0, g_syncShutdowns = 0;
void SyncJoinDialog() { ++g_syncDialogs; }
void SyncJoinShutdown() { ++g_syncShutdowns; }

TEST_F(RecorderJoin, TheSynchronisationCommandOpensItsDialogAndTheFrameEndsIt) {
  const T_ExcelSyncHooks saved = GetExcelSyncHooks();
  g_syncDialogs = g_syncShutdowns = 0;
  SetExcelSyncHooks({&SyncJoinDialog, &SyncJoinShutdown});
  ASSERT_TRUE(CreateFrame());
  m_pFrame->SendMessage(WM_COMMAND, 35101, 0);
  EXPECT_EQ(g_syncDialogs, 1);
  m_pFrame->DestroyWindow();
  m_pFrame = nullptr;
  EXPECT_EQ(g_syncShutdowns, 1);
  SetExcelSyncHooks(saved);
}

}  // namespace
