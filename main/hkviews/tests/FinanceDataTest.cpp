// The finance data panel over the loopback quote server: opened by its view
// command in the frame, given merchs through the keyboard spirit's message,
// its captions per finance-report kind, the figures of the server's finance
// file and quote, the unit labels, the 52-week cell and the saved element.
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "FloatFormat.h"
#include "GoldenImage.h"
#include "HKFinanceSlots.h"
#include "HKTestSupport.h"
#include "HotKey.h"
#include "IoViewFinanceData.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "Merch.h"
#include "ScreenTextWindow.h"
#include "UtilTool.h"
#include "TextCoding.h"

namespace {

using namespace hkfinance;

class FinanceData : public hktest::HKFrame {
 protected:
  void SetUp() override {
    HKFrame::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
  }
  void TearDown() override {
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    HKFrame::TearDown();
  }
  // The first main-board merch of a finance-report kind in the server's market.
  const peers::SimMerch* OfKind(int kind) {
    for (const peers::SimMerch* m : m_server.Market().MerchsOf(2002))
      if (m->financeKind == kind) return m;
    return nullptr;
  }
  CMerch* Model(const peers::SimMerch* s) {
    return s ? Merch(CString(_Utf8ToUnicode(s->code.c_str()).c_str()).GetString(), s->market) : nullptr;
  }
  // What the keyboard spirit sends when the user picks a merch.
  void Pick(CIoViewFinanceData* v, const CMerch* m) {
    auto* key = new CHotKey();
    key->m_StrKey = m->m_StrMerchCode;
    key->m_iParam1 = m->m_iMarketId;
    v->SendMessage(WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(key), 0);
  }
  CString Cell(CIoViewFinanceData* v, int dataRow, int col) { return v->GetGrid().GetItemText(dataRow + 1, col); }

