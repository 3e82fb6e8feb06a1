/*
 * Keeps the bars' process-wide hooks in a known state around each bar test and builds the
 * logged-in frame on demand. SetUp installs a balloon sink that swallows everything, which a
 * derived fixture may replace with its own. StartFrame then supplies the server, the frame and its
 * hot keys when a test asks for them. TearDown takes the frame down before it resets the hooks and
 * frees the server last.
 */
#include "BarsTestSupport.h"

#include "BalloonMsg.h"
#include "BarsLinks.h"
#include "Merch.h"
#include "MerchManager.h"
#include "StatusBarEx.h"
#include "TextCoding.h"

namespace barstest {

size_t CMessageRecorder::Count(UINT msg) const {
  size_t n = 0;
  for (const T_Seen& s : seen) n += s.msg == msg ? 1 : 0;
  return n;
}

LRESULT CMessageRecorder::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Lower messages pass through unrecorded, so Count(WM_KEYDOWN) stays 0 however many arrive.
  if (msg >= WM_USER) seen.push_back({msg, wp, lp});
  return CSubclassWnd::WindowProc(msg, wp, lp);
}

void BarsFrameTest::SetUp() {
  MainFrameTest::SetUp();
  InstallBarsLinks();
  CStatusBarEx::SetBalloonSink([](const CString&, const CString&, int, POINT) {});
}

void BarsFrameTest::TearDown() {
  if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
  mftest::Pump();
  m_pFrame = nullptr;
  // A derived fixture's sink may capture that fixture, so it is dropped here, before the fixture
  // dies.
  CStatusBarEx::SetBalloonSink({});
  CStatusBarEx::SetConnectionSource({});
  SetBarAlarmCenter(nullptr);
  InstallBarsLinks();
  MainFrameTest::TearDown();
  m_pQuotes.reset();
}

bool BarsFrameTest::StartFrame(const std::vector<CHotKey>& extra) {
  m_pQuotes = std::make_unique<peers::QuoteServer>();
  if (!m_pQuotes->Start()) return false;
  if (!CreateLoggedInFrame(*m_pQuotes)) return false;
  CCenterManager& c = m_pHarness->Center();
  CArray<CHotKey, CHotKey&>& keys = m_pFrame->GetHotKeys();
  keys.RemoveAll();
  c.BuildMerchHotKeys(keys);
  // Copied by value because Add takes a non-const reference.
  for (CHotKey k : extra) keys.Add(k);
  return keys.GetSize() > 0;
}

CMerch* BarsFrameTest::FindMerch(int iMarket, const CString& StrCode) {
  CMerch* m = nullptr;
  return m_pHarness->Center().GetMerchManager().FindMerch(StrCode, iMarket, m) ? m : nullptr;
}

std::string U8(const CString& s) { return _UnicodeToUtf8(s.GetString()); }

CHotKey MakeHotKey(E_HotKeyType eType, const CString& StrKey, const CString& StrName, const CString& StrPinyin,
                   int iMarket, int iShowId) {
  CHotKey k;
  k.m_eHotKeyType = eType;
  k.m_StrKey = StrKey;
  k.m_StrName = StrName;
  k.m_StrPinyin = StrPinyin;
  k.m_iParam1 = iMarket;
  k.m_iShowId = iShowId;
  return k;
}

}  // namespace barstest
