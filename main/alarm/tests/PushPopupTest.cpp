// The push-message pop-up of the logged-in frame: pushed notices shown,
// replaced and opened, and its 15-second stay held while the mouse rests on it.
#include <filesystem>

#include "Clock.h"
#include "NativeCallDispatcher.h"
#include "Digests.h"
#include "GoldenImage.h"
#include "DlgPushMessage.h"
#include "WebDialogs.h"
#include "SelectionHooks.h"
#include "SelectionTestSupport.h"
#include "TextCoding.h"

using mftest::Pump;

namespace {

// Kept outside the fixture because the hook below is a lambda without captures and can reach only
// static data.
std::vector<CString> g_models;

// Starts a session so that the frame has its push pop-up, still hidden, and replaces the stock
// model hook with one that records codes. Tests push messages through the frame and click the
// pop-up.
class PushPopup : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    saved = GetSelectionHooks();
    // A copy of the current hooks with one entry changed, so the others keep working; the saved
    // set is put back in TearDown.
    T_SelectionHooks hooks = saved;
    hooks.pfnStockModel = [](const CString& StrCode) { g_models.push_back(StrCode); };
    SetSelectionHooks(hooks);
    g_models.clear();
    m_pFrame->StartSession(u"");
    popup = dynamic_cast<CDlgPushMessage*>(m_pFrame->GetPushPopup());
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->IsWindowVisible());
  }
  void TearDown() override {
    // The clock, the origin list and the open web windows outlast a test, so each is put back for
    // the next one.
    qtclock::Reset();
    CNativeCallDispatcher::Instance().SetTrustedOrigins({});
    for (CWebPageWindow* w : CWebPageWindow::OpenWindows()) w->DestroyWindow();
    SetSelectionHooks(saved);
    SelectionTest::TearDown();
  }
  static std::string Extra(const std::string& strJson) {
    std::vector<char> out(static_cast<size_t>(Base64EncodedSize(static_cast<int>(strJson.size()))));
    Base64Encode(out.data(), reinterpret_cast<const unsigned char*>(strJson.data()), static_cast<int>(strJson.size()));
    return out.data();
  }
  // The JSON is joined by hand without escaping, so the texts passed in must hold no quotes or
  // backslashes. Empty extra data or an empty address leaves its key out altogether.
  void Push(int iType, const std::string& strContent, const std::string& strExtra, const std::string& strUrl = "") {
    std::string json = R"({"fc":"6","data":{"Infotypecode":)" + std::to_string(iType) + R"(,"title":"盘中提示","content":")" +
                       strContent + "\"";
    if (!strExtra.empty()) json += R"(,"exdata":")" + strExtra + "\"";
    if (!strUrl.empty()) json += R"(,"url":")" + strUrl + "\"";
    m_pFrame->OnPushMessage(json + "}}");
    Pump(20);
  }
  void ClickContent() {
    const CPoint at = popup->GetContentRect().CenterPoint();
    // The content reacts to the button's release, so no press is sent; the close box reacts to the
    // press instead.
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump(20);
  }
  T_SelectionHooks saved;
  CDlgPushMessage* popup = nullptr;
};

TEST_F(PushPopup, ANoticeSlidesInAndItsStockModelOpensOnAClick) {
  Push(5, "青木电子进入模型", Extra(R"({"c":"123"})"));
  ASSERT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(popup->GetMessage().m_iTypeCode, 5);
  EXPECT_FALSE(popup->IsViewButtonShown());
  EXPECT_EQ(popup->GetExStyle() & (WS_EX_LAYERED | WS_EX_TOOLWINDOW), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOOLWINDOW));
  CRect frame, placed;
  m_pFrame->GetWindowRect(&frame);
  popup->GetWindowRect(&placed);
  EXPECT_EQ(placed.Size(), CSize(300, 200));
  // The pop-up sits in the frame's lower right corner, their bottom right points being equal.
  EXPECT_EQ(placed.BottomRight(), frame.BottomRight());
  EXPECT_TRUE(qtest::MatchesGolden(seltest::SelectionTest::SavePicture(*popup, "push-popup.png"), "term_alarm/push-popup",
                                   {16, 200}));
  ClickContent();
  EXPECT_EQ(g_models, std::vector<CString>{u"123"});
  EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(PushPopup, AReplacedNoticeOpensItsOwnTargetAndBadExtraOpensNothing) {
  Push(7, "第一条", Extra(R"({"c":"111"})"));
  // Pushed while the first notice is still open and unclicked. The click must then give 222 alone,
  // with no trace of 111.
  Push(30, "第二条", Extra(R"({"c":"222"})"), "https://pages.lanmu.test/n/2");
  EXPECT_EQ(popup->GetMessage().m_StrContent, CString(u"第二条"));
  EXPECT_TRUE(popup->IsViewButtonShown());
  ClickContent();
  EXPECT_EQ(g_models, std::vector<CString>{u"222"});
  // malformed extra data: the pop-up closes, nothing opens
  for (const std::string& bad : {Extra("not json"), Extra(R"({"c":5})"), std::string("@@@@")}) {
    // The three cases fail at different stages: text that is not JSON, a code that is a number and
    // not a string, and data that is not Base64.
    g_models.clear();
    Push(5, "坏数据", bad);
    ASSERT_TRUE(popup->IsWindowVisible());
    ClickContent();
    EXPECT_TRUE(g_models.empty());
    EXPECT_FALSE(popup->IsWindowVisible());
  }
  EXPECT_EQ(CDlgPushMessage::TargetCode(Extra(R"({"c":"123"})")), CString(u"123"));
}

