// The A+H share comparison report over the loopback quote server: opened by
// its view command, its pairs from the table the data centre keeps, the
// discount against the CNY/HKD rate, the rows shown in bound views, and the
// saved element.
#include <tinyxml.h>

#include <filesystem>

#include "FileSystem.h"
#include "FloatFormat.h"
#include "HKTestSupport.h"
#include "IoViewAHReport.h"
#include "IoViewHKPrice.h"
#include "Clock.h"
#include "Merch.h"
#include "PathFactory.h"
#include "RealtimePrice.h"
#include "TextCoding.h"

namespace {

class AHReport : public hktest::HKFrame {
 protected:
  void Price(const char* code, uint16_t market, float last, float close) {
    const size_t i = SimIndex(code, market);
    peers::SimQuote q = m_server.Market().Quote(i);
    q.last = last;
    q.prevClose = close;
    m_server.Market().SetQuote(i, q);
  }
  CIoViewAHReport* Opened() {
    auto* v = OpenByCommand<CIoViewAHReport>(33421);
    if (!v) return nullptr;
    const bool ok = Until([&] {
      return v->GetLines().size() == 12 && Merch(u"00001")->m_pRealtimePrice && Merch(u"600000", 1)->m_pRealtimePrice &&
             v->GetRateMerch() && v->GetRateMerch()->m_pRealtimePrice;
    });
    if (!ok) ADD_FAILURE() << "lines " << v->GetLines().size();
    return ok ? v : nullptr;
  }
  CString Shown(CIoViewAHReport* v, int row, int col) { return v->ShownCell(row, col).strText; }
  void Select(CIoViewAHReport* v, int row) {
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = v->GetGrid().m_hWnd;
    nm.hdr.idFrom = CIoViewAHReport::kGridId;
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iRow = row;
    v->SendMessage(WM_NOTIFY, CIoViewAHReport::kGridId, reinterpret_cast<LPARAM>(&nm));
  }
};

TEST_F(AHReport, TheViewCommandListsThePairsWithTheDiscountAtTheRate) {
  Price("00001", 2002, 9.9f, 9.5f);
  Price("600000", 1, 10.f, 9.8f);
  Price("00002", 2002, 12.1f, 12.f);
  Price("600001", 1, 10.f, 10.f);
  Price("CNYHKD", 2006, 1.1f, 1.1f);
  CIoViewAHReport* v = Opened();
  ASSERT_NE(v, nullptr);
  const std::string table = qtsys::NativePath(CPathFactory::GetAHcfgPath().GetString());
  EXPECT_TRUE(std::filesystem::exists(table)) << table;
  // ten pairs, 600000 a second time, an H share without a listed A share; the pair of neither is skipped
  const auto& lines = v->GetLines();
  EXPECT_EQ(lines[0].m_pH, Merch(u"00001"));
  EXPECT_EQ(lines[0].m_pA, Merch(u"600000", 1));
  EXPECT_EQ(lines[10].m_pA, Merch(u"600000", 1));
  EXPECT_EQ(lines[11].m_pA, nullptr);
  EXPECT_EQ(lines[11].m_pH, Merch(u"00030"));
  EXPECT_EQ(v->GetGrid().GetRowCount(), 13);
  ASSERT_TRUE(Until([&] { return Merch(u"00001")->m_pRealtimePrice->m_fPriceNew == 9.9f; }));

  // 10.00 - 9.90 / 1.10 = +1.00 (in the H share's decimals), shown without its "+" in the text colour;
  // 1.00 / 10.00 = 10.00 %
  const int dH = Merch(u"00001")->m_iSaveDec;
  T_GridItem cell;
  v->BuildCell(lines[0], 11, cell);
  EXPECT_EQ(cell.strText, u"+" + Float2String(1.f, dH, 0, 0, 0));
  const T_GridItem shown = v->ShownCell(1, 11);
  EXPECT_EQ(shown.strText, Float2String(1.f, dH, 0, 0, 0));
  EXPECT_EQ(shown.crFgClr, v->GetIoViewColor(ESCText));
  EXPECT_EQ(Shown(v, 1, 12), u"10.00");
  // 12.10 HKD is 11.00 yuan: the H share is dearer by 1.00
  EXPECT_EQ(Shown(v, 2, 11), u"-" + Float2String(1.f, dH, 0, 0, 0));
  // the H change has two decimals, whatever the share's; the A change the A share's
  EXPECT_EQ(Shown(v, 1, 3), u"0.40");
  EXPECT_EQ(v->ShownCell(1, 3).crFgClr, v->GetIoViewColor(ESCRise));
  EXPECT_EQ(Shown(v, 1, 8), Float2String(0.2f, Merch(u"600000", 1)->m_iSaveDec, 0, 0, 0));
  EXPECT_EQ(Shown(v, 1, 0), u"00001");
  EXPECT_EQ(Shown(v, 1, 6), u"600000");
  // the H share without an A share: its A columns and the discount stay empty
  EXPECT_EQ(Shown(v, 12, 7), u"");
  EXPECT_EQ(Shown(v, 12, 11), u"");
  EXPECT_EQ(Shown(v, 0, 13), u"时间");
  SavePicture(v->GetParent(), "hk_ah_report.png");
}

// The market as it stands at 10:00: every pair's H discount lies in a plausible band.
TEST_F(AHReport, OnTheUsersMarketEveryPairsDiscountReadsLikeARealOne) {
  m_server.Market().RunTo(peers::QuoteMarket::kToday + 36000);
  CIoViewAHReport* v = Opened();
  ASSERT_NE(v, nullptr);
  const auto& lines = v->GetLines();
  auto discounts = [&] {
    std::vector<double> out;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].m_pA || !lines[i].m_pH) continue;
      const CString text = Shown(v, static_cast<int>(i) + 1, 12);
      if (text.IsEmpty()) return std::vector<double>();
      out.push_back(_wtof(text));
    }
    return out;
  };
  std::vector<double> shown;
  ASSERT_TRUE(Until([&] { return (shown = discounts()).size() == 11; })) << "the discounts did not all come";
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_GT(shown[i], -10.0) << i;
    EXPECT_LT(shown[i], 50.0) << i;
  }
  SavePicture(v->GetParent(), "hk_ah_report_market.png");
}

