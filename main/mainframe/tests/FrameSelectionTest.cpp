// Message 3005: a pushed condition-selection result goes to every
// stock-selection view of the data centre and is freed afterwards.
#include "MainFrameTestSupport.h"
#include "MmiRespPlugIn.h"
#include "Payload.h"

using namespace mftest;

namespace {

// A view that counts the selection results it is handed.
class CSelectingView : public CTestView {
 public:
  explicit CSelectingView(bool bSelecting) : m_bSelecting(bSelecting) {}
  bool IsStockSelectView() override { return m_bSelecting; }
  void OnChooseStockResult(const CMmiRespChooseStock* pResp) override {
    results.push_back(pResp->m_wChooseType);
    if (m_pLeave) m_pLeave->SetCenterManager(nullptr);
  }
  std::vector<uint32_t> results;
  CIoViewBase* m_pLeave = nullptr;  // leaves the data centre while the result is handled

 private:
  bool m_bSelecting;
};

// Counts its own deletion.
class CCountedResult : public CMmiRespChooseStock {
 public:
  explicit CCountedResult(int* pDeleted) : m_pDeleted(pDeleted) {}
  ~CCountedResult() override { ++*m_pDeleted; }
  int* m_pDeleted;
};

using FrameSelection = MainFrameTest;

TEST_F(FrameSelection, AResultReachesEverySelectionViewOnceAndIsFreed) {
  ASSERT_TRUE(CreateFrame());
  CSelectingView first(true), plain(false), second(true);
  first.SetCenterManager(&m_pHarness->Center());
  plain.SetCenterManager(&m_pHarness->Center());
  second.SetCenterManager(&m_pHarness->Center());
  int deleted = 0;
  auto* resp = calchub::NewPayload<CCountedResult>(&deleted);
  resp->m_wChooseType = 0x18;
  m_pFrame->SendMessage(CMainFrame::kMsgChooseStockResult, reinterpret_cast<WPARAM>(resp), 0);
  EXPECT_EQ(std::vector<uint32_t>{0x18}, first.results);
  EXPECT_EQ(std::vector<uint32_t>{0x18}, second.results);
  EXPECT_TRUE(plain.results.empty());
  EXPECT_EQ(1, deleted);

  // a view that goes from the data centre while another handles the result is not called
  first.m_pLeave = &second;
  resp = calchub::NewPayload<CCountedResult>(&deleted);
  resp->m_wChooseType = 0x20;
  m_pFrame->SendMessage(CMainFrame::kMsgChooseStockResult, reinterpret_cast<WPARAM>(resp), 0);
  EXPECT_EQ((std::vector<uint32_t>{0x18, 0x20}), first.results);
  EXPECT_EQ(std::vector<uint32_t>{0x18}, second.results);
  EXPECT_EQ(2, deleted);
  first.SetCenterManager(nullptr);
  plain.SetCenterManager(nullptr);
}

}  // namespace
