/*
 * Lets dialog tests run with nobody at the screen: message boxes are recorded and answered from a
 * queue, and steps posted to a hidden window run inside the modal loops the dialogs open. SetUp
 * puts the recording box in place before the server starts and the frame logs in, so a box raised
 * during login is answered too. The recorded texts, styles and queued answers are statics, since
 * the box replacement is a plain function with no fixture to reach; SetUp empties them for each
 * test. The block helpers load through the one user block manager and read the result back from
 * its file.
 */
#include "SelectionTestSupport.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BlockManager.h"
#include "FileSystem.h"
#include "HotKey.h"
#include "Merch.h"
#include "Language.h"
#include "Market.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "SelectionInstall.h"
#include "TextCoding.h"
#include "WindowPaint.h"

namespace seltest {

std::vector<CString> SelectionTest::s_said;
std::vector<UINT> SelectionTest::s_styles;
std::vector<int> SelectionTest::s_answers;

namespace {

constexpr UINT kStepMessage = WM_APP + 17;

int AnswerBox(const CString& StrText, const CString&, UINT uType, int) {
  SelectionTest::Record(StrText, uType);
  return SelectionTest::NextAnswer();
}

}  // namespace

// A second driver finds the class name already registered; the result is not checked, and its
// window is created by that name all the same.
CModalDriver::CModalDriver() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &CModalDriver::Proc;
  wc.lpszClassName = u"SelectionTestDriver";
  RegisterClassW(&wc);
  m_hWnd = CreateWindowExW(0, u"SelectionTestDriver", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CModalDriver::~CModalDriver() {
  if (m_hWnd) DestroyWindow(m_hWnd);
}

// The message carries the step's index, which stays valid because m_steps only grows while the
// driver lives.
void CModalDriver::Post(std::function<void()> fnStep) {
  m_steps.push_back(std::move(fnStep));
  PostMessageW(m_hWnd, kStepMessage, m_steps.size() - 1, 0);
}

LRESULT CALLBACK CModalDriver::Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == kStepMessage) {
    auto* self = reinterpret_cast<CModalDriver*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self && wParam < self->m_steps.size() && self->m_steps[wParam]) {
      // Moved out before the call because a step may itself Post, and the push_back could then
      // reallocate the vector under the running function.
      std::function<void()> step = std::move(self->m_steps[wParam]);
      step();
    }
    return 0;
  }
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

HWND FindDialog(const char16_t* pszCaption) {
  HWND h = ::FindWindowW(nullptr, pszCaption);
  if (!h) h = ::FindWindowW(nullptr, LgConvertTS(pszCaption).GetString());
  if (!h) {
    // a dialog that draws its own caption holds its title (the text its caption shows)
    struct T_Look {
      CString plain, shown;
      HWND found = nullptr;
    } look{pszCaption, LgConvertTS(pszCaption)};
    ::EnumWindows(
        [](HWND w, LPARAM l) -> BOOL {
          auto* p = reinterpret_cast<T_Look*>(l);
          // Gives null for a window with no CWnd attached, so windows of other programs are passed
          // over.
          CWnd* wnd = CWnd::FromHandlePermanent(w);
          CString text;
          if (wnd) wnd->GetWindowText(text);
          if (wnd && !text.IsEmpty() && (text == p->plain || text == p->shown)) p->found = w;
          // FALSE ends the enumeration, so the first match is kept.
          return p->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&look));
    h = look.found;
  }
  return ShowNow(h);
}

HWND ShowNow(HWND hDlg) {
  if (hDlg && !::IsWindowVisible(hDlg)) {
    ::ShowWindow(hDlg, SW_SHOWNORMAL);
    ::UpdateWindow(hDlg);
  }
  return hDlg;
}

// Ending a modal dialog turns ContinueModal false while its window still exists, so a step can ask
// this straight after a click.
bool StillOpen(HWND hDlg) {
  CWnd* w = CWnd::FromHandlePermanent(hDlg);
  return w && ::IsWindow(hDlg) && w->ContinueModal();
}

CString Said(const char16_t* pszText) { return LgConvertTS(pszText); }