  int m_iLanguage = -1;
};

TEST(FinanceDataFigures, PriceUnitAndAmountTexts) {
  EXPECT_EQ(CIoViewFinanceData::PriceText(12.3f, 12.5f, 2), u"12.30[-0.20]");
  EXPECT_EQ(CIoViewFinanceData::PriceText(0.f, 12.5f, 2), u"-[-]");
  EXPECT_EQ(CIoViewFinanceData::PriceText(12.5f, 12.3f, 2), u"12.50[0.20]");
  CLanguage& lg = CLanguage::GetInistance();
  const int kept = lg.m_iLanguageId;
  const struct {
    int language;
    float unit;
    const char16_t* currency;
    const char16_t* label;
  } cases[] = {
      {2052, 1000000.f, u"hkd", u"(百万港币)"}, {3076, 1000000.f, u"hkd", u"(百萬港幣)"},
      {1033, 1000000.f, u"hkd", u"(MillionHKD)"}, {2052, 1000.f, u"USD", u"(千美元)"},
      {1033, 1000.f, u"USD", u"(ThousandUSD)"}, {2052, 1.f, u"CNY", u"(人民币)"},
      {1033, 1.f, u"CNY", u"(CNY)"},
      // another currency is named by its code, not labelled as yuan
      {2052, 1000000.f, u"EUR", u"(百万EUR)"},
  };
  for (const auto& c : cases) {
    lg.m_iLanguageId = c.language;
    EXPECT_EQ(CIoViewFinanceData::GetUnitLabel(c.unit, c.currency), CString(c.label)) << c.language;
  }
  lg.m_iLanguageId = kept;
}

TEST_F(FinanceData, TheViewCommandOpensItAndItShowsTheServersFinanceFile) {
  CLanguage::GetInistance().m_iLanguageId = 2052;
  const peers::SimMerch* company = OfKind(1);
  const peers::SimMerch* bank = OfKind(2);
  ASSERT_TRUE(company && bank);
  // the company's file: a thousand-dollar unit in lower-case hkd, two thousand million shares
  peers::SimFinance f;
  f.totalShares = 2e9f;
  f.unit = 1000.f;
  f.currency = "hkd";
  f.results = "2023/12 全年";
  f.fiscalYear = "2023/12";
  f.constituent = "是";
  f.slots = {{ETurnover, 123456789.f}, {EHighPe, 12.4f}, {ELowPe, 7.6f}, {EEarningsPerShare, 1.25f}};
  m_server.Market().SetFinance(company->index, f);
  peers::SimQuote q = m_server.Market().Quote(company->index);
  q.last = 10.f;
  q.prevClose = 10.5f;
  m_server.Market().SetQuote(company->index, q);

  auto* v = OpenByCommand<CIoViewFinanceData>(33360);
  ASSERT_NE(v, nullptr);
  CMerch* m = Model(company);
  ASSERT_NE(m, nullptr);
  Pick(v, m);
  ASSERT_EQ(v->GetCurrentMerch(), m);
  // an exchange-traded fund files no finance report: refused, the view keeps its merch
  CMerch* fund = Merch(u"02800", 2018);
  ASSERT_NE(fund, nullptr);
  Pick(v, fund);
  EXPECT_EQ(v->GetCurrentMerch(), m);
  EXPECT_EQ(v->GetCaptionKind(), 1);
  EXPECT_EQ(Cell(v, 0, 0), u"最新股价");
  EXPECT_EQ(Cell(v, 2, 4), u" 营业额");
  // the indexes by the names the market gives them
  const struct {
    int row, col;
    const char16_t* text;
  } indexCaptions[] = {{8, 0, u"港联综合比重(%)"}, {18, 0, u"相对港联指数(%)"}, {19, 0, u"相对港联综合(%)"}, {0, 2, u" 港联综合分类"}};
  for (const auto& c : indexCaptions) EXPECT_EQ(Cell(v, c.row, c.col), c.text) << c.row << "," << c.col;
  ASSERT_TRUE(Until([&] { return Cell(v, 2, 5) != u"" && Cell(v, 0, 1) != u"" && Cell(v, 3, 1) != u""; }))
      << _UnicodeToUtf8(Cell(v, 2, 5).GetString());
  const int d = m->m_iSaveDec;
  EXPECT_EQ(Cell(v, 0, 1), CIoViewFinanceData::PriceText(10.f, 10.5f, d));
  EXPECT_EQ(Cell(v, 0, 1), Float2String(10.f, d, 0, 1, 0) + u"[" + Float2String(-0.5f, d, 0, 1, 0) + u"]");
  // shares times the latest price, in the hundred-million form
  EXPECT_EQ(Cell(v, 7, 1), Float2String(2e10f, d, 1, 1, 0));
  EXPECT_EQ(Cell(v, 7, 1).Left(6), u"200.00");
  EXPECT_EQ(Cell(v, 2, 5), u"123457");
  EXPECT_EQ(Cell(v, 1, 5), u"(千港币)");
  EXPECT_EQ(Cell(v, 11, 5), u"(千港币)");
  EXPECT_EQ(Cell(v, 20, 3), u"12 / 8");
  EXPECT_EQ(Cell(v, 2, 3), Float2String(1.25f, d, 0, 1, 0));
  EXPECT_EQ(Cell(v, 3, 5), u"-");
  EXPECT_EQ(Cell(v, 1, 1), u"2023/12 全年");
  EXPECT_EQ(Cell(v, 8, 1), u"NA");
  // the 52-week cell came from the daily bars' callback
  EXPECT_NE(Cell(v, 3, 1).Find(u"/"), -1);
  CString number = m->m_StrMerchCode;
  number.TrimLeft(u'0');
  EXPECT_EQ(v->GetGrid().GetItemText(0, 4), u"联会编号: " + number);
  EXPECT_EQ(v->GetGrid().GetRowHeight(0), 0);
  SavePicture(v->GetParent(), "hk_finance_company.png");
  SavePicture(v, "hk_finance_company_view.png");
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "hk_finance_company_view.png", "term_hkviews/finance-company", {16, 400}));

  // a bank: the bank captions, its amounts in the label's unit as well
  peers::SimFinance b;
  b.totalShares = 1e9f;
  b.unit = 1000000.f;
  b.currency = "HKD";
  b.slots = {{ENetInterestIncome, 5e9f}, {ECapitalAdequacy, 15.5f}};
  m_server.Market().SetFinance(bank->index, b);
  CMerch* mb = Model(bank);
  Pick(v, mb);
  ASSERT_EQ(v->GetCurrentMerch(), mb);
  EXPECT_EQ(v->GetCaptionKind(), 2);
  EXPECT_EQ(Cell(v, 2, 4), u" 净利息收入");
  EXPECT_EQ(Cell(v, 5, 2), u" 资本充足比率(%)");
  EXPECT_EQ(Cell(v, 0, 0), u"最新股价");
  EXPECT_EQ(Cell(v, 2, 5), u"");  // emptied until the bank's file arrives
  ASSERT_TRUE(Until([&] { return Cell(v, 2, 5) != u""; }));
  EXPECT_EQ(Cell(v, 2, 5), u"5000");
  EXPECT_EQ(Cell(v, 1, 5), u"(百万港币)");
  EXPECT_EQ(Cell(v, 5, 3), Float2String(15.5f, mb->m_iSaveDec, 0, 1, 0));
  SavePicture(v->GetParent(), "hk_finance_bank.png");
}

