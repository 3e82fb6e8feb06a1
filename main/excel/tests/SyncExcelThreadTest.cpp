// The synchronisation worker against the workbook stand-in: cell addresses,
// queued cells coalesced and written once, the remembered texts, a program
// that rejects calls, sheets the user deletes and a program the user closes;
// the workbook file is rewritten and read back.
#include "SyncExcelThread.h"

#include <atomic>

#include "Clock.h"
#include "ExcelTestSupport.h"

namespace {

using calchubtest::CCalchubHarness;
using exceltest::ExcelTest;

constexpr uint32_t kSyncWait = 20000;

TEST(SyncExcelCellName, ColumnLettersAndRows) {
  struct Case {
    int row, col;
    const char16_t* name;
  };
  // clang-format off
  const Case cases[] = {{1, 1, u"A1"}, {1, 26, u"Z1"}, {3, 27, u"AA3"}, {1, 52, u"AZ1"}, {12, 53, u"BA12"},
                        {1, 702, u"ZZ1"}, {1, 703, u"AAA1"}, {0, 1, u""}, {1, 0, u""}};
  // clang-format on
  for (const Case& c : cases) {
    CString s = u"x";
    EXPECT_EQ(GetSheetCellName(c.row, c.col, s), c.name[0] != 0) << c.row << "," << c.col;
    EXPECT_EQ(s, CString(c.name));
  }
}

class SyncExcelWorker : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    m_owner = std::make_unique<calchubtest::CRecordingWindow>();
    m_owner->SetForward([this](const calchubtest::T_Recorded& r) {
      if (r.uiMsg == kMsgSyncDropSheet) m_dropped.push_back(reinterpret_cast<const char16_t*>(r.wParam));
    });
    m_thread = CSyncExcelThread::GetSyncThread();
    ASSERT_NE(m_thread, nullptr);
    m_thread->SetOwner(m_owner->Handle(), kMsgSyncDropSheet, kMsgSyncReset);
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_owner->Count(kMsgSyncExcelReady) == 1; }, kSyncWait));
    ASSERT_EQ(m_owner->Messages().back().wParam, 1u);
  }
  void TearDown() override {
    QtSetExcelCallError(0);
    if (CSyncExcelThread* t = CSyncExcelThread::PeekSyncThread()) t->StopThread();
    m_owner.reset();
    ExcelTest::TearDown();
  }
  // A cell as the worker's workbook holds it now.
  std::string Cell(const CString& sheet, const char16_t* address) {
    std::string out = "?";
    m_thread->RunOnWorker([&] {
      bool created = false;
      SCODE code = 0;
      excel::_Worksheet s;
      if (m_thread->FindOrCreateSheet(sheet, s, false, created, code))
        out = exceltest::U8(s.GetRange(COleVariant(address)).GetText().ToText());
    });
    return out;
  }
  // Waits until the worker's queue has been looked at (its flush ran).
  void Settle() {
    for (int i = 0; i < 3; ++i) m_thread->RunOnWorker([] {});
  }
  std::unique_ptr<calchubtest::CRecordingWindow> m_owner;
  CSyncExcelThread* m_thread = nullptr;
  std::vector<std::u16string> m_dropped;
};

TEST_F(SyncExcelWorker, TheLaterQueuedCellWinsAndRejectedCallsWait) {
  ASSERT_TRUE(m_thread->PrepareSheet(u"自选股"));
  EXPECT_TRUE(m_thread->FindSheet(u"自选股"));
  EXPECT_FALSE(m_thread->FindSheet(u"没有的表"));
  // a dialog is open in the program: calls are rejected, cells wait
  QtSetExcelCallError(static_cast<SCODE>(0x80010001L));
  m_thread->QueueCell(u"自选股", 2, 3, u"10.50", TRUE, 0xE1, FALSE);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    bool busy = false;
    m_thread->RunOnWorker([&] { busy = m_thread->IsBusy(); });
    return busy;
  }));
  m_thread->QueueCell(u"自选股", 2, 3, u"10.60", TRUE, 0x7F00, FALSE);
  m_thread->QueueCell(u"没有注册", 2, 3, u"x", FALSE, 0, FALSE);  // not a sheet of the worker's: ignored
  QtSetExcelCallError(0);
  qtclock::Advance(300);
  m_thread->PostCheckSheets();
  Settle();
  EXPECT_EQ(Cell(u"自选股", u"C2"), "10.60");
  EXPECT_TRUE(m_dropped.empty());
  // the file is rewritten and holds the cell with its colour
  const std::filesystem::path file(qtsys::WideToUtf8(m_thread->GetWorkbookPath().GetString()));
  m_thread->PostCheckSheets();
  Settle();
  xlsx::Book book;
  std::string error;
  ASSERT_EQ(xlsx::ReadXlsxFile(file.string(), &book, &error), xlsx::ReadResult::Ok) << error;
  const xlsx::Sheet* sheet = nullptr;
  for (const xlsx::Sheet& s : book.sheets)
    if (s.name == u"自选股") sheet = &s;
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(exceltest::ExcelTest::Text(*sheet, 2, 3), "10.60");
  EXPECT_EQ(sheet->EffectiveStyle(2, 3).font.value_or(0), 0x7F00u);
}