CHotKey* Entry(CMerch* pMerch, int iKind) {
  auto* key = new CHotKey;
  key->m_eHotKeyType = static_cast<E_HotKeyType>(iKind);
  key->m_StrKey = pMerch->m_StrMerchCode;
  key->m_iParam1 = pMerch->m_iMarketId;
  key->m_StrName = pMerch->m_StrMerchName;
  return key;
}

// Sent, not posted: the handler has finished on return. The notification goes straight to the
// dialog, so a check box does not toggle by itself; set its state first.
void Click(HWND hDlg, UINT nId) {
  HWND button = ::GetDlgItem(hDlg, static_cast<int>(nId));
  ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void SelectionTest::SetUp() {
  MainFrameTest::SetUp();
  s_said.clear();
  s_styles.clear();
  s_answers.clear();
  SetMessageBoxFront(&AnswerBox);
  InstallSelectionHooks();
  ASSERT_TRUE(m_server.Start());
  ASSERT_TRUE(CreateLoggedInFrame(m_server));
}

void SelectionTest::TearDown() {
  // The runner may hold references to locals of the test body, which are gone by now, so it is
  // dropped before the frame closes.
  SetSelectionDialogRunner(nullptr);
  // the boxes of the frame's and the data centre's ending (a refused file told from their last pump)
  // are answered as the case's own, not left up with nobody to answer them
  MainFrameTest::TearDown();
  SetMessageBoxFront(nullptr);
}

// Null when market 1 is not found or has no merch at that index.
CMerch* SelectionTest::Merch(int iIndex) {
  CMerchManager& mm = m_pHarness->Center().GetMerchManager();
  for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b)
    for (INT_PTR m = 0; m < mm.m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m) {
      CMarket* market = mm.m_BreedListPtr[b]->m_MarketListPtr[m];
      if (market->m_MarketInfo.m_iMarketId == 1 && iIndex < market->m_MerchsPtr.GetSize())
        return market->m_MerchsPtr[iIndex];
    }
  return nullptr;
}

std::string SelectionTest::BlockFileBytes() const {
  const std::string path = qtsys::NativePath(CUserBlockManager::Instance()->GetFilePath().GetString());
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An absent attribute becomes an empty field: a block with only the name "A" and one merch
// "600000" gives "A|||: 600000". A file that does not parse gives an empty list.
std::vector<std::string> SelectionTest::SavedBlocks() const {
  std::vector<std::string> out;
  TiXmlDocument doc;
  if (!doc.Parse(BlockFileBytes().c_str()) || !doc.RootElement()) return out;
  for (TiXmlElement* b = doc.RootElement()->FirstChildElement("block"); b; b = b->NextSiblingElement("block")) {
    std::string row = std::string(b->Attribute("name") ? b->Attribute("name") : "") + "|" +
                      (b->Attribute("hotkey") ? b->Attribute("hotkey") : "") + "|" +
                      (b->Attribute("color") ? b->Attribute("color") : "") + "|" +
                      (b->Attribute("head") ? b->Attribute("head") : "") + ":";
    for (TiXmlElement* m = b->FirstChildElement("merch"); m; m = m->NextSiblingElement("merch"))
      row += std::string(" ") + (m->Attribute("code") ? m->Attribute("code") : "");
    out.push_back(row);
  }
  return out;
}

// Takes only the block elements; the XMLDATA envelope is added here. A failed ASSERT leaves this
// helper alone, and the calling test goes on.
void SelectionTest::LoadBlocks(const std::string& StrBlocksXml) {
  const std::string body =
      "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>" + StrBlocksXml +
      "</XMLDATA>";
  ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &m_pHarness->Center().GetMerchManager()));
  ASSERT_TRUE(CUserBlockManager::Instance()->SaveToFile());
}

std::filesystem::path SelectionTest::SavePicture(CWnd& w, const char* pszName) {
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  if (!w.IsWindowVisible()) w.ShowWindow(SW_SHOW);
  // RDW_UPDATENOW paints the window and its children before the call returns, so the image does
  // not show stale content.
  w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  mftest::Pump(20);
  EXPECT_TRUE(QtSaveWindowImage(w.m_hWnd, (out / pszName).u16string().c_str()));
  return out / pszName;
}

}  // namespace seltest