// The market's own files: a company of the main board is a member of the Hong Kong index, so it
// is its constituent, weighs its market value's share of the index's members' at the previous close
// and moves the index by that share of its level a price step; one of the growth board is not a
// member and has neither (a member was marked 否, another's weight drawn at random).
TEST_F(FinanceData, OnlyAnIndexConstituentShowsAnIndexWeight) {
  CLanguage::GetInistance().m_iLanguageId = 2052;
  peers::QuoteMarket& market = m_server.Market();
  const peers::SimMerch* hsi = market.Find(2006, "HSI");
  ASSERT_NE(hsi, nullptr);
  const std::vector<size_t> members = market.Members(hsi->index);
  double indexValue = 0;
  for (size_t k : members) indexValue += static_cast<double>(market.Finance(k).totalShares) * market.Quote(k).prevClose;
  ASSERT_GT(indexValue, 0);
  const peers::SimMerch *in = nullptr, *out = nullptr;
  for (const peers::SimMerch* s : market.MerchsOf(2002))
    if (!in && s->financeKind != 0) in = s;
  for (const peers::SimMerch* s : market.MerchsOf(2003))
    if (!out && s->financeKind != 0) out = s;
  ASSERT_TRUE(in && out);
  ASSERT_NE(std::find(members.begin(), members.end(), in->index), members.end());
  ASSERT_EQ(std::find(members.begin(), members.end(), out->index), members.end());
  auto* v = OpenByCommand<CIoViewFinanceData>(33360);
  ASSERT_NE(v, nullptr);
  for (const peers::SimMerch* s : {in, out}) {
    SCOPED_TRACE(s->code);
    CMerch* m = Model(s);
    ASSERT_NE(m, nullptr);
    Pick(v, m);
    ASSERT_EQ(v->GetCurrentMerch(), m);
    ASSERT_TRUE(Until([&] { return Cell(v, 9, 1) != u""; }));
    const bool constituent = s == in;
    EXPECT_EQ(Cell(v, 9, 0), u"指数成份股");
    EXPECT_EQ(Cell(v, 9, 1), constituent ? u"是" : u"否");
    EXPECT_EQ(Cell(v, 10, 0), u"指数比重(%)");
    const std::string weight = _UnicodeToUtf8(Cell(v, 10, 1).GetString());
    const std::string step = _UnicodeToUtf8(Cell(v, 11, 1).GetString());
    if (constituent) {
      const double own = static_cast<double>(market.Finance(s->index).totalShares) * market.Quote(s->index).prevClose;
      const double share = own / indexValue;
      EXPECT_TRUE(qtest::FigureAgrees(weight, 100.0 * share, 0.001)) << weight << " against " << 100.0 * share;
      // (the main board's price step is 0.01)
      const double points = share * market.Quote(hsi->index).prevClose * 0.01 / market.Quote(s->index).prevClose;
      EXPECT_TRUE(qtest::FigureAgrees(step, points, 0.001)) << step << " against " << points;
    } else {
      EXPECT_EQ(weight, "-");
      EXPECT_EQ(step, "-");
    }
  }
}

