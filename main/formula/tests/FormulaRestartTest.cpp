// What a user changes in the formula library across a restart: the running
// terminal, logged in to the loopback quote server over the shipped system
// formulas, takes a new indicator, an edited system formula, a common mark
// and an import through the manager and the editor, and a K-line page shows
// the new indicator in a sub-region; the next run of the same installation
// finds them all.
#include <filesystem>
#include <fstream>
#include <memory>

#include "CommonDialogs.h"
#include "DlgFormularManager.h"
#include "FormulaTestSupport.h"
#include "GoldenImage.h"
#include "IoViewKLine.h"
#include "IoViewTypes.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "TaiKlineDlgEditScreenStock.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace {

namespace fs = std::filesystem;
using formulatest::FormulaTest;
using formulatest::ModalSteps;
using formulatest::WaitFor;

class FormulaRestart : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    // the installation's system formulas, nothing else of the fixture's own
    CFormulaLib::DelInstance();
    ASSERT_TRUE(fs::exists(InstallDir() / "config/sys_index.xml"));
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    m_StrUser = m_pHarness->Center().GetUserName();
    ASSERT_FALSE(m_StrUser.IsEmpty());
    m_pFrame->StartSession(m_StrUser);
    mftest::Pump();
  }
  void TearDown() override {
    if (m_pDlg && m_pDlg->m_hWnd) m_pDlg->DestroyWindow();
    m_pDlg.reset();
    CMainFrame::SetFirstSession(true);
    FormulaTest::TearDown();
  }
  // The frame closed as the user closes it and the next run's frame and library.
  void Restart() {
    if (m_pDlg && m_pDlg->m_hWnd) m_pDlg->DestroyWindow();
    m_pDlg.reset();
    m_pFrame->SetExitQuestion([] { return 1; });
    m_pFrame->SetOfflineOffer([] { return false; });
    m_pFrame->PrepareExit();
    m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CFormulaLib::DelInstance();  // a new process reads the files again
    ASSERT_TRUE(CreateFrame());
    m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    mftest::Pump();
    CMainFrame::SetFirstSession(true);
    m_pFrame->StartSession(m_StrUser);
    mftest::Pump();
  }
  CDlgFormularManager& OpenManager() {
    m_pDlg = std::make_unique<CDlgFormularManager>(nullptr);
    EXPECT_TRUE(m_pDlg->Create(CDlgFormularManager::IDD, nullptr));
    mftest::Pump(50);
    return *m_pDlg;
  }
  void SelectRow(const CString& StrText) {
    CListCtrl& list = m_pDlg->m_ListAll;
    int row = -1;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      list.SetItemState(i, 0, LVIS_SELECTED);
      // the name with its marks ("[已修改]", the common mark)
      const CString shown = list.GetItemText(i, 0);
      if (shown.Find(StrText) == 0 && (shown.GetLength() == StrText.GetLength() || shown[StrText.GetLength()] == u'['))
        row = i;
    }
    ASSERT_GE(row, 0) << qtstr::ToUtf8(StrText);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NMHDR hdr{list.m_hWnd, static_cast<UINT_PTR>(list.GetDlgCtrlID()), static_cast<UINT>(NM_CLICK)};
    m_pDlg->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
  }
  void Click(int id) { m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  CIoViewKLine* OpenKLine() {
    const peers::SimMerch* s = nullptr;
    for (const peers::SimMerch& m : m_Quotes.Market().Merchs())
      if (!s && m.kind == peers::SimKind::Stock) s = &m;
    EXPECT_NE(s, nullptr);
    if (!s || !m_pFrame->ShowMerchPage(33352, qtstr::FromUtf8(s->code), s->market)) return nullptr;
    CIoViewKLine* k = nullptr;
    calchubtest::CCalchubHarness::PumpUntil([&] {
      mftest::Pump(5);
      return (k = dynamic_cast<CIoViewKLine*>(m_pFrame->GetPageActiveIoView(nullptr))) != nullptr;
    });
    return k;
  }

  peers::QuoteServer m_Quotes;
  CString m_StrUser;
  std::unique_ptr<CDlgFormularManager> m_pDlg;
};

