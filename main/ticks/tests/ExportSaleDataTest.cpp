// The tick export dialog over the real data centre and the loopback quote
// server, writing real workbooks into the temporary installation: the
// interval checks, the list of the interval's ticks with its colours, the
// export under the proposed name with red and green prices, the refused
// close while an export runs, and a failed export that leaves no file.
#include <filesystem>

#include "CalchubHarness.h"
#include "CommonDialogs.h"
#include "DialogExportSaleData.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "TicksTestSupport.h"
#include "WindowInput.h"
#include "WindowPaint.h"
#include "XlsxBook.h"

using namespace tickstest;

namespace {

std::vector<std::u16string>& Prompts() {
  static std::vector<std::u16string> p;
  return p;
}
int RecordPrompt(const CString& text, const CString&, UINT, int) {
  Prompts().push_back(std::u16string(text.GetString()));
  return IDOK;
}

class ExportSaleData : public TicksTest {
 protected:
  void SetUp() override {
    TicksTest::SetUp();
    Prompts().clear();
    SetMessageBoxFront(&RecordPrompt);
  }
  void TearDown() override {
    if (m_pDlg && ::IsWindow(m_pDlg->m_hWnd)) m_pDlg->DestroyWindow();
    m_pDlg.reset();
    SetMessageBoxFront(nullptr);
    QtClearCommonDialogScript();
    TicksTest::TearDown();
  }
  // The dialog for 600006 with the merch's ticks in the data centre.
  CDialogExportSaleData* Open() {
    StartQuotes();
    TradeUntil(1, "600006", 30);
    m_pMerch = Merch(1, "600006");
    if (!m_pMerch) return nullptr;
    // its quote: the first listed price is coloured against the previous close
    CMmiReqRealtimePrice price;
    price.m_iMarketId = m_pMerch->m_iMarketId;
    price.m_StrMerchCode = m_pMerch->m_StrMerchCode;
    m_pHarness->Center().RequestViewData(&price);
    if (!calchubtest::CCalchubHarness::PumpUntil([&] { return m_pMerch->m_pRealtimePrice != nullptr; }, 30000))
      return nullptr;
    m_pHost = std::make_unique<CViewHost>(m_names.window);
    if (!m_pHost->Make(600, 700)) return nullptr;
    m_pDlg = std::make_unique<CDialogExportSaleData>();
    m_pDlg->SetMerch(m_pMerch);
    m_pDlg->SetCenterManager(&m_pHarness->Center());
    if (!m_pDlg->Create(CDialogExportSaleData::kTemplateId, m_pHost.get())) return nullptr;
    m_pDlg->ShowWindow(SW_SHOW);
    Pump();
    return m_pDlg.get();
  }
  std::vector<peers::SimTick> SimTicks() { return m_pServer->Market().Ticks(SimIndex(1, "600006")); }
  void Click(UINT id) { m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Lists the interval and waits for its rows.
  bool List(uint32_t from, uint32_t to, int rows) {
    m_pDlg->SetInterval(CTime(from), CTime(to));
    Click(CDialogExportSaleData::kViewId);
    return calchubtest::CCalchubHarness::PumpUntil([&] { return m_pDlg->GetGrid()->GetRowCount() == rows + 1; },
                                                   30000);
  }

  std::unique_ptr<CDialogExportSaleData> m_pDlg;
  CMerch* m_pMerch = nullptr;
};

TEST_F(ExportSaleData, TheIntervalIsCheckedBeforeAnythingIsAsked) {
  ASSERT_NE(Open(), nullptr);
  const CTime end(2024, 3, 4, 9, 29, 0);
  struct Case {
    int64_t start;
    const char16_t* prompt;  // null: accepted
  };
  const Case cases[] = {
      {end.GetTime() + 60, u"起始时间大于结束时间"},
      {end.GetTime() - 86400, nullptr},
      {end.GetTime() - 86401, u"超过最大时间间隔24小时"},
  };
  for (const Case& c : cases) {
    Prompts().clear();
    m_pDlg->SetInterval(CTime(c.start), end);
    Click(CDialogExportSaleData::kViewId);
    if (c.prompt)
      EXPECT_EQ(Prompts(), std::vector<std::u16string>{c.prompt}) << c.start;
    else
      EXPECT_TRUE(Prompts().empty()) << c.start;
  }
  // without listed ticks the export asks for them first
  Prompts().clear();
  Click(CDialogExportSaleData::kExportId);
  EXPECT_EQ(Prompts(), std::vector<std::u16string>{u"请先查看数据！"});
  EXPECT_EQ(CDialogExportSaleData::ProposedFileName(u"示例", u"123456", CTime(2015, 3, 2, 9, 30, 5)),
            CString(u"示例(123456)2015年3月2日9时30分5秒.xls"));
}

TEST_F(ExportSaleData, TheIntervalsTicksAreListedAndExportedWithTheirColours) {
  ASSERT_NE(Open(), nullptr);
  const auto sim = SimTicks();
  ASSERT_GE(sim.size(), 30u);
  // ticks at exactly the start and the end are listed
  const uint32_t from = sim[5].time, to = sim[20].time;
  int inside = 0;
  for (const peers::SimTick& t : sim) inside += t.time >= from && t.time <= to ? 1 : 0;
  ASSERT_TRUE(List(from, to, inside)) << m_pDlg->GetGrid()->GetRowCount();
  CGridCtrlNormal& g = *m_pDlg->GetGrid();
  const CTime first(from);
  CString firstText;
  firstText.Format(u"%d/%02d/%02d-%02d:%02d:%02d", first.GetYear(), first.GetMonth(), first.GetDay(), first.GetHour(),
                   first.GetMinute(), first.GetSecond());
  EXPECT_EQ(CString(g.GetItemText(1, 0)), firstText);
  // prices red above the one before, green otherwise; the first against the previous close
  const CArray<CTick>& ticks = m_pMerch->m_pMerchTimeSales->m_Ticks;
  std::vector<const CTick*> listed;
  for (const CTick& t : ticks)
    if (t.m_TimeCurrent.m_time.GetTime() >= from && t.m_TimeCurrent.m_time.GetTime() <= to) listed.push_back(&t);
  ASSERT_EQ(static_cast<int>(listed.size()), inside);
  for (size_t i = 0; i < listed.size(); ++i) {
    const float before = i == 0 ? m_pMerch->m_pRealtimePrice->m_fPricePrevClose : listed[i - 1]->m_fPriceNew;
    EXPECT_EQ(g.GetItemFgColour(static_cast<int>(i) + 1, 1), listed[i]->m_fPriceNew > before ? RGB(255, 50, 50)
                                                                                               : RGB(0, 230, 0))
        << i;
    const int volume = static_cast<int>(listed[i]->m_fVolume + 0.5f);
    EXPECT_EQ(CString(g.GetItemText(static_cast<int>(i) + 1, 2)),
              volume == 0 ? CString(u"-") : [&] { CString s; s.Format(u"%d", volume); return s; }());
  }
  m_pDlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  ASSERT_TRUE(QtSaveWindowImage(m_pDlg->m_hWnd, (PictureDir() / "ticks_export_sale_data.png").u16string().c_str()));

  // the export: the proposed name, then a close while it runs is refused
  const auto path = InstallDir() / "导出.xls";
  QtCommonDialogAnswer answer;
  answer.names.push_back(path.u16string());
  QtClearCommonDialogLog();
  QtScriptCommonDialog(QtCommonDialogKind::Save, answer);
  Prompts().clear();
  Click(CDialogExportSaleData::kExportId);
  const auto log = QtCommonDialogLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(CString(log[0].fileName.c_str()),
            CDialogExportSaleData::ProposedFileName(m_pMerch->m_StrMerchName, u"600006", first));
  ASSERT_TRUE(m_pDlg->IsExporting());
  EXPECT_FALSE(m_pDlg->GetDlgItem(CDialogExportSaleData::kViewId)->IsWindowEnabled());
  m_pDlg->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(Prompts(), std::vector<std::u16string>{u"正在导出数据到EXCEL中."});
  EXPECT_TRUE(::IsWindow(m_pDlg->m_hWnd));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !m_pDlg->IsExporting(); }, 30000));
  EXPECT_EQ(m_pDlg->GetStatusText(), CString(u"导出成功."));
  EXPECT_TRUE(m_pDlg->GetDlgItem(CDialogExportSaleData::kExportId)->IsWindowEnabled());

  xlsx::Book book;
  std::string error;
  ASSERT_EQ(xlsx::ReadXlsxFile(path.string(), &book, &error), xlsx::ReadResult::Ok) << error;
  ASSERT_FALSE(book.sheets.empty());
  const xlsx::Sheet& sheet = book.sheets[0];
  ASSERT_NE(sheet.Find(1, 2), nullptr);
  EXPECT_EQ(sheet.Find(1, 2)->text, u"价格");
  // prices and volumes are numbers, shown with the merch's decimals and whole
  ASSERT_EQ(m_pMerch->m_iSaveDec, 2);
  for (size_t i = 0; i < listed.size(); ++i) {
    const long row = static_cast<long>(i) + 2;
    const xlsx::Cell* price = sheet.Find(row, 2);
    ASSERT_NE(price, nullptr) << i;
    EXPECT_EQ(price->kind, xlsx::Cell::Kind::Number) << i;
    EXPECT_FLOAT_EQ(static_cast<float>(price->number), listed[i]->m_fPriceNew) << i;
    EXPECT_EQ(sheet.EffectiveStyle(row, 2).numberFormat.value_or(u""), u"0.00") << i;
    ASSERT_TRUE(price->style.font.has_value()) << i;
    EXPECT_EQ(*price->style.font, g.GetItemFgColour(static_cast<int>(i) + 1, 1)) << i;
    const xlsx::Cell* volume = sheet.Find(row, 3);
    ASSERT_NE(volume, nullptr) << i;
    EXPECT_EQ(volume->kind, xlsx::Cell::Kind::Number) << i;
    EXPECT_EQ(volume->number, std::round(listed[i]->m_fVolume)) << i;
    EXPECT_EQ(sheet.EffectiveStyle(row, 3).numberFormat.value_or(u""), u"0") << i;
    // the grid shows the price as the workbook does
    CString shown;
    shown.Format(u"%.2f", static_cast<double>(listed[i]->m_fPriceNew));
    EXPECT_EQ(CString(g.GetItemText(static_cast<int>(i) + 1, 1)), shown) << i;
  }
}

