// What the block and merch dialog tests share: the main frame logged in to
// the loopback quote server (the real data centre, its user blocks in the
// temporary installation), the message boxes answered and recorded, and a
// driver that runs steps inside the modal loops the dialogs open.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MainFrameTestSupport.h"
#include "QuoteServer.h"

class CHotKey;
class CMerch;

namespace seltest {

// Steps posted to a message-only window: each runs when a message loop (a
// modal one included) dispatches it.
class CModalDriver {
 public:
  CModalDriver();
  ~CModalDriver();
  void Post(std::function<void()> fnStep);

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  HWND m_hWnd = nullptr;
  std::vector<std::function<void()>> m_steps;
};

// The top-level window of that caption, or null; shown now, as the modal
// loop shows a dialog on its first idle moment.
HWND FindDialog(const char16_t* pszCaption);
HWND ShowNow(HWND hDlg);
// True while the modal dialog has not been ended.
bool StillOpen(HWND hDlg);
// A message as the message boxes receive it (in the current script).
CString Said(const char16_t* pszText);
// A keyboard-spirit entry of a merch, as the spirit sends it (the receiver deletes it).
CHotKey* Entry(CMerch* pMerch, int iKind = 0);
// Presses a button of a dialog (BN_CLICKED through WM_COMMAND).
void Click(HWND hDlg, UINT nId);

class SelectionTest : public mftest::MainFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The first merchs of the A-share market (1).
  CMerch* Merch(int iIndex);
  // The user's block file as it is on disk.
  std::string BlockFileBytes() const;
  // The saved blocks as "name|hotkey|colour|head: code code ...".
  std::vector<std::string> SavedBlocks() const;
  // Replaces the user's blocks (and their file) with these.
  void LoadBlocks(const std::string& StrBlocksXml);
  // A picture of a window for a person to look at (test-pictures/); its path.
  static std::filesystem::path SavePicture(CWnd& w, const char* pszName);

  peers::QuoteServer m_server;

 public:
  static void Record(const CString& StrText, UINT uType) {
    s_said.push_back(StrText);
    s_styles.push_back(uType);
  }
  static int NextAnswer() {
    if (s_answers.empty()) return IDOK;
    const int a = s_answers.front();
    s_answers.erase(s_answers.begin());
    return a;
  }
  static std::vector<CString> s_said;  // the message boxes' texts
  static std::vector<UINT> s_styles;   // and their styles
  static std::vector<int> s_answers;   // answers to give, in order (IDOK when none is left)
};

}  // namespace seltest