TEST_F(FormulaRestart, NewEditedMarkedAndImportedFormulasAndTheirSubRegionComeBackAfterARestart) {
  CDlgFormularManager& d = OpenManager();
  EXPECT_GT(d.m_ListAll.GetItemCount(), 20);  // the shipped system formulas
  const fs::path shots = qtest::ProgramDir().parent_path() / "test-pictures";
  fs::create_directories(shots);
  d.ShowWindow(SW_SHOW);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
    mftest::Pump(5);
    return QtSaveWindowImage(d.m_hWnd, qtstr::FromUtf8((shots / "formula_manager.png").string())) != FALSE;
  }));
  EXPECT_TRUE(qtest::MatchesGolden(shots / "formula_manager.png", "term_formula/manager-system", {8, 300}));
  d.ShowWindow(SW_HIDE);
  // a new indicator through the menu and the editor
  ModalSteps created({WaitFor(u"新建技术指标公式", [](HWND h) {
    ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::kIdName, u"晨星");
    ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::kIdText, u"M:MA(CLOSE,5);");
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  })});
  d.SendMessage(WM_COMMAND, 123, 0);
  ASSERT_TRUE(created.Done());
  // an edited system formula
  SelectRow(u"MACD");
  ModalSteps edited({WaitFor(u"技术指标公式[MACD]", [](HWND h) {
    ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::kIdText, u"DIF:EMA(CLOSE,10)-EMA(CLOSE,20);");
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  })});
  Click(CDlgFormularManager::kIdModify);
  ASSERT_TRUE(edited.Done());
  // a system formula marked common (its params twin)
  CFormularContent* kdj = Lib().GetFomular(u"KDJ");
  ASSERT_NE(kdj, nullptr);
  const BOOL kdjOften = kdj->m_bOften;
  SelectRow(u"KDJ");
  Click(CDlgFormularManager::kIdCommon);
  ASSERT_NE(Lib().GetFomular(u"KDJ")->m_bOften, kdjOften);
  // an import of the new indicator's export under another name
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::kIdUser, BN_CLICKED), 0);
  const fs::path file = InstallDir() / "导出.xml";
  QtCommonDialogAnswer answer;
  answer.names = {qtstr::FromUtf8(file.string()).GetString()};
  QtScriptCommonDialog(QtCommonDialogKind::Save, answer);
  Click(CDlgFormularManager::kIdExport);
  std::string text = qtest::ReadFile(file);
  ASSERT_NE(text.find("晨星"), std::string::npos);
  for (size_t at; (at = text.find("晨星")) != std::string::npos;) text.replace(at, strlen("晨星"), "暮星");
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "in.xml", text));
  answer.names = {qtstr::FromUtf8((InstallDir() / "in.xml").string()).GetString()};
  QtScriptCommonDialog(QtCommonDialogKind::Open, answer);
  Click(CDlgFormularManager::kIdImport);
  ASSERT_NE(Lib().GetUserIndex()->Get(u"暮星"), nullptr);
  m_pDlg->DestroyWindow();

  // the new indicator in a sub-region of a K-line page
  CIoViewKLine* k = OpenKLine();
  ASSERT_NE(k, nullptr);
  k->AddSubRegionIndex(u"晨星", false, -1);
  ASSERT_TRUE(k->IsIndexShown(u"晨星"));
  const std::string page = qtstr::ToUtf8(k->ToXml());

  Restart();
  EXPECT_EQ(Lib().GetUserName(), m_StrUser);
  ASSERT_NE(Lib().GetUserIndex()->Get(u"晨星"), nullptr);
  EXPECT_EQ(Lib().GetUserIndex()->Get(u"晨星")->m_pContent->m_StrFormular, u"M:MA(CLOSE,5);");
  EXPECT_NE(Lib().GetUserIndex()->Get(u"暮星"), nullptr);
  CString group, sub;
  ASSERT_TRUE(Lib().GetModifyIndex()->GetGroup(u"MACD", group, sub));
  EXPECT_EQ(Lib().GetFomular(u"MACD")->m_StrFormular, u"DIF:EMA(CLOSE,10)-EMA(CLOSE,20);");
  EXPECT_NE(Lib().GetFomular(u"KDJ")->m_bOften, kdjOften);
  // in the user's private folder, not the public one
  EXPECT_TRUE(fs::exists(qtstr::ToUtf8(CPathFactory::GetUserIndexFileFullName(m_StrUser))));
  EXPECT_TRUE(fs::exists(qtstr::ToUtf8(CPathFactory::GetModifyIndexFileFullName(m_StrUser))));
  EXPECT_TRUE(fs::exists(qtstr::ToUtf8(CPathFactory::GetSysIndexParamsFileFullName(m_StrUser))));

  // the saved page shows the indicator in its sub-region again
  CIoViewKLine* again = OpenKLine();
  ASSERT_NE(again, nullptr);
  TiXmlDocument doc;
  doc.Parse(page.c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  ASSERT_TRUE(again->FromXml(doc.RootElement()));
  calchubtest::CCalchubHarness::PumpUntil([&] {
    mftest::Pump(5);
    return again->IsIndexShown(u"晨星");
  });
  EXPECT_TRUE(again->IsIndexShown(u"晨星"));
}

}  // namespace
