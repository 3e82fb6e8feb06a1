// What the exchange tests share: a temporary installation as the current
// folder, an application, the real data centre with a small market tree of
// invented merchs, recorded message boxes, scripted file dialogs, a fixed
// time for the file names, and files read back both ways.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AfxTime.h"
#include "BlockManager.h"
#include "Breed.h"
#include "CalchubHarness.h"
#include "CodePage.h"
#include "CommonDialogs.h"
#include "ExcelAutomation.h"
#include "ExcelColumns.h"
#include "ExcelExchange.h"
#include "FaceScheme.h"
#include "GridTestSupport.h"
#include "Language.h"
#include "Market.h"
#include "MessageBox.h"
#include "MessageBoxFront.h"
#include "TempInstall.h"
#include "WinApp.h"
#include "XlsxBook.h"
#include "XlsxTestSupport.h"

namespace exceltest {

// Gives the exchange tests a fixture in which the outside inputs of an export are replaced: data
// centre, clock, message boxes and file dialogs. SetUp installs the replacements and TearDown
// removes them before the objects they point to are destroyed. A test queues a dialog answer, runs
// an export, then reads the saved file with Read and looks at cells through Text or Figure.
// Message boxes land in one process-wide list, which RecordBox fills and Texts and LastText read.
struct Box {
  std::u16string text, caption;
  UINT type;
};

// The list is a static inside an inline function, so the test files that include this header share
// one list. It outlives a test, which is why SetUp clears it.
inline std::vector<Box>& Boxes() {
  static std::vector<Box> boxes;
  return boxes;
}

// Answers OK at once, so no box waits for a user during a test.
inline int RecordBox(const CString& text, const CString& caption, UINT type, int) {
  Boxes().push_back({std::u16string(text.GetString()), std::u16string(caption.GetString()), type});
  return IDOK;
}

inline CTime FixedNow() { return CTime(2024, 1, 2, 9, 5, 0); }

inline std::string U8(const CString& s) { return qtsys::WideToUtf8(std::u16string_view(s.GetString())); }
inline std::u16string W(const std::filesystem::path& p) { return qtsys::Utf8ToWide(p.string()); }

class ExcelTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    m_app = std::make_unique<CWinApp>(u"看盘测试");
    // The language object is a singleton that outlives the test, so its setting is saved before it
    // is overwritten.
    m_language = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;  // simplified
    m_scheme = std::make_unique<CFaceScheme>();
    m_scheme->Contruct(u"tester");
    m_harness = std::make_unique<calchubtest::CCalchubHarness>();
    // The exporter gets a bare address into the harness, so TearDown must take it back before the
    // harness is destroyed.
    SetExcelCenterManager(&m_harness->Center());
    SetExcelNowSource(&FixedNow);
    SetMessageBoxFront(&RecordBox);
    Boxes().clear();
    QtClearCommonDialogLog();
    QtClearCommonDialogScript();
    QtClearMessageBoxLog();
    QtClearMessageBoxScript();
    // Set again for every test because some tests switch it off and TearDown does not switch it
    // on.
    QtSetExcelAvailable(true);
    // Taken as a baseline, so the check in TearDown compares against this test's start and not
    // against zero.
    m_running = QtRunningExcelCount();
    // two breeds; code 600000 in two markets of the first
    CMerchManager& merchs = m_harness->Center().GetMerchManager();
    CBreed* shares = AddBreed(merchs, 1, u"沪深股票");
    AddMarket(*shares, 1, 1, {{u"600000", u"样本股"}, {u"000001", u"甲乙科技"}, {u"600123", u"远山实业"}});
    AddMarket(*shares, 2, 1, {{u"600000", u"样本股乙"}, {u"300001", u"青禾电子"}});
    CBreed* futures = AddBreed(merchs, 2, u"期货");
    AddMarket(*futures, 2005, 2, {{u"IFX1", u"示例期货"}});
    // The block manager is a singleton too, and Construct hands it a pointer to this test's own
    // merch tree, so state from an earlier test has to go first.
    CUserBlockManager::Instance()->Reset();
    ASSERT_TRUE(CUserBlockManager::Instance()->Construct(u"tester", &merchs));
  }
  void TearDown() override {
    // Must happen while the harness still lives, since the block manager was given a pointer into
    // it.
    CUserBlockManager::Instance()->Reset();
    SetMessageBoxFront(nullptr);
    SetExcelNowSource(nullptr);
    SetExcelCenterManager(nullptr);
    QtClearCommonDialogScript();
    QtClearMessageBoxScript();
    // A derived fixture that keeps workbooks linked has to take them down before it calls this
    // TearDown, or the counts differ.
    EXPECT_EQ(m_running, QtRunningExcelCount()) << "every instance ended";
    m_harness.reset();
    m_scheme.reset();
    CLanguage::GetInistance().m_iLanguageId = m_language;
    m_app.reset();
    TempInstallTest::TearDown();
  }

  // The fixture does not delete the breed; it passes the pointer to the manager and returns it so
  // that markets can be added.
  static CBreed* AddBreed(CMerchManager& merchs, int id, const char16_t* name) {
    auto* b = new CBreed;
    b->m_iBreedId = id;
    b->m_iShowId = id;
    b->m_StrBreedCnName = name;
    merchs.AddBreed(b);
    return b;
  }
  static void AddMarket(CBreed& breed, int id, int type,
                        std::vector<std::pair<const char16_t*, const char16_t*>> list) {
    auto* m = new CMarket(breed);
    m->m_MarketInfo.m_iMarketId = id;
    m->m_MarketInfo.m_iMarketType = type;
    m->m_MarketInfo.m_iShowId = id;
    breed.AddMarket(m);
    for (auto [code, name] : list) {
      CMerchInfo info;
      info.m_iMarketId = id;
      info.m_StrMerchCode = code;
      info.m_StrMerchName = name;
      info.m_iSaveDec = 2;
      m->AddMerch(info);
    }
  }
  // The market is part of the lookup because code 600000 exists in both market 1 and market 2. An
  // unknown pair gives null.
  CMerch* Merch(int market, const char16_t* code) {
    CMerch* p = nullptr;
    return m_harness->Center().GetMerchManager().FindMerch(code, market, p) ? p : nullptr;
  }

  // The next save or open dialog answers with that path (or cancels).
  static void Answer(QtCommonDialogKind kind, const std::filesystem::path& path, bool ok = true) {
    QtCommonDialogAnswer a;
    a.ok = ok;
    // A cancelled dialog carries no file name.
    if (ok) a.names.push_back(W(path));
    QtScriptCommonDialog(kind, a);
  }
  std::filesystem::path Dir() const { return InstallDir(); }
  static std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (const Box& b : Boxes()) out.push_back(b.text);
    return out;
  }
  static std::string LastText() { return Boxes().empty() ? "" : qtsys::WideToUtf8(Boxes().back().text); }

  // A sheet read by the project's reader.
  static xlsx::Sheet Read(const std::filesystem::path& p, size_t sheet = 0) {
    xlsx::Book book;
    std::string error;
    // A failed read is recorded but does not stop the test: the caller then gets an empty sheet,
    // in which Find returns null.
    EXPECT_EQ(xlsx::ReadResult::Ok, xlsx::ReadXlsxFile(p.string(), &book, &error)) << error;
    return book.sheets.size() > sheet ? book.sheets[sheet] : xlsx::Sheet();
  }
  static std::string Text(const xlsx::Sheet& s, long row, long column) {
    // Rows and columns count from 1, so A3 is (3, 1). An absent cell and an empty text both come
    // back as "", so use Find to tell them apart.
    const xlsx::Cell* c = s.Find(row, column);
    return c ? qtsys::WideToUtf8(c->text) : std::string();
  }

  // A figure as a spreadsheet shows it: a number cell in its format's
  // decimals ("29.00"); anything else comes back marked ("text:29.00").
  static std::string Figure(const xlsx::Sheet& s, long row, long column) {
    const xlsx::Cell* c = s.Find(row, column);
    if (!c) return "none";
    if (c->kind != xlsx::Cell::Kind::Number) return "text:" + qtsys::WideToUtf8(c->text);
    // A cell without a number format counts as General, which has no point and so gives no
    // decimals.
    const std::u16string format = s.EffectiveStyle(row, column).numberFormat.value_or(u"General");
    const size_t point = format.find(u'.');
    int decimals = 0;
    // Counts the zeros straight after the first point: "0.00" gives 2, so 29 becomes "29.00". With
    // "0.00%" the value is also multiplied by 100, so 0.0125 becomes "1.25%".
    if (point != std::u16string::npos)
      while (point + 1 + decimals < format.size() && format[point + 1 + decimals] == u'0') ++decimals;
    const bool percent = format.find(u'%') != std::u16string::npos;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, percent ? c->number * 100 : c->number, percent ? "%" : "");
    return buf;
  }

  // "FFRRGGBB" of a colour value, as the file holds it
  static std::string Argb(COLORREF c) {
    char buf[16];
    // A COLORREF keeps red in its low byte while the file writes red first, so the channels are
    // taken apart: RGB(230, 20, 20) becomes "FFE61414".
    std::snprintf(buf, sizeof buf, "FF%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
  }
  // Drops the top byte so that the result compares equal to a plain RGB value read from a file.
  COLORREF Scheme(E_SysColor e) const { return m_scheme->GetSysColor(e) & 0xFFFFFF; }

  std::unique_ptr<CWinApp> m_app;
  std::unique_ptr<CFaceScheme> m_scheme;
  std::unique_ptr<calchubtest::CCalchubHarness> m_harness;
  int m_running = 0;
  int m_language = -1;
};

}  // namespace exceltest
