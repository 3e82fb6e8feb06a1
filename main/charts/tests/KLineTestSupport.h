// What the K-line view's tests share: the view with a switchable trading-day
// answer, the recorded cursor links, and the fixture that logs the real data
// centre in to the loopback quote server and makes the view in its own window.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "CalchubHarness.h"
#include "ChartTestSupport.h"
#include "IoViewKLine.h"
#include "NodeSequence.h"
#include "TempInstall.h"
#include "StringHelper.h"
#include <tinyxml.h>

namespace klinetest {

using chtest::Pump;

inline std::filesystem::path KLinePictureDir() {
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  return out;
}

inline CKLine Bar(int64_t t, float close) {
  CKLine k;
  k.m_TimeCurrent = CGmtTime(t);
  k.m_fPriceOpen = close - 0.1f;
  k.m_fPriceClose = close;
  k.m_fPriceHigh = close + 0.2f;
  k.m_fPriceLow = close - 0.2f;
  k.m_fVolume = 1000.f;
  k.m_fAmount = 10000.f;
  return k;
}

inline CArray<CKLine> Series(int n, int64_t from = 1700000000, float base = 10.f) {
  CArray<CKLine> a;
  for (int i = 0; i < n; ++i) a.Add(Bar(from + i * 86400, base + float(i % 50) / 10.f));
  return a;
}

// A K-line view whose trading-day answer a test can switch off.
class CTestKLine : public CIoViewKLine {
 public:
  bool m_bTradingDayKnown = true;
  bool IsTradingDayKnown(CMerch* pMerch) override {
    return m_bTradingDayKnown && CIoViewKLine::IsTradingDayKnown(pMerch);
  }
};

// Records the cursor links the handler passes on.
inline std::vector<T_KLineCursorLink>& Links() {
  static std::vector<T_KLineCursorLink> v;
  return v;
}

class KLineTest : public chtest::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    SetWeightMode(2);
    Links().clear();
    CIoViewKLine::SetCursorLinkSink([](const T_KLineCursorLink& r) { Links().push_back(r); });
  }
  void TearDown() override {
    CIoViewKLine::SetCursorLinkSink(nullptr);
    SetWeightMode(2);
    ChartTest::TearDown();
  }

  CTestKLine* MakeKLine(int w = 800, int h = 500) {
    m_pHost = std::make_unique<chtest::CChartHost>();
    if (!m_pHost->Make(w, h)) return nullptr;
    auto* k = new CTestKLine;
    m_pHost->m_pView = k;
    k->m_bNoBars = 1;
    k->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    // as the frame's containers make views: a static that takes the mouse
    if (!k->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, m_pHost.get(), &rc, 1001)) return nullptr;
    k->MoveWindow(0, 0, w, h);
    Pump();
    return k;
  }

  bool StartServer() {
    m_pServer = std::make_unique<peers::QuoteServer>();
    if (!m_pServer->Start()) return false;
    LogIn(*m_pServer);
    return !HasFatalFailure();
  }

  // K-line requests on the wire: (count, period) of each.
  std::vector<std::pair<uint32_t, uint16_t>> KLineRequests() {
    std::vector<std::pair<uint32_t, uint16_t>> out;
    for (const peers::QuoteRequest& r : m_pServer->RequestsOf(152)) {
      if (r.body.size() < 29) continue;
      uint16_t period = 0;
      uint32_t count = 0;
      std::memcpy(&period, r.body.data(), 2);
      std::memcpy(&count, r.body.data() + 25, 4);
      out.emplace_back(count, period);
    }
    return out;
  }
  // The chart shown ends; a new one made from its saved element asks for its
  // bars: how many it shows then (-1 when it cannot be made or fed).
  INT_PTR ShownAfterReopening(const CString& xml) {
    DestroyChart();
    CTestKLine* again = MakeKLine();
    TiXmlDocument d;
    d.Parse(qtstr::ToUtf8(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    INT_PTR shown = -1;
    if (again && again->FromXml(d.RootElement())) {
      again->RequestViewData();
      if (WaitForKLineBars(again, 600)) {
        Pump();
        shown = again->GetMainNode()->m_pKLinesShow->GetSize();
      }
    }
    DestroyChart();
    return shown;
  }
  // The merch shown and its bars asked for; true once n bars came.
  bool ShowMerchBars(CIoViewKLine* k, CMerch* m, INT_PTR n) {
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->RequestViewData();
    return WaitForKLineBars(k, n);
  }
  bool WaitForKLineBars(CIoViewKLine* k, INT_PTR n, uint32_t ms = 20000) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          T_MerchNodeUserData* p = k->GetMainNode();
          return p && p->m_aKLinesFull.GetSize() >= n;
        },
        ms);
  }

  // An A share of the first exchange (600000 on).
  CMerch* Stock(int i = 0) { return Merch(1, std::to_string(600000 + i)); }

  // What the view handed to the data centre for a merch, by kind.
  static std::vector<int> Sent(CIoViewKLine* k, CMerch* m, CIoViewKLine::E_SentKind e, size_t from = 0) {
    std::vector<int> out;
    for (size_t i = from; i < k->m_aSentLog.size(); ++i)
      if (k->m_aSentLog[i].pMerch == m && k->m_aSentLog[i].eKind == e) out.push_back(k->m_aSentLog[i].iValue);
    return out;
  }

  std::unique_ptr<peers::QuoteServer> m_pServer;
};

}  // namespace klinetest
