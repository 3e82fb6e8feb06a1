#include "ReportTestSupport.h"

#include <filesystem>

#include "Clock.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "MerchManager.h"
#include "SkinManager.h"
#include "UiPump.h"

namespace rtest {

void Pump(int rounds) { qtest::PumpMessages(rounds); }

BEGIN_MESSAGE_MAP(CReportHost, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

CReportHost::~CReportHost() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
  delete m_pReport;  // a view is its owner's to delete, as the view manager does
}

BOOL CReportHost::Make(int w, int h) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr);
  return CreateEx(0, cls, u"报价", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h, nullptr, nullptr);
}

void CReportHost::OnSize(UINT, int cx, int cy) {
  if (m_pReport && m_pReport->m_hWnd) m_pReport->MoveWindow(0, 0, cx, cy);
}

void ReportTest::SetUp() {
  TempInstallTest::SetUp();
  std::filesystem::create_directories(InstallDir() / "config");
  qtclock::Reset();
  m_pApp = std::make_unique<CWinApp>(u"报价测试");
  CSkinManager::Purge();
  CSkinManager::Ins().Initialize();
  CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
  m_pScheme = std::make_unique<CFaceScheme>();
  m_pScheme->Contruct(u"rpt");
  unsigned long colors[ESCCount];
  for (int i = 0; i < ESCCount; ++i) colors[i] = m_pScheme->GetSysColor(E_SysColor(i));
  m_pScheme->SetNowUseColors(colors);
  m_pHarness = std::make_unique<calchubtest::CCalchubHarness>();
  m_pFrame = std::make_unique<calchubtest::CFrameStandIn>(m_pHarness->Center());
  CReportScheme::Instance()->ResetToDefaults();
  CUserBlockManager::Instance()->Reset();
  CBlockConfig::Instance()->Clear();
  CReportFrameLink::Set(&m_Link);
  CIoViewReport::ResetSortCounters();
}

void ReportTest::TearDown() {
  m_pHost.reset();
  Pump();
  CReportFrameLink::Set(nullptr);
  CUserBlockManager::Instance()->Reset();
  CBlockConfig::Instance()->Clear();
  m_pHarness->Center().SetMainWnd(nullptr);
  m_pFrame.reset();
  m_pHarness.reset();
  m_pScheme.reset();
  CFaceScheme::SetIoViewObjects(0, nullptr);
  CSkinManager::Purge();
  m_pApp.reset();
  qtclock::Reset();
  TempInstallTest::TearDown();
}

void ReportTest::LogIn(peers::QuoteServer& server) {
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_pHarness->Center(), {&server}, *m_pFrame));
}

CIoViewReport* ReportTest::MakeReport(int w, int h, const char* pszXml) {
  m_pHost = std::make_unique<CReportHost>();
  if (!m_pHost->Make(w, h)) return nullptr;
  auto* r = static_cast<CIoViewReport*>(RUNTIME_CLASS(CIoViewReport)->CreateObject());
  m_pHost->m_pReport = r;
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

CMerch* ReportTest::Merch(int iMarket, const std::string& code) {
  CMerch* p = nullptr;
  return m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(code), iMarket, p) ? p : nullptr;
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

int ReportTest::ColumnOf(CIoViewReport* r, int iKind) {
  const CHeadInfoArray& a = r->GetHeadInfo();
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (CReportScheme::Instance()->GetReportHeaderEType(a[i].m_StrHeadName) == iKind) return static_cast<int>(i);
  return -1;
}

}  // namespace rtest