TEST_F(PushPopup, APushedAddressOpensOnlyWhenItIsTrusted) {
  CNativeCallDispatcher::Instance().SetTrustedOrigins({"https://pages.lanmu.test"});
  const struct {
    const char* url;
    bool opens;
  } cases[] = {{"https://pages.lanmu.test/n/3", true},
               {"https://elsewhere.test/n/3", false},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false}};
  for (const auto& c : cases) {
    // Both kinds of window are closed before each case, so the count after the click belongs to
    // that address alone.
    for (CWebPageWindow* w : CWebPageWindow::OpenWindows()) w->DestroyWindow();
    for (CDlgNewCommentIE* d : CDlgNewCommentIE::OpenDialogs()) d->DestroyWindow();
    Pump(20);
    Push(2, "公告", "", c.url);
    // The notice and its view button appear for all four addresses; the origin list decides only
    // what the click opens.
    ASSERT_TRUE(popup->IsWindowVisible()) << c.url;
    EXPECT_TRUE(popup->IsViewButtonShown());
    ClickContent();
    // the web library's dialog when it is loaded, else the frame's own window
    std::vector<CString> open;
    for (CWebPageWindow* w : CWebPageWindow::OpenWindows()) open.push_back(w->GetAddress());
    for (CDlgNewCommentIE* d : CDlgNewCommentIE::OpenDialogs()) open.push_back(d->GetUrl());
    EXPECT_EQ(open.size(), c.opens ? 1u : 0u) << c.url;
    if (c.opens && !open.empty()) {
      EXPECT_EQ(open[0], qtstr::FromUtf8(c.url));
    }
    EXPECT_FALSE(popup->IsWindowVisible());
  }
}

TEST_F(PushPopup, TheMouseOnThePopupKeepsItPastFifteenSeconds) {
  Push(2, "公告", "");
  ASSERT_TRUE(popup->IsWindowVisible());
  // Hides the fixture's member of the same name: here it is the cursor position, put back before
  // the leave message.
  POINT saved{};
  ::GetCursorPos(&saved);
  CRect placed;
  popup->GetWindowRect(&placed);
  ::SetCursorPos(placed.CenterPoint().x, placed.CenterPoint().y);
  // Sent by hand so that the pop-up learns of the mouse without waiting for the system's own
  // message; the point is the middle of the window.
  popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(placed.Width() / 2, placed.Height() / 2));
  Pump(20);
  qtclock::Advance(CDlgPushMessage::kHideAfter + 5000);
  Pump(50);
  EXPECT_TRUE(popup->IsWindowVisible());
  ::SetCursorPos(saved.x, saved.y);
  // The leave message starts a new stay, which is why the clock has to move past the limit once
  // more before the pop-up hides.
  popup->SendMessage(WM_MOUSELEAVE, 0, 0);
  qtclock::Advance(CDlgPushMessage::kHideAfter + 5000);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !popup->IsWindowVisible(); }, 30000));
  // the close box hides it without opening anything
  Push(5, "再来一条", Extra(R"({"c":"9"})"));
  ASSERT_TRUE(popup->IsWindowVisible());
  const CPoint close = popup->GetCloseRect().CenterPoint();
  popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y));
  Pump(20);
  EXPECT_FALSE(popup->IsWindowVisible());
  // The notice carried the code 9, so an empty list shows that closing did not count as a click on
  // the content.
  EXPECT_TRUE(g_models.empty());
}

}  // namespace