// Inserted on a page of an A share the panel says it shows Hong Kong companies
// (no empty grid); a company picked in its box replaces the word, and a later
// A share of the page leaves the company shown.
TEST_F(FinanceData, OnAnAShareItSaysItShowsHongKongCompaniesUntilOneIsPicked) {
  qtest::TextRecording recording;
  CLanguage::GetInistance().m_iLanguageId = 2052;
  CMerch* share = Merch(u"600000", 1);
  ASSERT_NE(share, nullptr);
  // the page's view of the share, then 插入内容 > 基本数据 on it
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  using mftest::CTestView;
  CTestView* chart = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(chart, nullptr);
  chart->OnVDataMerchChanged(share->m_iMarketId, share->m_StrMerchCode, share);
  auto* v = ViewOfCommand<CIoViewFinanceData>(page, 33360);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetCurrentMerch(), nullptr);
  auto shown = [&] {
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump();
    return qtest::ReadScreenText(v->m_hWnd);
  };
  const std::string name = _UnicodeToUtf8(CUtilTool::GetInistance().GetMerchNameUseLanguage(*share).GetString());
  const qtest::ScreenText before = shown();
  const qtest::T_ScreenItem* note = before.FindContaining("只显示港股公司");
  ASSERT_NE(note, nullptr) << before.Dump();
  EXPECT_NE(note->text.find(name), std::string::npos) << note->text;
  EXPECT_FALSE(v->GetGrid().IsWindowVisible());
  SavePicture(v, "hk_finance_a_share.png");

  CMerch* company = Model(OfKind(1));
  ASSERT_NE(company, nullptr);
  Pick(v, company);
  ASSERT_EQ(v->GetCurrentMerch(), company);
  EXPECT_TRUE(v->GetNote().IsEmpty());
  ASSERT_TRUE(Until([&] { return Cell(v, 2, 5) != u""; }));
  const qtest::ScreenText after = shown();
  EXPECT_EQ(after.FindContaining("只显示港股公司"), nullptr) << after.Dump();
  EXPECT_NE(after.Find("最新股价"), nullptr) << after.Dump();

  m_pFrame->OnViewMerchChanged(v, share, nullptr);
  mftest::Pump();
  EXPECT_EQ(v->GetCurrentMerch(), company);
  EXPECT_TRUE(v->GetNote().IsEmpty());
}

TEST_F(FinanceData, TheSavedElementRoundTripsAndRefusesAnotherType) {
  CIoViewFinanceData bare;
  TiXmlDocument empty;
  empty.Parse(_UnicodeToUtf8(bare.ToXml().GetString()).c_str());
  ASSERT_NE(empty.RootElement(), nullptr);
  EXPECT_STREQ(empty.RootElement()->Attribute("IoViewType"), "IoViewFinanceData");
  EXPECT_STREQ(empty.RootElement()->Attribute("MerchCode"), "");
  EXPECT_STREQ(empty.RootElement()->Attribute("MakretId"), "");

  auto* v = OpenByCommand<CIoViewFinanceData>(33360);
  ASSERT_NE(v, nullptr);
  // another company than the one the frame gave the view
  const peers::SimMerch* second = nullptr;
  for (const peers::SimMerch* s : m_server.Market().MerchsOf(2002))
    if (s->financeKind == 1 && s->code != "00001") second = s;
  CMerch* m = Model(second);
  ASSERT_NE(m, nullptr);
  v->m_StrTabShowName = u"财\"<务>&";
  Pick(v, m);
  TiXmlDocument doc;
  const std::string xml = _UnicodeToUtf8(v->ToXml().GetString());
  doc.Parse(xml.c_str());
  ASSERT_FALSE(doc.Error()) << xml;
  TiXmlElement* e = doc.RootElement();
  EXPECT_STREQ(e->Attribute("TABNAME"), "财\"<务>&");
  EXPECT_EQ(CString(_Utf8ToUnicode(e->Attribute("MerchCode")).c_str()), m->m_StrMerchCode);

  auto* other = OpenByCommand<CIoViewFinanceData>(33360);
  ASSERT_NE(other, nullptr);
  CMerch* before = Model(OfKind(2));
  Pick(other, before);
  ASSERT_EQ(other->GetCurrentMerch(), before);
  e->SetAttribute("IoViewType", "IoViewPrice");
  EXPECT_FALSE(other->FromXml(e));
  EXPECT_EQ(other->GetCurrentMerch(), before);
  e->SetAttribute("IoViewType", "IoViewFinanceData");
  EXPECT_TRUE(other->FromXml(e));
  EXPECT_EQ(other->GetCurrentMerch(), m);
}

}  // namespace