TEST_F(ExportSaleData, AFailedExportLeavesNoFile) {
  ASSERT_NE(Open(), nullptr);
  const auto sim = SimTicks();
  int inside = 0;
  for (const peers::SimTick& t : sim) inside += t.time >= sim[0].time && t.time <= sim[9].time ? 1 : 0;
  ASSERT_TRUE(List(sim[0].time, sim[9].time, inside));
  // a name longer than the file system takes: the workbook cannot be saved under it
  std::u16string longName;
  for (int i = 0; i < 100; ++i) longName += u"长";
  const auto path = InstallDir() / std::filesystem::path(longName + u".xls");
  QtCommonDialogAnswer answer;
  answer.names.push_back(path.u16string());
  QtScriptCommonDialog(QtCommonDialogKind::Save, answer);
  Click(CDialogExportSaleData::kExportId);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !m_pDlg->IsExporting(); }, 30000));
  EXPECT_NE(m_pDlg->GetStatusText(), CString(u"导出成功."));
  EXPECT_FALSE(m_pDlg->GetStatusText().IsEmpty());
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(path, ec));
  // nothing half-written beside it either
  for (const auto& e : std::filesystem::directory_iterator(InstallDir()))
    EXPECT_EQ(e.path().extension().string().find(".xls"), std::string::npos) << e.path();
  EXPECT_TRUE(m_pDlg->GetDlgItem(CDialogExportSaleData::kExportId)->IsWindowEnabled());
}

}  // namespace

