// What the report tests share: the started terminal (the data centre logged
// in to the loopback quote server when a test asks), a visible top-level
// window holding one quote report, and a stand-in main frame that records
// what the report asks of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IoViewReport.h"
#include "TerminalWorld.h"

namespace rtest {

// The markets of the user's tree the tests use.
constexpr int kShares = 1;         // the first exchange's A shares
constexpr int kOtherShares = 1001;  // the second exchange's

using qtest::Pump;

// A frame stand-in: records the report's calls.
class CFrameLinkStandIn : public CReportFrameLink {
 public:
  std::vector<int> markets;
  std::vector<CString> pages;
  std::vector<CMerch*> linked;
  CArray<CMerch*, CMerch*> recent;
  DWORD state = 0;
  void OpenMarketOrBlock(int iId) override { markets.push_back(iId); }
  void OpenPage(const CString& s) override { pages.push_back(s); }
  void GetRecentMerchs(CArray<CMerch*, CMerch*>& a) override { a.Copy(recent); }
  void OnViewMerchChanged(CIoViewBase*, CMerch* p) override { linked.push_back(p); }
  std::vector<CMerch*> indexes;
  void ShowIndexMerch(CIoViewBase*, CMerch* p) override { indexes.push_back(p); }
  DWORD GetConnectState() override { return state; }
};

class ReportTest : public qtest::TerminalTest {
 protected:
  ReportTest() : TerminalTest({u"报价测试", u"rpt", u"报价", false}) {}
  void SetUp() override;
  void TearDown() override;

  // A report of w x h pixels in its own window; XML applied when given.
  CIoViewReport* MakeReport(int w = 900, int h = 600, const char* pszXml = nullptr);
  // The columns of the given kinds, under their scheme names.
  static CHeadInfoArray HeadsOf(const std::vector<int>& kinds) {
    CHeadInfoArray list;
    for (int k : kinds) {
      T_HeadInfo h;
      h.m_StrHeadName = CReportScheme::Instance()->GetReportHeaderCnName(static_cast<E_ReportHeader>(k));
      list.Add(h);
    }
    return list;
  }
  CMarket* Market(int iMarket);
  // Opens a market tab in the report.
  bool ShowMarket(CIoViewReport* r, int iMarket, int iSort = -1);
  // The text of a cell and the colour index its symbol cell draws it in (-1 for a plain cell).
  static CString Text(CGridCtrl& g, int row, int col);
  static int ColourIndex(CGridCtrl& g, int row, int col);
  // The grid column of a column kind, -1 when not shown.
  static int ColumnOf(CIoViewReport* r, int iKind);

  CFrameLinkStandIn m_Link;
};

}  // namespace rtest
