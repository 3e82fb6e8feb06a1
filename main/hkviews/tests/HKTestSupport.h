// What the broker views' tests share: the main frame over the real data
// centre logged in to a loopback quote server with the markets of a full
// installation (the Hong Kong main board 2002 among them), the registry's
// view types, an empty favourite store per test, and helpers for views in
// a page and for pictures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CalchubHarness.h"
#include "IoViewBase.h"
#include "MainFrameTestSupport.h"
#include "QuoteServer.h"

class CMenu;

namespace hktest {

// A menu's item texts, each sub-menu's items after its own item; with
// `Checked::Marked` a checked sub-menu item ends in " *".
enum class Checked { Marked, Unmarked };
std::vector<CString> MenuTexts(CMenu& menu, Checked checked);

class HKFrame : public mftest::MainFrameTest {
 protected:
  // the market at its default moment, or at another of today
  explicit HKFrame(peers::QuoteMarket::Moment moment = peers::QuoteMarket::kTestMoment)
      : m_server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange, moment} {}
  void SetUp() override;
  void TearDown() override;

  CMerch* Merch(const char16_t* code, int market = 2002);
  size_t SimIndex(const char* code, uint16_t market = 2002);
  // A view of a registry class made by the frame's view command in a new page.
  template <class T>
  T* OpenByCommand(UINT nCommand) {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, nCommand, 0);
    mftest::Pump();
    CQintorView* pane = PaneOf(page);
    if (!pane) return nullptr;
    CIoViewManager& m = pane->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<T*>(m.GetView(i))) return v;
    return nullptr;
  }
  // The user's favourite file as it stands ("" when there is none).
  std::string FavFileText();
  std::filesystem::path FavFilePath();
  // Pumps until pred holds, for at most about a minute of real time (also
  // while a test holds the layer's clock nearly still).
  static bool Until(const std::function<bool()>& pred);
  // Waits until every request sent so far has reached the server: a later
  // one sent now has (one connection, in order).
  bool AllDelivered();
  static std::filesystem::path PictureDir() { return qtest::PictureDir(); }
  void SavePicture(CWnd* pWnd, const char* name);

  int m_iDeliveryProbes = 0;
  peers::QuoteServer m_server;
};

}  // namespace hktest
