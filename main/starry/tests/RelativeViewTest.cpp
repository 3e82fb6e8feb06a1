// The related-merch view over the real data centre and the installation's
// related-merch file: groups as tabs, the request's keys, the order by code,
// the amplitude's rule, and its element with and without ticks.
#include <fstream>

#include "GridQuoteCells.h"
#include "IoViewRelative.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "StarryTestSupport.h"

namespace {

using starrytest::StarryTest;

class RelativeView : public StarryTest {
 protected:
  void SetUp() override {
    StarryTest::SetUp();
    StartQuotes();
    const auto& a = m_pServer->Market().MerchsOf(1);  // A shares
    ASSERT_GE(a.size(), 4u);
    m_codes = {a[3]->code, a[1]->code, a[2]->code};
    // the first member of group 1 is a code the tree does not know
    std::ofstream(InstallDir() / "config" / "relative_merchs.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLDATA data=\"relative_merchs\">"
        << "<group name=\"同业\"><merch market=\"1\" code=\"" << m_codes[0] << "\" label=\"甲\"/><merch market=\"1\" code=\""
        << m_codes[1] << "\" label=\"乙\"/><merch market=\"1\" code=\"" << m_codes[2] << "\" label=\"丙\"/></group>"
        << "<group name=\"上下游\"><merch market=\"1\" code=\"999999\"/><merch market=\"1\" code=\"" << m_codes[2]
        << "\"/><merch market=\"1\" code=\"" << m_codes[0] << "\"/></group></XMLDATA>\n";
    m_pView = MakeView<CIoViewRelative>(900, 300);
    ASSERT_NE(m_pView, nullptr);
  }
  void Show(const std::string& code) {
    CMerch* m = Merch(1, code);
    ASSERT_NE(m, nullptr);
    m_pView->OnVDataMerchChanged(1, m->m_StrMerchCode, m);
    m_pView->OnVDataForceUpdate();
  }
  int ColumnOf(const char16_t* caption) {
    for (int c = 0; c < m_pView->GetGrid().GetColumnCount(); ++c)
      if (CString(m_pView->GetGrid().GetItemText(0, c)) == caption) return c;
    return -1;
  }
  std::vector<CString> Codes() {
    std::vector<CString> out;
    const int c = ColumnOf(u"代码");
    for (int r = 1; r < m_pView->GetGrid().GetRowCount(); ++r) out.push_back(m_pView->GetGrid().GetItemText(r, c));
    return out;
  }
  CIoViewRelative* m_pView = nullptr;
  std::vector<std::string> m_codes;
};

TEST_F(RelativeView, TheGroupsAreTabsAndTheRowsAreSortedByCode) {
  Show(m_codes[0]);
  ASSERT_EQ(m_pView->GetTabs().GetCount(), 2);
  EXPECT_EQ(m_pView->GetTabs().GetTabsTitle(0), CString(u"同业"));
  EXPECT_EQ(m_pView->GetTabs().GetTabsTitle(1), CString(u"上下游"));
  ASSERT_EQ(m_pView->GetGrid().GetRowCount(), 4);
  EXPECT_EQ(CString(m_pView->GetGrid().GetItemText(0, 0)), CString(u"关系"));
  std::vector<CString> codes = Codes(), sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(codes, sorted);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return CString(m_pView->GetGrid().GetItemText(1, ColumnOf(u"最新"))) != u"-"; }, 20000));
  ASSERT_TRUE(SavePicture("relative_group"));
}

TEST_F(RelativeView, AGroupWhoseFirstMemberHasNoMerchAsksWithTheFirstMerchItHas) {
  Show(m_codes[0]);
  m_pView->GetTabs().SetCurtab(1);
  EXPECT_EQ(m_pView->GetGrid().GetRowCount(), 3) << "the unknown code has no row";
  int market = -1, attached = -1;
  CString code;
  m_pView->GetRequestMain(market, code, attached);
  EXPECT_EQ(code, qtstr::FromUtf8(m_codes[2]));
  EXPECT_EQ(attached, 1);
}

TEST_F(RelativeView, TheDefaultElementLoadsAndAMalformedTickListChangesNothing) {
  Show(m_codes[0]);
  CMerch* ticked = Merch(1, m_codes[1]);
  m_pView->AddCompareMerch(ticked);
  ASSERT_EQ(m_pView->GetTickedMerchs().GetSize(), 1);
  TiXmlDocument bad;
  bad.Parse("<IoView IoViewType=\"\" CurTab=\"1\"><Other/></IoView>");
  bad.RootElement()->SetAttribute("IoViewType", qtstr::ToUtf8(m_pView->GetXmlTypeName()).c_str());
  EXPECT_FALSE(m_pView->FromXml(bad.RootElement()));
  EXPECT_EQ(m_pView->GetTickedMerchs().GetSize(), 1) << "nothing emptied before the refusal";
  // the view's own element round-trips with its ticks, and the default one (no tick list) loads
  const std::string saved = qtstr::ToUtf8(m_pView->ToXml());
  TiXmlDocument doc;
  doc.Parse(saved.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(m_pView->FromXml(doc.RootElement())) << saved;
  ASSERT_EQ(m_pView->GetTickedMerchs().GetSize(), 1);
  EXPECT_EQ(m_pView->GetTickedMerchs()[0].m_pMerch, ticked);
  TiXmlDocument def;
  def.Parse(qtstr::ToUtf8(m_pView->GetDefaultXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  EXPECT_TRUE(m_pView->FromXml(def.RootElement()));
  EXPECT_EQ(m_pView->GetTickedMerchs().GetSize(), 0);
}

TEST_F(RelativeView, AmplitudeNeedsBothEndsOfTheRangeAndAPreviousClose) {
  Show(m_codes[0]);
  CMerch* m = reinterpret_cast<CMerch*>(m_pView->GetGrid().GetItemData(1, 0));
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m->m_pRealtimePrice != nullptr; }, 20000));
  const int col = ColumnOf(u"振幅%");
  ASSERT_GE(col, 0);
  struct Case {
    float high, low, prev;
    bool dash;
  } cases[] = {{12.5f, 12.0f, 0.f, true}, {12.5f, 0.f, 12.2f, true}, {12.5f, 12.0f, 12.2f, false}};
  for (const Case& c : cases) {
    m->m_pRealtimePrice->m_fPriceHigh = c.high;
    m->m_pRealtimePrice->m_fPriceLow = c.low;
    m->m_pRealtimePrice->m_fPricePrevClose = c.prev;
    m_pView->FillRow(1, false);
    const CString shown = CGridCellSymbol::ShownText(m_pView->GetGrid().GetItemText(1, col), 4, nullptr);
    EXPECT_EQ(shown == u"-", c.dash) << c.high << " " << c.low << " " << c.prev << " " << qtstr::ToUtf8(shown);
  }
}

}  // namespace