namespace {

// The fields a picker shows, as the exchange's time read as UTC (the market's convention).
int64_t PickerTime(CWnd* pPicker) {
  SYSTEMTIME st{};
  ::SendMessageW(pPicker->m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
  return CGmtTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond).GetTime();
}

}  // namespace

// The dialog opens on the market's clock (the day and time the server gives,
// zone +8, whatever the machine's zone) over the 24 hours before it, so 查看
// at once lists the day's ticks so far; a click on a field of the start
// picker selects that field.
TEST_F(ExportSaleData, ItOpensOnTheMarketsClockSoTheFirstLookListsTheDaysTicks) {
  ASSERT_NE(Open(), nullptr);
  const int64_t server = m_pHarness->Center().GetServerTime().GetTime();
  CWnd* start = m_pDlg->GetDlgItem(static_cast<int>(CDialogExportSaleData::kStartId));
  CWnd* end = m_pDlg->GetDlgItem(static_cast<int>(CDialogExportSaleData::kEndId));
  ASSERT_TRUE(start && end);
  EXPECT_LE(std::llabs(PickerTime(end) - server), 60) << PickerTime(end) << " " << server;
  EXPECT_EQ(PickerTime(end) - PickerTime(start), 86400);
  // every tick of the day so far, without touching the interval
  const auto sim = SimTicks();
  size_t shown = 0;
  for (const peers::SimTick& t : sim) shown += int64_t(t.time) <= PickerTime(end) ? 1 : 0;
  ASSERT_GT(shown, 0u);
  Click(CDialogExportSaleData::kViewId);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return m_pDlg->GetGrid()->GetRowCount() == static_cast<int>(shown) + 1; }, 30000))
      << m_pDlg->GetGrid()->GetRowCount() << " rows for " << shown << " ticks";

  // a click on the minutes of the start, then Up: one minute later, the year as it was
  CString text;
  start->GetWindowText(text);  // "yyyy/MM/dd HH:mm:ss"
  ASSERT_EQ(text.GetLength(), 19) << qtstr::ToUtf8(text);
  CClientDC dc(start);
  CFont* font = start->GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int minuteX = dc.GetTextExtent(text.Left(14)).cx + dc.GetTextExtent(u"0").cx;
  if (old) dc.SelectObject(old);
  CRect rc;
  start->GetClientRect(&rc);
  const int64_t before = PickerTime(start);
  POINT at{minuteX + 3, rc.CenterPoint().y};  // inside the frame, on the minutes' first digit
  ::ClientToScreen(start->m_hWnd, &at);
  QtInjectMouse(start->m_hWnd, WM_MOUSEMOVE, at);
  QtInjectMouse(start->m_hWnd, WM_LBUTTONDOWN, at);
  QtInjectMouse(start->m_hWnd, WM_LBUTTONUP, at);
  Pump();
  QtInjectKey(start->m_hWnd, VK_UP, TRUE);
  QtInjectKey(start->m_hWnd, VK_UP, FALSE);
  Pump();
  EXPECT_EQ(PickerTime(start) - before, 60);
}
