/*
 * Gives each report test a fresh report in a window of its own and reads its grid back as plain
 * values. The shared scheme, block and configuration objects outlive a test, so SetUp resets them,
 * and it also registers the recording frame link before a report can be made.
 */
#include "ReportTestSupport.h"

#include "GridQuoteCells.h"
#include "MerchManager.h"

namespace rtest {

void ReportTest::SetUp() {
  TerminalTest::SetUp();
  CReportScheme::Instance()->ResetToDefaults();
  CUserBlockManager::Instance()->Reset();
  CBlockConfig::Instance()->Clear();
  CReportFrameLink::Set(&m_Link);
  CIoViewReport::ResetSortCounters();
}

// The host goes first and its messages are pumped while the frame link is still registered. The
// link is then cleared because m_Link dies with the fixture.
void ReportTest::TearDown() {
  m_pHost.reset();
  Pump();
  CReportFrameLink::Set(nullptr);
  CUserBlockManager::Instance()->Reset();
  CBlockConfig::Instance()->Clear();
  TerminalTest::TearDown();
}

// Each call replaces the previous host, so a report from an earlier call must not be used
// afterwards. XML is applied only once the window exists; a failed step gives null.
CIoViewReport* ReportTest::MakeReport(int w, int h, const char* pszXml) {
  m_pHost = std::make_unique<qtest::CViewHost>(m_names.window);
  if (!m_pHost->Make(w, h)) return nullptr;
  auto* r = static_cast<CIoViewReport*>(RUNTIME_CLASS(CIoViewReport)->CreateObject());
  m_pHost->m_pView = r;
  r->SetCenterManager(&m_pHarness->Center());
  const CRect rc(0, 0, w, h);
  if (!r->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001)) return nullptr;
  if (pszXml) {
    TiXmlDocument d;
    d.Parse(pszXml, nullptr, TIXML_ENCODING_UTF8);
    if (!r->FromXml(d.RootElement())) return nullptr;
  }
  r->MoveWindow(0, 0, w, h);
  Pump();
  return r;
}

CMarket* ReportTest::Market(int iMarket) {
  CMarket* m = nullptr;
  return m_pHarness->Center().GetMerchManager().FindMarket(iMarket, m) ? m : nullptr;
}

bool ReportTest::ShowMarket(CIoViewReport* r, int iMarket, int iSort) {
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTMarket;
  d.m_iMarketId = iMarket;
  return r->ShowBlock(d, iSort);
}

CString ReportTest::Text(CGridCtrl& g, int row, int col) {
  CGridCellBase* c = g.GetCell(row, col);
  return c ? CString(c->GetText()) : CString(u"<none>");
}

int ReportTest::ColourIndex(CGridCtrl& g, int row, int col) {
  auto* c = dynamic_cast<CGridCellSymbol*>(g.GetCell(row, col));
  if (!c) return -1;
  int index = -1;
  CGridCellSymbol::ShownText(c->GetText(), c->GetSignFlags(), &index);
  return index;
}

// Columns are matched through the scheme's header names; the first match wins.
int ReportTest::ColumnOf(CIoViewReport* r, int iKind) {
  const CHeadInfoArray& a = r->GetHeadInfo();
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (CReportScheme::Instance()->GetReportHeaderEType(a[i].m_StrHeadName) == iKind) return static_cast<int>(i);
  return -1;
}

}  // namespace rtest
