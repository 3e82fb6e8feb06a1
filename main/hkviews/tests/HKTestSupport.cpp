/*
 * Sets up and clears away a logged-in main frame over the loopback server, and gives tests ways to
 * look into both. SetUp starts the server before the frame logs in to it, and the lookups and file
 * helpers then go through the harness's centre or the server's market. Waiting is done by pumping
 * messages: AllDelivered sends a probe and leaves the polling to Until.
 */
#include "HKTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <chrono>
#include <thread>

#include "Clock.h"
#include "FavBrokerManager.h"
#include "IoViewTypes.h"
#include "Menu.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "TextCoding.h"
#include "WindowPaint.h"

namespace hktest {

// Reads by position, since an item that opens a sub-menu has no command id to ask by. One level is
// followed: a menu "A" over a checked "B" gives "A", "B *" when marked.
std::vector<CString> MenuTexts(CMenu& menu, Checked checked) {
  std::vector<CString> texts;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString s;
    menu.GetMenuString(i, s, MF_BYPOSITION);
    texts.push_back(s);
    if (CMenu* sub = menu.GetSubMenu(static_cast<int>(i)))
      for (UINT k = 0; k < sub->GetMenuItemCount(); ++k) {
        sub->GetMenuString(k, s, MF_BYPOSITION);
        if (checked == Checked::Marked && (sub->GetMenuState(k, MF_BYPOSITION) & MF_CHECKED)) s += u" *";
        texts.push_back(s);
      }
  }
  return texts;
}

void HKFrame::SetUp() {
  MainFrameTest::SetUp();
  CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
  // The manager is a process-wide instance, so favourites are reset on both sides of a test.
  CFavBrokerManager::Instance()->ResetForTest();
  ASSERT_TRUE(m_server.Start());
  ASSERT_TRUE(CreateLoggedInFrame(m_server));
}

void HKFrame::TearDown() {
  CFavBrokerManager::Instance()->ResetForTest();
  MainFrameTest::TearDown();
}

CMerch* HKFrame::Merch(const char16_t* code, int market) {
  CMerch* m = nullptr;
  return m_pHarness->Center().GetMerchManager().FindMerch(code, market, m) ? m : nullptr;
}

// An unknown code gives 0, not a failure.
size_t HKFrame::SimIndex(const char* code, uint16_t market) {
  const peers::SimMerch* m = m_server.Market().Find(market, code);
  return m ? m->index : 0;
}

std::filesystem::path HKFrame::FavFilePath() {
  const CString p = CPathFactory::GetFavBrokerPath(m_pHarness->Center().GetUserName());
  return std::filesystem::path(_UnicodeToUtf8(p.GetString()));
}

// A missing file and an empty one both read as "".
std::string HKFrame::FavFileText() {
  std::ifstream f(FavFilePath(), std::ios::binary);
  if (!f) return std::string();
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool HKFrame::Until(const std::function<bool()>& pred) {
  // 6000 sleeps of 10 ms make the minute; pumping comes on top.
  for (int i = 0; i < 6000; ++i) {
    if (pred()) return true;
    mftest::Pump(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The last pump may have fulfilled the condition, so it is tested once more.
  return pred();
}

bool HKFrame::AllDelivered() {
  CMmiReqMerchKLine req;
  req.m_iMarketId = 2002;
  // a merch not asked before each time: a repeated request is answered by the centre itself
  char code[8];
  // Counts down from "00040" on the first call to "00001" on the fortieth, then starts over.
  std::snprintf(code, sizeof code, "%05d", 40 - m_iDeliveryProbes++ % 40);
  req.m_StrMerchCode = qtstr::FromUtf8(code);
  req.m_eKLineType = EKTBMinute;
  req.m_eReqTimeType = ERTYCountBefore;
  CAbsCenterManager& center = m_pHarness->Center();
  req.m_TimeSpecify = center.GetServerTime();
  req.m_iCount = 1;
  // Read before sending, so the probe's own arrival must raise it.
  const int before = m_server.RequestCount(152);
  center.RequestData(&req);
  center.CommitRequests();
  return Until([&] { return m_server.RequestCount(152) > before; });
}

void HKFrame::SavePicture(CWnd* pWnd, const char* name) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  // the change marks of the last fill fade first
  for (int i = 0; i < 6; ++i) {
    qtclock::Advance(1000);
    mftest::Pump(20);
  }
  // RDW_UPDATENOW paints before the call returns, so the image shows the current state.
  pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump(50);
  QtSaveWindowImage(pWnd->m_hWnd, (PictureDir() / name).u16string().c_str());
}

}  // namespace hktest
