/*
 * Prepares page files and tool-bar lists for the frame's bars and records message boxes in place
 * of a user's reply. SetUp routes the boxes to RecordBox, which logs each one in Boxes() and
 * returns s_iAnswer, IDNO unless a test changes it. A test then calls StartBars, which opens the
 * user's pages on a started frame. The log and the answer are static, so SetUp resets them for
 * each test.
 */
#include "FrameBarsTestSupport.h"

#include "MPIChildFrame.h"
#include "PgfManager.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace barstest {

namespace fs = std::filesystem;

int FrameBarsTest::s_iAnswer = IDNO;

std::vector<FrameBarsTest::T_Box>& FrameBarsTest::Boxes() {
  static std::vector<T_Box> boxes;
  return boxes;
}

namespace {
int RecordBox(const CString& StrText, const CString& StrCaption, UINT uType, int) {
  FrameBarsTest::Boxes().push_back({StrText, StrCaption, uType});
  return FrameBarsTest::s_iAnswer;
}
}  // namespace

std::string FrameBarsTest::PageFile(const char* pszType) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
             "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"ChildFrame\">"
             "<ChildFrame GroupId=\"1\" showCmd=\"3\"><QintorView><IoViewManager GroupId=\"1\">"
             "<IoView IoViewType=\"") +
         pszType + "\"/></IoViewManager></QintorView></ChildFrame></XMLDATA>";
}

// ASSERT_TRUE returns from this function only, so after a failed write SetUp still goes on to the
// next page.
void FrameBarsTest::WritePage(const std::string& name, const char* pszType) {
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace" / (name + ".pgf"), PageFile(pszType)));
}

void FrameBarsTest::SetUp() {
  BarsFrameTest::SetUp();
  CSysConfig* config = CSysConfig::Instance();
  config->LoadToolBarItems(CString());
  config->LoadOldToolBarItems();
  for (const char* p : {"行情", "自选股", "智能选股", "多股同列", "大利市", "甲页"}) WritePage(p);
  Boxes().clear();
  s_iAnswer = IDNO;
  SetMessageBoxFront(&RecordBox);
}

void FrameBarsTest::TearDown() {
  // The frame goes first, so it is no longer there when the lists and the page manager are
  // cleared.
  BarsFrameTest::TearDown();
  CSysConfig* config = CSysConfig::Instance();
  config->m_aToolBarItems.clear();
  config->m_aOldToolBarItems.clear();
  CPgfManager::DestroyInstance();
}

bool FrameBarsTest::StartBars() {
  if (!StartFrame()) return false;
  m_pFrame->StartUserPages(u"tester");
  mftest::Pump();
  return Bars().GetMainToolBar() != nullptr;
}

CString FrameBarsTest::ActivePage() {
  CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
  return f ? f->GetPgfName() : CString(u"<none>");
}

fs::path FrameBarsTest::SavePicture(CWnd* pWnd, const std::string& name) {
  const fs::path out = fs::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  fs::create_directories(out);
  const fs::path file = out / (name + ".png");
  m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  // EXPECT, since the fatal ASSERT form does not compile in a function that returns a value; the
  // path comes back even when saving failed.
  EXPECT_TRUE(QtSaveWindowImage(pWnd->m_hWnd, file.u16string().c_str()));
  return file;
}

}  // namespace barstest