TEST_F(AHReport, BarNoticesWithoutAScrollAskForNothing) {
  CIoViewAHReport* v = Opened();
  ASSERT_NE(v, nullptr);
  qtclock::Advance(100);
  mftest::Pump();
  ASSERT_TRUE(AllDelivered());
  const int quotes = m_server.RequestCount(207);
  for (int notice = 0; notice < 4; ++notice) {
    v->SendMessage(WM_TIMER, CIoViewAHReport::kScrollTimer, 0);  // the bar's notice, after its delay
    mftest::Pump();
  }
  ASSERT_TRUE(AllDelivered());
  EXPECT_EQ(m_server.RequestCount(207), quotes) << "the same rows are shown";
}

TEST_F(AHReport, BoundViewsGetTheHShareFirstAndTheAShareSecond) {
  CIoViewAHReport* v = Opened();
  ASSERT_NE(v, nullptr);
  auto* first = OpenByCommand<CIoViewHKPrice>(33366);
  auto* second = OpenByCommand<CIoViewHKPrice>(33366);
  ASSERT_TRUE(first && second);
  first->SetRelativeId(u"AHFirst");
  second->SetRelativeId(u"AHSecond");
  v->ParseBindViewIds(u"AHFirst,AHSecond");
  Select(v, 2);
  EXPECT_EQ(first->GetCurrentMerch(), Merch(u"00002"));
  EXPECT_EQ(second->GetCurrentMerch(), Merch(u"600001", 1));

  // the element keeps the bound ids; read back, one bound view gets only the H share
  const std::string xml = _UnicodeToUtf8(v->ToXml().GetString());
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_NE(doc.RootElement(), nullptr) << xml;
  EXPECT_STREQ(doc.RootElement()->Attribute("BindViewID"), "AHFirst,AHSecond");
  doc.RootElement()->SetAttribute("BindViewID", "AHSecond");
  doc.RootElement()->SetAttribute("IoViewType", "IoViewReport");
  EXPECT_FALSE(v->FromXml(doc.RootElement()));
  doc.RootElement()->SetAttribute("IoViewType", "IoViewAHReport");
  EXPECT_TRUE(v->FromXml(doc.RootElement()));
  Select(v, 3);
  EXPECT_EQ(second->GetCurrentMerch(), Merch(u"00003"));
  EXPECT_EQ(first->GetCurrentMerch(), Merch(u"00002"));
}

}  // namespace