TEST_F(SyncExcelWorker, RememberedTextsDecideWhatIsWrittenAndAClearForgetsThem) {
  ASSERT_TRUE(m_thread->PrepareSheet(u"板块甲"));
  ASSERT_TRUE(m_thread->PrepareSheet(u"板块乙"));
  m_thread->QueueCell(u"板块甲", 1, 1, u"代码", FALSE, 0, TRUE);
  m_thread->QueueCell(u"板块乙", 1, 1, u"名称", FALSE, 0, TRUE);
  Settle();
  ASSERT_EQ(Cell(u"板块甲", u"A1"), "代码");
  // the user types over the cells; the same text again is not written ...
  auto overwrite = [&](const char16_t* sheetName) {
    m_thread->RunOnWorker([&] {
      bool created = false;
      SCODE code = 0;
      excel::_Worksheet s;
      if (m_thread->FindOrCreateSheet(sheetName, s, false, created, code))
        s.GetRange(COleVariant(u"A1")).SetValue2(COleVariant(u"typed"));
    });
  };
  overwrite(u"板块甲");
  m_thread->QueueCell(u"板块甲", 1, 1, u"代码", FALSE, 0, FALSE);
  Settle();
  EXPECT_EQ(Cell(u"板块甲", u"A1"), "typed");
  // ... unless forced
  m_thread->QueueCell(u"板块甲", 1, 1, u"代码", FALSE, 0, TRUE);
  Settle();
  EXPECT_EQ(Cell(u"板块甲", u"A1"), "代码");
  // two clears posted from one name buffer both run, and each forgets its texts
  overwrite(u"板块甲");
  overwrite(u"板块乙");
  CString name = u"板块甲";
  m_thread->PostClearSheet(name, 3, 3);
  name = u"板块乙";
  m_thread->PostClearSheet(name, 3, 3);
  Settle();
  EXPECT_EQ(Cell(u"板块甲", u"A1"), "");
  EXPECT_EQ(Cell(u"板块乙", u"A1"), "");
  m_thread->QueueCell(u"板块甲", 1, 1, u"代码", FALSE, 0, FALSE);
  m_thread->QueueCell(u"板块乙", 1, 1, u"名称", FALSE, 0, FALSE);
  Settle();
  EXPECT_EQ(Cell(u"板块甲", u"A1"), "代码");
  EXPECT_EQ(Cell(u"板块乙", u"A1"), "名称");
}

TEST_F(SyncExcelWorker, ADeletedSheetIsDroppedAndAClosedProgramResetsEverything) {
  ASSERT_TRUE(m_thread->PrepareSheet(u"留下"));
  ASSERT_TRUE(m_thread->PrepareSheet(u"删掉"));
  m_thread->RunOnWorker([&] {
    bool created = false;
    SCODE code = 0;
    excel::_Worksheet s;
    if (m_thread->FindOrCreateSheet(u"删掉", s, false, created, code)) s.Delete();
  });
  m_thread->QueueCell(u"删掉", 2, 1, u"1", FALSE, 0, FALSE);
  m_thread->QueueCell(u"留下", 2, 1, u"1", FALSE, 0, FALSE);
  Settle();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !m_dropped.empty(); }, kSyncWait));
  EXPECT_EQ(m_dropped, std::vector<std::u16string>{u"删掉"});
  // the two cells may come in two flushes: the drop can be told before the second
  EXPECT_TRUE(CCalchubHarness::PumpUntil([&] { return Cell(u"留下", u"A2") == "1"; }, kSyncWait));
  // the user closes the program's window: the next check resets and tells the owner
  m_thread->RunOnWorker([] { QtCloseExcelWindows(); });
  m_thread->PostCheckSheets();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return m_owner->Count(kMsgSyncReset) == 1; }, kSyncWait));
  bool registered = true;
  m_thread->RunOnWorker([&] { registered = m_thread->CheckSheets() == false; });
  EXPECT_FALSE(registered);                                   // none is registered: nothing failed
  m_thread->QueueCell(u"留下", 3, 1, u"x", FALSE, 0, FALSE);  // nothing is registered now
  Settle();
  EXPECT_EQ(QtRunningExcelCount(), m_running);  // the instance ended
}

}  // namespace
